// The scoreboard tab of the "Options" sheet and its results and advanced
// dialogs on the real window layer under a display, with their pictures
// ("scoreboard-page.png", "scoreboard-results.png", "scoreboard-advanced.png"
// in the build's shots): the stored settings shown and OK through the real
// button writing them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Backend.h"
#include "platform/WxTestDriver.h"
#include "links/LinkSettings.h"
#include "links/Plugins.h"
#include "links/Scoreboards.h"
#include "resources/PreferencesIds.h"
#include "resources/ScoreboardPrefsIds.h"
#include "shell/PreferencesSheet.h"
#include "shell/ScoreboardPrefsDialogs.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/WxWindowTest.h"

namespace {

using ScoreboardPrefsDialogsWx = ScreenTest;

// The tests fill the store first, then open a window whose queued steps check what it shows,
// change something and press OK, and last read the store again. The first runs the results and
// advanced dialogs one after the other; the second runs the whole options sheet on its scoreboard
// tab, with a plugin and scripts put into the test's home. The fixture gives each test a new
// store, so the settings of one don't reach the other.
TEST_F(ScoreboardPrefsDialogsWx, BothDialogsShowTheStoredSettingsAndOkWrites) {
    const int asserts = KWx::AssertCount();
    KRGroup* boards = theRegistry->GetGroup(u"\\Scoreboards\\");
    ASSERT_NE(boards, nullptr);
    KRNode* node = boards->FindNode(u"1\\:=");
    // The cast below is valid only for a group, so the test stops here if the node is missing or
    // of another kind.
    ASSERT_TRUE(node && node->IsGroup());
    auto* definition = static_cast<KRGroup*>(node);
    // Each key carries a name, a type and a value. The nodes returned are dropped: the calls are
    // made for the settings they leave in the group, which the dialog then shows.
    for (const char16_t* key : {u"PageMode:Int=1", u"PageSize:Int=2", u"PageTime:Int=5000", u"PageMax:Int=-1",
                                u"AutoConvert:Bool=0", u"AutoConvertWaitTime:Int=3000"})
        definition->FindNode(key);

    CPreferencesScoreboardResultsDlg results(definition, u"Long Jump Board");
    bool shot = false;
    KModal::Push([&](CDialog& d) {
        KWx::ProcessEvents(150);
        // PageTime is stored in thousandths of what the box shows: 5000 appears as 5.0.
        EXPECT_EQ(KUi::Text(d, IDC_SBR_TIME), u"5.0");
        EXPECT_TRUE(KWx::IsControlEnabled(d, IDC_SBR_SIZE));
        // AutoConvert is stored as 0, and its wait time is expected to be greyed.
        EXPECT_FALSE(KWx::IsControlEnabled(d, IDC_SBR_WAIT));
        shot = KWx::SavePng(d, ShotPath("scoreboard-results.png"));
        // 2.01 has no exact binary form, and times 1000 it falls just under 2010. Cutting off the
        // fraction would store 2009, so the 2010 expected below also checks the rounding.
        KUi::Type(d, IDC_SBR_TIME, u"2.01");
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    KWx::StartWatchdog(20000, [&results] { results.EndDialog(-2); });
    EXPECT_EQ(results.DoModal(), IDOK);
    KWx::StopWatchdog();
    EXPECT_TRUE(shot);
    EXPECT_EQ(definition->GetInt(u"PageTime")->GetValue(), 2010);

    CPreferencesScoreboardAdvancedDlg advanced;
    // The flag is still true from the first dialog and would hide a picture that failed here.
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

// Two boards, the second deleted (grey), the first shown with its network
// link; the name typed on the tab reaches the store through the real OK.
TEST_F(ScoreboardPrefsDialogsWx, TheScoreboardTabShowsTheBoardsAndTheLinkOfTheOneChosen) {
    const int asserts = KWx::AssertCount();
    namespace fs = std::filesystem;
    const fs::path program = home.Root() / "program";
    fs::create_directories(program);
    // The library is copied under the name ScoreboardLibraryFile, into the folder that
    // LoadScoreboardPlugin is given.
    fs::copy_file(fs::path(TARSION_STANDIN_DIR) / "standin_scoreboard.so", program / ScoreboardLibraryFile,
                  fs::copy_options::overwrite_existing);
    // The scripts must exist before ScanScripts looks through the folder; one of them is the
    // MetricScript of the first board.
    for (const char* script : {"Jumps.lss", "Throws.lss"}) std::ofstream(program / script) << "; x\n";
    ASSERT_TRUE(LoadScoreboardPlugin(program));
    ScanScripts(FromUtf8(program.string()));
    KRGroup* pit = NewScoreboard();
    KRGroup* cage = NewScoreboard();
    ASSERT_TRUE(pit && cage);
    pit->SetText(u"Name", u"Pit Board");
    // The middle part is what the address box must show, with the baud box hidden. The whole text
    // must come back unchanged after OK.
    pit->SetText(u"SerialPort", u"-1,192.168.0.40,1950");
    pit->SetText(u"MetricScript", u"Throws.lss");
    cage->SetText(u"Name", u"Cage Board");
    cage->SetNodeFlags(NodeSuppressed, true);

    // Index 3 is the scoreboard tab.
    thePreferencesTab = 3;
    CPreferencesSheet sheet(u"Options", &doc, nullptr);
    bool shot = false;
    KModal::Push([&](CDialog& d) {
        KWx::ProcessEvents(150);
        CDialog& page = sheet.m_pageScoreboard;
        // Row 1 is the first board and has to be chosen before its link fields are read; row 2 is
        // the suppressed one, whose grey is checked below.
        EXPECT_TRUE(KWx::GridClickCell(page, IDC_SB_GRID, 1, 0));
        KWx::ProcessEvents(150);
        EXPECT_TRUE(KWx::IsControlShown(page, IDC_SB_ADDRESS));
        EXPECT_FALSE(KWx::IsControlShown(page, IDC_SB_BAUD));
        EXPECT_TRUE(KWx::IsControlEnabled(page, IDC_SB_SETTINGS));
        EXPECT_EQ(KUi::Text(page, IDC_SB_ADDRESS), u"192.168.0.40");
        EXPECT_EQ(page.Grid(IDC_SB_GRID).GetItemFgColour(2, 0), RGB(150, 150, 150));
        KUi::Type(page, IDC_SB_NAME, u"Pit Board East");
        KWx::ProcessEvents(100);
        shot = KWx::SavePng(d, ShotPath("scoreboard-page.png"));
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    KWx::StartWatchdog(20000, [&sheet] { sheet.EndDialog(-2); });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    KWx::StopWatchdog();
    EXPECT_TRUE(shot);
    // pit is a pointer into the store, so it is read before the groups are cleared.
    EXPECT_EQ(pit->GetText(u"Name"), u"Pit Board East");
    EXPECT_EQ(pit->GetText(u"SerialPort"), u"-1,192.168.0.40,1950");
    // The fixture's TearDown replaces the store but doesn't undo the loaded plugin or the board
    // groups, so the test does that itself.
    ClearScoreboardGroups();
    ReleasePlugins();
    EXPECT_EQ(KWx::AssertCount(), asserts);
}

}  // namespace
