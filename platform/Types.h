// Small value types of the window layer: points, rectangles, colours,
// fonts, key codes, and the program-wide text lookup and dialog font.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/Messages.h"
#include "foundation/StringEx.h"
#include "resources/Templates.h"

struct KPoint {
    int x = 0, y = 0;
};

struct KSize {
    int cx = 0, cy = 0;
};

struct KRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(KPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void Offset(int dx, int dy) {
        left += dx, right += dx, top += dy, bottom += dy;
    }
};

// A colour as 0x00BBGGRR, the form the program's colour constants use
// (red is 255).
using KColor = uint32_t;
constexpr KColor RGB(int r, int g, int b) {
    return KColor(r & 0xFF) | (KColor(g & 0xFF) << 8) | (KColor(b & 0xFF) << 16);
}
constexpr int GetRValue(KColor c) { return int(c & 0xFF); }
constexpr int GetGValue(KColor c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(KColor c) { return int((c >> 16) & 0xFF); }
// "No colour set": the control's own default.
constexpr KColor KColorDefault = 0xFF000000u;
// The theme's button face, resolved by the window backend.
constexpr KColor KColorButtonFace = 0xFE000000u;

enum KFontWeight { FW_NORMAL = 400, FW_BOLD = 700 };

struct KFont {
    CString face;         // empty: the desktop's default face
    int pointSize = 0;    // 0: the desktop's default size
    int weight = FW_NORMAL;
    bool italic = false;
    bool IsSet() const { return !face.empty() || pointSize > 0 || weight != FW_NORMAL || italic; }
    bool operator==(const KFont&) const = default;
};

// The font every dialog gives its controls. The application fills it at
// start-up from "\General\FontName" and "\General\FontSize"; until then
// it is the desktop's default.
extern KFont theDialogFont;

// Texts by store key. The application installs the lookup (the language
// store); without one, or when it gives an empty text, the fallback is used.
using KTextLookup = std::function<CString(const CString& key)>;
KTextLookup SetTextLookup(KTextLookup lookup);  // returns the previous one
CString LoadText(const CString& key, const CString& fallback = CString());

// Virtual key codes of key presses and accelerators.
enum KVirtualKey : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70,
    VK_F4 = 0x73,
    VK_F12 = 0x7B,
};

// Notification codes carried by commands of controls.
enum KCommandCode : int {
    BN_CLICKED = 0,
    CBN_SELCHANGE = 1,  // also the list box's selection change
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    CBN_EDITCHANGE = 5,
    EN_SETFOCUS = 0x100,
    EN_KILLFOCUS = 0x200,
    EN_CHANGE = 0x300,
};

// What a spin control reports to its window, as a vertical scroll bar does:
// a step up or down (with the new position), then the end of the press.
enum KScrollCode : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_THUMBPOSITION = 4,
    SB_ENDSCROLL = 8,
};

// Notification codes of grids, trees, report lists and tab strips.
enum KNotifyCode : int {
    NM_CLICK = -2,
    NM_DBLCLK = -3,
    NM_RCLICK = -5,
    GVN_ENDLABELEDIT = -156,
    GVN_COLUMNWIDTH = -164,  // the user changed a column's width
    TVN_SELCHANGED = -402,
    TVN_ITEMEXPANDING = -405,
    LVN_GETDISPINFO = -150,
    GVN_SELCHANGING = -100,  // the focus cell is about to move by a key: a nonzero result refuses
    GVN_SELCHANGED = -101,   // the focus cell moved by a key
    TCN_SELCHANGE = -551,
    TCN_SELCHANGING = -552,  // the tab is about to change: a nonzero result refuses
};

// How a tree selection came about.
enum KTreeAction : int { TVC_UNKNOWN = 0, TVC_BYMOUSE = 1, TVC_BYKEYBOARD = 2 };

using HTREEITEM = intptr_t;  // 0: none
constexpr HTREEITEM TVI_ROOT = -0x10000;
constexpr HTREEITEM TVI_LAST = -0x0FFFE;
constexpr HTREEITEM TVI_FIRST = -0x0FFFF;
