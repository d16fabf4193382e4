/*
 * Formats printf-style patterns into UTF-16 text. FormatList scans the pattern once, collects each
 * conversion in a Spec and hands it with the next argument to FormatOne, which goes by the
 * argument's own kind, so a mismatch of letter and argument is converted or printed as text.
 * Numbers are built in fixed stack buffers and Pad then brings them to their width; the caps on
 * width and precision keep them inside those buffers. FixedText and AppendFixed skip the parsing
 * and go straight to DoubleChars, which tries a quick integer path before the general conversion.
 */
#include "foundation/Format.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// For width and precision -1 means "not given", which is not the same as 0: "%.0d" prints nothing
// for the value 0, while "%d" prints "0".
struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = -1, precision = -1;
    int lengthBits = 32;  // integer width of the conversion: 8, 16, 32 or 64
    char conv = 0;
};

// The text of "%.*f" (or e, g, upper-case forms) in buf; returns its length.
// buf holds at least DoubleBufferSize characters.
constexpr size_t DoubleBufferSize = 512;

// "%.*f" with a precision of 0 to 3 for a value below 2^32 in magnitude,
// worked out exactly in integers: the value is m * 2^e with a 53-bit m, so
// m * 10^precision fits in 64 bits, and the digits are that scaled value
// rounded to a whole number, halves to even, as the general conversion
// rounds. Returns 0 when the value is outside that range.
size_t SmallFixedChars(double v, int precision, char* buf) {
    // A precision that was not given arrives as -1 and is left to DoubleChars, which puts in the
    // default of 6.
    if (precision < 0 || precision > 3 || !std::isfinite(v)) return 0;
    const double magnitude = std::fabs(v);
    if (magnitude >= 4294967296.0) return 0;
    static constexpr uint64_t Powers[] = {1, 10, 100, 1000};
    uint64_t whole = 0;
    if (magnitude != 0.0) {
        int exponent = 0;
        const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
        // The fraction lies in [0.5, 1), so scaling it by 2^53 gives a whole number without loss.
        // Times at most 1000 it stays below 2^63.
        const uint64_t m = static_cast<uint64_t>(std::ldexp(fraction, 53));
        const int shift = 53 - exponent;  // magnitude = m / 2^shift, shift > 21
        const uint64_t scaled = m * Powers[precision];
        // A shift by 64 or more is undefined for a 64-bit value, so tiny values must not get in
        // here.
        if (shift < 64) {
            whole = scaled >> shift;
            const uint64_t rest = scaled & ((uint64_t(1) << shift) - 1);
            const uint64_t half = uint64_t(1) << (shift - 1);
            // A rest of exactly half goes to the even neighbour: 2.5 with precision 0 has whole 2
            // and stays "2", while 3.5 has whole 3 and becomes "4".
            if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
        }  // else below half a unit of the last place: 0
    }
    char digits[32];
    char* const end = digits + sizeof digits;
    char* p = end;
    // Digits are written from the end. For 0.05 with precision 2 whole is 5, which gives '5', '0'
    // and the point; the loop after it runs at least once and so supplies the leading "0".
    for (int i = 0; i < precision; ++i) {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    if (precision > 0) *--p = '.';
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    // The sign bit is asked, not v < 0, so -0.001 with precision 2 prints "-0.00", as printf does.
    if (std::signbit(v)) *--p = '-';
    const size_t n = static_cast<size_t>(end - p);
    std::memcpy(buf, p, n);
    return n;
}

// Writes the text without a terminating zero, so callers must use the returned length.
size_t DoubleChars(double v, char conv, int precision, char* buf) {
    if ((conv | 0x20) == 'f')
        if (const size_t n = SmallFixedChars(v, precision, buf); n > 0) return n;
    if (precision < 0) precision = 6;
    // The largest double has 309 digits before the point; with sign, point and 100 decimals that
    // makes 411 characters, within DoubleBufferSize.
    if (precision > 100) precision = 100;
    std::chars_format f = std::chars_format::fixed;
    char lower = static_cast<char>(conv | 0x20);
    if (lower == 'e')
        f = std::chars_format::scientific;
    else if (lower == 'g') {
        f = std::chars_format::general;
        if (precision == 0) precision = 1;
    }
    auto put = [&](std::string_view t) {
        std::memcpy(buf, t.data(), t.size());
        return t.size();
    };
    if (std::isnan(v)) return put(std::signbit(v) ? "-nan" : "nan");
    if (std::isinf(v)) return put(v < 0 ? "-inf" : "inf");
    auto r = std::to_chars(buf, buf + DoubleBufferSize, v, f, precision);
    if (r.ec != std::errc()) return put("0");
    const size_t n = static_cast<size_t>(r.ptr - buf);
    if (conv >= 'A' && conv <= 'Z')
        for (size_t i = 0; i < n; ++i) buf[i] = static_cast<char>(buf[i] >= 'a' && buf[i] <= 'z' ? buf[i] - 32 : buf[i]);
    return n;
}

std::string DoubleText(double v, char conv, int precision) {
    char buf[DoubleBufferSize];
    return std::string(buf, DoubleChars(v, conv, precision, buf));
}

// The digits of v in base at the end of a buffer of 70 characters; returns
// where they start.
char* UnsignedChars(uint64_t v, int base, bool upper, char* end) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char* p = end;
    // The loop below writes nothing for 0, so its one digit is set here.
    if (v == 0) *--p = '0';
    while (v) {
        *--p = digits[v % static_cast<uint64_t>(base)];
        v /= static_cast<uint64_t>(base);
    }
    return p;
}

