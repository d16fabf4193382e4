/*
 * Puts one static object in front of the device services already in place and links it to them
 * through m_pNext. Port, laser and wind calls travel on along that link, while the two scoreboard
 * calls end here. Each of those first passes FeedsReady, then recomputes the standings of the
 * athletes concerned, and only then hands the up athlete and the results to theScoreboards. The
 * event, round, flight and athlete indexes are used as they come, so callers must pass existing
 * ones.
 */
#include "links/ScoreboardFeeds.h"

#include <algorithm>

#include "foundation/Messages.h"
#include "foundation/Registry.h"
#include "foundation/Seam.h"
#include "foundation/StoreAccess.h"
#include "links/Plugins.h"
#include "links/Scoreboards.h"
#include "model/Ranking.h"
#include "model/TarsionDoc.h"
#include "platform/Dialog.h"

namespace {

// Whether the feeds may go on: nothing without definitions; a message when
// the plug-in or the scripts are missing.
bool FeedsReady(bool needScripts) {
    // With no board defined the feed ends silently; the message boxes below appear only when at
    // least one board is defined.
    if (GetScoreboardCount() == 0) return false;
    if (!theScoreboardLibrary.IsLoaded() || !theScoreboards) {
        AppMessageBox(StoreText(u"\\Strings\\Alerts\\PluginNotInstalled"), MB_OK,
                      u"\\Strings\\Alerts\\PluginNotInstalled");
        return false;
    }
    if (needScripts && GetScriptCount() == 0) {
        AppMessageBox(StoreText(u"\\Strings\\Alerts\\NoScoreboardScripts"), MB_OK | MB_ICONINFORMATION,
                      u"\\Strings\\Alerts\\NoScoreboardScripts");
        return false;
    }
    return true;
}

class KScoreboardFeeds : public KDeviceServices {
public:
    // The services found at installation; while this is null the forwarded calls are only noted.
    KDeviceServices* m_pNext = nullptr;

    // The port check and the control-point reset are the device links' own.
    bool IsComPortFree(CTarsionDoc& doc, int port) override {
        if (m_pNext) return m_pNext->IsComPortFree(doc, port);
        KSeams::NoteStandInCall("DeviceServices::IsComPortFree");
        // With no services behind this object, a port is reported as not free.
        return false;
    }

    void ClearLaserControls(CTarsionDoc& doc) override {
        if (m_pNext)
            m_pNext->ClearLaserControls(doc);
        else
            KSeams::NoteStandInCall("DeviceServices::ClearLaserControls");
    }

    void TestLaserMeasurement(CTarsionDoc& doc, CDialog* parent, int event, int round, int flight,
                              CString& out) override {
        if (m_pNext)
            m_pNext->TestLaserMeasurement(doc, parent, event, round, flight, out);
        else
            KSeams::NoteStandInCall("DeviceServices::TestLaserMeasurement");
    }

    void TestWindMeasurement(CTarsionDoc& doc, CDialog* parent, int event, int round, int flight,
                             CString& out) override {
        if (m_pNext)
            m_pNext->TestWindMeasurement(doc, parent, event, round, flight, out);
        else
            KSeams::NoteStandInCall("DeviceServices::TestWindMeasurement");
    }

