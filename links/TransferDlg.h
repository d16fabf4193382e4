// The transfer window: the small modal window in which every conversation
// with the results server runs. Its caller sets one operation and its
// target, runs it modally and reads IDOK (after the report of the run) or
// IDCANCEL (the user cancelled). A timer steps the run one state per tick;
// the socket has no window of its own and is polled from that step, so
// replies, and the parsers they feed, run inside a tick.
//
// The same window takes a laser measurement (TransferLaserMark: the mark of
// an attempt; TransferControlPoints: a control point or a take-off board's
// offset) or a wind reading (TransferWind; or, with no operation and
// m_bWindAfterMark, sends the wind of an attempt to the wind controller),
// through the laser and wind plug-ins, one plug-in call sequence a tick.
// A laser run ends with IDOK when it stored what it measured; a wind run
// ends with IDOK also after an error (m_nError tells it, and the attempt's
// wind is left as it was); both end with IDCANCEL when the user cancels.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "model/Event.h"
#include "model/TarsionDoc.h"
#include "platform/Dialog.h"

class CCommandProcessor;
class CConnectSocket;

// What a transfer window does (one value per run).
enum TransferOperation : int {
    TransferNone = 0,
    TransferAddEvent = 1,            // the start list of one flight
    TransferAddEventAllFlights = 2,  // flights 1, 2, 3 ... of a round until the server has no more
    TransferLoadSchedule = 4,        // the schedule, one entry per request
    TransferSendFlight = 8,          // the results of one flight
    TransferSendAllFlights = 16,     // the results of every ordinary flight of a round
    TransferLaserMark = 32,
    TransferControlPoints = 64,
    TransferWind = 128,
    TransferGetHeatResults = 512,  // the results of one flight from the server
    TransferLoadResults = 1024,    // the results of the flight after a given one
};

// The error a run reports at its end (0: none).
enum TransferError : int {
    TransferErrorNone = 0,
    TransferErrorCreateSocket = 1,
    TransferErrorSocket = 2,  // with the socket error number kept where the link failed
    TransferErrorTooManyConnects = 4,
    TransferErrorEventNotFound = 5,
    TransferErrorChecksum = 7,
    TransferErrorServerSave = 8,
    TransferErrorBadCommand = 9,
    TransferErrorResultsNotFound = 13,
    TransferErrorResultsCantOverwrite = 14,
    // The document refused a reply's text (the parser told the user why).
    TransferErrorRefused = 15,
    // The device's plug-in is not loaded, or the operation is not known.
    TransferErrorDeviceNotAvailable = 16,
    // A laser reading without a valid shot, or with a distance no field
    // can have.
    TransferErrorDeviceData = 10,
    // The laser or wind link did not open (serial links).
    TransferErrorSerialOpen = 2000,
    TransferErrorWindSerialOpen = 3000,
    TransferErrorWindNoReading = 3004,
};

// The states of a database run.
enum TransferState : int {
    StateConnect = 1,
    StateWaitConnection = 2,
    StateHello = 3,
    StateHelloReply = 4,
    StateStartListRequest = 5,
    StateStartListReply = 6,
    StateSendResults = 7,
    StateResultsRequest = 8,
    StateResultsReply = 9,
    StateResultsSent = 10,
    StateReport = 30,
};

// The states of a laser run.
enum LaserState : int {
    LaserConnect = 1,
    LaserStart = 19,
    LaserReady = 20,
    LaserSendReady = 22,
    LaserDistance = 23,
    LaserAngleStart = 24,
    LaserAngle = 25,
    LaserSecondShotStart = 26,
    LaserSlope = 27,
    LaserCalculate = 28,
};

// The states of a wind run.
enum WindState : int {
    WindConnect = 1,
    WindWaitStart = 11,
    WindCollecting = 12,
    WindRequest = 13,
    WindPrepare = 14,
    WindSetInterval = 15,
    WindStartCollecting = 16,
    WindPoll = 17,
    WindSend = 18,
};

// A horizontal distance the laser reports beyond this (metres; in English
// units the same in inches) is no distance of a field.
constexpr double LaserMaxDistance = 500.0;
// The pause before each wind plug-in call (ms).
constexpr int WindPauseMs = 50;
// The mode with which a screen asks the transfer opener for the wind after
// the mark (no operation, with m_bWindAfterMark); mode 0 asks the same.
constexpr int TransferWindAfterMarkMode = 0x10000;
// Whether an operation is a laser or a wind run.
bool IsLaserOperation(int operation);
bool IsWindRun(int operation, bool windAfterMark);

// The socket error number a run reports when the server does not accept
// the connection within the time allowed.
constexpr int TransferConnectTimedOut = 10060;
// Seconds a connection may take.
constexpr int TransferConnectSeconds = 3;
// The pause between the flights of a send-all run (ms).
constexpr int TransferFlightPauseMs = 500;
// A schedule run stops asking after this many entries.
constexpr int MaxScheduleEntries = 10000;

// The text shown for a socket error number (the 100xx numbers).
CString TransferSocketErrorText(int code);
// Whether an operation talks to the results server.
bool IsDatabaseOperation(int operation);

class CTransferDlg : public CDialog, public KExchangeProgress {
public:
    explicit CTransferDlg(CDialog* parent = nullptr);
    ~CTransferDlg() override;

    void SetRequest(int eventNumber, int roundNumber, int flightNumber, int64_t time);

