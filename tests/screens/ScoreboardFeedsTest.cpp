// What reaches the scoreboards while the officials work: a mark typed on
// the horizontal screen, the standings the standings screen sends, the
// athlete clock and a typed message, through the real manager, the
// document's feeds and the stand-in scoreboard plug-in; and what the feeds
// say when the boards cannot be reached.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/Registry.h"
#include "links/DocumentDevices.h"
#include "links/Plugins.h"
#include "links/ScoreboardFeeds.h"
#include "links/Scoreboards.h"
#include "resources/ScoreboardMessageIds.h"
#include "resources/StandingsIds.h"
#include "screens/StandingsDlg.h"
#include "screens/EntryServices.h"
#include "tests/links/plugins/InstallStandIn.h"
#include "tests/links/plugins/StandIn.h"
#include "tests/screens/HorizontalDataFixture.h"

namespace fs = std::filesystem;

namespace {

class ScoreboardFeeds : public HorizontalDataTest {
protected:
    void SetUp() override {
        HorizontalDataTest::SetUp();
        m_previousFeed = SetAthleteTimerFeed(nullptr);
        // As the start installs them: the device links' services, then the feeds.
        InstallDeviceServices();
        InstallScoreboardFeeds();
    }
    void TearDown() override {
        RemoveScoreboardFeeds();
        RemoveDeviceServices();
        DeleteScoreboardManager();
        ReleasePlugins();
        for (void* h : m_held) dlclose(h);
        SetAthleteTimerFeed(m_previousFeed);
        HorizontalDataTest::TearDown();
    }

