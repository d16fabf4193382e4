/*
 * Keeps one process-wide pointer to the installed services and answers through a do-nothing object
 * while that pointer is null. AppServices() reads the pointer afresh on each call, so a change
 * made by SetAppServices reaches the next caller at once.
 */
#include "model/AppServices.h"

#include <atomic>

#include "foundation/Seam.h"

namespace {

class KAppServicesStandIn : public KAppServices {
public:
    void WriteLog(const CString&) override { KSeams::NoteStandInCall("AppServices::WriteLog"); }
    void LogVerticalAttempt(long, long, long, const CString&, const CString&, const CString&, const CString&, long,
                            const CString&) override {
        KSeams::NoteStandInCall("AppServices::LogVerticalAttempt");
    }
    void LogMarkAttempt(long, long, long, const CString&, const CString&, const CString&, const CString&, long,
                        bool) override {
        KSeams::NoteStandInCall("AppServices::LogMarkAttempt");
    }
    void LogWindAttempt(long, long, long, const CString&, const CString&, const CString&, const CString&, long,
                        bool) override {
        KSeams::NoteStandInCall("AppServices::LogWindAttempt");
    }
    bool SaveConfiguration() override {
        KSeams::NoteStandInCall("AppServices::SaveConfiguration");
        return false;
    }
    void UpdateAllViews() override { KSeams::NoteStandInCall("AppServices::UpdateAllViews"); }
};

KAppServicesStandIn& StandIn() {
    // Built on first use, so a call made during another file's static initialisation already finds
    // it.
    static KAppServicesStandIn standIn;
    return standIn;
}

std::atomic<KAppServices*> g_services{nullptr};

}  // namespace

KAppServices& AppServices() {
    // Loaded once, so the null test and the dereference see the same pointer. Nothing here deletes
    // it: the installer keeps the object alive.
    KAppServices* s = g_services.load();
    return s ? *s : StandIn();
}

KAppServices* SetAppServices(KAppServices* services) { return g_services.exchange(services); }
