// The scoreboard message window on the real window layer under a display:
// the lines the manager holds come back into the multi-line edit with their
// line ends, a line added at the end and Send store what the official sees,
// and the window
// is pictured with its lines ("scoreboard-message.png" in the build's shots).
#include <gtest/gtest.h>

#include <filesystem>

#include "links/ScoreboardMessageDlg.h"
#include "links/Scoreboards.h"
#include "platform/WxTestDriver.h"
#include "resources/ScoreboardMessageIds.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {


using ScoreboardMessageWx = ScreenTest;

TEST_F(ScoreboardMessageWx, ShowsTheStoredLinesAndSendsWhatIsTyped) {
    const int asserts = KWx::AssertCount();
    {
        // A manager without boards: its lines are all the window works on.
        theScoreboards = new CScoreboards;
        theScoreboards->SetMessage(u"Long Jump Final\r\nWind +1.2");
        CScoreboardMessageDlg dlg;
        bool shot = false;
        std::string label;
        CString shown;
        int focused = 0;
        KModal::Push([&](CDialog& d) {
            KWx::ProcessEvents(200);
            label = KWx::ControlLabel(d, IDC_MESSAGE_LABEL);
            focused = KWx::FocusedControl(d);
            // The official adds a line at the end of what the toolkit shows.
            shown = d.GetDlgItemText(IDC_MESSAGE_TEXT);
            d.SetDlgItemText(IDC_MESSAGE_TEXT, shown + u"Next: Ida Kale");
            KWx::ProcessEvents(100);
            shot = KWx::SavePng(d, ShotPath("scoreboard-message.png"));
            EXPECT_TRUE(KWx::ClickButton(d, IDC_MESSAGE_SEND));
            KWx::ProcessEvents(50);
            EXPECT_TRUE(d.IsModalRunning());
            EXPECT_TRUE(KWx::ClickButton(d, IDOK));
        });
        const int result = DoModalWithWatchdog(dlg, 15000);
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(shot);
        EXPECT_EQ(label, "Enter Scoreboard Message:");
        EXPECT_EQ(shown, u"Long Jump Final\r\nWind +1.2\r\n");
        EXPECT_EQ(focused, IDC_MESSAGE_TEXT);
        EXPECT_EQ(dlg.GetWindowText(), u"Scoreboard Message");
        // What was shown plus what was typed, whatever line ends the toolkit gives back.
        std::vector<std::string> stored;
        for (MessageText* m = theScoreboards->GetNextMessageLine(nullptr); m; m = theScoreboards->GetNextMessageLine(m))
            stored.push_back(ToUtf8(m->m_strText));
        EXPECT_EQ(stored, (std::vector<std::string>{"Long Jump Final", "Wind +1.2", "Next: Ida Kale"}));
        delete theScoreboards;
        theScoreboards = nullptr;
    }
    EXPECT_EQ(KWx::AssertCount(), asserts);
}

}  // namespace