    // Definitions made as the preferences page makes them; the first shows
    // the athlete clock when timer is set.
    void Define(int count, bool timer = false) {
        for (int i = 0; i < count; ++i) {
            KRGroup* g = NewScoreboard();
            ASSERT_NE(g, nullptr);
            if (timer && i == 0) g->SetBool(u"OutputAthleteTimer", true);
        }
    }
    // The stand-in as the program's scoreboard library; the scripts of the
    // program folder, the definitions and the manager, as the start makes them.
    StandInScript* StartBoards(int boards, bool timer = false, bool script = true) {
        const fs::path program = home.Program();
        fs::create_directories(program);
        if (script) std::ofstream(program / "Field.lss") << "; Defaults: 2\n";
        StandInScript* s = InstallStandIn(program, "standin_scoreboard", ScoreboardLibraryFile, m_held);
        if (!s) return nullptr;
        EXPECT_TRUE(LoadScoreboardPlugin(program));
        ScanScripts(FromUtf8(program.string()));
        Define(boards, timer);
        CreateScoreboardManager(&doc);
        return s;
    }
    std::vector<std::string> Calls(StandInScript* s, std::initializer_list<const char*> prefixes) {
        std::lock_guard<std::mutex> g(s->lock);
        std::vector<std::string> out;
        for (const auto& c : s->calls)
            for (const char* p : prefixes)
                if (c.rfind(p, 0) == 0) out.push_back(c);
        return out;
    }
    void Clear(StandInScript* s) {
        std::lock_guard<std::mutex> g(s->lock);
        s->calls.clear();
        s->lastDisplay.clear();
    }
    // What the boards read in the passes after the last send (5 s at most).
    std::string Shown(StandInScript* s) {
        theScoreboards->Sync();
        {
            std::lock_guard<std::mutex> g(s->lock);
            s->lastDisplay.clear();
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            {
                std::lock_guard<std::mutex> g(s->lock);
                if (!s->lastDisplay.empty()) return s->lastDisplay;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::string();
    }
    bool WaitForCall(StandInScript* s, const std::string& call) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            if (!Calls(s, {call.c_str()}).empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    KAthleteTimerFeed m_previousFeed;
    std::vector<void*> m_held;
};

TEST_F(ScoreboardFeeds, AMarkTypedOnTheHorizontalScreenReachesEveryBoard) {
    Meet().Athlete("12", "Smith", "Ann", "", {7.0}).Athlete("14", "Jones", "Bo", "", {6.5});
    Flight().m_upSlots[UpSlotOnDeck] = 1;
    StandInScript* s = StartBoards(2);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(theScoreboards->GetBoardCount(), 2);
    RunScreen(0, [&](CHorizontalDataDlg& d) {
        Clear(s);
        TypeAt(d, 2, 1, "7.2");
    });
    EXPECT_EQ(Marks(0), (std::vector<double>{7.0, 7.2}));
    // The up athlete of the flight, the column, then the marks of the
    // athlete shown with the new mark flag and the attempt selected.
    const std::vector<std::string> calls = Calls(s, {"SetUpAthlete", "SetSelectedColumn", "ShowResults"});
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 6),
              (std::vector<std::string>{"SetUpAthlete 1", "SetUpAthlete 1", "SetSelectedColumn -1",
                                        "SetSelectedColumn -1", "ShowResults 0,1,0,2,0,0,1", "ShowResults 0,1,0,2,0,0,1"}));
    // The worker hands the boards the copy: event 101, two athletes, the one shown.
    EXPECT_EQ(Shown(s), "101,2,1");
    // The copy is the manager's own: the meet may change under it.
    EXPECT_NE(theScoreboards->m_pShownFlight, &Flight());
}

TEST_F(ScoreboardFeeds, AnOnDeckSlotThatNamesNobodyIsSentAsNone) {
    for (int slot : {UpNone, UpNobody, UpPastHeight}) {
        doc.m_events.RemoveAll();
        Meet().Athlete("12", "Smith", "Ann", "", {7.0});
        Flight().m_upSlots[UpSlotOnDeck] = static_cast<int16_t>(slot);
        StandInScript* s = theScoreboards ? nullptr : StartBoards(1);
        if (!s) {
            auto get = reinterpret_cast<StandInGetScriptFunc>(dlsym(m_held.back(), "StandInGetScript"));
            s = get();
        }
        Clear(s);
        doc.SendMarksToScoreboards(false, false, -1, -1, 0, 0, 0, 0);
        EXPECT_EQ(Calls(s, {"SetUpAthlete"}), std::vector<std::string>{"SetUpAthlete -1"}) << slot;
        // Without a selection the last mark is the one shown.
        EXPECT_EQ(Calls(s, {"ShowResults"}), std::vector<std::string>{"ShowResults 0,0,0,2,0,0,0"});
    }
}

TEST_F(ScoreboardFeeds, TheStandingsSentLeaveTheCombinedFinalOut) {
    Meet().Athlete("12", "Smith", "Ann", "", {7.0}).Athlete("14", "Jones", "Bo", "", {6.5});
    MeetBuilder(doc).Flight(2).Athlete("20", "Brown", "Cy", "", {6.9});
    const int final = doc.m_events[0].m_rounds[0].AddFlight(FlightCombinedFinal);
    ASSERT_GE(final, 0);
    StandInScript* s = StartBoards(1);
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->displayType = DisplayStandings;
    }
    struct Case {
        int flight;
        bool flightOnly;
        std::string call;   // ShowResults as the board got it
        std::string shown;  // event, athletes of the flight copy, entries ranked
    };
    const Case cases[] = {
        {0, false, "ShowResults 0,1,1,1,1,0,-1", "101,2,3"},
        {0, true, "ShowResults 0,1,1,1,0,0,-1", "101,2,2"},
    };
    for (const Case& c : cases) {
        Clear(s);
        doc.SendStandingsToScoreboards(0, 0, c.flight, c.flightOnly);
        EXPECT_EQ(Calls(s, {"SetUpAthlete", "ShowResults", "NotifyStandings"}),
                  (std::vector<std::string>{"SetUpAthlete -1", c.call, "NotifyStandings"}));
        EXPECT_EQ(Shown(s), c.shown) << c.flightOnly;
    }
}

TEST_F(ScoreboardFeeds, TheStandingsScreenSendsTheFlightsAndThenTheEventsStandings) {
    Meet().Athlete("12", "Smith", "Ann", "", {7.0}).Athlete("14", "Jones", "Bo", "", {6.5});
    MeetBuilder(doc).Flight(2).Athlete("20", "Brown", "Cy", "", {6.9});
    StandInScript* s = StartBoards(2);
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->displayType = DisplayStandings;
    }
    Clear(s);
    std::string flightShown, eventShown;
    KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 0)};
    request.mode = StandingsView;
    ThenAsUser([&](CDialog& d) {
        EXPECT_TRUE(KUi::Tool(d, ID_STANDINGS_SEND));
        flightShown = Shown(s);
        Clear(s);
        KUi::Click(d, IDC_STANDINGS_SHOW_EVENT);
        EXPECT_TRUE(KUi::Tool(d, ID_STANDINGS_SEND));
        eventShown = Shown(s);
        KUi::Tool(d, ID_STANDINGS_CLOSE);
    });
    KOpeners::Open(KWindow::Standings, request);
    // The flight's two athletes, then the round's three, on each board.
    EXPECT_EQ(flightShown, "101,2,2");
    EXPECT_EQ(eventShown, "101,2,3");
    EXPECT_EQ(Calls(s, {"ShowResults", "NotifyStandings"}),
              (std::vector<std::string>{"ShowResults 0,1,1,1,1,0,-1", "ShowResults 0,1,1,1,1,0,-1", "NotifyStandings",
                                        "NotifyStandings"}));
}

