/*
 * Fills the about box from m_info, which the creator can set after construction and before the
 * modal run. OnInitDialog composes the two text lines in members, and UpdateData(false) then moves
 * them to the controls through DoDataExchange.
 */
#include "shell/AboutDlg.h"

#include "foundation/Format.h"
#include "resources/ShellIds.h"

// __DATE__ and __TIME__ are fixed when this source is compiled, so the stamp changes only when
// this source is compiled again.
CString BuildReleaseDate() {
    // __DATE__ is "Mmm dd yyyy" (a blank before a one-digit day).
    CString date = FromUtf8(__DATE__);
    if (date.size() > 4 && date[4] == u' ') date[4] = u'0';
    return Format(u"%s %s", date, FromUtf8(__TIME__));
}

CAboutDlg::CAboutDlg(CDialog* parent) : CDialog(IDD_ABOUTBOX, parent) { m_info.releaseDate = BuildReleaseDate(); }

void CAboutDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, IDC_ABOUT_VERSION, m_strVersionLine);
    DDX_Text(dx, IDC_ABOUT_RELEASE, m_strReleaseLine);
}

bool CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_strVersionLine = LoadText(u"\\Strings\\Dialogs\\About\\Version", u"Version") + u": " + m_info.version +
                       m_info.versionSuffix;
    m_strReleaseLine = LoadText(u"\\Strings\\Dialogs\\About\\Released", u"Released") + u": " + m_info.releaseDate;
    SetWindowText(LoadText(u"\\Strings\\Dialogs\\About\\Title", u"About") + u" " + u"Tarsion");
    SetDlgItemText(IDOK, LoadText(u"\\Strings\\General\\OK", u"OK"));
    SetDlgItemText(IDC_ABOUT_PLUGINS_LABEL, LoadText(u"\\Strings\\Dialogs\\About\\Plugins", u"Plugins") + u":");
    SetSmallIcon(PIC_PROGRAM);
    // A plug-in gets a row only with its loaded flag set; a version text alone adds none.
    if (m_info.scoreboardLoaded) AddString(IDC_ABOUT_PLUGINS, Format(u"Scoreboard (%s)", m_info.scoreboardVersion));
    if (m_info.ranjorLoaded) AddString(IDC_ABOUT_PLUGINS, Format(u"Ranjor (%s)", m_info.ranjorVersion));
    if (m_info.windLoaded) AddString(IDC_ABOUT_PLUGINS, Format(u"Wind (%s)", m_info.windVersion));
    CenterWindow();
    UpdateData(false);
    return true;
}
