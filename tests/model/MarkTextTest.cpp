// Mark, wind and angle texts, parsing of typed marks and winds, and the
// conversion between metres and inches with its charts.
#include <gtest/gtest.h>

#include <cmath>

#include "Fixture.h"

namespace {

// Values are metres for system 0 and inches for system 1; the special marks such as MarkFoul go
// through the same call.
std::string MarkText(double value, uint32_t type, int system, int style, bool wholeInch, int precision,
                     bool noBlank = false) {
    CMark m;
    m.m_dMark = value;
    CString out;
    m.ToText(out, type, system, style, wholeInch, precision, noBlank);
    return ToUtf8(out);
}

// The flags choose two decimals, an empty text for no wind, a two-digit whole part, and "-0.0" for
// no wind. The empty text wins when both no-wind flags are set.
std::string WindText(double wind, bool two, bool emptyWhenNone, bool padded, bool zero) {
    CMark m;
    m.m_dWind = wind;
    CString out;
    m.WindToText(out, two, emptyWhenNone, padded, zero);
    return ToUtf8(out);
}

}  // namespace

TEST(MarkText, EnglishAndMetricForms) {
    TestStore store;
    const uint32_t LJ = EventTypeLongJump;
    // Values are cut, not rounded: 281.3 inches is 23 feet (276) and 5.3, which is cut to the
    // quarter, 5.25. Metric 7.249 shows as 7.24, yet 7.2999999 shows as 7.30, so a value a hair
    // below a step still counts as that step. Style 1 puts a dash between feet and inches, and
    // style 2 fills an absent fraction with blanks so that columns line up.
    const struct {
        double value;
        uint32_t type;
        int system, style;
        bool wholeInch;
        int precision;
        const char* text;
    } cases[] = {
        {281.3, LJ, 1, 0, false, 1, "23'05.25\""},
        {281.3, LJ, 1, 1, false, 1, "23-05.25"},
        {276.1, LJ, 1, 2, false, 1, "23'00   \""},
        {281.8, LJ, 1, 0, false, 1, "23'05.75\""},
        {1200.6, EventTypeJavelinThrow, 1, 0, true, 1, "100'00\""},
        {1200.6, EventTypeJavelinThrow, 1, 0, false, 1, "100'00.50\""},
        {7.249, LJ, 0, 0, false, 1, "7.24"},
        {7.249, LJ, 0, 0, false, 0, "7.2"},
        {7.249, LJ, 0, 0, false, 2, "7.249"},
        {7.2999999, LJ, 0, 0, false, 1, "7.30"},
        {7.5, LJ, 0, 2, false, 1, "7.50 "},
        {MarkPass, LJ, 0, 0, false, 1, "-"},
        {MarkFoul, LJ, 1, 0, false, 1, "X"},
        {MarkNoMark, EventTypeHighJump, 0, 0, false, 1, "NH"},
        {MarkNoMark, LJ, 0, 0, false, 1, "NM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkText(c.value, c.type, c.system, c.style, c.wholeInch, c.precision), c.text) << c.value;
    // The last argument drops the trailing blank that style 2 adds to a metric mark.
    EXPECT_EQ(MarkText(7.5, LJ, 0, 2, false, 1, true), "7.50");

    // Under this rulebook the javelin loses its fraction even when whole inches are not asked for:
    // 2500.3 is 208 feet (2496) and 4.3 inches, shown as 04. The shot put keeps its quarter,
    // 04.25.
    store.SetRulebook(RulebookHighSchool);
    EXPECT_EQ(MarkText(2500.3, EventTypeJavelinThrow, 1, 0, false, 1), "208'04\"");
    EXPECT_EQ(MarkText(2500.3, EventTypeJavelinThrow, 1, 0, true, 1), "208'04\"");
    EXPECT_EQ(MarkText(2500.3, EventTypeShotPut, 1, 0, false, 1), "208'04.25\"");
}

// Winds are cut towards zero, so 2.345 gives 2.34, and one that is cut down to zero takes a plus
// sign. That keeps "-0.0" free to stand for no wind.
TEST(MarkText, WindAndAngleForms) {
    TestStore store;
    EXPECT_EQ(WindText(2.345, false, false, false, false), "+2.3");
    EXPECT_EQ(WindText(2.345, true, false, true, false), "+02.34");
    EXPECT_EQ(WindText(2.345, true, false, false, false), "+2.34");
    EXPECT_EQ(WindText(-1.5, true, false, true, false), "-01.50");
    EXPECT_EQ(WindText(-0.004, false, false, false, false), "+0.0");
    EXPECT_EQ(WindText(WindNone, false, false, false, true), "-0.0");
    EXPECT_EQ(WindText(WindNone, true, false, true, true), "-00.00");
    EXPECT_EQ(WindText(WindNone, false, false, false, false), "NW");
    EXPECT_EQ(WindText(WindNone, false, true, false, true), "");

    CMark m;
    // Angles are held in seconds: 3723 is 1 x 3600 + 2 x 60 + 3, and 45296 is 12 x 3600 + 34 x 60
    // + 56. Form 3 splits them into degrees, minutes and seconds; form 4 gives the signed number.
    // The last argument picks the angle, here 0 for the horizontal one of m_control and 5 for the
    // vertical one of m_target.
    m.m_control.m_nHorizAngle = 3723;
    m.m_target.m_nVertAngle = -45296;
    CString out;
    m.AngleToText(out, 3, 0);
    EXPECT_EQ(ToUtf8(out), "1 02'03\"");
    m.AngleToText(out, 3, 5);
    EXPECT_EQ(ToUtf8(out), "-12 34'56\"");
    m.AngleToText(out, 4, 5);
    EXPECT_EQ(ToUtf8(out), "-45296");
    m.AngleToText(out, 4, 0);
    EXPECT_EQ(ToUtf8(out), "+3723");
    // A new mark has no wind second, and that must give an empty text rather than a number.
    m.WindSecondValueToText(out);
    EXPECT_EQ(out, u"");
    m.m_nWindSecond = 12;
    m.WindSecondValueToText(out);
    EXPECT_EQ(out, u"12");
}

TEST(MarkText, ParsingMarksAndWinds) {
    // Feet count twelve inches each, so 23-05.25 is 276 + 5.25 = 281.25. The fraction .3 is
    // dropped and leaves 281.0, while "x" leaves the earlier value standing.
    const struct {
        const char* text;
        int system;
        double mark;
    } marks[] = {{"23-05.25", 1, 281.25}, {"23'05.3", 1, 281.0}, {"5", 1, 5.0}, {"23'05.75", 1, 281.75},
                 {"7.55", 0, 7.55},       {"x", 0, 1.5}};
    for (const auto& c : marks) {
        CMark m;
        m.m_dMark = 1.5;
        m.ParseText(T(c.text), c.system);
        EXPECT_DOUBLE_EQ(m.m_dMark, c.mark) << c.text;
    }
    // The text "-0.0" is read as no wind, not as a zero. A sign followed by no digits keeps the
    // old wind.
    const struct {
        const char* text;
        double wind;
    } winds[] = {{"-0.0", WindNone}, {"-1.5", -1.5}, {"+0.8", 0.8}, {"-x", 3.0}, {"1.2", 1.2}};
    for (const auto& c : winds) {
        CMark m;
        m.m_dWind = 3.0;
        m.ParseWindText(T(c.text));
        EXPECT_DOUBLE_EQ(m.m_dWind, c.wind) << c.text;
    }
}

// A typed or received mark beyond any field (10 000 m or inches), or one
// too long to be a finite number, is no mark: the attempt keeps what it
// held, and no later cut to centimetres sees it. The same for winds.
TEST(MarkText, MarksAndWindsBeyondAnyFieldAreRefused) {
    // 400 digits go far past the largest double, about 1.8e308, so this text cannot become a
    // finite number.
    const std::string endless(400, '9');
    // The limit itself is still a mark. In inches 833-04 is 833 x 12 + 4 = 10000 and is taken,
    // while a quarter inch more is refused.
    const struct {
        std::string text;
        int system;
        double mark;
    } marks[] = {
        {"10000000000", MeasureMetric, 1.5},  {endless, MeasureMetric, 1.5},      {"10000.01", MeasureMetric, 1.5},
        {"-10000.01", MeasureMetric, 1.5},    {"10000", MeasureMetric, 10000.0},  {"98.48", MeasureMetric, 98.48},
        // (An English part that is no finite number reads as 0, like one that is no number.)
        {"900000000-00", MeasureEnglish, 1.5},
        {endless + "-00", MeasureEnglish, 0.0},
        {"0-" + endless, MeasureEnglish, 0.0},
        {"833-04", MeasureEnglish, 10000.0},  {"833-04.25", MeasureEnglish, 1.5}, {"250-00", MeasureEnglish, 3000.0},
    };
    for (const auto& c : marks) {
        CMark m;
        m.m_dMark = 1.5;
        m.ParseText(FromUtf8(c.text), c.system);
        // Only the start of the text goes into the message, or a failure would print 400 digits.
        EXPECT_EQ(m.m_dMark, c.mark) << c.text.substr(0, 20) << " " << c.system;
    }
    const struct {
        std::string text;
        double wind;
    } winds[] = {{"+100.1", 3.0}, {"-1000", 3.0}, {"+" + endless, 3.0}, {"-99.9", -99.9}, {"+9.9", 9.9}};
    for (const auto& c : winds) {
        CMark m;
        m.m_dWind = 3.0;
        m.ParseWindText(FromUtf8(c.text));
        EXPECT_EQ(m.m_dWind, c.wind) << c.text.substr(0, 20);
    }
}

// Rounding edges of the metric and wind forms, and texts at the edges of
// the number grammar: a sign or point without digits, trailing text,
// negative zero, more digits than a double holds.
TEST(MarkText, EdgesOfTheNumberForms) {
    TestStore store;
    // Precision 0, 1 and 2 give one, two and three decimals. Negative zero must lose its sign, and
    // a whole part beyond 32 bits must come out in full, as 4294967296.50 does.
    const struct {
        double value;
        int precision;
        const char* text;
    } marks[] = {
        {-0.0, 1, "0.00"},          {0.004999, 1, "0.00"},        {0.004999, 2, "0.004"},
        {7.245, 1, "7.24"},         {8.955, 0, "8.9"},            {12.3449999, 1, "12.34"},
        {12.3449999, 2, "12.345"},  {99.995, 0, "100.0"},         {99.995, 1, "99.99"},
        {-1.234, 2, "-1.233"},      {4294967296.5, 1, "4294967296.50"}, {1e20, 2, "99999999999999983616.000"},
    };
    for (const auto& c : marks)
        EXPECT_EQ(MarkText(c.value, EventTypeLongJump, MeasureMetric, 1, false, c.precision), c.text)
            << c.value << " " << c.precision;
    // -0.0099 is cut to zero and so gets a plus sign. A numeric -0.0 also shows as "+0.0", even
    // with the no-wind flag on, so it is not the same value as WindNone.
    const struct {
        double wind;
        bool two, padded;
        const char* text;
    } winds[] = {
        {-0.0, false, false, "+0.0"},   {-0.0099, true, false, "+0.00"}, {1.999, false, false, "+2.0"},
        {1.999, true, false, "+1.99"},  {-2.005, true, true, "-02.00"},  {12.345, true, true, "+12.34"},
        {-12.345, false, false, "-12.3"}, {0.1, true, true, "+00.10"},
    };
    for (const auto& c : winds) EXPECT_EQ(WindText(c.wind, c.two, false, c.padded, true), c.text) << c.wind;

    // mark and wind after parsing the text into 1.5 and 3.0.
    const struct {
        const char* text;
        // Both parsers get the same text but start in different places. The mark must begin at the
        // first character, while the wind is also found at a later sign: "1-2" gives mark 1 and
        // wind -2, and "x-1.5" gives a wind only. Reading stops at the first character that does
        // not fit, so "1e5" is 1.
        double mark, wind;
    } texts[] = {
        {".5", 0.5, 0.5},   {"+.5", 0.5, 0.5},   {"5.", 5, 5},       {"1.5x", 1.5, 1.5},  {" 1.5", 1.5, 3},
        {".", 1.5, 3},      {"-", 1.5, 3},       {"", 1.5, 3},       {"1-2", 1, -2},      {"--1", 1.5, 1},
        {"x-1.5", 1.5, -1.5}, {"1e5", 1, 1},     {"-0.0", -0.0, WindNone},
        // Numbers no field or gauge gives: no mark and no wind.
        {"123456789012345678", 1.5, 3},
        {"0.1234567890123456789012345", 0.1234567890123456789012345, 0.1234567890123456789012345},
        {"9007199254740993", 1.5, 3},
    };
    for (const auto& c : texts) {
        CMark m;
        m.m_dMark = 1.5;
        m.m_dWind = 3.0;
        m.ParseText(T(c.text), MeasureMetric);
        m.ParseWindText(T(c.text));
        EXPECT_EQ(m.m_dMark, c.mark) << c.text;
        EXPECT_EQ(m.m_dWind, c.wind) << c.text;
    }
    // (They are read as the nearest doubles all the same.)
    double big = 0.0;
    // ReadDouble knows no field limit; that belongs to the mark and wind parsers. 9007199254740993
    // is 2^53 + 1, which a double cannot hold, so the even neighbour below it is expected.
    ASSERT_TRUE(ReadDouble(u"9007199254740993", &big));
    EXPECT_EQ(big, 9007199254740992.0);
    ASSERT_TRUE(ReadDouble(u"123456789012345678", &big));
    EXPECT_EQ(big, 123456789012345678.0);
    CMark m;
    m.ParseText(u"-0", MeasureMetric);
    m.ParseWindText(u"-0.00");
    // Negative zero compares equal to 0.0, so the sign has to be tested separately.
    EXPECT_TRUE(m.m_dMark == 0.0 && std::signbit(m.m_dMark));
    EXPECT_TRUE(m.m_dWind == 0.0 && std::signbit(m.m_dWind));
}

// The result tells whether the value is exact or came from the formula. A height of 7.00 lies past
// the end of its chart and gives (700 + 0.2) / 2.54, about 275.67 inches, with false. Inches to
// metres need no chart, 100 x 0.0254 = 2.54, and a foul passes through unchanged.
TEST(MarkText, ConversionUsesTheChartsAndFallsBackToTheFormula) {
    const struct {
        double value;
        uint32_t type;
        int target;
        double result;
        bool exact;
    } cases[] = {
        {2.03, EventTypeHighJump, 1, 80.00, true},
        {7.00, EventTypeHighJump, 1, (700.0 + 0.2) / 2.54, false},
        {5.56, EventTypePoleVault, 1, 219.00, true},
        {4.44, EventTypeLongJump, 1, 174.75, true},
        {24.76, EventTypeTripleJump, 1, 974.75, true},
        {25.63, EventTypeShotPut, 1, 1009.00, true},
        {8.95, EventTypeLongJump, 1, 352.50, true},
        {15.03, EventTypeDiscusThrow, 1, 591.0, true},
        {50.00, EventTypeHammerThrow, 1, 1968.0, true},
        {110.0, EventTypeJavelinThrow, 1, (11000.0 + 1.0) / 2.54, false},
        {100.0, EventTypeLongJump, 0, 2.54, true},
        {MarkFoul, EventTypeLongJump, 1, MarkFoul, true},
    };
    for (const auto& c : cases) {
        CMark m;
        m.m_dMark = c.value;
        EXPECT_EQ(m.ConvertUnits(c.target, c.type), c.exact) << c.value;
        EXPECT_NEAR(m.m_dMark, c.result, 1e-9) << c.value;
    }
}

TEST(MarkText, ChartsHoldTheirFixedRows) {
    // The counts fit one row per centimetre: 1.00 to 6.99 is 600 rows, and 15.00 to 103.99 is
    // 8900.
    EXPECT_EQ(GetChartRowCount(ChartVertical), 600);
    EXPECT_EQ(GetChartRowCount(ChartJumps), 2200);
    EXPECT_EQ(GetChartRowCount(ChartOtherThrows), 8900);
    const struct {
        ConversionChart chart;
        double metres, inches;
    } rows[] = {{ChartOtherThrows, 15.00, 590}, {ChartOtherThrows, 15.01, 591}, {ChartOtherThrows, 15.02, 591},
                {ChartOtherThrows, 15.03, 591}, {ChartOtherThrows, 15.24, 600}, {ChartOtherThrows, 50.00, 1968},
                {ChartOtherThrows, 103.99, 4094}, {ChartVertical, 1.00, 39.25},  {ChartJumps, 25.99, 1023.25}};
    for (const auto& r : rows) {
        double inches = 0;
        // The lookup takes an event type, not a chart, so one event stands in for each chart.
        uint32_t type = r.chart == ChartVertical ? EventTypeHighJump
                        : r.chart == ChartJumps  ? EventTypeLongJump
                                                 : EventTypeDiscusThrow;
        ASSERT_TRUE(LookupConversionTable(type, r.metres, &inches)) << r.metres;
        EXPECT_EQ(inches, r.inches) << r.metres;
    }
    // Every row of every chart is in order, in its units, and never above
    // its exact value.
    for (ConversionChart chart : {ChartVertical, ChartJumps, ChartOtherThrows}) {
        double lastInches = 0;
        // The bias is in centimetres and is added before dividing by 2.54. Throws are then cut to
        // whole inches, the other two charts to quarters: 15.00 m gives 1501 / 2.54 = 590.9,
        // listed as 590.
        const double bias = chart == ChartVertical ? 0.2 : chart == ChartJumps ? 0.5 : 1.0;
        const double unit = chart == ChartOtherThrows ? 1.0 : 0.25;
        for (int i = 0; i < GetChartRowCount(chart); ++i) {
            double m = 0, in = 0;
            ASSERT_TRUE(GetChartRow(chart, i, &m, &in));
            // Equal neighbours are allowed, since an inch is wider than a centimetre: 15.01, 15.02
            // and 15.03 all give 591.
            EXPECT_GE(in, lastInches);
            // The check leaves a quarter inch of room above the computed value, plus a little for
            // floating point.
            EXPECT_LE(in, (m * 100 + bias) / 2.54 + 0.25 + 1e-9) << m;
            EXPECT_DOUBLE_EQ(in / unit, std::floor(in / unit));
            lastInches = in;
        }
    }
    double inches = 0;
    // One centimetre outside either end of the chart must fail, which is what sends a conversion
    // to the formula.
    EXPECT_FALSE(LookupConversionTable(EventTypeHighJump, 0.99, &inches));
    EXPECT_FALSE(LookupConversionTable(EventTypeHighJump, 7.00, &inches));
    EXPECT_TRUE(LookupConversionTable(EventTypeHighJump, 2.0349, &inches));  // the key is rounded to 0.01
    EXPECT_EQ(inches, 80.0);
}
