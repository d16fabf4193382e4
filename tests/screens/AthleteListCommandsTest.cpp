// The athlete list's commands as an official gives them: from the menu, the
// toolbar, the keys and the radio buttons, each only when its rule allows.

#include <filesystem>

#include "foundation/Seam.h"
#include "links/Plugins.h"
#include "links/TransferDlg.h"
#include "links/ScoreboardCommands.h"
#include "model/Constants.h"
#include "model/Ranking.h"
#include "resources/Templates.h"
#include "tests/screens/AthleteListFixture.h"

namespace {

class AthleteListCommandsTest : public AthleteListFixture {
protected:
    void SetUp() override {
        AthleteListFixture::SetUp();
        for (KWindow w : {KWindow::HorizontalSetup, KWindow::VerticalSetup, KWindow::JumpOffSetup, KWindow::Standings,
                          KWindow::AddEditAthlete, KWindow::ReviewMarks, KWindow::BarHeights,
                          KWindow::ScoreboardMessage})
            m_more[w] = KOpeners::Replace(w, [this, w](KOpenRequest& r) {
                opened.push_back({w, r.athlete, r.mode, r.value});
                return onScreen ? onScreen(r) : IDOK;
            });
    }
    void TearDown() override {
        for (auto& [w, opener] : m_more) KOpeners::Replace(w, opener);
        theScoreboardLibrary.m_hLibrary = nullptr;
        AthleteListFixture::TearDown();
    }

    // A long jump with qualifying attempts: athletes "A".."F" with marks
    // per athlete as given (a short list lacks attempts).
    CTSFlight& Prelims(std::vector<int> markCounts, int qualify = 3) {
        CTSFlight& f = LongJump(int(markCounts.size()), 3);
        f.m_horizontal.m_nQualifyAttempts = qualify;
        f.m_horizontal.m_nFinalAttempts = 3;
        f.m_horizontal.m_bFinalPhase = 0;
        f.m_horizontal.m_nAthletesToFinal = int(markCounts.size());
        for (int a = 0; a < int(markCounts.size()); ++a)
            for (int k = 0; k < markCounts[a]; ++k) {
                CMark m;
                m.m_dMark = 6.0 + a * 0.1 + k * 0.01;
                f.m_athletes[a].m_marks.Add(m);
            }
        return f;
    }

    static int Marks(const CTSFlight& f, int athlete) { return f.m_athletes[athlete].m_marks.GetSize(); }

