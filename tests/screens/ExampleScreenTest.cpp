// The example screen as an official uses it: opened for a flight, it shows
// the athletes with their last marks as the screens show marks; Foul
// records the selected athlete's next attempt, logs it and raises the
// flags the athlete list consumes. And the way in: from the main frame,
// through the opener of the athlete list.
#include <gtest/gtest.h>

#include "resources/PreferencesIds.h"
#include "foundation/Seam.h"
#include "shell/MainFrame.h"
#include "shell/TarsionApp.h"
#include "tests/screens/ExampleScreen.h"
#include "tests/support/Files.h"
#include "tests/support/ScreenTest.h"

namespace {

class ExampleScreenTest : public ScreenTest {};

// Runs the screen once per case on a new meet of two athletes. Smith starts with two marks and
// Jones with none, so a foul becomes attempt 3 or attempt 1 depending on the row picked.
TEST_F(ExampleScreenTest, ShowsTheFlightAndRecordsAFoul) {
    // The mark is in the flight's own unit: 281.25 inches are 23 feet (276 inches) and 5.25
    // inches, shown as 23'05.25".
    struct Case {
        const char* what;
        int system;       // the flight's and the display's
        double lastMark;  // of the first athlete
        int select;       // the row the official picks before Foul (-1: none)
        const char* firstRowBefore;
        const char* firstRowAfter;
        int marksAfter;
    } cases[] = {
        {"metric", MeasureMetric, 7.10, 0, "Smith, Ann  7.10", "Smith, Ann  X", 3},
        {"English", MeasureEnglish, 281.25, 0, "Smith, Ann  23'05.25\"", "Smith, Ann  X", 3},
        {"nobody selected", MeasureMetric, 6.95, -1, "Smith, Ann  6.95", "Smith, Ann  6.95", 2},
        {"the second row", MeasureMetric, MarkPass, 1, "Smith, Ann  -", "Smith, Ann  -", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTarsionDoc meet;
        MeetBuilder b(meet);
        b.Event(101, "Long Jump", EventTypeLongJump).Athlete("12", "Smith", "Ann", "Lakeside", {7.0, c.lastMark});
        b.Athlete("14", "Jones", "Bo", "Hilltop");
        b.CurrentFlight().m_nMeasureSystem = int16_t(c.system);
        meet.m_nDisplaySystem = c.system;
        // The log belongs to the test, not to the case, so it is emptied before the count of its
        // lines is checked below.
        app.m_log.clear();

        CExampleScreenDlg dlg;
        dlg.m_pDoc = &meet;
        dlg.m_flight = KFlightRef(0, 0, 0);
        // The actions run while the dialog is modal. An ASSERT in here leaves just this lambda;
        // the checks after RunAsUser still run.
        const int result = RunAsUser(dlg, [&](CDialog& d) {
            EXPECT_EQ(ToUtf8(d.GetWindowText()), "Athletes - Long Jump");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_EXAMPLE_LABEL)), "Show Athletes:");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_EXAMPLE_FOUL)), "X");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDCANCEL)), "Close");
            ASSERT_EQ(d.GetCount(IDC_EXAMPLE_ATHLETES), 2);
            EXPECT_EQ(ToUtf8(d.GetLBText(IDC_EXAMPLE_ATHLETES, 0)), c.firstRowBefore);
            EXPECT_EQ(ToUtf8(d.GetLBText(IDC_EXAMPLE_ATHLETES, 1)), "Jones, Bo");
            // With -1 nothing is selected, OnFoul returns early, and the mark count, flags and log
            // must stay as they were.
            if (c.select >= 0) KUi::Select(d, IDC_EXAMPLE_ATHLETES, c.select);
            KUi::Click(d, IDC_EXAMPLE_FOUL);
            // Row 0 shows Smith's last mark, so it turns to X when her row was picked and keeps
            // its text when Jones got the foul.
            EXPECT_EQ(ToUtf8(d.GetLBText(IDC_EXAMPLE_ATHLETES, 0)), c.firstRowAfter);
            KUi::Click(d, IDCANCEL);
        });
        EXPECT_EQ(result, IDOK);
        const CTSFlight& flight = meet.m_events[0].m_rounds[0].m_flights[0];
        EXPECT_EQ(flight.m_athletes[0].m_marks.GetSize(), c.marksAfter);
        const bool fouled = c.select >= 0;
        EXPECT_EQ(meet.m_bNewMark, fouled ? 1 : 0);
        EXPECT_EQ(meet.m_bRecomputeUp, fouled ? 1 : 0);
        // An ASSERT, because the lines below read the first log entry.
        ASSERT_EQ(app.m_log.size(), fouled ? 1u : 0u);
        if (c.select == 0) {
            EXPECT_EQ(app.m_log[0], "Mark 101 1 1 Long Jump | Ann Smith | 3 | X | Manual");
        } else if (c.select == 1) {
            EXPECT_EQ(flight.m_athletes[1].m_marks.GetSize(), 1);
            EXPECT_EQ(app.m_log[0], "Mark 101 1 1 Long Jump | Bo Jones | 1 | X | Manual");
        }
    }
}