std::string UnsignedText(uint64_t v, int base, bool upper) {
    char buf[70];
    char* start = UnsignedChars(v, base, upper, buf + sizeof buf);
    return std::string(start, buf + sizeof buf);
}

// A shift by 64 would be undefined, so the full width returns v as it is.
uint64_t MaskBits(uint64_t v, int bits) {
    if (bits >= 64) return v;
    return v & ((uint64_t(1) << bits) - 1);
}

// Width only ever adds characters and never cuts; a width of -1 therefore adds none. signLength
// counts the characters in front, a sign or "0x", that must stay ahead of filling zeros: "%05d" of
// -42 has the body "-42" and two zeros to add, giving "-0042". Left alignment wins over zero
// filling, and text is filled with spaces.
void Pad(CString& out, std::u16string_view body, const Spec& spec, size_t signLength, bool numeric) {
    const int len = static_cast<int>(body.size());
    if (spec.width <= len) {
        out += body;
        return;
    }
    const size_t fill = static_cast<size_t>(spec.width - len);
    if (spec.left) {
        out += body;
        out.append(fill, u' ');
    } else if (spec.zero && numeric) {
        out.append(body.substr(0, signLength));
        out.append(fill, u'0');
        out.append(body.substr(std::min(signLength, body.size())));
    } else {
        out.append(fill, u' ');
        out += body;
    }
}

// Latin-1 characters widened into a buffer for Pad.
class WideChars {
public:
    WideChars(const char* text, size_t n) {
        if (n > sizeof m_buf / sizeof m_buf[0]) n = sizeof m_buf / sizeof m_buf[0];
        // The cast keeps characters above 127 from turning into large values where char is signed.
        for (size_t i = 0; i < n; ++i) m_buf[i] = static_cast<unsigned char>(text[i]);
        m_n = n;
    }
    // The view points into this object and ends with it; a temporary lasts just long enough for
    // the call it is passed to.
    std::u16string_view View() const { return std::u16string_view(m_buf, m_n); }

private:
    char16_t m_buf[DoubleBufferSize + 8];
    size_t m_n = 0;
};

CString TextOf(const FormatArg& a) {
    switch (a.m_kind) {
    case FormatArg::Kind::Text16: return CString(a.m_s16);
    case FormatArg::Kind::Text8: return FromUtf8(a.m_s8);
    case FormatArg::Kind::Char: return CString(1, static_cast<char16_t>(a.m_u));
    // The magnitude is taken in unsigned arithmetic, because negating the smallest 64-bit value as
    // a signed number would overflow.
    case FormatArg::Kind::Signed: return FromLatin1(a.m_i < 0 ? "-" + UnsignedText(0 - static_cast<uint64_t>(a.m_i), 10, false)
                                                               : UnsignedText(static_cast<uint64_t>(a.m_i), 10, false));
    case FormatArg::Kind::Unsigned: return FromLatin1(UnsignedText(a.m_u, 10, false));
    case FormatArg::Kind::Double: return FromLatin1(DoubleText(a.m_d, 'f', 6));
    }
    return CString();
}

