/*
 * Runs one exchange with the data server while a modal progress dialog is open; laser and wind
 * readings share the window but have their own steps. For a server run each timer tick handles one
 * state of RunState: connect, hello, request or send, reply, report. Text goes out through the
 * command processor or the socket, and the reply states read the processor's status and the last
 * reply text held by the document. The first error and the success mark stay in the dialog until
 * the report state shows the message, saves and closes. The processor has to be unlinked before
 * the socket it uses is deleted.
 */
#include "links/TransferDlg.h"

#include <cerrno>
#include <chrono>
#include <iterator>

#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/StoreAccess.h"
#include "links/CommandProcessor.h"
#include "links/ConnectSocket.h"
#include "links/Plugins.h"
#include "model/AppServices.h"
#include "platform/Texts.h"
#include "resources/Pictures.h"
#include "resources/TransferIds.h"

namespace {

// The connect limit and the pause between flights are measured with this, so both follow the
// program's clock and not the one used for step timing.
int64_t MonotonicMs() { return KClock::Milliseconds(); }

// The work of one step is measured on the machine's own clock, which runs
// also while tests hold the program's clock.
int64_t WorkClockUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

CString Text(const char16_t* key, const char16_t* fallback) { return LoadText(key, fallback); }

int ShowText(const char16_t* key, const char16_t* fallback, unsigned type) {
    return AppMessageBox(Text(key, fallback), type, key);
}

struct SocketErrorText {
    // Codes are in Winsock numbering, the same numbering that m_nSocketError is looked up with; a
    // raw errno value would miss the table.
    int code;
    const char16_t* text;
};

// The fixed texts of the socket errors a connection can end with.
constexpr SocketErrorText SocketErrorTexts[] = {
    {10093, u"A successful AfxSocketInit must occur before using this API."},
    {10050, u"The Windows Sockets implementation detected that the network subsystem failed."},
    {10048, u"The specified address is already in use."},
    {10036, u"A blocking Windows Sockets call is in progress."},
    {10049, u"The specified address is not available from the local machine."},
    {10047, u"Addresses in the specified family cannot be used with this socket."},
    {10061, u"The attempt to connect was rejected."},
    {10039, u"A destination address is required."},
    {10014, u"The nSockAddrLen argument is incorrect."},
    {10022, u"Invalid host address."},
    {10056, u"The socket is already connected."},
    {10024, u"No more file descriptors are available."},
    {10051, u"The network cannot be reached from this host at this time."},
    {10055, u"No buffer space is available. The socket cannot be connected."},
    {10038, u"The descriptor is not a socket."},
    {10060, u"Attempt to connect timed out without establishing a connection."},
    {10035, u"The socket is marked as nonblocking and the connection cannot be completed immediately."},
};

constexpr const char16_t* DeviceNotAvailableText = u"The transfer window cannot run this operation.";

// False for the combined final and for a number that shares a bit with FlightJumpOffBase.
// NextFlightOrEnd uses it so that a send-all passes over such flights.
bool IsOrdinaryFlightNumber(int number) { return number != FlightCombinedFinal && (number & FlightJumpOffBase) == 0; }

}  // namespace

// A linear search of the fixed table, then a general text with the number for a code it lacks. For
// example 10061 gives "The attempt to connect was rejected.", while 10054 has no entry and is
// appended to the "Cannot connect to server" text.
CString TransferSocketErrorText(int code) {
    for (const SocketErrorText& e : SocketErrorTexts)
        if (e.code == code) return e.text;
    return Format(u"%s %ld", Text(u"\\Strings\\Alerts\\ConnectFailed", u"Cannot connect to server.  Error = "),
                  static_cast<long>(code));
}

// These are the operations that RunState carries out. OnInitDialog asks only after the laser and
// wind tests, and closes the window for an operation that none of the three accepts, so a new
// server operation has to be listed here as well.
bool IsDatabaseOperation(int operation) {
    switch (operation) {
        case TransferAddEvent:
        case TransferAddEventAllFlights:
        case TransferLoadSchedule:
        case TransferSendFlight:
        case TransferSendAllFlights:
        case TransferGetHeatResults:
        case TransferLoadResults:
            return true;
        default:
            return false;
    }
}

CTransferDlg::CTransferDlg(CDialog* parent) : CDialog(IDD_TRANSFER, parent) {}

// Cleans up only what still points back at this dialog, so a socket or processor already taken
// over by another run is left alone.
CTransferDlg::~CTransferDlg() {
    // A run that never reached its end still lets go of its link.
    if (m_pDoc && m_pDoc->m_pSocket && m_pDoc->m_pSocket->m_pTransferDlg == this) {
        // When StopTransfer has already deleted the socket, the document's pointer is null and the
        // ReleaseSocket call below returns at once.
        m_bReleasePending = false;
        StopTransfer();
        ReleaseSocket();
    }
    if (theCommandProcessor && theCommandProcessor->m_pTransferDlg == this) theCommandProcessor->Unlink();
}

