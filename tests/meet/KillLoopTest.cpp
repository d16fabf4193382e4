// The program ended by SIGKILL at random moments of a flight and started
// again, fifty times: each run is a child process that starts the program
// on the same folders, opens the flight's athlete list and enters every
// attempt left on the data-entry screen, telling the parent through a pipe
// each time a screen has closed. Most kills come at a random moment; in
// every fifth run the child also sends the flight's results after each
// round of attempts to a results server that takes its time to answer,
// and the kill comes while they are on their way. After every kill the
// data file must load, and every attempt of a screen that had closed
// before the kill must be in it with its mark.
#include <gtest/gtest.h>
#include <poll.h>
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
#include "foundation/Registry.h"
#include "links/TransferDlg.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/AthleteListIds.h"
#include "resources/TransferIds.h"
#include "screens/AthleteListDlg.h"
#include "screens/Screens.h"
#include "shell/MainFrame.h"
#include "shell/MessageBoxDlg.h"
#include "shell/Openers.h"
#include "shell/TarsionApp.h"
#include "shell/TarsionView.h"
#include "tests/links/TestServer.h"
#include "tests/meet/ScreenSteps.h"
#include "tests/support/Meet.h"
#include "tests/support/TempHome.h"

namespace {

constexpr int Athletes = 4, Attempts = 6, Kills = 50;
// The server's pause before each answer, and the longest a kill aimed at a
// transfer waits after the child said it sends: the kill comes before the
// answer.
constexpr int ServerDelayMs = 60, TransferKillMs = 20;

// The mark of an athlete's attempt (0-based), as typed on the keypad.
std::string MarkOf(int athlete, int attempt) {
    return ToUtf8(Format(u"%d.%02d", 5 + athlete, 10 + attempt * 7));
}

// A fresh flight of a long jump with nobody's attempts, saved; the
// results server's address in the settings the program keeps.
void WriteFreshMeet(int port) {
    ASSERT_TRUE(theApp.InitInstance({}));
    theRegistry->SetInt(u"\\Database\\CharMode", 0);
    theRegistry->SetText(u"\\Database\\Communication\\Network\\IPAddress", u"127.0.0.1");
    theRegistry->SetInt(u"\\Database\\Communication\\Network\\Port", port);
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

void Say(int out, const std::string& line) {
    if (write(out, line.data(), line.size()) != ssize_t(line.size())) _exit(5);
}

// The child: the program on the folders, the list of the flight, every
// attempt left; "athlete attempt" on the pipe after each screen closed;
// when asked, after each round Send Results on the list between "send"
// and "sent".
[[noreturn]] void RunChild(int out, bool send) {
    KModal::Clear();
    if (!theApp.InitInstance({})) _exit(3);
    CTarsionDoc& doc = *theApp.m_pDocument;
    KModal::SetFallback([&](CDialog& d) {
        if (dynamic_cast<CMessageBoxDlg*>(&d)) {
            KUi::Click(d, IDOK);
            return;
        }
        if (auto* transfer = dynamic_cast<CTransferDlg*>(&d)) {
            // Its timer runs it, tick by tick.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (transfer->IsModalRunning()) {
                if (std::chrono::steady_clock::now() > end || !KUi::Timer(d, IDT_TRANSFER)) _exit(8);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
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
                Say(out, std::to_string(up) + " " + std::to_string(attempt) + "\n");
                int left = 0;
                for (const CAthlete& a : f.m_athletes) left += a.m_marks.GetSize() <= attempt ? 1 : 0;
                if (send && left == 0) {
                    Say(out, "send\n");
                    if (!KUi::Tool(d, ID_LIST_SEND_RESULTS)) _exit(9);
                    Say(out, "sent\n");
                }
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
    testserver::Server server(0);
    server.SetDelay(ServerDelayMs);
    ASSERT_TRUE(server.Start());
    WriteFreshMeet(server.Port());
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> delayMs(0, 250), transferDelayMs(0, TransferKillMs);
    int finished = 0, attemptsSeen = 0, staleUps = 0, aimedAtTransfers = 0, inTransfers = 0;
    std::map<std::pair<int, int>, bool> closed;  // (athlete, attempt) whose screen closed since the fresh meet
    for (int run = 0; run < Kills; ++run) {
        SCOPED_TRACE("kill " + std::to_string(run + 1));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        const bool aimedAtTransfer = run % 5 == 4;
        if (child == 0) {
            close(fds[0]);
            RunChild(fds[1], aimedAtTransfer);
        }
        close(fds[1]);
        std::string reported;
        char buffer[256];
        if (aimedAtTransfer) {
            // Aimed at a transfer: the kill comes soon after the child says
            // it sends, before the server has answered.
            ++aimedAtTransfers;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (reported.find("send\n") == std::string::npos && std::chrono::steady_clock::now() < end) {
                pollfd p{fds[0], POLLIN, 0};
                if (poll(&p, 1, 100) <= 0) continue;
                const ssize_t n = read(fds[0], buffer, sizeof buffer);
                if (n <= 0) break;
                reported.append(buffer, size_t(n));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(transferDelayMs(random)));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) reported.append(buffer, size_t(n));
        close(fds[0]);
        // The kill fell in a transfer when the child's last word was "send".
        if (reported.size() >= 5 && reported.compare(reported.size() - 5, 5, "send\n") == 0) ++inTransfers;
        const bool ranToTheEnd = WIFEXITED(status);
        if (ranToTheEnd) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        for (size_t at = 0, end; (end = reported.find('\n', at)) != std::string::npos; at = end + 1) {
            if (reported.compare(at, 5, "stale") == 0) {
                ++staleUps;
                continue;
            }
            if (reported.compare(at, 4, "send") == 0 || reported.compare(at, 4, "sent") == 0) continue;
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
            WriteFreshMeet(server.Port());
        }
    }
    // The kills fell on the way, not only before the first screen (a loaded
    // machine starts the program slower, so the bound is low); most of
    // those aimed at a transfer fell in one (a loaded machine may sleep
    // past the server's pause).
    EXPECT_GE(attemptsSeen, Kills / 5);
    EXPECT_GE(inTransfers, aimedAtTransfers / 2);
    // The results reached the server between the kills.
    EXPECT_GT(server.Received().size(), 0u);
    std::printf("kills: %d, flights finished between them: %d, screens closed: %d, restarts showing the last "
                "jumper up again: %d, kills during a transfer: %d\n",
                Kills, finished, attemptsSeen, staleUps, inTransfers);
}

}  // namespace
