// Part of the screens benchmark: the program's main window with a meet of
// 40 events x 3 rounds x 4 flights, the median time to fill the event tree
// and show it, and to build it again after a start list has been received
// (what the transfer window asks for at the end of a load). Also the
// headless time of the fill alone.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/LargeMeet.h"
#include "foundation/Format.h"
#include "model/AppServices.h"
#include "platform/Backend.h"
#include "bench/screens/EventTree.h"
#include "platform/WxBackend.h"
#include "resources/EventTreeIds.h"
#include "shell/MainFrame.h"
#include "shell/TarsionApp.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRuns = 21;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The start list of a new event of two flights' worth of athletes.
CString StartList(int event) {
    CString text = Format(u"%d,1,1,Long Jump,LJ1\r\n", event);
    for (int i = 0; i < 24; ++i) text += Format(u"\t%d,%d,Runner%d,Ann,Club\r\n", i + 1, i + 1, i + 1);
    return text;
}

}  // namespace

bool BenchEventTree() {
    const fs::path root = fs::temp_directory_path() / ("tarsion-bench-tree-" + std::to_string(getpid()));
    for (const char* sub : {"program", "docs", "settings", "run", "home"}) fs::create_directories(root / sub);
    setenv("TARSION_PROGRAM_DIR", (root / "program").c_str(), 1);
    setenv("TARSION_DOCUMENTS_DIR", (root / "docs").c_str(), 1);
    setenv("TARSION_DATA_DIR", (root / "docs").c_str(), 1);
    setenv("TARSION_CONFIG_DIR", (root / "settings").c_str(), 1);
    setenv("TARSION_RUNTIME_DIR", (root / "run").c_str(), 1);
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("TARSION_SPLASH_MS", "0", 1);

    if (!theApp.InitInstance({})) {
        std::fprintf(stderr, "the program did not start\n");
        return false;
    }
    CMainFrame& frame = *theApp.m_pMainWnd;
    CTarsionDoc& doc = *theApp.m_pDocument;
    BuildMeet(doc);
    KWx::ProcessEvents(200);

    std::vector<double> shown, rebuilt, headless;
    frame.UpdateViews();
    const int nodes = frame.GetTreeView()->TreeGetCount(IDC_EVENT_TREE);
    for (int run = 0; run < kRuns; ++run) {
        // Fill and show.
        auto t0 = Clock::now();
        frame.UpdateViews();
        KWx::ProcessEvents(0);
        frame.GetTreeView()->UpdateWindow();
        shown.push_back(Ms(Clock::now() - t0));

        // A start list arrives: read, then the views are told.
        CString text = StartList(900 + run);
        int status = 0;
        doc.ParseStartList(text, 0, nullptr, &status);
        t0 = Clock::now();
        AppServices().UpdateAllViews();
        KWx::ProcessEvents(0);
        frame.GetTreeView()->UpdateWindow();
        rebuilt.push_back(Ms(Clock::now() - t0));
        doc.DeleteEvent(doc.m_events.GetUpperBound());
        KWx::ProcessEvents(5);
    }

    // The same fill on the headless window layer: the view's own work.
    KBackend* wx = SetBackend(nullptr);
    {
        CMainFrame headlessFrame;
        if (headlessFrame.LoadFrame()) {
            for (int run = 0; run < kRuns; ++run) {
                const auto t0 = Clock::now();
                headlessFrame.UpdateViews();
                headless.push_back(Ms(Clock::now() - t0));
            }
        }
    }
    SetBackend(wx);

    theApp.ExitInstance();
    fs::remove_all(root);

    // The meet: Events x Rounds x Flights, the median of kRuns runs.
    std::printf("tree_nodes: %d nodes\n", nodes);
    std::printf("tree_fill_and_show: %.2f ms\n", Median(shown));
    std::printf("tree_rebuild_after_start_list: %.2f ms\n", Median(rebuilt));
    if (!headless.empty()) std::printf("tree_fill_headless: %.3f ms\n", Median(headless));
    // Against the goal of 50 ms each (below 1 meets it).
    std::printf("tree_fill_and_show_of_goal: %.2f x\n", Median(shown) / 50.0);
    std::printf("tree_rebuild_after_start_list_of_goal: %.2f x\n", Median(rebuilt) / 50.0);
    return true;
}
