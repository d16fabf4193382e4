// A point in time as seconds since 1970 (UTC), built from and taken apart
// into the local calendar time, as the records and the schedule keep it.
#pragma once

#include <cstdint>
#include <ctime>

class CTime {
public:
    CTime() = default;
    explicit CTime(int64_t seconds) : m_time(seconds) {}
    // The local time of these fields; dst 1 daylight-saving, 0 standard
    // time, -1 let the calendar decide. Fields that do not form a time give
    // the invalid time (-1).
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

    static CTime GetCurrentTime();
    // Whether the six fields name a real calendar time (month 1-12, the day
    // within its month, hour 0-23, minute 0-59, second 0-59).
    static bool IsValidFields(int year, int month, int day, int hour, int minute, int second);

    int64_t GetTime() const { return m_time; }
    // The local calendar time; false when it cannot be converted.
    bool GetLocalTm(struct tm* out) const;
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;

    bool operator==(const CTime& other) const { return m_time == other.m_time; }
    bool operator!=(const CTime& other) const { return m_time != other.m_time; }
    bool operator<(const CTime& other) const { return m_time < other.m_time; }
    int64_t operator-(const CTime& other) const { return m_time - other.m_time; }

private:
    int64_t m_time = 0;
};

// The time the records start with when none is set: 1980-01-01 01:01:01.
CTime DefaultRecordTime(int dst = -1);
