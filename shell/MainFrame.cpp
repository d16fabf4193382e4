/*
 * Builds the main window around the event tree and keeps its place on the screen between runs.
 * LoadFrame makes the parts in a fixed order: frame, menu, toolbar, saved placement, then the
 * view, which m_view owns while the dialog base only holds a pointer to it. A placement travels as
 * a byte record that GetPlacement and ToBytes produce, FromBytes checks and CorrectPlacement pulls
 * back onto a screen. Closing and the instance timer are reported to the application through the
 * two callbacks.
 */
#include "shell/MainFrame.h"

#include <algorithm>

#include "foundation/FileEx.h"
#include "foundation/Format.h"
#include "foundation/Seam.h"
#include "platform/Types.h"
#include "resources/Templates.h"
#include "model/TarsionDoc.h"
#include "shell/Openers.h"
#include "shell/TarsionApp.h"
#include "shell/UserProfile.h"

namespace {

const char* const PlacementValue = "WindowPlacement";

// A function-local static is built at the first call, so a provider can be set before this file's
// other statics exist.
KScreenAreasProvider& Provider() {
    static KScreenAreasProvider provider;
    return provider;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    unsigned char b[4];
    CFileEx::ToLittle(v, b);
    out.insert(out.end(), b, b + 4);
}

uint32_t GetU32(const std::vector<uint8_t>& in, size_t at) { return CFileEx::FromLittle<uint32_t>(in.data() + at); }

int GetI32(const std::vector<uint8_t>& in, size_t at) { return static_cast<int32_t>(GetU32(in, at)); }

// The frame's client area before the event tree fills it.
constexpr int DefaultWidth = 800;
constexpr int DefaultHeight = 600;
// What must show of a window on some screen for it to count as on screen.
constexpr int MinVisibleWidth = 64;
constexpr int MinVisibleHeight = 32;

}  // namespace

// ---------------------------------------------------------------- placement

std::vector<uint8_t> KWindowPlacement::ToBytes() const {
    std::vector<uint8_t> out;
    out.reserve(Size);
    PutU32(out, Size);
    PutU32(out, flags);
    PutU32(out, showCmd);
    PutU32(out, uint32_t(minPosition.x));
    PutU32(out, uint32_t(minPosition.y));
    PutU32(out, uint32_t(maxPosition.x));
    PutU32(out, uint32_t(maxPosition.y));
    PutU32(out, uint32_t(normal.left));
    PutU32(out, uint32_t(normal.top));
    PutU32(out, uint32_t(normal.right));
    PutU32(out, uint32_t(normal.bottom));
    return out;
}

// Decodes into a local copy, so a wrong size or a rejected rectangle leaves this object as it was.
// The offsets follow the order in which ToBytes writes the fields.
bool KWindowPlacement::FromBytes(const std::vector<uint8_t>& in) {
    if (in.size() != Size) return false;
    KWindowPlacement p;
    p.length = Size;  // the stored length field is not trusted
    p.flags = GetU32(in, 4);
    p.showCmd = GetU32(in, 8);
    p.minPosition = KPoint{GetI32(in, 12), GetI32(in, 16)};
    p.maxPosition = KPoint{GetI32(in, 20), GetI32(in, 24)};
    p.normal = KRect{GetI32(in, 28), GetI32(in, 32), GetI32(in, 36), GetI32(in, 40)};
    // A rectangle no screen could hold is not a placement.
    constexpr int Limit = 1 << 20;
    // The limit is 1048576 either way, which also keeps the width and height subtractions in
    // CorrectPlacement far from integer overflow.
    if (p.normal.IsEmpty() || p.normal.left < -Limit || p.normal.top < -Limit || p.normal.right > Limit ||
        p.normal.bottom > Limit)
        return false;
    *this = p;
    return true;
}

