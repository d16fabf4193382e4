// The laser runs of the transfer window against the stand-in laser: a mark
// measured and stored with its shots, control points and board offsets,
// test readings, and every way a laser can fail.
#include <cmath>
#include <limits>

#include "foundation/Format.h"
#include "model/DeviceServices.h"
#include "links/DocumentDevices.h"
#include "tests/links/DeviceRunTest.h"

namespace {

// Drives the transfer dialog tick by tick against a scripted laser and checks what reaches the
// meet, the log, the change flags and the message list. A test usually builds a small meet with
// Javelin or LongJump, queues the laser's answers, prepares a CTransferDlg for a mark or for
// control points and runs it until it ends with IDOK or IDCANCEL. The answers are taken in the
// order they were queued, so they must be in place before the run asks for them. The document, the
// registry, the laser and the message list are shared by the runs within a test, which is why
// tests with several runs clear them in between.
class LaserRunTest : public DeviceRunTest {
protected:
    // The device services go in after the base fixture is set up, and TearDown undoes the two
    // steps in the reverse order.
    void SetUp() override {
        DeviceRunTest::SetUp();
        InstallDeviceServices();
    }
    void TearDown() override {
        RemoveDeviceServices();
        DeviceRunTest::TearDown();
    }

    // A javelin flight of two athletes, the first with an empty attempt;
    // the circle's centre 10 m from the laser at 0 degrees.
    void Javelin() {
        MeetBuilder(doc)
            .Event(301, "Javelin", EventTypeJavelinThrow)
            .Athlete("11", "Kale", "Ida", "North", {MarkEmpty})
            .Athlete("12", "Lund", "Eva", "South", {55.0});
        // The radius belongs to the flight, while the circle's centre is given as the near point.
        // A throw's mark is the distance from that centre to the shot, less these 8 m. The 0.5 m
        // is the height difference that later shows up in the mark's m_control.
        Flight().m_horizontal.m_dCircleRadius = 8.0;
        SetGlobalPoint(true, 10.0, 0, 0.5);
    }
    // A long jump: near point 10 m at 0 degrees, far point 10 m at 90
    // degrees (the take-off line runs between them), board 2 0.25 m on.
    void LongJump() {
        MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump).Athlete("7", "Moss", "Kim", "East", {MarkEmpty});
        SetGlobalPoint(true, 10.0, 0);
        // With the two points at right angles and 10 m out, the take-off line is x + y = 10 as
        // seen from the laser. A shot d metres out along the near point's line therefore lies (d -
        // 10) / sqrt(2) past it: 20 m gives 7.071 m and 12 m gives 1.414 m.
        SetGlobalPoint(false, 10.0, Degrees(90));
        KLaserPoints::SetBoardOffset(Flight(), 2, 0.25);
    }
    // A shot answered at distance, then the angle reading at angle.
    void Aim(double distance, int angle) {
        // Both answers go to the end of their queues, so a test that wants a "not yet" answer to
        // come first must queue it before calling Aim.
        Queue(laser, "RequestMeasurement", distance);
        Queue(laser, "PollMeasurement", angle);
    }
};

