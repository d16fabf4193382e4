// The athlete list as an official uses it: it opens on the flight with the
// athlete up, on deck and in the hole marked, a click opens the screen of
// that athlete, and after every screen the list shows who is up next; a
// screen's Next Up opens the next athlete's screen a second later.
#include <gtest/gtest.h>

#include "foundation/Registry.h"
#include "links/TransferDlg.h"
#include "model/Ranking.h"
#include "tests/screens/AthleteListFixture.h"

namespace {

// Most tests build a small meet in doc, run the list modally through RunList and act on it with
// clicks, menu picks and timer ticks, then compare the grid, the caption, the windows opened and
// the messages shown. onScreen decides what an opened screen does to the meet, so the list's
// reaction to a jump or a pending flag can be tested without the real screen. Checks inside the
// RunList lambda see the list while it runs, and those after it see what closing left behind. The
// meet and the notes outlive a single run, so tests that loop over cases rebuild or clear what
// they compare.
class AthleteListTest : public AthleteListFixture {};

// Marks a row without a picture in the expected status columns below.
constexpr int N = StatusPictureNone;

TEST_F(AthleteListTest, OpensOnTheFlightWithWhoIsUpAndTheTextsOfTheList) {
    LongJump();
    // Set before the list opens, so Dunn's row shows the not-checked-in picture while the other
    // three athletes fill the three up slots.
    Flight().m_athletes[3].m_nStatus = StatusNotCheckedIn;
    const int result = RunList([&](CAthleteListDlg& d) {
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "Athletes - Long Jump(1)");
        EXPECT_EQ(Column(d, 2), (std::vector<std::string>{"Adams,Ann", "Brown,Bea", "Clark,Cy", "Dunn,Di"}));
        EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"1", "2", "3", "4"}));
        EXPECT_EQ(Column(d, 4), (std::vector<std::string>{"11", "12", "13", "14"}));
        EXPECT_EQ(Pictures(d), (std::vector<int>{StatusPictureUp, StatusPictureOnDeck, StatusPictureInHole,
                                                 StatusPictureNotCheckedIn}));
        EXPECT_EQ(ToUtf8(d.m_grid.GetItemText(0, 2)), "Name");
        EXPECT_EQ(ToUtf8(d.m_grid.GetItemText(0, 3)), "Affiliation");
        EXPECT_EQ(Caption(d), "Attempts: 1 / 3");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_LIST_SHOW_LABEL)), "Show Athletes:");
        EXPECT_EQ(ToUtf8(d.GetMenuPopupText(4)), "View");
        EXPECT_EQ(d.GetTools().size(), 8u);
        // A simple long jump: no Prelim / Final, no Alive, no Qualified,
        // no circle radius.
        for (int id : {IDC_LIST_PHASE_GROUP, IDC_LIST_PRELIM, IDC_LIST_VIEW_ALIVE, IDC_LIST_VIEW_QUALIFIED,
                       IDC_LIST_RADIUS})
            EXPECT_FALSE(KUi::Visible(d, id)) << id;
        // The rows are as high as their texts make them.
        std::vector<int> heights;
        // The heights are noted first, then the grid is sized to its texts. If no row changes, the
        // list had already fitted them.
        for (int r = 0; r < d.m_grid.GetRowCount(); ++r) heights.push_back(d.m_grid.GetRowHeight(r));
        d.m_grid.AutoSizeRows();
        for (int r = 0; r < d.m_grid.GetRowCount(); ++r) EXPECT_EQ(d.m_grid.GetRowHeight(r), heights[size_t(r)]) << r;
        EXPECT_TRUE(d.IsTimerActive(IDT_ATHLETE_LIST));
        EXPECT_EQ(d.GetTimerPeriod(IDT_ATHLETE_LIST), 1000);
        // Enter and Escape do not end the list.
        KUi::Key(d, VK_ESCAPE);
        // Both keys are sent before the one check, so either of them ending the dialog would fail
        // it.
        KUi::Key(d, VK_RETURN);
        EXPECT_TRUE(d.IsModalRunning());
    });
    // The list is still running when the lambda returns, so RunList presses the close box, and
    // that way out gives 1.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(doc.m_nDisplaySystem, MeasureMetric);
    EXPECT_TRUE(opened.empty());
}

