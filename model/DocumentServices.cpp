// The document's members for devices, scoreboards and the preferences: each
// forwards to the service installed behind its seam.
#include <atomic>

#include "foundation/Seam.h"
#include "model/DeviceServices.h"
#include "model/PreferencesService.h"
#include "model/TarsionDoc.h"

namespace {

// Holds no data, so a single shared instance can answer for every document; the parameters stay
// unnamed because nothing reads them.
class KDeviceServicesStandIn : public KDeviceServices {
public:
    bool IsComPortFree(CTarsionDoc&, int) override {
        KSeams::NoteStandInCall("DeviceServices::IsComPortFree");
        return false;
    }
    void ClearLaserControls(CTarsionDoc&) override { KSeams::NoteStandInCall("DeviceServices::ClearLaserControls"); }
    void TestLaserMeasurement(CTarsionDoc&, CDialog*, int, int, int, CString&) override {
        KSeams::NoteStandInCall("DeviceServices::TestLaserMeasurement");
    }
    void TestWindMeasurement(CTarsionDoc&, CDialog*, int, int, int, CString&) override {
        KSeams::NoteStandInCall("DeviceServices::TestWindMeasurement");
    }
    void SendMarksToScoreboards(CTarsionDoc&, bool, bool, int, int, int, int, int, int) override {
        KSeams::NoteStandInCall("DeviceServices::SendMarksToScoreboards");
    }
    void SendStandingsToScoreboards(CTarsionDoc&, int, int, int, bool) override {
        KSeams::NoteStandInCall("DeviceServices::SendStandingsToScoreboards");
    }
};

class KPreferencesStandIn : public KPreferencesService {
public:
    int ShowPreferences(CTarsionDoc&, CDialog*) override {
        KSeams::NoteStandInCall("PreferencesService::ShowPreferences");
        // The note alone would not reach the caller, so the result carries the code too, and
        // ShowPreferences of the document hands it on unchanged.
        return SeamNotAvailable;
    }
};

std::atomic<KDeviceServices*> g_devices{nullptr};
std::atomic<KPreferencesService*> g_preferences{nullptr};

}  // namespace

KDeviceServices& DeviceServices() {
    static KDeviceServicesStandIn standIn;
    // Read once into s, so that the test and the dereference see the same pointer even if another
    // thread exchanges it in between.
    KDeviceServices* s = g_devices.load();
    return s ? *s : standIn;
}

KDeviceServices* SetDeviceServices(KDeviceServices* services) { return g_devices.exchange(services); }

KPreferencesService& PreferencesService() {
    static KPreferencesStandIn standIn;
    KPreferencesService* s = g_preferences.load();
    return s ? *s : standIn;
}

KPreferencesService* SetPreferencesService(KPreferencesService* service) { return g_preferences.exchange(service); }

// The service is looked up on each call and not kept, so a newly installed one answers from the
// next call on.
bool CTarsionDoc::IsComPortFree(int port) { return DeviceServices().IsComPortFree(*this, port); }

void CTarsionDoc::ClearLaserControls() { DeviceServices().ClearLaserControls(*this); }

void CTarsionDoc::TestLaserMeasurement(CDialog* parent, int event, int round, int flight, CString& out) {
    DeviceServices().TestLaserMeasurement(*this, parent, event, round, flight, out);
}

void CTarsionDoc::TestWindMeasurement(CDialog* parent, int event, int round, int flight, CString& out) {
    DeviceServices().TestWindMeasurement(*this, parent, event, round, flight, out);
}

void CTarsionDoc::SendMarksToScoreboards(bool newMark, bool secondFlag, int attempt, int column, int event, int round,
                                         int flight, int athlete) {
    // The last six arguments are all int, so the compiler would not notice two of them swapped;
    // keep their order equal to the interface's.
    DeviceServices().SendMarksToScoreboards(*this, newMark, secondFlag, attempt, column, event, round, flight, athlete);
}

void CTarsionDoc::SendStandingsToScoreboards(int event, int round, int flight, bool flightOnly) {
    DeviceServices().SendStandingsToScoreboards(*this, event, round, flight, flightOnly);
}

int CTarsionDoc::ShowPreferences(CDialog* parent) { return PreferencesService().ShowPreferences(*this, parent); }
