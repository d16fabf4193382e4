// Stand-in wind gauge plug-in: records every call and answers from its script.
#include "links/WindPlugin.h"
#include "tests/links/plugins/StandInCommon.h"

using namespace standin;

namespace {

// Plays a wind gauge for the tests: calls are noted in one script, and results and readings come
// from what the test put there. CreateWind hands out a gauge and DeleteWind destroys it, while the
// script belongs to the library and can still be read after the gauge is gone. Simple calls return
// the code Enter gives; the two polls take a whole answer from Next.
StandInScript g_script;

class StandInWind final : public CWindPlugin {
public:
    ~StandInWind() override { g_script.Record("~StandInWind"); }

    int GetVersion(CString& version) override {
        int rc = Enter(g_script, "GetVersion");
        // The version is filled in whatever code rc holds, so a caller gets a text even with a
        // scripted failure.
        version = g_script.version;
        return rc;
    }
    int Open() override { return Enter(g_script, "Open"); }
    int CloseDevice() override { return Enter(g_script, "CloseDevice"); }
    int SetConnectionType(int type) override { return Enter(g_script, "SetConnectionType", Ints({type})); }
    int SetSerialParams(int port, int baud, int parity, int dataBits, int stopBits, int flow) override {
        return Enter(g_script, "SetSerialParams", Ints({port, baud, parity, dataBits, stopBits, flow}));
    }
    int SetNetworkParams(const CString& address, int port) override {
        return Enter(g_script, "SetNetworkParams", Text(address) + "," + Ints({port}));
    }
    int SetModuleType(int module) override { return Enter(g_script, "SetModuleType", Ints({module})); }
    int GetModuleCount(int& count) override {
        int rc = Enter(g_script, "GetModuleCount");
        // Count and names come from the same list, so the two calls agree as long as the script is
        // not changed between them.
        count = static_cast<int>(g_script.typeNames.size());
        return rc;
    }
    int GetModuleName(int index, CString& name) override {
        Enter(g_script, "GetModuleName", Ints({index}));
        return NameAt(g_script.typeNames, index, name);
    }
    int PrepareReading() override { return Enter(g_script, "PrepareReading"); }
    int SetInterval(int seconds) override { return Enter(g_script, "SetInterval", Ints({seconds})); }
    int StartCollecting() override { return Enter(g_script, "StartCollecting"); }
    int RequestReading() override { return Enter(g_script, "RequestReading"); }
    int PollCollecting(int flag, uint8_t& done) override {
        // Enter is evaluated as an argument, so it has run before Next picks the answer; the code
        // returned is the answer's.
        const StandInAnswer a = Next(g_script, "PollCollecting", Enter(g_script, "PollCollecting", Ints({flag})));
        done = a.ready;
        return a.code;
    }
    int PollReading(int& unused, uint8_t& ready, uint8_t& hasReading, double& reading) override {
        const StandInAnswer a = Next(g_script, "PollReading", Enter(g_script, "PollReading"));
        unused = 0;
        // The outputs are set whatever the code is: an answer with ready 1, flag 1 and value 42.5
        // gives ready 1, hasReading 1 and reading 42.5.
        ready = a.ready;
        hasReading = a.flag;
        reading = a.value;
        return a.code;
    }
    int GetSecondValue(int& value) override {
        int rc = Enter(g_script, "GetSecondValue");
        value = g_script.secondValue;
        return rc;
    }
    int SendWindText(const CString& text) override { return Enter(g_script, "SendWindText", Text(text)); }
};

}  // namespace

TARSION_PLUGIN_EXPORT StandInScript* StandInGetScript() { return &g_script; }

#ifndef STANDIN_OMIT_CREATE
TARSION_PLUGIN_EXPORT CWindPlugin* CreateWind(KRGroup* root) {
    Enter(g_script, "CreateWind");
    g_script.createdRoot = root;
    if (g_script.createReturnsNull) return nullptr;
    ++g_script.created;
    auto* wind = new StandInWind;
    g_script.lastObject = wind;
    return wind;
}
#endif

#ifndef STANDIN_OMIT_DELETE
TARSION_PLUGIN_EXPORT void DeleteWind(CWindPlugin* wind) {
    Enter(g_script, "DeleteWind");
    ++g_script.deleted;
    // Good for comparing only, as the object is gone after the delete below. A null pointer is
    // still counted, but then no destructor runs to record itself.
    g_script.deletedObject = wind;
    delete wind;
}
#endif
