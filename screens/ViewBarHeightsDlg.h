// The bar heights of a vertical flight. In its ordinary mode the official
// adds, changes or deletes a height, within rules that protect the heights
// at which athletes have already jumped; in its opening-height mode the
// official picks the height at which one athlete starts, and the heights
// below it are recorded as passed.
//
// Through its opener (KWindow::BarHeights) the request's mode is the
// BarHeightsMode and, in an opening-height mode, the request's athlete is
// the position in the list that mode names. The opener raises the
// document's m_bSelectingOpeningHeight for the time of an opening-height
// run and lowers it after every run, however the run ended; the mode itself
// comes from the request, never from that flag.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialog.h"

class CAthlete;
class CTarsionDoc;

enum class BarHeightsMode : int {
    Heights = 0,             // add, change and delete heights
    OpeningFromOrder = 1,    // the opening height of the athlete at a position of m_orderList
    OpeningFromCheckIn = 2,  // the opening height of the athlete at a position of m_checkInList
};

class CViewBarHeightsDlg : public CDialog {
public:
    explicit CViewBarHeightsDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnAdd();
    void OnDelete();
    void OnModify();
    void OnSelChange();

    // Set by the opener before the modal run.
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1;
    int m_nRound = -1;
    int m_nFlight = -1;
    int m_nPosition = -1;
    BarHeightsMode m_mode = BarHeightsMode::Heights;

private:
    bool IsOpeningHeight() const { return m_mode != BarHeightsMode::Heights; }
    void FillList();
    // The athlete whose opening height is chosen, by its index in the flight;
    // CInvalidArgException when the position names none.
    int OpeningAthlete() const;
    // Whether an athlete of the flight has marks past height i (at it too
    // when atToo).
    bool SomeoneJumpedPast(int i, bool atToo) const;
    // The distance picker for a bar height at position i; its result.
    int PickHeight(int purpose, int i);

    CButtonST m_btnAdd, m_btnDelete, m_btnModify;
};
