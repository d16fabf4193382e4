/*
 * Counts down an athlete's time on a button of a data-entry screen and passes the seconds left on
 * through SendAthleteTimer. Start arms a periodic timer, and the screen hands its timer events to
 * OnTimer, which adds the measured time to the elapsed total and repaints the button. A press
 * starts or pauses the count when automatic start is off, and otherwise opens the reset dialog,
 * which sets the length. Length, elapsed time and running flags are globals, so they outlive a
 * single clock object; Stop ends the timers.
 */
#include "screens/AthleteClock.h"

#include <algorithm>

#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "model/FlightRef.h"
#include "platform/Texts.h"
#include "resources/EntryToolsIds.h"
#include "resources/ShellIds.h"
#include "screens/EntryServices.h"
#include "shell/Openers.h"

// One length in seconds for both clock kinds, so a choice in the reset dialog affects either.
int AthleteTimerSeconds = 60;
// Milliseconds counted so far, indexed by clock kind. Start and Restart set them to zero; Stop
// leaves them.
int64_t AthleteTimerElapsed[ClockKindCount] = {0, 0};
bool AthleteTimerRunning[ClockKindCount] = {false, false};

namespace {

constexpr int kClockPeriodMs = 500;
constexpr int kResumeWaitMs = 1000;
constexpr KColor kRed = RGB(255, 0, 0);

bool AutoStart() { return StoreBool(u"\\General\\AthleteTimerAutoStart", true); }

}  // namespace

CAthleteClock::CAthleteClock(CDialog& screen, AthleteClockKind kind, int button, int athleteText)
    : m_screen(screen), m_kind(kind), m_nAthleteText(athleteText) {
    m_button.Attach(&screen, button);
}

// 75 seconds give "01:15". Minutes are not capped, so 6000 seconds give "100:00".
CString CAthleteClock::FormatTime(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    return Format(u"%02ld:%02ld", long(seconds / 60), long(seconds % 60));
}

int64_t CAthleteClock::SecondsLeft() const {
    // Whole elapsed seconds are subtracted, so a length of 60 still shows 60 after 999 ms and
    // reaches 0 at 60000 ms. Later time is held at 0.
    return std::max<int64_t>(0, AthleteTimerSeconds - AthleteTimerElapsed[m_kind] / 1000);
}

void CAthleteClock::Start(CTarsionDoc* doc, int event, int round, int flight, bool checkedIn) {
    m_pDoc = doc;
    m_nEvent = event;
    m_nRound = round;
    m_nFlight = flight;
    AthleteTimerRunning[m_kind] = false;
    // An athlete who is not checked in gets no clock: the button is hidden and no timer is set.
    if (!checkedIn) {
        m_button.ShowWindow(false);
        return;
    }
    m_bStarted = true;
    AthleteTimerElapsed[m_kind] = 0;
    Show(AthleteTimerSeconds);
    m_bClockTicking = AutoStart();
    SendAthleteTimer(AthleteTimerSeconds);
    m_tLastTick = KClock::Milliseconds();
    // The timer is set in manual mode too; Tick ignores its events until a press sets
    // m_bClockTicking.
    m_nClockTimer = m_screen.SetTimer(IDT_ATHLETE_CLOCK, kClockPeriodMs);
}

void CAthleteClock::Show(int64_t left) {
    m_button.SetWindowText(FormatTime(left));
    KColor color = KColorButtonFace;
    // At zero the colour flips on each call, so with ticks every 500 ms a full blink takes a
    // second. From 15 down to 1 it stays red; at 16 it is still the button face.
    if (left == 0)
        color = m_button.GetColor(BTNST_COLOR_BK_OUT) == kRed ? KColorButtonFace : kRed;  // blinks
    else if (left <= 15)
        color = kRed;
    m_button.SetColor(BTNST_COLOR_BK_IN, color);
    m_button.SetColor(BTNST_COLOR_BK_OUT, color);
}

void CAthleteClock::CountToNow() {
    const int64_t now = KClock::Milliseconds();
    // Adds the real time since the last reading rather than an assumed 500 ms, so late timer
    // events lose nothing. While the clock stands, only the reading moves on, which keeps the
    // pause out of the total.
    if (m_bClockTicking) AthleteTimerElapsed[m_kind] += now - m_tLastTick;
    m_tLastTick = now;
}

void CAthleteClock::Tick() {
    if (!m_bClockTicking) return;
    CountToNow();
    const int64_t left = SecondsLeft();
    Show(left);
    SendAthleteTimer(left);
}

// True means the event belonged to this clock; false leaves it to the screen.
bool CAthleteClock::OnTimer(int timerId) {
    if (!m_bStarted) return false;
    if (timerId == IDT_ATHLETE_CLOCK) {
        Tick();
        return true;
    }
    if (timerId == IDT_ATHLETE_CLOCK_RESUME) {
        // The wait after a restart is over: the count begins now.
        m_screen.KillTimer(IDT_ATHLETE_CLOCK_RESUME);
        // Without a fresh reading here, the waiting second would be counted as athlete time.
        m_tLastTick = KClock::Milliseconds();
        m_bClockTicking = true;
        return true;
    }
    return false;
}

