// The horizontal data-entry screen: one athlete's attempts of a long jump,
// triple jump or throw in a grid (mark and wind for jumps, the mark alone
// for throws), entered by keypad, by the laser or as foul or pass, winds
// by keypad or wind gauge; the last attempt can be cleared. The athlete
// clock runs while the screen is open. Closing it settles the flight (the
// reorder question of a final, the qualifiers, the results to send) and
// saves the event data file with a backup.
//
// Every change is made on the document's own records, through the road of
// one attempt (model/AttemptEntry.h); the flags raised tell the athlete
// list what to recompute.
#pragma once

#include <cstdint>
#include <memory>

#include "model/FlightRef.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "shell/DialogBases.h"
#include "shell/Openers.h"

class CAthleteClock;

// The grid's item data: the attempt index a cell stands for, kNoAttempt
// where the athlete has none yet, and the bit of the cells the official
// may select.
constexpr uint32_t kNoAttempt = 9999;
constexpr uint32_t kCellSelectable = 0x80000000u;

// What the transfer window is asked to do from this screen (its mode).
enum HorizontalTransfer : int {
    HorizontalTransferLaserMark = 32,
    HorizontalTransferWind = 128,
    // No reading: the wind the keypad stored goes on to the wind controller.
    HorizontalTransferWindAfterMark = 0x10000,
};

class CHorizontalDataDlg : public CToolbarDialog {
public:
    explicit CHorizontalDataDlg(CDialog* parent = nullptr);
    ~CHorizontalDataDlg() override;

    bool OnInitDialog() override;
    int OnToolbarCommand(int id) override;
    bool PreTranslateKeyDown(int vk, unsigned mods) override;
    void OnNotify(int id, KNotify& notify) override;
    void OnTimer(int timerId) override;
    void OnClose() override;
    void OnOK() override {}
    void OnCancel() override {}
    CString GetToolTipText(int commandId) override;

    // Commands.
    void OnInput();
    void OnLaser();
    void OnFoul() { EnterCode(MarkFoul); }
    void OnPass() { EnterCode(MarkPass); }
    void OnClear();
    void OnJumpBoard();
    void OnPhoto();
    void OnConvertMark();
    void OnConversionTable();
    void OnEditAthlete();
    void OnMarkConversionUtility();
    void OnMarkComponents();
    void OnSendMark();
    void OnShowImage();
    void OnTestLaser();
    void OnTestWind();
    void OnNextUp();
    void OnCloseScreen();

    // The grid by the grid model, with the selection as the entry rules
    // put it; send: the athlete's marks go to the scoreboards.
    void RefreshAttempts(bool keepRows, bool send);

    // The photo file of an attempt (1-based) of the athlete, inside the
    // photo folder; empty when the athlete's ID cannot name one there.
    static CString PhotoPath(const CString& folder, int event, int round, int flight, const CString& athleteId,
                             int attempt);

    CString m_strInfo;
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1, m_nRound = -1, m_nFlight = -1, m_nAthlete = -1;
    CDialog* m_pParent = nullptr;
    uint8_t m_bEntryAllowed = 1;
    uint8_t m_bWindMode = 0;
    CGridCtrl m_grid;
    CButton m_btnBoard;
    CButtonST m_btnKeypad, m_btnLaser, m_btnWind, m_btnFoul, m_btnPass, m_btnClear, m_btnPhoto;

private:
    KFlightRef Ref() const { return KFlightRef(m_nEvent, m_nRound, m_nFlight); }
    CTSRound& Round() { return Ref().Round(*m_pDoc); }
    CTSFlight& Flight() { return Ref().Flight(*m_pDoc); }
    CAthlete& Athlete() { return Ref().Athlete(*m_pDoc, m_nAthlete); }
    bool IsJump();
    bool NotCheckedIn() { return Athlete().m_nStatus == StatusNotCheckedIn; }
    uint32_t Value(int row, int col) const { return m_grid.GetItemData(row, col) & ~kCellSelectable; }

    void BuildTitle();
    void BuildGrid();
    void FillTexts();
    void ShowMarkButtons();
    void ShowWindButtons();
    // The grid's focus cell as an official selected it; false (after
    // "Please make a selection.") when there is none.
    bool NeedFocusCell(CCellID* cell);
    // Whether an attempt (0-based) can be written: at most one past the
    // athlete's last mark.
    bool IsWritableAttempt(int attempt);
    void EnterCode(double code);
    void SelectCell(int row, int col);
    void SelectLastMark();
    void ApplyMode(int row, int col);
    bool IsCellChoosable(int row, int col);
    // The athlete's take-off board: the flight's own or the configured one,
    // as "\Ranjor\CalibrationType" says.
    struct KTakeOffBoard {
        int index = 0;
        CString name;
        double offset = 0.0;
    };
    KTakeOffBoard TakeOffBoard();
    void SetBoardText();
    void CopyBack();
    void SendWindAfterMark(int attempt);
    bool WindControllerWanted();
    void SettleAndSave();

    std::unique_ptr<CAthleteClock> m_clock;
    int m_nLastMarkRow = 1;
    bool m_bClosed = false;
};

// Opens the screen for the request's flight and athlete; IDOK.
int OpenHorizontalData(KOpenRequest& request);
