// One attempt of an athlete: the measured mark or a special code, the wind,
// the three attempt slots of a bar height and the laser shots behind a
// measured mark; with the text forms of marks, winds and laser angles and
// the conversion between metres and inches.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/StringEx.h"
#include "model/Constants.h"

class CFileEx;

// One laser shot (or a control point): angles in arc-seconds, distances in
// metres.
class CRanjorComponent {
public:
    CRanjorComponent() = default;
    void Reset() { *this = CRanjorComponent(); }
    bool operator==(const CRanjorComponent& other) const = default;

    void Save(CFileEx& file) const;
    void Load(CFileEx& file);

    int m_nHorizAngle = 0;
    int m_nVertAngle = 0;
    double m_dSlopeDist = 0.0;
    double m_dHorizDist = 0.0;
    double m_dHeightDiff = 0.0;
};

class CMark {
public:
    CMark() = default;
    // Attempt codes, mark, wind and the wind's second value back to their
    // first values; the laser shots stay.
    void Reset();
    // How many of the three slots hold a make, a miss or a pass.
    int GetAttemptCount() const;
    bool operator==(const CMark& other) const = default;

    void Save(CFileEx& file) const;
    void Load(CFileEx& file);

    // --- text forms ---
    // style 0 screens, 1 with '-' between feet and inches, 2 padded;
    // precision 0, 1 (two places) or 2 (three places) for metric marks.
    void ToText(CString& out, uint32_t eventType, int system, int style, bool wholeInchRule, int precision,
                bool noBlank) const;
    void WindToText(CString& out, bool twoDecimals, bool emptyWhenNone, bool padded, bool zeroWhenNone) const;
    // format 4: signed arc-seconds; otherwise degrees, minutes and seconds.
    // which: 0/1 control shot, 2/3 second control shot, 4/5 target shot
    // (horizontal/vertical angle).
    void AngleToText(CString& out, int format, int which) const;
    void WindSecondValueToText(CString& out) const;
    void ParseText(std::u16string_view text, int system);
    void ParseWindText(std::u16string_view text);

    // Converts the mark in place to targetSystem (1 inches, else metres);
    // false when a metre value had no row in the conversion chart.
    bool ConvertUnits(int targetSystem, uint32_t eventType);

    int m_nAttempts[3] = {AttemptNone, AttemptNone, AttemptNone};
    int m_nWindSecond = -1;  // not kept in the data file; beside the codes, no padding
    double m_dMark = MarkEmpty;
    double m_dWind = WindNone;
    CRanjorComponent m_control;
    CRanjorComponent m_control2;
    CRanjorComponent m_target;
};

// No field is that long, in metres or in inches: a mark or a bar height
// beyond it, or one that is no finite number, is no measurement.
constexpr double MarkValueLimit = 10000.0;
// No reading of a wind gauge comes near it (metres per second).
constexpr double WindValueLimit = 100.0;
// A finite value within the limit (either sign: the codes are negative).
bool IsUsableMarkValue(double value);
bool IsUsableWindValue(double value);

// ---------------------------------------------------------------- conversion charts

enum ConversionChart : int { ChartVertical = 0, ChartJumps = 1, ChartOtherThrows = 2 };

// The chart an event type uses.
ConversionChart ChartForEvent(uint32_t eventType);
int GetChartRowCount(ConversionChart chart);
// Row index of a chart as (metres, inches); false past the end.
bool GetChartRow(ConversionChart chart, int index, double* metres, double* inches);
// The chart value for a mark in metres (rounded to 0.01 m for the search);
// false when the chart holds no such row.
bool LookupConversionTable(uint32_t eventType, double metres, double* inches);
