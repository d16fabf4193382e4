// The scoreboard tab of the "Options" sheet as an official uses it, with the
// stand-in scoreboard plug-in as the program's scoreboard library: boards
// added, linked over the network and a serial port, given scripts and
// results settings, sent a message and deleted; what the grid says of each
// board; and what opening the tab and OK leave of the definitions.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "foundation/Registry.h"
#include "links/LinkSettings.h"
#include "links/Plugins.h"
#include "links/Scoreboards.h"
#include "model/TarsionDoc.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/PreferencesIds.h"
#include "resources/ScoreboardMessageIds.h"
#include "resources/ScoreboardPrefsIds.h"
#include "shell/PreferencesSheet.h"
#include "shell/TarsionApp.h"
#include "tests/links/plugins/InstallStandIn.h"
#include "tests/links/plugins/StandIn.h"
#include "tests/shell/ProgramTest.h"
#include "tests/support/TempHome.h"

namespace {

namespace fs = std::filesystem;

constexpr int ScoreboardTab = 3;

// Every key of every definition as its configuration line shows it.
std::map<std::string, std::string> Definitions() {
    std::map<std::string, std::string> out;
    for (KRGroup* g = GetNextScoreboard(nullptr); g; g = GetNextScoreboard(g))
        for (KRNode* n : g->Children()) {
            auto* value = dynamic_cast<KRValue*>(n);
            if (!value) continue;
            CString text;
            value->WriteValue(text);
            out[ToUtf8(g->GetName()) + "\\" + ToUtf8(n->GetName())] = ToUtf8(text);
        }
    return out;
}

std::string Key(KRGroup* g, const char16_t* key) {
    KRNode* n = g ? g->FindNode(std::u16string_view(key)) : nullptr;
    auto* value = dynamic_cast<KRValue*>(n);
    if (!value) return "(none)";
    CString text;
    value->WriteValue(text);
    return ToUtf8(text);
}

std::string ConfigText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string out;
    for (char c : s.str())
        if (c != 0) out += c;
    return out;
}

