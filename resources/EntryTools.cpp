// Templates of the entry tools: the mark and wind keypad, the distance
// picker and the reset dialog of the athlete clock.
#include "resources/EntryToolsIds.h"
#include "resources/Templates.h"

namespace {

// Registers three dialogs in one call during static initialisation: a keypad laid out on a grid by
// Key(), a distance picker and a list of reset times. Several controls share a place, with one of
// them hidden at the start, so the code that runs a dialog can swap them without moving anything.
// The last list of the call links captions and controls to string keys; the keypad has a row for
// its caption only, so its key labels stay as written here.
constexpr int kIdOk = 1;
// In the reset dialog these two ids belong to the Yes and No buttons, so there kIdOk means that
// the reset was confirmed.
constexpr int kIdCancel = 2;

// The keypad's columns and rows.
constexpr int kCol[4] = {53, 98, 143, 188};
// Rows are 35 apart and columns 45, so keys of 32 by 32 leave gaps of 3 and 13. The last row ends
// at 225 + 32 = 257, inside the dialog's height of 264; a further row would not fit.
constexpr int kRow[6] = {50, 85, 120, 155, 190, 225};

// Builds one keypad button from its cell. The row comes before the column, and neither is checked:
// row must be 0 to 5 and col 0 to 3. A key over two cells needs the gap added to its size: Enter
// is 67 high (35 + 32) and fills rows 3 and 4, while 0 is 77 wide (45 + 32) and fills columns 0
// and 1. No other key may be put in the cells they cover.
KControlTemplate Key(int id, const char16_t* label, int row, int col, int icon, unsigned style = 0, int cx = 32,
                     int cy = 32) {
    // KS_TABSTOP is added here, so callers pass only the extra styles, such as KS_HIDDEN or
    // KS_DEFAULT.
    return {KCtlKind::IconButton, id, label, kCol[col], kRow[row], cx, cy, KS_TABSTOP | style, icon};
}

const bool registered = [] {
    // No-mark and no-wind share row 0, column 1, and the quarter and millimetre buttons share 158,
    // 7; in both pairs the second starts hidden, and showing both would stack them. Minus and plus
    // start hidden in cells of their own. In the reset dialog KS_GROUP on the first radio and on
    // Yes encloses the five choices as one group. Their ids do not follow the order on screen (5
    // minutes is 1547, 2 minutes 1548), so a choice must be matched by id and not by its distance
    // from the first.
    KTemplates::Register(KTemplateTables{
        {
            {IDD_DATA_ENTRY, u"Horizontal Data Entry", 275, 264, KDS_CAPTION,
             {
                 {KCtlKind::Static, IDC_ENTRY_PROMPT, u"", 4, 2, 260, 12, KS_CENTER | KS_NOPREFIX},
                 {KCtlKind::Static, IDC_ENTRY_DISPLAY, u"_", 25, 19, 222, 29, KS_CENTER | KS_NOPREFIX | KS_SUNKEN},
                 Key(IDC_KEY_FEET, u"'", 0, 0, IDI_KEY_FEET, KS_GROUP),
                 Key(IDC_KEY_NO_MARK, u"NM", 0, 1, IDI_KEY_NO_MARK),
                 Key(IDC_KEY_NO_WIND, u"NW", 0, 1, IDI_KEY_NO_WIND, KS_HIDDEN),
                 Key(IDC_KEY_BACK, u"Back", 0, 3, IDI_KEY_BACK),
                 Key(IDC_KEY_7, u"7", 1, 0, IDI_KEY_7),
                 Key(IDC_KEY_8, u"8", 1, 1, IDI_KEY_8),
                 Key(IDC_KEY_9, u"9", 1, 2, IDI_KEY_9),
                 Key(IDC_KEY_MINUS, u"-", 1, 3, IDI_KEY_MINUS, KS_HIDDEN),
                 Key(IDC_KEY_4, u"4", 2, 0, IDI_KEY_4),
                 Key(IDC_KEY_5, u"5", 2, 1, IDI_KEY_5),
                 Key(IDC_KEY_6, u"6", 2, 2, IDI_KEY_6),
                 Key(IDC_KEY_PLUS, u"+", 2, 3, IDI_KEY_PLUS, KS_HIDDEN),
                 Key(IDC_KEY_1, u"1", 3, 0, IDI_KEY_1),
                 Key(IDC_KEY_2, u"2", 3, 1, IDI_KEY_2),
                 Key(IDC_KEY_3, u"3", 3, 2, IDI_KEY_3),
                 Key(IDC_KEY_ENTER, u"Enter", 3, 3, IDI_KEY_ENTER, KS_DEFAULT, 32, 67),
                 Key(IDC_KEY_0, u"0", 4, 0, IDI_KEY_0, 0, 77, 32),
                 Key(IDC_KEY_POINT, u".", 4, 2, IDI_KEY_POINT),
                 Key(IDC_KEY_QUARTER, u".25", 5, 0, IDI_KEY_QUARTER),
                 Key(IDC_KEY_HALF, u".50", 5, 1, IDI_KEY_HALF),
                 Key(IDC_KEY_THREE_QUARTERS, u".75", 5, 2, IDI_KEY_THREE_QUARTERS),
             }},
            {IDD_DISTANCE_SELECTOR, u"", 275, 185, KDS_CAPTION,
             {
                 {KCtlKind::IconButton, IDC_DIST_WHOLE, u"0", 66, 7, 30, 30, KS_TABSTOP | KS_GROUP},
                 {KCtlKind::IconButton, IDC_DIST_SECOND, u"00", 115, 7, 30, 30, KS_TABSTOP},
                 {KCtlKind::IconButton, IDC_DIST_QUARTER, u"0", 158, 7, 30, 30, KS_TABSTOP},
                 {KCtlKind::IconButton, IDC_DIST_MILLIMETRE, u"0", 158, 7, 30, 30, KS_TABSTOP | KS_HIDDEN},
                 {KCtlKind::Spin, IDC_DIST_SPIN, nullptr, 199, 8, 18, 31},
                 {KCtlKind::Static, IDC_DIST_WHOLE_LABEL, u"", 63, 38, 36, 15, KS_CENTER | KS_NOPREFIX},
                 {KCtlKind::Static, IDC_DIST_SECOND_LABEL, u"", 111, 38, 36, 15, KS_CENTER | KS_NOPREFIX},
                 {KCtlKind::Static, IDC_DIST_MILLIMETRE_LABEL, u"", 156, 38, 36, 15,
                  KS_CENTER | KS_NOPREFIX | KS_HIDDEN},
                 {KCtlKind::Button, kIdOk, u"OK", 76, 165, 60, 15, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
                 {KCtlKind::Button, kIdCancel, u"Cancel", 140, 165, 60, 15, KS_TABSTOP},
             }},
            {IDD_RESET_ATHLETE_TIMER, u"Reset Athlete Timer", 311, 140, KDS_CAPTION,
             {
                 {KCtlKind::Static, IDC_RESET_PROMPT, u"", 10, 8, 291, 12, KS_NOPREFIX},
                 {KCtlKind::Radio, IDC_RESET_1_MINUTE, u"1 Minute", 30, 26, 150, 12, KS_GROUP | KS_TABSTOP},
                 {KCtlKind::Radio, IDC_RESET_90_SECONDS, u"1.5 Minutes", 30, 41, 150, 12},
                 {KCtlKind::Radio, IDC_RESET_2_MINUTES, u"2 Minutes", 30, 56, 150, 12},
                 {KCtlKind::Radio, IDC_RESET_3_MINUTES, u"3 Minutes", 30, 71, 150, 12},
                 {KCtlKind::Radio, IDC_RESET_5_MINUTES, u"5 Minutes", 30, 86, 150, 12},
                 {KCtlKind::Button, kIdOk, u"Yes", 90, 115, 60, 15, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
                 {KCtlKind::Button, kIdCancel, u"No", 160, 115, 60, 15, KS_TABSTOP},
             }},
        },
        {},
        {},
        {},
        {},
        {
            {IDD_DATA_ENTRY, 0, 0, {{KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\DataEntry\\Title"}}},
            {IDD_DISTANCE_SELECTOR,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\DistanceSelector\\Title"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"},
                 {KTextPlace::Control, kIdCancel, u"\\Strings\\General\\Cancel"},
             }},
            {IDD_RESET_ATHLETE_TIMER,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\ResetAthleteTimer\\Title"},
                 {KTextPlace::Control, IDC_RESET_PROMPT, u"\\Strings\\Info\\ResetAthleteTimer"},
                 {KTextPlace::Control, IDC_RESET_1_MINUTE, u"\\Strings\\Dialogs\\ResetAthleteTimer\\1Minute"},
                 {KTextPlace::Control, IDC_RESET_90_SECONDS,
                  u"\\Strings\\Dialogs\\ResetAthleteTimer\\1MinuteAndAHalf"},
                 {KTextPlace::Control, IDC_RESET_2_MINUTES, u"\\Strings\\Dialogs\\ResetAthleteTimer\\2Minutes"},
                 {KTextPlace::Control, IDC_RESET_3_MINUTES, u"\\Strings\\Dialogs\\ResetAthleteTimer\\3Minutes"},
                 {KTextPlace::Control, IDC_RESET_5_MINUTES, u"\\Strings\\Dialogs\\ResetAthleteTimer\\5Minutes"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\Yes"},
                 {KTextPlace::Control, kIdCancel, u"\\Strings\\General\\No"},
             }},
        },
    });
    return true;
}();

}  // namespace
