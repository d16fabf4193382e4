// The scoreboard results and advanced dialogs on the real window layer under
// a display, with their pictures ("scoreboard-results.png",
// "scoreboard-advanced.png" in the build's shots): the stored settings shown
// and OK through the real button writing them.
#include <gtest/gtest.h>

#include "platform/Backend.h"
#include "platform/WxTestDriver.h"
#include "resources/ScoreboardPrefsIds.h"
#include "shell/ScoreboardPrefsDialogs.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/WxWindowTest.h"

namespace {

using ScoreboardPrefsDialogsWx = ScreenTest;

TEST_F(ScoreboardPrefsDialogsWx, BothDialogsShowTheStoredSettingsAndOkWrites) {
    const int asserts = KWx::AssertCount();
    KRGroup* boards = theRegistry->GetGroup(u"\\Scoreboards\\");
    ASSERT_NE(boards, nullptr);
    KRNode* node = boards->FindNode(u"1\\:=");
    ASSERT_TRUE(node && node->IsGroup());
    auto* definition = static_cast<KRGroup*>(node);
    for (const char16_t* key : {u"PageMode:Int=1", u"PageSize:Int=2", u"PageTime:Int=5000", u"PageMax:Int=-1",
                                u"AutoConvert:Bool=0", u"AutoConvertWaitTime:Int=3000"})
        definition->FindNode(key);

    CPreferencesScoreboardResultsDlg results(definition, u"Long Jump Board");
    bool shot = false;
    KModal::Push([&](CDialog& d) {
        KWx::ProcessEvents(150);
        EXPECT_EQ(KUi::Text(d, IDC_SBR_TIME), u"5.0");
        EXPECT_TRUE(KWx::IsControlEnabled(d, IDC_SBR_SIZE));
        EXPECT_FALSE(KWx::IsControlEnabled(d, IDC_SBR_WAIT));
        shot = KWx::SavePng(d, ShotPath("scoreboard-results.png"));
        KUi::Type(d, IDC_SBR_TIME, u"2.01");
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    KWx::StartWatchdog(20000, [&results] { results.EndDialog(-2); });
    EXPECT_EQ(results.DoModal(), IDOK);
    KWx::StopWatchdog();
    EXPECT_TRUE(shot);
    EXPECT_EQ(definition->GetInt(u"PageTime")->GetValue(), 2010);

    CPreferencesScoreboardAdvancedDlg advanced;
    shot = false;
    KModal::Push([&](CDialog& d) {
        KWx::ProcessEvents(150);
        shot = KWx::SavePng(d, ShotPath("scoreboard-advanced.png"));
        KUi::Click(d, IDC_SBA_SEND_AS_LINE);
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    KWx::StartWatchdog(20000, [&advanced] { advanced.EndDialog(-2); });
    EXPECT_EQ(advanced.DoModal(), IDOK);
    KWx::StopWatchdog();
    EXPECT_TRUE(shot);
    EXPECT_EQ(theRegistry->GetInt(u"\\Scoreboards\\Optimize")->GetValue(), 1);
    EXPECT_EQ(KWx::AssertCount(), asserts);
}

}  // namespace