// Fills the numbers that RequestBody writes into a request. A schedule load sets the three numbers
// back to zero after the hello and then moves them on itself, so values given here do not steer
// it.
void CTransferDlg::SetRequest(int eventNumber, int roundNumber, int flightNumber, int64_t time) {
    m_Request.m_nEvent = eventNumber;
    m_Request.m_nRound = roundNumber;
    m_Request.m_nFlight = flightNumber;
    m_Request.m_time = CTime(time);
}

// Chooses the kind of run in a fixed order: laser, wind, then server. Only a server run goes on to
// the code that sets the first state, makes the socket and starts the timer.
bool CTransferDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    SetProgressRange(IDC_TRANSFER_PROGRESS, 0, 100);
    SetProgressStep(IDC_TRANSFER_PROGRESS, 10);
    SetDlgItemText(IDC_TRANSFER_PERCENT, u"0%");
    m_bCancelled = false;

    if (IsLaserOperation(m_nOperation)) {
        InitLaserReading();
        return true;
    }
    if (IsWindRun(m_nOperation, m_bWindAfterMark)) {
        InitWindReading();
        return true;
    }
    if (!IsDatabaseOperation(m_nOperation)) {
        // An operation the window does not know does nothing.
        ShowDlgItem(IDC_TRANSFER_START, false);
        // This way out bypasses Report, so no message box opens here; the error stays in m_nError
        // and GetErrorText has a text for it.
        m_nError = TransferErrorDeviceNotAvailable;
        EndDialog(IDCANCEL);
        return true;
    }

    m_nTimerInterval = StoreInt(u"\\Database\\TransferTimer", 50);
    // A stored interval of zero or less would give no usable timer, so it falls back to the same
    // 50 that stands in for a missing setting.
    if (m_nTimerInterval <= 0) m_nTimerInterval = 50;
    switch (m_nOperation) {
        case TransferSendFlight:
        case TransferSendAllFlights:
            SetWindowText(Text(u"\\Strings\\Dialogs\\Transfer\\SendResults", u"Send Results"));
            break;
        case TransferLoadSchedule:
            SetWindowText(Text(u"\\Strings\\Dialogs\\Transfer\\LoadSchedule", u"Load Schedule"));
            ShowDlgItem(IDC_TRANSFER_PROGRESS, false);
            ShowDlgItem(IDC_TRANSFER_PERCENT, false);
            break;
        case TransferAddEvent:
        case TransferAddEventAllFlights:
            SetWindowText(Text(u"\\Strings\\Dialogs\\Transfer\\AddEvent", u"Load Event"));
            break;
        default:
            SetWindowText(Text(u"\\Strings\\Dialogs\\Transfer\\GetResults", u"Get Results"));
            break;
    }
    ShowDlgItem(IDC_TRANSFER_START, false);
    m_nState = StateConnect;
    if (m_nOperation == TransferSendFlight || m_nOperation == TransferSendAllFlights) {
        // The round whose flights are sent; a target the meet does not hold
        // sends nothing.
        m_pRound = nullptr;
        // Both indexes are checked before use. If either is out of range m_pRound stays null,
        // which makes SendResultsMessage return false and NextFlightOrEnd end the run. The pointer
        // goes into the document's own list, so that round must stay in place during the run.
        if (m_pDoc && m_nEvent >= 0 && m_nEvent < m_pDoc->m_events.GetSize()) {
            CTSEvent& ev = m_pDoc->m_events[m_nEvent];
            if (m_nRound >= 0 && m_nRound < ev.m_rounds.GetSize()) m_pRound = &ev.m_rounds[m_nRound];
        }
    }
    if (m_pDoc && StoreInt(u"\\Database\\Communication\\ConnectionType", -1) == -1) {
        // The document owns the socket, and one left from an earlier run is deleted before its
        // pointer is overwritten. Setting m_pTransferDlg below is what lets the destructor
        // recognise the socket as belonging to this run.
        delete m_pDoc->m_pSocket;
        m_pDoc->m_pSocket = new CConnectSocket(m_pDoc);
        m_pDoc->m_pSocket->m_pTransferDlg = this;
    }
    m_bReporting = false;
    // Started last, because a tick reads the state, the round and the socket prepared above.
    StartTimer();
    return true;
}

// The id is kept because StopTransfer and OnCancel need it to kill the timer. The interval must
// have been set before the call.
void CTransferDlg::StartTimer() { m_nTimerId = SetTimer(IDT_TRANSFER, m_nTimerInterval); }

