/*
 * Builds, checks and takes apart the frames exchanged with the results server. SendCommand lays a
 * frame out with BuildExchangeMessage and hands it to CConnectSocket, which encodes it through
 * EncodeExchangeText. The other way, the socket cuts complete frames out of what it receives and
 * calls ProcessMessage, which passes the body to the document and leaves the outcome in m_nStatus
 * and m_nResultFlight. The character mode is read from the store when needed, not kept. Socket and
 * processor point at each other, so each detaches itself from the other when destroyed.
 */
#include "links/CommandProcessor.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "links/ConnectSocket.h"
#include "foundation/StoreAccess.h"

CCommandProcessor* theCommandProcessor = nullptr;

namespace {

CString LanguageText(const char16_t* key, const char16_t* fallback) {
    const CString text = StoreText(key);
    return text.empty() ? CString(fallback) : text;
}

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsUpperHex(char16_t c) { return IsDigit(c) || (c >= u'A' && c <= u'F'); }

}  // namespace

// Folds any stored non-zero number to 1, so callers see just 0 or 1.
int GetExchangeCharMode() {
    return StoreInt(u"\\Database\\CharMode", 0) != 0 ? 1 : 0;
}

namespace {

// The texts of a message are walked four characters at a time: a 64-bit
// word holds four 16-bit lanes (in whatever byte order the machine has;
// only the sums and the tests for a character depend on the lanes, never
// their order, except where noted).
constexpr uint64_t LaneOnes = 0x0001000100010001ull;
constexpr uint64_t LaneHighBits = 0x8000800080008000ull;
constexpr uint64_t LaneLowBytes = 0x00FF00FF00FF00FFull;

// Copied with memcpy because p need not lie on an eight-byte boundary, which a pointer cast would
// require.
inline uint64_t LoadLanes(const char16_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

inline void StoreLanes(char16_t* p, uint64_t w) { std::memcpy(p, &w, sizeof w); }

// Adds addend to every lane, modulo 2^16 in each.
inline uint64_t AddToLanes(uint64_t w, uint64_t addend) {
    // The low 15 bits of each lane are added with the top bits masked off, so a carry stops inside
    // its own lane; the XOR then puts the two top bits in. For 0xFFFF plus 1: 0x7FFF + 1 = 0x8000,
    // XOR 0x8000 gives 0.
    return ((w & ~LaneHighBits) + (addend & ~LaneHighBits)) ^ ((w ^ addend) & LaneHighBits);
}

inline uint32_t LaneSum(uint64_t w) {
    return static_cast<uint32_t>((w & 0xFFFF) + ((w >> 16) & 0xFFFF) + ((w >> 32) & 0xFFFF) + (w >> 48));
}

// Adds the same 16-bit value to every character.
void AddToCharacters(CString& text, char16_t addend) {
    const size_t n = text.size();
    char16_t* p = text.data();
    const uint64_t lanes = LaneOnes * addend;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) StoreLanes(p + i, AddToLanes(LoadLanes(p + i), lanes));
    for (; i < n; ++i) p[i] = static_cast<char16_t>(p[i] + addend);
}

}  // namespace

void ShiftExchangeText(CString& text) { AddToCharacters(text, ExchangeShiftAddend); }

void UnshiftExchangeText(CString& text, int charMode) {
    // Adding 0x10000 - 0xE7 = 0xFF19 is subtracting 0xE7 modulo 2^16: 0x128 becomes 0x41 again.
    if (IsWideCharMode(charMode)) {
        AddToCharacters(text, static_cast<char16_t>(0x10000 - ExchangeShiftAddend));
        return;
    }
    // Modulo 256: the low byte plus (256 - addend), which never carries out
    // of its lane.
    constexpr char16_t back = 0x100 - ExchangeShiftAddend;
    // back is 0x19. A shifted 'A' is 0x41 + 0xE7 = 0x128, of which the byte 0x28 survives the
    // wire; 0x28 + 0x19 gives 0x41. The largest lane sum, 0xFF + 0x19 = 0x118, is cut to 0x18 by
    // the second mask.
    const uint64_t lanes = LaneOnes * back;
    const size_t n = text.size();
    char16_t* p = text.data();
    size_t i = 0;
    for (; i + 4 <= n; i += 4) StoreLanes(p + i, ((LoadLanes(p + i) & LaneLowBytes) + lanes) & LaneLowBytes);
    for (; i < n; ++i) p[i] = static_cast<char16_t>(((p[i] & 0xFF) + back) & 0xFF);
}