TEST_F(LaserRunTest, AJavelinMarkIsMeasuredFromTheCircleCentreAndStoredWithItsShots) {
    Javelin();
    // Not ready at first: the ready poll and the shot are asked again.
    Queue(laser, "PollReady", 0, 0, 0);
    // The third figure, 0, says that the shot is not there yet, and the code before it reports no
    // error, so the run asks again. Aim then queues the good answer behind this one, which makes
    // the two RequestMeasurement calls expected below.
    Queue(laser, "RequestMeasurement", 0, 0, 0);
    laser->shot.heightDifference = -0.2;
    laser->shot.verticalAngle = 4000;
    Aim(30.0, Degrees(180));  // straight on beyond the centre: 40 m from it

    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferLaserMark);
    std::vector<std::string> statuses;
    EXPECT_EQ(RunTicking(dlg, 10000,
                         [&](CTransferDlg& d) {
                             // The status text changes while the run goes on, so it is gathered
                             // during the ticks. The check below only wants the text to be among
                             // those seen and does not depend on how many ticks a step takes.
                             statuses.push_back(ToUtf8(d.GetDlgItemText(IDC_TRANSFER_STATUS)));
                             return true;
                         }),
              IDOK);

    const CMark& m = Athlete().m_marks[0];
    EXPECT_DOUBLE_EQ(m.m_dMark, 32.0);  // 40 m less the radius of 8 m
    // The mark holds the centre point and the shot beside the distance, so the figures it was
    // computed from can be read back: 10 m and 0.5 m from Javelin, then the values scripted for
    // the shot.
    EXPECT_DOUBLE_EQ(m.m_control.m_dHorizDist, 10.0);
    EXPECT_DOUBLE_EQ(m.m_control.m_dHeightDiff, 0.5);
    EXPECT_DOUBLE_EQ(m.m_target.m_dHorizDist, 30.0);
    EXPECT_EQ(m.m_target.m_nHorizAngle, Degrees(180));
    EXPECT_EQ(m.m_target.m_nVertAngle, 4000);
    EXPECT_DOUBLE_EQ(m.m_target.m_dHeightDiff, -0.2);
    EXPECT_EQ(m.m_control2, CRanjorComponent());  // a throw has no far point
    EXPECT_DOUBLE_EQ(Athlete(1).m_marks[0].m_dMark, 55.0);

    // A shortened name such as StartAngle finds the full StartAngleMeasurement call. The
    // comparison fixes the order too: the stop commands come before the angle is started, and the
    // link is closed only after both computations. The 648000 is 180 degrees in seconds of arc,
    // 180 * 3600.
    EXPECT_EQ(CallsOf(laser, {"Open", "Start", "PollReady", "SendReadyCommands", "RequestMeasurement",
                              "SendStopCommands", "StartAngle", "PollMeasurement", "FinishAngle", "GetResultText",
                              "ComputeAngle", "ComputeThrowDistance", "Close"}),
              (std::vector<std::string>{"Open", "Start", "PollReady 0", "PollReady 0", "SendReadyCommands",
                                        "RequestMeasurement 0", "RequestMeasurement 0", "SendStopCommands",
                                        "StartAngleMeasurement", "PollMeasurement", "FinishAngleMeasurement",
                                        "GetResultText", "ComputeAngle 0,648000,R", "ComputeThrowDistance", "Close"}));
    // Comparing the whole log also proves that the mark was logged just once.
    EXPECT_EQ(app.m_log, (std::vector<std::string>{"Mark 301 1 1 Javelin | Ida Kale | 1 | 32.00 | Laser"}));
    EXPECT_EQ(doc.m_bNewMark, 1);
    EXPECT_EQ(doc.m_bRecomputeUp, 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Requesting Data"), statuses.end());
    EXPECT_EQ(dlg.GetWindowText(), u"Requesting Data");
}

TEST_F(LaserRunTest, ALongJumpFromBoardTwoAddsTheBoardsOffset) {
    LongJump();
    Athlete().m_nBoard = 2;
    Aim(20.0, 0);  // 20 m along the near point's line: 7.0710678 m past the take-off line
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferLaserMark);
    dlg.m_nBoard = 2;
    EXPECT_EQ(RunTicking(dlg), IDOK);
    const CMark& m = Athlete().m_marks[0];
    // The distance past the line, 7.0710678 m, is brought to 7.071 before the offset is added,
    // giving 7.321. The tolerance of 1e-9 would reject the sum of the full figure, 7.3210678.
    EXPECT_NEAR(m.m_dMark, 7.071 + 0.25, 1e-9);
    EXPECT_DOUBLE_EQ(m.m_control2.m_dHorizDist, 10.0);  // the far point's shot
    EXPECT_EQ(m.m_control2.m_nHorizAngle, Degrees(90));
    // A jump needs three angles where a throw needs one: near point to shot, far point to shot,
    // and near point to far point. Together with the three distances they place the shot against
    // the line through the two points.
    EXPECT_EQ(CallsOf(laser, {"ComputeAngle"}),
              (std::vector<std::string>{"ComputeAngle 0,0,R", "ComputeAngle 324000,0,R", "ComputeAngle 0,324000,R"}));
}