    std::map<KWindow, KOpener> m_more;
};

// Each filter by its radio and by its menu item: the rows shown, the radio
// and the item checked; the same filter again builds nothing.
TEST_F(AthleteListCommandsTest, EachFilterByRadioAndByMenuShowsItsAthletes) {
    MeetBuilder b(doc);
    b.Event(7, "High Jump", EventTypeHighJump).Heights({1.80, 1.85});
    b.Jumper("1", "Lee", "Di", "", {}).Jumper("2", "Moss", "Eva", "", {}).Jumper("3", "Nash", "Flo", "", {});
    b.Jumper("4", "Ortiz", "Gil", "", {}, StatusNotCheckedIn);
    CTSFlight& f = b.CurrentFlight();
    f.m_vertical.m_nGroupSize = 2;
    f.m_bQualifyingMark = 1;
    f.m_athletes[2].m_nStatus = StatusQualified;
    const int radios[4] = {IDC_LIST_VIEW_ALL, IDC_LIST_VIEW_ACTIVE, IDC_LIST_VIEW_ALIVE, IDC_LIST_VIEW_QUALIFIED};
    const int items[4] = {ID_LIST_VIEW_ALL, ID_LIST_VIEW_ACTIVE, ID_LIST_VIEW_ALIVE, ID_LIST_VIEW_QUALIFIED};
    struct Case {
        int filter;
        bool byMenu;
    } cases[] = {{ViewActive, false}, {ViewAlive, false}, {ViewQualified, false}, {ViewAll, false},
                 {ViewAlive, true},   {ViewActive, true}, {ViewQualified, true}, {ViewAll, true}};
    RunList([&](CAthleteListDlg& d) {
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(KUi::Visible(d, radios[k])) << k;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "filter " << c.filter << (c.byMenu ? " by menu" : " by radio"));
            const int id = c.byMenu ? items[c.filter] : radios[c.filter];
            EXPECT_TRUE(c.byMenu ? KUi::Menu(d, id) : KUi::Click(d, id));
            EXPECT_EQ(d.m_nViewFilter, c.filter);
            // Ortiz is not checked in, Nash has qualified, and the group
            // alive holds Lee and Moss.
            static const std::vector<std::string> rows[4] = {
                {"Lee,Di", "Moss,Eva", "Nash,Flo", "Ortiz,Gil"}, {"Lee,Di", "Moss,Eva"}, {"Lee,Di", "Moss,Eva"},
                {"Nash,Flo"}};
            std::vector<std::string> expected = rows[c.filter];
            std::vector<std::string> shown = Column(d, 2);
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(shown, expected);
            d.UpdateAllMenus();
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(d.IsDlgButtonChecked(radios[k]), k == c.filter ? 1 : 0) << k;
                EXPECT_EQ(d.GetMenuItemCheck(items[k]), k == c.filter ? 1 : 0) << k;
            }
            // The same filter again leaves the list as it is, even when the
            // meet changed behind it.
            const CSortedArray<int> before = doc.m_orderList;
            const int count = d.m_grid.GetRowCount();
            doc.m_orderList.SetSize(0);
            EXPECT_TRUE(c.byMenu ? KUi::Menu(d, id) : KUi::Click(d, id));
            EXPECT_EQ(doc.m_orderList.GetSize(), 0);
            EXPECT_EQ(d.m_grid.GetRowCount(), count);
            EXPECT_EQ(d.IsDlgButtonChecked(radios[c.filter]), 1);
            doc.m_orderList = before;
        }
        EXPECT_EQ(Column(d, 2).size(), 4u);
    });
    // The groups hold two alive athletes, and one is qualified.
    EXPECT_EQ(Flight().GetAthleteCount(ViewAlive), 2);
}