void CTransferDlg::OnTimer(int timerId) {
    if (timerId != IDT_TRANSFER) return;
    // After a confirmed Cancel, while the report's message is open, or while
    // a step runs (a message box opened inside it runs the event loop), a
    // tick does nothing.
    if (m_bCancelled || m_bReporting || m_bStepping || !IsModalRunning()) return;
    if (IsLaserOperation(m_nOperation))
        Step(&CTransferDlg::StepLaserReading);
    else if (IsWindRun(m_nOperation, m_bWindAfterMark))
        Step(&CTransferDlg::StepWindReading);
    else
        StepDatabaseTransfer();
}

bool CTransferDlg::OnCommand(int id, int code, KCommandSource source) {
    if (id == IDC_TRANSFER_START) {
        OnStart();
        return true;
    }
    return CDialog::OnCommand(id, code, source);
}

// Does the work of one tick of a server run: refreshes the bar, fetches the processor, runs one
// state, then deletes a socket whose release had to wait. The longest time a step took is kept in
// m_nLongestStepUs.
void CTransferDlg::StepDatabaseTransfer() {
    const int64_t started = WorkClockUs();
    ++m_nTicks;
    SetProgressPos(IDC_TRANSFER_PROGRESS, m_nProgress);
    // Fetched and given the document again on every step, before RunState, because the states use
    // m_pProcessor without a null check.
    m_pProcessor = GetCommandProcessor();
    m_pProcessor->m_pDoc = m_pDoc;
    // The steps never overlap: the timer goes on running (a timer is not
    // stopped from inside its own tick), and ticks that come while this
    // step runs are left out.
    struct Stepping {
        // The destructor clears the flag however the block is left, also by an exception; a flag
        // left set would make OnTimer drop every later tick.
        bool& flag;
        explicit Stepping(bool& f) : flag(f) { flag = true; }
        ~Stepping() { flag = false; }
    };
    {
        const Stepping stepping(m_bStepping);
        RunState();
    }
    // StopTransfer postpones the deletion when it is called from within a socket notification. By
    // now the step has returned, and the socket is deleted only if no notification is still on the
    // stack.
    if (m_bReleasePending && m_pDoc && m_pDoc->m_pSocket && !m_pDoc->m_pSocket->IsInNotification()) ReleaseSocket();
    const int64_t spent = WorkClockUs() - started;
    if (spent > m_nLongestStepUs) m_nLongestStepUs = spent;
}

// Ties processor, socket and dialog together in both directions. A connection that does not
// complete at once is linked twice, after Connect and again when it is up. Both parse flags start
// off, so each request has to switch on the kind of reply it expects.
void CTransferDlg::LinkProcessor() {
    CConnectSocket* socket = m_pDoc ? m_pDoc->m_pSocket : nullptr;
    m_pProcessor->SetSocket(socket);
    if (socket) socket->SetCommandProcessor(m_pProcessor);
    m_pProcessor->m_pTransferDlg = this;
    Await(false, false);
}

// Sets both flags together, so asking for one kind of text also switches the other off. It has to
// be called before the request goes out, or the reply could arrive while the flags still describe
// the previous one.
void CTransferDlg::Await(bool startLists, bool results) {
    m_pProcessor->m_bParseStartLists = startLists;
    m_pProcessor->m_bParseResults = results;
}

// Keeps the first error: a later failure in the same run changes the state but not the message.
// The report itself follows on a later tick, since RunState handles one state per call.
void CTransferDlg::Fail(int error) {
    if (m_nError == TransferErrorNone) m_nError = error;
    m_nState = StateReport;
}

// Turns a socket error into the error of the run. The number is stored only if none is held yet,
// and an error of 0 is treated as ECONNRESET so that the message always has a code to show.
void CTransferDlg::FailLink(int posixError) {
    if (posixError == EMSGSIZE) {
        // A reply that grew past every bound without an end.
        Fail(TransferErrorBadCommand);
        return;
    }
    // A link the peer closed carries no error of its own.
    if (m_nSocketError == 0) m_nSocketError = SocketErrorNumber(posixError != 0 ? posixError : ECONNRESET);
    Fail(TransferErrorSocket);
}

// Success can only be raised here, never taken back. If flight 1 of an all-flights load was stored
// and a later one is declined, EndRun(false) leaves m_bSuccess true and the views are still
// updated.
void CTransferDlg::EndRun(bool success) {
    if (success) m_bSuccess = true;
    m_nState = StateReport;
}

// Returns false when the run was cancelled or the link was lost, and true otherwise, even if
// nothing has arrived yet. A reply is looked for before the failure test, so an answer the server
// sent just before closing the link is still used.
bool CTransferDlg::PollLink() {
    CConnectSocket* socket = m_pDoc ? m_pDoc->m_pSocket : nullptr;
    if (socket) socket->Poll();
    // A Cancel may be confirmed while Poll runs, and StopTransfer may then have released the
    // socket, so the local pointer must not be used after this point.
    if (m_bCancelled) return false;
    if (m_pDoc && !m_pDoc->m_strLastReply.empty()) return true;
    // No reply yet: a lost link ends the wait.
    if (socket && socket->HasFailed()) {
        FailLink(socket->GetLastError());
        return false;
    }
    return true;
}

