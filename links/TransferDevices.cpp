// The laser and wind runs of the transfer window: one plug-in call sequence
// a tick, the shots kept in the window until the run has measured them all.
#include <chrono>
#include <cmath>
#include <thread>

#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "foundation/StoreAccess.h"
#include "links/LaserPoints.h"
#include "links/Plugins.h"
#include "links/TransferDlg.h"
#include "model/AppServices.h"
#include "model/AttemptEntry.h"
#include "model/FlightRef.h"
#include "platform/Texts.h"
#include "resources/TransferIds.h"

namespace {

// Drives a laser or wind-gauge measurement as a state machine advanced by a timer. An Init method
// resolves the event, round, flight and, where needed, the athlete from the stored indices, picks
// the first state and starts the timer; later steps perform the current state and choose the next.
// A failure leaves its code in m_nError and moves on to StateReport, which shows the message,
// stops the transfer and closes the window. Laser shots gather in m_shots or m_point until the end
// of the run, while a wind reading goes straight into the attempt's mark.
CString Text(const char16_t* key, const char16_t* fallback) { return LoadText(key, fallback); }

// The key is used twice: to look up the text, with the fallback handed to LoadText, and as the
// third argument of the box itself.
int ShowKey(const char16_t* key, const char16_t* fallback, unsigned type = MB_OK) {
    return AppMessageBox(Text(key, fallback), type, key);
}

// Not looked up in the store. DeviceErrorKey answers nullptr for the serial errors, so the report
// passes an empty key along with this text.
constexpr const char16_t* SerialOpenText = u"Unable to open serial port";
constexpr const char16_t* InvalidParameterText =
    u"An invalid parameter was passed to the Ranjor library.  This is an internal error, please contact your Oxil "
    u"dealer.";
constexpr const char16_t* BoardNotListedText = u"The take-off board of this measurement is not in the board list.";

// Flow control as the plug-ins take it.
int FlowOf(int setting) { return setting == 1 || setting == 5 ? setting : 0; }

// Gates the laser's ready, stop, second-shot and restore commands; with the setting off the states
// run in the same order and only the sending is left out.
bool SendCommands() { return StoreFlag(u"\\Ranjor\\SendCommands", true); }

// 0 measures angles as well and computes the result from distances and angles. Any other value
// skips the angle states, and the mark is then the laser's horizontal distance as it came.
int MeasureType() { return StoreInt(u"\\Ranjor\\MeasureType", 0); }

int LaserType() { return StoreInt(u"\\Ranjor\\LaserType", 1); }

// Without the plug-in the answer is 0, so every capability test fails and no encoder or
// second-shot path is taken.
int Capabilities() { return theRanjorPlugin ? theRanjorPlugin->GetCapabilities(LaserType()) : 0; }

// Cut to whole millimetres (toward zero).
double ToMillimetres(double d) { return std::trunc(d * 1000.0) / 1000.0; }

// A distance the laser can have measured in the flight's system.
bool IsFieldDistance(double d, int system) {
    // Under MeasureEnglish the limit is scaled to inches, because the distance is compared in the
    // flight's own system. A limit of 100 would become about 3937.
    const double limit = system == MeasureEnglish ? LaserMaxDistance * 39.37007874 : LaserMaxDistance;
    // The finite test turns away NaN and infinities; 0 and the limit itself are both accepted.
    return std::isfinite(d) && d >= 0.0 && d <= limit;
}

char16_t NextSpinner(char16_t c) {
    switch (c) {
        case u'-':
            return u'\\';
        case u'\\':
            return u'|';
        case u'|':
            return u'/';
        default:
            return u'-';
    }
}

// Seconds on the program clock.
int64_t NowSeconds() { return KClock::Milliseconds() / 1000; }

// Shared by the laser, its encoder and the wind gauge, which differ only in the store prefix and
// the default baud rate. It has to run before Open, which takes no parameters of its own.
template <typename Device>
void SetLinkParams(Device* device, const CString& prefix, int baudDefault) {
    device->SetConnectionType(StoreInt(prefix + u"ConnectionType", 0));
    device->SetSerialParams(StoreInt(prefix + u"Serial\\ComPort", 0), StoreInt(prefix + u"Serial\\BaudRate", baudDefault),
                            StoreInt(prefix + u"Serial\\Parity", 2), StoreInt(prefix + u"Serial\\DataBits", 8),
                            StoreInt(prefix + u"Serial\\StopBits", 0),
                            FlowOf(StoreInt(prefix + u"Serial\\FlowControl", 0)));
    // Serial and network settings are both handed over whatever the connection type is, so the
    // plug-in holds a full set before it opens.
    device->SetNetworkParams(StoreText(prefix + u"Network\\IPAddress"), StoreInt(prefix + u"Network\\Port", 1950));
}

}  // namespace

bool IsLaserOperation(int operation) {
    return operation == TransferLaserMark || operation == TransferControlPoints;
}

// The wind run that follows a mark has no operation of its own: it is TransferNone together with
// the flag. TransferNone without the flag is no wind run.
bool IsWindRun(int operation, bool windAfterMark) {
    return operation == TransferWind || (operation == TransferNone && windAfterMark);
}

