/*
 * Turns the device link settings from comma-separated text into typed values and back, maps serial
 * device names to port numbers, and builds and decodes the port choice list. The readers put a
 * default in their output before they look at the text, and the writers append to a string that
 * the Build functions join with commas. The serial ports found are kept in the shared
 * theComPortList. BuildComPortList has to run before GetComPortNumber, FindComPortIndex or
 * BuildPortChoiceList can find a port there, and after devices change it has to run again.
 */
#include "links/LinkSettings.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <system_error>

#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"

// Filled in ascending port order by BuildComPortList. Code here casts its items straight to
// CSerialPortInfo, so items of another type must not be added.
KList theComPortList;

// Descriptor 0 is valid, so -1 marks "not open". BuildComPortList leaves m_hPort at -1, because
// ProbePort closes its own descriptor.
CSerialPort::CSerialPortInfo::~CSerialPortInfo() {
    if (m_hPort >= 0) ::close(m_hPort);
}

namespace {

bool ReadField(const CString& text, int index, CString& field) {
    return CStringEx(text).GetField(field, index, u',', 0);
}

// Writes value only on success. The readers rely on this: a default they stored beforehand
// survives a missing or unreadable field.
bool ReadLongField(const CString& text, int index, long& value) {
    CString field;
    if (!ReadField(text, index, field)) return false;
    CStringEx s(field);
    long v = 0;
    if (!s.ToLong(&v, 0)) return false;
    value = v;
    return true;
}

// The address text as ASCII, or false when it holds anything else.
bool AsciiAddress(std::u16string_view text, std::string& out) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    out.clear();
    for (size_t i = b; i < e; ++i) {
        const char16_t c = text[i];
        // A zero character would end the C string early and hide the text behind it from
        // inet_pton. The upper limit makes the cast to char lossless.
        if (c == 0 || c > 0x7E) return false;
        out.push_back(static_cast<char>(c));
    }
    return true;
}

// At most 31 characters of the text, read as a dotted IPv4 address.
bool ReadAddress(std::u16string_view text, uint32_t& address) {
    address = 0;
    std::string ascii;
    // The cut to 31 characters comes before the trimming, so leading blanks count toward it. The
    // longest dotted address has 15 characters.
    if (!AsciiAddress(text.substr(0, 31), ascii) || ascii.empty()) return false;
    in_addr a{};
    // inet_pton takes only the full four-part decimal form, so "10.1" fails. It stores the result
    // in network byte order, which is passed on unchanged.
    if (inet_pton(AF_INET, ascii.c_str(), &a) != 1) return false;
    address = a.s_addr;
    return true;
}

}  // namespace

// --- readers ---

bool GetSerialSettingPort(const CString& text, long& port, int index) {
    port = 0;
    return ReadLongField(text, index, port);
}

// A missing or non-numeric field returns false and leaves 9600 in baud, so a caller may ignore the
// result and still have a usable rate.
bool GetSerialSettingBaud(const CString& text, long& baud, int index) {
    baud = 9600;
    long v = 0;
    if (!ReadLongField(text, index, v)) return false;
    baud = v;
    return true;
}

bool GetSerialSettingDataBits(const CString& text, uint8_t& bits, int index) {
    bits = 8;
    long v = 0;
    // The range is tested on the long, before the cast. A field of 264 would otherwise narrow to 8
    // and pass as valid.
    if (!ReadLongField(text, index, v) || v < 4 || v > 8) return false;
    bits = static_cast<uint8_t>(v);
    return true;
}

// Only the first character that is not blank decides, in either case: "E", "e" and " even" all
// give ParityEven. An empty field or another letter returns false with ParityNone.
bool GetSerialSettingParity(const CString& text, int& parity, int index) {
    parity = CSerialPort::ParityNone;
    CString field;
    if (!ReadField(text, index, field)) return false;
    size_t p = 0;
    while (p < field.size() && IsBlank(field[p])) ++p;
    if (p >= field.size()) return false;
    switch (AsciiLower(field[p])) {
    case u'e': parity = CSerialPort::ParityEven; return true;
    case u'm': parity = CSerialPort::ParityMark; return true;
    case u'n': parity = CSerialPort::ParityNone; return true;
    case u'o': parity = CSerialPort::ParityOdd; return true;
    case u's': parity = CSerialPort::ParitySpace; return true;
    default: return false;
    }
}