// Returns the last reply if it is one of the expected kinds. An empty result means nothing has
// come yet, the run was cancelled, or Fail was already called; callers just return in all three
// cases. The reply is not cleared here, so a state that has to wait finds it again on the next
// tick. The document must not be null.
CString CTransferDlg::TakeReply(std::initializer_list<std::u16string_view> kinds) {
    if (!PollLink()) return CString();
    const CString reply = m_pDoc->m_strLastReply;
    if (reply.empty()) return reply;
    for (std::u16string_view kind : kinds)
        if (reply == kind) return reply;
    Fail(TransferErrorBadCommand);
    return CString();
}

// Event 12, round 1, flight 3 gives "12,1,3", and "12,1,3,+" with the plus. The plus form is used
// for the schedule and for loading all results.
CString CTransferDlg::RequestBody(bool withPlus) const {
    CString body = Format(u"%d,%d,%d", m_Request.m_nEvent, m_Request.m_nRound, m_Request.m_nFlight);
    if (withPlus) body += u",+";
    return body;
}

// Moves to the reply state only if the command was sent. Otherwise the run fails with the socket's
// error, or ENOTCONN when there is no socket.
void CTransferDlg::SendRequest(const char16_t* command, const CString& body, int nextState) {
    if (!m_pProcessor->SendCommand(command, body, true, false)) {
        CConnectSocket* socket = m_pDoc ? m_pDoc->m_pSocket : nullptr;
        FailLink(socket ? socket->GetLastError() : ENOTCONN);
        return;
    }
    m_nState = nextState;
}

