/*
 * Settles how far a Pass reaches. DecidePass is the entry: the rulebook and the attempt column can
 * answer by themselves, and where they don't it goes through KOpeners to the provider at the end,
 * which runs the dialog modally and hands the pressed button's id back in the request.
 */
#include "screens/VerticalPassPromptDlg.h"

#include "foundation/StoreAccess.h"
#include "model/Constants.h"
#include "model/Ranking.h"
#include "platform/Texts.h"
#include "resources/ShellIds.h"
#include "resources/VerticalDataIds.h"
#include "shell/Openers.h"

CVerticalPassPromptDlg::CVerticalPassPromptDlg(CDialog* parent)
    : CNotFullScreenDialog(IDD_VERTICAL_PASS_PROMPT, parent) {}

bool CVerticalPassPromptDlg::OnInitDialog() {
    ApplyTexts(*this);
    for (int id : std::initializer_list<int>{IDC_PASS_PROMPT_TEXT, IDC_PASS_ATTEMPT, IDC_PASS_HEIGHT}) SetItemFont(id, theDialogFont);
    SetSmallIcon(IDR_MAINFRAME);
    for (int id : std::initializer_list<int>{IDC_PASS_ATTEMPT, IDC_PASS_HEIGHT})
        OnCommandId(id, [this, id] {
            // Stored before EndDialog, because the opener reads m_nChoice once DoModal has
            // returned.
            m_nChoice = id;
            EndDialog(IDOK);
        });
    return true;
}

KPassScope DecidePass(int column, CDialog* parent) {
    const int rulebook = CurrentRulebook();
    if (rulebook == RulebookWorldAthletics || rulebook == RulebookUSATF) {
        if (column == 3) return KPassScope::ThisAttempt;
        // The only button is OK: the height is passed whatever is clicked.
        ShowStoreMessage(u"\\Strings\\Prompts\\RulePassHeight", MB_OK);
        return KPassScope::WholeHeight;
    }
    if (column == 3) return KPassScope::WholeHeight;
    KOpenRequest request;
    request.parent = parent;
    // A run that ends without IDOK gives -1, and the comparison below turns that into WholeHeight,
    // as it does for IDC_PASS_HEIGHT.
    const int choice = KOpeners::Open(KWindow::PassPrompt, request) == IDOK ? request.value : -1;
    return choice == IDC_PASS_ATTEMPT ? KPassScope::ThisAttempt : KPassScope::WholeHeight;
}

namespace {

// The choice comes back in the request's value.
const bool provided = KOpeners::Provide(KWindow::PassPrompt, [](KOpenRequest& request) {
    CVerticalPassPromptDlg dlg(request.parent);
    const int result = dlg.DoModal();
    request.value = dlg.m_nChoice;
    return result;
});

}  // namespace
