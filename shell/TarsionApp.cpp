#include "shell/TarsionApp.h"

#include <cstdlib>
#include <system_error>

#include "foundation/Folders.h"
#include "foundation/Format.h"
#include "foundation/Messages.h"
#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "links/DocumentDevices.h"
#include "links/LinkSettings.h"
#include "links/Plugins.h"
#include "links/ScoreboardFeeds.h"
#include "links/Scoreboards.h"
#include "model/AppServices.h"
#include "model/Athlete.h"
#include "model/EventSettings.h"
#include "model/Mark.h"
#include "model/TarsionDoc.h"
#include "platform/Backend.h"
#include "platform/Instance.h"
#include "resources/ShellIds.h"
#include "shell/AboutDlg.h"
#include "resources/Defaults.h"
#include "shell/ChooseFontPage.h"
#include "shell/CommandLine.h"
#include "shell/Log.h"
#include "shell/MainFrame.h"
#include "shell/MessageBoxDlg.h"
#include "shell/PreferencesSheet.h"
#include "shell/UserProfile.h"

namespace fs = std::filesystem;

CTarsionApp theApp;

KFont theSmallFont;
KFont theMediumFont;
KFont theLargeFont;
KFont theExtraLargeFont;

namespace {

const char16_t* const ProductName = u"Tarsion";
const char16_t* const ConfigFileName = u"Tarsion.cfg";
// The name the single-instance lock and socket are derived from.
const char16_t* const InstanceName = u"{7C3E51A0-2B9D-4F86-A1E4-5D0C9B8E7F21}";
constexpr int HandOverTimeoutMs = 30000;
// The longest face name a font takes.
constexpr size_t MaxFaceLength = 31;

// The program's message box, from start-up to exit.
CMessageBoxSink g_messageBox;
KMessageSink* g_pPreviousSink = nullptr;
PluginLogFunc g_pPreviousPluginLog = nullptr;

// The application's services for the layers below it, from start-up to exit.
class KTheAppServices : public KAppServices {
public:
    void WriteLog(const CString& text) override { theApp.WriteLog(text); }
    void LogVerticalAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                            const CString& lastName, const CString& heightText, long attempt,
                            const CString& result) override {
        theApp.LogVerticalAttempt(event, round, flight, label, firstName, lastName, heightText, attempt, result);
    }
    void LogMarkAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                        const CString& lastName, const CString& markText, long attempt, bool byLaser) override {
        theApp.LogMarkAttempt(event, round, flight, label, firstName, lastName, markText, attempt, byLaser);
    }
    void LogWindAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                        const CString& lastName, const CString& windText, long attempt, bool byGauge) override {
        theApp.LogWindAttempt(event, round, flight, label, firstName, lastName, windText, attempt, byGauge);
    }
    bool SaveConfiguration() override { return theApp.SaveConfiguration(); }
    void UpdateAllViews() override {
        if (theApp.m_pMainWnd) theApp.m_pMainWnd->UpdateViews();
    }
};
KTheAppServices g_appServices;

KFont MakeFont(const char16_t* sizeKey, int fallbackSize) {
    KFont font;
    CString face = StoreText(u"\\General\\FontName", u"Segoe UI");
    if (face.size() > MaxFaceLength) face.resize(MaxFaceLength);
    font.face = face;
    font.pointSize = StoreInt(sizeKey, fallbackSize);
    if (font.pointSize <= 0) font.pointSize = fallbackSize;
    font.weight = FW_NORMAL;
    return font;
}

// The files the program writes whole through a temporary file: the meet,
// its backups and the copy kept of a damaged one, the settings, the window
// placement and the language files.
bool IsReplacedFileName(std::string_view name) {
    const auto starts = [name](std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; };
    const auto ends = [name](std::string_view suffix) {
        return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
    };
    if (name == ToUtf8(DataFileName) || name == ToUtf8(ConfigFileName) ||
        name == UserProfile::FilePath().filename().string())
        return true;
    if (starts("Tarsion_") && ends(".dat") && name.size() > 12) {
        const std::string_view number = name.substr(8, name.size() - 12);
        return number.find_first_not_of("0123456789") == std::string_view::npos;
    }
    if (starts("Tarsion-damaged-") && ends(".dat")) return true;
    return name.size() > 4 && EqualsNoCase(FromUtf8(name.substr(name.size() - 4)), u".lng");
}

}  // namespace

CTarsionApp::CTarsionApp() = default;

CTarsionApp::~CTarsionApp() = default;

// ---------------------------------------------------------------- versions and folders

