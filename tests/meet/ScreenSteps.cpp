#include "tests/meet/ScreenSteps.h"

#include <gtest/gtest.h>

#include "foundation/Format.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/AthleteDataIds.h"
#include "resources/EntryToolsIds.h"
#include "resources/HorizontalDataIds.h"
#include "resources/VerticalDataIds.h"
#include "screens/HorizontalDataDlg.h"
#include "screens/VerticalDataDlg.h"

namespace steps {

const int HorizontalScreen = IDD_HORIZONTAL_DATA;
const int VerticalScreen = IDD_VERTICAL_DATA;
const int PassPrompt = IDD_VERTICAL_PASS_PROMPT;

namespace {

// The keypad's keys as the official presses them, then Enter.
void Keys(CDialog& keypad, const std::string& keys) {
    for (char c : keys)
        if (keypad.IsModalRunning()) KUi::Char(keypad, char16_t(c));
    if (keypad.IsModalRunning()) KUi::Click(keypad, IDC_KEY_ENTER);
    if (keypad.IsModalRunning()) {
        ADD_FAILURE() << "the keypad refused " << keys;
        KUi::CloseBox(keypad);
    }
}
void TypeAt(CDialog& d, int row, int col, const std::string& keys) {
    KUi::GridClick(d, IDC_HDATA_GRID, row, col);
    KModal::Push([keys](CDialog& k) { Keys(k, keys); });
    KUi::Click(d, IDC_HDATA_KEYPAD);
}

}  // namespace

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
    if (wind && what != "-") TypeAt(screen, row, 2, "+1.2");
    if (screen.IsModalRunning()) KUi::Menu(screen, ID_CLOSE_DATA);
}

void EnterVertical(CDialog& screen, int height, int slot, char result, const std::string& bib) {
    auto& v = static_cast<CVerticalDataDlg&>(screen);
    const CCellRange sel = v.m_grid.GetSelectedRange();
    EXPECT_TRUE(sel.IsValid() && sel.minRow == height + 1 && sel.minCol == slot + 1)
        << "bib " << bib << " opened on " << sel.minRow << "," << sel.minCol << " for " << height + 1 << ","
        << slot + 1;
    KUi::Click(screen, result == 'O' ? IDC_VERTICAL_MAKE : result == 'X' ? IDC_VERTICAL_MISS : IDC_VERTICAL_PASS);
    if (screen.IsModalRunning()) KUi::Tool(screen, ID_CLOSE_DATA);
}

void PassTheHeight(CDialog& prompt) { KUi::Click(prompt, IDC_PASS_HEIGHT); }

}  // namespace steps
