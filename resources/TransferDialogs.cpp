// Templates of the transfer window and of the two request dialogs that
// start transfers.
#include "resources/ShellIds.h"
#include "resources/Templates.h"
#include "resources/TransferIds.h"

namespace {

// The OK button of both request dialogs; the transfer window has none. The number can repeat from
// dialog to dialog, because Register compares template ids and never looks at control ids. For the
// same reason IDC_TRANSFER_START and IDC_GET_LOAD_SCHEDULE can both be 1071.
constexpr int kIdOk = 1;
// The Cancel button of the three dialogs, with its text bound to the same general key in each. In
// the transfer window it carries KS_DEFAULT, while in the request dialogs OK does, so the default
// button differs between them.
constexpr int kIdCancel = 2;

// The variable exists for its initializer: the lambda runs while the library's static objects are
// set up and registers the tables without anyone calling into this code. The order of such
// initializers across source files is not fixed, so the tables should use only constants and
// literals, as they do here, and no object set up by another file.
const bool registered = [] {
    // The tables are given by position: dialogs first, then four empty lists for menus, toolbars,
    // accelerators and icons, then texts. Dropping an empty list would shift the texts into the
    // wrong member. Places keep a margin of 7 units at the sides: in the transfer window the bar
    // ends at 35 + 164 = 199, which is 206 - 7. Button pairs are centred, so a new width means new
    // x values: 45 to 161 leaves 45 on both sides of 206. The RoundNumber and FlightNumber keys
    // serve both request dialogs, so a changed text shows in both.
    KTemplates::Register(KTemplateTables{
        {
            // The percentage sits beside the bar, not over it: overlapping
            // controls have no defined order on every desktop.
            {IDD_TRANSFER, u"Transfer", 206, 66, KDS_CAPTION,
             {
                 {KCtlKind::Static, IDC_TRANSFER_STATUS, u"", 7, 7, 192, 18, KS_NOPREFIX},
                 {KCtlKind::Static, IDC_TRANSFER_PERCENT, u"0%", 7, 29, 24, 9, KS_RIGHT | KS_NOPREFIX},
                 {KCtlKind::Progress, IDC_TRANSFER_PROGRESS, nullptr, 35, 28, 164, 11, KS_BORDER},
                 {KCtlKind::Button, IDC_TRANSFER_START, u"Start", 45, 45, 55, 14, KS_TABSTOP},
                 {KCtlKind::Button, kIdCancel, u"Cancel", 106, 45, 55, 14, KS_TABSTOP | KS_DEFAULT},
             }},
            {IDD_GET_EVENT_INFO, u"Load Event", 273, 233, KDS_CAPTION,
             {
                 {KCtlKind::Static, IDC_GET_EVENT_LABEL, u"Event #:", 7, 9, 50, 8, KS_RIGHT},
                 {KCtlKind::Edit, IDC_GET_EVENT_NUMBER, u"", 61, 7, 50, 13, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Static, IDC_GET_ROUND_LABEL, u"Round #:", 7, 27, 50, 8, KS_RIGHT},
                 {KCtlKind::Edit, IDC_GET_ROUND_NUMBER, u"", 61, 25, 50, 13, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Static, IDC_GET_FLIGHT_LABEL, u"Flight #:", 7, 45, 50, 8, KS_RIGHT},
                 {KCtlKind::Edit, IDC_GET_FLIGHT_NUMBER, u"", 61, 43, 50, 13, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Check, IDC_GET_ALL, u"All", 117, 45, 40, 10, KS_TABSTOP},
                 {KCtlKind::Button, IDC_GET_LOAD_SCHEDULE, u"Load Schedule", 181, 7, 85, 14, KS_TABSTOP},
                 {KCtlKind::ListBox, IDC_GET_SCHEDULE, nullptr, 7, 63, 259, 130,
                  KS_BORDER | KS_VSCROLL | KS_TABSTOP | KS_EXTENDEDSEL},
                 {KCtlKind::Static, IDC_GET_HELP, u"(Use CTRL or SHIFT keys to select multiple events)", 7, 196, 259, 10,
                  KS_NOPREFIX},
                 {KCtlKind::Button, kIdOk, u"OK", 77, 212, 55, 14, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
                 {KCtlKind::Button, kIdCancel, u"Cancel", 141, 212, 55, 14, KS_TABSTOP},
             }},
            {IDD_GET_HEAT_RESULTS_INFO, u"Enter a flight # for Results to Load", 273, 91, KDS_CAPTION,
             {
                 {KCtlKind::Static, IDC_HEAT_EVENT_LABEL, u"Event #:", 7, 9, 60, 8, KS_RIGHT},
                 {KCtlKind::Edit, IDC_HEAT_EVENT_NUMBER, u"", 71, 7, 60, 13, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Static, IDC_HEAT_ROUND_LABEL, u"Round #:", 7, 27, 60, 8, KS_RIGHT},
                 {KCtlKind::Edit, IDC_HEAT_ROUND_NUMBER, u"", 71, 25, 60, 13, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Static, IDC_HEAT_FLIGHT_LABEL, u"Flight #:", 7, 45, 60, 8, KS_RIGHT},
                 {KCtlKind::Edit, IDC_HEAT_FLIGHT_NUMBER, u"", 71, 43, 60, 13, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Button, kIdOk, u"OK", 77, 68, 55, 14, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
                 {KCtlKind::Button, kIdCancel, u"Cancel", 141, 68, 55, 14, KS_TABSTOP},
             }},
        },
        {},
        {},
        {},
        {},
        {
            {IDD_TRANSFER,
             0,
             0,
             {
                 {KTextPlace::Control, IDC_TRANSFER_START, u"\\Strings\\Dialogs\\Transfer\\Start"},
                 {KTextPlace::Control, kIdCancel, u"\\Strings\\General\\Cancel"},
             }},
            {IDD_GET_EVENT_INFO,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\GetEventInfo\\Title"},
                 {KTextPlace::Label, IDC_GET_ROUND_LABEL, u"\\Strings\\Dialogs\\GetEventInfo\\RoundNumber"},
                 {KTextPlace::Label, IDC_GET_FLIGHT_LABEL, u"\\Strings\\Dialogs\\GetEventInfo\\FlightNumber"},
                 {KTextPlace::Control, IDC_GET_ALL, u"\\Strings\\Dialogs\\GetEventInfo\\All"},
                 {KTextPlace::Control, IDC_GET_LOAD_SCHEDULE, u"\\Strings\\Dialogs\\GetEventInfo\\LoadSchedule"},
                 {KTextPlace::Control, IDC_GET_HELP, u"\\Strings\\Dialogs\\GetEventInfo\\Help"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"},
                 {KTextPlace::Control, kIdCancel, u"\\Strings\\General\\Cancel"},
             }},
            {IDD_GET_HEAT_RESULTS_INFO,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\GetHeatResultsInfo\\Title"},
                 {KTextPlace::Label, IDC_HEAT_EVENT_LABEL, u"\\Strings\\Dialogs\\GetEventInfo\\EventNumber"},
                 {KTextPlace::Label, IDC_HEAT_ROUND_LABEL, u"\\Strings\\Dialogs\\GetEventInfo\\RoundNumber"},
                 {KTextPlace::Label, IDC_HEAT_FLIGHT_LABEL, u"\\Strings\\Dialogs\\GetEventInfo\\FlightNumber"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"},
                 {KTextPlace::Control, kIdCancel, u"\\Strings\\General\\Cancel"},
             }},
        },
    });
    // This value says only that the initializer ran. The result of Register is not kept here, so
    // an id that was already taken has to be looked up in KTemplates::Refusals().
    return true;
}();

}  // namespace