class ScoreboardPage : public ProgramTest {
protected:
    // The stand-in as the program's scoreboard library, with three scripts.
    void InstallBoards() {
        const fs::path program = m_home.Program();
        fs::create_directories(program);
        for (const char* script : {"Throws.lss", "Jumps.lss", "Field.lss"}) std::ofstream(program / script) << "; x\n";
        m_script = InstallStandIn(program, "standin_scoreboard", ScoreboardLibraryFile, m_held);
        ASSERT_NE(m_script, nullptr);
    }
    // The program started; the serial ports are COM1 and COM2.
    void Start() {
        ProgramTest::Start();
        if (HasFatalFailure()) return;
        const fs::path dev = m_home.Root() / "dev";
        fs::create_directories(dev);
        for (const char* name : {"ttyS0", "ttyS1"}) std::ofstream(dev / name) << "";
        BuildComPortList(dev);
    }
    void Restart() {
        ASSERT_TRUE(theApp.SaveConfiguration());
        theApp.ExitInstance();
        Start();
    }
    // Opens the sheet on the scoreboard tab; act runs on the page and the
    // sheet, then OK unless act ended the sheet.
    int Open(std::function<void(CPreferencesSheet&, CDialog&)> act) {
        KModal::Push([act](CDialog& d) {
            auto* sheet = dynamic_cast<CPreferencesSheet*>(&d);
            ASSERT_NE(sheet, nullptr);
            EXPECT_TRUE(KUi::Select(*sheet, IDC_PREFERENCES_TAB, ScoreboardTab));
            act(*sheet, sheet->m_pageScoreboard);
            if (d.IsModalRunning()) KUi::Click(d, IDOK);
            if (d.IsModalRunning()) d.EndDialog(IDCANCEL);
        });
        return theApp.m_pDocument->ShowPreferences(nullptr);
    }
    std::vector<std::string> Calls(const char* prefix) {
        std::lock_guard<std::mutex> g(m_script->lock);
        std::vector<std::string> out;
        for (const auto& c : m_script->calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    void ClearCalls() {
        std::lock_guard<std::mutex> g(m_script->lock);
        m_script->calls.clear();
    }
    static std::string Cell(CDialog& page, int row, int col) {
        return ToUtf8(page.Grid(IDC_SB_GRID).GetItemText(row, col));
    }
    static std::string Shown(CDialog& page, int id) {
        const int entry = page.GetCurSel(id);
        return entry < 0 ? "(none)" : ToUtf8(page.GetLBText(id, entry));
    }
    static int Entry(CDialog& page, int id, const CString& text) { return page.FindStringExact(id, -1, text); }
    fs::path ConfigPath() const { return theApp.DataFolder() / "Tarsion.cfg"; }

    StandInScript* m_script = nullptr;
};

// The road of a board: added and linked on the tab, running after the next
// start, sent a message, deleted and gone after the start after that.
TEST_F(ScoreboardPage, ABoardIsAddedLinkedSetUpSentAMessageAndDeleted) {
    InstallBoards();
    Start();
    ASSERT_TRUE(theScoreboardLibrary.IsLoaded());
    EXPECT_EQ(GetScoreboardCount(), 0);

    bool resultsShown = false;
    EXPECT_EQ(Open([&](CPreferencesSheet&, CDialog& p) {
                  CGridCtrl& grid = p.Grid(IDC_SB_GRID);
                  EXPECT_EQ(grid.GetRowCount(), 1);
                  EXPECT_EQ(Cell(p, 0, 0), "Scoreboard");
                  EXPECT_EQ(Cell(p, 0, 1), "Status");
                  EXPECT_EQ(KUi::Text(p, IDC_SB_NAME_LABEL), u"Name:");
                  // Nothing chosen yet: only the grid and New.
                  EXPECT_TRUE(KUi::Enabled(p, IDC_SB_NEW));
                  for (int id : {IDC_SB_DELETE, IDC_SB_NAME, IDC_SB_METRIC, IDC_SB_LINK, IDC_SB_SETTINGS,
                                 IDC_SB_MESSAGE, IDC_SB_ADVANCED})
                      EXPECT_FALSE(KUi::Enabled(p, id)) << id;
                  EXPECT_EQ(p.GetCount(IDC_SB_METRIC), 3);
                  EXPECT_EQ(p.GetLBText(IDC_SB_METRIC, 0), u"Field.lss");  // sorted

                  // The first board: network, with the default address and port at first.
                  ASSERT_TRUE(KUi::Click(p, IDC_SB_NEW));
                  ASSERT_EQ(grid.GetRowCount(), 2);
                  EXPECT_EQ(Cell(p, 1, 0), "Scoreboard");
                  EXPECT_EQ(Cell(p, 1, 1), "Not Loaded");
                  EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 0));
                  EXPECT_EQ(KUi::Text(p, IDC_SB_NAME), u"Scoreboard");
                  EXPECT_EQ(Shown(p, IDC_SB_LINK), "None");
                  EXPECT_TRUE(KUi::Visible(p, IDC_SB_BAUD));
                  EXPECT_FALSE(KUi::Enabled(p, IDC_SB_BAUD));
                  KUi::Type(p, IDC_SB_NAME, u"Pit Board");
                  KUi::Select(p, IDC_SB_METRIC, Entry(p, IDC_SB_METRIC, u"Jumps.lss"));
                  KUi::Select(p, IDC_SB_ENGLISH, Entry(p, IDC_SB_ENGLISH, u"Jumps.lss"));
                  KUi::Select(p, IDC_SB_STANDINGS, Entry(p, IDC_SB_STANDINGS, u"Throws.lss"));
                  KUi::Click(p, IDC_SB_CHARMODE_UNICODE);
                  KUi::Select(p, IDC_SB_LINK, Entry(p, IDC_SB_LINK, u"network (connect)"));
                  EXPECT_FALSE(KUi::Visible(p, IDC_SB_BAUD));
                  EXPECT_EQ(KUi::Text(p, IDC_SB_ADDRESS), u"192.168.0.100");
                  EXPECT_EQ(KUi::Text(p, IDC_SB_PORT), u"1950");
                  KUi::Type(p, IDC_SB_ADDRESS, u"10.0.0.7");
                  KUi::Type(p, IDC_SB_PORT, u"2001");

                  // Its results settings, under the name being typed.
                  KModal::Push([&](CDialog& d) {
                      resultsShown = true;
                      EXPECT_EQ(KUi::Text(d, IDC_SBR_NAME), u"Pit Board");
                      KUi::Type(d, IDC_SBR_SIZE, u"8");
                      KUi::Type(d, IDC_SBR_TIME, u"2.01");
                      KUi::Click(d, IDC_SBR_FIRST_NAME);
                      KUi::Click(d, IDOK);
                  });
                  ASSERT_TRUE(KUi::Click(p, IDC_SB_SETTINGS));

                  // The second board, on COM2: the first is written as the
                  // second is made, and the grid shows its new name.
                  ASSERT_TRUE(KUi::Click(p, IDC_SB_NEW));
                  EXPECT_EQ(Cell(p, 1, 0), "Pit Board");
                  EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 0));
                  KUi::Type(p, IDC_SB_NAME, u"Cage Board");
                  ASSERT_GE(Entry(p, IDC_SB_LINK, u"COM2"), 0);
                  KUi::Select(p, IDC_SB_LINK, Entry(p, IDC_SB_LINK, u"COM2"));
                  EXPECT_TRUE(KUi::Enabled(p, IDC_SB_BAUD));
                  KUi::Select(p, IDC_SB_BAUD, Entry(p, IDC_SB_BAUD, u"19200"));
                  KUi::Select(p, IDC_SB_DATABITS, 0);
                  KUi::Select(p, IDC_SB_PARITY, 1);
                  KUi::Select(p, IDC_SB_STOPBITS, 1);
                  KUi::Select(p, IDC_SB_FLOW, 1);
              }),
              IDOK);
    EXPECT_TRUE(resultsShown);
    ASSERT_EQ(GetScoreboardCount(), 2);
    KRGroup* pit = GetScoreboard(0);
    KRGroup* cage = GetScoreboard(1);
    EXPECT_EQ(Key(pit, u"Name"), "Pit Board");
    EXPECT_EQ(Key(pit, u"MetricScript"), "Jumps.lss");
    EXPECT_EQ(Key(pit, u"EnglishScript"), "Jumps.lss");
    EXPECT_EQ(Key(pit, u"StandingsScript"), "Throws.lss");
    EXPECT_EQ(Key(pit, u"CharMode"), "1");
    EXPECT_EQ(Key(pit, u"SerialPort"), "-1,10.0.0.7,2001");
    EXPECT_EQ(Key(pit, u"PageSize"), "8");
    EXPECT_EQ(Key(pit, u"PageTime"), "2010");
    EXPECT_EQ(Key(pit, u"IncludeFirst"), "1");
    EXPECT_EQ(Key(cage, u"Name"), "Cage Board");
    // An empty script name takes the first script.
    EXPECT_EQ(Key(cage, u"MetricScript"), "Field.lss");
    EXPECT_EQ(Key(cage, u"SerialPort"), "2,19200,7,E,2.0,1");
    const std::string file = ConfigText(ConfigPath());
    EXPECT_NE(file.find("Cage Board"), std::string::npos);

    // At the next start each definition has its board, which hooked its link.
    Restart();
    EXPECT_EQ(m_script->created, 2);
    ASSERT_NE(theScoreboards, nullptr);
    EXPECT_EQ(theScoreboards->GetBoardCount(), 2);
    ClearCalls();
    EXPECT_EQ(Open([&](CPreferencesSheet&, CDialog& p) {
                  EXPECT_EQ(Cell(p, 1, 0), "Pit Board");
                  EXPECT_EQ(Cell(p, 1, 1), "Running");
                  EXPECT_EQ(Cell(p, 2, 1), "Running");
                  // A message through the tab's Message button reaches the boards.
                  KUi::GridClick(p, IDC_SB_GRID, 1, 0);
                  KModal::Push([](CDialog& d) {
                      KUi::Type(d, IDC_MESSAGE_TEXT, u"Wind check");
                      KUi::Click(d, IDC_MESSAGE_SEND);
                      KUi::Click(d, IDOK);
                  });
                  ASSERT_TRUE(KUi::Click(p, IDC_SB_MESSAGE));
                  // The link changed on the tab reaches the running board at OK.
                  KUi::Select(p, IDC_SB_LINK, Entry(p, IDC_SB_LINK, u"None"));
              }),
              IDOK);
    CString message;
    theScoreboards->GetMessage(message);
    EXPECT_EQ(message, u"Wind check\r\n");
    // The request flags the boards' passes saw: initialise (1), send the message (2).
    const auto asked = [&](int flag) {
        for (const std::string& c : Calls("Update ")) {
            std::vector<int> v;
            std::stringstream in(c.substr(7));
            for (std::string f; std::getline(in, f, ',');) v.push_back(std::stoi(f));
            if (v.size() > size_t(flag) && v[size_t(flag)] == 1) return true;
        }
        return false;
    };
    for (int i = 0; i < 300 && !(asked(1) && asked(2)); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(asked(2)) << "no board was asked to show the message";
    // After OK every board is asked to set itself up again.
    EXPECT_TRUE(asked(1)) << "no board was asked to set itself up again";
    EXPECT_EQ(Calls("SerialPort "), std::vector<std::string>{"SerialPort 0,9600,8,N,1.0,5"});
    EXPECT_EQ(Open([&](CPreferencesSheet&, CDialog& p) { EXPECT_EQ(Cell(p, 1, 1), "Not Running"); }), IDOK);

    // Deleted: greyed at once, still listed, and gone after the next start.
    EXPECT_EQ(Open([&](CPreferencesSheet&, CDialog& p) {
                  CGridCtrl& grid = p.Grid(IDC_SB_GRID);
                  KUi::GridClick(p, IDC_SB_GRID, 2, 0);
                  ASSERT_TRUE(KUi::Click(p, IDC_SB_DELETE));
                  EXPECT_EQ(grid.GetRowCount(), 3);
                  EXPECT_EQ(grid.GetItemFgColour(2, 0), RGB(150, 150, 150));
                  EXPECT_EQ(grid.GetItemFgColour(1, 0), KColorDefault);
              }),
              IDOK);
    EXPECT_EQ(ConfigText(ConfigPath()).find("Cage Board"), std::string::npos);
    Restart();
    EXPECT_EQ(GetScoreboardCount(), 1);
    EXPECT_EQ(theScoreboards->GetBoardCount(), 1);
}

