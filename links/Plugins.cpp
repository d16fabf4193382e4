/*
 * Loads the scoreboard, laser and wind plug-in libraries from the program folder, looks up their
 * exports and keeps the results in global records. Each load function first releases what was
 * loaded before, then opens the library, resolves its exports and fills the globals only once
 * those steps have succeeded. For the laser and the wind gauge it also creates the plug-in's
 * object and publishes it wrapped in a guard, whose methods run through CallPlugin and return
 * PluginCallFailed when that reports failure. Scoreboard objects are made on request by
 * CallCreateScoreboard and have no guard. On release the library's own delete function runs before
 * the record is cleared.
 */
#include "links/Plugins.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <system_error>

#include "foundation/Folders.h"
#include "foundation/Format.h"
#include "foundation/KError.h"
#include "foundation/Messages.h"
#include "foundation/Registry.h"

CScoreboardLibrary theScoreboardLibrary;
CRanjorLibrary theRanjorLibrary;
CWindLibrary theWindLibrary;
// Null until a load succeeds. What it points to is a CRanjorGuard, not the plug-in's own object,
// and ReleaseRanjor casts it back on that assumption, so nothing else may be stored here. The same
// holds for theWindPlugin and CWindGuard.
CRanjorPlugin* theRanjorPlugin = nullptr;
CWindPlugin* theWindPlugin = nullptr;

namespace {

// Atomic, so that the log function can be exchanged while another thread is reporting a failed
// call.
std::atomic<PluginLogFunc> g_log{nullptr};

void Log(const CString& line) {
    // The pointer is loaded once and then used. A second load for the call could already see null
    // after an exchange.
    if (PluginLogFunc log = g_log.load()) {
        log(line);
        return;
    }
    std::fprintf(stderr, "Tarsion: %s\n", ToUtf8(line).c_str());
}

// The laser object as the program sees it: every call goes to the plug-in's
// object inside a guard.
class CRanjorGuard final : public CRanjorPlugin {
public:
    // The guard does not own the object. ReleaseRanjor fetches it through Object() and hands it to
    // the library's delete function before it deletes the guard.
    explicit CRanjorGuard(CRanjorPlugin* object) : m_p(object) {}
    CRanjorPlugin* Object() const { return m_p; }

