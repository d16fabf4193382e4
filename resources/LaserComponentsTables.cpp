// The template of the window that shows what a laser-measured mark was
// made of, and its texts by key (the row labels are fixed texts).
#include "resources/SmallWindowIds.h"
#include "resources/Templates.h"

namespace {

constexpr int kIdOk = 1;

const bool registered = [] {
    KTemplates::Register(KTemplateTables{
        {
            {IDD_RANJOR_COMPONENTS, u"Ranjor Mark Components", 285, 225, KDS_CAPTION,
             {
                 {KCtlKind::Grid, IDC_RANJOR_COMPONENTS_GRID, nullptr, 2, 4, 278, 197, KS_TABSTOP},
                 {KCtlKind::Button, kIdOk, u"OK", 117, 205, 50, 15, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
             }},
        },
        {},
        {},
        {},
        {},
        {
            {IDD_RANJOR_COMPONENTS,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\RanjorComponents\\Title"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"},
             }},
        },
    });
    return true;
}();

}  // namespace
