/*
 * Keeps at most one please-wait window up, through the global theWaitDlg, which is null when there
 * is none. ShowWaitWindow creates the object and returns with the window painted, without waiting
 * for input; HideWaitWindow destroys the window and then deletes the object.
 */
#include "shell/WaitDlg.h"

#include "resources/ShellIds.h"

CWaitDlg* theWaitDlg = nullptr;

bool CWaitDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    SetTopMost(true);
    return true;
}

void ShowWaitWindow(CDialog* parent) {
    if (theWaitDlg) HideWaitWindow();  // at most one at a time
    theWaitDlg = new CWaitDlg;
    if (theWaitDlg->Create(IDD_WAIT, parent)) {
        theWaitDlg->ShowWindow(true);
        theWaitDlg->UpdateWindow();  // painted before the caller goes on
    } else {
        delete theWaitDlg;
        theWaitDlg = nullptr;
    }
}

void HideWaitWindow() {
    if (!theWaitDlg) return;
    // Asked before DestroyWindow, while the window still has a parent to repaint.
    CDialog* owner = theWaitDlg->GetParent();
    theWaitDlg->DestroyWindow();
    if (owner && owner->IsWindowCreated()) owner->UpdateWindow();
    delete theWaitDlg;
    theWaitDlg = nullptr;
}

bool DismissWaitOnInput(KInputKind input) {
    if (!theWaitDlg) return false;
    switch (input) {
        case KInputKind::KeyDown:
        case KInputKind::SysKeyDown:
        case KInputKind::LeftButtonDown:
        case KInputKind::RightButtonDown:
        case KInputKind::MiddleButtonDown:
            HideWaitWindow();
            return true;
        default:
            return false;
    }
}
