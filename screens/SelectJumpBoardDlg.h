// The take-off board picker: the boards of the flight or of the configured
// board table, one line each; OK stores the chosen line's index as the
// athlete's take-off board.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Dialog.h"

class CAthlete;
class CTSFlight;
class CTarsionDoc;

// What the athlete reference of the picker names. Each caller says which
// it passes (through the opener: the request's mode, the reference in its
// athlete), and the picker reads it that way only.
enum class BoardPickerRef : int {
    FlightIndex,      // the athlete's index in the flight
    OrderPosition,    // a position in the document's order list
    CheckInPosition,  // a position in the document's check-in list
};

class CSelectJumpBoardDlg : public CDialog {
public:
    explicit CSelectJumpBoardDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // The lines of the list for a flight: its own boards or the configured
    // ones, as "\Ranjor\CalibrationType" says.
    static std::vector<CString> BoardLines(const CTSFlight& flight, uint32_t eventType);

    // Set by the opener before the modal run.
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1;
    int m_nRound = -1;
    int m_nFlight = -1;
    int m_nAthleteRef = -1;
    BoardPickerRef m_refKind = BoardPickerRef::FlightIndex;

private:
    // The athlete the reference names; CInvalidArgException when it names none.
    CAthlete& ReferencedAthlete();
};