// Handles the current state once and returns, so a new state set here takes effect on the next
// tick and the window stays responsive in between. Waiting is done by returning with the state
// unchanged.
void CTransferDlg::RunState() {
    if (!m_pDoc) {
        // Going straight to the report lets all the other states use m_pDoc without testing it.
        m_nState = StateReport;
    }
    CConnectSocket* socket = m_pDoc ? m_pDoc->m_pSocket : nullptr;
    const int charMode = GetExchangeCharMode();
    switch (m_nState) {
        case StateConnect: {
            const CString address = StoreText(u"\\Database\\Communication\\Network\\IPAddress");
            const int port = StoreInt(u"\\Database\\Communication\\Network\\Port", 1950);
            SetStatusText(Format(u"%s %s:%ld", Text(u"\\Strings\\Info\\Connecting", u"Connecting..."), address,
                                 static_cast<long>(port)));
            if (StoreInt(u"\\Database\\Communication\\ConnectionType", -1) != -1) return;  // no other link is made
            if (!socket || !socket->Create()) {
                Fail(TransferErrorCreateSocket);
                return;
            }
            // A reply kept from an earlier run is no reply to this one.
            m_pDoc->m_strLastReply.clear();
            // Taken before Connect, so the limit checked in StateWaitConnection counts from the
            // start of the attempt.
            m_tStart = MonotonicMs();
            const bool connected = socket->Connect(address, port);
            LinkProcessor();
            if (connected)
                m_nState = StateHello;
            else if (socket->GetLastError() == EINPROGRESS)
                m_nState = StateWaitConnection;
            else
                FailLink(socket->GetLastError());
            return;
        }
        case StateWaitConnection: {
            if (!socket) {
                // A run without a socket can never connect, so it ends with the same code as a
                // connection that took too long.
                m_nSocketError = TransferConnectTimedOut;
                Fail(TransferErrorSocket);
                return;
            }
            socket->Poll();
            if (socket->m_bConnected) {
                LinkProcessor();
                m_nState = StateHello;
                return;
            }
            if (socket->HasFailed()) {
                FailLink(socket->GetLastError());
                return;
            }
            m_tNow = MonotonicMs();
            if (m_tNow - m_tStart > TransferConnectSeconds * 1000) {
                // The socket has reported no error at this point, so the code is set directly
                // instead of through FailLink, which would turn an error of 0 into a closed link.
                m_nSocketError = TransferConnectTimedOut;
                Fail(TransferErrorSocket);
            }
            return;
        }
        case StateHello: {
            // Set back before each exchange, because the reply states read m_nStatus and would
            // otherwise act on the outcome of the previous text.
            m_pProcessor->m_nStatus = ReplyOk;
            if (socket) {
                const CString hello = BuildExchangeHello();
                // The length is given in bytes, two for each UTF-16 unit: a hello of 10 characters
                // is sent as 20 bytes.
                if (socket->SendText(hello, static_cast<int>(hello.size()) * 2, 0, false) < 0) {
                    FailLink(socket->GetLastError());
                    return;
                }
            }
            m_nState = StateHelloReply;
            return;
        }
        case StateHelloReply: {
            // "HMM" lets the run go on and "TCC" means the server takes no more clients; anything
            // else makes TakeReply fail the run.
            const CString reply = TakeReply({u"HMM", u"TCC"});
            if (reply.empty()) return;
            if (reply == u"TCC") {
                Fail(TransferErrorTooManyConnects);
                return;
            }
            m_pDoc->m_strLastReply.clear();
            // Kept for CheckServerVersion, which looks for the server's version in this text.
            m_strServerText = m_pDoc->m_strServerText;
            switch (m_nOperation) {
                case TransferLoadSchedule:
                    // A schedule load starts from 0,0,0 and then asks again with the last entry it
                    // received.
                    m_Request.m_nEvent = m_Request.m_nRound = m_Request.m_nFlight = 0;
                    m_nState = StateStartListRequest;
                    break;
                case TransferSendFlight:
                case TransferSendAllFlights:
                    m_nState = StateSendResults;
                    break;
                case TransferGetHeatResults:
                case TransferLoadResults:
                    m_nState = StateResultsRequest;
                    break;
                // The two add-event operations come here and ask for the start list of the event,
                // round and flight in the request.
                default:
                    m_nState = StateStartListRequest;
                    break;
            }
            return;
        }
        case StateStartListRequest: {
            m_pProcessor->m_nStatus = ReplyOk;
            const bool schedule = m_nOperation == TransferLoadSchedule;
            SetStatusText(schedule ? Text(u"\\Strings\\Info\\LoadSchedule", u"Loading Schedule...")
                                   : Text(u"\\Strings\\Info\\LoadStartList", u"Loading Start List..."));
            m_pDoc->m_bScheduleMode = schedule ? 1 : 0;
            CString body = RequestBody(schedule);
            if (!IsWideCharMode(charMode)) ShiftExchangeText(body);
            // The reply state compares against this count to see whether the reply added any
            // entry.
            m_nScheduleBefore = m_pDoc->m_schedule.GetSize();
            Await(true, false);
            SendRequest(u"SRQ", body, StateStartListReply);
            return;
        }
        case StateStartListReply: {
            if (TakeReply({u"SRP"}).empty()) return;
            const int status = m_pProcessor->m_nStatus;
            // Returns without clearing the reply, so the next tick comes back here and looks at
            // the status again.
            if (status == ReplyBusy) return;  // a question is still open
            m_pDoc->m_strLastReply.clear();
            // Not always an error. An all-flights load finds its end this way: started at flight
            // 1, it stores 1 and 2, gets no flight 3 and ends as a success. A schedule load ends
            // well if the list holds any entry.
            if (status == ReplyNotFound) {
                if (m_nOperation == TransferAddEventAllFlights) {
                    if (m_Request.m_nFlight > 1)
                        EndRun(true);
                    else
                        Fail(TransferErrorEventNotFound);
                } else if (m_nOperation == TransferLoadSchedule) {
                    EndRun(m_pDoc->m_schedule.GetSize() > 0);
                } else {
                    Fail(TransferErrorEventNotFound);
                }
                return;
            }
            if (status == ReplyDeclined) {
                EndRun(false);
                return;
            }
            if (status != ReplyOk) {
                // The parser has already told the user the reason, and Report shows no message for
                // this error.
                Fail(TransferErrorRefused);
                return;
            }
            if (m_nOperation == TransferAddEventAllFlights) {
                // Marked after each stored flight, so the views are updated at the end even if a
                // later flight fails.
                m_bSuccess = true;
                ++m_Request.m_nFlight;
                m_nState = StateStartListRequest;
            } else if (m_nOperation == TransferLoadSchedule) {
                // The schedule comes in parts. With 40 entries before and 50 after, the last of
                // the 50 becomes the next request. If the server answers with that same entry, the
                // count is 51, the repeat is removed and the run ends with 50.
                const int count = m_pDoc->m_schedule.GetSize();
                if (count <= m_nScheduleBefore) {
                    // The reply held no entry: nothing more to ask for.
                    EndRun(count > 0);
                    return;
                }
                const CEventInfo& last = m_pDoc->m_schedule[count - 1];
                if (last.m_nEvent == m_Request.m_nEvent && last.m_nRound == m_Request.m_nRound &&
                    last.m_nFlight == m_Request.m_nFlight) {
                    // The server named the entry asked after again: the
                    // schedule is complete (the repeat is not kept).
                    m_pDoc->m_schedule.RemoveAt(count - 1);
                    EndRun(count - 1 > 0);
                    return;
                }
                // An upper bound on the loop: a server that goes on naming new entries would
                // otherwise keep the run going without end. What was loaded counts as a success.
                if (count >= MaxScheduleEntries) {
                    EndRun(true);
                    return;
                }
                m_Request.m_nEvent = last.m_nEvent;
                m_Request.m_nRound = last.m_nRound;
                m_Request.m_nFlight = last.m_nFlight;
                m_nState = StateStartListRequest;
            } else {
                EndRun(true);
            }
            return;
        }
        case StateSendResults: {
            m_pProcessor->m_nStatus = ReplyOk;
            Await(false, false);
            // Cleared before sending, so that StateResultsSent cannot take an old reply for the
            // answer to this flight.
            m_pDoc->m_strLastReply.clear();
            SetStatusText(Text(u"\\Strings\\Info\\SendResults", u"Sending Results..."));
            // False has two meanings, a send that failed or a flight with nothing to send. The
            // state of the socket tells them apart below.
            if (SendResultsMessage(m_pProcessor)) {
                m_nState = StateResultsSent;
                return;
            }
            if (socket && socket->HasFailed()) {
                FailLink(socket->GetLastError());
                return;
            }
            // Nothing went out for this flight; a send-all goes on with the
            // next one.
            if (m_nOperation == TransferSendAllFlights)
                NextFlightOrEnd();
            else
                EndRun(false);
            return;
        }
        case StateResultsRequest: {
            m_pProcessor->m_nStatus = ReplyOk;
            SetStatusText(Text(u"\\Strings\\Info\\GetResults", u"Getting Results..."));
            m_pDoc->m_bScheduleMode = 0;
            // Can be checked only now, since the version comes with the hello reply.
            // CheckServerVersion shows its own message, so the run ends without setting an error.
            if (m_nOperation == TransferLoadResults && !CheckServerVersion()) {
                EndRun(false);
                return;
            }
            Await(false, true);
            SendRequest(u"RFQ", RequestBody(m_nOperation == TransferLoadResults), StateResultsReply);
            return;
        }
        case StateResultsReply: {
            if (TakeReply({u"RRP", u"NLR"}).empty()) return;
            const int status = m_pProcessor->m_nStatus;
            if (status == ReplyBusy) return;
            m_pDoc->m_strLastReply.clear();
            if (status == ReplyNoResults || status == ReplyNotFound) {
                // No results (an empty results reply says the same).
                if (m_nOperation == TransferLoadResults)
                    EndRun(false);
                else
                    Fail(TransferErrorResultsNotFound);
                return;
            }
            if (status == ReplyCantOverwrite) {
                // Stored before failing, so the number of the flight that was refused outlives the
                // processor's link to this run.
                m_nResultFlight = m_pProcessor->m_nResultFlight;
                Fail(TransferErrorResultsCantOverwrite);
                return;
            }
            if (status != ReplyOk) {
                // The document refused the text (and told the user why):
                // the run ends as failed, never as a success.
                Fail(TransferErrorRefused);
                return;
            }
            if (m_nOperation == TransferLoadResults) m_nResultFlight = m_pProcessor->m_nResultFlight;
            EndRun(true);
            return;
        }
        case StateResultsSent: {
            // A negative value means no pause is running. Once the time is reached it goes back to
            // -1 before the next flight is chosen; left as it was, the next flight's reply would
            // be skipped as if the pause had ended again.
            if (m_nPauseUntil >= 0) {
                // Between the flights of a send-all: the pause runs out over
                // ticks, never inside one.
                if (MonotonicMs() < m_nPauseUntil) return;
                m_nPauseUntil = -1;
                NextFlightOrEnd();
                return;
            }
            const CString reply = TakeReply({u"ROK", u"NOK", u"NSR"});
            if (reply.empty()) return;
            // A checksum error ends a send-all too, whereas a server that could not save ("NSR")
            // only brings a message there and the next flight follows.
            if (reply == u"NOK") {
                Fail(TransferErrorChecksum);
                return;
            }
            if (m_nOperation == TransferSendAllFlights) {
                if (reply == u"NSR")
                    ShowText(u"\\Strings\\Alerts\\ServerError", u"The server is unable to save the event results.",
                             MB_OK);
                m_pDoc->m_strLastReply.clear();
                m_nPauseUntil = MonotonicMs() + TransferFlightPauseMs;
                return;
            }
            if (reply == u"NSR") {
                Fail(TransferErrorServerSave);
                return;
            }
            m_pDoc->m_strLastReply.clear();
            // No error is set, so this is a quiet end and not a failure: Report shows nothing and
            // only leaves out the update of the views.
            EndRun(false);
            return;
        }
        case StateReport:
            Report();
            return;
        default:
            return;
    }
}

