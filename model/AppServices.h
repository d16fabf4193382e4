// The application's services for the layers below it: the log and its
// attempt lines, the configuration file, and the views of the document.
// The device links, the document and the screens call them through
// AppServices(); the application installs its own at start-up and takes
// it out again at exit.
//
// Until one is installed the stand-in answers: every call is noted as
// "AppServices::<name>" (see foundation/Seam.h), lines are dropped, and
// SaveConfiguration answers false (nothing was saved).
#pragma once

#include "foundation/StringEx.h"

class KAppServices {
public:
    virtual ~KAppServices() = default;

    // One line of the log, time-stamped by the application.
    virtual void WriteLog(const CString& text) = 0;
    // The attempt lines, from the texts of the athlete's names and of the
    // height, mark or wind as the screens show them.
    virtual void LogVerticalAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                                    const CString& lastName, const CString& heightText, long attempt,
                                    const CString& result) = 0;
    virtual void LogMarkAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                                const CString& lastName, const CString& markText, long attempt, bool byLaser) = 0;
    virtual void LogWindAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                                const CString& lastName, const CString& windText, long attempt, bool byGauge) = 0;
    // Writes the configuration file; false when it was not written (the
    // caller tells the user).
    virtual bool SaveConfiguration() = 0;
    // The meet changed behind the views' back: every view shows it again.
    virtual void UpdateAllViews() = 0;
};

// The installed services, or the stand-in.
KAppServices& AppServices();
// Installs services (null: the stand-in again); returns the previous ones
// (null when the stand-in was in place).
KAppServices* SetAppServices(KAppServices* services);
