// The transfer window on the real window layer under a display: its timer
// runs the states of a start-list load against a server that accepts the
// connection and never answers, the window is pictured while it waits
// ("transfer-window.png" in the build's shots), and Cancel with Yes ends it.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/Format.h"
#include "links/TransferDlg.h"
#include "platform/WxTestDriver.h"
#include "resources/TransferIds.h"
#include "tests/links/TestServer.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {


using TransferWindowWx = ScreenTest;

TEST_F(TransferWindowWx, WaitsOnASilentServerWithItsStatusAndBarAndEndsOnCancel) {
    const int asserts = KWx::AssertCount();
    {
        ScopedCharMode charMode(0);
        testserver::Server server(0);
        server.SetSilent(true);
        ASSERT_TRUE(server.Start());
        theRegistry->SetText(u"\\Database\\Communication\\Network\\IPAddress", u"127.0.0.1");
        theRegistry->SetInt(u"\\Database\\Communication\\Network\\Port", server.Port());

        CTransferDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nOperation = TransferAddEventAllFlights;
        dlg.SetRequest(101, 1, 1, 0);
        bool shot = false;
        CString question;
        KModal::Push([&](CDialog& d) {
            // The window's own timer steps it to the wait for the hello's
            // reply.
            for (int i = 0; i < 40 && dlg.m_nState != StateHelloReply; ++i) KWx::ProcessEvents(50);
            KWx::ProcessEvents(200);
            EXPECT_EQ(dlg.m_nState, StateHelloReply);
            EXPECT_EQ(KWx::ControlLabel(d, IDC_TRANSFER_STATUS),
                      ToUtf8(Format(u"Connecting... 127.0.0.1:%ld", static_cast<long>(server.Port()))));
            EXPECT_EQ(KWx::ControlLabel(d, IDC_TRANSFER_PERCENT), "0%");
            EXPECT_TRUE(KWx::IsControlShown(d, IDC_TRANSFER_PROGRESS));
            EXPECT_FALSE(KWx::IsControlShown(d, IDC_TRANSFER_START));
            EXPECT_TRUE(KWx::IsControlShown(d, IDCANCEL));
            shot = KWx::SavePng(d, ShotPath("transfer-window.png"));
            AnswerNextMessageBox([&](const CString& text, unsigned, const CString&) {
                question = text;
                return IDOK;  // Yes
            });
            EXPECT_TRUE(KWx::ClickButton(d, IDCANCEL));
        });
        const int result = DoModalWithWatchdog(dlg, 15000);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(dlg.GetWindowText(), u"Load Event");
        EXPECT_EQ(question, u"Are you sure?");
        EXPECT_TRUE(shot);
        EXPECT_EQ(doc.m_pSocket, nullptr);
        EXPECT_TRUE(doc.m_events.IsEmpty());
        EXPECT_FALSE(fs::exists(home.DataFile()));
    }
    EXPECT_EQ(KWx::AssertCount(), asserts);
}

}  // namespace
