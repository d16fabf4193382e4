// The one formatter of the program: printf forms ("%s", "%ld", "%03ld",
// "%.2lf", "%08lX", "%c", "%%" ...) applied to UTF-16 text, the same
// whatever the user's locale (the point is always '.').
//
// Arguments are typed: an integer under "%s", or a text under "%d", is
// written as the argument's natural text instead of reading garbage.
// Missing arguments format as nothing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/StringEx.h"

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Double, Text16, Text8, Char };

    template <typename I, std::enable_if_t<std::is_integral_v<I> && std::is_signed_v<I> &&
                                               !std::is_same_v<I, char>, int> = 0>
    FormatArg(I v) : m_kind(Kind::Signed), m_i(static_cast<int64_t>(v)) {}
    template <typename U, std::enable_if_t<std::is_integral_v<U> && std::is_unsigned_v<U> &&
                                               !std::is_same_v<U, char16_t> && !std::is_same_v<U, bool>,
                                           int> = 0>
    FormatArg(U v) : m_kind(Kind::Unsigned), m_u(static_cast<uint64_t>(v)) {}
    FormatArg(bool v) : m_kind(Kind::Signed), m_i(v ? 1 : 0) {}
    FormatArg(double v) : m_kind(Kind::Double), m_d(v) {}
    FormatArg(float v) : m_kind(Kind::Double), m_d(v) {}
    FormatArg(char16_t c) : m_kind(Kind::Char), m_u(c) {}
    FormatArg(char c) : m_kind(Kind::Char), m_u(static_cast<unsigned char>(c)) {}
    FormatArg(const std::u16string& s) : m_kind(Kind::Text16), m_s16(s) {}
    FormatArg(std::u16string_view s) : m_kind(Kind::Text16), m_s16(s) {}
    FormatArg(const char16_t* s) : m_kind(Kind::Text16), m_s16(s ? s : u"") {}
    FormatArg(const std::string& s) : m_kind(Kind::Text8), m_s8(s) {}
    FormatArg(std::string_view s) : m_kind(Kind::Text8), m_s8(s) {}
    FormatArg(const char* s) : m_kind(Kind::Text8), m_s8(s ? s : "") {}

    Kind m_kind;
    int64_t m_i = 0;
    uint64_t m_u = 0;
    double m_d = 0;
    std::u16string_view m_s16;
    std::string_view m_s8;  // UTF-8
};

CStringEx FormatList(std::u16string_view format, std::initializer_list<FormatArg> args);

template <typename... Args>
CStringEx Format(std::u16string_view format, const Args&... args) {
    return FormatList(format, {FormatArg(args)...});
}

// UTF-8 in, UTF-8 out: for log lines and messages meant for the terminal.
std::string FormatUtf8(std::string_view format, std::initializer_list<FormatArg> args);

// A double as "%.*lf" would give it, without any locale.
std::string FixedText(double value, int decimals);
// The same text appended to out, as Format(u"%.*lf") would write it.
void AppendFixed(CString& out, double value, int decimals);