uint32_t ExchangeChecksum(std::u16string_view text, int charMode) {
    const bool wide = IsWideCharMode(charMode);
    const char16_t* p = text.data();
    const size_t n = text.size();
    uint32_t sum = 0;
    size_t i = 0;
    // Lane sums of bytes: 256 words add at most 256 * 255 to a lane, which
    // stays below 2^16; then the lanes go into the 32-bit sum (which wraps
    // as the sum of single characters does).
    while (n - i >= 4) {
        const size_t words = std::min<size_t>((n - i) / 4, 256);
        uint64_t low = 0, high = 0;
        if (wide) {
            for (size_t k = 0; k < words; ++k, i += 4) {
                const uint64_t w = LoadLanes(p + i);
                low += w & LaneLowBytes;
                // The shift also pulls the low byte of the next lane into this one; the mask
                // removes it.
                high += (w >> 8) & LaneLowBytes;
            }
        } else {
            for (size_t k = 0; k < words; ++k, i += 4) low += LoadLanes(p + i) & LaneLowBytes;
        }
        sum += LaneSum(low) + LaneSum(high);
    }
    for (; i < n; ++i) {
        sum += static_cast<uint32_t>(p[i] & 0xFF);
        if (wide) sum += static_cast<uint32_t>(p[i] >> 8);
    }
    return sum;
}

// An empty body gives the short form SOH, command, STX, ETX, EOT, whatever the two flags say. With
// command "ABC", body "xy", both flags and mode 0 the result is SOH "ABC,PSZ=5" STX "xy" ETX
// "CHK=", eight digits and EOT.
CString BuildExchangeMessage(std::u16string_view command, std::u16string_view body, bool withSize,
                             bool withChecksum, int charMode) {
    CString text;
    text.reserve(body.size() + command.size() + 32);
    text.push_back(ExchangeSOH);
    text.append(command);
    if (body.empty()) {
        text.push_back(ExchangeSTX);
        text.push_back(ExchangeETX);
        text.push_back(ExchangeEOT);
        return text;
    }
    // The size counts bytes on the wire plus 3: ten characters give 13 in mode 0 and 23 in the
    // wide mode. CheckExchangeFrame repeats this formula, so the two must change together.
    if (withSize) {
        // ",PSZ=" and the size in decimal.
        unsigned long n = static_cast<unsigned long>(body.size()) * (IsWideCharMode(charMode) ? 2 : 1) + 3;
        char16_t digits[24];
        size_t k = sizeof digits / sizeof digits[0];
        do {
            digits[--k] = static_cast<char16_t>(u'0' + n % 10);
            n /= 10;
        } while (n != 0);
        text.append(u",PSZ=");
        text.append(digits + k, sizeof digits / sizeof digits[0] - k);
    }
    text.push_back(ExchangeSTX);
    text.append(body);
    text.push_back(ExchangeETX);
    if (withChecksum) {
        // The tag goes in before the sum is taken, so the sum runs from the SOH through the "=" of
        // "CHK=".
        text.append(u"CHK=");
        // Eight upper-case hexadecimal digits.
        const uint32_t sum = ExchangeChecksum(text, charMode);
        char16_t digits[8];
        // The top four bits come first, and leading zeros are kept, so the field has a fixed
        // width.
        for (int k = 0; k < 8; ++k) digits[k] = u"0123456789ABCDEF"[(sum >> (28 - 4 * k)) & 0xF];
        text.append(digits, 8);
    }
    text.push_back(ExchangeEOT);
    return text;
}

