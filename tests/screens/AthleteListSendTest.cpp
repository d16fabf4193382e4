// Results the data-entry screen marked for sending go out from the list as
// the screen closes: to the results server through the transfer window.
#include <gtest/gtest.h>

#include "model/AttemptEntry.h"
#include "resources/AthleteListIds.h"
#include "screens/AthleteListDlg.h"
#include "screens/Screens.h"
#include "shell/Openers.h"
#include "tests/links/TransferTest.h"

namespace {

using testserver::Server;

// Runs the athlete list against a local test server and checks that a result entered through a
// click goes out once the data-entry screen closes. The replaced opener records a 6.42 and raises
// m_bSendResultsPending, the list reacts by starting a transfer, and the frames the server
// received show what was sent. The replacement is made after the base set-up, and TearDown puts
// the saved opener back before the base class tears down.
class AthleteListSendTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        LinkScreens();
        m_saved = KOpeners::Replace(KWindow::HorizontalData, [](KOpenRequest& r) {
            // The mark count is the next free index, so the first jump of an athlete without marks
            // goes in at 0.
            const int next = r.flight.Athlete(*r.doc, r.athlete).m_marks.GetSize();
            RecordMark(*r.doc, r.flight, r.athlete, next, 6.42, KEntrySource::Hand);
            r.doc->m_bSendResultsPending = 1;  // as "\Database\UpdateMode" 1 has it
            return IDOK;
        });
    }
    void TearDown() override {
        KOpeners::Replace(KWindow::HorizontalData, m_saved);
        TransferTest::TearDown();
    }
    KOpener m_saved;
};

TEST_F(AthleteListSendTest, ASendMarkedPendingReachesTheServer) {
    struct Case {
        const char* what;
        bool allFlights;  // "\Database\UpdateAllFlights"
        std::vector<Transfer> runs;
        size_t frames;  // results frames the server received
    } cases[] = {
        {"this flight", false, {{TransferSendFlight, 101, 1, 1, IDOK}}, 1},
        {"every flight of the round", true, {{TransferSendAllFlights, 101, 1, 1, IDOK}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedCharMode charMode(1);
        doc.m_events.RemoveAll();
        MeetBuilder b(doc);
        b.Event(101, "Long Jump", EventTypeLongJump, 1, 1).Athlete("12", "Lee", "Di", "North");
        b.CurrentFlight().m_horizontal.m_nFinalAttempts = 3;
        b.Flight(2).Athlete("20", "Moss", "Eva", "South", {6.01});
        b.CurrentFlight().m_horizontal.m_nFinalAttempts = 3;
        theRegistry->SetInt(u"\\Database\\UpdateMode", 1);
        theRegistry->SetBool(u"\\Database\\UpdateAllFlights", c.allFlights);
        Server server(1);
        ASSERT_TRUE(server.Start());
        PointAt(server);
        transfers.clear();

        CAthleteListDlg list;
        list.m_pDoc = &doc;
        // These are indexes from 0, while the expected transfers name the same flight by its
        // numbers, 101, 1, 1.
        list.m_nEvent = list.m_nRound = list.m_nFlight = 0;
        RunAsUser(list, [](CDialog& d) {
            // Row 0 is the header, so row 1 is Lee, who starts without marks.
            KUi::GridClick(d, IDC_LIST_GRID, 1, 2);
            KUi::CloseBox(d);
        });

        EXPECT_EQ(transfers, c.runs);
        EXPECT_EQ(doc.m_bSendResultsPending, 0);
        size_t frames = 0;
        bool hasMark = false;
        for (const testserver::Frame& f : server.Received()) {
            if (f.command != "RFT" && f.command != "RFF") continue;
            ++frames;
            // Name and mark must stand in the same frame, so a frame with Lee but without the new
            // 6.42 does not count.
            if (ToUtf8(f.body).find("Lee") != std::string::npos && ToUtf8(f.body).find("6.42") != std::string::npos)
                hasMark = true;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_TRUE(hasMark) << "the new mark went out with its athlete";
        EXPECT_TRUE(messages.empty());
    }
}

}  // namespace
