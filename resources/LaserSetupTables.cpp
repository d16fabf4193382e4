// Templates of the laser's control-point set-up and of its picture help,
// with their texts by key.
#include "resources/LaserSetupIds.h"
#include "resources/Templates.h"

namespace {

// Registers two dialogs with KTemplates as plain data, the control-point window and the picture
// help, together with the text keys for their captions and controls. The registration is the
// initialiser of a constant, so it runs as part of setting up the program's globals. Layouts and
// text keys sit in separate lists that meet only through the dialog and control ids. An id changed
// in one list must therefore change in the other, which is why both use kIdOk for the OK button.
constexpr int kIdOk = 1;

// The lambda is called on the spot to initialise this constant, and that call is what performs the
// registration. The unnamed namespace lets other files use the same name without a clash at link
// time.
const bool registered = [] {
    // The braces fill KTemplateTables by position: layouts first, four empty lists, then texts.
    // Dropping one empty pair would move the texts into another member. Caption rows carry control
    // id 0, since they belong to the window. In the help window the three buttons run from x 151
    // to 273 + 55 = 328, leaving 151 on either side of the width 479, so a new width means new x
    // values for all three.
    KTemplates::Register(KTemplateTables{
        {
            {IDD_SETUP_RANJOR_CONTROLS, u"Set Ranjor Control(s)", 200, 175, KDS_CAPTION,
             {
                 {KCtlKind::Static, IDC_CONTROLS_TITLE, u"", 7, 7, 186, 9, KS_NOPREFIX},
                 {KCtlKind::ListBox, IDC_CONTROLS_BOARDS, nullptr, 7, 20, 186, 62, KS_BORDER | KS_VSCROLL | KS_TABSTOP},
                 {KCtlKind::IconButton, IDC_CONTROLS_NEAR, u"Near", 7, 87, 60, 16, KS_TABSTOP},
                 {KCtlKind::IconButton, IDC_CONTROLS_FAR, u"Far", 73, 87, 60, 16, KS_TABSTOP},
                 {KCtlKind::Static, IDC_CONTROLS_DISTANCE_LABEL, u"Laser to Board:", 7, 111, 100, 9, KS_NOPREFIX},
                 {KCtlKind::Edit, IDC_CONTROLS_DISTANCE, u"", 110, 109, 83, 13, KS_BORDER | KS_READONLY},
                 {KCtlKind::Static, IDC_CONTROLS_ANGLE_LABEL, u"Angle:", 7, 129, 100, 9, KS_NOPREFIX},
                 {KCtlKind::Edit, IDC_CONTROLS_ANGLE, u"", 110, 127, 83, 13, KS_BORDER | KS_READONLY},
                 {KCtlKind::Button, IDC_CONTROLS_SET, u"Set", 7, 150, 55, 14, KS_TABSTOP},
                 {KCtlKind::Button, IDC_CONTROLS_RESET, u"Reset", 68, 150, 55, 14, KS_TABSTOP},
                 {KCtlKind::Button, kIdOk, u"OK", 138, 150, 55, 14, KS_DEFAULT | KS_TABSTOP},
             }},
            {IDD_SETUP_RANJOR_HELP, u"Help", 479, 316, KDS_CAPTION | KDS_RESIZABLE,
             {
                 {KCtlKind::Picture, IDC_HELP_PICTURE, nullptr, 0, 0, 479, 292, 0},
                 {KCtlKind::Button, IDC_HELP_PREVIOUS, u"Previous", 151, 297, 55, 14, KS_TABSTOP},
                 {KCtlKind::Button, IDC_HELP_CLOSE, u"Close", 212, 297, 55, 14, KS_DEFAULT | KS_TABSTOP},
                 {KCtlKind::Button, IDC_HELP_NEXT, u"Next", 273, 297, 55, 14, KS_TABSTOP},
             }},
        },
        {},
        {},
        {},
        {},
        {
            {IDD_SETUP_RANJOR_CONTROLS,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\Setup\\Ranjor\\Controls\\Title"},
                 {KTextPlace::Control, IDC_CONTROLS_NEAR, u"\\Strings\\Dialogs\\Setup\\Ranjor\\Controls\\Near"},
                 {KTextPlace::Control, IDC_CONTROLS_FAR, u"\\Strings\\Dialogs\\Setup\\Ranjor\\Controls\\Far"},
                 {KTextPlace::Label, IDC_CONTROLS_ANGLE_LABEL, u"\\Strings\\Dialogs\\Setup\\Ranjor\\Controls\\Angle"},
                 {KTextPlace::Control, IDC_CONTROLS_SET, u"\\Strings\\Dialogs\\Setup\\Ranjor\\Controls\\Set"},
                 {KTextPlace::Control, IDC_CONTROLS_RESET, u"\\Strings\\Dialogs\\Setup\\Ranjor\\Controls\\Reset"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"},
             }},
            {IDD_SETUP_RANJOR_HELP,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\Setup\\Ranjor\\Help\\Title"},
                 {KTextPlace::Control, IDC_HELP_CLOSE, u"\\Strings\\General\\Close"},
                 {KTextPlace::Control, IDC_HELP_NEXT, u"\\Strings\\General\\Next"},
                 {KTextPlace::Control, IDC_HELP_PREVIOUS, u"\\Strings\\General\\Previous"},
             }},
        },
    });
    return true;
}();

}  // namespace
