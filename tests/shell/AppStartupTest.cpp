// Start-up and exit as a whole, on the headless window layer, in a home of
// their own: the files written at exit, the configuration read back, damaged
// files, the command line and a second copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "foundation/FileEx.h"
#include "foundation/Registry.h"
#include "model/Athlete.h"
#include "model/Mark.h"
#include "model/TarsionDoc.h"
#include "platform/Backend.h"
#include "platform/Instance.h"
#include "shell/MainFrame.h"
#include "shell/MessageBoxDlg.h"
#include "shell/TarsionApp.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"

namespace {

namespace fs = std::filesystem;

// Runs the whole program from start to exit in a temporary home and checks what it leaves on disk.
// Start clears what an earlier run left in the global theApp and initialises it, Run adds a change
// and an exit, and TearDown ends a run that is still open. Settings, meet and language texts are
// written at exit and read at the next start, so most tests alternate runs with direct reads or
// writes of the files. Message boxes are answered at once and their keys collected in m_boxes.
// Other copies of the program are played by CInstanceChecker objects in the same process.
class AppStartup : public ::testing::Test {
protected:
    void SetUp() override {
        KModal::Clear();
        // Answering OK at once keeps a box from waiting for a user. The key is recorded rather
        // than the text, so checks do not depend on the language.
        AnswerMessageBoxes([this](const CString&, unsigned, const CString& key) {
            m_boxes.push_back(ToUtf8(key));
            return IDOK;
        });
    }
    void TearDown() override {
        // The run ends before the modal state is cleared, because saving at exit can itself show
        // an alert.
        if (theApp.m_bInitialized || theApp.m_pMainWnd) theApp.ExitInstance();
        KModal::Clear();
    }
    bool Start(std::vector<CString> args = {}) {
        // theApp is one global object that serves run after run. Without these resets a flag
        // checked after the start could be left from the run before. The language state is not
        // reset here.
        theApp.m_bWriteLanguageFile = false;
        theApp.m_bHandedOver = false;
        theApp.m_bConfigLoaded = false;
        theApp.m_nConfigEncoding = EncodingDetect;
        return theApp.InitInstance(args);
    }
    // A run that starts, lets change the store, and ends.
    void Run(const std::function<void()>& whileRunning = {}) {
        // A failed ASSERT leaves only this function; the calling test carries on with its next
        // line.
        ASSERT_TRUE(Start());
        if (whileRunning) whileRunning();
        theApp.ExitInstance();
    }

