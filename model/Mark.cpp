/*
 * Turns marks, winds and laser angles into display text, reads typed marks and winds back, and
 * converts marks between metres and inches. The mark is one double that holds either a measurement
 * or a special code and carries no unit, so the caller must pass the system that matches the
 * stored value. Text output tests the codes first and formats only what is left; parsing changes
 * the mark or wind only when the result is usable. Conversion to inches looks the mark up in one
 * of three charts, whose rows are computed by integer rules instead of being stored, and falls
 * back to a plain formula outside them.
 */
#include "model/Mark.h"

#include <cmath>
#include <cstdlib>

#include "foundation/Format.h"
#include "model/StoreAccess.h"

namespace {

// The whole part of a value as an integer that the formatter can take;
// values beyond 32 bits are held at the limit rather than overflowing.
int64_t WholePart(double v) {
    // Casting an infinite or NaN double to an integer is undefined, so such a value becomes 0
    // first.
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    if (t > 2147483647.0) t = 2147483647.0;
    if (t < -2147483648.0) t = -2147483648.0;
    return static_cast<int64_t>(t);
}

double CutTo(double value, double scale, double tolerance) {
    return std::trunc(value * scale + tolerance) / scale;
}

}  // namespace

bool IsUsableMarkValue(double value) { return std::isfinite(value) && std::fabs(value) <= MarkValueLimit; }

bool IsUsableWindValue(double value) { return std::isfinite(value) && std::fabs(value) <= WindValueLimit; }

void CMark::Reset() {
    m_nAttempts[0] = m_nAttempts[1] = m_nAttempts[2] = AttemptNone;
    m_dMark = MarkEmpty;
    m_dWind = WindNone;
    m_nWindSecond = -1;
}

int CMark::GetAttemptCount() const {
    int n = 0;
    for (int code : m_nAttempts)
        if (code == AttemptMake || code == AttemptMiss || code == AttemptPass) ++n;
    return n;
}

// ---------------------------------------------------------------- mark text

void CMark::ToText(CString& out, uint32_t eventType, int system, int style, bool wholeInchRule, int precision,
                   bool noBlank) const {
    out.clear();
    // The codes share the field with real distances, so they must be caught before any arithmetic
    // treats them as lengths.
    if (m_dMark == MarkPass) {
        out = StoreText(u"\\Strings\\MarkTypes\\Pass");
        return;
    }
    if (m_dMark == MarkFoul) {
        out = StoreText(u"\\Strings\\MarkTypes\\Foul");
        return;
    }
    if (m_dMark == MarkNoMark) {
        out = StoreText(IsVerticalEvent(eventType) ? u"\\Strings\\MarkTypes\\NoHeight" : u"\\Strings\\MarkTypes\\NoMark");
        return;
    }
    if (system == MeasureEnglish) {
        // English marks are stored as total inches: 290.75 gives 24 feet, 2 whole inches and a
        // remainder of 0.75, shown as 24'02.75".
        const int64_t feet = WholePart(m_dMark) / 12;
        const int64_t inches = WholePart(m_dMark - static_cast<double>(feet) * 12.0);
        bool fraction = true;
        // From 1200 inches (100 feet) on, the whole-inch rule drops the quarters.
        if (m_dMark >= 1200.0 && wholeInchRule) fraction = false;
        if (fraction && (eventType == EventTypeJavelinThrow || eventType == EventTypeDiscusThrow) &&
            StoreInt(u"\\General\\Rulebook", RulebookNCAA) == RulebookHighSchool)
            fraction = false;
        const char16_t* quarter = nullptr;
        if (fraction) {
            // The remainder is cut down to a quarter, never up: 0.74 shows as 50. Below 0.25 no
            // fraction is written, and style 2 then puts three blanks in its place so that columns
            // stay aligned.
            const double r = m_dMark - static_cast<double>(feet) * 12.0 - static_cast<double>(inches);
            if (r >= 0.75)
                quarter = u"75";
            else if (r >= 0.5)
                quarter = u"50";
            else if (r >= 0.25)
                quarter = u"25";
        }
        const char16_t separator = style == 1 ? u'-' : u'\'';
        if (quarter)
            out = Format(u"%ld%c%02ld.%s", feet, separator, inches, quarter);
        else if (style == 2)
            out = Format(u"%ld%c%02ld%s", feet, separator, inches, u"   ");
        else
            out = Format(u"%ld%c%02ld", feet, separator, inches);
        if (style != 1) out += u'"';
        return;
    }
    if (precision == 0)
        AppendFixed(out, CutTo(m_dMark, 10.0, 0.05), 1);
    else if (precision == 2)
        AppendFixed(out, CutTo(m_dMark, 1000.0, 0.0005), 3);
    else
        AppendFixed(out, CutTo(m_dMark, 100.0, 0.005), 2);
    // noBlank acts on metric text only; the English padding of style 2 ignores it.
    if (style == 2 && !noBlank) out += u' ';
}

