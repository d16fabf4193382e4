/*
 * Shows the stored settings on tabbed pages and writes them back when the sheet is accepted. Each
 * page fills its controls from theRegistry in OnInitDialog; its SaveSettings checks the typed
 * fields, if it has ones that can be refused, before writing. The laser and wind pages share
 * KDeviceLink for their connections, while the scoreboard page holds one definition's link in
 * m_link and stores it when the row changes or the sheet is saved. Some choices, such as a
 * device's link type, are written as soon as they change. The service at the end opens the sheet
 * and saves the configuration after OK.
 */
#include "shell/PreferencesSheet.h"

#include <algorithm>

#include "foundation/Format.h"
#include "foundation/Messages.h"
#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "links/LinkSettings.h"
#include "links/Plugins.h"
#include "links/ScoreboardCommands.h"
#include "links/ScoreboardMessageDlg.h"
#include "links/Scoreboards.h"
#include "model/PreferencesService.h"
#include "model/TarsionDoc.h"
#include "platform/Texts.h"
#include "resources/Pictures.h"
#include "resources/PreferencesIds.h"
#include "shell/DialogBases.h"
#include "shell/ScoreboardPrefsDialogs.h"
#include "shell/TarsionApp.h"

// Index of the page the sheet opens on, counted in the order the constructor adds them: 2 is the
// general page. It changes only when the sheet ends with OK.
int thePreferencesTab = 2;

namespace {

// --- the store ---

KRInt* IntNode(const CString& path) { return theRegistry ? theRegistry->GetInt(path) : nullptr; }

// The fallback covers both a missing store and a missing key, so pages can show defaults without
// checking for either.
int ReadInt(const CString& path, int otherwise) {
    KRInt* node = IntNode(path);
    return node ? node->GetValue() : otherwise;
}

bool ReadBool(const CString& path, bool otherwise = false) {
    KRBool* node = theRegistry ? theRegistry->GetBool(path) : nullptr;
    return node ? node->GetValue() : otherwise;
}

// Some settings are optional: their pages show or write them only when the store already has the
// key.
bool HasKey(const CString& path) { return theRegistry && theRegistry->FindNode(std::u16string_view(path)); }

CString ReadText(const CString& path) { return theRegistry ? theRegistry->GetText(path) : CString(); }

// Through the key's setter; a key the store lacks is made.
void WriteInt(const CString& path, long value) {
    if (!theRegistry) return;
    // The type and value go into the path, for example "\Wind\Interval:Int=5", which makes the key
    // with its value in one step.
    if (!theRegistry->SetInt(path, int(value))) theRegistry->FindNode(std::u16string_view(Format(u"%s:Int=%ld", path, value)));
}

void WriteBool(const CString& path, bool value) {
    if (!theRegistry) return;
    if (!theRegistry->SetBool(path, value))
        theRegistry->FindNode(std::u16string_view(Format(u"%s:Bool=%d", path, value ? 1 : 0)));
}

void WriteText(const CString& path, const CString& text) {
    if (!theRegistry) return;
    if (!theRegistry->SetText(path, text)) {
        // The key is made empty and the text set in a second step, so the text itself never
        // becomes part of the path given to FindNode.
        if (KRNode* node = theRegistry->FindNode(std::u16string_view(path + u":String="))) {
            (void)node;
            theRegistry->SetText(path, text);
        }
    }
}

CString Number(long value) { return Format(u"%ld", value); }

// --- the serial lists ---

const long BaudRates[] = {300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
// Position of 9600 in BaudRates, counted from 0; it has to move with the table.
constexpr int BaudDefaultIndex = 5;

// The ids come in pairs, label then list, so the lists sit at the odd positions. The order of the
// entries added here is what the Entry and OfEntry functions below rely on; a new or moved entry
// needs both changed.
void FillSerialLists(CDialog& page, const int (&ids)[10]) {
    const int baud = ids[1], bits = ids[3], parity = ids[5], stop = ids[7], flow = ids[9];
    page.ResetContent(baud);
    for (long rate : BaudRates)
        page.AddString(baud, LoadText(Format(u"\\Strings\\Serial\\BaudRates\\%ld", rate), Number(rate)));
    page.ResetContent(bits);
    page.AddString(bits, LoadText(u"\\Strings\\Serial\\DataBits\\Seven", u"7"));
    page.AddString(bits, LoadText(u"\\Strings\\Serial\\DataBits\\Eight", u"8"));
    page.ResetContent(parity);
    page.AddString(parity, LoadText(u"\\Strings\\Serial\\Parity\\None", u"None"));
    page.AddString(parity, LoadText(u"\\Strings\\Serial\\Parity\\Even", u"Even"));
    page.ResetContent(stop);
    page.AddString(stop, LoadText(u"\\Strings\\Serial\\StopBits\\One", u"1"));
    page.AddString(stop, LoadText(u"\\Strings\\Serial\\StopBits\\Two", u"2"));
    page.ResetContent(flow);
    page.AddString(flow, LoadText(u"\\Strings\\Serial\\FlowControl\\None", u"None"));
    page.AddString(flow, u"RTS/CTS");
    page.AddString(flow, u"XOn/XOff");
}

// A rate the list lacks, such as 128000, is shown as 9600.
int BaudIndex(long rate) {
    for (int i = 0; i < int(std::size(BaudRates)); ++i)
        if (BaudRates[i] == rate) return i;
    return BaudDefaultIndex;
}

// The reverse of BaudIndex. No selection (-1) gives 9600 as well.
long BaudOfIndex(int index) {
    return index >= 0 && index < int(std::size(BaudRates)) ? BaudRates[index] : BaudRates[BaudDefaultIndex];
}

// Entry 1 is RTS/CTS and entry 2 XOn/XOff; entry 0 and no selection both give no flow control.
int FlowOfIndex(int index) {
    return index == 1 ? CSerialPort::FlowRtsCts : index == 2 ? CSerialPort::FlowXonXoff : CSerialPort::FlowNone;
}

// The entries of the data bits, parity, stop bits and flow lists that show
// a setting, and the settings the entries stand for.
int DataBitsEntry(int bits) { return bits == 7 ? 0 : 1; }
// The list has only None and Even, so every parity other than none shows as Even.
int ParityEntry(int parity) { return parity == CSerialPort::ParityNone ? 0 : 1; }
int StopBitsEntry(int stop) { return stop == 0 ? 0 : 1; }
int FlowEntry(int flow) { return flow == 0 ? 0 : flow == 1 ? 1 : 2; }
// No selection (-1) gives 8 data bits here, and in the next two functions no parity and one stop
// bit.
int DataBitsOfEntry(int entry) { return entry == 0 ? 7 : 8; }
int ParityOfEntry(int entry) { return entry == 1 ? CSerialPort::ParityEven : CSerialPort::ParityNone; }
int StopBitsOfEntry(int entry) { return entry == 1 ? CSerialPort::StopBitsTwo : CSerialPort::StopBitsOne; }

// The ids of the serial-parameter labels and lists.
std::vector<int> SerialIds(const int (&ids)[10]) { return std::vector<int>(std::begin(ids), std::end(ids)); }

}  // namespace

// Accepts only digits between optional blanks, so a sign, a decimal point or an inner blank is
// refused, as is an empty field. " 080 " gives 80. On failure out keeps its old value.
bool ParseFieldNumber(const CString& text, long low, long high, long& out) {
    size_t first = text.find_first_not_of(u" \t");
    size_t last = text.find_last_not_of(u" \t");
    if (first == CString::npos) return false;
    long long value = 0;
    for (size_t i = first; i <= last; ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c - u'0');
        // Checked after every digit, so a very long text stops here before value can overflow.
        // With high at 65535, "65536" fails at its last digit.
        if (value > high) return false;
    }
    if (value < low) return false;
    out = long(value);
    return true;
}

namespace {

// Strips spaces and tabs from both ends only; a text of nothing but blanks becomes empty.
CString Trimmed(const CString& text) {
    const size_t first = text.find_first_not_of(u" \t");
    if (first == CString::npos) return CString();
    return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}

// A number field. What it shows unchanged is the stored value and is kept as
// it is (the official did not type it, and a greyed field could not be
// mended); an empty text gives 0 where emptyIsZero; anything else must be a
// whole number from low to high, or the field is refused.
bool ReadNumberField(CPreferencesPage& page, int id, const CString& key, int fallback, long low, long high,
                     bool emptyIsZero, long& out) {
    const long stored = ReadInt(key, fallback);
    const CString text = page.GetDlgItemText(id);
    // Compared before any range check, so a stored 70000 in a port field passes untouched although
    // typing 70001 would be refused.
    if (Trimmed(text) == Number(stored)) {
        out = stored;
        return true;
    }
    // This is how a cleared port field becomes 0, while a cleared interval or timer falls through
    // and is refused.
    if (emptyIsZero && Trimmed(text).empty()) {
        out = 0;
        return true;
    }
    if (ParseFieldNumber(text, low, high, out)) return true;
    // The stored number goes back into the field, so pressing OK again without typing passes the
    // first test above.
    page.RefuseField(id, Number(stored));
    return false;
}

// An address field: the stored text unchanged, or a dotted IPv4 address
// (kept without the blanks around it).
bool ReadAddressField(CPreferencesPage& page, int id, const CString& key, CString& out) {
    const CString stored = ReadText(key);
    out = page.GetDlgItemText(id);
    // An exact comparison: a stored text that is not an address, an empty one included, is
    // accepted as long as nobody edits it.
    if (out == stored) return true;
    uint32_t parsed = 0;
    // The parse only decides whether the text is an address. The number is dropped, and what gets
    // stored is the text without its outer blanks.
    if (ParseIpAddress(out, parsed)) {
        out = Trimmed(out);
        return true;
    }
    page.RefuseField(id, stored);
    return false;
}

}  // namespace

