// The athlete clock of the data-entry screens: a button on the screen that
// counts down the time the athlete up has for the attempt ("01:00"), turns
// red in the last 15 seconds, blinks at zero, and feeds the same value to
// the scoreboards. Each data-entry screen owns one and hands it its timer
// ticks, its button and its reset command. ResetAthleteTimerDlg lets the
// official choose the clock's length and restart it.
//
// Time is read from the program's clock (foundation/Clock.h), monotonic, so
// setting the wall clock does not move the count.
#pragma once

#include <cstdint>

#include "model/TarsionDoc.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

// Which data-entry screen a clock belongs to: each kind keeps its own
// elapsed time and running state across openings.
enum AthleteClockKind : int { ClockHorizontal = 0, ClockVertical = 1, ClockKindCount = 2 };

// The clock's length in seconds (60, 90, 120, 180 or 300), shared by both
// screens; 60 at start and whenever an athlete list is made.
extern int AthleteTimerSeconds;
// Per screen kind: the time counted so far, in milliseconds, and whether
// the clock was started by its button (automatic start off).
extern int64_t AthleteTimerElapsed[ClockKindCount];
extern bool AthleteTimerRunning[ClockKindCount];

// The lengths the reset dialog offers, in its buttons' order.
constexpr int kAthleteTimerLengths[5] = {60, 90, 120, 180, 300};

class CAthleteClock {
public:
    // screen: the data-entry screen; button: its clock button; athleteText:
    // the control that takes the focus after the button.
    CAthleteClock(CDialog& screen, AthleteClockKind kind, int button, int athleteText);

    // At the end of the screen's opening. The screen's document and flight
    // go to the reset dialog; an athlete not checked in gets no clock (the
    // button is hidden).
    void Start(CTarsionDoc* doc, int event, int round, int flight, bool checkedIn);
    // The screen's timer ticks; true when the tick was the clock's.
    bool OnTimer(int timerId);
    // The clock button and the reset command of the screen's menu.
    void OnButton();
    void OnResetCommand();
    // When the screen closes.
    void Stop();

    bool IsTicking() const { return m_bClockTicking; }
    int64_t SecondsLeft() const;
    // "%M:%S": 90 seconds is "01:30".
    static CString FormatTime(int64_t seconds);

private:
    void Tick();
    void Show(int64_t left);
    void Restart();
    // Counts the time up to now while the clock ticks.
    void CountToNow();
    int RunResetDialog();

    CDialog& m_screen;
    AthleteClockKind m_kind;
    CButtonST m_button;
    int m_nAthleteText;
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1, m_nRound = -1, m_nFlight = -1;
    bool m_bStarted = false;
    int64_t m_tLastTick = 0;  // program clock, milliseconds
    bool m_bClockTicking = false;
    int m_nClockTimer = 0;
};

// The reset dialog: the official chooses one of the lengths; Yes sets
// AthleteTimerSeconds. A horizontal event offers 1 and 2 minutes only.
class ResetAthleteTimerDlg : public CDialog {
public:
    explicit ResetAthleteTimerDlg(CDialog* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    int m_nChoice = 0;  // index into kAthleteTimerLengths
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1, m_nRound = -1, m_nFlight = -1;
};