void CMark::WindToText(CString& out, bool twoDecimals, bool emptyWhenNone, bool padded, bool zeroWhenNone) const {
    out.clear();
    float cut = 0.0f;
    // Stays true when there is no reading but a zero is wanted, so the one-decimal text is "-0.0",
    // the form ParseWindText takes back as no wind.
    bool negative = true;
    if (m_dWind == WindNone) {
        if (emptyWhenNone) return;
        if (!zeroWhenNone) {
            out = StoreText(u"\\Strings\\MarkTypes\\NoWind");
            return;
        }
    } else {
        // Cut to hundredths in single precision, as the gauge reports.
        const float magnitude = static_cast<float>(std::fabs(m_dWind));
        // Cuts towards zero: 1.239 becomes 123 hundredths, then 1.23.
        const float hundredths = std::trunc(magnitude * 1000.0f / 10.0f);
        cut = hundredths / 100.0f;
        // A reading whose hundredths cut to zero loses its minus, so -0.004 is written with a
        // plus.
        negative = m_dWind < 0.0 && cut != 0.0f;
    }
    const double value = static_cast<double>(cut);
    if (padded && twoDecimals) {
        out = Format(negative ? u"-%05.2lf" : u"+%05.2lf", value);
        return;
    }
    // The sign, then the value (never negative) as "%.1lf" or "%.2lf".
    out += negative ? u'-' : u'+';
    AppendFixed(out, value, twoDecimals ? 2 : 1);
}

void CMark::AngleToText(CString& out, int format, int which) const {
    out.clear();
    const CRanjorComponent& shot = which < 2 ? m_control : (which < 4 ? m_control2 : m_target);
    const int angle = (which % 2 == 0) ? shot.m_nHorizAngle : shot.m_nVertAngle;
    const bool negative = angle < 0;
    // Widened before taking the absolute value, because the lowest int has no positive counterpart
    // in 32 bits.
    const int64_t magnitude = std::llabs(static_cast<long long>(angle));
    if (format == 4) {
        out = Format(negative ? u"-%ld" : u"+%ld", magnitude);
        return;
    }
    // The split works on the magnitude and the sign is put in front afterwards: -45296 arc-seconds
    // gives -12 34'56".
    const int64_t degrees = magnitude / 3600;
    const int64_t minutes = (magnitude - degrees * 3600) / 60;
    const int64_t seconds = magnitude - degrees * 3600 - minutes * 60;
    out = Format(negative ? u"-%ld " : u"%ld ", degrees);
    out += Format(u"%02ld'%02ld", minutes, seconds);
    out += u'"';
}

void CMark::WindSecondValueToText(CString& out) const {
    out.clear();
    if (m_nWindSecond != -1) out = Format(u"%ld", m_nWindSecond);
}

// ---------------------------------------------------------------- parsing