// Runs one step of a run, counts it in m_nTicks and keeps the longest duration in microseconds.
// The steady clock is used so that a change of the system time cannot distort the figure.
void CTransferDlg::Step(void (CTransferDlg::*step)()) {
    const int64_t started = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
    ++m_nTicks;
    // The timer goes on running (a timer is not stopped from inside its own
    // tick); ticks that come while a step runs are left out.
    m_bStepping = true;
    // The flag has to be cleared on an exception too; left set, it would make the window leave out
    // every later tick.
    try {
        (this->*step)();
    } catch (...) {
        m_bStepping = false;
        throw;
    }
    m_bStepping = false;
    const int64_t spent = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count() -
                          started;
    // The time covers everything the step waits for, including the sleeps of the wind states, so a
    // wind run normally shows at least one WindPauseMs here.
    if (spent > m_nLongestStepUs) m_nLongestStepUs = spent;
}

// False while no round is resolved, so the answer means something only after ResolveTarget has
// succeeded.
bool CTransferDlg::IsThrow() const { return m_pRound && (m_pRound->m_nType & EventClassThrow) != 0; }

// Turns the stored indices into pointers, checking each index against its array before going a
// level deeper. The pointers refer to elements inside the document's arrays, so those arrays must
// not be resized while a run uses them.
bool CTransferDlg::ResolveTarget(bool withAthlete) {
    // Cleared first, so a failed call leaves no pointer from an earlier run behind.
    m_pEvent = nullptr;
    m_pRound = nullptr;
    m_pFlight = nullptr;
    m_pAthlete = nullptr;
    if (!m_pDoc || m_nEvent < 0 || m_nEvent >= m_pDoc->m_events.GetSize()) return false;
    CTSEvent& ev = m_pDoc->m_events[m_nEvent];
    if (m_nRound < 0 || m_nRound >= ev.m_rounds.GetSize()) return false;
    CTSRound& rd = ev.m_rounds[m_nRound];
    if (m_nFlight < 0 || m_nFlight >= rd.m_flights.GetSize()) return false;
    CTSFlight& fl = rd.m_flights[m_nFlight];
    if (withAthlete) {
        if (m_nAthlete < 0 || m_nAthlete >= fl.m_athletes.GetSize()) return false;
        CAthlete& a = fl.m_athletes[m_nAthlete];
        if (m_nAttempt < 0 || m_nAttempt >= a.m_marks.GetSize()) return false;
        m_pAthlete = &a;
    }
    // Set only after every check has passed: either the whole chain is there or none of it.
    m_pEvent = &ev;
    m_pRound = &rd;
    m_pFlight = &fl;
    return true;
}

// ---------------------------------------------------------------- laser

void CTransferDlg::InitLaserReading() {
    SetWindowText(Text(u"\\Strings\\Alerts\\AthleteGetData", u"Requesting Data"));
    m_bReady = 0;
    ShowDlgItem(IDC_TRANSFER_START, false);
    SetDlgItemText(IDC_TRANSFER_PERCENT, CString(1, m_cSpinner));
    m_bReporting = false;
    m_nLastLaserCode = 0;
    m_bMarkStored = false;
    // Only a mark needs an athlete and an attempt; a control-point run belongs to the flight as a
    // whole.
    if (!ResolveTarget(m_nOperation == TransferLaserMark)) {
        // A run for something the meet does not hold measures nothing.
        m_nError = TransferErrorDeviceData;
        EndDialog(IDCANCEL);
        return;
    }
    if (!theRanjorPlugin) {
        m_nError = TransferErrorDeviceNotAvailable;
        ShowKey(u"\\Strings\\Alerts\\PluginNotInstalled",
                u"The plug-in required to complete this operation has not been installed.");
        EndDialog(IDCANCEL);
        return;
    }
    // Throws have one point, the centre of the circle, and no boards.
    if (IsThrow()) {
        m_nBoard = 0;
        if (m_nOperation == TransferControlPoints) m_bNearPoint = 1;
    }
    // Board 0 means no board and is accepted even with an empty list. A positive number must be
    // below the count: with a BoardCount of 3, boards 1 and 2 pass and 3 is refused.
    if (m_nBoard < 0 || (m_nBoard > 0 && m_nBoard >= KLaserPoints::BoardCount(*m_pFlight))) {
        m_nError = TransferErrorDeviceData;
        AppMessageBox(BoardNotListedText, MB_OK);
        EndDialog(IDCANCEL);
        return;
    }
    // Work starts from a copy of what is stored, so fields this run does not measure, such as the
    // slope distance without a second shot, keep their old values when the copy is written back.
    if (m_nOperation == TransferLaserMark)
        m_shots = m_pAthlete->m_marks[m_nAttempt];
    else
        m_point = KLaserPoints::Point(*m_pFlight, m_bNearPoint != 0);
    m_nTimerInterval = StoreInt(u"\\Ranjor\\TransferTimer", 50);
    // A zero or negative interval in the store falls back to 50, so the timer always gets a
    // positive one.
    if (m_nTimerInterval <= 0) m_nTimerInterval = 50;
    // The timer starts last, once all checks have passed; the refusals above end the dialog
    // without a state ever running.
    m_nState = LaserConnect;
    StartTimer();
}

void CTransferDlg::StepLaserReading() {
    m_cSpinner = NextSpinner(m_cSpinner);
    SetDlgItemText(IDC_TRANSFER_PERCENT, CString(1, m_cSpinner));
    RunLaserState();
}

// Keeps the first error of the run, so a later failure cannot hide its cause. The message is not
// shown here but in StateReport, on a following tick or later in the same one.
void CTransferDlg::LaserFail(int code) {
    if (m_nError == TransferErrorNone) m_nError = code;
    m_nState = StateReport;
}

