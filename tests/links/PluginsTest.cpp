// Loading the plug-in libraries from the program folder, their version
// check and messages, and the guarded calls into their objects, against the
// stand-in plug-ins.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Messages.h"
#include "foundation/Registry.h"
#include "links/Plugins.h"
#include "model/Mark.h"
#include "tests/links/plugins/InstallStandIn.h"
#include "tests/links/plugins/StandIn.h"

namespace fs = std::filesystem;

namespace {

std::vector<CString> g_logLines;
void RecordLog(const CString& line) { g_logLines.push_back(line); }

class RecordingSink : public KMessageSink {
public:
    int ShowMessage(const CString& text, unsigned, const CString&) override {
        messages.push_back(ToUtf8(text));
        return IDOK;
    }
    std::vector<std::string> messages;
};

// A fake configuration root: the stand-ins only pass the pointer on.
KRGroup* FakeRoot() {
    static int root;
    return reinterpret_cast<KRGroup*>(&root);
}

std::string Missing(const std::string& kind, const std::string& name) {
    return "Missing " + kind + " DLL Function: '" + name + "'.  Possible incorrect DLL version";
}

const std::string kTooOld = "Scoreboard Plugin v1.54 or greater is necessary for the scoreboard plugin to operate properly";

// Each test gets an empty program folder of its own, so every library it
// loads is a fresh copy with a fresh script.
class PluginsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarsion-plugins-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        previousSink = SetMessageSink(&sink);
        previousLog = SetPluginLog(RecordLog);
        g_logLines.clear();
    }
    void TearDown() override {
        ReleasePlugins();
        for (void* h : held) dlclose(h);
        SetPluginLog(previousLog);
        SetMessageSink(previousSink);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Copies stand-in standIn into the program folder as file and returns its
    // script, reached through the same library the loader will open.
    StandInScript* Install(const char* standIn, const char* file) { return InstallStandIn(folder, standIn, file, held); }
    void WriteText(const char* file, const char* text) { std::ofstream(folder / file) << text; }

    void LoadAll() {
        LoadScoreboardPlugin(folder);
        LoadRanjorPlugin(folder, FakeRoot());
        LoadWindPlugin(folder, FakeRoot());
    }

    fs::path folder;
    RecordingSink sink;
    KMessageSink* previousSink = nullptr;
    PluginLogFunc previousLog = nullptr;
    std::vector<void*> held;
};

TEST_F(PluginsTest, AllThreeAreFoundCreatedAndHandedBack) {
    StandInScript* board = Install("standin_scoreboard", ScoreboardLibraryFile);
    StandInScript* laser = Install("standin_ranjor", RanjorLibraryFile);
    StandInScript* wind = Install("standin_wind", WindLibraryFile);
    ASSERT_TRUE(board && laser && wind);

    LoadAll();
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(theScoreboardLibrary.IsLoaded());
    EXPECT_TRUE(theRanjorLibrary.IsLoaded());
    EXPECT_TRUE(theWindLibrary.IsLoaded());
    ASSERT_NE(theRanjorPlugin, nullptr);
    ASSERT_NE(theWindPlugin, nullptr);
    EXPECT_EQ(laser->createdRoot, FakeRoot());
    EXPECT_EQ(wind->createdRoot, FakeRoot());
    EXPECT_TRUE(board->Called("VersionScoreboard"));
    EXPECT_EQ(board->created, 0);  // boards are the manager's to make

    CString version;
    EXPECT_TRUE(GetScoreboardVersion(version));
    EXPECT_EQ(version, u"1.60b3");
    laser->version = u"2.1";
    EXPECT_EQ(theRanjorPlugin->GetVersion(version), 0);
    EXPECT_EQ(version, u"2.1");

    ReleasePlugins();
    EXPECT_TRUE(board->Called("DeleteScoreboard"));
    EXPECT_EQ(board->deletedObject, nullptr);
    EXPECT_EQ(laser->deleted, 1);
    EXPECT_EQ(laser->deletedObject, laser->lastObject);
    EXPECT_EQ(wind->deletedObject, wind->lastObject);
    EXPECT_EQ(theRanjorPlugin, nullptr);
    EXPECT_EQ(theWindPlugin, nullptr);
    EXPECT_FALSE(theScoreboardLibrary.IsLoaded());
}

