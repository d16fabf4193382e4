// Meets for tests: a builder that sets up a meet in a few lines, a sample
// meet with something in every field the data file keeps, and the
// comparison of two meets field for field.
//
//   CTarsionDoc doc;
//   MeetBuilder(doc)
//       .Event(101, "Long Jump", EventTypeLongJump)
//       .Athlete("12", "Smith", "Ann", "Lakeside", {7.10, MarkFoul, 6.95})
//       .Athlete("14", "Jones", "Bo", "Hilltop", {6.80})
//       .Flight(2)
//       .Athlete("20", "Brown", "Cy", "Riverside");
//   MeetBuilder(doc).Event(7, "High Jump", EventTypeHighJump).Heights({1.80, 1.85})
//       .Jumper("3", "Lee", "Di", "North", {"O", "XO"});
#pragma once

#include <vector>

#include <initializer_list>
#include <string>

#include "foundation/Format.h"
#include "model/TarsionDoc.h"

class MeetBuilder {
public:
    explicit MeetBuilder(CTarsionDoc& doc) : m_doc(doc) {
        if (!doc.m_events.IsEmpty()) {
            m_event = doc.m_events.GetUpperBound();
            m_round = doc.m_events[m_event].m_rounds.GetUpperBound();
            m_flight = m_round >= 0 ? Round().m_flights.GetUpperBound() : -1;
        }
    }

    // A new event with round 1 (of that type) and flight 1.
    MeetBuilder& Event(int number, const char* name, uint32_t type = EventTypeLongJump, int round = 1, int flight = 1) {
        m_event = m_doc.AddEvent(number, round, flight);
        m_doc.m_events[m_event].m_strName = T(name);
        m_round = 0;
        m_flight = 0;
        Round().m_nType = type;
        return *this;
    }
    // A new round of the current event (the type of the event's first round).
    MeetBuilder& NewRound(int number, int flight = 1) {
        const uint32_t type = m_doc.m_events[m_event].m_rounds[0].m_nType;
        m_round = m_doc.m_events[m_event].AddRound(number, flight);
        Round().m_nType = type;
        m_flight = FlightIndex(flight);
        return *this;
    }
    // A new flight of the current round.
    MeetBuilder& Flight(int number) {
        Round().AddFlight(number);
        m_flight = FlightIndex(number);
        return *this;
    }
    MeetBuilder& English() {
        CurrentFlight().m_nMeasureSystem = MeasureEnglish;
        return *this;
    }
    MeetBuilder& Heights(std::initializer_list<double> heights) {
        for (double h : heights) CurrentFlight().m_vertical.m_heights.Add(h);
        return *this;
    }
    // An athlete with one mark per value (distances or codes).
    MeetBuilder& Athlete(const char* id, const char* last, const char* first = "", const char* affiliation = "",
                         std::initializer_list<double> marks = {}, int status = StatusCheckedIn) {
        CAthlete& a = NewAthlete(id, last, first, affiliation, status);
        for (double v : marks) {
            CMark m;
            m.m_dMark = v;
            a.m_marks.Add(m);
        }
        return *this;
    }
    // A vertical athlete: one text per bar height, "O" make, "X" miss, "-" pass.
    MeetBuilder& Jumper(const char* id, const char* last, const char* first, const char* affiliation,
                        const std::vector<const char*>& heights, int status = StatusCheckedIn) {
        CAthlete& a = NewAthlete(id, last, first, affiliation, status);
        int k = 0;
        for (const char* h : heights) {
            CMark m;
            for (int slot = 0; slot < 3 && h[slot]; ++slot)
                m.m_nAttempts[slot] = h[slot] == 'O' ? AttemptMake : h[slot] == 'X' ? AttemptMiss : AttemptPass;
            const CArrayEx<double>& bar = CurrentFlight().m_vertical.m_heights;
            m.m_dMark = k < bar.GetSize() ? bar[k] : 0.0;
            a.m_marks.Add(m);
            ++k;
        }
        return *this;
    }

    CTSEvent& EventRec() { return m_doc.m_events[m_event]; }
    CTSRound& Round() { return m_doc.m_events[m_event].m_rounds[m_round]; }
    CTSFlight& CurrentFlight() { return Round().m_flights[m_flight]; }
    CAthlete& LastAthlete() { return CurrentFlight().m_athletes[CurrentFlight().m_athletes.GetUpperBound()]; }
    int EventIndex() const { return m_event; }
    int RoundIndex() const { return m_round; }
    int FlightIndexNow() const { return m_flight; }

private:
    CAthlete& NewAthlete(const char* id, const char* last, const char* first, const char* affiliation, int status) {
        CTSFlight& f = CurrentFlight();
        CAthlete& a = f.m_athletes[f.AddAthlete()];
        a.m_strID = T(id);
        a.m_strLastName = T(last);
        a.m_strFirstName = T(first);
        a.m_strAffiliation = T(affiliation);
        a.m_nStatus = status;
        a.m_nOrder = f.m_athletes.GetSize();
        return a;
    }
    int FlightIndex(int number) {
        for (int i = 0; i < Round().m_flights.GetSize(); ++i)
            if (Round().m_flights[i].m_nNumber == number) return i;
        return -1;
    }

    CTarsionDoc& m_doc;
    int m_event = -1, m_round = -1, m_flight = -1;
};

