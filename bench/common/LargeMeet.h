// The large meet the data-file and start-up benchmarks work with: 40 events
// x 3 rounds x 4 flights x 24 athletes x 6 marks, each athlete checked in
// with a foul among the marks.
#pragma once

#include <cstdint>

#include "foundation/Format.h"
#include "model/TarsionDoc.h"

// Fills a document with a fixed, repeatable meet, so that figures from different runs can be
// compared. BuildMeet works down from event to round, flight, athlete and mark, making each level
// before filling it. The counts here multiply to 11,520 athletes and 69,120 marks.
inline constexpr int Events = 40, Rounds = 3, Flights = 4, Athletes = 24, Marks = 6;

// Adds to what the document already holds, so a caller that checks the event count must pass an
// empty one.
inline void BuildMeet(CTarsionDoc& doc) {
    const uint32_t types[] = {EventTypeLongJump, EventTypeShotPut, EventTypeJavelinThrow, EventTypeTripleJump};
    for (int e = 0; e < Events; ++e) {
        const int index = doc.AddEvent(100 + e, 1, 1);
        CTSEvent& event = doc.m_events[index];
        event.m_strName = Format(u"Event %ld", e + 1);
        // AddEvent has already made round 1 with its flight 1, so the added rounds, and the
        // flights below, start at 2.
        for (int r = 2; r <= Rounds; ++r) event.AddRound(r, 1);
        for (CTSRound& round : event.m_rounds) {
            round.m_nType = types[e % 4];
            for (int f = 2; f <= Flights; ++f) round.AddFlight(f);
            for (CTSFlight& flight : round.m_flights) {
                for (int a = 0; a < Athletes; ++a) {
                    CAthlete& athlete = flight.m_athletes[flight.AddAthlete()];
                    athlete.m_strID = Format(u"%ld", 1000 + a);
                    athlete.m_strLastName = Format(u"Lastname%ld", a);
                    athlete.m_strFirstName = u"Firstname";
                    athlete.m_strAffiliation = u"Athletics Club of the Lakes";
                    athlete.m_nStatus = StatusCheckedIn;
                    athlete.m_nOrder = a + 1;
                    for (int m = 0; m < Marks; ++m) {
                        CMark mark;
                        // The third mark is the foul; the others run from 6.00 (a = 0, m = 0) to
                        // 6.28 (a = 23, m = 5).
                        mark.m_dMark = (m == 2) ? MarkFoul : 6.0 + 0.01 * (a + m);
                        mark.m_dWind = 0.1 * m;
                        mark.m_target.m_nHorizAngle = 1000 * m + a;
                        athlete.m_marks.Add(mark);
                    }
                }
            }
        }
    }
}
