// The scoreboard manager against the stand-in scoreboard plug-in: the
// script list and the definitions, the boards it makes, what each entry
// point hands the boards, the worker's ticks, boards that throw or take
// long, and the worker against the interface thread.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Registry.h"
#include "foundation/Seam.h"
#include "links/Plugins.h"
#include "links/ScoreboardCommands.h"
#include "links/Scoreboards.h"
#include "model/TarsionDoc.h"
#include "tests/links/plugins/InstallStandIn.h"
#include "tests/links/plugins/StandIn.h"
#include "tests/support/Meet.h"
#include "tests/support/RecordingApp.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TestStore.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// One definition as the preferences page leaves it; the keys the manager
// reads are the ones that vary.
struct Board {
    int number;
    int resultsMode = 1;
    int resultsAllow = 2;
    bool timer = false;
};

class ScoreboardManager : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarsion-boards-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        theRegistry->FindNode(u"\\Scoreboards\\:=");
        theRegistry->FindNode(u"\\Scoreboard\\:=");
        theRegistry->FindNode(u"\\Strings\\Alerts\\PluginNotInstalled:String=The plug-in required to complete "
                              u"this operation has not been installed.");
        theRegistry->FindNode(u"\\Strings\\Alerts\\NoScoreboardScripts:String=No scoreboard scripts found.");
    }
    void TearDown() override {
        DeleteScoreboardManager();
        ReleasePlugins();
        for (void* h : held) dlclose(h);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    CString Folder() const { return FromUtf8(folder.string()); }

    void Script(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    void Define(const Board& b) {
        const CString base = Format(u"\\Scoreboards\\%d\\", b.number);
        theRegistry->FindNode(base + u":=");
        theRegistry->FindNode(base + u"SerialPort:String=0,9600,8,N,1.0,0");
        theRegistry->FindNode(base + Format(u"ResultsMode:Int=%d", b.resultsMode));
        theRegistry->FindNode(base + Format(u"ResultsAllow:Int=%d", b.resultsAllow));
        theRegistry->FindNode(base + Format(u"OutputAthleteTimer:Bool=%d", b.timer ? 1 : 0));
    }

    // The stand-in as the program's scoreboard library, and its script.
    StandInScript* Install() {
        StandInScript* script = InstallStandIn(folder, "standin_scoreboard", ScoreboardLibraryFile, held);
        if (!script) return nullptr;
        EXPECT_TRUE(LoadScoreboardPlugin(folder));
        return script;
    }

    // The start-up's part: the scripts, then the manager.
    StandInScript* Start(std::initializer_list<Board> boards, bool withScript = true) {
        for (const Board& b : boards) Define(b);
        if (withScript) Script("Board.lss", "; Defaults: 1\n");
        StandInScript* s = Install();
        ScanScripts(Folder());
        CreateScoreboardManager(&doc);
        return s;
    }

    // The calls recorded whose text begins with prefix.
    std::vector<std::string> Calls(StandInScript* s, const std::string& prefix) {
        std::lock_guard<std::mutex> g(s->lock);
        std::vector<std::string> out;
        for (const auto& c : s->calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    // How many displays the boards read in their Update (under the script's lock).
    int DisplaysRead(StandInScript* s) {
        std::lock_guard<std::mutex> g(s->lock);
        return s->displaysRead;
    }
    void ClearCalls(StandInScript* s) {
        std::lock_guard<std::mutex> g(s->lock);
        s->calls.clear();
    }
    // Waits (at most 5 s) until pred holds.
    bool WaitFor(const std::function<bool()>& pred) {
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < end) {
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return pred();
    }
    // Waits until the boards have had n more passes.
    bool WaitTicks(StandInScript* s, size_t n) {
        const size_t before = Calls(s, "Update").size();
        const size_t boards = theScoreboards ? static_cast<size_t>(theScoreboards->GetBoardCount()) : 1;
        return WaitFor([&] { return Calls(s, "Update").size() >= before + n * std::max<size_t>(boards, 1); });
    }

    // A long jump flight of athletes athletes.
    void Meet(int athletes, int number = 101) {
        MeetBuilder m(doc);
        m.Event(number, "Long Jump", EventTypeLongJump);
        for (int i = 0; i < athletes; ++i) m.Athlete(std::to_string(i + 1).c_str(), "Runner", "Al", "Club", {7.0 + i / 100.0});
    }
    void ShowMarks(int attempt = 0) {
        CTSEvent& e = doc.m_events[0];
        CArrayEx<int> order;
        order.Add(0);
        theScoreboards->ShowResults(&e, &e.m_rounds[0], &e.m_rounds[0].m_flights[0], order, 0, 1, DisplayIndividual,
                                    0, 1, 0, attempt);
    }

    TestStore store;
    RecordingApp app;
    RecordingSink sink;
    CTarsionDoc doc;
    fs::path folder;
    std::vector<void*> held;
};

// ---------------------------------------------------------------- scripts and definitions

TEST_F(ScoreboardManager, ScriptsAndDefinitionsAreFoundAndANewOneTakesTheNextNumber) {
    Script("a.lss", "; defaults: 1,2   \r\nbody\n");
    Script("b.lss", "no defaults here\n");
    Script("notes.txt", "; Defaults: 9\n");
    theRegistry->FindNode(u"\\Scoreboards\\Scripts\\:=");
    theRegistry->FindNode(u"\\Scoreboards\\Scripts\\9:String=stale.lss");
    StandInScript* s = Start({{3}, {7}}, false);
    ASSERT_NE(s, nullptr);

    ASSERT_EQ(GetScriptCount(), 3);  // the stale entry of an older list stays, after the two found
    std::vector<std::string> scripts;
    for (KRString* e = GetNextScript(nullptr); e; e = GetNextScript(e))
        scripts.push_back(ToUtf8(e->GetName()) + "=" + ToUtf8(e->GetValue()));
    EXPECT_EQ(scripts, (std::vector<std::string>{"9=stale.lss", "1=a.lss,1,2", "2=b.lss"}));
    EXPECT_FALSE(theScriptsGroup->HasFlags(NodePersist));
    EXPECT_TRUE(theRegistry->GetGroup(u"\\Scoreboard\\")->HasFlags(NodeSuppressed));

    EXPECT_EQ(GetScoreboardCount(), 2);
    EXPECT_EQ(ToUtf8(GetScoreboard(1)->GetName()), "7");
    EXPECT_EQ(GetScoreboard(2), nullptr);
    EXPECT_EQ(GetScoreboard(-1), nullptr);

    // One board per definition, each given the script folder and the manager.
    EXPECT_EQ(s->created, 2);
    EXPECT_EQ(theScoreboards->GetBoardCount(), 2);
    EXPECT_EQ(Calls(s, "CreateScoreboard").size(), 2u);
    EXPECT_EQ(s->manager, theScoreboards);
    EXPECT_EQ(s->scriptFolder, &theScriptFolder);

    KRGroup* added = NewScoreboard();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(ToUtf8(added->GetName()), "8");
    std::vector<std::string> keys;
    for (KRNode* n : added->Children()) keys.push_back(ToUtf8(n->GetName()));
    EXPECT_EQ(keys, (std::vector<std::string>{"Name", "MetricScript", "EnglishScript", "StandingsScript", "SerialPort",
                                              "CharMode", "MinUpdateDelay", "UpdateHold", "ResultsMode",
                                              "ResultsAllow", "PageMode", "PageSize", "PageMax", "PageTime",
                                              "IncludeFirst", "AffilAbbr", "AutoDisplayMark", "AutoDisplayNext",
                                              "AutoConvert", "OutputValidSim", "AutoConvertWaitTime",
                                              "OutputAthleteTimer"}));
    EXPECT_EQ(ToUtf8(added->GetText(u"Name")), "Scoreboard");
    EXPECT_EQ(added->GetInt(u"PageMax")->GetValue(), -1);
    EXPECT_EQ(added->GetInt(u"PageTime")->GetValue(), 5000);
    EXPECT_EQ(GetScoreboardCount(), 3);
}

TEST_F(ScoreboardManager, WithoutTheCreateExportThereIsNoManager) {
    Define({1});
    const fs::path target = folder / ScoreboardLibraryFile;
    fs::copy_file(fs::path(TARSION_STANDIN_DIR) / "standin_scoreboard_nocreate.so", target);
    LoadScoreboardPlugin(folder);
    ScanScripts(Folder());
    CreateScoreboardManager(&doc);
    EXPECT_EQ(theScoreboards, nullptr);
    EXPECT_FALSE(HasScoreboardManager());
}

TEST_F(ScoreboardManager, ARefusedDefinitionGetsNoBoardAndKeepsItsPlainSetter) {
    Define({1});
    Define({2});
    Script("Board.lss", "x\n");
    StandInScript* s = Install();
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->configureResult = false;
    }
    ScanScripts(Folder());
    CreateScoreboardManager(&doc);
    ASSERT_NE(theScoreboards, nullptr);
    EXPECT_EQ(theScoreboards->GetBoardCount(), 0);
    EXPECT_EQ(s->boardsAlive, 0);
    KRString* port = GetScoreboard(0)->GetString(u"SerialPort");
    EXPECT_EQ(port->m_pSetterData, nullptr);
    EXPECT_TRUE(port->Set(u"2,9600,8,N,1.0,0"));
    EXPECT_TRUE(Calls(s, "SerialPort").empty());
    // With no boards every entry point does nothing, and the worker runs.
    Meet(2);
    ShowMarks();
    EXPECT_EQ(theScoreboards->m_pShownEvent, nullptr);
}

// ---------------------------------------------------------------- message lines

TEST_F(ScoreboardManager, MessageLinesAreSplitAtEveryKindOfLineEnd) {
    Start({{1}});
    struct Case {
        std::u16string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {u"A\r\nB\n\nC", {"A", "B", "", "C"}},
        {u"A\r\r", {"A", ""}},
        {u"A\n\rB\r", {"A", "B"}},
        {u"\n", {""}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        theScoreboards->SetMessage(c.text);
        std::vector<std::string> lines;
        for (MessageText* m = theScoreboards->GetNextMessageLine(nullptr); m; m = theScoreboards->GetNextMessageLine(m))
            lines.push_back(ToUtf8(m->m_strText));
        EXPECT_EQ(lines, c.lines) << ToUtf8(c.text);
        std::string joined;
        for (const auto& l : c.lines) joined += l + "\r\n";
        CString out = u"kept:";
        theScoreboards->GetMessage(out);
        EXPECT_EQ(ToUtf8(out), "kept:" + joined);
    }
    theScoreboards->SetMessage(u"X\nY");
    EXPECT_EQ(ToUtf8(theScoreboards->GetMessageLine(1)->m_strText), "Y");
    EXPECT_EQ(theScoreboards->GetMessageLine(2), nullptr);
    EXPECT_EQ(theScoreboards->GetMessageLine(-1), nullptr);
}

// ---------------------------------------------------------------- what the entry points hand the boards

TEST_F(ScoreboardManager, ShowResultsCallsEachBoardWithTheTypeItTakesAndKeepsThatDisplay) {
    struct Case {
        int resultsMode, resultsAllow, type;
        int boardType;      // the type the board is called with
        bool standings;     // the standings display is the one refreshed
    };
    const Case cases[] = {
        {1, 2, DisplayIndividual, 2, false}, {1, 0, DisplayIndividual, 2, false}, {1, 1, DisplayIndividual, 2, false},
        {1, 2, DisplayStandings, 1, true},   {1, 1, DisplayStandings, 1, true},   {1, 0, DisplayStandings, 1, false},
        {0, 2, DisplayStandings, 1, false},  {1, 2, 7, 7, false},
    };
    StandInScript* s = Start({{1}});
    ASSERT_NE(s, nullptr);
    Meet(3);
    KRGroup* definition = GetScoreboard(0);
    for (const Case& c : cases) {
        // The board reads its definition's values at every call.
        definition->SetInt(u"ResultsMode", c.resultsMode);
        definition->SetInt(u"ResultsAllow", c.resultsAllow);
        theScoreboards->Stop();
        ClearCalls(s);
        CTSEvent& e = doc.m_events[0];
        CArrayEx<int> order;
        order.Add(1);
        order.Add(0);
        theScoreboards->ShowResults(&e, &e.m_rounds[0], &e.m_rounds[0].m_flights[0], order, 1, 0, c.type, 5, 6, 7, 8);
        EXPECT_EQ(Calls(s, "ShowResults"), (std::vector<std::string>{"ShowResults 1,6,7," + std::to_string(c.boardType) +
                                                                     ",5,0,8"}))
            << c.resultsMode << "/" << c.resultsAllow << " type " << c.type;
        EXPECT_EQ(theScoreboards->m_pStandingsEvent != nullptr, c.standings);
        EXPECT_EQ(theScoreboards->m_pShownEvent != nullptr, !c.standings);
        const CArrayEx<int>& kept = c.standings ? theScoreboards->m_standingsOrder : theScoreboards->m_shownOrder;
        EXPECT_EQ(kept.GetSize(), 2);
        // Copies of their own, not the meet's records, touched when made.
        CTSFlight* copy = c.standings ? theScoreboards->m_pStandingsFlight : theScoreboards->m_pShownFlight;
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, &e.m_rounds[0].m_flights[0]);
        EXPECT_TRUE(copy->SameRecord(e.m_rounds[0].m_flights[0]));
    }
}

TEST_F(ScoreboardManager, ANullRecordLeavesThePreviousDisplay) {
    StandInScript* s = Start({{1}});
    Meet(2);
    ShowMarks();
    CTSEvent* kept = theScoreboards->m_pShownEvent;
    CArrayEx<int> order;
    theScoreboards->ShowResults(&doc.m_events[0], nullptr, nullptr, order, 0, 0, DisplayIndividual, 0, 0, 0, 0);
    EXPECT_EQ(theScoreboards->m_pShownEvent, kept);
    EXPECT_EQ(Calls(s, "ShowResults").size(), 1u);
}

TEST_F(ScoreboardManager, TheClockReachesOnlyBoardsThatShowIt) {
    StandInScript* s = Start({{1, 1, 2, true}, {2, 1, 2, false}, {3, 1, 2, true}});
    theScoreboards->SetAthleteTimer(CTimeSpan(45));
    EXPECT_EQ(Calls(s, "ShowAthleteTimer"), (std::vector<std::string>{"ShowAthleteTimer 45,3", "ShowAthleteTimer 45,3"}));
    theScoreboards->SetUpAthlete(0x203);
    theScoreboards->SetSelectedColumn(-1);
    theScoreboards->NotifyStandings();
    EXPECT_EQ(Calls(s, "SetUpAthlete").size(), 3u);
    EXPECT_EQ(Calls(s, "SetUpAthlete")[0], "SetUpAthlete 515");
    EXPECT_EQ(Calls(s, "SetSelectedColumn")[2], "SetSelectedColumn -1");
    EXPECT_EQ(Calls(s, "NotifyStandings").size(), 3u);
}

// ---------------------------------------------------------------- the worker's ticks

TEST_F(ScoreboardManager, ARequestReachesEveryBoardOnceInTheNextTick) {
    StandInScript* s = Start({{1}, {2}});
    ASSERT_TRUE(WaitTicks(s, 1));
    struct Case {
        const char* name;
        std::function<void()> raise;
        std::string flags;  // init, send message, show image in the Update record
    };
    const Case cases[] = {
        {"initialize", [] { ScoreboardCommands().RequestInitialize(); }, "1,0,0"},
        {"message", [] { ScoreboardCommands().RequestSendMessage(); }, "0,1,0"},
        {"image", [] { theScoreboards->RequestShowImage(); }, "0,0,1"},
    };
    for (const Case& c : cases) {
        // The board never clears the bytes it was given: a fresh manager for each.
        DeleteScoreboardManager();
        ScanScripts(Folder());
        CreateScoreboardManager(&doc);
        ClearCalls(s);
        theScoreboards->Sync();
        c.raise();
        c.raise();  // twice before a tick: still once
        ASSERT_TRUE(WaitTicks(s, 3)) << c.name;
        int with = 0;
        for (const auto& u : Calls(s, "Update"))
            with += u.find("," + c.flags + ",") != std::string::npos;
        // Each board keeps the byte set from then on (the board clears its
        // own), so the first pass after the request sets it on both boards.
        EXPECT_GE(with, 2) << c.name;
        EXPECT_EQ(theScoreboards->m_bInitializeRequest, 0);
        EXPECT_EQ(theScoreboards->m_bSendMessageRequest, 0);
        EXPECT_EQ(theScoreboards->m_bShowImageRequest, 0);
    }
}

TEST_F(ScoreboardManager, TheTickHandsEachBoardTheDisplayItShowsAndNothingElse) {
    // Board 1 shows individual marks; board 2 has its results off.
    StandInScript* s = Start({{1}, {2, 0, 2}});
    Meet(4);
    ShowMarks();
    ASSERT_TRUE(WaitFor([&] { return DisplaysRead(s) > 0; }));
    {
        std::lock_guard<std::mutex> g(s->lock);
        EXPECT_EQ(s->lastDisplay, "101,4,1");
    }
    ASSERT_TRUE(WaitTicks(s, 2));
    // Update records: tick, init, message, image, order size.
    std::vector<std::string> updates = Calls(s, "Update");
    ASSERT_GE(updates.size(), 2u);
    EXPECT_TRUE(updates[updates.size() - 1].size() > 0);
    int withOrder = 0, without = 0;
    for (const auto& u : updates) (u.back() == '1' ? withOrder : without)++;
    EXPECT_GT(withOrder, 0);
    EXPECT_GT(without, 0);  // the board with its results off gets no display

    // An image request gives every board the individual display once.
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->displaysRead = 0;
    }
    ClearCalls(s);
    theScoreboards->RequestShowImage();
    ASSERT_TRUE(WaitTicks(s, 2));
    theScoreboards->Sync();
    updates = Calls(s, "Update");
    ASSERT_EQ(updates.size() % 2, 0u);
    // The boards keep the image byte (a board clears its own); the board
    // with its results off had the display in the one pass of the request.
    int withDisplay = 0;
    for (const auto& u : updates) withDisplay += u.find(",0,0,1,1") != std::string::npos;
    EXPECT_EQ(withDisplay, static_cast<int>(updates.size() / 2) + 1);

    // Stop drops the copies: the boards get no display after it.
    ScoreboardCommands().Stop();
    EXPECT_EQ(theScoreboards->m_pShownEvent, nullptr);
    EXPECT_EQ(theScoreboards->m_nStateA, -1);
    theScoreboards->Sync();
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->displaysRead = 0;
    }
    ASSERT_TRUE(WaitTicks(s, 2));
    EXPECT_EQ(DisplaysRead(s), 0);
}

