// The set-up of a horizontal flight as an official uses it: a javelin and a
// long jump set up with the stand-in laser and then measured, the attempts
// checked and stored, the measurement system changed, and the sections a
// caller allows.
#include "links/DocumentDevices.h"
#include "model/AttemptEntry.h"
#include "resources/LaserSetupIds.h"
#include "screens/SetupHorizontalDlg.h"
#include "shell/Openers.h"
#include "tests/links/DeviceRunTest.h"

namespace {

class SetupHorizontalTest : public DeviceRunTest {
protected:
    void SetUp() override {
        DeviceRunTest::SetUp();
        InstallDeviceServices();
    }
    void TearDown() override {
        RemoveDeviceServices();
        DeviceRunTest::TearDown();
    }
    // Each run builds a new dialog on event 0 and round 0, so what a second run shows comes from
    // the flight and not from leftover dialog state. The call returns once the dialog is closed,
    // so asUser has to close it.
    int RunSetup(std::function<void(CDialog&)> asUser, int sections = SetupAll, int flight = 0) {
        CSetupHorizontalDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = 0;
        dlg.m_nRound = 0;
        dlg.m_nFlight = flight;
        dlg.m_nSections = sections;
        return RunAsUser(dlg, std::move(asUser));
    }
    // One shot takes two queued answers, the distance for the request and the angle for the poll.
    // Shots are used in the order they are queued, so a test queues them in the order in which its
    // clicks will measure.
    void Aim(double distance, int angle) {
        Queue(laser, "RequestMeasurement", distance);
        Queue(laser, "PollMeasurement", angle);
    }
    // A screen's laser or wind run through the transfer window's opener.
    int OpenTransfer(int mode, int attempt, int* error = nullptr) {
        // The request brings back a second result: the return value tells how the window closed,
        // value holds the error. A run can end with IDOK and still have an error, so a caller may
        // need both.
        KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 0)};
        request.athlete = 0;
        request.attempt = attempt;
        request.mode = mode;
        const int result = KOpeners::Open(KWindow::Transfer, request);
        if (error) *error = request.value;
        return result;
    }
    static void Simple(CDialog& d, const char* attempts) {
        KUi::Click(d, IDC_SETUP_SIMPLE);
        KUi::Type(d, IDC_SETUP_ATTEMPTS, FromUtf8(attempts));
    }
};