// Puts the kept value back and moves the focus there, so the official sees which field stopped the
// save.
void CPreferencesPage::RefuseField(int id, const CString& stored) {
    SetDlgItemText(id, stored);
    GotoDlgCtrl(id);
}

// ---------------------------------------------------------------------------
// The link of a device page

KDeviceLink::KDeviceLink(CPreferencesPage& page, const KDeviceLinkIds& ids, const char16_t* branch)
    : m_page(page), m_ids(ids), m_strBranch(branch) {
    // The handler captures this, so the link has to live as long as the page. The laser and wind
    // pages hold it as a member.
    page.OnControlCode(ids.link, CBN_SELCHANGE, [this] { OnLinkChanged(); });
}

// The branch ends in a backslash, so "\Wind\Communication\" and "Serial\ComPort" join into a full
// path.
CString KDeviceLink::Key(const char16_t* rest) const { return m_strBranch + rest; }

// Negative values are network connections, 0 is no connection and a positive value is the number
// of a COM port. Lay, ShowStored and OnLinkChanged all branch on this sign.
long KDeviceLink::ConnectionType() const { return ReadInt(Key(u"ConnectionType"), 0); }

// Fills the lists first and selects afterwards, since ShowStored looks up its entries in them. The
// stored port is passed along with the test for free ports; without a document no port counts as
// free.
void KDeviceLink::Fill() {
    const PortChoiceTexts texts = LoadPortChoiceTexts();
    CArrayEx<CString> list;
    const int ownPort = ReadInt(Key(u"Serial\\ComPort"), 0);
    CTarsionDoc* doc = m_page.m_pDoc;
    BuildPortChoiceList(list, PortChoiceDevice, ownPort, [doc](int port) { return doc && doc->IsComPortFree(port); },
                        texts);
    m_page.ResetContent(m_ids.link);
    for (int i = 0; i < list.GetSize(); ++i) m_page.AddString(m_ids.link, list[i]);
    FillSerialLists(m_page, m_ids.serial);
    ShowStored();
}

// Only sets the controls and writes nothing, so it can be called again after the store changes, as
// the wind page does for a module's preset. The link entry comes from the type when that is
// negative and otherwise from the stored COM port; port 0 selects the first entry.
void KDeviceLink::ShowStored() {
    const long type = ConnectionType();
    int choice = 0;
    if (type < 0) {
        const PortChoiceTexts texts = LoadPortChoiceTexts();
        CArrayEx<CString> list;
        // FindPortChoice needs the list as an array, so it is read back from the control that Fill
        // loaded.
        for (int i = 0; i < m_page.GetCount(m_ids.link); ++i) list.Add(m_page.GetLBText(m_ids.link, i));
        choice = FindPortChoice(list, type, texts);
    } else if (const int port = ReadInt(Key(u"Serial\\ComPort"), 0); port != 0) {
        CString name;
        FormatComPortName(port, name);
        choice = m_page.FindStringExact(m_ids.link, -1, name);
    }
    m_page.SetCurSel(m_ids.link, choice);
    m_page.SetCurSel(m_ids.serial[1], BaudIndex(ReadInt(Key(u"Serial\\BaudRate"), 9600)));
    m_page.SetCurSel(m_ids.serial[3], DataBitsEntry(ReadInt(Key(u"Serial\\DataBits"), 8)));
    m_page.SetCurSel(m_ids.serial[5], ParityEntry(ReadInt(Key(u"Serial\\Parity"), CSerialPort::ParityNone)));
    m_page.SetCurSel(m_ids.serial[7], StopBitsEntry(ReadInt(Key(u"Serial\\StopBits"), 0)));
    m_page.SetCurSel(m_ids.serial[9], FlowEntry(ReadInt(Key(u"Serial\\FlowControl"), 0)));
    m_page.SetDlgItemText(m_ids.address, ReadText(Key(u"Network\\IPAddress")));
    // 1950 is the port shown when none is stored. Check uses the same fallback, so an untouched
    // field still matches there.
    m_page.SetDlgItemText(m_ids.port, Number(ReadInt(Key(u"Network\\Port"), 1950)));
}

// Enables by flag and shows by the stored connection type, so the type must be written before this
// is called. A network link hides the serial lists, and listening hides the address as well, since
// only the port matters then. Otherwise the serial lists show and the network fields hide.
void KDeviceLink::Lay(bool flag) {
    const long type = ConnectionType();
    const std::vector<int> serial = SerialIds(m_ids.serial);
    for (int id : {m_ids.link, m_ids.portLabel, m_ids.port, m_ids.addressLabel,
                   m_ids.address})
        m_page.EnableDlgItem(id, flag);
    for (int id : serial) m_page.EnableDlgItem(id, flag);
    if (type < 0) {
        for (int id : serial) m_page.ShowDlgItem(id, false);
        m_page.ShowDlgItem(m_ids.addressLabel, type != ConnectionListen);
        m_page.ShowDlgItem(m_ids.address, type != ConnectionListen);
        m_page.ShowDlgItem(m_ids.portLabel, true);
        m_page.ShowDlgItem(m_ids.port, true);
    } else {
        for (int id : serial) m_page.ShowDlgItem(id, true);
        for (int id : {m_ids.addressLabel, m_ids.address, m_ids.portLabel, m_ids.port}) m_page.ShowDlgItem(id, false);
        // With no link the serial lists stay visible but greyed, even when flag is true, so this
        // has to follow the enabling above.
        if (type == 0)
            for (int id : serial) m_page.EnableDlgItem(id, false);
    }
}

// Writes the choice to the store at once instead of waiting for Save, because Lay reads the type
// back from there.
void KDeviceLink::OnLinkChanged() {
    const int index = m_page.GetCurSel(m_ids.link);
    if (index < 0) return;
    const long type = PortChoiceToConnectionType(index, m_page.GetLBText(m_ids.link, index), LoadPortChoiceTexts());
    WriteInt(Key(u"ConnectionType"), type);
    // A COM port goes into both keys: type 3 writes 3 twice, and no link writes 0 twice. A network
    // choice leaves the old port number stored.
    if (type >= 0) WriteInt(Key(u"Serial\\ComPort"), type);
    Lay(true);
}

// Reads and checks without writing to the store. The port is tested first, and a refusal there
// skips the address, so only one field is reset at a time.
bool KDeviceLink::Check(long& port, CString& address) {
    return ReadNumberField(m_page, m_ids.port, Key(u"Network\\Port"), 1950, 0, 65535, true, port) &&
           ReadAddressField(m_page, m_ids.address, Key(u"Network\\IPAddress"), address);
}

// Expects the port and address that Check accepted. The connection type and COM port are missing
// here because OnLinkChanged has already written them.
void KDeviceLink::Save(long port, const CString& address) {
    WriteInt(Key(u"Serial\\BaudRate"), BaudOfIndex(m_page.GetCurSel(m_ids.serial[1])));
    WriteInt(Key(u"Serial\\DataBits"), DataBitsOfEntry(m_page.GetCurSel(m_ids.serial[3])));
    WriteInt(Key(u"Serial\\Parity"), ParityOfEntry(m_page.GetCurSel(m_ids.serial[5])));
    WriteInt(Key(u"Serial\\StopBits"), StopBitsOfEntry(m_page.GetCurSel(m_ids.serial[7])));
    WriteInt(Key(u"Serial\\FlowControl"), FlowOfIndex(m_page.GetCurSel(m_ids.serial[9])));
    WriteText(Key(u"Network\\IPAddress"), address);
    WriteInt(Key(u"Network\\Port"), port);
}

// Changes the store only; the lists show the new values after ShowStored.
void KDeviceLink::WriteSerial(long baud, int parity, int dataBits, int stopBits, int flow) {
    WriteInt(Key(u"Serial\\BaudRate"), baud);
    WriteInt(Key(u"Serial\\Parity"), parity);
    WriteInt(Key(u"Serial\\DataBits"), dataBits);
    WriteInt(Key(u"Serial\\StopBits"), stopBits);
    WriteInt(Key(u"Serial\\FlowControl"), flow);
}

// ---------------------------------------------------------------------------
// Database page

