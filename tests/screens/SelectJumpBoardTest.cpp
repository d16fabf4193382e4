// The take-off board picker as an official uses it: the lines of the
// configured or the flight's boards, the athlete's board chosen when it
// opens, OK storing the chosen line for the athlete the reference names
// (also when the order list is not in index order), and OK without a
// line keeping the board.
#include "screens/SelectJumpBoardDlg.h"

#include "resources/SmallWindowIds.h"
#include "shell/Openers.h"
#include "tests/screens/SmallWindowFixture.h"

namespace {

class SelectJumpBoardTest : public SmallWindowTest {
protected:
    // The lines are read in list order and returned together, so one comparison catches a missing,
    // extra or misplaced line.
    std::vector<std::string> Lines(CDialog& d) {
        std::vector<std::string> lines;
        for (int i = 0; i < d.GetCount(IDC_JUMP_BOARDS); ++i) lines.push_back(ToUtf8(d.GetLBText(IDC_JUMP_BOARDS, i)));
        return lines;
    }
};

// Calibration type 0 takes the six configured boards, 1 the flight's own three. In both, the first
// board appears by name alone and the others carry their offset in the flight's system.
TEST_F(SelectJumpBoardTest, TheLinesComeFromTheConfiguredOrTheFlightsBoards) {
    struct Case {
        const char* what;
        int calibration;
        bool english;
        std::vector<std::string> lines;
    } cases[] = {
        {"the configured table, metric",
         0,
         false,
         {"Board 1", "Board 2 (+0.000)", "Board 3 (+0.000)", "Board 4 (+0.000)", "Board 5 (+0.000)",
          "Board 6 (+0.000)"}},
        {"the configured table, English",
         0,
         true,
         {"Board 1", "Board 2 (+0'00\")", "Board 3 (+0'00\")", "Board 4 (+0'00\")", "Board 5 (+0'00\")",
          "Board 6 (+0'00\")"}},
        {"the flight's boards, metric", 1, false, {"Near", "Middle (+0.200)", "Far (+1.250)"}},
        {"the flight's boards, English", 1, true, {"Near", "Middle (+0'00.25\")", "Far (+4'01.25\")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the meet puts the new flight at event, round and flight 0 again, which the
        // dialog's indices below rely on. The old flight is gone with it, so the reference is
        // taken anew on each pass.
        doc.m_events.RemoveAll();
        theRegistry->SetInt(u"\\Ranjor\\CalibrationType", c.calibration);
        CTSFlight& flight = AddFlight("Long Jump", EventTypeLongJump);
        if (c.english) flight.m_nMeasureSystem = MeasureEnglish;
        flight.m_horizontal.m_boards.RemoveAll();
        flight.m_horizontal.m_boards.Add(CControlBoard(u"Near", 0.0));
        flight.m_horizontal.m_boards.Add(CControlBoard(u"Middle", c.english ? 0.25 : 0.2));
        // Offsets are given in the flight's own unit: 49.25 inches are 4 feet and 1.25 inches,
        // shown as +4'01.25", while a metric 1.25 is shown as +1.250.
        flight.m_horizontal.m_boards.Add(CControlBoard(u"Far", c.english ? 49.25 : 1.25));
        AddAthlete(flight, "12", "Smith", "Ann");

        CSelectJumpBoardDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
        dlg.m_nAthleteRef = 0;
        RunAsUser(dlg, [&](CDialog& d) {
            EXPECT_EQ(ToUtf8(d.GetWindowText()), "Select Jump Board");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDOK)), "OK");
            EXPECT_EQ(Lines(d), c.lines);
            EXPECT_EQ(d.GetCurSel(IDC_JUMP_BOARDS), 0);
            KUi::Click(d, IDOK);
        });
    }
}

