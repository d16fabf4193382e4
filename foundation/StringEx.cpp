/*
 * Takes fields and numbers out of UTF-16 text, compares and edits it, and converts it to and from
 * bytes. Number parsing has two layers: free functions scan a view and report how many units they
 * took, and the CStringEx members use the same scanning and then erase those units, so successive
 * calls walk along a line of text. The editing members clamp or ignore positions outside the
 * string. Save and Load share one record layout: a tag, a length in code units, then the units,
 * low byte first.
 */
#include "foundation/StringEx.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <new>

#include "foundation/FileEx.h"
#include "foundation/Format.h"
#include "foundation/KError.h"

namespace {

bool IsDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Letters map to 10-15 whatever the base, and the range test at the end rejects those too large
// for it: 'a' is 10 in base 16 but -1 in base 10, and '8' is -1 in base 8.
int DigitValue(char16_t c, int base) {
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c - u'A' + 10;
    if (base == 10 || base == 8 || base == 16)
        return v >= 0 && v < base ? v : -1;
    return -1;  // other bases accept no digit
}

}  // namespace

CString ToLowerAscii(std::u16string_view s) {
    CString r(s);
    for (auto& c : r) c = AsciiLower(c);
    return r;
}

CString ToUpperAscii(std::u16string_view s) {
    CString r(s);
    for (auto& c : r) c = AsciiUpper(c);
    return r;
}

// The length test comes first because the loop indexes b with positions of a. It is also exact,
// since ASCII folding never changes the length.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Walks the fields from the left, since a quoted field may contain separators and its end is known
// only after scanning it. An empty field gives false just like a missing one, and out is then left
// unchanged. With separator ',' and quote '"', the text `"a,b" ,c` has field 0 = a,b and field 1 =
// c.
bool CStringEx::GetField(CString& out, int index, char16_t separator, char16_t quote, int end) const {
    if (index < 0) return false;
    const int len = GetLength();
    int start = 0;  // start of the current field
    for (int field = 0;; ++field) {
        // A start equal to len is still a field, the empty one after a trailing separator. Only
        // len + 1, set below when no separator follows, means that the fields have run out.
        if (start > len) return false;
        // Quoted field?
        int p = start;
        while (p < len && IsBlank((*this)[p]) && (*this)[p] != separator) ++p;
        int valueStart = start, valueEnd = -1, next = -1;
        bool quoted = false;
        // A quote counts only as the first non-blank of the field. The blanks before it are
        // skipped for quoted fields alone; an unquoted value keeps its leading blanks.
        if (quote != 0 && p < len && (*this)[p] == quote) {
            // Closing quote: a quote followed only by blanks up to a separator or the end.
            for (int q = p + 1; q < len; ++q) {
                // A quote followed by other text belongs to the value, so `"a"b",c` gives a"b for
                // field 0.
                if ((*this)[q] != quote) continue;
                int r = q + 1;
                while (r < len && (*this)[r] != separator && IsBlank((*this)[r])) ++r;
                if (r >= len || (*this)[r] == separator) {
                    quoted = true;
                    valueStart = p + 1;
                    valueEnd = q;
                    next = r >= len ? len + 1 : r + 1;  // only blanks after it: no further field
                    break;
                }
            }
        }
        // Without a closing quote the field is read as plain text up to the next separator,
        // opening quote included.
        if (!quoted) {
            size_t sep = find(separator, static_cast<size_t>(start));
            valueStart = start;
            valueEnd = sep == npos ? len : static_cast<int>(sep);
            next = sep == npos ? len + 1 : valueEnd + 1;
        }
        if (field == index) {
            // end is a position in the whole string, not a length. A value that starts at or after
            // it fails, and one that crosses it is cut: for "ab,cdef", index 1 and end 5, the
            // value is "cd".
            if (valueStart >= end) return false;
            int count = valueEnd - valueStart;
            if (end - valueStart < count) count = end - valueStart;
            if (count <= 0) return false;
            out.assign(*this, static_cast<size_t>(valueStart), static_cast<size_t>(count));
            return true;
        }
        start = next;
    }
}

