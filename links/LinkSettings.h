// The link texts of the device links and the list of serial ports.
//
// Every link (results database, laser, laser encoder, wind gauge, each
// scoreboard) is a serial port or a network connection. Where a link is kept
// as one string it is a serial text "port,baud,databits,parity,stopbits,flow"
// (for example "0,9600,8,N,1.0,0") or a network text "type,address,port"
// (for example "-1,192.168.1.20,1950"). Where it is kept as separate keys,
// the Int key ConnectionType says which kind it is (see ConnectionType).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "foundation/Arrays.h"
#include "foundation/KLib.h"
#include "foundation/StringEx.h"

// The kind of a link, also field 0 of a link text: a positive value is the
// number of a serial port (1 for COM1).
enum ConnectionType : int {
    ConnectionUdp = -3,       // network, UDP
    ConnectionListen = -2,    // network, listen for one peer (TCP server)
    ConnectionConnect = -1,   // network, connect to a server (TCP client)
    ConnectionNone = 0,       // no link
};

// The number codes of the serial settings, which the plug-ins receive.
class CSerialPort {
public:
    enum Parity : int { ParityEven = 0, ParityMark = 1, ParityNone = 2, ParityOdd = 3, ParitySpace = 4 };
    enum StopBits : int { StopBitsOne = 0, StopBitsOneAndHalf = 1, StopBitsTwo = 2 };
    enum FlowControl : int { FlowNone = 0, FlowRtsCts = 1, FlowXonXoff = 5 };

    // One serial port found on this machine.
    class CSerialPortInfo : public KListItem {
    public:
        explicit CSerialPortInfo(int port) : m_nPort(port) {}
        ~CSerialPortInfo() override;
        CSerialPortInfo(const CSerialPortInfo&) = delete;
        CSerialPortInfo& operator=(const CSerialPortInfo&) = delete;

        int m_nPort;
        int m_nReserved1 = 0;
        int m_nReserved2 = 0;
        int m_hPort = -1;  // descriptor of the port when it is held open, else -1
    };
};
using CSerialPortInfo = CSerialPort::CSerialPortInfo;

// --- field readers: (link text, out value, field index) ---
// Each sets out to its default first, then reads field index of the text
// (separated by ","); true when the field is there and valid.
bool GetSerialSettingPort(const CString& text, long& port, int index = 0);        // default 0
bool GetSerialSettingBaud(const CString& text, long& baud, int index = 1);        // default 9600
bool GetSerialSettingDataBits(const CString& text, uint8_t& bits, int index = 2); // 4 to 8, default 8
bool GetSerialSettingParity(const CString& text, int& parity, int index = 3);     // letter, default None
bool GetSerialSettingStopBits(const CString& text, int& stop, int index = 4);     // 1, 1.5, 2; default one
bool GetSerialSettingFlow(const CString& text, int& flow, int index = 5);         // 0, 1 or 5; default 0
bool GetNetworkSettingType(const CString& text, long& type, int index = 0);       // default 0
// The IPv4 address in network byte order; false (and 0) for a text that is
// not a dotted address, so a mistyped address never becomes the broadcast
// address 255.255.255.255.
bool GetNetworkSettingAddress(const CString& text, uint32_t& address, int index = 1);
bool GetNetworkSettingPort(const CString& text, uint16_t& port, int index = 2);   // low 16 bits, default 0

// --- field writers: append the field's text to out (nothing for a value
// outside the listed ones), without the "," ---
bool PutSerialSettingPort(CString& out, long port);
bool PutSerialSettingBaud(CString& out, long baud);
bool PutSerialSettingDataBits(CString& out, uint8_t bits);
bool PutSerialSettingParity(CString& out, int parity);
bool PutSerialSettingStopBits(CString& out, int stop);
bool PutSerialSettingFlow(CString& out, int flow);
bool PutNetworkSettingType(CString& out, long type);
bool FormatIpAddress(CString& out, uint32_t address);  // dotted form; address in network byte order
bool PutNetworkSettingPort(CString& out, uint16_t port);

// Appends the six serial fields with "," between them.
void BuildSerialSettings(CString& out, long port, long baud, uint8_t dataBits, int parity, int stopBits,
                         int flow);
// Appends type, ",", dotted address, ",", port.
void BuildNetworkSettings(CString& out, long type, uint32_t address, uint16_t port);
// A typed address (blanks around it are ignored): false and 0 unless it is
// a dotted IPv4 address.
bool ParseIpAddress(const CString& text, uint32_t& address);

// Field 0 reads -3 to -1: a network text; 0 or more: a serial text.
bool IsNetworkSettings(const CString& text);
bool IsSerialSettings(const CString& text);

// --- the serial ports of this machine ---
// Ports are the devices /dev/ttyS<k> (port k + 1), /dev/ttyUSB<k> (port
// 101 + k) and /dev/ttyACM<k> (port 201 + k), k from 0 to 99.
constexpr int SerialPortsPerKind = 100;
// The device of a port number; empty for a number no device kind has.
std::filesystem::path SerialDevicePath(int port, const std::filesystem::path& deviceFolder = "/dev");
// The port number of a device name ("ttyUSB0" gives 101); 0 when it is none.
int SerialPortNumber(std::string_view deviceName);

// CSerialPortInfo items, one per port that could be opened, ascending.
extern KList theComPortList;

// Fills theComPortList from the serial devices of deviceFolder that open
// for reading and writing; a port that another program holds locked is left
// out. The list is emptied first.
void BuildComPortList(const std::filesystem::path& deviceFolder = "/dev");
void ClearComPortList();
int GetComPortNumber(int index);  // 0 when there is no such item
int FindComPortIndex(int port);   // -1 when absent
void FormatComPortName(int port, CString& out);  // "COM3"

// --- the port choice list of a preferences page ---
enum PortChoiceKind : int {
    PortChoiceDatabase = 0,  // None and the connect entry only
    PortChoiceDevice = 1,    // None, free serial ports, the connect entry
    PortChoiceScoreboard = 2 // None, free serial ports, connect, listen and UDP
};

// The fixed entries of the list, in the user's language.
struct PortChoiceTexts {
    CString m_strNone;     // "\Strings\Dialogs\Preferences\Communication\None"
    CString m_strConnect;  // "\Strings\Network\Connect"
    CString m_strListen;   // "\Strings\Network\Listen"
    CString m_strUdp;      // "\Strings\Network\UDP"
};
// The entries' texts from the store at this moment (English without a store).
PortChoiceTexts LoadPortChoiceTexts();

// Fills list (emptied first). A port of theComPortList is offered when
// isPortFree says no other link uses it, or when it is ownPort, the port
// this link uses now.
void BuildPortChoiceList(CArrayEx<CString>& list, PortChoiceKind kind, int ownPort,
                         const std::function<bool(int port)>& isPortFree, const PortChoiceTexts& texts);
// The ConnectionType of entry index with text: 0 for index 0, -1 to -3 for
// the network entries, else the number after the first three characters.
long PortChoiceToConnectionType(int index, const CString& text, const PortChoiceTexts& texts);
// The entry that shows connection type; -1 when the list has none.
int FindPortChoice(const CArrayEx<CString>& list, long type, const PortChoiceTexts& texts);