    TempHome m_home{TempHome::ProgramHome};
    // Keys of the message boxes shown so far, in order. A test that wants the boxes of one run
    // alone clears this first.
    std::vector<std::string> m_boxes;
};

// Splits at line feeds and drops one carriage return before each. A line feed at the very end adds
// no empty line, but empty lines inside are kept: a, CR LF, CR LF, b gives a, an empty line and b.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line feed runs to the end of the text; start then passes the size
        // and the loop ends.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

TEST_F(AppStartup, FirstRunWritesTheSettingsWithoutTextsAndTheLog) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(theApp.m_bInitialized);
    // There is no configuration file yet, so the defaults are in use and nothing counts as loaded.
    EXPECT_FALSE(theApp.m_bConfigLoaded);
    ASSERT_NE(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(ToUtf8(theApp.m_pMainWnd->GetWindowText()), "Tarsion  v1.96");
    EXPECT_TRUE(theApp.m_pMainWnd->IsWindowVisible());
    EXPECT_EQ(ToUtf8(theRegistry->GetText(u"\\Language\\Choice")), "en_US");
    EXPECT_EQ(ToUtf8(theDialogFont.face), "Segoe UI");
    EXPECT_EQ(theDialogFont.pointSize, 12);
    EXPECT_EQ(theExtraLargeFont.pointSize, 164);
    theApp.ExitInstance();
    EXPECT_EQ(theRegistry, nullptr);
    EXPECT_TRUE(m_boxes.empty());

    // UTF-16 little-endian with a mark, the header first, no texts.
    const std::string bytes = ReadBytes(m_home.Config());
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const std::vector<std::string> lines = LinesOf(FileText(m_home.Config()));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Registry Version: 1.00");
    bool choice = false;
    for (const std::string& line : lines) {
        // rfind with position 0 looks at the start of the line only, so a result of 0 means that
        // the line has this prefix.
        EXPECT_NE(line.rfind("\\Strings", 0), 0u) << line;
        EXPECT_NE(line.rfind("\\Language\\Choices\\1", 0), 0u) << line;
        // The colon in the prefix keeps the entries below Choices from matching.
        if (line.rfind("\\Language\\Choice:", 0) == 0) choice = line.find("=en_US") != std::string::npos;
    }
    EXPECT_TRUE(choice);

    const std::vector<std::string> log = LinesOf(ReadBytes(m_home.Log()));
    // A run without trouble writes just two lines, so an unexpected warning in the log fails here.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find(" Tarsion Started"), std::string::npos);
    // The stamp pads its fields with zeros and so has a fixed length: 22 characters, a space and
    // 15 of text give 38, whatever the time.
    EXPECT_EQ(log[0].size(), std::string("07/04/2025 03:05:09 PM Tarsion Started").size());
    EXPECT_NE(log[1].find(" Tarsion Exited"), std::string::npos);
}

TEST_F(AppStartup, TheSettingsAreReadBackAtTheNextStart) {
    Run([] {
        theRegistry->SetInt(u"\\General\\FontSize", 15);
        theRegistry->SetText(u"\\General\\FontName", CString(u"A font face far longer than thirty-one letters"));
        // This changes the text in the running store, but the exit leaves everything under Strings
        // out of the configuration.
        theRegistry->SetText(u"\\Strings\\MenuBar\\About\\Title", u"Changed text");
    });
    ASSERT_TRUE(Start());
    EXPECT_TRUE(theApp.m_bConfigLoaded);
    EXPECT_EQ(theApp.m_nConfigEncoding, EncodingUtf16);
    EXPECT_EQ(theDialogFont.pointSize, 15);
    EXPECT_EQ(ToUtf8(theDialogFont.face), "A font face far longer than thi");  // 31 characters
    // Texts are not settings: the default comes back.
    EXPECT_EQ(ToUtf8(theRegistry->GetText(u"\\Strings\\MenuBar\\About\\Title")), "Help");
}

TEST_F(AppStartup, AnEightBitConfigurationStaysEightBitUnlessASettingNeedsMore) {
    Run();
    // The same settings as 8-bit text.
    WriteBytes(m_home.Config(), FileText(m_home.Config()));
    Run([] { EXPECT_EQ(theApp.m_nConfigEncoding, Encoding8Bit); });
    // The header must stand at the very first byte, with no mark before it, and the line must end
    // in CR LF.
    EXPECT_NE(ReadBytes(m_home.Config()).rfind("Registry Version: 1.00\r\n", 0), std::string::npos);
    // U+0141 has no 8-bit form here, so the save has to change to UTF-16 to keep the name whole.
    Run([] { theRegistry->SetText(u"\\General\\FontName", u"\u0141ukasz Sans"); });
    EXPECT_EQ(ReadBytes(m_home.Config()).substr(0, 2), "\xFF\xFE");
    ASSERT_TRUE(Start());
    // C5 81 is U+0141 in UTF-8.
    EXPECT_EQ(ToUtf8(theDialogFont.face), "\xC5\x81ukasz Sans");
}

TEST_F(AppStartup, DamagedOrEmptyConfigurationsGiveTheDefaults) {
    // The explicit length in the second entry keeps its zero byte, which a plain literal would
    // lose. What remains after the mark is half a UTF-16 unit. The last entry breaks off inside a
    // line.
    const std::string damaged[] = {
        std::string(),  // empty: a first run
        std::string("\xFF\xFE\x00", 3),
        std::string("Registry Version: 1.00\n\\General\\FontSize:Int=\x01\x02\n\\General\\:Bogus\n\x00\xFF\xFE junk", 60),
        Utf16File("Registry Version: 1.00\n\\General\\FontSize:Int,1,,=13\n\\General\\FontName:Str"),
    };
    for (const std::string& bytes : damaged) {
        // The data folder does not exist before the first run, and on later passes this does
        // nothing.
        fs::create_directories(m_home.Data());
        WriteBytes(m_home.Config(), bytes);
        ASSERT_TRUE(Start());
        EXPECT_TRUE(theApp.m_bInitialized);
        EXPECT_EQ(ToUtf8(theDialogFont.face), "Segoe UI");
        // The last entry has a complete line with size 13 before its break, so 12 and 13 are both
        // possible. The control characters given as a size must not produce a smaller font.
        EXPECT_GE(theDialogFont.pointSize, 12);
        EXPECT_EQ(ToUtf8(theRegistry->GetText(u"\\Strings\\MenuBar\\File\\Title")), "File");
        theApp.ExitInstance();
        // What the exit wrote reads back whole.
        ASSERT_TRUE(Start());
        EXPECT_TRUE(theApp.m_bConfigLoaded);
        theApp.ExitInstance();
    }
}

TEST_F(AppStartup, AFailedSaveShowsTheAlertAndKeepsTheOldFile) {
    Run();
    const std::string before = ReadBytes(m_home.Config());
    // A folder in the way of the file's replacement makes the save fail.
    fs::remove(m_home.Config());
    // The folder has content, so a rename of the finished file onto it cannot succeed.
    fs::create_directories(m_home.Config() / "inside");
    // The save is tried when this run exits, and that gives the one alert counted below.
    Run();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "\\Strings\\Alerts\\ErrWriteReg");
    EXPECT_TRUE(fs::is_directory(m_home.Config() / "inside"));
    // Leftovers of the attempt are gone.
    for (const auto& entry : fs::directory_iterator(m_home.Data()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);

    if (geteuid() != 0) {  // a read-only file is only read-only for others than root
        // The path is a folder with content at this point, so remove_all is needed before a file
        // can take its place.
        fs::remove_all(m_home.Config());
        WriteBytes(m_home.Config(), before);
        ::chmod(m_home.Config().c_str(), 0444);
        // Cleared so that the count below belongs to the next run alone.
        m_boxes.clear();
        Run([] { theRegistry->SetInt(u"\\General\\FontSize", 19); });
        EXPECT_EQ(m_boxes.size(), 1u);
        // A rename needs write permission on the folder only and could replace a read-only file.
        // The save is expected to respect the file's mode, show the alert and leave the bytes as
        // they were.
        EXPECT_EQ(ReadBytes(m_home.Config()), before);
    }
}

TEST_F(AppStartup, ASaveThatCouldNotMakeTheDataFolderIsReadBack) {
    // The documents folder cannot hold the data folder: a file is in the way.
    WriteBytes(m_home.Documents() / "Oxil", "not a folder");
    // The blocked folder must cause no alert at exit, and the value 17 must return at the next
    // start. The test does not say where it was kept meanwhile.
    Run([] { theRegistry->SetInt(u"\\General\\FontSize", 17); });
    EXPECT_TRUE(m_boxes.empty());
    ASSERT_TRUE(Start());
    EXPECT_TRUE(theApp.m_bConfigLoaded);
    EXPECT_EQ(theDialogFont.pointSize, 17);
}

TEST_F(AppStartup, TheCommandLine) {
    struct Case {
        std::vector<CString> args;
        bool autorun;
    } cases[] = {
        {{u"/AUTORUN"}, true},
        {{u"-autorun"}, true},
        {{u"autorun"}, false},
        {{u"meet.dat"}, false},
        {{u"-other", u"-AutoRun"}, true},
    };
    // The switch needs a leading slash or hyphen, its case does not matter, and it may follow
    // other arguments. A bare word does not count.
    for (const Case& c : cases) {
        ASSERT_TRUE(Start(c.args));
        EXPECT_EQ(theApp.m_bAutorun, c.autorun) << ToUtf8(c.args[0]);
        // The Exit command is enabled just when the run was started without autorun.
        EXPECT_EQ(theApp.m_pMainWnd->UpdateCommand(ID_FILE_EXIT), !c.autorun);
        theApp.ExitInstance();
    }
}

TEST_F(AppStartup, AFileNameOnTheCommandLineLeavesTheMeetAlone) {
    // AddEvent gives a negative number on failure, so 0 is already a success.
    Run([] { ASSERT_GE(theApp.m_pDocument->AddEvent(7, 1, 1), 0); });
    const fs::path meet = m_home.Data() / "Tarsion.dat";
    ASSERT_TRUE(fs::exists(meet));
    WriteBytes(m_home.Data() / "other.dat", "not a meet");
    ASSERT_TRUE(Start({(m_home.Data() / "other.dat").u16string()}));
    EXPECT_EQ(theApp.m_pDocument->m_events.GetSize(), 1);  // the meet was read all the same
    theApp.ExitInstance();
    EXPECT_EQ(ReadBytes(m_home.Data() / "other.dat"), "not a meet");
    // A further run shows that the exit in between saved the same single event again.
    Run([] { EXPECT_EQ(theApp.m_pDocument->m_events.GetSize(), 1); });
}

TEST_F(AppStartup, AttemptLinesFromTheRecords) {
    ASSERT_TRUE(Start());
    // A fixed time lets the whole line be compared.
    theApp.m_logTime = [] { return CString(u"07/04/2025 03:05:09 PM"); };
    CAthlete athlete;
    athlete.m_strFirstName = u"Ann";
    athlete.m_strLastName = u"Lee";
    CMark mark;
    mark.m_dMark = 1.85;
    mark.m_dWind = 1.2;
    theApp.LogVerticalAttempt(3, 1, 2, u"A", athlete, mark, 2, u"O", EventTypeHighJump, 0, false);
    theApp.LogWindAttempt(3, 1, 2, u"A", athlete, mark, 2, false);
    // theApp outlives this test, so the fixed time has to be taken out again for the tests that
    // follow.
    theApp.m_logTime = nullptr;
    CString height, wind;
    // The expected number text comes from the mark itself. This test is therefore about the order
    // of the parts in the line, not about how a height is formatted.
    mark.ToText(height, EventTypeHighJump, 0, 0, false, 1, false);
    mark.WindToText(wind, false, false, false, false);
    // If the height were empty, a log line with a gap in it would match the search below.
    EXPECT_FALSE(height.empty());
    const std::string log = ReadBytes(m_home.Log());
    EXPECT_NE(log.find("07/04/2025 03:05:09 PM (3, 1, 2 A) Ann Lee - Height " + ToUtf8(height) + ", Attempt 2: O\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("(3, 1, 2 A) Ann Lee - Attempt 2: Wind: (Manual) " + ToUtf8(wind) + "\r\n"), std::string::npos)
        << log;
}

TEST_F(AppStartup, ASecondCopyHandsOverAndWritesNothing) {
    Run([] { theApp.m_pDocument->AddEvent(7, 1, 1); });
    const std::string config = ReadBytes(m_home.Config());
    const std::string meet = ReadBytes(m_home.Data() / "Tarsion.dat");
    CInstanceChecker running(CTarsionApp::GetInstanceName());
    // The checker has to hold the first place before Start, or the program would find itself alone
    // and go on.
    ASSERT_TRUE(running.TrackFirstInstanceRunning());
    int activations = 0;
    running.SetActivateHandler([&activations](const CString&) { ++activations; });

    EXPECT_FALSE(Start({u"-autorun"}));
    EXPECT_TRUE(theApp.m_bHandedOver);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    // The exit also has to work for a run that never made a window, and it must save nothing.
    theApp.ExitInstance();
    // The request has waited since the start above; servicing it runs the handler once.
    EXPECT_EQ(running.ServiceRequests(), 1);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(ReadBytes(m_home.Config()), config);
    EXPECT_EQ(ReadBytes(m_home.Data() / "Tarsion.dat"), meet);
}

// Passes everything to the headless backend; when the main window is made,
// another copy of the program finishes its own start-up.
class KAnotherCopyBackend : public KBackend {
public:
    // The wrapped backend is only referenced and has to outlive this object.
    explicit KAnotherCopyBackend(KBackend& inner) : m_inner(inner) {}
    std::unique_ptr<KDialogPeer> CreatePeer(CDialog& dlg) override {
        // The main window is made after the settings and the meet have been read, which puts the
        // other copy's arrival late in the start. The check of m_other lets it arrive once only.
        if (dlg.GetTemplateId() == IDR_MAINFRAME && !m_other) {
            m_other = std::make_unique<CInstanceChecker>(CTarsionApp::GetInstanceName());
            m_other->TrackFirstInstanceRunning();
        }
        return m_inner.CreatePeer(dlg);
    }
    void SetWaitCursor(bool on) override { m_inner.SetWaitCursor(on); }
    bool ShellOpen(const std::string& path, const std::string& folder) override {
        return m_inner.ShellOpen(path, folder);
    }
    void Beep() override { m_inner.Beep(); }
    void PumpEvents(int ms) override { m_inner.PumpEvents(ms); }
    std::unique_ptr<KSplashPeer> CreateSplash(const KSplashContent& content) override {
        return m_inner.CreateSplash(content);
    }
    bool IsHeadless() const override { return m_inner.IsHeadless(); }

    KBackend& m_inner;
    // Held for the life of the backend, so the other copy still counts as running while the
    // overtaken one exits.
    std::unique_ptr<CInstanceChecker> m_other;
};

TEST_F(AppStartup, ACopyOvertakenLateInItsStartLeavesTheOtherCopysFilesAlone) {
    Run([] { theApp.m_pDocument->AddEvent(7, 1, 1); });
    const std::string config = ReadBytes(m_home.Config());
    const std::string meet = ReadBytes(m_home.Data() / "Tarsion.dat");
    KAnotherCopyBackend backend(Backend());
    KBackend* previous = SetBackend(&backend);
    const bool started = Start();
    // The replacement backend is a local object, so the previous one goes back at once, before any
    // later call or TearDown could use it.
    SetBackend(previous);
    EXPECT_FALSE(started);
    EXPECT_TRUE(theApp.m_bHandedOver);
    EXPECT_TRUE(theApp.m_bInitialized);  // the settings and the meet had been read
    ASSERT_NE(theApp.m_pDocument, nullptr);
    // Both changes would show in the files if the exit saved anything, so unchanged bytes prove
    // that it did not.
    theApp.m_pDocument->AddEvent(8, 1, 1);
    theRegistry->SetInt(u"\\General\\FontSize", 30);
    theApp.ExitInstance();
    EXPECT_EQ(backend.m_other->ServiceRequests(), 1);
    EXPECT_EQ(ReadBytes(m_home.Config()), config);
    EXPECT_EQ(ReadBytes(m_home.Data() / "Tarsion.dat"), meet);
}

TEST_F(AppStartup, TheRunningCopyComesToTheFrontWhenAnotherStarts) {
    ASSERT_TRUE(Start());
    CMainFrame& frame = *theApp.m_pMainWnd;
    // The main window polls for later starts on its own timer.
    EXPECT_TRUE(frame.IsTimerActive(CMainFrame::InstanceTimerId));
    EXPECT_EQ(frame.GetTimerPeriod(CMainFrame::InstanceTimerId), CMainFrame::InstanceTimerMs);
    frame.DispatchTimer(CMainFrame::InstanceTimerId);
    EXPECT_EQ(frame.GetRaiseCount(), 0);  // nobody asked
    CInstanceChecker later(CTarsionApp::GetInstanceName());
    EXPECT_TRUE(later.PreviousInstanceRunning());
    // The call returns true before the frame has had a chance to answer, since both are on this
    // thread. It reports a request that was delivered, not one that was handled.
    EXPECT_TRUE(later.ActivatePreviousInstance(u"-autorun", 2000));
    EXPECT_TRUE(later.ActivatePreviousInstance(u"", 2000));
    frame.DispatchTimer(CMainFrame::InstanceTimerId);
    // One tick of the timer has to deal with all the waiting requests, here two.
    EXPECT_EQ(frame.GetRaiseCount(), 2);
    EXPECT_TRUE(frame.IsWindowVisible());
    EXPECT_FALSE(theApp.m_bAutorun);  // a later start's command line changes nothing
}

TEST_F(AppStartup, TheChosenLanguageGivesTheMenuTitlesAndIsWrittenBackWhenAsked) {
    // A language file opens with its name and code, then the header, then keys without a leading
    // backslash. The font size is there to show that a setting in it is ignored.
    WriteBytes(m_home.Program() / "de.lng",
                  "Deutsch,de_DE\nRegistry Version: 1.00\nStrings\\MenuBar\\About\\Title:String=Hilfe\n"
                  "General\\FontSize:Int=40\n");
    Run([] { theRegistry->SetText(u"\\Language\\Choice", u"de_DE"); });
    ASSERT_TRUE(Start());
    EXPECT_EQ(ToUtf8(theApp.m_pMainWnd->GetMenuPopupText(4)), "Hilfe");
    // The file has no text for this title, so the English one stays.
    EXPECT_EQ(ToUtf8(theApp.m_pMainWnd->GetMenuPopupText(0)), "File");
    EXPECT_EQ(theDialogFont.pointSize, 12);  // a language file sets no settings
    EXPECT_EQ(theApp.GetLanguageChoiceIndex(), 0);
    // Set after Start, which clears the flag.
    theApp.m_bWriteLanguageFile = true;
    theApp.ExitInstance();
    const std::string written = ReadBytes(m_home.Program() / "de.lng");
    EXPECT_EQ(written.rfind("Deutsch,de_DE\r\n", 0), 0u);
    EXPECT_NE(written.find("Title:String,1=Hilfe"), std::string::npos);
    // Texts the file lacked are added in English, so the written file offers them for translation;
    // the font size line is dropped.
    EXPECT_NE(written.find("Strings\\MenuBar\\Event\\Title:String,1=Event"), std::string::npos);
    EXPECT_EQ(written.find("FontSize"), std::string::npos);
    // The configuration still holds no texts.
    EXPECT_EQ(FileText(m_home.Config()).find("Hilfe"), std::string::npos);
}

TEST_F(AppStartup, ADamagedLanguageFileLeavesTheEnglishTexts) {
    // The explicit length is needed because the text contains a zero byte, where a plain literal
    // would end.
    WriteBytes(m_home.Program() / "de.lng", std::string("Deutsch,de_DE\n\x00\x01\x02\xFF\xFE\n\\Strings\\:", 27));
    Run([] { theRegistry->SetText(u"\\Language\\Choice", u"de_DE"); });
    ASSERT_TRUE(Start());
    EXPECT_EQ(ToUtf8(theApp.m_pMainWnd->GetMenuPopupText(4)), "Help");
}

// A save stopped in the middle (the program killed) leaves its temporary
// file; the next copy that runs alone removes those of the program's own
// files and nothing else.
TEST_F(AppStartup, TemporaryFilesOfInterruptedSavesAreRemovedByTheCopyThatRunsAlone) {
    Run([] { theApp.m_pDocument->AddEvent(7, 1, 1); });
    const std::string meet = ReadBytes(m_home.Data() / "Tarsion.dat");
    const std::string config = ReadBytes(m_home.Config());
    WriteBytes(m_home.Program() / "de.lng", "Deutsch,de_DE\nRegistry Version: 1.00\n");
    fs::create_directories(m_home.Data() / "Backups");
    fs::create_directories(m_home.Root() / "other");

    // A save of the meet killed before it was done.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CFileEx file;
        file.SetPath(m_home.Data() / "Tarsion.dat");
        // With modeReplace the data goes to a temporary file beside the target, and the meet
        // itself stays untouched until the save is done.
        if (file.Open(CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeReplace)) {
            file.Write("half a meet", 11);
            // Without the flush, bytes still in a buffer would be lost with the process, and the
            // check for the 11 bytes could fail.
            file.Flush();
            raise(SIGKILL);
        }
        // Reached only if the open failed. _exit skips the destructors and exit handlers copied
        // from the parent, which could otherwise act on the home the test still uses.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<fs::path> killed;
    for (const auto& entry : fs::directory_iterator(m_home.Data()))
        if (entry.path().filename().string().rfind("Tarsion.dat.tmp", 0) == 0) killed.push_back(entry.path());
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(ReadBytes(killed[0]), "half a meet");

    // Each name is that of one of the program's own files followed by .tmp and six letters or
    // digits.
    const fs::path leftovers[] = {
        m_home.Data() / "Tarsion.cfg.tmpZZ99zz",
        m_home.Data() / "Backups" / "Tarsion_004.dat.tmpq1w2e3",
        m_home.Data() / "Tarsion-damaged-20250704-150509.dat.tmpabcdef",
        m_home.Program() / "de.lng.tmpXyZ123",
        m_home.Settings() / "Tarsion.user.tmp000aaa",
    };
    for (const fs::path& p : leftovers) WriteBytes(p, "left over");
    // Names of other files, other patterns, and what is not a file of ours.
    std::vector<fs::path> kept = {
        m_home.Data() / "notes.txt.tmpabcdef",   m_home.Data() / "Tarsion.dat.tmp",
        m_home.Data() / "Tarsion.dat.tmp-12345", m_home.Data() / "Tarsion.dat.tmpABCDEFG",
        m_home.Data() / "Tarsion_x1.dat.tmpabcdef", m_home.Root() / "other" / "Tarsion.dat.tmpabcdef",
    };
    for (const fs::path& p : kept) WriteBytes(p, "not ours");
    // The suffix has the right six letters, but this is a folder and has to stay.
    fs::create_directories(m_home.Data() / "Tarsion.dat.tmpfolder");
    kept.push_back(m_home.Data() / "Tarsion.dat.tmpfolder");
    // A link with a fitting name stays too, and so does the file it points to, which is read again
    // below.
    fs::create_symlink(m_home.Root() / "other" / "Tarsion.dat.tmpabcdef", m_home.Data() / "Tarsion.cfg.tmplink01");
    kept.push_back(m_home.Data() / "Tarsion.cfg.tmplink01");
    if (geteuid() == 0) {  // only root can give a file away
        WriteBytes(m_home.Data() / "Tarsion.cfg.tmpnobody", "another user's");
        ASSERT_EQ(chown((m_home.Data() / "Tarsion.cfg.tmpnobody").c_str(), 65534, 65534), 0);
        kept.push_back(m_home.Data() / "Tarsion.cfg.tmpnobody");
    }

    // A copy that finds another running leaves everything alone.
    {
        // The checker lives in this block only, so the start after it finds no other copy and may
        // clean up.
        CInstanceChecker running(CTarsionApp::GetInstanceName());
        ASSERT_TRUE(running.TrackFirstInstanceRunning());
        EXPECT_FALSE(Start());
        theApp.ExitInstance();
        EXPECT_TRUE(fs::exists(killed[0]));
        for (const fs::path& p : leftovers) EXPECT_TRUE(fs::exists(p)) << p;
    }

    ASSERT_TRUE(Start());
    EXPECT_EQ(theApp.m_pDocument->m_events.GetSize(), 1);
    EXPECT_FALSE(fs::exists(killed[0]));
    // symlink_status looks at the entry itself. exists on the plain path would follow a link and
    // judge its target.
    for (const fs::path& p : leftovers) EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << p;
    for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(p))) << p;
    EXPECT_EQ(ReadBytes(m_home.Root() / "other" / "Tarsion.dat.tmpabcdef"), "not ours");
    EXPECT_EQ(ReadBytes(m_home.Data() / "Tarsion.dat"), meet);
    EXPECT_EQ(ReadBytes(m_home.Config()), config);
    EXPECT_TRUE(fs::exists(m_home.Program() / "de.lng"));
    // Six are the five listed leftovers and the one from the killed child.
    EXPECT_NE(ReadBytes(m_home.Log()).find(" Removed 6 temporary files of interrupted saves\r\n"), std::string::npos);
}

// A language choice that came with the configuration names a file outside
// the program folder: only files the scan found there are read.
TEST_F(AppStartup, ALanguageChoiceFromTheConfigurationReadsNoFileOutsideTheProgramFolder) {
    const fs::path outside = m_home.Root() / "outside.lng";
    const std::string texts = "Outside,de_DE\nRegistry Version: 1.00\nStrings\\MenuBar\\About\\Title:String=Taken\n";
    WriteBytes(outside, texts);
    WriteBytes(m_home.Program() / "notes.txt", texts);
    fs::create_directories(m_home.Program() / "sub");
    // The names try parent folders with both kinds of slash, an absolute path, a file in the
    // program folder that is no language file, one that does not exist, and folders.
    const std::string names[] = {outside.string(),       "../outside.lng",      "sub/../../outside.lng",
                                 "sub\\..\\..\\outside.lng", "notes.txt",           "missing.lng",
                                 ".",                    "",                    "sub"};
    for (const std::string& name : names) {
        // Adds the name to each failure message, as all passes share the same checks.
        SCOPED_TRACE(name);
        fs::create_directories(m_home.Data());
        // Written anew on each pass, because the exit of the pass before replaced the file.
        WriteBytes(m_home.Config(), "Registry Version: 1.00\n\\Language\\Choice:String=de_DE\n"
                                    "\\Language\\Choices\\1:String=" + name + ",Outside,de_DE\n"
                                    "\\Language\\Choices\\Extra:String=" + name + ",Outside,de_DE\n");
        // theApp keeps its language state from run to run and Start does not clear it, so a file
        // chosen earlier could hide the result.
        theApp.m_language = KLanguageState();
        ASSERT_TRUE(Start());
        theApp.m_bWriteLanguageFile = true;  // and nothing is written there at exit
        EXPECT_EQ(ToUtf8(theApp.m_pMainWnd->GetMenuPopupText(4)), "Help");
        // No scanned file offers de_DE, so the choice matches nothing and the index is -1.
        EXPECT_EQ(theApp.GetLanguageChoiceIndex(), -1);
        EXPECT_TRUE(theApp.m_language.m_strFile.empty());
        theApp.ExitInstance();
        EXPECT_EQ(ReadBytes(outside), texts);
        EXPECT_EQ(ReadBytes(m_home.Program() / "notes.txt"), texts);
    }
    // A file of the program folder is still chosen, and the configuration's
    // entries are gone from the list.
    WriteBytes(m_home.Program() / "de.lng", "Deutsch,de_DE\nRegistry Version: 1.00\nStrings\\MenuBar\\About\\Title:String=Hilfe\n");
    WriteBytes(m_home.Config(), "Registry Version: 1.00\n\\Language\\Choice:String=de_DE\n"
                                "\\Language\\Choices\\Extra:String=" + outside.string() + ",Outside,de_DE\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(ToUtf8(theApp.m_pMainWnd->GetMenuPopupText(4)), "Hilfe");
    // The list is built from the scan alone: de.lng is its one entry, and Extra has gone.
    EXPECT_EQ(theRegistry->GetGroup(u"\\Language\\Choices\\")->GetChildCount(), 1);
}

// Another user made the runtime folder of the single-instance check first:
// the check moves to the private cache folder, says so in the log, and a
// second copy still hands over.
TEST_F(AppStartup, ARuntimeFolderThatIsNotPrivateMovesTheSingleInstanceCheckAndIsLogged) {
    const char* cacheSetting = std::getenv("XDG_CACHE_HOME");
    // The value is copied because the pointer from getenv may no longer be valid once the
    // environment changes.
    const std::string savedCache = cacheSetting ? cacheSetting : "";
    ::unsetenv("XDG_CACHE_HOME");  // the cache folder of the home
    const fs::path refused = m_home.Root() / "run" / ("tarsion-" + std::to_string(getuid()));
    fs::create_directories(refused);
    // create_directories is subject to the umask, so the open mode is set explicitly.
    chmod(refused.c_str(), 0777);
    ASSERT_TRUE(Start());
    const fs::path cache = m_home.Root() / "home" / ".cache" / ("tarsion-" + std::to_string(getuid()));
    EXPECT_EQ(theApp.m_instanceChecker->Folder(), cache.string());
    const std::string log = ReadBytes(m_home.Log());
    EXPECT_NE(log.find(" The folder " + refused.string() + " is not private: the single-instance check uses " +
                       cache.string() + "\r\n"),
              std::string::npos)
        << log;
    // A later copy has to refuse the same folder and arrive at the same cache folder; otherwise
    // the two would not find each other.
    CInstanceChecker later(CTarsionApp::GetInstanceName());
    EXPECT_TRUE(later.PreviousInstanceRunning());
    // Nothing may be left in the refused folder, not even by the attempt to use it.
    EXPECT_TRUE(fs::is_empty(refused));
    // If the variable was not set before, leaving it unset is already the state to return to.
    if (cacheSetting) ::setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
}

}  // namespace
