// A test of the whole program on the headless backend: the test starts it
// on a home of its own (with a program folder) and it is ended after the
// test, the stand-in plug-ins the test opened closed again.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/Backend.h"
#include "shell/TarsionApp.h"
#include "tests/support/TempHome.h"

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { KModal::Clear(); }
    void TearDown() override {
        if (theApp.m_bInitialized || theApp.m_pMainWnd) theApp.ExitInstance();
        for (void* h : m_held) dlclose(h);
        KModal::Clear();
    }
    void Start() {
        ASSERT_TRUE(theApp.InitInstance({}));
        ASSERT_NE(theApp.m_pDocument, nullptr);
    }

    TempHome m_home{TempHome::ProgramHome};
    std::vector<void*> m_held;  // the stand-in libraries the test opened
};