namespace {
const char16_t* const DbType = u"\\Database\\Communication\\ConnectionType";
const char16_t* const DbPort = u"\\Database\\Communication\\Network\\Port";
const char16_t* const DbAddress = u"\\Database\\Communication\\Network\\IPAddress";
}  // namespace

CPreferencesDatabaseGeneralPage::CPreferencesDatabaseGeneralPage() : CPreferencesPage(IDD_PREFS_DATABASE) {
    // With updating set to never the two boxes have no effect to choose, so they are greyed;
    // either of the other modes enables them again.
    OnCommandId(IDC_DB_UPDATE_NEVER, [this] {
        EnableDlgItem(IDC_DB_UPDATE_ALL_FLIGHTS, false);
        EnableDlgItem(IDC_DB_LOAD_RESULTS, false);
    });
    for (int id : {IDC_DB_UPDATE_EACH, IDC_DB_UPDATE_ROUND})
        OnCommandId(id, [this] {
            EnableDlgItem(IDC_DB_UPDATE_ALL_FLIGHTS, true);
            EnableDlgItem(IDC_DB_LOAD_RESULTS, true);
        });
    OnControlCode(IDC_DB_LINK, CBN_SELCHANGE, [this] { OnLinkChanged(); });
}

bool CPreferencesDatabaseGeneralPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ApplyTexts(*this);
    SetDialogFont(theDialogFont);
    SetSmallIcon(PIC_PROGRAM);
    const int mode = ReadInt(u"\\Database\\UpdateMode", 0);
    // There are three radio buttons, so a stored mode of 7 shows the third.
    SetRadioIndex(IDC_DB_UPDATE_NEVER, std::clamp(mode, 0, 2));
    CheckDlgButton(IDC_DB_UPDATE_ALL_FLIGHTS, ReadBool(u"\\Database\\UpdateAllFlights"));
    CheckDlgButton(IDC_DB_LOAD_RESULTS, ReadBool(u"\\Database\\LoadResults"));
    EnableDlgItem(IDC_DB_UPDATE_ALL_FLIGHTS, mode != 0);
    EnableDlgItem(IDC_DB_LOAD_RESULTS, mode != 0);
    SetRadioIndex(IDC_DB_CHARMODE_SINGLE, ReadInt(u"\\Database\\CharMode", 0) == 1 ? 1 : 0);
    CheckDlgButton(IDC_DB_ALLOW_SEND_LOADED, ReadBool(u"\\Database\\AllowSendingLoadedResults"));

    const PortChoiceTexts texts = LoadPortChoiceTexts();
    CArrayEx<CString> list;
    // No own port is given and the test calls every port taken, so this page offers no COM port on
    // the strength of being free.
    BuildPortChoiceList(list, PortChoiceDatabase, 0, [](int) { return false; }, texts);
    ResetContent(IDC_DB_LINK);
    for (int i = 0; i < list.GetSize(); ++i) AddString(IDC_DB_LINK, list[i]);
    const long type = ReadInt(DbType, -1);
    // Stays -1, which selects nothing, unless the type is ConnectionConnect or both the type and
    // the stored COM port mean no link. With nothing selected OnLinkChanged has nothing to write.
    int choice = -1;
    if (type == ConnectionConnect) choice = FindPortChoice(list, type, texts);
    else if (type >= 0 && ReadInt(u"\\Database\\Communication\\Serial\\ComPort", 0) == 0) choice = 0;
    SetCurSel(IDC_DB_LINK, choice);
    SetDlgItemText(IDC_DB_ADDRESS, ReadText(DbAddress));
    SetDlgItemText(IDC_DB_PORT, Number(ReadInt(DbPort, 1950)));
    ShowLinkControls(true);
    return true;
}

// Decides from the stored type, as KDeviceLink::Lay does, but there are no serial lists to swap
// in. With no link the network fields stay visible and are greyed whatever flag says.
void CPreferencesDatabaseGeneralPage::ShowLinkControls(bool flag) {
    for (int id : {IDC_DB_PORT_LABEL, IDC_DB_PORT, IDC_DB_ADDRESS_LABEL, IDC_DB_ADDRESS}) EnableDlgItem(id, flag);
    const long type = ReadInt(DbType, -1);
    if (type < 0) {
        ShowDlgItem(IDC_DB_PORT_LABEL, true);
        ShowDlgItem(IDC_DB_PORT, true);
        ShowDlgItem(IDC_DB_ADDRESS_LABEL, type != ConnectionListen);
        ShowDlgItem(IDC_DB_ADDRESS, type != ConnectionListen);
    } else if (type == 0) {
        for (int id : {IDC_DB_PORT_LABEL, IDC_DB_PORT, IDC_DB_ADDRESS_LABEL, IDC_DB_ADDRESS}) EnableDlgItem(id, false);
    }
}

// The type is written before the controls are laid out, because ShowLinkControls reads it from the
// store.
void CPreferencesDatabaseGeneralPage::OnLinkChanged() {
    const int index = GetCurSel(IDC_DB_LINK);
    if (index < 0) return;
    const long type = PortChoiceToConnectionType(index, GetLBText(IDC_DB_LINK, index), LoadPortChoiceTexts());
    if (type == 0) {
        WriteInt(DbType, 0);
        ShowLinkControls(false);
    } else {
        WriteInt(DbType, type);
        ShowLinkControls(true);
    }
}

bool CPreferencesDatabaseGeneralPage::SaveSettings() {
    long port = 0;
    CString address;
    // Both typed fields are checked before the first write, so a refused value leaves the settings
    // below as they were.
    if (!ReadNumberField(*this, IDC_DB_PORT, DbPort, 1950, 0, 65535, true, port) ||
        !ReadAddressField(*this, IDC_DB_ADDRESS, DbAddress, address))
        return false;
    // The radio index is negative when no button is set; that is stored as 0.
    WriteInt(u"\\Database\\UpdateMode", std::max(0, GetRadioIndex(IDC_DB_UPDATE_NEVER)));
    WriteBool(u"\\Database\\UpdateAllFlights", IsDlgButtonChecked(IDC_DB_UPDATE_ALL_FLIGHTS) != 0);
    WriteBool(u"\\Database\\LoadResults", IsDlgButtonChecked(IDC_DB_LOAD_RESULTS) != 0);
    WriteInt(u"\\Database\\CharMode", std::max(0, GetRadioIndex(IDC_DB_CHARMODE_SINGLE)));
    WriteBool(u"\\Database\\AllowSendingLoadedResults", IsDlgButtonChecked(IDC_DB_ALLOW_SEND_LOADED) != 0);
    WriteText(DbAddress, address);
    WriteInt(DbPort, port);
    return true;
}

// ---------------------------------------------------------------------------
// Laser page

namespace {
// The inner ids are label and list pairs in the order baud, data bits, parity, stop bits, flow.
// FillSerialLists and KDeviceLink use them by position.
const KDeviceLinkIds LaserLinkIds{IDC_LASER_LINK,
                                  {IDC_LASER_BAUD_LABEL, IDC_LASER_BAUD, IDC_LASER_DATABITS_LABEL, IDC_LASER_DATABITS,
                                   IDC_LASER_PARITY_LABEL, IDC_LASER_PARITY, IDC_LASER_STOPBITS_LABEL,
                                   IDC_LASER_STOPBITS, IDC_LASER_FLOW_LABEL, IDC_LASER_FLOW},
                                  IDC_LASER_PORT_LABEL,
                                  IDC_LASER_PORT,
                                  IDC_LASER_ADDRESS_LABEL,
                                  IDC_LASER_ADDRESS};
const KDeviceLinkIds WindLinkIds{IDC_WIND_LINK,
                                 {IDC_WIND_BAUD_LABEL, IDC_WIND_BAUD, IDC_WIND_DATABITS_LABEL, IDC_WIND_DATABITS,
                                  IDC_WIND_PARITY_LABEL, IDC_WIND_PARITY, IDC_WIND_STOPBITS_LABEL, IDC_WIND_STOPBITS,
                                  IDC_WIND_FLOW_LABEL, IDC_WIND_FLOW},
                                 IDC_WIND_PORT_LABEL,
                                 IDC_WIND_PORT,
                                 IDC_WIND_ADDRESS_LABEL,
                                 IDC_WIND_ADDRESS};

// A list filled from a plug-in's names; a failing call counts as none.
template <typename Count, typename Name>
void FillPluginList(CDialog& page, int id, Count count, Name name) {
    page.ResetContent(id);
    int n = 0;
    // An exception from the plug-in ends the filling quietly. Names added before it stay in the
    // list, and the page still opens.
    try {
        // A result other than 0 means the call failed, so whatever it left in n is not used.
        if (count(n) != 0) n = 0;
        for (int i = 0; i < n; ++i) {
            CString text;
            name(i, text);
            page.AddString(id, text);
        }
    } catch (...) {
    }
}
}  // namespace