// Keeps the placement when one area shows enough of it. A window from -750 to 50 across an area
// that starts at 0 shows 50 pixels, less than 64, so it moves to the first area's top-left corner
// and keeps its 800 width if the area is that wide.
bool CorrectPlacement(KWindowPlacement& placement, const std::vector<KRect>& areas) {
    if (areas.empty()) return false;
    KRect& r = placement.normal;
    for (const KRect& a : areas) {
        const int w = std::min(r.right, a.right) - std::max(r.left, a.left);
        const int h = std::min(r.bottom, a.bottom) - std::max(r.top, a.top);
        // The minimum shrinks to the window's own size, so a window 40 wide counts as visible when
        // all 40 show.
        if (w >= std::min(MinVisibleWidth, r.Width()) && h >= std::min(MinVisibleHeight, r.Height()) && w > 0 &&
            h > 0)
            return false;
    }
    const KRect& a = areas.front();
    const int width = std::min(r.Width(), a.Width());
    const int height = std::min(r.Height(), a.Height());
    r = KRect{a.left, a.top, a.left + width, a.top + height};
    return true;
}

void SetScreenAreasProvider(KScreenAreasProvider provider) { Provider() = std::move(provider); }

std::vector<KRect> GetScreenAreas() {
    std::vector<KRect> areas;
    // An unset provider and one that reports no areas end the same way, so callers always get at
    // least one rectangle.
    if (Provider()) areas = Provider()();
    if (areas.empty()) areas.push_back(KRect{0, 0, 640, 480});
    return areas;
}

// ---------------------------------------------------------------- templates

void RegisterMainFrameTemplates() {
    KTemplateTables tables;
    if (!KTemplates::FindDialog(IDR_MAINFRAME)) {
        // The frame itself: a resizable window whose client area the event
        // tree fills.
        tables.dialogs.push_back(KDialogTemplate{IDR_MAINFRAME, u"Tarsion", 0, 0, KDS_CAPTION | KDS_RESIZABLE, {}});
    }
    if (!tables.dialogs.empty()) KTemplates::Register(tables);
}

// ---------------------------------------------------------------- frame

CMainFrame::CMainFrame() : CDialog(IDR_MAINFRAME, nullptr) { RegisterMainFrameTemplates(); }

CMainFrame::~CMainFrame() {
    // The window goes first, then the base forgets the view, because m_view is destroyed before
    // the base class destructor runs.
    DestroyWindow();
    CDialog::SetView(nullptr);
}

bool CMainFrame::LoadFrame() {
    if (!BuildFromTemplate(IDR_MAINFRAME)) return false;
    // The caption is the program's own (start-up sets it); no document
    // name is ever added to it.
    SetClientSize(DefaultWidth, DefaultHeight);
    SetSmallIcon(PIC_PROGRAM);
    if (!LoadMenu(IDR_MAINFRAME)) return false;
    LoadAccelerators(IDR_MAINFRAME);
    if (!CreateToolbar(IDR_MAINFRAME)) return false;
    SetToolbarVisible(true);
    if (theApp.m_bFirstPlacement && !IsWindowVisible()) {
        // Cleared before the attempt, so a missing or rejected placement is not tried again in
        // this run.
        theApp.m_bFirstPlacement = false;
        RestorePlacement();
    }
    SetMenuTitles();
    // SetView refuses to work until the window is created, so this has to come before it.
    if (!Create(0, nullptr)) return false;
    // The event tree fills the window below the toolbar.
    if (!SetView(std::make_unique<CTarsionView>(theApp.m_pDocument))) return false;
    // The view set just above is a CTarsionView, so GetTreeView cannot return null here.
    GetTreeView()->OnInitialUpdate();
    return true;
}

bool CMainFrame::SetView(std::unique_ptr<CDialog> view) {
    if (!view || !IsWindowCreated()) return false;
    // The base must drop its pointer before the assignment below destroys the old view. When the
    // new view cannot be created the frame is left with none; the old one does not come back.
    CDialog::SetView(nullptr);
    m_view = std::move(view);
    if (!m_view->Create(m_view->GetTemplateId(), this)) {
        m_view.reset();
        return false;
    }
    CDialog::SetView(m_view.get());
    return true;
}

void CMainFrame::ShowFrame() {
    ShowWindow(true);
    UpdateWindow();
}

// Starts the timer that OnTimer passes on to m_onServiceTimer, four times a second, until OnClose
// stops it.
bool CMainFrame::OnInitDialog() {
    SetTimer(InstanceTimerId, InstanceTimerMs);
    return true;
}

