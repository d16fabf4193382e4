// The program on the real window layer under a display: its main window
// (with a picture of it), the files its exit writes, and a second copy of
// the program's executable handing over to the first.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "foundation/Registry.h"
#include "platform/Instance.h"
#include "platform/WxTestDriver.h"
#include "shell/MainFrame.h"
#include "shell/TarsionApp.h"
#include "shell/UserProfile.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"
#include "tests/support/WxWindowTest.h"

// POSIX leaves the declaration of environ to the program. It stands outside the unnamed namespace
// so that it names the C library's variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;


TEST(AppWindow, TheMainWindowOpensAndItsExitWritesTheFiles) {
    TempHome home(TempHome::ProgramHome);
    fs::copy_file(TARSION_SPLASH_BITMAP, home.Program() / "Tarsion.bmp");
    // theApp is shared by the tests of this program, so the hook set here is put back to null at
    // the end.
    theApp.m_runMainLoop = [](CDialog& w) { return KWx::RunMainLoop(w); };
    const int assertsBefore = KWx::AssertCount();
    ASSERT_TRUE(theApp.InitInstance({}));
    CMainFrame& frame = *theApp.m_pMainWnd;
    EXPECT_TRUE(KWx::HasWindow(frame));
    EXPECT_TRUE(KWx::HasMenuBar(frame));
    EXPECT_TRUE(KWx::IsToolbarShown(frame));
    EXPECT_TRUE(KWx::IsMenuItemEnabled(frame, ID_FILE_EXIT));

    bool shot = false;
    // The watchdog: a window that does not close fails the test instead of hanging it.
    KWx::CallAfter([&] {
        KWx::ProcessEvents(300);
        shot = KWx::SavePng(frame, ShotPath("main-window.png"));
        KWx::CloseBox(frame);
    });
    theApp.Run();
    EXPECT_TRUE(shot);
    EXPECT_FALSE(frame.IsWindowCreated());
    theApp.ExitInstance();
    EXPECT_EQ(KWx::AssertCount(), assertsBefore);

    // The two bytes are the byte order mark of UTF-16 little-endian.
    EXPECT_EQ(ReadBytes(home.Config()).substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(FileText(home.Config()).find("\\Strings\\"), std::string::npos);
    const std::string log = ReadBytes(home.Log());
    EXPECT_NE(log.find(" Tarsion Started\r\n"), std::string::npos);
    EXPECT_NE(log.find(" Tarsion Exited\r\n"), std::string::npos);
    std::vector<uint8_t> placement;
    EXPECT_TRUE(UserProfile::GetBinary("WindowPlacement", placement));
    EXPECT_EQ(placement.size(), 44u);
    theApp.m_runMainLoop = nullptr;
}

pid_t Spawn(const std::vector<std::string>& args) {
    // The pointers refer to the strings in args, which outlive the call, and the list must end
    // with a null. The first argument is also the path to run, with no search through PATH.
    // posix_spawn returns an error number on failure, which becomes -1 here.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// The exit status, or -1 when it did not end in time.
int WaitFor(pid_t pid, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // WNOHANG makes waitpid return at once, with 0 while the child still runs, so the loop can
        // keep its deadline. A normal exit gives its own code; a child ended by a signal gives
        // 128.
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

TEST(AppWindow, ASecondStartOfTheProgramEndsAndLeavesTheFirstRunning) {
    TempHome home(TempHome::ProgramHome);
    const pid_t first = Spawn({TARSION_PROGRAM});
    ASSERT_GT(first, 0);
    CInstanceChecker probe(CTarsionApp::GetInstanceName());
    bool running = false;
    // Starting up takes the first program some time, so its instance name is polled for at least
    // 500 * 20 ms, or 10 seconds, before the test gives up.
    for (int i = 0; i < 500 && !running; ++i) {
        running = probe.PreviousInstanceRunning();
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(running);
    const auto start = std::chrono::steady_clock::now();
    const pid_t second = Spawn({TARSION_PROGRAM, "-autorun"});
    ASSERT_GT(second, 0);
    EXPECT_EQ(WaitFor(second, 10000), 0);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("second start handed over in %lld ms\n", static_cast<long long>(ms));
    EXPECT_EQ(kill(first, 0), 0);  // the first still runs
    kill(first, SIGKILL);
    // Waiting reaps the killed child and makes sure it is gone before home is destroyed.
    WaitFor(first, 5000);
}

TEST(AppWindow, ASecondStartBringsTheRunningWindowToTheFront) {
    TempHome home(TempHome::ProgramHome);
    theApp.m_runMainLoop = [](CDialog& w) { return KWx::RunMainLoop(w); };
    ASSERT_TRUE(theApp.InitInstance({}));
    CMainFrame& frame = *theApp.m_pMainWnd;
    // -2 means no exit status yet. It differs from the codes stored below, and it stays in place
    // if the spawn fails, so the check for 0 then fails too.
    int secondExit = -2;
    KWx::StartWatchdog(30000, [&] { KWx::CloseBox(frame); });
    KWx::CallAfter([&] {
        const pid_t second = Spawn({TARSION_PROGRAM});
        if (second > 0) {
            // The main window's timer answers the later start while the loop runs.
            for (int i = 0; i < 500 && secondExit == -2; ++i) {
                // The first instance lives in this same thread, so it must process events while it
                // waits. A plain sleep would keep it from answering the second start.
                KWx::ProcessEvents(20);
                int status = 0;
                if (waitpid(second, &status, WNOHANG) == second)
                    secondExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            if (secondExit == -2) {
                kill(second, SIGKILL);
                WaitFor(second, 5000);
            }
            for (int i = 0; i < 50 && frame.GetRaiseCount() == 0; ++i) KWx::ProcessEvents(20);
        }
        KWx::CloseBox(frame);
    });
    theApp.Run();
    // The watchdog's callback uses frame, so it is stopped as soon as the loop has ended.
    KWx::StopWatchdog();
    EXPECT_EQ(secondExit, 0);
    EXPECT_EQ(frame.GetRaiseCount(), 1);
    theApp.ExitInstance();
    theApp.m_runMainLoop = nullptr;
}

}  // namespace