TEST_F(LaserRunTest, MeasureTypeOneTakesTheLasersDistanceWithoutAnglesOffsetOrRadius) {
    Javelin();
    theRegistry->SetInt(u"\\Ranjor\\MeasureType", 1);
    Queue(laser, "RequestMeasurement", 61.23456);
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferLaserMark);
    EXPECT_EQ(RunTicking(dlg), IDOK);
    // The figure is stored just as the laser gave it, with its five decimals. Taking off the
    // flight's radius would have left 53.23456.
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dMark, 61.23456);
    EXPECT_TRUE(CallsOf(laser, {"StartAngle", "PollMeasurement", "Compute"}).empty());
}

TEST_F(LaserRunTest, TheLaserAskingForTheAngleAgainRestartsItWithoutAnError) {
    Javelin();
    Queue(laser, "RequestMeasurement", 30.0);
    // The restart code comes with the first angle poll. Only the angle is started anew; the 30 m
    // already measured still counts, since the mark comes out as 30 + 10 - 8 = 32.
    Queue(laser, "PollMeasurement", 0, RanjorErrorRestartAngle);
    Queue(laser, "PollMeasurement", Degrees(180));
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferLaserMark);
    EXPECT_EQ(RunTicking(dlg), IDOK);
    EXPECT_EQ(CallsOf(laser, {"StartAngle"}).size(), 2u);
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dMark, 32.0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(LaserRunTest, AThrowShorterThanTheRadiusIsToldAndStoredAsZero) {
    Javelin();
    Aim(12.0, 0);  // 2 m from the centre, inside the 8 m radius
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferLaserMark);
    EXPECT_EQ(RunTicking(dlg), IDOK);
    // The computation gives 2 - 8 = -6. The operator is told, yet the run still ends with IDOK and
    // 0 is stored in place of the negative figure. A test reading treats the same case differently
    // and keeps the sign.
    EXPECT_EQ(messages, std::vector<std::string>{"\\Strings\\Alerts\\InvalidLaserDist"});
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dMark, 0.0);
}

