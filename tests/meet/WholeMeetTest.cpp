// A whole meet as the officials run it, through the program's own windows
// on the headless backend: an empty data folder, a results server holding a
// schedule of three events and their start lists, the schedule loaded and
// every event added with all its flights, the rounds checked in, every
// attempt entered from the athlete list on the data-entry screens, the
// results sent after each flight; then the program ends and starts again,
// and the meet it loads, the log file and what the server received are
// checked against what was entered and what the ranking gives.
// The set-ups, the standings and the jump-off are reached through the
// athlete list's own commands, as the official reaches them. Two stand-in
// scoreboards, added on the options' scoreboard tab before the meet (one
// showing the athlete clock, one the results), record what the boards got:
// every data-entry screen's marks and athlete on deck, and the standings sent.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "foundation/Seam.h"
#include "links/Plugins.h"
#include "links/Scoreboards.h"
#include "links/TransferDlg.h"
#include "model/FlightRef.h"
#include "model/Ranking.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/AthleteListIds.h"
#include "resources/LaserSetupIds.h"
#include "resources/TransferIds.h"
#include "screens/AthleteClock.h"
#include "screens/AthleteListDlg.h"
#include "screens/CheckInDlg.h"
#include "screens/Screens.h"
#include "screens/SetupHorizontalDlg.h"
#include "screens/StandingsDlg.h"
#include "shell/MainFrame.h"
#include "shell/MessageBoxDlg.h"
#include "shell/Openers.h"
#include "shell/PreferencesSheet.h"
#include "shell/RequestDialogs.h"
#include "shell/TarsionApp.h"
#include "shell/TarsionView.h"
#include "resources/EventTreeIds.h"
#include "resources/PreferencesIds.h"
#include "resources/ScoreboardPrefsIds.h"
#include "tests/links/TestServer.h"
#include "tests/links/plugins/InstallStandIn.h"
#include "tests/links/plugins/StandIn.h"
#include "tests/meet/ScreenSteps.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;