// With base <= 0 the prefix chooses the base: "0x1F" is 31, "017" is 15, "17" is 17. A sign is
// taken only in base 10, and an explicit base 16 does not skip "0x". On failure *out is untouched
// but *used still counts the prefix or sign passed over, 2 for "0x" alone.
bool ReadLong(std::u16string_view s, long* out, int base, size_t* used) {
    bool negative = false;
    bool gotDigit = false;
    uint32_t value = 0;
    size_t n = 0;
    if (base <= 0 && !s.empty() && s.front() == u'0') {
        n = 1;
        if (n < s.size() && AsciiLower(s[n]) == u'x') {
            ++n;
            base = 16;
        } else {
            base = 8;
            // The leading 0 is itself a digit, so "0" succeeds with value 0, and "08" gives 0 with
            // one unit used because 8 is not octal.
            gotDigit = true;
        }
    } else {
        if (base <= 0) base = 10;
        if (base == 10 && !s.empty() && (s.front() == u'-' || s.front() == u'+')) {
            negative = s.front() == u'-';
            n = 1;
        }
    }
    while (n < s.size()) {
        int d = DigitValue(s[n], base);
        if (d < 0) break;
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);  // wraps at 32 bits
        gotDigit = true;
        ++n;
    }
    if (used) *used = n;
    if (!gotDigit) return false;
    // Negation is done on the unsigned value, where wrapping is defined. "-2147483648" comes out
    // right although its magnitude does not fit in int32_t.
    if (negative) value = 0u - value;
    // Going through int32_t gives the same result where long has 64 bits: "0xFFFFFFFF" reads as -1
    // there too.
    if (out) *out = static_cast<long>(static_cast<int32_t>(value));
    return true;
}

namespace {

// The sign, the digits and the point as the grammar takes them: true when
// a digit was found; *used := the units taken.
struct DecimalText {
    bool negative = false;
    bool gotDigit = false;
    size_t used = 0;
    size_t firstDigit = 0, pointAt = std::u16string_view::npos;
};

// Digits may be missing on one side of the point: "5." and ".5" both count as numbers. A lone "."
// or "-" is consumed without gotDigit being set. There is no exponent, so "1e5" stops after the 1.
DecimalText ScanDecimal(std::u16string_view s) {
    DecimalText d;
    size_t n = 0;
    if (!s.empty() && (s.front() == u'-' || s.front() == u'+')) {
        d.negative = s.front() == u'-';
        n = 1;
    }
    d.firstDigit = n;
    while (n < s.size() && IsDecimalDigit(s[n])) {
        d.gotDigit = true;
        ++n;
    }
    if (n < s.size() && s[n] == u'.') {
        d.pointAt = n++;
        while (n < s.size() && IsDecimalDigit(s[n])) {
            d.gotDigit = true;
            ++n;
        }
    }
    d.used = n;
    return d;
}

// The value is the number nearest the decimal text (so "0.75" is exactly
// 0.75, not an accumulation of rounded tenths and hundredths).
template <typename F>
F NearestValue(std::u16string_view s, const DecimalText& d) {
    std::string digits;
    // A text such as ".5" is handed over as "0.5", so there is a digit before the point.
    if (d.firstDigit == d.pointAt) digits.push_back('0');
    for (size_t i = d.firstDigit; i < d.used; ++i) digits.push_back(static_cast<char>(s[i]));
    F value = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) value = std::numeric_limits<F>::infinity();
    return value;
}

// Up to 15 significant digits and 22 decimals both the digits and the power
// of ten are exact doubles, so one division gives the nearest double; false
// for longer texts.
bool ExactShortDouble(std::u16string_view s, const DecimalText& d, double* value) {
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr uint64_t Room = 900000000000000;  // mantissa * 10 + 9 stays below 2^53
    uint64_t mantissa = 0;
    for (size_t i = d.firstDigit; i < d.used; ++i) {
        if (i == d.pointAt) continue;
        // Tested before the digit is added: the largest mantissa let through is 899999999999999,
        // which grows to at most 8999999999999999, below 2^53 = 9007199254740992. Some 16-digit
        // texts therefore still take this path.
        if (mantissa >= Room) return false;
        mantissa = mantissa * 10 + static_cast<uint64_t>(s[i] - u'0');
    }
    const size_t decimals = d.pointAt == std::u16string_view::npos ? 0 : d.used - d.pointAt - 1;
    // Keeps the index inside Powers, whose last entry is 1e22, the largest power of ten that a
    // double holds exactly.
    if (decimals >= sizeof Powers / sizeof Powers[0]) return false;
    *value = static_cast<double>(mantissa) / Powers[decimals];
    return true;
}

}  // namespace

