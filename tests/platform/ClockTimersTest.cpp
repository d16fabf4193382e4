// Window timers on the program clock: a test that advances the clock sees
// every timer that falls due on the way fire, in order, each with the clock
// reading its own time.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "foundation/Clock.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"

namespace {

enum { IDD_TICKS = 9401, IDD_TICKS_CHILD = 9402, IDC_TICK_LABEL = 100, IDC_TICK_GO = 101 };

const bool registered = [] {
    KTemplates::Register(KTemplateTables{
        {{IDD_TICKS, u"Ticks", 100, 60, KDS_CAPTION,
          {{KCtlKind::Static, IDC_TICK_LABEL, u"", 4, 4, 90, 10}, {KCtlKind::Button, IDC_TICK_GO, u"Go", 4, 20, 40, 14}}},
         {IDD_TICKS_CHILD, u"Child", 80, 40, KDS_CAPTION, {}}},
        {},
        {},
        {},
        {},
    });
    return true;
}();

using Fired = std::vector<std::pair<int, int64_t>>;  // timer, the clock when it fired

class TickDlg : public CDialog {
public:
    explicit TickDlg(Fired& fired, int templateId = IDD_TICKS) : CDialog(templateId, nullptr), m_fired(fired) {}
    std::function<void(TickDlg&, int)> onTimer;
    void OnTimer(int id) override {
        m_fired.emplace_back(id, KClock::Milliseconds());
        if (onTimer) onTimer(*this, id);
    }
    Fired& m_fired;
};

class ClockTimers : public ::testing::Test {
protected:
    void SetUp() override { KModal::Clear(); }
    void TearDown() override { KModal::Clear(); }
    KHeldClock clock{10'000, 1'700'000'000};
    Fired fired;
};

TEST_F(ClockTimers, TimersFireInOrderAtTheirOwnTimesWhileTheClockIsAdvanced) {
    TickDlg dlg(fired);
    KModal::Push([&](CDialog& d) {
        d.SetTimer(2, 1000);
        d.SetTimer(1, 500);
        clock.Advance(2100);
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    // At 11000 both are due: the lower id first.
    EXPECT_EQ(fired, (Fired{{1, 10500}, {1, 11000}, {2, 11000}, {1, 11500}, {1, 12000}, {2, 12000}}));
}

TEST_F(ClockTimers, SettingATimerAgainStartsItsPeriodAnewAndKillingItStopsIt) {
    TickDlg dlg(fired);
    dlg.onTimer = [](TickDlg& d, int id) {
        if (id == 3) d.KillTimer(3);  // a one-shot timer
    };
    KModal::Push([&](CDialog& d) {
        d.SetTimer(1, 500);
        d.SetTimer(3, 250);
        clock.Advance(300);  // 10300: the one-shot fired
        d.SetTimer(1, 500);  // due at 10800 now, not 10500
        clock.Advance(600);
        EXPECT_EQ(d.GetTimerDue(1), 11300);
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(fired, (Fired{{3, 10250}, {1, 10800}}));
}

TEST_F(ClockTimers, AWindowBelowAModalOneKeepsItsTimersAndAClosedWindowHasNone) {
    TickDlg list(fired);
    Fired childFired;
    KModal::Push([&](CDialog& d) {
        d.SetTimer(7, 1000);
        TickDlg child(childFired, IDD_TICKS_CHILD);
        KModal::Push([&](CDialog& c) {
            c.SetTimer(8, 400);
            clock.Advance(1000);
            c.EndDialog(IDOK);
        });
        child.DoModal();
        d.EndDialog(IDOK);
    });
    list.DoModal();
    EXPECT_EQ(fired, (Fired{{7, 11000}}));
    EXPECT_EQ(childFired, (Fired{{8, 10400}, {8, 10800}}));
    clock.Advance(5000);  // both windows are gone: nothing fires
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(childFired.size(), 2u);
}

TEST_F(ClockTimers, ATimerFiredByTheDriverIsDueAPeriodLater) {
    TickDlg dlg(fired);
    KModal::Push([&](CDialog& d) {
        d.SetTimer(1, 1000);
        clock.Advance(400);
        EXPECT_TRUE(KUi::Timer(d, 1));  // at 10400
        EXPECT_FALSE(KUi::Timer(d, 2));  // not running
        clock.Advance(1000);
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(fired, (Fired{{1, 10400}, {1, 11400}}));
}

}  // namespace
