#include "links/ScoreboardCommands.h"

#include "foundation/Seam.h"

namespace {

class KStandInScoreboardCommands : public KScoreboardCommands {
public:
    void ShowAthleteImage(int, int, int, const std::vector<int>&, int, int) override {
        KSeams::NoteStandInCall("Scoreboards::ShowAthleteImage");
    }
    void RequestInitialize() override { KSeams::NoteStandInCall("Scoreboards::RequestInitialize"); }
    void Stop() override { KSeams::NoteStandInCall("Scoreboards::Stop"); }
    void RequestSendMessage() override { KSeams::NoteStandInCall("Scoreboards::RequestSendMessage"); }
};

KStandInScoreboardCommands g_standIn;
KScoreboardCommands* g_pCommands = nullptr;

}  // namespace

KScoreboardCommands& ScoreboardCommands() { return g_pCommands ? *g_pCommands : g_standIn; }

bool HasScoreboardManager() { return g_pCommands && g_pCommands->HasManager(); }

// Nothing here deletes the object, so take it out before destroying it.
KScoreboardCommands* SetScoreboardCommands(KScoreboardCommands* commands) {
    KScoreboardCommands* previous = g_pCommands;
    g_pCommands = commands;
    return previous;
}
