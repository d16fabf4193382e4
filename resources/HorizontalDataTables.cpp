// The horizontal data-entry screen's tables: its window with the attempts
// grid and the entry buttons, its menu, toolbar and accelerators, and the
// texts of its controls, menu and tools by key.
#include "resources/EntryToolsIds.h"
#include "resources/HorizontalDataIds.h"
#include "resources/Pictures.h"
#include "resources/Templates.h"

namespace {


// Registers the data-entry window during static initialisation and keeps the result of Register
// itself. The menu, toolbar and accelerator lists are empty because the screen uses shared ones:
// its text entry names IDR_ATHLETE_DATA and IDR_ATHLETE_DATA_TOOLBAR where a plain dialog has 0,
// and passes its own tooltip rows through WithAthleteDataTexts. That call also runs during static
// initialisation, so it must not need objects that another source file sets up at that stage. The
// laser and wind buttons share the place 362, 28 and both start hidden; at most one should be
// shown at a time, or they overlap.
const bool registered = KTemplates::Register(KTemplateTables{
    {
        {IDD_HORIZONTAL_DATA, u"", 407, 260, KDS_CAPTION,
         {
             {KCtlKind::Static, IDC_HDATA_INFO, u"", 9, 13, 257, 15},
             {KCtlKind::IconButton, IDC_HDATA_CLOCK, u"0:00", 267, 0, 41, 23, KS_TABSTOP},
             {KCtlKind::Grid, IDC_HDATA_GRID, nullptr, 9, 28, 300, 200, KS_BORDER | KS_TABSTOP},
             {KCtlKind::IconButton, IDC_HDATA_KEYPAD, u"", 319, 28, 40, 40, KS_TABSTOP, PIC_BUTTON_KEYPAD},
             {KCtlKind::IconButton, IDC_HDATA_LASER, u"", 362, 28, 40, 40, KS_TABSTOP | KS_HIDDEN, PIC_BUTTON_LASER},
             {KCtlKind::IconButton, IDC_HDATA_WIND, u"", 362, 28, 40, 40, KS_TABSTOP | KS_HIDDEN, PIC_BUTTON_WIND},
             {KCtlKind::IconButton, IDC_HDATA_FOUL, u"", 319, 71, 40, 40, KS_TABSTOP, PIC_BUTTON_FOUL},
             {KCtlKind::IconButton, IDC_HDATA_PASS, u"", 362, 71, 40, 40, KS_TABSTOP, PIC_BUTTON_PASS},
             {KCtlKind::IconButton, IDC_HDATA_CLEAR, u"", 340, 129, 40, 40, KS_TABSTOP, PIC_BUTTON_CLEAR},
             {KCtlKind::IconButton, IDC_HDATA_PHOTO, u"", 340, 172, 40, 40, KS_TABSTOP, PIC_BUTTON_PHOTO},
             {KCtlKind::Button, IDC_HDATA_BOARD, u"Jump Board", 9, 231, 139, 15, KS_TABSTOP},
         }},
    },
    {},
    {},
    {},
    {},
    {
        {IDD_HORIZONTAL_DATA,
         IDR_ATHLETE_DATA,
         IDR_ATHLETE_DATA_TOOLBAR,
         WithAthleteDataTexts({
             {KTextPlace::ToolTip, IDC_HDATA_KEYPAD, u"\\Strings\\ToolTips\\Marks\\Input"},
             {KTextPlace::ToolTip, IDC_HDATA_LASER, u"\\Strings\\ToolTips\\Marks\\Laser"},
             {KTextPlace::ToolTip, IDC_HDATA_WIND, u"\\Strings\\ToolTips\\Marks\\Wind"},
             {KTextPlace::ToolTip, IDC_HDATA_FOUL, u"\\Strings\\ToolTips\\Marks\\Foul"},
             {KTextPlace::ToolTip, IDC_HDATA_PASS, u"\\Strings\\ToolTips\\Marks\\Pass"},
             {KTextPlace::ToolTip, IDC_HDATA_CLEAR, u"\\Strings\\ToolTips\\Marks\\Clear"},
             {KTextPlace::ToolTip, IDC_HDATA_PHOTO, u"\\Strings\\ToolTips\\Marks\\Pimbrel"},
         })},
    },
});

}  // namespace
