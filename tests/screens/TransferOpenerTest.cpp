// The transfer window as a screen opens it: a results load after a flight
// of the flight the screen names, and the flight it brought given back.
#include "screens/Screens.h"
#include "shell/Openers.h"
#include "tests/links/TransferTest.h"

namespace {

using testserver::Server;

TEST_F(TransferTest, AScreenLoadsTheResultsAfterItsFlightAndLearnsWhichCame) {
    ScopedCharMode charMode(0);
    MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump, 1, 2).Athlete("12", "Lee", "Di", "North", {7.0});
    Server server(0);
    server.SetResults("101,1,2,+", u"LJ-3,101,1,3,Long Jump,Metric\r\n1,30,1,1,Cole,Ed,East,6.50,+0.1\r\n");
    ASSERT_TRUE(server.Start());
    PointAt(server);
    LinkScreens();  // as the program does
    ASSERT_TRUE(KOpeners::IsProvided(KWindow::Transfer));
    KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 0)};
    request.mode = TransferLoadResults;
    EXPECT_EQ(KOpeners::Open(KWindow::Transfer, request), IDOK);
    EXPECT_EQ(transfers, (std::vector<Transfer>{{TransferLoadResults, 101, 1, 2, IDOK}}));
    EXPECT_EQ(request.value, 3);
    ASSERT_EQ(doc.m_events[0].m_rounds[0].m_flights.GetSize(), 2);

    // No more results after flight 3: the loop of the screen ends.
    request.value = 3;
    EXPECT_EQ(KOpeners::Open(KWindow::Transfer, request), IDOK);
    EXPECT_EQ(request.value, -1);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
