// The meet's tree of records: an event holds its rounds (sorted by number),
// a round its flights (sorted by number), a flight its athletes and the
// settings of both kinds of discipline. Records are values: copies and
// assignments re-link the owner pointers, and every event, round and flight
// has a mutex of its own that is never copied.
#pragma once

#include <cstdint>

#include "foundation/Arrays.h"
#include "foundation/KLib.h"
#include "foundation/StringEx.h"
#include "model/Athlete.h"
#include "model/Constants.h"
#include "model/EventSettings.h"
#include "model/Mark.h"
#include "model/TimeValue.h"

class CFileEx;
class CTSEvent;
class CTSRound;

class CTSFlight {
public:
    explicit CTSFlight(CTSRound* owner = nullptr, int number = -1);
    CTSFlight(const CTSFlight& other);
    CTSFlight(CTSFlight&& other) noexcept;
    CTSFlight& operator=(const CTSFlight& other);
    CTSFlight& operator=(CTSFlight&& other) noexcept;

    // A new athlete owned by this flight; -1 when the flight already holds
    // MaxAthletes (the caller tells the user).
    int AddAthlete();
    // Empties the order list and removes the athlete.
    void RemoveAthlete(int index);
    // kind 0: the athlete count (the order list's length for a combined
    // final); 1 competing, 2 alive, 3 qualified among those.
    int GetAthleteCount(int kind) const;
    bool IsSameFlight(const CTSFlight& other) const { return m_nNumber == other.m_nNumber; }
    void ClearPlaces(int count);
    void AppendNumberText(CString& out) const;
    void SetNumberFromText(const CString& text);
    bool IsCombinedFinal() const { return m_nNumber == FlightCombinedFinal; }
    bool IsJumpOff() const { return (m_nNumber & FlightJumpOffBase) != 0; }
    // Every field but the owner and the mutex, athletes and settings included.
    bool SameRecord(const CTSFlight& other) const;

    // --- selections (Selections.cpp) ---
    // The flight's first n athletes of the kind (AthleteViewFilter) as
    // AthleteRef entries in refs, which the caller sizes; the rest of refs
    // becomes -1. With order set, a horizontal flight in its final phase is
    // put in its final order.
    void BuildAthleteRefs(CSortedArray<int>& refs, uint32_t eventType, int n, bool order, int kind, CTarsionDoc* doc,
                          int event, int round, int flight, bool reorder);

    void Save(CFileEx& file) const;
    void Load(CFileEx& file);

    CTSRound* m_pOwner = nullptr;
    CSortedArray<CAthlete> m_athletes;
    CSortedArray<int> m_orderList;
    CHorizontalEvent m_horizontal;
    CVerticalEvent m_vertical;
    KMutex m_mutex;
    int m_nNumber = -1;
    int16_t m_nMeasureSystem = MeasureMetric;
    int16_t m_upSlots[UpSlotCount] = {UpNone, UpNone, UpNone, UpNone};
    uint8_t m_bQualifyingMark = 0;
    CMark m_qualifyingMark;
    int m_nQualifiersWanted = 0;
    uint16_t m_nJumpOffPlace = 0;
    uint8_t m_bReorderAfter5 = 0;
    uint8_t m_bResultsLoaded = 0;
    CStringEx m_strResultsHeader;

private:
    void CopyFields(const CTSFlight& other);
    void RelinkAthletes();
};

class CTSRound {
public:
    CTSRound(CTSEvent* owner = nullptr, int number = 0);
    CTSRound(const CTSRound& other);
    CTSRound(CTSRound&& other) noexcept;
    CTSRound& operator=(const CTSRound& other);
    CTSRound& operator=(CTSRound&& other) noexcept;

    // A new flight owned by this round at its sorted place; -1 when the round
    // already holds MaxFlights (the caller tells the user).
    int AddFlight(int number);
    void RemoveFlight(int index);
    int GetFlightCount() const { return m_flights.GetSize(); }
    bool IsSameRound(const CTSRound& other) const { return m_nNumber == other.m_nNumber; }
    void AppendNumberText(CString& out) const;
    void SetNumberFromText(const CString& text);
    // Sets every flight's owner to this round and every athlete's to its flight.
    void Relink();
    bool SameRecord(const CTSRound& other) const;

    void Save(CFileEx& file) const;
    void Load(CFileEx& file, bool merge);

    CStringEx m_strName;
    int m_nNumber = 0;
    uint32_t m_nType = 0;  // EventTypeCode
    CTSEvent* m_pOwner = nullptr;
    KMutex m_mutex;
    CSortedArray<CTSFlight> m_flights;
};

// A pair of texts that travels with its event through the data file.
class CEventRecord {
public:
    bool operator==(const CEventRecord& other) const = default;
    void Save(CFileEx& file) const;
    void Load(CFileEx& file);

    CStringEx m_strFirst;
    CStringEx m_strSecond;
};

class CTSEvent {
public:
    explicit CTSEvent(int number = 0);
    CTSEvent(const CTSEvent& other);
    CTSEvent(CTSEvent&& other) noexcept;
    CTSEvent& operator=(const CTSEvent& other);
    CTSEvent& operator=(CTSEvent&& other) noexcept;

    // A new round with a first flight at its sorted place; -1 when the event
    // already holds MaxRounds (the caller tells the user).
    int AddRound(int roundNumber, int flightNumber);
    void RemoveRound(int index);
    int GetRoundCount() const { return m_rounds.GetSize(); }
    bool IsSameEvent(const CTSEvent& other) const { return m_nNumber == other.m_nNumber; }
    uint32_t Touch();
    void Clear();
    void AppendNumberText(CString& out) const;
    void SetNumberFromText(const CString& text);
    // Sets every round's owner to this event, and below it every flight's
    // and athlete's.
    void Relink();
    bool SameRecord(const CTSEvent& other) const;

    void Save(CFileEx& file) const;
    void Load(CFileEx& file, bool merge);

    int m_nNumber = 0;
    CStringEx m_strName;
    uint32_t m_dwTick = 0;
    KMutex m_mutex;
    CSortedArray<CTSRound> m_rounds;
    CArrayEx<CEventRecord> m_records;
};

// One entry of the schedule or of the exchange's request list.
class CEventInfo {
public:
    CEventInfo();
    bool operator==(const CEventInfo& other) const = default;

    int m_nEvent = 0;
    int m_nRound = 0;
    int m_nFlight = 0;
    CStringEx m_strName;
    CTime m_time;
};

// Number 0 sorts after every other number.
int CompareRoundNumbers(CTSRound* a, CTSRound* b, int mode, void* context);
int CompareFlightNumbers(CTSFlight* a, CTSFlight* b, int mode, void* context);
int CompareEventNumbers(CTSEvent* a, CTSEvent* b, int mode, void* context);
