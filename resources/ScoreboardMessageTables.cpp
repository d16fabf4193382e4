// Template of the scoreboard message window.
#include "resources/ScoreboardMessageIds.h"
#include "resources/Templates.h"

namespace {

// The id ties the OK button in the template to its row in the texts, so both must go on using this
// constant.
constexpr int kIdOk = 1;

// The lambda runs during static initialisation, which registers the template without a call by
// name from other code.
const bool registered = [] {
    // The six tables are told apart by position alone: dialogs come first and texts last, and the
    // empty braces hold the four places between.
    KTemplates::Register(KTemplateTables{
        {
            {IDD_SCOREBOARD_MESSAGE, u"Scoreboard Message", 275, 185, KDS_CAPTION,
             {
                 {KCtlKind::Static, IDC_MESSAGE_LABEL, u"Enter Scoreboard Message:", 7, 7, 261, 9, KS_NOPREFIX},
                 {KCtlKind::Edit, IDC_MESSAGE_TEXT, u"", 7, 19, 261, 138,
                  KS_BORDER | KS_TABSTOP | KS_MULTILINE | KS_VSCROLL | KS_HSCROLL},
                 {KCtlKind::Button, IDC_MESSAGE_SEND, u"Send", 152, 164, 55, 14, KS_TABSTOP},
                 {KCtlKind::Button, kIdOk, u"OK", 213, 164, 55, 14, KS_TABSTOP | KS_DEFAULT},
             }},
        },
        {},
        {},
        {},
        {},
        {
            {IDD_SCOREBOARD_MESSAGE,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\ScoreboardMessage\\Title"},
                 {KTextPlace::Label, IDC_MESSAGE_LABEL, u"\\Strings\\Dialogs\\ScoreboardMessage\\EnterMessage"},
                 {KTextPlace::Control, IDC_MESSAGE_SEND, u"\\Strings\\Dialogs\\ScoreboardMessage\\Send"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"},
             }},
        },
    });
    return true;
}();

}  // namespace