    int GetVersion(CString& version) override {
        int rc = 0;
        if (CallPlugin(u"Ranjor GetVersion", [&] { rc = m_p->GetVersion(version); })) return rc;
        // The plug-in may have written part of the text before it failed, so the output is emptied
        // rather than passed on.
        version.clear();
        return PluginCallFailed;
    }
    // Calls with no output to reset go through Code, which hands back the plug-in's own return
    // code or PluginCallFailed.
    int Open() override { return Code(u"Ranjor Open", [&] { return m_p->Open(); }); }
    int Close() override { return Code(u"Ranjor Close", [&] { return m_p->Close(); }); }
    int SetConnectionType(int type) override {
        return Code(u"Ranjor SetConnectionType", [&] { return m_p->SetConnectionType(type); });
    }
    int SetSerialParams(int port, int baud, int parity, int dataBits, int stopBits, int flow) override {
        return Code(u"Ranjor SetSerialParams",
                    [&] { return m_p->SetSerialParams(port, baud, parity, dataBits, stopBits, flow); });
    }
    int SetNetworkParams(const CString& address, int port) override {
        return Code(u"Ranjor SetNetworkParams", [&] { return m_p->SetNetworkParams(address, port); });
    }
    int SetLaserType(int laserType) override {
        return Code(u"Ranjor SetLaserType", [&] { return m_p->SetLaserType(laserType); });
    }
    int GetCapabilities(int laserType) override {
        int bits = 0;
        if (CallPlugin(u"Ranjor GetCapabilities", [&] { bits = m_p->GetCapabilities(laserType); })) return bits;
        return 0;  // no capabilities rather than every bit
    }
    int SendSetupCommands() override {
        return Code(u"Ranjor SendSetupCommands", [&] { return m_p->SendSetupCommands(); });
    }
    int SendRestoreCommands() override {
        return Code(u"Ranjor SendRestoreCommands", [&] { return m_p->SendRestoreCommands(); });
    }
    int SendReadyCommands() override {
        return Code(u"Ranjor SendReadyCommands", [&] { return m_p->SendReadyCommands(); });
    }
    int SendStopCommands() override {
        return Code(u"Ranjor SendStopCommands", [&] { return m_p->SendStopCommands(); });
    }
    int SendCommandText(const CString& text) override {
        return Code(u"Ranjor SendCommandText", [&] { return m_p->SendCommandText(text); });
    }
    int SendSecondStopCommands() override {
        return Code(u"Ranjor SendSecondStopCommands", [&] { return m_p->SendSecondStopCommands(); });
    }
    int StartAngleMeasurement() override {
        return Code(u"Ranjor StartAngleMeasurement", [&] { return m_p->StartAngleMeasurement(); });
    }
    int FinishAngleMeasurement() override {
        return Code(u"Ranjor FinishAngleMeasurement", [&] { return m_p->FinishAngleMeasurement(); });
    }
    int RequestMeasurement(int system, double& value, uint8_t& ready, uint8_t& flag, double& distance) override {
        int rc = 0;
        if (CallPlugin(u"Ranjor RequestMeasurement",
                       [&] { rc = m_p->RequestMeasurement(system, value, ready, flag, distance); }))
            return rc;
        // A failed call may have set some outputs and not others. Zeroing all four keeps a caller
        // that looks only at ready from taking a half-written measurement.
        value = distance = 0;
        ready = flag = 0;
        return PluginCallFailed;
    }
    int PollMeasurement(double& value, uint8_t& ready, uint8_t& flag, int& angle) override {
        int rc = 0;
        if (CallPlugin(u"Ranjor PollMeasurement", [&] { rc = m_p->PollMeasurement(value, ready, flag, angle); }))
            return rc;
        // The same rule as in RequestMeasurement: after a failure no output keeps a value from the
        // plug-in or from an earlier poll.
        value = 0;
        ready = flag = 0;
        angle = 0;
        return PluginCallFailed;
    }
    int Start() override { return Code(u"Ranjor Start", [&] { return m_p->Start(); }); }
    int PollReady(int system, double& value, uint8_t& ready, uint8_t& flag) override {
        int rc = 0;
        if (CallPlugin(u"Ranjor PollReady", [&] { rc = m_p->PollReady(system, value, ready, flag); })) return rc;
        // With ready at 0 a failed poll looks like "not ready yet". Only the return code tells the
        // two apart, so a waiting loop has to check it.
        value = 0;
        ready = flag = 0;
        return PluginCallFailed;
    }
    int GetLaserTypeCount(int& count) override {
        return Count(u"Ranjor GetLaserTypeCount", count, [&] { return m_p->GetLaserTypeCount(count); });
    }
    int GetLaserTypeName(int index, CString& name) override {
        return Text(u"Ranjor GetLaserTypeName", name, [&] { return m_p->GetLaserTypeName(index, name); });
    }
    int GetMeasureTypeCount(int& count) override {
        return Count(u"Ranjor GetMeasureTypeCount", count, [&] { return m_p->GetMeasureTypeCount(count); });
    }
    int GetMeasureTypeName(int index, CString& name) override {
        return Text(u"Ranjor GetMeasureTypeName", name, [&] { return m_p->GetMeasureTypeName(index, name); });
    }
    int GetResultText(CString& text) override {
        return Text(u"Ranjor GetResultText", text, [&] { return m_p->GetResultText(text); });
    }
    int ComputeAngle(int a, int b, int& angle, const CString& resultText) override {
        // Count serves here because the output is a single int, as with the counts, and is set to
        // 0 on failure.
        return Count(u"Ranjor ComputeAngle", angle, [&] { return m_p->ComputeAngle(a, b, angle, resultText); });
    }
    int ComputeThrowDistance(double control, double target, int angle, double& distance) override {
        int rc = 0;
        if (CallPlugin(u"Ranjor ComputeThrowDistance",
                       [&] { rc = m_p->ComputeThrowDistance(control, target, angle, distance); }))
            return rc;
        // Callers should recognise a failure by PluginCallFailed and not by the distance of 0.
        distance = 0;
        return PluginCallFailed;
    }
    int ComputeJumpDistance(double nearD, double farD, double targetD, int nearFar, int farTarget, int nearTarget,
                            double& distance) override {
        int rc = 0;
        if (CallPlugin(u"Ranjor ComputeJumpDistance", [&] {
                rc = m_p->ComputeJumpDistance(nearD, farD, targetD, nearFar, farTarget, nearTarget, distance);
            }))
            return rc;
        distance = 0;
        return PluginCallFailed;
    }
    int GetStatusText(CString& text) override {
        return Text(u"Ranjor GetStatusText", text, [&] { return m_p->GetStatusText(text); });
    }
    int GetComponents(CRanjorComponent& shot) override {
        return Code(u"Ranjor GetComponents", [&] { return m_p->GetComponents(shot); });
    }

private:
    // Runs f inside CallPlugin and carries its result out through rc, since CallPlugin itself only
    // reports whether the call went through. If f returns 3 the caller gets 3; if CallPlugin
    // returns false it gets PluginCallFailed. The text in what names the call for the log.
    template <typename F>
    static int Code(const char16_t* what, F&& f) {
        int rc = 0;
        return CallPlugin(what, [&] { rc = f(); }) ? rc : PluginCallFailed;
    }
    // As Code, for calls that fill one int. The output is reset only when the call itself fails;
    // an error code returned by the plug-in leaves it as the plug-in set it.
    template <typename F>
    static int Count(const char16_t* what, int& out, F&& f) {
        int rc = 0;
        if (CallPlugin(what, [&] { rc = f(); })) return rc;
        out = 0;
        return PluginCallFailed;
    }
    // As Count, with a string output that is emptied on failure.
    template <typename F>
    static int Text(const char16_t* what, CString& out, F&& f) {
        int rc = 0;
        if (CallPlugin(what, [&] { rc = f(); })) return rc;
        out.clear();
        return PluginCallFailed;
    }

