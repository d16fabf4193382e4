// Templates of the shell's shared small windows: the message box, the
// please-wait window, the about box and the folder browser (their pictures
// are in resources/Pictures.cpp).
#include "resources/ShellIds.h"
#include "resources/Templates.h"

namespace {

// The message box, the about box and the folder browser all use this id for OK, each within its
// own dialog.
constexpr int kIdOk = 1;
// In the message box OK spans 70 to 135 and Cancel 140 to 205, which leaves 70 free on both sides
// of the 275 width.
constexpr int kIdCancel = 2;

// ShellIds.h and ScoreboardMessageIds.h both declare IDC_MESSAGE_TEXT, with different values, so
// one source file cannot include both.
const bool registered = [] {
    // The three message icons lie on the same spot and start hidden, so the code that opens the
    // box must show the one it wants. Controls with the id -1 cannot be told apart by id, so give
    // one its own id before addressing it from code. The status line and the edit of the folder
    // browser also start hidden. The texts table is empty, so the words here have no keys.
    KTemplates::Register(KTemplateTables{
        {
            {IDD_MESSAGE_BOX, u"Message", 275, 110, KDS_CAPTION,
             {
                 {KCtlKind::Picture, IDC_MESSAGE_ICON_WARNING, nullptr, 128, 8, 20, 20, KS_HIDDEN, IDI_WARNING},
                 {KCtlKind::Picture, IDC_MESSAGE_ICON_QUESTION, nullptr, 128, 8, 20, 20, KS_HIDDEN, IDI_QUESTION},
                 {KCtlKind::Picture, IDC_MESSAGE_ICON_INFORMATION, nullptr, 128, 8, 20, 20, KS_HIDDEN, IDI_INFORMATION},
                 {KCtlKind::Static, IDC_MESSAGE_TEXT, u"", 7, 30, 261, 54, KS_CENTER | KS_NOPREFIX},
                 {KCtlKind::Button, kIdOk, u"OK", 70, 88, 65, 15, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
                 {KCtlKind::Button, kIdCancel, u"Cancel", 140, 88, 65, 15, KS_TABSTOP},
             }},
            {IDD_WAIT, u"", 127, 98, 0,
             {
                 {KCtlKind::Picture, IDC_WAIT_PICTURE, nullptr, 2, 1, 109, 80, 0, IDB_WAIT},
             }},
            {IDD_ABOUTBOX, u"About", 235, 150, KDS_CAPTION,
             {
                 {KCtlKind::Picture, -1, nullptr, 10, 10, 32, 32, 0, PIC_PROGRAM},
                 {KCtlKind::Static, -1, u"Tarsion", 50, 10, 175, 10, KS_NOPREFIX},
                 {KCtlKind::Static, IDC_ABOUT_VERSION, u"Version", 50, 22, 175, 10, KS_NOPREFIX},
                 {KCtlKind::Static, IDC_ABOUT_RELEASE, u"Released", 50, 34, 175, 10, KS_NOPREFIX},
                 {KCtlKind::Static, IDC_ABOUT_PLUGINS_LABEL, u"Plugins:", 10, 52, 215, 10},
                 {KCtlKind::ListBox, IDC_ABOUT_PLUGINS, nullptr, 10, 64, 215, 56, KS_NOSEL | KS_BORDER | KS_VSCROLL},
                 {KCtlKind::Button, kIdOk, u"OK", 92, 128, 50, 15, KS_DEFAULT | KS_TABSTOP | KS_GROUP},
             }},
            {IDD_FOLDER_BROWSER, u"Browse For Folder", 240, 230, KDS_CAPTION,
             {
                 {KCtlKind::Static, IDC_BROWSE_PROMPT, u"", 7, 7, 226, 18, KS_NOPREFIX},
                 {KCtlKind::Tree, IDC_BROWSE_TREE, nullptr, 7, 28, 226, 138, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Static, IDC_BROWSE_STATUS, u"", 7, 170, 226, 10, KS_NOPREFIX | KS_HIDDEN},
                 {KCtlKind::Edit, IDC_BROWSE_EDIT, u"", 7, 184, 226, 13, KS_BORDER | KS_TABSTOP | KS_HIDDEN},
                 {KCtlKind::Button, kIdOk, u"OK", 122, 207, 53, 15, KS_DEFAULT | KS_TABSTOP},
                 {KCtlKind::Button, kIdCancel, u"Cancel", 180, 207, 53, 15, KS_TABSTOP},
             }},
        },
        {},
        {},
        {},
        {},
    });
    // Reached once Register has returned; it gives the flag its value.
    return true;
}();

}  // namespace
