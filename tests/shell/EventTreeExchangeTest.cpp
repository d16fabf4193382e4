// The event tree's ways to the results server: Load Event through the
// start-list request dialog and the transfer window (against the loopback
// test server), Send Round for the round's lowest-numbered flight, and Get
// Result with the numbers of the selection.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "foundation/Format.h"
#include "links/TransferDlg.h"
#include "resources/TransferIds.h"
#include "shell/RequestDialogs.h"
#include "tests/links/TestServer.h"
#include "tests/shell/EventTreeFixture.h"

namespace {

using EventTreeExchange = EventTreeTest;

// Runs a transfer window tick by tick, as its timer would, until it ends.
void TickUntilEnd(CDialog& d) {
    // The deadline keeps a transfer that never finishes from hanging the test: after ten seconds,
    // or as soon as a timer tick returns false, the failure is recorded and the window is closed
    // so that its caller can go on.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (d.IsModalRunning()) {
        if (std::chrono::steady_clock::now() > end || !KUi::Timer(d, IDT_TRANSFER)) {
            ADD_FAILURE() << "the transfer window did not end";
            d.EndDialog(IDCANCEL);
            return;
        }
        // The short pause lets other threads run between two ticks instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Builds one header line and then a tab-indented line for each athlete, numbered from 1.
// StartList(101, 1, 1, 3) gives "101,1,1,Long Jump,LJ1" followed by the lines of Runner1 to
// Runner3; with no athletes only the header is left.
CString StartList(int event, int round, int flight, int athletes) {
    CString text = Format(u"%d,%d,%d,%s,LJ1\r\n", event, round, flight, u"Long Jump");
    for (int i = 0; i < athletes; ++i) text += Format(u"\t%d,%d,Runner%d,Ann,Club\r\n", i + 1, i + 1, i + 1);
    return text;
}

TEST_F(EventTreeExchange, AnEventLoadedFromTheServerShowsInTheTreeAndItsRoundIsSentBack) {
    testserver::Server server(0);
    server.SetStartList("101,1,1", StartList(101, 1, 1, 3));
    ASSERT_TRUE(server.Start());
    Start();
    theRegistry->SetInt(u"\\Database\\CharMode", 0);
    theRegistry->SetText(u"\\Database\\Communication\\Network\\IPAddress", u"127.0.0.1");
    // The port is read only after Start, from the running server, so no fixed number is assumed.
    theRegistry->SetInt(u"\\Database\\Communication\\Network\\Port", server.Port());
    // An event already in the meet puts the loaded one at index 1, so its index, 1, cannot be
    // mistaken for its number, 101.
    MeetBuilder(Doc()).Event(7, "High Jump", EventTypeHighJump);
    Refresh();

    std::vector<int> operations;
    // Responders are queued before the menu command, because the windows open and are answered
    // while Menu runs. They are used in order: first the request dialog, then the transfer window.
    Then([&](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), IDD_GET_EVENT_INFO);
        KUi::Type(d, IDC_GET_EVENT_NUMBER, u"101");
        KUi::Type(d, IDC_GET_ROUND_NUMBER, u"1");
        KUi::Type(d, IDC_GET_FLIGHT_NUMBER, u"1");
        KUi::Click(d, IDOK);
        // A dialog still open after OK is cancelled here, since Answer counts an open window as a
        // failure.
        if (d.IsModalRunning()) KUi::Click(d, IDCANCEL);
    });
    Then([&](CDialog& d) {
        auto* transfer = dynamic_cast<CTransferDlg*>(&d);
        // A failed ASSERT leaves only this lambda; Answer then reports the window as left open and
        // closes it.
        ASSERT_NE(transfer, nullptr);
        operations.push_back(transfer->m_nOperation);
        TickUntilEnd(d);
    });
    ASSERT_TRUE(Menu(ID_LOAD_EVENT));
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(operations.empty());
    for (int op : operations) EXPECT_TRUE(op == TransferAddEvent || op == TransferAddEventAllFlights) << op;
    EXPECT_EQ(Tree(), (Lines{"High Jump  (7)", "  Round 1", "    Flight 1", "Long Jump  (101)", "  Round 1",
                             "    Flight 1"}));
    ASSERT_EQ(Doc().m_events.GetSize(), 2);
    EXPECT_EQ(Doc().m_events[1].m_rounds[0].m_flights[0].m_athletes.GetSize(), 3);