TEST_F(ScoreboardManager, ABusyCopyIsLeftOutOfThatTickOnly) {
    StandInScript* s = Start({{1}});
    Meet(3);
    ShowMarks();
    theScoreboards->Sync();
    // Another thread holds the flight copy's lock for a while.
    std::atomic<bool> held{false}, release{false};
    CTSFlight* copy = theScoreboards->m_pShownFlight;
    std::thread holder([&] {
        copy->m_mutex.Lock(-1);
        held = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        copy->m_mutex.Unlock();
    });
    ASSERT_TRUE(WaitFor([&] { return held.load(); }));
    theScoreboards->Sync();
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->displaysRead = 0;
    }
    const auto start = Clock::now();
    ASSERT_TRUE(WaitTicks(s, 2));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));  // the tick never waits for it
    EXPECT_EQ(DisplaysRead(s), 0);
    release = true;
    holder.join();
    ASSERT_TRUE(WaitFor([&] { return DisplaysRead(s) > 0; }));
}

TEST_F(ScoreboardManager, ABoardThatAsksForFinishGetsItAfterTheTick) {
    StandInScript* s = Start({{1}});
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->state = 1;
    }
    ASSERT_TRUE(WaitFor([&] { return !Calls(s, "Finish").empty(); }));
    std::vector<std::string> calls;
    {
        std::lock_guard<std::mutex> g(s->lock);
        calls = s->calls;
    }
    const auto finish = std::find(calls.begin(), calls.end(), "Finish");
    ASSERT_NE(finish, calls.begin());
    EXPECT_EQ(*(finish - 1), "State");
}