// Prelim to Final and back, under each rulebook: the marks checked over the
// whole flight, the padding question, the reorder question exactly at the
// reorder point under the rulebooks that reorder, and what stays on.
TEST_F(AthleteListCommandsTest, TheFinalIsEnteredAsTheMarksAndTheRulebookSay) {
    struct Case {
        const char* what;
        int rulebook;
        std::vector<int> marks;  // per athlete
        int qualify;
        int answer;  // to every question
        bool byMenu;
        std::vector<std::string> asked;
        bool final;
        uint8_t reorder;  // the flight's reorder byte afterwards (it starts at 1)
    } cases[] = {
        {"complete, NCAA", RulebookNCAA, {3, 3, 3}, 3, IDYES, false, {}, true, 0},
        {"complete, NCAA, at five marks", RulebookNCAA, {4, 4, 4}, 4, IDYES, true, {}, true, 0},
        {"one short, padded", RulebookNCAA, {3, 2, 3}, 3, IDYES, false,
         {"\\Strings\\Alerts\\NotAllPrelimMarks"}, true, 0},
        {"one short, not padded", RulebookNCAA, {3, 2, 3}, 3, IDNO, true,
         {"\\Strings\\Alerts\\NotAllPrelimMarks"}, false, 1},
        {"USATF at the reorder point, yes", RulebookUSATF, {4, 4, 4}, 4, IDYES, false,
         {"\\Strings\\Alerts\\Reorder5thPrompt"}, true, 1},
        {"USATF at the reorder point, no", RulebookUSATF, {4, 4, 4}, 4, IDNO, true,
         {"\\Strings\\Alerts\\Reorder5thPrompt"}, true, 0},
        {"World Athletics, padded to the reorder point", RulebookWorldAthletics, {4, 3, 4}, 4, IDYES, false,
         {"\\Strings\\Alerts\\NotAllPrelimMarks", "\\Strings\\Alerts\\Reorder5thPrompt"}, true, 1},
        {"World Athletics before the reorder point", RulebookWorldAthletics, {3, 3, 3}, 3, IDYES, true, {}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        messages.clear();
        theRegistry->SetInt(u"\\General\\Rulebook", c.rulebook);
        theRegistry->SetBool(u"\\General\\ReorderAfter5", true);
        CTSFlight& f = Prelims(c.marks, c.qualify);
        f.m_bReorderAfter5 = 1;
        answer = c.answer;
        RunList([&](CAthleteListDlg& d) {
            messages.clear();
            // A filter that hides the short athlete: the check still sees him.
            KUi::Click(d, IDC_LIST_VIEW_ACTIVE);
            d.UpdateAllMenus();
            EXPECT_TRUE(d.IsMenuItemEnabled(ID_LIST_ADD_ATHLETE));
            EXPECT_EQ(d.GetMenuItemCheck(ID_LIST_VIEW_PRELIM), 1);
            if (c.byMenu)
                EXPECT_TRUE(KUi::Menu(d, ID_LIST_VIEW_FINAL));
            else
                EXPECT_TRUE(KUi::Click(d, IDC_LIST_FINAL));
            EXPECT_EQ(messages, c.asked);
            EXPECT_EQ(Flight().m_horizontal.m_bFinalPhase, c.final ? 1 : 0);
            EXPECT_EQ(Flight().m_bReorderAfter5, c.reorder);
            d.UpdateAllMenus();
            EXPECT_EQ(d.IsMenuItemEnabled(ID_LIST_ADD_ATHLETE), !c.final);
            EXPECT_EQ(KUi::Tool(d, ID_LIST_ADD_ATHLETE), !c.final);
            // Without the laser a final has nothing to set up; a flight left
            // in its preliminaries still has.
            EXPECT_EQ(d.IsMenuItemEnabled(ID_LIST_SETUP_EVENT), !c.final);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_LIST_FINAL), c.final ? 1 : 0);
            EXPECT_EQ(d.GetMenuItemCheck(ID_LIST_VIEW_FINAL), c.final ? 1 : 0);
            for (int a = 0; a < int(c.marks.size()); ++a)
                EXPECT_EQ(Marks(Flight(), a), c.final ? std::max(c.marks[a], c.qualify) : c.marks[a]) << a;
            if (c.final) {
                // The whole flight in the final order, numbered by row.
                EXPECT_EQ(d.m_nViewFilter, ViewAll);
                std::vector<std::string> numbers;
                for (size_t r = 1; r <= c.marks.size(); ++r) numbers.push_back(std::to_string(r));
                EXPECT_EQ(Column(d, 1), numbers);
                EXPECT_EQ(Flight().m_orderList.GetSize(), int(c.marks.size()));
                // And back to the preliminaries by the menu.
                messages.clear();
                EXPECT_TRUE(KUi::Menu(d, ID_LIST_VIEW_PRELIM));
                EXPECT_TRUE(messages.empty());
                EXPECT_EQ(Flight().m_horizontal.m_bFinalPhase, 0);
                d.UpdateAllMenus();
                EXPECT_TRUE(d.IsMenuItemEnabled(ID_LIST_ADD_ATHLETE));
                EXPECT_TRUE(d.IsMenuItemEnabled(ID_LIST_SETUP_EVENT));
                EXPECT_EQ(d.IsDlgButtonChecked(IDC_LIST_PRELIM), 1);
                EXPECT_EQ(d.GetMenuItemCheck(ID_LIST_VIEW_PRELIM), 1);
            } else {
                // The view stays as it was: the preliminaries, under the filter chosen.
                EXPECT_EQ(d.IsDlgButtonChecked(IDC_LIST_PRELIM), 1);
                EXPECT_EQ(d.m_nViewFilter, ViewActive);
            }
            // The chosen phase chosen again by the menu does nothing.
            messages.clear();
            const uint8_t phase = Flight().m_horizontal.m_bFinalPhase;
            EXPECT_TRUE(KUi::Menu(d, ID_LIST_VIEW_PRELIM));
            EXPECT_EQ(Flight().m_horizontal.m_bFinalPhase, phase);
            EXPECT_TRUE(messages.empty());
        });
    }
}

