// The request dialogs as an official uses them, with the transfer windows
// they open running against the test server: the schedule fetched and
// listed, lines chosen, one transfer a line, the missing numbers, and the
// results of one flight.
#include "resources/TransferIds.h"
#include "shell/RequestDialogs.h"
#include "tests/links/TransferTest.h"

namespace {

using testserver::Frame;
using testserver::Reply;
using testserver::Server;

// Every frame the server saw, byte for byte as the exchange frames it:
// hellos, and the requests with their size fields (start-list requests
// shifted in the one-byte mode).
void ExpectFramesByteForByte(const Server& server) {
    // The literal can be written in one piece because H and T are not hexadecimal digits. After
    // \x01 or \x02 a letter from A to F would be read as part of the escape and change the bytes.
    const std::string hello("\x01HTS\x02Tarsion Version: 1.96\x03\x04");
    for (const Frame& f : server.Received()) {
        SCOPED_TRACE(f.command + " " + ToUtf8(f.body));
        // The hello is compared with fixed bytes. The other frames are built again from the
        // command and body the server read, so their check covers framing and size while their
        // content is checked through Bodies.
        if (f.command == "HTS") {
            EXPECT_EQ(f.raw, hello);
            continue;
        }
        testserver::FrameOptions o;
        o.withSize = true;
        // Only start-list requests are shifted, and the fixture holds the character mode at 0 for
        // the whole test, so the command alone decides.
        o.shift = f.command == "SRQ";
        EXPECT_EQ(f.raw, server.BuildFrame(f.command, f.body, o));
    }
}

// Keeps the order of arrival, so a comparison with a list also checks the sequence of the
// requests. Hellos and other commands are left out.
std::vector<std::string> Bodies(const Server& server, const std::string& command) {
    std::vector<std::string> out;
    for (const Frame& f : server.Received())
        if (f.command == command) out.push_back(ToUtf8(f.body));
    return out;
}

// Gives the server a small meeting of three schedule lines and their start lists, and points the
// program at it. The dialogs then run real transfers, which the tests read back from transfers,
// messages and the frames the server received.
class RequestDialogs : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        // The schedule is a chain in which each request names the line before and asks for the
        // next: 0,0,0 gives 12,1,2, that gives 14,1,1, and that gives 20,2,1. Nothing is set for
        // what follows 20,2,1, so the schedule ends there.
        server.SetStartList("0,0,0,+", u"12,1,2,\"Pole Vault (Women)\",PV1\r\n");
        server.SetStartList("12,1,2,+", u"14,1,1,Shot Put,SP1\r\n");
        server.SetStartList("14,1,1,+", u"20,2,1,Discus,DT1\r\n");
        // Requests without the plus sign ask for one flight. Event 12 has flights 1 and 2 in round
        // 1 although the schedule lists only flight 2, and no flight 3, which is how a load of the
        // whole round finds its end.
        server.SetStartList("12,1,1", StartListOf(12, 1, 1, 2, "Pole Vault"));
        server.SetStartList("12,1,2", StartListOf(12, 1, 2, 3, "Pole Vault", 20));
        server.SetStartList("14,1,1", StartListOf(14, 1, 1, 4, "Shot Put", 40));
        server.SetStartList("20,2,1", StartListOf(20, 2, 1, 1, "Discus", 60));
        // The answers are set before the server starts, and the program is pointed at it only once
        // it runs. A server that did not start stops the test here.
        ASSERT_TRUE(server.Start());
        PointAt(server);
    }
    ScopedCharMode charMode{0};
    Server server{0};
};

std::vector<CString> Lines(const CDialog& d) {
    std::vector<CString> out;
    for (int i = 0; i < d.GetCount(IDC_GET_SCHEDULE); ++i) out.push_back(d.GetLBText(IDC_GET_SCHEDULE, i));
    return out;
}

