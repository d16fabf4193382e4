// The laser mark components window as an official reads it: the control
// points from the configuration or from the flight, the mark's shots, the
// angles in the form the laser type asks for, the two angles the laser
// object computes, and the window without the laser object.
#include "screens/RanjorMarkComponentsDlg.h"

#include "links/Plugins.h"
#include "resources/SmallWindowIds.h"
#include "shell/Openers.h"
#include "tests/screens/SmallWindowFixture.h"

namespace {

// A laser object whose angle between a and b is b - a, and which notes the
// calls the window makes.
class LaserStandIn final : public CRanjorPlugin {
public:
    int GetVersion(CString&) override { return 0; }
    int Open() override { return 0; }
    int Close() override { return 0; }
    int SetConnectionType(int) override { return 0; }
    int SetSerialParams(int, int, int, int, int, int) override { return 0; }
    int SetNetworkParams(const CString&, int) override { return 0; }
    int SetLaserType(int) override { return 0; }
    int GetCapabilities(int laserType) override {
        askedType = laserType;
        return capabilities;
    }
    int SendSetupCommands() override { return 0; }
    int SendRestoreCommands() override { return 0; }
    int SendReadyCommands() override { return 0; }
    int SendStopCommands() override { return 0; }
    int SendCommandText(const CString&) override { return 0; }
    int SendSecondStopCommands() override { return 0; }
    int StartAngleMeasurement() override { return 0; }
    int FinishAngleMeasurement() override { return 0; }
    int RequestMeasurement(int, double&, uint8_t&, uint8_t&, double&) override { return 0; }
    int PollMeasurement(double&, uint8_t&, uint8_t&, int&) override { return 0; }
    int Start() override { return 0; }
    int PollReady(int, double&, uint8_t&, uint8_t&) override { return 0; }
    int GetLaserTypeCount(int&) override { return 0; }
    int GetLaserTypeName(int, CString&) override { return 0; }
    int GetMeasureTypeCount(int&) override { return 0; }
    int GetMeasureTypeName(int, CString&) override { return 0; }
    int GetResultText(CString& text) override {
        // A recognisable text: the window has to hand it on to ComputeAngle, where it is noted, so
        // the tests can tell that it was passed through and not left empty.
        text = u"R42";
        return 0;
    }
    int ComputeAngle(int a, int b, int& angle, const CString& resultText) override {
        // A plain difference makes the expected angle easy to work out and shows the order of the
        // arguments: 1000 and 5000 give 4000 seconds, shown as 1 06'40", while swapped arguments
        // would give a negative angle.
        angle = b - a;
        computed.push_back({a, b});
        resultTexts.push_back(ToUtf8(resultText));
        return 0;
    }
    int ComputeThrowDistance(double, double, int, double&) override { return 0; }
    int ComputeJumpDistance(double, double, double, int, int, int, double&) override { return 0; }
    int GetStatusText(CString&) override { return 0; }
    int GetComponents(CRanjorComponent&) override { return 0; }