    bool OnInitDialog() override;
    void OnCancel() override;
    void OnTimer(int timerId) override;
    bool OnCommand(int id, int code, KCommandSource source) override;
    // The Start button of a wind reading.
    void OnStart();

    // KExchangeProgress: the status line, the bar with its percentage, and
    // whether the user confirmed Cancel (the parsers stop then).
    void SetStatusText(const CString& text) override;
    void SetProgress(int percent) override;
    bool IsCancelled() const override { return m_bCancelled; }

    // Stops the timer and releases the link: the processor is unlinked and
    // the document's socket deleted (once no notification of it runs).
    void StopTransfer();
    // Whether the server named in the hello reply can load all results.
    bool CheckServerVersion();
    // Builds the results of the selected flight and sends them; true when a
    // reply is to be awaited.
    bool SendResultsMessage(CCommandProcessor* pProcessor);
    // The text of the error a run ended with (empty without one).
    CString GetErrorText() const;

    CTarsionDoc* m_pDoc = nullptr;
    int m_nEvent = -1, m_nRound = -1, m_nFlight = -1, m_nAthlete = -1;
    int m_nAttempt = -1;
    int m_nTimerInterval = 50;
    int64_t m_tStart = 0, m_tNow = 0;  // monotonic milliseconds (the connect time-out)
    int m_nOperation = TransferNone;
    CString m_strServerText;
    int m_nResultFlight = -1;
    bool m_bWindAfterMark = false;
    CEventInfo m_Request;
    CTSEvent* m_pEvent = nullptr;
    CTSRound* m_pRound = nullptr;
    CTSFlight* m_pFlight = nullptr;
    CAthlete* m_pAthlete = nullptr;
    int m_nProgress = 0;
    int m_nState = 0;
    int m_nError = TransferErrorNone;
    bool m_bCancelled = false;
    bool m_bReporting = false;
    bool m_bSuccess = false;
    int m_nTimerId = 0;
    // The socket error number of error 2, kept where the link failed.
    int m_nSocketError = 0;

    // Laser runs. m_bNearPoint: a control-point run measures the near point
    // (else the far one); m_nBoard: the take-off board (a laser mark: the
    // athlete's; a control-point run: the board whose offset is measured, 0
    // for the points themselves); m_bTestReading: a reading that is no
    // competition mark (nothing is logged or raised, a negative mark stays).
    uint8_t m_bNearPoint = 1;
    int m_nBoard = 0;
    uint8_t m_bTestReading = 0;
    uint8_t m_bReady = 0;
    int m_nAngles[4] = {0, 0, 0, 0};
    // The last code the laser returned; the board shot of a board run.
    int m_nLastLaserCode = 0;
    double m_dBoardDistance = 0.0;
    int m_nBoardAngle = 0;
    char16_t m_cSpinner = u'-';
    // The shots of the run, kept in the window until it ends well: the
    // attempt's control and target shots (a laser mark) or the point
    // measured (a control-point run).
    CMark m_shots;
    CLaserControls m_point;
    // A laser mark was stored in the attempt, or a control point or board
    // offset where the points live.
    bool m_bMarkStored = false;
    // Every shot of a control-point run came; the board offset it computed.
    bool m_bMeasured = false;
    double m_dBoardOffset = 0.0;
    // The encoder's link (not the laser's) did not open.
    bool m_bEncoderFailed = false;
    // The code a link that did not open returned (its message gives it).
    int m_nLinkCode = 0;
    // Wind runs: when the current collection started (program clock, s).
    int64_t m_tCollectStart = 0;

    // What the run cost: the ticks that ran a step, and the longest time one
    // step worked (microseconds).
    int m_nTicks = 0;
    int64_t m_nLongestStepUs = 0;

private:
    void StepDatabaseTransfer();
    // Runs step under the guard that keeps ticks from overlapping it.
    void Step(void (CTransferDlg::*step)());
    void InitLaserReading();
    void StepLaserReading();
    void RunLaserState();
    void ReportLaser();
    bool ResolveTarget(bool withAthlete);
    void LaserFail(int code);
    bool OpenLaserLink(bool encoder);
    void StoreLaserMark(double mark);
    void InitWindReading();
    void StepWindReading();
    void RunWindState();
    void ReportWind();
    bool OpenWindLink();
    CString DeviceErrorText(bool windRun) const;
    bool IsThrow() const;
    void RunState();
    void Report();
    void StartTimer();
    void LinkProcessor();
    // The replies the processor hands on to the parsers until the next request.
    void Await(bool startLists, bool results);
    // Polls the socket; false (with the run ended) when the link failed.
    bool PollLink();
    // The reply a state waits for: empty while none has come (or once the
    // link failed); a reply of another kind ends the run with error 9.
    CString TakeReply(std::initializer_list<std::u16string_view> kinds);
    // "event,round,flight" of the request, with ",+" when asked.
    CString RequestBody(bool withPlus) const;
    // Sends a request with a size field and goes on to nextState.
    void SendRequest(const char16_t* command, const CString& body, int nextState);
    void Fail(int error);
    void FailLink(int posixError);
    void EndRun(bool success);
    void NextFlightOrEnd();
    void ReleaseSocket();

    CCommandProcessor* m_pProcessor = nullptr;
    bool m_bReleasePending = false;
    bool m_bStepping = false;
    int64_t m_nPauseUntil = -1;  // send-all: the next flight waits until then
    int m_nScheduleBefore = 0;
};