TEST_F(SetupHorizontalTest, AJavelinIsSetUpWithItsCircleCentreAndAMarkIsThenMeasuredWithItsShots) {
    MeetBuilder(doc).Event(301, "Javelin", EventTypeJavelinThrow).Athlete("11", "Kale", "Ida", "North", {MarkEmpty});
    Aim(10.0, 0);              // the circle's centre
    Aim(30.0, Degrees(180));   // the test measurement: 40 m from the centre
    // The circle's centre lies 10 m from the laser and the test point 30 m away in the opposite
    // direction. Taking the javelin's radius of 8 m off the 40 m between them gives the 32.000
    // expected.
    EXPECT_EQ(RunSetup([&](CDialog& d) {
                  EXPECT_EQ(ToUtf8(d.GetWindowText()), "Javelin (301,1,1)");
                  EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SETUP_RADIUS)), "8.000");  // the javelin's own
                  EXPECT_EQ(d.GetCurSel(IDC_SETUP_THROWS), -1);
                  EXPECT_EQ(d.GetCount(IDC_SETUP_THROWS), 5);
                  EXPECT_FALSE(KUi::Enabled(d, IDC_SETUP_BOARDS));
                  // The steps for the inner dialog are queued before the click that opens it,
                  // because that click returns only after the inner dialog has closed.
                  ThenAsUser([](CDialog& controls) {
                      EXPECT_FALSE(KUi::Visible(controls, IDC_CONTROLS_FAR));
                      KUi::Click(controls, IDC_CONTROLS_SET);
                      KUi::Click(controls, IDOK);
                  });
                  EXPECT_TRUE(KUi::Click(d, IDC_SETUP_SET_CONTROLS));
                  EXPECT_TRUE(KUi::Click(d, IDC_SETUP_TEST_MEASURE));
                  EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SETUP_TEST_RESULT)), "Test Laser Measure Results: 32.000");
                  Simple(d, "6");
                  EXPECT_TRUE(KUi::Click(d, IDOK));
              }),
              IDOK);
    EXPECT_DOUBLE_EQ(KLaserPoints::Point(Flight(), true).m_dHorizDist, 10.0);
    EXPECT_EQ(Flight().m_horizontal.m_nFinalAttempts, 6);
    EXPECT_EQ(Flight().m_horizontal.m_dCircleRadius, 8.0);
    EXPECT_EQ(doc.m_events.GetSize(), 1);  // the test's scratch event is gone
    EXPECT_TRUE(app.m_log.size() >= 2);    // the set-up's lines, no attempt line
    for (const std::string& line : app.m_log) EXPECT_EQ(line.rfind("Mark", 0), std::string::npos) << line;

    // The first attempt measured from the screen.
    Aim(25.0, Degrees(180));
    // The start value of -5 is no result the run should give, so the 0 below proves that the error
    // was written and not left alone.
    int error = -5;
    EXPECT_EQ(OpenTransfer(TransferLaserMark, 0, &error), IDOK);
    EXPECT_EQ(error, 0);
    const CMark& m = Athlete().m_marks[0];
    // 10 m and 25 m on opposite sides make 35 m, less the 8 m radius: 27 m. The raw shots are
    // stored beside the mark, so m_target holds 25 and not 27.
    EXPECT_DOUBLE_EQ(m.m_dMark, 27.0);
    EXPECT_DOUBLE_EQ(m.m_control.m_dHorizDist, 10.0);
    EXPECT_DOUBLE_EQ(m.m_target.m_dHorizDist, 25.0);
    EXPECT_EQ(m.m_target.m_nHorizAngle, Degrees(180));
    EXPECT_EQ(app.m_log.back(), "Mark 301 1 1 Javelin | Ida Kale | 1 | 27.00 | Laser");
}

