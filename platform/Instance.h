// One running copy of the program per user: the first copy holds a lock
// and listens on a local socket in a folder only its user can reach; a
// later start asks it to come to the front and ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/StringEx.h"

class CInstanceChecker {
public:
    // name: the program's fixed identification text. The folder is a
    // subfolder of this user's own in $TARSION_RUNTIME_DIR, else
    // $XDG_RUNTIME_DIR, else /tmp. When that subfolder is not a folder that
    // only this user owns and reaches (another user may have made it first),
    // the same subfolder of the private cache folder ($XDG_CACHE_HOME, else
    // ~/.cache) serves instead.
    explicit CInstanceChecker(const CString& name);
    ~CInstanceChecker();
    CInstanceChecker(const CInstanceChecker&) = delete;
    CInstanceChecker& operator=(const CInstanceChecker&) = delete;

    // Whether another copy has passed TrackFirstInstanceRunning and still runs.
    bool PreviousInstanceRunning();
    // Asks the running copy to come to the front, passing the command line
    // (which it ignores); false when it could not be reached in time.
    bool ActivatePreviousInstance(const CString& commandLine, int timeoutMs = 30000);
    // This copy now runs: holds the lock and listens.
    bool TrackFirstInstanceRunning();
    // Handles waiting requests of later starts (call it from a timer); never
    // waits for a peer: a request that is still coming in is read further at
    // the next call. Returns how many asked to be activated.
    int ServiceRequests();
    void SetActivateHandler(std::function<void(const CString& commandLine)> handler) {
        m_onActivate = std::move(handler);
    }
    int ListenFd() const { return m_nListenFd; }
    const std::string& Folder() const { return m_strDir; }
    // The first folder when it was refused for the cache one, or when no
    // folder could be used at all (Folder() then empty); empty otherwise.
    const std::string& RefusedFolder() const { return m_strRefused; }
    // Later starts whose requests are still coming in.
    int PendingRequestCount() const { return static_cast<int>(m_pending.size()); }

    // A request still coming in after this many calls of ServiceRequests is
    // taken as it stands; at most MaxPendingRequests come in at once.
    static constexpr int RequestPatience = 8;
    static constexpr int MaxPendingRequests = 8;

private:
    struct PendingRequest {
        int fd;
        int calls;
        std::string text;
    };
    bool PrepareFolder();
    // Reads what the peer has sent, without waiting; true when the request
    // is complete (the peer closed, failed, or sent the most a request holds).
    bool ReadPending(PendingRequest& request);

    std::string m_strName;
    std::string m_strDir;
    std::string m_strLockPath;
    std::string m_strSocketPath;
    int m_nLockFd = -1;
    int m_nListenFd = -1;
    std::string m_strRefused;
    std::vector<PendingRequest> m_pending;
    std::function<void(const CString&)> m_onActivate;
};
