/*
 * Gathers picture and text settings, hands them to the window layer as one content record, and
 * keeps the returned peer until the splash closes.
 */
#include "shell/Splash.h"

#include <cstdlib>

#include "resources/ShellIds.h"

CSplashWnd::~CSplashWnd() {
    m_bCloseAllowed = true;
    m_pPeer.reset();
}

void CSplashWnd::SetBitmapFile(const CString& path) {
    m_bFromFile = true;
    m_strBitmapPath = path;
}

void CSplashWnd::SetBitmapResource(int resourceId) {
    m_bFromFile = false;
    m_nBitmapResource = resourceId;
}

bool CSplashWnd::Create() {
    KSplashContent content;
    // A resource id of 0 selects the built-in picture.
    if (m_bFromFile) content.bitmapPath = ToUtf8(m_strBitmapPath);
    else content.bitmapId = m_nBitmapResource ? m_nBitmapResource : int(IDB_SPLASH);
    content.textRect = m_textRect;
    for (int i = 0; i < 3; ++i) content.lines[i] = m_lines[i];
    // Reads the flag at each call, so a later Close() takes effect; it captures this, so the
    // object must outlive the peer.
    content.closeAllowed = [this] { return m_bCloseAllowed; };
    m_pPeer = Backend().CreateSplash(content);
    return m_pPeer != nullptr;
}

bool CSplashWnd::OnClose() {
    if (!m_bCloseAllowed) return false;
    if (m_pPeer) m_pPeer->Close();
    return true;
}

void CSplashWnd::Close() {
    m_bCloseAllowed = true;
    if (m_pPeer) m_pPeer->Close();
    m_pPeer.reset();
}

bool CSplashThread::InitInstance() {
    m_wnd.Create();
    return true;
}

void CSplashThread::CloseSplash() {
    m_wnd.Close();
}

void WaitWithSplash(int ms) {
    if (const char* env = std::getenv("TARSION_SPLASH_MS"); env && *env) {
        CStringEx text(FromUtf8(env));
        long value = 0;
        // "250" replaces ms with 250; "-5" leaves the caller's value.
        if (text.ToLong(&value, 10) && value >= 0) ms = int(value);
    }
    Backend().PumpEvents(ms);
}