// Start-up's form: the program folder of TARSION_PROGRAM_DIR, the store's root.
TEST_F(PluginsTest, StartUpLoadsFromTheProgramFolderWithTheStore) {
    StandInScript* board = Install("standin_scoreboard", ScoreboardLibraryFile);
    StandInScript* laser = Install("standin_ranjor", RanjorLibraryFile);
    StandInScript* wind = Install("standin_wind", WindLibraryFile);
    ASSERT_TRUE(board && laser && wind);
    KRegistry::RegisterTypes();
    KRegistry store;
    KRegistry* previous = theRegistry;
    theRegistry = &store;
    setenv("TARSION_PROGRAM_DIR", folder.c_str(), 1);
    EXPECT_TRUE(LoadScoreboardPlugin());
    EXPECT_TRUE(LoadRanjorPlugin());
    EXPECT_TRUE(LoadWindPlugin());
    unsetenv("TARSION_PROGRAM_DIR");
    theRegistry = previous;
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(laser->createdRoot, static_cast<KRGroup*>(&store));
    EXPECT_EQ(wind->createdRoot, static_cast<KRGroup*>(&store));
    ReleasePlugins();  // before the store goes
}

TEST_F(PluginsTest, WithoutLibrariesEveryPlugInIsOffSilently) {
    LoadAll();
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(g_logLines.empty());
    EXPECT_FALSE(theScoreboardLibrary.IsLoaded());
    EXPECT_FALSE(theRanjorLibrary.IsLoaded());
    EXPECT_FALSE(theWindLibrary.IsLoaded());
    EXPECT_EQ(theRanjorPlugin, nullptr);
    EXPECT_EQ(theWindPlugin, nullptr);
    EXPECT_EQ(CallCreateScoreboard(nullptr, nullptr, nullptr), nullptr);
    CString version = u"x";
    EXPECT_FALSE(GetScoreboardVersion(version));
    EXPECT_TRUE(version.empty());
    ReleasePlugins();  // nothing to hand back
}

TEST_F(PluginsTest, OnlyTheWindLibraryPresent) {
    StandInScript* wind = Install("standin_wind", WindLibraryFile);
    ASSERT_TRUE(wind);
    LoadAll();
    EXPECT_TRUE(sink.messages.empty());
    ASSERT_NE(theWindPlugin, nullptr);
    EXPECT_EQ(wind->created, 1);
    EXPECT_EQ(theRanjorPlugin, nullptr);
    EXPECT_FALSE(theScoreboardLibrary.IsLoaded());
}

// Only the export that is really missing is reported, and the library is off.
TEST_F(PluginsTest, AMissingExportIsReportedAloneAndTurnsThePlugInOff) {
    Install("standin_scoreboard_nocreate", ScoreboardLibraryFile);
    StandInScript* laser = Install("standin_ranjor_nodelete", RanjorLibraryFile);
    Install("standin_wind_nocreate", WindLibraryFile);
    ASSERT_TRUE(laser);
    LoadAll();
    EXPECT_EQ(sink.messages, (std::vector<std::string>{Missing("Scoreboard", "CreateScoreboard"),
                                                      Missing("Ranjor", "DeleteRanjor"),
                                                      Missing("Wind", "CreateWind")}));
    EXPECT_FALSE(theScoreboardLibrary.IsLoaded());
    EXPECT_FALSE(theRanjorLibrary.IsLoaded());
    EXPECT_FALSE(theWindLibrary.IsLoaded());
    EXPECT_EQ(theRanjorPlugin, nullptr);
    EXPECT_EQ(theWindPlugin, nullptr);
    EXPECT_EQ(laser->created, 0);  // no object made by an incomplete library
}

TEST_F(PluginsTest, ScoreboardVersionCheck) {
    struct Case {
        const char16_t* version;
        bool warns;
    } cases[] = {
        {u"1.53b1234", true}, {u"1.60", false}, {u"1.54", false}, {u"1.54b2", false},
        {u"2", false},        {u"1.5", true},   {u"", true},      {u"v1.60", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.version));
        const fs::path sub = folder / ToUtf8(c.version).append("_");
        fs::create_directories(sub);
        fs::copy_file(fs::path(TARSION_STANDIN_DIR) / "standin_scoreboard.so", sub / ScoreboardLibraryFile);
        void* h = dlopen((sub / ScoreboardLibraryFile).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(h, nullptr);
        held.push_back(h);
        reinterpret_cast<StandInGetScriptFunc>(dlsym(h, "StandInGetScript"))()->version = c.version;
        sink.messages.clear();
        EXPECT_TRUE(LoadScoreboardPlugin(sub));  // loaded either way
        EXPECT_EQ(sink.messages, c.warns ? std::vector<std::string>{kTooOld} : std::vector<std::string>{});
    }
}

