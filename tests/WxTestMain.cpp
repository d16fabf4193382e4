// The main of every window test program (the backend's smoke tests and the
// program's windows): listing the tests needs no display; running them
// starts the toolkit first.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/WxBackend.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    std::string why;
    if (!KWx::Start(argc, argv, &why)) {
        std::fprintf(stderr, "The window tests need a display: %s (run them under xvfb-run).\n", why.c_str());
        return 1;
    }
    int rc = RUN_ALL_TESTS();
    KWx::Stop();
    return rc;
}
