/*
 * Lets the user pick the dialog font, with a live preview. Edits go straight into the shared
 * theDialogLogFont and, for face and size, into the registry; OnApply then builds theDialogFont
 * from it. Heights are held as negative pixel values and converted to points and back with
 * MulDivRound and m_nResolution, so OnInitDialog sets the resolution before the first conversion.
 */
#include "shell/ChooseFontPage.h"

#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "platform/Backend.h"
#include "platform/Texts.h"
#include "resources/Pictures.h"
#include "resources/PreferencesIds.h"

KLogFont theDialogLogFont;

// Computes a * b / c for non-negative a and b, rounding up from a remainder of c / 2. At 96 dpi,
// 10 points give 960 / 72 = 13 remainder 24, so 13; back, 936 / 96 = 9 remainder 72, so 10 again.
// A zero c gives 0.
int MulDivRound(int a, int b, int c) {
    if (c == 0) return 0;
    // Widened before multiplying, so the product can't overflow int.
    const long long product = static_cast<long long>(a) * b;
    long long result = product / c;
    if (product % c >= c / 2) ++result;
    return static_cast<int>(result);
}

namespace {
const int FontSizes[] = {8, 9, 10, 11, 12, 14, 16, 20, 24, 28, 36};

// Without a registry object the change still applies to the running program but is not stored.
void WriteSetting(const CString& path, const CString& text) {
    if (theRegistry) theRegistry->SetText(path, text);
}
void WriteSetting(const CString& path, int value) {
    if (theRegistry) theRegistry->SetInt(path, value);
}
}  // namespace

CChooseFontPage::CChooseFontPage() : CPropertyPage(IDD_CHOOSE_FONT) {
    OnControlCode(IDC_FONT_FACE, CBN_SELCHANGE, [this] { OnFaceChanged(false); });
    OnControlCode(IDC_FONT_FACE, CBN_EDITCHANGE, [this] { OnFaceChanged(true); });
    OnControlCode(IDC_FONT_SIZE, CBN_SELCHANGE, [this] { OnSizeChanged(false); });
    OnControlCode(IDC_FONT_SIZE, CBN_EDITCHANGE, [this] { OnSizeChanged(true); });
    OnCommandId(IDC_FONT_ITALIC, [this] {
        theDialogLogFont.italic = IsDlgButtonChecked(IDC_FONT_ITALIC) != 0;
        UpdatePreview();
    });
    OnCommandId(IDC_FONT_UNDERLINE, [this] {
        theDialogLogFont.underline = IsDlgButtonChecked(IDC_FONT_UNDERLINE) != 0;
        UpdatePreview();
    });
    OnCommandId(IDC_FONT_CLEARTYPE, [this] {
        theDialogLogFont.quality = IsDlgButtonChecked(IDC_FONT_CLEARTYPE) ? 5 : 0;
        UpdatePreview();
    });
    OnCommandId(IDC_FONT_BOLD, [this] {
        theDialogLogFont.weight = FW_NORMAL;
        UpdatePreview();
    });
}

bool CChooseFontPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    KFont labels;
    labels.face = u"Tahoma";
    labels.pointSize = 8;
    SetItemFont(IDC_FONT_STYLE_LABEL, labels);
    SetItemFont(IDC_FONT_PREVIEW_LABEL, labels);
    m_nResolution = GetScreenDpi() > 0 ? GetScreenDpi() : 96;
    ResetContent(IDC_FONT_FACE);
    for (const CString& family : GetFontFamilies()) AddString(IDC_FONT_FACE, family);
    const int face = FindStringExact(IDC_FONT_FACE, -1, theDialogLogFont.face);
    // The hit must equal the stored face exactly; otherwise the face is shown as edit text and no
    // row is selected, which also covers a face missing from the list.
    if (face >= 0 && GetLBText(IDC_FONT_FACE, face) == theDialogLogFont.face) SetCurSel(IDC_FONT_FACE, face);
    else SetDlgItemText(IDC_FONT_FACE, theDialogLogFont.face);
    ResetContent(IDC_FONT_SIZE);
    for (int size : FontSizes) AddString(IDC_FONT_SIZE, Format(u"%d", size));
    const CString size = Format(u"%d", MulDivRound(-theDialogLogFont.height, 72, m_nResolution));
    const int sizeIndex = FindStringExact(IDC_FONT_SIZE, -1, size);
    if (sizeIndex >= 0) SetCurSel(IDC_FONT_SIZE, sizeIndex);
    else SetDlgItemText(IDC_FONT_SIZE, size);
    CheckDlgButton(IDC_FONT_BOLD, theDialogLogFont.weight == FW_BOLD);
    CheckDlgButton(IDC_FONT_ITALIC, theDialogLogFont.italic);
    CheckDlgButton(IDC_FONT_UNDERLINE, theDialogLogFont.underline);
    CheckDlgButton(IDC_FONT_CLEARTYPE, theDialogLogFont.quality == 5);
    SetDlgItemText(IDC_FONT_PREVIEW, m_strPreview);
    UpdatePreview();
    for (int id : {IDC_FONT_ITALIC, IDC_FONT_UNDERLINE, IDC_FONT_BOLD, IDC_FONT_STYLE_LABEL, IDC_FONT_CLEARTYPE})
        ShowDlgItem(id, false);
    return true;
}

void CChooseFontPage::UpdatePreview() {
    KFont font;
    font.face = theDialogLogFont.face;
    font.pointSize = MulDivRound(-theDialogLogFont.height, 72, m_nResolution);
    font.weight = theDialogLogFont.weight;
    font.italic = theDialogLogFont.italic;
    SetItemFont(IDC_FONT_PREVIEW, font);
}

void CChooseFontPage::OnFaceChanged(bool typed) {
    const int index = GetCurSel(IDC_FONT_FACE);
    // On a selection change Windows has not updated the edit text yet, so the row's text is read;
    // while typing, the selected row may be stale and the edit text counts.
    const CString face = typed || index < 0 ? GetDlgItemText(IDC_FONT_FACE) : GetLBText(IDC_FONT_FACE, index);
    theDialogLogFont.face = face;
    WriteSetting(u"\\General\\FontName", face);
    UpdatePreview();
}

void CChooseFontPage::OnSizeChanged(bool typed) {
    const int index = GetCurSel(IDC_FONT_SIZE);
    CStringEx text = typed || index < 0 ? GetDlgItemText(IDC_FONT_SIZE) : GetLBText(IDC_FONT_SIZE, index);
    long size = 0;
    // Half-typed or out-of-range text leaves the font, the setting and the preview as they were; 1
    // to 1000 is accepted.
    if (!text.ToLong(&size, 10) || size <= 0 || size > 1000) return;
    // At 96 dpi, 12 points are stored as -16.
    theDialogLogFont.height = -MulDivRound(int(size), m_nResolution, 72);
    // A typed size is kept as a chosen one is, so that the next start
    // uses the font shown now.
    WriteSetting(u"\\General\\FontSize", int(size));
    UpdatePreview();
}

bool CChooseFontPage::OnApply() {
    theDialogLogFont.weight = FW_NORMAL;
    KFont font;
    font.face = theDialogLogFont.face;
    font.pointSize = MulDivRound(-theDialogLogFont.height, 72, m_nResolution);
    font.weight = FW_NORMAL;
    font.italic = theDialogLogFont.italic;
    // Dialogs that read theDialogFont while initialising, as the pass prompt does, use the new
    // font the next time they open.
    theDialogFont = font;
    return true;
}
