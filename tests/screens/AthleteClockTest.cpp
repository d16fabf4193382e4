// The athlete clock on a data-entry screen, run with the program's clock
// held and moved by the test: what its button shows and in which colour,
// what the scoreboards are sent, its button and reset command with the
// reset dialog answered, and the reset dialog's choices.
#include "foundation/Clock.h"
#include "resources/EntryToolsIds.h"
#include "screens/AthleteClock.h"
#include "screens/EntryServices.h"
#include "tests/screens/EntryToolsTest.h"

namespace {

enum {
    IDD_CLOCK_HOST = 9501,
    IDR_CLOCK_HOST_MENU = 9502,
    IDC_HOST_CLOCK = 1071,
    IDC_HOST_ATHLETE = 1174,
};

const bool registered = KTemplates::Register(KTemplateTables{
    {{IDD_CLOCK_HOST, u"Horizontal Data", 200, 100, KDS_CAPTION,
      {
          {KCtlKind::IconButton, IDC_HOST_CLOCK, u"", 10, 10, 60, 30, KS_TABSTOP},
          {KCtlKind::Static, IDC_HOST_ATHLETE, u"#12 Smith", 80, 10, 100, 10},
      }}},
    {{IDR_CLOCK_HOST_MENU,
      {{0, u"Athlete", {{ID_RESET_ATHLETE_TIMER, u"Reset athlete timer", {}}}}}}},
    {},
    {},
    {},
});

// A screen that owns a clock the way both data-entry screens do.
class ClockHost : public CDialog {
public:
    explicit ClockHost(CTarsionDoc& doc, bool checkedIn = true)
        : CDialog(IDD_CLOCK_HOST, nullptr), m_doc(doc), m_bCheckedIn(checkedIn) {}
    bool OnInitDialog() override {
        LoadMenu(IDR_CLOCK_HOST_MENU);
        OnCommandId(IDC_HOST_CLOCK, [this] { m_clock.OnButton(); });
        OnCommandId(ID_RESET_ATHLETE_TIMER, [this] { m_clock.OnResetCommand(); });
        OnCommandId(IDCANCEL, [this] {
            m_clock.Stop();
            EndDialog(IDOK);
        });
        m_clock.Start(&m_doc, 0, 0, 0, m_bCheckedIn);
        return true;
    }
    void OnTimer(int id) override { m_clock.OnTimer(id); }

    CTarsionDoc& m_doc;
    bool m_bCheckedIn;
    CAthleteClock m_clock{*this, ClockHorizontal, IDC_HOST_CLOCK, IDC_HOST_ATHLETE};
};

constexpr KColor kRed = RGB(255, 0, 0);

class AthleteClock : public EntryToolsTest {
protected:
    void SetUp() override {
        EntryToolsTest::SetUp();
        AthleteTimerSeconds = 60;
        m_previousFeed = SetAthleteTimerFeed([this](int64_t s) { boards.push_back(s); });
    }
    void TearDown() override {
        SetAthleteTimerFeed(m_previousFeed);
        AthleteTimerSeconds = 60;
        EntryToolsTest::TearDown();
    }
    void AutoStart(bool on) { theRegistry->SetBool(u"\\General\\AthleteTimerAutoStart", on); }

    // Lets ms pass on the program clock; the screen's timers run as they
    // fall due on the way.
    void Pass(CDialog&, int64_t ms) { clock.Advance(ms); }
    static std::string Shown(const CDialog& d) { return ToUtf8(KUi::Text(d, IDC_HOST_CLOCK)); }
    static KColor Colour(const CDialog& d) { return d.GetButtonColor(IDC_HOST_CLOCK, BTNST_COLOR_BK_OUT); }

