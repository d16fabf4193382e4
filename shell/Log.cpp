/*
 * Builds the lines of the program's log and appends them to "Tarsion.log". AppendLogLine opens the
 * file, writes one entry and closes it again, so the log is not held open between entries. It
 * takes time and text ready-made; LogTimeNow gives the time in the log's form, and the attempt
 * functions give texts for heights, marks and wind readings.
 */
#include "shell/Log.h"

#include <system_error>

#include "foundation/Clock.h"
#include "foundation/FileEx.h"
#include "foundation/Format.h"

namespace fs = std::filesystem;

namespace {

const char16_t* const LogFileName = u"Tarsion.log";

bool OpenAppend(CFileEx& log, const fs::path& folder) {
    log.SetPath(folder / fs::path(ToUtf8(LogFileName)));
    try {
        if (!log.Open(CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeNoTruncate | CFileEx::typeText))
            return false;
        // modeNoTruncate keeps the earlier entries, so writing has to start at the end or it would
        // go over them.
        log.SeekToEnd();
        return true;
    } catch (const KX&) {
        log.Abort();
        return false;
    }
}

}  // namespace

CString FormatLogTime(const std::tm& t) {
    // Hour 0 becomes 12 AM, 12 stays 12 PM, and 15 becomes 03 PM.
    int hour = t.tm_hour % 12;
    if (hour == 0) hour = 12;
    return Format(u"%02ld/%02ld/%04ld %02ld:%02ld:%02ld %s", long(t.tm_mon + 1), long(t.tm_mday),
                  long(t.tm_year + 1900), long(hour), long(t.tm_min), long(t.tm_sec),
                  t.tm_hour < 12 ? u"AM" : u"PM");
}

CString LogTimeNow() {
    std::tm local{};
    if (!KClock::LocalTime(KClock::Now(), &local)) return CString();
    return FormatLogTime(local);
}

bool OpenLogFile(CFileEx& log, const fs::path& folder) {
    if (log.IsOpen()) log.Abort();
    // An empty folder would leave a bare file name, which means the current directory.
    if (folder.empty()) return false;
    return OpenAppend(log, folder);
}

std::string LogLineBytes(const CString& time, const CString& text) {
    std::string bytes;
    bytes.reserve(time.size() + text.size() + 3);
    auto put = [&bytes](char16_t c) {
        if (c == u'\n') {
            bytes += "\r\n";
        } else {
            bytes += c <= 0xFF ? char(static_cast<unsigned char>(c)) : '?';
        }
    };
    for (char16_t c : time) put(c);
    bytes += ' ';
    for (char16_t c : text) put(c);
    put(u'\n');
    return bytes;
}

bool AppendLogLine(CFileEx& log, const fs::path& folder, const CString& text, const CString& time) {
    const std::string bytes = LogLineBytes(time, text);
    if (!OpenLogFile(log, folder)) return false;
    try {
        log.Write(bytes.data(), bytes.size());
        log.Close();
        return true;
    } catch (const KX&) {
        log.Abort();
        return false;
    }
}

CString FormatVerticalAttemptText(long event, long round, long flight, const CString& label, const CString& first,
                                  const CString& last, const CString& height, long attempt, const CString& result) {
    // Gives, for example, "(4, 1, 2 A) First Last - Height 1.80, Attempt 2: O". Height and result
    // arrive as finished texts, so their form is up to the caller.
    return Format(u"(%ld, %ld, %ld %s) %s %s - Height %s, Attempt %ld: %s", event, round, flight, label, first, last,
                  height, attempt, result);
}

CString FormatMarkAttemptText(long event, long round, long flight, const CString& label, const CString& first,
                              const CString& last, long attempt, const CString& mark, bool byLaser) {
    // Both formats take the same arguments in the same order, so byLaser changes only the wording;
    // a change to one must keep to that order.
    return Format(byLaser ? u"(%ld, %ld, %ld %s) %s %s - Attempt %ld: Mark (Laser): %s"
                          : u"(%ld, %ld, %ld %s) %s %s - Attempt %ld: Mark (Manual): %s",
                  event, round, flight, label, first, last, attempt, mark);
}

CString FormatWindAttemptText(long event, long round, long flight, const CString& label, const CString& first,
                              const CString& last, long attempt, const CString& wind, bool byGauge) {
    // The by-hand form has its colon before "(Manual)".
    return Format(byGauge ? u"(%ld, %ld, %ld %s) %s %s - Attempt %ld: Wind (Wind Gauge): %s"
                          : u"(%ld, %ld, %ld %s) %s %s - Attempt %ld: Wind: (Manual) %s",
                  event, round, flight, label, first, last, attempt, wind);
}