// Every way a laser run can fail: the message, IDCANCEL, and the attempt,
// the log and the flags as they were.
TEST_F(LaserRunTest, EachFailingLaserEndsWithItsMessageAndTheMarkUnchanged) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(StandInScript*)> script;
        const char* message;  // the key, or the text of a fixed message
    };
    // A row makes its failure in one of three ways: an entry in codes gives a call an error
    // result, an entry in throwing makes it throw, and a queued answer carries an error code, a
    // cleared valid flag or an impossible distance. The message must match exactly and be the only
    // one shown.
    const Case cases[] = {
        {"serial link does not open", [](StandInScript* s) { s->codes["Open"] = 5; }, "Unable to open serial port"},
        {"network link does not open",
         [](StandInScript* s) {
             // The network wording includes the error number of the failed Open, so the 7 set here
             // must turn up in the expected text. The serial wording has no number.
             s->codes["Open"] = 7;
             theRegistry->SetInt(u"\\Ranjor\\Communication\\ConnectionType", -1);
         },
         "Cannot connect to server.  Error =  7"},
        {"open throws", [](StandInScript* s) { s->throwing.insert("Open"); }, "Unable to open serial port"},
        {"systems differ", [](StandInScript* s) { Queue(s, "PollReady", 0, RanjorErrorMeasureSystems); },
         "\\Strings\\Alerts\\IncompatibleMeasurementSystems"},
        {"ready without a valid flag", [](StandInScript* s) { Queue(s, "PollReady", 0, 0, 1, 0); },
         "\\Strings\\Alerts\\InvalidDeviceData"},
        {"tilted", [](StandInScript* s) { Queue(s, "RequestMeasurement", 0, RanjorErrorTilt); },
         "\\Strings\\Alerts\\TiltOutofRange"},
        {"memory", [](StandInScript* s) { Queue(s, "RequestMeasurement", 0, RanjorErrorMemory); },
         "\\Strings\\Alerts\\MemoryErr"},
        {"no valid shot", [](StandInScript* s) { Queue(s, "RequestMeasurement", 30.0, 0, 1, 0); },
         "\\Strings\\Alerts\\InvalidDeviceData"},
        {"distance beyond any field", [](StandInScript* s) { Queue(s, "RequestMeasurement", 1e7); },
         "\\Strings\\Alerts\\InvalidDeviceData"},
        {"negative distance", [](StandInScript* s) { Queue(s, "RequestMeasurement", -3.0); },
         "\\Strings\\Alerts\\InvalidDeviceData"},
        {"distance not a number", [nan](StandInScript* s) { Queue(s, "RequestMeasurement", nan); },
         "\\Strings\\Alerts\\InvalidDeviceData"},
        {"shot throws", [](StandInScript* s) { s->throwing.insert("RequestMeasurement"); },
         "\\Strings\\Alerts\\InvalidDeviceData"},
        {"angle reading fails", [](StandInScript* s) { s->codes["StartAngleMeasurement"] = 2010; },
         "\\Strings\\Alerts\\InvalidDeviceData"},
        {"angle poll throws", [](StandInScript* s) { s->throwing.insert("PollMeasurement"); },
         "\\Strings\\Alerts\\InvalidDeviceData"},
        {"bad parameter", [](StandInScript* s) { s->codes["ComputeThrowDistance"] = RanjorErrorInvalidParameter; },
         "An invalid parameter was passed to the Ranjor library.  This is an internal error, please contact your "
         "Oxil dealer."},
        {"computation throws", [](StandInScript* s) { s->throwing.insert("ComputeAngle"); },
         "\\Strings\\Alerts\\InvalidDeviceData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The meet is built anew so that the attempt starts out empty for the next row.
        doc.m_events.RemoveAll();
        Javelin();
        // The network row turns the connection type to -1; without setting it back, the rows after
        // it would run over the network link and get that link's wording.
        theRegistry->SetInt(u"\\Ranjor\\Communication\\ConnectionType", 0);
        laser->codes.clear();
        laser->throwing.clear();
        laser->answers.clear();
        messages.clear();
        app.m_log.clear();
        doc.m_bNewMark = doc.m_bRecomputeUp = 0;
        Aim(30.0, Degrees(180));
        // The failing answer goes before the good ones.
        std::map<std::string, std::deque<StandInAnswer>> good = laser->answers;
        // The good answers are set aside, the row's script runs on empty queues, and the good ones
        // are added behind. A run that wrongly carried on past the failing answer would then find
        // a proper shot and store 32 m, which the checks below would catch.
        laser->answers.clear();
        c.script(laser);
        for (auto& [op, queue] : good)
            for (const StandInAnswer& a : queue) laser->answers[op].push_back(a);
        // This is a copy, not a reference, because the run works on this very attempt and there
        // would be nothing left to compare with.
        const CMark before = Athlete().m_marks[0];

        CTransferDlg dlg;
        PrepareAttempt(dlg, TransferLaserMark);
        EXPECT_EQ(RunTicking(dlg), IDCANCEL);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        const CMark& after = Athlete().m_marks[0];
        EXPECT_EQ(after.m_dMark, before.m_dMark);
        EXPECT_EQ(after.m_target, before.m_target);
        EXPECT_EQ(after.m_control, before.m_control);
        EXPECT_TRUE(app.m_log.empty());
        EXPECT_EQ(doc.m_bNewMark, 0);
        EXPECT_EQ(doc.m_bRecomputeUp, 0);
        EXPECT_TRUE(laser->Called("Close"));  // the link is let go
    }
    // The program goes on: the next reading is good.
    laser->codes.clear();
    // The last row leaves ComputeAngle throwing, so this run could not succeed without the
    // clearing. It uses the same document and laser as the failed runs, which shows that nothing
    // of them stays behind.
    laser->throwing.clear();
    laser->answers.clear();
    messages.clear();
    Aim(30.0, Degrees(180));
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferLaserMark);
    EXPECT_EQ(RunTicking(dlg), IDOK);
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dMark, 32.0);
}