// Sets up the laser link (or the encoder link on the same object) and opens
// it; the code Open returned.
bool CTransferDlg::OpenLaserLink(bool encoder) {
    const CString prefix = encoder ? u"\\Ranjor\\Encoder\\Communication\\" : u"\\Ranjor\\Communication\\";
    // The encoder and the laser share one plug-in object, so each call replaces the parameters of
    // the other link. The caller must close the one before opening the other.
    SetLinkParams(theRanjorPlugin, prefix, encoder ? 1200 : 9600);
    if (!encoder) theRanjorPlugin->SetLaserType(LaserType());
    m_nLinkCode = theRanjorPlugin->Open();
    return m_nLinkCode == 0;
}

// Performs one state per call. Most states set their successor before talking to the device, so
// that a LaserFail afterwards overrides it with StateReport; the polling states stay where they
// are until the device is ready.
void CTransferDlg::RunLaserState() {
    // With the plug-in or flight gone the state becomes StateReport and the switch below reports
    // at once, without touching the null pointer.
    if (!theRanjorPlugin || !m_pFlight) {
        if (m_nState != StateReport) LaserFail(TransferErrorDeviceNotAvailable);
    }
    CRanjorPlugin* laser = theRanjorPlugin;
    const bool pointsRun = m_nOperation == TransferControlPoints;
    const bool isThrow = IsThrow();
    const int system = m_pFlight ? int(m_pFlight->m_nMeasureSystem) : int(MeasureMetric);
    // The states after the ready poll do nothing while the laser's last
    // code is not 0.
    if (m_nState >= LaserSendReady && m_nState <= LaserCalculate && m_nLastLaserCode != 0) return;
    switch (m_nState) {
        case LaserConnect: {
            SetStatusText(Text(u"\\Strings\\Info\\Connecting", u"Connecting..."));
            m_nState = LaserStart;
            // A connection type of 0 or more counts as serial and a negative one as network; this
            // decides which error text the official sees.
            if (!OpenLaserLink(false))
                LaserFail(StoreInt(u"\\Ranjor\\Communication\\ConnectionType", 0) >= 0 ? TransferErrorSerialOpen
                                                                                      : TransferErrorSocket);
            return;
        }
        case LaserStart:
            SetStatusText(CString());
            m_nState = LaserReady;
            laser->Start();
            return;
        case LaserReady: {
            double value = 0;
            uint8_t ready = 0, flag = 0;
            // The poll has four outcomes: a code fails the run, not ready stays in this state for
            // the next tick, ready without the flag is bad data, and ready with it goes on.
            const int code = laser->PollReady(system, value, ready, flag);
            m_nLastLaserCode = code;
            if (code != 0) {
                LaserFail(code);
            } else if (!ready) {
                // not yet
            } else if (!flag) {
                LaserFail(TransferErrorDeviceData);
            } else {
                m_nState = LaserSendReady;
            }
            return;
        }
        case LaserSendReady:
            if (SendCommands()) laser->SendReadyCommands();
            // Cleared before the distance state, because the measurement calls take m_bReady by
            // reference and a value left from an earlier shot could be taken for a finished one.
            m_bReady = 0;
            m_nState = LaserDistance;
            return;
        case LaserDistance: {
            double value = 0, distance = 0;
            uint8_t flag = 0;
            m_dBoardDistance = 0;
            // Called again on each tick until m_bReady is set. The stop commands go out on every
            // way out of this state, whether by a code, by bad data or by a good shot.
            const int code = laser->RequestMeasurement(system, value, m_bReady, flag, distance);
            m_nLastLaserCode = code;
            if (code != 0) {
                if (SendCommands()) laser->SendStopCommands();
                LaserFail(code);
                return;
            }
            CString status;
            laser->GetStatusText(status);
            SetStatusText(status);
            if (!m_bReady) return;
            // Being ready is not enough: the flag must be set and the distance must lie between 0
            // and the field limit, or the run ends as bad data before anything is kept.
            if (!flag || !IsFieldDistance(distance, system)) {
                if (SendCommands()) laser->SendStopCommands();
                LaserFail(TransferErrorDeviceData);
                return;
            }
            if (SendCommands()) laser->SendStopCommands();
            CRanjorComponent shot;
            laser->GetComponents(shot);
            if (pointsRun) {
                // With another measure type the distance is not kept, since no point or board
                // offset will be computed from it.
                if (MeasureType() == 0) {
                    // A board keeps its distance apart from m_point, because a board run must
                    // leave the near and far points as they are.
                    if (!isThrow && m_nBoard != 0) {
                        m_dBoardDistance = distance;
                    } else {
                        m_point.m_dHorizDist = distance;
                        m_point.m_dHeightDiff = shot.m_dHeightDiff;
                    }
                }
            } else {
                // The flight's control points are copied into the shots, so the stored mark
                // carries the set-up it was measured with even if the points are set again later.
                const CLaserControls nearPoint = KLaserPoints::Point(*m_pFlight, true);
                m_shots.m_target.m_dHorizDist = distance;
                m_shots.m_control.m_dHorizDist = nearPoint.m_dHorizDist;
                m_shots.m_control.m_dHeightDiff = nearPoint.m_dHeightDiff;
                if (!isThrow) {
                    const CLaserControls farPoint = KLaserPoints::Point(*m_pFlight, false);
                    m_shots.m_control2.m_dHorizDist = farPoint.m_dHorizDist;
                    m_shots.m_control2.m_dHeightDiff = farPoint.m_dHeightDiff;
                }
                m_shots.m_target.m_dHeightDiff = shot.m_dHeightDiff;
            }
            // The encoder uses the same plug-in object, so the laser's link has to be closed
            // before the next state opens the encoder's.
            if (Capabilities() & RanjorCapEncoder) laser->Close();
            m_nState = LaserAngleStart;
            return;
        }
        case LaserAngleStart: {
            SetStatusText(Text(u"\\Strings\\Info\\AthleteGetData", u"Requesting Data"));
            m_nState = LaserAngle;
            m_nLastLaserCode = 0;
            if (Capabilities() & RanjorCapEncoder) {
                // The state is already LaserAngle here, and LaserFail replaces it. An encoder
                // failure is coded as a socket error whatever its connection; m_bEncoderFailed
                // lets DeviceErrorText choose the serial wording.
                if (!OpenLaserLink(true)) {
                    m_bEncoderFailed = true;
                    LaserFail(TransferErrorSocket);
                    return;
                }
            }
            // This test comes after the encoder link is opened, so a device with an encoder opens
            // it even when no angle is wanted.
            if (MeasureType() != 0) {
                m_nState = LaserCalculate;
                return;
            }
            const int code = laser->StartAngleMeasurement();
            if (code != 0) {
                m_nLastLaserCode = code;
                LaserFail(code);
                return;
            }
            m_bReady = 0;
            return;
        }
        case LaserAngle: {
            double value = 0;
            uint8_t flag = 0;
            int angle = 0;
            m_nBoardAngle = 0;
            const int code = laser->PollMeasurement(value, m_bReady, flag, angle);
            if (code != 0) {
                if (SendCommands()) laser->SendStopCommands();
                // A request to measure again is no failure: the code is cleared, since the guard
                // at the top would otherwise block every state up to LaserCalculate, and the angle
                // is started afresh on the next tick.
                if (code == RanjorErrorRestartAngle) {
                    // The laser asks for the angle reading again.
                    m_nLastLaserCode = 0;
                    m_nState = LaserAngleStart;
                    return;
                }
                m_nLastLaserCode = code;
                LaserFail(code);
                return;
            }
            CString status;
            laser->GetStatusText(status);
            SetStatusText(status);
            // An unfinished reading keeps the state, and the next tick polls again.
            if (!m_bReady) return;
            laser->FinishAngleMeasurement();
            CRanjorComponent shot;
            laser->GetComponents(shot);
            // Slot 0 holds the raw angle to the target; LaserCalculate fills slot 1 for throws and
            // slots 1 to 3 for jumps.
            m_nAngles[0] = angle;
            if (pointsRun) {
                if (!isThrow && m_nBoard != 0) {
                    m_nBoardAngle = angle;
                } else {
                    m_point.m_nHorizAngle = angle;
                    m_point.m_nVertAngle = shot.m_nVertAngle;
                }
            } else {
                const CLaserControls nearPoint = KLaserPoints::Point(*m_pFlight, true);
                m_shots.m_target.m_nHorizAngle = angle;
                m_shots.m_control.m_nHorizAngle = nearPoint.m_nHorizAngle;
                m_shots.m_control.m_nVertAngle = nearPoint.m_nVertAngle;
                if (!isThrow) {
                    const CLaserControls farPoint = KLaserPoints::Point(*m_pFlight, false);
                    m_shots.m_control2.m_nHorizAngle = farPoint.m_nHorizAngle;
                    m_shots.m_control2.m_nVertAngle = farPoint.m_nVertAngle;
                }
                m_shots.m_target.m_nVertAngle = shot.m_nVertAngle;
            }
            // The second shot goes first whenever the device has one. Otherwise a control point is
            // complete as it stands, while a board or a mark still has to be computed.
            if (Capabilities() & RanjorCapSecondShot) {
                m_nState = LaserSecondShotStart;
            } else if (pointsRun && m_nBoard == 0) {
                m_bMeasured = true;
                m_nState = StateReport;
            } else {
                m_nState = LaserCalculate;
            }
            return;
        }
        case LaserSecondShotStart:
            SetStatusText(Text(u"\\Strings\\Info\\AthleteGetData", u"Requesting Data"));
            m_bReady = 0;
            if (SendCommands()) laser->SendCommandText(u"a");
            m_nState = LaserSlope;
            return;
        case LaserSlope: {
            double value = 0, distance = 0;
            uint8_t flag = 0;
            const int code = laser->RequestMeasurement(system, value, m_bReady, flag, distance);
            if (code != 0) {
                if (SendCommands()) laser->SendSecondStopCommands();
                m_nLastLaserCode = code;
                LaserFail(code);
                return;
            }
            if (!m_bReady) return;
            CRanjorComponent shot;
            laser->GetComponents(shot);
            if (pointsRun) {
                // For a board the slope distance is dropped, because its offset is computed from
                // the horizontal distance and the angle alone.
                if (isThrow || m_nBoard == 0) m_point.m_dSlopeDist = shot.m_dSlopeDist;
            } else {
                m_shots.m_control.m_dSlopeDist = KLaserPoints::Point(*m_pFlight, true).m_dSlopeDist;
                if (!isThrow) m_shots.m_control2.m_dSlopeDist = KLaserPoints::Point(*m_pFlight, false).m_dSlopeDist;
                m_shots.m_target.m_dSlopeDist = shot.m_dSlopeDist;
            }
            if (SendCommands()) laser->SendSecondStopCommands();
            CString status;
            laser->GetStatusText(status);
            SetStatusText(status);
            // A point without a board has nothing to compute; m_bMeasured is what allows
            // ReportLaser to write it to the flight.
            if (pointsRun && m_nBoard <= 0) {
                m_bMeasured = true;
                m_nState = StateReport;
            } else {
                m_nState = LaserCalculate;
            }
            return;
        }
        case LaserCalculate: {
            SetStatusText(Text(u"\\Strings\\Info\\AthleteCalculating", u"Calculating"));
            m_nLastLaserCode = 0;
            // Set first, so that each return below, good or bad, ends in the report.
            m_nState = StateReport;
            if (pointsRun && MeasureType() != 0) {
                // Without angles there is no point to measure.
                return;
            }
            double mark = 0;
            // The bare distance is taken as it is: it is not cut to millimetres, and neither a
            // board offset nor the circle radius is applied to it.
            if (MeasureType() != 0) {
                mark = m_shots.m_target.m_dHorizDist;
            } else {
                CString text;
                laser->GetResultText(text);
                const CLaserControls nearPoint = KLaserPoints::Point(*m_pFlight, true);
                const CLaserControls farPoint = KLaserPoints::Point(*m_pFlight, false);
                // Turns a plug-in code into a yes or no and records a failure on the way, so the
                // calls below can be chained and stop at the first one that fails.
                auto computed = [&](int code) {
                    if (code == 0) return true;
                    m_nLastLaserCode = code;
                    LaserFail(code);
                    return false;
                };
                if (isThrow) {
                    int a = 0;
                    double d = 0;
                    // For a throw the near point is the centre of the circle. The angle between it
                    // and the target, with the two distances from the laser, gives the distance
                    // from centre to target.
                    if (!computed(laser->ComputeAngle(nearPoint.m_nHorizAngle, m_shots.m_target.m_nHorizAngle, a, text)))
                        return;
                    if (!computed(laser->ComputeThrowDistance(nearPoint.m_dHorizDist, m_shots.m_target.m_dHorizDist, a,
                                                              d)))
                        return;
                    m_nAngles[1] = a;
                    // The distance is cut before the radius is taken off: 21.0684 becomes 21.068,
                    // and a radius of 1.25 then leaves 19.818.
                    mark = ToMillimetres(d);
                } else {
                    const bool board = pointsRun;
                    // A board is computed just as a landing point is, only with its own angle and
                    // distance. Both use the flight's stored near and far points, so these must be
                    // set before a board is measured.
                    const int target = board ? m_nBoardAngle : m_shots.m_target.m_nHorizAngle;
                    const double targetDistance = board ? m_dBoardDistance : m_shots.m_target.m_dHorizDist;
                    int r2 = 0, r3 = 0, r4 = 0;
                    double d = 0;
                    // Three angles are needed: near to target, far to target, and near to far. The
                    // distance call takes them in the reverse order, r4, r3, r2, and is reached
                    // only if all three came out.
                    if (!computed(laser->ComputeAngle(nearPoint.m_nHorizAngle, target, r2, text)) ||
                        !computed(laser->ComputeAngle(farPoint.m_nHorizAngle, target, r3, text)) ||
                        !computed(laser->ComputeAngle(nearPoint.m_nHorizAngle, farPoint.m_nHorizAngle, r4, text)) ||
                        !computed(laser->ComputeJumpDistance(nearPoint.m_dHorizDist, farPoint.m_dHorizDist,
                                                             targetDistance, r4, r3, r2, d)))
                        return;
                    m_nAngles[1] = r2;
                    m_nAngles[2] = r3;
                    m_nAngles[3] = r4;
                    d = ToMillimetres(d);
                    if (board) {
                        if (!IsUsableMarkValue(d)) {
                            LaserFail(TransferErrorDeviceData);
                            return;
                        }
                        // Kept in the window only; ReportLaser writes it to the flight once the
                        // run has ended without an error.
                        m_dBoardOffset = d;
                        m_bMeasured = true;
                        return;
                    }
                    // The computed distance is shifted by the chosen board's stored offset: 5.2
                    // with an offset of 2 gives 7.2. Board 0 has no shift.
                    if (m_nBoard > 0) d += KLaserPoints::BoardOffset(*m_pFlight, m_nBoard);
                    mark = d;
                }
            }
            if (!IsUsableMarkValue(mark)) {
                LaserFail(TransferErrorDeviceData);
                return;
            }
            // The laser measures from the centre of the circle, so the radius comes off. A radius
            // of -1.0 means none is set, and the mark then stays the distance from the centre.
            if (MeasureType() == 0 && isThrow && m_pFlight->m_horizontal.m_dCircleRadius != -1.0)
                mark -= m_pFlight->m_horizontal.m_dCircleRadius;
            // A radius larger than the measured distance gives a negative mark: 1 less 1.25 is
            // -0.25. A normal run warns and stores 0, while a test reading keeps the negative
            // value.
            if (!m_bTestReading && mark < 0) {
                ShowKey(u"\\Strings\\Alerts\\InvalidLaserDist",
                        u"An invalid distance was measured with Ranjor.  Please check the throwing circle radius.");
                mark = 0;
            }
            StoreLaserMark(mark);
            return;
        }
        case StateReport:
            ReportLaser();
            return;
        default:
            return;
    }
}