TEST_F(SetupHorizontalTest, ALongJumpIsSetUpWithABoardOffsetAndItsMarkAndWindAreRead) {
    MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump).Athlete("7", "Moss", "Kim", "East", {MarkEmpty});
    // Index 1 is the second board, which is row 2 of the grid, since row 0 is the heading.
    Athlete().m_nBoard = 1;
    Aim(10.0, 0);            // near
    Aim(10.0, Degrees(90));  // far
    Aim(11.0, 0);            // board 2: 0.707 m beyond the line
    EXPECT_EQ(RunSetup([&](CDialog& d) {
                  CGridCtrl& grid = d.Grid(IDC_SETUP_BOARDS);
                  // Seven rows are the heading and six boards. The first board has no offset and
                  // shows N/A; the second's offset cell is read-only and is filled from the laser
                  // shot below.
                  EXPECT_EQ(grid.GetRowCount(), 7);
                  EXPECT_EQ(ToUtf8(grid.GetItemText(1, 2)), "N/A");
                  EXPECT_EQ(grid.GetItemState(2, 2) & GVIS_READONLY, GVIS_READONLY);
                  EXPECT_FALSE(KUi::Visible(d, IDC_SETUP_RADIUS));
                  EXPECT_TRUE(KUi::GridEndEdit(d, IDC_SETUP_BOARDS, 2, 1, u"Pit A"));
                  ThenAsUser([](CDialog& controls) {
                      // The clicks follow the queued shots: near, far, then the board. Going to
                      // far or picking the board must come before its Set, or the shot would count
                      // for the wrong point.
                      KUi::Click(controls, IDC_CONTROLS_SET);
                      KUi::Click(controls, IDC_CONTROLS_FAR);
                      KUi::Click(controls, IDC_CONTROLS_SET);
                      KUi::Select(controls, IDC_CONTROLS_BOARDS, 1);
                      // The name typed in the set-up came along.
                      EXPECT_EQ(ToUtf8(KUi::Text(controls, IDC_CONTROLS_DISTANCE_LABEL)), "Board 1 To Pit A:");
                      KUi::Click(controls, IDC_CONTROLS_SET);
                      KUi::Click(controls, IDOK);
                  });
                  EXPECT_TRUE(KUi::Click(d, IDC_SETUP_SET_CONTROLS));
                  EXPECT_EQ(ToUtf8(d.Grid(IDC_SETUP_BOARDS).GetItemText(2, 2)), "0.707");
                  Simple(d, "6");
                  EXPECT_TRUE(KUi::Click(d, IDOK));
              }),
              IDOK);
    EXPECT_EQ(ToUtf8(theRegistry->GetText(u"\\Ranjor\\Control\\Boards\\1\\Name")), "Pit A");

    // The mark from board 2: the offset is added.
    Aim(20.0, 0);
    EXPECT_EQ(OpenTransfer(TransferLaserMark, 0), IDOK);
    // The shot at 20 m reaches 14.142 m in the line's direction, which is 7.071 m past the line.
    // The tolerance of 1e-9 holds only because the parts are rounded to three decimals; the
    // unrounded sum would be 7.77817.
    EXPECT_NEAR(Athlete().m_marks[0].m_dMark, 7.071 + 0.707, 1e-9);

    // The wind after the mark, read from the gauge, then sent on.
    Queue(wind, "PollReading", 1.3);
    // The transfer window runs modally, so the test cannot act while it is open. This hook stands
    // for the official and clicks Start when the run is waiting for it.
    onTransferTick = [](CTransferDlg& t) {
        if (t.m_nState == WindWaitStart) KUi::Click(t, IDC_TRANSFER_START);
        return true;
    };
    Athlete().m_marks[0].m_dWind = WindNone;
    int error = -5;
    KModal::SetFallback([this](CDialog& d) { Answer(d); });
    EXPECT_EQ(OpenTransfer(TransferWind, 0, &error), IDOK);
    EXPECT_EQ(error, 0);
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dWind, 1.3);
    theRegistry->SetInt(u"\\Wind\\Communication\\ConnectionType", 1);
    EXPECT_EQ(OpenTransfer(TransferWindAfterMarkMode, 0), IDOK);
    // The 1.3 goes out with its sign, two digits before the point and two after it.
    EXPECT_TRUE(wind->Called("SendWindText +01.30"));

    // A gauge without a reading: IDOK, but the error comes back.
    Queue(wind, "PollReading", 0, 0, 1, 0);
    Athlete().m_marks[0].m_dWind = WindNone;
    EXPECT_EQ(OpenTransfer(TransferWind, 0, &error), IDOK);
    EXPECT_EQ(error, TransferErrorWindNoReading);
    EXPECT_EQ(Athlete().m_marks[0].m_dWind, WindNone);
}