TEST_F(LaserRunTest, AnEncoderLinkThatDoesNotOpenIsTold) {
    Javelin();
    // With this capability the angle comes over a link of its own, so the laser's link is closed
    // and a second Open follows once the distance is there.
    laser->capabilities = RanjorCapEncoder;
    Aim(30.0, Degrees(180));
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferLaserMark);
    EXPECT_EQ(RunTicking(dlg, 10000,
                         [&](CTransferDlg& d) {
                             // The laser's link opened; the encoder's does not.
                             if (d.m_nState == LaserAngleStart) laser->codes["Open"] = 4;
                             return true;
                         }),
              IDCANCEL);
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to open serial port"});
    EXPECT_EQ(Athlete().m_marks[0].m_dMark, MarkEmpty);
}

TEST_F(LaserRunTest, AMarkStoredBeforeTheLaserLinkFailsToComeBackStaysAndEndsWithOk) {
    Javelin();
    laser->capabilities = RanjorCapEncoder;
    Aim(30.0, Degrees(180));
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferLaserMark);
    EXPECT_EQ(RunTicking(dlg, 10000,
                         [&](CTransferDlg& d) {
                             // By this state the first two Opens have succeeded, so the code only
                             // hits the third, which should bring the laser's link back. The
                             // operator is told of the failure, but the result stays IDOK because
                             // the mark is already in the meet.
                             if (d.m_nState == StateReport) laser->codes["Open"] = 4;
                             return true;
                         }),
              IDOK);
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dMark, 32.0);
    EXPECT_EQ(app.m_log.size(), 1u);
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to open serial port"});
    EXPECT_EQ(doc.m_bNewMark, 1);
    // The laser link, the encoder link, and the laser link again.
    EXPECT_EQ(CallsOf(laser, {"Open"}).size(), 3u);
    // The restore commands need the laser's link, which did not come back.
    EXPECT_FALSE(laser->Called("SendRestoreCommands"));
}

TEST_F(LaserRunTest, WithTheEncoderTheLinksChangeAndTheLasersComesBack) {
    Javelin();
    laser->capabilities = RanjorCapEncoder;
    theRegistry->SetInt(u"\\Ranjor\\Encoder\\Communication\\Serial\\ComPort", 3);
    Aim(30.0, Degrees(180));
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferLaserMark);
    EXPECT_EQ(RunTicking(dlg), IDOK);
    // The links are never open together: Close comes before the parameters of the next link are
    // set. The first figure is the port, 0 for the laser and the 3 set above for the encoder; the
    // second is the speed, 9600 against 1200. The restore commands go out only once the laser's
    // own parameters are back.
    EXPECT_EQ(CallsOf(laser, {"SetSerialParams", "Open", "Close", "SendRestore"}),
              (std::vector<std::string>{"SetSerialParams 0,9600,2,8,0,0", "Open", "Close",
                                        "SetSerialParams 3,1200,2,8,0,0", "Open", "Close",
                                        "SetSerialParams 0,9600,2,8,0,0", "Open", "SendRestoreCommands", "Close"}));
}

TEST_F(LaserRunTest, WithoutTheLaserPlugInARunSaysSo) {
    Javelin();
    ReleasePlugins();
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferLaserMark);
    // The run is refused without needing a tick, so DoModal is called directly.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(messages, std::vector<std::string>{"\\Strings\\Alerts\\PluginNotInstalled"});
}

// --- control points and boards ---