// Setup Event opens the set-up the flight needs; a started event is warned
// about first.
TEST_F(AthleteListCommandsTest, SetupEventOpensTheSetUpTheFlightNeeds) {
    struct Case {
        const char* what;
        uint32_t type;
        int number;       // the flight's number
        int qualify;      // qualifying attempts
        bool finalPhase;
        bool marks;
        KWindow window;
        int mode;
    } cases[] = {
        {"a long jump", EventTypeLongJump, 1, 0, true, false, KWindow::HorizontalSetup, 1},
        {"a long jump in its preliminaries", EventTypeLongJump, 1, 3, false, true, KWindow::HorizontalSetup, 1},
        {"a long jump final", EventTypeLongJump, 1, 3, true, true, KWindow::HorizontalSetup, 24},
        {"a shot put final", EventTypeShotPut, 1, 3, true, false, KWindow::HorizontalSetup, 16},
        {"a combined final of a triple jump", EventTypeTripleJump, FlightCombinedFinal, 0, true, false,
         KWindow::HorizontalSetup, 24},
        {"a high jump", EventTypeHighJump, 1, 0, false, true, KWindow::VerticalSetup, 0},
        {"a jump-off", EventTypeHighJump, FlightJumpOffBase, 0, false, false, KWindow::JumpOffSetup, 0},
    };
    theRanjorLibrary.m_hLibrary = this;  // the laser is there: a final can be set up
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        opened.clear();
        messages.clear();
        MeetBuilder b(doc);
        b.Event(9, "Event", c.type, 1, c.number).Heights({1.50});
        b.Athlete("1", "Lee", "", "", {}).Athlete("2", "Moss", "", "", {});
        CTSFlight& f = b.CurrentFlight();
        f.m_horizontal.m_nQualifyAttempts = c.qualify;
        f.m_horizontal.m_nFinalAttempts = 3;
        f.m_horizontal.m_bFinalPhase = c.finalPhase;
        if (c.marks) {
            CMark m;
            m.m_dMark = IsVerticalEvent(c.type) ? 1.50 : 6.0;
            m.m_nAttempts[0] = AttemptMake;
            f.m_athletes[0].m_marks.Add(m);
        }
        RunList([&](CAthleteListDlg& d) {
            messages.clear();
            EXPECT_TRUE(KUi::Menu(d, ID_LIST_SETUP_EVENT));
        });
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].window, c.window);
        if (c.window == KWindow::HorizontalSetup) {
            EXPECT_EQ(opened[0].mode, c.mode);
        }
        EXPECT_EQ(messages, c.marks ? std::vector<std::string>{"\\Strings\\Alerts\\ModifyEventSetup"}
                                    : std::vector<std::string>{});
    }
    theRanjorLibrary.m_hLibrary = nullptr;
}

