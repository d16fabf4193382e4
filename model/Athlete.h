// One entry of a flight's athlete list: who the athlete is, their place and
// status, and one mark per attempt (horizontal events) or per bar height
// (vertical events).
#pragma once

#include <climits>

#include "foundation/Arrays.h"
#include "foundation/StringEx.h"
#include "model/Constants.h"
#include "model/Mark.h"
#include "model/TimeValue.h"

class CFileEx;
class CTSFlight;
class CTarsionDoc;

class CAthlete {
public:
    explicit CAthlete(CTSFlight* owner = nullptr);
    CAthlete(const CAthlete& other) = default;  // the owner included
    CAthlete(CAthlete&& other) noexcept = default;
    // The owner is taken only when the source has one.
    CAthlete& operator=(const CAthlete& other);
    CAthlete& operator=(CAthlete&& other) noexcept;
    // Every field and mark, the owner left alone.
    void CopyFrom(const CAthlete& other);

    void Reset();
    void ClearPlaces(bool alsoOrder);
    bool IsEmpty() const;
    bool IsSamePerson(const CAthlete& other) const;
    // Every field and mark (the owner is not compared).
    bool SameRecord(const CAthlete& other) const;

    bool IsCompeting() const;
    bool IsAlive() const { return m_nStatus == StatusAlive; }
    bool IsQualified() const { return m_nStatus == StatusQualified || m_nStatus == 5; }

    int GetAttemptsAt(int markIndex) const;
    bool HasAttemptCode(int markIndex, int code, int n) const;
    // Both look only at the first `records` records (the ones a flight has
    // bar heights for): a record past them clears no height.
    bool GetBestHeightIndex(int* index, int records = INT_MAX) const;
    void GetCountBackValues(int* attempts, int* misses, int records = INT_MAX) const;
    bool HasThreeMissesInRow() const;
    void GetBestMarks(int n, CSortedArray<double>& out) const;

    void Save(CFileEx& file) const;
    void Load(CFileEx& file);

    int m_nEventPlace = 0;
    int m_nFlightPlace = 0;
    CStringEx m_strID;
    int m_nOrder = 0;
    CStringEx m_strLastName;
    CStringEx m_strFirstName;
    CStringEx m_strAffiliation;
    int m_nStatus = StatusNotCheckedIn;
    double m_dDepth = 0.0;
    int m_nReserved = 0;
    CTime m_suspensionStart;
    int16_t m_nBoard = 0;
    CTSFlight* m_pOwner = nullptr;
    int m_nHandAdded = 0;
    CArrayEx<CMark> m_marks;
};

// Comparators of the athlete lists.
int CompareAthleteNames(AthleteRef* a, AthleteRef* b, int mode, void* document);
int CompareAthleteMarkCounts(CAthlete* a, CAthlete* b, int mode, void* context);
int CompareAthleteFlightPlaces(CAthlete* a, CAthlete* b, int mode, void* context);
// Positive values first, the larger first; then 0.0; then every negative
// code, all equal. Mode 2 reverses every result.
int CompareMarkDoubles(double* a, double* b, int mode, void* context);