    KHeldClock clock;
    std::vector<int64_t> boards;

private:
    KAthleteTimerFeed m_previousFeed;
};

TEST_F(AthleteClock, CountsDownTurnsRedAndBlinksAtZero) {
    OneFlight();
    ClockHost host(doc);
    std::vector<std::string> shown;
    std::vector<KColor> colours;
    RunAsUser(host, [&](CDialog& d) {
        shown.push_back(Shown(d));
        colours.push_back(Colour(d));
        for (int64_t step : {44000, 1000, 14000, 1000}) {
            Pass(d, step);
            shown.push_back(Shown(d));
            colours.push_back(Colour(d));
        }
        // At zero the colour changes with every tick.
        for (int i = 0; i < 3; ++i) {
            Pass(d, 500);
            colours.push_back(Colour(d));
        }
        shown.push_back(Shown(d));
        KUi::Key(d, VK_ESCAPE);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"01:00", "00:16", "00:15", "00:01", "00:00", "00:00"}));
    ASSERT_EQ(colours.size(), 8u);
    EXPECT_EQ(colours[0], KColorButtonFace);
    EXPECT_EQ(colours[1], KColorButtonFace);
    EXPECT_EQ(colours[2], kRed);
    EXPECT_EQ(colours[3], kRed);
    EXPECT_NE(colours[5], colours[4]);
    EXPECT_NE(colours[6], colours[5]);
    EXPECT_NE(colours[7], colours[6]);
    // The boards get the length at opening, every tick's time left, and 0 at close.
    ASSERT_GE(boards.size(), 3u);
    EXPECT_EQ(boards.front(), 60);
    EXPECT_EQ(boards[1], 60);  // the first tick, half a second in
    EXPECT_EQ(boards.back(), 0);
    EXPECT_EQ(std::count(boards.begin(), boards.end(), 15), 2);  // two ticks a second
    EXPECT_FALSE(host.IsTimerActive(IDT_ATHLETE_CLOCK));
}

TEST_F(AthleteClock, SettingTheWallClockDoesNotMoveTheCount) {
    OneFlight();
    ClockHost host(doc);
    std::string shown;
    RunAsUser(host, [&](CDialog& d) {
        Pass(d, 10000);
        KClock::SetWall(KClock::Now() - 3600);  // the time set back an hour
        Pass(d, 500);
        shown = Shown(d);
        KUi::Key(d, VK_ESCAPE);
    });
    EXPECT_EQ(shown, "00:50");
}

// With automatic start off the button starts, stops and starts again.
TEST_F(AthleteClock, WithoutAutomaticStartTheButtonStartsAndStops) {
    AutoStart(false);
    OneFlight();
    ClockHost host(doc);
    std::vector<std::string> shown;
    RunAsUser(host, [&](CDialog& d) {
        Pass(d, 10000);
        shown.push_back(Shown(d));
        KUi::Click(d, IDC_HOST_CLOCK);
        EXPECT_EQ(d.GetFocusId(), IDC_HOST_ATHLETE);
        Pass(d, 10000);
        shown.push_back(Shown(d));
        KUi::Click(d, IDC_HOST_CLOCK);
        Pass(d, 10000);
        shown.push_back(Shown(d));
        KUi::Click(d, IDC_HOST_CLOCK);
        Pass(d, 5000);
        shown.push_back(Shown(d));
        KUi::Key(d, VK_ESCAPE);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"01:00", "00:50", "00:50", "00:45"}));
}

// The reset dialog: No lets the clock go on from where it stood, however
// long the dialog was open; Yes restarts it with the chosen length after a
// second in which the screen goes on.
TEST_F(AthleteClock, TheResetDialogFromTheButton) {
    OneFlight(EventTypeHighJump);
    ClockHost host(doc);
    std::vector<std::string> shown;
    RunAsUser(host, [&](CDialog& d) {
        Pass(d, 20000);
        ThenAsUser([&](CDialog& reset) {
            EXPECT_EQ(reset.GetTemplateId(), IDD_RESET_ATHLETE_TIMER);
            clock.Advance(30000);  // the official thinks it over
            KUi::Click(reset, IDCANCEL);
        });
        KUi::Click(d, IDC_HOST_CLOCK);
        shown.push_back(Shown(d));
        Pass(d, 5000);
        shown.push_back(Shown(d));
        ThenAsUser([](CDialog& reset) {
            KUi::Click(reset, IDC_RESET_2_MINUTES);
            KUi::Click(reset, IDOK);
        });
        KUi::Click(d, IDC_HOST_CLOCK);
        shown.push_back(Shown(d));
        Pass(d, 1000);  // the wait before the count begins
        shown.push_back(Shown(d));
        Pass(d, 5000);
        shown.push_back(Shown(d));
        KUi::Key(d, VK_ESCAPE);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"00:40", "00:35", "02:00", "02:00", "01:55"}));
    EXPECT_EQ(AthleteTimerSeconds, 120);
    EXPECT_NE(std::find(boards.begin(), boards.end(), 120), boards.end());
}

