// The scoreboard manager's commands that the data-entry screens give: show
// an athlete's attempt and its photo on the boards, ask the boards to be
// initialised, stop them, and send the typed message. The manager installs
// its commands when it is made and takes them out when it is deleted;
// while none are installed there is no manager, every command does
// nothing and the call is noted as "Scoreboards::<name>"
// (foundation/Seam.h).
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
};

// The installed commands; null while there is no manager.
KScoreboardCommands* ScoreboardCommands();
// Installs commands (null: none); returns the previous ones.
KScoreboardCommands* SetScoreboardCommands(KScoreboardCommands* commands);

// The commands as the screens give them: each does nothing (and notes the
// call) while there is no manager.
namespace KBoards {
void ShowAthleteImage(int event, int round, int flight, const std::vector<int>& entries, int measureSystem,
                      int attempt);
void RequestInitialize();
void Stop();
void RequestSendMessage();
}  // namespace KBoards
