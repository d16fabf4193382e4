/*
 * Converts between local calendar fields and seconds since 1970 through the C library, remembering
 * the last conversion of each direction per thread. The constructor checks the fields, then its
 * remembered entry, and only then calls mktime. The getters go through GetLocalTm, which has an
 * entry of its own, so reading year, month and day of one time converts it once.
 */
#include "model/TimeValue.h"

#include "foundation/Clock.h"

namespace {

// 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeap(year)) return 29;
    return days[month - 1];
}

// Records mostly hold the same few times (the default one above all), and
// every conversion asks the system's time-zone data, so the last conversion
// of each direction is kept per thread.
struct FieldsKey {
    int year, month, day, hour, minute, second, dst;
    bool operator==(const FieldsKey&) const = default;
};
// Each direction's entry is one object, found with one look-up of the
// thread's storage.
struct FromFieldsEntry {
    bool have = false;
    FieldsKey fields{};
    int64_t time = 0;
};
struct ToFieldsEntry {
    bool have = false;
    int64_t time = 0;
    bool ok = false;
    struct tm fields {};
};
thread_local FromFieldsEntry lastFromFields;
thread_local ToFieldsEntry lastToFields;

}  // namespace

bool CTime::IsValidFields(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1900 || year > 9999) return false;
    if (month < 1 || month > 12) return false;
    // The month has to be checked before this, because DaysInMonth uses month - 1 as an index into
    // its table.
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    return true;
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) : m_time(-1) {
    if (!IsValidFields(year, month, day, hour, minute, second)) return;
    // dst is reduced to -1, 0 or 1, so values that mean the same to mktime also match the same
    // remembered entry.
    const FieldsKey key{year, month, day, hour, minute, second, dst < 0 ? -1 : (dst ? 1 : 0)};
    FromFieldsEntry& last = lastFromFields;
    if (last.have && key == last.fields) {
        m_time = last.time;
        return;
    }
    struct tm t {};
    // struct tm counts years from 1900 and months from 0: January 1980 is tm_year 80 and tm_mon 0.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = dst < 0 ? -1 : (dst ? 1 : 0);
    const time_t v = mktime(&t);
    // When mktime fails it returns -1, which is also the invalid time, and that answer is
    // remembered like any other.
    m_time = static_cast<int64_t>(v);
    last.have = true;
    last.fields = key;
    last.time = m_time;
}

CTime CTime::GetCurrentTime() { return CTime(KClock::Now()); }

bool CTime::GetLocalTm(struct tm* out) const {
    ToFieldsEntry& last = lastToFields;
    if (!last.have || last.time != m_time) {
        const time_t v = static_cast<time_t>(m_time);
        last.ok = localtime_r(&v, &last.fields) != nullptr;
        last.time = m_time;
        last.have = true;
    }
    // A failed conversion is remembered through ok as well, and out is then left untouched.
    if (last.ok) *out = last.fields;
    return last.ok;
}

int CTime::GetYear() const {
    struct tm t {};
    return GetLocalTm(&t) ? t.tm_year + 1900 : 0;
}
int CTime::GetMonth() const {
    struct tm t {};
    return GetLocalTm(&t) ? t.tm_mon + 1 : 0;
}
int CTime::GetDay() const {
    struct tm t {};
    return GetLocalTm(&t) ? t.tm_mday : 0;
}
int CTime::GetHour() const {
    struct tm t {};
    // Failure is -1 here because 0 is a real hour; the date getters can use 0, which no month or
    // day has.
    return GetLocalTm(&t) ? t.tm_hour : -1;
}
int CTime::GetMinute() const {
    struct tm t {};
    return GetLocalTm(&t) ? t.tm_min : -1;
}
int CTime::GetSecond() const {
    struct tm t {};
    return GetLocalTm(&t) ? t.tm_sec : -1;
}

CTime DefaultRecordTime(int dst) { return CTime(1980, 1, 1, 1, 1, 1, dst); }
