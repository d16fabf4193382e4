#include "screens/EntryServices.h"

#include "foundation/Registry.h"
#include "model/Athlete.h"
#include "shell/TarsionApp.h"

namespace EntryServices {

void LogMarkAttempt(int event, int round, int flight, const CString& label, const CAthlete& athlete,
                    const CString& markText, int attempt) {
    theApp.LogMarkAttempt(long(event), long(round), long(flight), label, athlete.m_strFirstName,
                          athlete.m_strLastName, markText, long(attempt), false);
}

void LogWindAttempt(int event, int round, int flight, const CString& label, const CAthlete& athlete,
                    const CString& windText, int attempt, bool byGauge) {
    theApp.LogWindAttempt(long(event), long(round), long(flight), label, athlete.m_strFirstName,
                          athlete.m_strLastName, windText, long(attempt), byGauge);
}

void WriteLog(const CString& text) { theApp.WriteLog(text); }

}  // namespace EntryServices

bool StoreBool(std::u16string_view path, bool otherwise) {
    if (!theRegistry) return otherwise;
    KMutexLock lock(KRegistry::GetLock());
    KRBool* node = theRegistry->GetBool(path);
    return node ? node->GetValue() : otherwise;
}
