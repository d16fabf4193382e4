// The base of the horizontal data-entry screen's tests: the screen-test base
// with the configured boards, every message box noted by its key and
// answered as the test says (Yes unless told otherwise), the plug-in
// libraries the test turns on, the transfer window answered by the test,
// and the official's hands on the screen and on the keypad.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/Registry.h"
#include "links/Plugins.h"
#include "model/AttemptEntry.h"
#include "model/EventSettings.h"
#include "resources/EntryToolsIds.h"
#include "resources/HorizontalDataIds.h"
#include "screens/HorizontalDataDlg.h"
#include "shell/Openers.h"
#include "tests/support/ScreenTest.h"

class HorizontalDataTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        CJumpBoardInfo::Init();
        AnswerMessageBoxes([this](const CString&, unsigned type, const CString& key) -> int {
            const std::string k = ToUtf8(key);
            m_messages.push_back(k);
            const auto it = m_answers.find(k);
            if (it != m_answers.end()) return it->second;
            return (type & MB_TYPEMASK) == MB_YESNO ? int(IDYES) : int(IDOK);
        });
    }
    void TearDown() override {
        if (m_bTransferReplaced) KOpeners::Replace(KWindow::Transfer, m_previousTransfer);
        theRanjorLibrary.m_hLibrary = nullptr;
        theWindLibrary.m_hLibrary = nullptr;
        theScoreboardLibrary.m_hLibrary = nullptr;
        CJumpBoardInfo::Exit();
        ScreenTest::TearDown();
    }

    // The plug-in libraries as present (their objects are not needed here).
    void LaserLoaded() { theRanjorLibrary.m_hLibrary = &m_library; }
    void WindLoaded() { theWindLibrary.m_hLibrary = &m_library; }
    void BoardsLoaded() { theScoreboardLibrary.m_hLibrary = &m_library; }

    // The transfer window: the test's stand-in answers each run.
    void TransferAnswers(std::function<int(KOpenRequest&)> run) {
        KOpener previous = KOpeners::Replace(KWindow::Transfer, [this, run](KOpenRequest& r) {
            m_transfers.push_back(r.mode);
            return run(r);
        });
        if (!m_bTransferReplaced) m_previousTransfer = std::move(previous);
        m_bTransferReplaced = true;
    }

    // A long jump (or the type given), round 1, flight 1, metric.
    MeetBuilder Meet(uint32_t type = EventTypeLongJump, const char* name = "Long Jump") {
        doc.m_events.RemoveAll();
        MeetBuilder b(doc);
        b.Event(101, name, type);
        return b;
    }
    CTSFlight& Flight(int f = 0) { return doc.m_events[0].m_rounds[0].m_flights[f]; }
    CAthlete& Athlete(int a = 0, int f = 0) { return Flight(f).m_athletes[a]; }
    static void Wind(CAthlete& a, int attempt, double wind) { a.m_marks[attempt].m_dWind = wind; }
    std::vector<double> Marks(int a = 0, int f = 0) {
        std::vector<double> out;
        for (const CMark& m : Athlete(a, f).m_marks) out.push_back(m.m_dMark);
        return out;
    }

    // Runs the screen of one athlete; the official's actions come from
    // asUser (which need not close it: the close box does when it is still
    // open).
    int RunScreen(int athlete, std::function<void(CHorizontalDataDlg&)> asUser, int flight = 0) {
        CHorizontalDataDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = 0;
        dlg.m_nRound = 0;
        dlg.m_nFlight = flight;
        dlg.m_nAthlete = athlete;
        return RunAsUser(dlg, [asUser](CDialog& d) {
            asUser(static_cast<CHorizontalDataDlg&>(d));
            if (d.IsModalRunning()) KUi::Menu(d, ID_CLOSE_DATA);
        });
    }

    // The keypad's keys as the official presses them, then Enter.
    static void Keys(CDialog& keypad, const char* keys) {
        for (const char* p = keys; *p && keypad.IsModalRunning(); ++p) KUi::Char(keypad, char16_t(*p));
        if (keypad.IsModalRunning()) KUi::Click(keypad, IDC_KEY_ENTER);
        if (keypad.IsModalRunning()) {
            ADD_FAILURE() << "the keypad refused " << keys;
            KUi::CloseBox(keypad);
        }
    }
    // Selects a cell and types a value on the keypad for it.
    static void TypeAt(CDialog& d, int row, int col, const char* keys) {
        KUi::GridClick(d, IDC_HDATA_GRID, row, col);
        ThenAsUser([keys](CDialog& k) { Keys(k, keys); });
        KUi::Click(d, IDC_HDATA_KEYPAD);
    }
    static CString Cell(CHorizontalDataDlg& d, int row, int col) { return d.m_grid.GetItemText(row, col); }
    static CCellID Focus(CHorizontalDataDlg& d) { return d.m_grid.GetFocusCell(); }
    static bool Selectable(CHorizontalDataDlg& d, int row, int col) {
        return (d.m_grid.GetItemData(row, col) & kCellSelectable) != 0;
    }
    int Count(const std::string& key) const {
        int n = 0;
        for (const std::string& m : m_messages) n += m == key ? 1 : 0;
        return n;
    }
    // The log lines of attempts that contain text.
    std::vector<std::string> LogWith(const std::string& text) const {
        std::vector<std::string> out;
        for (const std::string& line : app.m_log)
            if (line.find(text) != std::string::npos) out.push_back(line);
        return out;
    }

    std::vector<std::string> m_messages;
    std::map<std::string, int> m_answers;
    std::vector<int> m_transfers;

private:
    int m_library = 0;

protected:
    void BoardsLoaded(bool on) { theScoreboardLibrary.m_hLibrary = on ? &m_library : nullptr; }
    KOpener m_previousTransfer;
    bool m_bTransferReplaced = false;
};