const CString& CTarsionApp::GetVersion() {
    static const CString version = u"1.96";
    return version;
}

const CString& CTarsionApp::GetVersionSuffix() {
    static const CString suffix;
    return suffix;
}

const CString& CTarsionApp::GetReleaseDate() {
    static const CString date = BuildReleaseDate();
    return date;
}

const CString& CTarsionApp::GetCompanyName() {
    static const CString company = u"Oxil";
    return company;
}

const CString& CTarsionApp::GetInstanceName() {
    static const CString name = InstanceName;
    return name;
}

CString CTarsionApp::GetTitle() { return Format(u"%s  v%s%s", ProductName, GetVersion(), GetVersionSuffix()); }

void CTarsionApp::UpdateProgramFolder() { m_strProgramFolder = FromUtf8(Folders::ProgramFolder().string()); }

void CTarsionApp::GetProgramFolder(CString& out) {
    UpdateProgramFolder();
    out = m_strProgramFolder;
}

void CTarsionApp::GetDocumentsFolder(CString& out) const { out = FromUtf8(Folders::DocumentsFolder().string()); }

void CTarsionApp::GetDataFolder(CString& out) const { out = FromUtf8(Folders::DataFolder().string()); }

fs::path CTarsionApp::ProgramFolder() {
    UpdateProgramFolder();
    return fs::path(ToUtf8(m_strProgramFolder));
}

fs::path CTarsionApp::DataFolder() const { return Folders::DataFolder(); }

// ---------------------------------------------------------------- log

void CTarsionApp::OpenLog() { OpenLogFile(m_log, Folders::PrepareDataFolder()); }

void CTarsionApp::WriteLog(const CString& text) {
    const CString time = m_logTime ? m_logTime() : LogTimeNow();
    AppendLogLine(m_log, Folders::PrepareDataFolder(), text, time);
}

void CTarsionApp::LogVerticalAttempt(long event, long round, long flight, const CString& label,
                                     const CString& firstName, const CString& lastName, const CString& heightText,
                                     long attempt, const CString& result) {
    WriteLog(FormatVerticalAttemptText(event, round, flight, label, firstName, lastName, heightText, attempt, result));
}

void CTarsionApp::LogMarkAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                                 const CString& lastName, const CString& markText, long attempt, bool byLaser) {
    WriteLog(FormatMarkAttemptText(event, round, flight, label, firstName, lastName, attempt, markText, byLaser));
}

void CTarsionApp::LogWindAttempt(long event, long round, long flight, const CString& label, const CString& firstName,
                                 const CString& lastName, const CString& windText, long attempt, bool byGauge) {
    WriteLog(FormatWindAttemptText(event, round, flight, label, firstName, lastName, attempt, windText, byGauge));
}

void CTarsionApp::LogVerticalAttempt(int event, int round, int flight, CString label, CAthlete athlete, CMark mark,
                                     int attempt, CString result, unsigned eventTypeCode, int measureSystem,
                                     bool wholeInches) {
    CString height;
    mark.ToText(height, eventTypeCode, measureSystem, 0, wholeInches, 1, false);
    LogVerticalAttempt(event, round, flight, label, athlete.m_strFirstName, athlete.m_strLastName, height, attempt,
                       result);
}

void CTarsionApp::LogMarkAttempt(int event, int round, int flight, CString label, CAthlete athlete, CMark mark,
                                 int attempt, unsigned eventTypeCode, int measureSystem, bool wholeInches,
                                 bool byLaser) {
    CString text;
    mark.ToText(text, eventTypeCode, measureSystem, 0, wholeInches, 1, false);
    LogMarkAttempt(event, round, flight, label, athlete.m_strFirstName, athlete.m_strLastName, text, attempt,
                   byLaser);
}

void CTarsionApp::LogWindAttempt(int event, int round, int flight, CString label, CAthlete athlete, CMark mark,
                                 int attempt, bool byGauge) {
    CString wind;
    mark.WindToText(wind, false, false, false, false);
    LogWindAttempt(event, round, flight, label, athlete.m_strFirstName, athlete.m_strLastName, wind, attempt,
                   byGauge);
}

// ---------------------------------------------------------------- language

int CTarsionApp::ScanLanguageFiles() { return ::ScanLanguageFiles(theRegistry, ProgramFolder()); }

bool CTarsionApp::LoadLanguageFile() {
    const bool loaded = ::LoadLanguageFile(theRegistry, ProgramFolder(), m_language);
    if (loaded) m_nLanguageEncoding = m_language.m_nEncoding;
    return loaded;
}

