// The templates of the standings screen (with its menu, toolbar and
// accelerators), of the vertical event set-up dialog and of the jump-off
// set-up dialog, and their texts by key.
#include "resources/Pictures.h"
#include "resources/StandingsIds.h"
#include "resources/Templates.h"

namespace {

// All three dialogs have an OK button with this id. Being constexpr, the value is there before any
// dynamic initialisation, so the functions below can use it while the tables are being registered.
constexpr int kIdOk = 1;
// Used by the standings screen and the event set-up only; the jump-off dialog has no Cancel button
// and so no text row for one.
constexpr int kIdCancel = 2;

// Controls with a null text get their words from the texts table or from code at run time. The
// qualified label has a key row below, but the two legends have none. KS_GROUP on Flight starts
// the radio set that Event belongs to, so Event must stay after it. The title, the group box and
// both radios have no key rows either, so these tables give them no words but the ones written
// here.
KDialogTemplate StandingsDialog() {
    // The grid and the Cancel button both end at x 513 (7 + 506 and 463 + 50), a margin of 7 in
    // the width of 520. The size is the one laid out here, and KDS_RESIZABLE marks the window as
    // one that can be given another.
    return {IDD_STANDINGS,
            u"Standings",
            520,
            301,
            KDS_CAPTION | KDS_RESIZABLE,
            {
                {KCtlKind::Static, IDC_STANDINGS_COLUMN_LEGEND, nullptr, 313, 4, 200, 10, KS_RIGHT},
                {KCtlKind::Grid, IDC_STANDINGS_GRID, nullptr, 7, 16, 506, 230, KS_TABSTOP | KS_BORDER},
                {KCtlKind::Static, IDC_STANDINGS_PLACE_LEGEND, nullptr, 7, 252, 200, 10},
                {KCtlKind::Static, IDC_STANDINGS_QUALIFIED_LABEL, nullptr, 7, 270, 60, 10, KS_RIGHT},
                {KCtlKind::Edit, IDC_STANDINGS_QUALIFIED, nullptr, 71, 268, 30, 13, KS_BORDER | KS_READONLY | KS_CENTER},
                {KCtlKind::Group, IDC_STANDINGS_SHOW_GROUP, u"Show Flight/Event", 220, 252, 130, 38},
                {KCtlKind::Radio, IDC_STANDINGS_SHOW_FLIGHT, u"Flight", 230, 268, 50, 10, KS_GROUP | KS_TABSTOP},
                {KCtlKind::Radio, IDC_STANDINGS_SHOW_EVENT, u"Event", 288, 268, 50, 10},
                {KCtlKind::Button, kIdOk, u"OK", 403, 279, 50, 15, KS_DEFAULT | KS_TABSTOP},
                {KCtlKind::Button, kIdCancel, u"Cancel", 463, 279, 50, 15, KS_TABSTOP},
            }};
}

// KS_GROUP splits the radios into two sets by their order: Metric with English, then 3, 4, 5 and
// All. The mark on the check box after All closes the second set, so a new group size has to go
// before that check box. The start, end, interval and qualifying heights are buttons with a null
// text and no key row, so their values have to be written by the code that runs the dialog. Of the
// four group sizes only All has a key; the digits stay as they are.
KDialogTemplate SetupVerticalDialog() {
    // The bar height rows are 24 apart: buttons at y 21, 45 and 69, each 17 high, with the label 4
    // lower so that its 10 units sit in the middle. For the first row the middles are 29.5 and 30.
    // A further row should keep both offsets.
    return {IDD_SETUP_VERTICAL,
            u"Set Up Event",
            447,
            246,
            KDS_CAPTION,
            {
                {KCtlKind::Group, IDC_SETUP_MEASURE_GROUP, u"Measurement System", 7, 7, 130, 50},
                {KCtlKind::Radio, IDC_SETUP_METRIC, u"Metric", 17, 22, 110, 10, KS_GROUP | KS_TABSTOP},
                {KCtlKind::Radio, IDC_SETUP_ENGLISH, u"English", 17, 38, 110, 10},
                {KCtlKind::Group, IDC_SETUP_ALIVE_GROUP, u"Alive Groups", 7, 64, 130, 130},
                {KCtlKind::Radio, IDC_SETUP_GROUP_3, u"3", 17, 79, 50, 10, KS_GROUP | KS_TABSTOP},
                {KCtlKind::Radio, IDC_SETUP_GROUP_4, u"4", 17, 93, 50, 10},
                {KCtlKind::Radio, IDC_SETUP_GROUP_5, u"5", 17, 107, 50, 10},
                {KCtlKind::Radio, IDC_SETUP_GROUP_ALL, u"All", 17, 121, 50, 10},
                {KCtlKind::Check, IDC_SETUP_STOP_GROUPS, nullptr, 17, 139, 114, 40,
                 KS_GROUP | KS_TABSTOP | KS_MULTILINE},
                {KCtlKind::Group, IDC_SETUP_HEIGHTS_GROUP, u"Bar Heights", 145, 7, 295, 187},
                {KCtlKind::Static, IDC_SETUP_START_LABEL, nullptr, 152, 25, 80, 10, KS_RIGHT},
                {KCtlKind::Button, IDC_SETUP_START, nullptr, 238, 21, 76, 17, KS_TABSTOP},
                {KCtlKind::Static, IDC_SETUP_END_LABEL, nullptr, 152, 49, 80, 10, KS_RIGHT},
                {KCtlKind::Button, IDC_SETUP_END, nullptr, 238, 45, 76, 17, KS_TABSTOP},
                {KCtlKind::Static, IDC_SETUP_INTERVAL_LABEL, nullptr, 152, 73, 80, 10, KS_RIGHT},
                {KCtlKind::Button, IDC_SETUP_INTERVAL, nullptr, 238, 69, 76, 17, KS_TABSTOP},
                {KCtlKind::Button, IDC_SETUP_APPLY, u"Apply", 330, 21, 100, 17, KS_TABSTOP},
                {KCtlKind::Button, IDC_SETUP_VIEW, u"View", 330, 45, 100, 17, KS_TABSTOP},
                {KCtlKind::Check, IDC_SETUP_QUALIFYING, nullptr, 152, 118, 110, 10, KS_TABSTOP},
                {KCtlKind::Button, IDC_SETUP_QUALIFYING_HEIGHT, nullptr, 266, 114, 76, 17, KS_TABSTOP},
                {KCtlKind::Static, IDC_SETUP_QUALIFIERS_LABEL, nullptr, 152, 145, 110, 10, KS_RIGHT},
                {KCtlKind::Edit, IDC_SETUP_QUALIFIERS, nullptr, 266, 143, 40, 13,
                 KS_BORDER | KS_NUMBER | KS_TABSTOP},
                {KCtlKind::Button, kIdOk, u"OK", 330, 224, 50, 15, KS_DEFAULT | KS_TABSTOP},
                {KCtlKind::Button, kIdCancel, u"Cancel", 390, 224, 50, 15, KS_TABSTOP},
            }};
}

// The dialog follows the pattern of the event set-up: the starting height and the interval are
// buttons whose text is null and has no key row, and only their labels are worded by key. The
// header has no words here or in the texts table, so it too is left to run time.
KDialogTemplate SetupJumpOffDialog() {
    // The only button is centred: 113 on the left, 50 wide, and 276 - 163 = 113 on the right.
    // Adding a second one means placing both anew.
    return {IDD_SETUP_JUMP_OFF,
            u"Set up Jump-Off",
            276,
            185,
            KDS_CAPTION,
            {
                {KCtlKind::Static, IDC_JUMP_OFF_HEADER, nullptr, 10, 10, 256, 12},
                {KCtlKind::Static, IDC_JUMP_OFF_START_LABEL, nullptr, 10, 54, 100, 10, KS_RIGHT},
                {KCtlKind::Button, IDC_JUMP_OFF_START, nullptr, 116, 50, 90, 17, KS_TABSTOP},
                {KCtlKind::Static, IDC_JUMP_OFF_INTERVAL_LABEL, nullptr, 10, 88, 100, 10, KS_RIGHT},
                {KCtlKind::Button, IDC_JUMP_OFF_INTERVAL, nullptr, 116, 84, 90, 17, KS_TABSTOP},
                {KCtlKind::Button, kIdOk, u"OK", 113, 160, 50, 15, KS_DEFAULT | KS_TABSTOP},
            }};
}

// The lambda calls the three functions above while static objects are being set up. They need only
// constants and string literals, so they do not depend on the initialisation order of other files.
// The literals live as long as the program, so a pointer to one stays good after the temporary
// tables are gone.
const bool registered = [] {
    KTemplates::Register(KTemplateTables{
        {StandingsDialog(), SetupVerticalDialog(), SetupJumpOffDialog()},
        {
            {IDR_STANDINGS_MENU,
             {
                 {0, u"Standings",
                  {{ID_STANDINGS_CONVERT, u"Convert Marks", {}}, {0, nullptr, {}}, {ID_STANDINGS_CLOSE, u"Close", {}}}},
                 {0, u"Options", {{ID_STANDINGS_SETUP_JUMP_OFF, u"Set Up Jump-Off...", {}}}},
                 {0, u"Scoreboard",
                  {{ID_STANDINGS_SEND, u"Send standings to scoreboard", {}},
                   {ID_STANDINGS_MESSAGE, u"Scoreboard message...", {}},
                   {0, nullptr, {}},
                   {ID_STANDINGS_INITIALIZE, u"Initialize", {}},
                   {ID_STANDINGS_STOP, u"Stop", {}}}},
                 {0, u"View", {{ID_STANDINGS_VIEW_FLIGHT, u"Flight", {}}, {ID_STANDINGS_VIEW_EVENT, u"Event", {}}}},
             }},
        },
        {
            {IDR_STANDINGS_TOOLBAR,
             64,
             {{ID_STANDINGS_CLOSE, PIC_TOOL_STANDINGS_BACK},
              {0, 0},
              {ID_STANDINGS_CONVERT, PIC_TOOL_STANDINGS_CONVERT},
              {ID_STANDINGS_SEND, PIC_TOOL_STANDINGS_DISPLAY}}},
        },
        {
            {IDR_STANDINGS_ACCEL, {{KMOD_ALT, 'I', ID_STANDINGS_INITIALIZE}}},
        },
        {},
        {
            {IDD_STANDINGS,
             IDR_STANDINGS_MENU,
             IDR_STANDINGS_TOOLBAR,
             {
                 {KTextPlace::MenuPopup, 0, u"\\Strings\\MenuBar\\Standings\\Standings\\Title"},
                 {KTextPlace::MenuPopup, 1, u"\\Strings\\MenuBar\\Standings\\Options\\Title"},
                 {KTextPlace::MenuPopup, 2, u"\\Strings\\MenuBar\\Standings\\Scoreboard\\Title"},
                 {KTextPlace::MenuPopup, 3, u"\\Strings\\MenuBar\\Standings\\Scoreboard\\View"},
                 {KTextPlace::MenuItem, ID_STANDINGS_CONVERT, u"\\Strings\\MenuBar\\Standings\\Standings\\Convert"},
                 {KTextPlace::MenuItem, ID_STANDINGS_CLOSE, u"\\Strings\\MenuBar\\Standings\\Standings\\Close"},
                 {KTextPlace::MenuItem, ID_STANDINGS_SETUP_JUMP_OFF,
                  u"\\Strings\\MenuBar\\Standings\\Options\\SetupJumpOff"},
                 {KTextPlace::MenuItem, ID_STANDINGS_SEND, u"\\Strings\\MenuBar\\Standings\\Scoreboard\\SendStandings"},
                 {KTextPlace::MenuItem, ID_STANDINGS_MESSAGE, u"\\Strings\\MenuBar\\Standings\\Scoreboard\\Message"},
                 {KTextPlace::MenuItem, ID_STANDINGS_INITIALIZE,
                  u"\\Strings\\MenuBar\\Standings\\Scoreboard\\Initialize", u"\tAlt+I"},
                 {KTextPlace::MenuItem, ID_STANDINGS_STOP, u"\\Strings\\MenuBar\\Standings\\Scoreboard\\Stop"},
                 {KTextPlace::Tool, ID_STANDINGS_CLOSE, u"\\Strings\\ToolTips\\Standings\\Back"},
                 {KTextPlace::Tool, ID_STANDINGS_CONVERT, u"\\Strings\\ToolTips\\Standings\\ConvertMark"},
                 {KTextPlace::Tool, ID_STANDINGS_SEND, u"\\Strings\\ToolTips\\Standings\\Display"},
                 {KTextPlace::Label, IDC_STANDINGS_QUALIFIED_LABEL, u"\\Strings\\General\\Qualified"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"},
                 {KTextPlace::Control, kIdCancel, u"\\Strings\\General\\Cancel"},
             }},
            {IDD_SETUP_VERTICAL,
             0,
             0,
             {
                 {KTextPlace::Control, IDC_SETUP_MEASURE_GROUP, u"\\Strings\\Dialogs\\Setup\\Measure\\Title"},
                 {KTextPlace::Control, IDC_SETUP_METRIC, u"\\Strings\\Dialogs\\Setup\\Measure\\Metric"},
                 {KTextPlace::Control, IDC_SETUP_ENGLISH, u"\\Strings\\Dialogs\\Setup\\Measure\\English"},
                 {KTextPlace::Control, IDC_SETUP_GROUP_ALL, u"\\Strings\\Dialogs\\Setup\\Alive\\All"},
                 {KTextPlace::Label, IDC_SETUP_START_LABEL, u"\\Strings\\Dialogs\\Setup\\BarHeights\\Start"},
                 {KTextPlace::Label, IDC_SETUP_END_LABEL, u"\\Strings\\Dialogs\\Setup\\BarHeights\\End"},
                 {KTextPlace::Label, IDC_SETUP_INTERVAL_LABEL, u"\\Strings\\Dialogs\\Setup\\BarHeights\\Interval"},
                 {KTextPlace::Control, IDC_SETUP_APPLY, u"\\Strings\\Dialogs\\Setup\\BarHeights\\Apply"},
                 {KTextPlace::Control, IDC_SETUP_VIEW, u"\\Strings\\Dialogs\\Setup\\BarHeights\\View"},
                 {KTextPlace::Control, IDC_SETUP_QUALIFYING, u"\\Strings\\Dialogs\\Setup\\BarHeights\\QualifyingMark"},
                 {KTextPlace::Control, IDC_SETUP_QUALIFIERS_LABEL,
                  u"\\Strings\\Dialogs\\Setup\\BarHeights\\QualifyingAthletes"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\Dialogs\\General\\OK"},
                 {KTextPlace::Control, kIdCancel, u"\\Strings\\Dialogs\\General\\Cancel"},
             }},
            {IDD_SETUP_JUMP_OFF,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\Setup\\JumpOff\\Title"},
                 {KTextPlace::Label, IDC_JUMP_OFF_START_LABEL, u"\\Strings\\Dialogs\\Setup\\JumpOff\\Start"},
                 {KTextPlace::Label, IDC_JUMP_OFF_INTERVAL_LABEL, u"\\Strings\\Dialogs\\Setup\\JumpOff\\Interval"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"},
             }},
        },
    });
    // Each entry of the texts names a dialog, its menu and its toolbar; the set-up dialogs have
    // neither and pass 0. The event set-up takes its OK and Cancel from keys under
    // Dialogs\General, the other two dialogs from General, so rewording one branch leaves the
    // other as it was.
    return true;
}();

}  // namespace