// ---------------------------------------------------------------- boards that fail

TEST_F(ScoreboardManager, ABoardThatThrowsIsLoggedAndTheOthersGoOn) {
    StandInScript* s = Start({{1}, {2}});
    for (const char* operation : {"Update", "GetDisplayType", "State"}) {
        theScoreboards->FlushLog();
        app.m_log.clear();
        ClearCalls(s);
        {
            std::lock_guard<std::mutex> g(s->lock);
            s->throwing.insert(operation);
        }
        // The worker keeps ticking: its passes go on being counted.
        ASSERT_TRUE(WaitFor([&] { return Calls(s, operation).size() >= 6; })) << operation;
        {
            std::lock_guard<std::mutex> g(s->lock);
            s->throwing.clear();
        }
        theScoreboards->Sync();
        theScoreboards->FlushLog();
        ASSERT_FALSE(app.m_log.empty()) << operation;
        EXPECT_EQ(app.m_log.back(), std::string("Scoreboard ") + operation + " failed: " + operation + " failed");
        ClearCalls(s);
        ASSERT_TRUE(WaitTicks(s, 2)) << operation;
    }
}

TEST_F(ScoreboardManager, AnEntryPointWhoseBoardThrowsStillServesTheOthers) {
    StandInScript* s = Start({{1}, {2}});
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->throwKX.insert("ShowResults");
        s->throwing.insert("SetUpAthlete");
    }
    Meet(2);
    ShowMarks();
    theScoreboards->SetUpAthlete(3);
    EXPECT_EQ(Calls(s, "ShowResults").size(), 2u);
    EXPECT_EQ(Calls(s, "SetUpAthlete").size(), 2u);
    EXPECT_NE(theScoreboards->m_pShownEvent, nullptr);  // the display is still kept
    theScoreboards->FlushLog();
    EXPECT_EQ(std::count(app.m_log.begin(), app.m_log.end(), "Scoreboard ShowResults failed: error 3006"), 2);
}

