/*
 * Shows the program's messages in a dialog and turns its buttons into the answers callers expect.
 * OnInitDialog picks icon, title and buttons from the type bits, with stored texts or, in
 * framework mode, built-in English ones. CMessageBoxSink::ShowMessage chooses the mode from its
 * initialised flag and translates the modal result. The functions at the end let tests press the
 * buttons through the modal responder.
 */
#include "shell/MessageBoxDlg.h"

#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/ShellIds.h"

namespace {
constexpr int kThirdButton = 1409;
}

CMessageBoxDlg::CMessageBoxDlg(const CString& text, unsigned type, int helpId, CDialog* parent)
    : CNotFullScreenDialog(IDD_MESSAGE_BOX, parent), m_strText(text), m_nType(type), m_nHelpId(helpId) {}

bool CMessageBoxDlg::OnInitDialog() {
    CNotFullScreenDialog::OnInitDialog();
    auto text = [this](const char16_t* key, const char16_t* fallback) {
        return m_bFramework ? CString(fallback) : LoadText(key, fallback);
    };
    SetDlgItemText(IDC_MESSAGE_TEXT, m_strText);
    SetDlgItemText(IDOK, text(u"\\Strings\\General\\OK", u"OK"));
    SetDlgItemText(IDCANCEL, text(u"\\Strings\\General\\Cancel", u"Cancel"));
    SetSmallIcon(PIC_PROGRAM);

    ShowDlgItem(IDC_MESSAGE_ICON_WARNING, false);
    ShowDlgItem(IDC_MESSAGE_ICON_QUESTION, false);
    ShowDlgItem(IDC_MESSAGE_ICON_INFORMATION, false);
    switch (m_nType & MB_ICONMASK) {
        case MB_ICONQUESTION:
            ShowDlgItem(IDC_MESSAGE_ICON_QUESTION, true);
            SetWindowText(text(u"\\Strings\\General\\Question", u"Question"));
            break;
        case MB_ICONINFORMATION:
            ShowDlgItem(IDC_MESSAGE_ICON_INFORMATION, true);
            SetWindowText(text(u"\\Strings\\General\\Information", u"Information"));
            break;
        default:
            ShowDlgItem(IDC_MESSAGE_ICON_WARNING, true);
            SetWindowText(text(u"\\Strings\\General\\Warning", u"Warning"));
            break;
    }
    // Comes after the icon switch so that it replaces the title set there.
    if (m_bFramework) SetWindowText(u"Tarsion");

    switch (m_nType & MB_TYPEMASK) {
        case MB_YESNO:
            SetDlgItemText(IDOK, text(u"\\Strings\\General\\Yes", u"Yes"));
            SetDlgItemText(IDCANCEL, text(u"\\Strings\\General\\No", u"No"));
            break;
        case MB_OKCANCEL:
            break;
        case MB_YESNOCANCEL:
            if (m_bFramework) {
                // The framework's box keeps all three buttons: Yes, No, Cancel.
                KRect ok = GetItemRect(IDOK);
                KRect cancel = GetItemRect(IDCANCEL);
                // The pair is spread to three buttons at the same spacing. With OK at 100 and
                // Cancel at 200 the step is 100, so Yes goes to 50, No to 150 and Cancel to 250.
                const int step = cancel.left - ok.left;
                KRect yes = ok, no = cancel;
                yes.Offset(-step / 2, 0);
                no.Offset(-step / 2, 0);
                cancel.Offset(step / 2, 0);
                MoveDlgItem(IDOK, yes);
                MoveDlgItem(IDCANCEL, cancel);
                SetDlgItemText(IDOK, u"Yes");
                AddControl(KCtlKind::Button, kThirdButton, u"No", no, KS_TABSTOP);
                // Ends the dialog with IDNO itself, which ShowMessage then passes through
                // unchanged.
                OnCommandId(kThirdButton, [this] { EndDialog(IDNO); });
                break;
            }
            ShowDlgItem(IDCANCEL, false);
            break;
        default:
            // Any other set shows a single OK.
            ShowDlgItem(IDCANCEL, false);
            break;
    }
    CenterWindow();
    return true;
}

int CMessageBoxSink::ShowMessage(const CString& text, unsigned type, const CString& key) {
    CMessageBoxDlg box(text, type, 0, nullptr);
    box.m_strKey = key;
    if (!m_bInitialized) {
        // Must be set before DoModal, because OnInitDialog reads it to choose texts and buttons.
        box.m_bFramework = true;
        int r = box.DoModal();
        const unsigned buttons = type & MB_TYPEMASK;
        // Anything but the first button counts as No here, since the second button is labelled No
        // but still ends with IDCANCEL.
        if (buttons == MB_YESNO) return r == IDOK ? IDYES : IDNO;
        if (buttons == MB_YESNOCANCEL) return r == IDOK ? IDYES : r;  // IDNO or IDCANCEL
        return r;
    }
    int r = box.DoModal();
    // The translation ignores the type, so even a box with a single OK answers IDYES. Callers
    // compare with IDYES, not IDOK.
    if (r == IDOK) return IDYES;
    if (r == IDCANCEL) return IDNO;
    return r;
}

namespace {

// Asks the test's function with the box's text, type and key, then presses the matching button.
// IDNO goes to the extra No button when the box has one and otherwise to the second button; any
// answer that is neither IDNO nor IDCANCEL presses the first.
KModalResponder Responder(KMessageAnswer answer, bool once) {
    return [answer, once](CDialog& dlg) {
        auto* box = dynamic_cast<CMessageBoxDlg*>(&dlg);
        if (!box) return;  // not a message box: left unanswered
        int button = answer(box->m_strText, box->m_nType, box->m_strKey);
        if (button == IDCANCEL && !KUi::Visible(dlg, IDCANCEL)) {
            KUi::Key(dlg, VK_ESCAPE);  // a single-button box: Esc is the second answer
        } else if (button == IDNO && dlg.HasControl(kThirdButton)) {
            KUi::Click(dlg, kThirdButton);
        } else {
            KUi::Click(dlg, button == IDCANCEL || button == IDNO ? IDCANCEL : IDOK);
        }
        (void)once;
    };
}

}  // namespace

void AnswerNextMessageBox(KMessageAnswer answer) { KModal::Push(Responder(std::move(answer), true)); }

void AnswerMessageBoxes(KMessageAnswer answer) { KModal::SetFallback(Responder(std::move(answer), false)); }
