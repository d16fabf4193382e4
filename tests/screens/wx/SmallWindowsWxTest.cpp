// The small windows of the screens on the real widgets under a display:
// each opens with its controls shown, answers a click on its own buttons,
// and saves its picture to the build folder's "shots".
#include <gtest/gtest.h>

#include <filesystem>

#include "links/Plugins.h"
#include "platform/WxTestDriver.h"
#include "resources/SmallWindowIds.h"
#include "screens/AddEditAthleteDlg.h"
#include "screens/ConversionDlg.h"
#include "screens/RanjorMarkComponentsDlg.h"
#include "screens/ReviewMarksDlg.h"
#include "screens/SelectJumpBoardDlg.h"
#include "tests/screens/SmallWindowFixture.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {


// Opens five small dialogs one after another on real widgets and checks both what they show and
// what they write back. A test builds its flight in doc, points the dialog at it by index, and
// lets Run show it until the lambda clicks a closing button. Edits are then read from doc itself,
// not from the dialog. The toolkit's assertion count, taken before each test, must be unchanged
// after it.
class SmallWindowsWx : public SmallWindowTest {
protected:
    void SetUp() override {
        SmallWindowTest::SetUp();
        m_nAsserts = KWx::AssertCount();
    }
    void TearDown() override {
        // The watchdog is stopped before the base fixture is torn down, so it cannot fire into a
        // test that is already being taken apart.
        KWx::StopWatchdog();
        EXPECT_EQ(KWx::AssertCount(), m_nAsserts) << "toolkit assertions failed";
        SmallWindowTest::TearDown();
    }
    // Taking the base class lets one helper serve every dialog here; the caller sets the document
    // and indexes first, since the dialog opens inside this call.
    int Run(CDialog& dlg, std::function<void(CDialog&)> act) { return RunWithWatchdog(dlg, std::move(act), 50); }
    // A long jump of three with marks and winds.
    CTSFlight& LongJump() {
        CTSFlight& flight = AddFlight("Long Jump", EventTypeLongJump, 2);
        // The winds are set through this reference before more athletes are added, so nothing
        // depends on the athletes keeping their place in memory as the list grows. The foul at
        // index 1 gets no wind.
        CAthlete& a = AddAthlete(flight, "12", "Smith", "Ann", "Lakeside", {7.10, MarkFoul, 6.95});
        a.m_marks[0].m_dWind = 1.5;
        a.m_marks[2].m_dWind = -0.4;
        AddAthlete(flight, "14", "Jones", "Bo", "Hilltop", {6.80, MarkPass});
        AddAthlete(flight, "20", "Brown", "Cy", "Riverside", {7.25, 7.31, MarkFoul, 7.02, 6.99, 7.40});
        return flight;
    }

private:
    int m_nAsserts = 0;
};

TEST_F(SmallWindowsWx, TheAthleteEditorShowsTheAthleteAndStoresTheEdit) {
    LongJump();
    CAddEditAthleteDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
    // Index 1 is Jones of Hilltop, the second athlete added by LongJump.
    dlg.m_nAthlete = 1;
    const int result = Run(dlg, [](CDialog& d) {
        EXPECT_TRUE(KWx::IsControlShown(d, IDC_ATHLETE_ID));
        EXPECT_EQ(KWx::ControlLabel(d, IDC_ATHLETE_LAST_NAME_LABEL), "Last Name:");
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("add-edit-athlete.png")));
        // Typing has to replace the old affiliation: the stored text must be exactly "Hillside",
        // with nothing left of "Hilltop".
        KUi::Type(d, IDC_ATHLETE_AFFILIATION, u"Hillside");
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ToUtf8(doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[1].m_strAffiliation), "Hillside");
}

