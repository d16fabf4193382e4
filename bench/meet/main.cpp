// The meet run headless, as the officials run it: the program started on
// a folder of its own, a long jump of eight athletes and six attempts each,
// every attempt entered from the athlete list on the horizontal screen
// (the keypad, Close with the save of the data file and its backup). It
// prints the total time, the time an attempt takes, the time of the save
// and backup alone, the heap the 40-event meet of the data-file benchmark
// takes when loaded, against the file's size, the program's resident size
// with the empty meet, and its peak.
// Goals: an attempt at most twice its save and backup; the loaded meet at
// most three times its file's size in memory.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/common/LargeMeet.h"
#include "bench/common/Timing.h"
#include "foundation/Format.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/AthleteListIds.h"
#include "resources/EntryToolsIds.h"
#include "resources/HorizontalDataIds.h"
#include "screens/AthleteListDlg.h"
#include "screens/Screens.h"
#include "shell/MessageBoxDlg.h"
#include "shell/Openers.h"
#include "shell/TarsionApp.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAthletes = 8, kAttempts = 6, kRuns = 9;

void Fail(const char* what) {
    std::fprintf(stderr, "bench_meet: %s\n", what);
    std::exit(1);
}

// The heap in use now, in kilobytes (what is freed goes back to the
// allocator's pool, so the resident size alone would not show a load that
// reuses it).
long HeapKb() { return long(mallinfo2().uordblks / 1024); }

// The resident size now, in kilobytes.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void Home(const fs::path& root) {
    for (const char* sub : {"program", "documents", "settings", "run", "home"}) fs::create_directories(root / sub);
    ::setenv("TARSION_PROGRAM_DIR", (root / "program").c_str(), 1);
    ::setenv("TARSION_DOCUMENTS_DIR", (root / "documents").c_str(), 1);
    ::setenv("TARSION_CONFIG_DIR", (root / "settings").c_str(), 1);
    ::setenv("TARSION_RUNTIME_DIR", (root / "run").c_str(), 1);
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "home" / "share").c_str(), 1);
    ::setenv("TARSION_SPLASH_MS", "0", 1);
    ::unsetenv("TARSION_DATA_DIR");
}

// Every attempt of the flight from its list; the number of screens closed.
int RunFlight(CTarsionDoc& doc) {
    int screens = 0;
    KModal::SetFallback([&](CDialog& d) {
        if (dynamic_cast<CMessageBoxDlg*>(&d)) {
            KUi::Click(d, IDOK);
            return;
        }
        auto* list = dynamic_cast<CAthleteListDlg*>(&d);
        if (!list) Fail("an unexpected window opened");
        CTSFlight& f = doc.m_events[0].m_rounds[0].m_flights[0];
        for (int guard = 0; guard < kAthletes * kAttempts + 2; ++guard) {
            const int up = f.m_upSlots[UpSlotUp];
            if (up < 0) break;
            int row = -1;
            for (int r = 1; r < list->m_grid.GetRowCount(); ++r) {
                const uint32_t pos = list->m_grid.GetItemData(r, 2);
                if (pos < uint32_t(doc.m_orderList.GetSize()) && AthleteRefAthlete(doc.m_orderList[int(pos)]) == up) row = r;
            }
            if (row < 0) Fail("the athlete up has no row");
            const std::string mark = ToUtf8(Format(u"%d.%02d", 6, 10 + up * 5 + f.m_athletes[up].m_marks.GetSize()));
            KModal::Push([&, mark](CDialog& screen) {
                KModal::Push([mark](CDialog& keypad) {
                    for (char c : mark) KUi::Char(keypad, char16_t(c));
                    KUi::Click(keypad, IDC_KEY_ENTER);
                });
                KUi::Click(screen, IDC_HDATA_KEYPAD);
                KUi::Menu(screen, ID_CLOSE_DATA);
                ++screens;
            });
            KUi::GridClick(d, IDC_LIST_GRID, row, 2);
        }
        KUi::Tool(d, ID_LIST_CLOSE);
    });
    doc.m_bRebuildOrder = 1;  // as the event tree opens a flight
    KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 0)};
    KOpeners::Open(KWindow::AthleteList, request);
    KModal::Clear();
    return screens;
}

}  // namespace

int main() {
    const fs::path root =
        fs::temp_directory_path() / ToUtf8(Format(u"tarsion-bench-meet-%ld", static_cast<long>(::getpid())));
    fs::remove_all(root);
    Home(root);
    LinkScreens();

    // The empty meet, then the large one loaded beside it.
    if (!theApp.InitInstance({})) Fail("the program did not start");
    CTarsionDoc& doc = *theApp.m_pDocument;
    const long emptyKb = ResidentKb();
    long fileBytes = 0, loadedKb = 0;
    {
        CTarsionDoc large;
        BuildMeet(large);
        if (!large.SaveDataFile()) Fail("the large meet was not saved");
    }
    const long beforeLoadKb = HeapKb();
    {
        CTarsionDoc loaded;
        if (!loaded.LoadDataFile()) Fail("the large meet did not load");
        loadedKb = HeapKb() - beforeLoadKb;
    }
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
        if (e.path().filename() == "Tarsion.dat") fileBytes = long(fs::file_size(e.path()));

    // The flight.
    doc.m_events.RemoveAll();
    {
        CTSEvent& e = doc.m_events[doc.AddEvent(101, 1, 1)];
        e.m_strName = u"Long Jump";
        CTSRound& r = e.m_rounds[0];
        r.m_nType = EventTypeLongJump;
        CTSFlight& f = r.m_flights[0];
        f.m_horizontal.m_nFinalAttempts = kAttempts;
        f.m_horizontal.m_bFinalPhase = 1;
        for (int a = 0; a < kAthletes; ++a) {
            CAthlete& athlete = f.m_athletes[f.AddAthlete()];
            athlete.m_strID = Format(u"%d", a + 1);
            athlete.m_strLastName = Format(u"Last%d", a + 1);
            athlete.m_nOrder = a + 1;
            athlete.m_nStatus = StatusCheckedIn;
        }
        doc.RelinkEvents();
    }
    const auto start = BenchClock::now();
    const int screens = RunFlight(doc);
    const double totalMs = Ms(BenchClock::now() - start);
    if (screens != kAthletes * kAttempts) Fail("not every attempt was entered");
    std::vector<double> saves;
    for (int i = 0; i < kRuns; ++i) {
        const auto t = BenchClock::now();
        if (!doc.SaveDataFile() || !doc.SaveBackup()) Fail("the save failed");
        saves.push_back(Ms(BenchClock::now() - t));
    }
    theApp.ExitInstance();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);

    const double perAttempt = totalMs / screens;
    std::printf("meet_flight_total: %.2f ms\n", totalMs);
    std::printf("meet_attempts: %d count\n", screens);
    std::printf("meet_per_attempt: %.2f ms\n", perAttempt);
    std::printf("meet_save_and_backup: %.2f ms\n", Median(saves));
    std::printf("meet_per_attempt_ratio: %.2f x\n", perAttempt / Median(saves));
    std::printf("meet_empty_resident: %ld KB\n", emptyKb);
    std::printf("meet_large_loaded_heap: %ld KB\n", loadedKb);
    std::printf("meet_large_file_size: %ld KB\n", fileBytes / 1024);
    std::printf("meet_large_memory_ratio: %.2f x\n", fileBytes > 0 ? loadedKb * 1024.0 / double(fileBytes) : 0.0);
    std::printf("meet_peak_resident: %ld KB\n", usage.ru_maxrss);
    fs::remove_all(root);
    return 0;
}