CPreferencesRanjorGeneralPage::CPreferencesRanjorGeneralPage()
    : CPreferencesPage(IDD_PREFS_LASER), m_link(*this, LaserLinkIds, u"\\Ranjor\\Communication\\") {
    // The box switches the plug-in off, so the controls are enabled when it is clear.
    OnCommandId(IDC_LASER_DISABLE, [this] { Enable(IsDlgButtonChecked(IDC_LASER_DISABLE) == 0); });
}

bool CPreferencesRanjorGeneralPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ApplyTexts(*this);
    SetDialogFont(theDialogFont);
    SetSmallIcon(PIC_PROGRAM);
    m_bPlugin = theRanjorLibrary.IsLoaded();
    CheckDlgButton(IDC_LASER_DISABLE, ReadBool(u"\\Ranjor\\DisablePlugin"));
    CheckDlgButton(IDC_LASER_PROMPT_JUMP, ReadBool(u"\\Ranjor\\PromptJump", true));
    // Without the plug-in both lists stay empty and unselected.
    if (theRanjorPlugin) {
        CRanjorPlugin* plugin = theRanjorPlugin;
        FillPluginList(*this, IDC_LASER_TYPE, [plugin](int& n) { return plugin->GetLaserTypeCount(n); },
                       [plugin](int i, CString& s) { return plugin->GetLaserTypeName(i, s); });
        // The stored value is a position in the plug-in's own list, so it can be selected only
        // after the list is filled.
        SetCurSel(IDC_LASER_TYPE, ReadInt(u"\\Ranjor\\LaserType", 1));
        FillPluginList(*this, IDC_LASER_MEASURE, [plugin](int& n) { return plugin->GetMeasureTypeCount(n); },
                       [plugin](int i, CString& s) { return plugin->GetMeasureTypeName(i, s); });
        SetCurSel(IDC_LASER_MEASURE, ReadInt(u"\\Ranjor\\MeasureType", 0));
    }
    m_link.Fill();
    // When the key is missing neither calibration button is set, and SaveSettings makes the same
    // test before writing it.
    if (HasKey(u"\\Ranjor\\CalibrationType"))
        SetRadioIndex(IDC_LASER_CALIBRATION_GLOBAL, ReadInt(u"\\Ranjor\\CalibrationType", 0) == 1 ? 1 : 0);
    SetDlgItemText(IDC_LASER_TIMER, Number(ReadInt(u"\\Ranjor\\TransferTimer", 50)));
    Enable(m_bPlugin && !ReadBool(u"\\Ranjor\\DisablePlugin"));
    // Enable leaves the disable box alone so that it can be used to switch the plug-in back on.
    // Without a plug-in there is nothing to switch, so it is greyed here.
    if (!m_bPlugin) EnableDlgItem(IDC_LASER_DISABLE, false);
    return true;
}

void CPreferencesRanjorGeneralPage::Enable(bool flag) {
    for (int id : {IDC_LASER_TYPE_LABEL, IDC_LASER_TYPE, IDC_LASER_MEASURE_LABEL, IDC_LASER_MEASURE,
                   IDC_LASER_LINK_LABEL, IDC_LASER_LINK, IDC_LASER_PROMPT_JUMP, IDC_LASER_TIMER_LABEL,
                   IDC_LASER_TIMER, IDC_LASER_CALIBRATION_LABEL, IDC_LASER_CALIBRATION_GLOBAL,
                   IDC_LASER_CALIBRATION_FLIGHT})
        EnableDlgItem(id, flag);
    // Comes after the page's own controls, because Lay may grey the serial lists although flag is
    // true.
    m_link.Lay(flag);
}

bool CPreferencesRanjorGeneralPage::SaveSettings() {
    // Without the plug-in the page has nothing to save; true lets the sheet go on to the next
    // page.
    if (!m_bPlugin) return true;
    long port = 0;
    CString address;
    // The link and the timer are both checked before the first write. The timer takes 1 to 10000,
    // and an empty field is refused, unlike the port.
    if (!m_link.Check(port, address)) return false;
    long timer = 0;
    if (!ReadNumberField(*this, IDC_LASER_TIMER, u"\\Ranjor\\TransferTimer", 50, 1, 10000, false, timer))
        return false;
    WriteBool(u"\\Ranjor\\DisablePlugin", IsDlgButtonChecked(IDC_LASER_DISABLE) != 0);
    WriteBool(u"\\Ranjor\\PromptJump", IsDlgButtonChecked(IDC_LASER_PROMPT_JUMP) != 0);
    // A list the plug-in left empty keeps the stored choice.
    if (const int laser = GetCurSel(IDC_LASER_TYPE); laser >= 0) WriteInt(u"\\Ranjor\\LaserType", laser);
    if (const int measure = GetCurSel(IDC_LASER_MEASURE); measure >= 0) WriteInt(u"\\Ranjor\\MeasureType", measure);
    m_link.Save(port, address);
    WriteInt(u"\\Ranjor\\TransferTimer", timer);
    if (HasKey(u"\\Ranjor\\CalibrationType"))
        WriteInt(u"\\Ranjor\\CalibrationType", std::max(0, GetRadioIndex(IDC_LASER_CALIBRATION_GLOBAL)));
    return true;
}

// ---------------------------------------------------------------------------
// General page

namespace {
const char16_t* const Rulebooks[] = {u"NCAA", u"USATF", u"World Athletics", u"High School"};
}

CPreferencesGeneralPage::CPreferencesGeneralPage() : CPreferencesPage(IDD_PREFS_GENERAL) {
    // Only records the answer in theApp; no file is written here. Answering No clears a Yes given
    // earlier.
    OnCommandId(IDC_GEN_LANGUAGE_BUTTON, [] {
        const CString key = u"\\Strings\\Alerts\\WriteLngFile";
        const CString text = LoadText(key,
                                      u"This will cause the language strings to be written to the currently selected "
                                      u"language file.  Do you want to continue?");
        theApp.m_bWriteLanguageFile = AppMessageBox(text, MB_YESNO | MB_ICONQUESTION, key) == IDYES;
    });
    OnControlCode(IDC_GEN_RULEBOOK, CBN_SELCHANGE, [this] {
        const int rulebook = GetCurSel(IDC_GEN_RULEBOOK);
        if (rulebook < 0) return;
        WriteInt(u"\\General\\Rulebook", rulebook);
        // The document's flag follows the stored rulebook at once, so that
        // whatever ends the sheet the two agree.
        if (m_pDoc) m_pDoc->UpdateRulebookFlag();
        ShowRulebookBoxes(rulebook);
    });
    OnCommandId(IDC_GEN_ENABLE_PHOTOS, [this] { EnablePhotoFolder(IsDlgButtonChecked(IDC_GEN_ENABLE_PHOTOS) != 0); });
    OnCommandId(IDC_GEN_PHOTO_BROWSE, [this] { OnBrowse(); });
}

bool CPreferencesGeneralPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ApplyTexts(*this);
    SetDialogFont(theDialogFont);
    SetSmallIcon(PIC_PROGRAM);
    ResetContent(IDC_GEN_LANGUAGE);
    // Goes through the nodes below the choices branch, skipping groups and entries that are not
    // strings. A missing branch leaves the list empty.
    if (KRGroup* choices = theRegistry ? theRegistry->GetGroup(u"\\Language\\Choices\\") : nullptr) {
        for (KRNode* node : choices->Children()) {
            if (node->IsGroup()) continue;
            KRString* entry = theRegistry->GetString(node->GetPath());
            if (!entry) continue;
            CStringEx value = entry->GetValue();
            CString name;
            // Each entry is a comma-separated text and fields count from 0, so this takes the
            // second one as the name to show.
            value.GetField(name, 1, u',');
            AddString(IDC_GEN_LANGUAGE, name);
        }
    }
    SetCurSel(IDC_GEN_LANGUAGE, theApp.GetLanguageChoiceIndex());
    // There is no language file to write when the list is empty.
    if (GetCount(IDC_GEN_LANGUAGE) == 0) EnableDlgItem(IDC_GEN_LANGUAGE_BUTTON, false);
    ResetContent(IDC_GEN_RULEBOOK);
    for (const char16_t* name : Rulebooks) AddString(IDC_GEN_RULEBOOK, name);
    const int rulebook = ReadInt(u"\\General\\Rulebook", 0);
    SetCurSel(IDC_GEN_RULEBOOK, rulebook);
    CheckDlgButton(IDC_GEN_SEND_RETIRED, ReadBool(u"\\General\\SendRetiredInfo", true));
    CheckDlgButton(IDC_GEN_REORDER_AFTER5, ReadBool(u"\\General\\ReorderAfter5", true));
    CheckDlgButton(IDC_GEN_WIND_WITH_MARK, ReadBool(u"\\General\\EnterWindWithMark"));
    CheckDlgButton(IDC_GEN_NAMES_LAST_FIRST, ReadBool(u"\\General\\ShowNameLastFirst", true));
    if (HasKey(u"\\General\\ShowFullAffil")) CheckDlgButton(IDC_GEN_FULL_AFFIL, ReadBool(u"\\General\\ShowFullAffil"));
    CheckDlgButton(IDC_GEN_ENABLE_PHOTOS, ReadBool(u"\\General\\EnablePimbrel"));
    CheckDlgButton(IDC_GEN_TIMER_AUTOSTART, ReadBool(u"\\General\\AthleteTimerAutoStart", true));
    ShowRulebookBoxes(rulebook);
    const CString folder = ReadText(u"\\General\\PimbrelDirectory");
    // An empty or missing folder shows the program folder instead. SaveSettings writes the field
    // only when the key exists, so without the key the shown default is not stored.
    SetDlgItemText(IDC_GEN_PHOTO_FOLDER,
                   HasKey(u"\\General\\PimbrelDirectory") && !folder.empty() ? folder : theApp.m_strProgramFolder);
    EnablePhotoFolder(ReadBool(u"\\General\\EnablePimbrel"));
    return true;
}

