// The distance picker as the official uses it: what it shows for each
// purpose, what OK writes, the spinner on the chosen group, and the rules
// for adding and changing bar heights.
#include "platform/TestDriver.h"
#include "resources/EntryToolsIds.h"
#include "screens/DistanceSelectorDlg.h"
#include "tests/screens/EntryToolsTest.h"

namespace {

class Picker : public EntryToolsTest {
protected:
    CTSFlight& Flight(uint32_t type, int system) {
        CTSFlight& f = OneFlight(type, system);
        return f;
    }
    // Opens the picker for the purpose; asUser acts in it.
    int Run(int purpose, std::function<void(CDialog&)> asUser, int heightIndex = -1, int athlete = -1) {
        CDistanceSelectorDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
        dlg.m_nPurpose = purpose;
        dlg.m_nHeightIndex = heightIndex;
        dlg.m_nAthlete = athlete;
        return RunAsUser(dlg, std::move(asUser));
    }
    // What the groups show: whole, second, quarter or millimetre ("-" for a
    // group not on show).
    static std::string Shown(const CDialog& d) {
        std::string s;
        for (int id : {IDC_DIST_WHOLE, IDC_DIST_SECOND, IDC_DIST_QUARTER, IDC_DIST_MILLIMETRE}) {
            if (!s.empty()) s += '|';
            s += KUi::Visible(d, id) ? ToUtf8(KUi::Text(d, id)) : "-";
        }
        return s;
    }
    CTSFlight& F() { return doc.m_events[0].m_rounds[0].m_flights[0]; }
};

// Where each purpose reads and writes its value.
double& Field(CTSFlight& f, int purpose) {
    switch (purpose) {
        case DistanceStartHeight:
        case DistanceJumpOffStart: return f.m_vertical.m_dStartHeight;
        case DistanceEndHeight: return f.m_vertical.m_dEndHeight;
        case DistanceInterval:
        case DistanceJumpOffInterval: return f.m_vertical.m_dInterval;
        case DistanceModifyHeight: return f.m_vertical.m_heights[1];
        case DistanceCircleRadius: return f.m_horizontal.m_dCircleRadius;
        case DistanceDepth: return f.m_athletes[0].m_dDepth;
        default: return f.m_qualifyingMark.m_dMark;
    }
}

struct RoundTrip {
    int purpose;
    int system;
    double value;
    const char* title;
    const char* shown;  // whole|second|quarter|millimetre
    const char* labels;
};

class PickerRoundTrip : public Picker, public ::testing::WithParamInterface<RoundTrip> {};

// Opening and OK without a change store the value exactly as it was.
TEST_P(PickerRoundTrip, OpenAndOkKeepTheValue) {
    const RoundTrip& c = GetParam();
    CTSFlight& f = Flight(c.purpose == DistanceCircleRadius || c.purpose == DistanceQualifyingMark
                              ? EventTypeHammerThrow
                              : EventTypeHighJump,
                          c.system);
    f.m_vertical.m_heights.Add(0.5);
    f.m_vertical.m_heights.Add(0.0);
    f.m_vertical.m_heights.Add(400.0);
    Field(f, c.purpose) = c.value;
    std::string title, shown, labels;
    const int result = Run(
        c.purpose,
        [&](CDialog& d) {
            title = ToUtf8(d.GetWindowText());
            shown = Shown(d);
            labels = ToUtf8(KUi::Text(d, IDC_DIST_WHOLE_LABEL) + u"|" + KUi::Text(d, IDC_DIST_SECOND_LABEL));
            KUi::Click(d, IDOK);
        },
        1, 0);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(Field(F(), c.purpose), c.value);
}

constexpr int M = MeasureMetric;
constexpr int E = MeasureEnglish;
const char* kMetres = "Meters|cm";
const char* kFeet = "Feet|Inches";

// clang-format off
const RoundTrip kRoundTrips[] = {
    {DistanceStartHeight, M, 1.85, "Bar Height", "1|85|-|-", kMetres},
    {DistanceStartHeight, E, 75.5, "Bar Height", "6|03|.50|-", kFeet},
    {DistanceEndHeight, M, 2.10, "Bar Height", "2|10|-|-", kMetres},
    {DistanceEndHeight, E, 86.75, "Bar Height", "7|02|.75|-", kFeet},
    {DistanceInterval, M, 0.05, "Interval", "-|05|-|-", kMetres},
    {DistanceInterval, E, 2.25, "Interval", "-|02|.25|-", kFeet},
    {DistanceJumpOffStart, M, 1.80, "Bar Height", "1|80|-|-", kMetres},
    {DistanceJumpOffInterval, M, 0.03, "Interval", "-|03|-|-", kMetres},
    {DistanceJumpOffInterval, E, 1.0, "Interval", "-|01|0|-", kFeet},
    {DistanceModifyHeight, M, 1.85, "Modify Bar Height", "1|85|-|-", kMetres},
    {DistanceModifyHeight, E, 72.0, "Modify Bar Height", "6|00|0|-", kFeet},
    {DistanceCircleRadius, M, 1.067, "Circle Radius", "1|06|-|7", kMetres},
    {DistanceCircleRadius, M, 2.135, "Circle Radius", "2|13|-|5", kMetres},
    {DistanceCircleRadius, E, 42.0, "Circle Radius", "3|06|0|-", kFeet},
    {DistanceDepth, M, 0.45, "Depth", "0|45|-|-", kMetres},
    {DistanceDepth, E, 18.25, "Depth", "1|06|.25|-", kFeet},
    {DistanceQualifyingMark, M, 75.5, "Qualifying Mark", "75|50|-|-", kMetres},
    {DistanceQualifyingMark, E, 2250.75, "Qualifying Mark", "187|06|.75|-", kFeet},
    {DistanceQualifyingHeight, M, 2.15, "Qualifying Height", "2|15|-|-", kMetres},
    {DistanceQualifyingHeight, E, 0.25, "Qualifying Height", "0|00|.25|-", kFeet},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Purposes, PickerRoundTrip, ::testing::ValuesIn(kRoundTrips));

// Every value the picker can store comes back unchanged: each centimetre
// up to 9.99 m, each millimetre of a radius up to 3 m, each quarter inch up
// to 29 feet.
TEST_F(Picker, EveryStoredValueComesBackUnchanged) {
    struct Sweep {
        int purpose, system, count;
        double unit;
    };
    for (const Sweep& s : {Sweep{DistanceStartHeight, M, 1000, 100.0}, Sweep{DistanceCircleRadius, M, 3000, 1000.0},
                           Sweep{DistanceStartHeight, E, 29 * 48, 4.0}}) {
        int changed = 0;
        for (int k = 0; k < s.count; ++k) {
            CTSFlight& f = Flight(EventTypeHammerThrow, s.system);
            const double value = s.system == E ? k * 0.25 : double(k) / s.unit;
            Field(f, s.purpose) = value;
            Run(s.purpose, [](CDialog& d) { KUi::Click(d, IDOK); });
            if (Field(F(), s.purpose) != value && changed++ < 3)
                ADD_FAILURE() << value << " came back as " << Field(F(), s.purpose);
        }
        EXPECT_EQ(changed, 0) << "purpose " << s.purpose << " system " << s.system;
    }
}

// A value just short of a unit shows as the nearest one: opening and OK
// never lower it by a unit.
TEST_F(Picker, AValueJustShortOfAUnitShowsAsTheNearest) {
    struct Case {
        int purpose, system;
        double value;
        const char* shown;
        double stored;
    };
    const Case cases[] = {
        {DistanceStartHeight, E, 71.9999999, "6|00|0|-", 72.0},
        {DistanceStartHeight, E, 70.3, "5|10|.25|-", 70.25},
        {DistanceStartHeight, M, 1.8499999, "1|85|-|-", 1.85},
        {DistanceCircleRadius, M, 1.0675, "1|06|-|7", 1.067},
        {DistanceCircleRadius, M, 1.0676, "1|06|-|8", 1.068},
        {DistanceCircleRadius, M, -1.0, "0|00|-|0", 0.0},
    };
    for (const Case& c : cases) {
        CTSFlight& f = Flight(EventTypeShotPut, c.system);
        Field(f, c.purpose) = c.value;
        std::string shown;
        Run(c.purpose, [&](CDialog& d) {
            shown = Shown(d);
            KUi::Click(d, IDOK);
        });
        EXPECT_EQ(shown, c.shown) << c.value;
        EXPECT_EQ(Field(F(), c.purpose), c.stored) << c.value;
    }
}

TEST_F(Picker, AnEndHeightOfZeroOpensAtTheStartHeight) {
    CTSFlight& f = Flight(EventTypeHighJump, M);
    f.m_vertical.m_dStartHeight = 1.75;
    std::string shown;
    EXPECT_EQ(Run(DistanceEndHeight,
                  [&](CDialog& d) {
                      shown = Shown(d);
                      KUi::Click(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(shown, "1|75|-|-");
    EXPECT_EQ(F().m_vertical.m_dEndHeight, 1.75);
}

TEST_F(Picker, CancelChangesNothing) {
    CTSFlight& f = Flight(EventTypeHighJump, M);
    f.m_vertical.m_dEndHeight = 0.0;
    f.m_vertical.m_dStartHeight = 1.75;
    EXPECT_EQ(Run(DistanceEndHeight, [](CDialog& d) { KUi::Click(d, IDCANCEL); }), IDCANCEL);
    EXPECT_EQ(F().m_vertical.m_dEndHeight, 0.0);
}

TEST_F(Picker, TheCircleRadiusIsLogged) {
    CTSFlight& f = Flight(EventTypeDiscusThrow, M);
    f.m_horizontal.m_dCircleRadius = 1.25;
    Run(DistanceCircleRadius, [](CDialog& d) { KUi::Click(d, IDOK); });
    EXPECT_EQ(app.m_log, (std::vector<std::string>{"Ranjor circle radius change:1.250000"}));
}

TEST_F(Picker, TheChosenGroupIsGreen) {
    Flight(EventTypeHighJump, E);
    Run(DistanceStartHeight, [](CDialog& d) {
        EXPECT_EQ(d.GetFocusId(), IDC_DIST_WHOLE);
        EXPECT_EQ(d.GetButtonColor(IDC_DIST_WHOLE, BTNST_COLOR_BK_OUT), RGB(0, 255, 0));
        EXPECT_EQ(d.GetButtonColor(IDC_DIST_SECOND, BTNST_COLOR_BK_OUT), KColorButtonFace);
        KUi::Click(d, IDC_DIST_QUARTER);
        EXPECT_EQ(d.GetFocusId(), IDC_DIST_QUARTER);
        for (KButtonColor slot : {BTNST_COLOR_BK_OUT, BTNST_COLOR_BK_IN, BTNST_COLOR_BK_FOCUS})
            EXPECT_EQ(d.GetButtonColor(IDC_DIST_QUARTER, slot), RGB(0, 255, 0));
        EXPECT_EQ(d.GetButtonColor(IDC_DIST_WHOLE, BTNST_COLOR_BK_OUT), KColorButtonFace);
        KUi::Click(d, IDCANCEL);
    });
    // Heights and intervals start on the second group.
    Run(DistanceInterval, [](CDialog& d) {
        EXPECT_EQ(d.GetFocusId(), IDC_DIST_SECOND);
        EXPECT_FALSE(KUi::Visible(d, IDC_DIST_WHOLE_LABEL));
        KUi::Click(d, IDCANCEL);
    });
}

}  // namespace
