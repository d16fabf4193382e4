// The application's services as tests see them: every log line and
// attempt line is kept, one line a call ("Mark 101 1 2 Long Jump | Ann
// Smith | 3 | 7.10 | Manual"); configuration saves and view updates are
// counted. Installed for the scope.
#pragma once

#include <string>
#include <vector>

#include "foundation/Format.h"
#include "model/AppServices.h"

// Stands in for the application's services from construction to destruction and keeps what it is
// told in public members that a test reads directly. Plain log lines and the three kinds of
// attempt go into the same m_log, so their order relative to each other is kept. Saves and view
// updates only raise counters.
class RecordingApp : public KAppServices {
public:
    // The services replaced here are put back by the destructor, so nested instances must end in
    // the reverse order of their creation.
    RecordingApp() { m_previous = SetAppServices(this); }
    ~RecordingApp() override { SetAppServices(m_previous); }
    // The registered pointer is this object's own, and a copy's destructor would put the previous
    // services back a second time.
    RecordingApp(const RecordingApp&) = delete;
    RecordingApp& operator=(const RecordingApp&) = delete;

    void WriteLog(const CString& text) override { m_log.push_back(ToUtf8(text)); }
    void LogVerticalAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                            const CString& lastName, const CString& heightText, long attempt,
                            const CString& result) override {
        // The height comes before the attempt number in the interface but after it in the line, so
        // the arguments change places here.
        Attempt("Height", event, round, flight, label, firstName, lastName, attempt, heightText, result);
    }
    void LogMarkAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                        const CString& lastName, const CString& markText, long attempt, bool byLaser) override {
        Attempt("Mark", event, round, flight, label, firstName, lastName, attempt, markText,
                byLaser ? u"Laser" : u"Manual");
    }
    void LogWindAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                        const CString& lastName, const CString& windText, long attempt, bool byGauge) override {
        Attempt("Wind", event, round, flight, label, firstName, lastName, attempt, windText,
                byGauge ? u"Wind Gauge" : u"Manual");
    }
    bool SaveConfiguration() override {
        // A save that is set to fail is counted too.
        ++m_nConfigurationSaves;
        return m_bSaveSucceeds;
    }
    void UpdateAllViews() override { ++m_nViewUpdates; }

    std::vector<std::string> m_log;
    int m_nConfigurationSaves = 0;
    // A test sets this to false to see how the caller handles a failed save.
    bool m_bSaveSucceeds = true;
    int m_nViewUpdates = 0;

private:
    // Builds the line shared by all three kinds, for example "Height 7 1 1 High Jump | Di Lee | 2
    // | 1.85 | O". Empty texts leave their separators in place, so the fields keep their
    // positions.
    void Attempt(const char* kind, long event, long round, long flight, const CString& label, const CString& first,
                 const CString& last, long attempt, const CString& value, const CString& how) {
        m_log.push_back(ToUtf8(Format(u"%s %ld %ld %ld %s | %s %s | %ld | %s | %s", FromUtf8(kind), event, round,
                                      flight, label, first, last, attempt, value, how)));
    }
    KAppServices* m_previous = nullptr;
};