// Uses positions in Rulebooks. Position 0 shows only the first box, 1 and 2 show both, and 3 shows
// neither, as does a stored value outside the list. Hidden boxes keep their check marks, and
// SaveSettings still writes them.
void CPreferencesGeneralPage::ShowRulebookBoxes(int rulebook) {
    ShowDlgItem(IDC_GEN_SEND_RETIRED, rulebook >= 0 && rulebook <= 2);
    ShowDlgItem(IDC_GEN_REORDER_AFTER5, rulebook == 1 || rulebook == 2);
}

void CPreferencesGeneralPage::EnablePhotoFolder(bool on) {
    for (int id : {IDC_GEN_PHOTO_LABEL, IDC_GEN_PHOTO_FOLDER, IDC_GEN_PHOTO_BROWSE}) EnableDlgItem(id, on);
}

// An empty field is filled with the program folder before the dialog opens, and keeps it even when
// the dialog is cancelled.
void CPreferencesGeneralPage::OnBrowse() {
    CString start = GetDlgItemText(IDC_GEN_PHOTO_FOLDER);
    if (start.empty()) {
        start = theApp.m_strProgramFolder;
        SetDlgItemText(IDC_GEN_PHOTO_FOLDER, start);
    }
    CFolderDialog dialog(LoadText(u"\\Strings\\Dialogs\\Preferences\\General\\PimbrelDir", u"Pimbrel Directory:"),
                         &start, this, BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE);
    if (dialog.DoModal() == IDOK) SetDlgItemText(IDC_GEN_PHOTO_FOLDER, dialog.GetFolderPath());
}

bool CPreferencesGeneralPage::SaveSettings() {
    // With nothing selected in the language or rulebook list the stored choice stays.
    if (const int language = GetCurSel(IDC_GEN_LANGUAGE); language >= 0) theApp.SetLanguageChoice(language);
    if (const int rulebook = GetCurSel(IDC_GEN_RULEBOOK); rulebook >= 0) WriteInt(u"\\General\\Rulebook", rulebook);
    WriteBool(u"\\General\\SendRetiredInfo", IsDlgButtonChecked(IDC_GEN_SEND_RETIRED) != 0);
    WriteBool(u"\\General\\ReorderAfter5", IsDlgButtonChecked(IDC_GEN_REORDER_AFTER5) != 0);
    WriteBool(u"\\General\\EnablePimbrel", IsDlgButtonChecked(IDC_GEN_ENABLE_PHOTOS) != 0);
    WriteBool(u"\\General\\AthleteTimerAutoStart", IsDlgButtonChecked(IDC_GEN_TIMER_AUTOSTART) != 0);
    // Has to come after the rulebook is written above, since the document's flag follows the
    // stored value.
    if (m_pDoc) m_pDoc->UpdateRulebookFlag();
    WriteBool(u"\\General\\ShowNameLastFirst", IsDlgButtonChecked(IDC_GEN_NAMES_LAST_FIRST) != 0);
    if (HasKey(u"\\General\\ShowFullAffil"))
        WriteBool(u"\\General\\ShowFullAffil", IsDlgButtonChecked(IDC_GEN_FULL_AFFIL) != 0);
    WriteBool(u"\\General\\EnterWindWithMark", IsDlgButtonChecked(IDC_GEN_WIND_WITH_MARK) != 0);
    if (HasKey(u"\\General\\PimbrelDirectory"))
        WriteText(u"\\General\\PimbrelDirectory", GetDlgItemText(IDC_GEN_PHOTO_FOLDER));
    return true;
}

// ---------------------------------------------------------------------------
// Scoreboard page

namespace {

// Same pairing as in the device pages: a label at each even position, its list at the next.
const int SbSerial[10] = {IDC_SB_BAUD_LABEL,     IDC_SB_BAUD,     IDC_SB_DATABITS_LABEL, IDC_SB_DATABITS,
                          IDC_SB_PARITY_LABEL,   IDC_SB_PARITY,   IDC_SB_STOPBITS_LABEL, IDC_SB_STOPBITS,
                          IDC_SB_FLOW_LABEL,     IDC_SB_FLOW};
// Position i here matches position i of SbScriptKeys and m_shownScript, so the three have to stay
// in step.
const int SbScriptLists[3] = {IDC_SB_METRIC, IDC_SB_ENGLISH, IDC_SB_STANDINGS};
const char16_t* const SbScriptKeys[3] = {u"MetricScript", u"EnglishScript", u"StandingsScript"};
constexpr KColor SbDeletedText = RGB(150, 150, 150);

}  // namespace

CPreferencesScoreboardGeneralPage::CPreferencesScoreboardGeneralPage() : CPreferencesPage(IDD_PREFS_SCOREBOARD) {
    BindGrid(IDC_SB_GRID, m_grid);
    OnNotifyId(IDC_SB_GRID, NM_CLICK, [this](KNotify& n) { OnRowClicked(n.row); });
    OnCommandId(IDC_SB_NEW, [this] { OnNew(); });
    OnCommandId(IDC_SB_DELETE, [this] { OnDelete(); });
    OnCommandId(IDC_SB_SETTINGS, [this] {
        // Needs both a focused row and a shown definition. The results dialog works on the shown
        // one and gets the name as it stands in the field, which may not be stored yet.
        if (!FocusDefinition(true) || !m_pShown) return;
        CPreferencesScoreboardResultsDlg dialog(m_pShown, GetDlgItemText(IDC_SB_NAME), this);
        dialog.DoModal();
    });
    OnCommandId(IDC_SB_ADVANCED, [this] {
        if (!FocusDefinition(true)) return;
        CPreferencesScoreboardAdvancedDlg dialog(this);
        dialog.DoModal();
    });
    OnCommandId(IDC_SB_MESSAGE, [this] {
        CScoreboardMessageDlg dialog(this);
        dialog.DoModal();
    });
    OnControlCode(IDC_SB_LINK, CBN_SELCHANGE, [this] { OnLinkChanged(); });
}

bool CPreferencesScoreboardGeneralPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ApplyTexts(*this);
    SetDialogFont(theDialogFont);
    SetSmallIcon(PIC_PROGRAM);
    m_bPlugin = theScoreboardLibrary.IsLoaded();
    // Starts each opening of the page with no definition shown, so the first row clicked is loaded
    // in full and StoreShown has nothing to write before that.
    m_pShown = nullptr;

    // The link shown before any definition: the scoreboards' defaults.
    ReadSerialLink(ReadText(u"\\Scoreboards\\DefaultSerialPort"), m_link);
    const CString network = ReadText(u"\\Scoreboards\\DefaultNetworkPort");
    GetNetworkSettingAddress(network, m_link.address);
    GetNetworkSettingPort(network, m_link.port);

    m_grid.SetColumnCount(2);
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(0);
    m_grid.SetListMode(true);
    m_grid.SetSingleRowSelection(true);
    m_grid.SetGridLines(GVL_NONE);
    m_grid.SetEditable(false);
    const int width = m_grid.GetClientWidth();
    m_grid.SetColumnWidth(0, width * 60 / 100);
    // The second column takes what is left, so rounding loses no pixel: a width of 333 splits into
    // 199 and 134.
    m_grid.SetColumnWidth(1, width - width * 60 / 100);
    FillGrid();

    for (int id : SbScriptLists) ResetContent(id);
    // Each script's first comma-separated field, the file, goes into all three lists, so one
    // position means the same script in each.
    for (KRString* script = GetNextScript(nullptr); script; script = GetNextScript(script)) {
        CString file;
        CStringEx(script->GetValue()).GetField(file, 0, u',');
        for (int id : SbScriptLists) AddString(id, file);
    }
    for (int id : SbScriptLists) SetCurSel(id, 0);
    FillLinkList(nullptr);
    ShowLink();

    // Greys everything until a definition is shown. With the plug-in only New is given back, and
    // the grid serves to pick a row; without it the grid is greyed as well.
    Lay(false);
    if (m_bPlugin) EnableDlgItem(IDC_SB_NEW, true);
    else EnableDlgItem(IDC_SB_GRID, false);
    return true;
}

