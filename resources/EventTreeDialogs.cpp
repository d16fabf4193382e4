// The main window's menu, toolbar and accelerator table, the event tree
// view that fills it, and the add-event and add-flight dialogs.
#include "resources/EventTreeIds.h"
#include "resources/Pictures.h"
#include "resources/ShellIds.h"
#include "resources/Templates.h"

namespace {

// Registers the main window's resources and three dialog templates in one call during static
// initialisation. Menu, toolbar and accelerators are separate lists joined by the id
// IDR_MAINFRAME, and they send the same command ids, so one handler can serve a command however it
// was given: ID_PREFERENCES comes from the Options menu, a toolbar button or Alt+O. The tree view
// is a child template without a caption or text rows, while the two add dialogs take their texts
// by key from the last list.
constexpr int kIdOk = 1;
// Both add dialogs use this id for Cancel, but only the add-event dialog has a button with kIdOk.
constexpr int kIdCancel = 2;

// Initialising this constant is what does the registering. It has internal linkage, so no other
// source file can refer to it; if this object file sat in a static library, a linker could leave
// it out, and the main window's tables with it.
const bool registered = [] {
    // An id of 0 has two meanings in the menu: with a text and children it is a submenu, with a
    // null text a separator. In the toolbar the pair 0, 0 is the separator, so no real command may
    // have the id 0. Each toolbar and accelerator command also stands in the menu, and a new one
    // needs its id in every list that should offer it. The add-flight dialog answers with
    // IDC_ADD_FLIGHT_FLIGHT or IDC_ADD_FLIGHT_FINAL; the first is the default button, so code that
    // waits for kIdOk would miss both.
    KTemplates::Register(KTemplateTables{
        {
            // The view: one tree; the main window sizes the view and the
            // view keeps the tree's left and top margins.
            {IDD_EVENT_TREE_VIEW, nullptr, 400, 260, KDS_CHILD,
             {
                 {KCtlKind::Tree, IDC_EVENT_TREE, nullptr, 4, 4, 392, 252, KS_BORDER | KS_TABSTOP},
             }},
            {IDD_ADD_EVENT, u"Create New Event", 262, 154, KDS_CAPTION,
             {
                 {KCtlKind::Static, IDC_ADD_EVENT_TYPE_LABEL, u"Select Event:", 7, 7, 110, 8},
                 {KCtlKind::ListBox, IDC_ADD_EVENT_TYPE, nullptr, 7, 18, 110, 129,
                  KS_BORDER | KS_VSCROLL | KS_TABSTOP},
                 {KCtlKind::Static, IDC_ADD_EVENT_NUMBER_LABEL, u"Event #:", 125, 7, 130, 8},
                 {KCtlKind::Edit, IDC_ADD_EVENT_NUMBER, u"", 125, 18, 60, 13, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Static, IDC_ADD_EVENT_NAME_LABEL, u"Event Name:", 125, 37, 130, 8},
                 {KCtlKind::Edit, IDC_ADD_EVENT_NAME, u"", 125, 48, 130, 13, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Static, IDC_ADD_EVENT_HELP, u"", 125, 68, 130, 32, KS_NOPREFIX},
                 {KCtlKind::Button, kIdOk, u"OK", 140, 133, 55, 14, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
                 {KCtlKind::Button, kIdCancel, u"Cancel", 200, 133, 55, 14, KS_TABSTOP},
             }},
            {IDD_ADD_FLIGHT, u"Add Flight/Final", 190, 66, KDS_CAPTION,
             {
                 {KCtlKind::Static, IDC_ADD_FLIGHT_LABEL, u"", 7, 7, 176, 30, KS_NOPREFIX},
                 {KCtlKind::Button, IDC_ADD_FLIGHT_FLIGHT, u"Add Flight", 7, 45, 55, 14,
                  KS_DEFAULT | KS_TABSTOP | KS_GROUP},
                 {KCtlKind::Button, IDC_ADD_FLIGHT_FINAL, u"Add Final", 67, 45, 55, 14, KS_TABSTOP},
                 {KCtlKind::Button, kIdCancel, u"Cancel", 128, 45, 55, 14, KS_TABSTOP},
             }},
        },
        {
            // The item texts are placeholders: the view's update handlers
            // set the texts of the language.
            {IDR_MAINFRAME,
             {
                 {0, u"File", {{ID_FILE_EXIT, u"Exit", {}}}},
                 {0, u"Event",
                  {{ID_LOAD_EVENT, u"Load Event", {}},
                   {ID_SEND_ROUND, u"Send Round", {}},
                   {0, nullptr, {}},
                   {ID_ADD_EVENT, u"Add Event", {}},
                   {ID_ADD_ROUND, u"Add Round", {}},
                   {ID_ADD_FLIGHT, u"Add Flight", {}},
                   {0, nullptr, {}},
                   {ID_GET_RESULT, u"Get Result", {}}}},
                 {0, u"Options",
                  {{ID_CHECKIN_ROUND, u"Check-In Entire Round", {}},
                   {0, nullptr, {}},
                   {ID_DELETE_SELECTED_EVENT, u"Delete Selected Event", {}},
                   {ID_DELETE_ALL_EVENTS, u"Delete All Events", {}},
                   {0, nullptr, {}},
                   {ID_PREFERENCES, u"Preferences", {}}}},
                 {0, u"Scoreboard", {{ID_SCOREBOARD_INIT, u"Initialize", {}}, {ID_SCOREBOARD_STOP, u"Stop", {}}}},
                 {0, u"Help",
                  {{ID_HELP_INDEX, u"Index", {}},
                   {ID_HELP_CONTENTS, u"Contents", {}},
                   {0, nullptr, {}},
                   {ID_APP_ABOUT, u"About", {}}}},
             }},
        },
        {
            {IDR_MAINFRAME,
             64,
             {{ID_LOAD_EVENT, PIC_TOOL_LOAD_EVENT},
              {ID_SEND_ROUND, PIC_TOOL_SEND_ROUND},
              {0, 0},
              {ID_CHECKIN_ROUND, PIC_TOOL_CHECKIN_ROUND},
              {ID_ADD_FLIGHT, PIC_TOOL_ADD_FLIGHT},
              {0, 0},
              {ID_PREFERENCES, PIC_TOOL_PREFERENCES}}},
        },
        {
            {IDR_MAINFRAME,
             {
                 {KMOD_ALT, 'O', ID_PREFERENCES},
                 {KMOD_ALT, 'I', ID_SCOREBOARD_INIT},
                 {KMOD_CTRL, 'Q', ID_FILE_EXIT},
             }},
        },
        {},
        {
            {IDD_ADD_EVENT,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\Dialogs\\AddEvent\\Title"},
                 {KTextPlace::Label, IDC_ADD_EVENT_TYPE_LABEL, u"\\Strings\\Dialogs\\AddEvent\\SelectEvent"},
                 {KTextPlace::Label, IDC_ADD_EVENT_NUMBER_LABEL, u"\\Strings\\Dialogs\\AddEvent\\EventNumber"},
                 {KTextPlace::Label, IDC_ADD_EVENT_NAME_LABEL, u"\\Strings\\Dialogs\\AddEvent\\EventName"},
                 {KTextPlace::Control, IDC_ADD_EVENT_HELP, u"\\Strings\\Dialogs\\AddEvent\\Help"},
                 {KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"},
                 {KTextPlace::Control, kIdCancel, u"\\Strings\\General\\Cancel"},
             }},
            {IDD_ADD_FLIGHT,
             0,
             0,
             {
                 {KTextPlace::Caption, 0, u"\\Strings\\General\\AddFlight"},
                 {KTextPlace::Control, IDC_ADD_FLIGHT_FLIGHT, u"\\Strings\\Buttons\\AddFlight"},
                 {KTextPlace::Control, IDC_ADD_FLIGHT_FINAL, u"\\Strings\\Buttons\\AddFinal"},
                 {KTextPlace::Control, kIdCancel, u"\\Strings\\General\\Cancel"},
             }},
        },
    });
    // The fifth list is empty but must stay, because the lists are matched by position and the
    // texts come sixth. Label marks the captions that stand above a field, Control the help text
    // and the buttons.
    return true;
}();

}  // namespace