// Three definitions whose values the lists do not all show: opening the tab,
// clicking through them and OK leave every key as it was, and no board is
// told of a change.
TEST_F(ScoreboardPage, EveryKeyRoundTripsAndClickingThroughTheDefinitionsChangesNone) {
    InstallBoards();
    Start();
    struct Definition {
        const char16_t* name;
        const char16_t* port;
        const char16_t* metric;
        int charMode;
    } const definitions[] = {
        {u"Listen", u"-2,0.0.0.0,1951", u"jumps", 1},         // a prefix of a script
        {u"Odd Serial", u"3,1234,5,O,1.5,0", u"gone.lss", 0},  // a script that is not there
        {u"Broadcast", u"-3,10.1.255.255,7000", u"THROWS.LSS", 0},
    };
    for (const Definition& d : definitions) {
        KRGroup* g = NewScoreboard();
        ASSERT_NE(g, nullptr);
        g->SetText(u"Name", d.name);
        g->SetText(u"SerialPort", d.port);
        g->SetText(u"MetricScript", d.metric);
        g->SetText(u"EnglishScript", u"Field.lss");
        g->SetText(u"StandingsScript", u"Jumps.lss");
        g->SetInt(u"CharMode", d.charMode);
        g->SetInt(u"PageSize", 3);
        g->SetInt(u"PageTime", 2345);
    }
    Restart();
    ASSERT_EQ(theScoreboards->GetBoardCount(), 3);
    const auto before = Definitions();
    ASSERT_EQ(before.size(), 3u * 22u);
    ClearCalls();

    EXPECT_EQ(Open([&](CPreferencesSheet&, CDialog& p) {
                  KUi::GridClick(p, IDC_SB_GRID, 1, 0);
                  EXPECT_EQ(Shown(p, IDC_SB_METRIC), "Jumps.lss");
                  EXPECT_EQ(Shown(p, IDC_SB_LINK), "network (listen)");
                  EXPECT_FALSE(KUi::Visible(p, IDC_SB_ADDRESS));
                  EXPECT_TRUE(KUi::Visible(p, IDC_SB_PORT));
                  EXPECT_EQ(KUi::Text(p, IDC_SB_PORT), u"1951");
                  KUi::GridClick(p, IDC_SB_GRID, 2, 0);
                  EXPECT_EQ(Shown(p, IDC_SB_METRIC), "(none)");
                  EXPECT_EQ(Shown(p, IDC_SB_LINK), "(none)");  // COM3 is not on this machine
                  EXPECT_EQ(Shown(p, IDC_SB_BAUD), "9600");
                  KUi::GridClick(p, IDC_SB_GRID, 3, 0);
                  EXPECT_EQ(Shown(p, IDC_SB_METRIC), "Throws.lss");
                  EXPECT_EQ(KUi::Text(p, IDC_SB_ADDRESS), u"10.1.255.255");
                  KUi::GridClick(p, IDC_SB_GRID, 2, 0);
                  KUi::GridClick(p, IDC_SB_GRID, 2, 1);
                  KUi::GridClick(p, IDC_SB_GRID, 1, 0);
              }),
              IDOK);
    EXPECT_EQ(Definitions(), before);
    EXPECT_TRUE(Calls("SerialPort ").empty());
    EXPECT_EQ(ConfigText(ConfigPath()).find("gone.lss") != std::string::npos, true);

    // Cancel after changes writes nothing of the definition shown.
    EXPECT_EQ(Open([&](CPreferencesSheet& s, CDialog& p) {
                  KUi::GridClick(p, IDC_SB_GRID, 3, 0);
                  KUi::Type(p, IDC_SB_NAME, u"Changed");
                  KUi::Click(s, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(Definitions(), before);
}

// The link of the shown definition: a network link shows its entry, address
// and port; switching to a serial port shows the settings of the last
// serial link shown, the scoreboards' defaults before any.
TEST_F(ScoreboardPage, ASwitchedLinkShowsTheLastSerialSettingsOrTheDefaults) {
    InstallBoards();
    Start();
    for (const char16_t* port : {u"-1,192.168.5.20,1950", u"1,19200,7,E,2.0,1"}) {
        KRGroup* g = NewScoreboard();
        ASSERT_NE(g, nullptr);
        g->SetText(u"SerialPort", port);
    }
    EXPECT_EQ(Open([&](CPreferencesSheet&, CDialog& p) {
                  KUi::GridClick(p, IDC_SB_GRID, 1, 0);
                  EXPECT_EQ(Shown(p, IDC_SB_LINK), "network (connect)");
                  EXPECT_EQ(KUi::Text(p, IDC_SB_ADDRESS), u"192.168.5.20");
                  EXPECT_EQ(KUi::Text(p, IDC_SB_PORT), u"1950");
                  KUi::Select(p, IDC_SB_LINK, Entry(p, IDC_SB_LINK, u"COM2"));
                  EXPECT_TRUE(KUi::Visible(p, IDC_SB_BAUD));
                  EXPECT_FALSE(KUi::Visible(p, IDC_SB_ADDRESS));
                  EXPECT_EQ(Shown(p, IDC_SB_BAUD), "9600");
                  EXPECT_EQ(Shown(p, IDC_SB_DATABITS), "8");
                  EXPECT_EQ(Shown(p, IDC_SB_PARITY), "None");
                  EXPECT_EQ(Shown(p, IDC_SB_STOPBITS), "1");
                  EXPECT_EQ(Shown(p, IDC_SB_FLOW), "XOn/XOff");
                  KUi::Select(p, IDC_SB_LINK, Entry(p, IDC_SB_LINK, u"network (connect)"));
                  // Once the serial board was shown, a link switched to a
                  // port shows that board's settings.
                  KUi::GridClick(p, IDC_SB_GRID, 2, 0);
                  EXPECT_EQ(Shown(p, IDC_SB_LINK), "COM1");
                  KUi::GridClick(p, IDC_SB_GRID, 1, 0);
                  EXPECT_EQ(Shown(p, IDC_SB_LINK), "network (connect)");
                  EXPECT_LT(Entry(p, IDC_SB_LINK, u"COM1"), 0);  // the other board's port
                  KUi::Select(p, IDC_SB_LINK, Entry(p, IDC_SB_LINK, u"COM2"));
                  EXPECT_EQ(Shown(p, IDC_SB_BAUD), "19200");
                  EXPECT_EQ(Shown(p, IDC_SB_DATABITS), "7");
                  EXPECT_EQ(Shown(p, IDC_SB_PARITY), "Even");
                  EXPECT_EQ(Shown(p, IDC_SB_STOPBITS), "2");
                  EXPECT_EQ(Shown(p, IDC_SB_FLOW), "RTS/CTS");
              }),
              IDOK);
    EXPECT_EQ(Key(GetScoreboard(0), u"SerialPort"), "2,19200,7,E,2.0,1");
    EXPECT_EQ(Key(GetScoreboard(1), u"SerialPort"), "1,19200,7,E,2.0,1");
}

// A mistyped address or port never replaces the link: a row change keeps
// what the link had, OK refuses the field and shows the kept value.
TEST_F(ScoreboardPage, AMistypedAddressOrPortKeepsTheLink) {
    InstallBoards();
    Start();
    for (int i = 0; i < 2; ++i) {
        KRGroup* g = NewScoreboard();
        ASSERT_NE(g, nullptr);
        g->SetText(u"SerialPort", u"-3,10.0.0.9,3000");
    }
    const struct {
        const char16_t* address;
        const char16_t* port;
    } cases[] = {{u"192.168.1.300", u"3000"}, {u"abc", u"3000"}, {u"", u"3000"}, {u"10.0.0.9", u"99999"},
                 {u"10.0.0.9", u"65536"},     {u"10.0.0.9", u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(CString(c.address)) + " / " + ToUtf8(CString(c.port)));
        // On a row change.
        EXPECT_EQ(Open([&](CPreferencesSheet&, CDialog& p) {
                      KUi::GridClick(p, IDC_SB_GRID, 1, 0);
                      KUi::Type(p, IDC_SB_ADDRESS, c.address);
                      KUi::Type(p, IDC_SB_PORT, c.port);
                      KUi::GridClick(p, IDC_SB_GRID, 2, 0);
                  }),
                  IDOK);
        EXPECT_EQ(Key(GetScoreboard(0), u"SerialPort"), "-3,10.0.0.9,3000");
        // At OK: refused, the sheet stays open on the kept value.
        EXPECT_EQ(Open([&](CPreferencesSheet& s, CDialog& p) {
                      KUi::GridClick(p, IDC_SB_GRID, 1, 0);
                      KUi::Type(p, IDC_SB_ADDRESS, c.address);
                      KUi::Type(p, IDC_SB_PORT, c.port);
                      KUi::Click(s, IDOK);
                      EXPECT_TRUE(s.IsModalRunning());
                      EXPECT_EQ(KUi::Text(p, IDC_SB_ADDRESS), u"10.0.0.9");
                      EXPECT_EQ(KUi::Text(p, IDC_SB_PORT), u"3000");
                      KUi::Click(s, IDCANCEL);
                  }),
                  IDCANCEL);
        EXPECT_EQ(Key(GetScoreboard(0), u"SerialPort"), "-3,10.0.0.9,3000");
    }
    // A good one is taken.
    EXPECT_EQ(Open([&](CPreferencesSheet&, CDialog& p) {
                  KUi::GridClick(p, IDC_SB_GRID, 1, 0);
                  KUi::Type(p, IDC_SB_ADDRESS, u" 10.0.0.10 ");
                  KUi::Type(p, IDC_SB_PORT, u"65535");
              }),
              IDOK);
    EXPECT_EQ(Key(GetScoreboard(0), u"SerialPort"), "-3,10.0.0.10,65535");
}

// Without the scoreboard library nothing on the tab can be used, and OK
// leaves the definitions as they are.
TEST_F(ScoreboardPage, WithoutThePlugInEverythingIsGreyAndNothingIsWritten) {
    Start();
    ASSERT_FALSE(theScoreboardLibrary.IsLoaded());
    ASSERT_NE(NewScoreboard(), nullptr);
    const auto before = Definitions();
    EXPECT_EQ(Open([&](CPreferencesSheet&, CDialog& p) {
                  EXPECT_EQ(Cell(p, 1, 0), "Scoreboard");
                  EXPECT_EQ(Cell(p, 1, 1), "Not Loaded");
                  for (int id : {IDC_SB_GRID, IDC_SB_NEW, IDC_SB_DELETE, IDC_SB_NAME, IDC_SB_LINK, IDC_SB_MESSAGE})
                      EXPECT_FALSE(KUi::Enabled(p, id)) << id;
                  EXPECT_FALSE(KUi::GridClick(p, IDC_SB_GRID, 1, 0));
              }),
              IDOK);
    EXPECT_EQ(Definitions(), before);
}

}  // namespace
