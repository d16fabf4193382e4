/*
 * Carries the exchange over a non-blocking TCP socket and offers a second, more general class for
 * streams, listeners and datagrams. CConnectSocket works by polling: after Create and Connect,
 * repeated calls of Poll finish the connect, send queued output and receive. Received characters
 * collect in m_buffer until ExtractMessages finds an EOT and passes the frame through OnMessage to
 * the command processor. CWinTcpSocket has no such pump; its stream calls go through IsConnected,
 * which accepts callers, completes connects and notices a closed peer.
 */
#include "links/ConnectSocket.h"

#include <arpa/inet.h>
#include <bit>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/Messages.h"

namespace {

// Bytes read per receive, and at most this many per Poll so that one busy
// peer cannot hold the interface thread.
constexpr int ReceiveChunk = 1024;
constexpr size_t ReceiveBudgetPerPoll = 1024 * 1024;

// Returns above 0 when something is ready, 0 on timeout, below 0 on error. The system reports
// hang-ups and errors unasked, so a result above 0 also covers a broken socket; the next read or
// write finds the cause.
int PollFd(int fd, short events, int timeoutMs, short* revents) {
    pollfd p{};
    p.fd = fd;
    p.events = events;
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    *revents = r > 0 ? p.revents : 0;
    return r;
}

bool SetNonBlocking(int fd, bool on) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    return ::fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) == 0;
}

// Takes just the dotted IPv4 form and looks up no host names; the result is in network byte order.
bool ParseDottedAddress(const CString& address, in_addr* out) {
    const std::string text = ToUtf8(address);
    return ::inet_pton(AF_INET, text.c_str(), out) == 1;
}

}  // namespace

// Turns errno values into the Winsock numbers for the same conditions, so ECONNREFUSED gives
// 10061. m_nLastError itself holds errno values, not these numbers.
int SocketErrorNumber(int e) {
    switch (e) {
        case 0: return 0;
        case ENETDOWN: return 10050;
        case EADDRINUSE: return 10048;
        case EALREADY: return 10037;
        case EADDRNOTAVAIL: return 10049;
        case EAFNOSUPPORT: return 10047;
        case ECONNREFUSED: return 10061;
        case EDESTADDRREQ: return 10039;
        case EFAULT: return 10014;
        case EINVAL: return 10022;
        case EISCONN: return 10056;
        case EMFILE: return 10024;
        case ENETUNREACH: return 10051;
        case EHOSTUNREACH: return 10065;
        case ENOBUFS: return 10055;
        case ENOTSOCK: return 10038;
        case ETIMEDOUT: return 10060;
        case EINPROGRESS: return 10035;
#if EWOULDBLOCK != EINPROGRESS && EWOULDBLOCK != EAGAIN
        // Compiled only where EWOULDBLOCK has a value of its own, since two case labels with one
        // value are an error.
        case EWOULDBLOCK: return 10035;
#endif
        case EAGAIN: return 10035;
        case ECONNRESET: return 10054;
        case ECONNABORTED: return 10053;
        case ENOTCONN: return 10057;
        case EPIPE: return 10058;
        case EMSGSIZE: return 10040;
        default: return e;
    }
}

// ---------------------------------------------------------------------------
// CConnectSocket

CConnectSocket::CConnectSocket(CTarsionDoc* pDoc) : m_pDoc(pDoc) { m_buffer.reserve(8192); }

// The processor outlives the socket, so its pointer has to go first. One that has moved on to
// another socket is left alone.
CConnectSocket::~CConnectSocket() {
    if (m_pProcessor && m_pProcessor->m_pSocket == this) m_pProcessor->Unlink();
    Close();
}

