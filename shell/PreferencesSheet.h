// The "Options" sheet (Alt+O): tabs for the results database, the laser, the
// general options, the scoreboards and the wind gauge. Each page reads its
// settings when the sheet opens and writes them at OK; a few choices (the
// links, the rulebook, the wind module's serial preset) are written the
// moment they change. After OK the configuration file is saved.
#pragma once

#include <cstdint>

#include "platform/Grid.h"
#include "platform/PropertySheet.h"

class KRGroup;

class CTarsionDoc;

// The tab shown when the sheet opens: the General tab from start-up, then
// the tab that was shown when the sheet last closed with OK.
extern int thePreferencesTab;

// Reads a whole number typed in a field: digits only (blanks around them
// ignored), from low to high. False for anything else: a sign, letters,
// an empty text, a number out of range.
bool ParseFieldNumber(const CString& text, long low, long high, long& out);

// A page of the sheet: the document it works on, and SaveSettings at OK.
class CPreferencesPage : public CPropertyPage {
public:
    explicit CPreferencesPage(int templateId) : CPropertyPage(templateId) {}
    // Writes the page's settings; false (nothing written) when a field holds
    // a value the setting cannot take: the field shows the stored value again.
    virtual bool SaveSettings() = 0;
    bool OnApply() override { return SaveSettings(); }

    CTarsionDoc* m_pDoc = nullptr;

    // Puts the stored text back in a refused field and gives it the focus.
    void RefuseField(int id, const CString& stored);
};

// The link of a device (laser or wind gauge): the link list, the five serial
// lists and the address and port, kept under one branch of the store
// ("\Ranjor\Communication\").
struct KDeviceLinkIds {
    int link;
    int serial[10];  // label and list: baud, data bits, parity, stop bits, flow
    int portLabel, port, addressLabel, address;
};

class KDeviceLink {
public:
    KDeviceLink(CPreferencesPage& page, const KDeviceLinkIds& ids, const char16_t* branch);
    // The link list and the serial lists, and the stored link shown.
    void Fill();
    void ShowStored();
    // The link controls by the stored ConnectionType (flag: enabled at all).
    void Lay(bool flag);
    // The link list changed: written at once.
    void OnLinkChanged();
    long ConnectionType() const;
    // The address and port fields checked; the first bad one is refused.
    bool Check(long& port, CString& address);
    void Save(long port, const CString& address);
    // Writes the serial settings (the wind module's preset).
    void WriteSerial(long baud, int parity, int dataBits, int stopBits, int flow);
    CString Key(const char16_t* rest) const;

private:
    CPreferencesPage& m_page;
    KDeviceLinkIds m_ids;
    CString m_strBranch;
};

class CPreferencesDatabaseGeneralPage : public CPreferencesPage {
public:
    CPreferencesDatabaseGeneralPage();
    bool OnInitDialog() override;
    bool SaveSettings() override;

private:
    void ShowLinkControls(bool flag);
    void OnLinkChanged();
};

class CPreferencesRanjorGeneralPage : public CPreferencesPage {
public:
    CPreferencesRanjorGeneralPage();
    bool OnInitDialog() override;
    bool SaveSettings() override;

private:
    void Enable(bool flag);
    bool m_bPlugin = false;
    KDeviceLink m_link;
};

class CPreferencesGeneralPage : public CPreferencesPage {
public:
    CPreferencesGeneralPage();
    bool OnInitDialog() override;
    bool SaveSettings() override;

private:
    void ShowRulebookBoxes(int rulebook);
    void EnablePhotoFolder(bool on);
    void OnBrowse();
};

// The scoreboard definitions: a grid of them with their boards' status,
// New and Delete, and the definition chosen in the grid (its name, scripts,
// code set and link) with its results settings and the shared transmission
// settings in dialogs of their own. The definition shown is written when
// another row is chosen, at New and at OK, each key through its setter, so
// that a board attached to it learns of the change; a new definition gets
// a board at the next start, a deleted one is left out of the configuration
// file and is gone at the next start.
class CPreferencesScoreboardGeneralPage : public CPreferencesPage {
public:
    CPreferencesScoreboardGeneralPage();
    bool OnInitDialog() override;
    bool SaveSettings() override;

    // The link being edited: its kind (ConnectionType), and the serial or
    // network settings it was last shown with.
    long GetLinkType() const { return m_link.type; }
    void SetLinkType(long type) { m_link.type = type; }
    // Takes the kind, address and port of a network link text; false (the
    // link unchanged) for another text.
    bool ParseNetworkText(const CString& text);

    KRGroup* m_pShown = nullptr;  // the definition shown below the grid

private:
    struct Link {
        long type = 0, baud = 9600;
        int parity = 2, stopBits = 0, flow = 0;
        uint8_t dataBits = 8;
        uint32_t address = 0;
        uint16_t port = 0;
    };
    // The six fields of a serial link text into link (each its default when
    // it is missing or bad); true when all six were good.
    static bool ReadSerialLink(const CString& text, Link& link);
    // The kind, address and port of a network link text into link; false
    // (link unchanged) for another text.
    static bool ReadNetworkLink(const CString& text, Link& link);
    // The link text of link: a network text for a network kind, else a serial one.
    static CString LinkText(const Link& link);
    void FillGrid();
    void FillLinkList(KRGroup* row);
    void Show(KRGroup* definition);
    void SelectLinkEntry();
    void ShowLink();
    void Lay(bool flag);
    void StoreShown();
    void ReadLink();
    void OnRowClicked(int row);
    void OnLinkChanged();
    void OnNew();
    void OnDelete();
    // The focus row's definition; null (and the official told) without one.
    KRGroup* FocusDefinition(bool tell);

    CGridCtrl m_grid;
    bool m_bPlugin = false;
    Link m_link;  // what the link controls show
    // The serial lists' entries as they were last shown: a list left as it
    // was keeps a stored value that none of its entries stands for.
    int m_shownSerial[5] = {-1, -1, -1, -1, -1};
    // The same for the script lists (-2: the stored name was empty, and the
    // entry shown is written).
    int m_shownScript[3] = {-2, -2, -2};
};

class CPreferencesWindGeneralPage : public CPreferencesPage {
public:
    CPreferencesWindGeneralPage();
    bool OnInitDialog() override;
    bool SaveSettings() override;

private:
    void Enable(bool flag);
    void OnModeClicked(bool manualClicked);
    void OnModuleChanged();
    bool m_bPlugin = false;
    KDeviceLink m_link;
};

class CPreferencesSheet : public CPropertySheet {
public:
    // caption: the window's title; parent may be null.
    CPreferencesSheet(const CString& caption, CTarsionDoc* doc, CDialog* parent);
    bool OnInitDialog() override;
    void OnOK() override;

    CPreferencesDatabaseGeneralPage m_pageDatabase;
    CPreferencesRanjorGeneralPage m_pageRanjor;
    CPreferencesGeneralPage m_pageGeneral;
    CPreferencesScoreboardGeneralPage m_pageScoreboard;
    CPreferencesWindGeneralPage m_pageWind;
    CTarsionDoc* m_pDoc;
    CString m_strCaption;
};

// Installs the sheet as the document's preferences (null document service
// when uninstalled): it shows the sheet, and after OK saves the
// configuration, reporting a failed save, and asks the scoreboards to set
// themselves up again.
void InstallPreferencesSheet();
void UninstallPreferencesSheet();