// Stores the value first and the shots behind it second. The attempt is checked again here because
// the indices are used long after InitLaserReading resolved them.
void CTransferDlg::StoreLaserMark(double mark) {
    if (!m_pAthlete || m_nAttempt < 0 || m_nAttempt >= m_pAthlete->m_marks.GetSize()) {
        LaserFail(TransferErrorDeviceData);
        return;
    }
    if (m_bTestReading) {
        // A test: the value alone, nothing logged and nothing raised.
        m_pAthlete->m_marks[m_nAttempt].m_dMark = mark;
    } else {
        RecordMark(*m_pDoc, KFlightRef(m_nEvent, m_nRound, m_nFlight), m_nAthlete, m_nAttempt, mark,
                   KEntrySource::Device);
    }
    // Only the shot data is copied over from m_shots, not the whole mark, which would put back the
    // old value over the one just stored.
    CMark& stored = m_pAthlete->m_marks[m_nAttempt];
    stored.m_control = m_shots.m_control;
    stored.m_control2 = m_shots.m_control2;
    stored.m_target = m_shots.m_target;
    m_bMarkStored = true;
}

// The errors common to both devices come first, then the wind run's, then the laser's.
// DeviceErrorKey holds the matching store keys, so a new error needs an entry in both.
CString CTransferDlg::DeviceErrorText(bool windRun) const {
    const CString prefix = windRun ? u"\\Wind\\Communication\\" : u"\\Ranjor\\Communication\\";
    switch (m_nError) {
        case TransferErrorNone:
            return CString();
        case TransferErrorSerialOpen:
        case TransferErrorWindSerialOpen:
            return SerialOpenText;
        case TransferErrorSocket:
            // An encoder on a serial connection also fails with the socket code, so its connection
            // type is looked at before the text is built from m_nLinkCode.
            if (m_bEncoderFailed && StoreInt(u"\\Ranjor\\Encoder\\Communication\\ConnectionType", 0) >= 0)
                return SerialOpenText;
            return TransferSocketErrorText(m_nLinkCode);
        default:
            break;
    }
    if (windRun) {
        if (m_nError == TransferErrorWindNoReading)
            return Text(u"\\Strings\\Alerts\\InvalidDeviceData",
                        u"Improper data was received from the measuring device.  Please try again.");
        // Other wind errors have no text of their own and show the number the plug-in returned.
        return Format(u"%s %ld", Text(u"\\Strings\\Alerts\\ConnectFailed", u"Cannot connect to server.  Error = "),
                      static_cast<long>(m_nError));
    }
    switch (m_nError) {
        case RanjorErrorInvalidParameter:
            return InvalidParameterText;
        case RanjorErrorMemory:
            return Text(u"\\Strings\\Alerts\\MemoryErr",
                        u"A memory error occurred.  If this problem persists, please contact your Oxil dealer.");
        case RanjorErrorMeasureSystems:
            return Text(u"\\Strings\\Alerts\\IncompatibleMeasurementSystems",
                        u"The software and laser are setup for different measurement systems.");
        case RanjorErrorTilt:
            return Text(u"\\Strings\\Alerts\\TiltOutofRange",
                        u"The laser tilt is out of range.  Please level the instrument and try again.");
        case TransferErrorDeviceNotAvailable:
            return Text(u"\\Strings\\Alerts\\PluginNotInstalled",
                        u"The plug-in required to complete this operation has not been installed.");
        default:
            return Text(u"\\Strings\\Alerts\\InvalidDeviceData",
                        u"Improper data was received from the measuring device.  Please try again.");
    }
}

