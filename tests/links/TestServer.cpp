/*
 * Plays the results server for tests: a TCP server on the loopback address that runs in a thread
 * of its own. Run accepts one connection at a time, and Serve cuts its byte stream into frames,
 * which ParseFrame decodes, Answer turns into replies and SendReply writes out. Tests change
 * settings and read the received frames from their own thread, so that state is guarded by
 * m_mutex, while m_sendMutex keeps sends apart. The character mode decides whether a character
 * takes one byte or two, and ScopedCharMode sets the same choice in the registry for the life of a
 * scope.
 */
#include "tests/links/TestServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/Registry.h"
#include "resources/Defaults.h"

// Remembers the registry's mode and replaces it, first creating a default registry if there is
// none. Nested scopes unwind properly because each puts back the value it found.
ScopedCharMode::ScopedCharMode(int charMode) {
    if (!theRegistry) theRegistry = CreateDefaultRegistry();
    KRInt* node = theRegistry->GetInt(u"\\Database\\CharMode");
    if (!node) {
        // Reached only when the setting is missing. The parent is asked for before its child, and
        // then the setting is looked up again.
        theRegistry->FindNode(u"Database\\:=");
        theRegistry->FindNode(u"Database\\CharMode:Int=0");
        node = theRegistry->GetInt(u"\\Database\\CharMode");
    }
    m_previous = node ? node->m_nValue : 0;
    theRegistry->SetInt(u"\\Database\\CharMode", charMode);
}

// Needs the registry to be still there, so it must not be released while such an object lives.
ScopedCharMode::~ScopedCharMode() { theRegistry->SetInt(u"\\Database\\CharMode", m_previous); }

namespace testserver {

namespace {

constexpr char SOH = 1, STX = 2, ETX = 3, EOT = 4;

// Takes digits from the right and puts each in front: 120 gives "0", "20", "120". Zero needs its
// own case, since the loop would leave the text empty. Negating as unsigned keeps the most
// negative long from overflowing.
std::string Decimal(long v) {
    if (v == 0) return "0";
    std::string s;
    bool negative = v < 0;
    unsigned long u = negative ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    while (u) {
        s.insert(s.begin(), static_cast<char>('0' + u % 10));
        u /= 10;
    }
    if (negative) s.insert(s.begin(), '-');
    return s;
}

// Fills from the right, so the result has eight digits with leading zeros: 0x1A3 becomes
// "000001A3".
std::string Hex8(uint32_t v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i) {
        s[static_cast<size_t>(i)] = digits[v & 0xF];
        v >>= 4;
    }
    return s;
}

uint32_t ByteSum(const std::string& bytes) {
    uint32_t sum = 0;
    // Reading the bytes as unsigned matters: as signed characters, those above 0x7F could lower
    // the sum.
    for (unsigned char c : bytes) sum += c;
    return sum;
}

void SleepMs(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

Server::Server(int charMode) : m_charMode(charMode != 0 ? 1 : 0) {
    m_serverText = u"Rundex v3.30 results server";
}

Server::~Server() { Stop(); }

// Returns false at the first step that fails. Whatever was opened by then is left for Stop to
// close.
bool Server::Start() {
    if (::pipe(m_wakePipe) != 0) return false;
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0) return false;
    int on = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so servers running side by side do not collide. The
    // number is read back below with getsockname.
    local.sin_port = 0;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return false;
    if (::listen(m_listenFd, 4) != 0) return false;
    socklen_t len = sizeof local;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&local), &len);
    m_port = ntohs(local.sin_port);
    // The thread starts last, when the socket and the port are already in place.
    m_thread = std::thread([this] { Run(); });
    return true;
}

