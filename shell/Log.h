// The program's running record "Tarsion.log": one line per event of
// interest (start, exit, every attempt, the laser set-up steps), appended
// and never read back.
//
// A line is the local time "%m/%d/%Y %I:%M:%S %p", one blank, the text and a
// line end. The file is 8-bit text without a byte-order mark and with CR LF
// line ends, as it has always been; a character above U+00FF is written as
// '?'. The file is opened and closed for every line, so it is complete on
// disk after each one and other programs may read it at any time.
#pragma once

#include <ctime>
#include <filesystem>

#include "foundation/StringEx.h"

class CFileEx;

// "07/04/2025 03:05:09 PM": two-digit month, day, hour (12-hour clock),
// minute and second, four-digit year, AM or PM; the same in every locale.
CString FormatLogTime(const std::tm& local);
// The local time now in that form.
CString LogTimeNow();

// Opens log for appending to "Tarsion.log" in folder (the data folder as
// Folders::PrepareDataFolder gives it), made when missing, never
// truncated. False when it cannot be opened.
bool OpenLogFile(CFileEx& log, const std::filesystem::path& folder);

// Appends "<time> <text>" and a line end; the line is dropped silently when
// the file cannot be opened or written. True when it was written.
bool AppendLogLine(CFileEx& log, const std::filesystem::path& folder, const CString& text, const CString& time);

// The bytes of one log line as written: Latin-1 ('?' above U+00FF), LF as CR LF.
std::string LogLineBytes(const CString& time, const CString& text);

// The messages of the attempt lines (without the time).
CString FormatVerticalAttemptText(long event, long round, long flight, const CString& label, const CString& first,
                                  const CString& last, const CString& height, long attempt, const CString& result);
CString FormatMarkAttemptText(long event, long round, long flight, const CString& label, const CString& first,
                              const CString& last, long attempt, const CString& mark, bool byLaser);
CString FormatWindAttemptText(long event, long round, long flight, const CString& label, const CString& first,
                              const CString& last, long attempt, const CString& wind, bool byGauge);
