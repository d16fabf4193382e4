// A typed or received text read as a mark: whether it is one at all, and
// the value it gives (which the results reader takes even from a text that
// is no mark).
#include <gtest/gtest.h>

#include <cmath>

#include "model/Mark.h"

TEST(MarkParse, TellsAMarkFromATextThatIsNone) {
    const struct {
        const char* text;
        int system;
        bool isMark;
        double mark;  // after parsing into 1.5
    } cases[] = {
        {"7.55", MeasureMetric, true, 7.55},
        {"7", MeasureMetric, true, 7.0},
        {".5", MeasureMetric, true, 0.5},
        {" 6.10", MeasureMetric, false, 1.5},
        {"", MeasureMetric, false, 1.5},
        {"x", MeasureMetric, false, 1.5},
        {"NM", MeasureMetric, false, 1.5},
        {"7.55m", MeasureMetric, false, 7.55},
        {"1e5", MeasureMetric, false, 1.0},
        {"-3", MeasureMetric, false, -3.0},
        {"+3", MeasureMetric, false, 3.0},
        {"7.5.5", MeasureMetric, false, 7.5},
        {"23-05.25", MeasureEnglish, true, 281.25},
        {"23'05.25\"", MeasureEnglish, true, 281.25},  // as the screens show it
        {"23'05.3", MeasureEnglish, true, 281.0},      // a fraction the form drops
        {"5", MeasureEnglish, true, 5.0},
        {"0'11.75", MeasureEnglish, true, 11.75},
        {"23'", MeasureEnglish, false, 276.0},
        {"'5", MeasureEnglish, false, 5.0},
        {"x'5", MeasureEnglish, false, 5.0},
        {"23'x", MeasureEnglish, false, 276.0},
        {"", MeasureEnglish, false, 0.0},
        {"FOUL", MeasureEnglish, false, 0.0},
        {"23'05\"\"", MeasureEnglish, false, 281.0},
    };
    for (const auto& c : cases) {
        CMark m;
        m.m_dMark = 1.5;
        EXPECT_EQ(m.ParseText(FromUtf8(c.text), c.system), c.isMark) << c.text;
        EXPECT_DOUBLE_EQ(m.m_dMark, c.mark) << c.text;
    }
}

TEST(MarkParse, WhatTheScreensShowReadsBackAsTheSameMark) {
    for (int system : {MeasureMetric, MeasureEnglish}) {
        for (double value : system == MeasureMetric ? std::vector<double>{0.5, 7.10, 18.35, 85.12}
                                                    : std::vector<double>{11.75, 281.25, 300.5, 1000.0}) {
            CMark shown;
            shown.m_dMark = value;
            CString text;
            shown.ToText(text, EventTypeLongJump, system, 0, false, 1, false);
            CMark back;
            EXPECT_TRUE(back.ParseText(text, system)) << ToUtf8(text);
            EXPECT_DOUBLE_EQ(back.m_dMark, value) << ToUtf8(text);
        }
    }
}
