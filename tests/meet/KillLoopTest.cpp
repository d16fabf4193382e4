// The program ended by SIGKILL at random moments of a flight and started
// again, fifty times: each run is a child process that starts the program
// on the same folders, opens the flight's athlete list and enters every
// attempt left on the data-entry screen, telling the parent through a pipe
// each time a screen has closed. After every kill the data file must load,
// and every attempt of a screen that had closed before the kill must be in
// it with its mark.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Format.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/AthleteListIds.h"
#include "screens/AthleteListDlg.h"
#include "screens/Screens.h"
#include "shell/MainFrame.h"
#include "shell/MessageBoxDlg.h"
#include "shell/Openers.h"
#include "shell/TarsionApp.h"
#include "shell/TarsionView.h"
#include "tests/meet/ScreenSteps.h"
#include "tests/support/Meet.h"
#include "tests/support/TempHome.h"

namespace {

constexpr int Athletes = 4, Attempts = 6, Kills = 50;

// The mark of an athlete's attempt (0-based), as typed on the keypad.
std::string MarkOf(int athlete, int attempt) {
    return ToUtf8(Format(u"%d.%02d", 5 + athlete, 10 + attempt * 7));
}

// A fresh flight of a long jump with nobody's attempts, saved.
void WriteFreshMeet() {
    ASSERT_TRUE(theApp.InitInstance({}));
    CTarsionDoc& doc = *theApp.m_pDocument;
    doc.m_events.RemoveAll();
    MeetBuilder b(doc);
    b.Event(101, "Long Jump", EventTypeLongJump);
    for (int a = 0; a < Athletes; ++a) {
        const std::string id = std::to_string(a + 1), last = "Last" + id;
        b.Athlete(id.c_str(), last.c_str(), "First", "Club");
    }
    b.CurrentFlight().m_horizontal.m_nFinalAttempts = Attempts;
    b.CurrentFlight().m_horizontal.m_bFinalPhase = 1;  // a simple flight, as its set-up leaves it
    ASSERT_TRUE(doc.SaveDataFile());
    theApp.ExitInstance();
    KModal::Clear();
}

// The child: the program on the folders, the list of the flight, every
// attempt left; "athlete attempt" on the pipe after each screen closed.
[[noreturn]] void RunChild(int out) {
    KModal::Clear();
    if (!theApp.InitInstance({})) _exit(3);
    CTarsionDoc& doc = *theApp.m_pDocument;
    KModal::SetFallback([&](CDialog& d) {
        if (dynamic_cast<CMessageBoxDlg*>(&d)) {
            KUi::Click(d, IDOK);
            return;
        }
        if (auto* list = dynamic_cast<CAthleteListDlg*>(&d)) {
            CTSFlight& f = doc.m_events[0].m_rounds[0].m_flights[0];
            for (int guard = 0; guard < Athletes * Attempts + 4; ++guard) {
                int up = f.m_upSlots[UpSlotUp];
                if (up < 0) break;
                // The list may show up the athlete whose screen closed last
                // before the kill (its choice was not saved yet); the
                // official calls the one whose turn it is, and the parent
                // counts how often.
                int fewest = Attempts;
                for (const CAthlete& a : f.m_athletes) fewest = std::min(fewest, a.m_marks.GetSize());
                if (fewest == Attempts) break;
                if (f.m_athletes[up].m_marks.GetSize() > fewest) {
                    if (write(out, "stale\n", 6) != 6) _exit(5);
                    for (int a = 0; a < f.m_athletes.GetSize(); ++a)
                        if (f.m_athletes[a].m_marks.GetSize() == fewest) {
                            up = a;
                            break;
                        }
                }
                const int attempt = f.m_athletes[up].m_marks.GetSize();
                int row = -1;
                for (int r = 1; r < list->m_grid.GetRowCount(); ++r) {
                    const uint32_t pos = list->m_grid.GetItemData(r, 2);
                    if (pos < uint32_t(doc.m_orderList.GetSize()) && AthleteRefAthlete(doc.m_orderList[int(pos)]) == up)
                        row = r;
                }
                if (row < 0) _exit(4);
                KModal::Push([up, attempt](CDialog& screen) {
                    steps::EnterHorizontal(screen, attempt, MarkOf(up, attempt), false, std::to_string(up + 1));
                });
                KUi::GridClick(d, IDC_LIST_GRID, row, 2);
                const std::string line = std::to_string(up) + " " + std::to_string(attempt) + "\n";
                if (write(out, line.data(), line.size()) != ssize_t(line.size())) _exit(5);
            }
            KUi::Tool(d, ID_LIST_CLOSE);
            return;
        }
        d.EndDialog(IDCANCEL);
    });
    // The official clicks the flight in the event tree.
    CTarsionView& view = *theApp.m_pMainWnd->GetTreeView();
    const HTREEITEM node = view.FindNode(0, 0, 0);
    if (!node || !KUi::TreeClickItem(view, IDC_EVENT_TREE, node)) _exit(7);
    KUi::Pump();
    theApp.ExitInstance();
    _exit(0);
}

TEST(KilledAndStartedAgain, EveryClosedScreensAttemptIsInTheDataFileThatAlwaysLoads) {
    TempHome home(TempHome::ProgramHome);
    LinkScreens();
    KModal::Clear();
    WriteFreshMeet();
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> delayMs(0, 250);
    int finished = 0, attemptsSeen = 0, staleUps = 0;
    std::map<std::pair<int, int>, bool> closed;  // (athlete, attempt) whose screen closed since the fresh meet
    for (int run = 0; run < Kills; ++run) {
        SCOPED_TRACE("kill " + std::to_string(run + 1));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunChild(fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        std::string reported;
        char buffer[256];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) reported.append(buffer, size_t(n));
        close(fds[0]);
        const bool ranToTheEnd = WIFEXITED(status);
        if (ranToTheEnd) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        for (size_t at = 0, end; (end = reported.find('\n', at)) != std::string::npos; at = end + 1) {
            if (reported.compare(at, 5, "stale") == 0) {
                ++staleUps;
                continue;
            }
            int athlete = -1, attempt = -1;
            std::sscanf(reported.c_str() + at, "%d %d", &athlete, &attempt);
            closed[{athlete, attempt}] = true;
            ++attemptsSeen;
        }

        CTarsionDoc loaded;
        ASSERT_TRUE(loaded.LoadDataFile()) << "the data file does not load";
        ASSERT_EQ(loaded.m_events.GetSize(), 1);
        const CTSFlight& f = loaded.m_events[0].m_rounds[0].m_flights[0];
        ASSERT_EQ(f.m_athletes.GetSize(), Athletes);
        for (const auto& [key, yes] : closed) {
            const auto [athlete, attempt] = key;
            const CAthlete& a = f.m_athletes[athlete];
            ASSERT_GT(a.m_marks.GetSize(), attempt) << "athlete " << athlete << " attempt " << attempt + 1 << " is lost";
            EXPECT_EQ(ToUtf8(Format(u"%.2f", a.m_marks[attempt].m_dMark)), MarkOf(athlete, attempt));
        }
        // Never more marks than screens closed: at most the one in hand
        // when the kill came. What the file holds is the next run's start.
        int marks = 0;
        for (const CAthlete& a : f.m_athletes) marks += a.m_marks.GetSize();
        EXPECT_LE(marks, int(closed.size()) + 1);
        for (int a = 0; a < f.m_athletes.GetSize(); ++a)
            for (int k = 0; k < f.m_athletes[a].m_marks.GetSize(); ++k) closed[{a, k}] = true;
        if (ranToTheEnd || marks == Athletes * Attempts) {
            EXPECT_EQ(marks, Athletes * Attempts);
            ++finished;
            closed.clear();
            WriteFreshMeet();
        }
    }
    // The kills fell on the way, not only before the first screen (a loaded
    // machine starts the program slower, so the bound is low).
    EXPECT_GE(attemptsSeen, Kills / 5);
    std::printf("kills: %d, flights finished between them: %d, screens closed: %d, restarts showing the last "
                "jumper up again: %d\n",
                Kills, finished, attemptsSeen, staleUps);
}

}  // namespace