TEST_F(SetupHorizontalTest, TheAttemptsAreCheckedBeforeTheyAreStored) {
    struct Case {
        const char* name;
        bool simple;
        const char* attempts;  // simple: attempts; else "qualify,final,athletes"
        bool qualifying;
        const char* qualifiers;
        const char* message;  // null: accepted
    };
    // The cases sit on both sides of the limits: six attempts pass and seven fail, whether given
    // as one number or as 3 + 4. With a qualifying mark, 12 qualifiers pass while 0 and 100 fail.
    const Case cases[] = {
        {"seven attempts", true, "7", false, "0", "\\Strings\\Alerts\\BadEventSetup"},
        {"no attempts", true, "0", false, "0", "\\Strings\\Alerts\\BadEventSetup"},
        {"six attempts", true, "6", false, "0", nullptr},
        {"qualifying mark, no qualifiers", true, "3", true, "0", "\\Strings\\Alerts\\BadQualifyingAthleteCount"},
        {"qualifying mark, 100 qualifiers", true, "3", true, "100", "\\Strings\\Alerts\\BadQualifyingAthleteCount"},
        {"qualifying mark, 12 qualifiers", true, "3", true, "12", nullptr},
        {"3 and 3 with 8 to the final", false, "3,3,8", false, "0", nullptr},
        {"3 and 4", false, "3,4,8", false, "0", "\\Strings\\Alerts\\BadEventSetup"},
        {"33 to the final", false, "3,3,33", false, "0", "\\Strings\\Alerts\\BadEventSetup"},
        {"no final attempts", false, "3,0,8", false, "0", "\\Strings\\Alerts\\BadEventSetup"},
    };
    // The second flight has two uses: an accepted set-up can be seen to spread to it, and the
    // question about a final that a round's only flight gets does not come up.
    MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump).Flight(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // The case of 3 and 4 follows an accepted 3 and 3; without this reset its expected zeros
        // would meet the 3s of the case before.
        Flight().m_horizontal.ResetAttempts();
        Flight().m_bQualifyingMark = 0;
        bool stayed = false;
        RunSetup([&](CDialog& d) {
            if (c.simple) {
                Simple(d, c.attempts);
                if (c.qualifying) KUi::Click(d, IDC_SETUP_QUALIFYING_MARK_CHECK);
                KUi::Type(d, IDC_SETUP_QUALIFYING_ATHLETES, FromUtf8(c.qualifiers));
            } else {
                KUi::Click(d, IDC_SETUP_QUALIFY_FINAL);
                int q = 0, f = 0, a = 0;
                std::sscanf(c.attempts, "%d,%d,%d", &q, &f, &a);
                KUi::Type(d, IDC_SETUP_QUALIFY_ATTEMPTS, Format(u"%d", q));
                KUi::Type(d, IDC_SETUP_FINAL_ATTEMPTS, Format(u"%d", f));
                KUi::Type(d, IDC_SETUP_FINAL_ATHLETES, Format(u"%d", a));
            }
            KUi::Click(d, IDOK);
            // Whether the dialog stayed open can be asked only in here, before RunSetup returns. A
            // refused OK leaves it running, so Cancel has to close it.
            stayed = d.IsModalRunning();
            if (stayed) KUi::Click(d, IDCANCEL);
        });
        const CHorizontalEvent& h = Flight().m_horizontal;
        if (c.message) {
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
            EXPECT_TRUE(stayed);
            EXPECT_EQ(h.m_nFinalAttempts, 0);
            EXPECT_EQ(h.m_nQualifyAttempts, 0);
        } else {
            EXPECT_TRUE(messages.empty());
            EXPECT_FALSE(stayed);
            if (c.simple) {
                EXPECT_EQ(h.m_nFinalAttempts, std::atoi(c.attempts));
                EXPECT_EQ(h.m_bFinalPhase, 1);
                EXPECT_EQ(Flight().m_bQualifyingMark, c.qualifying ? 1 : 0);
            } else {
                EXPECT_EQ(h.m_nQualifyAttempts, 3);
                EXPECT_EQ(h.m_nFinalAttempts, 3);
                EXPECT_EQ(h.m_nAthletesToFinal, 8u);
                // The round's other flight shares the set-up.
                const CTSFlight& other = doc.m_events[0].m_rounds[0].m_flights[1];
                EXPECT_EQ(other.m_horizontal.m_nQualifyAttempts, 3);
                EXPECT_EQ(h.m_bSharedSetup, 1);
            }
        }
    }
}

TEST_F(SetupHorizontalTest, TheOnlyFlightIsAskedAboutAFinalBeforeAnythingIsStored) {
    MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump);
    int asked = 0;
    // The && makes the counter move only for the question about the final. Its first appearance
    // gets Cancel; the second, like other questions, gets OK.
    answerFor = [&](const std::string& key, unsigned) {
        if (key == "\\Strings\\Info\\CreateFinalFromFlight" && ++asked == 1) return IDCANCEL;
        return IDOK;
    };
    RunSetup([&](CDialog& d) {
        KUi::Click(d, IDC_SETUP_QUALIFY_FINAL);
        KUi::Type(d, IDC_SETUP_QUALIFY_ATTEMPTS, u"3");
        KUi::Type(d, IDC_SETUP_FINAL_ATTEMPTS, u"3");
        KUi::Type(d, IDC_SETUP_FINAL_ATHLETES, u"8");
        KUi::Click(d, IDOK);
        EXPECT_TRUE(d.IsModalRunning());  // Cancel: the dialog stays
        EXPECT_EQ(Flight().m_horizontal.m_nQualifyAttempts, 0);
        // The typed values are still in the fields, so pressing OK again asks a second time and
        // then stores them.
        KUi::Click(d, IDOK);
        EXPECT_FALSE(d.IsModalRunning());
    });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Flight().m_horizontal.m_nQualifyAttempts, 3);
}

