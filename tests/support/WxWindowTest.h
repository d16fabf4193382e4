// What the window tests on the real widgets share: where a picture goes, a
// modal run that a forgotten answer cannot hang, and a fixture with the
// default store.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "platform/Backend.h"
#include "platform/WxTestDriver.h"
#include "resources/Defaults.h"

// The file of a window's picture in the build folder's "shots".
inline std::string ShotPath(const std::string& name) {
    std::filesystem::create_directories(TARSION_SHOT_OUT);
    return (std::filesystem::path(TARSION_SHOT_OUT) / name).string();
}

// Runs the window modally, its answer already pushed: a window still open
// after limitMs fails the test and is closed.
inline int DoModalWithWatchdog(CDialog& dlg, int limitMs = 10000) {
    KWx::StartWatchdog(limitMs, [&dlg, limitMs] {
        ADD_FAILURE() << "the window was still open after " << limitMs << " ms";
        dlg.EndDialog(-2);
    });
    const int result = dlg.DoModal();
    KWx::StopWatchdog();
    return result;
}

// Runs the window modally; act does what the official does once the window
// is shown (after settleMs of the toolkit's own events) and must end it. A
// window still open after ten seconds fails the test and is closed.
inline int RunWithWatchdog(CDialog& dlg, std::function<void(CDialog&)> act, int settleMs = 0) {
    KModal::Push([act = std::move(act), settleMs](CDialog& d) {
        if (settleMs > 0) KWx::ProcessEvents(settleMs);
        act(d);
    });
    return DoModalWithWatchdog(dlg);
}

// A window test with the default store and its texts; afterwards the store
// and the text lookup of before are back, no answer is left queued, and no
// toolkit assertion may have failed during the test.
class WxStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        KModal::Clear();
        m_asserts = KWx::AssertCount();
        m_previousStore = theRegistry;
        theRegistry = CreateDefaultRegistry();
        m_previousLookup = SetTextLookup([](const CString& key) { return StoreText(key); });
    }
    void TearDown() override {
        KWx::StopWatchdog();
        EXPECT_EQ(KWx::AssertCount(), m_asserts) << "toolkit assertions failed";
        SetTextLookup(m_previousLookup);
        delete theRegistry;
        theRegistry = m_previousStore;
        KModal::Clear();
    }
    int Run(CDialog& dlg, std::function<void(CDialog&)> act) { return RunWithWatchdog(dlg, std::move(act)); }

private:
    int m_asserts = 0;
    KRegistry* m_previousStore = nullptr;
    KTextLookup m_previousLookup;
};