// The program on the headless window layer: the main frame opens the
// athlete list of a flight through its opener.
class ExampleFromTheMainFrame : public ::testing::Test {
protected:
    void SetUp() override {
        KModal::Clear();
        KSeams::ClearStandInCalls();
    }
    void TearDown() override {
        KOpeners::Replace(KWindow::AthleteList, m_previous);
        // Either sign of a start leads to ExitInstance, so a start that got only part of the way
        // is closed too.
        if (theApp.m_bInitialized || theApp.m_pMainWnd) theApp.ExitInstance();
        // A dialog that opened without a prepared answer fails the test here, before the record is
        // cleared.
        EXPECT_EQ(KModal::UnansweredCount(), 0);
        KModal::Clear();
    }
    TempHome m_home{TempHome::ProgramHome};
    // Takes the athlete list's opener out while the fixture is being constructed, before
    // InitInstance runs. The former opener is kept for TearDown, whatever a test puts in its place
    // meanwhile.
    KOpener m_previous = KOpeners::Replace(KWindow::AthleteList, nullptr);
};

// With no opener in place the frame returns SeamNotAvailable and the call is counted by name. The
// modal history stays empty and the athlete keeps her one mark.
TEST_F(ExampleFromTheMainFrame, WithoutAnAthleteListTheFrameIsToldSoAndNothingOpens) {
    ASSERT_TRUE(theApp.InitInstance({}));
    MeetBuilder(*theApp.m_pDocument).Event(101, "Long Jump").Athlete("12", "Smith", "Ann", "", {7.10});
    EXPECT_EQ(theApp.m_pMainWnd->OpenAthleteList(KFlightRef(0, 0, 0)), SeamNotAvailable);
    EXPECT_EQ(KSeams::CountStandInCalls("Openers::AthleteList"), 1);
    EXPECT_TRUE(KModal::History().empty());
    EXPECT_EQ(theApp.m_pDocument->m_events[0].m_rounds[0].m_flights[0].m_athletes[0].m_marks.GetSize(), 1);
}

TEST_F(ExampleFromTheMainFrame, TheFrameOpensTheScreenThroughTheOpenerAndTheAttemptIsLogged) {
    ASSERT_TRUE(theApp.InitInstance({}));
    // The returned opener can be dropped, since TearDown restores the one kept in m_previous.
    KOpeners::Replace(KWindow::AthleteList, OpenExampleScreen);
    CTarsionDoc& meet = *theApp.m_pDocument;
    MeetBuilder(meet)
        .Event(101, "Long Jump")
        .Athlete("12", "Smith", "Ann", "", {7.10})
        .Flight(2)
        .Athlete("20", "Brown", "Cy", "Riverside");
    // The answer is queued first because OpenAthleteList runs the dialog to its end before it
    // returns.
    KModal::Push([](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), IDD_EXAMPLE_SCREEN);
        EXPECT_EQ(d.GetParent(), theApp.m_pMainWnd);
        ASSERT_EQ(d.GetCount(IDC_EXAMPLE_ATHLETES), 1);  // the second flight's
        EXPECT_EQ(ToUtf8(d.GetLBText(IDC_EXAMPLE_ATHLETES, 0)), "Brown, Cy");
        KUi::Select(d, IDC_EXAMPLE_ATHLETES, 0);
        KUi::Click(d, IDC_EXAMPLE_FOUL);
        KUi::CloseBox(d);
    });
    // The flight index counts from zero: 1 is flight 2, where Brown is, and the log line names it
    // as 101, 1, 2.
    EXPECT_EQ(theApp.m_pMainWnd->OpenAthleteList(KFlightRef(0, 0, 1)), IDOK);
    EXPECT_TRUE(KSeams::StandInCalls().empty());
    EXPECT_EQ(meet.m_events[0].m_rounds[0].m_flights[1].m_athletes[0].m_marks.GetSize(), 1);
    EXPECT_EQ(meet.m_bNewMark, 1);
    // The application's own log got the attempt line.
    EXPECT_NE(FileText(m_home.Log()).find("(101, 1, 2 Long Jump) Cy Brown - Attempt 1: Mark (Manual): X"),
              std::string::npos);
}

TEST_F(ExampleFromTheMainFrame, PreferencesFromTheMenuGoThroughTheDocumentToItsService) {
    ASSERT_TRUE(theApp.InitInstance({}));
    // Cancels the dialog the menu is about to open; the history keeps its template and caption for
    // the checks below.
    KModal::Push([](CDialog& d) { d.EndDialog(IDCANCEL); });
    EXPECT_TRUE(KUi::Menu(*theApp.m_pMainWnd, ID_PREFERENCES));
    EXPECT_EQ(KSeams::CountStandInCalls("PreferencesService::ShowPreferences"), 0);
    ASSERT_EQ(KModal::History().size(), 1u);
    EXPECT_EQ(KModal::History()[0].templateId, IDD_PREFERENCES);
    EXPECT_EQ(KModal::History()[0].caption, u"Options");
}

}  // namespace
