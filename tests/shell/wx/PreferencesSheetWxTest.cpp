// The "Options" sheet and the font chooser page on the real window layer
// under a display, with a picture of every page ("preferences-*.png" in the
// build's shots): the tab strip shows the page chosen, each page lies inside
// the strip's page area, and OK through the real button saves the settings.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Backend.h"
#include "platform/WxTestDriver.h"
#include "resources/PreferencesIds.h"
#include "shell/ChooseFontPage.h"
#include "shell/PreferencesSheet.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {


using PreferencesSheetWx = ScreenTest;

// Both tests queue the user's steps, open a sheet with DoModal and let those steps close it
// through a real button, with a watchdog to end a sheet left open. The first goes through the five
// pages of the options sheet, then changes one database setting and follows it into the store. The
// second puts the font page alone into a plain sheet and cancels. Starting values go into the
// store and the globals before the sheet is built, because the checks compare against them.
TEST_F(PreferencesSheetWx, EveryPageIsShownInsideTheTabStripAndOkSaves) {
    const int asserts = KWx::AssertCount();
    // Mode 0 is the starting point for two later checks: the flight boxes are grey until
    // IDC_DB_UPDATE_EACH is clicked, and the stored mode is 1 after OK.
    theRegistry->SetInt(u"\\Database\\UpdateMode", 0);
    theRegistry->SetInt(u"\\Wind\\Communication\\ConnectionType", -1);
    // The sheet is expected to open on this tab. Any tab but 0 will do, as the steps finish on tab
    // 0 and the variable must then read 0.
    thePreferencesTab = 2;
    CPreferencesSheet sheet(u"Options", &doc, nullptr);
    const char* const names[] = {"database", "laser", "general", "scoreboard", "wind"};
    int shots = 0;
    KModal::Push([&](CDialog& d) {
        KWx::ProcessEvents(150);
        EXPECT_EQ(KWx::ShownTab(d, IDC_PREFERENCES_TAB), 2);
        for (int tab : {0, 1, 2, 3, 4}) {
            SCOPED_TRACE(names[tab]);
            // The index picks both the page and its name in names, so the two must stay in the
            // same order.
            EXPECT_TRUE(KUi::Select(d, IDC_PREFERENCES_TAB, tab));
            KWx::ProcessEvents(150);
            EXPECT_EQ(KWx::ShownTab(d, IDC_PREFERENCES_TAB), tab);
            CPropertyPage& page = *sheet.GetPage(tab);
            const KRect area = d.GetTabPageArea(IDC_PREFERENCES_TAB);
            const KRect at = KWx::PageRect(page);
            EXPECT_GE(at.left, area.left);
            EXPECT_GE(at.top, area.top);
            // Counted rather than checked here; after the sheet closes the count must be 5, one
            // picture for each tab.
            if (KWx::SavePng(d, ShotPath(std::string("preferences-") + names[tab] + ".png"))) ++shots;
        }
        // The database page with Never greys the flight boxes on the screen too.
        KUi::Select(d, IDC_PREFERENCES_TAB, 0);
        KWx::ProcessEvents(100);
        EXPECT_FALSE(KWx::IsControlEnabled(sheet.m_pageDatabase, IDC_DB_UPDATE_ALL_FLIGHTS));
        EXPECT_TRUE(KWx::IsControlShown(sheet.m_pageDatabase, IDC_DB_ADDRESS));
        // The click goes to the page, not to the sheet d, because the control belongs to the page.
        // Events are processed before the next check so that the widget has taken on its new
        // state.
        KUi::Click(sheet.m_pageDatabase, IDC_DB_UPDATE_EACH);
        KWx::ProcessEvents(100);
        EXPECT_TRUE(KWx::IsControlEnabled(sheet.m_pageDatabase, IDC_DB_UPDATE_ALL_FLIGHTS));
        EXPECT_TRUE(KWx::ClickButton(d, IDOK));
    });
    KWx::StartWatchdog(20000, [&sheet] { sheet.EndDialog(-2); });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    KWx::StopWatchdog();
    EXPECT_EQ(shots, 5);
    // Read only after DoModal has returned, when OK has written the page's choice over the 0 set
    // at the start.
    EXPECT_EQ(theRegistry->GetInt(u"\\Database\\UpdateMode")->GetValue(), 1);
    EXPECT_EQ(thePreferencesTab, 0);
    EXPECT_EQ(KWx::AssertCount(), asserts);
}

TEST_F(PreferencesSheetWx, TheFontPageListsTheSystemsFamilies) {
    const int asserts = KWx::AssertCount();
    // Starts from an empty font so that nothing set earlier carries over into the page.
    theDialogLogFont = KLogFont{};
    theDialogLogFont.face = u"DejaVu Sans";
    // Turns 12 points into pixels, at 72 points to the inch: with 96 dots per inch, 12 * 96 / 72 =
    // 16, stored as -16. A negative height means character height, as in a Windows LOGFONT. 96
    // stands in when the screen reports no resolution.
    theDialogLogFont.height = -MulDivRound(12, GetScreenDpi() > 0 ? GetScreenDpi() : 96, 72);
    CPropertySheet sheet(IDD_PREFERENCES, nullptr, IDC_PREFERENCES_TAB);
    CChooseFontPage page;
    sheet.AddPage(&page);
    bool shot = false;
    KModal::Push([&](CDialog& d) {
        KWx::ProcessEvents(150);
        // The number of faces depends on the fonts installed, so it need only be above zero, while
        // the list of sizes has a fixed length.
        EXPECT_GT(page.GetCount(IDC_FONT_FACE), 0);
        EXPECT_EQ(page.GetCount(IDC_FONT_SIZE), 11);
        EXPECT_TRUE(KWx::IsControlShown(page, IDC_FONT_PREVIEW));
        EXPECT_FALSE(KWx::IsControlShown(page, IDC_FONT_BOLD));
        shot = KWx::SavePng(d, ShotPath("preferences-font.png"));
        EXPECT_TRUE(KWx::ClickButton(d, IDCANCEL));
    });
    KWx::StartWatchdog(20000, [&sheet] { sheet.EndDialog(-2); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    KWx::StopWatchdog();
    EXPECT_TRUE(shot);
    EXPECT_EQ(KWx::AssertCount(), asserts);
}

}  // namespace
