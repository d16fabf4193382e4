// One running copy of the program per user: the first copy holds a lock
// and listens on a local socket in a folder only its user can reach; a
// later start asks it to come to the front and ends.
#pragma once

#include <functional>
#include <string>

#include "foundation/StringEx.h"

class CInstanceChecker {
public:
    // name: the program's fixed identification text. The folder is
    // $TARSION_RUNTIME_DIR, else $XDG_RUNTIME_DIR, else /tmp, with a
    // subfolder of this user's own.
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
    // Handles waiting requests of later starts (call it from a timer);
    // returns how many asked to be activated.
    int ServiceRequests();
    void SetActivateHandler(std::function<void(const CString& commandLine)> handler) {
        m_onActivate = std::move(handler);
    }
    int ListenFd() const { return m_nListenFd; }
    const std::string& Folder() const { return m_strDir; }

private:
    bool PrepareFolder();

    std::string m_strName;
    std::string m_strDir;
    std::string m_strLockPath;
    std::string m_strSocketPath;
    int m_nLockFd = -1;
    int m_nListenFd = -1;
    std::function<void(const CString&)> m_onActivate;
};
