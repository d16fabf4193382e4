// The seam between the dialogs and what shows them: a window backend makes
// one peer per dialog, which builds the real windows from the dialog's state
// and reflects every later change. Two backends exist: the headless fake
// (the default, for tests) and the wxWidgets one (the program).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dialog.h"

// What changed, for KDialogPeer::Sync.
enum KAspect : int {
    AspectText = 1,
    AspectEnabled,
    AspectVisible,
    AspectCheck,
    AspectItems,      // list entries, tab texts, report columns and count
    AspectSelection,  // list selection, tab selection, tree selection
    AspectRange,      // progress range and position
    AspectImage,      // icon, picture file, button colours
    AspectFont,
    AspectTooltip,
    AspectGeometry,
    AspectTree,
    AspectGrid,
    AspectFocus,
    // Aspects of the window itself (id 0).
    AspectCaption = 100,
    AspectSize,
    AspectPosition,
    AspectMenu,
    AspectToolbar,
    AspectTimers,
    AspectIcon,
    AspectTopMost,
    AspectRaise,
    AspectMaximized,
    AspectToolTips,  // the tools' tooltips are asked again (a view came or went)
};

class KDialogPeer {
public:
    virtual ~KDialogPeer() = default;
    virtual bool Create() = 0;   // builds the windows from the dialog's state
    virtual void Destroy() = 0;
    virtual void Show(bool show) = 0;
    virtual int RunModal() = 0;  // returns once EndModal is called
    virtual void EndModal(int result) = 0;
    virtual void Sync(int id, int aspect) = 0;  // id 0: the window itself
    virtual void Update(bool invalidate) = 0;   // paint now (everything, or what is invalid)
    virtual void Center() = 0;
    // Where a tab strip shows its pages, in the dialog's client coordinates;
    // empty when the backend does not know (the dialog then estimates).
    virtual KRect TabPageArea(int /*id*/) { return KRect(); }
};

class KSplashPeer {
public:
    virtual ~KSplashPeer() = default;
    virtual void Close() = 0;
    virtual bool IsShown() const = 0;
};

// What the splash window shows.
struct KSplashContent {
    std::string bitmapPath;  // empty: the bitmap resource
    int bitmapId = 0;
    KRect textRect{0, 0, -1, -1};
    CString lines[3];
    std::function<bool()> closeAllowed;  // asked when the window is asked to close
};

class KBackend {
public:
    virtual ~KBackend() = default;
    virtual std::unique_ptr<KDialogPeer> CreatePeer(CDialog& dlg) = 0;
    virtual void SetWaitCursor(bool on) = 0;
    // Opens a file with the desktop's default application, by an argument
    // vector (never a shell line); false when it could not be started.
    virtual bool ShellOpen(const std::string& path, const std::string& workDir) = 0;
    virtual void Beep() = 0;
    // Handles window events for the given time (the splash wait).
    virtual void PumpEvents(int ms) = 0;
    virtual std::unique_ptr<KSplashPeer> CreateSplash(const KSplashContent& content) = 0;
    virtual bool IsHeadless() const = 0;

    // What follows has the headless behaviour here; the wx backend gives its own.
    // Queues fn to run once the handler now running has returned (the wx
    // backend: when its event loop is next idle; headless: when RunDeferred
    // is called).
    virtual void Defer(std::function<void()> fn);
    // Runs the calls deferred so far, and those they defer; the number run.
    virtual int RunDeferred();
    // Whether a file can be shown as a picture. Headless: a regular file
    // that starts as a PNG, JPEG, GIF or BMP file does (nothing is decoded).
    virtual bool CanDecodePicture(const std::string& path);
    // The font families of the system, sorted without regard to case, and
    // the screen's resolution in pixels per inch (vertical). Headless: the
    // lists of FakeRecords.
    virtual std::vector<CString> FontFamilies();
    virtual int ScreenDpi();
};

KBackend& Backend();
KBackend* SetBackend(KBackend* backend);  // null: the fake again; returns the previous one

// Runs fn after the handler now running has returned, outside any signal of
// the toolkit (CDialog::DeferCall ties it to a dialog's life).
void DeferCall(std::function<void()> fn);

// For the font page: the system's font families and the screen's resolution.
std::vector<CString> GetFontFamilies();
int GetScreenDpi();

// Runs the desktop opener for a file by argument vector (used by the wx
// backend; the fake records instead).
bool SpawnOpener(const std::string& path, const std::string& workDir);
// Opens a file with the desktop's default application (the shell's "open").
bool ShellOpenFile(const CString& path, const CString& workDir = CString());

// Answers to modal runs. A responder takes the dialog after its
// OnInitDialog and acts on it like a user (through KUi); it must end it.
// Both backends take the first queued responder for each modal run.
using KModalResponder = std::function<void(CDialog& dlg)>;

struct KModalRecord {
    int templateId = 0;
    CString caption;
    int result = -1;
    bool ranModal = false;  // it reached its modal run (it did not end while opening)
    bool answered = false;  // a responder took it
    std::vector<std::pair<int, CString>> texts;  // the visible controls' texts when it was answered
};

// Records what the dialog shows and hands it to the responder (the
// backends' modal runs call it).
void KRunResponder(CDialog& dlg, const KModalResponder& responder);

namespace KModal {
void Push(KModalResponder responder);
void SetFallback(KModalResponder responder);  // for runs when the queue is empty
bool HasPending();
void Clear();  // queue, fallback and history
KModalResponder Take();
std::vector<KModalRecord>& History();
int UnansweredCount();
}  // namespace KModal

// The headless backend's own records.
struct KFakeRecords {
    std::vector<std::pair<std::string, std::string>> opened;  // ShellOpen (path, folder)
    int beeps = 0;
    int waitCursorChanges = 0;
    int pumpedMs = 0;
    int splashes = 0;
    int deferredPending = 0;  // calls deferred and not run yet
    // What the headless backend reports as the system's fonts and screen.
    std::vector<CString> fontFamilies{u"DejaVu Sans", u"DejaVu Sans Mono", u"DejaVu Serif"};
    int screenDpi = 96;
};
KFakeRecords& FakeRecords();
