// One running copy per user: a second start finds the first, asks it to
// come to the front, and a folder others could write is not trusted.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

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

TEST_F(InstanceTest, AFolderOthersMayWriteIsNotUsed) {
    {
        CInstanceChecker probe(u"{TEST-GUID}");
        ASSERT_TRUE(probe.TrackFirstInstanceRunning());
        chmod(probe.Folder().c_str(), 0777);
    }
    CInstanceChecker checker(u"{TEST-GUID}");
    EXPECT_FALSE(checker.TrackFirstInstanceRunning());
    EXPECT_FALSE(checker.ActivatePreviousInstance(u"", 100));
}

}  // namespace
