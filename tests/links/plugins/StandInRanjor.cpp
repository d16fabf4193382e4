// Stand-in laser plug-in: records every call and answers from its script.
#include <cmath>

#include "links/RanjorPlugin.h"
#include "model/Mark.h"
#include "tests/links/plugins/StandInCommon.h"

using namespace standin;

namespace {

// Answers the laser plug-in interface from one script that lives as long as the loaded library.
// Interface calls pass through Enter, which records them and may wait, throw or give the scripted
// code; polled operations then let Next replace that code with a queued answer. Objects made by
// CreateRanjor keep no state of their own, so the test can still read everything through
// StandInGetScript after DeleteRanjor. The angle and distance calls are really computed, so a
// measurement run gets results that fit the queued values.
StandInScript g_script;

// Arc seconds in one radian, 648000 / pi. Angles are passed as whole arc seconds and divided by
// this before cos and sin: 324000 (90 degrees) gives about 1.5708.
constexpr double kArcSecondsPerRadian = 206264.80624709636;
constexpr int kFullCircle = 360 * 3600;

class StandInRanjor final : public CRanjorPlugin {
public:
    // Uses Record and not Enter, because Enter can throw and an exception leaving a destructor
    // ends the program.
    ~StandInRanjor() override { g_script.Record("~StandInRanjor"); }

    // The output is written whatever code is returned, but stays untouched when Enter throws. The
    // other getters that return rc work the same way.
    int GetVersion(CString& version) override {
        int rc = Enter(g_script, "GetVersion");
        version = g_script.version;
        return rc;
    }
    int Open() override { return Enter(g_script, "Open"); }
    int Close() override { return Enter(g_script, "Close"); }
    int SetConnectionType(int type) override { return Enter(g_script, "SetConnectionType", Ints({type})); }
    int SetSerialParams(int port, int baud, int parity, int dataBits, int stopBits, int flow) override {
        return Enter(g_script, "SetSerialParams", Ints({port, baud, parity, dataBits, stopBits, flow}));
    }
    int SetNetworkParams(const CString& address, int port) override {
        return Enter(g_script, "SetNetworkParams", Text(address) + "," + Ints({port}));
    }
    int SetLaserType(int laserType) override { return Enter(g_script, "SetLaserType", Ints({laserType})); }
    // Returns the capabilities themselves, so a code scripted for this name has no effect; set
    // capabilities instead. A scripted throw still works.
    int GetCapabilities(int laserType) override {
        Enter(g_script, "GetCapabilities", Ints({laserType}));
        return g_script.capabilities;
    }
    int SendSetupCommands() override { return Enter(g_script, "SendSetupCommands"); }
    int SendRestoreCommands() override { return Enter(g_script, "SendRestoreCommands"); }
    int SendReadyCommands() override { return Enter(g_script, "SendReadyCommands"); }
    int SendStopCommands() override { return Enter(g_script, "SendStopCommands"); }
    int SendCommandText(const CString& text) override { return Enter(g_script, "SendCommandText", Text(text)); }
    int SendSecondStopCommands() override { return Enter(g_script, "SendSecondStopCommands"); }
    int StartAngleMeasurement() override { return Enter(g_script, "StartAngleMeasurement"); }
    int FinishAngleMeasurement() override { return Enter(g_script, "FinishAngleMeasurement"); }
    int RequestMeasurement(int system, double& value, uint8_t& ready, uint8_t& flag, double& distance) override {
        // Enter runs first, as an argument, so a call that throws is recorded but takes no answer
        // off the queue. The scripted code counts only when the queue is empty.
        const StandInAnswer a = Next(g_script, "RequestMeasurement", Enter(g_script, "RequestMeasurement", Ints({system})));
        value = distance = a.value;
        ready = a.ready;
        flag = a.flag;
        // Kept for GetComponents only when the answer is both ready and flagged; a value of 12.5
        // with flag 0 leaves the previous distance in place.
        if (a.ready && a.flag) g_script.shot.horizontalDistance = a.value;
        return a.code;
    }
    int PollMeasurement(double& value, uint8_t& ready, uint8_t& flag, int& angle) override {
        const StandInAnswer a = Next(g_script, "PollMeasurement", Enter(g_script, "PollMeasurement"));
        value = a.value;
        // The fraction is cut off, so a queued 324000.7 gives the angle 324000 while value keeps
        // it.
        angle = static_cast<int>(a.value);
        ready = a.ready;
        flag = a.flag;
        // Ready alone is enough here; the flag is not looked at, unlike in RequestMeasurement.
        if (a.ready) g_script.shot.horizontalAngle = angle;
        return a.code;
    }
    int Start() override { return Enter(g_script, "Start"); }
    // Leaves the stored shot alone, so polling for readiness does not change what GetComponents
    // reports.
    int PollReady(int system, double& value, uint8_t& ready, uint8_t& flag) override {
        const StandInAnswer a = Next(g_script, "PollReady", Enter(g_script, "PollReady", Ints({system})));
        value = a.value;
        ready = a.ready;
        flag = a.flag;
        return a.code;
    }
    int GetLaserTypeCount(int& count) override {
        int rc = Enter(g_script, "GetLaserTypeCount");
        count = static_cast<int>(g_script.typeNames.size());
        return rc;
    }
    // The result comes from NameAt: 0 for an index from 0 to count - 1, else 1 with the name
    // cleared. A code scripted for this call is ignored.
    int GetLaserTypeName(int index, CString& name) override {
        Enter(g_script, "GetLaserTypeName", Ints({index}));
        return NameAt(g_script.typeNames, index, name);
    }
    int GetMeasureTypeCount(int& count) override {
        int rc = Enter(g_script, "GetMeasureTypeCount");
        count = static_cast<int>(g_script.measureNames.size());
        return rc;
    }
    int GetMeasureTypeName(int index, CString& name) override {
        Enter(g_script, "GetMeasureTypeName", Ints({index}));
        return NameAt(g_script.measureNames, index, name);
    }
    int GetResultText(CString& text) override {
        int rc = Enter(g_script, "GetResultText");
        text = g_script.resultText;
        return rc;
    }
    // The angle from a to b, going round, in [0, 360 degrees).
    int ComputeAngle(int a, int b, int& angle, const CString& resultText) override {
        int rc = Enter(g_script, "ComputeAngle", Ints({a, b}) + "," + Text(resultText));
        // The remainder in C++ keeps the sign of b - a, so a full circle is added and the
        // remainder taken again. From 350 to 10 degrees: 36000 - 1260000 = -1224000, plus 1296000
        // is 72000, which is 20 degrees. Equal angles give 0.
        angle = ((b - a) % kFullCircle + kFullCircle) % kFullCircle;
        return rc;
    }
    // The distance between the two aimed points (law of cosines).
    int ComputeThrowDistance(double control, double target, int angle, double& distance) override {
        int rc = Enter(g_script, "ComputeThrowDistance");
        const double t = angle / kArcSecondsPerRadian;
        // With sides 3 and 4 and an angle of 324000 (90 degrees) the cosine term vanishes and the
        // result is 5.
        distance = std::sqrt(control * control + target * target - 2 * control * target * std::cos(t));
        return rc;
    }
    // The distance of the target from the line through the near and far points.
    int ComputeJumpDistance(double nearD, double farD, double targetD, int nearFar, int, int nearTarget,
                            double& distance) override {
        int rc = Enter(g_script, "ComputeJumpDistance");
        // The instrument is the origin and the near point lies on the x axis, so both angles must
        // be measured from the direction of the near point. The unnamed angle is not needed for
        // this.
        const double nx = nearD, ny = 0;
        const double fx = farD * std::cos(nearFar / kArcSecondsPerRadian);
        const double fy = farD * std::sin(nearFar / kArcSecondsPerRadian);
        const double tx = targetD * std::cos(nearTarget / kArcSecondsPerRadian);
        const double ty = targetD * std::sin(nearTarget / kArcSecondsPerRadian);
        const double lx = fx - nx, ly = fy - ny;
        const double len = std::sqrt(lx * lx + ly * ly);
        // The cross product divided by the length of the line gives the perpendicular distance, on
        // either side of it. Near 4, far 4 at 90 degrees and target 6 at 0 degrees: |-4 * 0 - 4 *
        // 2| / 5.657 = 1.414. When near and far coincide there is no line, and the result is 0
        // instead of a division by zero.
        distance = len > 0 ? std::fabs(lx * (ty - ny) - ly * (tx - nx)) / len : 0;
        return rc;
    }
    int GetStatusText(CString& text) override {
        int rc = Enter(g_script, "GetStatusText");
        text = g_script.statusText;
        return rc;
    }
    // Mixes two sources: the horizontal angle and distance may come from the last accepted
    // answers, the other three are what the test put into shot.
    int GetComponents(CRanjorComponent& shot) override {
        int rc = Enter(g_script, "GetComponents");
        shot.m_nHorizAngle = g_script.shot.horizontalAngle;
        shot.m_nVertAngle = g_script.shot.verticalAngle;
        shot.m_dSlopeDist = g_script.shot.slopeDistance;
        shot.m_dHorizDist = g_script.shot.horizontalDistance;
        shot.m_dHeightDiff = g_script.shot.heightDifference;
        return rc;
    }
};

}  // namespace