// Whether two meets hold the same events, field for field.
inline bool SameMeet(const CTarsionDoc& a, const CTarsionDoc& b) {
    if (a.m_events.GetSize() != b.m_events.GetSize()) return false;
    for (int i = 0; i < a.m_events.GetSize(); ++i)
        if (!a.m_events[i].SameRecord(b.m_events[i])) return false;
    return true;
}

// A meet of three events with something in every field the data file
// keeps: horizontal and vertical rounds, a combined final, a jump-off, an
// alive group with a temporary up, laser shots, boards, winds and records.
inline void BuildSampleMeet(CTarsionDoc& doc) {
    MeetBuilder b(doc);
    b.Event(101, "Long Jump", EventTypeLongJump)
        .Athlete("12", "Smith", "Ann", "Lakeside", {7.10, MarkFoul, 6.95})
        .Athlete("14", "Jones", "Bo", "Hilltop", {6.80, MarkPass})
        .Athlete("15", "Müller", "Zoë", "Ærø", {}, StatusNotCheckedIn);
    {
        CTSFlight& f = b.CurrentFlight();
        f.m_athletes[0].m_marks[0].m_dWind = 1.7;
        f.m_athletes[0].m_marks[0].m_target.m_nHorizAngle = 123456;
        f.m_athletes[0].m_marks[0].m_control.m_dSlopeDist = 12.345;
        f.m_athletes[0].m_marks[0].m_control2.m_dHeightDiff = -0.25;
        f.m_athletes[1].m_dDepth = 0.45;
        f.m_athletes[1].m_nReserved = 3;
        f.m_athletes[1].m_nBoard = 2;
        f.m_athletes[1].m_nHandAdded = 1;
        f.m_athletes[1].m_nEventPlace = 2;
        f.m_athletes[1].m_nFlightPlace = 1;
        f.m_athletes[1].m_suspensionStart = CTime(2024, 5, 17, 14, 3, 9);
        f.m_athletes[1].m_nStatus = StatusSuspended;
        f.m_horizontal.m_nQualifyAttempts = 3;
        f.m_horizontal.m_nAthletesToFinal = 8;
        f.m_horizontal.m_nFinalAttempts = 3;
        f.m_horizontal.m_bSharedSetup = 1;
        f.m_horizontal.m_near.m_dHorizDist = 10.5;
        f.m_horizontal.m_far.m_nVertAngle = -99;
        f.m_horizontal.m_boards[4].m_strName = u"Far board";
        f.m_horizontal.m_boards[4].m_dOffset = 1.25;
        f.m_upSlots[UpSlotUp] = 1;
        f.m_upSlots[UpSlotOnDeck] = 0;
        f.m_upSlots[UpSlotInHole] = UpNobody;
        f.m_bQualifyingMark = 1;
        f.m_qualifyingMark.m_dMark = 7.50;
        f.m_nQualifiersWanted = 4;
        f.m_bReorderAfter5 = 1;
        f.m_bResultsLoaded = 1;
        f.m_strResultsHeader = u"LJ M FINAL";
    }
    b.Flight(2).English().Athlete("20", "Brown", "Cy", "Riverside", {281.25, 276.0});
    b.Flight(FlightCombinedFinal).Athlete("12", "Smith", "Ann", "Lakeside", {7.10});
    b.CurrentFlight().m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));
    {
        CEventRecord r;
        r.m_strFirst = u"Sponsor";
        r.m_strSecond = u"Acme";
        b.EventRec().m_records.Add(r);
    }

    b.Event(7, "High Jump", EventTypeHighJump, 2, 1).Heights({1.80, 1.85, 1.90});
    b.Jumper("3", "Lee", "Di", "North", {"O", "XO", "XXX"}, StatusFinished)
        .Jumper("4", "Kim", "Ed", "South", {"-", "O"}, StatusAlive)
        .Jumper("5", "Orr", "Fay", "East", {"XO"}, StatusAlive)
        .Jumper("6", "Poe", "Gus", "West", {}, StatusAlive)
        .Jumper("8", "Roe", "Hal", "", {}, StatusCheckedIn);
    {
        CTSFlight& f = b.CurrentFlight();
        CVerticalEvent& v = f.m_vertical;
        v.m_nGroupSize = 3;
        v.m_bStopGroups = 0;
        v.m_dStartHeight = 1.80;
        v.m_dEndHeight = 2.10;
        v.m_dInterval = 0.05;
        for (short a : {3, 1, 2}) v.InsertNode(a, true, true);
        v.m_members.Add(3);
        v.m_members.Add(1);
        v.m_members.Add(2);
        v.InsertNode(4, false, false);  // the temporary up
        f.m_upSlots[UpSlotTempUp] = 4;
        f.m_upSlots[UpSlotUp] = 4;
    }
    b.Flight(FlightJumpOffBase).Heights({1.85}).Jumper("4", "Kim", "Ed", "South", {"X"});
    b.CurrentFlight().m_orderList.Add(1);
    b.CurrentFlight().m_nJumpOffPlace = 1;
    b.NewRound(1).Heights({1.70}).Jumper("9", "Ng", "Ida", "Central", {"O"});
    b.Round().m_strName = u"Qualifying";

    b.Event(300, "Hammer", EventTypeHammerThrow)
        .Athlete("30", "Vance", "Jo", "Harbour", {61.05, MarkFoul, MarkNoMark, 0.0, 63.2, 62.999});
    b.CurrentFlight().m_horizontal.m_dCircleRadius = 1.0675;
}
