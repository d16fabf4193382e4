#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/Format.h"

namespace {

TEST(Format, PrintfForms) {
    struct Case {
        CString got;
        const char16_t* expected;
    } cases[] = {
        {Format(u"%s|%s", u"abc", "Z\xC3\xBCrich"), u"abc|Z\u00FCrich"},
        {Format(u"%ld", 42L), u"42"},
        {Format(u"%03ld", 7L), u"007"},
        {Format(u"%03ld", -7L), u"-07"},
        {Format(u"%5ld|%-5ld|", 12L, 12L), u"   12|12   |"},
        {Format(u"%+d % d", 5, 5), u"+5  5"},
        {Format(u"%.2lf", 3.14159), u"3.14"},
        {Format(u"%lf", 0.5), u"0.500000"},
        {Format(u"%.0lf %.0lf", 2.5, 3.5), u"2 4"},
        {Format(u"%5.1lf", -0.05), u" -0.1"},
        {Format(u"%05.1lf", -1.5), u"-01.5"},
        {Format(u"%.1lf", -0.0), u"-0.0"},
        {Format(u"%e", 12345.678), u"1.234568e+04"},
        {Format(u"%g %g", 0.0001, 1e20), u"0.0001 1e+20"},
        {Format(u"%08lX", -1), u"FFFFFFFF"},
        {Format(u"%08lX", 0x1A2BL), u"00001A2B"},
        {Format(u"%x %#x %o", 255, 255, 8), u"ff 0xff 10"},
        {Format(u"%lu", -1L), u"4294967295"},  // long is 32 bits, as in the files
        {Format(u"%lld", int64_t(9000000000)), u"9000000000"},
        {Format(u"%hd", 70000), u"4464"},
        {Format(u"%c%c", u'x', 'y'), u"xy"},
        {Format(u"100%%"), u"100%"},
        {Format(u"%.2s|%4s", u"abcdef", u"ab"), u"ab|  ab"},
        {Format(u"%*d|%-*d|", 4, 1, 3, 2), u"   1|2  |"},
        {Format(u"%d", u"text"), u"text"},       // a text under %d is written as it is
        {Format(u"%s", 12), u"12"},              // a number under %s likewise
        {Format(u"%d", 1e30), u"0"},             // out of range: no undefined conversion
        {Format(u"%ld and %s", 1L), u"1 and "},  // a missing argument formats as nothing
        {Format(u"%y %"), u"%y %"},              // unknown forms stay as written
        {Format(u"%s", static_cast<const char16_t*>(nullptr)), u""},
        {Format(u"%lf", std::numeric_limits<double>::infinity()), u"inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, CString(c.expected));
    EXPECT_EQ(FixedText(2.0, 3), "2.000");
    EXPECT_EQ(FormatUtf8("%s=%ld", {"\xC3\xA4", 3L}), "\xC3\xA4=3");
}

// A user whose locale writes a decimal comma still gets the program's points.
TEST(Format, IgnoresADecimalCommaLocale) {
    const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!set) set = std::setlocale(LC_ALL, "de_DE.utf8");
    if (set) {
        EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");  // the locale really took
    }
    EXPECT_EQ(Format(u"%lf", 0.5), CString(u"0.500000"));
    EXPECT_EQ(Format(u"%.2lf|%g|%e", 1234.5, 0.25, 1.5), CString(u"1234.50|0.25|1.500000e+00"));
    EXPECT_EQ(Format(u"%ld", 1234567L), CString(u"1234567"));  // no grouping either
    CStringEx number(u"0.75");
    double d = 0;
    EXPECT_TRUE(number.ToDouble(&d));
    EXPECT_DOUBLE_EQ(d, 0.75);
    CStringEx text;
    text.AppendDouble(2.25);
    EXPECT_EQ(text, CString(u"2.250000"));
    std::setlocale(LC_ALL, "C");
}

}  // namespace
