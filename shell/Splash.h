// The splash window of start-up: the splash picture with the version line
// at the left and the release line at the right of one row and a third line
// below. It runs on the interface thread; start-up waits with it shown while
// the window keeps being painted.
#pragma once

#include <memory>
#include <string>

#include "platform/Backend.h"

class CSplashWnd {
public:
    CSplashWnd() = default;
    ~CSplashWnd();
    void SetTextRect(const KRect& rect) { m_textRect = rect; }
    void SetVersionLine(const CString& text) { m_lines[0] = text; }
    void SetReleaseLine(const CString& text) { m_lines[1] = text; }
    void SetThirdLine(const CString& text) { m_lines[2] = text; }
    void SetBitmapFile(const CString& path);
    void SetBitmapResource(int resourceId);
    // Shows the window; false (and no window) when the picture cannot be loaded.
    bool Create();
    // The user asked to close it (Alt+F4): only the program may.
    bool OnClose();
    void Close();  // the program closes it
    bool IsShown() const { return m_pPeer && m_pPeer->IsShown(); }

    KRect m_textRect{0, 0, -1, -1};
    CString m_lines[3];
    bool m_bCloseAllowed = false;
    bool m_bFromFile = false;
    CString m_strBitmapPath;
    int m_nBitmapResource = 0;

private:
    std::unique_ptr<KSplashPeer> m_pPeer;
};

// The start-up's splash, with the names the start-up calls.
class CSplashThread {
public:
    void SetTextRect(const KRect& rect) { m_wnd.SetTextRect(rect); }
    void SetVersionLine(const CString& text) { m_wnd.SetVersionLine(text); }
    void SetReleaseLine(const CString& text) { m_wnd.SetReleaseLine(text); }
    void SetThirdLine(const CString& text) { m_wnd.SetThirdLine(text); }
    void SetBitmapFile(const CString& path) { m_wnd.SetBitmapFile(path); }
    void SetBitmapResource(int resourceId) { m_wnd.SetBitmapResource(resourceId); }
    // Makes the splash window; true even when it could not (no splash then).
    bool InitInstance();
    void CloseSplash();
    CSplashWnd& Window() { return m_wnd; }

private:
    CSplashWnd m_wnd;
};

// Start-up's wait while the splash shows: ms milliseconds of window events,
// or $TARSION_SPLASH_MS when set (tests shorten it).
void WaitWithSplash(int ms);
