// What the tests of the laser and wind runs share: the transfer window's
// fixture, with the stand-in laser and wind plug-ins loaded from a program
// folder of the test's own (a fresh copy, and so a fresh script, for each
// test), the board table of the store, and the control points set.
#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Registry.h"
#include "links/LaserPoints.h"
#include "links/Plugins.h"
#include "model/EventSettings.h"
#include "tests/links/TransferTest.h"
#include "tests/links/plugins/InstallStandIn.h"
#include "tests/links/plugins/StandIn.h"
#include "tests/support/Meet.h"

// The stand-in laser and wind gauge, copied into a program folder of their
// own and loaded as the program loads its plug-ins; handed back when it ends.
class StandInDevices {
public:
    StandInDevices() {
        char pattern[] = "/tmp/tarsion-devices-XXXXXX";
        if (!mkdtemp(pattern)) {
            ADD_FAILURE() << "no folder for the stand-in plug-ins";
            return;
        }
        folder = pattern;
        laser = Install("standin_ranjor", RanjorLibraryFile);
        wind = Install("standin_wind", WindLibraryFile);
        EXPECT_TRUE(LoadRanjorPlugin(folder, theRegistry));
        EXPECT_TRUE(LoadWindPlugin(folder, theRegistry));
        if (laser) laser->calls.clear();
        if (wind) wind->calls.clear();
    }
    ~StandInDevices() {
        ReleasePlugins();
        for (void* h : held) dlclose(h);
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    StandInDevices(const StandInDevices&) = delete;
    StandInDevices& operator=(const StandInDevices&) = delete;

    StandInScript* Install(const char* standIn, const char* file) { return InstallStandIn(folder, standIn, file, held); }

    std::filesystem::path folder;
    StandInScript* laser = nullptr;
    StandInScript* wind = nullptr;
    std::vector<void*> held;
};

class DeviceRunTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        CJumpBoardInfo::Init();
        devices = std::make_unique<StandInDevices>();
        laser = devices->laser;
        wind = devices->wind;
        ASSERT_NE(laser, nullptr);
        ASSERT_NE(wind, nullptr);
    }
    void TearDown() override {
        devices.reset();
        CJumpBoardInfo::Exit();
        TransferTest::TearDown();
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

    std::unique_ptr<StandInDevices> devices;
    StandInScript* laser = nullptr;
    StandInScript* wind = nullptr;
};

// Arc-seconds of whole degrees.
constexpr int Degrees(int d) { return d * 3600; }
