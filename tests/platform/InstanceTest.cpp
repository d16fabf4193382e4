// One running copy per user: a second start finds the first, asks it to
// come to the front, and a folder others could write is not trusted.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "platform/Instance.h"

namespace fs = std::filesystem;

namespace {

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tarsion-instance-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        setenv("TARSION_RUNTIME_DIR", dir.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TARSION_RUNTIME_DIR");
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(InstanceTest, ASecondStartFindsTheFirstAndActivatesIt) {
    CInstanceChecker first(u"{TEST-GUID}");
    CInstanceChecker second(u"{TEST-GUID}");
    EXPECT_FALSE(second.PreviousInstanceRunning());  // the first has not said it runs yet
    ASSERT_TRUE(first.TrackFirstInstanceRunning());
    EXPECT_FALSE(first.PreviousInstanceRunning());
    EXPECT_TRUE(second.PreviousInstanceRunning());
    CString received;
    int activations = 0;
    first.SetActivateHandler([&](const CString& line) {
        received = line;
        ++activations;
    });
    ASSERT_TRUE(second.ActivatePreviousInstance(u"Tarsion.dat", 2000));
    EXPECT_EQ(first.ServiceRequests(), 1);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(received, u"Tarsion.dat");
    EXPECT_EQ(first.ServiceRequests(), 0);
    CInstanceChecker other(u"{OTHER-GUID}");
    EXPECT_FALSE(other.PreviousInstanceRunning());
}

// The folder under the runtime folder as another user, a link or a careless
// earlier run may have left it: it is not used, and every copy of this user
// meets in the private cache folder instead, so the check still holds.
TEST_F(InstanceTest, AFolderThatIsNotPrivateIsRefusedForThePrivateCacheFolder) {
    const std::string leaf = "tarsion-" + std::to_string(getuid());
    const fs::path primary = dir / leaf;
    const fs::path cache = dir / "cache";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    struct Case {
        const char* what;
        std::function<void()> make;
        bool rootOnly;
    };
    const Case cases[] = {
        {"open to everybody", [&] { fs::create_directory(primary); chmod(primary.c_str(), 0777); }, false},
        {"readable by others", [&] { fs::create_directory(primary); chmod(primary.c_str(), 0755); }, false},
        {"a link to a private folder",
         [&] {
             fs::create_directory(dir / "elsewhere");
             chmod((dir / "elsewhere").c_str(), 0700);
             fs::create_directory_symlink(dir / "elsewhere", primary);
         },
         false},
        {"a plain file", [&] { std::ofstream(primary) << "x"; }, false},
        {"another user's, made first",
         [&] {
             fs::create_directory(primary);
             chmod(primary.c_str(), 0700);
             ASSERT_EQ(chown(primary.c_str(), 65534, 65534), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        if (c.rootOnly && geteuid() != 0) continue;  // only root can give a folder away
        SCOPED_TRACE(c.what);
        fs::remove_all(primary);
        fs::remove_all(cache);
        c.make();
        const auto before = fs::symlink_status(primary).type();
        {
            CInstanceChecker first(u"{TEST-GUID}");
            ASSERT_TRUE(first.TrackFirstInstanceRunning());
            EXPECT_EQ(first.Folder(), (cache / leaf).string());
            EXPECT_EQ(first.RefusedFolder(), primary.string());
            struct stat st {};
            ASSERT_EQ(lstat(first.Folder().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0700u);
            EXPECT_EQ(st.st_uid, getuid());

            CInstanceChecker second(u"{TEST-GUID}");
            EXPECT_TRUE(second.PreviousInstanceRunning());
            EXPECT_TRUE(second.ActivatePreviousInstance(u"", 2000));
            EXPECT_EQ(first.ServiceRequests(), 1);
        }
        // Nothing was put into the refused folder or through the link.
        EXPECT_EQ(fs::symlink_status(primary).type(), before);
        if (fs::is_directory(fs::symlink_status(primary))) {
            EXPECT_TRUE(fs::is_empty(primary));
        }
        if (fs::exists(dir / "elsewhere")) {
            EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
        }
        fs::remove_all(dir / "elsewhere");
    }

    // When the cache folder is not private either, no folder is used and
    // the caller is told which one was refused.
    fs::remove_all(primary);
    fs::remove_all(cache);
    fs::create_directory(primary);
    chmod(primary.c_str(), 0777);
    fs::create_directories(cache / leaf);
    chmod((cache / leaf).c_str(), 0777);
    CInstanceChecker checker(u"{TEST-GUID}");
    EXPECT_FALSE(checker.TrackFirstInstanceRunning());
    EXPECT_TRUE(checker.Folder().empty());
    EXPECT_EQ(checker.RefusedFolder(), primary.string());
    EXPECT_FALSE(checker.ActivatePreviousInstance(u"", 100));
    unsetenv("XDG_CACHE_HOME");
}

// A raw local peer of the running copy.
int ConnectTo(const CInstanceChecker& running, const char* name) {
    const std::string path = running.Folder() + "/" + name + ".sock";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// A peer that keeps its connection open is read as far as it has sent and
// waits for the next call; after RequestPatience calls its request is taken
// as it stands.
TEST_F(InstanceTest, ARequestThatStaysOpenIsTakenAfterAFewCallsWithoutWaiting) {
    struct Case {
        const char* sent;
        int activations;
    };
    const Case cases[] = {{"ACTIVATE\n-autorun", 1}, {"ACTIVATE\n", 1}, {"ACTI", 0}, {"", 0}, {"HELLO\n", 0}};
    CInstanceChecker running(u"{TEST-GUID}");
    ASSERT_TRUE(running.TrackFirstInstanceRunning());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        const int peer = ConnectTo(running, "{TEST-GUID}");
        ASSERT_GE(peer, 0);
        ASSERT_EQ(send(peer, c.sent, std::strlen(c.sent), MSG_NOSIGNAL), ssize_t(std::strlen(c.sent)));
        int activations = 0;
        for (int call = 1; call < CInstanceChecker::RequestPatience; ++call) {
            const auto start = std::chrono::steady_clock::now();
            activations += running.ServiceRequests();
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
            EXPECT_EQ(running.PendingRequestCount(), 1);
        }
        EXPECT_EQ(activations, 0);
        EXPECT_EQ(running.ServiceRequests(), c.activations);
        EXPECT_EQ(running.PendingRequestCount(), 0);
        close(peer);
    }

    // Peers beyond the few that may be coming in at once are turned away.
    // (Four at a time: the system holds only a few connections that wait
    // to be taken.)
    std::vector<int> peers;
    while (peers.size() < size_t(CInstanceChecker::MaxPendingRequests + 3)) {
        for (int i = 0; i < 4; ++i) peers.push_back(ConnectTo(running, "{TEST-GUID}"));
        running.ServiceRequests();
    }
    EXPECT_EQ(running.PendingRequestCount(), CInstanceChecker::MaxPendingRequests);
    for (int peer : peers) close(peer);
    EXPECT_EQ(running.ServiceRequests(), 0);
    EXPECT_EQ(running.PendingRequestCount(), 0);
}

// A peer that sends one byte every 150 ms never holds the caller, and a
// real later start is served while it trickles.
TEST_F(InstanceTest, ASlowPeerDoesNotHoldTheCaller) {
    CInstanceChecker running(u"{TEST-GUID}");
    ASSERT_TRUE(running.TrackFirstInstanceRunning());
    int activations = 0;
    running.SetActivateHandler([&](const CString&) { ++activations; });
    const int peer = ConnectTo(running, "{TEST-GUID}");
    ASSERT_GE(peer, 0);
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        const std::string text = "ACTIVATE\nslow";
        for (char ch : text) {
            if (send(peer, &ch, 1, MSG_NOSIGNAL) != 1) break;  // cut off
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        done = true;
    });
    auto longest = std::chrono::steady_clock::duration::zero();
    bool laterServed = false;
    for (int call = 0; !done && call < 200; ++call) {
        if (call == 2) {
            CInstanceChecker later(u"{TEST-GUID}");
            ASSERT_TRUE(later.ActivatePreviousInstance(u"", 2000));
        }
        const auto start = std::chrono::steady_clock::now();
        const int served = running.ServiceRequests();
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
        if (call == 2) laterServed = served == 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    trickle.join();
    close(peer);
    EXPECT_LT(longest, std::chrono::milliseconds(100));
    EXPECT_TRUE(laterServed);
    EXPECT_EQ(activations, 1);  // the slow one was cut off before its request was whole
    EXPECT_EQ(running.PendingRequestCount(), 0);
}

}  // namespace
