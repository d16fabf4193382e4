// The bar heights window as an official uses it: adding, changing and
// deleting heights within the rules that protect the heights athletes have
// jumped (with the real distance picker), and choosing an athlete's opening
// height, from the athlete status dialog's and the check-in dialogs' lists.
#include <filesystem>

#include "resources/EntryToolsIds.h"
#include "resources/StatusWindowIds.h"
#include "screens/DistanceSelectorDlg.h"
#include "screens/ViewBarHeightsDlg.h"
#include "shell/Openers.h"
#include "tests/screens/StatusWindowsFixture.h"

namespace {

const char* kJumped = "\\Strings\\Alerts\\CantAddDeleteBarHeight";
const char* kSure = "\\Strings\\Prompts\\AreYouSure";
const char* kConfirmModify = "\\Strings\\Alerts\\ConfirmModifyBarHeight";
const char* kBad = "\\Strings\\Alerts\\BadBarHeight";
const char* kSelect = "\\Strings\\Alerts\\MakeSelection";
const char* kCantOpen = "\\Strings\\Alerts\\CantChangeOpeningHeight";

class BarHeightsTest : public StatusWindowsTest {
protected:
    // Opens the window as the athlete list (mode Heights) or the status and
    // check-in dialogs do; its result.
    int Open(BarHeightsMode mode, int position, std::function<void(CDialog&)> asUser) {
        KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 0)};
        request.mode = int(mode);
        request.athlete = position;
        ThenAsUser(std::move(asUser));
        return KOpeners::Open(KWindow::BarHeights, request);
    }
};

enum Button { Add = IDC_BAR_ADD, Delete = IDC_BAR_DELETE, Modify = IDC_BAR_MODIFY };

struct EditCase {
    const char* what;
    std::vector<double> heights;
    int select;      // the height selected before the click
    Button button;
    const char* no;  // the message answered No (nullptr: every one answered Yes)
    int steps;       // on the distance picker's centimetre group; kNoPicker: the picker must not open
    std::vector<const char*> messages;
    std::vector<double> after;
    bool saved;
};
constexpr int kNoPicker = 1000;

