// Stand-in scoreboard plug-in: boards that record every call and answer
// from the library's script.
#include "foundation/Registry.h"
#include "links/ScoreboardPlugin.h"
#include "tests/links/plugins/StandInCommon.h"

using namespace standin;

namespace {

// Answers the scoreboard plug-in interface with boards that note the calls they get, with their
// arguments, in one script that a test reads and fills in. A test reaches the script through
// StandInGetScript and sets the answers before the calls that use them. CreateScoreboard then
// makes a board, Configure ties it to its definition, and later calls report through Enter. The
// boards share the script, so its counts and last values run across them.
StandInScript g_script;

// A recent enough library unless a test scripts another version.
struct ScriptDefaults {
    // Runs when the library is loaded; g_script is defined above in the same file, so it is
    // already constructed when the version is stored.
    ScriptDefaults() { g_script.version = u"1.60b3"; }
} g_defaults;

class StandInBoard final : public CScoreboardPlugin {
public:
    StandInBoard() { ++g_script.boardsAlive; }
    // m_pPort is null when Configure refused or got no port, and then there is no setter to put
    // back. Otherwise the definition must outlive the board, because its node is used here.
    ~StandInBoard() override {
        // The definition's SerialPort gets its plain setter back.
        if (m_pPort) m_pPort->SetSetter(DefaultStringSetter, nullptr);
        --g_script.boardsAlive;
        g_script.Record("~StandInBoard");
    }

    // Takes the definition's keys the manager reads and, when it accepts the
    // definition, hooks its SerialPort (a board is attached to it).
    bool Configure(KRGroup* definition) override {
        Enter(g_script, "Configure");
        if (!g_script.configureResult || !definition) return false;
        m_pResultsMode = definition->GetInt(u"ResultsMode");
        m_pResultsAllow = definition->GetInt(u"ResultsAllow");
        m_pOutputAthleteTimer = definition->GetBool(u"OutputAthleteTimer");
        m_pPort = definition->GetString(u"SerialPort");
        if (m_pPort) m_pPort->SetSetter(PortSetter, this);
        return true;
    }
    void Update() override {
        // Reads what it shows, as a real board does during its Update.
        if (m_pEvent && m_pRound && m_pFlight) {
            std::string shown = Ints({m_pEvent->m_nNumber, m_pFlight->m_athletes.GetSize(), m_athleteOrder.GetSize()});
            std::string order;
            // Order 2, 0, 1 becomes "2,0,1"; an empty order leaves the text empty.
            for (int i = 0; i < m_athleteOrder.GetSize(); ++i)
                order += (i ? "," : "") + std::to_string(m_athleteOrder[i]);
            // The texts are built before the lock, which covers only the storing and is released
            // at the end of this block, before Enter runs.
            std::lock_guard<std::mutex> g(g_script.lock);
            ++g_script.displaysRead;
            g_script.lastDisplay = shown;
            g_script.lastOrder = order;
        }
        Enter(g_script, "Update", Ints({static_cast<long>(m_dwTickCount), m_bInitializeRequest,
                                        m_bSendMessageRequest, m_bShowImageRequest, m_athleteOrder.GetSize()}));
    }
    void Finish() override { Enter(g_script, "Finish"); }
    // The values are recorded in parameter order, so p1 stands fifth, after displayType.
    void ShowResults(int measureSystem, int p2, int p3, int displayType, int p1, int rulebookFlag, int p4) override {
        Enter(g_script, "ShowResults", Ints({measureSystem, p2, p3, displayType, p1, rulebookFlag, p4}));
    }
    void NotifyStandings() override { Enter(g_script, "NotifyStandings"); }
    int GetDisplayType() override {
        Enter(g_script, "GetDisplayType");
        std::lock_guard<std::mutex> g(g_script.lock);
        return g_script.displayType;
    }
    void ShowAthleteTimer(CTimeSpan remaining, int mode) override {
        Enter(g_script, "ShowAthleteTimer", Ints({static_cast<long>(remaining.GetTotalSeconds()), mode}));
    }
    void SetUpAthlete(int entry) override { Enter(g_script, "SetUpAthlete", Ints({entry})); }
    void SetSelectedColumn(int column) override { Enter(g_script, "SetSelectedColumn", Ints({column})); }
    uint8_t State() override {
        Enter(g_script, "State");
        std::lock_guard<std::mutex> g(g_script.lock);
        return g_script.state;
    }

private:
    static bool PortSetter(KRString* node, const CString& text, void*) {
        // Recorded first, then passed to the default setter, so the hook watches the change
        // without replacing it.
        g_script.Record("SerialPort " + Text(text));
        return DefaultStringSetter(node, text, nullptr);
    }

    KRString* m_pPort = nullptr;
};

}  // namespace

TARSION_PLUGIN_EXPORT StandInScript* StandInGetScript() { return &g_script; }

#ifndef STANDIN_OMIT_CREATE
TARSION_PLUGIN_EXPORT CScoreboardPlugin* CreateScoreboard(KRegistry* root, CString* scriptFolder,
                                                          CScoreboards* manager) {
    Enter(g_script, "CreateScoreboard", scriptFolder ? Text(*scriptFolder) : std::string("(null)"));
    g_script.createdRoot = root;
    g_script.scriptFolder = scriptFolder;
    g_script.manager = manager;
    // The arguments are noted above this check, so a scripted refusal still shows them, while
    // created and lastObject stay as they were.
    if (g_script.createReturnsNull) return nullptr;
    ++g_script.created;
    auto* board = new StandInBoard;
    g_script.lastObject = board;
    return board;
}
#endif

#ifndef STANDIN_OMIT_DELETE
// Counts the call and notes the pointer; the board is not destroyed here, so boardsAlive does not
// change.
TARSION_PLUGIN_EXPORT void DeleteScoreboard(CScoreboardPlugin* unused) {
    Enter(g_script, "DeleteScoreboard");
    ++g_script.deleted;
    g_script.deletedObject = unused;
}
#endif

#ifndef STANDIN_OMIT_VERSION
TARSION_PLUGIN_EXPORT void VersionScoreboard(CString* version) {
    Enter(g_script, "VersionScoreboard");
    if (version) *version = g_script.version;
}
#endif
