// Templates of the mark conversion windows: the metric - English table of
// an event's kind (a list whose rows are asked for when shown) and the
// conversion utility with its event list; the texts they take by key.
#include "resources/SmallWindowIds.h"
#include "resources/Templates.h"

namespace {

constexpr int kIdOk = 1;

const bool registered = [] {
    KTemplates::Register(KTemplateTables{
        {
            {IDD_CONVERSION_TABLE, u"Metric - English Conversion Table", 237, 302, KDS_CAPTION,
             {
                 {KCtlKind::Report, IDC_CONVERSION_LIST, nullptr, 10, 4, 216, 273, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Button, kIdOk, u"OK", 95, 280, 50, 15, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
             }},
            {IDD_MARK_CONVERSION_UTILITY, u"Mark Conversion Utility", 285, 185, KDS_CAPTION,
             {
                 {KCtlKind::Static, IDC_UTILITY_EVENT_LABEL, u"Select Event:", 14, 8, 88, 10},
                 {KCtlKind::ListBox, IDC_UTILITY_EVENTS, nullptr, 106, 8, 174, 38,
                  KS_NOTIFY | KS_VSCROLL | KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Button, kIdOk, u"OK", 118, 165, 50, 15, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
             }},
        },
        {},
        {},
        {},
        {},
        {
            {IDD_CONVERSION_TABLE, 0, 0, {{KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\ConversionTable\\Title"}}},
            {IDD_MARK_CONVERSION_UTILITY, 0, 0, {{KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"}}},
        },
    });
    return true;
}();

}  // namespace