// The menu's reset stops the clock while the dialog is open; No leaves it
// as it was, counting or still.
TEST_F(AthleteClock, TheResetCommandAnsweredNo) {
    struct Case {
        bool autoStart;
        bool pressedBefore;
        const char* after;
    };
    for (const Case& c : {Case{true, false, "00:45"}, Case{false, false, "01:00"}, Case{false, true, "00:45"}}) {
        AutoStart(c.autoStart);
        OneFlight();
        ClockHost host(doc);
        std::string shown;
        RunAsUser(host, [&](CDialog& d) {
            if (c.pressedBefore) KUi::Click(d, IDC_HOST_CLOCK);
            Pass(d, 10000);
            ThenAsUser([&](CDialog& reset) {
                clock.Advance(20000);
                KUi::Click(reset, IDCANCEL);
            });
            EXPECT_TRUE(KUi::Menu(d, ID_RESET_ATHLETE_TIMER));
            Pass(d, 5000);
            shown = Shown(d);
            KUi::Key(d, VK_ESCAPE);
        });
        EXPECT_EQ(shown, c.after) << c.autoStart << c.pressedBefore;
    }
}

TEST_F(AthleteClock, AnAthleteNotCheckedInHasNoClock) {
    OneFlight();
    ClockHost host(doc, false);
    RunAsUser(host, [&](CDialog& d) {
        EXPECT_FALSE(KUi::Visible(d, IDC_HOST_CLOCK));
        EXPECT_FALSE(d.IsTimerActive(IDT_ATHLETE_CLOCK));
        KUi::Key(d, VK_ESCAPE);
    });
    EXPECT_TRUE(boards.empty());
}

TEST_F(AthleteClock, WithoutScoreboardsTheClockGoesNowhere) {
    SetAthleteTimerFeed(nullptr);
    OneFlight();
    ClockHost host(doc);
    RunAsUser(host, [&](CDialog& d) { KUi::Key(d, VK_ESCAPE); });
    EXPECT_EQ(KSeams::CountStandInCalls("Scoreboards::SetAthleteTimer"), 0);
    EXPECT_TRUE(boards.empty());
}

// ---------------------------------------------------------------- the reset dialog

TEST_F(AthleteClock, TheResetDialogOffersTheLengthsOfTheEvent) {
    struct Case {
        uint32_t type;
        int before;
        int click;  // 0: none
        int checked;
        std::vector<int> disabled;
        int after;
    };
    const std::vector<int> vertical = {};
    const std::vector<int> horizontal = {IDC_RESET_90_SECONDS, IDC_RESET_3_MINUTES, IDC_RESET_5_MINUTES};
    const Case cases[] = {
        {EventTypeLongJump, 60, IDC_RESET_2_MINUTES, IDC_RESET_1_MINUTE, horizontal, 120},
        {EventTypeShotPut, 120, 0, IDC_RESET_2_MINUTES, horizontal, 120},
        {EventTypeHighJump, 60, IDC_RESET_5_MINUTES, IDC_RESET_1_MINUTE, vertical, 300},
        {EventTypePoleVault, 180, IDC_RESET_90_SECONDS, IDC_RESET_3_MINUTES, vertical, 90},
        // After a vertical screen the length may be one a horizontal event
        // does not offer: it stays chosen.
        {EventTypeTripleJump, 300, 0, IDC_RESET_5_MINUTES, horizontal, 300},
    };
    for (const Case& c : cases) {
        OneFlight(c.type);
        AthleteTimerSeconds = c.before;
        ResetAthleteTimerDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
        const int result = RunAsUser(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), u"Reset Athlete Timer");
            EXPECT_EQ(KUi::Text(d, IDOK), u"Yes");
            EXPECT_EQ(KUi::Text(d, IDC_RESET_90_SECONDS), u"1.5 Minutes");
            EXPECT_EQ(d.GetCheckedRadioButton(IDC_RESET_1_MINUTE, IDC_RESET_3_MINUTES), c.checked);
            for (int id : c.disabled) EXPECT_FALSE(KUi::Enabled(d, id)) << id;
            if (c.click) {
                EXPECT_TRUE(KUi::Click(d, c.click));
            }
            KUi::Click(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(AthleteTimerSeconds, c.after) << c.type;
    }
}

TEST_F(AthleteClock, NoInTheResetDialogKeepsTheLength) {
    OneFlight(EventTypeHighJump);
    AthleteTimerSeconds = 90;
    ResetAthleteTimerDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
    EXPECT_EQ(RunAsUser(dlg,
                        [](CDialog& d) {
                            KUi::Click(d, IDC_RESET_5_MINUTES);
                            KUi::Click(d, IDCANCEL);
                        }),
              IDCANCEL);
    EXPECT_EQ(AthleteTimerSeconds, 90);
}

}  // namespace
