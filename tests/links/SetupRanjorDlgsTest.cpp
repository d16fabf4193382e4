// The laser's control-point set-up and its picture help, used as an
// official uses them: points and boards set through the stand-in laser,
// reset, refused before both points are set, and the help pictures stepped
// through.
#include <fstream>

#include "links/SetupRanjorDlgs.h"
#include "resources/LaserSetupIds.h"
#include "tests/links/DeviceRunTest.h"

namespace {

// Fixture for the set-up tests. A test builds an event, queues laser readings with Aim, then
// drives the window through RunControls, whose callback plays the official. What the window stored
// is read back afterwards from the registry, the flight or the log.
class SetupRanjorTest : public DeviceRunTest {
protected:
    // The control-point window of the first flight, the official acting in
    // asUser; transfer windows that open are run to their end.
    int RunControls(std::function<void(CDialog&)> asUser) {
        // The indexes count from zero, while the window's title counts from one: round 0 and
        // flight 0 of event 301 read as "(301,1,1)".
        CSetupRanjorControlsDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = 0;
        dlg.m_nRound = 0;
        dlg.m_nFlight = 0;
        return RunAsUser(dlg, std::move(asUser));
    }
    // Queues one whole reading: the distance answers RequestMeasurement and the angle answers
    // PollMeasurement. Readings are used up in the order queued, one for each Set that reaches the
    // laser, so the calls to Aim must follow the order of the clicks.
    void Aim(double distance, int angle) {
        Queue(laser, "RequestMeasurement", distance);
        Queue(laser, "PollMeasurement", angle);
    }
    // Keeps the log lines that begin with start, in their logged order. Searching backwards from
    // position 0 can match only at the very beginning, so text further along a line does not
    // count.
    std::vector<std::string> LogOf(const char* start) const {
        std::vector<std::string> out;
        for (const std::string& l : app.m_log)
            if (l.rfind(start, 0) == 0) out.push_back(l);
        return out;
    }
};

TEST_F(SetupRanjorTest, AJavelinsCircleCentreIsSetAndResetWithoutBoardsOrNearAndFar) {
    MeetBuilder(doc).Event(301, "Javelin", EventTypeJavelinThrow);
    Aim(10.5, Degrees(12));
    EXPECT_EQ(RunControls([&](CDialog& d) {
                  EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_CONTROLS_TITLE)), "Javelin (301,1,1)");
                  EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_CONTROLS_DISTANCE_LABEL)), "Laser to Circle Center:");
                  for (int id : {int(IDC_CONTROLS_BOARDS), int(IDC_CONTROLS_NEAR), int(IDC_CONTROLS_FAR)})
                      EXPECT_FALSE(KUi::Visible(d, id)) << id;
                  // The controls below the list moved up into its place.
                  EXPECT_EQ(d.GetItemRect(IDC_CONTROLS_DISTANCE_LABEL).top, d.GetItemRect(IDC_CONTROLS_BOARDS).top);
                  EXPECT_TRUE(KUi::Click(d, IDC_CONTROLS_SET));
                  EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_CONTROLS_DISTANCE)), "10.500");
                  EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_CONTROLS_ANGLE)).substr(0, 2), "12");
                  // The flag true picks the near point and false the far one. A circle's centre is
                  // kept as the near point.
                  EXPECT_DOUBLE_EQ(KLaserPoints::Point(Flight(), true).m_dHorizDist, 10.5);
                  EXPECT_TRUE(KUi::Click(d, IDC_CONTROLS_RESET));
                  EXPECT_DOUBLE_EQ(KLaserPoints::Point(Flight(), true).m_dHorizDist, 0.0);
                  EXPECT_TRUE(KUi::Click(d, IDOK));
              }),
              IDOK);
    // The prefix leaves out the reset line, which is checked on its own below.
    EXPECT_EQ(LogOf("Ranjor controls setup"),
              (std::vector<std::string>{"Ranjor controls setup started", "Ranjor controls setup complete"}));
    EXPECT_EQ(LogOf("Ranjor controls reset"), std::vector<std::string>{"Ranjor controls reset"});
    // Setting and resetting a point inside one visit still leads to a single save.
    EXPECT_EQ(app.m_nConfigurationSaves, 1);
}

