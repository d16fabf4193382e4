// The results and advanced dialogs of the scoreboard page, as an official
// uses them through the headless backend: what they show of a definition,
// what OK writes into it (and into the store), and that Cancel writes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/Format.h"
#include "foundation/Messages.h"
#include "foundation/Registry.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "platform/Texts.h"
#include "resources/Defaults.h"
#include "resources/ScoreboardPrefsIds.h"
#include "shell/MessageBoxDlg.h"
#include "shell/ScoreboardPrefsDialogs.h"
#include "tests/support/ScreenTest.h"

namespace {

// Each entry is a configuration line of the form "Name:Type=value". SetUp passes the whole line to
// FindNode, while Snapshot keeps just the part before the colon, so a key added here is both
// created and compared.
const char16_t* const DefinitionKeys[] = {
    u"Name:String=Field 1",   u"ResultsMode:Int=1",          u"ResultsAllow:Int=2",
    u"PageMode:Int=1",        u"PageSize:Int=1",             u"PageMax:Int=-1",
    u"PageTime:Int=5000",     u"IncludeFirst:Bool=0",        u"AffilAbbr:Bool=0",
    u"AutoDisplayMark:Bool=0", u"AutoDisplayNext:Bool=0",    u"AutoConvert:Bool=0",
    u"OutputValidSim:Bool=1", u"AutoConvertWaitTime:Int=3000", u"OutputAthleteTimer:Bool=0"};

class ScoreboardDialogsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The trailing backslash makes the node a group; NewDefinition returns null for anything
        // else.
        definition = NewDefinition(u"1\\:=");
        ASSERT_NE(definition, nullptr);
        // The result is dropped because the call is made for its effect: looking up a full line
        // adds the key with its value.
        for (const char16_t* key : DefinitionKeys) definition->FindNode(key);
    }

    // Gives null when the Scoreboards group is missing or the node is no group, so callers assert
    // on it before use. The cast relies on the IsGroup check before it.
    static KRGroup* NewDefinition(const char16_t* line) {
        KRGroup* boards = theRegistry->GetGroup(u"\\Scoreboards\\");
        KRNode* node = boards ? boards->FindNode(line) : nullptr;
        return node && node->IsGroup() ? static_cast<KRGroup*>(node) : nullptr;
    }

    // Builds a fresh dialog on each call, so a second call shows what the first one stored and not
    // leftover control state.
    int Results(std::function<void(CDialog&)> asUser) {
        CPreferencesScoreboardResultsDlg dlg(definition, u"Field 1");
        return RunAsUser(dlg, std::move(asUser));
    }
    // A missing key reads as -999, which can't be mistaken for 0 or for the -1 that PageMax uses
    // for "no maximum".
    int Int(const char16_t* key) { return definition->GetInt(key) ? definition->GetInt(key)->GetValue() : -999; }
    int Bool(const char16_t* key) { return definition->GetBool(key) ? definition->GetBool(key)->GetValue() : -1; }
    // Every key of the definition as "Key=value" lines.
    CString Snapshot() {
        CString out;
        for (const char16_t* line : DefinitionKeys) {
            CString key(line);
            // "PageTime:Int=5000" is cut to "PageTime".
            key = key.substr(0, key.find(u':'));
            // A missing key prints nothing, so a listed Int or Bool key that OK adds changes the
            // snapshot just as a changed value does.
            if (KRInt* i = definition->GetInt(key)) out += Format(u"%s=%ld;", key, long(i->GetValue()));
            if (KRBool* b = definition->GetBool(key)) out += Format(u"%s=%ld;", key, long(b->GetValue()));
        }
        return out;
    }

    // The helpers read this pointer when called, so a test can point it at another group and they
    // all follow.
    KRGroup* definition = nullptr;
};

