// The "Options" sheet as an official uses it: opened from the document,
// its tabs, every page's settings read at opening and written at OK, Cancel,
// refused input and the configuration file after OK.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>

#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "links/Plugins.h"
#include "model/TarsionDoc.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/PreferencesIds.h"
#include "shell/ChooseFontPage.h"
#include "shell/MessageBoxDlg.h"
#include "shell/PreferencesSheet.h"
#include "shell/TarsionApp.h"
#include "tests/links/plugins/InstallStandIn.h"
#include "tests/links/plugins/StandIn.h"
#include "tests/shell/ProgramTest.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"

namespace {

namespace fs = std::filesystem;

// Every key the pages read or write.
const char16_t* const PageKeys[] = {
    u"\\Database\\UpdateMode", u"\\Database\\UpdateAllFlights", u"\\Database\\LoadResults",
    u"\\Database\\AllowSendingLoadedResults", u"\\Database\\CharMode", u"\\Database\\Communication\\ConnectionType",
    u"\\Database\\Communication\\Network\\IPAddress", u"\\Database\\Communication\\Network\\Port",
    u"\\Ranjor\\DisablePlugin", u"\\Ranjor\\LaserType", u"\\Ranjor\\MeasureType",
    u"\\Ranjor\\Communication\\ConnectionType", u"\\Ranjor\\Communication\\Serial\\ComPort",
    u"\\Ranjor\\Communication\\Serial\\BaudRate", u"\\Ranjor\\Communication\\Serial\\DataBits",
    u"\\Ranjor\\Communication\\Serial\\Parity", u"\\Ranjor\\Communication\\Serial\\StopBits",
    u"\\Ranjor\\Communication\\Serial\\FlowControl", u"\\Ranjor\\Communication\\Network\\Port",
    u"\\Ranjor\\Communication\\Network\\IPAddress", u"\\Ranjor\\PromptJump", u"\\Ranjor\\TransferTimer",
    u"\\Ranjor\\CalibrationType", u"\\Language\\Choice", u"\\General\\Rulebook", u"\\General\\SendRetiredInfo",
    u"\\General\\ReorderAfter5", u"\\General\\EnterWindWithMark", u"\\General\\ShowNameLastFirst",
    u"\\General\\ShowFullAffil", u"\\General\\EnablePimbrel", u"\\General\\PimbrelDirectory",
    u"\\General\\AthleteTimerAutoStart", u"\\Wind\\DisablePlugin", u"\\Wind\\ModuleType", u"\\Wind\\DefaultMode",
    u"\\Wind\\Interval", u"\\Wind\\Communication\\ConnectionType", u"\\Wind\\Communication\\Serial\\ComPort",
    u"\\Wind\\Communication\\Serial\\BaudRate", u"\\Wind\\Communication\\Serial\\DataBits",
    u"\\Wind\\Communication\\Serial\\Parity", u"\\Wind\\Communication\\Serial\\StopBits",
    u"\\Wind\\Communication\\Serial\\FlowControl", u"\\Wind\\Communication\\Network\\Port",
    u"\\Wind\\Communication\\Network\\IPAddress",
};

// The key's value as its configuration line shows it.
std::string Value(const CString& path) {
    // A bare path only looks the key up, and a key that does not exist comes back null. That is
    // told apart from a node whose type none of the getters below knows, which gives "?".
    KRNode* node = theRegistry->FindNode(std::u16string_view(path));
    if (!node) return "(none)";
    // The getters are tried in turn because each one answers only for its own type. A Bool reads
    // "true" or "false" here, while its line in the configuration file holds 1 or 0, so text from
    // Value and text from FileValue cannot be compared directly.
    if (auto* i = theRegistry->GetInt(path)) return std::to_string(i->GetValue());
    if (auto* b = theRegistry->GetBool(path)) return b->GetValue() ? "true" : "false";
    if (auto* s = theRegistry->GetString(path)) return ToUtf8(s->GetValue());
    return "?";
}

// Takes every key of PageKeys, including the absent ones as "(none)", so two snapshots always hold
// the same keys. A key that is created or removed between them therefore shows up as a changed
// value. A key missing from PageKeys escapes the comparisons, so a new page setting has to be
// added there.
std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> out;
    for (const char16_t* key : PageKeys) out[ToUtf8(CString(key))] = Value(key);
    return out;
}

// Reads in binary mode so that no line end or UTF-16 byte is translated. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The configuration file's text without its UTF-16 bytes' zeros.
std::string ConfigText(const fs::path& path) {
    // Dropping the zero bytes turns UTF-16 text into plain bytes for ASCII characters only, which
    // is enough for the keys and values compared here. A character outside Latin-1 would leave two
    // bytes behind.
    std::string text = ReadAll(path), out;
    for (char c : text)
        if (c != 0) out += c;
    return out;
}

// The value of a key's line in the configuration file ("\\General\\Rulebook:Int,1,,=3"
// gives "3"); "(none)" without the line.
std::string FileValue(const std::string& file, const CString& key) {
    // The line feed in front and the colon behind pin the whole key: a key that merely starts with
    // the same letters, or ends with them, does not match. The line feed also means that a key on
    // the very first line of the file is not found.
    const std::string start = "\n" + ToUtf8(key) + ":";
    const size_t at = file.find(start);
    if (at == std::string::npos) return "(none)";
    // The search starts one past the match because the match itself begins with a line feed. On a
    // last line without a line end, the result is npos and substr below simply runs to the end of
    // the text.
    const size_t end = file.find_first_of("\r\n", at + 1);
    const std::string line = file.substr(at + 1, end - at - 1);
    // Cuts at the first equals sign, so a value that contains one itself stays whole. For
    // "\General\Rulebook:Int,1,,=3" everything up to the sign goes and "3" is left.
    return line.substr(line.find('=') + 1);
}

