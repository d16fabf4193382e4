// The transfer window loading an event with all its flights (four flights
// of 255 athletes) from the test server on the loopback, its timer firing
// at the window's own period as its modal loop would fire it. Prints the
// ticks the run took against the least its states need (one tick a state:
// connect, the wait for the connection when it is not made at once, the
// hello and its reply, a request and its reply for each flight and for the
// flight after the last, and the report), and the longest time one tick
// worked. The goal: no tick more than the states need, and no tick longer
// than 10 ms.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "links/TransferDlg.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/Defaults.h"
#include "resources/TransferIds.h"
#include "tests/links/TestServer.h"

namespace {

constexpr int Flights = 4;
constexpr int Athletes = 255;

void Fail(const char* what) {
    std::fprintf(stderr, "bench_transfer: %s\n", what);
    std::exit(1);
}

CString StartList(int flight) {
    CString text = Format(u"101,1,%d,\"Long Jump, Men\",LJ1\r\n", flight);
    for (int i = 0; i < Athletes; ++i)
        text += Format(u"\t%d,%d,Lef\u00e8vre-%d,S\u00e9bastien,\"\u00c6r\u00f8 IF, Club %d\"\r\n", flight * 1000 + i,
                       i + 1, i, i % 17);
    return text;
}

}  // namespace

int main() {
    // The data file the run saves goes to a folder of its own.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tarsion-bench-transfer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("TARSION_DATA_DIR", home.c_str(), 1);
    ::setenv("TARSION_DOCUMENTS_DIR", home.c_str(), 1);

    theRegistry = CreateDefaultRegistry();
    SetTextLookup([](const CString& key) { return theRegistry->GetText(key); });
    testserver::Server server(0);
    for (int f = 1; f <= Flights; ++f) server.SetStartList(ToUtf8(Format(u"101,1,%d", f)), StartList(f));
    if (!server.Start()) Fail("the test server did not start");
    theRegistry->SetText(u"\\Database\\Communication\\Network\\IPAddress", u"127.0.0.1");
    theRegistry->SetInt(u"\\Database\\Communication\\Network\\Port", server.Port());

    CTarsionDoc doc;
    CTransferDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nOperation = TransferAddEventAllFlights;
    dlg.SetRequest(101, 1, 1, 0);
    bool waitedForConnection = false;
    int64_t runMs = 0;
    KModal::Push([&](CDialog&) {
        using clock = std::chrono::steady_clock;
        const auto started = clock::now();
        auto next = started;
        while (dlg.IsModalRunning()) {
            next += std::chrono::milliseconds(dlg.GetTimerPeriod(IDT_TRANSFER));
            std::this_thread::sleep_until(next);
            if (dlg.m_nState == StateWaitConnection) waitedForConnection = true;
            if (!KUi::Timer(dlg, IDT_TRANSFER)) break;
            if (clock::now() - started > std::chrono::seconds(60)) Fail("the run did not end within a minute");
        }
        runMs = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - started).count();
    });
    if (dlg.DoModal() != IDOK) Fail("the run did not end with its report");
    int loaded = 0;
    for (const CTSEvent& e : doc.m_events)
        for (const CTSRound& r : e.m_rounds)
            for (const CTSFlight& f : r.m_flights) loaded += f.m_athletes.GetSize();
    if (loaded != Flights * Athletes) Fail("not every athlete arrived");

    const int least = 1 + (waitedForConnection ? 1 : 0) + 2 + 2 * (Flights + 1) + 1;
    std::printf("transfer_ticks: %d ticks\n", dlg.m_nTicks);
    std::printf("transfer_least_ticks: %d ticks\n", least);
    std::printf("transfer_extra_ticks: %d ticks\n", dlg.m_nTicks - least);
    std::printf("transfer_longest_tick: %.3f ms\n", static_cast<double>(dlg.m_nLongestStepUs) / 1000.0);
    std::printf("transfer_period: %d ms\n", dlg.m_nTimerInterval);
    std::printf("transfer_run: %lld ms\n", static_cast<long long>(runMs));
    server.Stop();
    std::filesystem::remove_all(home);
    return 0;
}
