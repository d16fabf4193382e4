// The about box: the program's version and release date, and the versions
// of the plug-ins that are loaded.
#pragma once

#include "shell/DialogBases.h"

// What the application tells the about box.
struct KAboutInfo {
    CString version = u"1.96";
    CString versionSuffix;
    CString releaseDate;  // "Mmm dd yyyy hh:mm:ss" of the build
    bool scoreboardLoaded = false;
    CString scoreboardVersion;
    bool ranjorLoaded = false;
    CString ranjorVersion;
    bool windLoaded = false;
    CString windVersion;
};

// The build's date and time as the about box and the splash show them.
CString BuildReleaseDate();

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CDialog* parent = nullptr);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

    KAboutInfo m_info;
    CString m_strVersionLine;
    CString m_strReleaseLine;
};
