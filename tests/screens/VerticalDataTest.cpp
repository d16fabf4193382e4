// The vertical data-entry screen as the official uses it: what it shows
// when it opens, the athlete clock's length, Make, Miss, Pass and Clear on
// the grid with their refusals, the pass decision of each rulebook, the
// alive-group question with its undo and the end of the groups, the
// close with its update question, saving and backup.
#include <filesystem>

#include "foundation/Clock.h"
#include "resources/SmallWindowIds.h"
#include "screens/DistanceSelectorDlg.h"
#include "shell/WaitDlg.h"
#include "links/Plugins.h"
#include "resources/EntryToolsIds.h"
#include "screens/AthleteClock.h"
#include "tests/screens/VerticalFixture.h"

namespace {

// Drives the vertical data-entry dialog the way an official does and checks what it leaves behind.
// A test builds a meet, sets the rulebook or registry values it depends on, then calls Open with a
// callback that selects cells and presses buttons while the dialog runs. The callback has to end
// the dialog itself, since Enter and Escape do not. Grid rows are checked inside the callback;
// marks, status, messages and log lines mostly after Open returns. The alive-group tests use a
// second fixture that also fills a group first, and tests that loop over cases reset the recorded
// messages between them.
class VerticalData : public VerticalTest {};

TEST_F(VerticalData, OpensOnTheAthletesNextAttemptAndClosesWithSaveAndBackup) {
    Meet().Jumper("3", "Lee", "Di", "North", {"O", "XO"}).Jumper("4", "Kim", "Ed", "", {});
    // Affects the window title: with it off, last name Lee and first name Di read "Di,Lee".
    theRegistry->SetBool(u"\\General\\ShowNameLastFirst", false);
    const int result = Open(0, [&](CVerticalDataDlg& d) {
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "High Jump - Di,Lee");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_VERTICAL_ATHLETE)), "#3,North");
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"1.80|O||", "1.85|X|O|", "1.90|||"}));
        EXPECT_EQ(ToUtf8(d.m_grid.GetItemText(0, 0)), "Bar Height");
        // The pair is row and column, and row 0 holds the headings. With 1.80 and 1.85 cleared,
        // the next attempt is the first one at 1.90, which is row 3, column 1.
        EXPECT_EQ(Selected(d), (std::pair<int, int>{3, 1}));
        EXPECT_EQ(d.m_grid.GetItemData(3, 0), 2u);
        EXPECT_EQ(d.m_grid.GetItemData(3, 1), kEmptyAttemptCell);
        EXPECT_EQ(d.m_grid.GetItemData(2, 2), 1u);
        // Two athletes competing in a high jump: 90 seconds.
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_VERTICAL_CLOCK)), "01:30");
        EXPECT_TRUE(d.IsTimerActive(IDT_ATHLETE_CLOCK));
        EXPECT_FALSE(KUi::Visible(d, IDC_VERTICAL_DEPTH));
        EXPECT_TRUE(KUi::Visible(d, IDC_VERTICAL_PASS));
        EXPECT_EQ(ToUtf8(d.GetMenuPopupText(3)), "Scoreboard");
        EXPECT_EQ(ToUtf8(d.GetMenuItemText(ID_NEXT_UP_ATHLETE)), "Next up athlete\tAlt+N");
        EXPECT_TRUE(d.UpdateCommand(ID_CONVERT_MARK));
        EXPECT_FALSE(d.UpdateCommand(ID_LASER_MEASURE));
        EXPECT_FALSE(d.UpdateCommand(ID_SEND_MARK_TO_SCOREBOARD));  // no scoreboard plug-in
        EXPECT_EQ(ToUtf8(d.ToolTipFor(ID_CLOSE_DATA)), "Return to athlete list");
        // Neither Enter nor Escape closes it.
        KUi::Key(d, VK_RETURN);
        KUi::Key(d, VK_ESCAPE);
        EXPECT_TRUE(d.IsModalRunning());
        Close(d);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(std::filesystem::exists(home.DataFile()));
    EXPECT_TRUE(std::filesystem::exists(home.Backups() / "Tarsion_001.dat"));
    // The running flag lives outside the dialog, so closing has to reset it.
    EXPECT_FALSE(AthleteTimerRunning[ClockVertical]);
}

// The limit depends on the event and on how many athletes are still in. In the high jump one
// athlete gets 180 seconds, three get 90 and four get 60; in the pole vault one gets 300, two get
// 120 and five get 60.
TEST_F(VerticalData, TrialTimeFollowsTheAthletesStillCompeting) {
    struct Case {
        uint32_t type;
        int competing;
        const char* shown;
    } cases[] = {
        {EventTypeHighJump, 1, "03:00"}, {EventTypePoleVault, 1, "05:00"}, {EventTypeHighJump, 3, "01:30"},
        {EventTypePoleVault, 2, "02:00"}, {EventTypeHighJump, 4, "01:00"}, {EventTypePoleVault, 5, "01:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.competing);
        MeetBuilder b = Meet(c.type);
        for (int i = 0; i < c.competing; ++i) b.Jumper("1", "A", "B", "", {});
        // This athlete is out and must not count. If he did, the case with one high jumper would
        // show 01:30 instead of 03:00.
        b.Jumper("9", "Gone", "G", "", {"XXX"}, StatusFinished);
        Open(0, [&](CVerticalDataDlg& d) {
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_VERTICAL_CLOCK)), c.shown);
            EXPECT_EQ(KUi::Visible(d, IDC_VERTICAL_DEPTH), c.type == EventTypePoleVault);
            Close(d);
        });
    }
    // With nobody competing the shortest limit applies. The function answers in seconds, while the
    // clock shows minutes and seconds.
    EXPECT_EQ(VerticalTrialTime(EventTypeHighJump, 0), 60);
}

