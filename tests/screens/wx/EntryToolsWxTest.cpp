// The entry tools on the real window layer under a display: the keypad
// typed into through the widgets' own key and click events, the distance
// picker and the clock's reset dialog, each saving its picture to the build
// folder's "shots".
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "platform/WxTestDriver.h"
#include "resources/Defaults.h"
#include "resources/EntryToolsIds.h"
#include "screens/AthleteClock.h"
#include "screens/DataEntryDlg.h"
#include "screens/DistanceSelectorDlg.h"
#include "tests/support/Meet.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {

// The document is a fixture member, so gtest gives each test a fresh one, and it outlives the
// dialogs that hold a pointer to it.
class EntryToolsWx : public WxStoreTest {
protected:
    CTarsionDoc doc;
};

// Typed characters and clicked keys build one entry: 5'1 by characters, 0 makes it 5'10, the half
// key 5'10.50. Backspace removes the whole .50 at once, the half key puts it back, and Enter
// closes the dialog with IDOK.
TEST_F(EntryToolsWx, TheEnglishKeypadTakesKeysAndClicks) {
    MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump).English().Athlete("12", "Smith", "Ann");
    CDataEntryDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = dlg.m_nAthlete = 0;
    // The athlete has no marks yet, so attempt 0 has to add the first one.
    dlg.m_nAttempt = 0;
    const int result = Run(dlg, [](CDialog& d) {
        EXPECT_TRUE(KWx::IsControlShown(d, IDC_KEY_FEET));
        EXPECT_FALSE(KWx::IsControlShown(d, IDC_KEY_PLUS));
        for (char16_t ch : std::u16string(u"5'1")) EXPECT_TRUE(KWx::SendChar(d, ch));
        EXPECT_TRUE(KWx::ClickButton(d, IDC_KEY_0));
        EXPECT_TRUE(KWx::ClickButton(d, IDC_KEY_HALF));
        KWx::ProcessEvents(50);
        EXPECT_EQ(KWx::ControlLabel(d, IDC_ENTRY_DISPLAY), "5'10.50");
        EXPECT_EQ(KWx::ControlLabel(d, IDC_ENTRY_PROMPT), "Enter Mark");
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("keypad-english.png")));
        // Backspace takes back the fraction, whichever key has the focus.
        KWx::SendKey(d, VK_BACK);
        KWx::ProcessEvents(20);
        EXPECT_EQ(KWx::ControlLabel(d, IDC_ENTRY_DISPLAY), "5'10");
        EXPECT_TRUE(KWx::ClickButton(d, IDC_KEY_HALF));
        // Enter stores the entry, not the key clicked last.
        KWx::SendKey(d, VK_RETURN);
    });
    EXPECT_EQ(result, IDOK);
    // ASSERT stops the test here, since the next line would otherwise index an empty array.
    ASSERT_EQ(doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0].m_marks.GetSize(), 1);
    // English marks are held in inches: 5 x 12 + 10.5 = 70.5.
    EXPECT_DOUBLE_EQ(doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0].m_marks[0].m_dMark, 70.5);
}

// The radius is split over the picker's groups, 1 then 06 then 7, and OK puts them together again.
// The groups have no place for the last half millimetre, so 1.0675 comes back as 1.067.
TEST_F(EntryToolsWx, ThePickerShowsACircleRadiusToTheMillimetre) {
    MeetBuilder(doc).Event(300, "Hammer", EventTypeHammerThrow).Athlete("30", "Vance", "Jo");
    // This refers to the flight inside the document, so it shows what the dialog stored once Run
    // returns.
    CTSFlight& f = doc.m_events[0].m_rounds[0].m_flights[0];
    f.m_horizontal.m_dCircleRadius = 1.0675;
    CDistanceSelectorDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
    dlg.m_nPurpose = DistanceCircleRadius;
    const int result = Run(dlg, [](CDialog& d) {
        KWx::ProcessEvents(50);
        // The groups are drawn buttons: their texts as the window holds them.
        EXPECT_EQ(KUi::Text(d, IDC_DIST_WHOLE), u"1");
        EXPECT_EQ(KUi::Text(d, IDC_DIST_SECOND), u"06");
        EXPECT_EQ(KUi::Text(d, IDC_DIST_MILLIMETRE), u"7");
        EXPECT_EQ(KWx::ControlLabel(d, IDC_DIST_WHOLE_LABEL), "Meters");
        EXPECT_FALSE(KWx::IsControlShown(d, IDC_DIST_QUARTER));
        EXPECT_TRUE(KWx::IsControlShown(d, IDC_DIST_MILLIMETRE_LABEL));
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("picker-circle-radius.png")));
        // No group is touched before OK, so the changed radius comes from the dialog's own split.
        KWx::ClickButton(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The comparison is exact: a sum of the groups that is off in its last bit would fail.
    EXPECT_EQ(f.m_horizontal.m_dCircleRadius, 1.067);
}

TEST_F(EntryToolsWx, TheResetDialogOfALongJumpOffersOneAndTwoMinutes) {
    MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump).Athlete("12", "Smith", "Ann");
    // The timer setting lives outside the fixture. Starting from 60 makes the later 120 proof that
    // the choice was stored.
    AthleteTimerSeconds = 60;
    ResetAthleteTimerDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
    const int result = Run(dlg, [](CDialog& d) {
        KWx::ProcessEvents(50);
        EXPECT_TRUE(KWx::IsControlEnabled(d, IDC_RESET_1_MINUTE));
        EXPECT_TRUE(KWx::IsControlEnabled(d, IDC_RESET_2_MINUTES));
        // The loop names the button in its message, as the line alone would not tell which failed.
        for (int id : {IDC_RESET_90_SECONDS, IDC_RESET_3_MINUTES, IDC_RESET_5_MINUTES})
            EXPECT_FALSE(KWx::IsControlEnabled(d, id)) << id;
        EXPECT_EQ(KWx::ControlLabel(d, IDC_RESET_PROMPT), "Reset athlete timer?");
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("reset-athlete-timer-long-jump.png")));
        EXPECT_TRUE(KWx::ClickButton(d, IDC_RESET_2_MINUTES));
        KWx::ClickButton(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(AthleteTimerSeconds, 120);
    // Put back for the tests that follow; the EXPECT checks above do not end the test, so a failed
    // one still reaches this line.
    AthleteTimerSeconds = 60;
}

}  // namespace