// Tries the single division first and turns to the slower from_chars only for long texts. Both
// give the nearest double, so the choice does not show in the result. *used is set even when no
// digit is found.
bool ReadDouble(std::u16string_view s, double* out, size_t* used) {
    const DecimalText d = ScanDecimal(s);
    if (used) *used = d.used;
    if (!d.gotDigit) return false;
    double value = 0;
    if (!ExactShortDouble(s, d, &value)) value = NearestValue<double>(s, d);
    if (d.negative) value = -value;  // flips the sign bit: "-0" is negative zero
    if (out) *out = value;
    return true;
}

// Erases what was scanned even on failure: "-abc" returns false and becomes "abc". A caller that
// needs the original text after a failed read must keep a copy or use ReadLong.
bool CStringEx::ToLong(long* out, int base) {
    size_t used = 0;
    const bool read = ReadLong(*this, out, base, &used);
    erase(0, used);
    return read;
}

bool CStringEx::ToDouble(double* out) {
    size_t used = 0;
    const bool read = ReadDouble(*this, out, &used);
    erase(0, used);
    return read;
}

// Converts the text straight to float. Going through ReadDouble would round twice, and near the
// midpoint of two floats that can give the wrong neighbour.
bool CStringEx::ToFloat(float* out) {
    const DecimalText d = ScanDecimal(*this);
    if (d.gotDigit) {
        float value = NearestValue<float>(*this, d);
        if (d.negative) value = -value;
        if (out) *out = value;
    }
    erase(0, d.used);
    return d.gotDigit;
}

// Compares by code unit value, optionally folding ASCII letters. A count that fits in both strings
// limits the comparison to that prefix; otherwise the lengths decide once the common part is
// equal.
static int CompareUnits(std::u16string_view a, std::u16string_view b, int count, bool fold) {
    const int A = static_cast<int>(a.size());
    const int L = static_cast<int>(b.size());
    int n = A < L ? A : L;
    if (count >= 0 && count < A && count < n) n = count;
    for (int i = 0; i < n; ++i) {
        char16_t x = fold ? AsciiLower(a[i]) : a[i];
        char16_t y = fold ? AsciiLower(b[i]) : b[i];
        if (x != y) return x > y ? 1 : -1;
    }
    // With count 2, "abc" and "abd" are equal. With count 3, "ab" against "abc" gives -1: only two
    // units can be compared, so the shorter string sorts first.
    if (count < 0 || !(count <= (A < L ? A : L))) {
        if (A == L) return 0;
        return A > L ? 1 : -1;
    }
    return 0;
}

int CStringEx::CompareNoCase(std::u16string_view text, int count) const {
    return CompareUnits(*this, text, count, true);
}

int CStringEx::Compare(std::u16string_view other, int count) const {
    return CompareUnits(*this, other, count, false);
}

// A result of 0 may mean either a position outside the string or a stored zero unit.
char16_t CStringEx::GetAtSafe(int index) const {
    return (index < 0 || index >= GetLength()) ? char16_t(0) : (*this)[index];
}

CStringEx CStringEx::Mid(int start) const {
    if (start <= 0) return *this;
    if (start >= GetLength()) return CStringEx();
    return CStringEx(substr(static_cast<size_t>(start)));
}

CStringEx CStringEx::DropLast(int count) const {
    if (count <= 0) return *this;
    if (count >= GetLength()) return CStringEx();
    return CStringEx(substr(0, size() - static_cast<size_t>(count)));
}

