// Run under a display for the real widgets, e.g.
//   xvfb-run -a env GDK_BACKEND=x11 NO_AT_BRIDGE=1 build/bin/bench_horizontal
// (without one the headless backend stands in, and the figures say so).
// The horizontal data-entry screen on the large meet of the data-file
// benchmark (40 events, 24 athletes a flight): the time from opening the
// screen until it is shown with its grid drawn, and one attempt's round
// trip (open the screen, type a mark on the keypad, close it with the save
// of the data file and its backup; the screen's logic on the headless
// backend), against a plain write and sync of the same two files in the
// same run. Goals: shown within 100 ms; the round
// trip at most 1.5 times the plain writes. The median of the runs counts.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/LargeMeet.h"
#include "bench/common/Timing.h"
#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/Defaults.h"
#include "resources/EntryToolsIds.h"
#include "resources/HorizontalDataIds.h"
#include "screens/HorizontalDataDlg.h"
#include "shell/MessageBoxDlg.h"
#ifdef TARSION_BENCH_WX
#include "platform/WxTestDriver.h"
#endif

namespace fs = std::filesystem;

namespace {

using Clock = BenchClock;
constexpr int kRuns = 9;

void Fail(const char* what) {
    std::fprintf(stderr, "bench_horizontal: %s\n", what);
    std::exit(1);
}

void PlainWrite(const fs::path& path, const std::string& bytes) {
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
}

std::string ReadAll(const fs::path& path) {
    std::string out(static_cast<size_t>(fs::file_size(path)), '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::read(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size())) Fail("cannot read");
    ::close(fd);
    return out;
}

bool g_wx = false;

void Pump(CDialog& d) {
#ifdef TARSION_BENCH_WX
    if (g_wx) {
        KWx::ProcessEvents(0);
        d.UpdateWindow();
        return;
    }
#endif
    d.UpdateWindow();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef TARSION_BENCH_WX
    std::string why;
    g_wx = KWx::Start(argc, argv, &why);
#else
    (void)argc;
    (void)argv;
#endif
    const fs::path folder =
        fs::temp_directory_path() / ToUtf8(Format(u"tarsion-bench-horizontal-%ld", static_cast<long>(::getpid())));
    fs::create_directories(folder);
    setenv("TARSION_DATA_DIR", folder.c_str(), 1);
    theRegistry = CreateDefaultRegistry();
    SetTextLookup([](const CString& key) { return StoreText(key); });
    CMessageBoxSink sink;
    sink.SetInitialized(true);
    SetMessageSink(&sink);
    AnswerMessageBoxes([](const CString& text, unsigned, const CString&) -> int {
        std::fprintf(stderr, "bench_horizontal: unexpected message \"%s\"\n", ToUtf8(text).c_str());
        return IDOK;
    });

    CTarsionDoc doc;
    BuildMeet(doc);
    // The flight on screen: event 1 (a long jump), its first flight, with
    // six attempts in simple mode; the athlete up has five marks.
    CTSFlight& flight = doc.m_events[0].m_rounds[0].m_flights[0];
    flight.m_horizontal.m_bFinalPhase = 1;
    flight.m_horizontal.m_nFinalAttempts = 6;
    const int athlete = 5;
    CAthlete& up = flight.m_athletes[athlete];

    std::vector<double> shown, trips, plains;
    for (int run = 0; run < kRuns; ++run) {
        up.m_marks.SetSize(5);
        up.m_nStatus = StatusCheckedIn;  // the sixth mark of the last run finished the athlete
        // Opening and showing: the window made, shown and painted.
        {
            CHorizontalDataDlg dlg;
            dlg.m_pDoc = &doc;
            dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
            dlg.m_nAthlete = athlete;
            const auto start = Clock::now();
            if (!dlg.Create()) Fail("the screen could not be made");
            dlg.ShowWindow(true);
            Pump(dlg);
            shown.push_back(Ms(Clock::now() - start));
            dlg.DestroyWindow();
        }
        // The round trip, on the headless backend: the test driver's
        // answers to the real widgets wait for each window to be painted,
        // which would be measured instead of the screen (the time to make
        // and show the window is the figure above).
        KBackend* real = g_wx ? SetBackend(nullptr) : nullptr;
        {
            CHorizontalDataDlg dlg;
            dlg.m_pDoc = &doc;
            dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
            dlg.m_nAthlete = athlete;
            KModal::Push([&](CDialog& d) {
                KModal::Push([](CDialog& keypad) {
                    for (char16_t ch : std::u16string(u"7.12")) KUi::Char(keypad, ch);
                    KUi::Click(keypad, IDC_KEY_ENTER);
                });
                KUi::Click(d, IDC_HDATA_KEYPAD);
                KUi::Tool(d, ID_CLOSE_DATA);
            });
            const auto start = Clock::now();
            if (dlg.DoModal() != IDOK || up.m_marks.GetSize() != 6) {
                for (const KModalRecord& r : KModal::History())
                    for (const auto& t : r.texts) std::fprintf(stderr, "%d: %s\n", r.templateId, ToUtf8(t.second).c_str());
                Fail("the round trip did not store its mark");
            }
            trips.push_back(Ms(Clock::now() - start));
        }
        if (real) SetBackend(real);
        // The same two files written plainly and synced.
        const std::string bytes = ReadAll(folder / "Tarsion.dat");
        const auto start = Clock::now();
        PlainWrite(folder / "plain.dat", bytes);
        PlainWrite(folder / "plain_backup.dat", bytes);
        plains.push_back(Ms(Clock::now() - start));
    }
    std::printf("horizontal_screen_shown%s: %.2f ms\n", g_wx ? "" : "_headless", Median(shown));
    std::printf("horizontal_round_trip: %.2f ms\n", Median(trips));
    std::printf("horizontal_plain_writes: %.2f ms\n", Median(plains));
    std::printf("horizontal_round_trip_ratio: %.2f x\n", Median(trips) / Median(plains));
    std::error_code ec;
    fs::remove_all(folder, ec);
#ifdef TARSION_BENCH_WX
    if (g_wx) KWx::Stop();
#endif
    SetMessageSink(nullptr);
    delete theRegistry;
    theRegistry = nullptr;
    return 0;
}