// Picks the first flight in list order whose number is above the current one and is ordinary, and
// ends the run if there is none. It relies on ascending numbers: a list of 1, 2, 3 is sent in
// full, while 1, 3, 2 would go from 1 to 3 and stop.
void CTransferDlg::NextFlightOrEnd() {
    if (!m_pRound || m_nFlight < 0 || m_nFlight >= m_pRound->m_flights.GetSize()) {
        EndRun(false);
        return;
    }
    // m_nFlight is an index into the list, while the comparison below is made on the flight's own
    // number.
    const int current = m_pRound->m_flights[m_nFlight].m_nNumber;
    m_pDoc->m_strLastReply.clear();
    for (int f = 0; f < m_pRound->m_flights.GetSize(); ++f) {
        const int number = m_pRound->m_flights[f].m_nNumber;
        if (number > current && IsOrdinaryFlightNumber(number)) {
            m_nFlight = f;
            m_nState = StateSendResults;
            return;
        }
    }
    EndRun(false);
}

// Gives the text for the stored error. No error and a refused text give an empty string; Report
// opens no box for either.
CString CTransferDlg::GetErrorText() const {
    switch (m_nError) {
        case TransferErrorCreateSocket:
            return Text(u"\\Strings\\Alerts\\CantCreateSocket", u"Cannot create Windows Socket");
        case TransferErrorSocket:
            return TransferSocketErrorText(m_nSocketError);
        case TransferErrorTooManyConnects:
            return Text(u"\\Strings\\Alerts\\TooManyConnects",
                        u"The data server is unable to handle more clients at this time.  Please contact the "
                        u"administrator.");
        case TransferErrorEventNotFound:
            return Text(u"\\Strings\\Alerts\\EventNotFound",
                        u"A non-field event was requested, or there is no event with that event, round, and flight "
                        u"number.");
        case TransferErrorChecksum:
            return Text(u"\\Strings\\Alerts\\CheckSumError",
                        u"A Checksum error has occurred.  Please try to resend the data.");
        case TransferErrorServerSave:
            return Text(u"\\Strings\\Alerts\\ServerError", u"The server is unable to save the event results.");
        case TransferErrorBadCommand:
            return Text(u"\\Strings\\Alerts\\BadCommand", u"A bad command was received from the database.");
        case TransferErrorResultsNotFound:
            return Text(u"\\Strings\\Alerts\\ResultsNotFound", u"Results for the specified flight were not found.");
        case TransferErrorResultsCantOverwrite:
            return Text(u"\\Strings\\Alerts\\ResultsCantOver",
                        u"Results entered on this computer cannot be overwritten.");
        case TransferErrorDeviceNotAvailable:
            return DeviceNotAvailableText;
        default:
            return CString();
    }
}

