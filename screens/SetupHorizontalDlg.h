// The set-up of one flight of a jump or a throw: the measurement system,
// the attempts (simple, or qualifying attempts and a final), the qualifying
// mark, the take-off boards of jumps, and the laser's settings (the circle's
// radius of throws, the control points, a test measurement).
#pragma once

#include "model/TarsionDoc.h"
#include "platform/Dialog.h"

// The parts of the set-up a caller lets the official change.
enum SetupSection : int {
    SetupAll = 1,
    SetupSystem = 2,
    SetupAttempts = 4,
    SetupBoards = 8,
    SetupLaser = 0x10,
};

class CSetupHorizontalDlg : public CDialog {
public:
    explicit CSetupHorizontalDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, int code, KCommandSource source) override;

    void OnEnglish();
    void OnMetric();
    void OnQualifyFinalMode();
    void OnSimpleMode();
    void OnQualifyingMarkValue();
    void OnQualifyingMarkCheck();
    void OnCircleRadius();
    void OnRadiusListChange();
    void OnSetControls();
    void OnTestMeasurement();
    void OnLaserHelp();
    void FillBoardsGrid();
    void ApplyBoardNames();
    bool ValidateAndStore();
    // The standard radius of the round's throw (metres); -1 for others.
    static double DefaultRadius(uint32_t eventType);

    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1, m_nRound = -1, m_nFlight = -1;
    int m_nSections = SetupAll;
    int m_nSystem = MeasureMetric;
    int m_nAttemptMode = 0;  // 0 qualify and final, 1 simple

private:
    CTSRound& Round() const;
    CTSFlight& Flight() const;
    bool IsJump() const { return (Round().m_nType & EventClassJump) != 0; }
    bool IsThrow() const { return (Round().m_nType & EventClassThrow) != 0; }
    bool Allows(int section) const { return (m_nSections & (SetupAll | section)) != 0; }
    void SetDefaultRadius();
    void ChangeSystem(int system);
    void ShowRadius();
    void ShowQualifyingMark();
    CString MarkText(double value, int precision) const;
    bool m_bLaserUsable = false;
};