    CRanjorPlugin* m_p;
};

// The wind object as the program sees it.
class CWindGuard final : public CWindPlugin {
public:
    // Does not own the object either; ReleaseWind passes it to DeleteWind.
    explicit CWindGuard(CWindPlugin* object) : m_p(object) {}
    CWindPlugin* Object() const { return m_p; }

    int GetVersion(CString& version) override {
        int rc = 0;
        if (CallPlugin(u"Wind GetVersion", [&] { rc = m_p->GetVersion(version); })) return rc;
        version.clear();
        return PluginCallFailed;
    }
    int Open() override { return Code(u"Wind Open", [&] { return m_p->Open(); }); }
    int CloseDevice() override { return Code(u"Wind CloseDevice", [&] { return m_p->CloseDevice(); }); }
    int SetConnectionType(int type) override {
        return Code(u"Wind SetConnectionType", [&] { return m_p->SetConnectionType(type); });
    }
    int SetSerialParams(int port, int baud, int parity, int dataBits, int stopBits, int flow) override {
        return Code(u"Wind SetSerialParams",
                    [&] { return m_p->SetSerialParams(port, baud, parity, dataBits, stopBits, flow); });
    }
    int SetNetworkParams(const CString& address, int port) override {
        return Code(u"Wind SetNetworkParams", [&] { return m_p->SetNetworkParams(address, port); });
    }
    int SetModuleType(int module) override {
        return Code(u"Wind SetModuleType", [&] { return m_p->SetModuleType(module); });
    }
    int GetModuleCount(int& count) override {
        // Written out in full because this class has only the Code helper, which resets no output.
        int rc = 0;
        if (CallPlugin(u"Wind GetModuleCount", [&] { rc = m_p->GetModuleCount(count); })) return rc;
        count = 0;
        return PluginCallFailed;
    }
    int GetModuleName(int index, CString& name) override {
        int rc = 0;
        if (CallPlugin(u"Wind GetModuleName", [&] { rc = m_p->GetModuleName(index, name); })) return rc;
        name.clear();
        return PluginCallFailed;
    }
    int PrepareReading() override { return Code(u"Wind PrepareReading", [&] { return m_p->PrepareReading(); }); }
    int SetInterval(int seconds) override {
        return Code(u"Wind SetInterval", [&] { return m_p->SetInterval(seconds); });
    }
    int StartCollecting() override {
        return Code(u"Wind StartCollecting", [&] { return m_p->StartCollecting(); });
    }
    int RequestReading() override { return Code(u"Wind RequestReading", [&] { return m_p->RequestReading(); }); }
    int PollCollecting(int flag, uint8_t& done) override {
        int rc = 0;
        if (CallPlugin(u"Wind PollCollecting", [&] { rc = m_p->PollCollecting(flag, done); })) return rc;
        // A failed poll reports "not done". A caller that waits for done must also look at the
        // return code, or it would wait on a plug-in that keeps failing.
        done = 0;
        return PluginCallFailed;
    }
    int PollReading(int& unused, uint8_t& ready, uint8_t& hasReading, double& reading) override {
        int rc = 0;
        if (CallPlugin(u"Wind PollReading", [&] { rc = m_p->PollReading(unused, ready, hasReading, reading); }))
            return rc;
        // hasReading goes to 0 together with reading, so that the 0 left there is not taken for a
        // measured wind of zero.
        unused = 0;
        ready = hasReading = 0;
        reading = 0;
        return PluginCallFailed;
    }
    int GetSecondValue(int& value) override {
        int rc = 0;
        if (CallPlugin(u"Wind GetSecondValue", [&] { rc = m_p->GetSecondValue(value); })) return rc;
        value = 0;
        return PluginCallFailed;
    }
    int SendWindText(const CString& text) override {
        return Code(u"Wind SendWindText", [&] { return m_p->SendWindText(text); });
    }

private:
    // Works as the helper of the same name in CRanjorGuard: the plug-in's code on success,
    // PluginCallFailed otherwise.
    template <typename F>
    static int Code(const char16_t* what, F&& f) {
        int rc = 0;
        return CallPlugin(what, [&] { rc = f(); }) ? rc : PluginCallFailed;
    }