CString BuildExchangeHello() {
    CString text;
    text.push_back(ExchangeSOH);
    text.append(u"HTS");
    text.push_back(ExchangeSTX);
    text.append(ExchangeProgramName);
    text.append(u" Version: ");
    text.append(ExchangeProgramVersion);
    text.push_back(ExchangeETX);
    text.push_back(ExchangeEOT);
    return text;
}

std::string EncodeExchangeText(std::u16string_view text, int charMode, bool forceBytes) {
    std::string bytes;
    const size_t n = text.size();
    const char16_t* p = text.data();
    if (forceBytes || !IsWideCharMode(charMode)) {
        bytes.resize(n);
        char* out = bytes.data();
        size_t i = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // The low bytes of four characters packed into four bytes.
            for (; i + 4 <= n; i += 4) {
                // Characters a, b, c, d lie in the word as 00dd00cc00bb00aa. The first fold gives
                // 0000ddcc0000bbaa, the second leaves ddccbbaa in the low 32 bits, which
                // little-endian memory holds as aa bb cc dd, the order of the text.
                uint64_t w = LoadLanes(p + i) & LaneLowBytes;
                w = (w | (w >> 8)) & 0x0000FFFF0000FFFFull;
                const uint32_t four = static_cast<uint32_t>(w | (w >> 16));
                std::memcpy(out + i, &four, sizeof four);
            }
        }
        for (; i < n; ++i) out[i] = static_cast<char>(p[i] & 0xFF);
    } else {
        bytes.resize(n * 2);
        if constexpr (std::endian::native == std::endian::little) {
            if (n > 0) std::memcpy(bytes.data(), p, n * 2);
        } else {
            for (size_t i = 0; i < n; ++i) {
                bytes[2 * i] = static_cast<char>(p[i] & 0xFF);
                bytes[2 * i + 1] = static_cast<char>(p[i] >> 8);
            }
        }
    }
    return bytes;
}

// The first test that fails decides the result. frame[0] must be the SOH itself;
// CConnectSocket::OnMessage cuts off what precedes it before calling.
ExchangeFrameError CheckExchangeFrame(std::u16string_view frame, int charMode) {
    if (frame.empty() || frame[0] != ExchangeSOH) return FrameNoStart;
    const size_t eot = FindUnit(frame, 0, ExchangeEOT);
    if (eot == std::u16string_view::npos) return FrameNoBody;
    size_t p = 1;
    // SOH and three letters fill indexes 0 to 3; this test also keeps the reads below inside the
    // frame.
    if (eot < 4) return FrameBadCommand;
    for (int i = 0; i < 3; ++i)
        if (!IsAsciiLetter(frame[p + i])) return FrameBadCommand;
    p += 3;
    const size_t stx = FindUnit(frame, p, ExchangeSTX);
    if (stx == std::u16string_view::npos || stx > eot) return FrameNoBody;
    const size_t etx = FindUnit(frame.substr(0, eot), stx + 1, ExchangeETX);
    if (etx == std::u16string_view::npos || etx > eot) return FrameNoBody;
    // Between the command and STX: nothing, or ",PSZ=" and the size.
    long size = -1;
    if (stx > p) {
        std::u16string_view head = frame.substr(p, stx - p);
        constexpr std::u16string_view tag = u",PSZ=";
        // At least one digit and at most nine: 999999999 still fits a 32-bit long, so the loop
        // below cannot overflow.
        if (head.size() <= tag.size() || head.substr(0, tag.size()) != tag || head.size() > tag.size() + 9)
            return FrameBadHeader;
        size = 0;
        for (size_t i = tag.size(); i < head.size(); ++i) {
            if (!IsDigit(head[i])) return FrameBadHeader;
            size = size * 10 + (head[i] - u'0');
        }
    }
    const size_t bodyLength = etx - stx - 1;
    if (size >= 0 && size != static_cast<long>(bodyLength) * (IsWideCharMode(charMode) ? 2 : 1) + 3)
        return FrameBadSize;
    // Between ETX and EOT: nothing, or "CHK=" and eight upper-case digits.
    if (eot > etx + 1) {
        std::u16string_view tail = frame.substr(etx + 1, eot - etx - 1);
        if (tail.size() != 12 || tail.substr(0, 4) != u"CHK=") return FrameBadTrailer;
        uint32_t given = 0;
        for (size_t i = 4; i < 12; ++i) {
            if (!IsUpperHex(tail[i])) return FrameBadTrailer;
            given = given * 16 + static_cast<uint32_t>(IsDigit(tail[i]) ? tail[i] - u'0' : tail[i] - u'A' + 10);
        }
        // The first etx + 5 characters end with "CHK=", the same stretch BuildExchangeMessage
        // sums.
        if (given != ExchangeChecksum(frame.substr(0, etx + 5), charMode)) return FrameBadChecksum;
    }
    return FrameOk;
}