// Delete this Flight: refused while a final of the round draws on the
// flight; otherwise, after Yes, the flight (and an emptied round and event)
// is gone, the references that followed it move down, and the meet is saved.
TEST_F(AthleteListCommandsTest, DeleteThisFlightRemovesWhatItEmptiedAndSaves) {
    struct Case {
        const char* what;
        int flights;      // ordinary flights in the round
        bool final;       // a combined final drawn from them
        bool secondEvent;
        int deleted;      // the flight the list shows
        int answer;
        int result;
        std::vector<std::string> asked;
        int eventsLeft, flightsLeft;
        bool saved;
    } cases[] = {
        {"the only flight", 1, false, false, 0, IDYES, 2, {"\\Strings\\Prompts\\AreYouSure"}, 0, 0, true},
        {"the only flight, answered No", 1, false, false, 0, IDNO, 1, {"\\Strings\\Prompts\\AreYouSure"}, 1, 1,
         false},
        {"the only flight of one of two events", 1, false, true, 0, IDYES, 2, {"\\Strings\\Prompts\\AreYouSure"}, 0,
         0, true},
        {"the first of two flights", 2, false, false, 0, IDYES, 2, {"\\Strings\\Prompts\\AreYouSure"}, 1, 1, true},
        {"a flight a final draws on", 2, true, false, 1, IDYES, 1, {"\\Strings\\Alerts\\FlightInFinal"}, 1, 3, false},
        {"the final itself", 2, true, false, 2, IDYES, 2, {"\\Strings\\Prompts\\AreYouSure"}, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        std::filesystem::remove(home.DataFile());
        messages.clear();
        MeetBuilder b(doc);
        b.Event(101, "Long Jump", EventTypeLongJump).Athlete("1", "Lee").Athlete("2", "Moss");
        for (int k = 1; k < c.flights; ++k) b.Flight(k + 1).Athlete("3", "Nash").Athlete("4", "Ortiz");
        CTSRound& round = doc.m_events[0].m_rounds[0];
        for (CTSFlight& f : round.m_flights) f.m_horizontal.m_nFinalAttempts = 3;
        if (c.final) {
            b.Flight(FlightCombinedFinal);
            CTSFlight& fin = doc.m_events[0].m_rounds[0].m_flights[c.flights];
            fin.m_horizontal.m_nFinalAttempts = 3;
            fin.m_orderList.Add(MakeAthleteRef(0, 0, 1, 0));
            fin.m_orderList.Add(MakeAthleteRef(0, 0, 0, 1));
        }
        if (c.flights == 2 && !c.final) {
            // The second flight keeps its own order, which must follow it down.
            CTSFlight& second = doc.m_events[0].m_rounds[0].m_flights[1];
            second.m_orderList.Add(MakeAthleteRef(0, 0, 1, 1));
            second.m_orderList.Add(MakeAthleteRef(0, 0, 1, 0));
        }
        if (c.secondEvent) MeetBuilder(doc).Event(102, "Shot Put", EventTypeShotPut).Athlete("9", "Reed");
        answer = c.answer;
        const int result = RunList(
            [&](CAthleteListDlg& d) {
                messages.clear();
                EXPECT_TRUE(KUi::Menu(d, ID_LIST_DELETE_FLIGHT));
            },
            KFlightRef(0, 0, c.deleted));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(messages, c.asked);
        EXPECT_EQ(doc.m_events.GetSize(), c.eventsLeft + (c.secondEvent ? 1 : 0));
        if (c.eventsLeft > 0 && !c.secondEvent) {
            const CTSRound& left = doc.m_events[0].m_rounds[0];
            EXPECT_EQ(left.m_flights.GetSize(), c.flightsLeft);
            if (c.flights == 2 && !c.final && c.result == 2) {
                EXPECT_EQ(left.m_flights[0].m_nNumber, 2);
                EXPECT_EQ(left.m_flights[0].m_orderList.GetAt(0), MakeAthleteRef(0, 0, 0, 1));
            }
        }
        if (c.secondEvent) {
            EXPECT_EQ(ToUtf8(doc.m_events[0].m_strName), "Shot Put");
        }
        EXPECT_EQ(std::filesystem::exists(home.DataFile()), c.saved);
        if (c.saved) {
            CTarsionDoc read;
            ASSERT_TRUE(read.LoadDataFile());
            EXPECT_EQ(read.m_events.GetSize(), doc.m_events.GetSize());
        }
    }
}

// Every command its rule refuses does nothing, whether it comes from the
// menu, the toolbar or its key; allowed, it reaches its window or service.
TEST_F(AthleteListCommandsTest, ACommandItsRuleRefusesDoesNothingFromAnyPlace) {
    struct Fake : KScoreboardCommands {
        void ShowAthleteImage(int, int, int, const std::vector<int>&, int, int) override {}
        void RequestInitialize() override { ++inits; }
        void Stop() override { ++stops; }
        void RequestSendMessage() override {}
        int inits = 0, stops = 0;
    } boards;
    KScoreboardCommands* previous = SetScoreboardCommands(&boards);
    struct Case {
        const char* what;
        uint32_t type;
        bool scoreboardLibrary;
        bool finalPhase;
        int combinedOrSingle;  // 0 an ordinary flight of two, 1 the only flight
        // What each press may do: the key presses and tools tried, and
        // which stand-in calls they leave.
        bool laser, wind, boardsOn, addAthlete, forceToFinal, barHeights, convert;
    } cases[] = {
        {"a high jump", EventTypeHighJump, false, false, 1, false, false, false, true, false, true, true},
        {"a shot put final", EventTypeShotPut, true, true, 1, true, false, true, false, true, false, false},
        {"a long jump of two flights", EventTypeLongJump, false, true, 0, true, true, false, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        opened.clear();
        messages.clear();
        boards.inits = boards.stops = 0;
        theScoreboardLibrary.m_hLibrary = c.scoreboardLibrary ? this : nullptr;
        MeetBuilder b(doc);
        b.Event(5, "Event", c.type).Heights({1.50}).Athlete("1", "Lee").Athlete("2", "Moss");
        if (c.combinedOrSingle == 0) b.Flight(2).Athlete("3", "Nash");
        for (CTSFlight& f : doc.m_events[0].m_rounds[0].m_flights) {
            f.m_horizontal.m_nFinalAttempts = 3;
            f.m_horizontal.m_bFinalPhase = c.finalPhase;
            f.m_horizontal.m_nQualifyAttempts = c.finalPhase ? 3 : 0;
        }
        RunList([&](CAthleteListDlg& d) {
            KSeams::ClearStandInCalls();
            messages.clear();
            // Keys of the list.
            KUi::Key(d, 'T', KMOD_ALT);
            KUi::Key(d, 'W', KMOD_ALT);
            KUi::Key(d, 'I', KMOD_ALT);
            EXPECT_EQ(KSeams::CountStandInCalls("DeviceServices::TestLaserMeasurement"), c.laser ? 1 : 0);
            EXPECT_EQ(KSeams::CountStandInCalls("DeviceServices::TestWindMeasurement"), c.wind ? 1 : 0);
            EXPECT_EQ(boards.inits, c.boardsOn ? 1 : 0);
            std::vector<std::string> results;
            if (c.laser) results.push_back("\\Strings\\Dialogs\\HorizontalData\\TestMeasureResults");
            if (c.wind) results.push_back("\\Strings\\Dialogs\\HorizontalData\\TestWindResults");
            EXPECT_EQ(messages, results);
            // The menu and the toolbar.
            EXPECT_EQ(KUi::Tool(d, ID_LIST_ADD_ATHLETE), c.addAthlete);
            EXPECT_EQ(KUi::Menu(d, ID_LIST_FORCE_TO_FINAL), c.forceToFinal);
            EXPECT_EQ(KUi::Menu(d, ID_LIST_VIEW_BAR_HEIGHTS), c.barHeights);
            EXPECT_EQ(KUi::Menu(d, ID_LIST_SCOREBOARD_STOP), c.boardsOn);
            EXPECT_EQ(KUi::Menu(d, ID_LIST_SCOREBOARD_MESSAGE), c.boardsOn);
            EXPECT_FALSE(KUi::Menu(d, ID_LIST_SHOW_RECORDS));
            const int system = doc.m_nDisplaySystem;
            EXPECT_EQ(KUi::Menu(d, ID_LIST_CONVERT_BAR_HEIGHT), c.convert);
            EXPECT_EQ(doc.m_nDisplaySystem, c.convert ? 1 - system : system);
            // Preferences by its key, whatever the flight.
            KUi::Key(d, 'O', KMOD_ALT);
            EXPECT_EQ(KSeams::CountStandInCalls("PreferencesService::ShowPreferences"), 1);
        });
        EXPECT_EQ(boards.stops, c.boardsOn ? 1 : 0);
        std::vector<KOpened> expected;
        if (c.addAthlete) expected.push_back({KWindow::AddEditAthlete, -1, 0, -1});
        if (c.forceToFinal) expected.push_back({KWindow::Standings, -1, 1, -1});
        if (c.barHeights) expected.push_back({KWindow::BarHeights, 0, 0, -1});
        if (c.boardsOn) expected.push_back({KWindow::ScoreboardMessage, -1, 0, -1});
        EXPECT_EQ(opened, expected);
    }
    SetScoreboardCommands(previous);
}

// Convert twice: the caption is back in the flight's own system.
TEST_F(AthleteListCommandsTest, ConvertTwiceReturnsTheBarHeightToItsSystem) {
    MeetBuilder(doc).Event(7, "High Jump", EventTypeHighJump).Heights({2.00}).Jumper("1", "Lee", "Di", "", {});
    RunList([&](CAthleteListDlg& d) {
        EXPECT_EQ(Caption(d), "Bar Height: 2.00");
        EXPECT_TRUE(KUi::Tool(d, ID_LIST_CONVERT_BAR_HEIGHT) || KUi::Menu(d, ID_LIST_CONVERT_BAR_HEIGHT));
        EXPECT_NE(Caption(d), "Bar Height: 2.00");
        EXPECT_NE(Caption(d).find('\''), std::string::npos);
        EXPECT_TRUE(KUi::Menu(d, ID_LIST_CONVERT_BAR_HEIGHT));
        EXPECT_EQ(Caption(d), "Bar Height: 2.00");
    });
}

// The standings: refused on a flight not set up; a jump-off set up there
// saves the meet and closes the list.
TEST_F(AthleteListCommandsTest, StandingsNeedASetUpFlightAndAJumpOffEndsTheList) {
    struct Case {
        const char* what;
        int finalAttempts;
        int modeBack;
        int result;
        bool opened;
        bool saved;
    } cases[] = {
        {"not set up", 0, -1, 1, false, false},
        {"viewed", 3, 0, 1, true, false},
        {"a jump-off set up", 3, 2, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        std::filesystem::remove(home.DataFile());
        opened.clear();
        messages.clear();
        LongJump().m_horizontal.m_nFinalAttempts = c.finalAttempts;
        onScreen = [&](KOpenRequest& r) {
            r.mode = c.modeBack;
            return IDOK;
        };
        bool stillOpen = false;
        const int result = RunList([&](CAthleteListDlg& d) {
            messages.clear();
            KUi::Tool(d, ID_LIST_VIEW_STANDINGS);
            stillOpen = d.IsModalRunning();
        });
        onScreen = nullptr;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(stillOpen, !c.saved);
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_EQ(opened[0].mode, 0);
        }
        EXPECT_EQ(messages, c.opened ? std::vector<std::string>{}
                                     : std::vector<std::string>{"\\Strings\\Alerts\\EventNotSetup"});
        EXPECT_EQ(std::filesystem::exists(home.DataFile()), c.saved);
    }
}

// Force to Final in a combined final: the list is built from the final's
// own athletes, not from the references its stored order keeps.
TEST_F(AthleteListCommandsTest, ForceToFinalInACombinedFinalListsTheFinalsOwnAthletes) {
    MeetBuilder b(doc);
    b.Event(101, "Triple Jump", EventTypeTripleJump).Athlete("1", "Lee").Athlete("2", "Moss");
    b.Flight(2).Athlete("3", "Nash").Athlete("4", "Ortiz").Athlete("5", "Park");
    b.Flight(FlightCombinedFinal).Athlete("3", "Nash").Athlete("1", "Lee");
    CTSRound& round = doc.m_events[0].m_rounds[0];
    for (CTSFlight& f : round.m_flights) f.m_horizontal.m_nFinalAttempts = 3;
    CTSFlight& fin = round.m_flights[2];
    ASSERT_TRUE(fin.IsCombinedFinal());
    fin.m_orderList.Add(MakeAthleteRef(0, 0, 1, 2));  // Park of flight 2: the low byte is past the final
    fin.m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));
    onScreen = [&](KOpenRequest& r) {
        // The standings put a third athlete into the final.
        CTSFlight& f = r.flight.Flight(*r.doc);
        const int a = f.AddAthlete();
        f.m_athletes[a].m_strID = u"4";
        f.m_athletes[a].m_strLastName = u"Ortiz";
        f.m_athletes[a].m_nStatus = StatusCheckedIn;
        f.m_orderList.Add(MakeAthleteRef(0, 0, 1, 1));
        r.doc->m_bRebuildOrder = 1;
        return IDOK;
    };
    RunList(
        [&](CAthleteListDlg& d) {
            EXPECT_TRUE(KUi::Menu(d, ID_LIST_FORCE_TO_FINAL));
            std::vector<std::string> names = Column(d, 2);
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, (std::vector<std::string>{"Lee", "Nash", "Ortiz"}));
            for (int p = 0; p < doc.m_orderList.GetSize(); ++p)
                if (doc.m_orderList[p] >= 0) {
                    EXPECT_LT(AthleteRefAthlete(doc.m_orderList[p]), 3);
                }
        },
        KFlightRef(0, 0, 2));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (KOpened{KWindow::Standings, -1, 1, -1}));
}