// Can be called again, as the destructor does after an explicit Stop: the thread is then no longer
// joinable and the descriptors are -1. The join comes before the closing, so the thread does not
// poll descriptors that are gone.
void Server::Stop() {
    if (m_thread.joinable()) {
        m_stop = true;
        char c = 0;
        // The byte wakes a waiting poll at once. Nobody reads it, so the pipe stays readable and
        // ends first Serve and then Run. If the write fails, m_stop is still noticed after the
        // poll's 200 ms.
        if (::write(m_wakePipe[1], &c, 1) < 0) {
        }
        m_thread.join();
    }
    if (m_listenFd >= 0) ::close(m_listenFd);
    m_listenFd = -1;
    for (int& fd : m_wakePipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

// Mode 1 sends each character as two bytes, low byte first. Mode 0 sends the low byte only, so
// U+0141 goes out as 0x41.
std::string Server::Encode(const CString& text) const {
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        if (m_charMode) bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// Lays out SOH, command, optional size, STX, body, ETX, optional checksum, EOT. An empty body gets
// neither size nor checksum, even if the options ask for them.
std::string Server::BuildFrame(const std::string& command, const CString& body, const FrameOptions& options) const {
    CString wire = body;
    // Only the body is shifted; the command and the markers stay plain so that the receiver can
    // find them.
    if (options.shift)
        for (auto& c : wire) c = static_cast<char16_t>(c + ShiftAddend);
    CString text;
    text.push_back(SOH);
    for (char c : command) text.push_back(static_cast<unsigned char>(c));
    if (options.withSize && !body.empty()) {
        // The body's bytes plus 3, and the 3 does not double: ten characters give 13 in mode 0 and
        // 23 in mode 1.
        const long n = static_cast<long>(wire.size()) * (m_charMode ? 2 : 1) + 3;
        for (char c : "," + std::string("PSZ=") + Decimal(n)) text.push_back(static_cast<unsigned char>(c));
    }
    text.push_back(STX);
    text += wire;
    text.push_back(ETX);
    std::string bytes = Encode(text);
    if (options.withChecksum && !body.empty()) {
        bytes += Encode(u"CHK=");
        // The sum runs from SOH through "CHK=" and leaves out the digits and EOT. ParseFrame
        // counts the same stretch.
        uint32_t sum = ByteSum(bytes);
        if (options.wrongChecksum) sum += 1;
        for (char c : Hex8(sum)) bytes += Encode(CString(1, static_cast<char16_t>(c)));
    }
    bytes += Encode(CString(1, EOT));
    return bytes;
}

// Builds a frame and adds the timing settings in force now. It takes m_mutex itself, so callers
// must not hold it.
Reply Server::FrameReply(const std::string& command, const CString& body, const FrameOptions& options) const {
    Reply r;
    FrameOptions o = options;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_wrongChecksums) {
            o.withChecksum = true;
            o.wrongChecksum = true;
        }
        r.delayMs = m_delayMs;
        r.byteByByte = m_byteByByte;
        r.byteDelayMs = m_byteDelayMs;
    }
    r.bytes = BuildFrame(command, body, o);
    return r;
}

Reply Server::StartListReply(const CString& text) const {
    FrameOptions o;
    o.shift = m_charMode == 0;
    return FrameReply("SRP", text, o);
}

// A handler replaces the built-in answer for its command, and a second one for the same command
// replaces the first. It is called without the lock held, so it may use the setters.
void Server::On(const std::string& command, Handler handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[command] = std::move(handler);
}

void Server::SetServerText(const CString& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serverText = text;
}

// The request must equal the whole SRQ body after unshifting, as UTF-8; there is no partial match.
void Server::SetStartList(const std::string& request, const CString& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_startLists[request] = text;
}

void Server::SetResults(const std::string& request, const CString& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_results[request] = text;
}

void Server::SetDelay(int ms) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delayMs = ms;
}

void Server::SetByteByByte(bool on, int byteDelayMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_byteByByte = on;
    m_byteDelayMs = byteDelayMs;
}

void Server::SetWrongChecksums(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wrongChecksums = on;
}

// Silence also bypasses the handlers, but frames are still recorded.
void Server::SetSilent(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silent = on;
}

void Server::SetCloseOnAccept(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closeOnAccept = on;
}

// Counts frames for each connection separately; zero or less means no limit.
void Server::SetCloseAfterFrames(int n) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closeAfterFrames = n;
}

std::vector<Frame> Server::Received() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

// Counts all frames recorded so far, not just those after the call, so it may return at once.
// False means the time ran out.
bool Server::WaitForFrames(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_received.size() >= count; });
}

bool Server::SendRaw(const std::string& bytes) {
    const int fd = m_currentFd.load();
    if (fd < 0) return false;
    return SendAll(fd, bytes.data(), bytes.size());
}

