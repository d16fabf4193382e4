// Start-up and exit times with an empty meet and the splash wait at 0.
//
//   process start to main window: the program's executable is started and
//     timed until it has shown its main window (the moment it takes the
//     single-instance lock, right after showing it);
//   start-up and exit in this process: InitInstance up to the window shown
//     and painted, then the close box and ExitInstance;
// each with an empty meet and with the 40-event meet of the data-file
// benchmark in "Tarsion.dat".
//
// Under a display (xvfb-run -a ./bench_startup) the real window layer is
// used; without one only the headless figures are printed.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/LargeMeet.h"
#include "foundation/Format.h"
#include "model/TarsionDoc.h"
#include "platform/Instance.h"
#include "platform/WxBackend.h"
#include "shell/MainFrame.h"
#include "shell/TarsionApp.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Home {
    fs::path root;
    explicit Home(int n) {
        root = fs::temp_directory_path() / ("tarsion-bench-" + std::to_string(getpid()) + "-" + std::to_string(n));
        fs::remove_all(root);
        for (const char* sub : {"program", "docs", "settings", "run", "home"}) fs::create_directories(root / sub);
        setenv("TARSION_PROGRAM_DIR", (root / "program").c_str(), 1);
        setenv("TARSION_DOCUMENTS_DIR", (root / "docs").c_str(), 1);
        setenv("TARSION_CONFIG_DIR", (root / "settings").c_str(), 1);
        setenv("TARSION_RUNTIME_DIR", (root / "run").c_str(), 1);
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("TARSION_SPLASH_MS", "0", 1);
    }
    ~Home() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void Report(const char* what, std::vector<double> ms, double goal) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %7.1f ms  min %7.1f ms  max %7.1f ms  (goal < %.0f ms)\n", what, ms[ms.size() / 2],
                ms.front(), ms.back(), goal);
}

// The executable from its start to its main window shown, in the home of
// the last in-process run (its settings and meet); -1 on failure.
double ProcessStartToWindow(const Home&) {
    char* argv[] = {const_cast<char*>(TARSION_PROGRAM), nullptr};
    CInstanceChecker probe(CTarsionApp::GetInstanceName());
    const auto t0 = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, TARSION_PROGRAM, nullptr, nullptr, argv, environ) != 0) return -1;
    double result = -1;
    while (Ms(Clock::now() - t0) < 10000) {
        if (probe.PreviousInstanceRunning()) {
            result = Ms(Clock::now() - t0);
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = 10;
    std::string why;
    const bool windows = KWx::Start(argc, argv, &why);
    std::printf("Start-up and exit, splash wait 0, %d runs, %s\n", runs,
                windows ? "real windows" : ("headless (" + why + ")").c_str());

    for (int withMeet = 0; withMeet < 2; ++withMeet) {
        const double goal = withMeet ? 1000 : 300;
        const double exitGoal = withMeet ? 1000 : 100;
        std::printf("%s:\n", withMeet ? "40-event meet" : "empty meet");
        std::vector<double> startups, exits, processStarts;
        size_t meetBytes = 0;
        for (int i = 0; i < runs; ++i) {
            Home home(i);
            // A first run writes the settings (and the meet); the runs after it read them.
            if (!theApp.InitInstance({})) {
                std::printf("start-up failed\n");
                theApp.ExitInstance();
                return 1;
            }
            if (withMeet) BuildMeet(*theApp.m_pDocument);
            theApp.ExitInstance();
            std::error_code ec;
            meetBytes = size_t(fs::file_size(home.root / "docs" / "Oxil" / "Tarsion" / "Tarsion.dat", ec));
            const auto t0 = Clock::now();
            if (!theApp.InitInstance({})) {
                std::printf("start-up failed\n");
                theApp.ExitInstance();
                return 1;
            }
            if (windows) KWx::ProcessEvents(0);  // the window painted
            const auto t1 = Clock::now();
            if (withMeet && theApp.m_pDocument->m_events.GetSize() != Events) std::printf("the meet was not read\n");
            theApp.m_pMainWnd->DispatchClose();
            theApp.ExitInstance();
            const auto t2 = Clock::now();
            startups.push_back(Ms(t1 - t0));
            exits.push_back(Ms(t2 - t1));
            if (windows) {
                const double ms = ProcessStartToWindow(home);
                if (ms >= 0) processStarts.push_back(ms);
            }
        }
        if (withMeet) std::printf("  (Tarsion.dat of %zu bytes)\n", meetBytes);
        Report("  start-up in process", startups, goal);
        Report("  exit (close box to exit done)", exits, exitGoal);
        if (windows) {
            Report("  process start to main window shown", processStarts, goal);
            if (processStarts.empty()) std::printf("  the program's executable did not show its window\n");
        }
    }
    if (windows) KWx::Stop();
    return 0;
}
