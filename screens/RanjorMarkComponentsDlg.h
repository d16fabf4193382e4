// What a mark measured with the laser was made of: the distances and height
// differences to the two control points and the target, the angles of the
// three shots, two angles the laser plug-in computes from them, and the
// resulting distance. Read-only.
#pragma once

#include "foundation/Arrays.h"
#include "foundation/StringEx.h"
#include "platform/Dialog.h"

class CTarsionDoc;

class CRanjorMarkComponentsDlg : public CDialog {
public:
    static constexpr int RowCount = 18;

    explicit CRanjorMarkComponentsDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;

    CGridCtrl m_grid;
    // Set by the opener before the modal run.
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1;
    int m_nRound = -1;
    int m_nFlight = -1;
    int m_nAthlete = -1;
    int m_nAttempt = 0;  // the mark's index in the athlete's marks
    CArrayEx<CStringEx> m_rowLabels;
};
