// Run under a display, e.g.
//   xvfb-run -a env GDK_BACKEND=x11 NO_AT_BRIDGE=1 build/bin/bench_screens
// A competition screen redraws after every attempt: its list of 255
// athletes in 12 columns, with status pictures, several fonts and colours.
// Prints, one figure a line, the time from the start of the screen's modal
// run until it has been drawn (the median of many runs, and the first run,
// before the grid has kept any cell), and the time of one refresh after one
// athlete's row changed, until it is drawn (median and slowest).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/Timing.h"
#include "bench/screens/EventTree.h"
#include "bench/screens/Preferences.h"
#include "foundation/Format.h"
#include "platform/WxTestDriver.h"
#include "resources/Pictures.h"
#include "shell/DialogBases.h"

namespace {

using Clock = BenchClock;

enum {
    IDD_SCREEN = 9351,
    IDR_SCREEN_TOOLS = 9352,
    IDR_SCREEN_MENU = 9353,
    IDC_SCREEN_GRID = 1229,
    IDC_SCREEN_CAPTION = 1266,
    ID_SCREEN_BACK = 1023,
    ID_SCREEN_STANDINGS = 1008,
    kAthletes = 255,
    kCols = 12,
    kRuns = 30,
    kRefreshes = 40,
};

const bool registered = [] {
    KTemplates::Register(KTemplateTables{
        {{IDD_SCREEN, u"Athletes - Long Jump(1)", 520, 301, KDS_CAPTION,
          {
              {KCtlKind::Static, IDC_SCREEN_CAPTION, u"Attempts: 3 / 6", 7, 285, 200, 10},
              {KCtlKind::Grid, IDC_SCREEN_GRID, nullptr, 7, 7, 506, 270},
          }}},
        {{IDR_SCREEN_MENU, {{0, u"Event", {{ID_SCREEN_BACK, u"Close", {}}}}, {0, u"View", {{ID_SCREEN_STANDINGS, u"Standings", {}}}}}}},
        {{IDR_SCREEN_TOOLS, 64, {{ID_SCREEN_BACK, PIC_TOOL_BACK}, {0, 0}, {ID_SCREEN_STANDINGS, PIC_TOOL_STANDINGS}}}},
        {},
        {},
    });
    return true;
}();

const char16_t* const kNames[] = {u"Smith, Anna", u"Okafor, Grace", u"Lind, Maja", u"Moreau, Claire",
                                  u"Tanaka, Yui", u"Silva, Rosa", u"Novak, Petra", u"Adeyemi, Ruth"};
const char16_t* const kClubs[] = {u"NORTH", u"EAST", u"HARBOUR", u"VALLEY", u"CITY"};

class Screen : public CToolbarDialog {
public:
    explicit Screen(Clock::time_point start) : CToolbarDialog(IDD_SCREEN, nullptr, IDR_SCREEN_TOOLS, DockTop), m_start(start) {}

    bool OnInitDialog() override {
        CToolbarDialog::OnInitDialog();
        LoadMenu(IDR_SCREEN_MENU);
        CGridCtrl& g = Grid(IDC_SCREEN_GRID);
        g.SetRedraw(false);
        g.SetColumnCount(kCols);
        g.SetRowCount(kAthletes + 1);
        g.SetFixedRowCount(1);
        g.SetEditable(false);
        g.SetListMode(true);
        g.SetGridLines(GVL_HORZ);
        g.SetImageStrip(PIC_ATHLETE_STATUS_STRIP, 18);
        const char16_t* heads[kCols] = {u"Status", u"Order", u"Name", u"Affil", u"ID", u"1", u"2", u"3", u"4", u"5", u"6", u"Best"};
        for (int c = 0; c < kCols; ++c) g.SetItemText(0, c, heads[c]);
        for (int r = 1; r <= kAthletes; ++r) FillRow(r, 0);
        g.AutoSizeColumns();
        g.ExpandColumnsToFit();
        g.SetRedraw(true);
        return true;
    }

