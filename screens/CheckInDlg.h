// The check-in of athletes before a flight starts: the athletes of one
// flight (CCheckInFlightDlg, from the athlete list) or of every flight of a
// round (CCheckInRoundDlg, from the event tree), sorted by name. A click on
// a row toggles the athlete between checked in and not checked in (a
// no-show loses their marks after a question); All checks in everybody who
// is not competing; Clear sets everybody back to not checked in; the two
// picture buttons check the selected athlete in and choose the take-off
// board (jumps) or the opening height (vertical events). Every change is
// made in the document at once.
#pragma once

#include "model/TarsionDoc.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Grid.h"

// The controls of one of the twins.
struct KCheckInIds {
    int dialog, grid, height, board, all, clear;
    const char16_t* branch;  // the texts' branch, "\Strings\Dialogs\CheckInFlight\"
};

class CCheckInDlgBase : public CDialog {
public:
    CCheckInDlgBase(const KCheckInIds& ids, CDialog* parent);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    // The row's athlete (rows from 1).
    CAthlete& RowAthlete(int row);
    void FillGrid();

    CGridCtrl m_grid;
    CButtonST m_btnOpeningHeight;
    CButtonST m_btnBoard;
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1, m_nRound = -1;
    CTSEvent* m_pEvent = nullptr;
    CTSRound* m_pRound = nullptr;

protected:
    // The flights whose athletes are listed (indices in the round).
    virtual std::vector<int> ListedFlights() const = 0;
    // How the board picker is told which athlete the entry names.
    virtual void PrepareBoardPicker(int position, struct KOpenRequest& request) = 0;

private:
    void OnRowClick(int row);
    void OnAll();
    void OnClear();
    void OnBoard();
    void OnOpeningHeight();
    // The selected row's entry position; -1 (after the message) when none.
    int SelectedPosition();
    bool IsFlightSetUp(int flight) const;
    int EntryFlight(int position) const { return AthleteRefFlight(m_pDoc->m_checkInList[position]); }
    bool HasAliveGroups(int flight) const;

    KCheckInIds m_ids;
};

class CCheckInFlightDlg : public CCheckInDlgBase {
public:
    explicit CCheckInFlightDlg(CDialog* parent = nullptr);
    int m_nFlight = -1;

protected:
    std::vector<int> ListedFlights() const override { return {m_nFlight}; }
    void PrepareBoardPicker(int position, KOpenRequest& request) override;
};

class CCheckInRoundDlg : public CCheckInDlgBase {
public:
    explicit CCheckInRoundDlg(CDialog* parent = nullptr);

protected:
    std::vector<int> ListedFlights() const override;
    void PrepareBoardPicker(int position, KOpenRequest& request) override;
};