// Loads the schedule, picks one line and then asks for all flights, so the flight number of the
// line must be ignored in the request.
TEST_F(RequestDialogs, TheScheduleIsFetchedListedAndTwoLinesLoadTheirWholeRounds) {
    CGetEventInfoDlg dlg;
    dlg.m_pDoc = &doc;
    const int result = RunAsUser(dlg, [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Load Event");
        EXPECT_EQ(KUi::Text(d, IDC_GET_ROUND_LABEL), u"Round #:");
        EXPECT_EQ(KUi::Text(d, IDC_GET_EVENT_LABEL), u"Event #:");
        // Before the first load the list holds one placeholder line and is greyed, so that line
        // cannot be chosen as a flight.
        EXPECT_EQ(Lines(d), std::vector<CString>{u"*** No Data ***"});
        EXPECT_FALSE(KUi::Enabled(d, IDC_GET_SCHEDULE));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_GET_ALL), 1);
        EXPECT_FALSE(KUi::Enabled(d, IDC_GET_FLIGHT_NUMBER));
        EXPECT_EQ(d.GetFocusId(), IDC_GET_EVENT_NUMBER);

        // The click returns only after the transfer window has finished, so the list can be read
        // on the next lines.
        EXPECT_TRUE(KUi::Click(d, IDC_GET_LOAD_SCHEDULE));
        EXPECT_TRUE(KUi::Enabled(d, IDC_GET_SCHEDULE));
        EXPECT_EQ(Lines(d),
                  (std::vector<CString>{u"Pole Vault (Women)(12,1,2)", u"Shot Put(14,1,1)", u"Discus(20,2,1)"}));
        // Choosing a line puts its numbers in the edits and asks for that
        // flight alone; All again asks for the whole round.
        EXPECT_TRUE(KUi::Select(d, IDC_GET_SCHEDULE, 0));
        EXPECT_EQ(KUi::Text(d, IDC_GET_EVENT_NUMBER), u"12");
        EXPECT_EQ(KUi::Text(d, IDC_GET_FLIGHT_NUMBER), u"2");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_GET_ALL), 0);
        EXPECT_TRUE(KUi::Enabled(d, IDC_GET_FLIGHT_NUMBER));
        // The flight edit is greyed again, but the event and round numbers from the chosen line
        // stay and are used by OK.
        EXPECT_TRUE(KUi::Click(d, IDC_GET_ALL));
        EXPECT_FALSE(KUi::Enabled(d, IDC_GET_FLIGHT_NUMBER));
        EXPECT_TRUE(KUi::Click(d, IDOK));
    });
    EXPECT_EQ(result, IDOK);
    // The schedule run, then the round of the chosen line from flight 1 on.
    ASSERT_EQ(transfers.size(), 2u);
    EXPECT_EQ(transfers[0].operation, TransferLoadSchedule);
    // Flight 1, not the 2 of the chosen line: with All checked, the round is loaded from its first
    // flight.
    EXPECT_EQ(transfers[1], (Transfer{TransferAddEventAllFlights, 12, 1, 1, IDOK}));
    // Four requests walk the schedule and three load the round. The last of each group, 20,2,1,+
    // and 12,1,3, has no answer set at the server and ends its run.
    EXPECT_EQ(Bodies(server, "SRQ"),
              (std::vector<std::string>{"0,0,0,+", "12,1,2,+", "14,1,1,+", "20,2,1,+", "12,1,1", "12,1,2", "12,1,3"}));
    ExpectFramesByteForByte(server);
    ASSERT_EQ(doc.m_events.GetSize(), 1);
    // Flights 1 and 2 were stored. The request for flight 3 added no empty flight to the round.
    EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights.GetSize(), 2);
    EXPECT_TRUE(messages.empty());
}