    // One athlete's row: a status picture, texts in three fonts, fouls in
    // red, the best mark in bold blue, alive athletes on a pale background.
    void FillRow(int r, int pass) {
        CGridCtrl& g = Grid(IDC_SCREEN_GRID);
        KFont bold = theDialogFont, italic = theDialogFont, large = theDialogFont;
        bold.weight = FW_BOLD;
        italic.italic = true;
        large.pointSize = 11;
        const int marks = (r + pass) % 7;
        g.SetItemImage(r, 0, (r + pass) % 10);
        g.SetItemText(r, 1, Format(u"%d", r));
        g.SetItemText(r, 2, kNames[(r + pass) % 8]);
        g.SetItemFont(r, 2, large);
        g.SetItemText(r, 3, kClubs[r % 5]);
        g.SetItemFont(r, 3, italic);
        g.SetItemText(r, 4, Format(u"%d", 1000 + r * 7));
        for (int a = 0; a < 6; ++a) {
            const bool foul = (r + a + pass) % 5 == 0;
            g.SetItemText(r, 5 + a, a >= marks ? CString() : foul ? CString(u"X") : Format(u"%d.%02d", 5 + (r + a) % 3, (r * 13 + a * 7 + pass) % 100));
            g.SetItemFgColour(r, 5 + a, foul ? RGB(255, 0, 0) : KColorDefault);
        }
        g.SetItemText(r, 11, marks ? Format(u"%d.%02d", 7, (r + pass) % 100) : CString());
        g.SetItemFont(r, 11, bold);
        g.SetItemFgColour(r, 11, RGB(0, 0, 200));
        const KColor bk = r % 4 == 1 ? RGB(255, 255, 210) : KColorDefault;
        for (int c = 1; c < kCols; ++c) g.SetItemBkColour(r, c, bk);
    }

    void OnIdle() override {
        if (m_bDone || !KWx::HasBeenPainted(*this)) return;
        m_bDone = true;
        UpdateWindow();  // whatever was still to draw
        m_shown = Ms(Clock::now() - m_start);
        // After an attempt: one athlete's row changes and the screen shows it.
        for (int i = 0; i < kRefreshes; ++i) {
            const auto before = Clock::now();
            FillRow(1 + (i * 3) % 12, i + 1);
            UpdateWindow();
            m_refreshes.push_back(Ms(Clock::now() - before));
        }
        EndDialog(IDOK);
    }

    Clock::time_point m_start;
    bool m_bDone = false;
    double m_shown = 0;
    std::vector<double> m_refreshes;
};

}  // namespace

int main(int argc, char** argv) {
    std::string why;
    if (!KWx::Start(argc, argv, &why)) {
        std::fprintf(stderr, "bench_screens needs a display: %s\n", why.c_str());
        return 1;
    }
    std::vector<double> shown, refreshes;
    double first = 0;
    for (int run = 0; run < kRuns; ++run) {
        Screen screen(Clock::now());
        KWx::StartWatchdog(20000, [&screen] { screen.EndDialog(-2); });
        const int result = screen.DoModal();
        KWx::StopWatchdog();
        if (result != IDOK) {
            std::fprintf(stderr, "run %d did not finish\n", run + 1);
            KWx::Stop();
            return 1;
        }
        if (run == 0) first = screen.m_shown;
        shown.push_back(screen.m_shown);
        refreshes.insert(refreshes.end(), screen.m_refreshes.begin(), screen.m_refreshes.end());
    }
    std::printf("screen_shown_median: %.2f ms\n", Median(shown));
    std::printf("screen_shown_first_run: %.2f ms\n", first);
    std::printf("row_refresh_median: %.2f ms\n", Median(refreshes));
    std::printf("row_refresh_slowest: %.2f ms\n", *std::max_element(refreshes.begin(), refreshes.end()));
    const bool tree = BenchEventTree();
    const bool preferences = BenchPreferences();
    KWx::Stop();
    return tree && preferences ? 0 : 1;
}