    CWindPlugin* m_p;
};

// The library file in the program folder; empty (nothing is loaded) when
// the folder is not an absolute path, so nothing is ever taken from the
// current folder or a search path.
std::filesystem::path LibraryPath(const std::filesystem::path& folder, const char* file) {
    // A relative folder would be resolved against the current folder, whatever that happens to be.
    // The empty path returned instead makes OpenLibrary give up without a second log line.
    if (!folder.is_absolute()) {
        Log(Format(u"The plug-in library %s is not looked for: the program folder %s is not absolute", file,
                   folder.string()));
        return {};
    }
    // Normalising works on the text alone, without looking at the disk: "/opt/app/../lib" becomes
    // "/opt/lib".
    return folder.lexically_normal() / file;
}

bool FileExists(const std::filesystem::path& path) {
    // With the error_code form a folder that cannot be read counts as "not there" instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The library at path, or null. A file that is there but does not load is
// logged with the loader's reason.
void* OpenLibrary(const std::filesystem::path& path) {
    // A missing file is not logged, so a program folder without this plug-in is an ordinary case.
    // An empty path from LibraryPath ends here too, because it is not absolute.
    if (!path.is_absolute() || !FileExists(path)) return nullptr;
    // RTLD_NOW resolves the library's functions at once, so an unresolved one fails here and not
    // in the middle of a later call. RTLD_LOCAL keeps its symbols from being used to resolve those
    // of libraries loaded afterwards.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so it is called once and kept. It can also return
        // null, hence the "?" below.
        const char* reason = ::dlerror();
        Log(Format(u"The plug-in library %s could not be loaded: %s", path.string(), reason ? reason : "?"));
    }
    return handle;
}

void ShowMissingExport(const char16_t* kind, const char* name) {
    AppMessageBox(Format(u"Missing %s DLL Function: '%s'.  Possible incorrect DLL version", kind, name), MB_OK);
}

// Looks export name up; a missing one is reported.
template <typename Func>
bool LookUp(void* handle, const char16_t* kind, const char* name, Func& out) {
    ::dlerror();
    void* symbol = ::dlsym(handle, name);
    if (!symbol) {
        out = nullptr;
        ShowMissingExport(kind, name);
        return false;
    }
    // dlsym knows only the name, not the signature. Func has to match what the library really
    // exports, because neither compiler nor loader checks it.
    out = reinterpret_cast<Func>(symbol);
    return true;
}

// Reads the version through theScoreboardLibrary, so that record must be filled before this is
// called. The text is cut at the first "b", which makes "1.54b2" count as 1.54. The margin of 1e-9
// lets a version equal to the minimum pass in spite of rounding.
void CheckScoreboardVersion() {
    CString version;
    double number = 0;
    bool known = false;
    if (GetScoreboardVersion(version)) {
        CString field;
        if (CStringEx(version).GetField(field, 0, u'b')) {
            CStringEx text(field);
            known = text.ToDouble(&number);
        }
    }
    // A version that cannot be read cannot be trusted to be recent enough.
    if (!known || number < ScoreboardMinimumVersion - 1e-9)
        AppMessageBox(u"Scoreboard Plugin v1.54 or greater is necessary for the scoreboard plugin to operate properly",
                      MB_OK);
}

// The library's delete function gets null here, not an object as in ReleaseRanjor, because boards
// made by CallCreateScoreboard are not recorded in this code. The record must be reset last, as it
// holds the function being called.
void ReleaseScoreboard() {
    if (theScoreboardLibrary.IsLoaded() && theScoreboardLibrary.m_pDelete) {
        DeleteScoreboardFunc release = theScoreboardLibrary.m_pDelete;
        CallPlugin(u"DeleteScoreboard", [&] { release(nullptr); });
    }
    theScoreboardLibrary = CScoreboardLibrary();
}

void ReleaseRanjor() {
    if (auto* guard = static_cast<CRanjorGuard*>(theRanjorPlugin)) {
        // Cleared before the object is destroyed, so that code reached during DeleteRanjor finds
        // null and not an object that is going away.
        theRanjorPlugin = nullptr;
        if (theRanjorLibrary.IsLoaded() && theRanjorLibrary.m_pDelete) {
            DeleteRanjorFunc release = theRanjorLibrary.m_pDelete;
            CRanjorPlugin* object = guard->Object();
            // The object goes back to the library that made it, since only that library knows how
            // it was allocated. The guard was made with new in this program and is deleted below,
            // even when this call fails.
            CallPlugin(u"DeleteRanjor", [&] { release(object); });
        }
        delete guard;
    }
    theRanjorLibrary = CRanjorLibrary();
}

// Follows the order of ReleaseRanjor: clear the global pointer, let the library delete its object,
// delete the guard, reset the record. With no wind object only the reset takes place.
void ReleaseWind() {
    if (auto* guard = static_cast<CWindGuard*>(theWindPlugin)) {
        theWindPlugin = nullptr;
        if (theWindLibrary.IsLoaded() && theWindLibrary.m_pDelete) {
            DeleteWindFunc release = theWindLibrary.m_pDelete;
            CWindPlugin* object = guard->Object();
            CallPlugin(u"DeleteWind", [&] { release(object); });
        }
        delete guard;
    }
    theWindLibrary = CWindLibrary();
}

}  // namespace

