/*
 * Supplies the services behind Backend(): those of an installed backend, or else of a headless one
 * that records requests instead of showing anything. A headless modal run takes the next responder
 * from the KModal queue, marks the dialog's history record as answered and lets the responder act
 * on the dialog. Deferred calls wait in one shared queue until RunDeferred empties it. Picture
 * headers are checked here too, and files are handed to the desktop's opener.
 */
#include "platform/Backend.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>

#include "foundation/Format.h"
#include "platform/ClockTimers.h"
#include "platform/Icons.h"

extern char** environ;

KFont theDialogFont;

namespace {

KTextLookup& Lookup() {
    // Built on first use, so it is ready even for code that runs while other files' globals are
    // still being set up. Queue, Records, TheFake and HeadlessDeferred work the same way.
    static KTextLookup lookup;
    return lookup;
}

struct ModalQueue {
    std::deque<KModalResponder> queue;
    KModalResponder fallback;
    std::vector<KModalRecord> history;
};

ModalQueue& Queue() {
    static ModalQueue q;
    return q;
}

KFakeRecords& Records() {
    static KFakeRecords r;
    return r;
}

// The headless backend: windows exist only as the dialogs' own state; a
// modal run is answered by the next queued responder.
class KFakeBackend;

}  // namespace

KTextLookup SetTextLookup(KTextLookup lookup) {
    // The previous lookup is handed back so that a caller can put it in place again afterwards.
    KTextLookup old = Lookup();
    Lookup() = std::move(lookup);
    return old;
}

CString LoadText(const CString& key, const CString& fallback) {
    if (Lookup()) {
        CString text = Lookup()(key);
        // An empty text counts as not found, so the caller's fallback is used just as when no
        // lookup is installed.
        if (!text.empty()) return text;
    }
    return fallback;
}

namespace KModal {
void Push(KModalResponder responder) { Queue().queue.push_back(std::move(responder)); }
void SetFallback(KModalResponder responder) { Queue().fallback = std::move(responder); }
bool HasPending() { return !Queue().queue.empty(); }
void Clear() {
    Queue().queue.clear();
    Queue().fallback = nullptr;
    Queue().history.clear();
}
// Queued responders are used once each, in the order they were pushed. The fallback is copied, not
// moved, so it stays to answer every later dialog; it may be empty, which RunModal checks for.
KModalResponder Take() {
    if (!Queue().queue.empty()) {
        KModalResponder r = std::move(Queue().queue.front());
        Queue().queue.pop_front();
        return r;
    }
    return Queue().fallback;
}
std::vector<KModalRecord>& History() { return Queue().history; }
int UnansweredCount() {
    int n = 0;
    // Records of dialogs that were not run modally are left out of the count.
    for (const KModalRecord& r : Queue().history) n += r.ranModal && !r.answered ? 1 : 0;
    return n;
}
}  // namespace KModal

KFakeRecords& FakeRecords() { return Records(); }

// Marks the dialog's record as answered, keeps the texts it shows, and runs
// the responder.
void KRunResponder(CDialog& dlg, const KModalResponder& responder) {
    auto& history = KModal::History();
    // The search goes from the newest record back, so when one template was opened several times,
    // the latest run still open (not answered, result -1) gets the mark.
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (it->templateId == dlg.GetTemplateId() && !it->answered && it->result == -1) {
            it->answered = true;
            // Caption and texts are copied before the responder runs, since it may change them or
            // end the dialog.
            it->caption = dlg.GetWindowText();
            for (int id : dlg.GetControlIds()) {
                const KControl* c = dlg.FindControl(id);
                if (c && c->visible && !c->text.empty()) it->texts.emplace_back(id, c->text);
            }
            break;
        }
    }
    responder(dlg);
}

class KFakePeer : public KDialogPeer {
public:
    explicit KFakePeer(CDialog& dlg) : m_dlg(dlg) {}
    // Detaching here too covers a peer that is dropped without a call to Destroy.
    ~KFakePeer() override { KClockTimers::Detach(m_dlg); }
    // The window's timers fire when a test advances the program clock.
    bool Create() override {
        KClockTimers::Attach(m_dlg);
        return true;
    }
    void Destroy() override { KClockTimers::Detach(m_dlg); }
    void Show(bool) override {}
    int RunModal() override {
        KModalResponder responder = KModal::Take();
        if (responder) KRunResponder(m_dlg, responder);
        // A responder may return without ending the dialog, or there may be none. Nothing else
        // could end the run, so it is closed with -1 instead of waiting forever.
        if (!m_dlg.m_bEnded) {
            std::string caption = ToUtf8(m_dlg.GetWindowText());
            std::fprintf(stderr, "Tarsion: nobody answered the window %d \"%s\"; it ends with -1\n",
                         m_dlg.GetTemplateId(), caption.c_str());
            m_dlg.m_nResult = -1;
            m_dlg.m_bEnded = true;
        }
        return m_dlg.m_nResult;
    }
    void EndModal(int) override {}
    void Sync(int, int) override {}
    void Update(bool) override {}
    void Center() override {
        KPoint origin{0, 0};
        KSize room{1280, 1024};
        if (CDialog* p = m_dlg.GetParent()) {
            origin = p->GetPosition();
            room = p->GetClientSize();
        }
        KSize size = m_dlg.GetClientSize();
        // Without a parent, a 400 by 300 dialog is placed at (440, 362) on the assumed 1280 by
        // 1024 screen. With one, it is centred on the parent's client size, starting from the
        // parent's position.
        m_dlg.m_position = KPoint{origin.x + (room.cx - size.cx) / 2, origin.y + (room.cy - size.cy) / 2};
    }

private:
    CDialog& m_dlg;
};