TEST_F(ScoreboardManager, ASlowBoardHoldsTheInterfaceThreadNoLongerThanOnePass) {
    StandInScript* s = Start({{1}});
    ASSERT_TRUE(WaitTicks(s, 1));
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->delayMs["Update"] = 500;
    }
    ASSERT_TRUE(WaitFor([&] { return Calls(s, "Update").size() >= 3; }));
    theScoreboards->ResetLongestWait();
    int64_t longest = 0;
    for (int i = 0; i < 4; ++i) {
        const auto start = Clock::now();
        theScoreboards->SetUpAthlete(i);
        longest = std::max<int64_t>(
            longest, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
    // Waiting for a pass of 500 ms, never for two.
    EXPECT_LT(longest, 900);
    EXPECT_LT(theScoreboards->GetLongestWaitMicros(), 900000);
    // Exit still ends the worker and releases the board.
    const auto start = Clock::now();
    DeleteScoreboardManager();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_EQ(s->boardsAlive, 0);
}

TEST_F(ScoreboardManager, ExitEndsTheWorkerAndReleasesTheBoards) {
    StandInScript* s = Start({{1}, {2}});
    ASSERT_TRUE(WaitTicks(s, 1));
    EXPECT_TRUE(HasScoreboardManager());
    DeleteScoreboardManager();
    EXPECT_EQ(theScoreboards, nullptr);
    EXPECT_EQ(theScoreboardsGroup, nullptr);
    EXPECT_FALSE(HasScoreboardManager());
    EXPECT_EQ(s->boardsAlive, 0);
    EXPECT_EQ(Calls(s, "~StandInBoard").size(), 2u);
    const size_t updates = Calls(s, "Update").size();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(Calls(s, "Update").size(), updates);
    // The commands of the windows are the stand-in's again.
    KSeams::ClearStandInCalls();
    ScoreboardCommands().Stop();
    EXPECT_EQ(KSeams::CountStandInCalls("Scoreboards::Stop"), 1);
}

// ---------------------------------------------------------------- the worker against the interface thread

TEST_F(ScoreboardManager, TenSecondsOfMarksAndStandingsLoseNoUpdateOfTheLastState) {
    StandInScript* s = Start({{1}, {2, 1, 1}, {3, 1, 0}, {4, 1, 2, true}});
    Meet(40, 101);
    MeetBuilder(doc).Event(202, "Shot Put", EventTypeShotPut);
    for (int i = 0; i < 30; ++i) MeetBuilder(doc).Athlete(std::to_string(i).c_str(), "Thrower", "Bo", "Club", {15.0});
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->displayType = 2;
    }
    const auto end = Clock::now() + std::chrono::seconds(10);
    int i = 0;
    while (Clock::now() < end) {
        CTSEvent& e = doc.m_events[i % 2];
        CTSFlight& f = e.m_rounds[0].m_flights[0];
        // The meet changes between the sends, as the officials' entries do.
        f.m_athletes[0].m_marks.Add(CMark());
        if (f.m_athletes[0].m_marks.GetSize() > 6) f.m_athletes[0].m_marks.RemoveAll();
        CArrayEx<int> order;
        for (int a = 0; a <= i % 5; ++a) order.Add(a);
        theScoreboards->ShowResults(&e, &e.m_rounds[0], &f, order, 0, 0, DisplayIndividual, 0, 1, 0, i % 3);
        theScoreboards->ShowResults(&e, &e.m_rounds[0], &f, order, 0, 0, DisplayStandings, 1, 1, 1, -1);
        theScoreboards->SetUpAthlete(i % 7);
        theScoreboards->SetAthleteTimer(CTimeSpan(i % 60));
        if (i % 50 == 0) theScoreboards->SetMessage(u"Line\r\nNext");
        if (i % 97 == 0) ScoreboardCommands().RequestInitialize();
        ++i;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // The last state sent: event 101 or 202 by the last i, with its order.
    const int last = i - 1;
    const std::string expected = std::to_string(last % 2 == 0 ? 101 : 202) + "," +
                                 std::to_string(last % 2 == 0 ? 40 : 30) + "," + std::to_string(last % 5 + 1);
    theScoreboards->Sync();
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->lastDisplay.clear();
    }
    ASSERT_TRUE(WaitTicks(s, 2));
    {
        std::lock_guard<std::mutex> g(s->lock);
        EXPECT_EQ(s->lastDisplay, expected);
    }
    EXPECT_GT(i, 1000);
    EXPECT_GT(Calls(s, "Update").size(), 4u * 60);
}

}  // namespace
