/*
 * Plays the official's part on open data-entry, set-up and standings screens by sending clicks,
 * keys and spins through KUi. The screen's own handlers do the work, and the steps check grids and
 * button texts for the outcome. A control that opens a second window is clicked only after that
 * window's handler has been queued with KModal::Push. The entry steps finish by closing their
 * screen, so a caller needs one call per turn.
 */
#include "tests/meet/ScreenSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "foundation/Format.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/AthleteDataIds.h"
#include "resources/EntryToolsIds.h"
#include "resources/HorizontalDataIds.h"
#include "resources/StandingsIds.h"
#include "resources/VerticalDataIds.h"
#include "screens/HorizontalDataDlg.h"
#include "screens/VerticalDataDlg.h"

namespace steps {

// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise be private to this file.
const int HorizontalScreen = IDD_HORIZONTAL_DATA;
const int VerticalScreen = IDD_VERTICAL_DATA;
const int PassPrompt = IDD_VERTICAL_PASS_PROMPT;

namespace {

// The keypad's keys as the official presses them, then Enter.
void Keys(CDialog& keypad, const std::string& keys) {
    // The running state is tested before each key, since a key may end the keypad.
    for (char c : keys)
        if (keypad.IsModalRunning()) KUi::Char(keypad, char16_t(c));
    if (keypad.IsModalRunning()) KUi::Click(keypad, IDC_KEY_ENTER);
    // Still open after Enter means the text was not accepted; the keypad is closed here so that
    // the failure is reported and the test goes on.
    if (keypad.IsModalRunning()) {
        ADD_FAILURE() << "the keypad refused " << keys;
        KUi::CloseBox(keypad);
    }
}
void TypeAt(CDialog& d, int row, int col, const std::string& keys) {
    KUi::GridClick(d, IDC_HDATA_GRID, row, col);
    // The handler is queued before the click because the keypad opens inside it; keys is captured
    // by value.
    KModal::Push([keys](CDialog& k) { Keys(k, keys); });
    KUi::Click(d, IDC_HDATA_KEYPAD);
}

}  // namespace

// The cast is unchecked, so the screen must be a CHorizontalDataDlg. Attempt 0 sits on grid row 1,
// with the mark in column 1 and the wind in column 2.
void EnterHorizontal(CDialog& screen, int attempt, const std::string& what, bool wind, const std::string& bib) {
    auto& h = static_cast<CHorizontalDataDlg&>(screen);
    const int row = attempt + 1;
    EXPECT_EQ(h.m_grid.GetFocusCell(), CCellID(row, 1)) << "bib " << bib << " attempt " << attempt + 1;
    if (what == "X") {
        KUi::Click(screen, IDC_HDATA_FOUL);
    } else if (what == "-") {
        KUi::Click(screen, IDC_HDATA_PASS);
    } else {
        TypeAt(screen, row, 1, what);
        EXPECT_EQ(ToUtf8(h.m_grid.GetItemText(row, 1)), what) << "bib " << bib;
    }
    // A foul still takes a wind; only a pass goes without.
    if (wind && what != "-") TypeAt(screen, row, 2, "+1.2");
    if (screen.IsModalRunning()) KUi::Menu(screen, ID_CLOSE_DATA);
}

void EnterVertical(CDialog& screen, int height, int slot, char result, const std::string& bib) {
    auto& v = static_cast<CVerticalDataDlg&>(screen);
    const CCellRange sel = v.m_grid.GetSelectedRange();
    // Both indexes are one lower than the grid's: height 2, slot 1 expects row 3, column 2.
    EXPECT_TRUE(sel.IsValid() && sel.minRow == height + 1 && sel.minCol == slot + 1)
        << "bib " << bib << " opened on " << sel.minRow << "," << sel.minCol << " for " << height + 1 << ","
        << slot + 1;
    // Any result other than 'O' or 'X' presses Pass.
    KUi::Click(screen, result == 'O' ? IDC_VERTICAL_MAKE : result == 'X' ? IDC_VERTICAL_MISS : IDC_VERTICAL_PASS);
    if (screen.IsModalRunning()) KUi::Tool(screen, ID_CLOSE_DATA);
}

void PassTheHeight(CDialog& prompt) { KUi::Click(prompt, IDC_PASS_HEIGHT); }

const int VerticalSetup = IDD_SETUP_VERTICAL;
const int Standings = IDD_STANDINGS;

namespace {

// A plan's button: the picker opens on the value it starts from; the
// metres and the centimetres are spun from there to the value wanted.
void Pick(CDialog& setup, int button, int hundredths) {
    KModal::Push([hundredths](CDialog& picker) {
        EXPECT_EQ(picker.GetTemplateId(), IDD_DISTANCE_SELECTOR);
        auto part = [&picker](int id) {
            // A part the picker does not show counts as 0.
            return KUi::Visible(picker, id) ? std::atoi(ToUtf8(KUi::Text(picker, id)).c_str()) : 0;
        };
        const int metres = part(IDC_DIST_WHOLE), centimetres = part(IDC_DIST_SECOND);
        // Clicking a part first directs the spin to it. For 195 from 1.80, metres stay at 1 and
        // centimetres spin by 95 - 80 = 15.
        if (hundredths / 100 != metres) {
            KUi::Click(picker, IDC_DIST_WHOLE);
            KUi::Spin(picker, IDC_DIST_SPIN, hundredths / 100 - metres);
        }
        if (hundredths % 100 != centimetres) {
            KUi::Click(picker, IDC_DIST_SECOND);
            KUi::Spin(picker, IDC_DIST_SPIN, hundredths % 100 - centimetres);
        }
        KUi::Click(picker, IDOK);
    });
    KUi::Click(setup, button);
    EXPECT_EQ(ToUtf8(KUi::Text(setup, button)), ToUtf8(Format(u"%d.%02d", hundredths / 100, hundredths % 100)))
        << "the plan's button " << button;
}

}  // namespace

// With 180, 195 and 5 the plan has four heights, 1.80 to 1.95.
void SetUpVertical(CDialog& setup, int start, int end, int interval) {
    Pick(setup, IDC_SETUP_START, start);
    Pick(setup, IDC_SETUP_END, end);
    Pick(setup, IDC_SETUP_INTERVAL, interval);
    EXPECT_TRUE(KUi::Click(setup, IDC_SETUP_APPLY));
    EXPECT_TRUE(KUi::Click(setup, IDC_SETUP_GROUP_3));
    EXPECT_TRUE(KUi::Click(setup, IDOK));
}

void SendStandings(CDialog& standings) {
    EXPECT_TRUE(KUi::Tool(standings, ID_STANDINGS_SEND));
    EXPECT_TRUE(KUi::Tool(standings, ID_STANDINGS_CLOSE));
}

void ChooseJumpOff(CDialog& standings, const std::string& first, const std::string& second) {
    EXPECT_TRUE(KUi::Menu(standings, ID_STANDINGS_SETUP_JUMP_OFF));
    CGridCtrl& grid = standings.Grid(IDC_STANDINGS_GRID);
    for (const std::string& name : {first, second}) {
        int row = -1;
        // Row 0 is skipped, and the last row containing the text wins, so each text should fit one
        // athlete only.
        for (int r = 1; r < grid.GetRowCount(); ++r)
            if (ToUtf8(grid.GetItemText(r, 2)).find(name) != std::string::npos) row = r;
        EXPECT_GT(row, 0) << name << " is not in the standings";
        if (row > 0) KUi::GridClick(standings, IDC_STANDINGS_GRID, row, 2);
    }
    EXPECT_TRUE(KUi::Click(standings, IDOK));
}

}  // namespace steps
