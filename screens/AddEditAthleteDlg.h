// Adds one athlete to a flight by hand, or edits the ID, names and
// affiliation of an athlete of the flight. It writes into the document's
// own records.
#pragma once

#include "shell/DialogBases.h"

class CTarsionDoc;

class CAddEditAthleteDlg : public CDialog {
public:
    explicit CAddEditAthleteDlg(CDialog* parent = nullptr);
    ~CAddEditAthleteDlg() override;

    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CCustomEditCtrl m_editAffiliation;
    CCustomEditCtrl m_editFirstName;
    CCustomEditCtrl m_editID;
    CCustomEditCtrl m_editLastName;

    // Set by the opener before the modal run.
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1;
    int m_nRound = -1;
    int m_nFlight = -1;
    int m_nAthlete = -1;  // the athlete to edit; -1 adds one

private:
    void AddAthlete();
    void EditAthlete();

    CString m_strAffiliation;
    CString m_strFirstName;
    CString m_strID;
    CString m_strLastName;
};