// Returns the earlier function so that a caller can put it back later. Passing null sends the
// messages to stderr again.
PluginLogFunc SetPluginLog(PluginLogFunc log) { return g_log.exchange(log); }

// Rethrows the stored exception only to find out its type; the catch-all below keeps it from
// leaving. A std::runtime_error with the text "no reply" from "Wind Open" logs "The plug-in call
// Wind Open failed: no reply". A null error keeps the text "unknown exception".
void ReportPluginException(const char16_t* what, std::exception_ptr error) {
    CString detail = u"unknown exception";
    try {
        if (error) std::rethrow_exception(error);
    } catch (const KX& e) {
        detail = Format(u"error %ld", e.GetCode());
    } catch (const std::exception& e) {
        detail = FromUtf8(e.what());
    } catch (...) {
    }
    Log(Format(u"The plug-in call %s failed: %s", what, detail));
}

bool LoadScoreboardPlugin(const std::filesystem::path& programFolder) {
    // Released first, so a load that fails leaves no scoreboard library in use, not the previous
    // one.
    ReleaseScoreboard();
    void* handle = OpenLibrary(LibraryPath(programFolder, ScoreboardLibraryFile));
    if (!handle) return false;
    CScoreboardLibrary lib;
    // Every export is looked up, so that only the missing ones are reported.
    const bool create = LookUp(handle, u"Scoreboard", "CreateScoreboard", lib.m_pCreate);
    const bool remove = LookUp(handle, u"Scoreboard", "DeleteScoreboard", lib.m_pDelete);
    const bool version = LookUp(handle, u"Scoreboard", "VersionScoreboard", lib.m_pVersion);
    // Closing is possible here because none of the library's functions has been called yet, so
    // nothing it created can be left behind.
    if (!create || !remove || !version) {
        ::dlclose(handle);
        return false;
    }
    lib.m_hLibrary = handle;
    // Must come before the version check, which reaches the library through this global and not
    // through lib.
    theScoreboardLibrary = lib;
    CheckScoreboardVersion();  // a warning only: the library stays loaded
    return true;
}