// The whole first round, clicking the athlete up each time.
TEST_F(AthleteListTest, AWholeRoundIsEnteredByClickingTheAthleteUpEachTime) {
    LongJump();
    // Each athlete gets a mark of their own: 6.0, 6.1, 6.2 and 6.3 for indexes 0 to 3.
    onScreen = [this](KOpenRequest& r) { return Jump(r, 6.0 + r.athlete * 0.1); };
    struct Turn {
        std::vector<int> pictures;  // before the click
        const char* caption;
    } turns[] = {
        {{StatusPictureUp, StatusPictureOnDeck, StatusPictureInHole, N}, "Attempts: 1 / 3"},
        {{N, StatusPictureUp, StatusPictureOnDeck, StatusPictureInHole}, "Attempts: 1 / 3"},
        {{StatusPictureInHole, N, StatusPictureUp, StatusPictureOnDeck}, "Attempts: 1 / 3"},
        {{StatusPictureOnDeck, StatusPictureInHole, N, StatusPictureUp}, "Attempts: 1 / 3"},
        {{StatusPictureUp, StatusPictureOnDeck, StatusPictureInHole, N}, "Attempts: 2 / 3"},
    };
    RunList([&](CAthleteListDlg& d) {
        // Five states but four clicks: the last pass only checks that the second attempt starts
        // again with the first athlete.
        for (int t = 0; t < 5; ++t) {
            SCOPED_TRACE(t);
            // The three slots move down one row per jump and wrap to the athletes who are first in
            // the next attempt. After Adams and Brown have jumped, Clark is up, Dunn on deck and
            // Adams in the hole again, which leaves Brown without a picture.
            EXPECT_EQ(Pictures(d), turns[t].pictures);
            EXPECT_EQ(Caption(d), turns[t].caption);
            if (t == 4) break;
            // The slot holds an athlete index, and in this order it equals the turn. The grid row
            // is one more because row 0 is the header.
            const int up = Flight().m_upSlots[UpSlotUp];
            ASSERT_EQ(up, t);
            // Asserted, because a click that does not land would make every later turn compare
            // against the wrong athlete.
            ASSERT_TRUE(KUi::GridClick(d, IDC_LIST_GRID, up + 1, 2));
            ASSERT_EQ(opened.size(), size_t(t + 1));
            EXPECT_EQ(opened.back(), (KOpened{KWindow::HorizontalData, t, 0, -1}));
        }
    });
    for (int a = 0; a < 4; ++a) EXPECT_EQ(Flight().m_athletes[a].m_marks.GetSize(), 1) << a;
    // The current attempt moves to 2 only because all four athletes have their first mark.
    EXPECT_EQ(doc.m_nCurrentAttempt, 2);
    EXPECT_EQ(app.m_log.size(), 4u);
}

