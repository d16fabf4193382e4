// Run under a display, e.g.
//   xvfb-run -a env GDK_BACKEND=x11 NO_AT_BRIDGE=1 build/bin/bench_grid
// Prints, one figure a line, the median time from the start of the modal
// run until the screen has been drawn, and the median time of a full refill
// of its 256 x 12 grid from text, drawn (goals: 150 ms and 15 ms).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/Timing.h"
#include "foundation/Format.h"
#include "platform/WxTestDriver.h"
#include "resources/Pictures.h"
#include "shell/DialogBases.h"

namespace {

using Clock = BenchClock;

enum {
    IDD_BENCH = 9301,
    IDR_BENCH_TOOLS = 9302,
    IDR_BENCH_MENU = 9303,
    IDC_BENCH_GRID = 1229,
    IDC_BENCH_LABEL = 1266,
    ID_BENCH_CLOSE = 32861,
    ID_BENCH_CONVERT = 32862,
    kRows = 256,
    kCols = 12,
    kRuns = 50,
};

const bool registered = [] {
    KTemplates::Register(KTemplateTables{
        {{IDD_BENCH, u"Athlete list", 520, 301, KDS_CAPTION,
          {
              {KCtlKind::Static, IDC_BENCH_LABEL, u"Attempts: 1 / 6", 7, 285, 200, 10},
              {KCtlKind::Grid, IDC_BENCH_GRID, nullptr, 7, 7, 506, 270},
          }}},
        {{IDR_BENCH_MENU, {{0, u"Event", {{ID_BENCH_CLOSE, u"Close", {}}}}, {0, u"View", {{ID_BENCH_CONVERT, u"Convert", {}}}}}}},
        {{IDR_BENCH_TOOLS, 64, {{ID_BENCH_CLOSE, PIC_TOOL_BACK}, {0, 0}, {ID_BENCH_CONVERT, PIC_TOOL_CONVERT}}}},
        {},
        {},
    });
    return true;
}();

class BenchScreen : public CToolbarDialog {
public:
    explicit BenchScreen(Clock::time_point start)
        : CToolbarDialog(IDD_BENCH, nullptr, IDR_BENCH_TOOLS, DockTop), m_start(start) {}

    bool OnInitDialog() override {
        CToolbarDialog::OnInitDialog();
        LoadMenu(IDR_BENCH_MENU);
        CGridCtrl& g = Grid(IDC_BENCH_GRID);
        g.SetColumnCount(kCols);
        g.SetRowCount(kRows + 1);
        g.SetFixedRowCount(1);
        g.SetEditable(false);
        g.SetListMode(true);
        Fill(0);
        return true;
    }

    void Fill(int pass) {
        CGridCtrl& g = Grid(IDC_BENCH_GRID);
        g.SetRedraw(false);
        for (int c = 0; c < kCols; ++c) g.SetItemText(0, c, Format(u"Column %d", c + 1));
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                g.SetItemText(r, c, Format(u"%d.%02d", (r + c + pass) % 30, (r * 7 + c) % 100));
                g.SetItemData(r, c, uint32_t(r - 1));
            }
        }
        const int width = g.GetClientWidth();
        for (int c = 0; c < kCols; ++c) g.SetColumnWidth(c, width / kCols);
        g.ExpandColumnsToFit();
        g.SetRedraw(true);
    }

    void OnIdle() override {
        if (m_bDone || !KWx::HasBeenPainted(*this)) return;
        m_bDone = true;
        m_shown = Ms(Clock::now() - m_start);
        const auto before = Clock::now();
        Fill(1);
        m_texts = Ms(Clock::now() - before);
        UpdateWindow();  // drawn before the time is taken
        m_filled = Ms(Clock::now() - before);
        EndDialog(IDOK);
    }

    Clock::time_point m_start;
    bool m_bDone = false;
    double m_shown = 0, m_filled = 0, m_texts = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::string why;
    if (!KWx::Start(argc, argv, &why)) {
        std::fprintf(stderr, "bench_grid needs a display: %s\n", why.c_str());
        return 1;
    }
    std::vector<double> shown, filled, texts;
    for (int run = 0; run < kRuns; ++run) {
        BenchScreen screen(Clock::now());
        KWx::StartWatchdog(20000, [&screen] { screen.EndDialog(-2); });
        int result = screen.DoModal();
        KWx::StopWatchdog();
        if (result != IDOK) {
            std::fprintf(stderr, "run %d did not finish\n", run + 1);
            KWx::Stop();
            return 1;
        }
        shown.push_back(screen.m_shown);
        filled.push_back(screen.m_filled);
        texts.push_back(screen.m_texts);
    }
    // One figure a line. The grid keeps pictures of the cells it drew: the
    // first run draws every text anew.
    std::printf("grid_shown_median: %.2f ms\n", Median(shown));
    std::printf("grid_refill_median: %.2f ms\n", Median(filled));
    std::printf("grid_refill_texts_median: %.2f ms\n", Median(texts));
    std::printf("grid_shown_first_run: %.2f ms\n", shown[0]);
    std::printf("grid_refill_first_run: %.2f ms\n", filled[0]);
    KWx::Stop();
    return 0;
}