// The object is created before any global is set. When a step fails, theRanjorPlugin stays null
// from the release at the start, so callers can take a null pointer to mean "no laser plug-in".
bool LoadRanjorPlugin(const std::filesystem::path& programFolder, KRGroup* root) {
    ReleaseRanjor();
    const std::filesystem::path path = LibraryPath(programFolder, RanjorLibraryFile);
    void* handle = OpenLibrary(path);
    if (!handle) return false;
    CRanjorLibrary lib;
    const bool create = LookUp(handle, u"Ranjor", "CreateRanjor", lib.m_pCreate);
    const bool remove = LookUp(handle, u"Ranjor", "DeleteRanjor", lib.m_pDelete);
    if (!create || !remove) {
        ::dlclose(handle);
        return false;
    }
    CRanjorPlugin* object = nullptr;
    // Two outcomes count as failure: the call itself fails, or it succeeds but returns null. A
    // guard around null would crash on its first use.
    if (!CallPlugin(u"CreateRanjor", [&] { object = lib.m_pCreate(root); }) || !object) {
        // Left mapped: whatever the library built before it failed stays valid.
        Log(Format(u"The plug-in library %s made no laser object", path.string()));
        return false;
    }
    lib.m_hLibrary = handle;
    theRanjorLibrary = lib;
    // From here on the program reaches the laser object only through the guard. The raw pointer is
    // needed again just for DeleteRanjor.
    theRanjorPlugin = new CRanjorGuard(object);
    return true;
}

// Same steps as LoadRanjorPlugin, except that a library file which is present but cannot be opened
// also brings up messages for the user.
bool LoadWindPlugin(const std::filesystem::path& programFolder, KRGroup* root) {
    ReleaseWind();
    const std::filesystem::path path = LibraryPath(programFolder, WindLibraryFile);
    void* handle = OpenLibrary(path);
    if (!handle) {
        // A wind library that is there but does not load is reported as one
        // without its exports.
        if (FileExists(path)) {
            // Both names are reported although no lookup took place. OpenLibrary has already
            // logged the loader's actual reason.
            ShowMissingExport(u"Wind", "CreateWind");
            ShowMissingExport(u"Wind", "DeleteWind");
        }
        return false;
    }
    CWindLibrary lib;
    const bool create = LookUp(handle, u"Wind", "CreateWind", lib.m_pCreate);
    const bool remove = LookUp(handle, u"Wind", "DeleteWind", lib.m_pDelete);
    if (!create || !remove) {
        ::dlclose(handle);
        return false;
    }
    CWindPlugin* object = nullptr;
    // On failure the library is not closed and the globals stay as ReleaseWind left them.
    if (!CallPlugin(u"CreateWind", [&] { object = lib.m_pCreate(root); }) || !object) {
        Log(Format(u"The plug-in library %s made no wind object", path.string()));
        return false;
    }
    lib.m_hLibrary = handle;
    theWindLibrary = lib;
    theWindPlugin = new CWindGuard(object);
    return true;
}

bool LoadScoreboardPlugin() { return LoadScoreboardPlugin(Folders::ProgramFolder()); }
// Passes on whatever theRegistry points to at this moment, so the store should be open before the
// plug-ins are loaded.
bool LoadRanjorPlugin() { return LoadRanjorPlugin(Folders::ProgramFolder(), theRegistry); }
bool LoadWindPlugin() { return LoadWindPlugin(Folders::ProgramFolder(), theRegistry); }

// Deletes the laser and wind guards, so copies of theRanjorPlugin or theWindPlugin kept elsewhere
// must not be used afterwards.
void ReleasePlugins() {
    ReleaseScoreboard();
    ReleaseRanjor();
    ReleaseWind();
}

// Returns the plug-in's own object without a guard. Later calls on the board go straight into the
// library unless the caller wraps them in CallPlugin. Null covers three cases: no library loaded,
// a failed call, and a plug-in that returned null.
CScoreboardPlugin* CallCreateScoreboard(KRegistry* root, CString* scriptFolder, CScoreboards* manager) {
    if (!theScoreboardLibrary.IsLoaded() || !theScoreboardLibrary.m_pCreate) return nullptr;
    CreateScoreboardFunc create = theScoreboardLibrary.m_pCreate;
    CScoreboardPlugin* board = nullptr;
    if (!CallPlugin(u"CreateScoreboard", [&] { board = create(root, scriptFolder, manager); })) return nullptr;
    return board;
}

// True means only that the call went through; the text may still be empty. It is cleared before
// the call so that no old version remains, and again after a failure because the plug-in may have
// written part of it.
bool GetScoreboardVersion(CString& version) {
    version.clear();
    if (!theScoreboardLibrary.m_pVersion) return false;
    VersionScoreboardFunc get = theScoreboardLibrary.m_pVersion;
    if (CallPlugin(u"VersionScoreboard", [&] { get(&version); })) return true;
    version.clear();
    return false;
}