    // Send Round: the transfer window for every flight of the round,
    // started at its lowest-numbered flight.
    MeetBuilder b(Doc());
    b.Flight(2);
    CTSRound& round = Doc().m_events[1].m_rounds[0];
    round.AddFlight(FlightCombinedFinal);
    Refresh();
    ASSERT_TRUE(Pick(1, 0));
    struct Sent {
        int operation, event, round, flight;
        CEventInfo request;
    };
    std::vector<Sent> sent;
    Then([&](CDialog& d) {
        auto* transfer = dynamic_cast<CTransferDlg*>(&d);
        ASSERT_NE(transfer, nullptr);
        // The values are copied out while the window exists and are checked after Menu has
        // returned.
        sent.push_back({transfer->m_nOperation, transfer->m_nEvent, transfer->m_nRound, transfer->m_nFlight,
                        transfer->m_Request});
        TickUntilEnd(d);
    });
    ASSERT_TRUE(Menu(ID_SEND_ROUND));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].operation, TransferSendAllFlights);
    // These are positions in the document's arrays, not the numbers shown: event 1 is Long Jump
    // (101), and round 0 and flight 0 are Round 1 and Flight 1.
    EXPECT_EQ(sent[0].event, 1);
    EXPECT_EQ(sent[0].round, 0);
    EXPECT_EQ(sent[0].flight, 0);
    EXPECT_EQ(sent[0].request.m_nEvent, 0);  // an empty request
    EXPECT_EQ(sent[0].request.m_nRound, 0);
    EXPECT_EQ(sent[0].request.m_nFlight, 0);
    // The results of the ordinary flights reached the server.
    int results = 0;
    for (const testserver::Frame& f : server.Received())
        if (f.command == "RFT" || f.command == "RFF") ++results;
    // Only a lower bound is checked, so the test does not fix how many such frames a round takes.
    EXPECT_GE(results, 1);
}

TEST_F(EventTreeExchange, GetResultOffersTheNumbersOfTheSelection) {
    Start();
    // The added round has number 3 but index 1, so the last case would fail if the dialog were
    // given the index.
    MeetBuilder(Doc()).Event(101, "Long Jump").NewRound(3);
    Refresh();
    struct Case {
        const char* what;
        std::function<void()> select;
        // Here -1 means that no number is selected, and the dialog's field is then expected to be
        // empty.
        int event, round;
        const char* eventText;
        const char* roundText;
    } cases[] = {
        {"nothing selected", [] {}, -1, -1, "", ""},
        {"an event", [&] { Pick(0); }, 101, -1, "101", ""},
        {"a round", [&] { Pick(0, 1); }, 101, 3, "101", "3"},
    };
    // The order matters: the first case selects nothing itself and relies on no node having been
    // picked before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        Then([&](CDialog& d) {
            auto* dlg = dynamic_cast<CGetHeatResultsInfoDlg*>(&d);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->m_pDoc, &Doc());
            EXPECT_EQ(dlg->m_nEventNumber, c.event);
            EXPECT_EQ(dlg->m_nRoundNumber, c.round);
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_HEAT_EVENT_NUMBER)), c.eventText);
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_HEAT_ROUND_NUMBER)), c.roundText);
            // Cancelling ends the dialog without a request, so one responder per case is enough.
            KUi::Click(d, IDCANCEL);
        });
        ASSERT_TRUE(Menu(ID_GET_RESULT));
    }
}

}  // namespace
