/*
 * Checks the parsing, comparing, editing and converting of UTF-16 text, mostly by tables that hold
 * an input and its expected result in each row. The number readers take what they use off the
 * front of the string, so their tables check the remaining text as well as the value. Outputs
 * start with a marker such as 99 or "unchanged", which shows whether a failed call touched them.
 * The last tests cover free functions that convert to and from UTF-8, UTF-16 bytes and 8-bit text,
 * where the rules for unpaired surrogates differ.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "foundation/Format.h"
#include "foundation/StringEx.h"

namespace {

struct FieldCase {
    const char16_t* text;
    int index;
    // 0 turns quoting off.
    char16_t quote;
    // First position that may no longer be read; INT_MAX sets no limit. In "ab,cd" field 1 starts
    // at 3, so end 4 gives "c" and end 3 gives nothing.
    int end;
    const char16_t* expected;  // null: the call fails
};

TEST(StringExField, SplitsQuotesAndLimits) {
    // Fields count from 0, and an empty one fails just as a missing one does. With quote '#', "
    // #x, y# ,z" keeps the comma inside the quotes and loses the blanks outside them. In "#a#b#,c"
    // the '#' before b does not end the value, so field 0 is a#b.
    const FieldCase cases[] = {
        {u"a,b,,d", 0, 0, INT_MAX, u"a"},
        {u"a,b,,d", 1, 0, INT_MAX, u"b"},
        {u"a,b,,d", 2, 0, INT_MAX, nullptr},  // empty value
        {u"a,b,,d", 3, 0, INT_MAX, u"d"},
        {u"a,b,,d", 4, 0, INT_MAX, nullptr},
        {u"a,b,,d", -1, 0, INT_MAX, nullptr},
        {u"a,", 1, 0, INT_MAX, nullptr},
        {u"", 0, 0, INT_MAX, nullptr},
        {u" a ,b", 0, 0, INT_MAX, u" a "},  // blanks belong to an unquoted value
        {u" #x, y# ,z", 0, u'#', INT_MAX, u"x, y"},
        {u" #x, y# ,z", 1, u'#', INT_MAX, u"z"},
        {u"#ab,c", 0, u'#', INT_MAX, u"#ab"},  // no closing quote: not quoted
        {u"#ab,c", 1, u'#', INT_MAX, u"c"},
        {u"#a#b#,c", 0, u'#', INT_MAX, u"a#b"},
        {u"#a##b#,c", 0, u'#', INT_MAX, u"a##b"},  // a doubled quote stays doubled
        {u"#a# ", 0, u'#', INT_MAX, u"a"},
        {u"#a# ", 1, u'#', INT_MAX, nullptr},  // nothing after the closing quote
        {u"\"x,y\",2", 1, u'"', INT_MAX, u"2"},
        {u"Name=Value", 0, 0, 4, u"Name"},
        {u"ab,cd", 1, 0, 4, u"c"},
        {u"ab,cd", 1, 0, 3, nullptr},  // the value starts at the limit
        {u"abc", 0, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        CStringEx s(c.text);
        CString out = u"unchanged";
        bool ok = s.GetField(out, c.index, u',', c.quote, c.end);
        SCOPED_TRACE(ToUtf8(Format(u"%s #%d", c.text, c.index)));
        if (c.expected) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(out, CString(c.expected));
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(out, CString(u"unchanged"));
        }
    }
}

struct LongCase {
    int base;
    const char16_t* text;
    bool ok;
    // Results wrap to a signed 32-bit number even where long is wider: FFFFFFFF in base 16 gives
    // -1, and 4294967297, which is 2^32 + 1, gives 1.
    long value;
    const char16_t* rest;
};

TEST(StringExNumbers, ToLongBasesSignsAndWrap) {
    // Base 0 lets the prefix choose: 0x means 16, a leading 0 means 8, otherwise 10. In "08" the 0
    // selects base 8, where 8 is no digit, so the value is 0 and "8" remains. A failed call can
    // still shorten the text, as "-" and "0x" show, so a caller that wants to try another reading
    // needs a copy.
    const LongCase cases[] = {
        {0, u"0x1F", true, 31, u""},
        {0, u"0X1f", true, 31, u""},
        {0, u"017", true, 15, u""},
        {0, u"0", true, 0, u""},
        {0, u"08", true, 0, u"8"},
        {0, u"-12", true, -12, u""},
        {0, u"+7", true, 7, u""},
        {0, u" 5", false, 0, u" 5"},  // blanks are not skipped
        {0, u"12ab", true, 12, u"ab"},
        {0, u"0x", false, 0, u""},  // the removed '0x' stays removed
        {0, u"-", false, 0, u""},
        {0, u"", false, 0, u""},
        {16, u"-1", false, 0, u"-1"},  // a sign only in base 10
        {16, u"ffG", true, 255, u"G"},
        {16, u"FFFFFFFF", true, -1, u""},
        {8, u"778", true, 63, u"8"},
        {2, u"101", false, 0, u"101"},  // no other base takes digits
        {10, u"2147483647", true, 2147483647L, u""},
        {10, u"2147483648", true, -2147483647L - 1, u""},   // wraps at 32 bits
        {10, u"4294967297", true, 1, u""},
        {10, u"-2147483648", true, -2147483647L - 1, u""},
        {10, u"99999999999999999999", true, 1661992959L, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(Format(u"%s base %d", c.text, c.base)));
        CStringEx s(c.text);
        long out = 99;
        EXPECT_EQ(s.ToLong(&out, c.base), c.ok);
        EXPECT_EQ(out, c.ok ? c.value : 99);
        EXPECT_EQ(s, CString(c.rest));
    }
    CStringEx s(u"42");
    EXPECT_TRUE(s.ToLong(nullptr, 0));  // no destination: parsed and removed
    EXPECT_TRUE(s.empty());
}

TEST(StringExNumbers, ToDoubleAndToFloat) {
    // Digits on one side of the point are enough, but a lone "." fails and is still removed from
    // the text.
    struct Case {
        const char16_t* text;
        bool ok;
        double value;
        const char16_t* rest;
    } cases[] = {
        {u"1e3", true, 1.0, u"e3"},  // no exponent
        {u"-.5", true, -0.5, u""},
        {u"5.", true, 5.0, u""},
        {u"+2.25x", true, 2.25, u"x"},
        {u"12,5", true, 12.0, u",5"},  // the point is always '.'
        {u".", false, 0, u""},
        {u"", false, 0, u""},
        {u" 1", false, 0, u" 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        CStringEx s(c.text);
        double out = 99;
        EXPECT_EQ(s.ToDouble(&out), c.ok);
        EXPECT_DOUBLE_EQ(out, c.ok ? c.value : 99);
        EXPECT_EQ(s, CString(c.rest));
    }
    CStringEx negZero(u"-0");
    double d = 1;
    ASSERT_TRUE(negZero.ToDouble(&d));
    EXPECT_EQ(d, 0.0);
    // 0.0 and -0.0 compare equal, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(d));

    CStringEx f(u"0.1");
    float fl = 0;
    ASSERT_TRUE(f.ToFloat(&fl));
    EXPECT_EQ(fl, 0.1f);

    // The value is the double nearest the text, as every other reader of
    // the same text (a file written elsewhere, the server) gets it.
    for (const char16_t* text : {u"0.75", u"7.55", u"8.95", u"2.29"}) {
        CStringEx t(text);
        double v = 0;
        ASSERT_TRUE(t.ToDouble(&v));
        // 17 significant digits tell any two doubles apart, so equal text means the same value and
        // not just a close one.
        EXPECT_EQ(Format(u"%.17g", v), Format(u"%.17g", std::stod(ToUtf8(text))));
    }
}

TEST(StringExCompare, CountAndLengthRules) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        // Most characters to compare; -1 compares to the end. "ab" and "abc" are equal for 2, but
        // for 3 the shorter text comes first.
        int count;
        int noCase;
        int exact;
    } cases[] = {
        {u"abc", u"ABD", 2, 0, 1},
        {u"abc", u"ABD", -1, -1, 1},
        {u"ab", u"abc", -1, -1, -1},
        {u"abc", u"ABC", -1, 0, 1},
        {u"ab", u"abc", 2, 0, 0},
        {u"ab", u"abc", 3, -1, -1},
        {u"abc", u"ab", 5, 1, 1},
        {u"abc", u"abc", 5, 0, 0},
        {u"a", u"B", -1, -1, 1},
        {u"\uFFFF", u"a", -1, 1, 1},  // unsigned code units
        {u"\u00C4", u"\u00E4", -1, -1, -1},  // folding is ASCII only
        {u"", u"", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(Format(u"%s / %s / %d", c.a, c.b, c.count)));
        // For "a" and "B" the two calls disagree: without case a comes before b, but the code 'a'
        // (0x61) comes after 'B' (0x42).
        EXPECT_EQ(CStringEx(c.a).CompareNoCase(c.b, c.count), c.noCase);
        EXPECT_EQ(CStringEx(c.a).Compare(c.b, c.count), c.exact);
    }
}

TEST(StringExEdit, PositionsAreClamped) {
    CStringEx s(u"abcdef");
    EXPECT_EQ(s.GetAtSafe(-1), 0);
    EXPECT_EQ(s.GetAtSafe(6), 0);
    EXPECT_EQ(s.GetAtSafe(5), u'f');
    EXPECT_EQ(s.Mid(-3), s);
    EXPECT_EQ(s.Mid(4), CString(u"ef"));
    EXPECT_TRUE(s.Mid(6).empty());
    EXPECT_EQ(s.DropLast(2), CString(u"abcd"));
    EXPECT_TRUE(s.DropLast(9).empty());
    EXPECT_EQ(s.DropLast(0), s);

    CString out = u">";
    s.AppendMid(out, 4, 10);
    // A negative start appends nothing here, while Mid(-3) above takes it as 0.
    s.AppendMid(out, -1, 2);
    s.AppendMid(out, 6, 2);
    EXPECT_EQ(out, CString(u">ef"));

    CStringEx e(u"abcdef");
    // The result is the length that remains: 6 when nothing lies past 9, then 3 when "def" is cut
    // off.
    EXPECT_EQ(e.DeleteFrom(9), 6);
    EXPECT_EQ(e.DeleteFrom(3), 3);
    e.Reverse(1, 10);
    EXPECT_EQ(e, CString(u"acb"));
    // "acb" becomes "aXYcb", then "aXYcb!": a position past the end appends and a negative one
    // inserts nothing. InsertChar below follows the same rule.
    e.InsertAt(1, u"XY");
    e.InsertAt(99, u"!");
    e.InsertAt(-1, u"never");
    EXPECT_EQ(e, CString(u"aXYcb!"));
    e.InsertChar(u'-', 99, 2);
    e.InsertChar(u'-', -1, 2);
    EXPECT_EQ(e, CString(u"aXYcb!--"));

    CStringEx d(u"v=");
    d.AppendDouble(0.5);
    EXPECT_EQ(d, CString(u"v=0.500000"));
}

TEST(StringExAnsi, EightBitConversionsStayInTheBuffer) {
    CStringEx s(u"Ab\u0141c");  // U+0141 keeps its low byte 0x41
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // The size includes the closing zero, so 3 leaves room for two characters and the rest is cut.
    // Size 0 has no room even for the zero, and the result is null.
    EXPECT_EQ(s.ToAnsi(buffer, 3), buffer);
    EXPECT_STREQ(buffer, "Ab");
    EXPECT_EQ(buffer[3], '#');  // nothing past the size it was given
    EXPECT_STREQ(s.ToAnsi(buffer, 8), "AbAc");
    EXPECT_EQ(s.ToAnsi(buffer, 0), nullptr);
    EXPECT_EQ(s.ToAnsi(nullptr, 8), nullptr);
    EXPECT_EQ(s.ToAnsi(), std::string("AbAc"));

    CStringEx a(u"x");
    // Bytes must widen as unsigned: 0xE9 becomes U+00E9, where a signed char would give U+FFE9.
    // The null pointer in the next call adds nothing.
    a.AppendAnsi("\xE9\x7F");
    a.AppendAnsi(nullptr);
    EXPECT_EQ(a, CString(u"x\u00E9\u007F"));
}

TEST(TextConversions, Utf8) {
    // The last character takes two UTF-16 units but a single sequence of four bytes, so a pair
    // must be joined before it is encoded and split again on the way back.
    const CString text = u"Z\u00FCrich \u20AC \U0001D11E";
    const std::string utf8 = "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9D\x84\x9E";
    EXPECT_EQ(ToUtf8(text), utf8);
    EXPECT_EQ(FromUtf8(utf8), text);

    // Damaged input becomes U+FFFD and never a surrogate or a lost ASCII character.
    EXPECT_EQ(FromUtf8("a\xC3"), CString(u"a\uFFFD"));
    // 0xC0 0xAF is an overlong form of '/'. Each of the two bytes becomes its own U+FFFD, and no
    // '/' appears.
    EXPECT_EQ(FromUtf8("\xC0\xAF!"), CString(u"\uFFFD\uFFFD!"));
    // The literal is in two parts because \x would take the b as another hex digit.
    EXPECT_EQ(FromUtf8("\xFF" "b"), CString(u"\uFFFDb"));
    // These bytes would encode U+D800. The loop leaves open how many U+FFFD come out, and so does
    // the find in the next check.
    for (char16_t c : FromUtf8("\xED\xA0\x80")) EXPECT_EQ(c, 0xFFFD);
    EXPECT_EQ(FromUtf8("\xF4\x90\x80\x80").find(u'\uFFFD'), 0u);  // above U+10FFFF

    // A surrogate without its partner has no UTF-8 form, so it is written as EF BF BD, which is
    // U+FFFD.
    EXPECT_EQ(ToUtf8(CString(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(ToUtf8(u"\xDC00" "a"), "\xEF\xBF\xBD" "a");
}

TEST(TextConversions, Utf16BothOrdersKeepLoneSurrogates) {
    // The length is given because the expected bytes include zeros. U+20AC gives AC 20 or 20 AC,
    // and no byte order mark is added.
    EXPECT_EQ(ToUtf16Bytes(u"A\u20AC", false), std::string("A\0\xAC\x20", 4));
    EXPECT_EQ(ToUtf16Bytes(u"A\u20AC", true), std::string("\0A\x20\xAC", 4));
    // Neither half has a partner here. UTF-8 would replace them, but this form must carry them
    // through unchanged in both byte orders.
    const CString lone = CString(u"x") + char16_t(0xD800) + u"y" + char16_t(0xDFFF);
    for (bool big : {false, true}) {
        EXPECT_EQ(FromUtf16Bytes(ToUtf16Bytes(lone, big), big), lone);
    }
    EXPECT_EQ(FromUtf16Bytes(std::string("A\0B", 3), false), CString(u"A"));  // odd last byte dropped
    EXPECT_TRUE(FromUtf16Bytes("", true).empty());
}

TEST(TextConversions, EightBit) {
    EXPECT_EQ(FromLatin1("\xE9\xFF"), CString(u"\u00E9\u00FF"));
    // U+0141 loses its high byte and turns into 'A' without an error. FitsEightBits tells
    // beforehand whether text would suffer this; U+00FF is the last character that fits.
    EXPECT_EQ(ToLatin1(u"\u00E9\u0141"), std::string("\xE9\x41"));
    EXPECT_TRUE(FitsEightBits(u"\u00FF plain"));
    EXPECT_FALSE(FitsEightBits(u"\u0100"));
    EXPECT_TRUE(EqualsNoCase(u"Heat", u"hEAT"));
    EXPECT_FALSE(EqualsNoCase(u"\u00C4", u"\u00E4"));
}

}  // namespace