TEST_F(ScoreboardFeeds, TheAthleteClockReachesTheBoardsThatShowIt) {
    Meet().Athlete("12", "Smith", "Ann");
    StandInScript* s = StartBoards(2, true);
    RunScreen(0, [&](CHorizontalDataDlg& d) {
        Clear(s);
        KClock::Advance(45000);
        KUi::Timer(d, IDT_ATHLETE_CLOCK);
    });
    KClock::Release();
    // The clock counts down to 15 s left, and each second shown reached the
    // one board of the two that shows the clock, once a tick of the clock.
    const std::vector<std::string> timer = Calls(s, {"ShowAthleteTimer"});
    ASSERT_FALSE(timer.empty());
    EXPECT_EQ(timer[timer.size() - 2], "ShowAthleteTimer 15,3");  // the last is the close's stop
    EXPECT_EQ(timer.back(), "ShowAthleteTimer 0,3");
}

TEST_F(ScoreboardFeeds, ATypedMessageIsStoredSentAndShownAgain) {
    StandInScript* s = StartBoards(1);
    KOpenRequest request;
    ThenAsUser([&](CDialog& d) {
        EXPECT_EQ(KUi::Text(d, IDC_MESSAGE_TEXT), u"");
        KUi::Type(d, IDC_MESSAGE_TEXT, u"Wind\r\nwarning");
        Clear(s);
        KUi::Click(d, IDC_MESSAGE_SEND);
        EXPECT_TRUE(d.IsModalRunning());  // Send leaves the window open
        KUi::Key(d, VK_ESCAPE);
    });
    EXPECT_EQ(KOpeners::Open(KWindow::ScoreboardMessage, request), IDCANCEL);
    ASSERT_NE(theScoreboards->GetMessageLine(1), nullptr);
    EXPECT_EQ(ToUtf8(theScoreboards->GetMessageLine(1)->m_strText), "warning");
    // The next pass asks the board to send the lines.
    EXPECT_TRUE(WaitForCall(s, "Update"));
    bool sent = false;
    for (const auto& u : Calls(s, {"Update"})) sent = sent || u.find(",0,1,0,") != std::string::npos;
    EXPECT_TRUE(sent);

    // Reopened: the lines, each with its line end; OK stores them again
    // unchanged, Esc after a change stores nothing.
    ThenAsUser([&](CDialog& d) {
        EXPECT_EQ(KUi::Text(d, IDC_MESSAGE_TEXT), u"Wind\r\nwarning\r\n");
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(KOpeners::Open(KWindow::ScoreboardMessage, request), IDOK);
    CString kept;
    theScoreboards->GetMessage(kept);
    EXPECT_EQ(kept, u"Wind\r\nwarning\r\n");
    ThenAsUser([&](CDialog& d) {
        KUi::Type(d, IDC_MESSAGE_TEXT, u"Other");
        KUi::Key(d, VK_ESCAPE);
    });
    KOpeners::Open(KWindow::ScoreboardMessage, request);
    kept.clear();
    theScoreboards->GetMessage(kept);
    EXPECT_EQ(kept, u"Wind\r\nwarning\r\n");
}

TEST_F(ScoreboardFeeds, WithoutAManagerTheMessageWindowStoresNothing) {
    KOpenRequest request;
    ThenAsUser([&](CDialog& d) {
        EXPECT_EQ(KUi::Text(d, IDC_MESSAGE_TEXT), u"");
        KUi::Type(d, IDC_MESSAGE_TEXT, u"Hello");
        KUi::Click(d, IDC_MESSAGE_SEND);
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(KOpeners::Open(KWindow::ScoreboardMessage, request), IDOK);
    EXPECT_EQ(theScoreboards, nullptr);
}

TEST_F(ScoreboardFeeds, WhatTheFeedsSayWhenTheBoardsCannotBeReached) {
    struct Case {
        const char* name;
        int definitions;  // added to those of the cases before
        bool plugin;
        bool scripts;
        std::vector<std::string> marks;      // the messages of the marks feed
        std::vector<std::string> standings;  // and of the standings feed
    };
    const std::string missing = "\\Strings\\Alerts\\PluginNotInstalled";
    const std::string noScripts = "\\Strings\\Alerts\\NoScoreboardScripts";
    const Case cases[] = {
        {"no definitions", 0, false, false, {}, {}},
        {"definitions, no plug-in", 1, false, true, {missing}, {missing}},
        {"no scripts", 0, true, false, {noScripts}, {}},
    };
    for (const Case& c : cases) {
        Meet().Athlete("12", "Smith", "Ann", "", {7.0});
        m_messages.clear();
        StandInScript* s = nullptr;
        if (c.plugin) {
            s = StartBoards(c.definitions, false, c.scripts);
        } else {
            ScanScripts(FromUtf8(home.Program().string()));
            Define(c.definitions);
        }
        doc.SendMarksToScoreboards(true, false, -1, -1, 0, 0, 0, 0);
        EXPECT_EQ(m_messages, c.marks) << c.name;
        m_messages.clear();
        doc.SendStandingsToScoreboards(0, 0, 0, false);
        EXPECT_EQ(m_messages, c.standings) << c.name;
        if (s && c.standings.empty()) {
            EXPECT_EQ(Calls(s, {"ShowResults"}).size(), 1u) << c.name;
        }
        DeleteScoreboardManager();
        ReleasePlugins();
    }
}

TEST_F(ScoreboardFeeds, APortIsTakenByADeviceOrAScoreboardAndTheLaserPointsAreCleared) {
    ScanScripts(FromUtf8(home.Program().string()));
    theRegistry->SetInt(u"\\Wind\\Communication\\Serial\\ComPort", 4);
    theRegistry->SetInt(u"\\Database\\Communication\\Serial\\ComPort", 2);
    Define(1);
    GetScoreboard(0)->SetText(u"SerialPort", u"7,9600,8,N,1.0,0");
    struct Case {
        int port;
        bool free;
    };
    for (const Case& c : {Case{4, false}, Case{2, false}, Case{7, false}, Case{9, true}})
        EXPECT_EQ(doc.IsComPortFree(c.port), c.free) << c.port;

    theRegistry->SetInt(u"\\Ranjor\\Control\\Far\\HorizAngle", 1200);
    theRegistry->SetFloat(u"\\Ranjor\\Control\\Near\\SlopeDist", 12.5);
    doc.ClearLaserControls();
    for (const char16_t* point : {u"\\Ranjor\\Control\\Near\\", u"\\Ranjor\\Control\\Far\\"}) {
        const CString base(point);
        for (const char16_t* key : {u"HorizAngle", u"VertAngle"}) EXPECT_EQ(theRegistry->GetInt(base + key)->GetValue(), 0);
        for (const char16_t* key : {u"SlopeDist", u"HorizDist", u"HeightDiff"})
            EXPECT_EQ(theRegistry->GetFloat(base + key)->GetValue(), 0.0);
    }
}

}  // namespace
