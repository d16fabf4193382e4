// The template of the window that adds an athlete to a flight by hand or
// edits an athlete's ID, names and affiliation, and the texts of its
// labels and buttons by key.
#include "resources/SmallWindowIds.h"
#include "resources/Templates.h"

namespace {

// Hands the template registry one dialog with four labelled edit fields and two buttons, plus the
// keys under which its caption, labels and buttons find their texts. It all happens during static
// initialisation, with no function to call. Layout and texts are joined only by control id, so a
// control whose id changes needs the same change in both tables.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// The lambda exists to run a statement at namespace scope; its result only gives the constant a
// value.
const bool registered = [] {
    // The tables are told apart by position, so the empty braces must stay: dialogs come first and
    // texts sixth. Rows step by 18 units (fields at 10, 28, 46, 64), with each label 2 lower than
    // its field. The buttons span 56 to 164, centred on 110, half the width of 220.
    KTemplates::Register(KTemplateTables{
        {
            {IDD_ADD_EDIT_ATHLETE, u"Add/Edit Athlete", 220, 104, KDS_CAPTION,
             {
                 {KCtlKind::Static, IDC_ATHLETE_ID_LABEL, u"ID:", 10, 12, 60, 10, KS_RIGHT},
                 {KCtlKind::Edit, IDC_ATHLETE_ID, u"", 76, 10, 134, 13, KS_BORDER | KS_TABSTOP | KS_GROUP},
                 {KCtlKind::Static, IDC_ATHLETE_FIRST_NAME_LABEL, u"First Name:", 10, 30, 60, 10, KS_RIGHT},
                 {KCtlKind::Edit, IDC_ATHLETE_FIRST_NAME, u"", 76, 28, 134, 13, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Static, IDC_ATHLETE_LAST_NAME_LABEL, u"Last Name:", 10, 48, 60, 10, KS_RIGHT},
                 {KCtlKind::Edit, IDC_ATHLETE_LAST_NAME, u"", 76, 46, 134, 13, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Static, IDC_ATHLETE_AFFILIATION_LABEL, u"Affiliation:", 10, 66, 60, 10, KS_RIGHT},
                 {KCtlKind::Edit, IDC_ATHLETE_AFFILIATION, u"", 76, 64, 134, 13, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Button, kIdOk, u"OK", 56, 84, 50, 15, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
                 {KCtlKind::Button, kIdCancel, u"Cancel", 114, 84, 50, 15, KS_TABSTOP},
             }},
        },
        {},
        {},
        {},
        {},
        {
            {IDD_ADD_EDIT_ATHLETE,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\AddAthlete\\Title"},
                 {KTextPlace::Label, IDC_ATHLETE_ID_LABEL, u"\\Strings\\Dialogs\\AddAthlete\\ID"},
                 {KTextPlace::Label, IDC_ATHLETE_FIRST_NAME_LABEL, u"\\Strings\\Dialogs\\AddAthlete\\FirstName"},
                 {KTextPlace::Label, IDC_ATHLETE_LAST_NAME_LABEL, u"\\Strings\\Dialogs\\AddAthlete\\LastName"},
                 {KTextPlace::Label, IDC_ATHLETE_AFFILIATION_LABEL, u"\\Strings\\Dialogs\\AddAthlete\\Affiliation"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"},
                 {KTextPlace::Control, kIdCancel, u"\\Strings\\General\\Cancel"},
             }},
        },
    });
    return true;
}();

}  // namespace
