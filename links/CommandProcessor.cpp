#include "links/CommandProcessor.h"


#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "links/ConnectSocket.h"
#include "model/StoreAccess.h"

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

int GetExchangeCharMode() {
    KRInt* node = theRegistry ? theRegistry->GetInt(u"\\Database\\CharMode") : nullptr;
    return node && node->m_nValue != 0 ? 1 : 0;
}

void ShiftExchangeText(CString& text) {
    for (auto& c : text) c = static_cast<char16_t>(c + ExchangeShiftAddend);
}

void UnshiftExchangeText(CString& text, int charMode) {
    if (IsWideCharMode(charMode)) {
        for (auto& c : text) c = static_cast<char16_t>(c - ExchangeShiftAddend);
    } else {
        for (auto& c : text) c = static_cast<char16_t>((c - ExchangeShiftAddend) & 0xFF);
    }
}

uint32_t ExchangeChecksum(std::u16string_view text, int charMode) {
    uint32_t sum = 0;
    const bool wide = IsWideCharMode(charMode);
    for (char16_t c : text) {
        sum += static_cast<uint32_t>(c & 0xFF);
        if (wide) sum += static_cast<uint32_t>(c >> 8);
    }
    return sum;
}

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
    if (withSize) {
        const long n = static_cast<long>(body.size()) * (IsWideCharMode(charMode) ? 2 : 1) + 3;
        text.append(Format(u",%s=%ld", u"PSZ", n));
    }
    text.push_back(ExchangeSTX);
    text.append(body);
    text.push_back(ExchangeETX);
    if (withChecksum) {
        text.append(u"CHK=");
        const uint32_t sum = ExchangeChecksum(text, charMode);
        text.append(Format(u"%08lX", static_cast<unsigned long>(sum)));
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
    if (forceBytes || !IsWideCharMode(charMode)) {
        bytes.resize(text.size());
        for (size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text[i] & 0xFF);
    } else {
        bytes.resize(text.size() * 2);
        for (size_t i = 0; i < text.size(); ++i) {
            bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
        }
    }
    return bytes;
}

ExchangeFrameError CheckExchangeFrame(std::u16string_view frame, int charMode) {
    const size_t soh = frame.find(ExchangeSOH);
    if (soh == std::u16string_view::npos || soh != 0) return FrameNoStart;
    const size_t eot = frame.find(ExchangeEOT);
    if (eot == std::u16string_view::npos) return FrameNoBody;
    size_t p = 1;
    if (eot < 4) return FrameBadCommand;
    for (int i = 0; i < 3; ++i)
        if (!IsAsciiLetter(frame[p + i])) return FrameBadCommand;
    p += 3;
    const size_t stx = frame.find(ExchangeSTX, p);
    if (stx == std::u16string_view::npos || stx > eot) return FrameNoBody;
    const size_t etx = frame.find(ExchangeETX, stx + 1);
    if (etx == std::u16string_view::npos || etx > eot) return FrameNoBody;
    // Between the command and STX: nothing, or ",PSZ=" and the size.
    long size = -1;
    if (stx > p) {
        std::u16string_view head = frame.substr(p, stx - p);
        constexpr std::u16string_view tag = u",PSZ=";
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
        if (given != ExchangeChecksum(frame.substr(0, etx + 5), charMode)) return FrameBadChecksum;
    }
    return FrameOk;
}

bool ExtractMessageCommand(CString& command, std::u16string_view text) {
    command.clear();
    const size_t soh = text.find(ExchangeSOH);
    if (soh != std::u16string_view::npos) command = CString(text.substr(soh + 1, 3));
    return text.find(ExchangeEOT) != std::u16string_view::npos;
}

bool ParseTimestampText(std::u16string_view text, CTime* out) {
    auto number = [&](size_t at, size_t count) {
        int value = 0;
        for (size_t i = at; i < at + count; ++i) {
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
    if (m_pSocket && m_pSocket->m_pProcessor == this) m_pSocket->SetCommandProcessor(nullptr);
}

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

void CCommandProcessor::Unlink() {
    if (m_pSocket && m_pSocket->m_pProcessor == this) m_pSocket->SetCommandProcessor(nullptr);
    m_pSocket = nullptr;
    m_pTransferDlg = nullptr;
    if (m_nLinkMode == 1) m_nLinkMode = 0;
}

bool CCommandProcessor::SendCommand(const CString& command, const CString& body, bool withSize, bool withChecksum) {
    const CString text = BuildExchangeMessage(command, body, withSize, withChecksum, GetExchangeCharMode());
    if (m_nLinkMode != 1 || !m_pSocket) return false;
    return m_pSocket->SendText(text, static_cast<int>(text.size()) * 2, 0, false) >= 0;
}

void CCommandProcessor::ProcessMessage(const CString& command, const CString& message) {
    m_nStatus = ReplyOk;
    m_nResultFlight = -1;
    if (m_pDoc) {
        m_pDoc->m_strLastReply = command;
        m_pDoc->m_strServerText.clear();
    }
    const size_t stx = message.find(ExchangeSTX);
    const size_t etx = message.find(ExchangeETX);
    if (command == u"HMM") {
        if (etx == CString::npos) return;
        const size_t start = stx == CString::npos ? 0 : stx + 1;
        CString text = etx > start ? message.substr(start, etx - start) : CString();
        UnshiftExchangeText(text, GetExchangeCharMode());
        if (m_pDoc) m_pDoc->m_strServerText = text;
    } else if (command == u"SRP" || command == u"RRP") {
        const size_t start = stx == CString::npos ? 0 : stx + 1;
        if (etx == CString::npos || etx <= start) {
            m_nStatus = ReplyNotFound;
            return;
        }
        const bool startList = command == u"SRP";
        if (m_pTransferDlg) {
            m_pTransferDlg->SetStatusText(startList ? LanguageText(u"\\Strings\\Info\\ParseStartList", u"Parsing Start List...")
                                                    : LanguageText(u"\\Strings\\Info\\ParseResults", u"Parsing Results..."));
            m_pTransferDlg->SetProgress(0);
        }
        if (!m_pDoc) return;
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

void DeleteCommandProcessor() {
    delete theCommandProcessor;
    theCommandProcessor = nullptr;
}