TEST_F(SetupRanjorTest, ALongJumpsPointsAndABoardOffsetAreMeasuredOneAfterTheOther) {
    MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump);
    Aim(10.0, 0);             // the near point
    Aim(10.0, Degrees(90));   // the far point
    // With the laser at the origin, near lies at (10, 0) and far at (0, 10), so the board line is
    // x + y = 10. The reading at (12, 0) is (12 - 10) / √2 = 1.414 m away from it.
    Aim(12.0, 0);             // board 3 (index 2): 1.414 m beyond the line
    EXPECT_EQ(RunControls([&](CDialog& d) {
                  EXPECT_EQ(d.GetCount(IDC_CONTROLS_BOARDS), 6);
                  EXPECT_EQ(ToUtf8(d.GetLBText(IDC_CONTROLS_BOARDS, 0)), "Board 1");
                  EXPECT_EQ(d.GetCurSel(IDC_CONTROLS_BOARDS), 0);
                  // Green marks the point that the next Set will measure. Near is chosen when the
                  // window opens.
                  EXPECT_EQ(d.GetButtonColor(IDC_CONTROLS_NEAR, BTNST_COLOR_BK_OUT), KColor(0x00FF00));
                  EXPECT_EQ(d.GetButtonColor(IDC_CONTROLS_FAR, BTNST_COLOR_BK_OUT), KColorButtonFace);

                  // A board before both points are set is refused.
                  EXPECT_TRUE(KUi::Select(d, IDC_CONTROLS_BOARDS, 2));
                  EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_CONTROLS_DISTANCE_LABEL)), "Board 1 To Board 3:");
                  EXPECT_FALSE(KUi::Visible(d, IDC_CONTROLS_NEAR));
                  EXPECT_TRUE(KUi::Click(d, IDC_CONTROLS_SET));
                  // The refusal comes before any call to the laser, so all three queued readings
                  // are still there for the near point, the far point and the board.
                  EXPECT_EQ(messages, std::vector<std::string>{"\\Strings\\Alerts\\BoardControlsNotSet"});
                  EXPECT_TRUE(laser->calls.empty());

                  // Going back to board 1 brings back the choice between the points, with near
                  // still chosen.
                  EXPECT_TRUE(KUi::Select(d, IDC_CONTROLS_BOARDS, 0));
                  EXPECT_TRUE(KUi::Click(d, IDC_CONTROLS_SET));  // near
                  EXPECT_TRUE(KUi::Click(d, IDC_CONTROLS_FAR));
                  EXPECT_EQ(d.GetButtonColor(IDC_CONTROLS_FAR, BTNST_COLOR_BK_OUT), KColor(0x00FF00));
                  // The distance shown follows the chosen point. Far has not been measured yet, so
                  // it reads zero although near already holds 10 m.
                  EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_CONTROLS_DISTANCE)), "0.000");
                  EXPECT_TRUE(KUi::Click(d, IDC_CONTROLS_SET));  // far
                  EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_CONTROLS_DISTANCE)), "10.000");
                  EXPECT_TRUE(KUi::Select(d, IDC_CONTROLS_BOARDS, 2));
                  EXPECT_TRUE(KUi::Click(d, IDC_CONTROLS_SET));  // board 3
                  EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_CONTROLS_DISTANCE)), "1.414");
                  EXPECT_TRUE(KUi::Click(d, IDOK));
              }),
              IDOK);
    EXPECT_DOUBLE_EQ(theRegistry->GetFloat(u"\\Ranjor\\Control\\Near\\HorizDist")->GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(theRegistry->GetFloat(u"\\Ranjor\\Control\\Far\\HorizDist")->GetValue(), 10.0);
    EXPECT_EQ(theRegistry->GetInt(u"\\Ranjor\\Control\\Far\\HorizAngle")->m_nValue, Degrees(90));
    // The tolerance is far smaller than the gap between 1.414 and 1.41421..., so this also proves
    // that the offset is stored rounded to millimetres.
    EXPECT_NEAR(theRegistry->GetFloat(u"\\Ranjor\\Control\\Boards\\2\\Offset")->GetValue(), 1.414, 1e-9);
    // The early refusal stays the only message; the later board measurement raises none.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(SetupRanjorTest, ResettingTheFarPointClearsOnlyItsFiveSettings) {
    MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump);
    // Both points get values that differ from the defaults and from each other, so a reset of the
    // wrong point, or of both, would show.
    SetGlobalPoint(true, 9.0, 100, 0.1);
    SetGlobalPoint(false, 11.0, 200, 0.2);
    RunControls([&](CDialog& d) {
        KUi::Click(d, IDC_CONTROLS_FAR);
        KUi::Click(d, IDC_CONTROLS_RESET);
        KUi::Click(d, IDOK);
    });
    // The far point must equal a default-built CLaserControls, while near keeps the values given
    // above.
    EXPECT_EQ(KLaserPoints::Point(Flight(), false), CLaserControls());
    EXPECT_DOUBLE_EQ(KLaserPoints::Point(Flight(), true).m_dHorizDist, 9.0);
    EXPECT_EQ(KLaserPoints::Point(Flight(), true).m_nHorizAngle, 100);
}

