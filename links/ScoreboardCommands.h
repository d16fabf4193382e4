// The scoreboard commands of the main window and the screens: Initialize
// asks the scoreboard manager to set every board up again at its next tick,
// Stop drops what the boards show. The manager installs its commands when
// it is made (it exists only with the scoreboard plug-in).
//
// Until then the stand-in notes each call as "ScoreboardCommands::<name>"
// (foundation/Seam.h) and does nothing.
#pragma once

class KScoreboardCommands {
public:
    virtual ~KScoreboardCommands() = default;
    virtual void RequestInitialize() = 0;
    virtual void Stop() = 0;
};

// The installed commands, or the stand-in.
KScoreboardCommands& ScoreboardCommands();
// Installs commands (null: the stand-in again); returns the previous ones
// (null when the stand-in was in place).
KScoreboardCommands* SetScoreboardCommands(KScoreboardCommands* commands);
