/*
 * Answers the meet document's requests to its devices from the configuration store and the
 * transfer window, as one link in a chain of services. Installing puts g_services in front and
 * keeps the services that were current in m_pNext, which the scoreboard feeds go on to. Both test
 * readings run through TestReading, which adds a throwaway event to the document, lets the
 * transfer window measure into it modally and turns the resulting mark into text.
 */
#include "links/DocumentDevices.h"

#include "foundation/Registry.h"
#include "foundation/Seam.h"
#include "foundation/StoreAccess.h"
#include "links/LaserPoints.h"
#include "links/LinkSettings.h"
#include "links/Scoreboards.h"
#include "links/TransferDlg.h"
#include "model/FlightRef.h"

namespace {

// The scratch event a test reading measures in; it never stays in the meet.
constexpr int ScratchEvent = 99999;
constexpr int ScratchRound = 99;
constexpr int ScratchFlight = 99;

class KLinkDeviceServices : public KDeviceServices {
public:
    KDeviceServices* m_pNext = nullptr;

    bool IsComPortFree(CTarsionDoc&, int port) override {
        // A setting that is missing reads as -1, so it matches no real port number; with port 3, a
        // stored 3 under one of these keys is enough to report it taken.
        for (const char16_t* key :
             {u"\\Database\\Communication\\Serial\\ComPort", u"\\Ranjor\\Communication\\Serial\\ComPort",
              u"\\Ranjor\\Encoder\\Communication\\Serial\\ComPort", u"\\Wind\\Communication\\Serial\\ComPort"})
            if (StoreInt(key, -1) == port) return false;
        // The scoreboard definitions (the numbered groups of "\\Scoreboards\\").
        KMutexLock lock(KRegistry::GetLock());
        // The lock stays held for the whole walk because g points into the store's own groups.
        for (KRGroup* g = GetNextScoreboard(nullptr); g; g = GetNextScoreboard(g)) {
            // The value of used counts only when GetSerialSettingPort succeeds, so a scoreboard
            // whose text gives no port holds none.
            long used = 0;
            if (GetSerialSettingPort(g->GetText(u"SerialPort"), used) && used == port) return false;
        }
        return true;
    }

    void ClearLaserControls(CTarsionDoc&) override { KLaserPoints::ClearGlobal(); }

    void TestLaserMeasurement(CTarsionDoc& doc, CDialog* parent, int event, int round, int flight,
                              CString& out) override {
        TestReading(doc, parent, KFlightRef(event, round, flight), TransferLaserMark, out);
    }

    void TestWindMeasurement(CTarsionDoc& doc, CDialog* parent, int event, int round, int flight,
                             CString& out) override {
        TestReading(doc, parent, KFlightRef(event, round, flight), TransferWind, out);
    }

    void SendMarksToScoreboards(CTarsionDoc& doc, bool newMark, bool secondFlag, int attempt, int column, int event,
                                int round, int flight, int athlete) override {
        // With no earlier services the feed ends here and is only noted with KSeams.
        if (m_pNext)
            m_pNext->SendMarksToScoreboards(doc, newMark, secondFlag, attempt, column, event, round, flight, athlete);
        else
            KSeams::NoteStandInCall("DeviceServices::SendMarksToScoreboards");
    }

    void SendStandingsToScoreboards(CTarsionDoc& doc, int event, int round, int flight, bool flightOnly) override {
        if (m_pNext)
            m_pNext->SendStandingsToScoreboards(doc, event, round, flight, flightOnly);
        else
            KSeams::NoteStandInCall("DeviceServices::SendStandingsToScoreboards");
    }

private:
    // A reading for the flight's settings in a scratch event of one athlete
    // with one empty mark, appended last and deleted again on every way out:
    // the meet, its other events' indices and the log stay as they were.
    static void TestReading(CTarsionDoc& doc, CDialog* parent, const KFlightRef& ref, int operation, CString& out) {
        // Copies first: appending an event may move every record.
        const uint32_t type = ref.Round(doc).m_nType;
        const CTSFlight& given = ref.Flight(doc);
        const CHorizontalEvent settings = given.m_horizontal;
        const int16_t system = given.m_nMeasureSystem;

        const int index = doc.AddEvent(ScratchEvent, ScratchRound, ScratchFlight);
        if (index < 0) return;  // the meet is full: nothing is measured
        // Declared before dlg, so the window is destroyed first and the scratch event is still
        // there while its destructor runs.
        struct Scratch {
            CTarsionDoc& doc;
            int index;
            ~Scratch() {
                // The modal window may have changed the event list, so the index is checked again
                // before use.
                if (index >= 0 && index < doc.m_events.GetSize()) {
                    CTSEvent& e = doc.m_events[index];
                    for (CTSRound& r : e.m_rounds)
                        for (CTSFlight& f : r.m_flights)
                            for (CAthlete& a : f.m_athletes) a.m_marks.RemoveAll();
                    doc.DeleteEvent(index);
                }
            }
        } scratch{doc, index};

        CTSEvent& ev = doc.m_events[index];
        CTSRound& rd = ev.m_rounds[0];
        rd.m_nType = type;
        CTSFlight& fl = rd.m_flights[0];
        fl.m_horizontal = settings;
        fl.m_nMeasureSystem = system;
        // A failed add returns early, and the scratch destructor still removes the event.
        const int athlete = fl.AddAthlete();
        if (athlete < 0) return;
        fl.m_athletes[athlete].m_marks.Add(CMark());

        CTransferDlg dlg(parent);
        dlg.m_pDoc = &doc;
        dlg.m_nOperation = operation;
        // These are positions, not numbers: the event is found by index, not by 99999, and its
        // only round and flight are at 0, not 99. Attempt 0 is the empty mark just added.
        dlg.m_nEvent = index;
        dlg.m_nRound = 0;
        dlg.m_nFlight = 0;
        dlg.m_nAthlete = athlete;
        dlg.m_nAttempt = 0;
        dlg.m_nBoard = 0;
        dlg.m_bTestReading = 1;
        const int result = dlg.DoModal();
        // Cancelling leaves out as the caller passed it.
        if (result == IDCANCEL) return;
        // Looked up afresh by index, since ev, rd and fl would dangle if the records moved while
        // the window ran.
        const CMark& mark = doc.m_events[index].m_rounds[0].m_flights[0].m_athletes[athlete].m_marks[0];
        if (operation == TransferLaserMark) {
            mark.ToText(out, type, doc.m_nDisplaySystem, 0, doc.m_bRulebookFlag != 0, 2, false);
        } else if (dlg.m_nError == TransferErrorNone) {
            mark.WindToText(out, false, false, false, false);
        }
    }
};

KLinkDeviceServices g_services;
bool g_installed = false;

}  // namespace

void InstallDeviceServices() {
    // A second pass would store g_services as its own m_pNext, and a scoreboard feed would then
    // call itself without end.
    if (g_installed) return;
    g_services.m_pNext = SetDeviceServices(&g_services);
    g_installed = true;
}

void RemoveDeviceServices() {
    if (!g_installed) return;
    // Services installed on top of these in the meantime stay current; the earlier ones are put
    // back only when these are in front.
    if (&DeviceServices() == &g_services) SetDeviceServices(g_services.m_pNext);
    g_services.m_pNext = nullptr;
    g_installed = false;
}