TEST_F(SetupHorizontalTest, AFlightWithMarksInTheOtherSystemKeepsItsSystemWhenTheSetUpIsShared) {
    // English applies to the flight named just before it: flight 1 stays metric, flight 2 is
    // English with a mark of 250 inches, and flight 3 is English without marks. The set-up runs on
    // flight 1.
    MeetBuilder(doc)
        .Event(101, "Long Jump", EventTypeLongJump)
        .Flight(2)
        .English()
        .Athlete("5", "Pike", "Jo", "", {250.0})
        .Flight(3)
        .English();
    RunSetup([&](CDialog& d) {
        KUi::Click(d, IDC_SETUP_QUALIFY_FINAL);
        KUi::Type(d, IDC_SETUP_QUALIFY_ATTEMPTS, u"3");
        KUi::Type(d, IDC_SETUP_FINAL_ATTEMPTS, u"3");
        KUi::Type(d, IDC_SETUP_FINAL_ATHLETES, u"8");
        KUi::Click(d, IDOK);
    });
    const CTSRound& r = doc.m_events[0].m_rounds[0];
    EXPECT_EQ(r.m_flights[1].m_nMeasureSystem, MeasureEnglish);  // its marks stay inches
    EXPECT_EQ(r.m_flights[1].m_horizontal.m_nQualifyAttempts, 3);
    EXPECT_EQ(r.m_flights[2].m_nMeasureSystem, MeasureMetric);   // no marks: it follows
}

TEST_F(SetupHorizontalTest, TheMeasurementSystemChangesOnlyWhenTheOfficialMeansIt) {
    MeetBuilder(doc).Event(302, "Shot Put", EventTypeShotPut).Athlete("21", "Oak", "Al", "", {12.5});
    Flight().m_horizontal.m_dCircleRadius = 1.067;
    SetGlobalPoint(true, 10.0, 5);

    // The system the flight has: nothing happens, nothing is written.
    RunSetup([&](CDialog& d) {
        KUi::Click(d, IDC_SETUP_METRIC);
        KUi::Click(d, IDCANCEL);
    });
    EXPECT_FALSE(DataFileWritten());
    EXPECT_DOUBLE_EQ(KLaserPoints::Point(Flight(), true).m_dHorizDist, 10.0);

    // Started, and the official says No: the radio goes back.
    Flight().m_upSlots[0] = 0;
    answerFor = [](const std::string&, unsigned) { return IDCANCEL; };
    RunSetup([&](CDialog& d) {
        KUi::Click(d, IDC_SETUP_ENGLISH);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SETUP_METRIC), 1);
        KUi::Click(d, IDCANCEL);
    });
    // The list was not emptied after the first run, so a single entry also shows that choosing the
    // flight's own system asked nothing.
    EXPECT_EQ(messages, std::vector<std::string>{"\\Strings\\Alerts\\ChangeMeasurementSystem"});
    EXPECT_EQ(Flight().m_nMeasureSystem, MeasureMetric);
    EXPECT_FALSE(DataFileWritten());

    // Yes: the mark goes over into inches, the radius is the shot put's in
    // inches, the control points are cleared and the meet is written.
    answerFor = {};
    // The change is made by the click on the radio itself: Cancel closes the dialog afterwards and
    // does not take it back.
    RunSetup([&](CDialog& d) {
        KUi::Click(d, IDC_SETUP_ENGLISH);
        KUi::Click(d, IDCANCEL);
    });
    EXPECT_EQ(Flight().m_nMeasureSystem, MeasureEnglish);
    // 1.067 m divided by 0.0254 is 42.007 inches, so the tolerance of 0.1 accepts a converted
    // radius as well as an exact 42. The mark of 12.5 m becomes about 492 inches, and the bound of
    // 400 below just tells inches from metres.
    EXPECT_NEAR(Flight().m_horizontal.m_dCircleRadius, 42.0, 0.1);
    EXPECT_GT(Athlete().m_marks[0].m_dMark, 400.0);  // 12.5 m in inches
    EXPECT_DOUBLE_EQ(KLaserPoints::Point(Flight(), true).m_dHorizDist, 0.0);
    EXPECT_TRUE(DataFileWritten());
}

