// The vertical data-entry screen: one athlete of a high jump, pole vault or
// jump-off flight, a grid with a row per bar height and a column per
// attempt, and the Make, Miss, Pass and Clear buttons that record them.
// The screen works on the document's own records; what the athlete list
// and the ordering rules must recompute it leaves in the document's flags.
// With alive groups an opening takes one entry, and an entry that ends the
// athlete's turn at the height asks before the group changes. It runs the
// athlete clock, keeps a pole vaulter's depth, feeds the scoreboards and,
// when it closes, saves the event data file with a backup.
#pragma once

#include <vector>

#include "model/TarsionDoc.h"
#include "screens/AthleteClock.h"
#include "shell/DialogBases.h"

// The item data of an attempt cell that holds no attempt yet.
constexpr uint32_t kEmptyAttemptCell = 9999;

class CVerticalDataDlg : public CToolbarDialog {
public:
    explicit CVerticalDataDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
    bool PreTranslateKeyDown(int vk, unsigned mods) override;
    void OnTimer(int timerId) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override { OnCloseScreen(); }
    int OnToolbarCommand(int) override { return 0; }
    CString GetToolTipText(int commandId) override;

    void OnMake();
    void OnMiss();
    void OnPass();
    void OnClear();
    void OnDepth();
    void OnCloseScreen();
    void OnNextUp();
    void OnConvertMark();
    void OnEditAthlete();
    void OnSendMark();

    // The grid built again from the athlete's marks (unless rows are kept),
    // its texts, the scoreboards and the selection.
    void RefreshAttempts(bool keepRows, bool send);
    // The row of the athlete's last mark (1 when there is none).
    int RebuildGrid(bool keepRows);
    void FillGrid();
    void UpdateDepthButton();

    CString m_strAthleteInfo;
    CGridCtrl m_grid;
    // Set by the opener before the modal run; the athlete is its index in
    // the flight's athletes.
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1, m_nRound = -1, m_nFlight = -1, m_nAthlete = -1;
    CDialog* m_pParentWnd = nullptr;
    uint8_t m_bSendMarkAllowed = 1;
    // 0: the screen only shows the athlete (not up in an alive group, or
    // not checked in).
    uint8_t m_bEntryAllowed = 1;
    uint8_t m_bMarkEntered = 0;
    CAthleteClock m_clock;

private:
    // What one entry changed, so that a refused alive-group change can take
    // it back and leave everything as it was before.
    struct Entry {
        int row = -1, column = -1, height = -1;
        std::vector<std::pair<int, int>> slots;  // (slot, code before)
        bool appendedMark = false;
        bool addedRow = false;
        int statusBefore = StatusCheckedIn;
    };

    CTSFlight& Flight() const;
    CAthlete& Athlete() const;
    bool IsJumpOff() const;
    bool AliveGroupsOn() const;
    int HeightCount() const;
    // The last mark holds a make, or three attempts without the third miss
    // in a row: the athlete goes on to the next height.
    bool GoesOn() const;
    CString HeightText(double value, bool* exact) const;
    void SetCaption(bool lastNameFirst);

    // The checks every entry passes before anything changes; false when the
    // entry is refused. code is the button's.
    bool BeginEntry(int code, Entry& entry);
    void Record(Entry& entry, int slot, int code);
    void FinishEntry(Entry& entry, bool keepRows);
    bool AliveGroupTurn(Entry& entry);
    void TakeBack(const Entry& entry);
    void EndAliveGroupsIfFew();
    void EntryTail(int column);
    void SelectCell(int row, int col);
    void SendMarks(bool newMark, bool secondFlag);
};

// The clock's length for a vertical flight with this many athletes still
// competing.
int VerticalTrialTime(uint32_t eventType, int competing);
