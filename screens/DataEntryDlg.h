// The mark and wind keypad: the official types one attempt of a horizontal
// event (a distance in metres, or in feet and inches with quarter inches, or
// a signed wind reading); Enter checks the text, stores it in the athlete's
// mark in the document, writes the attempt's log line and updates the
// athlete's state. A wind the gauge delivered is stored and logged at once.
#pragma once

#include "model/TarsionDoc.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

class CDataEntryDlg : public CDialog {
public:
    explicit CDataEntryDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code, KCommandSource source) override;
    bool PreTranslateKeyDown(int vk, unsigned mods) override;
    bool OnChar(char16_t ch) override;
    void OnClose() override;

    // Applies one key to the entry; true when the entry changed (the
    // display then shows it).
    bool OnKey(int id);
    // Checks and stores the entry (the Enter key).
    void OnEnter();

    CString m_strDisplay = u"_";
    CString m_strPrompt;
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1, m_nRound = -1, m_nFlight = -1, m_nAthlete = -1;
    int m_nAttempt = -1;  // 0-based
    CTSEvent m_event;
    CTSRound m_round;
    CTSFlight m_flight;
    CAthlete* m_pAthlete = nullptr;
    uint8_t m_bWindEntry = 0;
    CString m_strEntry;
    int m_nLength = 0;
    uint8_t m_bFreshEntry = 1;
    int m_nPointPos = 1;
    uint8_t m_bHasPoint = 0, m_bHasFeet = 0;
    int m_nFeetPos = 0;
    uint8_t m_bHasFraction = 0, m_bHasSign = 0;
    uint8_t m_bNoMark = 0, m_bNoWind = 0;
    int m_nDecimals = 2;
    uint8_t m_bFromGauge = 0;
    CButtonST m_keys[21];
    KFont m_fontDisplay;

private:
    void ResetEntry();
    void ShowKeysForMode();
    void LoadCurrentValue();
    void ShowEntry();
    bool IsEnglishMark() const;
    bool HasInchMark() const;
    // The value the entry stands for; false (after its message) when the
    // entry is refused.
    bool DecideMark(double* mark);
    bool DecideWind(double* wind);
    // Storing an accepted value and what follows it.
    void Store(double value);
};
