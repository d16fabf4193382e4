// The template of the horizontal event set-up and its texts by key.
#include "resources/LaserSetupIds.h"
#include "resources/Templates.h"

namespace {

// Registers one large dialog in three columns, with the measuring system and attempts on the left,
// the take-off boards in the middle and the laser on the right. A single call during static
// initialisation passes the layout and, in its last list, the string keys for the controls. The
// two lists are joined by control id alone, so a control that is renumbered or removed has to be
// changed in both. The template holds no event data: the number fields start empty and the grid
// and list have no rows.
constexpr int kIdOk = 1;
// OK and Cancel stand outside the three columns, on a row of their own at y = 230, below the
// groups that end at 221.
constexpr int kIdCancel = 2;

// The lambda runs when this source file's static objects are set up. The order between source
// files is not fixed by the language, so nothing here may rely on another file's tables being
// registered already.
const bool registered = [] {
    // The columns span 7 to 237, 245 to 485 and 492 to 732, and the dialog is 739 wide, so
    // widening one means moving those to its right. KS_GROUP on the metric radio and on the
    // qualifying-and-final radio starts two separate choices. The second choice ends with
    // IDC_SETUP_SIMPLE, several controls further on, so a control with KS_GROUP put between them
    // would split the pair. Fields of each choice are indented to x = 29 under its radio at 17.
    // The reorder note starts hidden in the gap between y = 119 and 145, which is kept free for
    // it.
    KTemplates::Register(KTemplateTables{
        {
            {IDD_SETUP_HORIZONTAL, u"Event Setup", 739, 251, KDS_CAPTION,
             {
                 {KCtlKind::Group, IDC_SETUP_SYSTEM_GROUP, u"Measurement System", 7, 7, 230, 32, 0},
                 {KCtlKind::Radio, IDC_SETUP_METRIC, u"Metric", 17, 21, 80, 10, KS_GROUP | KS_TABSTOP},
                 {KCtlKind::Radio, IDC_SETUP_ENGLISH, u"English", 110, 21, 80, 10, 0},

                 {KCtlKind::Group, IDC_SETUP_ATTEMPTS_GROUP, u"Attempts", 7, 45, 230, 176, 0},
                 {KCtlKind::Radio, IDC_SETUP_QUALIFY_FINAL, u"Qualifying and Final", 17, 58, 200, 10,
                  KS_GROUP | KS_TABSTOP},
                 {KCtlKind::Static, IDC_SETUP_QUALIFY_ATTEMPTS_LABEL, u"Qualifying Attempts:", 29, 74, 130, 9, 0},
                 {KCtlKind::Edit, IDC_SETUP_QUALIFY_ATTEMPTS, u"", 165, 72, 40, 13,
                  KS_BORDER | KS_NUMBER | KS_TABSTOP},
                 {KCtlKind::Static, IDC_SETUP_FINAL_ATHLETES_LABEL, u"Athletes to Final:", 29, 91, 130, 9, 0},
                 {KCtlKind::Edit, IDC_SETUP_FINAL_ATHLETES, u"", 165, 89, 40, 13, KS_BORDER | KS_NUMBER | KS_TABSTOP},
                 {KCtlKind::Static, IDC_SETUP_FINAL_ATTEMPTS_LABEL, u"Final Attempts:", 29, 108, 130, 9, 0},
                 {KCtlKind::Edit, IDC_SETUP_FINAL_ATTEMPTS, u"", 165, 106, 40, 13, KS_BORDER | KS_NUMBER | KS_TABSTOP},
                 {KCtlKind::Static, IDC_SETUP_REORDER_NOTE, u"", 29, 123, 200, 18, KS_HIDDEN},
                 {KCtlKind::Radio, IDC_SETUP_SIMPLE, u"Attempts", 17, 145, 100, 10, 0},
                 {KCtlKind::Static, IDC_SETUP_ATTEMPTS_LABEL, u"Attempts:", 29, 161, 130, 9, 0},
                 {KCtlKind::Edit, IDC_SETUP_ATTEMPTS, u"", 165, 159, 40, 13, KS_BORDER | KS_NUMBER | KS_TABSTOP},
                 {KCtlKind::Check, IDC_SETUP_QUALIFYING_MARK_CHECK, u"Use Qualifying Mark", 29, 180, 110, 10,
                  KS_TABSTOP},
                 {KCtlKind::Button, IDC_SETUP_QUALIFYING_MARK, u"", 150, 178, 70, 14, KS_TABSTOP},
                 {KCtlKind::Static, IDC_SETUP_QUALIFYING_ATHLETES_LABEL, u"Qualifying Athletes:", 29, 201, 130, 9, 0},
                 {KCtlKind::Edit, IDC_SETUP_QUALIFYING_ATHLETES, u"", 165, 199, 40, 13,
                  KS_BORDER | KS_NUMBER | KS_TABSTOP},

                 {KCtlKind::Group, IDC_SETUP_BOARDS_GROUP, u"Take-Off Boards", 245, 7, 240, 214, 0},
                 {KCtlKind::Grid, IDC_SETUP_BOARDS, nullptr, 253, 20, 224, 193, KS_BORDER | KS_TABSTOP},

                 {KCtlKind::Group, IDC_SETUP_LASER_GROUP, u"Ranjor", 492, 7, 240, 214, 0},
                 {KCtlKind::Static, IDC_SETUP_RADIUS_LABEL, u"Circle Radius:", 500, 21, 100, 9, 0},
                 {KCtlKind::ListBox, IDC_SETUP_THROWS, nullptr, 500, 33, 150, 66, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Button, IDC_SETUP_RADIUS, u"", 656, 33, 68, 14, KS_TABSTOP},
                 {KCtlKind::Button, IDC_SETUP_SET_CONTROLS, u"Set Controls...", 500, 107, 110, 14, KS_TABSTOP},
                 {KCtlKind::Button, IDC_SETUP_LASER_HELP, u"?", 616, 107, 30, 14, KS_TABSTOP},
                 {KCtlKind::Button, IDC_SETUP_TEST_MEASURE, u"Test Measure", 500, 127, 110, 14, KS_TABSTOP},
                 {KCtlKind::Edit, IDC_SETUP_TEST_RESULT, u"", 500, 147, 224, 13, KS_BORDER | KS_READONLY},

                 {KCtlKind::Button, kIdOk, u"OK", 613, 230, 55, 14, KS_DEFAULT | KS_TABSTOP},
                 {KCtlKind::Button, kIdCancel, u"Cancel", 677, 230, 55, 14, KS_TABSTOP},
             }},
        },
        {},
        {},
        {},
        {},
        {
            {IDD_SETUP_HORIZONTAL,
             0,
             0,
             {
                 {KTextPlace::Control, IDC_SETUP_SYSTEM_GROUP, u"\\Strings\\Dialogs\\Setup\\Measure\\Title"},
                 {KTextPlace::Control, IDC_SETUP_METRIC, u"\\Strings\\Dialogs\\Setup\\Measure\\Metric"},
                 {KTextPlace::Control, IDC_SETUP_ENGLISH, u"\\Strings\\Dialogs\\Setup\\Measure\\English"},
                 {KTextPlace::Control, IDC_SETUP_ATTEMPTS_GROUP, u"\\Strings\\Dialogs\\Setup\\Attempts\\Title"},
                 {KTextPlace::Label, IDC_SETUP_QUALIFY_ATTEMPTS_LABEL,
                  u"\\Strings\\Dialogs\\Setup\\Attempts\\QualifyAttempts"},
                 {KTextPlace::Label, IDC_SETUP_FINAL_ATHLETES_LABEL,
                  u"\\Strings\\Dialogs\\Setup\\Attempts\\FinalAthletes"},
                 {KTextPlace::Label, IDC_SETUP_FINAL_ATTEMPTS_LABEL,
                  u"\\Strings\\Dialogs\\Setup\\Attempts\\FinalAttempts"},
                 {KTextPlace::Control, IDC_SETUP_SIMPLE, u"\\Strings\\Dialogs\\Setup\\Attempts\\Attempts"},
                 {KTextPlace::Label, IDC_SETUP_ATTEMPTS_LABEL, u"\\Strings\\Dialogs\\Setup\\Attempts\\Attempts"},
                 {KTextPlace::Control, IDC_SETUP_QUALIFYING_MARK_CHECK,
                  u"\\Strings\\Dialogs\\Setup\\Attempts\\UseQualifyingMark"},
                 {KTextPlace::Label, IDC_SETUP_QUALIFYING_ATHLETES_LABEL,
                  u"\\Strings\\Dialogs\\Setup\\Attempts\\QualfyingAthletes"},
                 {KTextPlace::Control, IDC_SETUP_REORDER_NOTE, u"\\Strings\\Dialogs\\Setup\\Attempts\\ReorderNote"},
                 {KTextPlace::Control, IDC_SETUP_BOARDS_GROUP, u"\\Strings\\Dialogs\\Setup\\Boards\\Title"},
                 {KTextPlace::Control, IDC_SETUP_LASER_GROUP, u"\\Strings\\Dialogs\\Setup\\Ranjor\\Title"},
                 {KTextPlace::Label, IDC_SETUP_RADIUS_LABEL, u"\\Strings\\Dialogs\\Setup\\Ranjor\\CircleRadius"},
                 {KTextPlace::Control, IDC_SETUP_SET_CONTROLS, u"\\Strings\\Dialogs\\Setup\\Ranjor\\SetControls"},
                 {KTextPlace::Control, IDC_SETUP_TEST_MEASURE, u"\\Strings\\Dialogs\\Setup\\Ranjor\\TestMeasure"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\Dialogs\\General\\OK"},
                 {KTextPlace::Control, kIdCancel, u"\\Strings\\Dialogs\\General\\Cancel"},
             }},
        },
    });
    // The radio IDC_SETUP_SIMPLE and the label of its field share one string key, once as Control
    // and once as Label, so a change to that text shows in both places. The qualifying-mark and
    // radius buttons have an empty literal and no key, so these tables give them no text.
    // KS_NUMBER is a style of the field and sets no range; limits on the attempts and athletes
    // have to be checked where the fields are read.
    return true;
}();

}  // namespace
