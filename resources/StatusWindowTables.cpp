// The templates of the bar heights window, the athlete status dialog and the
// suspension dialog, and their texts by key.
#include "resources/Pictures.h"
#include "resources/StatusWindowIds.h"
#include "resources/Templates.h"

namespace {

// In the suspension dialog this id belongs to the button worded Yes, so code that checks for OK
// there is checking for Yes.
constexpr int kIdOk = 1;
// Likewise the id of No in the suspension dialog.
constexpr int kIdCancel = 2;

// One button of the status dialog with its label to the right of it.
void StatusButton(std::vector<KControlTemplate>& controls, int button, int label, int icon, int x, int y,
                  unsigned style = 0) {
    // Only the button takes KS_TABSTOP, so the keyboard focus goes to it and not to its label. The
    // extra style is added to both controls.
    controls.push_back({KCtlKind::IconButton, button, nullptr, x, y, 34, 30, KS_TABSTOP | style, icon});
    // The label starts 4 units after the 34 wide button. For the left column, x 10, it spans 48 to
    // 132 and stays clear of the right column at 138; there it spans 176 to 260, level with the
    // name field. A wider label would break one of these limits.
    controls.push_back({KCtlKind::Static, label, nullptr, x + 38, y + 6, 84, 20, style});
}

// Built step by step, not as one braced list, so that each button and its label come from a single
// call.
KDialogTemplate StatusDialog() {
    KDialogTemplate dialog{IDD_ATHLETE_STATUS, u"Set Athlete Status", 270, 182, KDS_CAPTION, {}};
    // The reference is to the vector itself, so it stays good when push_back moves the elements; a
    // reference to an element would not.
    std::vector<KControlTemplate>& c = dialog.controls;
    c.push_back({KCtlKind::Edit, IDC_STATUS_NAME, nullptr, 10, 8, 250, 13, KS_BORDER | KS_READONLY | KS_CENTER});
    // Rows are 38 apart, at y 30, 68 and 106, which leaves 8 units between buttons 30 high. The
    // picture given here is the one the button starts with.
    StatusButton(c, IDC_STATUS_CHECK_IN, IDC_STATUS_CHECK_IN_LABEL, PIC_STATUS_NO_SHOW, 10, 30);
    StatusButton(c, IDC_STATUS_SUSPEND, IDC_STATUS_SUSPEND_LABEL, PIC_STATUS_SUSPEND, 10, 68);
    StatusButton(c, IDC_STATUS_SET_UP, IDC_STATUS_SET_UP_LABEL, PIC_STATUS_SET_UP, 10, 106);
    // The opening height (vertical events) and the take-off board (jumps)
    // share one place.
    StatusButton(c, IDC_STATUS_OPENING_HEIGHT, IDC_STATUS_OPENING_HEIGHT_LABEL, PIC_STATUS_OPENING_HEIGHT, 138, 30);
    // Neither pair is passed KS_HIDDEN, so showing just one is left to the code that runs the
    // dialog, which has to hide the button and the label of the other.
    StatusButton(c, IDC_STATUS_JUMP_BOARD, IDC_STATUS_JUMP_BOARD_LABEL, PIC_STATUS_BOARD, 138, 30);
    StatusButton(c, IDC_STATUS_RETIRE, IDC_STATUS_RETIRE_LABEL, PIC_STATUS_RETIRE, 138, 68);
    // KS_HIDDEN reaches the label as well, so both controls must be shown to offer this choice.
    StatusButton(c, IDC_STATUS_DISQUALIFY, IDC_STATUS_DISQUALIFY_LABEL, PIC_STATUS_DISQUALIFY, 138, 106, KS_HIDDEN);
    c.push_back({KCtlKind::Button, kIdOk, u"OK", 152, 158, 50, 15, KS_DEFAULT | KS_TABSTOP});
    c.push_back({KCtlKind::Button, kIdCancel, u"Cancel", 210, 158, 50, 15, KS_TABSTOP});
    return dialog;
}

// StatusDialog is called from this initialiser and uses nothing but constants, so it needs no
// other static object to be ready.
const bool registered = [] {
    // The bar buttons are placed in the order add, modify, delete, 36 units apart, which is not
    // the order of their ids. They have pictures and no text rows. In the suspension dialog the
    // name and the elapsed time are read-only edits without words here, to be filled at run time.
    // Yes and No leave 61 units on either side: 129 + 50 = 179, and 240 - 179 = 61.
    KTemplates::Register(KTemplateTables{
        {
            {IDD_VIEW_BAR_HEIGHTS, u"Bar Heights", 172, 190, KDS_CAPTION,
             {
                 {KCtlKind::ListBox, IDC_BAR_HEIGHTS, nullptr, 10, 10, 100, 150,
                  KS_NOTIFY | KS_VSCROLL | KS_BORDER | KS_TABSTOP},
                 {KCtlKind::IconButton, IDC_BAR_ADD, nullptr, 122, 10, 40, 30, KS_TABSTOP, PIC_BAR_ADD},
                 {KCtlKind::IconButton, IDC_BAR_MODIFY, nullptr, 122, 46, 40, 30, KS_TABSTOP, PIC_BAR_MODIFY},
                 {KCtlKind::IconButton, IDC_BAR_DELETE, nullptr, 122, 82, 40, 30, KS_TABSTOP, PIC_BAR_DELETE},
                 {KCtlKind::Button, kIdOk, u"OK", 10, 168, 48, 15, KS_DEFAULT | KS_TABSTOP},
                 {KCtlKind::Button, kIdCancel, u"Cancel", 62, 168, 48, 15, KS_TABSTOP},
             }},
            StatusDialog(),
            {IDD_ATHLETE_SUSPEND, u"Suspend Athlete", 240, 100, KDS_CAPTION,
             {
                 {KCtlKind::Edit, IDC_SUSPEND_NAME, nullptr, 10, 8, 220, 13, KS_BORDER | KS_READONLY | KS_CENTER},
                 {KCtlKind::Static, IDC_SUSPEND_TIME_LABEL, nullptr, 10, 32, 160, 10},
                 {KCtlKind::Edit, IDC_SUSPEND_ELAPSED, nullptr, 174, 30, 56, 13,
                  KS_BORDER | KS_READONLY | KS_CENTER},
                 {KCtlKind::Static, IDC_SUSPEND_CONTINUE, nullptr, 10, 54, 220, 10, KS_CENTER},
                 {KCtlKind::Button, kIdOk, u"Yes", 61, 76, 50, 15, KS_DEFAULT | KS_TABSTOP},
                 {KCtlKind::Button, kIdCancel, u"No", 129, 76, 50, 15, KS_TABSTOP},
             }},
        },
        {},
        {},
        {},
        {},
        {
            {IDD_VIEW_BAR_HEIGHTS,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\ViewBarHeights\\Title"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"},
                 {KTextPlace::Control, kIdCancel, u"\\Strings\\General\\Cancel"},
             }},
            {IDD_ATHLETE_STATUS,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\AthleteStatus\\Title"},
                 {KTextPlace::Control, IDC_STATUS_CHECK_IN_LABEL, u"\\Strings\\Dialogs\\AthleteStatus\\CheckInNoShow"},
                 {KTextPlace::Control, IDC_STATUS_SUSPEND_LABEL, u"\\Strings\\Dialogs\\AthleteStatus\\Suspend"},
                 {KTextPlace::Control, IDC_STATUS_SET_UP_LABEL, u"\\Strings\\Dialogs\\AthleteStatus\\SetAthleteUp"},
                 {KTextPlace::Control, IDC_STATUS_OPENING_HEIGHT_LABEL,
                  u"\\Strings\\Dialogs\\AthleteStatus\\SetOpeningHeight"},
                 {KTextPlace::Control, IDC_STATUS_JUMP_BOARD_LABEL,
                  u"\\Strings\\Dialogs\\AthleteStatus\\SelectJumpBoard"},
                 {KTextPlace::Control, IDC_STATUS_RETIRE_LABEL, u"\\Strings\\Dialogs\\AthleteStatus\\Retire"},
                 {KTextPlace::Control, IDC_STATUS_DISQUALIFY_LABEL, u"\\Strings\\Dialogs\\AthleteStatus\\Disqualify"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"},
                 {KTextPlace::Control, kIdCancel, u"\\Strings\\General\\Cancel"},
             }},
            {IDD_ATHLETE_SUSPEND,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\AthleteSuspend\\Title"},
                 {KTextPlace::Label, IDC_SUSPEND_TIME_LABEL, u"\\Strings\\Dialogs\\AthleteSuspend\\SuspendTimeHelp"},
                 {KTextPlace::Control, IDC_SUSPEND_CONTINUE,
                  u"\\Strings\\Dialogs\\AthleteSuspend\\SuspendTimeContinue"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\Yes"},
                 {KTextPlace::Control, kIdCancel, u"\\Strings\\General\\No"},
             }},
        },
    });
    // The texts of the status dialog are tied to the label ids, not to the icon buttons, so a new
    // button needs a row for its label.
    return true;
}();

}  // namespace