// Column 0 leads to a status dialog, and a suspended athlete gets a different one. The name and ID
// columns lead to the data-entry screen, and the header row leads nowhere. Row 2 is athlete index
// 1, the one whose status the case sets.
TEST_F(AthleteListTest, TheClickedCellDecidesWhatOpens) {
    struct Case {
        const char* what;
        int row, col;
        int status;  // of the second athlete
        std::vector<KOpened> opens;
    } cases[] = {
        {"a name", 2, 2, StatusCheckedIn, {{KWindow::HorizontalData, 1, 0, -1}}},
        {"an ID", 3, 4, StatusCheckedIn, {{KWindow::HorizontalData, 2, 0, -1}}},
        {"a picture", 2, 0, StatusCheckedIn, {{KWindow::AthleteStatus, 1, 0, 1}}},
        {"a suspended athlete's picture", 2, 0, StatusSuspended, {{KWindow::AthleteSuspend, 1, 0, 1}}},
        {"the header", 0, 2, StatusCheckedIn, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // LongJump adds an event to the meet and Flight() reads the first one, so the old event
        // has to go before each case.
        doc.m_events.RemoveAll();
        LongJump();
        Flight().m_athletes[1].m_nStatus = c.status;
        // Cleared per case, since the fixture gathers openings for the whole test.
        opened.clear();
        RunList([&](CAthleteListDlg& d) { KUi::GridClick(d, IDC_LIST_GRID, c.row, c.col); });
        EXPECT_EQ(opened, c.opens);
    }
}

TEST_F(AthleteListTest, AFlightThatIsNotSetUpRefusesEntry) {
    // Zero final attempts is what leaves this flight without a set-up. The list still opens, but
    // its caption says so and a click brings the alert instead of a screen.
    LongJump(3, 0);
    RunList([&](CAthleteListDlg& d) {
        EXPECT_EQ(Caption(d), "Attempts: Not Set");
        KUi::GridClick(d, IDC_LIST_GRID, 1, 2);
    });
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(messages, std::vector<std::string>{"\\Strings\\Alerts\\EventNotSetup"});
}

// A final whose set-up now takes eight while the flight has six (the
// set-up changed after the order was built): the two rows past the
// athletes name nobody, and a click there opens nobody's screen.
TEST_F(AthleteListTest, InAFinalWiderThanTheFlightTheEmptyRowsOpenNothing) {
    CTSFlight& f = LongJump(6, 3);
    // Three qualifying attempts and three in the final make the total of 6 in the caption. All
    // athletes have three marks, so the fourth attempt is due: "4 / 6".
    f.m_horizontal.m_nQualifyAttempts = 3;
    f.m_horizontal.m_nAthletesToFinal = 6;
    for (int a = 0; a < 6; ++a)
        for (int k = 0; k < 3; ++k) {
            CMark m;
            // No two marks are equal, so the ranking has no ties: athlete 0 has 5.00, 5.01 and
            // 5.02, athlete 5 has 5.50, 5.51 and 5.52.
            m.m_dMark = 5.0 + a * 0.1 + k * 0.01;
            f.m_athletes[a].m_marks.Add(m);
        }
    RunList([&](CAthleteListDlg& d) {
        EXPECT_EQ(d.m_grid.GetRowCount(), 7);
        // Changed while the list is open, so the order built for six athletes stays while the
        // grid's next filling asks for eight.
        Flight().m_horizontal.m_nAthletesToFinal = 8;
        const KSize size = d.GetClientSize();
        KUi::Resize(d, size.cx + 40, size.cy + 60);  // the grid is filled again
        // The header and eight places make nine rows. Asserted, because the lines below read and
        // click rows 7 and 8.
        ASSERT_EQ(d.m_grid.GetRowCount(), 9);
        EXPECT_EQ(ToUtf8(d.m_grid.GetItemText(7, 2)), "");
        // Rows 7 and 8 are the two without an athlete. One click is on the name column and one on
        // the picture column, so both ways to open a window are tried.
        KUi::GridClick(d, IDC_LIST_GRID, 7, 2);
        KUi::GridClick(d, IDC_LIST_GRID, 8, 0);
        EXPECT_TRUE(opened.empty());
        // The final orders the list by the marks, numbered by row.
        const int first = AthleteRefAthlete(doc.m_orderList[0]);
        // The expected athlete is read from the order list, so the test does not depend on whether
        // the best or the weakest comes first.
        EXPECT_EQ(Column(d, 2)[0], ToUtf8(AthleteListName(Flight().m_athletes[first])));
        EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "", ""}));
        EXPECT_EQ(Caption(d), "Attempts: 4 / 6");
        EXPECT_TRUE(KUi::Visible(d, IDC_LIST_FINAL));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_LIST_FINAL), 1);
        // A row that has an athlete still opens, which shows that the two clicks before it failed
        // because of their rows and not because of the flight.
        KUi::GridClick(d, IDC_LIST_GRID, 1, 2);
    });
    ASSERT_EQ(opened.size(), 1u);
    // The athlete passed on comes from the order list. In a final, the row minus one would name
    // the wrong one whenever the order differs from the flight's.
    EXPECT_EQ(opened[0].athlete, AthleteRefAthlete(doc.m_orderList[0]));
}