// Turns the focused grid row into a definition by taking off the header row: row 1 is scoreboard
// 0. Null when there is no focus or it lies on the header, and then the official is told if tell
// is set.
KRGroup* CPreferencesScoreboardGeneralPage::FocusDefinition(bool tell) {
    const CCellID focus = m_grid.GetFocusCell();
    KRGroup* definition = focus.IsValid() && focus.row >= m_grid.GetFixedRowCount()
                              ? GetScoreboard(focus.row - m_grid.GetFixedRowCount())
                              : nullptr;
    if (!definition && tell) ShowStoreMessage(u"\\Strings\\Alerts\\MakeSelection", MB_OK);
    return definition;
}

// Rewrites all rows from the store and puts back the focus and selection it found, as long as the
// focused row still exists. It can therefore be called after any change to the definitions.
void CPreferencesScoreboardGeneralPage::FillGrid() {
    const CCellID focus = m_grid.GetFocusCell();
    const CCellRange selection = m_grid.GetSelectedRange();
    const int rows = 1 + GetScoreboardCount();
    m_grid.SetRowCount(rows);
    m_grid.SetItemText(0, 0, LoadText(u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Title", u"Scoreboard"));
    m_grid.SetItemText(0, 1, LoadText(u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Status", u"Status"));
    int row = 1;
    // Also stops at the row count taken above, so a cell outside the grid is never written.
    for (KRGroup* g = GetNextScoreboard(nullptr); g && row < rows; g = GetNextScoreboard(g), ++row) {
        CString status;
        KRString* port = g->GetString(u"SerialPort");
        // Setter data on the port key is what separates a loaded board from a "Not Loaded" one. A
        // loaded board counts as running when its port text can be read and is not port 0.
        if (port && port->m_pSetterData) {
            long kind = 0;
            status = GetSerialSettingPort(port->GetValue(), kind) && kind != 0
                         ? LoadText(u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Running", u"Running")
                         : LoadText(u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\NotRunning", u"Not Running");
        } else {
            status = LoadText(u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\NotLoaded", u"Not Loaded");
        }
        m_grid.SetItemText(row, 0, g->GetText(u"Name"));
        m_grid.SetItemText(row, 1, status);
        // A deleted definition keeps its row, shown in grey, because OnDelete only sets a flag on
        // it.
        const bool deleted = g->HasFlags(NodeSuppressed);
        for (int col = 0; col < 2; ++col) {
            m_grid.SetItemState(row, col, GVIS_READONLY);
            m_grid.SetItemFgColour(row, col, deleted ? SbDeletedText : KColorDefault);
        }
    }
    for (int col = 0; col < 2; ++col) m_grid.SetItemState(0, col, GVIS_READONLY);
    if (focus.IsValid() && focus.row < rows) {
        m_grid.SetFocusCell(focus);
        if (selection.IsValid()) m_grid.SetSelectedRange(selection);
    }
    m_grid.Refresh();
}

// Passes the row's own COM port to the list builder; a network link, an unreadable text or no row
// passes 0. Filling clears the selection, so callers select an entry again afterwards.
void CPreferencesScoreboardGeneralPage::FillLinkList(KRGroup* row) {
    long ownPort = 0;
    if (row) {
        long kind = 0;
        if (GetSerialSettingPort(row->GetText(u"SerialPort"), kind) && kind >= 0) ownPort = kind;
    }
    CArrayEx<CString> list;
    CTarsionDoc* doc = m_pDoc;
    BuildPortChoiceList(list, PortChoiceScoreboard, int(ownPort),
                        [doc](int port) { return doc && doc->IsComPortFree(port); }, LoadPortChoiceTexts());
    ResetContent(IDC_SB_LINK);
    for (int i = 0; i < list.GetSize(); ++i) AddString(IDC_SB_LINK, list[i]);
}

// Each part is read into its own variable before the results are joined. Chaining the calls with
// && would stop at the first failure and leave the later parts unread.
bool CPreferencesScoreboardGeneralPage::ReadSerialLink(const CString& text, Link& link) {
    const bool port = GetSerialSettingPort(text, link.type);
    const bool baud = GetSerialSettingBaud(text, link.baud);
    const bool bits = GetSerialSettingDataBits(text, link.dataBits);
    const bool parity = GetSerialSettingParity(text, link.parity);
    const bool stop = GetSerialSettingStopBits(text, link.stopBits);
    const bool flow = GetSerialSettingFlow(text, link.flow);
    return port && baud && bits && parity && stop && flow;
}

// A text that is not a network setting is turned away before link is touched, which lets callers
// try the serial form next.
bool CPreferencesScoreboardGeneralPage::ReadNetworkLink(const CString& text, Link& link) {
    if (!IsNetworkSettings(text)) return false;
    GetNetworkSettingType(text, link.type);
    GetNetworkSettingAddress(text, link.address);
    GetNetworkSettingPort(text, link.port);
    return true;
}

// The type picks the form: from ConnectionUdp to ConnectionConnect it is a network text, anything
// else a serial text with the type as its port number. Equal links give equal texts, which
// StoreShown uses to compare them.
CString CPreferencesScoreboardGeneralPage::LinkText(const Link& link) {
    CString text;
    if (link.type >= ConnectionUdp && link.type <= ConnectionConnect)
        BuildNetworkSettings(text, link.type, link.address, link.port);
    else
        BuildSerialSettings(text, link.type, link.baud, link.dataBits, link.parity, link.stopBits, link.flow);
    return text;
}

bool CPreferencesScoreboardGeneralPage::ParseNetworkText(const CString& text) { return ReadNetworkLink(text, m_link); }

// Selects by the sign of the type: a network choice by its type, a COM port by its name, and 0 as
// the first entry. The list has to be filled before.
void CPreferencesScoreboardGeneralPage::SelectLinkEntry() {
    int entry = 0;
    if (m_link.type < 0) {
        CArrayEx<CString> list;
        for (int i = 0; i < GetCount(IDC_SB_LINK); ++i) list.Add(GetLBText(IDC_SB_LINK, i));
        entry = FindPortChoice(list, m_link.type, LoadPortChoiceTexts());
    } else if (m_link.type > 0) {
        CString name;
        FormatComPortName(int(m_link.type), name);
        entry = FindStringExact(IDC_SB_LINK, -1, name);
    }
    SetCurSel(IDC_SB_LINK, entry);
}

void CPreferencesScoreboardGeneralPage::ShowLink() {
    FillSerialLists(*this, SbSerial);
    // Remembers the entries as shown. An entry may only stand in for the real value: a baud rate
    // of 128000 shows as 9600, and ReadLink keeps 128000 as long as the entry is not changed.
    m_shownSerial[0] = BaudIndex(m_link.baud);
    m_shownSerial[1] = DataBitsEntry(m_link.dataBits);
    m_shownSerial[2] = ParityEntry(m_link.parity);
    m_shownSerial[3] = StopBitsEntry(m_link.stopBits);
    m_shownSerial[4] = FlowEntry(m_link.flow);
    // The lists are at the odd positions: i = 2 gives 5, the parity list.
    for (int i = 0; i < 5; ++i) SetCurSel(SbSerial[2 * i + 1], m_shownSerial[i]);
    SelectLinkEntry();
    CString address;
    FormatIpAddress(address, m_link.address);
    SetDlgItemText(IDC_SB_ADDRESS, address);
    SetDlgItemText(IDC_SB_PORT, Number(m_link.port));
}

void CPreferencesScoreboardGeneralPage::Show(KRGroup* definition) {
    // Showing the same definition again would overwrite what has been typed, so it does nothing.
    if (!definition || definition == m_pShown) return;
    SetDlgItemText(IDC_SB_NAME, definition->GetText(u"Name"));
    // A script no entry stands for selects nothing, so that it is not
    // replaced by another one when the definition is written.
    for (int i = 0; i < 3; ++i) {
        const CString& stored = definition->GetText(SbScriptKeys[i]);
        const int entry = FindString(SbScriptLists[i], -1, stored);
        SetCurSel(SbScriptLists[i], entry);
        // An empty stored name is marked -2, which no list selection can equal, so any entry
        // selected for it counts as changed and is stored.
        m_shownScript[i] = stored.empty() ? -2 : entry;
    }
    if (KRInt* mode = definition->GetInt(u"CharMode"))
        SetRadioIndex(IDC_SB_CHARMODE_SINGLE, mode->GetValue() == 1 ? 1 : 0);
    if (KRString* port = definition->GetString(u"SerialPort")) {
        const CString text = port->GetValue();
        // The network form is tried first, then the serial one. A text that is neither leaves the
        // link as it was.
        if (!ParseNetworkText(text) && IsSerialSettings(text)) ReadSerialLink(text, m_link);
        ShowLink();
        Lay(true);
    }
    // Set last, once the controls hold this definition's values, because StoreShown writes those
    // controls into whatever m_pShown points to.
    m_pShown = definition;
}

// Like KDeviceLink::Lay, but it decides from m_link instead of the store and also needs a focused
// definition. Without one the serial lists show greyed and the network fields are hidden, whatever
// the link type.
void CPreferencesScoreboardGeneralPage::Lay(bool flag) {
    const std::vector<int> serial = SerialIds(SbSerial);
    for (int id : {IDC_SB_NEW, IDC_SB_DELETE, IDC_SB_NAME_LABEL, IDC_SB_NAME, IDC_SB_SCRIPTS_LABEL,
                   IDC_SB_METRIC_LABEL, IDC_SB_METRIC, IDC_SB_ENGLISH_LABEL, IDC_SB_ENGLISH, IDC_SB_STANDINGS_LABEL,
                   IDC_SB_STANDINGS, IDC_SB_CHARMODE_LABEL, IDC_SB_CHARMODE_SINGLE, IDC_SB_CHARMODE_UNICODE,
                   IDC_SB_LINK_LABEL, IDC_SB_LINK, IDC_SB_ADDRESS_LABEL, IDC_SB_ADDRESS, IDC_SB_PORT_LABEL,
                   IDC_SB_PORT, IDC_SB_SETTINGS, IDC_SB_MESSAGE, IDC_SB_ADVANCED})
        EnableDlgItem(id, flag);
    for (int id : serial) EnableDlgItem(id, flag);
    const bool focus = FocusDefinition(false) != nullptr;
    if (focus && m_link.type < 0) {
        for (int id : serial) ShowDlgItem(id, false);
        ShowDlgItem(IDC_SB_ADDRESS_LABEL, m_link.type != ConnectionListen);
        ShowDlgItem(IDC_SB_ADDRESS, m_link.type != ConnectionListen);
        ShowDlgItem(IDC_SB_PORT_LABEL, true);
        ShowDlgItem(IDC_SB_PORT, true);
    } else {
        for (int id : serial) ShowDlgItem(id, true);
        for (int id : {IDC_SB_ADDRESS_LABEL, IDC_SB_ADDRESS, IDC_SB_PORT_LABEL, IDC_SB_PORT}) ShowDlgItem(id, false);
        // Comes after the general enabling so that it wins over flag.
        if (m_link.type == 0 || !focus)
            for (int id : serial) EnableDlgItem(id, false);
    }
}

// Changes only m_link. Unlike the device pages nothing reaches the store until StoreShown, so a
// board is not set up again for every entry tried.
void CPreferencesScoreboardGeneralPage::OnLinkChanged() {
    const int entry = GetCurSel(IDC_SB_LINK);
    if (entry < 0) return;
    m_link.type = PortChoiceToConnectionType(entry, GetLBText(IDC_SB_LINK, entry), LoadPortChoiceTexts());
    Lay(true);
}

void CPreferencesScoreboardGeneralPage::ReadLink() {
    const int entry[5] = {GetCurSel(IDC_SB_BAUD), GetCurSel(IDC_SB_DATABITS), GetCurSel(IDC_SB_PARITY),
                          GetCurSel(IDC_SB_STOPBITS), GetCurSel(IDC_SB_FLOW)};
    // Only an entry that differs from the one shown replaces a value, and no selection never does.
    // This protects settings the lists cannot express.
    auto changed = [&](int i) { return entry[i] >= 0 && entry[i] != m_shownSerial[i]; };
    if (changed(0)) m_link.baud = BaudOfIndex(entry[0]);
    if (changed(1)) m_link.dataBits = uint8_t(DataBitsOfEntry(entry[1]));
    if (changed(2)) m_link.parity = ParityOfEntry(entry[2]);
    if (changed(3)) m_link.stopBits = StopBitsOfEntry(entry[3]);
    if (changed(4)) m_link.flow = FlowOfIndex(entry[4]);
    // The new entries become the shown ones, so the next call compares with them and not with what
    // was first loaded.
    for (int i = 0; i < 5; ++i)
        if (changed(i)) m_shownSerial[i] = entry[i];
    // A mistyped address or a port beyond 65535 keeps what the link had.
    uint32_t address = 0;
    if (ParseIpAddress(GetDlgItemText(IDC_SB_ADDRESS), address)) m_link.address = address;
    long port = 0;
    if (ParseFieldNumber(GetDlgItemText(IDC_SB_PORT), 0, 65535, port)) m_link.port = uint16_t(port);
}

// Writes the controls into the shown definition, so it must run before the page turns to another
// one: OnRowClicked and OnNew call it first, SaveSettings last. Does nothing while no definition
// is shown.
void CPreferencesScoreboardGeneralPage::StoreShown() {
    KRGroup* d = m_pShown;
    if (!d) return;
    ReadLink();
    // Each key through its setter, and only when it changes, so that a
    // board is not set up again for what it already has.
    auto text = [d](const char16_t* key, const CString& value) {
        // A key the definition lacks is left out, not made.
        if (KRString* node = d->GetString(key); node && node->GetValue() != value) node->Set(value);
    };
    text(u"Name", GetDlgItemText(IDC_SB_NAME));
    // A script list left on the entry its stored name begins keeps the
    // name as it is stored.
    for (int i = 0; i < 3; ++i)
        if (const int entry = GetCurSel(SbScriptLists[i]); entry >= 0 && entry != m_shownScript[i]) {
            text(SbScriptKeys[i], GetLBText(SbScriptLists[i], entry));
            m_shownScript[i] = entry;
        }
    if (KRInt* mode = d->GetInt(u"CharMode"); mode && GetRadioIndex(IDC_SB_CHARMODE_SINGLE) >= 0) {
        const int value = GetRadioIndex(IDC_SB_CHARMODE_SINGLE);
        if (mode->GetValue() != value) mode->Set(value);
    }
    KRString* port = d->GetString(u"SerialPort");
    if (!port) return;
    const CString link = LinkText(m_link);
    // The stored text may spell the same link otherwise ("2" for "2.0").
    const CString stored = port->GetValue();
    Link was;
    // The stored text is read in the form the current link has. If the official went from network
    // to serial or back, it does not read and the new link is written. If it reads, both are
    // spelled by LinkText before they are compared.
    const bool readable =
        m_link.type < 0 ? ReadNetworkLink(stored, was) : IsSerialSettings(stored) && ReadSerialLink(stored, was);
    if (!readable || LinkText(was) != link) port->Set(link);
}

// Stores the old definition before loading the new one. Clicks on the header are ignored.
void CPreferencesScoreboardGeneralPage::OnRowClicked(int row) {
    if (row < m_grid.GetFixedRowCount() || !m_grid.GetFocusCell().IsValid()) return;
    KRGroup* definition = GetScoreboard(row - m_grid.GetFixedRowCount());
    if (!definition) return;
    StoreShown();
    FillLinkList(definition);
    m_grid.SetSelectedRange(row, 0, row, m_grid.GetColumnCount() - 1);
    // FillLinkList has just cleared the selection, and Show returns at once for the definition
    // already shown, so its entry has to be selected here.
    if (definition == m_pShown) SelectLinkEntry();
    Show(definition);
    // Redrawn last, because a name or port stored above can change the first row's text or status.
    FillGrid();
}

// Saves the shown definition, then adds a row and treats the last row as the new one. The focus
// must be on that row before Show runs, since Lay asks for the focused definition to decide what
// is visible.
void CPreferencesScoreboardGeneralPage::OnNew() {
    StoreShown();
    KRGroup* definition = NewScoreboard();
    if (!definition) return;
    FillGrid();
    const int row = m_grid.GetRowCount() - 1;
    FillLinkList(definition);
    m_grid.SetFocusCell(row, 0);
    m_grid.SetSelectedRange(row, 0, row, m_grid.GetColumnCount() - 1);
    Show(definition);
    // A second pass, so the grid shows the state after the new definition has been loaded into the
    // controls.
    FillGrid();
}

void CPreferencesScoreboardGeneralPage::OnDelete() {
    KRGroup* definition = FocusDefinition(true);
    if (!definition) return;
    // Not written to the configuration file; its board runs until the next start.
    definition->SetNodeFlags(NodeSuppressed, true);
    FillGrid();
}

bool CPreferencesScoreboardGeneralPage::SaveSettings() {
    // Checked only for a network link, whose fields are visible. Here a bad value stops the save,
    // whereas a row change goes through ReadLink, which quietly keeps the old one.
    if (m_pShown && m_link.type < 0) {
        // A bad address or port is refused; the field shows what is kept.
        uint32_t address = 0;
        long port = 0;
        // A listening link has no address of its own and its field is hidden, so only its port is
        // checked.
        if (m_link.type != ConnectionListen && !ParseIpAddress(GetDlgItemText(IDC_SB_ADDRESS), address)) {
            CString kept;
            FormatIpAddress(kept, m_link.address);
            RefuseField(IDC_SB_ADDRESS, kept);
            return false;
        }
        if (!ParseFieldNumber(GetDlgItemText(IDC_SB_PORT), 0, 65535, port)) {
            RefuseField(IDC_SB_PORT, Number(m_link.port));
            return false;
        }
    }
    StoreShown();
    return true;
}

// ---------------------------------------------------------------------------
// Wind page

namespace {
// Serial settings that belong to a wind module; module is the position in the plug-in's module
// list.
struct WindPreset {
    int module;
    long baud;
    int parity, dataBits, stopBits, flow;
};
// Position 0 has no preset, so choosing that module leaves the serial settings alone.
const WindPreset WindPresets[] = {
    {1, 9600, CSerialPort::ParityEven, 7, 0, 0},
    {2, 9600, CSerialPort::ParityNone, 8, 0, 0},
    {3, 9600, CSerialPort::ParityEven, 7, 0, 0},
};
}  // namespace

CPreferencesWindGeneralPage::CPreferencesWindGeneralPage()
    : CPreferencesPage(IDD_PREFS_WIND), m_link(*this, WindLinkIds, u"\\Wind\\Communication\\") {
    OnCommandId(IDC_WIND_DISABLE, [this] { Enable(IsDlgButtonChecked(IDC_WIND_DISABLE) == 0); });
    OnCommandId(IDC_WIND_MANUAL, [this] { OnModeClicked(true); });
    OnCommandId(IDC_WIND_CUSTOM, [this] { OnModeClicked(false); });
    OnControlCode(IDC_WIND_MODULE, CBN_SELCHANGE, [this] { OnModuleChanged(); });
}

bool CPreferencesWindGeneralPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    ApplyTexts(*this);
    SetDialogFont(theDialogFont);
    SetSmallIcon(PIC_PROGRAM);
    // Remembered for the whole time the page is open; it decides whether the module list is filled
    // and the controls are enabled.
    m_bPlugin = theWindLibrary.IsLoaded();
    // The settings show from their keys with or without the plug-in, so that
    // OK writes back what is stored.
    CheckDlgButton(IDC_WIND_DISABLE, ReadBool(u"\\Wind\\DisablePlugin"));
    // Mode 0 is manual; any other stored value shows as custom.
    const bool manual = ReadInt(u"\\Wind\\DefaultMode", 0) == 0;
    CheckDlgButton(IDC_WIND_MANUAL, manual);
    CheckDlgButton(IDC_WIND_CUSTOM, !manual);
    ResetContent(IDC_WIND_MODULE);
    if (m_bPlugin && theWindPlugin) {
        CWindPlugin* plugin = theWindPlugin;
        FillPluginList(*this, IDC_WIND_MODULE, [plugin](int& n) { return plugin->GetModuleCount(n); },
                       [plugin](int i, CString& s) { return plugin->GetModuleName(i, s); });
        SetCurSel(IDC_WIND_MODULE, ReadInt(u"\\Wind\\ModuleType", 2));
    }
    SetDlgItemText(IDC_WIND_INTERVAL, Number(ReadInt(u"\\Wind\\Interval", 5)));
    m_link.Fill();
    // The disable box is not among the controls Enable touches, so it can still be used when
    // everything else is greyed.
    Enable(m_bPlugin && !ReadBool(u"\\Wind\\DisablePlugin"));
    return true;
}

void CPreferencesWindGeneralPage::Enable(bool flag) {
    for (int id : {IDC_WIND_MODULE_LABEL, IDC_WIND_MODULE, IDC_WIND_MODE_LABEL, IDC_WIND_MANUAL, IDC_WIND_CUSTOM,
                   IDC_WIND_INTERVAL_LABEL, IDC_WIND_INTERVAL, IDC_WIND_SECONDS, IDC_WIND_LINK_LABEL, IDC_WIND_LINK})
        EnableDlgItem(id, flag);
    m_link.Lay(flag);
}

// Makes the two boxes act as a pair with exactly one set. Clearing Manual sets Custom and enables
// the interval; setting Manual clears Custom and greys it.
void CPreferencesWindGeneralPage::OnModeClicked(bool manualClicked) {
    const int clicked = manualClicked ? IDC_WIND_MANUAL : IDC_WIND_CUSTOM;
    const int other = manualClicked ? IDC_WIND_CUSTOM : IDC_WIND_MANUAL;
    const bool checked = IsDlgButtonChecked(clicked) != 0;
    CheckDlgButton(other, !checked);
    const bool custom = IsDlgButtonChecked(IDC_WIND_CUSTOM) != 0;
    EnableDlgItem(IDC_WIND_INTERVAL, custom);
}

// Presets apply only to a serial link, so a network link returns at once. They go to the store
// immediately and ShowStored then reloads the controls: module 2 gives 9600 baud, no parity and 8
// data bits.
void CPreferencesWindGeneralPage::OnModuleChanged() {
    if (m_link.ConnectionType() < 0) return;
    const int module = GetCurSel(IDC_WIND_MODULE);
    for (const WindPreset& p : WindPresets) {
        if (p.module != module) continue;
        m_link.WriteSerial(p.baud, p.parity, p.dataBits, p.stopBits, p.flow);
        m_link.ShowStored();
        return;
    }
}

bool CPreferencesWindGeneralPage::SaveSettings() {
    long interval = 0;
    // The interval takes 1 to 10000 and may not be empty. It and the link are checked before
    // anything is written, so a refusal keeps all stored values.
    if (!ReadNumberField(*this, IDC_WIND_INTERVAL, u"\\Wind\\Interval", 5, 1, 10000, false, interval))
        return false;
    long port = 0;
    CString address;
    if (!m_link.Check(port, address)) return false;
    WriteBool(u"\\Wind\\DisablePlugin", IsDlgButtonChecked(IDC_WIND_DISABLE) != 0);
    // The manual box alone decides, since OnModeClicked keeps the custom box opposite to it.
    WriteInt(u"\\Wind\\DefaultMode", IsDlgButtonChecked(IDC_WIND_MANUAL) ? 0 : 1);
    // Without the plug-in's modules the stored module stays.
    if (const int module = GetCurSel(IDC_WIND_MODULE); module >= 0) WriteInt(u"\\Wind\\ModuleType", module);
    WriteInt(u"\\Wind\\Interval", interval);
    m_link.Save(port, address);
    return true;
}

// ---------------------------------------------------------------------------
// The sheet

CPreferencesSheet::CPreferencesSheet(const CString& caption, CTarsionDoc* doc, CDialog* parent)
    : CPropertySheet(IDD_PREFERENCES, parent, IDC_PREFERENCES_TAB), m_pDoc(doc), m_strCaption(caption) {
    // The order here sets the tab positions that thePreferencesTab, SetStartPage and SetApplyOrder
    // count by.
    for (CPreferencesPage* page : std::initializer_list<CPreferencesPage*>{
             &m_pageDatabase, &m_pageRanjor, &m_pageGeneral, &m_pageScoreboard, &m_pageWind}) {
        page->m_pDoc = doc;
        AddPage(page);
    }
    // Saved in this order: Database, Ranjor, General, Wind, Scoreboard.
    SetApplyOrder({0, 1, 2, 4, 3});
    SetStartPage(std::clamp(thePreferencesTab, 0, 4));
}

bool CPreferencesSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    SetWindowText(m_strCaption);
    SetDialogFont(theDialogFont);
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    return true;
}

void CPreferencesSheet::OnOK() {
    // Read before the base handles OK, because that may close the sheet. The tab is remembered
    // only if the sheet accepted; a page that refuses a field leaves the old one.
    const int shown = GetActiveIndex();
    CPropertySheet::OnOK();
    if (GetResult() == IDOK) thePreferencesTab = shown;
}

// ---------------------------------------------------------------------------
// The document's service

namespace {

// The document asks for its preferences through this interface, so it needs no knowledge of the
// sheet.
class KPreferencesSheetService : public KPreferencesService {
public:
    int ShowPreferences(CTarsionDoc& doc, CDialog* parent) override {
        CPreferencesSheet sheet(u"Options", &doc, parent);
        const int result = sheet.DoModal();
        // The configuration is written to disk only after OK. Choices the pages stored as they
        // were made, such as a link type, stay in the store after a cancel, because nothing here
        // puts them back.
        if (result == IDOK) {
            CWaitCursor wait;
            // A failed save is reported, but the result stays IDOK and the new settings remain in
            // use.
            if (!theApp.SaveConfiguration()) theApp.ShowConfigSaveFailure();
            // The boards set themselves up again from what OK left, the
            // settings their setters did not report included.
            if (HasScoreboardManager()) ScoreboardCommands().RequestInitialize();
        }
        return result;
    }
};

// One static object, so the pointer given to SetPreferencesService stays valid until the program
// ends, and its address tells Uninstall whether it is still the one in place.
KPreferencesSheetService g_service;

}  // namespace

void InstallPreferencesSheet() { SetPreferencesService(&g_service); }

// Removes the service only if it is still this one; a service installed in the meantime stays.
void UninstallPreferencesSheet() {
    if (&PreferencesService() == &g_service) SetPreferencesService(nullptr);
}
