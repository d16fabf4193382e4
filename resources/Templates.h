// The program's window templates: dialogs (sizes and control places in dialog
// units), menus, toolbars, accelerator tables and the icon files. Each table
// file of resources/ registers its templates when the library loads; the
// window layer looks them up by id.
#pragma once

#include <string>
#include <vector>

// What a control of a dialog template is.
enum class KCtlKind {
    Static,      // text or label; long texts wrap at its width
    Group,       // group box
    Button,      // push button
    IconButton,  // push button with an icon, its own colours and a tooltip
    Check,       // check box; with KS_MULTILINE its text wraps
    Radio,       // radio button; KS_GROUP starts a group
    Edit,        // edit field
    ListBox,     // list box
    DropList,    // drop-down list without an edit part
    ComboEdit,   // drop-down list with an edit part
    Progress,    // progress bar
    Picture,     // picture scaled to its box
    Report,      // report list whose rows are asked for when shown (owner data)
    Tree,        // tree with item data
    Tab,         // tab strip
    Grid,        // grid of cells
    Spin,        // up and down arrows that step a value; never takes the keyboard focus
};

// Control styles (bits of KControlTemplate::style).
enum KControlStyle : unsigned {
    KS_GROUP = 0x1,        // first control of a radio group
    KS_TABSTOP = 0x2,
    KS_DISABLED = 0x4,     // starts disabled
    KS_HIDDEN = 0x8,       // starts hidden
    KS_BORDER = 0x10,
    KS_VSCROLL = 0x20,
    KS_CENTER = 0x100,     // centred text (statics, edits)
    KS_RIGHT = 0x200,      // right-aligned text
    KS_DEFAULT = 0x400,    // the default push button
    KS_NOPREFIX = 0x800,   // "&" is shown, not a mnemonic
    KS_NUMBER = 0x1000,    // edit takes digits only
    KS_READONLY = 0x2000,  // edit cannot be changed by the user
    KS_MULTILINE = 0x4000, // edit of several lines
    KS_PASSWORD = 0x8000,
    KS_SORT = 0x10000,     // list and combo boxes keep their items sorted
    KS_NOSEL = 0x20000,    // list box without selection
    KS_NOTIFY = 0x40000,   // list box reports double clicks
    KS_SUNKEN = 0x80000,
    KS_EXTENDEDSEL = 0x100000,  // list box of several selected items (Ctrl and Shift clicks)
    KS_HSCROLL = 0x200000,      // multi-line edit: lines do not wrap; a horizontal scroll bar
};

// Dialog styles (bits of KDialogTemplate::style).
enum KDialogStyle : unsigned {
    KDS_CAPTION = 0x1,    // title bar with a close box
    KDS_CHILD = 0x2,      // a page placed inside its parent (no caption, no border)
    KDS_RESIZABLE = 0x4,  // the user may resize the window
    KDS_TOPMOST = 0x8,
    KDS_TOOLWINDOW = 0x10,
};

struct KControlTemplate {
    KCtlKind kind;
    int id;
    const char16_t* text;  // placeholder text; the dialog sets the real one
    int x, y, cx, cy;      // dialog units
    unsigned style = 0;
    int icon = 0;          // icon id of icon buttons and pictures
};

struct KDialogTemplate {
    int id;
    const char16_t* caption;
    int cx, cy;  // client size in dialog units
    unsigned style = KDS_CAPTION;
    std::vector<KControlTemplate> controls;
};

// A menu item; id 0 without text is a separator, an item with a popup list
// is a submenu.
struct KMenuItemTemplate {
    int id;
    const char16_t* text;
    std::vector<KMenuItemTemplate> popup;
};

struct KMenuTemplate {
    int id;
    std::vector<KMenuItemTemplate> popups;  // the menu bar's popups by position
};

struct KToolTemplate {
    int id;    // 0: separator
    int icon;  // icon id of the button image
};

struct KToolbarTemplate {
    int id;
    int imageSize;  // pixels, square
    std::vector<KToolTemplate> tools;
};

// Modifier bits of an accelerator entry.
enum KKeyModifier : unsigned { KMOD_NONE = 0, KMOD_SHIFT = 1, KMOD_CTRL = 2, KMOD_ALT = 4 };

struct KAccelEntry {
    unsigned mods;
    int key;  // virtual key: 'A'..'Z', '0'..'9' or a VK_ code
    int command;
};

struct KAccelTemplate {
    int id;
    std::vector<KAccelEntry> entries;
};

// An icon or bitmap by id: a PNG file in the program's icon folder.
struct KIconTemplate {
    int id;
    const char* file;
};

// Where a text bound by key goes.
enum class KTextPlace {
    Caption,    // the window's title (id unused)
    Control,    // the text of control id
    Label,      // the text of control id followed by ":"
    ToolTip,    // the tooltip of control id
    MenuPopup,  // the title of the menu bar's popup at position id
    MenuItem,   // the text of menu item id, followed by the suffix (an accelerator hint, "\tAlt+I")
    Tool,       // the tooltip of tool id
};

// One text of a window: the store key ("\Strings\Dialogs\Athletes\Title")
// whose text goes to a place. Keys only: the texts themselves are in the
// default table and the language files.
struct KTextBinding {
    KTextPlace place;
    int id;
    const char16_t* key;
    const char16_t* suffix = nullptr;
};

// The texts of one window (its dialog template id), with the menu and the
// toolbar whose items they name.
struct KTextTable {
    int window;
    int menu = 0;
    int toolbar = 0;
    std::vector<KTextBinding> texts;
};

// The tables of one resources file.
struct KTemplateTables {
    std::vector<KDialogTemplate> dialogs;
    std::vector<KMenuTemplate> menus;
    std::vector<KToolbarTemplate> toolbars;
    std::vector<KAccelTemplate> accelerators;
    std::vector<KIconTemplate> icons;
    std::vector<KTextTable> texts = {};
};

namespace KTemplates {
// Adds the tables of one file. An id that is already taken (a dialog,
// menu, toolbar, accelerator table, icon or text table of that id) is
// refused: the first entry stays, the refusal is reported on the error
// stream and kept in Refusals(), and the result is false.
bool Register(const KTemplateTables& tables);
// What Register refused, one line each ("dialog 138").
std::vector<std::string> Refusals();

const KDialogTemplate* FindDialog(int id);
const KMenuTemplate* FindMenu(int id);
const KToolbarTemplate* FindToolbar(int id);
const KAccelTemplate* FindAccelerators(int id);
const char* FindIconFile(int id);  // null when the id has no file
const KTextTable* FindTexts(int window);
// Every registered id of a kind, in ascending order (for the tests that
// walk every window).
std::vector<int> DialogIds();
std::vector<int> TextTableIds();
std::vector<int> IconIds();        // every id with a file, ascending
}  // namespace KTemplates