// Without a first name the comma is left out as well. The short affiliation fits its last four
// characters: "Lakeside" becomes "side", and "LSU", with only three, stays whole.
TEST_F(AthleteListTest, NamesAndAffiliationsFollowTheSettings) {
    struct Case {
        bool lastFirst;
        bool fullAffiliation;
        const char* last;
        const char* first;
        const char* affiliation;
        const char* name;
        const char* shownAffiliation;
    } cases[] = {
        {true, true, "Smith", "Ann", "Lakeside", "Smith,Ann", "Lakeside"},
        {true, true, "Smith", "", "Lakeside", "Smith", "Lakeside"},
        {false, true, "Smith", "Ann", "Lakeside", "Ann Smith", "Lakeside"},
        {true, false, "Smith", "Ann", "Lakeside", "Smith,Ann", "side"},
        {true, false, "Smith", "Ann", "LSU", "Smith,Ann", "LSU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are written for every case, because a value left by the case before would
        // carry over.
        theRegistry->SetBool(u"\\General\\ShowNameLastFirst", c.lastFirst);
        theRegistry->SetBool(u"\\General\\ShowFullAffil", c.fullAffiliation);
        CAthlete a;
        a.m_strLastName = FromUtf8(c.last);
        a.m_strFirstName = FromUtf8(c.first);
        a.m_strAffiliation = FromUtf8(c.affiliation);
        // The two text functions are called directly on an athlete that belongs to no meet, so no
        // list has to run.
        EXPECT_EQ(ToUtf8(AthleteListName(a)), c.name);
        EXPECT_EQ(ToUtf8(AthleteListAffiliation(a)), c.shownAffiliation);
    }
}

// Where two rules fit, the case shows which wins: an athlete who is not checked in or has retired
// keeps that picture even while holding the up slot.
TEST_F(AthleteListTest, TheStatusPictureTakesTheFirstRuleThatApplies) {
    struct Case {
        const char* what;
        int status;
        int slot;  // the up slot that holds the athlete, -1 none
        int marks;
        int qualify;  // qualifying attempts; the final phase not started
        int picture;
    } cases[] = {
        {"not checked in, though up", StatusNotCheckedIn, UpSlotUp, 0, 0, StatusPictureNotCheckedIn},
        {"retired, though up", StatusRetired, UpSlotUp, 0, 0, StatusPictureRetired},
        {"up", StatusCheckedIn, UpSlotUp, 0, 0, StatusPictureUp},
        {"on deck", StatusCheckedIn, UpSlotOnDeck, 0, 0, StatusPictureOnDeck},
        {"in the hole", StatusCheckedIn, UpSlotInHole, 0, 0, StatusPictureInHole},
        {"suspended", StatusSuspended, -1, 0, 0, StatusPictureSuspended},
        {"finished", StatusFinished, -1, 0, 0, StatusPictureFinished},
        {"done with the qualifying attempts", StatusCheckedIn, -1, 3, 3, StatusPictureFinished},
        {"qualifying attempts left", StatusCheckedIn, -1, 2, 3, N},
        {"qualified", StatusQualified, -1, 0, 0, StatusPictureQualified},
        {"qualified by place", 5, -1, 0, 0, StatusPictureQualifiedByPlace},
        {"checked in", StatusCheckedIn, -1, 0, 0, N},
        {"checked in, no qualifying attempts", StatusCheckedIn, -1, 2, 0, N},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTSFlight f;
        f.m_athletes.SetSize(2);
        f.m_athletes[1].m_nStatus = c.status;
        // The marks are empty, as only their number counts here. Three marks of three qualifying
        // attempts give the finished picture, and two of three give none.
        f.m_athletes[1].m_marks.SetSize(c.marks);
        // With 0 qualifying attempts the comparison does not apply, so two marks do not make the
        // athlete finished.
        f.m_horizontal.m_nQualifyAttempts = c.qualify;
        // Every slot holds an athlete index, here 1, the athlete under test. Cases with -1 leave
        // the slots as a new flight has them.
        if (c.slot >= 0) f.m_upSlots[c.slot] = 1;
        EXPECT_EQ(AthleteStatusPictureFor(f, EventTypeLongJump, 1), c.picture);
    }
    CTSFlight alive;
    alive.m_athletes.SetSize(1);
    alive.m_athletes[0].m_nStatus = StatusAlive;
    // Alive is checked apart from the table because it needs a vertical event, while the cases
    // above all ask for a long jump.
    EXPECT_EQ(AthleteStatusPictureFor(alive, EventTypeHighJump, 0), StatusPictureAlive);
}

// Next Up on a screen: one second later the list opens the screen of the
// athlete now up, without a click; with nobody up nothing opens.
TEST_F(AthleteListTest, NextUpOpensTheNextAthletesScreenOneSecondLater) {
    struct Case {
        const char* what;
        int athletes, attempts;
        int queuedRow;  // -1: nobody is up after the first jump
    } cases[] = {
        {"the next athlete", 3, 3, 2},
        {"nobody left", 1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        LongJump(c.athletes, c.attempts);
        opened.clear();
        int screens = 0;
        onScreen = [&](KOpenRequest& r) {
            ++screens;
            // Only the first screen asks for Next Up. If the second did too, its closing would
            // queue a third and the checks after the wait would not hold.
            if (screens == 1) r.doc->m_bNextUpQueued = 1;
            return Jump(r);
        };
        RunList([&](CAthleteListDlg& d) {
            // The pause puts the click off the beat of the list's one-second timer. A delay
            // counted from the opening of the list would end after 700 more milliseconds, and the
            // check at 999 would catch it.
            clock.Advance(300);  // the official looks at the list a moment
            KUi::GridClick(d, IDC_LIST_GRID, 1, 2);
            ASSERT_EQ(opened.size(), 1u);
            // Row 2 is athlete index 1, next after the first jump. With one athlete and one
            // attempt that jump ends the flight, and the row is -1.
            EXPECT_EQ(doc.m_nQueuedRow, c.queuedRow);
            if (c.queuedRow < 0) {
                // With nobody to open, the request is dropped at once: no flag and no wait cursor
                // may remain.
                EXPECT_EQ(doc.m_bNextUpQueued, 0);
                EXPECT_EQ(GetWaitCursorDepth(), 0);
                clock.Advance(3000);
                EXPECT_EQ(opened.size(), 1u);
                return;
            }
            // The wait cursor stays on for the whole delay and has to be released when the screen
            // opens, so its depth is checked on both sides.
            EXPECT_EQ(GetWaitCursorDepth(), 1);
            // 999 milliseconds after the click a timer tick must still open nothing. One more
            // makes the full 1000, and the next tick opens the screen.
            clock.Advance(999);
            EXPECT_TRUE(KUi::Timer(d, IDT_ATHLETE_LIST));
            EXPECT_EQ(opened.size(), 1u);  // not yet
            clock.Advance(1);
            EXPECT_TRUE(KUi::Timer(d, IDT_ATHLETE_LIST));
            ASSERT_EQ(opened.size(), 2u);
            EXPECT_EQ(opened[1], (KOpened{KWindow::HorizontalData, 1, 0, -1}));
            EXPECT_EQ(doc.m_bNextUpQueued, 0);
            EXPECT_EQ(doc.m_nQueuedRow, -1);
            EXPECT_EQ(GetWaitCursorDepth(), 0);
            // The screen opened by the timer recorded a jump as well, so the list has moved on to
            // the third athlete.
            EXPECT_EQ(Flight().m_upSlots[UpSlotUp], 2);
            clock.Advance(5000);
            EXPECT_EQ(opened.size(), 2u);
        });
    }
}

TEST_F(AthleteListTest, AFilterChosenByRadioOrMenuShowsOnBoth) {
    CTSFlight& f = LongJump(4, 3);
    // The qualifying mark is what makes the Qualified choice visible in a long jump.
    f.m_bQualifyingMark = 1;
    // Brown as qualified and Dunn as not checked in both drop out of the active view, which leaves
    // Adams and Clark.
    f.m_athletes[1].m_nStatus = StatusQualified;
    f.m_athletes[3].m_nStatus = StatusNotCheckedIn;
    RunList([&](CAthleteListDlg& d) {
        ASSERT_TRUE(KUi::Visible(d, IDC_LIST_VIEW_QUALIFIED));
        struct Step {
            bool byMenu;
            int id;
            int filter;
            std::vector<std::string> names;
        } steps[] = {
            {false, IDC_LIST_VIEW_QUALIFIED, ViewQualified, {"Brown,Bea"}},
            {true, ID_LIST_VIEW_ACTIVE, ViewActive, {"Adams,Ann", "Clark,Cy"}},
            {true, ID_LIST_VIEW_QUALIFIED, ViewQualified, {"Brown,Bea"}},
            {false, IDC_LIST_VIEW_ALL, ViewAll, {"Adams,Ann", "Brown,Bea", "Clark,Cy", "Dunn,Di"}},
        };
        // Both arrays are indexed by filter value, since the loop below compares k with the
        // filter. Their order must therefore match the View constants.
        const int radios[4] = {IDC_LIST_VIEW_ALL, IDC_LIST_VIEW_ACTIVE, IDC_LIST_VIEW_ALIVE, IDC_LIST_VIEW_QUALIFIED};
        const int items[4] = {ID_LIST_VIEW_ALL, ID_LIST_VIEW_ACTIVE, ID_LIST_VIEW_ALIVE, ID_LIST_VIEW_QUALIFIED};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.id);
            EXPECT_TRUE(s.byMenu ? KUi::Menu(d, s.id) : KUi::Click(d, s.id));
            EXPECT_EQ(d.m_nViewFilter, s.filter);
            EXPECT_EQ(Column(d, 2), s.names);
            // Menu checks are brought up to date here before they are read, while the radio
            // buttons are read as the choice left them.
            d.UpdateAllMenus();
            for (int k = 0; k < 4; ++k) {
                // A long jump has no alive groups, so the state of that radio button is left out.
                // Its menu item is still compared, and must be disabled at the end.
                if (k != ViewAlive) {
                    EXPECT_EQ(d.IsDlgButtonChecked(radios[k]), k == s.filter ? 1 : 0) << k;
                }
                EXPECT_EQ(d.GetMenuItemCheck(items[k]), k == s.filter ? 1 : 0) << k;
            }
        }
        EXPECT_FALSE(d.IsMenuItemEnabled(ID_LIST_VIEW_ALIVE));
    });
}

