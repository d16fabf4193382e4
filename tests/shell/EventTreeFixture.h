// The program on the headless window layer with its main window, as the
// event tree tests use it: the meet of the application's document, the
// tree read back as indented lines, the commands' enables by name, message
// boxes recorded by key and answered as the test says, and the other
// windows answered in turn by the test's responders.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/Registry.h"
#include "foundation/Seam.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/EventTreeIds.h"
#include "shell/MainFrame.h"
#include "shell/MessageBoxDlg.h"
#include "shell/Openers.h"
#include "shell/TarsionApp.h"
#include "shell/TarsionView.h"
#include "tests/support/Meet.h"
#include "tests/support/TempHome.h"

class EventTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        KModal::Clear();
        KSeams::ClearStandInCalls();
        m_previousList = KOpeners::Replace(KWindow::AthleteList, nullptr);
        m_previousCheckIn = KOpeners::Replace(KWindow::CheckInRound, nullptr);
    }
    void TearDown() override {
        KOpeners::Replace(KWindow::AthleteList, m_previousList);
        KOpeners::Replace(KWindow::CheckInRound, m_previousCheckIn);
        if (theApp.m_bInitialized || theApp.m_pMainWnd) theApp.ExitInstance();
        EXPECT_TRUE(windows.empty()) << "a window the test expected did not open";
        KModal::Clear();
    }

    // Starts the program; every window that opens is answered from then on.
    void Start(const std::vector<CString>& args = {}) {
        ASSERT_TRUE(theApp.InitInstance(args));
        KModal::SetFallback([this](CDialog& d) { Answer(d); });
    }

    CTarsionDoc& Doc() { return *theApp.m_pDocument; }
    CMainFrame& Frame() { return *theApp.m_pMainWnd; }
    CTarsionView& View() { return *Frame().GetTreeView(); }
    // The meet was changed by the test: the tree shows it again.
    void Refresh() { Frame().UpdateViews(); }

    // Message boxes: their key (or text) goes to boxes, their text to
    // boxTexts; the answer is answers[key] (IDOK, the first button, when
    // not named; IDNO the second).
    void Answer(CDialog& d) {
        if (auto* box = dynamic_cast<CMessageBoxDlg*>(&d)) {
            const std::string key = ToUtf8(box->m_strKey.empty() ? box->m_strText : box->m_strKey);
            boxes.push_back(key);
            boxTexts.push_back(ToUtf8(box->m_strText));
            auto it = answers.find(key);
            const int answer = it == answers.end() ? IDOK : it->second;
            KUi::Click(d, answer == IDOK || answer == IDYES ? IDOK : IDCANCEL);
            return;
        }
        if (windows.empty()) {
            ADD_FAILURE() << "an unexpected window opened: " << d.GetTemplateId();
            d.EndDialog(IDCANCEL);
            return;
        }
        auto responder = std::move(windows.front());
        windows.pop_front();
        responder(d);
        if (d.IsModalRunning()) {
            ADD_FAILURE() << "the responder left window " << d.GetTemplateId() << " open";
            d.EndDialog(IDCANCEL);
        }
    }
    // The next window that is not a message box is answered by asUser.
    void Then(std::function<void(CDialog&)> asUser) { windows.push_back(std::move(asUser)); }

    // The tree as lines, two blanks of indent a level; with data, each
    // node's item data after its text ("Flight 2=1").
    std::vector<std::string> Tree(bool data = false) {
        std::vector<std::string> lines;
        CDialog& v = View();
        std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM first, int depth) {
            for (HTREEITEM h = first; h; h = v.TreeGetNextSiblingItem(IDC_EVENT_TREE, h)) {
                std::string line = std::string(size_t(2 * depth), ' ') + ToUtf8(v.TreeGetItemText(IDC_EVENT_TREE, h));
                if (data) line += "=" + std::to_string(v.TreeGetItemData(IDC_EVENT_TREE, h));
                lines.push_back(line);
                walk(v.TreeGetChildItem(IDC_EVENT_TREE, h), depth + 1);
            }
        };
        walk(v.TreeGetRootItem(IDC_EVENT_TREE), 0);
        return lines;
    }
    std::vector<std::string> TreeData() { return Tree(true); }

    // The commands whose enable follows the tree, by name, as the menu has them now.
    std::string Enables() {
        static const std::pair<int, const char*> commands[] = {
            {ID_ADD_EVENT, "AddEvent"},         {ID_ADD_ROUND, "AddRound"},
            {ID_ADD_FLIGHT, "AddFlight"},       {ID_SEND_ROUND, "SendRound"},
            {ID_GET_RESULT, "GetResult"},       {ID_CHECKIN_ROUND, "CheckIn"},
            {ID_DELETE_SELECTED_EVENT, "DeleteSelected"}, {ID_PREFERENCES, "Preferences"},
        };
        std::string on;
        for (const auto& [id, name] : commands) {
            if (!Frame().UpdateCommand(id)) continue;
            if (!on.empty()) on += ' ';
            on += name;
        }
        return on;
    }

    // The user clicks a node (the tree reports the click, then selects it)
    // and what the selection put off runs.
    bool Pick(int event, int round = -1, int flight = -1) {
        const HTREEITEM h = View().FindNode(event, round, flight);
        if (!h || !KUi::TreeClickItem(View(), IDC_EVENT_TREE, h)) return false;
        KUi::Pump();
        return true;
    }
    // A click on the item that is already selected.
    void ClickAgain() {
        KUi::TreeClickItem(View(), IDC_EVENT_TREE, View().TreeGetSelectedItem(IDC_EVENT_TREE));
        KUi::Pump();
    }
    std::string Selected() {
        const HTREEITEM h = View().TreeGetSelectedItem(IDC_EVENT_TREE);
        return h ? ToUtf8(View().TreeGetItemText(IDC_EVENT_TREE, h)) : std::string();
    }

    bool Menu(int id) { return KUi::Menu(Frame(), id); }

    TempHome home{TempHome::ProgramHome};
    std::vector<std::string> boxes;
    std::vector<std::string> boxTexts;
    std::map<std::string, int> answers;
    std::deque<std::function<void(CDialog&)>> windows;

private:
    KOpener m_previousList;
    KOpener m_previousCheckIn;
};

using Lines = std::vector<std::string>;

// A horizontal flight set up for a final of `toFinal` after three attempts,
// shared by the round's flights.
inline void SetUpFinal(CTSFlight& f, int toFinal) {
    f.m_horizontal.m_nQualifyAttempts = 3;
    f.m_horizontal.m_nAthletesToFinal = uint32_t(toFinal);
    f.m_horizontal.m_nFinalAttempts = 3;
    f.m_horizontal.m_bSharedSetup = 1;
}
