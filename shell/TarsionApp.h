// The application object: start-up and exit of the program, its folders,
// the configuration file "Tarsion.cfg", the language file, the log, the
// fonts and the command line. One object, theApp.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/FileEx.h"
#include "foundation/StringEx.h"
#include "platform/Types.h"
#include "shell/Language.h"

class CAthlete;
class CDialog;
class CInstanceChecker;
class CMark;
class CTarsionDoc;
class CMainFrame;
class KSplashPeer;

// The four further fonts of the program (made at start-up, read by nobody yet).
extern KFont theSmallFont;
extern KFont theMediumFont;
extern KFont theLargeFont;
extern KFont theExtraLargeFont;

class CTarsionApp {
public:
    CTarsionApp();
    virtual ~CTarsionApp();
    CTarsionApp(const CTarsionApp&) = delete;
    CTarsionApp& operator=(const CTarsionApp&) = delete;

    // Start-up; false when the program is to end (another copy runs, or a
    // window could not be made). ExitInstance runs in either case.
    virtual bool InitInstance(const std::vector<CString>& args);
    // Runs the main window until it is closed.
    virtual int Run();
    // Exit: saves the settings, writes the last log line, takes everything
    // down; returns the program's exit code.
    virtual int ExitInstance();

    void OnAppAbout();

    // "Tarsion.cfg" in the data folder (or, when the data folder holds none,
    // in the program folder, where a save goes when the data folder cannot
    // be made). Always 1.
    int LoadConfiguration();
    // Writes every setting but the texts, through a temporary file; false
    // (and the old file kept) when it cannot be written.
    bool SaveConfiguration();

    void UpdateProgramFolder();
    void GetProgramFolder(CString& out);
    void GetDocumentsFolder(CString& out) const;
    void GetDataFolder(CString& out) const;
    std::filesystem::path ProgramFolder();
    std::filesystem::path DataFolder() const;

    // The log (one line, opened and closed each time; a line that cannot be
    // written is dropped).
    void OpenLog();
    void WriteLog(const CString& text);
    // The attempt lines, given the texts of the athlete's names and of the
    // mark, height or wind as the screens show them.
    void LogVerticalAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                            const CString& lastName, const CString& heightText, long attempt,
                            const CString& result);
    void LogMarkAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                        const CString& lastName, const CString& markText, long attempt, bool byLaser);
    void LogWindAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                        const CString& lastName, const CString& windText, long attempt, bool byGauge);

    // The attempt lines from the records: the mark or height in the text
    // the screens show (style 0, precision 1), the wind with its plain form.
    void LogVerticalAttempt(int event, int round, int flight, CString label, CAthlete athlete, CMark mark,
                            int attempt, CString result, unsigned eventTypeCode, int measureSystem,
                            bool wholeInches);
    void LogMarkAttempt(int event, int round, int flight, CString label, CAthlete athlete, CMark mark, int attempt,
                        unsigned eventTypeCode, int measureSystem, bool wholeInches, bool byLaser);
    void LogWindAttempt(int event, int round, int flight, CString label, CAthlete athlete, CMark mark, int attempt,
                        bool byGauge);

    // Language files.
    int ScanLanguageFiles();
    bool LoadLanguageFile();
    bool SaveLanguageFile();
    int GetLanguageChoiceIndex();
    void SetLanguageChoice(int index);

    static const CString& GetVersion();
    static const CString& GetVersionSuffix();
    static const CString& GetReleaseDate();
    static const CString& GetCompanyName();
    // "Tarsion  v1.96" and the suffix.
    static CString GetTitle();
    // The name the single-instance check is made under.
    static const CString& GetInstanceName();

    // --- state ---
    CString m_strProgramFolder;
    CFileEx m_log;
    std::unique_ptr<CInstanceChecker> m_instanceChecker;
    bool m_bInitialized = false;
    bool m_bConfigLoaded = false;
    int m_nConfigEncoding = EncodingDetect;
    int m_nLanguageEncoding = EncodingDetect;
    int m_nUnusedEncoding = EncodingDetect;
    bool m_bWriteLanguageFile = false;
    bool m_bAutorun = false;
    // Start-up ended because another copy runs: exit then writes neither
    // the configuration nor the meet, which belong to that copy.
    bool m_bHandedOver = false;
    KLanguageState m_language;
    CMainFrame* m_pMainWnd = nullptr;
    // The meet, read from "Tarsion.dat" at start-up and written at exit.
    CTarsionDoc* m_pDocument = nullptr;
    // The saved window placement is applied once per run.
    bool m_bFirstPlacement = true;

    // --- how start-up is run ---
    // The splash's wait; $TARSION_SPLASH_MS overrides it (tests, benchmarks).
    int m_nSplashWaitMs = 3000;
    // Starts the window toolkit (the program sets it; tests leave it empty
    // and run on the headless backend). False ends start-up.
    std::function<bool()> m_startWindows;
    // The main loop over the main window (the program's sets it; without
    // one Run returns at once).
    std::function<int(CDialog& mainWindow)> m_runMainLoop;
    // Where the time stamp of log lines comes from (tests fix it).
    std::function<CString()> m_logTime;

    // The message that the configuration file could not be written.
    void ShowConfigSaveFailure();

private:
    bool AnotherInstanceHandedOver(const std::vector<CString>& args);
    // With the single-instance lock held: removes the temporary files that
    // saves of an earlier run left when it was stopped in the middle, and
    // logs where the single-instance check runs when its first folder was
    // refused.
    void AfterInstanceLock(bool locked);
    void CreateFonts();

    std::unique_ptr<KSplashPeer> m_pSplash;
    bool m_bSplashClosing = false;
};

extern CTarsionApp theApp;