// Adds to out without clearing it. count is cut against the remaining length instead of computing
// start + count, which could overflow for a large count.
void CStringEx::AppendMid(CString& out, int start, int count) const {
    if (start < 0 || start >= GetLength() || count <= 0) return;
    int n = GetLength() - start;
    if (count < n) n = count;
    out.append(*this, static_cast<size_t>(start), static_cast<size_t>(n));
}

// Returns the length after the cut. An index outside the string removes nothing.
int CStringEx::DeleteFrom(int index) {
    if (index >= 0 && index < GetLength()) erase(static_cast<size_t>(index));
    return GetLength();
}

// Reverses in place the range that starts at start, cut to the end of the string: "abcde" with
// start 1 and count 3 becomes "adcbe".
void CStringEx::Reverse(int start, int count) {
    if (start < 0 || start >= GetLength() || count <= 0) return;
    int n = GetLength() - start;
    if (count < n) n = count;
    for (int i = 0, j = n - 1; i < j; ++i, --j) std::swap((*this)[start + i], (*this)[start + j]);
}

// An index past the end appends, while a negative one is ignored.
void CStringEx::InsertAt(int index, std::u16string_view text) {
    if (index < 0) return;
    if (index >= GetLength())
        append(text);
    else
        insert(static_cast<size_t>(index), text);
}

void CStringEx::InsertChar(char16_t ch, int index, int count) {
    if (index < 0 || count <= 0) return;
    if (index > GetLength()) index = GetLength();
    insert(static_cast<size_t>(index), static_cast<size_t>(count), ch);
}

void CStringEx::AppendDouble(double value) { append(Format(u"%lf", value)); }

// The mask keeps only the low byte, so U+0141 comes out as 0x41, the letter A. FitsEightBits tells
// beforehand whether anything would be lost.
const char* CStringEx::ToAnsi(char* buffer, int bufferSize) const {
    if (!buffer || bufferSize <= 0) return nullptr;
    int n = GetLength();
    if (n > bufferSize - 1) n = bufferSize - 1;
    for (int i = 0; i < n; ++i) buffer[i] = static_cast<char>((*this)[i] & 0xFF);
    buffer[n] = 0;
    return buffer;
}

std::string CStringEx::ToAnsi() const { return ToLatin1(*this); }

void CStringEx::AppendAnsi(const char* text) {
    if (!text) return;
    // The step through unsigned char stops sign extension where char is signed: byte 0xE9 must
    // become U+00E9, not U+FFE9.
    for (; *text; ++text) push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
}

// The length counts 16-bit units, not bytes, and Load multiplies it by the unit width. The bytes
// are split by shifting, so the record is the same on any host byte order.
void CStringEx::Save(CFileEx& file) const {
    file.WriteInt32(TagString);
    file.WriteInt32(GetLength());
    // The units go out little-endian, a block at a time.
    unsigned char block[512];
    size_t n = 0;
    for (char16_t c : *this) {
        block[n++] = static_cast<unsigned char>(c & 0xFF);
        block[n++] = static_cast<unsigned char>(c >> 8);
        // Bytes are added in pairs and the block size is even, so n meets it exactly and no unit
        // is split between two writes.
        if (n == sizeof block) {
            file.Write(block, n);
            n = 0;
        }
    }
    if (n) file.Write(block, n);
}