void CMainFrame::SetMenuTitles() {
    static const char16_t* const keys[5] = {
        u"\\Strings\\MenuBar\\File\\Title",       u"\\Strings\\MenuBar\\Event\\Title",
        u"\\Strings\\MenuBar\\Options\\Title",    u"\\Strings\\MenuBar\\Scoreboard\\Title",
        u"\\Strings\\MenuBar\\About\\Title",
    };
    static const char16_t* const fallbacks[5] = {u"File", u"Event", u"Options", u"Scoreboard", u"Help"};
    for (int i = 0; i < 5 && i < GetMenuPopupCount(); ++i)
        SetMenuPopupText(i, Format(u"%s", LoadText(keys[i], fallbacks[i])));
}

// Records the normal rectangle even while the window is maximised, so that restoring has a size to
// go back to. The minimised and maximised positions keep their -1 defaults.
KWindowPlacement CMainFrame::GetPlacement() const {
    KWindowPlacement p;
    p.normal = GetNormalRect();
    p.showCmd = IsMaximized() ? ShowMaximized : ShowNormal;
    return p;
}

bool CMainFrame::SavePlacement() { return UserProfile::WriteBinary(PlacementValue, GetPlacement().ToBytes()); }

bool CMainFrame::RestorePlacement() {
    std::vector<uint8_t> bytes;
    KWindowPlacement p;
    if (!UserProfile::GetBinary(PlacementValue, bytes) || !p.FromBytes(bytes)) return false;
    // The corrected rectangle is used whether or not it changed, so the result is not needed.
    CorrectPlacement(p, GetScreenAreas());
    MoveWindow(p.normal.left, p.normal.top);
    SetClientSize(p.normal.Width(), p.normal.Height());
    // A window closed maximised opens maximised, over the normal place it
    // goes back to; a minimised one opens normal.
    SetMaximized(p.showCmd == ShowMaximized);
    return true;
}

// The placement is read from the live window, so it is saved before DestroyWindow; the callback
// comes last, when the window is gone.
void CMainFrame::OnClose() {
    SavePlacement();
    KillTimer(InstanceTimerId);
    DestroyWindow();
    if (m_onClosed) m_onClosed();
}

bool CMainFrame::OnCommand(int id, int code, KCommandSource source) {
    // The view takes the commands of the menu, the toolbar and the keys
    // first; Exit and About are the window's and the application's.
    switch (id) {
    case ID_FILE_EXIT:
        DispatchClose();
        return true;
    case ID_APP_ABOUT:
        theApp.OnAppAbout();
        return true;
    default:
        break;
    }
    return CDialog::OnCommand(id, code, source);
}

// Returns the same SeamNotAvailable without a document as without an opener. Otherwise the views
// are refreshed whatever the result, since the list may have changed the meet.
int CMainFrame::OpenAthleteList(const KFlightRef& flight) {
    if (!theApp.m_pDocument) return SeamNotAvailable;
    KOpenRequest request;
    request.parent = this;
    request.doc = theApp.m_pDocument;
    request.flight = flight;
    const int result = KOpeners::Open(KWindow::AthleteList, request);
    UpdateViews();
    return result;
}

// The cast gives null both when no view is set and when the view is of another class.
CTarsionView* CMainFrame::GetTreeView() { return dynamic_cast<CTarsionView*>(m_view.get()); }

void CMainFrame::UpdateViews() {
    if (CTarsionView* view = GetTreeView()) view->OnUpdate();
    Invalidate();
}

void CMainFrame::OnUpdateCommand(CCmdUI& ui) {
    // While started with "autorun" the menu's Exit is off; its accelerator
    // and the close box still end the program.
    if (ui.m_nID == ID_FILE_EXIT) ui.Enable(!theApp.m_bAutorun || ui.m_source == KCommandSource::Accelerator);
    CDialog::OnUpdateCommand(ui);
}

void CMainFrame::OnTimer(int timerId) {
    if (timerId == InstanceTimerId) {
        if (m_onServiceTimer) m_onServiceTimer();
        return;
    }
    CDialog::OnTimer(timerId);
}
