// Whole conversations with the test server over loopback: the hello, a
// start list into the meet, results out and back, and the short replies.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "foundation/Format.h"
#include "links/CommandProcessor.h"
#include "links/ConnectSocket.h"
#include "tests/links/TestServer.h"
#include "tests/support/Meet.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestStore.h"

namespace {

// Stands in for the transfer window while a run reports progress. The status is overwritten by
// each call, so a test sees the last text, while the percentages pile up in the order they came.
class Window : public KExchangeProgress {
public:
    void SetStatusText(const CString& text) override { status = text; }
    void SetProgress(int percent) override { progress.push_back(percent); }
    CString status;
    std::vector<int> progress;
};

// The program's side of one run, driven as the transfer window drives it.
class Client {
public:
    Client() : socket(&doc) {}
    // The body of the destructor runs before the members are destroyed, so the processor is
    // unlinked while the window, the socket and the document it was pointed at still exist.
    ~Client() { processor.Unlink(); }

    // Returns true once the link is up and the processor is wired to the socket, the window and
    // the document. Hello and Send need that wiring to see a reply, so Connect comes first.
    bool Connect(int port) {
        if (!socket.Create()) return false;
        // A connect that is still under way also returns false, with EINPROGRESS as its error. Any
        // other error ends the attempt here; this one is settled by the polling below.
        if (!socket.Connect(u"127.0.0.1", port) && socket.GetLastError() != EINPROGRESS) return false;
        if (!PollUntil([&] { return socket.m_bConnected != 0; })) return false;
        processor.SetSocket(&socket);
        socket.SetCommandProcessor(&processor);
        processor.m_pTransferDlg = &window;
        processor.m_pDoc = &doc;
        return true;
    }
    // Sends the ready-made hello frame straight through the socket. It does not clear the last
    // reply, so it works as the first exchange on a fresh document; after another reply WaitReply
    // would return at once.
    bool Hello() {
        const CString hello = BuildExchangeHello();
        if (socket.SendText(hello, static_cast<int>(hello.size()) * 2, 0, false) < 0) return false;
        return WaitReply();
    }
    // Sends a command whose body the program shifts in the one-byte mode.
    bool Send(const char16_t* command, CString body, bool withSize, bool withChecksum, bool shifted) {
        // The body is the method's own copy, so shifting it leaves the caller's text as it was. In
        // mode 1 the flag has no effect and the text goes out plain.
        if (shifted && GetExchangeCharMode() == 0) ShiftExchangeText(body);
        // WaitReply takes a non-empty last reply as its signal, so the old one has to go before
        // the command is sent. The status is reset for the same reason: a value left by the
        // previous reply must not pass for this one's.
        doc.m_strLastReply.clear();
        processor.m_nStatus = ReplyOk;
        return processor.SendCommand(command, body, withSize, withChecksum);
    }
    // Returns for whatever reply comes in, without matching it to the command sent. The tests
    // therefore check m_strLastReply or the status afterwards.
    bool WaitReply() {
        return PollUntil([&] { return !doc.m_strLastReply.empty(); });
    }
    // Drives the socket from the test's own thread. The condition is tested before the clock, so
    // what the last poll brought in still counts when the time has run out in the meantime.
    template <typename Pred>
    bool PollUntil(Pred pred, int timeoutMs = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            socket.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Members are built in this order and destroyed in reverse. The document has to outlive the
    // socket, which is given its address in the constructor.
    CTarsionDoc doc;
    CConnectSocket socket;
    CCommandProcessor processor;
    Window window;
};

// A line that starts with a number opens an event: event, round, flight, name and code. A line
// whose first field is empty, whether it begins with a tab or a comma, adds an athlete to the
// flight above it. Quotes keep a comma inside a field, as in "Hill, top".
const char16_t* const StartList =
    u"101,1,2,\"Long Jump, Men\",LJ1\r\n"
    u"\t12,1,Lefèvre,Sébastien,Ærø IF\r\n"
    u"\t14,2,Jones,Bo,\"Hill, top\"\r\n"
    u",15,3,Øster,Åse,Ñandú\r\n"
    u"102,1,1,Shot Put,SP1\r\n"
    u"\t30,1,Vance,Jo,Harbour\r\n";

}  // namespace

TEST(ExchangeServer, StartListArrivesInTheMeetInBothModes) {
    for (int mode = 0; mode <= 1; ++mode) {
        ScopedCharMode charMode(mode);
        testserver::Server server(mode);
        // The key is the same text as the body of the SRQ request below; a request for 999,1,1
        // finds nothing under it.
        server.SetStartList("101,1,2", StartList);
        ASSERT_TRUE(server.Start());
        Client client;
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.Hello());
        EXPECT_EQ(client.doc.m_strLastReply, u"HMM");
        EXPECT_EQ(client.doc.m_strServerText, u"Rundex v3.30 results server");

        ASSERT_TRUE(client.Send(u"SRQ", u"101,1,2", true, false, true));
        ASSERT_TRUE(client.WaitReply());
        EXPECT_EQ(client.doc.m_strLastReply, u"SRP");
        EXPECT_EQ(client.processor.m_nStatus, ReplyOk);
        // Index 0 is the hello, so the first command is at index 1. Its body compares equal to the
        // plain text although Send shifted it in mode 0.
        const testserver::Frame request = server.Received()[1];
        EXPECT_EQ(request.command, "SRQ");
        EXPECT_EQ(request.body, u"101,1,2");
        EXPECT_TRUE(request.hasSize && request.sizeOk);
        EXPECT_FALSE(request.hasChecksum);
        EXPECT_EQ(client.window.status, u"Parsing Start List...");

        const CTarsionDoc& doc = client.doc;
        // One reply fills both events, 101 and 102, even though the request named a flight of 101
        // alone.
        ASSERT_EQ(doc.m_events.GetSize(), 2) << "mode " << mode;
        const CTSFlight& f = doc.m_events[0].m_rounds[0].m_flights[0];
        EXPECT_EQ(doc.m_events[0].m_strName, u"Long Jump, Men");
        // The place in the array is not the flight's number: flight 2 is the first one loaded, so
        // it sits at index 0.
        EXPECT_EQ(f.m_nNumber, 2);
        ASSERT_EQ(f.m_athletes.GetSize(), 3);
        EXPECT_EQ(f.m_athletes[0].m_strLastName, u"Lefèvre");
        EXPECT_EQ(f.m_athletes[0].m_strFirstName, u"Sébastien");
        EXPECT_EQ(f.m_athletes[0].m_strAffiliation, u"Ærø IF");
        EXPECT_EQ(f.m_athletes[1].m_strAffiliation, u"Hill, top");
        EXPECT_EQ(f.m_athletes[2].m_strID, u"15");
        EXPECT_EQ(f.m_athletes[2].m_strLastName, u"Øster");
        EXPECT_EQ(f.m_athletes[2].m_strAffiliation, u"Ñandú");
        const CTSFlight& shot = doc.m_events[1].m_rounds[0].m_flights[0];
        EXPECT_EQ(doc.m_events[1].m_rounds[0].m_nType, EventTypeShotPut);
        // No field of the start list holds a radius; the value comes with the shot put event.
        EXPECT_DOUBLE_EQ(shot.m_horizontal.m_dCircleRadius, 1.067);
        ASSERT_EQ(shot.m_athletes.GetSize(), 1);

        // No such flight: an empty reply.
        ASSERT_TRUE(client.Send(u"SRQ", u"999,1,1", true, false, true));
        ASSERT_TRUE(client.WaitReply());
        EXPECT_EQ(client.processor.m_nStatus, ReplyNotFound);
    }
}

