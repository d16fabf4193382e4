// The horizontal data-entry screen as the officials of a jump or a throw
// use it: what it shows, what each entry changes in the meet, the log
// lines, the questions at the close and the files it writes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "foundation/Clock.h"
#include "foundation/Seam.h"
#include "platform/Backend.h"
#include "links/ScoreboardCommands.h"
#include "tests/TestFiles.h"
#include "screens/EntryServices.h"
#include "tests/screens/HorizontalDataFixture.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- what it shows

TEST_F(HorizontalDataTest, ShowsTheAthletesAttemptsAndOpensOnTheNextOne) {
    // The column count includes the attempt number in column 0, so a jump has three columns and a
    // throw two.
    struct Case {
        const char* name;
        uint32_t type;
        int columns;
    } cases[] = {{"a jump has mark and wind", EventTypeLongJump, 3}, {"a throw has the mark alone", EventTypeShotPut, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meet(c.type).Athlete("12", "Smith", "Ann", "Lakeside", {7.10, MarkFoul});
        // Row 0 holds the headings and attempt n is on row n. Six attempts therefore make seven
        // rows, and after two marks the screen opens on row 3.
        Flight().m_horizontal.m_bFinalPhase = 1;
        Flight().m_horizontal.m_nFinalAttempts = 6;
        Wind(Athlete(), 0, 1.5);
        RunScreen(0, [&](CHorizontalDataDlg& d) {
            EXPECT_EQ(d.GetWindowText(), u"Long Jump - Smith,Ann");
            EXPECT_EQ(KUi::Text(d, IDC_HDATA_INFO), u"#12,Lakeside");
            ASSERT_EQ(d.m_grid.GetColumnCount(), c.columns);
            EXPECT_EQ(d.m_grid.GetRowCount(), 7);
            EXPECT_EQ(Cell(d, 0, 1), u"Mark");
            EXPECT_EQ(Cell(d, 1, 0), u"1");
            EXPECT_EQ(Cell(d, 6, 0), u"6");
            EXPECT_EQ(Cell(d, 1, 1), u"7.10");
            EXPECT_EQ(Cell(d, 2, 1), u"X");
            if (c.columns == 3) {
                EXPECT_EQ(Cell(d, 0, 2), u"Wind");
                EXPECT_EQ(Cell(d, 1, 2), u"+1.5");
            }
            EXPECT_EQ(Focus(d), CCellID(3, 1));
            EXPECT_TRUE(KUi::Visible(d, IDC_HDATA_FOUL));
            // The board button belongs to jumps, so it is expected exactly where the wind column
            // is.
            EXPECT_EQ(KUi::Visible(d, IDC_HDATA_BOARD), c.columns == 3);
            // A throw's second column is never a wind cell.
            if (c.columns == 2) {
                KUi::GridClick(d, IDC_HDATA_GRID, 1, 1);
                EXPECT_EQ(d.m_bWindMode, 0);
            }
        });
    }
}

TEST_F(HorizontalDataTest, RowsOfferedFollowThePhase) {
    // The final flag and the two attempt counts decide the rows. With three qualifying attempts
    // done, the final offers row 4 alone. With no qualifying attempts, the rows run up to the
    // attempt after the last mark, but no further than the final attempts.
    struct Case {
        const char* name;
        int qualify, final, finalPhase;
        std::vector<double> marks;
        std::vector<int> rows;  // the rows whose mark cell can be chosen
    } cases[] = {
        {"before the final: up to the attempt after the last mark", 3, 3, 0, {7.0}, {1, 2}},
        {"before the final: no further than the qualifying attempts", 3, 3, 0, {7.0, 7.1, 7.2}, {1, 2, 3}},
        {"in the final: the final attempts only", 3, 3, 1, {7.0, 7.1, 7.2}, {4}},
        {"simple mode with every attempt used: none after the last", 0, 3, 1, {7.0, 7.1, 7.2}, {1, 2, 3}},
        {"simple mode: the next attempt", 0, 6, 1, {7.0}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeetBuilder b = Meet();
        b.Athlete("12", "Smith", "Ann", "", {});
        // The marks are added straight to the athlete, so no entry rule has a say in the starting
        // position.
        for (double m : c.marks) {
            CMark mark;
            mark.m_dMark = m;
            Athlete().m_marks.Add(mark);
        }
        CHorizontalEvent& h = Flight().m_horizontal;
        h.m_nQualifyAttempts = c.qualify;
        h.m_nFinalAttempts = c.final;
        h.m_bFinalPhase = uint8_t(c.finalPhase);
        RunScreen(0, [&](CHorizontalDataDlg& d) {
            std::vector<int> rows;
            // Walks the six attempt rows and collects those whose mark cell carries the selectable
            // bit.
            for (int r = 1; r < 7; ++r)
                if (Selectable(d, r, 1)) rows.push_back(r);
            EXPECT_EQ(rows, c.rows);
            // A click on a row that is not offered chooses nothing.
            KUi::GridClick(d, IDC_HDATA_GRID, 6, 1);
            // Row 6 is not offered in any of the cases. The click leaves no valid focus, so Foul
            // finds no attempt to record and asks for a selection instead.
            EXPECT_FALSE(Focus(d).IsValid());
            KUi::Click(d, IDC_HDATA_FOUL);
            EXPECT_EQ(Count("\\Strings\\Alerts\\MakeSelection"), 1);
        });
        EXPECT_EQ(Athlete().m_marks.GetSize(), int(c.marks.size()));
        // The messages outlive one round of the loop; without this the count of one would fail in
        // the second case.
        m_messages.clear();
    }
}

TEST_F(HorizontalDataTest, ArrowKeysMoveOnlyOntoOfferedCellsAndSetTheMode) {
    // One mark means that rows 1 and 2 are offered, which makes row 2 the last place the down key
    // may reach.
    Meet().Athlete("12", "Smith", "Ann", "", {7.0});
    Flight().m_horizontal.m_bFinalPhase = 1;
    Flight().m_horizontal.m_nFinalAttempts = 6;
    WindLoaded();
    RunScreen(0, [&](CHorizontalDataDlg& d) {
        KUi::GridClick(d, IDC_HDATA_GRID, 2, 1);
        EXPECT_EQ(Focus(d), CCellID(2, 1));
        KUi::Key(d, VK_DOWN);  // row 3 is not offered yet
        EXPECT_EQ(Focus(d), CCellID(2, 1));
        KUi::Key(d, VK_RIGHT);
        // The wind cell of row 2 can be entered although that attempt has no mark yet.
        EXPECT_EQ(Focus(d), CCellID(2, 2));
        // Moving the focus sets the mode, and the mode sets the buttons: in a wind cell the wind
        // button shows and Foul is hidden.
        EXPECT_EQ(d.m_bWindMode, 1);
        EXPECT_FALSE(KUi::Visible(d, IDC_HDATA_FOUL));
        EXPECT_TRUE(KUi::Visible(d, IDC_HDATA_WIND));
        KUi::Key(d, VK_LEFT);
        EXPECT_EQ(d.m_bWindMode, 0);
        EXPECT_TRUE(KUi::Visible(d, IDC_HDATA_FOUL));
    });
}

TEST_F(HorizontalDataTest, ANoShowShowsDnsAndTakesNoEntryByAnyRoad) {
    Meet().Athlete("12", "Smith", "Ann", "", {}, StatusNotCheckedIn);
    Flight().m_horizontal.m_bFinalPhase = 1;
    Flight().m_horizontal.m_nFinalAttempts = 6;
    // Both libraries are present, so the laser and wind buttons are hidden because of the
    // athlete's status and not for want of a device.
    LaserLoaded();
    WindLoaded();
    TransferAnswers([this](KOpenRequest& r) {
        RecordMark(doc, r.flight, r.athlete, r.attempt, 7.77, KEntrySource::Device);
        return IDOK;
    });
    RunScreen(0, [&](CHorizontalDataDlg& d) {
        EXPECT_EQ(Cell(d, 1, 1), u"DNS");
        for (int id : {IDC_HDATA_KEYPAD, IDC_HDATA_LASER, IDC_HDATA_FOUL, IDC_HDATA_PASS, IDC_HDATA_CLEAR,
                       IDC_HDATA_CLOCK, IDC_HDATA_BOARD, IDC_HDATA_PHOTO})
            EXPECT_FALSE(KUi::Visible(d, id)) << id;
        // No time runs for an athlete who is not there.
        EXPECT_FALSE(d.IsTimerActive(IDT_ATHLETE_CLOCK));
        KUi::GridClick(d, IDC_HDATA_GRID, 1, 1);
        EXPECT_FALSE(KUi::Menu(d, IDC_HDATA_LASER));
        KUi::Key(d, 'R', KMOD_ALT);
        KUi::GridClick(d, IDC_HDATA_GRID, 1, 2);
        EXPECT_FALSE(KUi::Visible(d, IDC_HDATA_WIND));
        // The handlers are called directly, past the hidden buttons, so each has to refuse by
        // itself.
        d.OnLaser();
        d.OnInput();
        d.OnFoul();
        d.OnPass();
    });
    EXPECT_TRUE(Athlete().m_marks.IsEmpty());
    EXPECT_TRUE(m_transfers.empty());
    EXPECT_TRUE(app.m_log.empty());
}

// ---------------------------------------------------------------- entries

TEST_F(HorizontalDataTest, KeypadMarkAndWindAreStoredLoggedAndKeepTheSelection) {
    Meet().Athlete("12", "Smith", "Ann");
    Flight().m_horizontal.m_bFinalPhase = 1;
    Flight().m_horizontal.m_nFinalAttempts = 6;
    EXPECT_EQ(RunScreen(0,
                        [&](CHorizontalDataDlg& d) {
                            // Without marks the screen opens on attempt 1.
                            EXPECT_EQ(Focus(d), CCellID(1, 1));
                            TypeAt(d, 1, 1, "7.45");
                            EXPECT_EQ(Cell(d, 1, 1), u"7.45");
                            EXPECT_EQ(Focus(d), CCellID(1, 1));
                            KUi::GridClick(d, IDC_HDATA_GRID, 1, 2);
                            EXPECT_EQ(d.m_bWindMode, 1);
                            EXPECT_FALSE(KUi::Visible(d, IDC_HDATA_FOUL));
                            EXPECT_FALSE(KUi::Visible(d, IDC_HDATA_PASS));
                            // The keypad runs to its end inside the Click that follows, so its
                            // keys have to be queued before that.
                            ThenAsUser([](CDialog& k) { Keys(k, "+1.2"); });
                            KUi::Click(d, IDC_HDATA_KEYPAD);
                            EXPECT_EQ(Cell(d, 1, 2), u"+1.2");
                        }),
              IDOK);
    ASSERT_EQ(Marks(), std::vector<double>{7.45});
    EXPECT_NEAR(Athlete().m_marks[0].m_dWind, 1.2, 1e-6);
    // The wind is logged under its own word, so two entries for one attempt still make a single
    // mark line.
    EXPECT_EQ(LogWith("Mark ").size(), 1u);
    EXPECT_NE(LogWith("Mark ")[0].find("| 1 | 7.45 | Manual"), std::string::npos) << LogWith("Mark ")[0];
    ASSERT_EQ(LogWith("Wind ").size(), 1u);
    EXPECT_NE(LogWith("Wind ")[0].find("Manual"), std::string::npos);
    EXPECT_TRUE(fs::exists(home.DataFile()));
    EXPECT_TRUE(fs::exists(home.Backups()));
    // Counts the entries of the backup folder: two values typed and one close leave one backup.
    EXPECT_EQ(std::distance(fs::directory_iterator(home.Backups()), fs::directory_iterator()), 1);
}

// Starting from 7.10, Foul adds attempt 2 and Pass adds attempt 3. Clearing attempt 1 is refused
// with a message and changes nothing; clearing attempt 3 works, which leaves 7.10 and the foul.
TEST_F(HorizontalDataTest, FoulPassAndClearOfTheLastAttemptOnly) {
    Meet().Athlete("12", "Smith", "Ann", "", {7.10});
    Flight().m_horizontal.m_bFinalPhase = 1;
    Flight().m_horizontal.m_nFinalAttempts = 6;
    RunScreen(0, [&](CHorizontalDataDlg& d) {
        KUi::Click(d, IDC_HDATA_FOUL);
        EXPECT_EQ(Cell(d, 2, 1), u"X");
        // The focus stays on the attempt just entered, so the next one has to be chosen by a
        // click.
        EXPECT_EQ(Focus(d), CCellID(2, 1));
        KUi::GridClick(d, IDC_HDATA_GRID, 3, 1);
        KUi::Click(d, IDC_HDATA_PASS);
        EXPECT_EQ(Cell(d, 3, 1), u"-");
        KUi::GridClick(d, IDC_HDATA_GRID, 1, 1);
        KUi::Click(d, IDC_HDATA_CLEAR);
        EXPECT_EQ(Count("\\Strings\\Alerts\\DeleteLastMark"), 1);
        EXPECT_EQ(Athlete().m_marks.GetSize(), 3);
        KUi::GridClick(d, IDC_HDATA_GRID, 3, 1);
        KUi::Click(d, IDC_HDATA_CLEAR);
        // A cleared cell holds one blank, not an empty text.
        EXPECT_EQ(Cell(d, 3, 1), u" ");
        // Attempt 3 is open again: it has no mark, but it can be chosen.
        EXPECT_EQ(d.m_grid.GetItemData(3, 1), kNoAttempt | kCellSelectable);
    });
    EXPECT_EQ(Marks(), (std::vector<double>{7.10, MarkFoul}));
    EXPECT_EQ(LogWith("| X | Manual").size(), 1u);
    // Clearing takes the mark out of the meet but not out of the log, where the pass is still
    // found.
    EXPECT_EQ(LogWith("| - | Manual").size(), 1u);
    EXPECT_TRUE(doc.m_bRecomputeUp);
}

TEST_F(HorizontalDataTest, ClearingTakesBackOnlyWhatTheMarkDecided) {
    // Covers the athlete's status after the last attempt or its wind is cleared. In the last case
    // 7.60 was over the qualifying mark of 7.50; without it the best is 7.10, so the athlete is
    // back to checked in.
    struct Case {
        const char* name;
        int status;
        bool windCell;
        bool qualifyingMark;
        int after;
    } cases[] = {
        {"a finished athlete competes again", StatusFinished, false, false, StatusCheckedIn},
        {"a retired athlete stays retired", StatusRetired, false, false, StatusRetired},
        {"clearing a wind leaves a qualified athlete qualified", StatusQualified, true, true, StatusQualified},
        {"the qualification is decided again from the marks left", StatusQualified, false, true, StatusCheckedIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meet().Athlete("12", "Smith", "Ann", "", {7.10, 7.60}, c.status);
        // Gives the second attempt a wind, so that the case which clears a wind cell has something
        // to clear.
        Wind(Athlete(), 1, 0.8);
        CTSFlight& f = Flight();
        f.m_horizontal.m_bFinalPhase = 1;
        f.m_horizontal.m_nFinalAttempts = 6;
        f.m_bQualifyingMark = c.qualifyingMark;
        f.m_qualifyingMark.m_dMark = 7.50;
        RunScreen(0, [&](CHorizontalDataDlg& d) {
            // Row 2 is the last attempt, and clearing an earlier one is refused.
            KUi::GridClick(d, IDC_HDATA_GRID, 2, c.windCell ? 2 : 1);
            KUi::Click(d, IDC_HDATA_CLEAR);
        });
        EXPECT_EQ(Athlete().m_nStatus, c.after);
        // Clearing a mark removes the attempt; clearing a wind keeps both attempts.
        EXPECT_EQ(Athlete().m_marks.GetSize(), c.windCell ? 2 : 1);
    }
}

TEST_F(HorizontalDataTest, LaserAndWindGaugeRuns) {
    // Each case says how the run ends and what the device reads, then what the athlete's marks and
    // the last wind must be.
    struct Case {
        const char* name;
        bool windCell;
        std::vector<double> marks;  // before; the last has wind 0.5
        int transferResult;
        double reading;  // what the device gives (WindNone / MarkEmpty: nothing)
        int answerOverwrite;
        std::vector<double> marksAfter;
        double windAfter;  // of the last attempt
        int gaugeLines;
    } cases[] = {
        {"a measured mark on a new attempt", false, {7.10}, IDOK, 7.35, IDYES, {7.10, 7.35}, WindNone, 0},
        {"a cancelled run leaves no mark", false, {7.10}, IDCANCEL, 0, IDYES, {7.10}, 0.5, 0},
        {"the overwrite question answered No keeps the mark", false, {7.10}, IDOK, 7.35, IDNO, {7.10}, 0.5, 0},
        {"a wind reading is stored and logged by the gauge", true, {7.10}, IDOK, -1.3, IDYES, {7.10}, -1.3, 1},
        {"a cancelled wind run gives the old wind back", true, {7.10}, IDCANCEL, 0, IDYES, {7.10}, 0.5, 0},
        {"a wind run without a reading keeps the old wind", true, {7.10}, IDOK, WindNone, IDYES, {7.10}, 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meet().Athlete("12", "Smith", "Ann", "", {});
        for (double m : c.marks) {
            CMark mark;
            mark.m_dMark = m;
            // The old wind of 0.5 makes a loss visible: a run that is cancelled or gives no
            // reading has to end with this value again.
            mark.m_dWind = 0.5;
            Athlete().m_marks.Add(mark);
        }
        Flight().m_horizontal.m_bFinalPhase = 1;
        Flight().m_horizontal.m_nFinalAttempts = 6;
        theRegistry->SetBool(u"\\Ranjor\\PromptJump", false);
        theRegistry->SetInt(u"\\Ranjor\\MeasureType", 1);
        LaserLoaded();
        WindLoaded();
        // Answers the question asked when the chosen attempt already has a mark. Just the third
        // case measures onto such an attempt.
        m_answers["\\Strings\\Alerts\\MarkExists"] = c.answerOverwrite;
        m_transfers.clear();
        app.m_log.clear();
        // Plays the device. A cancelled run returns before it touches the meet; otherwise the
        // reading goes into the attempt the request names, a wind directly and a mark through
        // RecordMark.
        TransferAnswers([&](KOpenRequest& r) -> int {
            if (c.transferResult != IDOK) return c.transferResult;
            CMark& m = doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[r.athlete].m_marks[r.attempt];
            if (r.mode == HorizontalTransferWind) {
                // The screen empties the wind before it opens the window, which is why it must
                // give the old value back after a run without a reading.
                EXPECT_EQ(m.m_dWind, WindNone);  // the run starts from no wind
                m.m_dWind = c.reading;
            } else if (c.reading != MarkEmpty) {
                RecordMark(doc, r.flight, r.athlete, r.attempt, c.reading, KEntrySource::Device);
            }
            return IDOK;
        });
        RunScreen(0, [&](CHorizontalDataDlg& d) {
            // True for the case that answers No. That case and the wind cases work on attempt 1,
            // which exists; the others measure attempt 2.
            const bool overwrite = c.answerOverwrite == IDNO;
            const int row = overwrite || c.windCell ? 1 : 2;
            KUi::GridClick(d, IDC_HDATA_GRID, row, c.windCell ? 2 : 1);
            KUi::Click(d, c.windCell ? IDC_HDATA_WIND : IDC_HDATA_LASER);
            EXPECT_TRUE(Selectable(d, row, 1));  // whatever the run did, the row can be chosen again
        });
        EXPECT_EQ(Marks(), c.marksAfter);
        const CAthlete& a = Athlete();
        // A newly measured attempt has no wind yet, so the first case expects WindNone here and
        // not the 0.5 of attempt 1.
        EXPECT_NEAR(a.m_marks[a.m_marks.GetSize() - 1].m_dWind, c.windAfter, 1e-6);
        EXPECT_EQ(int(LogWith("Wind Gauge").size()), c.gaugeLines);
        if (c.answerOverwrite == IDNO) {
            // The question comes before the window, so a No means that the transfer window was not
            // opened at all.
            EXPECT_TRUE(m_transfers.empty());
        }
    }
}

TEST_F(HorizontalDataTest, LaserWarningsDoNotStopTheMeasurement) {
    // The board is an index, and 0 is the first board. It needs control points, while board 2
    // needs an offset, so each case sets the values that leave at most one warning.
    struct Case {
        const char* name;
        uint32_t type;
        int calibration;  // "\Ranjor\CalibrationType"
        int board;
        double boardOffset, nearDist;
        const char* warning;  // "" for none
    } cases[] = {
        {"a throw without its circle radius", EventTypeShotPut, 0, 0, 0, 0, "\\Strings\\Alerts\\CircleRadiusNotSet"},
        {"a board without its offset", EventTypeLongJump, 1, 2, 0, 5.0, "\\Strings\\Alerts\\BoardOffsetNotSet"},
        {"the first board without control points", EventTypeLongJump, 1, 0, 0, 0, "\\Strings\\Alerts\\ControlsNotSet"},
        {"a board with its offset", EventTypeLongJump, 1, 2, 1.25, 5.0, ""},
        {"the first board with both control points", EventTypeLongJump, 1, 0, 0, 5.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meet(c.type).Athlete("12", "Smith", "Ann");
        Athlete().m_nBoard = int16_t(c.board);
        CTSFlight& f = Flight();
        f.m_horizontal.m_bFinalPhase = 1;
        f.m_horizontal.m_nFinalAttempts = 6;
        f.m_horizontal.m_boards[2].m_dOffset = c.boardOffset;
        // Both control points get the same distance: 0 leaves them unset and 5.0 sets them.
        f.m_horizontal.m_near.m_dHorizDist = c.nearDist;
        f.m_horizontal.m_far.m_dHorizDist = c.nearDist;
        theRegistry->SetInt(u"\\Ranjor\\CalibrationType", c.calibration);
        theRegistry->SetBool(u"\\Ranjor\\PromptJump", false);
        LaserLoaded();
        m_messages.clear();
        m_transfers.clear();
        // Each run is cancelled, so no mark may remain, yet the run is still noted in m_transfers.
        TransferAnswers([](KOpenRequest&) { return int(IDCANCEL); });
        RunScreen(0, [](CHorizontalDataDlg& d) { KUi::Click(d, IDC_HDATA_LASER); });
        // An empty warning stands for an empty list of messages, not for a list with one empty
        // text.
        EXPECT_EQ(m_messages, std::string(c.warning).empty() ? std::vector<std::string>{}
                                                             : std::vector<std::string>{c.warning});
        // One laser run in every case, which proves that the warning did not hold it back.
        EXPECT_EQ(m_transfers, std::vector<int>{HorizontalTransferLaserMark});
        EXPECT_TRUE(Athlete().m_marks.IsEmpty());
    }
}

TEST_F(HorizontalDataTest, AWindTypedGoesOnToTheWindController) {
    Meet().Athlete("12", "Smith", "Ann", "", {7.0});
    Flight().m_horizontal.m_bFinalPhase = 1;
    Flight().m_horizontal.m_nFinalAttempts = 6;
    WindLoaded();
    theRegistry->SetInt(u"\\Wind\\ModuleType", 2);
    theRegistry->SetInt(u"\\Wind\\Communication\\ConnectionType", 1);
    TransferAnswers([](KOpenRequest& r) {
        // Row 1 on the grid is attempt 0 in the request.
        EXPECT_EQ(r.attempt, 0);
        return int(IDOK);
    });
    RunScreen(0, [](CHorizontalDataDlg& d) {
        TypeAt(d, 1, 2, "+0.9");
        TypeAt(d, 2, 1, "7.2");  // a mark: nothing goes to the controller
    });
    // Two values were typed but one run is expected, the one for the wind.
    EXPECT_EQ(m_transfers, std::vector<int>{HorizontalTransferWindAfterMark});
    EXPECT_NEAR(Athlete().m_marks[0].m_dWind, 0.9, 1e-6);
}

namespace {
// Notes what the screen asks the boards to show and ignores the other commands. The -1 values tell
// a call that did not come from one for flight 0 or attempt 0.
struct RecordingBoards : KScoreboardCommands {
    void ShowAthleteImage(int, int, int flight, const std::vector<int>& e, int, int attempt) override {
        shownFlight = flight;
        entries = e;
        shownAttempt = attempt;
    }
    void RequestInitialize() override {}
    void Stop() override {}
    void RequestSendMessage() override {}
    int shownFlight = -1, shownAttempt = -1;
    std::vector<int> entries;
};
}  // namespace

// Ann is athlete 1 of the first flight and athlete 0 of the combined final. Both screens must name
// her by her own flight and index, so the expected entry is the same.
TEST_F(HorizontalDataTest, ThePhotoOnTheBoardsOfACombinedFinalIsOfTheAthletesOwnFlight) {
    MeetBuilder b = Meet();
    b.Athlete("30", "Other", "Al").Athlete("12", "Smith", "Ann", "", {7.0, 7.1});
    b.Flight(FlightCombinedFinal).Athlete("12", "Smith", "Ann", "", {7.0, 7.1});
    RecordingBoards boards;
    KScoreboardCommands* previous = SetScoreboardCommands(&boards);
    BoardsLoaded();
    struct Case {
        int flight;
        // An entry packs the flight index above the low eight bits and the athlete index into
        // them: flight 0 and athlete 1 give 0 << 8 | 1, which is 1.
        std::vector<int> entries;
    } cases[] = {{0, {0 << 8 | 1}}, {1, {0 << 8 | 1}}};
    for (const Case& c : cases) {
        RunScreen(
            c.flight == 0 ? 1 : 0,
            [](CHorizontalDataDlg& d) {
                KUi::GridClick(d, IDC_HDATA_GRID, 2, 1);
                // Called directly, because the menu item is disabled in a combined final.
                d.OnShowImage();
            },
            c.flight);
        // The flight passed along stays the one on the screen; only the entry leads back to the
        // athlete's own flight.
        EXPECT_EQ(boards.shownFlight, c.flight);
        EXPECT_EQ(boards.entries, c.entries);
        EXPECT_EQ(boards.shownAttempt, 1);
    }
    // The recording object lives on this test's stack, so the former commands must be back before
    // it goes away.
    SetScoreboardCommands(previous);
}

TEST_F(HorizontalDataTest, MarkComponentsOnlyForAMarkTheLaserMeasured) {
    Meet(EventTypeJavelinThrow, "Javelin").Athlete("12", "Smith", "Ann", "", {MarkFoul, 62.5, 63.0});
    // The target distance is what marks the third throw as measured by the laser. The second,
    // 62.5, has none and counts as typed.
    Athlete().m_marks[2].m_target.m_dHorizDist = 63.0;
    Flight().m_horizontal.m_bFinalPhase = 1;
    Flight().m_horizontal.m_nFinalAttempts = 6;
    int opened = -1;
    KOpener previous = KOpeners::Replace(KWindow::LaserComponents, [&](KOpenRequest& r) {
        opened = r.attempt;
        return int(IDOK);
    });
    RunScreen(0, [](CHorizontalDataDlg& d) {
        for (int row : {1, 2, 3}) {
            KUi::GridClick(d, IDC_HDATA_GRID, row, 1);
            d.OnMarkComponents();
        }
    });
    KOpeners::Replace(KWindow::LaserComponents, previous);
    // The foul and the typed mark are refused, which makes two messages. Row 3 opens the window
    // for attempt 2.
    EXPECT_EQ(Count("\\Strings\\Alerts\\CantShowMarkComponents"), 2);
    EXPECT_EQ(opened, 2);
}

TEST_F(HorizontalDataTest, EditingTheAthleteRenamesTheScreen) {
    Meet().Athlete("12", "Smith", "Ann", "Lakeside");
    // Plays the edit window: it changes the athlete in the meet and returns OK, after which the
    // screen has to read the names again.
    KOpener previous = KOpeners::Replace(KWindow::AddEditAthlete, [this](KOpenRequest& r) {
        EXPECT_EQ(r.mode, 1);
        Athlete(r.athlete).m_strLastName = u"Smythe";
        Athlete(r.athlete).m_strAffiliation.clear();
        return int(IDOK);
    });
    theRegistry->SetBool(u"\\General\\ShowNameLastFirst", false);
    RunScreen(0, [](CHorizontalDataDlg& d) {
        EXPECT_EQ(d.GetWindowText(), u"Long Jump - Ann,Smith");
        KUi::Menu(d, ID_EDIT_ATHLETE);
        EXPECT_EQ(d.GetWindowText(), u"Long Jump - Ann,Smythe");
        // Without an affiliation the comma after the number goes as well.
        EXPECT_EQ(KUi::Text(d, IDC_HDATA_INFO), u"#12");
    });
    KOpeners::Replace(KWindow::AddEditAthlete, previous);
}

TEST_F(HorizontalDataTest, DeviceTestsShowTheirResult) {
    Meet().Athlete("12", "Smith", "Ann");
    RunScreen(0, [](CHorizontalDataDlg& d) {
        KUi::Key(d, 'T', KMOD_ALT);
        KUi::Key(d, 'W', KMOD_ALT);
    });
    // The list is compared in order, laser first and wind second, as the keys were pressed.
    EXPECT_EQ(m_messages, (std::vector<std::string>{"\\Strings\\Dialogs\\HorizontalData\\TestMeasureResults",
                                                    "\\Strings\\Dialogs\\HorizontalData\\TestWindResults"}));
    EXPECT_EQ(KSeams::CountStandInCalls("DeviceServices::TestLaserMeasurement"), 1);
}

// The indexes -1 and 42 lie outside the flight's boards, and both show the name of board 0. Board
// 2 exists, so its own offset appears, with a sign and three decimals.
TEST_F(HorizontalDataTest, ABoardTheFlightDoesNotHaveIsTheFirstBoard) {
    Meet().Athlete("12", "Smith", "Ann");
    theRegistry->SetInt(u"\\Ranjor\\CalibrationType", 1);
    for (int16_t board : {int16_t(-1), int16_t(42)}) {
        Athlete().m_nBoard = board;
        Flight().m_horizontal.m_boards[0].m_strName = u"Main board";
        RunScreen(0, [&](CHorizontalDataDlg& d) { EXPECT_EQ(KUi::Text(d, IDC_HDATA_BOARD), u"Main board"); });
    }
    Athlete().m_nBoard = 2;
    Flight().m_horizontal.m_boards[2].m_dOffset = 1.0;
    RunScreen(0, [&](CHorizontalDataDlg& d) {
        EXPECT_NE(ToUtf8(KUi::Text(d, IDC_HDATA_BOARD)).find("(+1.000)"), std::string::npos)
            << ToUtf8(KUi::Text(d, IDC_HDATA_BOARD));
    });
}

// The athlete's number becomes part of the file name, so it can hold path parts. The number
// a/../../secret makes 101-1-1_a/../../secret_1.jpg, which resolves to secret_1.jpg beside the
// folder.
TEST_F(HorizontalDataTest, ThePhotoIsOpenedOnlyFromInsideItsFolder) {
    const fs::path folder = home / "photos";
    fs::create_directories(folder);
    // The name is built from event, round and flight, then the athlete's number, then the attempt
    // counted from one.
    WriteBytes(folder / "101-1-1_12_1.jpg", "jpg");
    // This file exists, so a refusal cannot be put down to a missing file when a path leads here.
    WriteBytes(home / "secret_1.jpg", "jpg");
    theRegistry->SetBool(u"\\General\\EnablePimbrel", true);
    theRegistry->SetText(u"\\General\\PimbrelDirectory", FromUtf8(folder.string()));
    struct Case {
        const char* id;
        bool opened;
    } cases[] = {{"12", true}, {"../secret", false}, {"..", false}, {"a/../../secret", false}, {"99", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Meet().Athlete(c.id, "Smith", "Ann", "", {7.0});
        // The list of opened files is kept across cases, so it is emptied before each run.
        FakeRecords().opened.clear();
        RunScreen(0, [&](CHorizontalDataDlg& d) {
            KUi::GridClick(d, IDC_HDATA_GRID, 1, 1);
            KUi::Click(d, IDC_HDATA_PHOTO);
        });
        ASSERT_EQ(FakeRecords().opened.size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_EQ(fs::path(FakeRecords().opened[0].first), folder / "101-1-1_12_1.jpg");
        }
    }
    // Without a configured folder there is no path at all.
    EXPECT_TRUE(CHorizontalDataDlg::PhotoPath(u"", 1, 1, 1, u"12", 1).empty());
}

TEST_F(HorizontalDataTest, MenuItemsFollowTheEventAndThePlugIns) {
    struct Case {
        const char* name;
        uint32_t type;
        bool boards;
        // The flight's number as the meet gives it, or the special number of a combined final; not
        // an index.
        int flight;
        bool testWind, sendMark, showImage;
    } cases[] = {
        {"a jump without boards", EventTypeLongJump, false, 1, true, false, false},
        {"a throw with boards", EventTypeShotPut, true, 1, false, true, true},
        {"a combined final shows no photo", EventTypeLongJump, true, FlightCombinedFinal, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.m_events.RemoveAll();
        MeetBuilder(doc).Event(101, "Event", c.type, 1, c.flight).Athlete("12", "Smith", "Ann");
        // Sets or removes the scoreboard library for the case. Sending a mark needs it, and so
        // does the photo, which a combined final does not offer even so.
        BoardsLoaded(c.boards);
        RunScreen(0, [&](CHorizontalDataDlg& d) {
            // Brings the enabled states up to date before they are read.
            d.UpdateAllMenus();
            EXPECT_EQ(d.IsMenuItemEnabled(ID_TEST_WIND_MEASURE), c.testWind);
            EXPECT_EQ(d.IsMenuItemEnabled(ID_SEND_MARK_TO_SCOREBOARD), c.sendMark);
            EXPECT_EQ(d.IsMenuItemEnabled(ID_SHOW_PIMBREL_IMAGE), c.showImage);
            EXPECT_FALSE(d.IsMenuItemEnabled(ID_MARK_CONVERSION_UTILITY));
            EXPECT_EQ(d.GetMenuItemText(ID_NEXT_UP_ATHLETE), u"Next up athlete\tAlt+N");
            EXPECT_EQ(d.GetMenuPopupText(3), u"Scoreboard");
            // Enter and Escape do not close the screen.
            KUi::Key(d, VK_RETURN);
            // The screen has to be running still after both keys; RunScreen then closes it through
            // its menu.
            KUi::Key(d, VK_ESCAPE);
            EXPECT_TRUE(d.IsModalRunning());
        });
        BoardsLoaded(false);
    }
}

TEST_F(HorizontalDataTest, ConvertShowsEnglishWithInexactMarksInRed) {
    // 7.45 is in whole centimetres, while 3.501 has a third decimal and is the one expected in
    // bold red.
    Meet().Athlete("12", "Smith", "Ann", "", {7.45, 3.501});
    Flight().m_horizontal.m_bFinalPhase = 1;
    Flight().m_horizontal.m_nFinalAttempts = 6;
    RunScreen(0, [&](CHorizontalDataDlg& d) {
        KUi::GridClick(d, IDC_HDATA_GRID, 2, 1);
        KUi::Tool(d, ID_CONVERT_MARK);
        // Converting switches the display system of the whole document. The second press switches
        // it back, and 7.45 appears unchanged.
        EXPECT_EQ(doc.m_nDisplaySystem, MeasureEnglish);
        EXPECT_NE(Cell(d, 1, 1).find(u'\''), CString::npos) << ToUtf8(Cell(d, 1, 1));
        EXPECT_EQ(d.m_grid.GetItemFgColour(1, 1), RGB(0, 0, 0));
        EXPECT_EQ(d.m_grid.GetItemFgColour(2, 1), RGB(255, 0, 0));
        EXPECT_EQ(d.m_grid.GetItemFont(2, 1).weight, FW_BOLD);
        // The grid is shown anew in the other system, and the chosen cell must survive that.
        EXPECT_EQ(Focus(d), CCellID(2, 1));
        KUi::Tool(d, ID_CONVERT_MARK);
        EXPECT_EQ(Cell(d, 1, 1), u"7.45");
    });
}

// ---------------------------------------------------------------- closing

TEST_F(HorizontalDataTest, TheCloseAsksWhatTheFlightNeeds) {
    // Ann has four marks: the three qualifying attempts and the first of the final. The counts of
    // the other two athletes decide whether everyone has reached that point: 4 and 4 do, 4 and 3
    // do not.
    struct Case {
        const char* name;
        int rulebook;
        int updateMode;
        std::vector<int> otherMarks;  // mark counts of the flight's other athletes
        int answer;                   // to every question
        std::vector<std::string> asked;
        bool reorder, send, load;
    } cases[] = {
        {"the reorder question at the reorder point", RulebookWorldAthletics, 0, {4, 4}, IDYES,
         {"\\Strings\\Alerts\\Reorder5thPrompt"}, true, false, false},
        {"reorder answered No", RulebookUSATF, 0, {4, 4}, IDNO, {"\\Strings\\Alerts\\Reorder5thPrompt"}, false, false,
         false},
        {"no reorder question under the NCAA rulebook", RulebookNCAA, 0, {4, 4}, IDYES, {}, false, false, false},
        {"no reorder question before every finalist has a fourth mark", RulebookWorldAthletics, 0, {4, 3}, IDYES, {},
         false, false, false},
        {"update mode 1 sends at once", RulebookNCAA, 1, {4, 3}, IDYES, {}, false, true, true},
        {"update mode 2 asks when the round is complete", RulebookNCAA, 2, {4, 4}, IDNO,
         {"\\Strings\\Info\\PromptForUpdate"}, false, false, true},
        {"update mode 2 sends on Yes", RulebookNCAA, 2, {4, 4}, IDYES, {"\\Strings\\Info\\PromptForUpdate"}, false,
         true, true},
        {"update mode 2 waits for the round", RulebookNCAA, 2, {4, 3}, IDYES, {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeetBuilder b = Meet();
        b.Athlete("12", "Smith", "Ann", "", {7.0, 7.1, 7.2, 7.3});
        for (size_t i = 0; i < c.otherMarks.size(); ++i) {
            b.Athlete(i == 0 ? "14" : "15", i == 0 ? "Jones" : "Brown", "Bo", "", {});
            for (int k = 0; k < c.otherMarks[i]; ++k) {
                CMark m;
                m.m_dMark = 6.5;
                b.LastAthlete().m_marks.Add(m);
            }
        }
        CTSFlight& f = Flight();
        f.m_horizontal.m_nQualifyAttempts = 3;
        f.m_horizontal.m_nFinalAttempts = 3;
        f.m_horizontal.m_bFinalPhase = 1;
        // Puts each athlete of the flight into the order list, in the order they were entered.
        for (int a = 0; a < f.m_athletes.GetSize(); ++a) f.m_orderList.Add(a);
        theRegistry->SetInt(u"\\General\\Rulebook", c.rulebook);
        theRegistry->SetInt(u"\\Database\\UpdateMode", c.updateMode);
        // Both questions get the case's answer, so the list of messages alone shows which one was
        // asked.
        m_answers["\\Strings\\Alerts\\Reorder5thPrompt"] = c.answer;
        m_answers["\\Strings\\Info\\PromptForUpdate"] = c.answer;
        m_messages.clear();
        // Meet() replaces the events but leaves these flags of the document alone, so each case
        // has to reset them.
        doc.m_bSendResultsPending = doc.m_bLoadResultsPending = 0;
        doc.m_bRebuildOrder = 0;
        EXPECT_EQ(RunScreen(0, [](CHorizontalDataDlg& d) { KUi::CloseBox(d); }), IDOK);
        EXPECT_EQ(m_messages, c.asked);
        // Yes marks the flight for the reorder and asks the document to rebuild the order; No
        // leaves both flags down.
        EXPECT_EQ(Flight().m_bReorderAfter5 != 0, c.reorder);
        EXPECT_EQ(doc.m_bRebuildOrder != 0, c.reorder);
        EXPECT_EQ(doc.m_bSendResultsPending != 0, c.send);
        // In update mode 2 a No holds back the sending but not the loading, so the two flags are
        // checked apart.
        EXPECT_EQ(doc.m_bLoadResultsPending != 0, c.load);
    }
}

TEST_F(HorizontalDataTest, TheCloseTellsWhenTheQualifiersAreReached) {
    Meet().Athlete("12", "Smith", "Ann", "", {7.6}, StatusQualified).Athlete("14", "Jones", "Bo", "", {7.0});
    Flight().m_bQualifyingMark = 1;
    Flight().m_nQualifiersWanted = 1;
    // Opens the second athlete and enters nothing. One qualifier is wanted and Smith already is
    // one, so the close alone brings the message.
    RunScreen(1, [](CHorizontalDataDlg&) {});
    EXPECT_EQ(Count("\\Strings\\Alerts\\NumQualifiedReached"), 1);
}

TEST_F(HorizontalDataTest, NextUpQueuesTheClickAndCloses) {
    Meet().Athlete("12", "Smith", "Ann");
    EXPECT_EQ(RunScreen(0,
                        [](CHorizontalDataDlg& d) {
                            KUi::Tool(d, ID_NEXT_UP_ATHLETE);
                            // The button closes the screen itself, so RunScreen finds it no longer
                            // running and does not close it a second time.
                            EXPECT_FALSE(d.IsModalRunning());
                        }),
              IDOK);
    EXPECT_TRUE(doc.m_bNextUpQueued);
    // Leaving by this way saves the meet as well.
    EXPECT_TRUE(fs::exists(home.DataFile()));
}

// Ann stands in three flights. The new mark of the final must reach the first flight, whose marks
// match, while the second flight with its 6.0 stays as it is.
TEST_F(HorizontalDataTest, ACombinedFinalCopiesTheMarksToTheSamePerson) {
    MeetBuilder b = Meet();
    b.Athlete("12", "Smith", "Ann", "", {7.0, 7.1, 7.2});
    b.Flight(2).Athlete("12", "Smith", "Ann", "", {6.0});
    b.Flight(FlightCombinedFinal).Athlete("12", "Smith", "Ann", "", {7.0, 7.1, 7.2});
    const int finalFlight = b.FlightIndexNow();
    // Taken after the last flight was added, so no later growth of the list can move what it
    // refers to.
    CTSFlight& final = Flight(finalFlight);
    final.m_horizontal.m_nQualifyAttempts = 3;
    final.m_horizontal.m_nFinalAttempts = 3;
    final.m_horizontal.m_bFinalPhase = 1;
    RunScreen(
        0,
        [&](CHorizontalDataDlg& d) {
            // Three qualifying attempts are done, so the final starts on row 4.
            EXPECT_EQ(Focus(d), CCellID(4, 1));
            TypeAt(d, 4, 1, "7.55");
        },
        finalFlight);
    EXPECT_EQ(Marks(0, finalFlight), (std::vector<double>{7.0, 7.1, 7.2, 7.55}));
    EXPECT_EQ(Marks(0, 0), (std::vector<double>{7.0, 7.1, 7.2, 7.55}));
    EXPECT_EQ(Marks(0, 1), std::vector<double>{6.0});
}

TEST_F(HorizontalDataTest, TheClockRunsAndTurnsRedInTheLastSeconds) {
    Meet().Athlete("12", "Smith", "Ann");
    // Declared before the run and captured by reference; the feed is put back at the end, before
    // this list goes away.
    std::vector<int64_t> sent;
    KAthleteTimerFeed previous = SetAthleteTimerFeed([&sent](int64_t s) { sent.push_back(s); });
    RunScreen(0, [&](CHorizontalDataDlg& d) {
        EXPECT_EQ(KUi::Text(d, IDC_HDATA_CLOCK), u"01:00");
        // Moves the clock on by 45 seconds. Of the minute 15 seconds are left, and the timer is
        // then fired by hand to show them.
        KClock::Advance(45000);
        KUi::Timer(d, IDT_ATHLETE_CLOCK);
        EXPECT_EQ(KUi::Text(d, IDC_HDATA_CLOCK), u"00:15");
        EXPECT_EQ(d.GetButtonColor(IDC_HDATA_CLOCK, BTNST_COLOR_BK_OUT), RGB(255, 0, 0));
    });
    // Lets go of the clock this test moved, so that the tests after it do not start from there.
    KClock::Release();
    SetAthleteTimerFeed(previous);
    EXPECT_GE(sent.size(), 2u);
}

TEST_F(HorizontalDataTest, ScoreboardCommandsNeedTheManager) {
    Meet().Athlete("12", "Smith", "Ann", "", {7.0});
    BoardsLoaded();
    RunScreen(0, [&](CHorizontalDataDlg& d) {
        KUi::GridClick(d, IDC_HDATA_GRID, 1, 1);
        KUi::Menu(d, ID_SCOREBOARD_INIT);
        KUi::Menu(d, ID_SCOREBOARD_STOP);
        KUi::Menu(d, ID_SEND_MARK_TO_SCOREBOARD);
    });
    EXPECT_EQ(KSeams::CountStandInCalls("Scoreboards::RequestInitialize"), 1);
    EXPECT_EQ(KSeams::CountStandInCalls("Scoreboards::Stop"), 1);
    EXPECT_GE(KSeams::CountStandInCalls("DeviceServices::SendMarksToScoreboards"), 2);
}

// ---------------------------------------------------------------- reliability

TEST_F(HorizontalDataTest, AFailedSaveIsReportedAndTheNextCloseSavesTheMarks) {
    Meet().Athlete("12", "Smith", "Ann", "", {7.0});
    Flight().m_horizontal.m_bFinalPhase = 1;
    Flight().m_horizontal.m_nFinalAttempts = 6;
    ASSERT_TRUE(doc.SaveDataFile());
    // Kept to prove later that the failed save left the old file as it was, byte for byte.
    const std::string before = ReadBytes(home.DataFile());
    // A device that is full: no file grows past a few bytes.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error the program can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Just the soft limit is lowered, since a lowered hard limit could not be raised again without
    // privilege.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = RunScreen(0, [&](CHorizontalDataDlg& d) { KUi::Click(d, IDC_HDATA_FOUL); });
    // The limit and the signal are restored before the checks, so that files written from here on
    // are not cut short.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Count("\\Strings\\Alerts\\SaveFailure"), 1);
    EXPECT_EQ(ReadBytes(home.DataFile()), before);
    // The foul is still in the meet in memory although it did not reach the file.
    EXPECT_EQ(Marks(), (std::vector<double>{7.0, MarkFoul}));

    // Nothing is entered this time; closing the screen has to save the foul that is still waiting.
    RunScreen(0, [](CHorizontalDataDlg&) {});
    // Read into a new document, so the two marks can come from the file alone.
    CTarsionDoc loaded;
    ASSERT_TRUE(loaded.LoadDataFile());
    ASSERT_EQ(loaded.m_events.GetSize(), 1);
    EXPECT_EQ(loaded.m_events[0].m_rounds[0].m_flights[0].m_athletes[0].m_marks.GetSize(), 2);
}

TEST_F(HorizontalDataTest, AnAttemptIsInTheDataFileOnceTheScreenHasClosed) {
    Meet().Athlete("12", "Smith", "Ann");
    Flight().m_horizontal.m_bFinalPhase = 1;
    Flight().m_horizontal.m_nFinalAttempts = 6;
    // The child works on a copy of the meet but on the same folder on disk, so the data file is
    // what the parent can see of its work.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The program ends the moment the screen has closed.
        RunScreen(0, [&](CHorizontalDataDlg& d) { TypeAt(d, 1, 1, "7.12"); });
        // Leaves without destructors, exit handlers or TearDown, so nothing after the close of the
        // screen can still write the file. Checks that fail in the child do not reach the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal is caught here, before its file is judged.
    ASSERT_TRUE(WIFEXITED(status));
    CTarsionDoc loaded;
    ASSERT_TRUE(loaded.LoadDataFile());
    ASSERT_EQ(loaded.m_events.GetSize(), 1);
    const CAthlete& a = loaded.m_events[0].m_rounds[0].m_flights[0].m_athletes[0];
    ASSERT_EQ(a.m_marks.GetSize(), 1);
    EXPECT_DOUBLE_EQ(a.m_marks[0].m_dMark, 7.12);
    EXPECT_TRUE(fs::exists(home.Backups()));
}

}  // namespace