bool CTarsionApp::SaveLanguageFile() { return ::SaveLanguageFile(theRegistry, ProgramFolder(), m_language); }

int CTarsionApp::GetLanguageChoiceIndex() { return ::GetLanguageChoiceIndex(theRegistry); }

void CTarsionApp::SetLanguageChoice(int index) { ::SetLanguageChoice(theRegistry, index); }

// ---------------------------------------------------------------- configuration

int CTarsionApp::LoadConfiguration() {
    // The data folder's file, or when it has none the one a save put in a
    // fall-back folder because the data folder could not be made.
    const fs::path path = Folders::FindDataFile(ToUtf8(ConfigFileName));
    if (theRegistry && !path.empty()) {
        CFileEx file;
        file.SetPath(path);
        if (file.Open(CFileEx::modeRead | CFileEx::typeBinary)) {
            try {
                if (file.GetLength() != 0) {
                    theRegistry->Load(file);
                    m_bConfigLoaded = true;
                    m_nConfigEncoding = file.GetReadEncoding();
                }
            } catch (const KX&) {
                // the lines read so far stay; the run counts as a first run
            }
            file.Abort();
        }
    }
    // From now on the program's own message box is used.
    m_bInitialized = true;
    g_messageBox.SetInitialized(true);
    return 1;
}

bool CTarsionApp::SaveConfiguration() {
    if (!theRegistry) return false;
    const fs::path folder = Folders::PrepareDataFolder();
    if (folder.empty()) return false;
    const fs::path path = folder / ToUtf8(ConfigFileName);
    if (!MayReplace(path)) return false;
    CFileEx file;
    file.SetPath(path);
    try {
        if (!file.Open(CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeReplace | CFileEx::typeBinary))
            return false;
        // A file read in 8 bits is written in 8 bits again unless a setting
        // needs more (the store's save then switches to UTF-16).
        const int encoding = m_nConfigEncoding == EncodingDetect ? EncodingUtf16 : m_nConfigEncoding;
        file.SetWriteEncoding(encoding);
        if (encoding == EncodingUtf16) file.WriteByteOrderMark();
        // The texts belong to the language, not to the settings.
        if (KRGroup* strings = theRegistry->GetGroup(u"\\Strings\\")) strings->SetNodeFlags(NodePersist, false);
        theRegistry->Save(file);
        file.Close();
        return true;
    } catch (...) {
        file.Abort();
        return false;
    }
}

void CTarsionApp::ShowConfigSaveFailure() {
    const CString key = u"\\Strings\\Alerts\\ErrWriteReg";
    CString text = StoreText(key.c_str(), u"");
    if (text.empty()) text = StoreText(u"\\Strings\\Alerts\\ErrWriteRegistry", u"Error writing registry file.");
    AppMessageBox(text, MB_OK, key);
}

// ---------------------------------------------------------------- start-up

bool CTarsionApp::AnotherInstanceHandedOver(const std::vector<CString>& args) {
    if (!m_instanceChecker || !m_instanceChecker->PreviousInstanceRunning()) return false;
    m_instanceChecker->ActivatePreviousInstance(JoinArguments(args), HandOverTimeoutMs);
    m_bHandedOver = true;
    return true;
}

void CTarsionApp::CreateFonts() {
    theDialogFont = MakeFont(u"\\General\\FontSize", 12);
    theDialogLogFont = KLogFont{};
    theDialogLogFont.face = theDialogFont.face;
    const int dpi = GetScreenDpi() > 0 ? GetScreenDpi() : 96;
    theDialogLogFont.height = -MulDivRound(theDialogFont.pointSize, dpi, 72);
    theSmallFont = MakeFont(u"\\General\\SmallFontSize", 24);
    theMediumFont = MakeFont(u"\\General\\MediumFontSize", 32);
    theLargeFont = MakeFont(u"\\General\\LargeFontSize", 64);
    theExtraLargeFont = MakeFont(u"\\General\\ExtraLargeFontSize", 164);
}