TEST_F(SmallWindowsWx, TheConversionTableShowsItsRowsFromTheChart) {
    CConversionDlg dlg;
    dlg.m_nEventType = EventTypeLongJump;
    const int result = Run(dlg, [](CDialog& d) {
        EXPECT_TRUE(KWx::IsControlShown(d, IDC_CONVERSION_LIST));
        // The exact count ties this test to the chart's long jump rows; a chart with more or fewer
        // rows needs a new number here.
        EXPECT_EQ(d.GetItemCount(IDC_CONVERSION_LIST), 2200);
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("conversion-table.png")));
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    EXPECT_EQ(result, IDOK);

    // The utility opens only after the first dialog has closed, and it is given neither a document
    // nor an event type.
    CMarkConversionUtilityDlg utility;
    EXPECT_EQ(Run(utility,
                  [](CDialog& d) {
                      EXPECT_TRUE(KWx::IsControlShown(d, IDC_UTILITY_EVENTS));
                      EXPECT_TRUE(KWx::SavePng(d, ShotPath("mark-conversion-utility.png")));
                      EXPECT_TRUE(KWx::ClickButton(d, IDOK));
                  }),
              IDOK);
}

TEST_F(SmallWindowsWx, TheBoardPickerShowsSixBoardsWithTheAthletesChosen) {
    CTSFlight& flight = LongJump();
    // Board numbers and list positions are the same and start at 0: board 3 must come up as
    // selection 3, and selecting 1 must store board 1.
    flight.m_athletes[0].m_nBoard = 3;
    CSelectJumpBoardDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
    dlg.m_nAthleteRef = 0;
    const int result = Run(dlg, [](CDialog& d) {
        EXPECT_EQ(d.GetCount(IDC_JUMP_BOARDS), 6);
        EXPECT_EQ(d.GetCurSel(IDC_JUMP_BOARDS), 3);
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("select-jump-board.png")));
        KUi::Select(d, IDC_JUMP_BOARDS, 1);
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0].m_nBoard, 1);
}

TEST_F(SmallWindowsWx, TheReviewFillsItsGridAndFollowsTheWindowsSize) {
    LongJump();
    CReviewMarksDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
    const int result = Run(dlg, [](CDialog& d) {
        CGridCtrl& g = d.Grid(IDC_REVIEW_GRID);
        // Three athletes and one heading row make four.
        EXPECT_EQ(g.GetRowCount(), 4);
        EXPECT_EQ(g.GetColumnCount(), 13);
        int total = 0;
        for (int c = 0; c < g.GetColumnCount(); ++c) total += g.GetColumnWidth(c);
        // The sum must match to the pixel, so whatever is lost in rounding has to go to some
        // column. At a width of 700, thirteen equal columns of 53 would make 689 and fail.
        EXPECT_EQ(total, g.GetClientWidth()) << "the columns do not fill the grid";
        EXPECT_GT(g.GetColumnWidth(0), g.GetColumnWidth(2)) << "the athlete column is not the widest";
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("review-marks.png")));
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(SmallWindowsWx, TheLaserComponentsShowAMeasuredJavelinMark) {
    CTSFlight& flight = AddFlight("Javelin", EventTypeJavelinThrow);
    // The single 0.0 only creates m_marks[0], which the helper then fills with the measured
    // values.
    MeasuredJavelinMark(AddAthlete(flight, "30", "Vance", "Jo", "", {0.0}).m_marks[0]);
    CRanjorPlugin* previous = theRanjorPlugin;
    // The plugin pointer is global, so it is cleared for this test and put back below. The EXPECT
    // checks in between carry on after a failure; an ASSERT in this body would return early and
    // leave the pointer null for later tests.
    theRanjorPlugin = nullptr;
    CRanjorMarkComponentsDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = dlg.m_nAthlete = 0;
    dlg.m_nAttempt = 0;
    const int result = Run(dlg, [](CDialog& d) {
        EXPECT_EQ(ToUtf8(d.Grid(IDC_RANJOR_COMPONENTS_GRID).GetItemText(17, 1)), "62.345");
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("ranjor-mark-components.png")));
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    theRanjorPlugin = previous;
    EXPECT_EQ(result, IDOK);
}

}  // namespace