namespace {

// The store key of a device error's message, for the message box.
const char16_t* DeviceErrorKey(int error, bool windRun) {
    // nullptr stands for a text without a store key; the report then passes an empty key to the
    // message box.
    switch (error) {
        case TransferErrorSerialOpen:
        case TransferErrorWindSerialOpen:
        case TransferErrorSocket:
        case RanjorErrorInvalidParameter:
            return nullptr;
        case RanjorErrorMemory:
            return windRun ? nullptr : u"\\Strings\\Alerts\\MemoryErr";
        case RanjorErrorMeasureSystems:
            return windRun ? nullptr : u"\\Strings\\Alerts\\IncompatibleMeasurementSystems";
        case RanjorErrorTilt:
            return windRun ? nullptr : u"\\Strings\\Alerts\\TiltOutofRange";
        case TransferErrorDeviceNotAvailable:
            return u"\\Strings\\Alerts\\PluginNotInstalled";
        case TransferErrorWindNoReading:
            return u"\\Strings\\Alerts\\InvalidDeviceData";
        default:
            return windRun ? u"\\Strings\\Alerts\\ConnectFailed" : u"\\Strings\\Alerts\\InvalidDeviceData";
    }
}

}  // namespace

// Ends a laser run: shows the error, writes what a control-point run measured, puts the laser's
// link back after an encoder and closes the window. A mark was already stored by StoreLaserMark.
void CTransferDlg::ReportLaser() {
    // Keeps a second entry, made while a message box is still open, from repeating the message or
    // closing the window early.
    if (m_bReporting) return;
    if (m_nError != TransferErrorNone) {
        m_bReporting = true;
        const char16_t* key = DeviceErrorKey(m_nError, false);
        AppMessageBox(DeviceErrorText(false), MB_OK, key ? CString(key) : CString());
        m_bReporting = false;
    }
    // What a control-point run measured is written only now, once every
    // shot of it came.
    if (m_nOperation == TransferControlPoints && m_nError == TransferErrorNone && m_bMeasured && m_pFlight) {
        // A throw has only the centre, so the near flag is forced on for it whatever m_bNearPoint
        // says.
        if (!IsThrow() && m_nBoard > 0)
            KLaserPoints::SetBoardOffset(*m_pFlight, m_nBoard, m_dBoardOffset);
        else
            KLaserPoints::SetPoint(*m_pFlight, m_bNearPoint != 0 || IsThrow(), m_point);
        m_bMarkStored = true;
    }
    StopTransfer();
    // The encoder's link has replaced the laser's on the shared object. It is reopened with the
    // laser's settings, given the restore commands and then stopped like any other transfer.
    if (theRanjorPlugin && (Capabilities() & RanjorCapEncoder)) {
        // Back to the laser's own link for the next run.
        if (!OpenLaserLink(false)) {
            // When nothing was stored, this code turns the result below into IDCANCEL without a
            // further message.
            m_nLastLaserCode = m_nLinkCode;
            if (m_bMarkStored) {
                // What was measured stays; the official learns that the
                // laser's link is not back.
                const int error = m_nError;
                // DeviceErrorText reads m_nError, so the link's error is put there just for the
                // message and the run's own code is restored afterwards.
                m_nError = StoreInt(u"\\Ranjor\\Communication\\ConnectionType", 0) >= 0 ? TransferErrorSerialOpen
                                                                                         : TransferErrorSocket;
                m_bReporting = true;
                AppMessageBox(DeviceErrorText(false), MB_OK);
                m_bReporting = false;
                m_nError = error;
            }
        } else if (SendCommands()) {
            theRanjorPlugin->SendRestoreCommands();
        }
        StopTransfer();
    }
    if (m_nOperation == TransferControlPoints && m_pFlight) m_pDoc->m_nDisplaySystem = m_pFlight->m_nMeasureSystem;
    // A stored result counts as success even if the link did not come back. Without one, the run
    // must have ended with no error and a last laser code of 0.
    const bool ok = m_bMarkStored || (m_nError == TransferErrorNone && m_nLastLaserCode == 0);
    EndDialog(ok ? IDOK : IDCANCEL);
}

