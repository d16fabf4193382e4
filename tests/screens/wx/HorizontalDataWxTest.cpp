// The horizontal data-entry screen on the real widgets under a display: a
// long jump with three marks and winds, shown in English with the mark the
// chart has no row for in red, the athlete clock red at 00:15; its picture
// goes to the build folder's "shots". The close on the toolbar saves.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/Clock.h"
#include "platform/WxTestDriver.h"
#include "tests/screens/HorizontalDataFixture.h"
#include "tests/support/WxWindowTest.h"

namespace fs = std::filesystem;

namespace {


class HorizontalDataWx : public HorizontalDataTest {
protected:
    void SetUp() override {
        HorizontalDataTest::SetUp();
        m_nAsserts = KWx::AssertCount();
    }
    void TearDown() override {
        KWx::StopWatchdog();
        KClock::Release();
        EXPECT_EQ(KWx::AssertCount(), m_nAsserts) << "toolkit assertions failed";
        HorizontalDataTest::TearDown();
    }

private:
    int m_nAsserts = 0;
};

TEST_F(HorizontalDataWx, ALongJumpWithMarksWindsAndTheClockInItsLastSeconds) {
    Meet().Athlete("12", "Smith", "Ann", "Lakeside", {7.10, 6.95, 3.85});
    Wind(Athlete(), 0, 1.5);
    Wind(Athlete(), 1, -0.4);
    Wind(Athlete(), 2, 2.1);
    Flight().m_horizontal.m_bFinalPhase = 1;
    Flight().m_horizontal.m_nFinalAttempts = 6;
    KClock::Hold();
    CHorizontalDataDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = dlg.m_nAthlete = 0;
    KWx::StartWatchdog(15000, [&dlg] {
        ADD_FAILURE() << "the screen was still open after fifteen seconds";
        dlg.EndDialog(-2);
    });
    const int result = RunAsUser(dlg, [](CDialog& window) {
        auto& d = static_cast<CHorizontalDataDlg&>(window);
        KWx::ProcessEvents(50);
        EXPECT_TRUE(KWx::IsToolbarShown(d));
        EXPECT_TRUE(KWx::HasMenuBar(d));
        EXPECT_TRUE(KWx::IsControlShown(d, IDC_HDATA_KEYPAD));
        EXPECT_TRUE(KWx::IsControlShown(d, IDC_HDATA_FOUL));
        EXPECT_FALSE(KWx::IsControlShown(d, IDC_HDATA_WIND));
        EXPECT_TRUE(KWx::OpenMenu(d, 2));
        EXPECT_FALSE(KWx::IsMenuItemEnabled(d, ID_MARK_CONVERSION_UTILITY));
        EXPECT_EQ(KWx::MenuItemLabel(d, ID_NEXT_UP_ATHLETE).rfind("Next up athlete", 0), 0u);
        EXPECT_TRUE(KWx::ClickTool(d, ID_CONVERT_MARK));
        EXPECT_EQ(d.m_grid.GetItemFgColour(3, 1), RGB(255, 0, 0));
        EXPECT_EQ(d.m_grid.GetItemFgColour(1, 1), RGB(0, 0, 0));
        KClock::Advance(45000);
        KUi::Timer(d, IDT_ATHLETE_CLOCK);
        KWx::ProcessEvents(100);
        EXPECT_EQ(KUi::Text(d, IDC_HDATA_CLOCK), u"00:15");
        EXPECT_EQ(d.GetButtonColor(IDC_HDATA_CLOCK, BTNST_COLOR_BK_OUT), RGB(255, 0, 0));
        EXPECT_TRUE(KWx::SavePng(d, ShotPath("horizontal-data.png")));
        EXPECT_TRUE(KWx::ClickTool(d, ID_CLOSE_DATA));
    });
    KWx::StopWatchdog();
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(fs::exists(home.DataFile()));
    EXPECT_TRUE(fs::exists(ShotPath("horizontal-data.png")));
}

}  // namespace