TEST(ExchangeServer, ResultsGoOutByteForByteAndComeBack) {
    for (int mode = 0; mode <= 1; ++mode) {
        ScopedCharMode charMode(mode);
        testserver::Server server(mode);
        ASSERT_TRUE(server.Start());
        Client client;
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.Hello());

        MeetBuilder b(client.doc);
        b.Event(101, "Long Jump", EventTypeLongJump, 1, 1);
        b.CurrentFlight().m_horizontal.m_nFinalAttempts = 3;
        b.Athlete("12", "Lefèvre", "Sébastien", "Ærø, IF");
        // The foul's wind is left unset and goes out as -0.0 after the F, so a mark takes two
        // fields whether or not it is valid: F,-0.0 and then 7.55,+1.2.
        CMark foul;
        foul.m_dMark = MarkFoul;
        CMark jump;
        jump.m_dMark = 7.55;
        jump.m_dWind = 1.2;
        b.LastAthlete().m_marks.Add(foul);
        b.LastAthlete().m_marks.Add(jump);
        b.Athlete("14", "Jones", "Bo", "Hilltop", {}, StatusNotCheckedIn);
        CString command, body;
        ASSERT_TRUE(client.doc.BuildResultsMessage(0, 0, 0, command, body, &client.window));
        ASSERT_EQ(command, u"RFF");
        ASSERT_TRUE(client.Send(u"RFF", body, false, true, true));
        ASSERT_TRUE(client.WaitReply());
        EXPECT_EQ(client.doc.m_strLastReply, u"ROK");

        const testserver::Frame sent = server.Received()[1];
        EXPECT_EQ(sent.command, "RFF");
        EXPECT_TRUE(sent.hasChecksum && sent.checksumOk);
        EXPECT_FALSE(sent.hasSize);
        // Lines end in a bare carriage return. The affiliation is quoted because it holds a comma,
        // and the athlete who is not checked in has DNS where the marks would stand.
        EXPECT_EQ(sent.body,
                  u"101,1,1,Long Jump,Metric\r"
                  u"1,12,1,1,Lefèvre,Sébastien,\"Ærø, IF\",F,-0.0,7.55,+1.2\r"
                  u"0,14,2,0,Jones,Bo,Hilltop,DNS\r")
            << "mode " << mode;

        // The server's own results of flight 2 come back into the meet.
        server.SetResults("101,1,2", u"LJ-M-2-0001,101,1,2,Long Jump,Metric\r\n"
                                     u"1,20,1,1,Brown,Cy,Riverside,7.10,+0.3,F,-0.0\r\n");
        // Unlike the SRQ body, the body of RFQ goes out unshifted in mode 0 too, hence the last
        // false.
        ASSERT_TRUE(client.Send(u"RFQ", u"101,1,2", true, false, false));
        ASSERT_TRUE(client.WaitReply());
        EXPECT_EQ(client.doc.m_strLastReply, u"RRP");
        EXPECT_EQ(client.processor.m_nStatus, ReplyOk);
        EXPECT_EQ(client.processor.m_nResultFlight, 2);
        // The meet had flight 1 alone, so the reply adds flight 2 to the same event and round, at
        // index 1.
        ASSERT_EQ(client.doc.m_events[0].m_rounds[0].m_flights.GetSize(), 2);
        const CTSFlight& loaded = client.doc.m_events[0].m_rounds[0].m_flights[1];
        EXPECT_TRUE(loaded.m_bResultsLoaded);
        // The header is the first field of the reply's first line, ahead of the event, round and
        // flight numbers.
        EXPECT_EQ(loaded.m_strResultsHeader, u"LJ-M-2-0001");
        ASSERT_EQ(loaded.m_athletes.GetSize(), 1);
        EXPECT_DOUBLE_EQ(loaded.m_athletes[0].m_marks[0].m_dMark, 7.10);

        // Results of flight 1 were made here: kept.
        server.SetResults("101,1,1", u"X,101,1,1,Long Jump,Metric\r\n1,99,1,1,Other,One,Club,7.00,+0.0\r\n");
        ASSERT_TRUE(client.Send(u"RFQ", u"101,1,1", true, false, false));
        ASSERT_TRUE(client.WaitReply());
        // The reply is refused as a whole: the flight still begins with athlete 12, not with the
        // server's 99.
        EXPECT_EQ(client.processor.m_nStatus, ReplyCantOverwrite);
        EXPECT_EQ(client.doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0].m_strID, u"12");

        // No results at all.
        ASSERT_TRUE(client.Send(u"RFQ", u"555,1,1,+", true, false, false));
        ASSERT_TRUE(client.WaitReply());
        EXPECT_EQ(client.doc.m_strLastReply, u"NLR");
        EXPECT_EQ(client.processor.m_nStatus, ReplyNoResults);
    }
}