TEST_F(VerticalData, MakeMissAndPassWriteTheAthletesMarksAndTheLog) {
    Meet().Jumper("3", "Lee", "Di", "North", {});
    Open(0, [&](CVerticalDataDlg& d) {
        // No cell is chosen first, because the dialog opens with the next attempt selected.
        Press(d, IDC_VERTICAL_MISS);  // 1.80 attempt 1
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"1.80|X||"}));
        Cell(d, 1, 2);
        Press(d, IDC_VERTICAL_MAKE);
        // A make closes the height, so the row of the next bar height appears at once.
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"1.80|X|O|", "1.85|||"}));
        Cell(d, 2, 1);
        Press(d, IDC_VERTICAL_PASS);  // the whole height under World Athletics
        // A pass on the first attempt fills all three cells here, which also closes the height and
        // brings up 1.90.
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"1.80|X|O|", "1.85|-|-|-", "1.90|||"}));
        Cell(d, 3, 1);
        Press(d, IDC_VERTICAL_MISS);
        Cell(d, 3, 2);
        Press(d, IDC_VERTICAL_MISS);
        Cell(d, 3, 3);
        Press(d, IDC_VERTICAL_MISS);
        // Three misses in a row end the competition, so no row follows 1.90.
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"1.80|X|O|", "1.85|-|-|-", "1.90|X|X|X"}));
        Close(d);
    });
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"XO", "---", "XXX"}));
    EXPECT_EQ(At(0).m_nStatus, StatusFinished);
    EXPECT_EQ(doc.m_bRebuildOrder, 1);
    EXPECT_EQ(m_messages, (std::vector<std::string>{"\\Strings\\Prompts\\RulePassHeight"}));
    // The passed height gives three log lines, one for each attempt, and the log writes P where
    // the grid shows a dash.
    EXPECT_EQ(AttemptLines(), (std::vector<std::string>{
                                  "Height 7 1 1 High Jump | Di Lee | 1 | 1.80 | X",
                                  "Height 7 1 1 High Jump | Di Lee | 2 | 1.80 | O",
                                  "Height 7 1 1 High Jump | Di Lee | 1 | 1.85 | P",
                                  "Height 7 1 1 High Jump | Di Lee | 2 | 1.85 | P",
                                  "Height 7 1 1 High Jump | Di Lee | 3 | 1.85 | P",
                                  "Height 7 1 1 High Jump | Di Lee | 1 | 1.90 | X",
                                  "Height 7 1 1 High Jump | Di Lee | 2 | 1.90 | X",
                                  "Height 7 1 1 High Jump | Di Lee | 3 | 1.90 | X",
                              }));
}

