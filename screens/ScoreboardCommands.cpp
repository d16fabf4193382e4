/*
 * Passes the screens' scoreboard commands on to one installed object, held in a pointer that the
 * whole file shares. The KBoards functions fetch it through Manager, which notes the call when the
 * pointer is null, and then they do nothing.
 */
#include "screens/ScoreboardCommands.h"

#include "foundation/Seam.h"

namespace {
KScoreboardCommands* installed = nullptr;

KScoreboardCommands* Manager(const char* name) {
    if (!installed) KSeams::NoteStandInCall(std::string("Scoreboards::") + name);
    return installed;
}
}  // namespace

KScoreboardCommands* ScoreboardCommands() { return installed; }

KScoreboardCommands* SetScoreboardCommands(KScoreboardCommands* commands) {
    // The old pointer goes back to the caller, who can install it again later; nothing is deleted
    // here.
    KScoreboardCommands* previous = installed;
    installed = commands;
    return previous;
}

namespace KBoards {
void ShowAthleteImage(int event, int round, int flight, const std::vector<int>& entries, int measureSystem,
                      int attempt) {
    if (KScoreboardCommands* m = Manager("ShowAthleteImage"))
        m->ShowAthleteImage(event, round, flight, entries, measureSystem, attempt);
}
void RequestInitialize() {
    if (KScoreboardCommands* m = Manager("RequestInitialize")) m->RequestInitialize();
}
void Stop() {
    if (KScoreboardCommands* m = Manager("Stop")) m->Stop();
}
void RequestSendMessage() {
    if (KScoreboardCommands* m = Manager("RequestSendMessage")) m->RequestSendMessage();
}
}  // namespace KBoards
