// The template of the review of a flight's marks (resizable) and the
// text of its button by key; its title is made with the flight's label.
#include "resources/SmallWindowIds.h"
#include "resources/Templates.h"

namespace {

constexpr int kIdOk = 1;

const bool registered = [] {
    KTemplates::Register(KTemplateTables{
        {
            {IDD_REVIEW_MARKS, u"Review Marks", 631, 258, KDS_CAPTION | KDS_RESIZABLE,
             {
                 {KCtlKind::Grid, IDC_REVIEW_GRID, nullptr, 7, 3, 616, 228, KS_TABSTOP},
                 {KCtlKind::Button, kIdOk, u"OK", 290, 236, 50, 15, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
             }},
        },
        {},
        {},
        {},
        {},
        {
            {IDD_REVIEW_MARKS, 0, 0, {{KTextPlace::Control, kIdOk, u"\\Strings\\Dialogs\\General\\OK"}}},
        },
    });
    return true;
}();

}  // namespace
