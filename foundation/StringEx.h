// Text of the program: UTF-16 code units in std::u16string, the string
// helpers every subsystem takes its texts apart with, and the conversions
// used at the edges (paths, the window layer, the log).
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class CFileEx;

// The plain text type. CStringEx adds operations, no data, so the two
// convert into each other freely.
using CString = std::u16string;

class CStringEx : public std::u16string {
public:
    using std::u16string::basic_string;
    CStringEx() = default;
    CStringEx(const std::u16string& s) : std::u16string(s) {}
    CStringEx(std::u16string&& s) : std::u16string(std::move(s)) {}
    explicit CStringEx(std::u16string_view s) : std::u16string(s) {}

    int GetLength() const { return static_cast<int>(size()); }
    bool IsEmpty() const { return empty(); }
    void Empty() { clear(); }

    // Field number index (from 0) separated by separator; quote 0 means no
    // quoting; the value is cut at position end.
    bool GetField(CString& out, int index, char16_t separator, char16_t quote = 0,
                  int end = INT_MAX) const;

    // Parse and remove a number at the start of the string.
    bool ToLong(long* out, int base = 0);
    bool ToDouble(double* out);
    bool ToFloat(float* out);

    // -1, 0 or 1; count < 0 compares the whole strings. Case folding is ASCII.
    int CompareNoCase(std::u16string_view text, int count = -1) const;
    int Compare(std::u16string_view other, int count = -1) const;

    char16_t GetAtSafe(int index) const;
    CStringEx Mid(int start) const;
    CStringEx DropLast(int count) const;
    void AppendMid(CString& out, int start, int count) const;
    int DeleteFrom(int index);
    void Reverse(int start, int count);
    void InsertAt(int index, std::u16string_view text);
    void InsertChar(char16_t ch, int index, int count);
    void AppendDouble(double value);

    // Low 8 bits of each character (no code page), at most bufferSize - 1
    // characters and a terminating 0; returns buffer. Null for a null buffer
    // or a zero size.
    const char* ToAnsi(char* buffer, int bufferSize) const;
    std::string ToAnsi() const;
    // Each byte becomes the character of the same value (0-255).
    void AppendAnsi(const char* text);

    // The tagged string record of the data files.
    void Save(CFileEx& file) const;
    void Load(CFileEx& file);
};

// Record tag of a string: 0x10004 with bit 28 saying the units are 16-bit.
constexpr int32_t TagString = 0x10010004;

// ASCII-only case folding, the same whatever the user's locale.
inline char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
inline char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
CString ToLowerAscii(std::u16string_view s);
CString ToUpperAscii(std::u16string_view s);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
inline bool IsBlank(char16_t c) { return c == u' ' || (c >= 9 && c <= 13); }
// The text without the blanks at either end, as a view into it and as a
// string of its own.
inline std::u16string_view TrimmedView(std::u16string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}
inline CString TrimBlanks(std::u16string_view s) { return CString(TrimmedView(s)); }

// The first position at or after from that holds a or b (npos when none),
// looked for four characters to a 64-bit word: a lane equal to the
// character is a zero lane after the xor, and the test below flags the
// lowest zero lane of a word first.
inline size_t FindEitherUnit(std::u16string_view s, size_t from, char16_t a, char16_t b) {
    constexpr uint64_t Ones = 0x0001000100010001ull, High = 0x8000800080008000ull;
    const size_t n = s.size();
    const char16_t* p = s.data();
    size_t i = from;
    const uint64_t pa = Ones * a, pb = Ones * b;
    auto zeroLane = [](uint64_t x) { return (x - Ones) & ~x & High; };
    for (; i + 8 <= n; i += 8) {
        uint64_t w, v;
        std::memcpy(&w, p + i, sizeof w);
        std::memcpy(&v, p + i + 4, sizeof v);
        if ((zeroLane(w ^ pa) | zeroLane(w ^ pb) | zeroLane(v ^ pa) | zeroLane(v ^ pb)) != 0) break;
    }
    for (; i < n; ++i)
        if (p[i] == a || p[i] == b) return i;
    return std::u16string_view::npos;
}
inline size_t FindUnit(std::u16string_view s, size_t from, char16_t c) { return FindEitherUnit(s, from, c, c); }

// The numbers CStringEx::ToLong and ToDouble take from the start of a text,
// read from a view: true with *out set when a digit was found; *used (when
// given) := the units the reading took, as ToLong and ToDouble remove them.
bool ReadLong(std::u16string_view s, long* out, int base = 0, size_t* used = nullptr);
bool ReadDouble(std::u16string_view s, double* out, size_t* used = nullptr);

// Conversions at the edges. Invalid input becomes U+FFFD; UTF-16 byte
// conversions keep every code unit, lone surrogates included.
std::string ToUtf8(std::u16string_view s);
CString FromUtf8(std::string_view s);
std::string ToUtf16Bytes(std::u16string_view s, bool bigEndian);
CString FromUtf16Bytes(std::string_view bytes, bool bigEndian);  // an odd last byte is dropped
std::string ToLatin1(std::u16string_view s);                      // low 8 bits of each unit
CString FromLatin1(std::string_view s);
bool FitsEightBits(std::u16string_view s);                        // every unit <= U+00FF

// A literal or UTF-8 text as program text.
inline CString T(const char* utf8) { return FromUtf8(utf8); }