TEST_F(SetupHorizontalTest, AThrowsRadiusComesFromTheListAndStaysInTheFlight) {
    MeetBuilder(doc).Event(303, "Discus", EventTypeDiscusThrow);
    RunSetup([&](CDialog& d) {
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SETUP_RADIUS)), "1.250");
        EXPECT_TRUE(KUi::Select(d, IDC_SETUP_THROWS, 3));  // javelin
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_SETUP_RADIUS)), "8.000");
        Simple(d, "3");
        KUi::Click(d, IDOK);
    });
    EXPECT_DOUBLE_EQ(Flight().m_horizontal.m_dCircleRadius, 8.0);
}

TEST_F(SetupHorizontalTest, AFinalPhaseJumpOffersOnlyItsBoardsAndLaserAndStoresNoAttempts) {
    MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump).English();
    Flight().m_horizontal.m_nQualifyAttempts = 3;
    Flight().m_horizontal.m_nFinalAttempts = 3;
    Flight().m_horizontal.m_bFinalPhase = 1;
    RunSetup(
        [&](CDialog& d) {
            for (int id : {int(IDC_SETUP_METRIC), int(IDC_SETUP_ENGLISH), int(IDC_SETUP_QUALIFY_ATTEMPTS),
                           int(IDC_SETUP_SIMPLE), int(IDC_SETUP_QUALIFYING_MARK_CHECK)})
                EXPECT_FALSE(KUi::Enabled(d, id)) << id;
            EXPECT_TRUE(KUi::Enabled(d, IDC_SETUP_BOARDS));
            EXPECT_TRUE(KUi::Enabled(d, IDC_SETUP_TEST_MEASURE));
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_SETUP_ENGLISH), 1);
            KUi::Click(d, IDOK);
        },
        SetupBoards | SetupLaser);
    // The 3 and 3 must survive an OK given while the attempt fields were off.
    EXPECT_EQ(Flight().m_horizontal.m_nQualifyAttempts, 3);
    EXPECT_EQ(Flight().m_horizontal.m_bFinalPhase, 1);
    EXPECT_EQ(Flight().m_nMeasureSystem, MeasureEnglish);
    EXPECT_EQ(doc.m_nDisplaySystem, MeasureEnglish);
}

TEST_F(SetupHorizontalTest, WithoutTheLaserItsSectionIsOff) {
    MeetBuilder(doc).Event(303, "Discus", EventTypeDiscusThrow);
    // The laser is released before the dialog opens, which then turns off the radius and the list
    // of throws along with the control points.
    ReleasePlugins();
    RunSetup([&](CDialog& d) {
        for (int id : {int(IDC_SETUP_SET_CONTROLS), int(IDC_SETUP_RADIUS), int(IDC_SETUP_THROWS)})
            EXPECT_FALSE(KUi::Enabled(d, id)) << id;
        KUi::Click(d, IDCANCEL);
    });
}

TEST_F(SetupHorizontalTest, TheReorderNoteShowsUnderTheRulebooksThatReorder) {
    MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump);
    // The setting stays on for all four rulebooks, so a note hidden under NCAA and high school is
    // due to the rulebook and not to the setting.
    theRegistry->SetBool(u"\\General\\ReorderAfter5", true);
    struct Case {
        int rulebook;
        bool shown;
    };
    for (const Case& c : {Case{RulebookNCAA, false}, Case{RulebookUSATF, true}, Case{RulebookWorldAthletics, true},
                          Case{RulebookHighSchool, false}}) {
        SCOPED_TRACE(c.rulebook);
        theRegistry->SetInt(u"\\General\\Rulebook", c.rulebook);
        RunSetup([&](CDialog& d) {
            EXPECT_EQ(KUi::Visible(d, IDC_SETUP_REORDER_NOTE), c.shown);
            KUi::Click(d, IDCANCEL);
        });
    }
}

}  // namespace
