#include "links/ScoreboardCommands.h"

#include "foundation/Seam.h"

namespace {

class KStandInScoreboardCommands : public KScoreboardCommands {
public:
    void RequestInitialize() override { KSeams::NoteStandInCall("ScoreboardCommands::RequestInitialize"); }
    void Stop() override { KSeams::NoteStandInCall("ScoreboardCommands::Stop"); }
};

KStandInScoreboardCommands g_standIn;
KScoreboardCommands* g_pCommands = nullptr;

}  // namespace

KScoreboardCommands& ScoreboardCommands() { return g_pCommands ? *g_pCommands : g_standIn; }

KScoreboardCommands* SetScoreboardCommands(KScoreboardCommands* commands) {
    KScoreboardCommands* previous = g_pCommands;
    g_pCommands = commands;
    return previous;
}
