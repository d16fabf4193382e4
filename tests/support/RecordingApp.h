// The application's services as tests see them: log lines and attempt lines
// are kept as the log would get them (without the time), configuration
// saves and view updates are counted. Installed for the scope.
#pragma once

#include <string>
#include <vector>

#include "foundation/Format.h"
#include "model/AppServices.h"
#include "shell/Log.h"

class RecordingApp : public KAppServices {
public:
    RecordingApp() { m_previous = SetAppServices(this); }
    ~RecordingApp() override { SetAppServices(m_previous); }
    RecordingApp(const RecordingApp&) = delete;
    RecordingApp& operator=(const RecordingApp&) = delete;

    void WriteLog(const CString& text) override { m_log.push_back(ToUtf8(text)); }
    void LogVerticalAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                            const CString& lastName, const CString& heightText, long attempt,
                            const CString& result) override {
        WriteLog(FormatVerticalAttemptText(event, round, flight, label, firstName, lastName, heightText, attempt,
                                           result));
    }
    void LogMarkAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                        const CString& lastName, const CString& markText, long attempt, bool byLaser) override {
        WriteLog(FormatMarkAttemptText(event, round, flight, label, firstName, lastName, attempt, markText, byLaser));
    }
    void LogWindAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                        const CString& lastName, const CString& windText, long attempt, bool byGauge) override {
        WriteLog(FormatWindAttemptText(event, round, flight, label, firstName, lastName, attempt, windText, byGauge));
    }
    bool SaveConfiguration() override {
        ++m_nConfigurationSaves;
        return m_bSaveSucceeds;
    }
    void UpdateAllViews() override { ++m_nViewUpdates; }

    std::vector<std::string> m_log;
    int m_nConfigurationSaves = 0;
    bool m_bSaveSucceeds = true;
    int m_nViewUpdates = 0;

private:
    KAppServices* m_previous = nullptr;
};