// A file that is not a library: the laser and scoreboards are off without a
// message, the wind gauge reports both its exports; the reason is logged.
TEST_F(PluginsTest, AFileThatIsNotALibrary) {
    WriteText(ScoreboardLibraryFile, "not a library");
    WriteText(RanjorLibraryFile, "not a library");
    WriteText(WindLibraryFile, "not a library");
    LoadAll();
    EXPECT_EQ(sink.messages,
              (std::vector<std::string>{Missing("Wind", "CreateWind"), Missing("Wind", "DeleteWind")}));
    EXPECT_EQ(g_logLines.size(), 3u);
    EXPECT_EQ(theRanjorPlugin, nullptr);
    EXPECT_EQ(theWindPlugin, nullptr);
    EXPECT_FALSE(theScoreboardLibrary.IsLoaded());
}

// Libraries come from the program folder by absolute path only: neither the
// current folder nor a relative program folder is looked in.
TEST_F(PluginsTest, OnlyTheProgramFolderByAbsolutePath) {
    Install("standin_ranjor", RanjorLibraryFile);
    const fs::path empty = folder / "program";
    fs::create_directories(empty);
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const bool fromEmpty = LoadRanjorPlugin(empty, FakeRoot());
    const bool fromRelative = LoadRanjorPlugin(".", FakeRoot());
    fs::current_path(before);
    EXPECT_FALSE(fromEmpty);
    EXPECT_FALSE(fromRelative);
    EXPECT_EQ(theRanjorPlugin, nullptr);
    EXPECT_TRUE(LoadRanjorPlugin(folder, FakeRoot()));
}

TEST_F(PluginsTest, ACreateThatFailsLeavesThePlugInOff) {
    StandInScript* laser = Install("standin_ranjor", RanjorLibraryFile);
    StandInScript* wind = Install("standin_wind", WindLibraryFile);
    ASSERT_TRUE(laser && wind);
    laser->throwing.insert("CreateRanjor");
    wind->createReturnsNull = true;
    LoadAll();
    EXPECT_EQ(theRanjorPlugin, nullptr);
    EXPECT_EQ(theWindPlugin, nullptr);
    EXPECT_FALSE(theRanjorLibrary.IsLoaded());
    EXPECT_FALSE(theWindLibrary.IsLoaded());
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(g_logLines.size(), 3u);  // the throw, and one line per plug-in left off
}

