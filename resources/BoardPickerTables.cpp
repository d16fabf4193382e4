// The template of the take-off board picker and its texts by key.
#include "resources/SmallWindowIds.h"
#include "resources/Templates.h"

namespace {

// Hands one window, a list box above an OK button, to the template store while static objects are
// being initialised. The table holds no rows for the list, only its place and style.
constexpr int kIdOk = 1;

const bool registered = [] {
    // The lists go by position: the four empty ones keep the texts in sixth place, after the
    // dialogs.
    KTemplates::Register(KTemplateTables{
        {
            {IDD_SELECT_JUMP_BOARD, u"Select Jump Board", 285, 185, KDS_CAPTION,
             {
                 {KCtlKind::ListBox, IDC_JUMP_BOARDS, nullptr, 30, 29, 224, 123,
                  KS_NOTIFY | KS_VSCROLL | KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Button, kIdOk, u"OK", 117, 166, 50, 15, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
             }},
        },
        {},
        {},
        {},
        {},
        {
            {IDD_SELECT_JUMP_BOARD,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\SelectJumpBoard\\Message"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"},
             }},
        },
    });
    return true;
}();

}  // namespace