namespace {

constexpr int LongJump = 101, HighJump = 201, ShotPut = 301;

// The start list of one flight: its header and its athletes, numbered from
// `first` (bib and order).
CString StartList(int event, int flight, const char* name, const char* code, int athletes, int first) {
    CString text = Format(u"%d,1,%d,%s,%s\r\n", event, flight, FromUtf8(name), FromUtf8(code));
    for (int i = 0; i < athletes; ++i)
        text += Format(u"\t%d,%d,Last%d,First%d,Club%d\r\n", first + i, i + 1, first + i, first + i, (first + i) % 3);
    return text;
}

class WholeMeet : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LinkScreens(); }

    void SetUp() override {
        KModal::Clear();
        KSeams::ClearStandInCalls();
        // The schedule, one line a flight, each fetched with the line before.
        server.SetStartList("0,0,0,+", u"101,1,1,Long Jump,LJ1\r\n");
        server.SetStartList("101,1,1,+", u"101,1,2,Long Jump,LJ1\r\n");
        server.SetStartList("101,1,2,+", u"201,1,1,High Jump,HJ1\r\n");
        server.SetStartList("201,1,1,+", u"301,1,1,Shot Put,SP1\r\n");
        server.SetStartList("101,1,1", StartList(LongJump, 1, "Long Jump", "LJ1", 4, 1));
        server.SetStartList("101,1,2", StartList(LongJump, 2, "Long Jump", "LJ1", 4, 11));
        server.SetStartList("201,1,1", StartList(HighJump, 1, "High Jump", "HJ1", 4, 21));
        server.SetStartList("301,1,1", StartList(ShotPut, 1, "Shot Put", "SP1", 3, 31));
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        if (theApp.m_bInitialized || theApp.m_pMainWnd) theApp.ExitInstance();
        KModal::Clear();
        for (void* h : boardsLibraries) dlclose(h);
    }

    // --- The scoreboards --------------------------------------------------

    // The stand-in boards as the program finds them at its start: the
    // scoreboard plug-in and a result script in the program folder. The
    // test opens the plug-in by the path the program loads it from, so
    // both share the record of what the boards got.
    void InstallBoards() {
        const fs::path program = home.Program();
        std::ofstream(program / "Field.lss") << "; Defaults: 2\n";
        boards = InstallStandIn(program, "standin_scoreboard", ScoreboardLibraryFile, boardsLibraries);
        ASSERT_NE(boards, nullptr);
    }
    // What the boards got while a data-entry screen was open: both boards
    // the same calls (the results board alone then reads the display); the
    // athlete on deck of the list that opened the screen as the one up
    // next; the attempt entered (0-based; a height's index in a vertical
    // flight) shown last, as a new mark of the athlete's own display; and
    // the athlete's clock.
    void ScreenReachedBoards(int flight, int onDeck, int attempt, int clockSeconds, const std::string& bib) {
        SCOPED_TRACE("bib " + bib + " attempt " + std::to_string(attempt + 1));
        const std::vector<std::string> calls = BoardCalls({"SetUpAthlete", "SetSelectedColumn", "ShowResults"});
        ASSERT_FALSE(calls.empty()) << "the boards got nothing";
        ASSERT_EQ(calls.size() % 2, 0u);
        const std::string up = "SetUpAthlete " + std::to_string(onDeck < 0 ? -1 : flight * 256 + onDeck);
        std::string shown;
        for (size_t i = 0; i < calls.size(); i += 2) {
            EXPECT_EQ(calls[i], calls[i + 1]) << "the two boards got different calls";
            if (calls[i].rfind("SetUpAthlete", 0) == 0) {
                EXPECT_EQ(calls[i], up);
            }
            if (calls[i].rfind("ShowResults", 0) == 0) shown = calls[i];
        }
        // measure system, new mark, second flag, display, final phase, rulebook, attempt
        std::vector<int> fields;
        std::stringstream in(shown.substr(shown.find(' ') + 1));
        for (std::string field; std::getline(in, field, ',');) fields.push_back(std::atoi(field.c_str()));
        ASSERT_EQ(fields.size(), 7u) << shown;
        EXPECT_EQ(fields[1], 1) << shown;
        EXPECT_EQ(fields[3], DisplayIndividual) << shown;
        EXPECT_EQ(fields[6], attempt) << shown;
        // The athlete's clock on the board that shows it: the screen's time
        // for the attempt as it opened, stopped as it closed.
        const std::vector<std::string> clock = BoardCalls({"ShowAthleteTimer"});
        ASSERT_GE(clock.size(), 2u) << "the clock did not reach the board";
        EXPECT_EQ(clock.front(), "ShowAthleteTimer " + std::to_string(clockSeconds) + ",3");
        EXPECT_EQ(clock.back(), "ShowAthleteTimer 0,3");
    }
    // What the boards got since the last ClearBoards, the calls that begin
    // with one of the prefixes.
    std::vector<std::string> BoardCalls(std::initializer_list<const char*> prefixes) {
        std::lock_guard<std::mutex> g(boards->lock);
        std::vector<std::string> out;
        for (const std::string& c : boards->calls)
            for (const char* p : prefixes)
                if (c.rfind(p, 0) == 0) out.push_back(c);
        return out;
    }
    void ClearBoards() {
        if (theScoreboards) theScoreboards->Sync();
        std::lock_guard<std::mutex> g(boards->lock);
        boards->calls.clear();
        boards->lastDisplay.clear();
    }
    // What the boards read in their passes after everything sent so far:
    // "event number,athletes of the flight,athletes shown: the athletes
    // shown" (5 s at most).
    std::string BoardsShow() {
        theScoreboards->Sync();
        {
            std::lock_guard<std::mutex> g(boards->lock);
            boards->lastDisplay.clear();
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            {
                std::lock_guard<std::mutex> g(boards->lock);
                if (!boards->lastDisplay.empty()) return boards->lastDisplay + ": " + boards->lastOrder;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::string();
    }

    // Starts the program on the folders of the test's home; every window
    // that opens from then on is answered by Answer.
    void Start() {
        ASSERT_TRUE(theApp.InitInstance({}));
        KModal::SetFallback([this](CDialog& d) { Answer(d); });
    }
    void Exit() {
        theApp.ExitInstance();
        KModal::Clear();
    }
    CTarsionDoc& Doc() { return *theApp.m_pDocument; }
    CMainFrame& Frame() { return *theApp.m_pMainWnd; }
    CTarsionView& View() { return *Frame().GetTreeView(); }

    // The windows as they open: message boxes answered (the first button
    // unless answers says), transfer windows run tick by tick as their
    // timer runs them, the others by the test's responder for their kind.
    void Answer(CDialog& d) {
        if (auto* box = dynamic_cast<CMessageBoxDlg*>(&d)) {
            const std::string key = ToUtf8(box->m_strKey.empty() ? box->m_strText : box->m_strKey);
            boxes.push_back(key);
            const auto it = answers.find(key);
            const int answer = it == answers.end() ? IDOK : it->second;
            if (answer == IDOK || answer == IDYES)
                KUi::Click(d, IDOK);
            else if (KUi::Visible(d, IDCANCEL))
                KUi::Click(d, IDCANCEL);
            else
                KUi::Key(d, VK_ESCAPE);
            return;
        }
        if (auto* transfer = dynamic_cast<CTransferDlg*>(&d)) {
            transfers.push_back(transfer->m_nOperation);
            Tick(*transfer);
            return;
        }
        const auto it = responders.find(d.GetTemplateId());
        if (it == responders.end()) {
            ADD_FAILURE() << "an unexpected window opened: " << d.GetTemplateId();
            d.EndDialog(IDCANCEL);
            return;
        }
        it->second(d);
        if (d.IsModalRunning()) {
            ADD_FAILURE() << "the responder left window " << d.GetTemplateId() << " open";
            d.EndDialog(IDCANCEL);
        }
    }
    static void Tick(CTransferDlg& d) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (d.IsModalRunning()) {
            if (std::chrono::steady_clock::now() > end || !KUi::Timer(d, IDT_TRANSFER)) {
                ADD_FAILURE() << "the transfer window did not end (state " << d.m_nState << ")";
                d.EndDialog(IDCANCEL);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The next window of this kind is answered by asUser.
    void On(int templateId, std::function<void(CDialog&)> asUser) { responders[templateId] = std::move(asUser); }

    // The official clicks a node of the tree; what the click puts off runs
    // (a flight's click opens its athlete list).
    bool Pick(int event, int round = -1, int flight = -1) {
        const HTREEITEM h = View().FindNode(event, round, flight);
        if (!h) return false;
        // An event or round that is selected already stays so: a second
        // click would take its selection away.
        if (flight < 0 && View().TreeGetSelectedItem(IDC_EVENT_TREE) == h && View().TreeGetHighlight(IDC_EVENT_TREE, h))
            return true;
        if (!KUi::TreeClickItem(View(), IDC_EVENT_TREE, h)) return false;
        KUi::Pump();
        return true;
    }
    bool Menu(int id) { return KUi::Menu(Frame(), id); }
    std::vector<std::string> Tree() {
        std::vector<std::string> lines;
        CDialog& v = View();
        std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM first, int depth) {
            for (HTREEITEM h = first; h; h = v.TreeGetNextSiblingItem(IDC_EVENT_TREE, h)) {
                lines.push_back(std::string(size_t(2 * depth), ' ') + ToUtf8(v.TreeGetItemText(IDC_EVENT_TREE, h)));
                walk(v.TreeGetChildItem(IDC_EVENT_TREE, h), depth + 1);
            }
        };
        walk(v.TreeGetRootItem(IDC_EVENT_TREE), 0);
        return lines;
    }
    int EventIndex(int number) {
        for (int e = 0; e < Doc().m_events.GetSize(); ++e)
            if (Doc().m_events[e].m_nNumber == number) return e;
        return -1;
    }
    CTSFlight& Flight(int number, int flight = 0) { return Doc().m_events[EventIndex(number)].m_rounds[0].m_flights[flight]; }

    // Preferences from the menu: the rulebook chosen on the sheet's general page.
    void Rulebook(int rulebook) {
        On(IDD_PREFERENCES, [rulebook](CDialog& d) {
            auto& sheet = dynamic_cast<CPreferencesSheet&>(d);
            EXPECT_TRUE(KUi::Select(sheet.m_pageGeneral, IDC_GEN_RULEBOOK, rulebook));
            EXPECT_TRUE(KUi::Click(d, IDOK));
        });
        ASSERT_TRUE(Menu(ID_PREFERENCES));
        EXPECT_EQ(CurrentRulebook(), rulebook);
    }

    // --- The data-entry screens -------------------------------------------

    // What a horizontal athlete does on an attempt: a mark ("7.12"), "X"
    // a foul, "-" a pass.
    using Script = std::map<std::string, std::vector<std::string>>;  // by bib

    // One turn of an athlete on a data-entry screen: the screen's template,
    // the attempt entered (0-based; a height's index in a vertical flight)
    // and what the official does on it. No enter: no turn left in the script.
    struct Turn {
        int screen = 0;
        int attempt = -1;
        std::function<void(CDialog&)> enter;
    };
    // Runs the athlete list of a flight from the tree until nobody is up (at
    // most turns times): each time, the athlete upOf names is clicked, the
    // screen of turnOf's turn must open on that athlete's attempt, the
    // official enters it and closes the screen, and the boards must have got
    // it. At the end the boards show the flight's last athlete. The number
    // of screens opened.
    int RunFlightFromList(int event, int flight, int turns, const std::function<int(const CTSFlight&)>& upOf,
                          const std::function<Turn(const CTSFlight&, const CAthlete&, const std::string& bib)>& turnOf) {
        int screens = 0, lastUp = -1;
        const int e = EventIndex(event);
        On(IDD_ATHLETE_LIST, [&, e, flight, turns](CDialog& list) {
            CTSFlight& f = Doc().m_events[e].m_rounds[0].m_flights[flight];
            for (int guard = 0; guard < turns; ++guard) {
                const int up = upOf(f);
                if (up < 0) break;
                const std::string bib = ToUtf8(f.m_athletes[up].m_strID);
                const Turn turn = turnOf(f, f.m_athletes[up], bib);
                if (!turn.enter) break;
                On(turn.screen, [&, turn, up, bib](CDialog& screen) {
                    ++screens;
                    const int onDeck = f.m_upSlots[UpSlotOnDeck];
                    lastUp = up;
                    const int clockSeconds = AthleteTimerSeconds;
                    turn.enter(screen);
                    ScreenReachedBoards(flight, onDeck, turn.attempt, clockSeconds, bib);
                });
                const int before = screens;
                ClearBoards();
                EXPECT_TRUE(KUi::GridClick(list, IDC_LIST_GRID, RowOf(list, up), 2));
                if (screens == before) {
                    ADD_FAILURE() << "no screen opened for bib " << bib;
                    break;
                }
            }
            KUi::Tool(list, ID_LIST_CLOSE);
        });
        EXPECT_TRUE(Pick(e, 0, flight));
        // The boards show the flight's last athlete, on a copy of the flight.
        EXPECT_EQ(BoardsShow(), ToUtf8(Format(u"%ld,%d,1: %d", long(event), Flight(event, flight).m_athletes.GetSize(),
                                              flight * 256 + lastUp)));
        return screens;
    }

    // A horizontal flight from its athlete list: the screen opens on the
    // athlete's next attempt, and the official enters the script's mark,
    // foul or pass (with a wind where asked).
    int RunHorizontalFlight(int event, int flight, const Script& script, bool wind) {
        return RunFlightFromList(
            event, flight, 200, [](const CTSFlight& f) { return f.m_upSlots[UpSlotUp]; },
            [&script, wind](const CTSFlight&, const CAthlete& a, const std::string& bib) -> Turn {
                const int attempt = a.m_marks.GetSize();
                const auto it = script.find(bib);
                if (it == script.end() || attempt >= int(it->second.size())) {
                    ADD_FAILURE() << "athlete " << bib << " is up past the script at attempt " << attempt;
                    return {};
                }
                const std::string what = it->second[size_t(attempt)];
                return {steps::HorizontalScreen, attempt, [what, attempt, bib, wind](CDialog& screen) {
                            steps::EnterHorizontal(screen, attempt, what, wind, bib);
                        }};
            });
    }

    // A vertical flight from its athlete list: the screen opens on the
    // attempt the official expects, one of Make, Miss and Pass is pressed
    // (a pass asked about is a pass of the whole height). Scripts are a
    // text a height: "XO", "-" ...
    int RunVerticalFlight(int event, int flight, const Script& script) {
        On(steps::PassPrompt, [&](CDialog& p) {
            ++passPrompts;
            steps::PassTheHeight(p);
        });
        return RunFlightFromList(
            event, flight, 400,
            [](const CTSFlight& f) {
                return f.m_upSlots[UpSlotTempUp] >= 0 ? f.m_upSlots[UpSlotTempUp] : f.m_upSlots[UpSlotUp];
            },
            [&script](const CTSFlight& f, const CAthlete& a, const std::string& bib) -> Turn {
                const int n = a.m_marks.GetSize();
                int h = n, slot = 0;
                if (n > 0 && !f.IsJumpOff() && !a.HasAttemptCode(n - 1, AttemptMake, 3) && a.GetAttemptsAt(n - 1) < 3) {
                    h = n - 1;
                    slot = a.GetAttemptsAt(n - 1);
                }
                const auto it = script.find(bib);
                if (it == script.end() || h >= int(it->second.size()) || slot >= int(it->second[size_t(h)].size())) {
                    ADD_FAILURE() << "athlete " << bib << " is up past the script at height " << h << " attempt "
                                  << slot;
                    return {};
                }
                const char result = it->second[size_t(h)][size_t(slot)];
                return {steps::VerticalScreen, h, [result, h, slot, bib](CDialog& screen) {
                            steps::EnterVertical(screen, h, slot, result, bib);
                        }};
            });
    }

    // Check-In Round from the tree: everyone of the round checked in.
    void CheckInRound(int event) {
        On(IDD_CHECKIN_ROUND, [](CDialog& d) {
            EXPECT_TRUE(KUi::Click(d, IDC_CHECKIN_ROUND_ALL));
            EXPECT_TRUE(KUi::Click(d, IDOK));
        });
        ASSERT_TRUE(Pick(EventIndex(event), 0));
        ASSERT_TRUE(Menu(ID_CHECKIN_ROUND));
    }
    // Send Round from the tree: the results of every flight of the round.
    void SendRound(int event) {
        ASSERT_TRUE(Pick(EventIndex(event), 0));
        const size_t before = transfers.size();
        ASSERT_TRUE(Menu(ID_SEND_ROUND));
        EXPECT_EQ(transfers.size(), before + 1);
    }
    // The official opens a flight's athlete list from the tree and does
    // asUser there; the list is closed after it unless it closed itself.
    void OnList(int event, int flight, std::function<void(CDialog&)> asUser) {
        On(IDD_ATHLETE_LIST, [asUser](CDialog& list) {
            asUser(list);
            if (list.IsModalRunning()) KUi::Tool(list, ID_LIST_CLOSE);
        });
        EXPECT_TRUE(Pick(EventIndex(event), 0, flight));
    }
    // The set-up of a flight: Set-Up on its list's toolbar, asUser on the
    // set-up window that opens (OK after it unless it ended the window).
    void SetUpFlight(int event, int flight, int setupWindow, std::function<void(CDialog&)> asUser) {
        bool opened = false;
        On(setupWindow, [asUser, &opened](CDialog& d) {
            opened = true;
            asUser(d);
            if (d.IsModalRunning()) KUi::Click(d, IDOK);
        });
        OnList(event, flight, [](CDialog& list) { EXPECT_TRUE(KUi::Tool(list, ID_LIST_SETUP_EVENT)); });
        EXPECT_TRUE(opened) << "no set-up window opened";
    }
    void SetUpHorizontal(int event, int flight, std::function<void(CDialog&)> asUser) {
        SetUpFlight(event, flight, IDD_SETUP_HORIZONTAL, std::move(asUser));
    }

    // Every flight as text: each athlete's bib, status and marks.
    std::vector<std::string> Summary(CTarsionDoc& doc) {
        std::vector<std::string> out;
        for (const CTSEvent& e : doc.m_events)
            for (const CTSRound& r : e.m_rounds)
                for (const CTSFlight& f : r.m_flights) {
                    out.push_back(ToUtf8(Format(u"%ld/%ld/%ld %s", long(e.m_nNumber), long(r.m_nNumber),
                                                long(f.m_nNumber), e.m_strName)));
                    for (const CAthlete& a : f.m_athletes) {
                        std::string line = "  " + ToUtf8(a.m_strID) + " s" + std::to_string(a.m_nStatus) + " p" +
                                           std::to_string(a.m_nFlightPlace) + "/" + std::to_string(a.m_nEventPlace) + ":";
                        for (const CMark& m : a.m_marks) {
                            line += ToUtf8(Format(u" %.2f/%.1f", m.m_dMark, m.m_dWind));
                            for (int c : m.m_nAttempts) line += std::to_string(c);
                        }
                        out.push_back(line);
                    }
                }
        return out;
    }

    // The list's row that shows the athlete.
    int RowOf(CDialog& d, int athlete) {
        auto& list = static_cast<CAthleteListDlg&>(d);
        for (int r = list.m_grid.GetFixedRowCount(); r < list.m_grid.GetRowCount(); ++r) {
            const uint32_t pos = list.m_grid.GetItemData(r, 2);
            if (pos < uint32_t(Doc().m_orderList.GetSize()) && AthleteRefAthlete(Doc().m_orderList[int(pos)]) == athlete)
                return r;
        }
        ADD_FAILURE() << "the list shows no row of athlete " << athlete;
        return -1;
    }

    testserver::Server server{0};
    TempHome home{TempHome::ProgramHome};
    std::map<int, std::function<void(CDialog&)>> responders;
    std::vector<std::string> boxes;
    std::map<std::string, int> answers;
    std::vector<int> transfers;
    int passPrompts = 0;
    std::vector<void*> boardsLibraries;
    StandInScript* boards = nullptr;
};

TEST_F(WholeMeet, ThreeEventsFromTheServersStartListsToItsResults) {
    ASSERT_FALSE(fs::exists(home.DataFile()));
    ASSERT_NO_FATAL_FAILURE(InstallBoards());
    Start();
    theRegistry->SetInt(u"\\Database\\CharMode", 0);
    theRegistry->SetText(u"\\Database\\Communication\\Network\\IPAddress", u"127.0.0.1");
    theRegistry->SetInt(u"\\Database\\Communication\\Network\\Port", server.Port());
    // Two scoreboards added on the options' scoreboard tab: the first shows
    // the athlete clock (its results settings then show no results), the
    // second the results. A definition gets its board at the next start,
    // from the configuration the program writes.
    ASSERT_NE(theScoreboards, nullptr) << "the start makes the manager when the plug-in is there";
    EXPECT_EQ(theScoreboards->GetBoardCount(), 0);
    On(IDD_SCOREBOARD_RESULTS, [](CDialog& d) {
        EXPECT_TRUE(KUi::Click(d, IDC_SBR_ATHLETE_TIMER));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SBR_RESULTS_OFF), 1);
        EXPECT_TRUE(KUi::Click(d, IDOK));
    });
    On(IDD_PREFERENCES, [](CDialog& d) {
        auto& sheet = dynamic_cast<CPreferencesSheet&>(d);
        EXPECT_TRUE(KUi::Select(d, IDC_PREFERENCES_TAB, 3));
        CDialog& page = sheet.m_pageScoreboard;
        EXPECT_TRUE(KUi::Click(page, IDC_SB_NEW));
        EXPECT_TRUE(KUi::Type(page, IDC_SB_NAME, u"Clock"));
        EXPECT_TRUE(KUi::Click(page, IDC_SB_SETTINGS));
        EXPECT_TRUE(KUi::Click(page, IDC_SB_NEW));
        EXPECT_TRUE(KUi::Type(page, IDC_SB_NAME, u"Results"));
        EXPECT_TRUE(KUi::Click(d, IDOK));
    });
    ASSERT_TRUE(Menu(ID_PREFERENCES));
    ASSERT_EQ(GetScoreboardCount(), 2);
    EXPECT_EQ(GetScoreboard(0)->GetText(u"Name"), u"Clock");
    EXPECT_EQ(GetScoreboard(1)->GetText(u"Name"), u"Results");
    EXPECT_EQ(GetScoreboard(0)->GetInt(u"ResultsMode")->GetValue(), 0);
    EXPECT_TRUE(GetScoreboard(0)->GetBool(u"OutputAthleteTimer")->GetValue());
    EXPECT_EQ(GetScoreboard(1)->GetText(u"MetricScript"), u"Field.lss");
    Exit();
    Start();
    ASSERT_NE(theScoreboards, nullptr);
    ASSERT_EQ(theScoreboards->GetBoardCount(), 2);
    ClearBoards();
    Rulebook(RulebookWorldAthletics);

    // Load Event: the schedule fetched, its lines chosen, each line's
    // whole round loaded.
    On(IDD_GET_EVENT_INFO, [&](CDialog& d) {
        EXPECT_TRUE(KUi::Click(d, IDC_GET_LOAD_SCHEDULE));
        ASSERT_EQ(d.GetCount(IDC_GET_SCHEDULE), 4);
        // One line of each event; All: each with every flight of its round.
        EXPECT_TRUE(KUi::Select(d, IDC_GET_SCHEDULE, 0));
        EXPECT_TRUE(KUi::Select(d, IDC_GET_SCHEDULE, 2, KMOD_CTRL));
        EXPECT_TRUE(KUi::Select(d, IDC_GET_SCHEDULE, 3, KMOD_CTRL));
        EXPECT_EQ(d.GetSelItems(IDC_GET_SCHEDULE), (std::vector<int>{0, 2, 3}));
        EXPECT_TRUE(KUi::Click(d, IDC_GET_ALL));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_GET_ALL), 1);
        EXPECT_TRUE(KUi::Click(d, IDOK));
        if (d.IsModalRunning()) KUi::Click(d, IDCANCEL);
    });
    ASSERT_TRUE(Menu(ID_LOAD_EVENT));
    for (const std::string& b : boxes) ADD_FAILURE() << "box while loading: " << b;
    boxes.clear();
    EXPECT_EQ(Tree(), (std::vector<std::string>{"Long Jump  (101)", "  Round 1", "    Flight 1", "    Flight 2",
                                                "High Jump  (201)", "  Round 1", "    Flight 1", "Shot Put  (301)",
                                                "  Round 1", "    Flight 1"}));
    ASSERT_EQ(Doc().m_events.GetSize(), 3);

    // --- The long jump: two flights, three attempts, then a combined
    // final of the best four with three attempts more.
    SetUpHorizontal(LongJump, 0, [](CDialog& d) {
        KUi::Click(d, IDC_SETUP_QUALIFY_FINAL);
        KUi::Type(d, IDC_SETUP_QUALIFY_ATTEMPTS, u"3");
        KUi::Type(d, IDC_SETUP_FINAL_ATTEMPTS, u"3");
        KUi::Type(d, IDC_SETUP_FINAL_ATHLETES, u"4");
    });
    EXPECT_EQ(Flight(LongJump, 0).m_horizontal.m_nQualifyAttempts, 3);
    EXPECT_EQ(Flight(LongJump, 1).m_horizontal.m_nFinalAttempts, Flight(LongJump, 0).m_horizontal.m_nFinalAttempts)
        << "the round's flights share the set-up";
    CheckInRound(LongJump);
    for (const CAthlete& a : Flight(LongJump, 1).m_athletes) EXPECT_EQ(a.m_nStatus, StatusCheckedIn);
    // Three attempts in each flight; the best four (11, 1, 14, 2) jump
    // three more in the final.
    const Script longJump = {
        {"1", {"7.10", "X", "7.25", "7.31", "X", "7.40"}},
        {"2", {"6.90", "7.02", "-", "7.05", "-", "7.12"}},
        {"3", {"X", "X", "6.55"}},
        {"4", {"6.80", "6.85", "6.70"}},
        {"11", {"7.30", "7.05", "X", "X", "7.33", "7.28"}},
        {"12", {"-", "6.60", "6.95"}},
        {"13", {"6.40", "6.45", "X"}},
        {"14", {"7.15", "X", "X", "6.99", "7.20", "X"}},
    };
    EXPECT_EQ(RunHorizontalFlight(LongJump, 0, longJump, true), 12);
    SendRound(LongJump);
    EXPECT_EQ(RunHorizontalFlight(LongJump, 1, longJump, true), 12);
    SendRound(LongJump);

    // The final: Add Flight on the round, Final; the best four of both flights.
    On(IDD_ADD_FLIGHT, [](CDialog& d) { EXPECT_TRUE(KUi::Click(d, IDC_ADD_FLIGHT_FINAL)); });
    ASSERT_TRUE(Pick(EventIndex(LongJump), 0));
    ASSERT_TRUE(Menu(ID_ADD_FLIGHT));
    EXPECT_EQ(Tree()[4], "    Final");
    ASSERT_EQ(Doc().m_events[EventIndex(LongJump)].m_rounds[0].m_flights.GetSize(), 3);
    {
        std::vector<std::string> finalists;
        for (const CAthlete& a : Flight(LongJump, 2).m_athletes) finalists.push_back(ToUtf8(a.m_strID));
        std::sort(finalists.begin(), finalists.end());
        EXPECT_EQ(finalists, (std::vector<std::string>{"1", "11", "14", "2"}));
        // Adding the final checked the finalists in, in their own flights:
        // the final's list calls them up with no check-in of its own.
        for (int f : {0, 1})
            for (const CAthlete& a : Flight(LongJump, f).m_athletes) {
                if (std::count(finalists.begin(), finalists.end(), ToUtf8(a.m_strID)) == 1) {
                    EXPECT_EQ(a.m_nStatus, StatusCheckedIn) << ToUtf8(a.m_strID);
                }
            }
    }
    EXPECT_EQ(RunHorizontalFlight(LongJump, 2, longJump, true), 12);
    // The official looks at the final's standings from its list and sends
    // them to the boards: the event's ranking of the four finalists.
    {
        ClearBoards();
        {
            std::lock_guard<std::mutex> g(boards->lock);
            boards->displayType = DisplayStandings;
        }
        On(steps::Standings, [](CDialog& d) { steps::SendStandings(d); });
        OnList(LongJump, 2, [](CDialog& list) { EXPECT_TRUE(KUi::Tool(list, ID_LIST_VIEW_STANDINGS)); });
        EXPECT_EQ(BoardCalls({"SetUpAthlete", "ShowResults", "NotifyStandings"}),
                  (std::vector<std::string>{"SetUpAthlete -1", "SetUpAthlete -1", "ShowResults 0,1,1,1,1,0,-1",
                                            "ShowResults 0,1,1,1,1,0,-1", "NotifyStandings", "NotifyStandings"}));
        // The finalists in their places, each by its own flight.
        const std::vector<std::pair<int, const char*>> ranked = {{0, "1"}, {1, "11"}, {1, "14"}, {0, "2"}};
        std::string refs;
        for (const auto& [f, bib] : ranked)
            for (int a = 0; a < Flight(LongJump, f).m_athletes.GetSize(); ++a)
                if (ToUtf8(Flight(LongJump, f).m_athletes[a].m_strID) == bib)
                    refs += (refs.empty() ? "" : ",") + std::to_string(MakeAthleteRef(EventIndex(LongJump), 0, f, a));
        EXPECT_EQ(BoardsShow(), "101,4,4: " + refs);
        std::lock_guard<std::mutex> g(boards->lock);
        boards->displayType = DisplayIndividual;
    }
    // The final's attempts are the athletes' own, in their flights too.
    for (int f : {0, 1})
        for (const CAthlete& a : Flight(LongJump, f).m_athletes)
            EXPECT_EQ(a.m_marks.GetSize(), int(longJump.at(ToUtf8(a.m_strID)).size())) << ToUtf8(a.m_strID);
    SendRound(LongJump);
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "\\Strings\\Alerts\\FinalMessage"), 1) << "the final is announced";
    for (const std::string& b : boxes)
        if (b != "\\Strings\\Alerts\\Reorder5thPrompt" && b != "\\Strings\\Alerts\\FinalMessage") ADD_FAILURE() << "box in the long jump: " << b;
    boxes.clear();

    // --- The high jump under the NCAA rulebook, in alive groups of two.
    Rulebook(RulebookNCAA);
    {
        SetUpFlight(HighJump, 0, steps::VerticalSetup, [](CDialog& d) { steps::SetUpVertical(d, 180, 195, 5); });
        std::vector<double> heights(Flight(HighJump).m_vertical.m_heights.begin(),
                                    Flight(HighJump).m_vertical.m_heights.end());
        EXPECT_EQ(heights.size(), 4u);
        EXPECT_EQ(Flight(HighJump).m_vertical.m_nGroupSize, 3);
    }
    CheckInRound(HighJump);
    // 21 and 22 level at 1.90 on height and count-back; a pass asked
    // about on the prompt passes the whole height.
    const Script highJump = {
        {"21", {"O", "XO", "O", "XXX"}},
        {"22", {"-", "XO", "O", "XXX"}},
        {"23", {"XO", "XXO", "XXX"}},
        {"24", {"O", "X-", "XX"}},
    };
    EXPECT_EQ(RunVerticalFlight(HighJump, 0, highJump), 7 + 7 + 8 + 5) << "one screen an attempt";
    EXPECT_EQ(passPrompts, 2);
    for (const CAthlete& a : Flight(HighJump).m_athletes) EXPECT_EQ(a.m_nStatus, StatusFinished) << ToUtf8(a.m_strID);
    SendRound(HighJump);
    EXPECT_EQ(Doc().m_bTieFound, 1);

    // The jump-off for first, chosen on the standings: one attempt a
    // height from 1.95; when both miss, the bar goes down by the interval.
    {
        // Standings on the flight's list; the jump-off set up there ends
        // the list, and the tree shows the new flight.
        bool chosen = false;
        On(steps::Standings, [&chosen](CDialog& d) {
            chosen = true;
            steps::ChooseJumpOff(d, "Last21", "Last22");
        });
        OnList(HighJump, 0, [](CDialog& list) {
            EXPECT_TRUE(KUi::Tool(list, ID_LIST_VIEW_STANDINGS));
            EXPECT_FALSE(list.IsModalRunning()) << "the list stays open after the jump-off was set up";
        });
        EXPECT_TRUE(chosen);
        ASSERT_EQ(Doc().m_events[EventIndex(HighJump)].m_rounds[0].m_flights.GetSize(), 2);
        EXPECT_EQ(Flight(HighJump, 1).m_athletes.GetSize(), 2);
        EXPECT_EQ(Tree()[8], "    Jump-Off 1");
    }
    const Script jumpOff = {{"21", {"X", "O"}}, {"22", {"X", "X"}}};
    EXPECT_EQ(RunVerticalFlight(HighJump, 1, jumpOff), 4);
    SendRound(HighJump);
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "\\Strings\\Alerts\\JumpOffComplete"), 1);
    EXPECT_EQ(Flight(HighJump, 1).m_athletes[0].m_nFlightPlace, 1);
    EXPECT_EQ(Flight(HighJump, 1).m_athletes[1].m_nFlightPlace, 2);
    for (const std::string& b : boxes)
        if (b != "\\Strings\\Alerts\\AliveGroupChange" && b != "\\Strings\\Alerts\\EndOfAliveGroups" &&
            b != "\\Strings\\Alerts\\JumpOffComplete" && b != "\\Strings\\Dialogs\\Standings\\JumpOffHelp" &&
            b != "\\Strings\\Alerts\\JumpOffCompleteInfo")
            ADD_FAILURE() << "box in the high jump: " << b;
    boxes.clear();

    // --- The shot put under the USATF rulebook: three throws each.
    Rulebook(RulebookUSATF);
    SetUpHorizontal(ShotPut, 0, [](CDialog& d) {
        KUi::Click(d, IDC_SETUP_SIMPLE);
        KUi::Type(d, IDC_SETUP_ATTEMPTS, u"3");
    });
    CheckInRound(ShotPut);
    const Script shotPut = {
        {"31", {"15.20", "15.80", "X"}}, {"32", {"16.05", "X", "15.90"}}, {"33", {"-", "14.70", "15.10"}}};
    EXPECT_EQ(RunHorizontalFlight(ShotPut, 0, shotPut, false), 9);
    SendRound(ShotPut);

    // No step of the meet reached a seam's stand-in: the marks and the
    // athletes' clocks went to the scoreboard manager the start made.
    EXPECT_EQ(KSeams::StandInCalls(), std::vector<std::string>{});

    // --- Exit, and start again on the same folders.
    const std::vector<std::string> left = Summary(Doc());
    Exit();
    ASSERT_TRUE(fs::exists(home.DataFile()));
    Start();
    EXPECT_EQ(Summary(Doc()), left);
    // The boards' definitions stay in the configuration.
    ASSERT_NE(theScoreboards, nullptr);
    EXPECT_EQ(theScoreboards->GetBoardCount(), 2);

    // Every attempt has its line in the log file, and nothing else is
    // logged as an attempt.
    std::vector<std::string> expected;
    auto horizontalLines = [&](int event, const char* name, const Script& script, bool wind, int attempts,
                               std::function<int(const std::string&, int)> flightOf) {
        for (const auto& [bib, marks] : script)
            for (int k = 0; k < int(marks.size()) && k < attempts; ++k) {
                const std::string head = "(" + std::to_string(event) + ", 1, " + std::to_string(flightOf(bib, k)) +
                                         " " + name + ") First" + bib + " Last" + bib + " - Attempt " +
                                         std::to_string(k + 1) + ": ";
                expected.push_back(head + "Mark (Manual): " + marks[size_t(k)]);
                if (wind && marks[size_t(k)] != "-") expected.push_back(head + "Wind: (Manual) +1.2");
            }
    };
    horizontalLines(LongJump, "Long Jump", longJump, true, 6, [](const std::string& bib, int k) {
        return k >= 3 ? FlightCombinedFinal : bib.size() == 1 ? 1 : 2;
    });
    horizontalLines(ShotPut, "Shot Put", shotPut, false, 3, [](const std::string&, int) { return 1; });
    auto verticalLines = [&](int flight, const Script& script, const std::vector<const char*>& heights) {
        for (const auto& [bib, byHeight] : script)
            for (size_t h = 0; h < byHeight.size(); ++h) {
                const std::string& codes = byHeight[h];
                for (size_t k = 0; k < 3; ++k) {
                    // A pass at the prompt passes what is left of the height.
                    const bool passed = codes.find('-') != std::string::npos && k >= codes.find('-');
                    if (!passed && k >= codes.size()) break;
                    const std::string head = "(201, 1, " + std::to_string(flight) + " High Jump) First" + bib +
                                             " Last" + bib + " - Height " + heights[h] + ", Attempt " +
                                             std::to_string(flight == 1 ? k + 1 : 1) + ": ";
                    expected.push_back(head + (passed ? "P" : std::string(1, codes[k])));
                    if (flight != 1) break;
                }
            }
    };
    verticalLines(1, highJump, {"1.80", "1.85", "1.90", "1.95"});
    verticalLines(FlightJumpOffBase, jumpOff, {"1.95", "1.90"});
    std::vector<std::string> logged;
    {
        std::ifstream in(home.Log());
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t at = line.find(" (");
            if (at == std::string::npos || line.find("Attempt ") == std::string::npos) continue;
            logged.push_back(line.substr(at + 1));
        }
    }
    std::sort(expected.begin(), expected.end());
    std::sort(logged.begin(), logged.end());
    EXPECT_EQ(logged, expected);

    // What the server holds last for each ordinary flight is what the
    // reloaded meet's ranking gives; the places are the officials' own
    // reading of the marks.
    std::map<std::string, std::string> lastSent;
    for (const testserver::Frame& f : server.Received()) {
        if (f.command != "RFT" && f.command != "RFF") continue;
        const std::string body = ToUtf8(f.body);
        size_t comma = 0;
        for (int k = 0; k < 3 && comma != std::string::npos; ++k) comma = body.find(',', comma + 1);
        lastSent[body.substr(0, comma)] = body;
    }
    EXPECT_EQ(lastSent.size(), 4u);
    std::map<std::string, int> places;  // bib: the place each line gives
    for (const auto& [key, body] : lastSent) {
        SCOPED_TRACE(key);
        int e = -1, f = -1;
        for (int i = 0; i < Doc().m_events.GetSize(); ++i)
            for (int j = 0; j < Doc().m_events[i].m_rounds[0].m_flights.GetSize(); ++j)
                if (ToUtf8(Format(u"%ld,1,%ld", long(Doc().m_events[i].m_nNumber),
                                  long(Doc().m_events[i].m_rounds[0].m_flights[j].m_nNumber))) == key) {
                    e = i;
                    f = j;
                }
        ASSERT_GE(e, 0);
        CString command, text;
        ASSERT_TRUE(Doc().BuildResultsMessage(e, 0, f, command, text, nullptr));
        EXPECT_EQ(body, ToUtf8(text));
        std::vector<CString> fields;
        std::stringstream lines(body);
        std::string line;
        std::getline(lines, line, '\r');
        while (std::getline(lines, line, '\r')) {
            if (!line.empty() && line[0] == '\n') line.erase(0, 1);
            if (line.empty()) continue;
            CTarsionDoc::SplitTextFields(FromUtf8(line.c_str()), fields);
            // The line's number, then bib, order and place.
            ASSERT_GE(fields.size(), 4u) << line;
            places[ToUtf8(fields[1])] = std::atoi(ToUtf8(fields[3]).c_str());
        }
    }
    const std::map<std::string, int> ranked = {
        // The long jump over both flights, the final's marks counted.
        {"1", 1}, {"11", 2}, {"14", 3}, {"2", 4}, {"12", 5}, {"4", 6}, {"3", 7}, {"13", 8},
        // The shot put.
        {"32", 1}, {"31", 2}, {"33", 3},
        // The high jump: the jump-off's winner.
        {"21", 1}, {"22", 2}, {"23", 3}, {"24", 4},
    };
    for (const auto& [bib, place] : ranked) EXPECT_EQ(places[bib], place) << "bib " << bib;
}

}  // namespace
