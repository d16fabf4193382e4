// The example screen's tables: its dialog template and the texts of its
// controls by key.
#include "resources/Templates.h"
#include "tests/screens/ExampleScreen.h"

namespace {

// The initializer calls Register while the program loads, before main, so nobody has to call it.
// The lists are matched by position, so the empty ones must stay to keep the texts in the last
// place. Controls carry no text of their own here; the last list gives each text's key by control
// id, and ApplyTexts puts them on the dialog.
const bool registered = KTemplates::Register(KTemplateTables{
    {
        {IDD_EXAMPLE_SCREEN, nullptr, 200, 150, KDS_CAPTION,
         {
             {KCtlKind::Static, IDC_EXAMPLE_LABEL, nullptr, 7, 7, 186, 10},
             {KCtlKind::ListBox, IDC_EXAMPLE_ATHLETES, nullptr, 7, 20, 186, 100, KS_BORDER | KS_VSCROLL | KS_TABSTOP},
             {KCtlKind::Button, IDC_EXAMPLE_FOUL, nullptr, 7, 128, 60, 15, KS_TABSTOP},
             {KCtlKind::Button, IDCANCEL, nullptr, 133, 128, 60, 15, KS_TABSTOP},
         }},
    },
    {},
    {},
    {},
    {},
    {
        {IDD_EXAMPLE_SCREEN,
         0,
         0,
         {
             {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\Athletes\\Title"},
             {KTextPlace::Label, IDC_EXAMPLE_LABEL, u"\\Strings\\Dialogs\\Athletes\\ShowAthletes"},
             {KTextPlace::Control, IDC_EXAMPLE_FOUL, u"\\Strings\\MarkTypes\\Foul"},
             {KTextPlace::ToolTip, IDC_EXAMPLE_FOUL, u"\\Strings\\ToolTips\\Marks\\Foul"},
             {KTextPlace::Control, IDCANCEL, u"\\Strings\\General\\Close"},
         }},
    },
});

}  // namespace
