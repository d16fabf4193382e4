// Qualification looked at again after a flight's qualifying height changed:
// only a checked-in athlete can become qualified and only a qualified one
// checked in again; every other status stays as it is.
#include <gtest/gtest.h>

#include "tests/support/Meet.h"

namespace {

TEST(Qualification, LookingAgainMovesOnlyBetweenCheckedInAndQualified) {
    struct Case {
        int status;
        bool reaches;  // clears the qualifying height
        int after;
    };
    const Case cases[] = {
        {StatusCheckedIn, true, StatusQualified},   {StatusCheckedIn, false, StatusCheckedIn},
        {StatusQualified, false, StatusCheckedIn},  {StatusQualified, true, StatusQualified},
        {StatusNotCheckedIn, true, StatusNotCheckedIn}, {StatusAlive, true, StatusAlive},
        {StatusSuspended, true, StatusSuspended},   {StatusRetired, true, StatusRetired},
        {StatusFinished, true, StatusFinished},     {StatusFinished, false, StatusFinished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << (c.reaches ? " reaching" : " short"));
        CTarsionDoc doc;
        MeetBuilder(doc)
            .Event(7, "High Jump", EventTypeHighJump)
            .Heights({1.80, 1.85})
            .Jumper("1", "Ash", "Al", "", {"O", c.reaches ? "O" : "XXX"}, c.status);
        CTSFlight& f = doc.m_events[0].m_rounds[0].m_flights[0];
        f.m_bQualifyingMark = 1;
        f.m_qualifyingMark.m_dMark = 1.85;
        doc.ReevaluateQualification(0, 0, 0, 0);
        EXPECT_EQ(f.m_athletes[0].m_nStatus, c.after);
    }
}

}  // namespace
