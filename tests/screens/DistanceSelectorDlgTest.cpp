// The distance picker as the official uses it: what it shows for each
// purpose, what OK writes, the spinner on the chosen group, and the rules
// for adding and changing bar heights.
#include "platform/TestDriver.h"
#include "resources/EntryToolsIds.h"
#include "screens/DistanceSelectorDlg.h"
#include "shell/Openers.h"
#include "tests/screens/EntryToolsTest.h"

namespace {

// Ties the tests to one flight at event 0, round 0, flight 0: Flight prepares it, Run opens the
// dialog on it with a scripted user, Shown reads the dialog while it is open, and F finds the
// flight again in the document afterwards.
class Picker : public EntryToolsTest {
protected:
    CTSFlight& Flight(uint32_t type, int system) {
        CTSFlight& f = OneFlight(type, system);
        return f;
    }
    // Opens the picker for the purpose; asUser acts in it.
    int Run(int purpose, std::function<void(CDialog&)> asUser, int heightIndex = -1, int athlete = -1) {
        // A fresh dialog for each run, so no state carries over between two openings except
        // through the document.
        CDistanceSelectorDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
        dlg.m_nPurpose = purpose;
        // The index picks the bar height to modify, or the one to add after. Purposes that need
        // neither a height nor an athlete leave both at -1.
        dlg.m_nHeightIndex = heightIndex;
        dlg.m_nAthlete = athlete;
        // The dialog's own result, IDOK or IDCANCEL, is passed on so that tests can tell a refused
        // OK from an accepted one.
        return RunAsUser(dlg, std::move(asUser));
    }
    // What the groups show: whole, second, quarter or millimetre ("-" for a
    // group not on show).
    static std::string Shown(const CDialog& d) {
        std::string s;
        // The order is fixed, largest unit first. A metric start height of 1.85 gives "1|85|-|-",
        // while 75.5 inches gives "6|03|.50|-".
        for (int id : {IDC_DIST_WHOLE, IDC_DIST_SECOND, IDC_DIST_QUARTER, IDC_DIST_MILLIMETRE}) {
            if (!s.empty()) s += '|';
            s += KUi::Visible(d, id) ? ToUtf8(KUi::Text(d, id)) : "-";
        }
        return s;
    }
    // Looks the flight up in the document anew, so assertions after a run read what the document
    // holds at that moment.
    CTSFlight& F() { return doc.m_events[0].m_rounds[0].m_flights[0]; }
};

// Where each purpose reads and writes its value.
double& Field(CTSFlight& f, int purpose) {
    // Several purposes share one field: the jump-off start and interval use the ordinary start
    // height and interval, and both qualifying purposes fall to the default. DistanceModifyHeight
    // is tied to the second height and DistanceDepth to the first athlete, so both must exist
    // before the call, and the run must be given height index 1 or athlete 0.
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
    // Metres in the metric system, inches in the English one. 2250.75 inches is 187 feet (2244)
    // plus 6.75, hence "187|06|.75|-".
    double value;
    const char* title;
    const char* shown;  // whole|second|quarter|millimetre
    const char* labels;
};

class PickerRoundTrip : public Picker, public ::testing::WithParamInterface<RoundTrip> {};

// Opening and OK without a change store the value exactly as it was.
TEST_P(PickerRoundTrip, OpenAndOkKeepTheValue) {
    const RoundTrip& c = GetParam();
    // The radius and the plain qualifying mark get a throwing event, the other purposes a high
    // jump. A qualifying mark and a qualifying height share a field but differ in title and range.
    CTSFlight& f = Flight(c.purpose == DistanceCircleRadius || c.purpose == DistanceQualifyingMark
                              ? EventTypeHammerThrow
                              : EventTypeHighJump,
                          c.system);
    // The height under test sits in the middle of three. Its neighbours 0.5 and 400 are far enough
    // apart for both 1.85 metres and 72 inches, so the ordering rule for bar heights does not
    // refuse the OK.
    f.m_vertical.m_heights.Add(0.5);
    f.m_vertical.m_heights.Add(0.0);
    f.m_vertical.m_heights.Add(400.0);
    // Has to follow the three Adds, because for DistanceModifyHeight this overwrites heights[1].
    Field(f, c.purpose) = c.value;
    std::string title, shown, labels;
    const int result = Run(
        c.purpose,
        [&](CDialog& d) {
            // Title, groups and labels are copied out before OK, while the dialog is still open.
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
    // An exact comparison of doubles: splitting the value into groups and joining it again must
    // not leave even a rounding difference.
    EXPECT_EQ(Field(F(), c.purpose), c.value);
}

// Short names keep the table rows below readable.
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
    // One run over count consecutive values of a purpose. For metric rows unit is the number of
    // steps in a metre: 100 for centimetres, 1000 for millimetres.
    struct Sweep {
        int purpose, system, count;
        double unit;
    };
    // A foot has 48 quarter inches, so 29 * 48 steps end at 347.75 inches, a quarter inch short of
    // 29 feet.
    for (const Sweep& s : {Sweep{DistanceStartHeight, M, 1000, 100.0}, Sweep{DistanceCircleRadius, M, 3000, 1000.0},
                           Sweep{DistanceStartHeight, E, 29 * 48, 4.0}}) {
        int changed = 0;
        for (int k = 0; k < s.count; ++k) {
            CTSFlight& f = Flight(EventTypeHammerThrow, s.system);
            // Dividing an integer gives the double closest to the decimal value, the same as
            // writing 1.85 by hand for k = 185. Adding 0.01 repeatedly would drift and make the
            // exact comparison meaningless. Quarter inches are exact in binary.
            const double value = s.system == E ? k * 0.25 : double(k) / s.unit;
            Field(f, s.purpose) = value;
            Run(s.purpose, [](CDialog& d) { KUi::Click(d, IDOK); });
            // The counter rises only for a changed value, and only the first three are printed.
            // The total still reaches the check after the loop, so a broken conversion does not
            // flood the output with thousands of lines.
            if (Field(F(), s.purpose) != value && changed++ < 3)
                ADD_FAILURE() << value << " came back as " << Field(F(), s.purpose);
        }
        EXPECT_EQ(changed, 0) << "purpose " << s.purpose << " system " << s.system;
    }
}

// A value just short of a unit shows as the nearest one: opening and OK
// never lower it by a unit.
TEST_F(Picker, AValueJustShortOfAUnitShowsAsTheNearest) {
    // Here the value going in and the value coming out may differ: shown is what the groups
    // display at opening, stored is what OK writes from them.
    struct Case {
        int purpose, system;
        double value;
        const char* shown;
        double stored;
    };
    // 70.3 inches is 281.2 quarters, which rounds to 281, or 70.25. A radius of 1.0675 stays at 7
    // millimetres while 1.0676 goes to 8, and a negative radius opens and is stored as zero.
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

// The start height is only a proposal for an end height not yet set, but an OK without any change
// accepts it and writes 1.75 as the end height.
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

// The end height is zero, so the picker opens with the start height filled in. Cancelling must
// leave the zero in place, which shows that the proposal reaches the document only through OK.
TEST_F(Picker, CancelChangesNothing) {
    CTSFlight& f = Flight(EventTypeHighJump, M);
    f.m_vertical.m_dEndHeight = 0.0;
    f.m_vertical.m_dStartHeight = 1.75;
    EXPECT_EQ(Run(DistanceEndHeight, [](CDialog& d) { KUi::Click(d, IDCANCEL); }), IDCANCEL);
    EXPECT_EQ(F().m_vertical.m_dEndHeight, 0.0);
}

// OK writes the log line even when the radius was not altered. The whole log is compared, so the
// text, its six decimals and the absence of further entries are all fixed.
TEST_F(Picker, TheCircleRadiusIsLogged) {
    CTSFlight& f = Flight(EventTypeDiscusThrow, M);
    f.m_horizontal.m_dCircleRadius = 1.25;
    Run(DistanceCircleRadius, [](CDialog& d) { KUi::Click(d, IDOK); });
    EXPECT_EQ(app.m_log, (std::vector<std::string>{"Ranjor circle radius change:1.250000"}));
}

TEST_F(Picker, TheChosenGroupIsGreen) {
    Flight(EventTypeHighJump, E);
    Run(DistanceStartHeight, [](CDialog& d) {
        // A start height opens on the whole group, which takes both the focus and the colour.
        EXPECT_EQ(d.GetFocusId(), IDC_DIST_WHOLE);
        EXPECT_EQ(d.GetButtonColor(IDC_DIST_WHOLE, BTNST_COLOR_BK_OUT), RGB(0, 255, 0));
        EXPECT_EQ(d.GetButtonColor(IDC_DIST_SECOND, BTNST_COLOR_BK_OUT), KColorButtonFace);
        KUi::Click(d, IDC_DIST_QUARTER);
        EXPECT_EQ(d.GetFocusId(), IDC_DIST_QUARTER);
        // The colour is set in three button slots, so the chosen group stays green whichever of
        // those states it is drawn in.
        for (KButtonColor slot : {BTNST_COLOR_BK_OUT, BTNST_COLOR_BK_IN, BTNST_COLOR_BK_FOCUS})
            EXPECT_EQ(d.GetButtonColor(IDC_DIST_QUARTER, slot), RGB(0, 255, 0));
        // Only one group is marked at a time: choosing the quarter returns the whole group to the
        // plain button colour.
        EXPECT_EQ(d.GetButtonColor(IDC_DIST_WHOLE, BTNST_COLOR_BK_OUT), KColorButtonFace);
        KUi::Click(d, IDCANCEL);
    });
    // Heights and intervals start on the second group.
    Run(DistanceInterval, [](CDialog& d) {
        // An interval has no whole group, so the choice starts on the second one, and the label of
        // the hidden group disappears with it.
        EXPECT_EQ(d.GetFocusId(), IDC_DIST_SECOND);
        EXPECT_FALSE(KUi::Visible(d, IDC_DIST_WHOLE_LABEL));
        KUi::Click(d, IDCANCEL);
    });
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the spinner

struct SpinCase {
    // Becomes the suffix of the test name, so it must be unique in the table and consist of
    // letters and digits.
    const char* name;
    int purpose;
    int system;
    double value;
    int group;  // clicked first (0: the group chosen at opening)
    int steps;  // > 0 up, < 0 down
    const char* shown;
    double stored;
};

class PickerSpin : public Picker, public ::testing::WithParamInterface<SpinCase> {};

// Each group wraps within its own range and never carries into its neighbour: 1.99 with one
// centimetre up becomes 1.00, and 71 inches (5 feet 11) with one inch up becomes 60. Metres run 0
// to 9 and feet 0 to 29, but for a qualifying mark they run to 100 and 299.
TEST_P(PickerSpin, TheArrowsStepTheChosenGroup) {
    const SpinCase& c = GetParam();
    CTSFlight& f = Flight(EventTypeHammerThrow, c.system);
    Field(f, c.purpose) = c.value;
    std::string shown;
    Run(c.purpose, [&](CDialog& d) {
        // With no group named, the one the dialog focused by itself is the one expected to move.
        const int group = c.group ? c.group : d.GetFocusId();
        if (c.group) KUi::Click(d, c.group);
        EXPECT_TRUE(KUi::Spin(d, IDC_DIST_SPIN, c.steps));
        // The arrows must not take the focus from the group they step.
        EXPECT_EQ(d.GetFocusId(), group);
        shown = Shown(d);
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(shown, c.shown);
    // Steps count from what is shown, not from the raw value: a radius of 1.0675 shows 7
    // millimetres, and two down store 1.065.
    EXPECT_EQ(Field(F(), c.purpose), c.stored);
}

// clang-format off
const SpinCase kSpinCases[] = {
    {"MetresUp", DistanceStartHeight, M, 1.85, 0, 2, "3|85|-|-", 3.85},
    {"MetresWrapUp", DistanceStartHeight, M, 9.05, 0, 1, "0|05|-|-", 0.05},
    {"MetresWrapDown", DistanceStartHeight, M, 0.05, 0, -1, "9|05|-|-", 9.05},
    {"CentimetresDown", DistanceStartHeight, M, 1.85, IDC_DIST_SECOND, -3, "1|82|-|-", 1.82},
    {"CentimetresWrapUp", DistanceStartHeight, M, 1.99, IDC_DIST_SECOND, 1, "1|00|-|-", 1.00},
    {"FeetWrapUp", DistanceStartHeight, E, 29 * 12.0 + 1, 0, 1, "0|01|0|-", 1.0},
    {"FeetWrapDown", DistanceStartHeight, E, 6.0, 0, -1, "29|06|0|-", 354.0},
    {"InchesWrapUp", DistanceStartHeight, E, 71.0, IDC_DIST_SECOND, 1, "5|00|0|-", 60.0},
    {"InchesWrapDown", DistanceStartHeight, E, 72.0, IDC_DIST_SECOND, -1, "6|11|0|-", 83.0},
    {"QuarterUp", DistanceStartHeight, E, 75.5, IDC_DIST_QUARTER, 1, "6|03|.75|-", 75.75},
    {"QuarterWrapUp", DistanceStartHeight, E, 75.75, IDC_DIST_QUARTER, 1, "6|03|0|-", 75.0},
    {"QuarterWrapDown", DistanceStartHeight, E, 75.0, IDC_DIST_QUARTER, -1, "6|03|.75|-", 75.75},
    {"IntervalQuarter", DistanceInterval, E, 2.0, IDC_DIST_QUARTER, 2, "-|02|.50|-", 2.5},
    {"IntervalCentimetres", DistanceInterval, M, 0.05, 0, 3, "-|08|-|-", 0.08},
    {"MillimetreWrapUp", DistanceCircleRadius, M, 1.069, IDC_DIST_MILLIMETRE, 1, "1|06|-|0", 1.060},
    {"MillimetreDown", DistanceCircleRadius, M, 1.0675, IDC_DIST_MILLIMETRE, -2, "1|06|-|5", 1.065},
    {"QualifyingMetresRunTo100", DistanceQualifyingMark, M, 99.5, 0, 1, "100|50|-|-", 100.5},
    {"QualifyingMetresWrapUp", DistanceQualifyingMark, M, 100.5, 0, 1, "0|50|-|-", 0.5},
    {"QualifyingMetresWrapDown", DistanceQualifyingMark, M, 0.5, 0, -1, "100|50|-|-", 100.5},
    {"QualifyingFeetRunTo299", DistanceQualifyingMark, E, 298 * 12.0, 0, 1, "299|00|0|-", 3588.0},
    {"QualifyingFeetWrapDown", DistanceQualifyingMark, E, 6.0, 0, -1, "299|06|0|-", 3594.0},
    {"QualifyingHeightKeepsTheHeightRange", DistanceQualifyingHeight, M, 9.0, 0, 1, "0|00|-|-", 0.0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Groups, PickerSpin, ::testing::ValuesIn(kSpinCases),
                         [](const ::testing::TestParamInfo<SpinCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- bar heights

struct HeightCase {
    const char* name;
    int purpose;
    std::vector<double> heights;
    // An added height goes in directly after this one and starts from its value; with -1 and an
    // empty list it starts from zero, so three steps give 0.03.
    int index;
    int steps;                       // on the centimetre group chosen at opening
    // An athlete with n marks has jumped at the first n heights, so no entry may exceed the number
    // of heights.
    std::vector<int> marksPerAthlete;  // the flight's athletes and their marks
    int result;
    std::vector<double> after;
    const char* message;
    bool saved;  // the data file was written
};

class PickerHeights : public Picker, public ::testing::WithParamInterface<HeightCase> {};

// A height must lie strictly above the one before it and below the next: from 1.80, six steps give
// 1.86, past 1.85, and are refused. Adding is also refused once an athlete has a mark above the
// insertion point: after index 0, marks {1, 1} allow 1.82 but {1, 2} do not.
TEST_P(PickerHeights, AddAndModifyKeepTheHeightsInOrder) {
    const HeightCase& c = GetParam();
    CTSFlight& f = Flight(EventTypeHighJump, M);
    // Clears any athletes already in the flight, so that only those from the table can block an
    // added height.
    f.m_athletes.RemoveAll();
    for (double h : c.heights) f.m_vertical.m_heights.Add(h);
    MeetBuilder b(doc);
    int n = 0;
    for (int marks : c.marksPerAthlete) {
        b.Athlete(std::to_string(++n).c_str(), "Jumper");
        for (int k = 0; k < marks; ++k) AddMark(b.LastAthlete(), c.heights[k]);
    }
    // The athlete list shows none of them (a filtered view).
    doc.m_orderList.RemoveAll();
    // With the order list empty, the check for existing marks has to look at the flight's own
    // athletes to refuse AddBelowMarksRefused.
    const int result = Run(
        c.purpose,
        [&](CDialog& d) {
            // Zero steps means OK on the proposed value, which for an added height equals an
            // existing one and is refused.
            if (c.steps) KUi::Spin(d, IDC_DIST_SPIN, c.steps);
            KUi::Click(d, IDOK);
        },
        c.index);
    EXPECT_EQ(result, c.result);
    std::vector<double> after;
    // Copied into a standard vector so that the whole list, order included, is compared at once
    // and printed on failure.
    for (int i = 0; i < F().m_vertical.m_heights.GetSize(); ++i) after.push_back(F().m_vertical.m_heights[i]);
    EXPECT_EQ(after, c.after);
    // An empty message expects no alert at all, not an alert with empty text.
    const std::vector<std::string> messages =
        *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
    EXPECT_EQ(m_messages, messages);
    // A successful add writes the data file at once. A modified height changes only the document
    // here, and a refusal writes nothing.
    EXPECT_EQ(std::filesystem::exists(home.DataFile()), c.saved);
}

// Alerts are compared by their string key. This one reports a height out of order, the next one
// marks that already lie above the new height.
const char* kBad = "\\Strings\\Alerts\\BadBarHeight";
const char* kJumped = "\\Strings\\Alerts\\CantAddDeleteBarHeight";
// Mo rather than M, which already stands for the metric system.
constexpr int A = DistanceAddHeight;
constexpr int Mo = DistanceModifyHeight;

// clang-format off
const HeightCase kHeightCases[] = {
    {"AddAfterTheLast", A, {1.80, 1.85, 1.90}, 2, 5, {3, 1}, IDOK, {1.80, 1.85, 1.90, 1.95}, "", true},
    {"AddEqualToTheLastRefused", A, {1.80, 1.85, 1.90}, 2, 0, {}, IDCANCEL, {1.80, 1.85, 1.90}, kBad, false},
    {"AddBetween", A, {1.80, 1.85, 1.90}, 0, 2, {1, 1}, IDOK, {1.80, 1.82, 1.85, 1.90}, "", true},
    {"AddPastTheNextRefused", A, {1.80, 1.85, 1.90}, 0, 6, {}, IDCANCEL, {1.80, 1.85, 1.90}, kBad, false},
    {"AddBelowMarksRefused", A, {1.80, 1.85, 1.90}, 0, 2, {1, 2}, IDCANCEL, {1.80, 1.85, 1.90}, kJumped, false},
    {"AddIntoAnEmptyList", A, {}, -1, 3, {}, IDOK, {0.03}, "", true},
    {"ModifyInTheMiddle", Mo, {1.80, 1.85, 1.90}, 1, 3, {}, IDOK, {1.80, 1.88, 1.90}, "", false},
    {"ModifyPastTheNextRefused", Mo, {1.80, 1.85, 1.90}, 1, 6, {}, IDCANCEL, {1.80, 1.85, 1.90}, kBad, false},
    {"ModifyTheFirstDown", Mo, {1.80, 1.85, 1.90}, 0, -1, {}, IDOK, {1.79, 1.85, 1.90}, "", false},
    {"ModifyTheFirstOntoTheNextRefused", Mo, {1.80, 1.85, 1.90}, 0, 5, {}, IDCANCEL, {1.80, 1.85, 1.90}, kBad, false},
    {"ModifyTheLastOntoThePreviousRefused", Mo, {1.80, 1.85, 1.90}, 2, -5, {}, IDCANCEL, {1.80, 1.85, 1.90}, kBad, false},
    {"ModifyTheOnlyHeightTakesAnyValue", Mo, {1.80}, 0, -50, {}, IDOK, {1.30}, "", false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rules, PickerHeights, ::testing::ValuesIn(kHeightCases),
                         [](const ::testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The windows that open the entry tools reach them through their openers.
TEST_F(Picker, TheEntryToolsOpenThroughTheirOpeners) {
    CTSFlight& f = Flight(EventTypeHighJump, M);
    f.m_vertical.m_heights.Add(1.80);
    f.m_vertical.m_heights.Add(1.90);
    KOpenRequest picker{nullptr, &doc, KFlightRef(0, 0, 0)};
    // The general request carries the picker's arguments: mode is the purpose and value the index
    // of the height, here the second.
    picker.mode = DistanceModifyHeight;
    picker.value = 1;
    // The user's actions are registered before Open, because Open returns only with the dialog's
    // result.
    ThenAsUser([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Modify Bar Height");
        // Two centimetres up from 1.90. It is the last height, so only 1.80 below it limits the
        // change.
        KUi::Spin(d, IDC_DIST_SPIN, 2);
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(KOpeners::Open(KWindow::DistancePicker, picker), IDOK);
    EXPECT_EQ(F().m_vertical.m_heights[1], 1.92);

    KOpenRequest keypad{nullptr, &doc, KFlightRef(0, 0, 0), 0, 0, 1 | 2};  // a fresh wind entry
    // The mark must exist before the keypad opens, since the wind typed there is stored in the
    // athlete's first mark.
    AddMark(Athlete(), 1.80, 0.5);
    ThenAsUser([](CDialog& d) {
        EXPECT_TRUE(KUi::Visible(d, IDC_KEY_PLUS));
        EXPECT_EQ(KUi::Text(d, IDC_ENTRY_DISPLAY), u"_");
        // Typed as minus, 1, point, 4, and confirmed with Return, which has to end the dialog like
        // OK.
        for (int id : {IDC_KEY_MINUS, IDC_KEY_1, IDC_KEY_POINT, IDC_KEY_4}) KUi::Click(d, id);
        KUi::Key(d, VK_RETURN);
    });
    EXPECT_EQ(KOpeners::Open(KWindow::Keypad, keypad), IDOK);
    // The wind is compared with a tolerance, unlike the heights above.
    EXPECT_NEAR(Athlete().m_marks[0].m_dWind, -1.4, 1e-6);

    KOpenRequest reset{nullptr, &doc, KFlightRef(0, 0, 0)};
    ThenAsUser([](CDialog& d) {
        EXPECT_TRUE(KUi::Enabled(d, IDC_RESET_3_MINUTES));
        KUi::Click(d, IDCANCEL);
    });
    // The opener hands a cancel back unchanged, just as it does an OK.
    EXPECT_EQ(KOpeners::Open(KWindow::ResetAthleteTimer, reset), IDCANCEL);
}

}  // namespace