// No schedule is loaded here, so the request can come only from the three edits.
TEST_F(RequestDialogs, TheEditsAloneAskForOneFlight) {
    CGetEventInfoDlg dlg;
    dlg.m_pDoc = &doc;
    EXPECT_EQ(RunAsUser(dlg,
                        [&](CDialog& d) {
                            EXPECT_TRUE(KUi::Type(d, IDC_GET_EVENT_NUMBER, u"14"));
                            EXPECT_TRUE(KUi::Type(d, IDC_GET_ROUND_NUMBER, u"1"));
                            EXPECT_TRUE(KUi::Click(d, IDC_GET_ALL));  // cleared: the flight edit opens
                            EXPECT_EQ(d.GetFocusId(), IDC_GET_FLIGHT_NUMBER);
                            // The trailing letter is ignored and the flight is read as 1, as the
                            // transfer below shows. These edits are more lenient than the number
                            // fields of the options sheet.
                            EXPECT_TRUE(KUi::Type(d, IDC_GET_FLIGHT_NUMBER, u"1x"));  // read as far as it is a number
                            EXPECT_TRUE(KUi::Click(d, IDOK));
                        }),
              IDOK);
    EXPECT_EQ(transfers, (std::vector<Transfer>{{TransferAddEvent, 14, 1, 1, IDOK}}));
    ASSERT_EQ(doc.m_events.GetSize(), 1);
    // Four athletes, as the start list for 14,1,1 was set up with.
    EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights[0].m_athletes.GetSize(), 4);
}