TEST_F(ScoreboardDialogsTest, ShowsTheDefinitionAndOkWithoutChangesKeepsEveryKey) {
    const CString before = Snapshot();
    Results([](CDialog& d) {
        EXPECT_EQ(KUi::Text(d, IDC_SBR_NAME), u"Field 1");
        // Times are stored in milliseconds and shown in seconds with one decimal: 5000 becomes
        // "5.0".
        EXPECT_EQ(KUi::Text(d, IDC_SBR_TIME), u"5.0");
        EXPECT_EQ(KUi::Text(d, IDC_SBR_WAIT), u"3.0");
        EXPECT_EQ(KUi::Text(d, IDC_SBR_SIZE), u"1");
        // The stored -1 shows as an empty field.
        EXPECT_EQ(KUi::Text(d, IDC_SBR_MAX), u"");
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SBR_RESULTS_MANUAL));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SBR_ALLOW_BOTH));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SBR_OUTPUT_VALID));
        // The size field is open because PageMode is 1, and the wait field is closed because
        // AutoConvert is 0.
        EXPECT_TRUE(KUi::Enabled(d, IDC_SBR_SIZE));
        EXPECT_FALSE(KUi::Enabled(d, IDC_SBR_WAIT));
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ScoreboardDialogsTest, TypedTimesAreStoredInWholeMilliseconds) {
    // 2.01 times 1000 falls just below 2010 in double arithmetic, so plain truncation would store
    // 2009; yet 0.0005, half a millisecond, must give 0 and not round up to 1. Negative,
    // non-numeric and empty input keeps the old 5000.
    struct Case {
        const char16_t* typed;
        int stored;
    } cases[] = {{u"2.25", 2250}, {u"2.01", 2010}, {u"0.0005", 0}, {u"7", 7000},
                 {u" 0.5 ", 500},  {u"-1", 5000},  {u"abc", 5000}, {u"", 5000}};
    for (const Case& c : cases) {
        // Resetting the value stops one case's result from passing as the kept value of the next.
        definition->SetInt(u"PageTime", 5000);
        Results([&](CDialog& d) {
            KUi::Type(d, IDC_SBR_TIME, c.typed);
            KUi::Click(d, IDOK);
        });
        EXPECT_EQ(Int(u"PageTime"), c.stored) << std::string(c.typed, c.typed + CString(c.typed).size());
    }
}

TEST_F(ScoreboardDialogsTest, PageSizeTakesOneOrMoreAndMaxEmptyMeansNone) {
    // The two fields are judged separately: size "0" is refused and keeps 3 while max "12" beside
    // it is stored. An unreadable max keeps 9, but an empty one stores -1.
    struct Case {
        const char16_t* size;
        const char16_t* max;
        int storedSize, storedMax;
    } cases[] = {{u"4", u"", 4, -1}, {u"0", u"12", 3, 12}, {u"-2", u"x", 3, 9}, {u"25", u"0", 25, 0}};
    for (const Case& c : cases) {
        definition->SetInt(u"PageSize", 3);
        definition->SetInt(u"PageMax", 9);
        Results([&](CDialog& d) {
            KUi::Type(d, IDC_SBR_SIZE, c.size);
            KUi::Type(d, IDC_SBR_MAX, c.max);
            KUi::Click(d, IDOK);
        });
        EXPECT_EQ(Int(u"PageSize"), c.storedSize);
        EXPECT_EQ(Int(u"PageMax"), c.storedMax);
    }
    // The last case left PageMax at 0, which must show as "0" and not as the empty field of -1.
    Results([](CDialog& d) {
        EXPECT_EQ(KUi::Text(d, IDC_SBR_MAX), u"0");
        KUi::Click(d, IDCANCEL);
    });
}

TEST_F(ScoreboardDialogsTest, AthleteTimerAndManualResultsExcludeEachOther) {
    Results([](CDialog& d) {
        // The definition starts with manual results on and the timer off, so this click has to
        // move the results choice to off.
        KUi::Click(d, IDC_SBR_ATHLETE_TIMER);
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SBR_RESULTS_OFF));
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_SBR_RESULTS_MANUAL));
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(Int(u"ResultsMode"), 0);
    EXPECT_EQ(Bool(u"OutputAthleteTimer"), 1);
    // Starts from the timer setting stored by the first dialog and goes the other way.
    Results([](CDialog& d) {
        KUi::Click(d, IDC_SBR_RESULTS_MANUAL);
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_SBR_ATHLETE_TIMER));
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(Int(u"ResultsMode"), 1);
    EXPECT_EQ(Bool(u"OutputAthleteTimer"), 0);
}

