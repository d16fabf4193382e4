// The two small dialogs of the event tree's Event menu: Add Event creates an
// event by hand (type, number, name) with round 1 and flight 1, or gives an
// existing event of that number its missing round 1 or flight 1; Add Flight
// asks whether the selected round gets another flight or the combined
// final (the view does the work with the answer).
#pragma once

#include <cstdint>

#include "platform/Controls.h"
#include "shell/DialogBases.h"

class CTarsionDoc;
class CTSEvent;
class CTSRound;

// The event type of each position of the add-event list; any other
// position gives EventTypeOtherThrow.
uint32_t EventTypeOfListPosition(int position);
constexpr int EventTypeListCount = 9;

// The number the next flight of a round gets: the largest ordinary number
// (not the combined final, not a jump-off) plus one; 1 without one.
int NextFlightNumber(const CTSRound& round);
// The number the next round of an event gets: the largest round number
// plus one (round 0, which sorts last, counts as 0).
int NextRoundNumber(const CTSEvent& event);

class CAddEventDlg : public CDialog {
public:
    explicit CAddEventDlg(CDialog* parent = nullptr);

    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CListBox m_listEvents;
    CCustomEditCtrl m_editName;
    CCustomEditCtrl m_editNumber;
    CTarsionDoc* m_pDoc = nullptr;
    // What was made, for the opener; -1 when nothing of that kind.
    int m_nNewEvent = -1;  // index of a new event
    int m_nNewRound = -1;  // index of round 1 added to an existing event
    int m_nNewFlight = -1; // index of flight 1 added to round 1 of an existing event
};

class CAddFlightDlg : public CNotFullScreenDialog {
public:
    explicit CAddFlightDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;

    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1;
    int m_nRound = -1;
    // After OK: IDC_ADD_FLIGHT_FLIGHT or IDC_ADD_FLIGHT_FINAL.
    int m_nChoice = -1;
};
