#include "platform/Instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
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

// Makes the folder when it is missing; true when it is a folder (not a
// link) that this user owns and nobody else may enter.
bool IsPrivateFolder(const std::string& dir) {
    mkdir(dir.c_str(), 0700);
    struct stat st {};
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 0077) == 0;
}

// $XDG_CACHE_HOME, else the home folder's ".cache"; empty without a home.
std::string CacheFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/') return cache;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) home = h;
    if (home.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    return home.empty() ? std::string() : home + "/.cache";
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
    for (const PendingRequest& request : m_pending) close(request.fd);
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
    const std::string leaf = "/tarsion-" + FormatUtf8("%u", {unsigned(getuid())});
    std::string dir = std::string(base) + leaf;
    // Only a folder of this user's own that nobody else can reach is used:
    // another user could otherwise answer in place of the running copy, or
    // keep this copy from finding it. Every copy of this user makes the same
    // choice, so the cache folder serves them all when the first is refused.
    m_strRefused.clear();
    if (!IsPrivateFolder(dir)) {
        m_strRefused = dir;
        const std::string cache = CacheFolder();
        if (cache.empty()) return false;
        mkdir(cache.c_str(), 0700);
        dir = cache + leaf;
        if (!IsPrivateFolder(dir)) return false;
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

bool CInstanceChecker::ReadPending(PendingRequest& request) {
    char buffer[512];
    while (request.text.size() < kMaxRequest) {
        const ssize_t n = read(request.fd, buffer, std::min(sizeof buffer, kMaxRequest - request.text.size()));
        if (n > 0) {
            request.text.append(buffer, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
    }
    return true;
}

int CInstanceChecker::ServiceRequests() {
    if (m_nListenFd < 0) return 0;
    // The starts waiting now; only a start by the same user is listened to.
    for (int waiting = 0; waiting < 64; ++waiting) {
        const int c = accept4(m_nListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            break;
        }
        ucred cred{};
        socklen_t len = sizeof cred;
        const bool trusted = getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
        if (!trusted || m_pending.size() >= size_t(MaxPendingRequests)) {
            close(c);
            continue;
        }
        m_pending.push_back(PendingRequest{c, 0, {}});
    }
    // What each has sent by now; a start sends its request and closes.
    std::vector<std::string> complete;
    for (size_t i = 0; i < m_pending.size();) {
        PendingRequest& request = m_pending[i];
        if (!ReadPending(request) && ++request.calls < RequestPatience) {
            ++i;
            continue;
        }
        close(request.fd);
        complete.push_back(std::move(request.text));
        m_pending.erase(m_pending.begin() + std::ptrdiff_t(i));
    }
    int count = 0;
    for (const std::string& request : complete) {
        if (request.compare(0, sizeof kActivate - 1, kActivate) != 0) continue;
        ++count;
        if (m_onActivate) m_onActivate(FromUtf8(request.substr(sizeof kActivate - 1)));
    }
    return count;
}
