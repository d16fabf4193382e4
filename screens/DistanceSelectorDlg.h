// The distance picker: the official sets one distance or height of a flight
// (a bar height, the bar interval, the throwing circle's radius, an
// athlete's depth, the qualifying mark) with a spinner instead of typing it.
// The value shows in the flight's units as groups: metres, centimetres
// (and a millimetre digit for the circle radius), or feet, inches and a
// quarter inch. OK writes it into the document's flight or athlete.
#pragma once

#include "model/TarsionDoc.h"
#include "platform/Controls.h"
#include "shell/DialogBases.h"

// What the picker sets.
enum DistancePurpose : int {
    DistanceStartHeight = 0,
    DistanceEndHeight = 1,
    DistanceInterval = 2,
    DistanceJumpOffStart = 3,
    DistanceJumpOffInterval = 4,
    DistanceAddHeight = 5,
    DistanceModifyHeight = 6,
    DistanceCircleRadius = 7,
    DistanceDepth = 8,
    DistanceQualifyingMark = 9,
    DistanceQualifyingHeight = 10,
};

class CDistanceSelectorDlg : public CNotFullScreenDialog {
public:
    explicit CDistanceSelectorDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnVScroll(int id, int code, int pos) override;

    // One step of the spinner on the group that has the focus, with
    // wrap-around at the ends of its range.
    void Step(bool up);

    CCtl m_labelSecond, m_labelWhole, m_labelMillimetre;
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1, m_nRound = -1, m_nFlight = -1, m_nAthlete = -1;
    int m_nPurpose = -1;
    int m_nHeightIndex = -1;
    CTSFlight m_flight;
    CAthlete m_athlete;
    CButtonST m_btnWhole, m_btnSecond, m_btnQuarter, m_btnMillimetre;
    KColor m_crHighlight = RGB(0, 255, 0);
    bool m_bMillimetreMode = false;

private:
    void Choose(int id);
    bool IsEnglish() const { return m_flight.m_nMeasureSystem == MeasureEnglish; }
    bool IsInterval() const { return m_nPurpose == DistanceInterval || m_nPurpose == DistanceJumpOffInterval; }
    // The value the groups show, in the flight's units.
    double ShownValue() const;
    void StoreValue(double value);
    bool AddHeight(double value);
    bool ModifyHeight(double value);
};