// The numbers are asked for in the order event, round, flight, and only the first missing one is
// reported: with all three empty, the message is about the event.
TEST_F(RequestDialogs, AMissingNumberIsAskedForAndNothingIsSent) {
    struct Case {
        const char16_t* event;
        const char16_t* round;
        const char16_t* flight;  // null: All stays checked
        const char* message;
    } cases[] = {
        {u"", u"1", u"1", "\\Strings\\Alerts\\EnterEventNumber"},
        {u"12", u"", nullptr, "\\Strings\\Alerts\\EnterRoundNumber"},
        {u"", u"", u"", "\\Strings\\Alerts\\EnterEventNumber"},
        {u"12", u"1", u"", "\\Strings\\Alerts\\EnterFlightNumber"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared for each case, so the comparison below proves that one OK brings exactly one
        // message.
        messages.clear();
        CGetEventInfoDlg dlg;
        dlg.m_pDoc = &doc;
        EXPECT_EQ(RunAsUser(dlg,
                            [&](CDialog& d) {
                                KUi::Type(d, IDC_GET_EVENT_NUMBER, c.event);
                                KUi::Type(d, IDC_GET_ROUND_NUMBER, c.round);
                                // The All box has to be cleared first, because the flight edit is
                                // greyed while it is checked. With All checked no flight number is
                                // needed.
                                if (c.flight) {
                                    KUi::Click(d, IDC_GET_ALL);
                                    KUi::Type(d, IDC_GET_FLIGHT_NUMBER, c.flight);
                                }
                                EXPECT_TRUE(KUi::Click(d, IDOK));
                                EXPECT_TRUE(d.IsModalRunning());  // it stays open
                                EXPECT_TRUE(KUi::Click(d, IDCANCEL));
                            }),
                  IDCANCEL);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
    }
    EXPECT_TRUE(transfers.empty());
    // Checked after all the cases: not even a hello was sent, so the numbers are checked before
    // any connection is made.
    EXPECT_TRUE(server.Received().empty());
}

// With several lines selected, each is loaded by a transfer of its own in list order. When one is
// cancelled the following lines are not tried, while those already loaded stay.
TEST_F(RequestDialogs, SeveralLinesRunOneTransferEachAndACancelStopsTheRest) {
    // The schedule is put straight into the document, and the dialog lists it when it opens. This
    // keeps a schedule transfer out of the list of transfers compared below.
    doc.m_schedule.RemoveAll();
    for (auto [e, r, f, name] : {std::tuple{12, 1, 2, u"Pole Vault (Women)"}, std::tuple{14, 1, 1, u"Shot Put"},
                                 std::tuple{20, 2, 1, u"Discus"}}) {
        CEventInfo info;
        info.m_nEvent = e;
        info.m_nRound = r;
        info.m_nFlight = f;
        info.m_strName = name;
        doc.m_schedule.Add(info);
    }
    struct Case {
        const char* name;
        bool cancelSecond;
        std::vector<Transfer> expected;
    } cases[] = {
        {"all three",
         false,
         {{TransferAddEvent, 12, 1, 2, IDOK}, {TransferAddEvent, 14, 1, 1, IDOK}, {TransferAddEvent, 20, 2, 1, IDOK}}},
        {"second cancelled", true, {{TransferAddEvent, 12, 1, 2, IDOK}, {TransferAddEvent, 14, 1, 1, IDCANCEL}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are emptied between the cases: the tick function counts transfers to find the
        // second one, and events left from the first case would already be in the document.
        transfers.clear();
        doc.m_events.RemoveAll();
        onTransferTick = [&](CTransferDlg& t) {
            // The count is already 2 while the second transfer is running, so this picks that
            // transfer at the moment it waits for the answer to its hello.
            if (c.cancelSecond && transfers.size() == 2 && t.m_nState == StateHelloReply) {
                KUi::Click(t, IDCANCEL);  // and Yes
                return false;
            }
            return true;
        };
        CGetEventInfoDlg dlg;
        dlg.m_pDoc = &doc;
        EXPECT_EQ(RunAsUser(dlg,
                            [&](CDialog& d) {
                                ASSERT_EQ(d.GetCount(IDC_GET_SCHEDULE), 3);
                                EXPECT_TRUE(KUi::Select(d, IDC_GET_SCHEDULE, 0));
                                EXPECT_TRUE(KUi::Select(d, IDC_GET_SCHEDULE, 2, KMOD_SHIFT));
                                EXPECT_EQ(d.GetSelItems(IDC_GET_SCHEDULE), (std::vector<int>{0, 1, 2}));
                                EXPECT_EQ(d.IsDlgButtonChecked(IDC_GET_ALL), 0);  // one flight a line
                                EXPECT_TRUE(KUi::Click(d, IDOK));
                            }),
                  IDOK);
        // In the cancelled case the list ends with 14,1,1 as IDCANCEL, and 20,2,1 is missing
        // because it was never started. The dialog itself returned IDOK in both cases.
        EXPECT_EQ(transfers, c.expected);
    }
}

// The desktop's list can report a change of selection with no caret line
// (a Ctrl-click that clears the last selected line): nothing is read then.
TEST_F(RequestDialogs, ASelectionChangeWithoutACaretLineLeavesTheEditsAsTheyWere) {
    CGetEventInfoDlg dlg;
    dlg.m_pDoc = &doc;
    EXPECT_EQ(RunAsUser(dlg,
                        [&](CDialog& d) {
                            EXPECT_TRUE(KUi::Click(d, IDC_GET_LOAD_SCHEDULE));
                            ASSERT_EQ(d.GetCaretIndex(IDC_GET_SCHEDULE), -1);
                            // The notification is sent by hand, as no line has been clicked and
                            // the caret is still at -1. The handler must cope with that index
                            // instead of reading a line with it.
                            d.DispatchCommand(IDC_GET_SCHEDULE, LBN_SELCHANGE, KCommandSource::Control);
                            EXPECT_EQ(KUi::Text(d, IDC_GET_EVENT_NUMBER), u"");
                            EXPECT_EQ(d.IsDlgButtonChecked(IDC_GET_ALL), 1);
                            // A Ctrl-click on a line and again: the line's numbers stay.
                            EXPECT_TRUE(KUi::Select(d, IDC_GET_SCHEDULE, 1, KMOD_CTRL));
                            EXPECT_TRUE(KUi::Select(d, IDC_GET_SCHEDULE, 1, KMOD_CTRL));
                            EXPECT_TRUE(d.GetSelItems(IDC_GET_SCHEDULE).empty());
                            EXPECT_EQ(KUi::Text(d, IDC_GET_EVENT_NUMBER), u"14");
                            EXPECT_TRUE(KUi::Click(d, IDOK));  // the edits' flight, no line
                        }),
              IDOK);
    // The first transfer is the schedule. The second comes from the numbers left in the edits, for
    // one flight only, because choosing the line had cleared All.
    ASSERT_EQ(transfers.size(), 2u);
    EXPECT_EQ(transfers[1], (Transfer{TransferAddEvent, 14, 1, 1, IDOK}));
    // The first message is added to the output only when the check fails, so front is not called
    // on an empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST(ScheduleLines, NumbersAreReadFromTheLastParenthesis) {
    // A name may contain parentheses of its own, so only the last pair counts. A part that is not
    // a number gives 0 and the line still counts as read, while a line without parentheses is
    // refused.
    struct Case {
        const char16_t* line;
        bool ok;
        long event, round, flight;
    } cases[] = {
        {u"Pole Vault (Women)(12,1,2)", true, 12, 1, 2},
        {u"(A) (B)(7,2,3)", true, 7, 2, 3},
        {u"Shot Put(14,x,1)", true, 14, 0, 1},
        {u"No numbers", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        long e = 0, r = 0, f = 0;
        EXPECT_EQ(ReadScheduleLine(c.line, &e, &r, &f), c.ok) << ToUtf8(c.line);
        // After a refusal the three numbers are not looked at, so the zeros in that row are
        // fillers.
        if (!c.ok) continue;
        EXPECT_EQ(e, c.event);
        EXPECT_EQ(r, c.round);
        EXPECT_EQ(f, c.flight);
    }
}

TEST_F(RequestDialogs, TheResultsOfOneFlightAreAskedForWithTheNumbersOffered) {
    // A number of 0 or below leaves its edit empty, but only -1 counts as not given when the focus
    // is placed. The focus goes to the first number that is -1, otherwise to the flight: event 0
    // with round 3 goes to the flight although the event edit is empty.
    struct Case {
        int event, round;
        const char16_t* eventText;
        const char16_t* roundText;
        int focus;
    } cases[] = {
        {5, -1, u"5", u"", IDC_HEAT_ROUND_NUMBER},
        {0, 3, u"", u"3", IDC_HEAT_FLIGHT_NUMBER},
        {0, -1, u"", u"", IDC_HEAT_ROUND_NUMBER},
        {-1, -1, u"", u"", IDC_HEAT_EVENT_NUMBER},
    };
    for (const Case& c : cases) {
        CGetHeatResultsInfoDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEventNumber = c.event;
        dlg.m_nRoundNumber = c.round;
        RunAsUser(dlg, [&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), u"Enter a flight # for Results to Load");
            EXPECT_EQ(KUi::Text(d, IDC_HEAT_EVENT_NUMBER), c.eventText);
            EXPECT_EQ(KUi::Text(d, IDC_HEAT_ROUND_NUMBER), c.roundText);
            EXPECT_EQ(d.GetFocusId(), c.focus);
            KUi::Click(d, IDCANCEL);
        });
    }
    EXPECT_TRUE(transfers.empty());

    // The answer is filed under the same numbers that the dialog must send: a heading line for the
    // flight, then one athlete with the number 70.
    server.SetResults("5,1,2", u"LJ-5,5,1,2,Long Jump,Metric\r\n1,70,1,1,Ng,Al,West,6.90,+1.1\r\n");
    CGetHeatResultsInfoDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEventNumber = 5;
    EXPECT_EQ(RunAsUser(dlg,
                        [&](CDialog& d) {
                            // This OK is refused with a message and the dialog stays open, so the
                            // missing numbers can be typed and OK clicked again in the same run.
                            EXPECT_TRUE(KUi::Click(d, IDOK));  // the round is missing
                            EXPECT_TRUE(KUi::Type(d, IDC_HEAT_ROUND_NUMBER, u"1"));
                            EXPECT_TRUE(KUi::Type(d, IDC_HEAT_FLIGHT_NUMBER, u"2"));
                            EXPECT_TRUE(KUi::Click(d, IDOK));
                        }),
              IDOK);
    EXPECT_EQ(messages, std::vector<std::string>{"\\Strings\\Alerts\\EnterRoundNumber"});
    EXPECT_EQ(transfers, (std::vector<Transfer>{{TransferGetHeatResults, 5, 1, 2, IDOK}}));
    // Results are asked for with their own command, and the refused OK sent nothing: there is just
    // one request.
    EXPECT_EQ(Bodies(server, "RFQ"), std::vector<std::string>{"5,1,2"});
    ExpectFramesByteForByte(server);
    ASSERT_EQ(doc.m_events.GetSize(), 1);
    // The document held no event before, so the event, round, flight and athlete were all created
    // from the results.
    EXPECT_EQ(doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0].m_strID, u"70");
}

}  // namespace