// Accepts 8-bit and 16-bit records, told apart by bit 28 of the tag. A wrong tag throws before the
// string is touched; once the length has been read, the old text is gone.
void CStringEx::Load(CFileEx& file) {
    int32_t tag = 0;
    file.ReadInt32(&tag);
    const bool wide = (tag & 0x10000000) != 0;
    if ((tag & ~0x10000000) != 0x10004) throw KXPersistent(KErrorBadVersion);
    int32_t n = 0;
    file.ReadInt32(&n);
    clear();
    if (n <= 0) return;
    const size_t width = wide ? 2 : 1;
    // A length that the rest of the file cannot hold is damage, not a request
    // for memory.
    if (!file.HasBytesLeft(static_cast<uint64_t>(n) * width)) throw KX(KErrorShortRead);
    // The string gets its full size once, so the units pointer stays valid throughout the loop,
    // and have marks how much of it is filled.
    resize(static_cast<size_t>(n));
    char16_t* units = data();
    size_t have = 0;  // characters read so far
    size_t left = static_cast<size_t>(n) * width;
    // The units come straight from the file's buffer, a view at a time.
    while (left > 0) {
        const size_t want = left < CFileEx::ViewLimit ? left : CFileEx::ViewLimit;
        const unsigned char* block = nullptr;
        const size_t got = file.ReadView(&block, want);
        // An odd byte count in 16-bit text is rounded down, so half a unit is never stored and
        // block[i + 1] stays inside the view.
        const size_t whole = wide ? got & ~static_cast<size_t>(1) : got;
        if (!wide) {
            for (size_t i = 0; i < whole; ++i) units[have++] = block[i];
        } else if constexpr (std::endian::native == std::endian::little) {
            // File order and memory order agree on a little-endian host, so the bytes can be
            // copied as they are.
            std::memcpy(units + have, block, whole);
            have += whole / 2;
        } else {
            for (size_t i = 0; i < whole; i += 2) units[have++] = static_cast<char16_t>(block[i] | (block[i + 1] << 8));
        }
        if (got < want) {
            // Without this cut the string would keep its full size, with zero units after the text
            // that arrived.
            resize(have);  // the string keeps what was read
            throw KX(KErrorShortRead);
        }
        left -= got;
    }
}

// ---- conversions ----

std::string ToUtf8(std::u16string_view s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            r.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            r.push_back(static_cast<char>(0xC0 | (c >> 6)));
            r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            r.push_back(static_cast<char>(0xE0 | (c >> 12)));
            r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            r.push_back(static_cast<char>(0xF0 | (c >> 18)));
            r.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return r;
}

// The lead byte gives the number of trailing bytes. After any error one U+FFFD is written and only
// one byte skipped, so reading resumes at the next possible lead byte: E2 82 41 gives two U+FFFD
// and then "A".
CString FromUtf8(std::string_view s) {
    CString r;
    r.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        uint32_t c;
        int extra;
        if (b < 0x80) {
            c = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            r.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Makes sure that s[i + 1] to s[i + extra] exist before the loop below reads them.
        if (i + static_cast<size_t>(extra) >= s.size()) {
            r.push_back(0xFFFD);  // cut short at the end
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (t & 0x3F);
        }
        // The smallest code point that needs each length, indexed by the number of trailing bytes.
        // It rejects overlong forms such as C0 80, which would decode to 0.
        static const uint32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            r.push_back(0xFFFD);
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        // Above U+FFFF the value is split into a surrogate pair, the reverse of the joining in
        // ToUtf8.
        if (c >= 0x10000) {
            c -= 0x10000;
            r.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            r.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            r.push_back(static_cast<char16_t>(c));
        }
    }
    return r;
}

// Writes no byte order mark; U+20AC gives AC 20, or 20 AC when bigEndian is set.
std::string ToUtf16Bytes(std::u16string_view s, bool bigEndian) {
    std::string r;
    r.reserve(s.size() * 2);
    for (char16_t c : s) {
        char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        if (bigEndian) {
            r.push_back(hi);
            r.push_back(lo);
        } else {
            r.push_back(lo);
            r.push_back(hi);
        }
    }
    return r;
}

// The caller states the byte order. A mark at the start is not interpreted and comes through as
// the character U+FEFF.
CString FromUtf16Bytes(std::string_view bytes, bool bigEndian) {
    CString r;
    r.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        r.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    return r;
}

std::string ToLatin1(std::u16string_view s) {
    std::string r(s.size(), '\0');
    for (size_t i = 0; i < s.size(); ++i) r[i] = static_cast<char>(s[i] & 0xFF);
    return r;
}

// Undoes ToLatin1 for text that passes FitsEightBits.
CString FromLatin1(std::string_view s) {
    CString r(s.size(), u'\0');
    for (size_t i = 0; i < s.size(); ++i) r[i] = static_cast<char16_t>(static_cast<unsigned char>(s[i]));
    return r;
}

// True for empty text as well.
bool FitsEightBits(std::u16string_view s) {
    for (char16_t c : s)
        if (c > 0xFF) return false;
    return true;
}
