// The add-event and add-flight dialogs on the real window layer under a
// display, with pictures of both ("add-event.png", "add-flight.png" in the
// build's shots): what the widgets show, and OK through the real button.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/WxTestDriver.h"
#include "resources/EventTreeIds.h"
#include "shell/AddEventDlg.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {


using AddEventDialogsWx = ScreenTest;

// Each block runs one dialog on the fixture's document. The user's part is queued with
// KModal::Push before DoModal, which hands it the open window, and it ends by pressing a real
// button. The second block builds on the event the first one added, so their order matters. The
// assert count taken at the start has to be unchanged at the end.
TEST_F(AddEventDialogsWx, AnEventIsTypedInAndAFlightChosenThroughTheRealWidgets) {
    const int asserts = KWx::AssertCount();
    {
        CAddEventDlg dlg;
        dlg.m_pDoc = &doc;
        bool shot = false;
        KModal::Push([&](CDialog& d) {
            EXPECT_EQ(KWx::ControlLabel(d, IDC_ADD_EVENT_NUMBER_LABEL), "Event #:");
            // Choosing entry 4 of the type list is what gives the new event's first round the type
            // EventTypeShotPut, checked after OK.
            KUi::Select(d, IDC_ADD_EVENT_TYPE, 4);
            KUi::Type(d, IDC_ADD_EVENT_NUMBER, u"12");
            KUi::Type(d, IDC_ADD_EVENT_NAME, u"Shot Put (Men)");
            KWx::ProcessEvents(150);
            EXPECT_EQ(KWx::ControlLabel(d, IDC_ADD_EVENT_NAME), "Shot Put (Men)");
            shot = KWx::SavePng(d, ShotPath("add-event.png"));
            EXPECT_TRUE(KWx::ClickButton(d, IDOK));
        });
        // Should the queued steps fail to close the dialog, the watchdog ends it with -2, so
        // DoModal returns something other than IDOK and the test fails instead of hanging. It
        // holds dlg by reference and is stopped before dlg goes out of scope.
        KWx::StartWatchdog(15000, [&dlg] { dlg.EndDialog(-2); });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        KWx::StopWatchdog();
        EXPECT_TRUE(shot);
        // An assertion that stops the test, since the next lines index the first event.
        ASSERT_EQ(doc.m_events.GetSize(), 1);
        EXPECT_EQ(doc.m_events[0].m_nNumber, 12);
        EXPECT_EQ(doc.m_events[0].m_rounds[0].m_nType, EventTypeShotPut);
    }
    {
        // The event typed in above has index 0, so this one gets index 1, with its round at index
        // 0: the two numbers handed to the dialog below.
        MeetBuilder(doc).Event(7, "High Jump", EventTypeHighJump).Flight(2);
        CAddFlightDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = 1;
        dlg.m_nRound = 0;
        bool shot = false;
        KModal::Push([&](CDialog& d) {
            KWx::ProcessEvents(100);
            EXPECT_TRUE(KWx::IsControlShown(d, IDC_ADD_FLIGHT_FLIGHT));
            EXPECT_FALSE(KWx::IsControlShown(d, IDC_ADD_FLIGHT_FINAL));  // no final of a vertical round
            shot = KWx::SavePng(d, ShotPath("add-flight.png"));
            EXPECT_TRUE(KWx::ClickButton(d, IDC_ADD_FLIGHT_FLIGHT));
        });
        KWx::StartWatchdog(15000, [&dlg] { dlg.EndDialog(-2); });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        KWx::StopWatchdog();
        EXPECT_TRUE(shot);
        // The flight button also ends the dialog with IDOK, so m_nChoice is what tells which
        // button was pressed.
        EXPECT_EQ(dlg.m_nChoice, IDC_ADD_FLIGHT_FLIGHT);
    }
    EXPECT_EQ(KWx::AssertCount(), asserts);
}

}  // namespace
