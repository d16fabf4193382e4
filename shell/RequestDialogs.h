// The two small dialogs that ask which event, round and flight the results
// server is to deliver and then run the transfer window for each request:
// start lists (one flight, every flight of a round, or several lines of the
// schedule at once, with the schedule fetched first when asked) and the
// results of one flight.
#pragma once

#include "platform/Dialog.h"

class CTarsionDoc;

class CGetEventInfoDlg : public CDialog {
public:
    explicit CGetEventInfoDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    void FillScheduleList();
    void OnAll();
    void OnLoadSchedule();
    void OnScheduleSelChange();

    CTarsionDoc* m_pDoc = nullptr;

private:
    // Runs one transfer window for a start-list request; its modal result.
    int RunTransfer(long eventNumber, long roundNumber, long flightNumber, bool allFlights);
};

class CGetHeatResultsInfoDlg : public CDialog {
public:
    explicit CGetHeatResultsInfoDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    CTarsionDoc* m_pDoc = nullptr;
    int m_nEventNumber = -1;  // the numbers to offer; -1 none
    int m_nRoundNumber = -1;
};

// The event, round and flight numbers of a schedule line "name(e,r,f)",
// read from its last "(": false when the line has none.
bool ReadScheduleLine(const CString& line, long* eventNumber, long* roundNumber, long* flightNumber);
