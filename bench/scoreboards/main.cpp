// Six boards, three showing individual marks and three the standings of a
// flight of 255 athletes with six marks each. The interface thread sends
// marks and standings every half millisecond, far faster than officials
// ever do, for three seconds, while the worker ticks every 100 ms. Printed: the worker's time
// per pass (median and longest), the time of one ShowResults with its deep
// copies (median and longest), and the longest the interface thread waited
// for the manager's lock.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/Timing.h"
#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "links/Plugins.h"
#include "links/Scoreboards.h"
#include "model/TarsionDoc.h"

namespace {

constexpr int Boards = 6;
constexpr int AthletesInFlight = 255;

// A board that reads what it shows as a board formats its lines: every
// entry of the order, its athlete's name and best mark.
class BenchBoard : public CScoreboardPlugin {
public:
    explicit BenchBoard(int type) : m_nType(type) {}
    bool Configure(KRGroup* definition) override {
        m_pResultsMode = definition->GetInt(u"ResultsMode");
        m_pResultsAllow = definition->GetInt(u"ResultsAllow");
        m_pOutputAthleteTimer = definition->GetBool(u"OutputAthleteTimer");
        return true;
    }
    void Update() override {
        if (!m_pFlight) return;
        size_t chars = 0;
        for (int i = 0; i < m_athleteOrder.GetSize(); ++i) {
            const int athlete = m_athleteOrder[i] & 0xFF;
            if (athlete >= m_pFlight->m_athletes.GetSize()) continue;
            const CAthlete& a = m_pFlight->m_athletes[athlete];
            double best = 0;
            for (const CMark& m : a.m_marks) best = std::max(best, m.m_dMark);
            chars += a.m_strLastName.size() + static_cast<size_t>(best);
        }
        m_nChars = chars;
    }
    void Finish() override {}
    void ShowResults(int, int, int, int, int, int, int) override {}
    void NotifyStandings() override {}
    int GetDisplayType() override { return m_nType; }
    void ShowAthleteTimer(CTimeSpan, int) override {}
    void SetUpAthlete(int) override {}
    void SetSelectedColumn(int) override {}
    uint8_t State() override { return 0; }

private:
    int m_nType;
    size_t m_nChars = 0;
};

std::atomic<int> g_made{0};
CScoreboardPlugin* CreateBenchBoard(KRegistry*, CString*, CScoreboards*) {
    return new BenchBoard(g_made++ % 2 ? DisplayStandings : DisplayIndividual);
}

// The manager with its passes timed.
class TimedScoreboards : public CScoreboards {
public:
    ~TimedScoreboards() override { KPeriodicTask::Stop(); }
    void Tick(uint32_t tickCount) override {
        const auto start = BenchClock::now();
        CScoreboards::Tick(tickCount);
        const double ms = Ms(BenchClock::now() - start);
        std::lock_guard<std::mutex> g(m_lock);
        m_ticks.push_back(ms);
    }
    std::vector<double> Ticks() {
        std::lock_guard<std::mutex> g(m_lock);
        return m_ticks;
    }

private:
    std::mutex m_lock;
    std::vector<double> m_ticks;
};

void BuildFlight(CTarsionDoc& doc) {
    const int e = doc.AddEvent(101, 1, 1);
    CTSRound& round = doc.m_events[e].m_rounds[0];
    round.m_nType = EventTypeLongJump;
    CTSFlight& flight = round.m_flights[0];
    for (int a = 0; a < AthletesInFlight; ++a) {
        CAthlete& athlete = flight.m_athletes[flight.AddAthlete()];
        athlete.m_strID = Format(u"%ld", 1000 + a);
        athlete.m_strLastName = Format(u"Lastname%ld", a);
        athlete.m_strFirstName = u"Firstname";
        athlete.m_strAffiliation = u"Athletics Club of the Lakes";
        athlete.m_nStatus = StatusCheckedIn;
        for (int m = 0; m < 6; ++m) {
            CMark mark;
            mark.m_dMark = 6.0 + 0.01 * ((a * 7 + m) % 90);
            athlete.m_marks.Add(mark);
        }
    }
}

double Longest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

}  // namespace

int main() {
    KRegistry::RegisterTypes();
    static const char16_t* const lines[] = {u"Scoreboards\\:=", nullptr};
    theRegistry = new KRegistry(lines);
    ScanScripts(u"/nonexistent");
    for (int i = 0; i < Boards; ++i) NewScoreboard();

    static int library = 0;
    theScoreboardLibrary.m_hLibrary = &library;
    theScoreboardLibrary.m_pCreate = CreateBenchBoard;

    CTarsionDoc doc;
    BuildFlight(doc);
    CTSEvent& event = doc.m_events[0];
    CTSRound& round = event.m_rounds[0];
    CTSFlight& flight = round.m_flights[0];
    CArrayEx<int> standings;
    for (int a = 0; a < AthletesInFlight; ++a) standings.Add(a);
    CArrayEx<int> one;
    one.Add(0);

    auto* manager = new TimedScoreboards;
    std::vector<double> shows;
    const auto end = BenchClock::now() + std::chrono::seconds(3);
    int i = 0;
    while (BenchClock::now() < end) {
        flight.m_athletes[i % AthletesInFlight].m_marks[i % 6].m_dMark += 0.01;
        const auto start = BenchClock::now();
        if (i % 2)
            manager->ShowResults(&event, &round, &flight, standings, 0, 0, DisplayStandings, 1, 1, 1, -1);
        else
            manager->ShowResults(&event, &round, &flight, one, 0, 0, DisplayIndividual, 0, 1, 0, i % 6);
        shows.push_back(Ms(BenchClock::now() - start));
        manager->SetUpAthlete(i % AthletesInFlight);
        ++i;
        // A send every half millisecond: far more than officials make, with
        // room left for the worker to take the lock.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const std::vector<double> ticks = manager->Ticks();
    const double longestWait = manager->GetLongestWaitMicros() / 1000.0;
    delete manager;
    delete theRegistry;
    theRegistry = nullptr;

    std::printf("boards: %d count\n", Boards);
    std::printf("athletes_in_flight: %d count\n", AthletesInFlight);
    std::printf("ticks_timed: %zu count\n", ticks.size());
    std::printf("tick_median: %.3f ms\n", Median(ticks));
    std::printf("tick_longest: %.3f ms\n", Longest(ticks));
    std::printf("show_results_median: %.3f ms\n", Median(shows));
    std::printf("show_results_longest: %.3f ms\n", Longest(shows));
    std::printf("interface_longest_lock_wait: %.3f ms\n", longestWait);
    return 0;
}