// Entries the screen takes nothing from: the athlete's marks, the grid's
// rows and the log stay as they were.
TEST_F(VerticalData, RefusedEntriesChangeNothing) {
    // In each case rowsAfter is also what the grid shows on opening, as the press must not alter
    // it. An open height after the marks has its own empty row, so "XO" gives two rows and "XXX"
    // gives one. In a jump-off a single miss is enough to bring up the next height.
    struct Case {
        const char* what;
        std::vector<const char*> marks;
        bool jumpOff;
        int row, col, button;
        std::vector<std::string> rowsAfter;
    } cases[] = {
        {"attempt 2 before attempt 1", {}, false, 1, 2, IDC_VERTICAL_MAKE, {"1.80|||"}},
        {"a make where the height is cleared", {"XO"}, false, 1, 3, IDC_VERTICAL_MAKE, {"1.80|X|O|", "1.85|||"}},
        {"an eliminated athlete", {"XXX"}, false, 1, 3, IDC_VERTICAL_MISS, {"1.80|X|X|X"}},
        {"a miss after the make at the height", {"O"}, false, 1, 2, IDC_VERTICAL_MISS, {"1.80|O||", "1.85|||"}},
        {"the height column", {}, false, 1, 0, IDC_VERTICAL_MISS, {"1.80|||"}},
        {"a second attempt in a jump-off", {"X"}, true, 1, 2, IDC_VERTICAL_MAKE, {"1.80|X||", "1.85|||"}},
        {"a third attempt in a jump-off", {"XX"}, true, 1, 3, IDC_VERTICAL_MISS,
         {"1.80|X|X|", "1.85|||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeetBuilder b = Meet();
        if (c.jumpOff) {
            // The jump-off is a second flight of the same round, so ref has to move to flight
            // index 1 for At and Open to reach its athlete.
            b.Flight(FlightJumpOffBase).Heights({1.80, 1.85, 1.90});
            ref = KFlightRef(0, 0, 1);
        } else {
            // Set again for each case, because ref keeps its value from the case before.
            ref = KFlightRef(0, 0, 0);
        }
        MeetBuilder(doc).Jumper("3", "Lee", "Di", "", std::initializer_list<const char*>{});
        // The marks of a case are known only at run time, so they are written into the record
        // directly. "XO" becomes a miss in slot 0 and a make in slot 1. Any letter but O counts as
        // a miss, so passes cannot be given this way.
        for (const char* m : c.marks) {
            CMark mark;
            for (int s = 0; m[s]; ++s) mark.m_nAttempts[s] = m[s] == 'O' ? AttemptMake : AttemptMiss;
            At(0).m_marks.Add(mark);
        }
        // Marks written directly do not go through the screen, which would have set this status
        // after the third miss.
        if (At(0).HasThreeMissesInRow()) At(0).m_nStatus = StatusFinished;
        // A full copy, so that a change to any compared part of the record is noticed and not just
        // one to the marks.
        const CAthlete before = At(0);
        app.m_log.clear();
        Open(0, [&](CVerticalDataDlg& d) {
            Cell(d, c.row, c.col);
            Press(d, c.button);
            EXPECT_EQ(Rows(d), c.rowsAfter);
            Close(d);
        });
        EXPECT_TRUE(At(0).SameRecord(before));
        EXPECT_TRUE(AttemptLines().empty());
    }
}

// A make on an earlier height, over the passes there, must not add a row
// that names that height again: the next entry would overwrite it and
// leave a stray mark behind.
TEST_F(VerticalData, AMakeOnAnEarlierHeightAddsNoRow) {
    // Under this rulebook a single pass can be replaced on its own.
    Rulebook(RulebookNCAA);
    Meet(EventTypeHighJump, {1.80, 1.85, 1.90, 1.95}).Jumper("3", "Lee", "Di", "", {"---", "O", "X"});
    Open(0, [&](CVerticalDataDlg& d) {
        Cell(d, 1, 1);
        Press(d, IDC_VERTICAL_MAKE);  // overwrites the pass
        // Just the first pass becomes a make and the other two stay. The row for 1.85 is already
        // there, so the grid keeps its three rows.
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"1.80|O|-|-", "1.85|O||", "1.90|X||"}));
        Cell(d, 3, 2);
        Press(d, IDC_VERTICAL_MAKE);
        Close(d);
    });
    // Three marks for three heights: a doubled row would have shown up here as a fourth mark or a
    // wrong one.
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"O--", "O", "XO"}));
}

TEST_F(VerticalData, TheLastBarHeightGetsNoFollowingRow) {
    Meet(EventTypeHighJump, {1.80, 1.85}).Jumper("3", "Lee", "Di", "", {"O"});
    Open(0, [&](CVerticalDataDlg& d) {
        Press(d, IDC_VERTICAL_MAKE);  // 1.85, the last height
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"1.80|O||", "1.85|O||"}));
        // The heading row and the two heights.
        EXPECT_EQ(d.m_grid.GetRowCount(), 3);
        Close(d);
    });
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"O", "O"}));
    EXPECT_EQ(m_messages, (std::vector<std::string>{"\\Strings\\Alerts\\EndOfBarHeights"}));
}

TEST_F(VerticalData, ClearTakesOnlyTheLastAttempt) {
    // Under USATF and World Athletics the passes at a height go together, with a message: "X--"
    // becomes "X" and "---" becomes empty. Under NCAA they go one at a time, so "X--" becomes
    // "X-". In the case "XX" with column 1 the chosen cell is not the last attempt, so nothing is
    // cleared.
    struct Case {
        int rulebook;
        const char* marks;  // of the last height
        int col;
        const char* message;  // empty: none
        const char* after;
    } cases[] = {
        {RulebookUSATF, "X--", 3, "Alerts\\RuleClearPass", "X"},
        {RulebookWorldAthletics, "---", 3, "Alerts\\RuleClearPass", ""},
        {RulebookNCAA, "X--", 3, "", "X-"},
        {RulebookNCAA, "XX", 1, "Alerts\\DeleteLastMark", "XX"},
        {RulebookNCAA, "XO", 2, "", "X"},
        {RulebookNCAA, "O", 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marks) + " col " + std::to_string(c.col));
        Rulebook(c.rulebook);
        m_messages.clear();
        Meet().Jumper("3", "Lee", "Di", "", {"O", c.marks});
        Open(0, [&](CVerticalDataDlg& d) {
            Cell(d, 2, c.col);
            Press(d, IDC_VERTICAL_CLEAR);
            Close(d);
        });
        const std::vector<std::string> marks = Marks(0);
        ASSERT_FALSE(marks.empty());
        // Clearing the sole attempt at a height may drop its mark or leave an empty one. Both are
        // accepted as an empty text.
        EXPECT_EQ(marks.size() == 2 ? marks[1] : std::string(), c.after);
        EXPECT_EQ(m_messages, *c.message ? std::vector<std::string>{std::string("\\Strings\\") + c.message}
                                         : std::vector<std::string>{});
    }
    // An earlier height cannot be cleared.
    m_messages.clear();
    // The make at 1.80 is the last attempt of its height but not of the athlete, who has gone on
    // to 1.85.
    Meet().Jumper("3", "Lee", "Di", "", {"O", "X"});
    Open(0, [&](CVerticalDataDlg& d) {
        Cell(d, 1, 1);
        Press(d, IDC_VERTICAL_CLEAR);
        Close(d);
    });
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"O", "X"}));
    EXPECT_EQ(m_messages, (std::vector<std::string>{"\\Strings\\Alerts\\DeleteLastMark"}));
}