int CAthleteClock::RunResetDialog() {
    ResetAthleteTimerDlg dlg(&m_screen);
    dlg.m_pDoc = m_pDoc;
    dlg.m_nEvent = m_nEvent;
    dlg.m_nRound = m_nRound;
    dlg.m_nFlight = m_nFlight;
    return dlg.DoModal();
}

void CAthleteClock::OnButton() {
    if (!m_bStarted) return;
    if (!AutoStart()) {
        if (!AthleteTimerRunning[m_kind]) {
            m_tLastTick = KClock::Milliseconds();
            AthleteTimerRunning[m_kind] = true;
        } else {
            CountToNow();  // the time up to the press counts
            AthleteTimerRunning[m_kind] = false;
        }
        m_bClockTicking = AthleteTimerRunning[m_kind];
    } else {
        // The clock stands while the dialog is open; No lets it go on from
        // where it stood.
        CountToNow();
        const bool wasTicking = m_bClockTicking;
        m_bClockTicking = false;
        if (RunResetDialog() == IDOK) {
            Restart();
        } else {
            m_tLastTick = KClock::Milliseconds();
            m_bClockTicking = wasTicking;
        }
    }
    m_screen.GotoDlgCtrl(m_nAthleteText);
}

// Opens the reset dialog in both modes. The running flag is saved along with the ticking flag, so
// that after a cancel the next manual press still pauses a clock that was running.
void CAthleteClock::OnResetCommand() {
    if (!m_bStarted) return;
    CountToNow();
    const bool wasTicking = m_bClockTicking;
    const bool wasRunning = AthleteTimerRunning[m_kind];
    m_bClockTicking = false;
    AthleteTimerRunning[m_kind] = false;
    if (RunResetDialog() == IDOK) {
        Restart();
    } else {
        m_tLastTick = KClock::Milliseconds();
        m_bClockTicking = wasTicking;
        AthleteTimerRunning[m_kind] = wasRunning;
    }
    m_screen.GotoDlgCtrl(m_nAthleteText);
}

// Expects the caller to have cleared m_bClockTicking. With manual start it stays cleared, and the
// full time stands until the next press.
void CAthleteClock::Restart() {
    m_tLastTick = KClock::Milliseconds();
    AthleteTimerElapsed[m_kind] = 0;
    m_button.SetColor(BTNST_COLOR_BK_OUT, KColorButtonFace);
    Show(AthleteTimerSeconds);
    SendAthleteTimer(AthleteTimerSeconds);
    // With automatic start the count begins a second after the restart,
    // the screen going on meanwhile.
    if (AutoStart()) m_screen.SetTimer(IDT_ATHLETE_CLOCK_RESUME, kResumeWaitMs);
}

// A second call does nothing, so the closing 0 is sent once per start.
void CAthleteClock::Stop() {
    if (!m_bStarted) return;
    m_bStarted = false;
    m_screen.KillTimer(IDT_ATHLETE_CLOCK);
    m_screen.KillTimer(IDT_ATHLETE_CLOCK_RESUME);
    m_bClockTicking = false;
    AthleteTimerRunning[m_kind] = false;
    SendAthleteTimer(0);
}

// ---------------------------------------------------------------- reset dialog

ResetAthleteTimerDlg::ResetAthleteTimerDlg(CDialog* parent) : CDialog(IDD_RESET_ATHLETE_TIMER, parent) {}

bool ResetAthleteTimerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(*this);
    SetSmallIcon(IDR_MAINFRAME);
    const KFlightRef flight(m_nEvent, m_nRound, m_nFlight);
    // Horizontal events do not offer the 90-second, 3-minute and 5-minute lengths. The type is
    // tested as a bit, since it may carry others.
    if (m_pDoc && (flight.Type(*m_pDoc) & EventClassHorizontal)) {
        for (int id : {IDC_RESET_90_SECONDS, IDC_RESET_3_MINUTES, IDC_RESET_5_MINUTES}) EnableDlgItem(id, false);
    }
    // Stays at -1 when the current length is none of the five offered, and then no button is
    // chosen.
    m_nChoice = -1;
    for (int i = 0; i < 5; ++i)
        if (kAthleteTimerLengths[i] == AthleteTimerSeconds) m_nChoice = i;
    SetRadioIndex(IDC_RESET_1_MINUTE, m_nChoice);
    GotoDlgCtrl(IDOK);
    return false;
}

void ResetAthleteTimerDlg::OnOK() {
    m_nChoice = GetRadioIndex(IDC_RESET_1_MINUTE);
    // Without a choice the length stays as it was, yet the result is still IDOK, so a calling
    // clock restarts with the old length.
    if (m_nChoice >= 0 && m_nChoice < 5) AthleteTimerSeconds = kAthleteTimerLengths[m_nChoice];
    EndDialog(IDOK);
}

namespace {

// Opened this way, the dialog changes only the length; restarting a clock is up to CAthleteClock,
// which runs the dialog itself.
const bool provided = KOpeners::Provide(KWindow::ResetAthleteTimer, [](KOpenRequest& r) {
    ResetAthleteTimerDlg dlg(r.parent);
    AimAtFlight(dlg, r);
    return dlg.DoModal();
});

}  // namespace
