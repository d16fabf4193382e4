// The log file: time stamps, attempt lines, appending and a log that
// cannot be written.
#include <gtest/gtest.h>

#include <clocale>

#include "foundation/FileEx.h"
#include "shell/Log.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"

namespace {

// Checks the wording of log lines against fixed strings, then the bytes that reach the disk. The
// stamp test takes its calendar times from At, and the attempt lines are built from plain
// arguments without touching a file. The last two tests append inside a temporary home, one with a
// usable folder and one with the log's path blocked.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 2025 and July are stored as 125 and 6.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(AppLog, TimeStampIsTwelveHourAndTheSameInEveryLocale) {
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // where installed: must change nothing
    struct Case {
        std::tm t;
        const char* text;
    } cases[] = {
        {At(2025, 7, 4, 15, 5, 9), "07/04/2025 03:05:09 PM"},
        {At(2025, 12, 31, 0, 0, 0), "12/31/2025 12:00:00 AM"},
        {At(2026, 1, 2, 12, 30, 59), "01/02/2026 12:30:59 PM"},
        {At(2026, 1, 2, 11, 59, 59), "01/02/2026 11:59:59 AM"},
    };
    // Hour 0 must print as 12 AM, hour 12 as 12 PM and hour 15 as 03 PM.
    for (const Case& c : cases) EXPECT_EQ(ToUtf8(FormatLogTime(c.t)), c.text);
    std::setlocale(LC_ALL, "C");
}

TEST(AppLog, AttemptLines) {
    EXPECT_EQ(ToUtf8(FormatVerticalAttemptText(3, 1, 2, u"A", u"Ann", u"Lee", u"1.85m", 2, u"O")),
              "(3, 1, 2 A) Ann Lee - Height 1.85m, Attempt 2: O");
    EXPECT_EQ(ToUtf8(FormatMarkAttemptText(1, 1, 1, u"A", u"Bo", u"Kim", 3, u"7.12", true)),
              "(1, 1, 1 A) Bo Kim - Attempt 3: Mark (Laser): 7.12");
    EXPECT_EQ(ToUtf8(FormatMarkAttemptText(1, 1, 1, u"A", u"Bo", u"Kim", 3, u"7.12", false)),
              "(1, 1, 1 A) Bo Kim - Attempt 3: Mark (Manual): 7.12");
    EXPECT_EQ(ToUtf8(FormatWindAttemptText(1, 2, 1, u"B", u"Bo", u"Kim", 1, u"+1.2", true)),
              "(1, 2, 1 B) Bo Kim - Attempt 1: Wind (Wind Gauge): +1.2");
    // The manual wind line has its colon before the bracket, the gauge line after it.
    EXPECT_EQ(ToUtf8(FormatWindAttemptText(1, 2, 1, u"B", u"Bo", u"Kim", 1, u"+1.2", false)),
              "(1, 2, 1 B) Bo Kim - Attempt 1: Wind: (Manual) +1.2");
}

TEST(AppLog, LinesAreAppendedAsEightBitTextWithCrLf) {
    TempHome home(TempHome::ProgramHome);
    const auto folder = home.Data();
    std::filesystem::create_directories(folder);
    CFileEx log;
    ASSERT_TRUE(AppendLogLine(log, folder, u"Tarsion Started", u"07/04/2025 03:05:09 PM"));
    // U+00F8 fits in one byte, F8, while U+0141 does not and is written as a question mark.
    ASSERT_TRUE(AppendLogLine(log, folder, u"J\u00f8rgen \u0141uk", u"07/04/2025 03:05:10 PM"));
    EXPECT_FALSE(log.IsOpen());  // not held open between lines
    EXPECT_EQ(ReadBytes(home.Log()),
              "07/04/2025 03:05:09 PM Tarsion Started\r\n"
              "07/04/2025 03:05:10 PM J\xF8rgen ?uk\r\n");
}

TEST(AppLog, ALogThatCannotBeOpenedDropsTheLine) {
    TempHome home(TempHome::ProgramHome);
    std::filesystem::create_directories(home.Log());  // a folder where the file should be
    CFileEx log;
    EXPECT_FALSE(AppendLogLine(log, home.Data(), u"lost", u"x"));
    // An empty folder path has to be refused in the same way, by the return value.
    EXPECT_FALSE(AppendLogLine(log, std::filesystem::path(), u"lost", u"x"));
}

}  // namespace