TEST_F(VerticalData, ClearingTheThirdMissBringsTheAthleteBack) {
    // The status is given with the marks, because the builder's athlete has not been through the
    // screen that would set it.
    Meet().Jumper("3", "Lee", "Di", "", {"O", "XXX"}, StatusFinished);
    Open(0, [&](CVerticalDataDlg& d) {
        Cell(d, 2, 3);
        Press(d, IDC_VERTICAL_CLEAR);
        // The selection stays on the cleared cell, so the make that follows replaces the third
        // miss and gives "XXO".
        EXPECT_EQ(Selected(d), (std::pair<int, int>{2, 3}));
        Press(d, IDC_VERTICAL_MAKE);
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"1.80|O||", "1.85|X|X|O", "1.90|||"}));
        Close(d);
    });
    EXPECT_EQ(At(0).m_nStatus, StatusCheckedIn);
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"O", "XXO"}));
}

TEST_F(VerticalData, ClearingTheQualifyingMakeTakesTheQualificationBack) {
    MeetBuilder b = Meet();
    b.Jumper("3", "Lee", "Di", "", {"O", "O"}, StatusQualified);
    Flight().m_bQualifyingMark = 1;
    // The bar equals the height of the second make. With that make gone the athlete has cleared
    // 1.80 only, which is below the qualifying mark.
    Flight().m_qualifyingMark.m_dMark = 1.85;
    Open(0, [&](CVerticalDataDlg& d) {
        Cell(d, 2, 1);
        Press(d, IDC_VERTICAL_CLEAR);
        Close(d);
    });
    EXPECT_EQ(At(0).m_nStatus, StatusCheckedIn);
}

// Pass on each attempt column under each rulebook, with the prompt's
// answer where it asks.
TEST_F(VerticalData, PassFollowsTheRulebook) {
    // Under USATF and World Athletics a pass on attempt 1 or 2 takes the rest of the height and
    // says so. NCAA and high school rules ask instead: after "X", Attempt gives "X-" and Height
    // gives "X--". On attempt 3 just one attempt is left, so there is nothing to ask or announce.
    struct Case {
        int rulebook;
        int col;
        int answer;  // the prompt's button, or 0 for Escape; unused when it does not ask
        bool prompt;
        const char* message;
        const char* after;
    } cases[] = {
        {RulebookUSATF, 1, 0, false, "Prompts\\RulePassHeight", "---"},
        {RulebookWorldAthletics, 2, 0, false, "Prompts\\RulePassHeight", "X--"},
        {RulebookUSATF, 3, 0, false, "", "XX-"},
        {RulebookNCAA, 2, IDC_PASS_ATTEMPT, true, "", "X-"},
        {RulebookNCAA, 2, IDC_PASS_HEIGHT, true, "", "X--"},
        {RulebookNCAA, 2, 0, true, "", "X--"},
        {RulebookHighSchool, 1, IDC_PASS_ATTEMPT, true, "", "-"},
        {RulebookHighSchool, 3, 0, false, "", "XX-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rulebook) + " col " + std::to_string(c.col) + " " + std::to_string(c.answer));
        Rulebook(c.rulebook);
        m_messages.clear();
        m_types.clear();
        // The attempts before the chosen column must be filled, or the pass would be refused as
        // out of order.
        const char* before = c.col == 1 ? "" : c.col == 2 ? "X" : "XX";
        Meet().Jumper("3", "Lee", "Di", "", {"O", before});
        // The empty text still adds a mark for the second height. It is removed so that the
        // athlete has not begun that height, as in a real opening on attempt 1.
        if (!*before) At(0).m_marks.RemoveAt(1);
        bool asked = false;
        Open(0, [&](CVerticalDataDlg& d) {
            // The answer is queued before the press, because the prompt runs inside the press and
            // the press returns only once the prompt is closed.
            if (c.prompt)
                ThenAsUser([&](CDialog& p) {
                    asked = true;
                    EXPECT_EQ(p.GetTemplateId(), IDD_VERTICAL_PASS_PROMPT);
                    EXPECT_EQ(ToUtf8(KUi::Text(p, IDC_PASS_ATTEMPT)), "Attempt");
                    EXPECT_EQ(ToUtf8(KUi::Text(p, IDC_PASS_HEIGHT)), "Height");
                    // Escape has the same result as the Height button: the rest of the height is
                    // passed.
                    if (c.answer)
                        KUi::Click(p, c.answer);
                    else
                        KUi::Key(p, VK_ESCAPE);
                });
            Cell(d, 2, c.col);
            Press(d, IDC_VERTICAL_PASS);
            Close(d);
        });
        EXPECT_EQ(asked, c.prompt);
        EXPECT_EQ(Marks(0).at(1), c.after);
        if (*c.message) {
            EXPECT_EQ(m_messages, (std::vector<std::string>{std::string("\\Strings\\") + c.message}));
            EXPECT_EQ(m_types.at(0), unsigned(MB_OK));
        } else {
            EXPECT_EQ(m_messages, (std::vector<std::string>{}));
        }
    }
}

TEST_F(VerticalData, NoShowAndViewOnlyOpenings) {
    Meet(EventTypePoleVault).Jumper("3", "Lee", "Di", "", {}, StatusNotCheckedIn).Jumper("4", "Kim", "Ed", "", {"O"});
    Open(0, [&](CVerticalDataDlg& d) {
        // An athlete who has not checked in gets one row that reads DNS in place of the heights,
        // with no entry buttons and no clock.
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"DNS|||"}));
        for (int id : {IDC_VERTICAL_MAKE, IDC_VERTICAL_MISS, IDC_VERTICAL_PASS, IDC_VERTICAL_CLEAR, IDC_VERTICAL_CLOCK,
                       IDC_VERTICAL_DEPTH})
            EXPECT_FALSE(KUi::Visible(d, id)) << id;
        EXPECT_FALSE(d.IsTimerActive(IDT_ATHLETE_CLOCK));
        EXPECT_EQ(d.m_bSendMarkAllowed, 1);
        Close(d);
    });
    // The 0 in the last argument opens the screen for viewing. The clock still runs, but no cell
    // is selected, the entry buttons are hidden and marks may not be sent.
    Open(
        1,
        [&](CVerticalDataDlg& d) {
            for (int id : {IDC_VERTICAL_MAKE, IDC_VERTICAL_MISS, IDC_VERTICAL_PASS, IDC_VERTICAL_CLEAR})
                EXPECT_FALSE(KUi::Visible(d, id)) << id;
            EXPECT_TRUE(d.IsTimerActive(IDT_ATHLETE_CLOCK));
            EXPECT_EQ(Selected(d), (std::pair<int, int>{-1, -1}));
            EXPECT_EQ(d.m_bSendMarkAllowed, 0);
            Close(d);
        },
        0);
    EXPECT_EQ(Marks(1), (std::vector<std::string>{"O"}));
}