TEST(ExchangeServer, ShortRepliesAndServerTextsWithoutFrames) {
    ScopedCharMode charMode(0);
    CTarsionDoc doc;
    CCommandProcessor processor;
    processor.m_pDoc = &doc;
    struct Case {
        CString message;
        const char16_t* lastReply;
        int status;
        const char16_t* serverText;
    };
    // In mode 0 the processor unshifts the text of HMM, so it is shifted here to come out readable
    // in m_strServerText.
    CString hmm = u"Rundex v3.22b";
    ShiftExchangeText(hmm);
    // The second case has no body at all and still counts as HMM, with an empty server text. An
    // SRP with an empty body and an RRP whose body has no ETX both end as ReplyNotFound.
    const Case cases[] = {
        {BuildExchangeMessage(u"HMM", hmm, false, false, 0), u"HMM", ReplyOk, u"Rundex v3.22b"},
        {u"\x01HMMnothing\x04", u"HMM", ReplyOk, u""},
        {BuildExchangeMessage(u"NLR", u"", false, false, 0), u"NLR", ReplyNoResults, u""},
        {BuildExchangeMessage(u"ROK", u"", false, false, 0), u"ROK", ReplyOk, u""},
        {BuildExchangeMessage(u"SRP", u"", false, false, 0), u"SRP", ReplyNotFound, u""},
        {u"\x01RRP\x02no end\x04", u"RRP", ReplyNotFound, u""},
    };
    for (const Case& c : cases) {
        // Neither 99 nor "old" is expected by any case, so a message that failed to set the status
        // or to replace the server text would show up.
        processor.m_nStatus = 99;
        doc.m_strServerText = u"old";
        CString command;
        ExtractMessageCommand(command, c.message);
        processor.ProcessMessage(command, c.message);
        EXPECT_EQ(doc.m_strLastReply, c.lastReply);
        EXPECT_EQ(processor.m_nStatus, c.status) << ToUtf8(c.message);
        EXPECT_EQ(doc.m_strServerText, c.serverText);
        // None of these messages loads a flight, the broken RRP included, so the flight number
        // stays at -1.
        EXPECT_EQ(processor.m_nResultFlight, -1);
    }
    // Without a socket nothing goes out.
    EXPECT_FALSE(processor.SendCommand(u"SRQ", u"1,1,1", true, false));
}