// The laser's calls reach the plug-in with their arguments and its answers
// come back; what the plug-in throws is caught.
TEST_F(PluginsTest, LaserCallsPassThroughAndThrowsAreCaught) {
    StandInScript* laser = Install("standin_ranjor", RanjorLibraryFile);
    ASSERT_TRUE(laser);
    ASSERT_TRUE(LoadRanjorPlugin(folder, FakeRoot()));
    CRanjorPlugin* p = theRanjorPlugin;

    laser->capabilities = RanjorCapEncoder | RanjorCapSecondShot;
    laser->codes["Open"] = 2000;
    laser->answers["PollReady"] = {{0, 0, 0, 0}, {0, 1, 1, 0}};
    laser->answers["RequestMeasurement"] = {{0, 1, 1, 21.5}};
    laser->answers["PollMeasurement"] = {{2016, 0, 0, 0}, {0, 1, 1, 324000}};

    EXPECT_EQ(p->SetConnectionType(3), 0);
    EXPECT_EQ(p->SetSerialParams(3, 19200, 0, 7, 2, 5), 0);
    EXPECT_EQ(p->SetNetworkParams(u"10.0.0.5", 1950), 0);
    EXPECT_EQ(p->Open(), 2000);
    EXPECT_EQ(p->GetCapabilities(1), RanjorCapEncoder | RanjorCapSecondShot);

    double value = -1;
    uint8_t ready = 9, flag = 9;
    EXPECT_EQ(p->PollReady(1, value, ready, flag), 0);
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(p->PollReady(1, value, ready, flag), 0);
    EXPECT_EQ(ready, 1);
    double distance = 0;
    EXPECT_EQ(p->RequestMeasurement(0, value, ready, flag, distance), 0);
    EXPECT_DOUBLE_EQ(distance, 21.5);
    int angle = -1;
    EXPECT_EQ(p->PollMeasurement(value, ready, flag, angle), RanjorErrorRestartAngle);
    EXPECT_EQ(p->PollMeasurement(value, ready, flag, angle), 0);
    EXPECT_EQ(angle, 324000);
    EXPECT_EQ(p->ComputeAngle(100, 50, angle, u"R"), 0);
    EXPECT_EQ(angle, 360 * 3600 - 50);
    EXPECT_EQ(p->ComputeThrowDistance(3.0, 4.0, 90 * 3600, distance), 0);
    EXPECT_NEAR(distance, 5.0, 1e-9);

    laser->shot.verticalAngle = 1200;
    laser->shot.heightDifference = -0.25;
    CRanjorComponent shot;
    EXPECT_EQ(p->GetComponents(shot), 0);
    EXPECT_EQ(shot.m_dHorizDist, 21.5);  // the distance shot above
    EXPECT_EQ(shot.m_nHorizAngle, 324000);
    EXPECT_EQ(shot.m_nVertAngle, 1200);
    EXPECT_EQ(shot.m_dHeightDiff, -0.25);

    EXPECT_TRUE(laser->Called("SetSerialParams 3,19200,0,7,2,5"));
    EXPECT_TRUE(laser->Called("SetNetworkParams 10.0.0.5,1950"));
    EXPECT_TRUE(laser->Called("ComputeAngle 100,50,R"));

    // Throws: a code of failure, outputs cleared, no capability bits.
    laser->throwing = {"RequestMeasurement", "GetCapabilities", "GetStatusText"};
    laser->throwKX = {"Open"};
    g_logLines.clear();
    value = distance = 7;
    ready = flag = 1;
    EXPECT_EQ(p->RequestMeasurement(0, value, ready, flag, distance), PluginCallFailed);
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(distance, 0);
    EXPECT_EQ(p->GetCapabilities(1), 0);
    CString status = u"old";
    EXPECT_EQ(p->GetStatusText(status), PluginCallFailed);
    EXPECT_TRUE(status.empty());
    EXPECT_EQ(p->Open(), PluginCallFailed);
    ASSERT_EQ(g_logLines.size(), 4u);
    EXPECT_NE(ToUtf8(g_logLines[0]).find("RequestMeasurement"), std::string::npos);
    EXPECT_NE(ToUtf8(g_logLines[3]).find("error 3006"), std::string::npos);
}