void CTransferDlg::Report() {
    // The message box runs the event loop, so this could be entered again while it is open.
    if (m_bReporting) return;
    // The message of the first error. The parsers told the user themselves
    // why they refused a text, and a results load shows no refusal of a
    // flight made here.
    const bool show = m_nError != TransferErrorNone && m_nError != TransferErrorRefused &&
                      !(m_nError == TransferErrorResultsCantOverwrite && m_nOperation == TransferLoadResults);
    if (show) {
        // Indexed by the error code, so the order must follow the TransferError values. A null
        // slot or a code outside the table gives an empty key, and the box then opens with the
        // text alone.
        static const char16_t* const keys[] = {nullptr,
                                               u"\\Strings\\Alerts\\CantCreateSocket",
                                               nullptr,
                                               nullptr,
                                               u"\\Strings\\Alerts\\TooManyConnects",
                                               u"\\Strings\\Alerts\\EventNotFound",
                                               nullptr,
                                               u"\\Strings\\Alerts\\CheckSumError",
                                               u"\\Strings\\Alerts\\ServerError",
                                               u"\\Strings\\Alerts\\BadCommand",
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               u"\\Strings\\Alerts\\ResultsNotFound",
                                               u"\\Strings\\Alerts\\ResultsCantOver"};
        const char16_t* key = m_nError >= 0 && m_nError < static_cast<int>(std::size(keys)) ? keys[m_nError] : nullptr;
        // While this is set, OnTimer drops its ticks and OnCancel returns, so the run cannot be
        // stepped or cancelled underneath the open message.
        m_bReporting = true;
        AppMessageBox(GetErrorText(), MB_OK, key ? CString(key) : CString());
        m_bReporting = false;
    }
    // The link is closed before views and file are touched. The views are updated only after a
    // success, but the file is saved after a failed run as well.
    StopTransfer();
    if (m_bSuccess) AppServices().UpdateAllViews();
    if (m_pDoc) m_pDoc->SaveDataFile();
    // IDOK says that the run reached its report, not that it succeeded; m_bSuccess and m_nError
    // tell that.
    EndDialog(IDOK);
}

// Asks before giving up. The timer is stopped during the question and, after a No, started again
// with the state unchanged. The connect limit is not extended: time spent on the question counts
// towards it.
void CTransferDlg::OnCancel() {
    if (!IsModalRunning() || m_bReporting) return;
    KillTimer(m_nTimerId);
    m_bCancelled = false;
    if (AppMessageBox(Text(u"\\Strings\\Prompts\\AreYouSure", u"Are you sure?"), MB_YESNO | MB_ICONQUESTION,
                      u"\\Strings\\Prompts\\AreYouSure") == IDYES) {
        // The run ends here: no report, no view update, no save, and no
        // further tick.
        m_nState = StateReport;
        // Set before StopTransfer and EndDialog, so OnTimer and PollLink already see the run as
        // ended while it is being taken down.
        m_bCancelled = true;
        StopTransfer();
        EndDialog(IDCANCEL);
        return;
    }
    // The dialog may have been closed while the question was open; a timer is started only for one
    // that still runs.
    if (IsModalRunning()) StartTimer();
}

