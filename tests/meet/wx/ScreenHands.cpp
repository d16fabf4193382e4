/*
 * Drives a modal data-entry screen and its keypad with real clicks and key presses, checking with
 * gtest what the windows show on the way. EnterOnScreen checks the focused athlete and cell,
 * enters a foul, a pass or a number, and closes the screen by keyboard. A number goes through
 * OnKeypad, which is queued as a modal handler before the click that opens the keypad. Both
 * functions register their window in one shared list, and EndAllOpen walks that list to end
 * whatever is still running.
 */
#include "tests/meet/wx/ScreenHands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "foundation/Format.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "platform/WxTestDriver.h"
#include "resources/AthleteDataIds.h"
#include "resources/EntryToolsIds.h"
#include "resources/HorizontalDataIds.h"
#include "screens/HorizontalDataDlg.h"
#include "tests/support/WxWindowTest.h"

namespace hands {

const int HorizontalScreen = IDD_HORIZONTAL_DATA;
const int Keypad = IDD_DATA_ENTRY;

// The condition is tested before each slice and once after the last, so one that already holds
// costs no wait. Time is counted in slices of 20: with ms = 50 it tests at 0, 20, 40 and 60, then
// gives up.
bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int waited = 0; !done(); waited += 20) {
        if (waited >= ms) return false;
        KWx::ProcessEvents(20);
    }
    return true;
}

namespace {

// Holds plain pointers and owns nothing, so each Opened needs its Closed before the dialog is
// destroyed.
std::vector<CDialog*>& OpenWindows() {
    static std::vector<CDialog*> open;
    return open;
}

int KeyOf(char c) {
    static const int digits[10] = {IDC_KEY_0, IDC_KEY_1, IDC_KEY_2, IDC_KEY_3, IDC_KEY_4,
                                   IDC_KEY_5, IDC_KEY_6, IDC_KEY_7, IDC_KEY_8, IDC_KEY_9};
    if (c >= '0' && c <= '9') return digits[c - '0'];
    if (c == '.') return IDC_KEY_POINT;
    ADD_FAILURE() << "no keypad key for " << c;
    return 0;
}

bool ClickMiddle(CDialog& dlg, int id) {
    EXPECT_TRUE(KWx::IsControlEnabled(dlg, id)) << "control " << id << " of window " << dlg.GetTemplateId();
    return KWx::RealClick(dlg, id, KWx::ControlMiddle(dlg, id));
}

// The keypad as the official uses it: the keys, a look at its display, Enter.
void OnKeypad(CDialog& keypad, const Entry& e) {
    Opened(keypad);
    EXPECT_EQ(keypad.GetTemplateId(), Keypad);
    for (char c : e.what) {
        // A keypad that closes early ends the typing, so the remaining keys do not land on another
        // window.
        if (!keypad.IsModalRunning()) break;
        // The cast matters because isdigit is undefined for a negative char.
        if (e.typed && std::isdigit(static_cast<unsigned char>(c))) {
            EXPECT_TRUE(KWx::RealKey(keypad, c));
        } else {
            EXPECT_TRUE(ClickMiddle(keypad, KeyOf(c)));
        }
    }
    KWx::ProcessEvents(50);
    EXPECT_EQ(KWx::ControlLabel(keypad, IDC_ENTRY_DISPLAY), e.what) << "the keypad's display";
    if (!e.keypadShot.empty()) {
        EXPECT_TRUE(KWx::SavePng(keypad, ShotPath(e.keypadShot)));
    }
    // Enter: pressed on the keyboard after typing, clicked after clicking.
    if (e.typed) {
        EXPECT_TRUE(KWx::RealKey(keypad, VK_RETURN));
    } else {
        EXPECT_TRUE(ClickMiddle(keypad, IDC_KEY_ENTER));
    }
    if (!WaitFor([&] { return !keypad.IsModalRunning(); }, 3000)) {
        ADD_FAILURE() << "the keypad did not close on Enter";
        keypad.EndDialog(IDCANCEL);
    }
    Closed(keypad);
}

}  // namespace

void Opened(CDialog& dlg) { OpenWindows().push_back(&dlg); }

void Closed(CDialog& dlg) {
    auto& open = OpenWindows();
    open.erase(std::remove(open.begin(), open.end(), &dlg), open.end());
}

void EndAllOpen() {
    auto& open = OpenWindows();
    // Innermost first, because an outer modal loop cannot return while one nested in it still
    // runs.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->IsModalRunning()) (*it)->EndDialog(-2);
    open.clear();
}

void EnterOnScreen(CDialog& screen, const Entry& e) {
    Opened(screen);
    auto& h = static_cast<CHorizontalDataDlg&>(screen);
    const std::string where = "athlete " + std::to_string(e.athlete + 1) + " attempt " + std::to_string(e.attempt + 1);
    EXPECT_EQ(screen.GetTemplateId(), HorizontalScreen) << where;
    EXPECT_EQ(h.m_nAthlete, e.athlete) << where;
    // Attempt 0 stands in grid row 1, and column 1 holds the mark.
    const int row = e.attempt + 1;
    EXPECT_EQ(h.m_grid.GetFocusCell(), CCellID(row, 1)) << where;
    if (e.what == "X") {
        EXPECT_TRUE(ClickMiddle(screen, IDC_HDATA_FOUL));
    } else if (e.what == "-") {
        EXPECT_TRUE(ClickMiddle(screen, IDC_HDATA_PASS));
    } else {
        bool keypadDone = false;
        // Queued before the click, since the click may itself run the keypad's modal loop. The
        // handler refers to locals of this call, so it must not stay queued after the return.
        KModal::Push([&](CDialog& keypad) {
            OnKeypad(keypad, e);
            keypadDone = true;
        });
        EXPECT_TRUE(ClickMiddle(screen, IDC_HDATA_KEYPAD));
        if (!WaitFor([&] { return keypadDone; }, 5000)) {
            ADD_FAILURE() << "the keypad did not open: " << where;
            KModal::Take();
        }
    }
    KWx::ProcessEvents(50);
    // The text is compared as written, so the entry must spell the mark just as the grid shows it.
    EXPECT_EQ(ToUtf8(h.m_grid.GetItemText(row, 1)), e.what) << where;
    if (!e.screenShot.empty()) {
        EXPECT_TRUE(KWx::SavePng(screen, ShotPath(e.screenShot)));
    }
    if (e.beforeNextUp) {
        e.beforeNextUp();
        EXPECT_TRUE(KWx::RealKey(screen, 'N', KMOD_ALT));
    } else {
        // Close, from the screen's first menu: F10 opens it, Up goes round
        // to its last item, Enter chooses it.
        EXPECT_TRUE(KWx::RealKey(screen, VK_F1 + 9));
        EXPECT_TRUE(KWx::RealKey(screen, VK_UP));
        EXPECT_TRUE(KWx::RealKey(screen, VK_RETURN));
    }
    if (!WaitFor([&] { return !screen.IsModalRunning(); }, 3000)) {
        ADD_FAILURE() << "the screen did not close by the keyboard: " << where;
        KUi::Menu(screen, ID_CLOSE_DATA);
    }
    Closed(screen);
}

}  // namespace hands