// Send and Load are the official's own: they go out whatever the settings
// for sending after each attempt say, a combined final sends every flight
// of the round, and Check-In, Review Marks and Bar Heights open their
// windows for the list's flight.
TEST_F(AthleteListCommandsTest, TheListsOtherCommandsReachTheirWindows) {
    std::vector<KOpened> transfers;
    KOpener previous = KOpeners::Replace(KWindow::Transfer, [&](KOpenRequest& r) {
        transfers.push_back({KWindow::Transfer, r.flight.flight, r.mode, r.value});
        return IDOK;
    });
    struct Case {
        const char* what;
        bool combinedFinal;
        bool vertical;
        int command;
        bool byTool;
        std::vector<KOpened> transfers;
        std::vector<KOpened> windows;
    } cases[] = {
        {"send", false, false, ID_LIST_SEND_RESULTS, true, {{KWindow::Transfer, 0, TransferSendFlight, -1}}, {}},
        {"send from a combined final", true, false, ID_LIST_SEND_RESULTS, false,
         {{KWindow::Transfer, 0, TransferSendAllFlights, -1}}, {}},
        {"load", false, false, ID_LIST_LOAD_RESULTS, false, {{KWindow::Transfer, 0, TransferLoadResults, 0}}, {}},
        {"check-in", false, false, ID_LIST_CHECKIN_FLIGHT, true, {}, {{KWindow::CheckInFlight, -1, 0, -1}}},
        {"review marks", false, false, ID_LIST_REVIEW_MARKS, false, {}, {{KWindow::ReviewMarks, -1, 0, -1}}},
        {"bar heights", false, true, ID_LIST_VIEW_BAR_HEIGHTS, false, {}, {{KWindow::BarHeights, 0, 0, -1}}},
    };
    theRegistry->SetInt(u"\\Database\\UpdateMode", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        transfers.clear();
        opened.clear();
        MeetBuilder b(doc);
        b.Event(101, "Event", c.vertical ? EventTypeHighJump : EventTypeLongJump).Heights({1.50});
        b.Athlete("1", "Lee").Athlete("2", "Moss");
        if (c.combinedFinal) b.Flight(2).Athlete("3", "Nash").Flight(FlightCombinedFinal).Athlete("1", "Lee");
        for (CTSFlight& f : doc.m_events[0].m_rounds[0].m_flights) f.m_horizontal.m_nFinalAttempts = 3;
        const int shown = c.combinedFinal ? 2 : 0;
        RunList(
            [&](CAthleteListDlg& d) {
                EXPECT_TRUE(c.byTool ? KUi::Tool(d, c.command) : KUi::Menu(d, c.command));
                EXPECT_TRUE(d.IsModalRunning());
            },
            KFlightRef(0, 0, shown));
        EXPECT_EQ(transfers, c.transfers);
        EXPECT_EQ(opened, c.windows);
    }
    // Load by its key.
    transfers.clear();
    RunList([&](CAthleteListDlg& d) { EXPECT_TRUE(KUi::Key(d, 'L', KMOD_ALT)); });
    EXPECT_EQ(transfers.size(), 1u);
    KOpeners::Replace(KWindow::Transfer, previous);
}

}  // namespace