void CTransferDlg::SetStatusText(const CString& text) { SetDlgItemText(IDC_TRANSFER_STATUS, text); }

// Limits the value to 0 to 100, so 120 is shown as 100%. The stored value is what each step sets
// the bar to again.
void CTransferDlg::SetProgress(int percent) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    m_nProgress = percent;
    SetProgressPos(IDC_TRANSFER_PROGRESS, percent);
    SetDlgItemText(IDC_TRANSFER_PERCENT, Format(u"%d%%", percent));
}

// Ends the run's hold on its device or link. Laser and wind runs only close their plugin; a server
// run unlinks the processor and then deletes the socket, or marks it for deletion after the step.
void CTransferDlg::StopTransfer() {
    // From inside a step the timer is left to the end of the modal run; no
    // tick runs a step once the dialog has ended.
    if (!m_bStepping) KillTimer(m_nTimerId);
    // A laser or wind run closes its device's link.
    if (IsLaserOperation(m_nOperation)) {
        if (theRanjorPlugin) theRanjorPlugin->Close();
        return;
    }
    if (IsWindRun(m_nOperation, m_bWindAfterMark)) {
        if (theWindPlugin) theWindPlugin->CloseDevice();
        return;
    }
    // Unlinks if the processor points at this dialog or at this document's socket, so that it
    // keeps no pointer to a socket about to be deleted.
    if (theCommandProcessor && (theCommandProcessor->m_pTransferDlg == this ||
                                (m_pDoc && m_pDoc->m_pSocket && theCommandProcessor->m_pSocket == m_pDoc->m_pSocket)))
        theCommandProcessor->Unlink();
    if (!m_pDoc || !m_pDoc->m_pSocket) return;
    if (m_pDoc->m_pSocket->IsInNotification())
        m_bReleasePending = true;  // deleted once its notification has returned
    else
        ReleaseSocket();
}

// Deletes the document's socket. The document's pointer is set to null and the processor detached
// first, so neither leads to the object during its destruction. A second call finds null and does
// nothing.
void CTransferDlg::ReleaseSocket() {
    m_bReleasePending = false;
    if (!m_pDoc || !m_pDoc->m_pSocket) return;
    CConnectSocket* socket = m_pDoc->m_pSocket;
    m_pDoc->m_pSocket = nullptr;
    socket->SetCommandProcessor(nullptr);
    delete socket;
}

// Reads the number that follows the marker in the server's hello text and requires at least 3.22.
// A missing marker or an unreadable number counts as too old, and the user is told here.
bool CTransferDlg::CheckServerVersion() {
    const size_t at = m_strServerText.find(u"Rundex v");
    bool ok = false;
    if (at != CString::npos) {
        // The marker is 8 characters long. A trailing part from the letter b on is cut off, so
        // "3.22b4" is read as 3.22.
        CString rest = m_strServerText.substr(at + 8);
        const size_t b = rest.find(u'b');
        if (b != CString::npos) rest.erase(b);
        double value = 0;
        if (!ReadDouble(rest, &value)) value = 0;
        // The version is held in single precision, so 3.22 itself passes.
        const float version = static_cast<float>(value);
        // As a float 3.22 becomes about 3.22000003, which is not below the double 3.22, while 3.21
        // stays below it.
        ok = static_cast<double>(version) >= 3.22;
    }
    if (!ok)
        ShowText(u"\\Strings\\Alerts\\LoadNeedsRundex",
                 u"'Load All Results' requires the use of Rundex v3.22 or greater.", MB_OK);
    return ok;
}

// Builds the text for the flight at index m_nFlight and sends it. True means that a reply is to be
// awaited; on false the caller has to ask the socket whether the link failed or there was nothing
// to send.
bool CTransferDlg::SendResultsMessage(CCommandProcessor* pProcessor) {
    if (!m_pDoc || !m_pRound || !pProcessor || m_nFlight < 0 || m_nFlight >= m_pRound->m_flights.GetSize())
        return false;
    CString command, body;
    // A flight without athletes, or a loaded flight the user keeps, sends
    // nothing (the user was told); no reply is awaited then.
    if (!m_pDoc->BuildResultsMessage(m_nEvent, m_nRound, m_nFlight, command, body, this)) return false;
    // Only the body is shifted for a narrow character mode, as with the start list request; the
    // command stays as built.
    if (!IsWideCharMode(GetExchangeCharMode())) ShiftExchangeText(body);
    return pProcessor->SendCommand(command, body, false, true);
}
