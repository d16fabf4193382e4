// What the entry tools ask of the layers around them: the attempt log
// lines, the settings they read, the program's clock and the athlete clock's
// value on the scoreboards.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/StringEx.h"

class CAthlete;

namespace EntryServices {
void LogMarkAttempt(int event, int round, int flight, const CString& label, const CAthlete& athlete,
                    const CString& markText, int attempt);
void LogWindAttempt(int event, int round, int flight, const CString& label, const CAthlete& athlete,
                    const CString& windText, int attempt, bool byGauge);
void WriteLog(const CString& text);
}  // namespace EntryServices

// A setting of the store that is on or off; otherwise while there is none.
bool StoreBool(std::u16string_view path, bool otherwise);