void FormatOne(CString& out, const Spec& spec, const FormatArg* arg) {
    // Stands in for a missing argument of the text conversions, so "%5s" without one gives five
    // spaces. The number conversions check arg themselves and print nothing.
    static const FormatArg none(u"");
    const FormatArg& a = arg ? *arg : none;
    switch (spec.conv) {
    case 's':
    case 'S': {
        if (a.m_kind == FormatArg::Kind::Text16) {
            // A UTF-16 text goes in as it is, without a copy.
            std::u16string_view t = a.m_s16;
            // Precision counts UTF-16 units, not bytes or whole characters outside the basic
            // plane.
            if (spec.precision >= 0 && static_cast<int>(t.size()) > spec.precision)
                t = t.substr(0, static_cast<size_t>(spec.precision));
            Pad(out, t, spec, 0, false);
            return;
        }
        CString t = TextOf(a);
        if (spec.precision >= 0 && static_cast<int>(t.size()) > spec.precision) t.resize(static_cast<size_t>(spec.precision));
        Pad(out, t, spec, 0, false);
        return;
    }
    case 'c':
    case 'C': {
        CString t;
        // A number is taken as a character code, so 65 prints "A"; a text gives its first unit.
        if (a.m_kind == FormatArg::Kind::Char || a.m_kind == FormatArg::Kind::Unsigned)
            t.push_back(static_cast<char16_t>(a.m_u));
        else if (a.m_kind == FormatArg::Kind::Signed)
            t.push_back(static_cast<char16_t>(a.m_i));
        else
            t = TextOf(a).substr(0, 1);
        Pad(out, t, spec, 0, false);
        return;
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
        if (!arg) return;
        double v = 0;
        if (a.m_kind == FormatArg::Kind::Double)
            v = a.m_d;
        else if (a.m_kind == FormatArg::Kind::Signed)
            v = static_cast<double>(a.m_i);
        else if (a.m_kind == FormatArg::Kind::Unsigned || a.m_kind == FormatArg::Kind::Char)
            v = static_cast<double>(a.m_u);
        else {
            // A text given to a number conversion is printed as it is, with the width still
            // applied.
            Pad(out, TextOf(a), spec, 0, false);
            return;
        }
        // One place in front for a sign the flags ask for.
        char buf[DoubleBufferSize + 1];
        size_t n = DoubleChars(v, spec.conv, spec.precision, buf + 1);
        char* s = buf + 1;
        size_t sign = 0;
        // A minus already in the text counts as the sign, so '+' and ' ' only act on values
        // without one.
        if (n > 0 && s[0] == '-')
            sign = 1;
        else if (spec.plus) {
            *--s = '+';
            ++n;
            sign = 1;
        } else if (spec.space) {
            *--s = ' ';
            ++n;
            sign = 1;
        }
        // Infinity and not-a-number are filled with spaces even under the '0' flag; zeros in front
        // of a word would make no sense.
        bool finite = std::isfinite(v);
        Pad(out, WideChars(s, n).View(), spec, sign, finite);
        return;
    }
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        if (!arg) return;
        if (a.m_kind == FormatArg::Kind::Text16 || a.m_kind == FormatArg::Kind::Text8) {
            Pad(out, TextOf(a), spec, 0, false);
            return;
        }
        bool negative = false;
        uint64_t magnitude = 0;
        const bool isSigned = spec.conv == 'd' || spec.conv == 'i';
        int64_t sv = 0;
        uint64_t uv = 0;
        // The value is kept in both signed and unsigned form, as the conversion letter and not the
        // argument decides which one is printed.
        if (a.m_kind == FormatArg::Kind::Signed) {
            sv = a.m_i;
            uv = static_cast<uint64_t>(a.m_i);
        } else if (a.m_kind == FormatArg::Kind::Double) {
            // Truncated toward zero; a value outside 64 bits (or not a
            // number) gives 0 rather than an undefined conversion.
            sv = (std::isfinite(a.m_d) && std::fabs(a.m_d) < 9.2e18) ? static_cast<int64_t>(a.m_d) : 0;
            uv = static_cast<uint64_t>(sv);
        } else {
            uv = a.m_u;
            sv = static_cast<int64_t>(a.m_u);
        }
        if (isSigned) {
            // Only "h" and "hh" narrow a signed value; anything else prints as is.
            if (spec.lengthBits < 32) {
                // Keeps the low bits and reads the top one as the sign: "%hd" of 40000 has bit
                // 32768 set and becomes 40000 - 65536 = -25536.
                uint64_t m = MaskBits(static_cast<uint64_t>(sv), spec.lengthBits);
                uint64_t top = uint64_t(1) << (spec.lengthBits - 1);
                sv = (m & top) ? static_cast<int64_t>(m) - static_cast<int64_t>(top << 1) : static_cast<int64_t>(m);
            }
            negative = sv < 0;
            magnitude = negative ? 0 - static_cast<uint64_t>(sv) : static_cast<uint64_t>(sv);
        } else {
            // A negative value shows as the two's complement of the conversion's
            // width ("%08lX" of -1 is FFFFFFFF).
            const bool negativeArg = a.m_kind != FormatArg::Kind::Unsigned && sv < 0;
            // "%u" of a signed -1 is cut to 32 bits and prints 4294967295. A value that is not
            // negative prints whole, even above 32 bits, unless "h" or "hh" narrows it.
            magnitude = (negativeArg || spec.lengthBits < 32) ? MaskBits(uv, spec.lengthBits) : uv;
        }
        int base = (spec.conv == 'x' || spec.conv == 'X') ? 16 : spec.conv == 'o' ? 8 : 10;
        // Built from the end: digits, the zeros a precision asks for, then
        // the prefix. A precision is at most 1000.
        char buf[1100];
        char* const end = buf + sizeof buf;
        char* digits = UnsignedChars(magnitude, base, spec.conv == 'X', end);
        if (spec.precision >= 0) {
            // With precision 0 the value 0 has no digits at all; otherwise zeros fill up to the
            // precision, so "%.5d" of 42 gives "00042".
            if (spec.precision == 0 && magnitude == 0) digits = end;
            while (end - digits < spec.precision) *--digits = '0';
        }
        char* start = digits;
        if (spec.alt && magnitude != 0) {
            // Octal needs a leading zero only once: "%#.4o" of 8 is already "0010" and gets no
            // other.
            if (base == 8 && (digits == end || digits[0] != '0')) *--start = '0';
            if (base == 16) {
                *--start = spec.conv == 'X' ? 'X' : 'x';
                *--start = '0';
            }
        }
        // Only signed decimal conversions set a sign and only hexadecimal ones "0x", so the two
        // never meet.
        if (negative)
            *--start = '-';
        else if (isSigned && spec.plus)
            *--start = '+';
        else if (isSigned && spec.space)
            *--start = ' ';
        // Tells Pad where filling zeros go: "%#08x" of 255 has "0xff" with a prefix of 2 and
        // becomes "0x0000ff".
        const size_t prefixLength = static_cast<size_t>(digits - start);
        Spec padSpec = spec;
        // A precision switches the '0' flag off, as in C: "%8.3d" and "%08.3d" of 5 both give five
        // spaces and "005".
        if (spec.precision >= 0) padSpec.zero = false;
        const size_t n = static_cast<size_t>(end - start);
        // Usual lengths are widened on the stack; only a long precision takes the way through
        // strings.
        if (n <= 64) {
            char16_t wide[64];
            for (size_t i = 0; i < n; ++i) wide[i] = static_cast<unsigned char>(start[i]);
            Pad(out, std::u16string_view(wide, n), padSpec, prefixLength, true);
        } else {
            Pad(out, FromLatin1(std::string(start, n)), padSpec, prefixLength, true);
        }
        return;
    }
    default: return;
    }
}

