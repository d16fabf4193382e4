/*
 * Lets the user edit the scoreboard manager's message: the text is read from the manager on
 * opening and written back by both OK and Send. Each access tests theScoreboards first, since it
 * may be null.
 */
#include "links/ScoreboardMessageDlg.h"

#include "links/Scoreboards.h"
#include "platform/Texts.h"
#include "resources/Pictures.h"
#include "resources/ScoreboardMessageIds.h"

CScoreboardMessageDlg::CScoreboardMessageDlg(CDialog* parent) : CDialog(IDD_SCOREBOARD_MESSAGE, parent) {
    OnCommandId(IDC_MESSAGE_SEND, [this] { OnSend(); });
}

bool CScoreboardMessageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    CString text;
    if (theScoreboards) theScoreboards->GetMessage(text);
    SetDlgItemText(IDC_MESSAGE_TEXT, text);
    GotoDlgCtrl(IDC_MESSAGE_TEXT);
    // By the usual dialog convention, false keeps the focus just placed on the text.
    return false;
}

void CScoreboardMessageDlg::StoreMessage() {
    UpdateData(true);
    if (theScoreboards) theScoreboards->SetMessage(GetDlgItemText(IDC_MESSAGE_TEXT));
}

void CScoreboardMessageDlg::OnSend() {
    // Stored before the request, so that the boards send the text as now typed.
    StoreMessage();
    if (theScoreboards) theScoreboards->RequestSendMessage();
}

void CScoreboardMessageDlg::OnOK() {
    StoreMessage();
    EndDialog(IDOK);
}