    int capabilities = 0;
    // Starts at -1 so that a window which never asks for the capabilities cannot pass the check
    // for type 1.
    int askedType = -1;
    std::vector<std::pair<int, int>> computed;
    std::vector<std::string> resultTexts;
};

class RanjorComponentsTest : public SmallWindowTest {
protected:
    void SetUp() override {
        // The base has to be set up first, since the registry and the document are used below.
        SmallWindowTest::SetUp();
        m_previousLaser = theRanjorPlugin;
        theRanjorPlugin = &laser;
        // The configured control points.
        theRegistry->SetFloat(u"\\Ranjor\\Control\\Near\\HorizDist", 10.5);
        theRegistry->SetFloat(u"\\Ranjor\\Control\\Far\\HorizDist", 20.25);
        theRegistry->SetFloat(u"\\Ranjor\\Control\\Near\\SlopeDist", 10.6);
        theRegistry->SetFloat(u"\\Ranjor\\Control\\Far\\SlopeDist", 20.3);
        theRegistry->SetFloat(u"\\Ranjor\\Control\\Near\\HeightDiff", -0.125);
        theRegistry->SetFloat(u"\\Ranjor\\Control\\Far\\HeightDiff", -3.0);
        theRegistry->SetInt(u"\\Ranjor\\Control\\Near\\HorizAngle", 1000);
        theRegistry->SetInt(u"\\Ranjor\\Control\\Far\\HorizAngle", 5000);
        // A javelin flight with other control points and one measured mark.
        CTSFlight& flight = AddFlight("Javelin", EventTypeJavelinThrow);
        // A reference, so the assignments below change the flight in the document and not a copy;
        // the same holds for the far point.
        CLaserControls& nearPoint = flight.m_horizontal.m_near;
        nearPoint.m_dHorizDist = 11.0;
        nearPoint.m_dSlopeDist = 11.1;
        nearPoint.m_dHeightDiff = 0.25;
        // The horizontal angles are in seconds of arc. Near 2000 and far 9000 differ by 7000,
        // which the window shows as 1 56'40"; the configured pair gives 4000 instead.
        nearPoint.m_nHorizAngle = 2000;
        CLaserControls& farPoint = flight.m_horizontal.m_far;
        farPoint.m_dHorizDist = 21.0;
        farPoint.m_dSlopeDist = 21.1;
        farPoint.m_dHeightDiff = -0.75;
        farPoint.m_nHorizAngle = 9000;
        // Two marks, so that attempts 0 and 1 exist and 2 is the first one lacking. Only the
        // second mark gets measured components, and it is the one Column reads by default.
        CAthlete& a = AddAthlete(flight, "30", "Vance", "Jo", "", {58.2, 62.345});
        MeasuredJavelinMark(a.m_marks[1]);
    }
    void TearDown() override {
        theRanjorPlugin = m_previousLaser;
        SmallWindowTest::TearDown();
    }
    // Opens the window on the given attempt, counted from 0, and returns the texts of one grid
    // column from top to bottom. The layout checks inside run again at every call, so the tests
    // that use it compare texts only.
    std::vector<std::string> Column(int col, int attempt = 1) {
        std::vector<std::string> out;
        CRanjorMarkComponentsDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = dlg.m_nAthlete = 0;
        dlg.m_nAttempt = attempt;
        const int result = RunAsUser(dlg, [&](CDialog& d) {
            EXPECT_EQ(ToUtf8(d.GetWindowText()), "Ranjor Mark Components");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDOK)), "OK");
            CGridCtrl& g = d.Grid(IDC_RANJOR_COMPONENTS_GRID);
            EXPECT_EQ(g.GetRowCount(), 18);
            EXPECT_EQ(g.GetColumnCount(), 2);
            EXPECT_EQ(g.GetFixedRowCount(), 0);
            EXPECT_EQ(g.GetFixedColumnCount(), 0);
            EXPECT_FALSE(g.IsEditable());
            EXPECT_FALSE(g.IsSelectable());
            // The two columns have to fill the client width exactly, with no gap and no overhang.
            EXPECT_EQ(g.GetColumnWidth(0) + g.GetColumnWidth(1), g.GetClientWidth());
            for (int r = 0; r < g.GetRowCount(); ++r) {
                out.push_back(ToUtf8(g.GetItemText(r, col)));
                // Both cells of a row carry the row's index as their item data.
                EXPECT_EQ(g.GetItemData(r, 0), uint32_t(r));
                EXPECT_EQ(g.GetItemData(r, 1), uint32_t(r));
            }
            // The click ends the modal run; the texts were collected before it, while the grid
            // still existed.
            KUi::Click(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        return out;
    }