// The flight's order list runs 2, 0, 3, 1 and the check-in list 3, 1, 2,
// 0, 1, 2: each
// kind of reference names its own athlete, who alone gets the new board.
TEST_F(SelectJumpBoardTest, TheReferenceNamesTheRightAthleteWhateverTheOrder) {
    struct Case {
        const char* what;
        BoardPickerRef kind;
        int reference;
        int athlete;  // the index in the flight it names
    } cases[] = {
        {"index in the flight", BoardPickerRef::FlightIndex, 1, 1},
        {"order-list position", BoardPickerRef::OrderPosition, 1, 0},
        {"order-list position 0", BoardPickerRef::OrderPosition, 0, 2},
        {"check-in position", BoardPickerRef::CheckInPosition, 0, 3},
        {"check-in position 1", BoardPickerRef::CheckInPosition, 1, 1},
        {"the sixth check-in entry", BoardPickerRef::CheckInPosition, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        CTSFlight& flight = AddFlight("Long Jump", EventTypeLongJump);
        flight.m_horizontal.m_bFinalPhase = 0;
        // The boards run from 2 to 5, a different one for each athlete, so the line chosen at
        // opening identifies the athlete. Board 0 belongs to nobody and marks the one who is
        // changed.
        for (int i = 0; i < 4; ++i) AddAthlete(flight, "1", "Jumper").m_nBoard = int16_t(2 + i);
        doc.m_orderList.RemoveAll();
        // Position 1 of this list holds athlete 0, while index 1 is athlete 1, so reading a
        // position as an index, or the reverse, picks the wrong athlete.
        for (int a : {2, 0, 3, 1}) doc.m_orderList.Add(MakeAthleteRef(0, 0, 0, a));
        doc.m_checkInList.RemoveAll();
        // The check-in list is longer than the flight and repeats athletes 1 and 2. Position 5 is
        // therefore valid although the flight has no index 5; it names athlete 2.
        for (int a : {3, 1, 2, 0, 1, 2}) doc.m_checkInList.Add(MakeAthleteRef(0, 0, 0, a));

        CSelectJumpBoardDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
        dlg.m_nAthleteRef = c.reference;
        dlg.m_refKind = c.kind;
        const int result = RunAsUser(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.GetCurSel(IDC_JUMP_BOARDS), 2 + c.athlete);  // that athlete's board
            EXPECT_TRUE(KUi::Select(d, IDC_JUMP_BOARDS, 0));
            KUi::Click(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(flight.m_athletes[i].m_nBoard, i == c.athlete ? 0 : 2 + i) << i;
    }
}

TEST_F(SelectJumpBoardTest, ABoardWithoutALineOpensWithNoneChosenAndOkKeepsIt) {
    struct Case {
        const char* what;
        int16_t board;
        int select;  // the line the official picks (-1: none)
        int16_t stored;
    } cases[] = {
        {"the fourth line", 3, -1, 3},
        {"past the table, nothing picked", 9, -1, 9},
        {"a negative board, nothing picked", -1, -1, -1},
        {"past the table, a line picked", 9, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        CTSFlight& flight = AddFlight("Triple Jump", EventTypeTripleJump);
        AddAthlete(flight, "12", "Smith", "Ann").m_nBoard = c.board;

        CSelectJumpBoardDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
        dlg.m_nAthleteRef = 0;
        RunAsUser(dlg, [&](CDialog& d) {
            // The list has six lines, numbered 0 to 5. Board 3 is chosen at opening, while 9 and
            // -1 have no line and leave the selection at -1.
            EXPECT_EQ(d.GetCurSel(IDC_JUMP_BOARDS), c.board >= 0 && c.board < 6 ? c.board : -1);
            // Without a pick, OK runs with no line chosen, and a stored 9 must survive instead of
            // turning into the -1 of an empty selection.
            if (c.select >= 0) KUi::Select(d, IDC_JUMP_BOARDS, c.select);
            KUi::Click(d, IDOK);
        });
        EXPECT_EQ(flight.m_athletes[0].m_nBoard, c.stored);
    }
}

TEST_F(SelectJumpBoardTest, TheOpenerReadsTheReferenceAsTheRequestSays) {
    CTSFlight& flight = AddFlight("Long Jump", EventTypeLongJump);
    for (int i = 0; i < 3; ++i) AddAthlete(flight, "1", "Jumper");
    for (int a : {2, 1, 0}) doc.m_orderList.Add(MakeAthleteRef(0, 0, 0, a));
    KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 0)};
    // Position 0 of the order list is athlete 2. If the mode were ignored and 0 taken as an index,
    // athlete 0 would get the new board, which the last check rules out.
    request.athlete = 0;
    request.mode = int(BoardPickerRef::OrderPosition);
    // The user's steps are queued first because Open runs the window modally and comes back only
    // once it is closed.
    ThenAsUser([](CDialog& d) {
        KUi::Select(d, IDC_JUMP_BOARDS, 4);
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(KOpeners::Open(KWindow::BoardPicker, request), IDOK);
    EXPECT_EQ(flight.m_athletes[2].m_nBoard, 4);
    EXPECT_EQ(flight.m_athletes[0].m_nBoard, 0);
}

}  // namespace

namespace {

// A reference that names no athlete (past a list's end, an empty entry,
// an index past the flight's athletes) keeps the window from opening and
// changes no board.
TEST_F(SelectJumpBoardTest, AReferenceToNoAthleteOpensNothingAndChangesNothing) {
    struct Case {
        const char* what;
        BoardPickerRef kind;
        int reference;
    } cases[] = {
        {"past the athletes", BoardPickerRef::FlightIndex, 2},
        {"a negative index", BoardPickerRef::FlightIndex, -1},
        {"past the order list", BoardPickerRef::OrderPosition, 3},
        {"an empty order entry", BoardPickerRef::OrderPosition, 1},
        {"past the check-in list", BoardPickerRef::CheckInPosition, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        m_messages.clear();
        CTSFlight& flight = AddFlight("Long Jump", EventTypeLongJump);
        // The cases depend on this set-up: two athletes make index 2 the first one past the end,
        // the order list is empty at position 1 and ends before position 3, and the check-in list
        // has no entries.
        AddAthlete(flight, "12", "Smith").m_nBoard = 1;
        AddAthlete(flight, "14", "Jones").m_nBoard = 2;
        doc.m_orderList.RemoveAll();
        doc.m_orderList.Add(MakeAthleteRef(0, 0, 0, 1));
        doc.m_orderList.Add(AthleteRefEmpty);
        doc.m_checkInList.RemoveAll();
        // A copy of the flight is kept, so the final comparison covers its record and not just the
        // two boards.
        const CTSFlight before = flight;

        CSelectJumpBoardDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
        dlg.m_nAthleteRef = c.reference;
        dlg.m_refKind = c.kind;
        // DoModal is called directly, without any user's steps, since the window must give up
        // before it can be used. It reports that with -1, which is neither IDOK nor IDCANCEL.
        EXPECT_EQ(dlg.DoModal(), -1);
        EXPECT_EQ(m_messages.size(), 1u) << "the failure was not reported";
        EXPECT_TRUE(flight.SameRecord(before));
    }
}

}  // namespace