TEST_F(LaserRunTest, AControlPointIsWrittenOnlyOnceEveryShotOfItCame) {
    LongJump();
    // The far point measured anew: 12 m at 80 degrees.
    laser->shot.verticalAngle = 77;
    Aim(12.0, Degrees(80));
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferControlPoints);
    dlg.m_bNearPoint = 0;
    // The display system is set to English beforehand so that the change to metric, checked after
    // the run, can be seen.
    doc.m_nDisplaySystem = MeasureEnglish;
    EXPECT_EQ(RunTicking(dlg), IDOK);
    const CLaserControls far = KLaserPoints::Point(Flight(), false);
    EXPECT_DOUBLE_EQ(far.m_dHorizDist, 12.0);
    EXPECT_EQ(far.m_nHorizAngle, Degrees(80));
    EXPECT_EQ(far.m_nVertAngle, 77);
    EXPECT_DOUBLE_EQ(KLaserPoints::Point(Flight(), true).m_dHorizDist, 10.0);
    EXPECT_EQ(doc.m_nDisplaySystem, MeasureMetric);  // the flight's
    EXPECT_TRUE(app.m_log.empty());
    EXPECT_EQ(doc.m_bNewMark, 0);

    // A run whose angle fails after the distance came leaves the point as it was.
    Queue(laser, "RequestMeasurement", 15.0);
    Queue(laser, "PollMeasurement", 0, 2010);
    CTransferDlg failing;
    PrepareAttempt(failing, TransferControlPoints);
    failing.m_bNearPoint = 0;
    EXPECT_EQ(RunTicking(failing), IDCANCEL);
    EXPECT_DOUBLE_EQ(KLaserPoints::Point(Flight(), false).m_dHorizDist, 12.0);

    // And so does a run cancelled after its first shot.
    Queue(laser, "RequestMeasurement", 15.0);
    Queue(laser, "PollMeasurement", 0, 0, 0);  // the angle never comes
    // One "not yet" answer would be used up by the first poll. Filling the queue up to 200 of them
    // keeps the run waiting in LaserAngle long enough for the click on Cancel.
    laser->answers["PollMeasurement"].resize(200, StandInAnswer{0, 0, 0, 0});
    answerFor = [](const std::string&, unsigned) { return IDOK; };  // Yes
    CTransferDlg cancelled;
    PrepareAttempt(cancelled, TransferControlPoints);
    cancelled.m_bNearPoint = 0;
    EXPECT_EQ(RunTicking(cancelled, 10000,
                         [&](CTransferDlg& d) {
                             if (d.m_nState == LaserAngle) KUi::Click(d, IDCANCEL);
                             return true;
                         }),
              IDCANCEL);
    EXPECT_DOUBLE_EQ(KLaserPoints::Point(Flight(), false).m_dHorizDist, 12.0);
    EXPECT_EQ(KLaserPoints::Point(Flight(), false).m_nHorizAngle, Degrees(80));
}

TEST_F(LaserRunTest, ABoardOffsetIsComputedFromBothPointsAndKeptInTheFlightWhenItKeepsItsOwn) {
    LongJump();
    theRegistry->SetInt(u"\\Ranjor\\CalibrationType", 1);
    // With calibration type 1 the flight's own points are used, so the ones LongJump put in
    // through SetGlobalPoint do not count here and the same geometry is entered again.
    Flight().m_horizontal.m_near.m_dHorizDist = 10.0;
    Flight().m_horizontal.m_far.m_dHorizDist = 10.0;
    Flight().m_horizontal.m_far.m_nHorizAngle = Degrees(90);
    Flight().m_horizontal.m_boards.RemoveAll();
    for (const char16_t* name : {u"Board 1", u"Board 2", u"Board 3"}) Flight().m_horizontal.m_boards.Add(CControlBoard(name, 0.0));
    Aim(12.0, 0);  // 12 m along the near line: 1.414 m beyond it
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferControlPoints);
    dlg.m_nBoard = 1;
    EXPECT_EQ(RunTicking(dlg), IDOK);
    // The offset is the shot's distance past the line, (12 - 10) / sqrt(2) = 1.41421, kept to
    // three decimals. The index counts from 0, so board 1 is the entry named "Board 2".
    EXPECT_NEAR(Flight().m_horizontal.m_boards[1].m_dOffset, 1.414, 1e-9);
    // The configuration's board table is untouched.
    theRegistry->SetInt(u"\\Ranjor\\CalibrationType", 0);
    EXPECT_DOUBLE_EQ(KLaserPoints::BoardOffset(Flight(), 1), 0.0);
}