// ----------------------------------------------------------------- wind

namespace {

int WindMode() {
    // Continuous collection could never end a run with OK, and every
    // reading of a new attempt would be thrown away: it runs as a timed one.
    const int mode = StoreInt(u"\\Wind\\DefaultMode", 0);
    // Mode 2 is turned into 1, and other values pass unchanged.
    return mode == 2 ? 1 : mode;
}

int WindModule() { return StoreInt(u"\\Wind\\ModuleType", 2); }

// In whole seconds. It serves as the gauge's interval, the countdown in the window and the wait of
// the timed mode, so the three agree.
int CollectSeconds() { return StoreInt(u"\\Wind\\Interval", 5); }

// Blocks the calling thread, so a state that pauses holds up its whole tick by WindPauseMs. The
// wind states use it to leave the gauge time between commands.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(WindPauseMs)); }

}  // namespace

// Prepares one of three kinds of run: sending a wind after a mark, waiting for module 3, or a
// reading the user starts. Only the last shows the Start button.
void CTransferDlg::InitWindReading() {
    m_bReporting = false;
    if (m_bWindAfterMark && m_nOperation == TransferNone) {
        SetWindowText(CString());
        ShowDlgItem(IDC_TRANSFER_START, false);
        SetStatusText(Text(u"\\Strings\\Dialogs\\Transfer\\SendingWind", u"Sending Wind to Oxil Wind Controller"));
    } else {
        SetWindowText(Text(u"\\Strings\\Alerts\\AthleteGetData", u"Requesting Data"));
        if (WindModule() == 3) {
            ShowDlgItem(IDC_TRANSFER_START, false);
            SetStatusText(CString());
        } else {
            ShowDlgItem(IDC_TRANSFER_START, true);
            SetDlgItemText(IDC_TRANSFER_START, Text(u"\\Strings\\Dialogs\\Transfer\\Start", u"Start"));
            SetStatusText(Text(u"\\Strings\\Dialogs\\Transfer\\PressStart", u"Press 'Start' to take measurement"));
        }
    }
    SetDlgItemText(IDC_TRANSFER_PERCENT, CString(1, m_cSpinner));
    // An athlete and attempt are needed in every wind run, since the value is either written to
    // that mark or sent from it.
    if (!ResolveTarget(true)) {
        m_nError = TransferErrorDeviceData;
        EndDialog(IDCANCEL);
        return;
    }
    m_bReady = 0;
    m_nTimerInterval = StoreInt(u"\\Wind\\TransferTimer", 50);
    if (m_nTimerInterval <= 0) m_nTimerInterval = 50;
    m_nState = WindConnect;
    StartTimer();
}