bool ExtractMessageCommand(CString& command, std::u16string_view text) {
    command.clear();
    const size_t soh = FindUnit(text, 0, ExchangeSOH);
    if (soh != std::u16string_view::npos) command = CString(text.substr(soh + 1, 3));
    return FindUnit(text, 0, ExchangeEOT) != std::u16string_view::npos;
}

bool ParseTimestampText(std::u16string_view text, CTime* out) {
    auto number = [&](size_t at, size_t count) {
        int value = 0;
        for (size_t i = at; i < at + count; ++i) {
            // Places past the end read as '0' and a non-digit counts as 0, so a short text still
            // parses: "0930" gives 09:30:00, and the zero day, month and year become 1, 1 and
            // 1980.
            const char16_t c = i < text.size() ? text[i] : u'0';
            value = value * 10 + (IsDigit(c) ? c - u'0' : 0);
        }
        return value;
    };
    const int hour = number(0, 2), minute = number(2, 2), second = number(4, 2);
    int day = number(6, 2), month = number(8, 2), year = number(10, 4);
    if (day < 1 || day > 31) day = 1;
    if (month < 1 || month > 12) month = 1;
    if (year < 1900) year = 1980;
    if (out) *out = CTime(year, month, day, hour, minute, second);
    return true;
}

// The numbers are written even when the result is false: -1 marks a missing field, 0 one that is
// present but not a number. A null pointer skips that output, and sign is left alone when a field
// is missing.
bool ParseEventTriple(const CString& text, int* event, int* round, int* flight, char16_t* sign) {
    const CStringEx line(text);
    int* outs[3] = {event, round, flight};
    bool all = true;
    for (int i = 0; i < 3; ++i) {
        CString field;
        int value = -1;
        if (line.GetField(field, i, u',', u'"')) {
            CStringEx number(field);
            long v = 0;
            value = number.ToLong(&v, 10) ? static_cast<int>(v) : 0;
        } else {
            all = false;
        }
        if (outs[i]) *outs[i] = value;
    }
    if (!all) return false;
    if (sign) {
        *sign = u' ';
        CString field;
        if (line.GetField(field, 3, u',', u'"') && (field == u"+" || field == u"-")) *sign = field[0];
    }
    return true;
}

CCommandProcessor::CCommandProcessor() = default;

CCommandProcessor::~CCommandProcessor() {
    // The comparison spares a socket that has since been given another processor.
    if (m_pSocket && m_pSocket->m_pProcessor == this) m_pSocket->SetCommandProcessor(nullptr);
}

// Sets just this side of the link; replies come back through the socket's own m_pProcessor, which
// is not touched here. The serial link is dropped.
void CCommandProcessor::SetSocket(CConnectSocket* pSocket) {
    m_pSocket = pSocket;
    m_pSerialLink = nullptr;
    m_nLinkMode = pSocket ? 1 : 0;
}

void CCommandProcessor::SetSerialPort(void* pObject, int value) {
    m_pSerialLink = pObject;
    m_nSerialValue = value;
    m_pSocket = nullptr;
    m_nLinkMode = pObject ? 3 : 2;
}