bool GetSerialSettingStopBits(const CString& text, int& stop, int index) {
    stop = CSerialPort::StopBitsOne;
    CString field;
    if (!ReadField(text, index, field)) return false;
    CStringEx s(field);
    double v = 0;
    if (!s.ToDouble(&v)) return false;
    // The comparison is numeric, so "1" and "1.0" mean the same. The small tolerance absorbs
    // rounding in the conversion, while 1.7 matches nothing and returns false with StopBitsOne.
    constexpr double eps = 1e-9;
    if (std::fabs(v - 1.0) < eps) {
        stop = CSerialPort::StopBitsOne;
    } else if (std::fabs(v - 1.5) < eps) {
        stop = CSerialPort::StopBitsOneAndHalf;
    } else if (std::fabs(v - 2.0) < eps) {
        stop = CSerialPort::StopBitsTwo;
    } else {
        return false;
    }
    return true;
}

bool GetSerialSettingFlow(const CString& text, int& flow, int index) {
    flow = CSerialPort::FlowNone;
    long v = 0;
    if (!ReadLongField(text, index, v)) return false;
    // The valid codes are 0, 1 and 5, with a gap between them, so each is compared by itself. A
    // range test would let 2 to 4 through.
    if (v != CSerialPort::FlowNone && v != CSerialPort::FlowRtsCts && v != CSerialPort::FlowXonXoff) return false;
    flow = static_cast<int>(v);
    return true;
}

// Accepts any number that can be read. Whether it names a network kind is decided by
// IsNetworkSettings.
bool GetNetworkSettingType(const CString& text, long& type, int index) {
    type = 0;
    return ReadLongField(text, index, type);
}

bool GetNetworkSettingAddress(const CString& text, uint32_t& address, int index) {
    address = 0;
    CString field;
    if (!ReadField(text, index, field)) return false;
    return ReadAddress(field, address);
}

bool GetNetworkSettingPort(const CString& text, uint16_t& port, int index) {
    port = 0;
    long v = 0;
    if (!ReadLongField(text, index, v)) return false;
    // Going through unsigned long gives negative numbers a defined result too: 65537 becomes 1 and
    // -1 becomes 65535.
    port = static_cast<uint16_t>(static_cast<unsigned long>(v) & 0xFFFFu);
    return true;
}

// --- writers ---

bool PutSerialSettingPort(CString& out, long port) {
    out += Format(u"%ld", port);
    return true;
}

bool PutSerialSettingBaud(CString& out, long baud) {
    out += Format(u"%ld", baud);
    return true;
}

bool PutSerialSettingDataBits(CString& out, uint8_t bits) {
    // A value outside 4 to 8 leaves the field empty but still returns true. BuildSerialSettings
    // adds its commas regardless, so the later fields keep their index.
    if (bits >= 4 && bits <= 8) out += char16_t(u'0' + bits);
    return true;
}

bool PutSerialSettingParity(CString& out, int parity) {
    // Indexed by the Parity code: 0 gives E, 2 gives N, 4 gives S. The order must follow the enum,
    // and the letters must stay those that GetSerialSettingParity knows.
    static const char16_t letters[] = u"EMNOS";
    if (parity >= 0 && parity <= 4) out += letters[parity];
    return true;
}

bool PutSerialSettingStopBits(CString& out, int stop) {
    switch (stop) {
    case CSerialPort::StopBitsOne: out += u"1.0"; break;
    case CSerialPort::StopBitsOneAndHalf: out += u"1.5"; break;
    case CSerialPort::StopBitsTwo: out += u"2.0"; break;
    default: break;
    }
    return true;
}

bool PutSerialSettingFlow(CString& out, int flow) {
    if (flow == CSerialPort::FlowNone || flow == CSerialPort::FlowRtsCts || flow == CSerialPort::FlowXonXoff)
        out += Format(u"%ld", flow);
    return true;
}

bool PutNetworkSettingType(CString& out, long type) {
    // Zero and positive types append nothing, since they stand for no link or a serial port.
    if (type >= ConnectionUdp && type <= ConnectionConnect) out += Format(u"%ld", type);
    return true;
}

bool FormatIpAddress(CString& out, uint32_t address) {
    in_addr a{};
    a.s_addr = address;
    char buffer[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &a, buffer, sizeof buffer)) return false;
    out += FromUtf8(buffer);
    return true;
}

bool PutNetworkSettingPort(CString& out, uint16_t port) {
    out += Format(u"%ld", static_cast<long>(port));
    return true;
}

