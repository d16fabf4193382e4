#include "platform/Instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "foundation/Format.h"

namespace {

constexpr char kActivate[] = "ACTIVATE\n";
constexpr size_t kMaxRequest = 4096;

std::string SafeName(const std::string& name) {
    std::string out;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_' || c == '{' || c == '}';
        out += ok ? c : '_';
    }
    return out.empty() ? std::string("tarsion") : out;
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

CInstanceChecker::CInstanceChecker(const CString& name) : m_strName(SafeName(ToUtf8(name))) {}

CInstanceChecker::~CInstanceChecker() {
    if (m_nListenFd >= 0) {
        close(m_nListenFd);
        unlink(m_strSocketPath.c_str());
    }
    if (m_nLockFd >= 0) close(m_nLockFd);
}

bool CInstanceChecker::PrepareFolder() {
    if (!m_strDir.empty()) return true;
    const char* base = std::getenv("TARSION_RUNTIME_DIR");
    if (!base || !*base) base = std::getenv("XDG_RUNTIME_DIR");
    if (!base || !*base) base = "/tmp";
    std::string dir = std::string(base) + "/tarsion-" + FormatUtf8("%u", {unsigned(getuid())});
    mkdir(dir.c_str(), 0700);
    // Only a folder of this user's own that nobody else can write is used:
    // another user could otherwise answer in place of the running copy.
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 0077) != 0) {
        return false;
    }
    m_strDir = dir;
    m_strLockPath = dir + "/" + m_strName + "_CInstanceChecker_XMUTEX";
    m_strSocketPath = dir + "/" + m_strName + ".sock";
    return true;
}

bool CInstanceChecker::PreviousInstanceRunning() {
    if (m_nLockFd >= 0) return false;  // this copy holds it
    if (!PrepareFolder()) return false;
    int fd = open(m_strLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);  // releases the probe's lock
    return held;
}

bool CInstanceChecker::TrackFirstInstanceRunning() {
    if (m_nLockFd >= 0) return true;
    if (!PrepareFolder()) return false;
    int fd = open(m_strLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    m_nLockFd = fd;
    sockaddr_un addr;
    if (!FillAddress(m_strSocketPath, addr)) return true;
    unlink(m_strSocketPath.c_str());  // a left-over of a copy that died; the lock says it is gone
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) return true;
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(s, 4) != 0) {
        close(s);
        return true;
    }
    chmod(m_strSocketPath.c_str(), 0600);
    m_nListenFd = s;
    return true;
}

bool CInstanceChecker::ActivatePreviousInstance(const CString& commandLine, int timeoutMs) {
    if (!PrepareFolder()) return false;
    sockaddr_un addr;
    if (!FillAddress(m_strSocketPath, addr)) return false;
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (ok) {
        std::string message = kActivate + ToUtf8(commandLine);
        if (message.size() > kMaxRequest) message.resize(kMaxRequest);
        ok = send(s, message.data(), message.size(), MSG_NOSIGNAL) == ssize_t(message.size());
    }
    close(s);
    return ok;
}

int CInstanceChecker::ServiceRequests() {
    if (m_nListenFd < 0) return 0;
    int count = 0;
    for (;;) {
        int c = accept4(m_nListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) break;
        // Only a start by the same user is listened to.
        ucred cred{};
        socklen_t len = sizeof cred;
        bool trusted = getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
        std::string request;
        if (trusted) {
            char buffer[512];
            while (request.size() < kMaxRequest) {
                pollfd p{c, POLLIN, 0};
                if (poll(&p, 1, 200) <= 0) break;
                ssize_t n = read(c, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, size_t(n));
            }
        }
        close(c);
        if (trusted && request.compare(0, sizeof kActivate - 1, kActivate) == 0) {
            ++count;
            if (m_onActivate) m_onActivate(FromUtf8(request.substr(sizeof kActivate - 1)));
        }
    }
    return count;
}