// A vertical flight with alive groups: only the athlete up may enter
// marks; anyone else's screen opens for viewing.
TEST_F(AthleteListTest, WithAliveGroupsOnlyTheAthleteUpEntersMarks) {
    MeetBuilder b(doc);
    b.Event(7, "High Jump", EventTypeHighJump).Heights({1.80, 1.85});
    b.Jumper("1", "Lee", "Di", "North", {}).Jumper("2", "Moss", "Eva", "South", {}).Jumper("3", "Nash", "Flo", "", {});
    // A group size above zero is what brings in alive groups, here two of the three jumpers.
    b.CurrentFlight().m_vertical.m_nGroupSize = 2;
    RunList([&](CAthleteListDlg& d) {
        EXPECT_TRUE(KUi::Visible(d, IDC_LIST_VIEW_ALIVE));
        EXPECT_EQ(Caption(d), "Bar Height: 1.80");
        const int up = Flight().m_upSlots[UpSlotUp];
        ASSERT_GE(up, 0);
        KUi::GridClick(d, IDC_LIST_GRID, up + 1, 2);
        // Any athlete but the one up will do. No onScreen is set, so the first screen records
        // nothing and the same athlete is still up for the second click.
        const int other = up == 0 ? 1 : 0;
        KUi::GridClick(d, IDC_LIST_GRID, other + 1, 2);
        ASSERT_EQ(opened.size(), 2u);
        // The third value is the mode: 1 for the athlete up, who may enter marks, and 0 for the
        // other, whose screen is for viewing.
        EXPECT_EQ(opened[0], (KOpened{KWindow::VerticalData, up, 1, -1}));
        EXPECT_EQ(opened[1], (KOpened{KWindow::VerticalData, other, 0, -1}));
    });
    // Only the second click brings the alert, and it does not keep the screen from opening.
    EXPECT_EQ(messages, std::vector<std::string>{"\\Strings\\Alerts\\AthleteNotUp"});
}