// Start counts only while the run waits for it, so a press before the link is open does nothing.
// It just changes the state; the next tick sends the first command.
void CTransferDlg::OnStart() {
    if (!IsWindRun(m_nOperation, m_bWindAfterMark) || m_nState != WindWaitStart) return;
    SetStatusText(CString());
    EnableDlgItem(IDC_TRANSFER_START, false);
    m_nState = WindPrepare;
}

void CTransferDlg::StepWindReading() {
    // Without the gauge's plug-in the window waits for Cancel.
    if (!theWindPlugin) return;
    const int64_t now = NowSeconds();
    m_cSpinner = NextSpinner(m_cSpinner);
    // Meaningful only while collecting, since m_tCollectStart is set when collection starts; the
    // test of the state below keeps it from being shown earlier.
    const int64_t passed = now - m_tCollectStart;
    const int interval = CollectSeconds();
    // With an interval of 5 and a start at second 100, second 102 shows "3 s" and second 105 shows
    // "0 s"; from 106 on the spinner returns.
    if (m_nState == WindCollecting && passed <= interval)
        SetDlgItemText(IDC_TRANSFER_PERCENT, Format(u"%ld s", static_cast<long>(interval - passed)));
    else
        SetDlgItemText(IDC_TRANSFER_PERCENT, CString(1, m_cSpinner));
    RunWindState();
}

bool CTransferDlg::OpenWindLink() {
    SetLinkParams(theWindPlugin, u"\\Wind\\Communication\\", 9600);
    theWindPlugin->SetModuleType(WindModule());
    m_nLinkCode = theWindPlugin->Open();
    return m_nLinkCode == 0;
}