// The sheet is modal, so a test cannot touch it after opening it. What the user does is handed to
// Open as a function, which runs inside the modal loop, and the results are checked once Open has
// returned.
class PreferencesSheet : public ProgramTest {
protected:
    // The stand-in laser and wind plug-ins in the program folder.
    void InstallPlugins() {
        // The tests call this before Start, so that the files are in place when the program looks
        // for its plug-ins. The handles collected in m_held are closed by TearDown, after the
        // program has ended.
        for (auto [standIn, file] : {std::pair{"standin_ranjor", RanjorLibraryFile}, {"standin_wind", WindLibraryFile}})
            InstallStandIn(m_home.Program(), standIn, file, m_held);
    }
    // Opens the sheet; act runs on it while it is shown and ends it.
    int Open(std::function<void(CPreferencesSheet&)> act) {
        // The function is queued before the sheet exists and taken up when the sheet runs. It
        // holds its own copy of act, so it does not depend on the parameter's lifetime.
        KModal::Push([act](CDialog& d) {
            auto* sheet = dynamic_cast<CPreferencesSheet*>(&d);
            ASSERT_NE(sheet, nullptr);
            act(*sheet);
            // A sheet that refused OK, or that act left alone, is still running here. Ending it
            // with IDCANCEL lets ShowPreferences return instead of waiting for input that never
            // comes.
            if (d.IsModalRunning()) d.EndDialog(IDCANCEL);
        });
        return theApp.m_pDocument->ShowPreferences(nullptr);
    }
    fs::path ConfigPath() const { return theApp.DataFolder() / "Tarsion.cfg"; }
};