// Must list the same letters as the cases in FormatOne. One accepted here but not handled there
// would use up an argument and print nothing.
bool IsConversion(char16_t c) {
    switch (c) {
    case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': case u's': case u'c':
    case u'S': case u'C': case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': return true;
    default: return false;
    }
}

}  // namespace

CStringEx FormatList(std::u16string_view format, std::initializer_list<FormatArg> args) {
    CStringEx out;
    // (A short result stays in the string itself.)
    if (format.size() > 8) out.reserve(format.size() + 16);
    const FormatArg* next = args.begin();
    const FormatArg* end = args.end();
    // Hands out the arguments in order and null once they run out; arguments left over at the end
    // are ignored.
    auto take = [&]() -> const FormatArg* { return next < end ? next++ : nullptr; };
    size_t i = 0;
    const size_t n = format.size();
    while (i < n) {
        char16_t c = format[i];
        if (c != u'%') {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t start = i++;
        if (i < n && format[i] == u'%') {
            out.push_back(u'%');
            ++i;
            continue;
        }
        Spec spec;
        // Flags may come in any order and repeat. A '0' at this point is a flag, so in "%05d" the
        // width is 5.
        for (; i < n; ++i) {
            char16_t f = format[i];
            if (f == u'-') spec.left = true;
            else if (f == u'+') spec.plus = true;
            else if (f == u' ') spec.space = true;
            else if (f == u'#') spec.alt = true;
            else if (f == u'0') spec.zero = true;
            else break;
        }
        if (i < n && format[i] == u'*') {
            const FormatArg* w = take();
            long v = w ? (w->m_kind == FormatArg::Kind::Signed ? static_cast<long>(w->m_i) : static_cast<long>(w->m_u)) : 0;
            // A negative width from an argument means left alignment: -8 acts like "-8" in the
            // pattern. The bound is tested before the sign is turned, since the smallest long has
            // no positive counterpart.
            if (v < 0) {
                spec.left = true;
                v = v < -1000 ? 1000 : -v;
            }
            spec.width = static_cast<int>(v > 1000 ? 1000 : v);
            ++i;
        } else {
            int w = -1;
            while (i < n && format[i] >= u'0' && format[i] <= u'9') {
                w = (w < 0 ? 0 : w) * 10 + (format[i] - u'0');
                // Capping inside the loop keeps a long run of digits from overflowing and limits
                // how much one conversion can pad.
                if (w > 1000) w = 1000;
                ++i;
            }
            spec.width = w;
        }
        if (i < n && format[i] == u'.') {
            ++i;
            // A point without digits means precision 0.
            int p = 0;
            if (i < n && format[i] == u'*') {
                const FormatArg* w = take();
                long v = w ? (w->m_kind == FormatArg::Kind::Signed ? static_cast<long>(w->m_i) : static_cast<long>(w->m_u)) : 0;
                // A negative precision from an argument counts as not given.
                p = v < 0 ? -1 : static_cast<int>(v > 1000 ? 1000 : v);
                ++i;
            } else {
                while (i < n && format[i] >= u'0' && format[i] <= u'9') {
                    p = p * 10 + (format[i] - u'0');
                    if (p > 1000) p = 1000;
                    ++i;
                }
            }
            spec.precision = p;
        }
        // Length modifiers: "long" is 32 bits, as in the files and on the wire.
        for (; i < n; ++i) {
            char16_t m = format[i];
            // A second "h" narrows 16 to 8 bits. For "l" the value 33 marks that one was seen,
            // since 32 is also the default and a second "l" could not be told from the first; the
            // marker goes back to 32 after the loop.
            if (m == u'h') spec.lengthBits = spec.lengthBits == 16 ? 8 : 16;
            else if (m == u'l') spec.lengthBits = spec.lengthBits == 33 ? 64 : 33;
            else if (m == u'L' || m == u'q' || m == u'j' || m == u'z' || m == u't') spec.lengthBits = 64;
            else if (m == u'I' && i + 2 < n && format[i + 1] == u'6' && format[i + 2] == u'4') {
                spec.lengthBits = 64;
                i += 2;
            } else
                break;
        }
        if (spec.lengthBits == 33) spec.lengthBits = 32;
        // The pattern ends inside a conversion, so its text is kept from the '%' on: "50%" stays
        // "50%".
        if (i >= n) {
            out.append(format.substr(start));
            break;
        }
        char16_t conv = format[i++];
        if (!IsConversion(conv)) {
            out.append(format.substr(start, i - start));  // unknown: kept as written
            continue;
        }
        spec.conv = static_cast<char>(conv);
        FormatOne(out, spec, take());
    }
    return out;
}

std::string FormatUtf8(std::string_view format, std::initializer_list<FormatArg> args) {
    return ToUtf8(FormatList(FromUtf8(format), args));
}

// A negative count of decimals gives 6 and one above 100 gives 100, by the rules of DoubleChars.
std::string FixedText(double value, int decimals) { return DoubleText(value, 'f', decimals); }

// Writes behind the text already in out without a string in between; the text holds only ASCII, so
// each character widens to one unit.
void AppendFixed(CString& out, double value, int decimals) {
    char buf[DoubleBufferSize];
    const size_t n = DoubleChars(value, 'f', decimals, buf);
    const size_t at = out.size();
    out.resize(at + n);
    for (size_t i = 0; i < n; ++i) out[at + i] = static_cast<unsigned char>(buf[i]);
}
