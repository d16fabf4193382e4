// The scoreboard manager's commands that the main window and the screens
// give: show an athlete's attempt and its photo on the boards, ask every
// board to be set up again at the manager's next tick, drop what the boards
// show, and send the typed message. The start installs the manager's
// commands (the manager exists only with the scoreboard plug-in; without it
// they reach no board) and the exit takes them out.
//
// While none are installed the stand-in notes each call as
// "Scoreboards::<name>" (foundation/Seam.h) and does nothing.
#pragma once

#include <vector>

class KScoreboardCommands {
public:
    virtual ~KScoreboardCommands() = default;
    // The individual display of one athlete's attempt (0-based) of the
    // flight, then the photo of that attempt. entries: flight index << 8 |
    // athlete index of the athletes shown.
    virtual void ShowAthleteImage(int event, int round, int flight, const std::vector<int>& entries,
                                  int measureSystem, int attempt) = 0;
    virtual void RequestInitialize() = 0;
    virtual void Stop() = 0;
    virtual void RequestSendMessage() = 0;
    // False while there are no boards to reach (no scoreboard plug-in).
    virtual bool HasManager() const { return true; }
};

// The installed commands, or the stand-in.
KScoreboardCommands& ScoreboardCommands();
// True when the installed commands reach a manager.
bool HasScoreboardManager();
// Installs commands (null: the stand-in again); returns the previous ones
// (null when the stand-in was in place).
KScoreboardCommands* SetScoreboardCommands(KScoreboardCommands* commands);