// The counterpart of RunLaserState for the gauge. A reading goes through prepare, interval, start,
// collect, request and poll, with one command to a tick.
void CTransferDlg::RunWindState() {
    CWindPlugin* wind = theWindPlugin;
    const bool afterMark = m_bWindAfterMark && m_nOperation == TransferNone;
    const int module = WindModule();
    switch (m_nState) {
        case WindConnect: {
            SetStatusText(Text(u"\\Strings\\Info\\Connecting", u"Connecting..."));
            // After a mark only module 2 has something to send; other modules open the link and go
            // straight to the report. A reading from module 3 skips the wait for Start.
            if (afterMark)
                m_nState = module == 2 ? int(WindSend) : int(StateReport);
            else
                m_nState = module == 3 ? int(WindPrepare) : int(WindWaitStart);
            if (!OpenWindLink()) {
                // Overrides the state chosen above, so a link that did not open is reported and no
                // command is sent over it.
                m_nState = StateReport;
                m_nError = StoreInt(u"\\Wind\\Communication\\ConnectionType", 0) < 0 ? TransferErrorSocket
                                                                                     : TransferErrorWindSerialOpen;
                return;
            }
            if (afterMark)
                SetStatusText(
                    Text(u"\\Strings\\Dialogs\\Transfer\\SendingWind", u"Sending Wind to Oxil Wind Controller"));
            else if (module == 3)
                SetStatusText(Text(u"\\Strings\\Dialogs\\Transfer\\WaitingWindCont",
                                   u"Waiting for wind reading from Oxil Wind Controller"));
            else
                SetStatusText(
                    Text(u"\\Strings\\Dialogs\\Transfer\\PressStart", u"Press 'Start' to take measurement"));
            return;
        }
        case WindWaitStart:
            return;
        case WindPrepare:
            Pause();
            wind->PrepareReading();
            m_nState = WindSetInterval;
            return;
        case WindSetInterval:
            Pause();
            wind->SetInterval(CollectSeconds());
            m_nState = WindStartCollecting;
            return;
        case WindStartCollecting:
            Pause();
            wind->StartCollecting();
            // Taken after the pause and the start command, so the sleep does not shorten the
            // collecting time.
            m_tCollectStart = NowSeconds();
            m_nState = WindCollecting;
            return;
        case WindCollecting: {
            SetStatusText(Text(u"\\Strings\\Info\\Collecting", u"Collecting..."));
            uint8_t done = 0;
            const int mode = WindMode();
            if (mode == 1) {
                // Both times are whole seconds and the test includes equality, so an interval of 5
                // polls only when the difference reaches 6, between just over 5 and 6 real seconds
                // after the start.
                if (NowSeconds() - m_tCollectStart <= CollectSeconds()) return;
                wind->PollCollecting(0, done);
            } else if (mode == 0) {
                wind->PollCollecting(1, done);
            } else {
                wind->PollCollecting(0, done);
            }
            // Until the gauge reports it is done the state stays, and the next tick polls again.
            if (done) m_nState = WindRequest;
            return;
        }
        case WindRequest:
            Pause();
            SetStatusText(Text(u"\\Strings\\Info\\AthleteGetData", u"Requesting Data"));
            wind->RequestReading();
            m_nState = WindPoll;
            return;
        case WindPoll: {
            Pause();
            int unused = 0;
            uint8_t ready = 0, has = 0;
            double reading = 0;
            const int code = wind->PollReading(unused, ready, has, reading);
            if (code != 0) {
                m_nError = code;
                m_nState = StateReport;
                return;
            }
            if (!ready) {
                // Goes back to collecting rather than polling again, so the reading is requested
                // anew. m_tCollectStart is unchanged, so the timed mode does not wait out its
                // interval a second time.
                m_nState = WindCollecting;
                return;
            }
            // A value no gauge can read counts as no reading.
            if (has && !IsUsableWindValue(reading)) has = 0;
            if (has) {
                // Written straight into the document's mark, unlike the laser's shots, as a single
                // poll brings the whole reading.
                CMark& mark = m_pAthlete->m_marks[m_nAttempt];
                mark.m_dWind = reading;
                int second = 0;
                wind->GetSecondValue(second);
                mark.m_nWindSecond = second;
            } else if (module != 3) {
                // Module 3 is exempt because no value yet is its normal waiting state; for the
                // others it ends the run with a message.
                m_nError = TransferErrorWindNoReading;
            }
            if (module == 3)
                m_nState = has ? int(StateReport) : int(WindPoll);
            else
                m_nState = StateReport;
            return;
        }
        case WindSend: {
            Pause();
            CString text;
            // The text is built from the wind already in the attempt; this state reads the mark
            // and changes nothing in it.
            m_pAthlete->m_marks[m_nAttempt].WindToText(text, true, false, true, false);
            wind->SendWindText(text);
            m_nState = StateReport;
            return;
        }
        case StateReport:
            ReportWind();
            return;
        default:
            return;
    }
}

// Shows the run's error, if there is one, with the same guard against a second entry as
// ReportLaser, then stops the transfer.
void CTransferDlg::ReportWind() {
    if (m_bReporting) return;
    if (m_nError != TransferErrorNone) {
        m_bReporting = true;
        const char16_t* key = DeviceErrorKey(m_nError, true);
        AppMessageBox(DeviceErrorText(true), MB_OK, key ? CString(key) : CString());
        m_bReporting = false;
    }
    StopTransfer();
    // The result is IDOK with or without an error, so it does not tell whether a wind was read;
    // m_nError still holds the code.
    EndDialog(IDOK);
}