TEST_F(VerticalData, ConvertShowsEnglishHeightsAndLogsWhatItShows) {
    Meet(EventTypeHighJump, {1.80, 1.83}).Jumper("3", "Lee", "Di", "", {"O"});
    Open(0, [&](CVerticalDataDlg& d) {
        // Kept from before the conversion, to compare with after the display is switched back.
        const std::string metric = Rows(d).at(1);
        EXPECT_TRUE(KUi::Tool(d, ID_CONVERT_MARK));
        EXPECT_EQ(doc.m_nDisplaySystem, MeasureEnglish);
        EXPECT_NE(Rows(d).at(0), "1.80|O||");
        EXPECT_EQ(Rows(d).at(0).find("'") != std::string::npos, true);
        Press(d, IDC_VERTICAL_MAKE);
        EXPECT_TRUE(KUi::Tool(d, ID_CONVERT_MARK));
        // Four characters cover the height, such as "1.83". The rest of the row has changed, since
        // a make was entered in between.
        EXPECT_EQ(Rows(d).at(1).substr(0, 4), metric.substr(0, 4));
        Close(d);
    });
    // The make was entered while English heights were shown, so 1.83 is logged as 6'00". The make
    // at 1.80 came from the builder and has no line.
    EXPECT_EQ(AttemptLines(), (std::vector<std::string>{"Height 7 1 1 High Jump | Di Lee | 1 | 6'00\" | O"}));
}

TEST_F(VerticalData, JumpOffFlightsTakeOneAttemptAHeight) {
    MeetBuilder b = Meet();
    // The second height is lower than the first: the rows follow the order of the list and not the
    // size of the heights.
    b.Flight(FlightJumpOffBase).Heights({1.90, 1.88}).Jumper("3", "Lee", "Di", "", {});
    ref = KFlightRef(0, 0, 1);
    Open(0, [&](CVerticalDataDlg& d) {
        EXPECT_FALSE(KUi::Visible(d, IDC_VERTICAL_PASS));
        // The grey background marks the second attempt column as closed in a jump-off.
        EXPECT_EQ(d.m_grid.GetItemBkColour(1, 2), RGB(200, 200, 200));
        Press(d, IDC_VERTICAL_MISS);
        // One miss ends the height here, so the next row comes up without two more attempts.
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"1.90|X||", "1.88|||"}));
        Cell(d, 2, 1);
        Press(d, IDC_VERTICAL_MAKE);
        Close(d);
    });
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"X", "O"}));
    EXPECT_EQ(At(0).m_nStatus, StatusCheckedIn);
    // The make at the last height does not raise the end-of-heights message that an ordinary
    // flight gives.
    EXPECT_EQ(m_messages, (std::vector<std::string>{}));
}

// ---------------------------------------------------------------- alive groups

class VerticalAlive : public VerticalTest {
protected:
    // Four high jumpers in groups of three under NCAA, the group filled.
    void Group(int competing = 4, int size = 3, bool stopFlag = false) {
        Rulebook(RulebookNCAA);
        MeetBuilder b = Meet();
        for (int i = 0; i < competing; ++i) b.Jumper("1", "A", "B", "", {});
        // Size and stop flag have to be set before the list opens, because the list fills the
        // group from them.
        Flight().m_vertical.m_nGroupSize = size;
        Flight().m_vertical.m_bStopGroups = stopFlag ? 1 : 0;
        ListOpens();
    }
};

