// The exchange's socket against the test server over loopback: connecting,
// whole frames out, replies in however they are cut, failures seen.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <thread>

#include "foundation/Format.h"
#include "links/CommandProcessor.h"
#include "links/ConnectSocket.h"
#include "tests/links/TestServer.h"

namespace {

// Records what the socket reports through its callbacks, so that tests can wait on the counters
// and lists. It has no document behind it.
class RecordingSocket : public CConnectSocket {
public:
    RecordingSocket() : CConnectSocket(nullptr) {}
    // The message is kept as the whole frame, control characters included, before the base class
    // handles it.
    void OnMessage(const CString& command, const CString& message) override {
        commands.push_back(command);
        messages.push_back(message);
        CConnectSocket::OnMessage(command, message);
    }
    void OnConnect(int error) override {
        connectError = error;
        ++connects;
        CConnectSocket::OnConnect(error);
    }
    // Unlike the other two callbacks this one does not call the base class, so the failed state
    // the tests check after a close cannot depend on the base class's OnClose.
    void OnClose(int error) override {
        closeError = error;
        ++closes;
    }
    std::vector<CString> commands;
    std::vector<CString> messages;
    // The errors start at -1 so that a callback that never ran can be told from one that reported
    // 0, which means success.
    int connectError = -1, connects = 0, closeError = -1, closes = 0;
};

// The socket is driven by these polls, so a test must wait through this function and not just
// sleep. The condition is checked once more after the last poll, before the deadline is looked at.
template <typename Pred>
bool PollUntil(CConnectSocket& s, Pred pred, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        s.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A false return from Connect with EINPROGRESS means the attempt is still open, and the polls
// carry it to its end. A refused connection never sets m_bConnected, so it ends in a timeout and
// false.
bool ConnectTo(RecordingSocket& s, int port) {
    if (!s.Create()) return false;
    if (!s.Connect(u"127.0.0.1", port) && s.GetLastError() != EINPROGRESS) return false;
    return PollUntil(s, [&] { return s.m_bConnected != 0; });
}

CString Hello() { return BuildExchangeHello(); }

}  // namespace

TEST(ExchangeSocket, HelloGoesOutWholeAndTheReplyComesBackInBothModes) {
    for (int mode = 0; mode <= 1; ++mode) {
        ScopedCharMode charMode(mode);
        testserver::Server server(mode);
        ASSERT_TRUE(server.Start());
        RecordingSocket s;
        ASSERT_TRUE(ConnectTo(s, server.Port()));
        const CString hello = Hello();
        // The length passed in counts two bytes per character in both modes, while the result
        // counts the bytes for the wire. Ten characters are passed as 20 and give 10 in mode 0 and
        // 20 in mode 1.
        EXPECT_EQ(s.SendText(hello, static_cast<int>(hello.size()) * 2, 0, false),
                  static_cast<int>(hello.size()) * (mode ? 2 : 1));
        // The socket is not polled during this wait, so the hello has to leave within SendText
        // itself.
        ASSERT_TRUE(server.WaitForFrames(1, 5000));
        const testserver::Frame f = server.Received()[0];
        EXPECT_TRUE(f.wellFormed);
        EXPECT_EQ(f.command, "HTS");
        EXPECT_EQ(f.body, u"Tarsion Version: 1.96");
        ASSERT_TRUE(PollUntil(s, [&] { return !s.messages.empty(); }));
        EXPECT_EQ(s.commands[0], u"HMM");
        EXPECT_EQ(s.GetBadFrameCount(), 0);
    }
}

TEST(ExchangeSocket, RepliesSentByteByByteOrLateArriveAsOneMessage) {
    for (int mode = 0; mode <= 1; ++mode) {
        ScopedCharMode charMode(mode);
        testserver::Server server(mode);
        server.SetResults("7,1,1", u"text,7,1,1,Long Jump,Metric\r");
        server.SetByteByByte(true, 1);
        ASSERT_TRUE(server.Start());
        RecordingSocket s;
        ASSERT_TRUE(ConnectTo(s, server.Port()));
        CCommandProcessor processor;
        processor.SetSocket(&s);
        s.SetCommandProcessor(&processor);
        ASSERT_TRUE(processor.SendCommand(u"RFQ", u"7,1,1", true, false));
        ASSERT_TRUE(PollUntil(s, [&] { return !s.messages.empty(); }));
        // The wait ends at the first message, so a reply dispatched too early would be a fragment;
        // the search for the end of the header line below would then fail.
        EXPECT_EQ(s.messages.size(), 1u);
        EXPECT_EQ(s.commands[0], u"RRP");
        // The recorded frame is as it was received, so finding plain text here in mode 0 shows
        // that the body of RRP is not shifted.
        EXPECT_NE(s.messages[0].find(u"Long Jump,Metric"), CString::npos);

        server.SetByteByByte(false);
        server.SetDelay(150);
        ASSERT_TRUE(processor.SendCommand(u"RFQ", u"9,1,1", true, false));
        const auto start = std::chrono::steady_clock::now();
        // The list still holds the reply to the first request, so the late one makes it two.
        ASSERT_TRUE(PollUntil(s, [&] { return s.messages.size() == 2; }));
        // The clock starts after the command has gone out, when part of the server's 150 ms may
        // already have passed. The limit of 100 ms leaves room for that.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
        EXPECT_EQ(s.commands[1], u"NLR");
        // The processor and the socket point at each other, so they are parted before either goes
        // out of scope.
        processor.Unlink();
    }
}

TEST(ExchangeSocket, LargeFrameGoesOutWholeWithItsChecksum) {
    ScopedCharMode charMode(1);
    testserver::Server server(1);
    ASSERT_TRUE(server.Start());
    RecordingSocket s;
    ASSERT_TRUE(ConnectTo(s, server.Port()));
    CCommandProcessor processor;
    // The socket is not given the processor here: commands go out through it, but the reply is
    // read from the recorded messages.
    processor.SetSocket(&s);
    CString body;
    // Every seventh character, starting with the first, lies above 0xFF: i = 0 gives 0x141, i = 1
    // gives 0x42. The checksum thus has high bytes to count. The body alone makes 3,000,000 bytes
    // in the wide mode.
    for (int i = 0; i < 1500000; ++i) body.push_back(static_cast<char16_t>(u'A' + i % 26 + (i % 7 == 0 ? 0x100 : 0)));
    ASSERT_TRUE(processor.SendCommand(u"RFF", body, false, true));
    // What the system did not take at once goes out from the polls.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The polling must go on while the server reads, or the rest of the frame would stay queued.
    // If the 20 seconds run out, the count checked below is still 0.
    while (server.Received().empty() && std::chrono::steady_clock::now() < end) {
        s.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server.Received().size(), 1u);
    const testserver::Frame f = server.Received()[0];
    EXPECT_EQ(f.command, "RFF");
    EXPECT_TRUE(f.hasChecksum);
    EXPECT_TRUE(f.checksumOk);
    EXPECT_EQ(f.body, body);
    // The server already has the complete frame, so nothing of it may be left waiting in the
    // socket.
    EXPECT_FALSE(s.IsSendPending());
    ASSERT_TRUE(PollUntil(s, [&] { return !s.messages.empty(); }));
    EXPECT_EQ(s.commands[0], u"ROK");
}

TEST(ExchangeSocket, ServerChecksumErrorAndWrongReplyChecksums) {
    ScopedCharMode charMode(0);
    testserver::Server server(0);
    ASSERT_TRUE(server.Start());
    RecordingSocket s;
    ASSERT_TRUE(ConnectTo(s, server.Port()));
    // A frame whose checksum is wrong gets NOK from the server.
    CString bad = BuildExchangeMessage(u"RFF", u"1,2,3", false, true, 0);
    // The last character is the EOT, so the one before it is the final checksum digit. A 0 becomes
    // 1 and anything else becomes 0, so the value is sure to differ while the trailer keeps its
    // form.
    bad[bad.size() - 2] = bad[bad.size() - 2] == u'0' ? u'1' : u'0';
    // SendText passes the frame on as it stands; SendCommand takes a body and would work out a
    // correct checksum.
    s.SendText(bad, static_cast<int>(bad.size()) * 2, 0, false);
    ASSERT_TRUE(PollUntil(s, [&] { return !s.messages.empty(); }));
    EXPECT_EQ(s.commands[0], u"NOK");
    // A reply with a wrong checksum is taken (the server's fields do not
    // stop a reply) and counted.
    server.SetWrongChecksums(true);
    server.SetResults("1,1,1", u"x,1,1,1,LJ,Metric\r");
    const CString request = BuildExchangeMessage(u"RFQ", u"1,1,1", true, false, 0);
    s.SendText(request, static_cast<int>(request.size()) * 2, 0, false);
    ASSERT_TRUE(PollUntil(s, [&] { return s.messages.size() == 2; }));
    EXPECT_EQ(s.commands[1], u"RRP");
    // The NOK before it arrived with nothing wrong, so the count is 1 and not 2.
    EXPECT_EQ(s.GetBadFrameCount(), 1);
    EXPECT_EQ(s.GetLastFrameError(), FrameBadChecksum);
}

TEST(ExchangeSocket, RefusedConnectAndDroppedLinksAreSeen) {
    ScopedCharMode charMode(0);
    int freePort;
    {
        // Starting a server yields a port number that was free a moment ago. Its scope ends before
        // the connect below, so nobody listens there any more.
        testserver::Server probe(0);
        ASSERT_TRUE(probe.Start());
        freePort = probe.Port();
    }
    {
        RecordingSocket s;
        ASSERT_TRUE(s.Create());
        // The refusal is not expected from Connect itself: a false return must mean that the
        // attempt is under way, and a later poll then reports the error through OnConnect.
        if (!s.Connect(u"127.0.0.1", freePort)) {
            ASSERT_EQ(s.GetLastError(), EINPROGRESS);
            ASSERT_TRUE(PollUntil(s, [&] { return s.connects > 0; }));
        }
        EXPECT_EQ(s.connectError, ECONNREFUSED);
        // The error is mapped from errno to the Winsock numbering, where 10061 is a refused
        // connection and 10022, used below, an invalid argument.
        EXPECT_EQ(SocketErrorNumber(s.GetLastError()), 10061);
        EXPECT_TRUE(s.HasFailed());
        EXPECT_FALSE(s.m_bConnected);
    }
    {
        RecordingSocket s;
        ASSERT_TRUE(s.Create());
        // Text that is no address fails inside the call, so there is nothing to poll for.
        EXPECT_FALSE(s.Connect(u"not an address", 1950));
        EXPECT_EQ(SocketErrorNumber(s.GetLastError()), 10022);
    }
    {
        // Accepted and closed at once: the close is seen and sending fails.
        testserver::Server server(0);
        server.SetCloseOnAccept(true);
        ASSERT_TRUE(server.Start());
        RecordingSocket s;
        ASSERT_TRUE(ConnectTo(s, server.Port()));
        // The connection does come up first, so ConnectTo succeeds and the close is noticed in a
        // poll.
        ASSERT_TRUE(PollUntil(s, [&] { return s.closes > 0; }));
        EXPECT_TRUE(s.HasFailed());
        const CString hello = Hello();
        EXPECT_EQ(s.SendText(hello, static_cast<int>(hello.size()) * 2, 0, false), -1);
    }
    {
        // A server that closes half-way through a reply: the part held is
        // never taken as a message.
        testserver::Server server(0);
        server.On("HTS", [&](const testserver::Frame&) {
            testserver::Reply r = server.FrameReply("HMM", u"Rundex v3.30");
            // The EOT is the last character of the frame, so cutting the reply in half removes it
            // and the socket keeps waiting for an end that never comes.
            r.bytes.resize(r.bytes.size() / 2);
            r.closeAfter = true;
            return std::vector<testserver::Reply>{r};
        });
        ASSERT_TRUE(server.Start());
        RecordingSocket s;
        ASSERT_TRUE(ConnectTo(s, server.Port()));
        const CString hello = Hello();
        s.SendText(hello, static_cast<int>(hello.size()) * 2, 0, false);
        ASSERT_TRUE(PollUntil(s, [&] { return s.closes > 0; }));
        EXPECT_TRUE(s.messages.empty());
    }
}

TEST(ExchangeSocket, LineReaderStopsInsideItsBuffer) {
    testserver::Server server(0);
    server.SetSilent(true);
    ASSERT_TRUE(server.Start());
    CWinTcpSocket link;
    ASSERT_TRUE(link.OpenFromSettings(Format(u"-1,127.0.0.1,%d", server.Port())));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // This class needs no polling from the test: the loop just sleeps until the link is up. The
    // deadline is shared with the wait for the server below, so both together get five seconds.
    while (!link.IsConnected() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(link.GetState(), 2);
    // Wait for the server to hold the connection, then send it a line.
    while (server.Connections() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(server.SendRaw("abcdefghij\r\nxy\n"));
    link.SetTimeouts(2000, 0);
    // The reader is told of 8 bytes, and the 4 behind them are filled with a marker. If buffer[8]
    // changed, the reader wrote past its room.
    char buffer[8 + 4];
    std::memset(buffer, '#', sizeof buffer);
    // Eight bytes of room: seven characters and the terminator.
    EXPECT_EQ(link.ReadLine(buffer, 8, false), 7);
    EXPECT_STREQ(buffer, "abcdefg");
    EXPECT_EQ(buffer[8], '#');
    // The rest of the long line is kept for the next call: ten letters come as 7 and then 3. The
    // line end is neither stored nor counted.
    EXPECT_EQ(link.ReadLine(buffer, 8, false), 3);
    EXPECT_STREQ(buffer, "hij");
    // A bare line feed ends a line as well, and the earlier CR LF leaves no empty line in between.
    EXPECT_EQ(link.ReadLine(buffer, 8, false), 2);
    EXPECT_STREQ(buffer, "xy");

    // Taking a link over leaves the source without it.
    CWinTcpSocket taken(link);
    // The copy constructor moves the connection: the source drops to state 0 and the new object
    // reports the 2 of a connected link, so just one of them holds it.
    EXPECT_EQ(link.GetState(), 0);
    EXPECT_EQ(taken.GetState(), 2);
}