bool CTarsionApp::InitInstance(const std::vector<CString>& args) {
    m_bFirstPlacement = true;
    if (const char* wait = std::getenv("TARSION_SPLASH_MS"); wait && *wait) {
        CStringEx text = FromUtf8(wait);
        long ms = 0;
        if (text.ToLong(&ms) && ms >= 0 && ms <= 60000) m_nSplashWaitMs = int(ms);
    }

    // One copy at a time: a later start brings the running one to the front.
    m_instanceChecker = std::make_unique<CInstanceChecker>(InstanceName);
    if (AnotherInstanceHandedOver(args)) return false;
    g_messageBox.SetInitialized(false);
    g_pPreviousSink = SetMessageSink(&g_messageBox);
    SetAppServices(&g_appServices);
    // What went wrong with a plug-in goes to the program's log.
    g_pPreviousPluginLog = SetPluginLog([](const CString& line) { theApp.WriteLog(line); });

    // The splash with the version and the release date.
    if (m_startWindows && !m_startWindows()) return false;
    UpdateProgramFolder();
    KSplashContent splash;
    const fs::path bitmap = ProgramFolder() / "Tarsion.bmp";
    std::error_code ec;
    if (fs::is_regular_file(bitmap, ec))
        splash.bitmapPath = bitmap.string();
    else
        splash.bitmapId = IDB_SPLASH;  // the built-in picture
    splash.textRect = KRect{10, 232, 285, 261};
    splash.lines[0] = Format(u"Version: %s%s", GetVersion(), GetVersionSuffix());
    splash.lines[1] = Format(u"Released: %s", GetReleaseDate());
    splash.lines[2] = Format(u"%s", u"Field event management for athletics meets");
    // Only the program closes the splash.
    splash.closeAllowed = [this] { return m_bSplashClosing; };
    m_bSplashClosing = false;
    m_pSplash = Backend().CreateSplash(splash);
    if (!m_pSplash) {
        AppMessageBox(u"Failed to create splash screen", MB_OK | MB_ICONERROR);
        return false;
    }
    if (AnotherInstanceHandedOver(args)) return false;
    // The wait also lets the splash be drawn once, even when it is 0.
    Backend().PumpEvents(m_nSplashWaitMs);

    // The store: the defaults, then the configuration file over them.
    KRegistry::RegisterTypes();
    delete theRegistry;
    theRegistry = new KRegistry(nullptr);
    theRegistry->AddDefaults(GetDefaultTable());
    SetTextLookup([](const CString& key) { return StoreText(key); });
    LoadConfiguration();
    WriteLog(StoreText(u"\\Strings\\Info\\TarsionOpen", u"Tarsion Started"));

    // The language.
    ScanLanguageFiles();
    if (!m_bConfigLoaded) {
        if (KRString* choice = theRegistry->GetString(u"\\Language\\Choice")) choice->Set(u"en_US");
    }
    LoadLanguageFile();
    if (!m_bConfigLoaded) theRegistry->AddDefaults(GetFirstRunTable());

    // The fonts need only the settings: made before any window that uses them.
    CreateFonts();

    // The plug-ins.
    const fs::path programFolder = ProgramFolder();
    LoadScoreboardPlugin(programFolder);
    LoadRanjorPlugin(programFolder, theRegistry);
    LoadWindPlugin(programFolder, theRegistry);
    // The document's laser and wind services (the test readings).
    InstallDeviceServices();

    // The command line, the meet and the main window.
    CTarsionCommandLineInfo commandLine;
    commandLine.ParseArguments(args);
    m_bAutorun = commandLine.m_bAutorun;
    // The meet: always "Tarsion.dat" of the data folder, whatever the
    // command line names.
    m_pDocument = new CTarsionDoc;
    if (!m_pDocument->OnNewDocument()) return false;
    m_pMainWnd = new CMainFrame;
    if (!m_pMainWnd->LoadFrame()) return false;

    BuildComPortList();
    CJumpBoardInfo::Init();
    thePreferencesTab = 2;  // the General page
    InstallPreferencesSheet();
    // The scoreboard scripts of the program folder, then the manager when
    // the scoreboard plug-in is loaded with its create export, and the
    // document's scoreboard feeds.
    ScanScripts(FromUtf8(programFolder.string()));
    CreateScoreboardManager(m_pDocument);
    InstallScoreboardFeeds();

    // The splash goes before the main window shows; its window may still get
    // events until the toolkit takes it down, which the window layer ignores.
    if (m_pSplash) {
        m_bSplashClosing = true;
        m_pSplash->Close();
        m_pSplash.reset();
    }

    if (AnotherInstanceHandedOver(args)) return false;

    m_pMainWnd->SetWindowText(GetTitle());
    m_pMainWnd->ShowFrame();
    m_pMainWnd->m_onServiceTimer = [this] {
        if (m_instanceChecker) m_instanceChecker->ServiceRequests();
    };
    // A later start asks through the main window's timer: the window comes
    // to the front, restored when it was minimised.
    m_instanceChecker->SetActivateHandler([this](const CString&) {
        // The command line of the later start is not used.
        if (m_pMainWnd && m_pMainWnd->IsWindowCreated()) m_pMainWnd->BringWindowToTop();
    });
    AfterInstanceLock(m_instanceChecker->TrackFirstInstanceRunning());
    return true;
}