// A text that gives no number, or a number beyond any field, leaves the
// mark as it was (an English text without a number gives 0).
void CMark::ParseText(std::u16string_view text, int system) {
    if (system != MeasureEnglish) {
        double v = 0.0;
        if (ReadDouble(text, &v) && IsUsableMarkValue(v)) m_dMark = v;
        return;
    }
    // A dash is looked for before the foot sign, so both written styles can be read. Without
    // either, the whole text counts as inches.
    size_t sep = text.find(u'-');
    if (sep == CString::npos) sep = text.find(u'\'');
    double feet = 0.0;
    CStringEx inchesText(text);
    if (sep != CString::npos) {
        CStringEx feetText(text.substr(0, sep));
        if (!feetText.ToDouble(&feet)) feet = 0.0;
        inchesText = CStringEx(text.substr(sep + 1));
    }
    double inches = 0.0;
    if (!inchesText.ToDouble(&inches)) inches = 0.0;
    if (!std::isfinite(feet)) feet = 0.0;
    if (!std::isfinite(inches)) inches = 0.0;
    const double whole = std::trunc(inches);
    double frac = inches - whole;
    // Only quarter fractions are kept: "24-02.75" gives 24 * 12 + 2 + 0.75 = 290.75, while
    // "24-02.30" gives 290.
    const int64_t hundredths = WholePart(frac * 100.0);
    if (hundredths != 25 && hundredths != 50 && hundredths != 75) frac = 0.0;
    const double value = feet * 12.0 + whole + frac;
    if (IsUsableMarkValue(value)) m_dMark = value;
}

void CMark::ParseWindText(std::u16string_view text) {
    // (No letters in it: the comparison without case is a plain one.)
    if (text == u"-0.0") {
        m_dWind = WindNone;
        return;
    }
    // The sign comes from the presence of a minus, and only the text after it is read as the
    // number. Text without a number leaves the wind unchanged.
    const size_t minus = text.find(u'-');
    double v = 0.0;
    if (!ReadDouble(minus == CString::npos ? text : text.substr(minus + 1), &v)) return;
    if (!IsUsableWindValue(v)) return;  // no reading
    m_dWind = minus == CString::npos ? v : -v;
}

// ---------------------------------------------------------------- conversion

namespace {

// Rows lie one centimetre apart, so a chart ends at firstCm + rows - 1; the vertical one covers
// 100 to 699 cm.
struct ChartShape {
    int firstCm;
    int rows;
};

// Indexed by the ConversionChart value, so the order here must follow that enum.
constexpr ChartShape Charts[3] = {{100, 600}, {400, 2200}, {1500, 8900}};

// Inches of a row given in whole centimetres, by the rules the charts were
// drawn up with (integer arithmetic, so the floors are exact).
double ChartInches(ConversionChart chart, int cm) {
    switch (chart) {
        case ChartVertical: {
            // The one row off the rule: the formula would give 218.75 here.
            if (cm == 556) return 219.0;
            // For 200 cm this is 80080 / 254 = 315 quarters, or 78.75 inches.
            const long quarters = (400L * cm + 80) / 254;  // (cm + 0.2) / 2.54 in quarter inches
            return quarters * 0.25;
        }
        case ChartJumps: {
            // Another single exception, where the formula would give 1009.25.
            if (cm == 2563) return 1009.0;
            const long num = 400L * cm + 200;  // (cm + 0.5) / 2.54 in quarter inches
            // At 444 cm num is 177800, exactly 700 quarters, so the row holds 699 quarters, 174.75
            // inches. Exact rows below 444, such as 317 cm, keep their full value.
            long quarters = num / 254;
            // Rows where the value is a whole multiple exactly hold a quarter less
            // (4.44 m + 1.27 m steps).
            if (num % 254 == 0 && cm >= 444 && (cm - 444) % 127 == 0) --quarters;
            return quarters * 0.25;
        }
        case ChartOtherThrows:
        default: {
            const long num = 100L * cm + 100;  // (cm + 1.0) / 2.54 in whole inches
            // For 1503 cm this is 150400 / 254 = 592 with remainder 32, so the row drops to 591;
            // 1501 cm leaves remainder 86 and stays at 591.
            long inches = num / 254;
            // Rows only just past a whole inch hold the inch below.
            if (num % 254 < 33) --inches;
            return static_cast<double>(inches);
        }
    }
}

// The mark's key in whole centimetres, as "%0.2lf" writes it.
bool KeyCentimetres(double metres, long* cm) {
    // The upper bound keeps the digit sum within a 32-bit long: 1.0e6 metres is 100000000 cm.
    if (!std::isfinite(metres) || metres < 0.0 || metres > 1.0e6) return false;
    // Going through the two-place text rounds as the formatter does, and skipping the point turns
    // "7.29" into 729 without a float-to-integer cut that could land on 728.
    CString text = Format(u"%0.2lf", metres);
    long value = 0;
    for (char16_t c : text) {
        if (c == u'.') continue;
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c - u'0');
    }
    *cm = value;
    return true;
}

}  // namespace