// Results loaded after a screen: one transfer run per announced flight,
// however the server answers, and the list follows its flight.
TEST_F(AthleteListTest, LoadingResultsEndsAndFollowsTheFlight) {
    struct Case {
        const char* what;
        std::vector<int> announced;  // the flight each run brings (-1 none)
        int runs;
        int flights;      // in the round
        bool dropFlight;  // the load takes the list's flight away
        int result;
    } cases[] = {
        {"no more results", {-1}, 1, 1, false, 1},
        {"two flights, then none", {2, 3, -1}, 3, 3, false, 1},
        {"the same flight again and again", {2, 2, 2, 2, 2}, 2, 3, false, 1},
        {"ever later flights", {2, 3, 4, 5, 6, 7, 8}, 3, 2, false, 1},
        {"the flight is gone", {-1}, 1, 1, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        LongJump(3, 3);
        // The flights after the first have no athletes, as only their number in the round matters
        // to the loading.
        for (int f = 2; f <= c.flights; ++f) MeetBuilder(doc).Flight(f);
        theRegistry->SetInt(u"\\Database\\UpdateMode", 1);
        theRegistry->SetBool(u"\\Database\\LoadResults", true);
        std::vector<int> asked;
        KOpener previous = KOpeners::Replace(KWindow::Transfer, [&](KOpenRequest& r) {
            if (r.mode != TransferLoadResults) return IDOK;
            asked.push_back(r.value);
            const size_t run = asked.size() - 1;
            // The request's value carries the question in and the announced flight out. Past the
            // end of the table the answer is -1, no more results.
            r.value = run < c.announced.size() ? c.announced[run] : -1;
            // With its number changed to 9 the list's flight can no longer be found, and the list
            // ends with 2 instead of 1.
            if (c.dropFlight) r.doc->m_events[0].m_rounds[0].m_flights[0].m_nNumber = 9;
            return IDOK;
        });
        onScreen = [&](KOpenRequest& r) {
            r.doc->m_bLoadResultsPending = 1;
            return Jump(r);
        };
        const int result = RunList([&](CAthleteListDlg& d) { KUi::GridClick(d, IDC_LIST_GRID, 1, 2); });
        KOpeners::Replace(KWindow::Transfer, previous);
        // Repeating flight 2 stops after the second run, and flights that keep rising stop after
        // three runs in a round of two, so a server that never answers -1 cannot hold the list.
        EXPECT_EQ(int(asked.size()), c.runs);
        EXPECT_EQ(asked[0], 0);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(doc.m_bLoadResultsPending, 0);
    }
}

// Which send a screen's pending results start: this flight, or every
// flight of the round from the lowest-numbered one.
TEST_F(AthleteListTest, APendingSendGoesOutAsTheSettingsAndTheFlightSay) {
    struct Case {
        const char* what;
        int updateMode;
        bool allFlights;
        bool combinedFinal;  // the list is the round's combined final
        int mode;
        int flight;  // the index the transfer names
    } cases[] = {
        {"this flight", 1, false, false, TransferSendFlight, 1},
        {"every flight", 1, true, false, TransferSendAllFlights, 0},
        {"every flight asked, but no update mode", 0, true, false, TransferSendFlight, 1},
        {"the combined final, whatever the settings", 0, false, true, TransferSendAllFlights, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        MeetBuilder b(doc);
        b.Event(101, "Long Jump", EventTypeLongJump, 1, 1).Athlete("1", "Lee");
        // The combined final takes the place of flight 2, so the list runs at index 1 in every
        // case.
        b.Flight(c.combinedFinal ? FlightCombinedFinal : 2).Athlete("2", "Moss").Athlete("3", "Nash");
        CTSFlight& listed = b.CurrentFlight();
        listed.m_horizontal.m_nFinalAttempts = 3;
        listed.m_horizontal.m_bFinalPhase = 1;
        // A combined final finds its athletes through references. These two point at its own
        // athletes, Moss and Nash, at flight index 1.
        if (c.combinedFinal)
            for (int a = 0; a < 2; ++a) listed.m_orderList.Add(MakeAthleteRef(0, 0, 1, a));
        // The setting for all flights counts only together with update mode 1. With mode 0 the
        // same setting still sends just this flight.
        theRegistry->SetInt(u"\\Database\\UpdateMode", c.updateMode);
        theRegistry->SetBool(u"\\Database\\UpdateAllFlights", c.allFlights);
        std::vector<std::pair<int, int>> sends;
        KOpener previous = KOpeners::Replace(KWindow::Transfer, [&](KOpenRequest& r) {
            sends.push_back({r.mode, r.flight.flight});
            return IDOK;
        });
        onScreen = [&](KOpenRequest& r) {
            r.doc->m_bSendResultsPending = 1;
            return Jump(r);
        };
        RunList([&](CAthleteListDlg& d) { KUi::GridClick(d, IDC_LIST_GRID, 1, 2); }, KFlightRef(0, 0, 1));
        KOpeners::Replace(KWindow::Transfer, previous);
        // Comparing the whole list also proves that one pending send starts exactly one transfer.
        EXPECT_EQ(sends, (std::vector<std::pair<int, int>>{{c.mode, c.flight}}));
        EXPECT_EQ(doc.m_bSendResultsPending, 0);
    }
}

// A jump-off decided on the screen: the list tells the official, and the
// athletes finish with their places.
TEST_F(AthleteListTest, AJumpOffDecidedOnTheScreenIsToldAndPlaced) {
    MeetBuilder b(doc);
    b.Event(7, "High Jump", EventTypeHighJump).Heights({2.00});
    b.Jumper("1", "Lee", "Di", "North", {}).Jumper("2", "Moss", "Eva", "South", {});
    CTSFlight& f = b.CurrentFlight();
    f.m_nNumber = FlightJumpOffBase | 1;
    // The title and the places follow this field: the jump-off is for place 2, so the winner gets
    // 2 and the other athlete 3.
    f.m_nJumpOffPlace = 2;
    f.m_vertical.m_dInterval = 0.02;
    onScreen = [](KOpenRequest& r) {
        // Lee clears the height and Moss misses it, so one attempt each decides the jump-off.
        RecordHeightAttempt(*r.doc, r.flight, r.athlete, 0, 0, r.athlete == 0 ? AttemptMake : AttemptMiss);
        return IDOK;
    };
    RunList([&](CAthleteListDlg& d) {
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "Athletes - High Jump(Jump-Off 2)");
        // Who is up is read again each turn, since the first attempt passes the turn to the other
        // athlete.
        for (int turn = 0; turn < 2; ++turn) {
            const int up = Flight().m_upSlots[UpSlotUp];
            ASSERT_GE(up, 0) << turn;
            KUi::GridClick(d, IDC_LIST_GRID, up + 1, 2);
        }
        EXPECT_EQ(Pictures(d), (std::vector<int>{StatusPictureFinished, StatusPictureFinished}));
    });
    EXPECT_EQ(messages, std::vector<std::string>{"\\Strings\\Alerts\\JumpOffComplete"});
    EXPECT_EQ(Flight().m_athletes[0].m_nEventPlace, 2);
    EXPECT_EQ(Flight().m_athletes[1].m_nEventPlace, 3);
}

// The run with the close box has to come first: the Close tool writes the data file, and after
// that its absence could not be tested. Both ways out return 1.
TEST_F(AthleteListTest, CloseSavesTheMeetAndTheCloseBoxDoesNot) {
    LongJump();
    EXPECT_EQ(RunList([](CAthleteListDlg& d) { KUi::CloseBox(d); }), 1);
    EXPECT_FALSE(std::filesystem::exists(home.DataFile()));
    EXPECT_EQ(RunList([](CAthleteListDlg& d) { EXPECT_TRUE(KUi::Tool(d, ID_LIST_CLOSE)); }), 1);
    EXPECT_TRUE(std::filesystem::exists(home.DataFile()));
}

TEST_F(AthleteListTest, TheOpenerRunsTheListForTheRequestedFlight) {
    MeetBuilder(doc).Event(101, "Long Jump").Athlete("1", "Lee").Flight(2).Athlete("2", "Moss").Athlete("3", "Nash");
    doc.m_events[0].m_rounds[0].m_flights[1].m_horizontal.m_nFinalAttempts = 3;
    // The handler is queued before the opener is called, because Open returns only after the list
    // has closed. The cast to a reference throws if another dialog appears.
    KModal::Push([](CDialog& d) {
        auto& list = dynamic_cast<CAthleteListDlg&>(d);
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "Athletes - Long Jump(2)");
        // The header plus Moss and Nash. The first flight, with Lee alone, would give two rows.
        EXPECT_EQ(list.m_grid.GetRowCount(), 3);
        KUi::CloseBox(d);
    });
    // The request names the flight by index 1, while the title shows its number, 2.
    KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 1)};
    ASSERT_TRUE(KOpeners::IsProvided(KWindow::AthleteList));
    EXPECT_EQ(KOpeners::Open(KWindow::AthleteList, request), 1);
}

}  // namespace