// Second athlete: marks at heights 0-3. The athlete list shows only the
// first, who has none (a filtered view), so the rules must read the
// flight's own athletes.
TEST_F(BarHeightsTest, AddModifyAndDeleteKeepTheHeightsThatWereJumped) {
    const std::vector<double> six = {1.80, 1.85, 1.90, 1.95, 2.00, 2.05};
    // clang-format off
    const EditCase cases[] = {
        {"add after a height jumped past is refused", six, 2, Add, nullptr, kNoPicker, {kJumped}, six, false},
        {"add after the last height jumped", six, 3, Add, nullptr, 2, {},
         {1.80, 1.85, 1.90, 1.95, 1.97, 2.00, 2.05}, true},
        {"add a height equal to the one before is refused", six, 3, Add, nullptr, 0, {kBad}, six, false},
        {"add equal to the next is refused", six, 3, Add, nullptr, 5, {kBad}, six, false},
        {"add after the last height", six, 5, Add, nullptr, 5, {}, {1.80, 1.85, 1.90, 1.95, 2.00, 2.05, 2.10}, true},
        {"delete the last height jumped is refused", six, 3, Delete, nullptr, kNoPicker, {kJumped}, six, false},
        {"delete a height nobody reached", six, 4, Delete, nullptr, kNoPicker, {kSure},
         {1.80, 1.85, 1.90, 1.95, 2.05}, true},
        {"delete, answered No", six, 4, Delete, kSure, kNoPicker, {kSure}, six, false},
        {"modify a height jumped, answered No", six, 2, Modify, kConfirmModify, kNoPicker, {kConfirmModify}, six,
         false},
        {"modify a height jumped, answered Yes", six, 2, Modify, nullptr, 2, {kConfirmModify},
         {1.80, 1.85, 1.92, 1.95, 2.00, 2.05}, false},
        {"modify a height nobody reached asks nothing", six, 5, Modify, nullptr, 3, {},
         {1.80, 1.85, 1.90, 1.95, 2.00, 2.08}, false},
        {"modify onto the next height is refused", six, 4, Modify, nullptr, 5, {kBad}, six, false},
        {"modify the only height takes any value", {1.80}, 0, Modify, nullptr, -50, {}, {1.30}, false},
        {"add to the only height", {1.80}, 0, Add, nullptr, 1, {}, {1.80, 1.81}, true},
    };
    // clang-format on
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(home.DataFile());
        m_messages.clear();
        m_secondButton.clear();
        if (c.no) AnswerSecond(c.no);
        NewFlight(EventTypeHighJump);
        for (double h : c.heights) F().m_vertical.m_heights.Add(h);
        Jumper("Ash");
        if (c.heights.size() > 1) Jumper("Birch", {"O", "XO", "-", "XXO"});
        OrderList({0});
        const std::vector<std::string> marksBefore = Marks(F().m_athletes.GetUpperBound());
        doc.m_bRecomputeUp = 0;

        const int result = Open(BarHeightsMode::Heights, 0, [&](CDialog& d) {
            EXPECT_EQ(ToUtf8(d.GetWindowText()), "Bar Heights");
            EXPECT_FALSE(KUi::Visible(d, IDCANCEL));
            EXPECT_EQ(d.GetCurSel(IDC_BAR_HEIGHTS), 0);
            EXPECT_TRUE(KUi::Select(d, IDC_BAR_HEIGHTS, c.select));
            if (c.steps != kNoPicker)
                Then([&](CDialog& picker) {
                    EXPECT_EQ(picker.GetTemplateId(), IDD_DISTANCE_SELECTOR);
                    if (c.steps) KUi::Spin(picker, IDC_DIST_SPIN, c.steps);
                    KUi::Click(picker, IDOK);
                });
            KUi::Click(d, c.button);
            // The list shows the heights as they are now.
            EXPECT_EQ(d.GetCount(IDC_BAR_HEIGHTS), int(F().m_vertical.m_heights.GetSize()));
            KUi::Click(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(Heights(), c.after);
        std::vector<std::string> messages(c.messages.begin(), c.messages.end());
        EXPECT_EQ(m_messages, messages);
        EXPECT_EQ(std::filesystem::exists(home.DataFile()), c.saved);
        // No mark moves or changes, whatever happened to the heights.
        EXPECT_EQ(Marks(F().m_athletes.GetUpperBound()), marksBefore);
        EXPECT_EQ(doc.m_bRecomputeUp, 1);
    }
}

TEST_F(BarHeightsTest, TheListShowsTheHeightsInTheFlightsUnits) {
    struct Case {
        const char* what;
        int system;
        std::vector<double> heights;
        std::vector<std::string> lines;
    } cases[] = {
        {"metric", MeasureMetric, {1.80, 2.05}, {"1.80", "2.05"}},
        {"English", MeasureEnglish, {72.0, 78.25}, {"6'00\"", "6'06.25\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewFlight(EventTypeHighJump);
        F().m_nMeasureSystem = c.system;
        for (double h : c.heights) F().m_vertical.m_heights.Add(h);
        Open(BarHeightsMode::Heights, 0, [&](CDialog& d) {
            EXPECT_EQ(ListLines(d, IDC_BAR_HEIGHTS), c.lines);
            KUi::Click(d, IDOK);
        });
    }
}

// After a delete the list has no selection: Delete and Modify ask for one,
// and Add adds after the last height.
TEST_F(BarHeightsTest, WithoutASelectionAddGoesAfterTheLastHeight) {
    NewFlight(EventTypeHighJump, {1.80, 1.85, 1.90});
    Jumper("Ash");
    Open(BarHeightsMode::Heights, 0, [&](CDialog& d) {
        KUi::Select(d, IDC_BAR_HEIGHTS, 1);
        KUi::Click(d, IDC_BAR_DELETE);
        EXPECT_EQ(ListLines(d, IDC_BAR_HEIGHTS), (std::vector<std::string>{"1.80", "1.90"}));
        EXPECT_EQ(d.GetCurSel(IDC_BAR_HEIGHTS), -1);
        KUi::Click(d, IDC_BAR_DELETE);
        KUi::Click(d, IDC_BAR_MODIFY);
        Then([](CDialog& picker) {
            EXPECT_EQ(ToUtf8(picker.GetWindowText()), "Add Bar Height");
            KUi::Spin(picker, IDC_DIST_SPIN, 4);
            KUi::Click(picker, IDOK);
        });
        KUi::Click(d, IDC_BAR_ADD);
        EXPECT_EQ(ListLines(d, IDC_BAR_HEIGHTS), (std::vector<std::string>{"1.80", "1.90", "1.94"}));
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(m_messages, (std::vector<std::string>{kSure, kSelect, kSelect}));
    EXPECT_EQ(Heights(), (std::vector<double>{1.80, 1.90, 1.94}));
}

// The check-in dialogs hand the window a position of their own list; the
// athlete it names gets the lower heights as passes, and the window shows
// that athlete's next height when it opens again.
TEST_F(BarHeightsTest, AnOpeningHeightFromCheckInRecordsTheLowerHeightsAsPassed) {
    NewFlight(EventTypeHighJump, {1.80, 1.85, 1.90, 1.95});
    for (const char* name : {"Ash", "Birch", "Cedar"}) Jumper(name);
    doc.m_checkInList.RemoveAll();
    for (int a : {2, 0, 1}) doc.m_checkInList.Add(MakeAthleteRef(0, 0, 0, a));
    OrderList({0, 1, 2});
    doc.m_bAliveGroupChange = 0;

    const int result = Open(BarHeightsMode::OpeningFromCheckIn, 0, [&](CDialog& d) {
        EXPECT_TRUE(doc.m_bSelectingOpeningHeight);
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "Select Opening Height");
        for (int id : {IDC_BAR_ADD, IDC_BAR_DELETE, IDC_BAR_MODIFY}) EXPECT_FALSE(KUi::Visible(d, id)) << id;
        EXPECT_TRUE(KUi::Visible(d, IDCANCEL));
        EXPECT_EQ(d.GetCurSel(IDC_BAR_HEIGHTS), 0);
        KUi::Select(d, IDC_BAR_HEIGHTS, 2);
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Marks(2), (std::vector<std::string>{"---", "---"}));
    EXPECT_TRUE(Marks(0).empty());
    EXPECT_FALSE(doc.m_bSelectingOpeningHeight);
    EXPECT_EQ(doc.m_bRecomputeUp, 1);
    EXPECT_EQ(doc.m_bAliveGroupChange, 1);
    EXPECT_TRUE(std::filesystem::exists(home.DataFile()));

    Open(BarHeightsMode::OpeningFromCheckIn, 0, [&](CDialog& d) {
        EXPECT_EQ(d.GetCurSel(IDC_BAR_HEIGHTS), 2);
        KUi::Click(d, IDCANCEL);
    });
    EXPECT_EQ(Marks(2).size(), 2u);
    EXPECT_TRUE(m_messages.empty());
}

// A run that fails (here a position past the check-in list) leaves the
// document's flag lowered, and the next ordinary View keeps every mark.
TEST_F(BarHeightsTest, AFailedOpeningHeightRunLeavesTheNextViewOrdinary) {
    NewFlight(EventTypeHighJump, {1.80, 1.85, 1.90});
    Jumper("Ash", {"O", "XO"});
    Jumper("Birch");
    doc.m_checkInList.RemoveAll();
    doc.m_checkInList.Add(MakeAthleteRef(0, 0, 0, 1));
    OrderList({0, 1});

    KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 0)};
    request.mode = int(BarHeightsMode::OpeningFromCheckIn);
    request.athlete = 5;
    EXPECT_EQ(KOpeners::Open(KWindow::BarHeights, request), -1);
    EXPECT_FALSE(doc.m_bSelectingOpeningHeight);
    EXPECT_EQ(m_messages.size(), 1u);  // the report of the failure

    // Even a flag some other window left raised does not decide the mode.
    doc.m_bSelectingOpeningHeight = 1;
    EXPECT_EQ(Open(BarHeightsMode::Heights, 0,
                   [&](CDialog& d) {
                       EXPECT_EQ(ToUtf8(d.GetWindowText()), "Bar Heights");
                       EXPECT_TRUE(KUi::Visible(d, IDC_BAR_ADD));
                       KUi::Click(d, IDOK);
                   }),
              IDOK);
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"O", "XO"}));
    EXPECT_TRUE(Marks(1).empty());
    EXPECT_FALSE(doc.m_bSelectingOpeningHeight);
}

// An athlete who has passed every height has no next height to choose: OK
// asks for a selection and keeps the window open; Cancel keeps the marks.
TEST_F(BarHeightsTest, AnOpeningHeightNeedsASelection) {
    NewFlight(EventTypeHighJump, {1.80, 1.85});
    Jumper("Ash", {"---", "---"});
    OrderList({0});
    const int result = Open(BarHeightsMode::OpeningFromOrder, 0, [&](CDialog& d) {
        EXPECT_EQ(d.GetCurSel(IDC_BAR_HEIGHTS), -1);
        KUi::Click(d, IDOK);
        EXPECT_TRUE(d.IsModalRunning());
        KUi::Click(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(m_messages, (std::vector<std::string>{kSelect}));
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"---", "---"}));
    EXPECT_FALSE(doc.m_bSelectingOpeningHeight);
}

// Jumping has begun at height 4 (the athlete up missed once there): a
// height below it is refused, one at it is taken. Both the marks and the
// current height come from this flight, not from the athlete list's
// filtered view or the flight it showed last.
TEST_F(BarHeightsTest, AnOpeningHeightBelowTheCurrentHeightIsRefusedOnceJumpingHasBegun) {
    struct Case {
        const char* what;
        int choose;
        int result;
        std::vector<const char*> messages;
        size_t marks;
    } cases[] = {
        {"below the current height", 2, IDOK, {kCantOpen}, 0},
        {"at the current height", 4, IDOK, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        NewFlight(EventTypeHighJump, {1.80, 1.85, 1.90, 1.95, 2.00, 2.05});
        Jumper("Ash", {"O", "O", "O", "O", "X"});
        Jumper("Birch");
        F().m_upSlots[UpSlotUp] = 0;
        OrderList({1});
        doc.m_nCurrentAttempt = 1;  // read from another flight
        const int result = Open(BarHeightsMode::OpeningFromOrder, 0, [&](CDialog& d) {
            KUi::Select(d, IDC_BAR_HEIGHTS, c.choose);
            KUi::Click(d, IDOK);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(std::vector<std::string>(c.messages.begin(), c.messages.end()), m_messages);
        EXPECT_EQ(Marks(1).size(), c.marks);
        EXPECT_EQ(Marks(0).size(), 5u);
        EXPECT_FALSE(doc.m_bSelectingOpeningHeight);
    }
}

// With alive groups, opening at the first height before anybody else has
// jumped fills the group again.
TEST_F(BarHeightsTest, OpeningAtTheFirstHeightWithAliveGroupsRefillsTheGroup) {
    NewFlight(EventTypeHighJump, {1.80, 1.85, 1.90});
    F().m_vertical.m_nGroupSize = 2;
    for (const char* name : {"Ash", "Birch", "Cedar"}) Jumper(name);
    Jumper("Dogwood", {"---"});
    OrderList({0, 1, 2, 3});
    doc.m_bAliveGroupChange = 1;
    Open(BarHeightsMode::OpeningFromOrder, 3, [&](CDialog& d) {
        EXPECT_EQ(d.GetCurSel(IDC_BAR_HEIGHTS), 1);
        KUi::Select(d, IDC_BAR_HEIGHTS, 0);
        KUi::Click(d, IDOK);
    });
    EXPECT_TRUE(Marks(3).empty());
    EXPECT_EQ(F().m_vertical.m_nRingCount, 2);
    EXPECT_EQ(doc.m_bAliveGroupChange, 0);
    int alive = 0;
    for (int i = 0; i < 4; ++i) alive += A(i).m_nStatus == StatusAlive;
    EXPECT_EQ(alive, 2);
}

}  // namespace
