// The program's message box, the sink that shows it for every message of
// the program, and the answers tests give to it.
#pragma once

#include <functional>

#include "foundation/Messages.h"
#include "shell/DialogBases.h"

class CMessageBoxDlg : public CNotFullScreenDialog {
public:
    CMessageBoxDlg(const CString& text, unsigned type, int helpId, CDialog* parent);
    bool OnInitDialog() override;

    CString m_strText;
    unsigned m_nType;
    int m_nHelpId;  // kept, not used
    CString m_strKey;  // the store key the text came from (empty for built-in texts)
    // Before the configuration is loaded the box shows the standard English
    // texts and answers with the button's own result (IDOK, IDCANCEL,
    // IDYES, IDNO), as the framework's box does.
    bool m_bFramework = false;
};

// Shows every message of the program (install it with SetMessageSink).
// Before SetInitialized: the framework's box. After: CMessageBoxDlg, whose
// first button answers IDYES and second button (or Esc, or the close box)
// IDNO, whatever the box type.
class CMessageBoxSink : public KMessageSink {
public:
    int ShowMessage(const CString& text, unsigned type, const CString& key) override;
    void SetInitialized(bool on) { m_bInitialized = on; }
    bool IsInitialized() const { return m_bInitialized; }

private:
    bool m_bInitialized = false;
};

// Tests: the message boxes that come up are answered by a function that
// gets the text, type and key and names the button to press: IDOK (the
// first), IDCANCEL (the second, or Cancel of the framework's Yes/No/Cancel
// box) or IDNO (No of that box).
using KMessageAnswer = std::function<int(const CString& text, unsigned type, const CString& key)>;
void AnswerNextMessageBox(KMessageAnswer answer);
void AnswerMessageBoxes(KMessageAnswer answer);  // every one not answered otherwise