    void SendMarksToScoreboards(CTarsionDoc& doc, bool newMark, bool secondFlag, int attempt, int column, int event,
                                int round, int flight, int athlete) override {
        if (!FeedsReady(true)) return;
        CWaitCursor wait;
        CTSEvent& ev = doc.m_events[event];
        CTSRound& rd = ev.m_rounds[round];
        CTSFlight& fl = rd.m_flights[flight];
        const CAthlete& shown = fl.m_athletes[athlete];
        // A negative attempt asks for the latest one: with 4 marks it becomes 3, and with no marks
        // max(0, -1) gives 0. No column is then selected, whatever the caller passed.
        if (attempt < 0) {
            attempt = std::max(0, shown.m_marks.GetSize() - 1);
            column = -1;
        }
        // The event standings first, so that the boards show current places.
        CSortedArray<int> refs;
        for (int f = 0; f < rd.m_flights.GetSize(); ++f) {
            const CTSFlight& other = rd.m_flights[f];
            if (other.IsCombinedFinal() || other.IsJumpOff()) continue;
            for (int a = 0; a < other.m_athletes.GetSize(); ++a) refs.Add(MakeAthleteRef(event, round, f, a));
        }
        if (refs.GetSize() > 0)
            ComputeStandings(refs, refs.GetSize(), RankEvent, rd.m_nType, true, &doc, event, round, flight);

        // A slot that names nobody (none, nobody, past the height) is -1.
        const int onDeck = fl.m_upSlots[UpSlotOnDeck];
        theScoreboards->SetUpAthlete(onDeck < 0 ? -1 : flight * 256 + onDeck);
        theScoreboards->SetSelectedColumn(column);
        CArrayEx<int> order;
        // The order holds just the one athlete. Flight 2, athlete 5 gives 2 * 256 + 5 = 517, which
        // equals flight << 8 | athlete as long as the athlete index stays below 256.
        order.Add(flight * 256 + athlete);
        // The argument after the display type depends on the display: here it is the final-phase
        // flag, while the standings feed passes whether the standings cover the whole event.
        theScoreboards->ShowResults(&ev, &rd, &fl, order, doc.m_nDisplaySystem, doc.m_bRulebookFlag,
                                    DisplayIndividual, fl.m_horizontal.m_bFinalPhase, newMark ? 1 : 0,
                                    secondFlag ? 1 : 0, attempt);
    }

    void SendStandingsToScoreboards(CTarsionDoc& doc, int event, int round, int flight, bool flightOnly) override {
        // Standings go out even when no script is present, unlike the marks, so only the
        // definitions and the plug-in are checked.
        if (!FeedsReady(false)) return;
        CWaitCursor wait;
        CTSEvent& ev = doc.m_events[event];
        CTSRound& rd = ev.m_rounds[round];
        CTSFlight& fl = rd.m_flights[flight];
        CSortedArray<int> refs;
        int eventStandings = 0;
        // Flight standings rank just this flight's athletes with RankFlight and leave
        // eventStandings at 0; the other branch ranks with RankEvent and sets it to 1.
        if (flightOnly) {
            for (int a = 0; a < fl.m_athletes.GetSize(); ++a) refs.Add(MakeAthleteRef(event, round, flight, a));
            if (refs.GetSize() > 0)
                ComputeStandings(refs, refs.GetSize(), RankFlight, rd.m_nType, true, &doc, event, round, flight);
        } else {
            eventStandings = 1;
            // The order list of a combined final already holds athlete references, so they are
            // added as they are instead of being built from flight and athlete indexes.
            if (fl.IsCombinedFinal()) {
                for (int i = 0; i < fl.m_orderList.GetSize(); ++i) refs.Add(fl.m_orderList[i]);
            } else {
                for (int f = 0; f < rd.m_flights.GetSize(); ++f) {
                    const CTSFlight& other = rd.m_flights[f];
                    if (other.IsCombinedFinal()) continue;
                    for (int a = 0; a < other.m_athletes.GetSize(); ++a)
                        refs.Add(MakeAthleteRef(event, round, f, a));
                }
            }
            if (refs.GetSize() > 0)
                ComputeStandings(refs, refs.GetSize(), RankEvent, rd.m_nType, true, &doc, event, round, flight);
        }
        ev.Touch();
        // Standings single out no athlete, so the up athlete is reset to -1 before the results are
        // shown.
        theScoreboards->SetUpAthlete(-1);
        theScoreboards->ShowResults(&ev, &rd, &fl, refs, doc.m_nDisplaySystem, doc.m_bRulebookFlag,
                                    DisplayStandings, eventStandings, 1, 1, -1);
        theScoreboards->NotifyStandings();
    }
};

KScoreboardFeeds g_feeds;
bool g_installed = false;

}  // namespace

void InstallScoreboardFeeds() {
    // Without this test a second call would get g_feeds back as the previous services and store it
    // as its own m_pNext, and every forwarded call would then recurse without end.
    if (g_installed) return;
    g_feeds.m_pNext = SetDeviceServices(&g_feeds);
    g_installed = true;
}

void RemoveScoreboardFeeds() {
    if (!g_installed) return;
    // The earlier services go back only while g_feeds is still the installed object; otherwise
    // services installed later would be pushed out.
    if (&DeviceServices() == &g_feeds) SetDeviceServices(g_feeds.m_pNext);
    g_feeds.m_pNext = nullptr;
    g_installed = false;
}