// Tab indexes used throughout: 0 Database, 1 Ranjor, 2 General, 3 Scoreboard, 4 Wind. The first
// opening moves from 2 to 4 and ends with OK, the second moves from 4 to 0 and ends with Cancel,
// so the remembered index must be 4 after both.
TEST_F(PreferencesSheet, OpensOnGeneralAndRemembersTheTabOfTheLastOk) {
    Start();
    EXPECT_EQ(thePreferencesTab, 2);
    std::error_code ec;
    // Removed first, so that finding the file after OK proves that OK wrote it. The error code
    // overload does not throw when the file is not there.
    fs::remove(ConfigPath(), ec);
    int result = Open([](CPreferencesSheet& s) {
        EXPECT_EQ(s.GetWindowText(), u"Options");
        EXPECT_EQ(s.GetCount(IDC_PREFERENCES_TAB), 5);
        EXPECT_EQ(s.GetLBText(IDC_PREFERENCES_TAB, 0), u"Database");
        EXPECT_EQ(s.GetLBText(IDC_PREFERENCES_TAB, 1), u"Ranjor");
        EXPECT_EQ(s.GetLBText(IDC_PREFERENCES_TAB, 3), u"Scoreboard");
        EXPECT_EQ(s.GetLBText(IDC_PREFERENCES_TAB, 4), u"Wind");
        EXPECT_EQ(s.GetActiveIndex(), 2);
        EXPECT_TRUE(s.m_pageGeneral.IsWindowVisible());
        EXPECT_FALSE(s.m_pageWind.IsWindowVisible());
        // Choosing a tab shows its page and hides the one before. Tests that work on a page select
        // its tab first for this reason, since a click on a hidden page returns false.
        EXPECT_TRUE(KUi::Select(s, IDC_PREFERENCES_TAB, 4));
        EXPECT_TRUE(s.m_pageWind.IsWindowVisible());
        EXPECT_FALSE(s.m_pageGeneral.IsWindowVisible());
        EXPECT_FALSE(KUi::Click(s.m_pageGeneral, IDC_GEN_WIND_WITH_MARK));  // a hidden page cannot be reached
        EXPECT_TRUE(KUi::Click(s, IDOK));
    });
    EXPECT_EQ(result, IDOK);
    // OK stores the index of the tab that was active when the sheet closed, not the one it opened
    // on.
    EXPECT_EQ(thePreferencesTab, 4);
    EXPECT_TRUE(fs::exists(ConfigPath()));
    // Cancel on another tab leaves the remembered one.
    result = Open([](CPreferencesSheet& s) {
        EXPECT_EQ(s.GetActiveIndex(), 4);
        KUi::Select(s, IDC_PREFERENCES_TAB, 0);
        KUi::Click(s, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(thePreferencesTab, 4);
}

// Every key survives an opening closed with OK, with the plug-ins and without.
TEST_F(PreferencesSheet, EveryKeySurvivesOpenAndOkUnchanged) {
    // The pass without plug-ins has to come first: once InstallPlugins has put the files into the
    // program folder, they are still there for the next Start.
    for (bool plugins : {false, true}) {
        SCOPED_TRACE(plugins ? "with the plug-ins" : "without the plug-ins");
        if (plugins) InstallPlugins();
        Start();
        // Guards the meaning of each pass. If the libraries were not in the expected state, the
        // comparison below could pass without testing what its trace text says.
        ASSERT_EQ(theRanjorLibrary.IsLoaded(), plugins);
        // Values away from the defaults, some of them beyond what the lists show.
        for (const char16_t* line : {
                 // Each line has the form key:Type=value, so a single FindNode call names the key
                 // and also gives its type and value.
                 u"\\Database\\UpdateMode:Int=2", u"\\Database\\CharMode:Int=1",
                 u"\\Database\\UpdateAllFlights:Bool=1", u"\\Database\\Communication\\Network\\Port:Int=2001",
                 u"\\Ranjor\\Communication\\Serial\\BaudRate:Int=14400", u"\\Ranjor\\TransferTimer:Int=75",
                 u"\\Ranjor\\LaserType:Int=1", u"\\Ranjor\\CalibrationType:Int=1", u"\\General\\Rulebook:Int=1",
                 u"\\General\\EnterWindWithMark:Bool=1", u"\\Wind\\DefaultMode:Int=1", u"\\Wind\\Interval:Int=12",
                 u"\\Wind\\DisablePlugin:Bool=1", u"\\Wind\\ModuleType:Int=1",
                 u"\\Wind\\Communication\\ConnectionType:Int=-1",
                 u"\\Wind\\Communication\\Network\\IPAddress:String=10.1.2.3"})
            theRegistry->FindNode(std::u16string_view(line));
        // Taken after the values above are set, so they are part of what must survive. A page that
        // silently replaced a baud rate of 14400 by a list entry would show up as a difference.
        const auto before = Snapshot();
        EXPECT_EQ(Open([](CPreferencesSheet& s) { KUi::Click(s, IDOK); }), IDOK);
        const auto after = Snapshot();
        for (const auto& [key, value] : before) EXPECT_EQ(after.at(key), value) << key;
        // The program is ended inside the loop because the next pass starts it again and must load
        // the plug-ins afresh.
        theApp.ExitInstance();
    }
}

// Edits four pages and confirms once, which shows that OK writes the pages that are no longer
// visible as well as the active one. Each value is then checked twice, in the store and in the
// file.
TEST_F(PreferencesSheet, ChangesReachTheStoreAndTheConfigurationFile) {
    InstallPlugins();
    Start();
    const int result = Open([](CPreferencesSheet& s) {
        KUi::Select(s, IDC_PREFERENCES_TAB, 0);
        CDialog& db = s.m_pageDatabase;
        // The three choices on this page are stored as numbers and a flag: updating by round is
        // UpdateMode 2, the Unicode button is CharMode 1, and the load box turns from false to
        // true.
        KUi::Click(db, IDC_DB_UPDATE_ROUND);
        KUi::Click(db, IDC_DB_LOAD_RESULTS);
        KUi::Click(db, IDC_DB_CHARMODE_UNICODE);
        KUi::Type(db, IDC_DB_PORT, u"4000");
        KUi::Type(db, IDC_DB_ADDRESS, u"10.0.0.7");
        KUi::Select(s, IDC_PREFERENCES_TAB, 1);
        CDialog& laser = s.m_pageRanjor;
        KUi::Select(laser, IDC_LASER_TYPE, 0);
        KUi::Select(laser, IDC_LASER_MEASURE, 1);
        KUi::Type(laser, IDC_LASER_TIMER, u"120");
        KUi::Click(laser, IDC_LASER_CALIBRATION_FLIGHT);
        KUi::Select(s, IDC_PREFERENCES_TAB, 2);
        CDialog& general = s.m_pageGeneral;
        KUi::Click(general, IDC_GEN_WIND_WITH_MARK);
        // The control names and the keys differ here: the photo box is stored under EnablePimbrel
        // and the folder under PimbrelDirectory.
        KUi::Click(general, IDC_GEN_ENABLE_PHOTOS);
        KUi::Type(general, IDC_GEN_PHOTO_FOLDER, u"/srv/photos");
        KUi::Select(s, IDC_PREFERENCES_TAB, 4);
        CDialog& wind = s.m_pageWind;
        KUi::Click(wind, IDC_WIND_CUSTOM);
        // The interval can be edited in custom mode. The check on the manual button below shows
        // that the two modes exclude each other.
        EXPECT_TRUE(KUi::Enabled(wind, IDC_WIND_INTERVAL));
        EXPECT_EQ(wind.IsDlgButtonChecked(IDC_WIND_MANUAL), 0);
        KUi::Type(wind, IDC_WIND_INTERVAL, u"30");
        KUi::Click(s, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The expected text is given twice because a Bool looks different in the two places:
    // LoadResults is "true" in the store and "1" in the file. Numbers and strings read the same in
    // both.
    const struct {
        const char16_t* key;
        const char* value;
        const char* line;
    } cases[] = {
        {u"\\Database\\UpdateMode", "2", "2"},
        {u"\\Database\\LoadResults", "true", "1"},
        {u"\\Database\\CharMode", "1", "1"},
        {u"\\Database\\Communication\\Network\\Port", "4000", "4000"},
        {u"\\Database\\Communication\\Network\\IPAddress", "10.0.0.7", "10.0.0.7"},
        {u"\\Ranjor\\LaserType", "0", "0"},
        {u"\\Ranjor\\MeasureType", "1", "1"},
        {u"\\Ranjor\\TransferTimer", "120", "120"},
        {u"\\Ranjor\\CalibrationType", "1", "1"},
        {u"\\General\\EnterWindWithMark", "true", "1"},
        {u"\\General\\EnablePimbrel", "true", "1"},
        {u"\\General\\PimbrelDirectory", "/srv/photos", "/srv/photos"},
        {u"\\Wind\\DefaultMode", "1", "1"},
        {u"\\Wind\\Interval", "30", "30"},
    };
    const std::string file = ConfigText(ConfigPath());
    // ReadAll gives an empty text for a missing file. Stopping here reports that once, instead of
    // as a failure for each key below.
    ASSERT_FALSE(file.empty());
    for (const auto& c : cases) {
        EXPECT_EQ(Value(c.key), c.value) << ToUtf8(CString(c.key));
        EXPECT_EQ(FileValue(file, c.key), c.line) << ToUtf8(CString(c.key));
    }
}

// Separates two kinds of setting: most edits wait for OK and are dropped by Cancel, while the
// rulebook goes to the store as soon as it is chosen and stays there.
TEST_F(PreferencesSheet, CancelChangesNothingButWhatIsWrittenAtOnce) {
    Start();
    theApp.m_pDocument->UpdateRulebookFlag();
    const auto before = Snapshot();
    std::error_code ec;
    // With the old file gone, the last check can tell whether Cancel saved anything.
    fs::remove(ConfigPath(), ec);
    const int result = Open([](CPreferencesSheet& s) {
        CDialog& general = s.m_pageGeneral;
        KUi::Click(general, IDC_GEN_WIND_WITH_MARK);
        KUi::Click(general, IDC_GEN_NAMES_LAST_FIRST);
        // Choosing the rulebook changes the visible boxes immediately, without leaving the page,
        // so both can be checked on the next lines.
        KUi::Select(general, IDC_GEN_RULEBOOK, 3);  // High School: both rulebook boxes go
        EXPECT_FALSE(KUi::Visible(general, IDC_GEN_SEND_RETIRED));
        EXPECT_FALSE(KUi::Visible(general, IDC_GEN_REORDER_AFTER5));
        KUi::Select(s, IDC_PREFERENCES_TAB, 0);
        KUi::Click(s.m_pageDatabase, IDC_DB_UPDATE_EACH);
        KUi::Type(s.m_pageDatabase, IDC_DB_PORT, u"7");
        KUi::Click(s, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    auto after = Snapshot();
    // The rulebook is written when chosen, and the document's flag follows it.
    EXPECT_EQ(after["\\General\\Rulebook"], "3");
    // The flag changed although the sheet was cancelled, because it goes with the stored rulebook
    // and not with OK.
    EXPECT_EQ(theApp.m_pDocument->m_bRulebookFlag, 1);
    // The one permitted difference is put back to its old value, so the two maps can be compared
    // whole and any other changed key fails the test.
    after["\\General\\Rulebook"] = before.at("\\General\\Rulebook");
    EXPECT_EQ(after, before);
    // The rulebook reached the store but not the file: writing at once concerns the store only.
    EXPECT_FALSE(fs::exists(ConfigPath()));
}

TEST_F(PreferencesSheet, TheRulebookShowsItsBoxes) {
    Start();
    // Each row gives the rulebook index and which of the two boxes it shows. Rulebook 0 shows only
    // the retired box, 1 and 2 show both, and 3 shows neither.
    const struct {
        int rulebook;
        bool retired, reorder;
    } cases[] = {{0, true, false}, {1, true, true}, {2, true, true}, {3, false, false}};
    Open([&](CPreferencesSheet& s) {
        for (const auto& c : cases) {
            KUi::Select(s.m_pageGeneral, IDC_GEN_RULEBOOK, c.rulebook);
            EXPECT_EQ(KUi::Visible(s.m_pageGeneral, IDC_GEN_SEND_RETIRED), c.retired) << c.rulebook;
            EXPECT_EQ(KUi::Visible(s.m_pageGeneral, IDC_GEN_REORDER_AFTER5), c.reorder) << c.rulebook;
            // Read while the sheet is still open, so it proves that each selection is stored by
            // itself before any button ends the sheet.
            EXPECT_EQ(Value(u"\\General\\Rulebook"), std::to_string(c.rulebook));
        }
        KUi::Click(s, IDCANCEL);
    });
}

// What a field refuses: the sheet stays open on the page, the field shows
// the stored value again and the key keeps it.
TEST_F(PreferencesSheet, EveryPageRefusesBadNumbersAndAddresses) {
    // Needed because the laser page is greyed without its plug-in, and a greyed page does not
    // check its fields at OK.
    InstallPlugins();
    Start();
    // Type -1 is the network connection. With it the laser and wind pages show their port and
    // address fields, which the table below types into.
    theRegistry->FindNode(std::u16string_view(u"\\Ranjor\\Communication\\ConnectionType:Int=-1"));
    theRegistry->FindNode(std::u16string_view(u"\\Wind\\Communication\\ConnectionType:Int=-1"));
    // Covers text, a number with a tail, a negative number and three sizes of overflow: 2147483647
    // still fits 32 bits and fails on the field's range, 2147483648 needs more than 32 bits
    // signed, and the last does not fit 64 bits either.
    const std::vector<CString> badNumbers = {u"abc", u"12x", u"-1", u"2147483647", u"2147483648",
                                             u"99999999999999999999"};
    // Covers a word, a part above 255, three parts instead of four, five parts, nothing at all, a
    // negative part and an empty part.
    const std::vector<CString> badAddresses = {u"abc", u"192.168.1.300", u"1.2.3", u"1.2.3.4.5", u"", u"-1.2.3.4",
                                               u"1..2.3"};
    // One row for each field. The address flag picks the common list of bad texts, and extra adds
    // the field's own limits: ports end at 65535, while the timer and the interval run from 1 to
    // 10000 and may not be empty. An empty port is left out of the table because it is accepted.
    const struct Field {
        int tab;
        int id;
        const char16_t* key;
        bool address;
        std::vector<CString> extra;  // further refused texts of this field
    } fields[] = {
        {0, IDC_DB_PORT, u"\\Database\\Communication\\Network\\Port", false, {u"65536", u"99999"}},
        {0, IDC_DB_ADDRESS, u"\\Database\\Communication\\Network\\IPAddress", true, {}},
        {1, IDC_LASER_PORT, u"\\Ranjor\\Communication\\Network\\Port", false, {u"65536"}},
        {1, IDC_LASER_ADDRESS, u"\\Ranjor\\Communication\\Network\\IPAddress", true, {}},
        {1, IDC_LASER_TIMER, u"\\Ranjor\\TransferTimer", false, {u"0", u"10001", u""}},
        {4, IDC_WIND_INTERVAL, u"\\Wind\\Interval", false, {u"0", u"10001", u""}},
        {4, IDC_WIND_PORT, u"\\Wind\\Communication\\Network\\Port", false, {u"65536"}},
        {4, IDC_WIND_ADDRESS, u"\\Wind\\Communication\\Network\\IPAddress", true, {}},
    };
    for (const Field& f : fields) {
        // A copy, since the field's extra texts are appended to it and the common list must stay
        // as it is for the next field.
        std::vector<CString> texts = f.address ? badAddresses : badNumbers;
        texts.insert(texts.end(), f.extra.begin(), f.extra.end());
        for (const CString& text : texts) {
            SCOPED_TRACE(ToUtf8(CString(f.key)) + " <- \"" + ToUtf8(text) + "\"");
            // Read again for every text, as the expected content of both the field and the key
            // after the refusal.
            const std::string stored = Value(f.key);
            const int result = Open([&](CPreferencesSheet& s) {
                KUi::Select(s, IDC_PREFERENCES_TAB, f.tab);
                CDialog& page = *s.GetPage(f.tab);
                // A digits-only field takes other text only by pasting.
                if (!KUi::Type(page, f.id, text)) page.SetDlgItemText(f.id, text);
                // This OK has to be refused. The three checks that follow run before the Cancel
                // below, while the sheet is still open with the field just corrected.
                KUi::Click(s, IDOK);
                EXPECT_TRUE(s.IsModalRunning());
                EXPECT_EQ(s.GetActiveIndex(), f.tab);
                // The bad text is gone from the field: the refusal itself puts the stored value
                // back, so the user starts again from a valid one.
                EXPECT_EQ(ToUtf8(KUi::Text(page, f.id)), stored);
                KUi::Click(s, IDCANCEL);
            });
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(Value(f.key), stored);
        }
    }
    // What the fields take.
    const int result = Open([](CPreferencesSheet& s) {
        // The upper port limit, an address with spaces around it, both ends of the 1 to 10000
        // range and an empty port. All of them are confirmed by one OK, which would be refused if
        // any were bad.
        KUi::Select(s, IDC_PREFERENCES_TAB, 0);
        EXPECT_TRUE(KUi::Type(s.m_pageDatabase, IDC_DB_PORT, u"65535"));
        EXPECT_TRUE(KUi::Type(s.m_pageDatabase, IDC_DB_ADDRESS, u" 192.168.1.254 "));
        KUi::Select(s, IDC_PREFERENCES_TAB, 1);
        EXPECT_TRUE(KUi::Type(s.m_pageRanjor, IDC_LASER_TIMER, u"10000"));
        KUi::Select(s, IDC_PREFERENCES_TAB, 4);
        EXPECT_TRUE(KUi::Type(s.m_pageWind, IDC_WIND_INTERVAL, u"1"));
        EXPECT_TRUE(KUi::Type(s.m_pageWind, IDC_WIND_PORT, u""));
        KUi::Click(s, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Value(u"\\Database\\Communication\\Network\\Port"), "65535");
    EXPECT_EQ(Value(u"\\Ranjor\\TransferTimer"), "10000");
    EXPECT_EQ(Value(u"\\Wind\\Interval"), "1");
    // The empty port typed above is stored as 0.
    EXPECT_EQ(Value(u"\\Wind\\Communication\\Network\\Port"), "0");
}

// The stored type and COM port decide together which link entry is selected and which network
// fields can be seen. A stored link that matches no entry leaves the list without a selection.
TEST_F(PreferencesSheet, TheDatabaseLinkShowsTheStoredConnection) {
    Start();
    const struct {
        int type, comPort;
        int selected;
        // Type -1 selects entry 1. Types -2 and -3 select nothing, and only -2 hides the address.
        // Type 0 selects entry 0 and greys the port. Type 3 selects entry 0 with COM port 0 but
        // nothing with COM port 3, so the port number matters too.
        bool portShown, addressShown, enabled;
    } cases[] = {
        {-1, 0, 1, true, true, true},   {-2, 0, -1, true, false, true}, {-3, 0, -1, true, true, true},
        {0, 0, 0, true, true, false},   {3, 0, 0, true, true, true},    {3, 3, -1, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        theRegistry->SetInt(u"\\Database\\Communication\\ConnectionType", c.type);
        // The line is built with its type and value, as in the lists above. The cast matches the
        // %ld in the format.
        theRegistry->FindNode(std::u16string_view(Format(u"\\Database\\Communication\\Serial\\ComPort:Int=%ld", long(c.comPort))));
        Open([&](CPreferencesSheet& s) {
            KUi::Select(s, IDC_PREFERENCES_TAB, 0);
            CDialog& db = s.m_pageDatabase;
            EXPECT_EQ(db.GetCurSel(IDC_DB_LINK), c.selected);
            EXPECT_EQ(KUi::Visible(db, IDC_DB_PORT), c.portShown);
            EXPECT_EQ(KUi::Visible(db, IDC_DB_ADDRESS), c.addressShown);
            EXPECT_EQ(db.IsDlgItemEnabled(IDC_DB_PORT), c.enabled);
            // Cancel keeps the pages from writing, so each case starts from the values set for it
            // alone.
            KUi::Click(s, IDCANCEL);
        });
    }
    // The link choice is written at once, and Cancel keeps it.
    theRegistry->SetInt(u"\\Database\\Communication\\ConnectionType", -1);
    // Starts from the network connection and picks entry 0. The port greys at once, and type 0 is
    // in the store although the sheet is cancelled.
    Open([](CPreferencesSheet& s) {
        KUi::Select(s, IDC_PREFERENCES_TAB, 0);
        KUi::Select(s.m_pageDatabase, IDC_DB_LINK, 0);
        EXPECT_FALSE(KUi::Enabled(s.m_pageDatabase, IDC_DB_PORT));
        KUi::Click(s, IDCANCEL);
    });
    EXPECT_EQ(Value(u"\\Database\\Communication\\ConnectionType"), "0");
}

// Mode 0 makes the flight boxes meaningless, so they are greyed, but their settings are kept for
// when updating is turned on again.
TEST_F(PreferencesSheet, NeverUpdatingGreysTheFlightBoxesButKeepsThem) {
    Start();
    theRegistry->SetBool(u"\\Database\\UpdateAllFlights", true);
    theRegistry->SetInt(u"\\Database\\UpdateMode", 1);
    Open([](CPreferencesSheet& s) {
        KUi::Select(s, IDC_PREFERENCES_TAB, 0);
        KUi::Click(s.m_pageDatabase, IDC_DB_UPDATE_NEVER);
        EXPECT_FALSE(KUi::Enabled(s.m_pageDatabase, IDC_DB_UPDATE_ALL_FLIGHTS));
        EXPECT_FALSE(KUi::Enabled(s.m_pageDatabase, IDC_DB_LOAD_RESULTS));
        KUi::Click(s, IDOK);
    });
    EXPECT_EQ(Value(u"\\Database\\UpdateMode"), "0");
    // OK wrote the new mode and still left this key true: greying a box does not clear it.
    EXPECT_EQ(Value(u"\\Database\\UpdateAllFlights"), "true");
}

TEST_F(PreferencesSheet, TheLaserPageWithoutThePlugInIsGreyAndWritesNothing) {
    Start();
    ASSERT_FALSE(theRanjorLibrary.IsLoaded());
    // Even values a field would refuse when typed: greyed, they cannot be mended.
    theRegistry->SetInt(u"\\Ranjor\\TransferTimer", 0);
    theRegistry->SetInt(u"\\Wind\\Interval", 0);
    theRegistry->SetInt(u"\\Wind\\Communication\\ConnectionType", -1);
    // Above the port limit of 65535. Together with the zero interval and the empty address, this
    // would keep the sheet open if the wind page were checked like an editable one.
    theRegistry->SetInt(u"\\Wind\\Communication\\Network\\Port", 70000);
    theRegistry->SetText(u"\\Wind\\Communication\\Network\\IPAddress", u"");
    // Includes the out-of-range values set above, so the comparison at the end also shows that
    // they are neither corrected nor replaced by defaults.
    const auto before = Snapshot();
    Open([](CPreferencesSheet& s) {
        KUi::Select(s, IDC_PREFERENCES_TAB, 1);
        for (int id : {IDC_LASER_DISABLE, IDC_LASER_TYPE, IDC_LASER_LINK, IDC_LASER_TIMER, IDC_LASER_PROMPT_JUMP,
                       IDC_LASER_CALIBRATION_GLOBAL})
            EXPECT_FALSE(KUi::Enabled(s.m_pageRanjor, id)) << id;
        KUi::Click(s, IDOK);
        // Checked inside the function, before Open would end a sheet that is still running.
        // Otherwise a refused OK would be closed by Open and go unnoticed.
        EXPECT_FALSE(s.IsModalRunning());
    });
    EXPECT_EQ(Snapshot(), before);
}

// Follows stored serial values through the lists and back. A value that a list can show is written
// back unchanged, and one that it cannot show is replaced by the entry displayed in its place.
TEST_F(PreferencesSheet, TheLaserSerialListsShowAndKeepTheStoredLink) {
    InstallPlugins();
    Start();
    theRegistry->SetInt(u"\\Ranjor\\Communication\\ConnectionType", 0);
    theRegistry->SetInt(u"\\Ranjor\\Communication\\Serial\\BaudRate", 14400);
    // The list does not offer 5 data bits. The page shows "8" instead, and OK then stores 8.
    theRegistry->SetInt(u"\\Ranjor\\Communication\\Serial\\DataBits", 5);
    theRegistry->SetInt(u"\\Ranjor\\Communication\\Serial\\Parity", 0);
    theRegistry->SetInt(u"\\Ranjor\\Communication\\Serial\\FlowControl", 5);
    Open([](CPreferencesSheet& s) {
        KUi::Select(s, IDC_PREFERENCES_TAB, 1);
        CDialog& p = s.m_pageRanjor;
        EXPECT_EQ(p.GetCount(IDC_LASER_TYPE), 2);
        EXPECT_EQ(KUi::Text(p, IDC_LASER_BAUD_LABEL), u"Baud:");
        EXPECT_EQ(KUi::Text(p, IDC_LASER_FLOW_LABEL), u"Flow Control:");
        EXPECT_EQ(KUi::Text(p, IDC_LASER_TIMER_LABEL), u"Data Transfer Timer (ms):");
        // The text is read through the current selection, so the check does not depend on where
        // the entry stands in the list. The rate 14400 is shown as stored.
        EXPECT_EQ(p.GetLBText(IDC_LASER_BAUD, p.GetCurSel(IDC_LASER_BAUD)), u"14400");
        EXPECT_EQ(p.GetLBText(IDC_LASER_DATABITS, p.GetCurSel(IDC_LASER_DATABITS)), u"8");
        EXPECT_EQ(p.GetLBText(IDC_LASER_PARITY, p.GetCurSel(IDC_LASER_PARITY)), u"Even");
        EXPECT_EQ(p.GetLBText(IDC_LASER_FLOW, p.GetCurSel(IDC_LASER_FLOW)), u"XOn/XOff");
        // No link: the serial lists show, greyed; the network fields are hidden.
        EXPECT_TRUE(KUi::Visible(p, IDC_LASER_BAUD));
        EXPECT_FALSE(KUi::Enabled(p, IDC_LASER_BAUD));
        EXPECT_FALSE(KUi::Visible(p, IDC_LASER_ADDRESS));
        // The connect entry is the last: written at once, the network fields show.
        KUi::Select(p, IDC_LASER_LINK, p.GetCount(IDC_LASER_LINK) - 1);
        // Read before OK, so it proves that the link is stored when chosen. The two visibility
        // checks below show the serial lists and the network fields changing places.
        EXPECT_EQ(Value(u"\\Ranjor\\Communication\\ConnectionType"), "-1");
        EXPECT_FALSE(KUi::Visible(p, IDC_LASER_BAUD));
        EXPECT_TRUE(KUi::Visible(p, IDC_LASER_ADDRESS));
        // Disabling the plug-in greys everything but its own box.
        KUi::Click(p, IDC_LASER_DISABLE);
        EXPECT_FALSE(KUi::Enabled(p, IDC_LASER_TIMER));
        // This box has to stay usable, or a disabled plug-in could not be turned on again from
        // this page.
        EXPECT_TRUE(KUi::Enabled(p, IDC_LASER_DISABLE));
        KUi::Click(s, IDOK);
    });
    EXPECT_EQ(Value(u"\\Ranjor\\Communication\\Serial\\BaudRate"), "14400");
    // Changed from 5 to the entry that was displayed, although the page was greyed by the disable
    // box when OK was clicked. The other three serial values match what was set.
    EXPECT_EQ(Value(u"\\Ranjor\\Communication\\Serial\\DataBits"), "8");
    EXPECT_EQ(Value(u"\\Ranjor\\Communication\\Serial\\Parity"), "0");
    EXPECT_EQ(Value(u"\\Ranjor\\Communication\\Serial\\FlowControl"), "5");
    EXPECT_EQ(Value(u"\\Ranjor\\DisablePlugin"), "true");
}

// Choosing a wind module overwrites the stored serial settings immediately, so Cancel does not
// bring the old ones back. The default mode waits for OK.
TEST_F(PreferencesSheet, TheWindModuleWritesItsSerialPresetAtOnce) {
    InstallPlugins();
    Start();
    theRegistry->SetInt(u"\\Wind\\Communication\\ConnectionType", 0);
    theRegistry->SetInt(u"\\Wind\\DefaultMode", 2);
    // A rate that differs from the module's preset, so that the 9600 read afterwards can only come
    // from choosing the module.
    theRegistry->SetInt(u"\\Wind\\Communication\\Serial\\BaudRate", 300);
    Open([](CPreferencesSheet& s) {
        KUi::Select(s, IDC_PREFERENCES_TAB, 4);
        CDialog& w = s.m_pageWind;
        // The stored mode 2 is displayed as custom, just like mode 1.
        EXPECT_EQ(w.IsDlgButtonChecked(IDC_WIND_CUSTOM), 1);
        EXPECT_EQ(KUi::Text(w, IDC_WIND_PORT_LABEL), u"Port Number:");
        EXPECT_EQ(KUi::Text(w, IDC_WIND_STOPBITS_LABEL), u"Stop Bits:");
        KUi::Select(w, IDC_WIND_MODULE, 1);  // the stand-in has modules 0 and 1
        KUi::Click(s, IDCANCEL);
    });
    EXPECT_EQ(Value(u"\\Wind\\Communication\\Serial\\BaudRate"), "9600");
    EXPECT_EQ(Value(u"\\Wind\\Communication\\Serial\\Parity"), "0");
    EXPECT_EQ(Value(u"\\Wind\\Communication\\Serial\\DataBits"), "7");
    EXPECT_EQ(Value(u"\\Wind\\DefaultMode"), "2");  // Cancel
    // An OK without any edit turns the stored mode 2 into 1, since the page writes the number that
    // belongs to the checked button.
    Open([](CPreferencesSheet& s) { KUi::Click(s, IDOK); });
    EXPECT_EQ(Value(u"\\Wind\\DefaultMode"), "1");
}

TEST_F(PreferencesSheet, AFailedSaveAfterOkIsReported) {
    Start();
    // A folder where the file goes: the save cannot replace it.
    std::error_code ec;
    // The name is cleared first, because a folder cannot be created where a file already stands.
    // The inner folder keeps the outer one from being empty, so it cannot be removed with a plain
    // delete.
    fs::remove(ConfigPath(), ec);
    fs::create_directories(ConfigPath() / "held");
    CString shown;
    // Two functions are queued in the order in which the dialogs appear: the first confirms the
    // sheet, the second meets the message box that reports the failed save. Both must be queued
    // before ShowPreferences, which returns only after both dialogs have ended.
    KModal::Push([](CDialog& d) { KUi::Click(d, IDOK); });
    KModal::Push([&](CDialog& d) {
        shown = d.GetDlgItemText(1405);
        // The text is copied out before this, since the box is gone once the call has returned.
        d.EndDialog(IDOK);
    });
    // The sheet still returns IDOK: a failed save is reported to the user but does not change the
    // result.
    EXPECT_EQ(theApp.m_pDocument->ShowPreferences(nullptr), IDOK);
    fs::remove_all(ConfigPath(), ec);
    // The first letter is left out so that both "Error" and "error" match.
    EXPECT_NE(ToUtf8(shown).find("rror"), std::string::npos) << ToUtf8(shown);
}

// Goes through two runs of the program: the language is chosen and confirmed in the first, and its
// texts must appear in the second.
TEST_F(PreferencesSheet, TheLanguageChosenIsTheOneLoadedAtTheNextStart) {
    // Both files are written before Start so that the program finds them. The first line gives the
    // name shown in the list, and only the second file replaces the General title, which makes the
    // loaded language recognisable.
    WriteBytes(m_home.Program() / "a.lng", "English,en_US\nRegistry Version: 1.00\n");
    WriteBytes(m_home.Program() / "b.lng",
               "Deutsch,de_DE\nRegistry Version: 1.00\nStrings\\Dialogs\\Preferences\\General\\Title:String=Allgemein\n");
    Start();
    Open([](CPreferencesSheet& s) {
        CDialog& g = s.m_pageGeneral;
        ASSERT_EQ(g.GetCount(IDC_GEN_LANGUAGE), 2);
        EXPECT_EQ(g.GetLBText(IDC_GEN_LANGUAGE, 1), u"Deutsch");
        KUi::Select(g, IDC_GEN_LANGUAGE, 1);
        // The language button asks before the texts are written back at exit.
        AnswerNextMessageBox([](const CString&, unsigned, const CString&) { return int(IDCANCEL); });  // No
        EXPECT_TRUE(KUi::Click(g, IDC_GEN_LANGUAGE_BUTTON));
        // The answer No leaves the flag off. The same click is then repeated with Yes, which sets
        // it.
        EXPECT_FALSE(theApp.m_bWriteLanguageFile);
        AnswerNextMessageBox([](const CString&, unsigned, const CString&) { return int(IDOK); });  // Yes
        EXPECT_TRUE(KUi::Click(g, IDC_GEN_LANGUAGE_BUTTON));
        EXPECT_TRUE(theApp.m_bWriteLanguageFile);
        // Cleared by hand because the program is ended below, and with the flag set it would write
        // the texts back at exit.
        theApp.m_bWriteLanguageFile = false;
        KUi::Click(s, IDOK);
    });
    // The choice has to pass through a full exit and start, since the texts are loaded at the
    // start.
    theApp.ExitInstance();
    Start();
    Open([](CPreferencesSheet& s) {
        // The tab's title comes from the second language file, so the language really was loaded
        // and not just selected in the list.
        EXPECT_EQ(s.GetLBText(IDC_PREFERENCES_TAB, 2), u"Allgemein");
        EXPECT_EQ(s.m_pageGeneral.GetCurSel(IDC_GEN_LANGUAGE), 1);
        KUi::Click(s, IDCANCEL);
    });
}

TEST_F(PreferencesSheet, WithoutLanguageFilesTheLanguageButtonIsGrey) {
    Start();
    Open([](CPreferencesSheet& s) {
        // No language file was written into the program folder, so the list is empty and the
        // button has no language to work on.
        EXPECT_EQ(s.m_pageGeneral.GetCount(IDC_GEN_LANGUAGE), 0);
        EXPECT_FALSE(KUi::Enabled(s.m_pageGeneral, IDC_GEN_LANGUAGE_BUTTON));
        KUi::Click(s, IDCANCEL);
    });
}

// Blanks around the digits are accepted, blanks between them are not. Signs, hexadecimal and
// exponent forms are refused, and 65535 and 65536 stand on either side of the upper limit.
TEST(PreferencesFields, WholeNumbersInRange) {
    const struct {
        const char16_t* text;
        bool ok;
        long value;
    } cases[] = {{u"0", true, 0},        {u" 42 ", true, 42},     {u"65535", true, 65535}, {u"65536", false, 0},
                 {u"-1", false, 0},      {u"+1", false, 0},       {u"", false, 0},         {u"  ", false, 0},
                 {u"1 2", false, 0},     {u"0x10", false, 0},     {u"4e2", false, 0},
                 {u"99999999999999999999999", false, 0}};
    for (const auto& c : cases) {
        // Starts at a number that no case expects, so a call that returns true without setting the
        // value is caught.
        long v = -7;
        EXPECT_EQ(ParseFieldNumber(c.text, 0, 65535, v), c.ok) << ToUtf8(CString(c.text));
        // The value is compared for accepted text only. The zeros in the refused rows are fillers
        // and say nothing about what the call leaves in v.
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

}  // namespace

namespace {

// The rows with 96 and 72 are the conversion between points and pixels: 12 points at 96 dots per
// inch are 12*96/72 = 16 pixels, and 10 points are 13.33, which gives 13.
TEST(ChooseFont, MulDivRoundRoundsHalfUp) {
    const struct {
        int a, b, c, result;
    } cases[] = {{12, 96, 72, 16}, {9, 96, 72, 12}, {1, 1, 2, 1}, {10, 96, 72, 13}, {16, 72, 96, 12}, {1, 1, 3, 1}, {1, 1, 5, 0}};
    for (const auto& c : cases) EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST_F(PreferencesSheet, TheFontPageWritesFaceAndSizeAndRebuildsTheDialogFont) {
    Start();
    // Fixes the screen resolution, on which the font heights below depend.
    FakeRecords().screenDpi = 96;
    // The page is put on a sheet built here, because the program's own sheet has no font tab. The
    // sheet gets the page's address, so the page must live until DoModal has returned.
    CPropertySheet sheet(IDD_PREFERENCES, nullptr, IDC_PREFERENCES_TAB);
    CChooseFontPage page;
    sheet.AddPage(&page);
    KModal::Push([&](CDialog& d) {
        EXPECT_EQ(page.GetCount(IDC_FONT_FACE), 3);
        EXPECT_EQ(page.GetCount(IDC_FONT_SIZE), 11);
        EXPECT_EQ(KUi::Text(page, IDC_FONT_SIZE), u"12");
        EXPECT_FALSE(KUi::Visible(page, IDC_FONT_BOLD));
        EXPECT_FALSE(KUi::Visible(page, IDC_FONT_STYLE_LABEL));
        KUi::Select(page, IDC_FONT_SIZE, 4);  // "12"
        // Selecting a size updates the font description at once: 12*96/72 = 16. The height is
        // negative, which in the Windows font convention means character height instead of cell
        // height.
        EXPECT_EQ(theDialogLogFont.height, -16);
        KUi::Select(page, IDC_FONT_FACE, 1);
        EXPECT_EQ(ToUtf8(theRegistry->GetText(u"\\General\\FontName")), "DejaVu Sans Mono");
        // A face that is not installed is still kept; a typed size is kept too.
        KUi::Type(page, IDC_FONT_FACE, u"No Such Face");
        EXPECT_EQ(ToUtf8(theRegistry->GetText(u"\\General\\FontName")), "No Such Face");
        KUi::Type(page, IDC_FONT_SIZE, u"13");
        EXPECT_EQ(theRegistry->GetInt(u"\\General\\FontSize")->GetValue(), 13);
        // A typed size that the user did not pick from the list goes the same way: 13*96/72 =
        // 17.33, rounded to 17.
        EXPECT_EQ(theDialogLogFont.height, -17);
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // The finished dialog font is checked after the sheet has closed and carries the last face and
    // size typed, not the ones chosen from the lists before.
    EXPECT_EQ(ToUtf8(theDialogFont.face), "No Such Face");
    EXPECT_EQ(theDialogFont.pointSize, 13);
}

}  // namespace
