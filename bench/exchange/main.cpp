// The results-server exchange with a full flight: a start list of 255
// athletes and the results text of 255 athletes with six attempts each,
// framed, reassembled from the bytes and parsed into a meet, 10,000 times
// each in both character modes. Prints the time per message for each step
// and the ratio of framing plus parsing to a plain copy of the same bytes
// (the goal is a ratio of at most 20, and a start list parsed in well under
// a millisecond); and the time of a start list of some 80,000 flights.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "links/CommandProcessor.h"
#include "links/ConnectSocket.h"
#include "model/TarsionDoc.h"
#include "resources/Defaults.h"

namespace {

int Messages = 10000;  // the first argument may give another count
constexpr int Athletes = 255;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Fail(const char* what) {
    std::fprintf(stderr, "bench_exchange: %s\n", what);
    std::exit(1);
}

CString StartListText() {
    CString text = u"101,1,1,\"Long Jump, Men\",LJ1\r\n";
    for (int i = 0; i < Athletes; ++i)
        text += Format(u"\t%d,%d,Lef\u00e8vre-%d,S\u00e9bastien,\"\u00c6r\u00f8 IF, Club %d\"\r\n", 1000 + i, i + 1, i,
                       i % 17);
    return text;
}

// A flight of 255 athletes with six attempts each.
void FillResultsFlight(CTarsionDoc& doc) {
    const int e = doc.AddEvent(101, 1, 1);
    CTSRound& round = doc.m_events[e].m_rounds[0];
    doc.m_events[e].m_strName = u"Long Jump, Men";
    round.m_nType = EventTypeLongJump;
    CTSFlight& flight = round.m_flights[0];
    flight.m_horizontal.m_nFinalAttempts = 6;
    for (int i = 0; i < Athletes; ++i) {
        CAthlete& a = flight.m_athletes[flight.AddAthlete()];
        a.m_strID = Format(u"%d", 1000 + i);
        a.m_nOrder = i + 1;
        a.m_strLastName = Format(u"Lef\u00e8vre-%d", i);
        a.m_strFirstName = u"S\u00e9bastien";
        a.m_strAffiliation = Format(u"\u00c6r\u00f8 IF, Club %d", i % 17);
        a.m_nStatus = StatusCheckedIn;
        for (int k = 0; k < 6; ++k) {
            CMark m;
            m.m_dMark = (k == 2) ? MarkFoul : 6.0 + ((i * 7 + k * 13) % 200) / 100.0;
            m.m_dWind = (k == 2) ? WindNone : ((i + k) % 40 - 20) / 10.0;
            a.m_marks.Add(m);
        }
    }
}

struct Timing {
    double frame = 0, reassemble = 0, parse = 0, copy = 0;
    size_t bytes = 0;
};

void Report(const char* what, int mode, const Timing& t) {
    const double frame = t.frame / Messages * 1e6, reassemble = t.reassemble / Messages * 1e6;
    const double parse = t.parse / Messages * 1e6 - reassemble, copy = t.copy / Messages * 1e6;
    std::printf("%-22s mode %d  %6zu bytes: frame %7.2f us, reassemble %7.2f us, parse %8.2f us; copy %6.3f us;"
                " ratio %7.1f (frames alone %5.1f)\n",
                what, mode, t.bytes, frame, reassemble, parse, copy, (frame + reassemble + parse) / copy,
                (frame + reassemble) / copy);
}

// The bytes reassembled into messages and checked, without a processor.
double Reassemble(const std::string& wire) {
    CConnectSocket socket(nullptr);
    const double t0 = Now();
    for (int i = 0; i < Messages; ++i) socket.AddReceivedBytes(wire.data(), wire.size());
    const double t = Now() - t0;
    if (socket.GetMessageCount() != Messages || socket.GetBadFrameCount() != 0) Fail("frames were lost");
    return t;
}

double PlainCopy(const std::string& wire) {
    std::vector<char> target(wire.size());
    volatile char sink = 0;
    const double t0 = Now();
    for (int i = 0; i < Messages; ++i) {
        std::memcpy(target.data(), wire.data(), wire.size());
        sink = sink + target[static_cast<size_t>(i) % target.size()];
    }
    return Now() - t0;
}

// The reply as the server sends it, framed in the character mode.
std::string ServerFrame(const char16_t* command, CString body, bool shift, int mode) {
    if (shift) ShiftExchangeText(body);
    return EncodeExchangeText(BuildExchangeMessage(command, body, true, true, mode), mode);
}

// Parsing: the bytes reassembled into a message, dispatched and read into
// an empty meet, which must then hold the one flight whole (else failure
// says so); and, for scale, the reassembly alone and a plain copy.
void TimeReceiving(const std::string& wire, const char* failure, Timing& t) {
    CTarsionDoc doc;
    CConnectSocket socket(&doc);
    CCommandProcessor processor;
    processor.m_pDoc = &doc;
    socket.SetCommandProcessor(&processor);
    const double t0 = Now();
    for (int i = 0; i < Messages; ++i) {
        doc.m_events.RemoveAll();
        socket.AddReceivedBytes(wire.data(), wire.size());
    }
    t.parse = Now() - t0;
    if (doc.m_events.GetSize() != 1 || doc.m_events[0].m_rounds[0].m_flights[0].m_athletes.GetSize() != Athletes)
        Fail(failure);
    t.reassemble = Reassemble(wire);
    t.copy = PlainCopy(wire);
}

Timing StartListRun(int mode) {
    Timing t;
    const CString text = StartListText();
    std::string wire;
    // Framing: the server's side of building the bytes.
    double t0 = Now();
    for (int i = 0; i < Messages; ++i) wire = ServerFrame(u"SRP", text, mode == 0, mode);
    t.frame = Now() - t0;
    t.bytes = wire.size();
    TimeReceiving(wire, "the start list did not arrive whole", t);
    return t;
}

Timing ResultsRun(int mode, Timing* writing) {
    CTarsionDoc source;
    FillResultsFlight(source);
    CString command, body;
    std::string sent;
    // Writing: the text of the flight (its standings included), shifted and
    // framed with a checksum as it is sent.
    double t0 = Now();
    for (int i = 0; i < Messages; ++i) {
        if (!source.BuildResultsMessage(0, 0, 0, command, body, nullptr)) Fail("no results text");
        CString wire = body;
        if (mode == 0) ShiftExchangeText(wire);
        sent = EncodeExchangeText(BuildExchangeMessage(command, wire, false, true, mode), mode);
    }
    writing->frame = Now() - t0;
    writing->bytes = sent.size();
    writing->copy = PlainCopy(sent);

    // Reading: the same text as the server sends it back, with its header field.
    Timing t;
    CString received = u"LJ-M-1-0001," + body;
    for (size_t i = 0; i < received.size(); ++i)
        if (received[i] == u'\r') received.insert(++i, 1, u'\n');
    std::string wire;
    t0 = Now();
    for (int i = 0; i < Messages; ++i) wire = ServerFrame(u"RRP", received, false, mode);
    t.frame = Now() - t0;
    t.bytes = wire.size();
    TimeReceiving(wire, "the results did not arrive whole", t);
    return t;
}

// A start list of 20 events of 16 rounds of 256 flights, each flight
// sorting in front of those read before it, into a meet that holds stored
// references (a combined final and the order list on screen).
void ManyFlightsRun() {
    CTarsionDoc doc;
    const int e = doc.AddEvent(1, 16, 256);
    CTSRound& round = doc.m_events[e].m_rounds[0];
    round.m_flights[0].AddAthlete();
    round.AddFlight(FlightCombinedFinal);
    round.m_flights[1].m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));
    doc.m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));
    CString text;
    int flights = 0;
    for (int event = 1; event <= 20; ++event)
        for (int r = 16; r >= 1; --r)
            for (int f = 256; f >= 1; --f) {
                if (event == 1 && r == 16 && (f == 256 || f == 1)) continue;
                text += Format(u"%d,%d,%d,LJ\n", event, r, f);
                ++flights;
            }
    const int walks = doc.GetRefWalkCount();
    const double t0 = Now();
    doc.ParseStartList(text, 0, nullptr, nullptr);
    const double t = Now() - t0;
    std::printf("start list of %d flights in front of others: %.1f ms\n", flights, t * 1e3);
    std::printf("walks of the stored references for it: %d\n", doc.GetRefWalkCount() - walks);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::atoi(argv[1]) > 0) Messages = std::atoi(argv[1]);
    theRegistry = CreateDefaultRegistry();
    StartListRun(0);  // warms the allocator up; not reported
    for (int mode = 0; mode <= 1; ++mode) {
        theRegistry->SetInt(u"\\Database\\CharMode", mode);
        Report("start list received", mode, StartListRun(mode));
        Timing writing;
        const Timing reading = ResultsRun(mode, &writing);
        std::printf("%-22s mode %d  %6zu bytes: build (standings included) and frame %8.2f us; copy %6.3f us;"
                    " ratio %7.1f\n",
                    "results text sent", mode, writing.bytes, writing.frame / Messages * 1e6,
                    writing.copy / Messages * 1e6, writing.frame / writing.copy);
        Report("results text received", mode, reading);
    }
    ManyFlightsRun();
    delete theRegistry;
    theRegistry = nullptr;
    return 0;
}