TEST_F(PluginsTest, WindCallsPassThroughAndThrowsAreCaught) {
    StandInScript* wind = Install("standin_wind", WindLibraryFile);
    ASSERT_TRUE(wind);
    ASSERT_TRUE(LoadWindPlugin(folder, FakeRoot()));
    CWindPlugin* p = theWindPlugin;

    wind->typeNames = {u"Gauge 1", u"Gauge 2", u"Gauge 3", u"Controller"};
    wind->codes["Open"] = WindErrorOpen;
    wind->answers["PollCollecting"] = {{0, 0, 0, 0}, {0, 1, 0, 0}};
    wind->answers["PollReading"] = {{0, 1, 0, 0}, {0, 1, 1, -1.7}};
    wind->secondValue = 12;

    EXPECT_EQ(p->Open(), WindErrorOpen);
    int count = 0;
    EXPECT_EQ(p->GetModuleCount(count), 0);
    EXPECT_EQ(count, 4);
    CString name;
    EXPECT_EQ(p->GetModuleName(3, name), 0);
    EXPECT_EQ(name, u"Controller");
    uint8_t done = 9;
    EXPECT_EQ(p->PollCollecting(1, done), 0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(p->PollCollecting(1, done), 0);
    EXPECT_EQ(done, 1);
    int unused = 0;
    uint8_t ready = 0, has = 9;
    double reading = 5;
    EXPECT_EQ(p->PollReading(unused, ready, has, reading), 0);
    EXPECT_EQ(has, 0);
    EXPECT_EQ(p->PollReading(unused, ready, has, reading), 0);
    EXPECT_EQ(has, 1);
    EXPECT_DOUBLE_EQ(reading, -1.7);
    int second = 0;
    EXPECT_EQ(p->GetSecondValue(second), 0);
    EXPECT_EQ(second, 12);
    EXPECT_EQ(p->SendWindText(u"+01.50"), 0);
    EXPECT_TRUE(wind->Called("SendWindText +01.50"));
    EXPECT_TRUE(wind->Called("PollCollecting 1"));

    wind->codes["PollReading"] = WindErrorNoReading;
    EXPECT_EQ(p->PollReading(unused, ready, has, reading), WindErrorNoReading);
    wind->throwing = {"PollReading", "CloseDevice"};
    EXPECT_EQ(p->PollReading(unused, ready, has, reading), PluginCallFailed);
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(reading, 0);
    EXPECT_EQ(p->CloseDevice(), PluginCallFailed);
}

TEST_F(PluginsTest, ScoreboardBoardsAreMadeThroughTheLibrary) {
    StandInScript* script = Install("standin_scoreboard", ScoreboardLibraryFile);
    ASSERT_TRUE(script);
    ASSERT_TRUE(LoadScoreboardPlugin(folder));
    CString scripts = u"/opt/tarsion";
    auto* manager = reinterpret_cast<CScoreboards*>(&scripts);
    CScoreboardPlugin* board = CallCreateScoreboard(nullptr, &scripts, manager);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(script->Called("CreateScoreboard /opt/tarsion"));
    EXPECT_EQ(script->manager, manager);

    board->m_dwTickCount = 1234;
    board->m_bInitializeRequest = 1;
    board->m_athleteOrder.Add(0x0102);
    EXPECT_TRUE(CallPlugin(u"Update", [&] { board->Update(); }));
    EXPECT_TRUE(script->Called("Update 1234,1,0,0,1"));
    board->ShowAthleteTimer(CTimeSpan(0, 0, 1, 30), 3);
    EXPECT_TRUE(script->Called("ShowAthleteTimer 90,3"));

    script->throwing.insert("Update");
    EXPECT_FALSE(CallPlugin(u"Update", [&] { board->Update(); }));
    EXPECT_EQ(g_logLines.size(), 1u);

    delete board;  // through the virtual destructor
    EXPECT_EQ(script->boardsAlive, 0);

    script->throwing.insert("CreateScoreboard");
    EXPECT_EQ(CallCreateScoreboard(nullptr, &scripts, manager), nullptr);
}

// A board that takes a definition hooks its SerialPort and gives it back
// when it is deleted; one that refuses leaves the definition alone.
TEST_F(PluginsTest, ScoreboardBoardsHookTheirDefinitionOnlyWhileTheyLive) {
    StandInScript* script = Install("standin_scoreboard", ScoreboardLibraryFile);
    ASSERT_TRUE(script);
    KRegistry::RegisterTypes();
    static const char16_t* const table[] = {
        u"Scoreboards\\:=", u"Scoreboards\\1\\:=", u"Scoreboards\\1\\SerialPort:String=0,9600,8,N,1.0,0",
        u"Scoreboards\\1\\ResultsMode:Int=1", u"Scoreboards\\1\\ResultsAllow:Int=2",
        u"Scoreboards\\1\\OutputAthleteTimer:Bool=0", nullptr};
    KRegistry store(table);
    KRGroup* definition = store.GetGroup(u"\\Scoreboards\\1\\");
    ASSERT_NE(definition, nullptr);
    KRString* port = definition->GetString(u"SerialPort");
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(LoadScoreboardPlugin(folder));

    CString scripts = u"/opt/tarsion";
    CScoreboardPlugin* board = CallCreateScoreboard(&store, &scripts, nullptr);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(script->createdRoot, &store);
    ASSERT_TRUE(board->Configure(definition));
    EXPECT_EQ(board->m_pResultsMode, definition->GetInt(u"ResultsMode"));
    EXPECT_EQ(board->m_pResultsAllow, definition->GetInt(u"ResultsAllow"));
    EXPECT_EQ(board->m_pOutputAthleteTimer, definition->GetBool(u"OutputAthleteTimer"));
    EXPECT_EQ(port->m_pSetterData, board);
    EXPECT_TRUE(port->Set(u"3,19200,7,E,2.0,5"));
    EXPECT_TRUE(script->Called("SerialPort 3,19200,7,E,2.0,5"));
    delete board;
    EXPECT_EQ(port->m_pSetterData, nullptr);
    EXPECT_EQ(port->m_pSetter, &DefaultStringSetter);

    script->configureResult = false;
    board = CallCreateScoreboard(&store, &scripts, nullptr);
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->Configure(definition));
    EXPECT_EQ(port->m_pSetterData, nullptr);
    delete board;
}

}  // namespace