TEST_F(LaserRunTest, ABoardOutsideTheBoardListIsRefusedBeforeTheLaserIsOpened) {
    LongJump();
    for (int board : {-1, 6, 40}) {
        SCOPED_TRACE(board);
        messages.clear();
        // Calls are cleared for each board so that the check on Open speaks of this run alone.
        laser->calls.clear();
        CTransferDlg dlg;
        PrepareAttempt(dlg, TransferControlPoints);
        dlg.m_nBoard = board;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(messages, std::vector<std::string>{"The take-off board of this measurement is not in the board list."});
        EXPECT_FALSE(laser->Called("Open"));
    }
}

TEST_F(LaserRunTest, AControlPointRunWithTheLasersOwnDistanceStoresNothing) {
    LongJump();
    theRegistry->SetInt(u"\\Ranjor\\MeasureType", 1);
    Queue(laser, "RequestMeasurement", 3.0);
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferControlPoints);
    EXPECT_EQ(RunTicking(dlg), IDOK);
    // The laser's own distance comes without an angle, and a control point needs both. The run
    // ends with IDOK, but the near point keeps its 10 m instead of taking the 3 m.
    EXPECT_DOUBLE_EQ(KLaserPoints::Point(Flight(), true).m_dHorizDist, 10.0);
    EXPECT_EQ(Athlete().m_marks[0].m_dMark, MarkEmpty);
}

// --- test readings ---

TEST_F(LaserRunTest, ATestReadingLeavesTheMeetAndTheLogAsTheyWere) {
    Javelin();
    // A second event makes the later comparison cover more than the event being measured.
    MeetBuilder(doc).Event(302, "Shot Put", EventTypeShotPut).Athlete("21", "Oak", "Al", "", {12.0});
    CTarsionDoc copy;
    copy.m_events = doc.m_events;
    Aim(3.0, 0);  // 7 m from the centre, 1 m inside the radius: a test keeps the negative mark
    CString out = u"before";
    // TestLaserMeasurement opens its dialog itself and returns only when that has closed, so the
    // ticking has to be arranged before the call.
    ThenAsUser([](CDialog& d) { TickUntilEnd(dynamic_cast<CTransferDlg&>(d), 10000, {}); });
    doc.TestLaserMeasurement(nullptr, 0, 0, 0, out);
    // The negative mark (-1 m) is kept: the text is a negative one.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], u'-');
    const CString measured = out;
    EXPECT_TRUE(SameMeet(doc, copy));
    EXPECT_TRUE(app.m_log.empty());
    EXPECT_EQ(doc.m_bNewMark, 0);
    EXPECT_EQ(doc.m_bRecomputeUp, 0);
    EXPECT_TRUE(messages.empty());

    // Cancelled: the text stays and so does the meet.
    laser->answers["PollReady"].resize(200, StandInAnswer{0, 0, 0, 0});
    answerFor = [](const std::string&, unsigned) { return IDOK; };  // Yes
    ThenAsUser([](CDialog& d) {
        TickUntilEnd(dynamic_cast<CTransferDlg&>(d), 10000, [](CTransferDlg& t) {
            if (t.m_nState == LaserReady) KUi::Click(t, IDCANCEL);
            return true;
        });
    });
    doc.TestLaserMeasurement(nullptr, 0, 0, 0, out);
    EXPECT_EQ(out, measured);
    EXPECT_TRUE(SameMeet(doc, copy));
}

}  // namespace