TEST_F(ScoreboardDialogsTest, OptionBoxesAndPagingReachTheDefinitionAndCancelWritesNothing) {
    const CString before = Snapshot();
    Results([](CDialog& d) {
        // These clicks turn on the first name and auto convert, turn paging off, and move the
        // allowed results from both to standings.
        for (int id : {IDC_SBR_FIRST_NAME, IDC_SBR_AUTO_CONVERT, IDC_SBR_PAGING, IDC_SBR_ALLOW_STANDINGS})
            KUi::Click(d, id);
        EXPECT_TRUE(KUi::Enabled(d, IDC_SBR_WAIT));
        EXPECT_FALSE(KUi::Enabled(d, IDC_SBR_SIZE));
        KUi::Type(d, IDC_SBR_WAIT, u"1.5");
        KUi::Click(d, IDCANCEL);
    });
    EXPECT_EQ(Snapshot(), before);
    // The same clicks give the opposite values of the start only because Cancel stored nothing;
    // had it written, the check boxes would toggle back.
    Results([](CDialog& d) {
        for (int id : {IDC_SBR_FIRST_NAME, IDC_SBR_AUTO_CONVERT, IDC_SBR_PAGING, IDC_SBR_ALLOW_STANDINGS})
            KUi::Click(d, id);
        KUi::Type(d, IDC_SBR_WAIT, u"1.5");
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(Bool(u"IncludeFirst"), 1);
    EXPECT_EQ(Bool(u"AutoConvert"), 1);
    EXPECT_EQ(Int(u"PageMode"), 0);
    EXPECT_EQ(Int(u"ResultsAllow"), 1);
    EXPECT_EQ(Int(u"AutoConvertWaitTime"), 1500);
    // An option nobody clicked stays as it was.
    EXPECT_EQ(Bool(u"AffilAbbr"), 0);
}

TEST_F(ScoreboardDialogsTest, MissingTimerAndValidMarkKeysShowCheckedAndAreAddedAtOk) {
    // This second group gets none of DefinitionKeys, so the dialog has to fall back on its own
    // defaults.
    definition = NewDefinition(u"2\\:=");
    ASSERT_NE(definition, nullptr);
    Results([](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SBR_ATHLETE_TIMER));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SBR_OUTPUT_VALID));
        KUi::Click(d, IDC_SBR_OUTPUT_VALID);
        KUi::Click(d, IDOK);
    });
    // The timer was never clicked, yet OK writes its shown default; PageSize, also missing, is not
    // added.
    EXPECT_EQ(Bool(u"OutputAthleteTimer"), 1);
    EXPECT_EQ(Bool(u"OutputValidSim"), 0);
    EXPECT_EQ(definition->GetInt(u"PageSize"), nullptr);
}

TEST_F(ScoreboardDialogsTest, AdvancedDialogWritesTheSharedTransmissionKeys) {
    // This dialog takes no definition: its settings lie directly under Scoreboards and are shared
    // by the boards.
    auto run = [this](std::function<void(CDialog&)> asUser) {
        CPreferencesScoreboardAdvancedDlg dlg;
        return RunAsUser(dlg, std::move(asUser));
    };
    theRegistry->SetBool(u"\\Scoreboards\\SendAsByteNotBuffer", true);
    // The send-as-line box is the inverse of Optimize: 1 shows it unchecked, and checking it
    // stores 0.
    theRegistry->SetInt(u"\\Scoreboards\\Optimize", 1);
    run([](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SBA_SEND_AS_BYTE));
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_SBA_SEND_AS_LINE));
        KUi::Click(d, IDOK);
    });
    EXPECT_TRUE(theRegistry->GetBool(u"\\Scoreboards\\SendAsByteNotBuffer")->GetValue());
    EXPECT_EQ(theRegistry->GetInt(u"\\Scoreboards\\Optimize")->GetValue(), 1);
    run([](CDialog& d) {
        KUi::Click(d, IDC_SBA_SEND_AS_BYTE);
        KUi::Click(d, IDC_SBA_SEND_AS_LINE);
        KUi::Click(d, IDCANCEL);
    });
    EXPECT_EQ(theRegistry->GetInt(u"\\Scoreboards\\Optimize")->GetValue(), 1);
    // Repeats the cancelled clicks, now with OK, so both values flip from those set at the start.
    run([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Advanced scoreboard settings");
        KUi::Click(d, IDC_SBA_SEND_AS_BYTE);
        KUi::Click(d, IDC_SBA_SEND_AS_LINE);
        KUi::Click(d, IDOK);
    });
    EXPECT_FALSE(theRegistry->GetBool(u"\\Scoreboards\\SendAsByteNotBuffer")->GetValue());
    EXPECT_EQ(theRegistry->GetInt(u"\\Scoreboards\\Optimize")->GetValue(), 0);
}

}  // namespace