// The field order matches the default indexes of the readers, so both sides must change together.
// Port 1, 19200 baud, 7 bits, ParityEven, StopBitsTwo and FlowXonXoff append "1,19200,7,E,2.0,5".
// Text already in out is kept.
void BuildSerialSettings(CString& out, long port, long baud, uint8_t dataBits, int parity, int stopBits,
                         int flow) {
    PutSerialSettingPort(out, port);
    out += u',';
    PutSerialSettingBaud(out, baud);
    out += u',';
    PutSerialSettingDataBits(out, dataBits);
    out += u',';
    PutSerialSettingParity(out, parity);
    out += u',';
    PutSerialSettingStopBits(out, stopBits);
    out += u',';
    PutSerialSettingFlow(out, flow);
}

void BuildNetworkSettings(CString& out, long type, uint32_t address, uint16_t port) {
    PutNetworkSettingType(out, type);
    out += u',';
    FormatIpAddress(out, address);
    out += u',';
    PutNetworkSettingPort(out, port);
}

bool ParseIpAddress(const CString& text, uint32_t& address) { return ReadAddress(text, address); }

// Looks at field 0 alone, so a true result says nothing about the address or port. A text that
// starts with -4, or with no number, is neither network nor serial.
bool IsNetworkSettings(const CString& text) {
    long type = 0;
    return ReadLongField(text, 0, type) && type >= ConnectionUdp && type <= ConnectionConnect;
}

bool IsSerialSettings(const CString& text) {
    long type = 0;
    return ReadLongField(text, 0, type) && type >= 0;
}

// --- serial ports ---

namespace {

struct DeviceKind {
    const char* prefix;
    int firstPort;
};

// Each kind owns a block of 100 numbers: 1 to 100, 101 to 200 and 201 to 300. The blocks must not
// overlap, or a port number would no longer lead back to one device.
constexpr DeviceKind kDeviceKinds[] = {
    {"ttyS", 1},
    {"ttyUSB", 1 + SerialPortsPerKind},
    {"ttyACM", 1 + 2 * SerialPortsPerKind},
};

int ComparePorts(int* a, int* b, int, void*) { return *a < *b ? -1 : (*a > *b ? 1 : 0); }

// A device that opens for reading and writing and that no other program
// holds locked.
bool ProbePort(const std::filesystem::path& device) {
    // O_NONBLOCK keeps the open from waiting for a carrier signal, O_NOCTTY keeps the device from
    // becoming the controlling terminal, and O_CLOEXEC keeps the descriptor out of programs
    // started meanwhile.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // flock is advisory, so this notices only programs that lock the device with flock too.
    // LOCK_NB makes a held lock fail at once instead of waiting.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (free) ::flock(fd, LOCK_UN);
    ::close(fd);
    return free;
}

}  // namespace

std::filesystem::path SerialDevicePath(int port, const std::filesystem::path& deviceFolder) {
    for (const DeviceKind& kind : kDeviceKinds) {
        // Port 113 falls into the block starting at 101, and 113 - 101 gives "ttyUSB12". Ports 0
        // and 301 fit no block and return an empty path.
        if (port >= kind.firstPort && port < kind.firstPort + SerialPortsPerKind)
            return deviceFolder / (std::string(kind.prefix) + FormatUtf8("%ld", {port - kind.firstPort}));
    }
    return {};
}

int SerialPortNumber(std::string_view name) {
    // Longest prefix first, so that "ttyS" does not take "ttyUSB0" apart.
    for (int i = static_cast<int>(std::size(kDeviceKinds)) - 1; i >= 0; --i) {
        const DeviceKind& kind = kDeviceKinds[i];
        const std::string_view prefix(kind.prefix);
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        const std::string_view digits = name.substr(prefix.size());
        // Two digits at most keep k inside its block of 100. Refusing a leading zero gives each
        // port one spelling: "ttyS1" is port 2, while "ttyS01" gives 0.
        if (digits.size() > 2 || (digits.size() > 1 && digits[0] == '0')) return 0;
        int k = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return 0;
            k = k * 10 + (c - '0');
        }
        return kind.firstPort + k;
    }
    return 0;
}

