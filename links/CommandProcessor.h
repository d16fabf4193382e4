// The messages of the results-server exchange: the frame around a command
// and its body (size field, checksum, both character modes), the fixed
// character shift of some bodies, and the processor that builds and sends
// commands and dispatches complete replies to the document.
//
// The link is meant for a trusted network: the server is not identified,
// and the size and checksum fields of incoming frames are checked and
// counted but do not stop a reply (the server relies on that).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/StringEx.h"
#include "model/TarsionDoc.h"
#include "model/TimeValue.h"

class CConnectSocket;

// Control characters of the frame.
constexpr char16_t ExchangeSOH = 0x01;
constexpr char16_t ExchangeSTX = 0x02;
constexpr char16_t ExchangeETX = 0x03;
constexpr char16_t ExchangeEOT = 0x04;

// The addend of the fixed character shift, shared with the server. It maps
// no character that a text carries (tab, line ends, blank and above) onto
// the control bytes 0 to 4, in either character mode.
constexpr char16_t ExchangeShiftAddend = 0xE7;

// The name and version the hello carries.
constexpr const char16_t* ExchangeProgramName = u"Tarsion";
constexpr const char16_t* ExchangeProgramVersion = u"1.96";

// A held message is never longer than this many characters; a peer that
// sends more without an end is cut off.
constexpr int MaxExchangeMessage = 2 * 1024 * 1024;

// "\Database\CharMode": 0 one byte per character, any other value two bytes
// (UTF-16 little-endian) per character. Read when used.
int GetExchangeCharMode();
inline bool IsWideCharMode(int charMode) { return charMode != 0; }

// Adds the shift addend to every character (16-bit arithmetic, wrapping).
void ShiftExchangeText(CString& text);
// Undoes the shift: in character mode 0 modulo 256 (each character came as
// one byte), else on 16-bit characters.
void UnshiftExchangeText(CString& text, int charMode);

// 32-bit sum of the low byte of every character, and in the wide mode also
// of its high byte.
uint32_t ExchangeChecksum(std::u16string_view text, int charMode);

// The whole message for a command and a body given as it goes on the wire
// (a caller that shifts a body does it before).
CString BuildExchangeMessage(std::u16string_view command, std::u16string_view body, bool withSize,
                             bool withChecksum, int charMode);
// The hello message: SOH "HTS" STX name " Version: " version ETX EOT.
CString BuildExchangeHello();

// The bytes of a text on the wire: the low byte of each character in mode 0
// or with forceBytes, else each character little-endian.
std::string EncodeExchangeText(std::u16string_view text, int charMode, bool forceBytes = false);

// What a check of a received frame found.
enum ExchangeFrameError : int {
    FrameOk = 0,
    FrameNoStart = 1,       // no SOH before the EOT
    FrameBadCommand = 2,    // the command is not three letters
    FrameBadHeader = 3,     // something between command and STX other than a size field
    FrameNoBody = 4,        // no STX, or no ETX after it
    FrameBadSize = 5,       // the size field does not give the body's size
    FrameBadTrailer = 6,    // something between ETX and EOT other than a checksum field
    FrameBadChecksum = 7,   // the checksum field does not give the sum
    FrameTooLong = 8,       // the message grew past MaxExchangeMessage without an end
};

// Checks one frame (the text up to and including its EOT, leading
// characters before the SOH allowed) against the layout the program sends.
ExchangeFrameError CheckExchangeFrame(std::u16string_view frame, int charMode);

// command := the (up to) three characters after the first SOH (empty
// without one); true when the text holds an EOT.
bool ExtractMessageCommand(CString& command, std::u16string_view text);

// Fourteen digits: hour, minute, second, day, month (two each) and year
// (four). A day outside 1-31 or a month outside 1-12 becomes 1, a year
// below 1900 becomes 1980; out := that local time. Always true.
bool ParseTimestampText(std::u16string_view text, CTime* out);

// Fields 0-2 of a comma-separated text as numbers (-1 for a missing one);
// false when one is missing. With sign given: ' ', or field 3 when it is
// "+" or "-".
bool ParseEventTriple(const CString& text, int* event, int* round, int* flight, char16_t* sign = nullptr);

class CCommandProcessor {
public:
    CCommandProcessor();
    virtual ~CCommandProcessor();
    CCommandProcessor(const CCommandProcessor&) = delete;
    CCommandProcessor& operator=(const CCommandProcessor&) = delete;

    // Links the socket (link mode 1). A null socket unlinks it (mode 0).
    void SetSocket(CConnectSocket* pSocket);
    void SetSerialPort(void* pObject, int value);
    // Forgets the socket and the window of a run that ended, so the
    // processor that outlives them keeps no pointer to them.
    void Unlink();

    // Builds the message and, in link mode 1, hands it whole to the socket.
    // False when nothing could be sent (another link mode, no socket, or a
    // failed send).
    bool SendCommand(const CString& command, const CString& body, bool withSize, bool withChecksum);

    // Dispatches one complete message (the text up to and including its
    // EOT) by its command.
    void ProcessMessage(const CString& command, const CString& message);

    CConnectSocket* m_pSocket = nullptr;
    void* m_pSerialLink = nullptr;
    int m_nSerialValue = 0;
    CTarsionDoc* m_pDoc = nullptr;
    int m_nStatus = ReplyOk;
    int m_nResultFlight = -1;
    int m_nLinkMode = 0;
    KExchangeProgress* m_pTransferDlg = nullptr;
    // Which replies go on to the document's parsers. A transfer window
    // opens only the kind it awaits, so that a reply of another kind is
    // reported without changing the meet; Unlink opens both again.
    bool m_bParseStartLists = true;
    bool m_bParseResults = true;
};

// The program's one processor, null until the first database step.
extern CCommandProcessor* theCommandProcessor;
// theCommandProcessor, created when there is none yet.
CCommandProcessor* GetCommandProcessor();
// Deletes theCommandProcessor (program exit).
void DeleteCommandProcessor();