// A frame whose markers are missing or out of order comes back with its raw bytes but no command
// or body. At least three characters must stand between SOH and STX, as the command is always the
// three after SOH.
Frame Server::ParseFrame(const std::string& raw) const {
    Frame f;
    f.raw = raw;
    CString units;
    if (m_charMode) {
        for (size_t i = 0; i + 1 < raw.size(); i += 2)
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                                  (static_cast<unsigned char>(raw[i + 1]) << 8)));
    } else {
        for (unsigned char c : raw) units.push_back(c);
    }
    const size_t soh = units.find(SOH), stx = units.find(STX), etx = units.find(ETX), eot = units.find(EOT);
    if (soh == CString::npos || stx == CString::npos || etx == CString::npos || eot == CString::npos ||
        !(soh < stx && stx < etx && etx < eot) || stx - soh < 4)
        return f;
    f.wellFormed = true;
    for (size_t i = soh + 1; i < soh + 4; ++i) f.command.push_back(static_cast<char>(units[i]));
    const CString head = units.substr(soh + 4, stx - soh - 4);
    f.wireBody = units.substr(stx + 1, etx - stx - 1);
    if (!head.empty()) {
        f.hasSize = head.rfind(u",PSZ=", 0) == 0;
        f.size = 0;
        // Digits begin at index 5, behind ",PSZ=". The number means something only when hasSize is
        // true.
        for (size_t i = 5; i < head.size(); ++i) f.size = f.size * 10 + (head[i] - u'0');
        f.sizeOk = f.hasSize && f.size == static_cast<long>(f.wireBody.size()) * (m_charMode ? 2 : 1) + 3;
    }
    const CString tail = units.substr(etx + 1, eot - etx - 1);
    if (!tail.empty()) {
        f.hasChecksum = tail.rfind(u"CHK=", 0) == 0 && tail.size() == 12;
        const size_t unitBytes = m_charMode ? 2 : 1;
        // From the frame's start, etx + 5 units take in ETX and the four characters of "CHK=".
        // With ETX at index 10 that is 15 units: 15 bytes in mode 0, 30 in mode 1.
        const uint32_t sum = ByteSum(raw.substr(0, (etx + 5) * unitBytes));
        uint32_t given = 0;
        for (size_t i = 4; i < tail.size(); ++i) {
            const char16_t c = tail[i];
            given = given * 16 + static_cast<uint32_t>(c >= u'A' ? c - u'A' + 10 : c - u'0');
        }
        f.checksumOk = f.hasChecksum && given == sum;
    }
    // wireBody keeps the characters as they arrived; body is the readable text that Answer looks
    // up.
    f.body = f.wireBody;
    // The program shifts SRQ, RFT and RFF bodies in character mode 0.
    if (m_charMode == 0 && (f.command == "SRQ" || f.command == "RFT" || f.command == "RFF"))
        for (auto& c : f.body) c = static_cast<char16_t>((c - ShiftAddend) & 0xFF);
    return f;
}

// Copies what it needs under the lock and lets go before calling a handler or FrameReply.
// FrameReply locks the same mutex, so holding it here would deadlock.
std::vector<Reply> Server::Answer(const Frame& frame) {
    Handler handler;
    CString serverText, text;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_silent) return {};
        auto it = m_handlers.find(frame.command);
        if (it != m_handlers.end()) handler = it->second;
        serverText = m_serverText;
        const std::string key = ToUtf8(frame.body);
        if (frame.command == "SRQ") {
            auto s = m_startLists.find(key);
            found = s != m_startLists.end();
            if (found) text = s->second;
        } else if (frame.command == "RFQ") {
            auto s = m_results.find(key);
            found = s != m_results.end();
            if (found) text = s->second;
        }
    }
    if (handler) return handler(frame);
    if (frame.command == "HTS") {
        FrameOptions o;
        o.shift = true;
        return {FrameReply("HMM", serverText, o)};
    }
    // An unknown start list is answered with an empty SRP, whereas unknown results get a command
    // of their own, NLR.
    if (frame.command == "SRQ") return {found ? StartListReply(text) : FrameReply("SRP", CString())};
    if (frame.command == "RFQ") return {found ? FrameReply("RRP", text) : FrameReply("NLR", CString())};
    if (frame.command == "RFT" || frame.command == "RFF")
        return {FrameReply(frame.hasChecksum && frame.checksumOk ? "ROK" : "NOK", CString())};
    // Catches every other command, and also malformed frames, whose command is empty.
    return {FrameReply("TCC", CString())};
}