void CTarsionApp::AfterInstanceLock(bool locked) {
    const std::string& refused = m_instanceChecker->RefusedFolder();
    if (!refused.empty()) {
        const std::string& folder = m_instanceChecker->Folder();
        if (folder.empty())
            WriteLog(Format(u"The folders for the single-instance check cannot be used (%s is not private): "
                            u"another copy of Tarsion may run at the same time",
                            FromUtf8(refused)));
        else
            WriteLog(Format(u"The folder %s is not private: the single-instance check uses %s", FromUtf8(refused),
                            FromUtf8(folder)));
    }
    // Only the one running copy may take away files that are being written.
    if (!locked) return;
    std::vector<fs::path> folders;
    for (const fs::path& folder : Folders::DataFolderChoices()) {
        folders.push_back(folder);
        folders.push_back(folder / ToUtf8(BackupFolderName));
    }
    if (const fs::path profile = UserProfile::FilePath(); !profile.empty()) folders.push_back(profile.parent_path());
    int removed = 0;
    for (const fs::path& folder : folders) removed += CFileEx::RemoveReplaceLeftovers(folder, IsReplacedFileName);
    if (removed > 0) WriteLog(Format(u"Removed %d temporary files of interrupted saves", removed));
}

int CTarsionApp::Run() {
    // The loop ends when the main window is gone (its close box or Exit).
    if (!m_pMainWnd) return 0;
    return m_runMainLoop ? m_runMainLoop(*m_pMainWnd) : 0;
}

void CTarsionApp::OnAppAbout() {
    CAboutDlg about(m_pMainWnd);
    about.m_info.version = GetVersion();
    about.m_info.versionSuffix = GetVersionSuffix();
    about.m_info.releaseDate = GetReleaseDate();
    about.m_info.scoreboardLoaded = GetScoreboardVersion(about.m_info.scoreboardVersion);
    // Each plug-in object names its own version (the guarded objects leave
    // it empty when the call fails; the line still shows it is loaded).
    if (theRanjorPlugin) {
        about.m_info.ranjorLoaded = true;
        theRanjorPlugin->GetVersion(about.m_info.ranjorVersion);
    }
    if (theWindPlugin) {
        about.m_info.windLoaded = true;
        theWindPlugin->GetVersion(about.m_info.windVersion);
    }
    about.DoModal();
}

// ---------------------------------------------------------------- exit

int CTarsionApp::ExitInstance() {
    if (m_pDocument) {
        // The meet is written as its document closes; a copy that found
        // another running leaves that copy's file alone.
        if (!m_bHandedOver) m_pDocument->OnCloseDocument();
        delete m_pDocument;
        m_pDocument = nullptr;
    }
    if (m_bInitialized) {
        // A copy that found another running leaves that copy's files alone.
        if (!m_bHandedOver) {
            if (!SaveConfiguration()) ShowConfigSaveFailure();
            if (m_bWriteLanguageFile) SaveLanguageFile();
        }
        WriteLog(StoreText(u"\\Strings\\Info\\TarsionClose", u"Tarsion Exited"));
    }
    m_bSplashClosing = true;
    if (m_pSplash) m_pSplash->Close();
    m_pSplash.reset();
    if (m_pMainWnd) {
        m_pMainWnd->m_onClosed = nullptr;
        delete m_pMainWnd;
        m_pMainWnd = nullptr;
    }
    // The scoreboard manager goes first: its worker ends and its boards are
    // released while the store and the plug-in still exist.
    RemoveScoreboardFeeds();
    DeleteScoreboardManager();
    CJumpBoardInfo::Exit();
    ClearComPortList();
    // The laser and wind objects were made with the store: they are handed
    // back while it still exists.
    RemoveDeviceServices();
    ReleasePlugins();
    SetTextLookup(nullptr);
    delete theRegistry;
    theRegistry = nullptr;
    KRegistry::UnregisterTypes();
    m_instanceChecker.reset();
    if (GetMessageSink() == &g_messageBox) SetMessageSink(g_pPreviousSink);
    g_pPreviousSink = nullptr;
    if (&AppServices() == &g_appServices) SetAppServices(nullptr);
    SetPluginLog(g_pPreviousPluginLog);
    g_pPreviousPluginLog = nullptr;
    UninstallPreferencesSheet();
    m_bInitialized = false;
    return 0;
}