TEST_F(SetupRanjorTest, AFlightThatKeepsItsOwnPointsIsMeasuredIntoTheFlight) {
    MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump);
    // The value 1 makes the window work on the flight's own points and boards. It has to be set
    // before the window opens.
    theRegistry->SetInt(u"\\Ranjor\\CalibrationType", 1);
    Flight().m_horizontal.m_boards.RemoveAll();
    Flight().m_horizontal.m_boards.Add(CControlBoard(u"Pit", 0.0));
    Aim(8.0, Degrees(3));
    RunControls([&](CDialog& d) {
        EXPECT_EQ(d.GetCount(IDC_CONTROLS_BOARDS), 1);
        KUi::Click(d, IDC_CONTROLS_SET);
        KUi::Click(d, IDOK);
    });
    EXPECT_DOUBLE_EQ(Flight().m_horizontal.m_near.m_dHorizDist, 8.0);
    // The shared setting must stay untouched: the reading belongs to this flight alone.
    EXPECT_DOUBLE_EQ(theRegistry->GetFloat(u"\\Ranjor\\Control\\Near\\HorizDist")->GetValue(), 0.0);
}

TEST_F(SetupRanjorTest, WithAnEmptyBoardListTheSetMeasuresThePoint) {
    MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump);
    theRegistry->SetInt(u"\\Ranjor\\CalibrationType", 1);
    Flight().m_horizontal.m_boards.RemoveAll();
    Aim(9.5, 0);
    RunControls([&](CDialog& d) {
        // With no boards there is no selection, so the index is -1 and not 0. Set must still take
        // this as measuring the near point, not as measuring a board.
        EXPECT_EQ(d.GetCurSel(IDC_CONTROLS_BOARDS), -1);
        KUi::Click(d, IDC_CONTROLS_SET);
        KUi::Click(d, IDOK);
    });
    EXPECT_DOUBLE_EQ(Flight().m_horizontal.m_near.m_dHorizDist, 9.5);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SetupRanjorTest, WithoutTheLaserSetSaysSoAndLogsNothing) {
    MeetBuilder(doc).Event(301, "Javelin", EventTypeJavelinThrow);
    ReleasePlugins();
    // A failing save gives OK a message of its own, so the order of the two messages shows which
    // click raised which.
    app.m_bSaveSucceeds = false;
    RunControls([&](CDialog& d) {
        KUi::Click(d, IDC_CONTROLS_SET);
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(messages, (std::vector<std::string>{"\\Strings\\Alerts\\PluginNotInstalled",
                                                  "\\Strings\\Alerts\\ErrWriteReg"}));
    // Not even the "started" line may appear when there is no laser to measure with.
    EXPECT_TRUE(LogOf("Ranjor controls setup").empty());
}

// --- the help pictures ---

class SetupRanjorHelpTest : public SetupRanjorTest {
protected:
    // Writes a stub of a few bytes under the program's Help folder. It is no complete image, so
    // the tests check which path is shown and not what is drawn. Creating a folder that exists is
    // no error, so this can be called repeatedly.
    void Picture(const char* name) {
        std::filesystem::create_directories(home.Program() / "Help");
        std::ofstream(home.Program() / "Help" / name, std::ios::binary) << "\xFF\xD8\xFF\xE0 picture";
    }
    // Gives an empty path when the picture control does not exist, so a window that closed early
    // reads the same as one showing nothing.
    CString Shown(CSetupRanjorHelpDlg& d) const {
        const KControl* c = d.FindControl(IDC_HELP_PICTURE);
        return c ? c->picturePath : CString();
    }
};

TEST_F(SetupRanjorHelpTest, AShotPutsPicturesAreSteppedThroughInOrder) {
    MeetBuilder(doc).Event(302, "Shot Put", EventTypeShotPut);
    // Written in reverse order and beside another event's picture: the expected list therefore
    // depends on the window sorting the names and filtering them by event.
    Picture("Shotput_02.jpg");
    Picture("Shotput_01.jpg");
    Picture("Discus_01.jpg");
    CSetupRanjorHelpDlg dlg;
    dlg.m_pDoc = &doc;
    dlg.m_nEvent = 0;
    dlg.m_nRound = 0;
    EXPECT_EQ(RunAsUser(dlg,
                        [&](CDialog& d) {
                            EXPECT_EQ(dlg.m_files, (std::vector<CString>{u"Shotput_01.jpg", u"Shotput_02.jpg"}));
                            EXPECT_TRUE(ToUtf8(Shown(dlg)).ends_with("Help/Shotput_01.jpg"));
                            EXPECT_TRUE(KUi::Enabled(d, IDC_HELP_NEXT));
                            // Stepping does not wrap round: Previous is off at the first picture
                            // and Next is off at the last.
                            EXPECT_FALSE(KUi::Enabled(d, IDC_HELP_PREVIOUS));
                            EXPECT_TRUE(KUi::Click(d, IDC_HELP_NEXT));
                            EXPECT_TRUE(ToUtf8(Shown(dlg)).ends_with("Help/Shotput_02.jpg"));
                            EXPECT_FALSE(KUi::Enabled(d, IDC_HELP_NEXT));
                            EXPECT_TRUE(KUi::Enabled(d, IDC_HELP_PREVIOUS));
                            // The window grows: the picture with it, the
                            // buttons keep their distance from the bottom.
                            const KRect pic = d.GetItemRect(IDC_HELP_PICTURE);
                            // The sizes are taken before the resize, because the checks below
                            // compare against the old layout.
                            const KSize size = d.GetClientSize();
                            const int gap = size.cy - d.GetItemRect(IDC_HELP_CLOSE).top;
                            KUi::Resize(d, size.cx + 200, size.cy + 100);
                            EXPECT_EQ(d.GetItemRect(IDC_HELP_PICTURE).Width(), pic.Width() + 200);
                            EXPECT_EQ(d.GetItemRect(IDC_HELP_PICTURE).Height(), pic.Height() + 100);
                            // The window is 100 taller, so for the gap to stay equal the button's
                            // top must have moved down by exactly 100.
                            EXPECT_EQ(size.cy + 100 - d.GetItemRect(IDC_HELP_CLOSE).top, gap);
                            EXPECT_TRUE(KUi::Click(d, IDC_HELP_CLOSE));
                        }),
              IDOK);
    EXPECT_TRUE(messages.empty());
}

// Each case reaches the same refusal by another way: a kind with no picture name, a kind whose
// series lacks number 01, and a kind with no files at all.
TEST_F(SetupRanjorHelpTest, AKindWithoutPicturesOrWithoutItsFirstPictureSaysSoAndCloses) {
    struct Case {
        uint32_t type;
        const char* name;
    };
    Picture("_01.jpg");            // would match a search for "_*.jpg"
    Picture("LongTriple_02.jpg");  // no first picture
    for (const Case& c : {Case{EventTypeOtherThrow, "Other"}, Case{EventTypeLongJump, "Long Jump"},
                          Case{EventTypeHammerThrow, "Hammer"}}) {
        SCOPED_TRACE(c.name);
        // The new event must be the one at index 0, and the messages of the case before must not
        // count towards this one.
        doc.m_events.RemoveAll();
        messages.clear();
        MeetBuilder(doc).Event(400, c.name, c.type);
        CSetupRanjorHelpDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = 0;
        dlg.m_nRound = 0;
        // No official acts here, so the window has to end by itself, and it does so with IDOK.
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(messages, std::vector<std::string>{"\\Strings\\Alerts\\NoValidRanjorHelp"});
        EXPECT_TRUE(Shown(dlg).empty());
    }
}

}  // namespace