// The socket's destructor comes through here. m_pDoc, m_nStatus and m_nResultFlight are kept, so
// the last outcome can still be read.
void CCommandProcessor::Unlink() {
    if (m_pSocket && m_pSocket->m_pProcessor == this) m_pSocket->SetCommandProcessor(nullptr);
    m_pSocket = nullptr;
    m_pTransferDlg = nullptr;
    m_bParseStartLists = true;
    m_bParseResults = true;
    // A serial mode, 2 or 3, stays as it is.
    if (m_nLinkMode == 1) m_nLinkMode = 0;
}

bool CCommandProcessor::SendCommand(const CString& command, const CString& body, bool withSize, bool withChecksum) {
    const CString text = BuildExchangeMessage(command, body, withSize, withChecksum, GetExchangeCharMode());
    if (m_nLinkMode != 1 || !m_pSocket) return false;
    // SendText takes its length at two bytes per character whatever the mode. Zero or more means
    // taken over, perhaps still queued for a later Poll, not delivered.
    return m_pSocket->SendText(text, static_cast<int>(text.size()) * 2, 0, false) >= 0;
}

void CCommandProcessor::ProcessMessage(const CString& command, const CString& message) {
    // Reset first, so the outcome of an earlier reply cannot be taken for this one's.
    m_nStatus = ReplyOk;
    m_nResultFlight = -1;
    if (m_pDoc) {
        m_pDoc->m_strLastReply = command;
        m_pDoc->m_strServerText.clear();
    }
    const size_t stx = FindUnit(message, 0, ExchangeSTX);
    const size_t etx = FindUnit(message, 0, ExchangeETX);
    if (command == u"HMM") {
        if (etx == CString::npos) return;
        const size_t start = stx == CString::npos ? 0 : stx + 1;
        CString text = etx > start ? message.substr(start, etx - start) : CString();
        UnshiftExchangeText(text, GetExchangeCharMode());
        if (m_pDoc) m_pDoc->m_strServerText = text;
    } else if (command == u"SRP" || command == u"RRP") {
        const size_t start = stx == CString::npos ? 0 : stx + 1;
        // No ETX or an empty body counts as nothing found; the parsers are not called, so the meet
        // stays unchanged.
        if (etx == CString::npos || etx <= start) {
            m_nStatus = ReplyNotFound;
            return;
        }
        const bool startList = command == u"SRP";
        // A closed gate returns with m_nStatus still ReplyOk; the document's m_strLastReply
        // already names the reply.
        if (!(startList ? m_bParseStartLists : m_bParseResults)) return;
        if (m_pTransferDlg) {
            m_pTransferDlg->SetStatusText(startList ? LanguageText(u"\\Strings\\Info\\ParseStartList", u"Parsing Start List...")
                                                    : LanguageText(u"\\Strings\\Info\\ParseResults", u"Parsing Results..."));
            m_pTransferDlg->SetProgress(0);
        }
        if (!m_pDoc) return;
        // The cut has no end, so the parsers get the body together with its ETX and what follows.
        CString text = message.substr(start);
        if (startList) {
            // Start lists come shifted in the one-byte mode; the parser reads plain text.
            const int charMode = GetExchangeCharMode();
            if (!IsWideCharMode(charMode)) UnshiftExchangeText(text, charMode);
            m_pDoc->ParseStartList(text, m_pDoc->m_bScheduleMode, m_pTransferDlg, &m_nStatus);
        } else {
            m_pDoc->ParseResults(text, m_pTransferDlg, &m_nStatus, &m_nResultFlight);
        }
    } else if (command == u"NLR") {
        m_nStatus = ReplyNoResults;
    }
    // NOK, ROK, NSR and anything else: the transfer window reads the command.
}

CCommandProcessor* GetCommandProcessor() {
    if (!theCommandProcessor) theCommandProcessor = new CCommandProcessor();
    return theCommandProcessor;
}

// Resetting the pointer lets a later GetCommandProcessor create a fresh processor instead of
// returning a deleted one.
void DeleteCommandProcessor() {
    delete theCommandProcessor;
    theCommandProcessor = nullptr;
}