// On an open socket this drops the connection with its held text and unsent output. m_bFailed is
// cleared here and not in Close; after a failure SendText refuses until this has run.
bool CConnectSocket::Create() {
    Close();
    m_bFailed = false;
    m_nLastError = 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_nLastError = errno;
        return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        // Saved before close, which may change errno.
        m_nLastError = errno;
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

// True means connected at once. The usual non-blocking case returns false with m_bConnecting set,
// and Poll finds the outcome later, so check m_bConnecting before taking false for a failure. A
// bad address or port gives EINVAL without marking the socket failed.
bool CConnectSocket::Connect(const CString& address, int port) {
    if (m_fd < 0) {
        m_nLastError = ENOTSOCK;
        return false;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    if (!ParseDottedAddress(address, &remote.sin_addr) || port <= 0 || port > 65535) {
        m_nLastError = EINVAL;
        return false;
    }
    remote.sin_port = htons(static_cast<uint16_t>(port));
    int r;
    do {
        r = ::connect(m_fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote);
    } while (r < 0 && errno == EINTR);
    if (r == 0) {
        m_bConnected = 1;
        m_bConnecting = false;
        m_nLastError = 0;
        return true;
    }
    m_nLastError = errno;
    m_bConnecting = m_nLastError == EINPROGRESS;
    if (!m_bConnecting) m_bFailed = true;
    return false;
}

// Leaves m_bFailed and m_nLastError alone, so the cause of a failure stays readable. The held
// text, half character and unsent output belong to the old connection and would corrupt the start
// of the next.
void CConnectSocket::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_buffer.clear();
    m_nScanned = 0;
    m_nOddByte = -1;
    m_fd = -1;
    m_bConnected = 0;
    m_bConnecting = false;
    m_out.clear();
    m_nOutSent = 0;
}

// Closes before it notifies, so OnClose finds m_fd at -1 and the buffers empty.
void CConnectSocket::Fail(int error) {
    m_nLastError = error;
    m_bFailed = true;
    Close();
    OnClose(error);
}

// Returns the number of notifications made. m_nNotifying is above zero while a handler runs, so a
// handler that comes back here, say through a nested message loop, gets 0 instead of receiving
// into a buffer in use.
int CConnectSocket::Poll() {
    if (m_nNotifying > 0 || m_fd < 0 || (!m_bConnecting && !m_bConnected)) return 0;
    int notifications = 0;
    short ev = 0;
    if (m_bConnecting) {
        // A connecting socket turns writable once the attempt has ended, well or badly; SO_ERROR
        // then tells which.
        if (PollFd(m_fd, POLLOUT, 0, &ev) <= 0) return 0;
        int error = 0;
        socklen_t len = sizeof error;
        if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
        m_bConnecting = false;
        ++notifications;
        ++m_nNotifying;
        // The outcome replaces the in-progress code: 0 once connected.
        m_nLastError = error;
        OnConnect(error);
        --m_nNotifying;
        if (error != 0) {
            m_bFailed = true;
            Close();
        } else {
            m_bConnected = 1;
            if (IsSendPending()) FlushOutput();
        }
        return notifications;
    }
    if (IsSendPending()) {
        // False means Fail has run and called OnClose, which counts as one notification.
        if (PollFd(m_fd, POLLOUT, 0, &ev) > 0 && !FlushOutput()) return notifications + 1;
        if (m_fd < 0) return notifications;
    }
    size_t budget = ReceiveBudgetPerPoll;
    while (m_fd >= 0 && m_bConnected && budget > 0) {
        if (PollFd(m_fd, POLLIN, 0, &ev) <= 0) break;
        // Preset to -1, so a handler that reads nothing ends the loop instead of looking like a
        // closed peer.
        m_nLastReceived = -1;
        ++notifications;
        ++m_nNotifying;
        OnReceive(0);
        --m_nNotifying;
        if (m_fd < 0) break;  // failed inside the notification
        // ReceiveText also returns 0 when no data is there, so the raw count has to tell that the
        // peer closed.
        if (m_nLastReceived == 0) {
            // The peer closed the link.
            m_bFailed = true;
            Close();
            ++m_nNotifying;
            OnClose(0);
            --m_nNotifying;
            ++notifications;
            break;
        }
        if (m_nLastReceived < 0) break;
        budget = budget > static_cast<size_t>(m_nLastReceived) ? budget - static_cast<size_t>(m_nLastReceived) : 0;
    }
    return notifications;
}

// True means no failure, not that all is sent: when the system's buffer is full, m_nOutSent marks
// where the next Poll goes on.
bool CConnectSocket::FlushOutput() {
    while (m_fd >= 0 && m_nOutSent < m_out.size()) {
        // MSG_NOSIGNAL makes a write to a closed connection fail with EPIPE instead of raising
        // SIGPIPE, which by default ends the process.
        const ssize_t n = ::send(m_fd, m_out.data() + m_nOutSent, m_out.size() - m_nOutSent, MSG_NOSIGNAL);
        if (n > 0) {
            m_nOutSent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;  // the rest goes out from Poll
        Fail(n < 0 ? errno : EPIPE);
        return false;
    }
    if (m_nOutSent >= m_out.size()) {
        m_out.clear();
        m_nOutSent = 0;
    }
    return true;
}

// Returns the bytes taken over, which may still wait in m_out, or -1. For ten characters callers
// pass 20; ten bytes go out in mode 0 or with forceBytes, twenty in the wide mode.
int CConnectSocket::SendText(const CString& text, int byteLength, int /*flags*/, bool forceBytes) {
    if (byteLength <= 0 || text.empty()) return 0;
    if (m_fd < 0 || m_bFailed) {
        // An earlier error is kept, as it says why the link went down.
        if (m_nLastError == 0) m_nLastError = ENOTCONN;
        return -1;
    }
    // byteLength counts two bytes per character, as the callers give it.
    const size_t count = static_cast<size_t>(byteLength / 2) < text.size() ? static_cast<size_t>(byteLength / 2)
                                                                            : text.size();
    const std::string bytes = EncodeExchangeText(std::u16string_view(text).substr(0, count),
                                                 GetExchangeCharMode(), forceBytes);
    if (m_nOutSent > 0) {
        m_out.erase(0, m_nOutSent);
        m_nOutSent = 0;
    }
    m_out.append(bytes);
    if (!m_bConnected) return static_cast<int>(bytes.size());  // goes out once connected
    return FlushOutput() ? static_cast<int>(bytes.size()) : -1;
}

// Reads at most one chunk; out needs room for max characters. Returns the characters stored, -1 on
// failure, and 0 when nothing came, the peer closed, or a lone byte of a wide character arrived;
// m_nLastReceived lets Poll tell these apart.
int CConnectSocket::ReceiveText(char16_t* out, int max, int /*flags*/) {
    if (m_fd < 0 || !out || max <= 0) return m_fd < 0 ? -1 : 0;
    const int charMode = GetExchangeCharMode();
    char bytes[ReceiveChunk + 1];
    if (max > ReceiveChunk) max = ReceiveChunk;
    ssize_t n;
    do {
        n = ::recv(m_fd, bytes, static_cast<size_t>(max), MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    m_nLastReceived = n < 0 ? -1 : static_cast<int>(n);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        // Saved before the message box, which may change errno.
        const int error = errno;
        if (!IsWideCharMode(charMode)) AppMessageBox(u"Receive Failed", MB_OK);
        m_nLastError = error;
        m_bFailed = true;
        Close();
        OnClose(error);
        return -1;
    }
    if (!IsWideCharMode(charMode)) {
        m_nOddByte = -1;
        for (ssize_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(bytes[i]);
        return static_cast<int>(n);
    }
    int count = 0;
    for (ssize_t i = 0; i < n; ++i) {
        const int b = static_cast<unsigned char>(bytes[i]);
        // Bytes pair up low byte first, across calls: five bytes give two characters, and the
        // fifth waits in m_nOddByte for the next receive.
        if (m_nOddByte < 0) {
            m_nOddByte = b;
        } else {
            out[count++] = static_cast<char16_t>(m_nOddByte | (b << 8));
            m_nOddByte = -1;
        }
    }
    return count;
}

void CConnectSocket::OnReceive(int /*error*/) {
    char16_t scratch[ReceiveChunk + 1] = {};
    const int n = ReceiveText(scratch, ReceiveChunk, 0);
    if (n <= 0) return;
    AddReceivedCharacters(scratch, n);
}

void CConnectSocket::OnConnect(int error) {
    if (error == 0) m_bConnected = 1;
}

void CConnectSocket::OnClose(int /*error*/) {}

// Takes bytes that are already in memory. Each piece is searched before the next is added, so text
// without an EOT passes MaxExchangeMessage by at most 65536 characters before ExtractMessages
// fails the socket and ends the loop.
void CConnectSocket::AddReceivedBytes(const char* bytes, size_t count) {
    const bool wide = IsWideCharMode(GetExchangeCharMode());
    if (!wide) m_nOddByte = -1;
    // In pieces, so that the held text never grows far past its bound.
    constexpr size_t Piece = 64 * 1024;
    size_t i = 0;
    while (i < count && !m_bFailed) {
        const size_t end = count - i > Piece ? i + Piece : count;
        ++m_nNotifying;
        if (!wide) {
            const size_t at = m_buffer.size();
            m_buffer.resize(at + (end - i));
            char16_t* out = &m_buffer[at];
            if constexpr (std::endian::native == std::endian::little) {
                // Four bytes at a time spread into four 16-bit characters.
                for (; i + 4 <= end; i += 4, out += 4) {
                    // Bytes aa bb cc dd are read as ddccbbaa and spread to 0000ddcc0000bbaa, then
                    // 00dd00cc00bb00aa: four characters in text order, the reverse of the packing
                    // in EncodeExchangeText.
                    uint32_t four;
                    std::memcpy(&four, bytes + i, sizeof four);
                    uint64_t w = four;
                    w = (w | (w << 16)) & 0x0000FFFF0000FFFFull;
                    w = (w | (w << 8)) & 0x00FF00FF00FF00FFull;
                    std::memcpy(out, &w, sizeof w);
                }
            }
            for (; i < end; ++i) *out++ = static_cast<unsigned char>(bytes[i]);
        } else {
            // The held half goes first, or the pairs after it would be split wrongly.
            if (m_nOddByte >= 0 && i < end) {
                m_buffer.push_back(static_cast<char16_t>(m_nOddByte | (static_cast<unsigned char>(bytes[i++]) << 8)));
                m_nOddByte = -1;
            }
            const size_t pairs = (end - i) / 2;
            const size_t at = m_buffer.size();
            m_buffer.resize(at + pairs);
            char16_t* out = m_buffer.data() + at;
            for (size_t k = 0; k < pairs; ++k, i += 2)
                out[k] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                               (static_cast<unsigned char>(bytes[i + 1]) << 8));
            if (i < end) m_nOddByte = static_cast<unsigned char>(bytes[i++]);
        }
        ExtractMessages();
        --m_nNotifying;
    }
}

void CConnectSocket::AddReceivedCharacters(const char16_t* text, int count) {
    if (!text || count <= 0 || m_bFailed) return;
    ++m_nNotifying;
    m_buffer.append(text, static_cast<size_t>(count));
    ExtractMessages();
    --m_nNotifying;
}

// m_nScanned counts leading characters known to hold no EOT, so a long message arriving in small
// chunks is not searched from the start each time. Handlers run inside the loop and may fail the
// socket; frame is a separate string, so clearing m_buffer does not touch it.
void CConnectSocket::ExtractMessages() {
    size_t eot;
    // Only characters that came since the last look can hold an EOT.
    while (!m_bFailed && (eot = FindUnit(m_buffer, m_nScanned, ExchangeEOT)) != CString::npos) {
        // The message goes up to and including its EOT; what follows stays
        // held as the start of the next one.
        CString frame;
        if (eot + 1 == m_buffer.size()) {
            frame.swap(m_buffer);
            m_buffer.reserve(8192);
        } else {
            frame = m_buffer.substr(0, eot + 1);
            m_buffer.erase(0, eot + 1);
        }
        // What followed the EOT has not been searched yet.
        m_nScanned = 0;
        // The command: the three characters after the first SOH (the frame
        // holds its EOT, which ExtractMessageCommand would look for again).
        CString command;
        const size_t soh = FindUnit(frame, 0, ExchangeSOH);
        if (soh != CString::npos) command = frame.substr(soh + 1, 3);
        ++m_nMessages;
        OnMessage(command, frame);
    }
    m_nScanned = m_buffer.size();
    // What is left holds no EOT. 2097152 characters are still held; one more fails the socket.
    if (!m_bFailed && m_buffer.size() > static_cast<size_t>(MaxExchangeMessage)) {
        m_buffer.clear();
        m_buffer.shrink_to_fit();
        m_nScanned = 0;
        m_buffer.reserve(8192);
        // Reported before Fail, so OnClose can already read the frame error.
        ReportBadFrame(FrameTooLong);
        Fail(EMSGSIZE);
    }
}

void CConnectSocket::ReportBadFrame(ExchangeFrameError error) {
    ++m_nBadFrames;
    m_nLastFrameError = error;
}

void CConnectSocket::OnMessage(const CString& command, const CString& message) {
    const int charMode = GetExchangeCharMode();
    const size_t soh = FindUnit(message, 0, ExchangeSOH);
    const ExchangeFrameError check =
        CheckExchangeFrame(soh == CString::npos ? std::u16string_view(message) : std::u16string_view(message).substr(soh),
                           charMode);
    // Characters before the SOH give FrameNoStart when the rest passes; a fault in the frame
    // itself takes precedence.
    if (check != FrameOk || soh != 0) ReportBadFrame(check != FrameOk ? check : FrameNoStart);
    // A piece without an SOH is no message at all; it is dropped.
    if (soh == CString::npos) return;
    if (m_pProcessor) m_pProcessor->ProcessMessage(command, soh == 0 ? message : message.substr(soh));
}

// ---------------------------------------------------------------------------
// CWinTcpSocket

CWinTcpSocket::CWinTcpSocket() = default;

// Moves rather than copies: the connection passes to the new object and other gives it up, so the
// descriptor has one owner. A listener stays with other.
CWinTcpSocket::CWinTcpSocket(CWinTcpSocket& other)
    : m_fd(other.m_fd),
      m_nState(other.m_fd >= 0 ? 2 : 0),
      m_bNoDelay(other.m_bNoDelay),
      m_nType(other.m_nType),
      m_nAddress(other.m_nAddress),
      m_nPort(other.m_nPort),
      m_bBlocking(other.m_bBlocking) {
    other.m_fd = -1;
    other.m_nState = 0;
}

CWinTcpSocket::~CWinTcpSocket() {
    Close();
    CloseListen();
}

// The settings are type, dotted address and port, separated by commas. Type -1 is a stream
// connection, -2 a listener, -3 datagrams. "-2,,4001" listens on port 4001 of any interface.
// m_nType is set before Connect, which picks the kind of socket by it.
bool CWinTcpSocket::OpenFromSettings(const CString& settings) {
    const CStringEx text(settings);
    auto fieldLong = [&](int index, long fallback) {
        CString field;
        if (!text.GetField(field, index, u',')) return fallback;
        CStringEx number(field);
        while (!number.empty() && IsBlank(number.front())) number.erase(0, 1);
        long v = fallback;
        return number.ToLong(&v, 10) ? v : fallback;
    };
    auto fieldAddress = [&](int index, uint32_t fallback) {
        CString field;
        if (!text.GetField(field, index, u',')) return fallback;
        const CStringEx trimmed(TrimBlanks(field));
        in_addr a{};
        if (!ParseDottedAddress(trimmed, &a)) return fallback;
        return static_cast<uint32_t>(a.s_addr);
    };
    const long type = fieldLong(0, 0);
    const long port = fieldLong(2, 0);
    if (type == -1) {
        m_nType = -1;
        if (port <= 0 || port > 65535) return false;
        return Connect(fieldAddress(1, 0), static_cast<uint16_t>(port));
    }
    if (type == -2) {
        m_nType = -2;
        if (port < 0 || port > 65535) return false;
        Close();
        // A configured interface address is kept; without one, any interface.
        CloseListen();
        // Set after Close, which zeroes it, and before OpenListener, which binds to it.
        m_nAddress = fieldAddress(1, 0);
        m_listenFd = OpenListener(static_cast<uint16_t>(port));
        return m_listenFd >= 0;
    }
    if (type == -3) {
        m_nType = -3;
        uint32_t address = fieldAddress(1, 0);
        if (address == 0) address = htonl(INADDR_BROADCAST);
        // Port 0 succeeds with nothing opened; other numbers out of range are errors.
        if (port <= 0 || port > 65535) return port == 0;
        if (!Connect(address, static_cast<uint16_t>(port))) return false;
        int on = 1;
        SetOption(SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // The system refuses to send to the broadcast address without this option.
        if (address == htonl(INADDR_BROADCAST)) SetOption(SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        return true;
    }
    return false;
}

// address is in network byte order, port in host order. True covers both a finished connect and
// one under way; m_nState tells which, 2 or 1.
bool CWinTcpSocket::Connect(uint32_t address, uint16_t port) {
    Close();
    int fd;
    if (m_nType == -3)
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    else if (m_nType == -1)
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    else
        return false;
    if (fd < 0) return false;
    m_fd = fd;
    ApplyNoDelay();
    m_nAddress = address;
    m_nPort = port;
    m_nState = 1;
    // Close set m_bBlocking to 1, which matches the new descriptor; SetBlocking acts only on a
    // difference.
    SetBlocking(false);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_addr.s_addr = address;
    remote.sin_port = htons(port);
    if (m_nType == -3) {
        m_nState = 2;  // datagrams go to the address with every send
        return true;
    }
    int r;
    do {
        r = ::connect(m_fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote);
    } while (r < 0 && errno == EINTR);
    if (r == 0) {
        m_nState = 2;
        return true;
    }
    if (errno == EINPROGRESS || errno == EWOULDBLOCK) return true;
    Close();
    return false;
}

// Reads m_nAddress, which must be set beforehand. The descriptor is returned, not stored, and
// belongs to the caller.
int CWinTcpSocket::OpenListener(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = m_nAddress;  // 0: any interface
    local.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || ::listen(fd, 5) != 0) {
        ::close(fd);
        return -1;
    }
    m_nPort = port;
    return fd;
}

bool CWinTcpSocket::Listen(uint16_t port) {
    // Close zeroes m_nAddress, so the listener binds to any interface.
    Close();
    const int fd = OpenListener(port);
    if (fd < 0) return false;
    m_fd = fd;
    m_bBlocking = 0;
    return true;
}

// True only when the new connection stands at once. An attempt under way returns false but keeps
// state 1, so a later IsConnected can complete it; otherwise the socket ends closed.
bool CWinTcpSocket::Reconnect() {
    if (m_bAutoReconnect && m_nAddress != 0 && m_nPort != 0 && m_nType == -1) {
        const uint32_t address = m_nAddress;
        const uint16_t port = m_nPort;
        if (Connect(address, port) && m_nState == 2) return true;
        if (m_nState == 1) return false;  // under way; a later call sees it
    }
    Close();
    return false;
}

// More than a query: it accepts a waiting caller, completes a connect under way and notices a
// closed peer, which may start a reconnect. Receive and stream sends call it first, so the state
// moves on with them.
bool CWinTcpSocket::IsConnected() {
    if (m_listenFd >= 0) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        const int fd = ::accept4(m_listenFd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
        if (fd >= 0) {
            // A new caller replaces the present one.
            if (m_fd >= 0) ::close(m_fd);
            m_fd = fd;
            m_nState = 2;
            // The accepted descriptor starts out blocking; the flag must say so, or SetBlocking
            // would skip the change.
            m_bBlocking = 1;
            SetBlocking(false);
            ApplyNoDelay();
            m_nAddress = peer.sin_addr.s_addr;  // the peer's address, for the caller to show or log
        }
    }
    if (m_fd < 0 || m_nState == 0) return false;
    short ev = 0;
    if (m_nState == 1) {
        const int r = PollFd(m_fd, POLLOUT, 0, &ev);
        if (r == 0) return false;
        int error = 0;
        socklen_t len = sizeof error;
        ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &len);
        if (r < 0 || error != 0) return Reconnect();
        m_nState = 2;
        return true;
    }
    if (!IsStreamType(m_nType)) return true;
    if (PollFd(m_fd, POLLIN, 0, &ev) > 0) {
        char probe;
        // MSG_PEEK leaves the byte for Receive. A count of 0 means the peer closed and nothing is
        // left to read; while unread bytes remain, the socket counts as connected.
        const ssize_t n = ::recv(m_fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return Reconnect();
    }
    return true;
}

bool CWinTcpSocket::WaitFor(bool write, int timeoutMs) {
    short ev = 0;
    return PollFd(m_fd, write ? POLLOUT : POLLIN, timeoutMs, &ev) > 0;
}

// Returns the bytes accepted, perhaps fewer than length, 0 when a stream can take none now, and -1
// on failure. timeoutMs bounds the wait for datagrams; streams wait by m_nSendTimeout, and not at
// all when it is 0.
int CWinTcpSocket::Send(const void* data, int length, int timeoutMs) {
    if (!data || length <= 0) return 0;
    if (!IsStreamType(m_nType)) {
        if (m_fd < 0) return -1;
        if (!WaitFor(true, timeoutMs)) return -1;
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_addr.s_addr = m_nAddress;
        remote.sin_port = htons(m_nPort);
        const ssize_t n = ::sendto(m_fd, data, static_cast<size_t>(length), MSG_NOSIGNAL,
                                   reinterpret_cast<sockaddr*>(&remote), sizeof remote);
        return n < 0 ? -1 : static_cast<int>(n);
    }
    if (!IsConnected()) return -1;
    if (m_nSendTimeout > 0 && !WaitFor(true, m_nSendTimeout)) return 0;
    const ssize_t n = ::send(m_fd, data, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) return static_cast<int>(n);
    return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
}

int CWinTcpSocket::SendText(const char* text) {
    if (!text) return 0;
    int length = 0;
    while (text[length]) ++length;
    return Send(text, length, 1000);
}

// recv gives 0 for a closed peer; here 0 means no data yet, and -1 closed or failed.
int CWinTcpSocket::Receive(void* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    if (!IsConnected()) return -1;
    if (m_nReceiveTimeout > 0 && !WaitFor(false, m_nReceiveTimeout)) return 0;
    const ssize_t n = ::recv(m_fd, buffer, static_cast<size_t>(size), MSG_DONTWAIT);
    if (n > 0) return static_cast<int>(n);
    if (n == 0) return -1;  // the peer closed
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}

// LF ends a line and CR is dropped: "AB" CR LF gives "AB" and 2. An empty line returns 1 with an
// empty buffer, unlike 0 (no data) or -1 (closed). A line is handed back unfinished when data runs
// out or the buffer is full.
int CWinTcpSocket::ReadLine(char* buffer, int size, bool echo) {
    if (!buffer || size <= 0) return 0;
    int stored = 0;
    int last = 0;
    // One byte is kept for the terminator.
    while (stored < size - 1) {
        char c;
        last = Receive(&c, 1);
        if (last <= 0) break;
        if (echo) Send(&c, 1, 1000);
        if (c == '\n') break;
        if (c == '\r') continue;
        buffer[stored++] = c;
    }
    if (stored > 0) {
        buffer[stored] = 0;
        return stored;
    }
    buffer[0] = 0;
    return last;
}

// The listener and m_nType stay, so IsConnected can accept the next caller. m_bBlocking returns to
// 1 because a new descriptor starts out blocking.
void CWinTcpSocket::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_nState = 0;
    m_bBlocking = 1;
    m_nAddress = 0;
    m_nPort = 0;
}

void CWinTcpSocket::CloseListen() {
    if (m_listenFd >= 0) ::close(m_listenFd);
    m_listenFd = -1;
}

bool CWinTcpSocket::Shutdown(int how) { return m_fd >= 0 && ::shutdown(m_fd, how) == 0; }

// Remembered even without a socket; Connect and IsConnected apply it to the descriptor they
// obtain.
void CWinTcpSocket::SetNoDelay(bool on) {
    if (on == m_bNoDelay) return;
    m_bNoDelay = on;
    ApplyNoDelay();
}

void CWinTcpSocket::ApplyNoDelay() {
    if (m_fd < 0 || m_nType == -3) return;
    int flag = m_bNoDelay ? 1 : 0;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &flag, sizeof flag);
}

void CWinTcpSocket::SetBlocking(bool on) {
    if (m_fd < 0 || (m_bBlocking != 0) == on) return;
    // The flag changes only when the system took the change, so it keeps matching the descriptor.
    if (SetNonBlocking(m_fd, !on)) m_bBlocking = on ? 1 : 0;
}

bool CWinTcpSocket::GetOption(int level, int option, void* value, int* length) {
    if (m_fd < 0 || !length) return false;
    // On entry length gives the room in value; on return it holds the size the system reports.
    socklen_t len = static_cast<socklen_t>(*length);
    const bool ok = ::getsockopt(m_fd, level, option, value, &len) == 0;
    *length = static_cast<int>(len);
    return ok;
}

bool CWinTcpSocket::SetOption(int level, int option, const void* value, int length) {
    return m_fd >= 0 && ::setsockopt(m_fd, level, option, value, static_cast<socklen_t>(length)) == 0;
}
