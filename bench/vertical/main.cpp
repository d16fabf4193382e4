// Run under a display, e.g.
//   xvfb-run -a env GDK_BACKEND=x11 NO_AT_BRIDGE=1 build/bin/bench_vertical
// The vertical data-entry screen for a flight of 255 athletes and 20 bar
// heights: the median time from opening the screen until it is drawn
// (goal: within 100 ms), and one attempt's round trip (open, Make, close
// with the event data file and its backup written) against a plain write,
// fsync and rename of the same two files (goal: at most 1.5 x).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "platform/WxTestDriver.h"
#include "resources/AthleteDataIds.h"
#include "resources/Defaults.h"
#include "resources/VerticalDataIds.h"
#include "screens/VerticalDataDlg.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAthletes = 255;
constexpr int kHeights = 20;
constexpr int kRuns = 15;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "bench_vertical: %s\n", what);
    std::exit(1);
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the program's own save does at the least: the bytes to a file
// beside the target, fsync, rename over it.
// With syncFolder the folder is synced after the rename as well, so that
// the rename itself is durable, as the program's saves make it.
void PlainWrite(const fs::path& path, const std::string& bytes, bool syncFolder) {
    const fs::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot write the plain file");
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) Fail("plain write failed");
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) Fail("plain sync failed");
    fs::rename(temp, path);
    if (syncFolder) {
        const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || ::fsync(dir) != 0) Fail("folder sync failed");
        ::close(dir);
    }
}

void BuildFlight(CTarsionDoc& doc) {
    const int e = doc.AddEvent(7, 1, 1);
    doc.m_events[e].m_strName = u"High Jump";
    doc.m_events[e].m_rounds[0].m_nType = EventTypeHighJump;
    CTSFlight& flight = doc.m_events[e].m_rounds[0].m_flights[0];
    for (int h = 0; h < kHeights; ++h) flight.m_vertical.m_heights.Add(1.50 + 0.03 * h);
    for (int i = 0; i < kAthletes; ++i) {
        CAthlete& a = flight.m_athletes[flight.AddAthlete()];
        a.m_strID = Format(u"%d", 100 + i);
        a.m_strLastName = Format(u"Athlete%d", i);
        a.m_strFirstName = u"First";
        a.m_strAffiliation = u"Club";
        a.m_nStatus = StatusCheckedIn;
        a.m_nOrder = i + 1;
        for (int h = 0; h < 10; ++h) {
            CMark m;
            m.m_dMark = flight.m_vertical.m_heights[h];
            m.m_nAttempts[0] = h % 3 == 2 ? AttemptMiss : AttemptMake;
            if (h % 3 == 2) m.m_nAttempts[1] = AttemptMake;
            a.m_marks.Add(m);
        }
    }
}

struct Figures {
    double shown, trip, plain, durable;
};

// Opens the screen kRuns times for a look and kRuns times for one Make;
// the medians.
Figures Measure(const fs::path& folder, bool display) {
    fs::create_directories(folder);
    ::setenv("TARSION_DATA_DIR", folder.c_str(), 1);
    CTarsionDoc doc;
    BuildFlight(doc);
    CTSFlight& flight = doc.m_events[0].m_rounds[0].m_flights[0];

    std::vector<double> shown, roundTrips, plain, durable;
    for (int run = 0; run < kRuns; ++run) {
        // The screen until it is drawn, closed without an entry (no files
        // are part of this figure: the close is outside the time).
        {
            CVerticalDataDlg dlg;
            dlg.m_pDoc = &doc;
            dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
            dlg.m_nAthlete = run % kAthletes;
            Clock::time_point start, drawn;
            KModal::Push([&](CDialog& d) {
                d.UpdateWindow();
                drawn = Clock::now();
                d.EndDialog(IDOK);
            });
            start = Clock::now();
            dlg.DoModal();
            shown.push_back(Ms(drawn - start));
        }
        // One attempt's round trip.
        const int athlete = 100 + run;
        CVerticalDataDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
        dlg.m_nAthlete = athlete;
        KModal::Push([display](CDialog& d) {
            if (display) {
                KWx::ClickButton(d, IDC_VERTICAL_MAKE);
                KWx::ClickTool(d, ID_CLOSE_DATA);
            } else {
                KUi::Click(d, IDC_VERTICAL_MAKE);
                KUi::Tool(d, ID_CLOSE_DATA);
            }
        });
        if (display) KWx::StartWatchdog(20000, [&dlg] { dlg.EndDialog(-2); });
        const auto start = Clock::now();
        const int result = dlg.DoModal();
        roundTrips.push_back(Ms(Clock::now() - start));
        if (display) KWx::StopWatchdog();
        if (result != IDOK || flight.m_athletes[athlete].m_marks.GetSize() != 11) Fail("a round trip lost its make");

        // The same two files written plainly.
        const fs::path dataFile = folder / "Tarsion.dat";
        const fs::path backup = folder / "Backups" / ToUtf8(Format(u"Tarsion_%03d.dat", run + 1));
        const std::string data = ReadAll(dataFile), copy = ReadAll(backup);
        if (data.empty() || copy.empty()) Fail("the screen wrote no data file or backup");
        const fs::path plainData = folder / "plain.dat", plainBackup = folder / "plain-backup.dat";
        const auto before = Clock::now();
        PlainWrite(plainData, data, false);
        PlainWrite(plainBackup, copy, false);
        plain.push_back(Ms(Clock::now() - before));
        const auto again = Clock::now();
        PlainWrite(plainData, data, true);
        PlainWrite(plainBackup, copy, true);
        durable.push_back(Ms(Clock::now() - again));
    }
    return {Median(shown), Median(roundTrips), Median(plain), Median(durable)};
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = fs::temp_directory_path() / ("tarsion-bench-vertical-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ::setenv("TARSION_DATA_DIR", folder.c_str(), 1);
    theRegistry = CreateDefaultRegistry();
    SetTextLookup([](const CString& key) { return StoreText(key); });

    // First on the headless window layer (the screen's own work and the
    // files), then on the real widgets.
    const Figures headless = Measure(folder / "headless", false);
    std::string why;
    if (!KWx::Start(argc, argv, &why)) {
        std::fprintf(stderr, "bench_vertical needs a display: %s\n", why.c_str());
        return 1;
    }
    const Figures shown = Measure(folder / "display", true);
    std::printf("vertical_screen_shown_255x20_median: %.2f ms\n", shown.shown);
    std::printf("vertical_attempt_round_trip_median: %.2f ms\n", shown.trip);
    std::printf("vertical_plain_writes_median: %.2f ms\n", shown.plain);
    std::printf("vertical_round_trip_vs_plain_writes: %.2f x\n", shown.trip / shown.plain);
    std::printf("vertical_headless_screen_opened_255x20_median: %.2f ms\n", headless.shown);
    std::printf("vertical_headless_attempt_round_trip_median: %.2f ms\n", headless.trip);
    std::printf("vertical_headless_plain_writes_median: %.2f ms\n", headless.plain);
    std::printf("vertical_headless_round_trip_vs_plain_writes: %.2f x\n", headless.trip / headless.plain);
    std::printf("vertical_headless_plain_writes_folder_synced_median: %.2f ms\n", headless.durable);
    std::printf("vertical_headless_round_trip_vs_folder_synced_writes: %.2f x\n", headless.trip / headless.durable);
    KWx::Stop();
    delete theRegistry;
    theRegistry = nullptr;
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