TEST_F(VerticalAlive, OneEntryAnOpeningAndTheGroupQuestionTakenBack) {
    Group();
    const int up = Up();
    ASSERT_EQ(up, 0);
    EXPECT_EQ(At(0).m_nStatus, StatusAlive);
    // The refusal stays in force until m_answers is cleared, so each time the question comes up
    // the entry is taken back.
    Refuse("Alerts\\AliveGroupChange");
    // Cleared after the group was filled, so that the check further down shows what the entry
    // itself sets.
    doc.m_bAliveGroupChange = doc.m_bRecomputeUp = 0;
    Open(up, [&](CVerticalDataDlg& d) {
        Press(d, IDC_VERTICAL_MAKE);
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"1.80|||"}));
        // Taking the entry back also resets this flag. If it stayed set, the miss that follows
        // would be turned away by the rule of one entry per opening.
        EXPECT_EQ(d.m_bMarkEntered, 0);
        Press(d, IDC_VERTICAL_MISS);  // taken back: another entry is allowed
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"1.80|X||"}));
        // This one is turned away, as the miss before it stands. It adds neither a mark nor a log
        // line.
        Press(d, IDC_VERTICAL_MISS);
        Close(d);
    });
    EXPECT_EQ(m_messages,
              (std::vector<std::string>{"\\Strings\\Alerts\\AliveGroupChange", "\\Strings\\Alerts\\AliveOneMark"}));
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"X"}));
    EXPECT_EQ(At(0).m_nStatus, StatusAlive);
    EXPECT_EQ(AttemptLines().size(), 2u);  // the line of the taken-back make stays
    EXPECT_EQ(doc.m_bAliveGroupChange, 1);

    // A Clear opens the way for another entry in the same opening; a
    // refused Clear does not.
    m_messages.clear();
    // Without the stored refusal the group question no longer takes the entry back, so the make at
    // the end of this opening stands.
    m_answers.clear();
    Open(up, [&](CVerticalDataDlg& d) {
        // The first opening left "X". This makes it "XX", the accepted Clear brings it back to
        // "X", and the make gives "XO".
        Press(d, IDC_VERTICAL_MISS);  // the second miss
        Cell(d, 1, 1);
        Press(d, IDC_VERTICAL_CLEAR);  // refused: not the last attempt
        Cell(d, 1, 3);
        Press(d, IDC_VERTICAL_MISS);  // still one entry only
        Cell(d, 1, 2);
        Press(d, IDC_VERTICAL_CLEAR);
        Press(d, IDC_VERTICAL_MAKE);
        Close(d);
    });
    EXPECT_EQ(m_messages, (std::vector<std::string>{"\\Strings\\Alerts\\DeleteLastMark",
                                                    "\\Strings\\Alerts\\AliveOneMark",
                                                    "\\Strings\\Alerts\\AliveGroupChange"}));
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"XO"}));
}

TEST_F(VerticalAlive, TakingBackTheThirdMissOrAQualifyingMakeRestoresTheAthlete) {
    Group();
    // Two misses are written directly, so the next miss is the third and would end the athlete's
    // competition.
    At(0).m_marks.Add(CMark());
    At(0).m_marks[0].m_nAttempts[0] = At(0).m_marks[0].m_nAttempts[1] = AttemptMiss;
    Refuse("Alerts\\AliveGroupChange");
    Open(0, [&](CVerticalDataDlg& d) {
        Press(d, IDC_VERTICAL_MISS);
        Close(d);
    });
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"XX"}));
    // The undo has to restore the status as well as the mark. Otherwise the athlete would stay out
    // with only two misses.
    EXPECT_EQ(At(0).m_nStatus, StatusAlive);

    // The bar is now a qualifying height, so a make on the third attempt would qualify the
    // athlete. The refusal is still in force and undoes that too.
    Flight().m_bQualifyingMark = 1;
    Flight().m_qualifyingMark.m_dMark = 1.80;
    Open(0, [&](CVerticalDataDlg& d) {
        Press(d, IDC_VERTICAL_MAKE);
        Close(d);
    });
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"XX"}));
    EXPECT_EQ(At(0).m_nStatus, StatusAlive);
}

// A make at the qualifying height ends the athlete's competition: when the
// list moves the group on, the qualified athlete leaves it and is never
// called again.
TEST_F(VerticalAlive, AQualifiedMemberLeavesTheGroupForGood) {
    Group(5);
    Flight().m_bQualifyingMark = 1;
    Flight().m_qualifyingMark.m_dMark = 1.80;
    ASSERT_EQ(Up(), 0);
    Open(0, [&](CVerticalDataDlg& d) {
        Press(d, IDC_VERTICAL_MAKE);
        Close(d);
    });
    EXPECT_EQ(At(0).m_nStatus, StatusQualified);
    // The group moves on when the list refreshes after the entry, not inside the entry screen. The
    // status must come through this step unchanged.
    ListRefresh(0);
    EXPECT_EQ(At(0).m_nStatus, StatusQualified);
    EXPECT_NE(Up(), 0);
    // The other four athletes can miss three times each at the first height, so twelve turns are
    // enough, and the bound stops a list that keeps calling someone. A negative Up means nobody is
    // left to call.
    for (int turn = 0; turn < 12 && Up() >= 0; ++turn) {
        const int up = Up();
        ASSERT_NE(up, 0);
        Open(up, [&](CVerticalDataDlg& d) {
            Press(d, IDC_VERTICAL_MISS);
            Close(d);
        });
        ListRefresh(up);
    }
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"O"}));
}

