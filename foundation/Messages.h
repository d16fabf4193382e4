// The one seam through which code without windows tells the user something
// or asks a question. The program installs a sink that shows its message
// box; tests install one that records the messages and answers them.
#pragma once

#include "foundation/StringEx.h"

// Button sets and icons of a message box.
enum MessageBoxType : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
};

// Results of modal runs and message boxes.
enum DialogResult : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

class KMessageSink {
public:
    virtual ~KMessageSink() = default;
    // text is what the box shows; key is the store path the text came from
    // (empty for built-in texts), so a test can answer by key.
    virtual int ShowMessage(const CString& text, unsigned type, const CString& key) = 0;
};

// The installed sink, or null. Without one, messages go to the standard
// error stream and the first button's answer (IDOK or IDYES) is returned.
KMessageSink* GetMessageSink();
KMessageSink* SetMessageSink(KMessageSink* sink);  // returns the previous one

int AppMessageBox(const CString& text, unsigned type = MB_OK, const CString& key = CString());
