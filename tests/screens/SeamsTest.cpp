// The seams between the layers: until a service is installed its stand-in
// does nothing, says so in its answer and notes the call; once installed,
// the service gets the calls. The registries refuse a second entry for
// the same window instead of replacing the first quietly.
#include <gtest/gtest.h>

#include "foundation/Seam.h"
#include "model/AppServices.h"
#include "model/DeviceServices.h"
#include "model/PreferencesService.h"
#include "resources/Templates.h"
#include "shell/Openers.h"
#include "tests/support/Meet.h"
#include "tests/support/RecordingApp.h"

namespace {

class Seams : public ::testing::Test {
protected:
    void SetUp() override { KSeams::ClearStandInCalls(); }
    void TearDown() override { KSeams::ClearStandInCalls(); }
};

TEST_F(Seams, EveryDocumentServiceAnswersNotAvailableUntilInstalled) {
    CTarsionDoc doc;
    MeetBuilder(doc).Event(101, "Long Jump").Athlete("12", "Smith", "Ann", "", {7.10});
    CString text = u"unchanged";
    struct Case {
        const char* call;
        std::function<void()> run;
    } cases[] = {
        {"DeviceServices::IsComPortFree", [&] { EXPECT_FALSE(doc.IsComPortFree(3)); }},
        {"DeviceServices::ClearLaserControls", [&] { doc.ClearLaserControls(); }},
        {"DeviceServices::TestLaserMeasurement", [&] { doc.TestLaserMeasurement(nullptr, 0, 0, 0, text); }},
        {"DeviceServices::TestWindMeasurement", [&] { doc.TestWindMeasurement(nullptr, 0, 0, 0, text); }},
        {"DeviceServices::SendMarksToScoreboards", [&] { doc.SendMarksToScoreboards(true, false, 0, -1, 0, 0, 0, 0); }},
        {"DeviceServices::SendStandingsToScoreboards", [&] { doc.SendStandingsToScoreboards(0, 0, 0, true); }},
        {"PreferencesService::ShowPreferences", [&] { EXPECT_EQ(doc.ShowPreferences(nullptr), SeamNotAvailable); }},
    };
    CTarsionDoc before;
    MeetBuilder(before).Event(101, "Long Jump").Athlete("12", "Smith", "Ann", "", {7.10});
    for (const Case& c : cases) {
        KSeams::ClearStandInCalls();
        c.run();
        EXPECT_EQ(KSeams::StandInCalls(), std::vector<std::string>{c.call});
    }
    EXPECT_EQ(text, u"unchanged");
    EXPECT_TRUE(SameMeet(doc, before));
}

// What the device links will install: here one that records.
class RecordingDevices : public KDeviceServices {
public:
    bool IsComPortFree(CTarsionDoc&, int port) override {
        calls.push_back("port " + std::to_string(port));
        return port != 4;
    }
    void ClearLaserControls(CTarsionDoc&) override { calls.push_back("clear"); }
    void TestLaserMeasurement(CTarsionDoc&, CDialog*, int e, int r, int f, CString& out) override {
        // The three numbers are joined without a separator, so 1, 0 and 2 are recorded as "laser
        // 102". That stays readable only with single digits.
        calls.push_back("laser " + std::to_string(e) + std::to_string(r) + std::to_string(f));
        out = u"7.12";
    }
    void TestWindMeasurement(CTarsionDoc&, CDialog*, int, int, int, CString& out) override { out = u"+1.2"; }
    void SendMarksToScoreboards(CTarsionDoc&, bool newMark, bool, int attempt, int column, int, int, int,
                                int athlete) override {
        calls.push_back("marks " + std::to_string(newMark) + " " + std::to_string(attempt) + " " +
                        std::to_string(column) + " " + std::to_string(athlete));
    }
    void SendStandingsToScoreboards(CTarsionDoc&, int, int, int, bool flightOnly) override {
        calls.push_back("standings " + std::to_string(flightOnly));
    }
    std::vector<std::string> calls;
};

TEST_F(Seams, InstalledDeviceServicesGetTheDocumentsCalls) {
    RecordingDevices devices;
    // Installing hands over a plain pointer to a local object, so the earlier services must go
    // back before devices is destroyed. The checks in between are EXPECT and not ASSERT, so a
    // failed one still reaches the restoring line at the end.
    KDeviceServices* previous = SetDeviceServices(&devices);
    CTarsionDoc doc;
    CString text;
    EXPECT_TRUE(doc.IsComPortFree(3));
    EXPECT_FALSE(doc.IsComPortFree(4));
    doc.TestLaserMeasurement(nullptr, 1, 0, 2, text);
    EXPECT_EQ(text, u"7.12");
    doc.SendMarksToScoreboards(true, false, -1, -1, 0, 0, 0, 5);
    doc.SendStandingsToScoreboards(0, 0, 0, false);
    EXPECT_EQ(devices.calls,
              (std::vector<std::string>{"port 3", "port 4", "laser 102", "marks 1 -1 -1 5", "standings 0"}));
    EXPECT_TRUE(KSeams::StandInCalls().empty());
    EXPECT_EQ(SetDeviceServices(previous), &devices);
}

TEST_F(Seams, TheApplicationsServicesDropEverythingUntilInstalled) {
    ASSERT_EQ(SetAppServices(nullptr), nullptr);  // no application in this program
    AppServices().WriteLog(u"lost");
    AppServices().LogMarkAttempt(1, 1, 1, u"LJ", u"Ann", u"Smith", u"7.10", 1, false);
    AppServices().LogWindAttempt(1, 1, 1, u"LJ", u"Ann", u"Smith", u"+1.2", 1, false);
    AppServices().LogVerticalAttempt(1, 1, 1, u"HJ", u"Ann", u"Smith", u"1.80", 1, u"O");
    EXPECT_FALSE(AppServices().SaveConfiguration());
    AppServices().UpdateAllViews();
    EXPECT_EQ(KSeams::StandInCalls(),
              (std::vector<std::string>{"AppServices::WriteLog", "AppServices::LogMarkAttempt",
                                        "AppServices::LogWindAttempt", "AppServices::LogVerticalAttempt",
                                        "AppServices::SaveConfiguration", "AppServices::UpdateAllViews"}));
    {
        // The recorder takes over the application's services for its lifetime, so the inner block
        // decides when they are given back.
        RecordingApp app;
        AppServices().LogMarkAttempt(101, 1, 2, u"Long Jump", u"Ann", u"Smith", u"7.10", 3, true);
        EXPECT_EQ(app.m_log, std::vector<std::string>{"Mark 101 1 2 Long Jump | Ann Smith | 3 | 7.10 | Laser"});
    }
    EXPECT_EQ(SetAppServices(nullptr), nullptr);  // the recorder put the stand-in back
}

TEST_F(Seams, AWindowHasOneOpenerAndUnknownOnesAreNotAvailable) {
    // Replacing with null takes the opener out and returns it, which gives a known empty start;
    // the last line puts it back for other tests.
    KOpener previous = KOpeners::Replace(KWindow::Standings, nullptr);
    KOpenRequest request;
    EXPECT_EQ(KOpeners::Open(KWindow::Standings, request), SeamNotAvailable);
    EXPECT_TRUE(KOpeners::Provide(KWindow::Standings, [](KOpenRequest& r) {
        r.mode = 2;  // read back by the opener's caller
        return 1;
    }));
    // The refused opener would answer 7, so the 1 and the mode 2 that follow prove that the first
    // one still runs.
    EXPECT_FALSE(KOpeners::Provide(KWindow::Standings, [](KOpenRequest&) { return 7; }));
    EXPECT_EQ(KOpeners::Open(KWindow::Standings, request), 1);
    EXPECT_EQ(request.mode, 2);
    // Count names no window, so the call is noted as unknown. The successful opening before it
    // leaves no note.
    EXPECT_EQ(KOpeners::Open(KWindow::Count, request), SeamNotAvailable);
    EXPECT_EQ(KSeams::StandInCalls(), (std::vector<std::string>{"Openers::Standings", "Openers::Unknown"}));
    KOpeners::Replace(KWindow::Standings, previous);
}

TEST_F(Seams, TheTemplatesRefuseASecondEntryOfAnIdAndSayWhich) {
    // Refusals gather over the program's run, so the ones already there are copied here and later
    // cut from the front, which leaves just this test's two.
    const std::vector<std::string> before = KTemplates::Refusals();
    KTemplateTables first;
    first.dialogs.push_back({9391, u"First", 10, 10, KDS_CAPTION, {}});
    first.texts.push_back({9391, 0, 0, {{KTextPlace::Caption, 0, u"\\Strings\\General\\OK"}}});
    EXPECT_TRUE(KTemplates::Register(first));
    KTemplateTables second;
    second.dialogs.push_back({9391, u"Second", 20, 20, KDS_CAPTION, {}});
    second.menus.push_back({9392, {}});
    second.texts.push_back({9391, 0, 0, {}});
    // Registering is not all or nothing: the result is false when an entry is refused, yet menu
    // 9392 from the same tables is taken.
    EXPECT_FALSE(KTemplates::Register(second));
    EXPECT_EQ(std::u16string(KTemplates::FindDialog(9391)->caption), u"First");
    EXPECT_EQ(KTemplates::FindTexts(9391)->texts.size(), 1u);
    EXPECT_NE(KTemplates::FindMenu(9392), nullptr);  // what was new is taken
    std::vector<std::string> refused = KTemplates::Refusals();
    refused.erase(refused.begin(), refused.begin() + long(before.size()));
    EXPECT_EQ(refused, (std::vector<std::string>{"dialog 9391", "text table 9391"}));
}

}  // namespace
