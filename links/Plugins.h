// Loading of the three plug-in libraries (scoreboards, laser, wind gauge)
// and the guarded calls into them.
//
// Each library is loaded once at start-up by its absolute path in the
// program folder, never through a search path. A library that is missing or
// lacks an export is off: its handle stays null, and for the laser and the
// wind gauge theRanjorPlugin and theWindPlugin stay null, which every user
// tests. Every call into a plug-in catches what the plug-in throws: the
// objects in theRanjorPlugin and theWindPlugin pass each call on inside a
// guard (a call that threw returns PluginCallFailed and leaves its outputs
// zero or empty), and the scoreboard manager calls its boards through
// CallPlugin.
#pragma once

#include <cxxabi.h>

#include <exception>
#include <filesystem>
#include <utility>

#include "foundation/StringEx.h"
#include "links/RanjorPlugin.h"
#include "links/ScoreboardPlugin.h"
#include "links/WindPlugin.h"

// File names of the libraries in the program folder.
inline constexpr const char* ScoreboardLibraryFile = "libTSScoreboard.so";
inline constexpr const char* RanjorLibraryFile = "libTSRanjor.so";
inline constexpr const char* WindLibraryFile = "libTSWind.so";

// The code a guarded operation returns when the plug-in threw.
constexpr int PluginCallFailed = -1;

// The oldest scoreboard library the program works with.
constexpr double ScoreboardMinimumVersion = 1.54;

struct CPluginLibrary {
    void* m_hLibrary = nullptr;  // null: the plug-in is off
    bool IsLoaded() const { return m_hLibrary != nullptr; }
};

struct CScoreboardLibrary : CPluginLibrary {
    CreateScoreboardFunc m_pCreate = nullptr;
    DeleteScoreboardFunc m_pDelete = nullptr;
    VersionScoreboardFunc m_pVersion = nullptr;
};

struct CRanjorLibrary : CPluginLibrary {
    CreateRanjorFunc m_pCreate = nullptr;
    DeleteRanjorFunc m_pDelete = nullptr;
};

struct CWindLibrary : CPluginLibrary {
    CreateWindFunc m_pCreate = nullptr;
    DeleteWindFunc m_pDelete = nullptr;
};

extern CScoreboardLibrary theScoreboardLibrary;
extern CRanjorLibrary theRanjorLibrary;
extern CWindLibrary theWindLibrary;

// The laser and wind objects, null while their plug-in is off.
extern CRanjorPlugin* theRanjorPlugin;
extern CWindPlugin* theWindPlugin;

// Start-up, in this order, after the configuration store and the language
// texts are ready. programFolder must be absolute. True when the plug-in is
// on afterwards.
bool LoadScoreboardPlugin(const std::filesystem::path& programFolder);
bool LoadRanjorPlugin(const std::filesystem::path& programFolder, KRGroup* root);
bool LoadWindPlugin(const std::filesystem::path& programFolder, KRGroup* root);
// The same from Folders::ProgramFolder() with theRegistry as the root.
bool LoadScoreboardPlugin();
bool LoadRanjorPlugin();
bool LoadWindPlugin();

// Exit, after the scoreboard manager is deleted and before the configuration
// store is: DeleteScoreboard (null), DeleteRanjor, DeleteWind for the
// plug-ins that are on. The libraries stay mapped; the plug-ins are off
// afterwards.
void ReleasePlugins();

// A new board through CreateScoreboard; null when the plug-in is off, the
// export returned null or threw.
CScoreboardPlugin* CallCreateScoreboard(KRegistry* root, CString* scriptFolder, CScoreboards* manager);
// The scoreboard library's version text (for the about box); false when the
// plug-in is off or the call failed.
bool GetScoreboardVersion(CString& version);

// Where the loader and the guards report what went wrong (a library that did
// not load, an export that threw). Without a function the lines go to the
// standard error stream.
using PluginLogFunc = void (*)(const CString& line);
PluginLogFunc SetPluginLog(PluginLogFunc log);  // returns the previous one

// Reports that the call what into a plug-in threw error (the exception's
// code or text goes into the line).
void ReportPluginException(const char16_t* what, std::exception_ptr error);

// Runs f() and returns true; when it throws, reports the failure and returns
// false. Thread cancellation passes through.
template <typename F>
bool CallPlugin(const char16_t* what, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
        ReportPluginException(what, std::current_exception());
    }
    return false;
}
