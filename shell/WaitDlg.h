// The one please-wait window, shown while the next athlete's screen is
// being prepared.
#pragma once

#include "shell/DialogBases.h"

class CWaitDlg : public CDialog {
public:
    CWaitDlg() : CDialog(0, nullptr) {}
    bool OnInitDialog() override;
};

// The wait window while one is shown, else null.
extern CWaitDlg* theWaitDlg;

void ShowWaitWindow(CDialog* parent);
void HideWaitWindow();

// Input that dismisses the wait window (nothing calls it).
enum class KInputKind { KeyDown, SysKeyDown, LeftButtonDown, RightButtonDown, MiddleButtonDown, Other };
bool DismissWaitOnInput(KInputKind input);