// The script belongs to the library: the caller must not free it, nor use it once the library is
// unloaded.
TARSION_PLUGIN_EXPORT StandInScript* StandInGetScript() { return &g_script; }

#ifndef STANDIN_OMIT_CREATE
// The root is noted before the null return, so a test can check it even when creation is refused,
// while created counts only objects really made. The caller owns the laser until it hands it to
// DeleteRanjor. A build with STANDIN_OMIT_CREATE lacks this export, so looking it up there fails.
TARSION_PLUGIN_EXPORT CRanjorPlugin* CreateRanjor(KRGroup* root) {
    Enter(g_script, "CreateRanjor");
    g_script.createdRoot = root;
    if (g_script.createReturnsNull) return nullptr;
    ++g_script.created;
    auto* laser = new StandInRanjor;
    g_script.lastObject = laser;
    return laser;
}
#endif

#ifndef STANDIN_OMIT_DELETE
// The pointer is noted before the object goes and afterwards serves only for comparison with
// lastObject. The record shows DeleteRanjor first, then ~StandInRanjor. A null pointer is counted
// too but destroys nothing.
TARSION_PLUGIN_EXPORT void DeleteRanjor(CRanjorPlugin* laser) {
    Enter(g_script, "DeleteRanjor");
    ++g_script.deleted;
    g_script.deletedObject = laser;
    delete laser;
}
#endif