namespace {

class KFakeSplash : public KSplashPeer {
public:
    void Close() override { m_bShown = false; }
    bool IsShown() const override { return m_bShown; }
    bool m_bShown = true;
};

class KFakeBackend : public KBackend {
public:
    std::unique_ptr<KDialogPeer> CreatePeer(CDialog& dlg) override { return std::make_unique<KFakePeer>(dlg); }
    void SetWaitCursor(bool) override { ++Records().waitCursorChanges; }
    bool ShellOpen(const std::string& path, const std::string& workDir) override {
        Records().opened.emplace_back(path, workDir);
        return true;
    }
    void Beep() override { ++Records().beeps; }
    void PumpEvents(int ms) override { Records().pumpedMs += ms; }
    std::unique_ptr<KSplashPeer> CreateSplash(const KSplashContent& content) override {
        // Without a path, the bitmap id must lead to an icon file; with a path, that file must be
        // readable. Otherwise the caller gets null and no splash is counted.
        if (content.bitmapPath.empty() && FindIconPath(content.bitmapId).empty()) return nullptr;
        if (!content.bitmapPath.empty() && access(content.bitmapPath.c_str(), R_OK) != 0) return nullptr;
        ++Records().splashes;
        return std::make_unique<KFakeSplash>();
    }
    bool IsHeadless() const override { return true; }
};

KFakeBackend& TheFake() {
    static KFakeBackend fake;
    return fake;
}

KBackend* g_pBackend = nullptr;

}  // namespace

KBackend& Backend() { return g_pBackend ? *g_pBackend : TheFake(); }

KBackend* SetBackend(KBackend* backend) {
    // The backend in force is returned, which is the headless one when none was installed, so the
    // result is never null and can be passed back later. Passing null returns to the headless
    // backend. The pointer is kept without ownership, so an installed backend must outlive its
    // use.
    KBackend* old = g_pBackend ? g_pBackend : &TheFake();
    g_pBackend = backend;
    return old;
}

namespace {
std::deque<std::function<void()>>& HeadlessDeferred() {
    static std::deque<std::function<void()>> calls;
    return calls;
}
}  // namespace

void KBackend::Defer(std::function<void()> fn) {
    HeadlessDeferred().push_back(std::move(fn));
    // The record mirrors the queue's length, here and in RunDeferred, so the two must be updated
    // together.
    Records().deferredPending = int(HeadlessDeferred().size());
}

int KBackend::RunDeferred() {
    // Calls deferred by these calls run too; a call that keeps deferring
    // itself stops after a bound instead of hanging the test.
    auto& calls = HeadlessDeferred();
    int run = 0;
    while (!calls.empty() && run < 100000) {
        // The call is taken off the queue before it runs, so it can defer further calls, or run
        // the queue itself, without being started twice.
        std::function<void()> fn = std::move(calls.front());
        calls.pop_front();
        Records().deferredPending = int(calls.size());
        ++run;
        if (fn) fn();
    }
    return run;
}

void DeferCall(std::function<void()> fn) { Backend().Defer(std::move(fn)); }

bool KBackend::CanDecodePicture(const std::string& path) {
    std::error_code ec;
    // The error code form reports a failed look-up as false instead of throwing, and directories
    // are turned away before fopen.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // 26 bytes are enough for the longest check below, the one for BMP.
    unsigned char head[26] = {};
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // The count of bytes read is compared first, so a short file cannot match on the zeros left in
    // the buffer.
    auto starts = [&](const char* sig, size_t len) { return n >= len && std::memcmp(head, sig, len) == 0; };
    if (starts("\x89PNG\r\n\x1a\n", 8)) {
        // The header chunk comes first and gives a size.
        if (n < 24 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
        // PNG stores its numbers with the highest byte first: the bytes 0, 0, 1, 0 give 256. The
        // width starts at 16, after the 8-byte signature and the chunk's 4-byte length and 4-byte
        // type; the height follows at 20.
        const uint32_t w = uint32_t(head[16]) << 24 | uint32_t(head[17]) << 16 | uint32_t(head[18]) << 8 | head[19];
        const uint32_t h = uint32_t(head[20]) << 24 | uint32_t(head[21]) << 16 | uint32_t(head[22]) << 8 | head[23];
        return w > 0 && h > 0;
    }
    // The remaining formats are judged by signature and length alone, so a file cut off right
    // after its signature is refused.
    if (starts("\xFF\xD8\xFF", 3)) return n > 3;
    if (starts("GIF87a", 6) || starts("GIF89a", 6)) return n >= 10;
    if (starts("BM", 2)) return n >= 26;
    return false;
}

std::vector<CString> KBackend::FontFamilies() { return Records().fontFamilies; }
int KBackend::ScreenDpi() { return Records().screenDpi; }

std::vector<CString> GetFontFamilies() { return Backend().FontFamilies(); }
int GetScreenDpi() { return Backend().ScreenDpi(); }

bool SpawnOpener(const std::string& path, const std::string& workDir) {
    // The path goes to the opener as one argument: no shell ever reads it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The directory change takes place in the child only; the program's own working directory
    // stays as it is.
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    std::string program = "xdg-open";
    std::string target = (!path.empty() && path[0] == '-') ? "./" + path : path;  // never an option
    char* argv[] = {program.data(), target.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH for the opener and returns an error number directly, with 0 for
    // success.
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    // The opener hands the file on and ends; reap it so it leaves no zombie.
    int status = 0;
    // This blocks the caller until the opener ends. Only a normal exit with code 0 counts as
    // success; an opener ended by a signal gives false.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ShellOpenFile(const CString& path, const CString& workDir) {
    // Backends take their paths as UTF-8, so both texts are converted here.
    return Backend().ShellOpen(ToUtf8(path), ToUtf8(workDir));
}