    LaserStandIn laser;

private:
    CRanjorPlugin* m_previousLaser = nullptr;
};

TEST_F(RanjorComponentsTest, TheRowsAreLabelledWithTheirFixedTexts) {
    EXPECT_EQ(Column(0),
              (std::vector<std::string>{
                  "Horz Dist->Ctrl", "Horz Dist->Ctrl#2", "Horz Dist->Target", "Slope Dist->Ctrl", "Slope Dist->Ctrl#2",
                  "Slope Dist->Target", "Ht Diff->Ctrl", "Ht Diff->Ctrl#2", "Ht Diff->Target", "Horz Ctrl Angle",
                  "Horz Ctrl#2 Angle", "Horz Target Ctrl Angle", "Vert Ctrl Angle", "Vert Ctrl#2 Angle",
                  "Vert Target Angle", "Calc Angle Ctrl->Targ", "Calc Angle Ctrl#2->Targ", "Calculated Dist"}));
}

// The control points come from the configuration or from the flight, as
// the calibration setting says; the angles are shown in degrees, minutes
// and seconds, or in signed seconds for a laser with an encoder.
TEST_F(RanjorComponentsTest, TheValuesFollowTheCalibrationAndTheLaserType) {
    struct Case {
        const char* what;
        int calibration;
        int capabilities;
        std::vector<std::string> values;
        // Pairs in the order of the calls. The first runs from the near to the far angle. The
        // second ends at the mark's own 12000 and starts at the near 1000 with the configured
        // points, but at the far 9000 with the flight's.
        std::vector<std::pair<int, int>> computed;  // the angles the laser object was asked for
    } cases[] = {
        {"configured points, angles in degrees",
         0,
         0,
         {"10.500", "20.250", "62.900", "10.600", "20.300", "63.012", "-0.125", "-3.000", "-1.500", "1 02'05\"",
          "2 00'00\"", "3 20'00\"", "-0 01'01\"", "0 00'59\"", "-1 00'00\"", "1 06'40\"", "3 03'20\"", "62.345"},
         {{1000, 5000}, {1000, 12000}}},
        {"the flight's points, an encoder's seconds",
         1,
         RanjorCapEncoder | RanjorCapSecondShot,
         {"11.000", "21.000", "62.900", "11.100", "21.100", "63.012", "0.250", "-0.750", "-1.500", "+3725", "+7200",
          "+12000", "-61", "+59", "-3600", "1 56'40\"", "0 50'00\"", "62.345"},
         {{2000, 9000}, {9000, 12000}}},
        {"the flight's points, a laser without an encoder",
         1,
         RanjorCapSecondShot,
         {"11.000", "21.000", "62.900", "11.100", "21.100", "63.012", "0.250", "-0.750", "-1.500", "1 02'05\"",
          "2 00'00\"", "3 20'00\"", "-0 01'01\"", "0 00'59\"", "-1 00'00\"", "1 56'40\"", "0 50'00\"", "62.345"},
         {{2000, 9000}, {9000, 12000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theRegistry->SetInt(u"\\Ranjor\\CalibrationType", c.calibration);
        laser.capabilities = c.capabilities;
        laser.computed.clear();
        laser.resultTexts.clear();
        // Has to come before the checks of the notes, since opening the window is what makes the
        // calls.
        EXPECT_EQ(Column(1), c.values);
        EXPECT_EQ(laser.computed, c.computed);
        // One text for each of the two angle computations.
        EXPECT_EQ(laser.resultTexts, (std::vector<std::string>{"R42", "R42"}));
        EXPECT_EQ(laser.askedType, 1);  // "\Ranjor\LaserType"
    }
}

TEST_F(RanjorComponentsTest, AnEnglishFlightShowsItsDistancesInFeetAndInches) {
    CTSFlight& flight = doc.m_events[0].m_rounds[0].m_flights[0];
    flight.m_nMeasureSystem = MeasureEnglish;
    // In an English flight the stored number is in inches: 2454.5 is 204 feet (2448) and 6.5
    // inches.
    flight.m_athletes[0].m_marks[1].m_dMark = 2454.5;
    const std::vector<std::string> values = Column(1);
    EXPECT_EQ(values[17], "204'06.50\"");
    // The configured near distance 10.5 is read as inches as well. It is not the flight's 11.0,
    // because this test leaves the calibration setting alone.
    EXPECT_EQ(values[0], "0'10.50\"");
}

// The laser's library can be loaded while its object is missing: the window
// opens and leaves the computed angles empty.
TEST_F(RanjorComponentsTest, WithoutTheLaserObjectTheComputedAnglesStayEmpty) {
    // Set after SetUp has saved the previous object, so TearDown still restores the right one.
    theRanjorPlugin = nullptr;
    const std::vector<std::string> values = Column(1);
    // Rows 15 and 16 are the two computed angles. The rows that need no laser object, such as the
    // mark in row 17, keep their values.
    EXPECT_EQ(values[15], "");
    EXPECT_EQ(values[16], "");
    EXPECT_EQ(values[9], "1 02'05\"");  // degrees: no laser to ask about an encoder
    EXPECT_EQ(values[17], "62.345");
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(RanjorComponentsTest, TheOpenerShowsTheRequestsAttempt) {
    KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 0)};
    request.athlete = 0;
    // The first mark, not the one Column takes by default: 58.200 in the last row shows that the
    // attempt came from the request.
    request.attempt = 0;
    // Registered before the opener is called, because Open returns only once the window has
    // closed.
    ThenAsUser([](CDialog& d) {
        EXPECT_EQ(ToUtf8(d.Grid(IDC_RANJOR_COMPONENTS_GRID).GetItemText(17, 1)), "58.200");
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(KOpeners::Open(KWindow::LaserComponents, request), IDOK);
}

}  // namespace

namespace {

// An attempt the athlete does not have keeps the window from opening.
TEST_F(RanjorComponentsTest, AnAttemptTheAthleteLacksOpensNothing) {
    // One past the last of the two marks, and one before the first.
    for (int attempt : {2, -1}) {
        m_messages.clear();
        CRanjorMarkComponentsDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = dlg.m_nFlight = dlg.m_nAthlete = 0;
        dlg.m_nAttempt = attempt;
        // DoModal is called directly, without a user action to close the window, since none is
        // expected to open.
        EXPECT_EQ(dlg.DoModal(), -1) << attempt;
        EXPECT_EQ(m_messages.size(), 1u) << attempt;
        // The attempt is refused before the laser object is asked for an angle.
        EXPECT_TRUE(laser.computed.empty());
    }
}

}  // namespace
