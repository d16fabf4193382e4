// The page on which the face and size of the program's dialog font are
// chosen, with a preview. It edits theDialogLogFont and the settings
// "\General\FontName" and "\General\FontSize"; OK makes theDialogFont anew.
#pragma once

#include "foundation/StringEx.h"
#include "platform/PropertySheet.h"

// a * b / c, rounded: one more when the remainder is at least c / 2.
int MulDivRound(int a, int b, int c);

// The dialog font as chosen: the face, the height in pixels (negative: the
// character height), the weight and the styles.
struct KLogFont {
    CString face;
    int height = -16;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    int quality = 0;  // 5: smoothed for the screen
};
extern KLogFont theDialogLogFont;

class CChooseFontPage : public CPropertyPage {
public:
    CChooseFontPage();
    bool OnInitDialog() override;
    bool OnApply() override;

    CString m_strPreview = u"AaBbCcXxYyZz";
    int m_nResolution = 96;

private:
    void UpdatePreview();
    void OnFaceChanged(bool typed);
    void OnSizeChanged(bool typed);
};
