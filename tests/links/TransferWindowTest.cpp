// The transfer window against the test server, as an official runs it:
// start lists, the schedule, results out and back, every reply it must
// refuse, the server's bad behaviour, Cancel, and what each run leaves in
// the meet, the data file and the views.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/Clock.h"
#include "links/CommandProcessor.h"
#include "links/ConnectSocket.h"
#include "resources/Pictures.h"
#include "tests/links/TransferTest.h"

namespace {

using testserver::Frame;
using testserver::FrameOptions;
using testserver::Reply;
using testserver::Server;

// The frames' commands in the order they arrived. Received() hands back its own vector, which the
// loop keeps alive, so the result does not change if the server receives more frames meanwhile.
std::vector<std::string> Commands(const Server& server) {
    std::vector<std::string> out;
    for (const Frame& f : server.Received()) out.push_back(f.command);
    return out;
}

// The bodies of one command's frames, in order of arrival. It takes body, not wireBody, so a test
// compares plain text such as "101,1,1" whether or not the mode shifts the request.
std::vector<std::string> Bodies(const Server& server, const std::string& command) {
    std::vector<std::string> out;
    for (const Frame& f : server.Received())
        if (f.command == command) out.push_back(ToUtf8(f.body));
    return out;
}

// The bytes of a text in a character mode, built here from the text alone.
std::string Wire(const CString& text, int mode) {
    // Mode 0 gives one byte a character and drops the high half; the other mode gives two, low
    // byte first. SOH followed by "H" is 01 48 in mode 0 and 01 00 48 00 in mode 1.
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        if (mode) bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

TEST_F(TransferTest, AllFlightsOfAnEventArriveWithTheFramesTheServerExpects) {
    // Both character modes run through the same steps. They share the fixture's meet and counters,
    // so whatever the checks count has to be reset inside the loop.
    for (int mode = 0; mode <= 1; ++mode) {
        SCOPED_TRACE(mode);
        ScopedCharMode charMode(mode);
        doc.m_events.RemoveAll();
        Server server(mode);
        // The key is the request body the window will send. Nothing is stored for "101,1,3", so
        // the built-in answer to it is an empty SRP, and that ends the run.
        server.SetStartList("101,1,1", StartListOf(101, 1, 1, 3));
        // Numbering from 10 makes the two flights distinguishable: the check of ID "10" below
        // fails if the second text lands in the first flight or overwrites it.
        server.SetStartList("101,1,2", StartListOf(101, 1, 2, 2, "Long Jump", 10));
        ASSERT_TRUE(server.Start());
        PointAt(server);
        app.m_nViewUpdates = 0;

        CTransferDlg dlg;
        Prepare(dlg, TransferAddEventAllFlights, 101, 1, 1);
        EXPECT_EQ(RunTicking(dlg), IDOK);
        EXPECT_EQ(dlg.GetWindowText(), u"Load Event");
        EXPECT_TRUE(messages.empty()) << messages.front();

        // The frames, byte for byte: the hello, then one request a flight
        // until the server has none (flight 3).
        const std::vector<Frame> frames = server.Received();
        ASSERT_EQ(frames.size(), 4u);
        // The hello goes out unshifted in both modes and carries no size or checksum field, unlike
        // the requests that follow it.
        EXPECT_EQ(frames[0].raw, Wire(CString(u"\x01HTS\x02Tarsion Version: 1.96\x03\x04"), mode));
        const char* bodies[] = {"101,1,1", "101,1,2", "101,1,3"};
        // Frame 0 is the hello, so request i is frame 1 + i. BuildFrame is the server's own
        // framing code, which makes this a comparison with an independent result.
        for (int i = 0; i < 3; ++i) {
            FrameOptions o;
            // Start-list requests are shifted in mode 0 and sent as they are in mode 1. They state
            // their size but carry no checksum.
            o.shift = mode == 0;
            o.withSize = true;
            EXPECT_EQ(frames[1 + i].raw, server.BuildFrame("SRQ", FromUtf8(bodies[i]), o)) << bodies[i];
            EXPECT_TRUE(frames[1 + i].sizeOk);
            EXPECT_FALSE(frames[1 + i].hasChecksum);
        }
        // The compare covers eight characters, from SOH to the Z of PSZ, which take 8 bytes in
        // mode 0 and 16 in mode 1. It is made against Wire, so the order of command, comma and
        // field name is checked without relying on BuildFrame.
        EXPECT_EQ(frames[1].raw.substr(0, mode ? 16 : 8),
                  Wire(CString(u"\x01SRQ,PSZ=") + (mode ? u"17" : u"10"), mode).substr(0, mode ? 16 : 8));

        // An ASSERT, because the lines below index into the event; a failed count must stop the
        // test before it reads an element that is not there.
        ASSERT_EQ(doc.m_events.GetSize(), 1);
        const CTSRound& round = doc.m_events[0].m_rounds[0];
        ASSERT_EQ(round.m_flights.GetSize(), 2);
        EXPECT_EQ(round.m_flights[0].m_athletes.GetSize(), 3);
        EXPECT_EQ(round.m_flights[1].m_athletes.GetSize(), 2);
        EXPECT_EQ(round.m_flights[1].m_athletes[0].m_strID, u"10");
        // Two flights arrived but the views were updated once: the update belongs to the run, not
        // to the flight.
        EXPECT_EQ(app.m_nViewUpdates, 1);
        EXPECT_TRUE(DataFileWritten());
        // The link is gone and the processor keeps nothing of the run.
        EXPECT_EQ(doc.m_pSocket, nullptr);
        // The window object is still in scope here, so the empty pointers checked next were
        // cleared by the end of the run and not by the window's destructor.
        ASSERT_NE(theCommandProcessor, nullptr);
        EXPECT_EQ(theCommandProcessor->m_pSocket, nullptr);
        EXPECT_EQ(theCommandProcessor->m_pTransferDlg, nullptr);
    }
}

TEST_F(TransferTest, OneFlightAndTheEndOfTheRoundAreToldApart) {
    ScopedCharMode charMode(0);
    Server server(0);
    server.SetStartList("7,1,1", StartListOf(7, 1, 1, 2));
    ASSERT_TRUE(server.Start());
    PointAt(server);
    // The server knows flight 1 alone. Asking for flight 2 by itself is an error with a message,
    // while the same empty answer met after flight 1 in an all-flights run is just the end of the
    // round and stays silent.
    struct Case {
        int operation;
        int flight;
        const char* message;  // null: none
        int events;
    } cases[] = {
        {TransferAddEvent, 1, nullptr, 1},
        {TransferAddEvent, 2, "\\Strings\\Alerts\\EventNotFound", 0},
        {TransferAddEventAllFlights, 1, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation * 10 + c.flight);
        doc.m_events.RemoveAll();
        messages.clear();
        CTransferDlg dlg;
        Prepare(dlg, c.operation, 7, 1, c.flight);
        // IDOK means the run got as far as its report, not that it succeeded: the case with the
        // EventNotFound message returns it too. Success has to be read from the messages and the
        // meet.
        EXPECT_EQ(RunTicking(dlg), IDOK);
        EXPECT_EQ(doc.m_events.GetSize(), c.events);
        if (c.message)
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(messages.empty());
    }
    // Every run that reached its report wrote the data file.
    EXPECT_TRUE(DataFileWritten());
}

// Replies and behaviour of a server that the window must survive: each
// ends with its message, the meet as it was, the file written, and no tick
// that held the program.
TEST_F(TransferTest, EveryBadServerEndsWithItsMessageAndTheMeetUnchanged) {
    ScopedCharMode charMode(0);
    // This failure's message box has no key, so the fixture records its text. The expected string
    // is therefore built from the same registry text, followed by a space and the error number.
    const CString connectFailed = theRegistry->GetText(u"\\Strings\\Alerts\\ConnectFailed");
    struct Case {
        const char* name;
        // Sets the server's answers before it starts; null marks the case in which nothing listens
        // at all.
        std::function<void(Server&)> setUp;
        std::string message;  // key, or the text of a message without one
    } cases[] = {
        {"refused connection", nullptr, "The attempt to connect was rejected."},
        {"too many clients",
         [](Server& s) { s.On("HTS", [&s](const Frame&) { return std::vector<Reply>{s.FrameReply("TCC", u"")}; }); },
         "\\Strings\\Alerts\\TooManyConnects"},
        {"hello answered with nonsense",
         [](Server& s) { s.On("HTS", [&s](const Frame&) { return std::vector<Reply>{s.FrameReply("XYZ", u"x")}; }); },
         "\\Strings\\Alerts\\BadCommand"},
        {"start list answered with results",
         [](Server& s) {
             s.On("SRQ", [&s](const Frame&) { return std::vector<Reply>{s.FrameReply("RRP", u"1,2,3\r\n")}; });
         },
         "\\Strings\\Alerts\\BadCommand"},
        {"frame cut by a disconnect",
         [](Server& s) {
             // Half of a valid frame is sent and the connection dropped, so the window has a
             // beginning without ETX or EOT and must report the lost link, not a bad command or a
             // missing event.
             s.On("SRQ", [&s](const Frame&) {
                 Reply r = s.StartListReply(StartListOf(7, 1, 1, 5));
                 r.bytes.resize(r.bytes.size() / 2);
                 r.closeAfter = true;
                 return std::vector<Reply>{r};
             });
         },
         ToUtf8(Format(u"%s %ld", connectFailed, 10054L))},
        {"endless frame",
         [](Server& s) {
             s.On("SRQ", [](const Frame&) {
                 Reply r;
                 // The explicit length 5 covers SOH, the three letters and STX. After them come 3
                 // MiB of body with no ETX or EOT, so the window has to give up on the frame by
                 // itself; waiting for its end would run into the time limit.
                 r.bytes = std::string("\x01SRP\x02", 5) + std::string(3 * 1024 * 1024, 'a');
                 return std::vector<Reply>{r};
             });
         },
         "\\Strings\\Alerts\\BadCommand"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        doc.m_events.RemoveAll();
        Server server(0);
        if (c.setUp) c.setUp(server);
        ASSERT_TRUE(server.Start());
        // The server is started even for the refused case, because starting is what picks a free
        // port. The port is stored first and the server stopped afterwards, which leaves the
        // window pointed at a port where nobody answers.
        PointAt(server);
        if (!c.setUp) server.Stop();  // nothing listens on the port any more
        // The file of the previous case would satisfy the check below, so it is removed first; a
        // failed run must write it anew.
        std::filesystem::remove(home.DataFile());
        app.m_nViewUpdates = 0;

        CTransferDlg dlg;
        Prepare(dlg, TransferAddEvent, 7, 1, 1);
        EXPECT_EQ(RunTicking(dlg, 5000), IDOK);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(doc.m_events.IsEmpty());
        // No view update is due, since a failed run leaves the meet as it was. The data file is
        // written all the same.
        EXPECT_EQ(app.m_nViewUpdates, 0);
        EXPECT_TRUE(DataFileWritten());
        EXPECT_EQ(doc.m_pSocket, nullptr);
        // The limit is one second, times the build's scale. It tells a window that polls from one
        // that blocks inside a tick until the server answers or drops the link.
        EXPECT_LT(dlg.m_nLongestStepUs, kLongestTickUs) << "a tick held the program";
    }
}

// Servers that are slow, cut their replies into bytes or get their own
// checksums wrong still deliver: incoming checksums are not held against
// a reply.
TEST_F(TransferTest, SlowAndSloppyServersStillDeliver) {
    ScopedCharMode charMode(0);
    struct Case {
        const char* name;
        std::function<void(Server&)> setUp;
    } cases[] = {
        {"byte by byte", [](Server& s) { s.SetByteByByte(true, 0); }},
        {"wrong checksums", [](Server& s) { s.SetWrongChecksums(true); }},
        {"delayed", [](Server& s) { s.SetDelay(1500 * kTestTimeScale); }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        doc.m_events.RemoveAll();
        Server server(0);
        // Forty athletes make a body of just over 1,000 characters, so the byte-by-byte case needs
        // more than 1,000 sends and the window has to assemble the frame from many small reads.
        server.SetStartList("7,1,1", StartListOf(7, 1, 1, 40));
        c.setUp(server);
        ASSERT_TRUE(server.Start());
        PointAt(server);
        CTransferDlg dlg;
        Prepare(dlg, TransferAddEvent, 7, 1, 1);
        EXPECT_EQ(RunTicking(dlg), IDOK);
        EXPECT_TRUE(messages.empty());
        ASSERT_EQ(doc.m_events.GetSize(), 1);
        EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights[0].m_athletes.GetSize(), 40);
        EXPECT_LT(dlg.m_nLongestStepUs, kLongestTickUs);
    }
}

TEST_F(TransferTest, AStartListOfTooManyAthletesIsToldOnce) {
    ScopedCharMode charMode(0);
    Server server(0);
    server.SetStartList("7,1,1", StartListOf(7, 1, 1, 300));
    ASSERT_TRUE(server.Start());
    PointAt(server);
    CTransferDlg dlg;
    Prepare(dlg, TransferAddEvent, 7, 1, 1);
    EXPECT_EQ(RunTicking(dlg), IDOK);
    // Counted apart from the total below, so that a message repeated for each surplus athlete is
    // told from some other message following it.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "\\Strings\\Alerts\\TooMuchData"), 1);
    // The cut start list ends the run as a failure, with no second message.
    EXPECT_FALSE(dlg.m_bSuccess);
    EXPECT_EQ(messages.size(), 1u);
    // The flight never holds more athletes than it can address.
    for (const CTSEvent& e : doc.m_events)
        for (const CTSRound& r : e.m_rounds)
            for (const CTSFlight& f : r.m_flights) EXPECT_LE(f.m_athletes.GetSize(), MaxAthletes);
}

TEST_F(TransferTest, ASilentServerKeepsTheWindowWaitingUntilTheOfficialCancels) {
    ScopedCharMode charMode(0);
    Server server(0);
    server.SetSilent(true);
    ASSERT_TRUE(server.Start());
    PointAt(server);
    int ticks = 0;
    bool askedNo = false;
    CTransferDlg dlg;
    Prepare(dlg, TransferAddEvent, 7, 1, 1);
    // No to the first question, Yes to the second.
    answerFor = [&](const std::string& key, unsigned) {
        if (key != "\\Strings\\Prompts\\AreYouSure") return IDOK;
        if (!askedNo) {
            askedNo = true;
            return IDCANCEL;
        }
        return IDOK;
    };
    // This function runs before each tick: when ticks is 40, the timer has fired 39 times. By then
    // the connection is made and the hello sent, and the window stays in the state that waits for
    // its reply.
    const int result = RunTicking(dlg, 5000, [&](CTransferDlg& d) {
        ++ticks;
        if (ticks == 40) {
            EXPECT_EQ(d.m_nState, StateHelloReply);
            EXPECT_EQ(KUi::Text(d, IDC_TRANSFER_STATUS),
                      Format(u"Connecting... 127.0.0.1:%ld", static_cast<long>(server.Port())));
            EXPECT_EQ(KUi::Text(d, IDC_TRANSFER_PERCENT), u"0%");
            EXPECT_FALSE(KUi::Visible(d, IDC_TRANSFER_START));
            EXPECT_EQ(d.GetSmallIcon(), PIC_PROGRAM);
            // Escape asks the same question as the Cancel button; it accounts for the first of the
            // two recorded prompts. The window and its timer must both survive the answer No.
            EXPECT_TRUE(KUi::Key(d, VK_ESCAPE));  // No: the run goes on
            EXPECT_TRUE(d.IsModalRunning());
            EXPECT_TRUE(d.IsTimerActive(IDT_TRANSFER));
        }
        if (ticks == 60) {
            EXPECT_TRUE(KUi::Click(d, IDCANCEL));  // Yes: it ends at once
            EXPECT_FALSE(d.IsTimerActive(IDT_TRANSFER));
            EXPECT_FALSE(KUi::Timer(d, IDT_TRANSFER));
            // Returning false leaves the tick loop. The window has already ended, and going on
            // ticking a stopped timer is what the two checks above rule out.
            return false;
        }
        return true;
    });
    // A cancelled run returns IDCANCEL and skips the report: no data file and no view update,
    // where a run that fails by itself returns IDOK and does write the file.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(messages, (std::vector<std::string>{"\\Strings\\Prompts\\AreYouSure", "\\Strings\\Prompts\\AreYouSure"}));
    EXPECT_EQ(server.Received().size(), 1u);  // the hello
    EXPECT_FALSE(DataFileWritten());
    EXPECT_EQ(app.m_nViewUpdates, 0);
    EXPECT_EQ(doc.m_pSocket, nullptr);
    EXPECT_EQ(theCommandProcessor->m_pSocket, nullptr);
    EXPECT_EQ(theCommandProcessor->m_pTransferDlg, nullptr);
}

TEST_F(TransferTest, AConnectionNeverAcceptedEndsAfterThreeSecondsWithTheTimeOutText) {
    // A listening socket with no room left: further connections stay in
    // progress.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in local is still 0, so the system picks a free one; getsockname below reads it
    // back for the fillers and the registry.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t len = sizeof local;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &len);
    std::vector<int> fillers;
    // The fillers take up the listener's queue, since nothing ever accepts them. They are
    // non-blocking so that connect returns at once even when the queue is full, and they stay open
    // until the end, as closing them could make room for the window's own connection.
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        fillers.push_back(fd);
    }
    // The address holds the port in network byte order; the registry wants the plain number, hence
    // ntohs.
    theRegistry->SetInt(u"\\Database\\Communication\\Network\\Port", ntohs(local.sin_port));

    // The wait is moved on by hand through this clock, so three seconds pass without sleeping. The
    // limit given to RunTicking still runs on real time.
    KHeldClock clock;
    CTransferDlg dlg;
    Prepare(dlg, TransferAddEvent, 7, 1, 1);
    int ticks = 0;
    const int result = RunTicking(dlg, 5000, [&](CTransferDlg& d) {
        // The counter goes up in this condition for both checks. At tick 3 the clock moves 2,900
        // ms, and at tick 5 the window must still be waiting; another 200 ms makes 3,100, past the
        // three seconds, and the next ticks end the run.
        if (++ticks == 3) {
            EXPECT_EQ(d.m_nState, StateWaitConnection);
            clock.Advance(2900);
        }
        if (ticks == 5) {
            EXPECT_EQ(d.m_nState, StateWaitConnection);  // not yet
            clock.Advance(200);
        }
        return true;
    });
    // A time-out is a failure the window reports itself, so the result is IDOK and not IDCANCEL.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(messages, std::vector<std::string>{"Attempt to connect timed out without establishing a connection."});
    for (int fd : fillers) ::close(fd);
    ::close(listener);
}

TEST_F(TransferTest, OtherConnectionTypesShowTheConnectingTextUntilCancelled) {
    // No server is started: with this connection type the window stays in StateConnect, and the
    // address and port serve only as the text it shows.
    theRegistry->SetInt(u"\\Database\\Communication\\ConnectionType", 1);
    theRegistry->SetInt(u"\\Database\\Communication\\Network\\Port", 1950);
    CTransferDlg dlg;
    Prepare(dlg, TransferGetHeatResults, 7, 1, 1);
    int ticks = 0;
    const int result = RunTicking(dlg, 5000, [&](CTransferDlg& d) {
        // Nineteen ticks pass before the checks, to show that the window neither moves on nor
        // fails by itself. The click then ends it, because the fixture answers a question with its
        // first button when answerFor is not set.
        if (++ticks < 20) return true;
        EXPECT_EQ(d.m_nState, StateConnect);
        EXPECT_EQ(KUi::Text(d, IDC_TRANSFER_STATUS), u"Connecting... 127.0.0.1:1950");
        EXPECT_EQ(d.GetWindowText(), u"Get Results");
        EXPECT_TRUE(KUi::Click(d, IDCANCEL));
        return false;
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(doc.m_pSocket, nullptr);
}

TEST_F(TransferTest, AnOperationTheWindowDoesNotKnowEndsAtOnce) {
    // No operation without the wind-after-mark flag, and a bit no run has.
    for (int operation : {0, 256}) {
        SCOPED_TRACE(operation);
        messages.clear();
        CTransferDlg dlg;
        Prepare(dlg, operation);
        // DoModal is called directly, with no tick handler pushed, as the run is over before there
        // is anything to tick. It returns IDCANCEL without a message, and no file is written.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(doc.m_pSocket, nullptr);
    }
    EXPECT_FALSE(DataFileWritten());
}

// --- the schedule ---

class ScheduleServer {
public:
    // Answers "e,r,f,+" with the entry after e,r,f of its list.
    ScheduleServer(Server& server, std::vector<std::string> entries) : m_entries(std::move(entries)) {
        server.On("SRQ", [this, &server](const Frame& f) {
            const std::string body = ToUtf8(f.body);
            // next is the index of the entry to send. With the list of the first schedule test,
            // "0,0,0,+" leaves it at 0, the first entry; "12,1,2,+" matches entry 0 and gives 1,
            // Shot Put; "20,1,1,+" gives 3, past the end. If a key occurs twice, the last match
            // counts.
            size_t next = 0;
            for (size_t i = 0; i < m_entries.size(); ++i)
                if (body == Key(m_entries[i]) + ",+") next = i + 1;
            // An index of 0 is right for the opening request alone. For any other body it means
            // the entry is not known, and the answer is an empty SRP, the same as at the end of
            // the list.
            if (body != "0,0,0,+" && next == 0) return std::vector<Reply>{server.FrameReply("SRP", u"")};
            if (next >= m_entries.size()) return std::vector<Reply>{server.FrameReply("SRP", u"")};
            return std::vector<Reply>{server.StartListReply(FromUtf8(m_entries[next] + "\r\n" + m_tail))};
        });
    }
    // The text before the third comma: "12,1,2,Pole Vault (Women)" gives "12,1,2". A line with
    // fewer than three commas comes back whole.
    static std::string Key(const std::string& line) {
        std::string key;
        int commas = 0;
        for (char c : line) {
            if (c == ',' && ++commas == 3) break;
            key.push_back(c);
        }
        return key;
    }
    // Read by the handler on the server's thread for each reply, so fill it before the server
    // starts.
    std::string m_tail;  // further lines every reply carries

private:
    std::vector<std::string> m_entries;
};

TEST_F(TransferTest, TheScheduleIsAskedForEntryByEntryUntilTheServerHasNoMore) {
    ScopedCharMode charMode(0);
    Server server(0);
    ScheduleServer schedule(server, {"12,1,2,Pole Vault (Women)", "14,2,1,Shot Put", "20,1,1,Discus"});
    ASSERT_TRUE(server.Start());
    PointAt(server);
    CTransferDlg dlg;
    // The 99s must have no effect: the first request recorded below is "0,0,0,+", so a schedule
    // run starts from the beginning whatever was asked for.
    Prepare(dlg, TransferLoadSchedule, 99, 99, 99);
    EXPECT_EQ(RunTicking(dlg), IDOK);
    EXPECT_EQ(dlg.GetWindowText(), u"Load Schedule");
    EXPECT_FALSE(KUi::Visible(dlg, IDC_TRANSFER_PROGRESS));
    // Three entries take four requests. Each one names the entry just received, and the empty
    // answer to the last ends the run.
    EXPECT_EQ(Bodies(server, "SRQ"), (std::vector<std::string>{"0,0,0,+", "12,1,2,+", "14,2,1,+", "20,1,1,+"}));
    ASSERT_EQ(doc.m_schedule.GetSize(), 3);
    EXPECT_EQ(doc.m_schedule[0].m_strName, u"Pole Vault (Women)");
    EXPECT_EQ(doc.m_schedule[2].m_nEvent, 20);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(doc.m_events.IsEmpty());
}

TEST_F(TransferTest, AScheduleServerThatRepeatsItselfOrSendsThousandsOfLinesStillEnds) {
    ScopedCharMode charMode(0);
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        int lines;  // lines after each entry
        // The requests expected, in order. In both cases there are two: the opening one and one
        // after the single entry. A third would mean that the window is going round in circles or
        // following the extra lines.
        std::vector<std::string> requests;
        int kept;
    } cases[] = {
        // The server names the entry asked after again.
        {"repeat", {"12,1,1,High Jump", "12,1,1,High Jump"}, 0, {"0,0,0,+", "12,1,1,+"}, 1},
        // One reply of 5,000 lines: its first line is the entry.
        {"5000 lines", {"12,1,1,High Jump"}, 5000, {"0,0,0,+", "12,1,1,+"}, 1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.m_schedule.RemoveAll();
        Server server(0);
        ScheduleServer schedule(server, c.entries);
        // The extra lines are well-formed entries numbered 100 to 5099, so they are kept out of
        // the schedule because of their place in the reply and not because they cannot be read.
        for (int i = 0; i < c.lines; ++i) schedule.m_tail += ToUtf8(Format(u"%d,1,1,Event %d\r\n", 100 + i, i));
        if (std::string(c.name) == "repeat") {
            // Takes the place of the ScheduleServer's handler, which would answer "12,1,1,+" with
            // an empty reply. This one names High Jump whatever is asked, and the window has to
            // notice that the entry is the one it asked after.
            server.On("SRQ", [&server](const Frame&) {
                return std::vector<Reply>{server.StartListReply(u"12,1,1,High Jump\r\n")};
            });
        }
        ASSERT_TRUE(server.Start());
        PointAt(server);
        CTransferDlg dlg;
        Prepare(dlg, TransferLoadSchedule);
        EXPECT_EQ(RunTicking(dlg), IDOK);
        EXPECT_EQ(Bodies(server, "SRQ"), c.requests);
        EXPECT_EQ(doc.m_schedule.GetSize(), c.kept);
        EXPECT_TRUE(messages.empty());
        EXPECT_LT(dlg.m_nLongestStepUs, kLongestTickUs);
    }
}

// --- results ---

void AddLongJumpFlight(CTarsionDoc& doc, int number, int athletes) {
    // The first call on an empty meet makes event 101 with the flight; later calls add flights to
    // it, so the calls' order is the order of the flights.
    MeetBuilder b(doc);
    if (doc.m_events.IsEmpty())
        b.Event(101, "Long Jump", EventTypeLongJump, 1, number);
    else
        b.Flight(number);
    b.CurrentFlight().m_horizontal.m_nFinalAttempts = 3;
    // IDs come from the flight number: flight 1 gets "10" and "11", with marks 7.00 and 7.10. The
    // later athlete has the better mark, so results come out in the reverse of the entry order. A
    // count of 0 leaves the flight empty.
    for (int i = 0; i < athletes; ++i)
        b.Athlete(ToUtf8(Format(u"%d", number * 10 + i)).c_str(), "Lee", "Di", "North", {7.0 + i / 10.0});
}

TEST_F(TransferTest, AFlightsResultsGoOutAndComeBackFromTheServer) {
    for (int mode = 0; mode <= 1; ++mode) {
        SCOPED_TRACE(mode);
        ScopedCharMode charMode(mode);
        doc.m_events.RemoveAll();
        AddLongJumpFlight(doc, 1, 2);
        Server server(mode);
        ASSERT_TRUE(server.Start());
        PointAt(server);

        CTransferDlg send;
        Prepare(send, TransferSendFlight);
        // Sending picks the flight by its indices in the meet, not by the numbers of a request.
        // Index 0 three times is event 101, round 1, flight 1, as the header of the body shows.
        send.m_nEvent = 0;
        send.m_nRound = 0;
        send.m_nFlight = 0;
        EXPECT_EQ(RunTicking(send), IDOK);
        EXPECT_EQ(send.GetWindowText(), u"Send Results");
        EXPECT_TRUE(messages.empty());
        const std::vector<Frame> frames = server.Received();
        ASSERT_EQ(frames.size(), 2u);
        // Athlete 11 leads with 7.10 although entered second. Lines end in CR alone, and the frame
        // must match to the byte, so a change in number format or line ending shows up here.
        const CString body =
            u"101,1,1,Long Jump,Metric\r"
            u"1,11,2,1,Lee,Di,North,7.10,-0.0\r"
            u"2,10,1,2,Lee,Di,North,7.00,-0.0\r";
        // Results go out with a checksum and no size, the opposite of a start-list request; the
        // shift again applies in mode 0 alone.
        FrameOptions o;
        o.shift = mode == 0;
        o.withChecksum = true;
        EXPECT_EQ(frames[1].raw, server.BuildFrame("RFF", body, o));
        EXPECT_TRUE(frames[1].checksumOk);

        // The server's own results of flight 2 come back.
        server.SetResults("101,1,2", u"LJ-2,101,1,2,Long Jump,Metric\r\n1,20,1,1,Brown,Cy,Riverside,7.10,+0.3\r\n");
        CTransferDlg get;
        Prepare(get, TransferGetHeatResults, 101, 1, 2);
        EXPECT_EQ(RunTicking(get), IDOK);
        EXPECT_EQ(Bodies(server, "RFQ"), std::vector<std::string>{"101,1,2"});
        // A results request states its size like a start-list request but is not shifted in either
        // mode, so the options are the same for both passes.
        FrameOptions q;
        q.withSize = true;
        EXPECT_EQ(server.Received().back().raw, server.BuildFrame("RFQ", u"101,1,2", q));
        const CTSRound& round = doc.m_events[0].m_rounds[0];
        // The loaded flight joins the existing round beside the one made here, and the flag
        // checked next marks it as having come from the server.
        ASSERT_EQ(round.m_flights.GetSize(), 2);
        EXPECT_TRUE(round.m_flights[1].m_bResultsLoaded);
        EXPECT_EQ(round.m_flights[1].m_athletes[0].m_strID, u"20");
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(TransferTest, ResultsRepliesThatAreNoResultsEndWithTheirMessage) {
    ScopedCharMode charMode(0);
    // Built once, outside the loop: all four replies must leave this flight as it is, so the cases
    // can share it and damage done by one would show in the next.
    AddLongJumpFlight(doc, 1, 1);
    struct Case {
        const char* name;
        const char* reply;  // command of the server's answer to RFQ
        const char16_t* body;
        const char* message;
    } cases[] = {
        {"no results", "NLR", u"", "\\Strings\\Alerts\\ResultsNotFound"},
        {"empty results", "RRP", u"", "\\Strings\\Alerts\\ResultsNotFound"},
        {"flight made here", "RRP", u"X,101,1,1,Long Jump,Metric\r\n1,99,1,1,Other,One,Club,7.00,+0.0\r\n",
         "\\Strings\\Alerts\\ResultsCantOver"},
        {"a reply of another kind", "ROK", u"", "\\Strings\\Alerts\\BadCommand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        Server server(0);
        // The case is captured by value, so the handler, which runs on the server's thread, does
        // not depend on the loop's variable.
        server.On("RFQ", [&server, c](const Frame&) { return std::vector<Reply>{server.FrameReply(c.reply, c.body)}; });
        ASSERT_TRUE(server.Start());
        PointAt(server);
        CTransferDlg dlg;
        Prepare(dlg, TransferGetHeatResults, 101, 1, 1);
        EXPECT_EQ(RunTicking(dlg), IDOK);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        ASSERT_EQ(doc.m_events[0].m_rounds[0].m_flights.GetSize(), 1);
        // ID "10" is the athlete made here. Had the third reply been accepted, "99" would stand in
        // its place.
        EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0].m_strID, u"10");
    }
}

// Results texts the document refuses: the run ends as a failure with the
// document's own word on it (no second message), and the meet and the
// views are as they were.
TEST_F(TransferTest, RefusedResultsTextsEndTheRunAsAFailure) {
    ScopedCharMode charMode(0);
    MeetBuilder(doc)
        .Event(7, "High Jump", EventTypeHighJump)
        .Heights({1.80, 1.85})
        .Jumper("3", "Lee", "Di", "North", {"O"});
    struct Case {
        const char* name;
        int flight;
        const char16_t* text;
        const char* message;
    } cases[] = {
        {"a bar height that is no number", 2,
         u"HJ-2,7,1,2,High Jump,Metric,SH,1.80,high,EH\r\n1,5,1,1,Ng,Al,West,O\r\n", "\\Strings\\Alerts\\BadBarHeight"},
        {"a combined final", FlightCombinedFinal,
         u"HJ-F,7,1,8192,High Jump,Metric,SH,1.80,1.85,EH\r\n1,5,1,1,Ng,Al,West,O\r\n",
         "\\Strings\\Alerts\\ResultsCantOver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        app.m_nViewUpdates = 0;
        Server server(0);
        // The key must equal the request's body, here "7,1," and the flight's number, for the
        // built-in RFQ answer to find the text.
        server.SetResults(ToUtf8(Format(u"7,1,%d", c.flight)), c.text);
        ASSERT_TRUE(server.Start());
        PointAt(server);
        CTransferDlg dlg;
        Prepare(dlg, TransferGetHeatResults, 7, 1, c.flight);
        EXPECT_EQ(RunTicking(dlg), IDOK);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        // The result is IDOK although the run failed; m_nError is what tells the two apart. The
        // single message above comes from the document, and the window adds none.
        EXPECT_NE(dlg.m_nError, TransferErrorNone);
        EXPECT_EQ(app.m_nViewUpdates, 0);
        // Both texts name a flight that the round does not have. One flight afterwards shows that
        // nothing was half added before the text was refused.
        ASSERT_EQ(doc.m_events.GetSize(), 1);
        ASSERT_EQ(doc.m_events[0].m_rounds[0].m_flights.GetSize(), 1);
        EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0].m_strID, u"3");
    }
}

TEST_F(TransferTest, LoadingAllResultsNeedsARecentServer) {
    ScopedCharMode charMode(0);
    // The text the server gives in its hello decides: 3.21b4 is too old and 3.22 is enough. The
    // last case has a higher number but another name, and is refused as well.
    struct Case {
        const char16_t* serverText;
        bool asks;
    } cases[] = {
        {u"Rundex v3.21b4 results server", false},
        {u"Rundex v3.22 results server", true},
        {u"Rundex v3.30", true},
        {u"Some other server 9.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.serverText));
        messages.clear();
        doc.m_events.RemoveAll();
        Server server(0);
        server.SetServerText(c.serverText);
        // Flight 0 with ",+" asks for whatever results come next; the reply names flight 3, which
        // the window must take from the text since the request does not give it.
        server.SetResults("101,1,0,+", u"LJ-3,101,1,3,Long Jump,Metric\r\n1,30,1,1,Cole,Ed,East,6.50,+0.1\r\n");
        ASSERT_TRUE(server.Start());
        PointAt(server);
        CTransferDlg dlg;
        Prepare(dlg, TransferLoadResults, 101, 1, 0);
        EXPECT_EQ(RunTicking(dlg), IDOK);
        EXPECT_EQ(dlg.GetWindowText(), u"Get Results");
        if (c.asks) {
            EXPECT_EQ(Bodies(server, "RFQ"), std::vector<std::string>{"101,1,0,+"});
            EXPECT_EQ(dlg.m_nResultFlight, 3);
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(doc.m_events.GetSize(), 1);
        } else {
            // The refusal comes after the hello and before any RFQ, so m_nResultFlight still has
            // its value of -1.
            EXPECT_EQ(Commands(server), std::vector<std::string>{"HTS"});
            EXPECT_EQ(messages, std::vector<std::string>{"\\Strings\\Alerts\\LoadNeedsRundex"});
            EXPECT_EQ(dlg.m_nResultFlight, -1);
        }
    }
}

TEST_F(TransferTest, SendAllFlightsSendsEveryOrdinaryFlightEvenAfterARefusal) {
    ScopedCharMode charMode(0);
    AddLongJumpFlight(doc, 1, 1);
    AddLongJumpFlight(doc, 2, 0);  // nothing to send: told, then the next flight
    AddLongJumpFlight(doc, 3, 1);
    AddLongJumpFlight(doc, FlightCombinedFinal, 1);
    AddLongJumpFlight(doc, FlightJumpOffBase + 1, 1);
    Server server(0);
    server.On("RFF", [&server](const Frame& f) {
        // rfind with position 0 tests how the body begins. The comma after the flight number keeps
        // "101,1,1," from also matching a flight such as 10.
        const bool first = ToUtf8(f.body).rfind("101,1,1,", 0) == 0;
        return std::vector<Reply>{server.FrameReply(first ? "NSR" : "ROK", u"")};
    });
    ASSERT_TRUE(server.Start());
    PointAt(server);
    CTransferDlg dlg;
    Prepare(dlg, TransferSendAllFlights);
    dlg.m_nEvent = 0;
    dlg.m_nRound = 0;
    dlg.m_nFlight = 0;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunTicking(dlg), IDOK);
    const auto took = std::chrono::steady_clock::now() - started;
    std::vector<std::string> headers;
    // Cuts the body before the event's name, so "101,1,1,Long Jump,Metric..." becomes "101,1,1".
    // The list then shows that flight 2 sent nothing and that the last two flights were passed
    // over.
    for (const std::string& body : Bodies(server, "RFF")) headers.push_back(body.substr(0, body.find(",Long")));
    EXPECT_EQ(headers, (std::vector<std::string>{"101,1,1", "101,1,3"}));
    // The messages follow the order of the flights: the server's refusal of flight 1, then the
    // empty flight 2. Neither stops the run, as flight 3 still goes out.
    EXPECT_EQ(messages, (std::vector<std::string>{"\\Strings\\Alerts\\ServerError", "\\Strings\\Alerts\\NoAthletes"}));
    // The pauses between flights pass over ticks, not inside one.
    EXPECT_GE(took, std::chrono::milliseconds(2 * TransferFlightPauseMs));
    EXPECT_LT(dlg.m_nLongestStepUs, kLongestTickUs);
}

TEST_F(TransferTest, ASendTheServerRefusesIsReported) {
    ScopedCharMode charMode(0);
    AddLongJumpFlight(doc, 1, 1);
    // The same send with four answers. ROK is the one accepted; SRP is a command the window knows,
    // yet not as the answer to results, so it counts as a bad command.
    struct Case {
        const char* reply;
        const char* message;  // null: none
    } cases[] = {{"ROK", nullptr},
                 {"NOK", "\\Strings\\Alerts\\CheckSumError"},
                 {"NSR", "\\Strings\\Alerts\\ServerError"},
                 {"SRP", "\\Strings\\Alerts\\BadCommand"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        messages.clear();
        Server server(0);
        server.On("RFF", [&server, c](const Frame&) { return std::vector<Reply>{server.FrameReply(c.reply, u"")}; });
        ASSERT_TRUE(server.Start());
        PointAt(server);
        CTransferDlg dlg;
        Prepare(dlg, TransferSendFlight);
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = 0;
        EXPECT_EQ(RunTicking(dlg), IDOK);
        if (c.message)
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(messages.empty());
    }
}

// Works on the socket alone, without a window or a meet: the null argument leaves it with nobody
// to tell, and the test polls it by hand.
TEST(TransferSocket, NoErrorIsLeftOnceTheConnectionIsMade) {
    Server server(0);
    ASSERT_TRUE(server.Start());
    CConnectSocket socket(nullptr);
    ASSERT_TRUE(socket.Create());
    // Connect need not finish at once. When it returns false, the error must be EINPROGRESS, which
    // means still under way; any other value is a real failure.
    if (!socket.Connect(u"127.0.0.1", server.Port())) {
        EXPECT_EQ(socket.GetLastError(), EINPROGRESS);
    }
    // Up to 2,000 polls with a pause of 1 ms, so at least two seconds, before the ASSERT below
    // gives up.
    for (int i = 0; i < 2000 && !socket.m_bConnected; ++i) {
        socket.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(socket.m_bConnected);
    // The EINPROGRESS left by Connect must be gone once the link stands; otherwise a later look at
    // the last error would take a working connection for a failed one.
    EXPECT_EQ(socket.GetLastError(), 0);
    EXPECT_EQ(SocketErrorNumber(socket.GetLastError()), 0);
}

}  // namespace
