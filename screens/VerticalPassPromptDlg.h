// Pass on the vertical data-entry screen: whether the athlete passes only
// the selected attempt or every attempt left at the bar height. The
// rulebook decides where it can; where it leaves the choice to the
// official, the small prompt asks.
#pragma once

#include "shell/DialogBases.h"

class CVerticalPassPromptDlg : public CNotFullScreenDialog {
public:
    explicit CVerticalPassPromptDlg(CDialog* parent = nullptr);
    bool OnInitDialog() override;

    // The button the official pressed (IDC_PASS_ATTEMPT or IDC_PASS_HEIGHT);
    // -1 when the prompt was closed without a choice.
    int m_nChoice = -1;
};

enum class KPassScope {
    ThisAttempt,  // only the selected attempt
    WholeHeight,  // every attempt still empty at the height
};

// The decision for a Pass in attempt column 1, 2 or 3 under the rulebook
// now chosen. Under USATF and World Athletics a pass in the first two
// attempts gives up the height (the official is told); under NCAA and High
// School the official chooses, and the third attempt passes what is left.
KPassScope DecidePass(int column, CDialog* parent = nullptr);