TEST_F(VerticalAlive, GroupsEndWhenFewAreLeft) {
    // With the stop flag set, the limit follows the rulebook: under NCAA groups of three end at 9
    // athletes but not at 10, under USATF at 12 but not at 13. Without the flag, NCAA groups end
    // when those competing fit in one group: 4 with size 4, but not 5.
    struct Case {
        int rulebook;
        bool stopFlag;
        int size, competing;
        bool ends;
    } cases[] = {
        {RulebookNCAA, true, 3, 9, true},      {RulebookNCAA, true, 3, 10, false},
        {RulebookUSATF, true, 3, 12, true},    {RulebookUSATF, true, 3, 13, false},
        {RulebookWorldAthletics, true, 4, 4, true}, {RulebookHighSchool, true, 4, 5, false},
        {RulebookNCAA, false, 4, 4, true},     {RulebookNCAA, false, 4, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rulebook) + " " + std::to_string(c.competing));
        Group(c.competing, c.size, c.stopFlag);
        // Has to come after Group, which sets the NCAA rulebook itself.
        Rulebook(c.rulebook);
        m_messages.clear();
        Open(Up(), [&](CVerticalDataDlg& d) {
            Press(d, IDC_VERTICAL_MAKE);
            Close(d);
        });
        EXPECT_EQ(Count("Alerts\\EndOfAliveGroups"), c.ends ? 1 : 0);
        EXPECT_EQ(Flight().m_vertical.m_nGroupSize == AliveGroupsOff, c.ends);
        if (c.ends) {
            // When groups end, the list of members is emptied and the athletes return from alive
            // to checked in, so the ordinary order can take over.
            EXPECT_EQ(Flight().m_vertical.m_pHead, nullptr);
            for (int i = 0; i < c.competing; ++i) EXPECT_EQ(At(i).m_nStatus, StatusCheckedIn) << i;
        }
    }
}

// ---------------------------------------------------------------- closing

TEST_F(VerticalData, TheUpdateQuestionWaitsForTheAthletesStillCompeting) {
    // With this mode the update depends on a question when the screen closes.
    theRegistry->SetInt(u"\\Database\\UpdateMode", 2);
    // The athlete on screen clears the last height and is done, so the other one decides. Retired,
    // qualified and finished count as done; checked in and suspended do not, and then the question
    // waits.
    struct Case {
        const char* what;
        int otherStatus;
        std::vector<const char*> otherMarks;
        bool asked;
    } cases[] = {
        {"one still jumping", StatusCheckedIn, {"O"}, false},
        {"one retired early", StatusRetired, {"O"}, true},
        {"one qualified early", StatusQualified, {"O"}, true},
        {"one suspended", StatusSuspended, {"O"}, false},
        {"one out at the first height", StatusFinished, {"XXX"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        // Both flags belong to the document and would carry over from the case before.
        doc.m_bSendResultsPending = doc.m_bLoadResultsPending = 0;
        Meet(EventTypeHighJump, {1.80, 1.85}).Jumper("3", "Lee", "Di", "", {"O"});
        // Adds to the meet just built, whereas another call of Meet would start a new one.
        MeetBuilder(doc).Jumper("4", "Kim", "Ed", "", {}, c.otherStatus);
        for (const char* m : c.otherMarks) {
            CMark mark;
            for (int s = 0; m[s]; ++s) mark.m_nAttempts[s] = m[s] == 'O' ? AttemptMake : AttemptMiss;
            At(1).m_marks.Add(mark);
        }
        Open(0, [&](CVerticalDataDlg& d) {
            Press(d, IDC_VERTICAL_MAKE);  // 1.85, the last height
            Close(d);
        });
        EXPECT_EQ(Count("Info\\PromptForUpdate"), c.asked ? 1 : 0);
        EXPECT_EQ(doc.m_bSendResultsPending, c.asked ? 1 : 0);
        EXPECT_EQ(doc.m_bLoadResultsPending, c.asked ? 1 : 0);
    }
}

TEST_F(VerticalData, NextUpQueuesTheNextAthlete) {
    Meet().Jumper("3", "Lee", "Di", "", {});
    theRegistry->SetInt(u"\\Database\\UpdateMode", 1);
    // The shortcut closes the screen by itself with IDOK, so this callback has no Close.
    EXPECT_EQ(Open(0, [&](CVerticalDataDlg& d) { EXPECT_TRUE(KUi::Key(d, 'N', KMOD_ALT)); }), IDOK);
    EXPECT_EQ(doc.m_bNextUpQueued, 1);
    EXPECT_EQ(doc.m_bSendResultsPending, 1);
    EXPECT_EQ(doc.m_bLoadResultsPending, 1);
    // Keeps the wait window from staying up for the tests that follow.
    HideWaitWindow();
}

}  // namespace

namespace {

// The screen's other commands: the pole vaulter's depth through the
// distance picker, the athlete editor, the scoreboards' feed after an
// entry, and the clock's reset dialog.
TEST_F(VerticalData, DepthEditorScoreboardsAndClockCommands) {
    Meet(EventTypePoleVault, {4.00, 4.20}).Jumper("3", "Lee", "Di", "North", {});
    At(0).m_dDepth = 0.45;
    // Counts of recorded calls would otherwise include those of earlier steps.
    KSeams::ClearStandInCalls();
    Open(0, [&](CVerticalDataDlg& d) {
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_VERTICAL_DEPTH)), "Depth: 0.45");
        ThenAsUser([&](CDialog& p) {
            EXPECT_EQ(p.GetTemplateId(), int(IDD_DISTANCE_SELECTOR));
            EXPECT_EQ(static_cast<CDistanceSelectorDlg&>(p).m_nPurpose, 8);
            // OK without a new choice hands back the depth the picker was opened with, so the
            // button text stays the same.
            KUi::Click(p, IDOK);
        });
        Press(d, IDC_VERTICAL_DEPTH);
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_VERTICAL_DEPTH)), "Depth: 0.45");

        ThenAsUser([&](CDialog& p) {
            EXPECT_EQ(p.GetTemplateId(), int(IDD_ADD_EDIT_ATHLETE));
            KUi::Type(p, IDC_ATHLETE_LAST_NAME, u"Leigh");
            KUi::Click(p, IDOK);
        });
        EXPECT_TRUE(KUi::Menu(d, ID_EDIT_ATHLETE));
        // The title is rebuilt once the editor closes. The last name comes first here because this
        // test leaves the name order setting alone.
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "Pole Vault - Leigh,Di");

        // The count is taken just before the make and compared as a difference, since opening the
        // screen or editing the athlete may have sent marks already.
        const int sent = KSeams::CountStandInCalls("DeviceServices::SendMarksToScoreboards");
        Press(d, IDC_VERTICAL_MAKE);
        EXPECT_EQ(KSeams::CountStandInCalls("DeviceServices::SendMarksToScoreboards"), sent + 1);

        ThenAsUser([&](CDialog& p) {
            EXPECT_EQ(p.GetTemplateId(), int(IDD_RESET_ATHLETE_TIMER));
            KUi::Click(p, IDCANCEL);
        });
        EXPECT_TRUE(KUi::Menu(d, ID_RESET_ATHLETE_TIMER));
        Close(d);
    });
    EXPECT_EQ(ToUtf8(At(0).m_strLastName), "Leigh");
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"O"}));

    // A view-only opening keeps the depth as it is.
    Open(
        0,
        [&](CVerticalDataDlg& d) {
            Press(d, IDC_VERTICAL_DEPTH);  // nothing opens
            Close(d);
        },
        0);
}

}  // namespace