ConversionChart ChartForEvent(uint32_t eventType) {
    switch (eventType) {
        case EventTypeHighJump:
        case EventTypePoleVault:
            return ChartVertical;
        case EventTypeLongJump:
        case EventTypeTripleJump:
        case EventTypeShotPut:
        case EventTypeWeightThrow:
            return ChartJumps;
        // Any type not listed above lands here, so a new event type silently uses the whole-inch
        // chart until it gets its own case.
        default:
            return ChartOtherThrows;
    }
}

int GetChartRowCount(ConversionChart chart) {
    if (chart < ChartVertical || chart > ChartOtherThrows) return 0;
    return Charts[chart].rows;
}

bool GetChartRow(ConversionChart chart, int index, double* metres, double* inches) {
    if (index < 0 || index >= GetChartRowCount(chart)) return false;
    const int cm = Charts[chart].firstCm + index;
    if (metres) *metres = cm / 100.0;
    if (inches) *inches = ChartInches(chart, cm);
    return true;
}

// On false, inches is left untouched; ConvertUnits relies on the result to choose its formula.
bool LookupConversionTable(uint32_t eventType, double metres, double* inches) {
    const ConversionChart chart = ChartForEvent(eventType);
    long cm = 0;
    if (!KeyCentimetres(metres, &cm)) return false;
    const ChartShape& shape = Charts[chart];
    if (cm < shape.firstCm || cm >= shape.firstCm + shape.rows) return false;
    if (inches) *inches = ChartInches(chart, static_cast<int>(cm));
    return true;
}

bool CMark::ConvertUnits(int targetSystem, uint32_t eventType) {
    // Zero and the negative codes are not lengths; they stay as they are and count as converted.
    if (m_dMark <= 0.0) return true;
    if (targetSystem == MeasureEnglish) {
        double inches = 0.0;
        if (LookupConversionTable(eventType, m_dMark, &inches)) {
            m_dMark = inches;
            return true;
        }
        double bias = 1.0;
        if (IsVerticalEvent(eventType) || eventType == EventTypeOtherThrow)
            bias = 0.2;
        else if ((eventType & EventClassJump) || eventType == EventTypeShotPut || eventType == EventTypeWeightThrow)
            bias = 0.5;
        // Outside the chart the result is not cut to quarters or whole inches: a 7.00 m high jump,
        // one row past the end, gives 700.2 / 2.54, about 275.67.
        m_dMark = (m_dMark * 100.0 + bias) / 2.54;
        return false;
    }
    // Amounts to inches * 0.0254. The mark must really be in inches, since nothing here can tell,
    // and a second call would scale it again. Chart cuts are not undone: 2.00 m becomes 78.75
    // inches and returns as 2.00025.
    m_dMark = m_dMark / 1000.0 * 2.54 * 10.0;
    return true;
}
