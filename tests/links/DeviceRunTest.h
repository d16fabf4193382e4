// What the tests of the laser and wind runs share: the transfer window's
// fixture, with the stand-in laser and wind plug-ins loaded from a program
// folder of the test's own (a fresh copy, and so a fresh script, for each
// test), the board table of the store, and the control points set.
#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Registry.h"
#include "links/LaserPoints.h"
#include "links/Plugins.h"
#include "model/EventSettings.h"
#include "tests/links/TransferTest.h"
#include "tests/links/plugins/StandIn.h"
#include "tests/support/Meet.h"

class DeviceRunTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        CJumpBoardInfo::Init();
        char pattern[] = "/tmp/tarsion-devices-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        laser = Install("standin_ranjor", RanjorLibraryFile);
        wind = Install("standin_wind", WindLibraryFile);
        ASSERT_TRUE(LoadRanjorPlugin(folder, theRegistry));
        ASSERT_TRUE(LoadWindPlugin(folder, theRegistry));
        laser->calls.clear();
        wind->calls.clear();
    }
    void TearDown() override {
        ReleasePlugins();
        for (void* h : held) dlclose(h);
        CJumpBoardInfo::Exit();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        TransferTest::TearDown();
    }

    StandInScript* Install(const char* standIn, const char* file) {
        const std::filesystem::path target = folder / file;
        std::filesystem::copy_file(std::filesystem::path(TARSION_STANDIN_DIR) / (std::string(standIn) + ".so"), target,
                                   std::filesystem::copy_options::overwrite_existing);
        void* h = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(h, nullptr) << dlerror();
        if (!h) return nullptr;
        held.push_back(h);
        auto get = reinterpret_cast<StandInGetScriptFunc>(dlsym(h, "StandInGetScript"));
        return get ? get() : nullptr;
    }

    // The calls of a script whose name starts with one of the given.
    static std::vector<std::string> CallsOf(StandInScript* s, std::initializer_list<const char*> names = {}) {
        std::vector<std::string> out;
        for (const std::string& c : s->calls) {
            bool keep = names.size() == 0;
            for (const char* n : names)
                if (c.rfind(n, 0) == 0) keep = true;
            if (keep) out.push_back(c);
        }
        return out;
    }

    // The meet's own control points (the configuration's).
    static void SetGlobalPoint(bool nearPoint, double distance, int angle, double height = 0.0) {
        CLaserControls p;
        p.m_dHorizDist = distance;
        p.m_nHorizAngle = angle;
        p.m_dHeightDiff = height;
        CTSFlight none;
        KLaserPoints::SetPoint(none, nearPoint, p);
    }

    // Queues one answer of a polled laser or wind operation.
    static void Queue(StandInScript* s, const char* operation, double value, int code = 0, uint8_t ready = 1,
                      uint8_t flag = 1) {
        s->answers[operation].push_back(StandInAnswer{code, ready, flag, value});
    }

    // A laser or wind window for attempt 0 of athlete 0 of the first flight.
    void PrepareAttempt(CTransferDlg& dlg, int operation, int athlete = 0, int attempt = 0) {
        dlg.m_pDoc = &doc;
        dlg.m_nOperation = operation;
        dlg.m_nEvent = 0;
        dlg.m_nRound = 0;
        dlg.m_nFlight = 0;
        dlg.m_nAthlete = athlete;
        dlg.m_nAttempt = attempt;
    }

    CAthlete& Athlete(int index = 0) { return doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[index]; }
    CTSFlight& Flight() { return doc.m_events[0].m_rounds[0].m_flights[0]; }

    std::filesystem::path folder;
    StandInScript* laser = nullptr;
    StandInScript* wind = nullptr;
    std::vector<void*> held;
};

// Arc-seconds of whole degrees.
constexpr int Degrees(int d) { return d * 3600; }