namespace {

// After Convert, a metric height the conversion chart does not hold (the
// chart starts at 1.00) is computed and drawn red and bold; the chart's
// own heights stay black.
TEST_F(VerticalData, ComputedEnglishHeightsAreDrawnRedAndBold) {
    // One height lies below the start of the chart and one exactly on it, so the two rows show
    // both sides of the limit.
    Meet(EventTypeHighJump, {0.95, 1.00}).Jumper("3", "Lee", "Di", "", {"O"});
    Open(0, [&](CVerticalDataDlg& d) {
        // Reads the colour and font weight of the height cell, column 0. The attempt cells are not
        // looked at.
        auto look = [&](int row) {
            return std::pair<KColor, int>{d.m_grid.GetItemFgColour(row, 0), d.m_grid.GetItemFont(row, 0).weight};
        };
        const std::pair<KColor, int> plain{RGB(0, 0, 0), int(FW_NORMAL)}, computed{RGB(255, 0, 0), int(FW_BOLD)};
        EXPECT_EQ(look(1), plain);
        EXPECT_EQ(look(2), plain);
        EXPECT_TRUE(KUi::Tool(d, ID_CONVERT_MARK));
        EXPECT_EQ(look(1), computed);
        EXPECT_EQ(look(2), plain);
        EXPECT_TRUE(KUi::Tool(d, ID_CONVERT_MARK));
        // Going back to metric has to reset the look, because the metric height is the entered
        // value and not a computed one.
        EXPECT_EQ(look(1), plain);
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"0.95|O||", "1.00|||"}));
        Close(d);
    });
}

}  // namespace

namespace {

// Accelerators whose menu item is off send nothing: Alt+R is the laser's
// (the Clear button's id), and without the scoreboard plug-in Alt+I and
// Alt+M reach no scoreboard.
TEST_F(VerticalData, AcceleratorsOfDisabledItemsDoNothing) {
    Meet().Jumper("3", "Lee", "Di", "", {"O", "X"});
    KSeams::ClearStandInCalls();
    Open(0, [&](CVerticalDataDlg& d) {
        // Selects the athlete's last attempt, the one cell that Clear would accept. If Alt+R
        // reached the Clear button, the X would disappear and the row check would fail.
        Cell(d, 2, 1);
        for (int key : {'R', 'T', 'W', 'V', 'I', 'M'}) KUi::Key(d, key, KMOD_ALT);
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"1.80|O||", "1.85|X||"}));
        Close(d);
    });
    EXPECT_EQ(Marks(0), (std::vector<std::string>{"O", "X"}));
    EXPECT_EQ(KSeams::CountStandInCalls("Scoreboards::RequestInitialize"), 0);
    EXPECT_EQ(KSeams::CountStandInCalls("Scoreboards::RequestSendMessage"), 0);
    // A key that got through to a refused action would have left an alert here.
    EXPECT_TRUE(m_messages.empty());
}

}  // namespace