// Loops because send may take only part of the data, and tries again after a signal. MSG_NOSIGNAL
// turns a connection closed by the peer into an error return instead of a SIGPIPE that would end
// the test program. The lock covers one whole call, so bytes from SendRaw cannot land inside it.
bool Server::SendAll(int fd, const char* data, size_t length) {
    std::lock_guard<std::mutex> lock(m_sendMutex);
    size_t sent = 0;
    while (sent < length) {
        const ssize_t n = ::send(fd, data + sent, length - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

void Server::SendReply(int fd, const Reply& reply) {
    SleepMs(reply.delayMs);
    if (reply.byteByByte) {
        for (size_t i = 0; i < reply.bytes.size(); ++i) {
            if (!SendAll(fd, &reply.bytes[i], 1)) return;
            SleepMs(reply.byteDelayMs);
        }
    } else if (!reply.splits.empty()) {
        size_t at = 0;
        for (size_t end : reply.splits) {
            // Each split is an end offset, and one that does not advance or lies past the end is
            // skipped. Ten bytes with splits 3, 3, 7 go out as 3, 4 and, after the loop, the last
            // 3.
            if (end <= at || end > reply.bytes.size()) continue;
            if (!SendAll(fd, reply.bytes.data() + at, end - at)) return;
            at = end;
            // Without a pause TCP could more easily join the pieces, so there is one even when no
            // delay is set.
            SleepMs(reply.byteDelayMs > 0 ? reply.byteDelayMs : 5);
        }
        if (at < reply.bytes.size()) SendAll(fd, reply.bytes.data() + at, reply.bytes.size() - at);
    } else {
        SendAll(fd, reply.bytes.data(), reply.bytes.size());
    }
}

void Server::Run() {
    while (!m_stop) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        // A timeout or an interrupted poll leads back to the check of m_stop.
        if (::poll(fds, 2, 200) <= 0) continue;
        if (fds[1].revents) break;
        if (!(fds[0].revents & POLLIN)) continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++m_connections;
        bool closeNow;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            closeNow = m_closeOnAccept;
        }
        if (closeNow) {
            ::close(fd);
            continue;
        }
        m_currentFd = fd;
        Serve(fd);
        // Cleared before the descriptor is closed, so a later SendRaw finds no connection. Taking
        // the send lock for the close waits for a send in progress.
        m_currentFd = -1;
        {
            std::lock_guard<std::mutex> lock(m_sendMutex);
            ::close(fd);
        }
    }
}

// Bytes collect in pending, since one read may bring part of a frame or several frames. Returning
// ends the connection; the closing is left to Run.
void Server::Serve(int fd) {
    std::string pending;
    size_t scanned = 0;  // pending up to here holds no EOT
    int frames = 0;
    const size_t unit = m_charMode ? 2 : 1;
    while (!m_stop) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, 200) <= 0) continue;
        if (fds[1].revents) return;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        pending.append(buffer, static_cast<size_t>(n));
        for (;;) {
            size_t eot = std::string::npos;
            for (size_t i = scanned; i + unit <= pending.size(); i += unit) {
                // In mode 1 EOT is the pair 04 00 on an even offset. Stepping by whole units
                // matters: U+0441 followed by U+0100 is 41 04 00 01, which holds that pair across
                // two characters.
                if (pending[i] == EOT && (unit == 1 || pending[i + 1] == 0)) {
                    eot = i;
                    break;
                }
            }
            if (eot == std::string::npos) {
                // Rounded down to whole units: with 7 bytes in mode 1 the next scan starts at 6,
                // where the half-received character begins.
                scanned = pending.size() - pending.size() % unit;
                break;
            }
            const std::string raw = pending.substr(0, eot + unit);
            pending.erase(0, eot + unit);
            scanned = 0;
            Frame frame = ParseFrame(raw);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Recorded before it is answered, so a test that has seen the reply also finds the
                // frame in Received.
                m_received.push_back(frame);
            }
            m_changed.notify_all();
            for (const Reply& reply : Answer(frame)) {
                SendReply(fd, reply);
                if (reply.closeAfter) return;
            }
            ++frames;
            int closeAfter;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                closeAfter = m_closeAfterFrames;
            }
            // Checked after the answer, so the last frame still gets its reply; frames left in
            // pending are dropped.
            if (closeAfter > 0 && frames >= closeAfter) return;
        }
    }
}

}  // namespace testserver
