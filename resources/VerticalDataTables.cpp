// The vertical data-entry screen and its pass prompt: their dialog
// templates and the texts of their controls, menu and tools by key.
#include "resources/AthleteDataIds.h"
#include "resources/EntryToolsIds.h"
#include "resources/Pictures.h"
#include "resources/Templates.h"
#include "resources/VerticalDataIds.h"

namespace {


// Runs during static initialization and keeps the result of Register, so it is false when an id
// was already taken. WithAthleteDataTexts runs then too, and whatever it reads must be ready by
// that time; its result becomes the data screen's text list, which names items of the athlete data
// menu and toolbar. The prompt has neither, hence its zeros. The four mark buttons have a picture
// and no text, so their bindings go to tooltips. They stand 38 units apart (34, 72, 110, 148) and
// are 34 high, leaving gaps of 4, and their right edge is 213 + 80 = 293, 7 short of the width.
const bool registered = KTemplates::Register(KTemplateTables{
    {
        {IDD_VERTICAL_DATA, u"Vertical Data Entry", 300, 236, KDS_CAPTION,
         {
             {KCtlKind::Static, IDC_VERTICAL_ATHLETE, u"#", 7, 10, 196, 12, KS_NOPREFIX},
             {KCtlKind::IconButton, IDC_VERTICAL_CLOCK, u"0:00", 213, 4, 80, 24, KS_TABSTOP},
             {KCtlKind::Grid, IDC_VERTICAL_GRID, nullptr, 7, 32, 196, 197, KS_TABSTOP | KS_BORDER},
             {KCtlKind::IconButton, IDC_VERTICAL_MAKE, u"", 213, 34, 80, 34, KS_TABSTOP, PIC_BUTTON_MAKE},
             {KCtlKind::IconButton, IDC_VERTICAL_MISS, u"", 213, 72, 80, 34, KS_TABSTOP, PIC_BUTTON_FOUL},
             {KCtlKind::IconButton, IDC_VERTICAL_PASS, u"", 213, 110, 80, 34, KS_TABSTOP, PIC_BUTTON_PASS},
             {KCtlKind::IconButton, IDC_VERTICAL_CLEAR, u"", 213, 148, 80, 34, KS_TABSTOP, PIC_BUTTON_CLEAR},
             {KCtlKind::Button, IDC_VERTICAL_DEPTH, u"Depth", 213, 200, 80, 24, KS_TABSTOP},
         }},
        {IDD_VERTICAL_PASS_PROMPT, u"Tarsion", 220, 80, KDS_CAPTION,
         {
             {KCtlKind::Picture, IDC_PASS_PROMPT_ICON, nullptr, 8, 10, 21, 20, 0, PIC_QUESTION},
             {KCtlKind::Static, IDC_PASS_PROMPT_TEXT, u"", 36, 8, 176, 34, KS_CENTER},
             {KCtlKind::Button, IDC_PASS_ATTEMPT, u"Attempt", 46, 54, 60, 16, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
             {KCtlKind::Button, IDC_PASS_HEIGHT, u"Height", 114, 54, 60, 16, KS_TABSTOP},
         }},
    },
    {},
    {},
    {},
    {},
    {
        {IDD_VERTICAL_DATA,
         IDR_ATHLETE_DATA,
         IDR_ATHLETE_DATA_TOOLBAR,
         WithAthleteDataTexts({
             {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\VerticalData\\Title"},
             {KTextPlace::ToolTip, IDC_VERTICAL_MAKE, u"\\Strings\\ToolTips\\Marks\\Make"},
             {KTextPlace::ToolTip, IDC_VERTICAL_MISS, u"\\Strings\\ToolTips\\Marks\\Miss"},
             {KTextPlace::ToolTip, IDC_VERTICAL_PASS, u"\\Strings\\ToolTips\\Marks\\Pass"},
             {KTextPlace::ToolTip, IDC_VERTICAL_CLEAR, u"\\Strings\\ToolTips\\Marks\\Clear"},
         })},
        {IDD_VERTICAL_PASS_PROMPT,
         0,
         0,
         {
             {KTextPlace::Control, IDC_PASS_PROMPT_TEXT, u"\\Strings\\Prompts\\PassAttempt"},
             {KTextPlace::Control, IDC_PASS_ATTEMPT, u"\\Strings\\Buttons\\PassAttempt"},
             {KTextPlace::Control, IDC_PASS_HEIGHT, u"\\Strings\\Buttons\\PassHeight"},
         }},
    },
});

}  // namespace
