// The laser's set-up before a horizontal flight is measured: the control
// points (near and far, or the centre of the circle in throws) and the
// take-off boards' offsets, each set with one measurement through the
// transfer window or reset; and the numbered help pictures of the event's
// kind in the program's "Help" folder.
#pragma once

#include <vector>

#include "model/TarsionDoc.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"

class CSetupRanjorControlsDlg : public CDialog {
public:
    explicit CSetupRanjorControlsDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id, int code, KCommandSource source) override;

    void OnSet();
    void OnReset();
    void OnNear();
    void OnFar();
    void OnBoardSelChange();
    void ShowAngle();
    void ShowDistance();
    void ShowBoardDistance(int board);
    void ResetNearControl();
    void ResetFarControl();

    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1, m_nRound = -1, m_nFlight = -1;
    uint8_t m_bNearSelected = 1;
    KColor m_crSelected = 0x00FF00;
    CButtonST m_btnNear, m_btnFar;

private:
    CTSRound& Round() const;
    CTSFlight& Flight() const;
    bool IsJump() const;
    bool IsThrow() const;
    // The point shown and measured: the near one unless the far one is
    // chosen in a jump.
    bool NearChosen() const { return m_bNearSelected != 0 || !IsJump(); }
    // The board chosen in the list (0 for throws and with no list).
    int ChosenBoard() const;
    CString DistanceText(double value) const;
    void ColourButtons();
    void CompactLayout();
    void ResetPoint(bool nearPoint);
};

class CSetupRanjorHelpDlg : public CDialog {
public:
    explicit CSetupRanjorHelpDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code, KCommandSource source) override;
    void OnSize(int cx, int cy) override;

    // The pictures of an event kind; false when there is none.
    bool FindHelpFiles(uint32_t eventType);
    void OnNext();
    void OnPrevious();
    void OnClose() override;
    bool ShowPicture(const CString& path);
    // The file name of picture n ("Shotput_02.jpg"), empty when it is not
    // among the files found.
    CString PictureFile(int n) const;

    CString m_strPath;
    std::vector<CString> m_files;  // ascending
    CString m_strBase;
    int m_nPicture = 1;
    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1, m_nRound = -1;
    CPictureCtrl m_picture;

private:
    void UpdateButtons();
    KSize m_clientSize;
    KRect m_pictureRect, m_closeRect, m_previousRect, m_nextRect;
    int m_nBottomGap = 0;
    double m_dCloseRatio = 0.0;
};

// The picture base name of an event kind ("Shotput"); empty for kinds
// without pictures.
CString LaserHelpBase(uint32_t eventType);