void BuildComPortList(const std::filesystem::path& deviceFolder) {
    ClearComPortList();
    CSortedArray<int> ports;
    ports.m_pCompare = ComparePorts;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing. The loop then ends,
    // and ports found up to that point are still listed.
    for (std::filesystem::directory_iterator it(deviceFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const int port = SerialPortNumber(it->path().filename().string());
        // The name is checked first, so that ProbePort never opens a device that is not one of the
        // known serial kinds.
        if (port <= 0 || !ProbePort(it->path())) continue;
        // Directory entries come in no defined order, so the sorted insert is what makes the list
        // ascending.
        ports.InsertSorted(port);
    }
    for (int i = 0; i < ports.GetSize(); ++i) theComPortList.Add(new CSerialPortInfo(ports[i]));
}

void ClearComPortList() { theComPortList.DeleteAll(); }

int GetComPortNumber(int index) {
    auto* item = static_cast<CSerialPortInfo*>(theComPortList.GetAt(index));
    return item ? item->m_nPort : 0;
}

// The reverse of GetComPortNumber: with ports 1 and 101 in the list, port 101 gives index 1.
int FindComPortIndex(int port) {
    int index = 0;
    for (KListItem* p = theComPortList.Head(); p; p = p->Next(), ++index)
        if (static_cast<CSerialPortInfo*>(p)->m_nPort == port) return index;
    return -1;
}

void FormatComPortName(int port, CString& out) { out = Format(u"%s%ld", u"COM", port); }

// --- port choice list ---

PortChoiceTexts LoadPortChoiceTexts() {
    PortChoiceTexts texts{u"None", u"network (connect)", u"network (listen)", u"network (UDP)"};
    // Without a store the English texts set above are returned.
    if (!theRegistry) return texts;
    texts.m_strNone = StoreText(u"\\Strings\\Dialogs\\Preferences\\Communication\\None");
    texts.m_strConnect = StoreText(u"\\Strings\\Network\\Connect");
    texts.m_strListen = StoreText(u"\\Strings\\Network\\Listen");
    texts.m_strUdp = StoreText(u"\\Strings\\Network\\UDP");
    return texts;
}

void BuildPortChoiceList(CArrayEx<CString>& list, PortChoiceKind kind, int ownPort,
                         const std::function<bool(int port)>& isPortFree, const PortChoiceTexts& texts) {
    list.RemoveAll();
    // This entry must stay first: PortChoiceToConnectionType and FindPortChoice take index 0 as
    // "no link" without comparing its text.
    list.Add(texts.m_strNone);
    if (kind != PortChoiceDatabase) {
        CString own;
        FormatComPortName(ownPort, own);
        for (KListItem* p = theComPortList.Head(); p; p = p->Next()) {
            const int port = static_cast<CSerialPortInfo*>(p)->m_nPort;
            CString label;
            FormatComPortName(port, label);
            // With an empty isPortFree only the link's own port is offered. An ownPort of 0
            // becomes "COM0", which matches no entry because port numbers start at 1.
            if ((isPortFree && isPortFree(port)) || label == own) list.Add(label);
        }
    }
    list.Add(texts.m_strConnect);
    if (kind == PortChoiceScoreboard) {
        list.Add(texts.m_strListen);
        list.Add(texts.m_strUdp);
    }
}

// The texts must be the ones the list was built with, otherwise a network entry is not recognised
// and is read as a port label.
long PortChoiceToConnectionType(int index, const CString& text, const PortChoiceTexts& texts) {
    if (index == 0) return ConnectionNone;
    if (text == texts.m_strConnect) return ConnectionConnect;
    if (text == texts.m_strListen) return ConnectionListen;
    if (text == texts.m_strUdp) return ConnectionUdp;
    // The first three characters are the "COM" that FormatComPortName writes: "COM12" leaves "12"
    // and gives 12. A shorter text, or one with no number there, gives 0, the same as
    // ConnectionNone.
    if (text.size() < 3) return 0;
    CStringEx number(text.substr(3));
    long port = 0;
    if (!number.ToLong(&port, 10)) return 0;
    return port;
}

// Rebuilds the label that BuildPortChoiceList would have added and searches for it. A port that
// was not offered, or a type below -3, gives -1.
int FindPortChoice(const CArrayEx<CString>& list, long type, const PortChoiceTexts& texts) {
    if (type == ConnectionNone) return list.IsEmpty() ? -1 : 0;
    CString wanted;
    if (type == ConnectionConnect)
        wanted = texts.m_strConnect;
    else if (type == ConnectionListen)
        wanted = texts.m_strListen;
    else if (type == ConnectionUdp)
        wanted = texts.m_strUdp;
    else if (type > 0)
        FormatComPortName(static_cast<int>(type), wanted);
    else
        return -1;
    for (int i = 1; i < list.GetSize(); ++i)
        if (list[i] == wanted) return i;
    return -1;
}
