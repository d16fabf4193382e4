// A demonstration of the window layer's pieces as the competition windows
// use them, shared by the headless tests and the smoke tests under a
// display:
//
// - a main window whose view lies below its toolbar and follows its size;
//   the menu, toolbar and accelerator commands go to the view, whose update
//   handlers and tooltips the window asks;
// - in the view: the meet's tree (a click takes the highlight off the
//   selected node and gives it back; choosing a flight opens the distance
//   picker after the tree's handler returned), the flight's grid (fitted to
//   its contents; the arrow keys cannot reach an attempt after the next
//   one), the athletes in a list of several selected items (check-in acts
//   on them), the athlete clock on the program clock, texts that wrap, a
//   message edit that does not, and a photo that may not be readable;
// - the distance picker: two groups and a spinner that steps the group that
//   has the focus, without taking it;
// - the preferences: a sheet of two pages, one that refuses to be left with
//   an empty name, one with the system's fonts and the screen's resolution
//   that refuses OK with a size past 72 points.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/Format.h"
#include "platform/Backend.h"
#include "platform/Controls.h"
#include "platform/PropertySheet.h"
#include "resources/Pictures.h"

// Registers the templates of a small track-and-field window set when the program loads, then
// builds live dialogs from them by these ids. The frame creates the view as its child and gives it
// the commands. The view opens the picker and the sheet as modal dialogs. The picker works on
// copies that the view takes back only on OK, while the sheet's pages write through a shared
// PiecesSettings reference when they are applied. What happened on the way stays in public
// counters, flags and lists that a caller can read.
enum PiecesDemoIds : int {
    IDD_PIECES_FRAME = 9501,
    IDD_PIECES_VIEW = 9502,
    IDD_PIECES_PICKER = 9503,
    IDD_PIECES_SHEET = 9504,
    IDD_PIECES_GENERAL = 9505,
    IDD_PIECES_FONT = 9506,
    IDR_PIECES_MENU = 9510,
    IDR_PIECES_TOOLS = 9511,
    IDR_PIECES_ACCEL = 9512,

    // The view.
    IDC_P_TREE = 1099,
    IDC_P_GRID = 1229,
    IDC_P_ATHLETES = 1165,
    IDC_P_SELECTED = 1166,
    IDC_P_CLOCK = 1261,
    IDC_P_NOTE = 1393,
    IDC_P_STOP_GROUPS = 1248,
    IDC_P_MESSAGE = 1395,
    IDC_P_PHOTO = 1450,
    IDC_P_PHOTO_STATE = 1451,
    // The picker.
    IDC_P_WHOLE = 1071,
    IDC_P_SECOND = 1072,
    IDC_P_SPIN = 1262,
    IDC_P_WHOLE_UNIT = 1263,
    IDC_P_SECOND_UNIT = 1264,
    // The sheet and its pages.
    IDC_P_TAB = 1021,
    IDC_P_NAME = 1530,
    IDC_P_AUTOSTART = 1531,
    IDC_P_FONTS = 1540,
    IDC_P_DPI = 1541,
    IDC_P_SIZE = 1542,

    // Commands.
    ID_P_SETUP = 1006,
    ID_P_ADD_ATHLETE = 1005,
    ID_P_STANDINGS = 1008,
    ID_P_CHECKIN = 32946,
    ID_P_PREFERENCES = 32774,
    ID_P_EXIT = 32785,

    // A timer id, not a control or command; OnTimer ignores ticks with any other id.
    IDT_P_CLOCK = 1225,
};

// One long line without breaks of its own, so the wrapping comes from the control's width alone.
// The 15 seconds it names match the limit in OnTimer; change the two together.
inline const char16_t* const kPiecesNote =
    u"The athlete clock counts from the moment the athlete is called. At 15 seconds left it turns red; "
    u"at the end it blinks until the official resets it.";
inline const char16_t* const kPiecesStopGroups = u"Stop alive groups after the bar reaches the height at which fewer "
                                                   u"than ten athletes remain";

// The variable exists for the side effect of its initializer; its value carries nothing. Being
// inline, it is one object however many sources include this header, so the templates are
// registered once. This happens during static initialization, so a dialog built by another static
// object could come before it.
inline const bool piecesDemoRegistered = [] {
    KTemplates::Register(KTemplateTables{
        {
            {IDD_PIECES_FRAME, u"Tarsion", 520, 352, KDS_CAPTION | KDS_RESIZABLE, {}},
            {IDD_PIECES_VIEW, u"", 520, 300, KDS_CHILD,
             {
                 {KCtlKind::Tree, IDC_P_TREE, nullptr, 7, 7, 130, 140, KS_BORDER | KS_TABSTOP},
                 {KCtlKind::Grid, IDC_P_GRID, nullptr, 144, 7, 369, 140, KS_TABSTOP},
                 {KCtlKind::ListBox, IDC_P_ATHLETES, nullptr, 7, 152, 130, 80, KS_EXTENDEDSEL | KS_TABSTOP},
                 {KCtlKind::Static, IDC_P_SELECTED, u"", 7, 235, 130, 10},
                 {KCtlKind::IconButton, IDC_P_CLOCK, u"01:00", 144, 152, 60, 20, KS_TABSTOP},
                 {KCtlKind::Picture, IDC_P_PHOTO, nullptr, 144, 178, 60, 48, KS_BORDER},
                 {KCtlKind::Static, IDC_P_PHOTO_STATE, u"", 144, 229, 60, 10},
                 {KCtlKind::Static, IDC_P_NOTE, u"", 210, 152, 150, 42},
                 {KCtlKind::Check, IDC_P_STOP_GROUPS, u"", 210, 198, 150, 34, KS_MULTILINE | KS_TABSTOP},
                 {KCtlKind::Edit, IDC_P_MESSAGE, u"", 366, 152, 147, 60, KS_MULTILINE | KS_HSCROLL | KS_TABSTOP},
             }},
            {IDD_PIECES_PICKER, u"Set Distance/Height", 275, 185, KDS_CAPTION,
             {
                 {KCtlKind::IconButton, IDC_P_WHOLE, u"1", 62, 7, 36, 30, KS_TABSTOP},
                 {KCtlKind::IconButton, IDC_P_SECOND, u"06", 110, 7, 36, 30, KS_TABSTOP},
                 {KCtlKind::Spin, IDC_P_SPIN, nullptr, 199, 8, 18, 31},
                 {KCtlKind::Static, IDC_P_WHOLE_UNIT, u"Meters", 62, 40, 36, 10, KS_CENTER},
                 {KCtlKind::Static, IDC_P_SECOND_UNIT, u"cm", 110, 40, 36, 10, KS_CENTER},
                 {KCtlKind::Button, IDOK, u"OK", 76, 165, 60, 15, KS_DEFAULT | KS_TABSTOP},
                 {KCtlKind::Button, IDCANCEL, u"Cancel", 140, 165, 60, 15, KS_TABSTOP},
             }},
            {IDD_PIECES_SHEET, u"Options", 300, 200, KDS_CAPTION,
             {
                 {KCtlKind::Tab, IDC_P_TAB, nullptr, 4, 4, 292, 172},
                 {KCtlKind::Button, IDOK, u"OK", 136, 181, 50, 14, KS_DEFAULT | KS_TABSTOP},
                 {KCtlKind::Button, IDCANCEL, u"Cancel", 190, 181, 50, 14, KS_TABSTOP},
                 {KCtlKind::Button, ID_APPLY_NOW, u"Apply", 244, 181, 50, 14, KS_TABSTOP},
             }},
            {IDD_PIECES_GENERAL, u"General", 280, 140, KDS_CHILD,
             {
                 {KCtlKind::Static, -1, u"Meet name:", 6, 8, 60, 10},
                 {KCtlKind::Edit, IDC_P_NAME, u"", 70, 6, 150, 13, KS_TABSTOP},
                 {KCtlKind::Check, IDC_P_AUTOSTART, u"Start the athlete clock by itself", 6, 28, 200, 10, KS_TABSTOP},
             }},
            {IDD_PIECES_FONT, u"Font", 280, 140, KDS_CHILD,
             {
                 {KCtlKind::Static, -1, u"Font:", 6, 8, 40, 10},
                 {KCtlKind::DropList, IDC_P_FONTS, nullptr, 50, 6, 150, 80, KS_SORT | KS_TABSTOP},
                 {KCtlKind::Static, -1, u"Size:", 6, 30, 40, 10},
                 {KCtlKind::Edit, IDC_P_SIZE, u"", 50, 28, 30, 13, KS_NUMBER | KS_TABSTOP},
                 {KCtlKind::Static, IDC_P_DPI, u"", 6, 50, 200, 10},
             }},
        },
        {{IDR_PIECES_MENU,
          {
              {0, u"&File", {{ID_P_EXIT, u"Exit", {}}}},
              {0, u"&Event",
               {{ID_P_SETUP, u"Setup Event", {}}, {ID_P_ADD_ATHLETE, u"Add Athlete", {}}, {ID_P_STANDINGS, u"View Standings", {}}}},
              {0, u"&Options", {{ID_P_CHECKIN, u"Check-In", {}}, {0, nullptr, {}}, {ID_P_PREFERENCES, u"Preferences", {}}}},
          }}},
        {{IDR_PIECES_TOOLS,
          64,
          {{ID_P_SETUP, PIC_TOOL_SETUP_EVENT},
           {ID_P_CHECKIN, PIC_TOOL_CHECKIN_FLIGHT},
           {ID_P_ADD_ATHLETE, PIC_TOOL_ADD_ATHLETE},
           {ID_P_STANDINGS, PIC_TOOL_STANDINGS},
           {0, 0},
           {ID_P_PREFERENCES, PIC_TOOL_PREFERENCES}}}},
        {{IDR_PIECES_ACCEL, {{KMOD_ALT, 'O', ID_P_PREFERENCES}, {KMOD_CTRL, 'Q', ID_P_EXIT}}}},
        {},
    });
    return true;
}();

// ---------------------------------------------------------------------------
// The distance picker

class CPiecesPicker : public CDialog {
public:
    // Takes copies: the caller's numbers stay as they are until it reads m_nWhole and m_nSecond
    // back.
    CPiecesPicker(CDialog* parent, int whole, int second) : CDialog(IDD_PIECES_PICKER, parent), m_nWhole(whole), m_nSecond(second) {}

    bool OnInitDialog() override {
        SetSmallIcon(PIC_PROGRAM);
        m_spin.Attach(this, IDC_P_SPIN);
        m_spin.SetRange(0, 1000);
        // The picker never reads this position, since OnVScroll uses only the direction code. The
        // middle of the range leaves room to step both ways.
        m_spin.SetPos(500);
        SetDlgItemText(IDC_P_WHOLE, Format(u"%d", m_nWhole));
        // Two digits, so that 6 shows as "06" and the group keeps its width.
        SetDlgItemText(IDC_P_SECOND, Format(u"%02d", m_nSecond));
        OnCommandId(IDC_P_WHOLE, [this] { Highlight(IDC_P_WHOLE); });
        OnCommandId(IDC_P_SECOND, [this] { Highlight(IDC_P_SECOND); });
        // The focus decides which group the spinner steps and the green only shows the choice, so
        // both are set here to start on the same group.
        GotoDlgCtrl(IDC_P_WHOLE);
        Highlight(IDC_P_WHOLE);
        return true;
    }

    // Line up adds one to the group that has the focus, line down takes one
    // away, both going round.
    void OnVScroll(int, int code, int) override {
        // Other scroll codes carry no single step and are ignored.
        if (code != SB_LINEUP && code != SB_LINEDOWN) return;
        const int step = code == SB_LINEUP ? 1 : -1;
        // With the focus on neither group, for example on OK, a step changes nothing.
        if (GetFocusId() == IDC_P_SECOND) {
            // Adding 100 keeps the left side from going negative, because % keeps the sign in C++:
            // 0 down gives 99 % 100 = 99, and 99 up gives 200 % 100 = 0. Nothing is carried into
            // the whole group.
            m_nSecond = (m_nSecond + step + 100) % 100;
            SetDlgItemText(IDC_P_SECOND, Format(u"%02d", m_nSecond));
        } else if (GetFocusId() == IDC_P_WHOLE) {
            // Same wrap for one digit: 0 down gives 9 and 9 up gives 0. A starting value above 9
            // would drop to one digit at the first step, 12 up giving 3.
            m_nWhole = (m_nWhole + step + 10) % 10;
            SetDlgItemText(IDC_P_WHOLE, Format(u"%d", m_nWhole));
        }
    }

    // Sets both groups each time, so the one chosen before loses its green without being
    // remembered. Three colour slots are set so that the colour stays the same when the button is
    // pressed or has the focus.
    void Highlight(int id) {
        for (int group : {IDC_P_WHOLE, IDC_P_SECOND}) {
            const KColor bk = group == id ? RGB(0, 255, 0) : KColorButtonFace;
            for (KButtonColor slot : {BTNST_COLOR_BK_OUT, BTNST_COLOR_BK_IN, BTNST_COLOR_BK_FOCUS}) SetButtonColor(group, slot, bk);
        }
    }

    // Public because the opener reads them after DoModal has returned.
    int m_nWhole, m_nSecond;
    CSpinButtonCtrl m_spin;
};

// ---------------------------------------------------------------------------
// The preferences

struct PiecesSettings {
    CString name = u"County Championships";
    // An int, not a bool, because the page exchanges it with the check box through DDX_Check.
    int autoStart = 1;
    CString font = u"DejaVu Sans";
    int size = 9;
};

// Edits copies of the settings and writes them back only in OnApply, so leaving the sheet by
// Cancel needs no undo.
class CPiecesGeneralPage : public CPropertyPage {
public:
    // Keeps a reference, so the settings must outlive the page.
    explicit CPiecesGeneralPage(PiecesSettings& s) : CPropertyPage(IDD_PIECES_GENERAL), m_s(s) {}
    bool OnInitDialog() override {
        // The members are filled before the base call, which moves them into the controls through
        // DoDataExchange; in the other order the controls would show the empty defaults.
        m_name = m_s.name;
        m_autoStart = m_s.autoStart;
        CPropertyPage::OnInitDialog();
        // Hooked up after the controls are filled, so that the filling itself does not mark the
        // page as modified.
        OnControlCode(IDC_P_NAME, EN_CHANGE, [this] { SetModified(); });
        OnCommandId(IDC_P_AUTOSTART, [this] { SetModified(); });
        return true;
    }
    // Serves both directions, members to controls and back; dx says which one is under way.
    void DoDataExchange(CDataExchange& dx) override {
        DDX_Text(dx, IDC_P_NAME, m_name);
        DDX_Check(dx, IDC_P_AUTOSTART, m_autoStart);
    }
    // A meet needs a name: the page is not left while it has none.
    bool OnKillActive() override {
        // The base call comes first because it brings the typed text into m_name; without it the
        // test below would judge the old name.
        if (!CPropertyPage::OnKillActive()) return false;
        // A name made only of blanks counts as empty.
        if (TrimBlanks(m_name).empty()) {
            AppMessageBox(u"Please enter the meet's name.", MB_OK | MB_ICONWARNING);
            GotoDlgCtrl(IDC_P_NAME);
            return false;
        }
        return true;
    }
    // Reads no control itself: it relies on the members having been brought up to date before, as
    // OnKillActive does.
    bool OnApply() override {
        m_s.name = m_name;
        m_s.autoStart = m_autoStart;
        ++applied;
        return true;
    }
    // Only counts; before OnApply nothing has reached the settings.
    void OnReset() override { ++reset; }
    PiecesSettings& m_s;
    CString m_name;
    int m_autoStart = 0;
    int applied = 0, reset = 0, activated = 0;
    bool OnSetActive() override {
        ++activated;
        return true;
    }
};

// Has no exchange members, unlike the general page: OnApply reads the controls directly.
class CPiecesFontPage : public CPropertyPage {
public:
    explicit CPiecesFontPage(PiecesSettings& s) : CPropertyPage(IDD_PIECES_FONT), m_s(s) {}
    bool OnInitDialog() override {
        CPropertyPage::OnInitDialog();
        for (const CString& family : GetFontFamilies()) AddString(IDC_P_FONTS, family);
        // The list sorts itself, so the font is looked up by its name and not by its place in
        // GetFontFamilies. The -1 starts the search at the top. A font that is not installed
        // leaves the list without a selection.
        SetCurSel(IDC_P_FONTS, FindStringExact(IDC_P_FONTS, -1, m_s.font));
        SetDlgItemInt(IDC_P_SIZE, m_s.size);
        // The size the font takes on this screen, as the font page shows it.
        const int dpi = GetScreenDpi();
        // A point is 1/72 inch, and adding 36, half of 72, rounds to the nearest pixel. At 96
        // pixels per inch, 9 points give (864 + 36) / 72 = 12, and 11 points give 1092 / 72 = 15
        // where plain division would give 14.
        SetDlgItemText(IDC_P_DPI, Format(u"%d pixels per inch: %d points are %d pixels", dpi, m_s.size,
                                         (m_s.size * dpi + 36) / 72));
        OnControlCode(IDC_P_SIZE, EN_CHANGE, [this] { SetModified(); });
        OnControlCode(IDC_P_FONTS, CBN_SELCHANGE, [this] { SetModified(); });
        return true;
    }
    // OK refuses a size the screens cannot show.
    bool OnApply() override {
        bool ok = false;
        const long size = GetDlgItemInt(IDC_P_SIZE, &ok);
        // Both ends are allowed: 6 and 72 pass, 5 and 73 do not. The ok flag catches a field that
        // holds no number, such as an empty one.
        if (!ok || size < 6 || size > 72) {
            AppMessageBox(u"The font size must be between 6 and 72 points.", MB_OK | MB_ICONWARNING);
            return false;
        }
        // The first write comes after the check, so a refused size leaves the font unchanged too.
        m_s.size = int(size);
        // With nothing selected the stored font is kept, so a font missing on this system is not
        // lost by pressing OK.
        if (GetCurSel(IDC_P_FONTS) >= 0) m_s.font = GetLBText(IDC_P_FONTS, GetCurSel(IDC_P_FONTS));
        return true;
    }
    PiecesSettings& m_s;
};

// Owns both pages as members, so the pointers given to AddPage stay valid while the sheet lives.
// Both pages work on the same settings.
class CPiecesSheet : public CPropertySheet {
public:
    CPiecesSheet(CDialog* parent, PiecesSettings& s) : CPropertySheet(IDD_PIECES_SHEET, parent, IDC_P_TAB), general(s), font(s) {
        // The order of these calls is the order of the tabs.
        AddPage(&general);
        AddPage(&font);
    }
    CPiecesGeneralPage general;
    CPiecesFontPage font;
};

// ---------------------------------------------------------------------------
// The view

struct PiecesAthlete {
    // Not owned: the text must outlive the struct, as string literals do.
    const char16_t* name;
    int marks;  // attempts with a mark so far
};

// The handlers set up in OnInitDialog capture this, so the view must stay at its address once it
// is initialized.
class CPiecesView : public CDialog {
public:
    CPiecesView() : CDialog(IDD_PIECES_VIEW, nullptr) {}

    // Sets the number of grid columns, so no athlete may have more marks than this.
    static constexpr int kAttempts = 6;
    static constexpr int kClockSeconds = 60;

    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        FillTree();
        for (const PiecesAthlete& a : m_athletes) AddString(IDC_P_ATHLETES, a.name);
        FillGrid();
        SetDlgItemText(IDC_P_NOTE, kPiecesNote);
        SetDlgItemText(IDC_P_STOP_GROUPS, kPiecesStopGroups);
        SetDlgItemText(IDC_P_MESSAGE, u"Next: Long Jump final at 14:30 on the north runway, six attempts for the best eight\r\n"
                                      u"Wind readings from the gauge");
        // Comes after the list is filled because it shows the count: "0 of 6 selected" at the
        // start.
        ShowSelection();
        m_tStart = KClock::Milliseconds();
        // Two ticks a second keep the shown second close to the real one. The time is worked out
        // from m_tStart, not by counting ticks, so a late or lost tick does no harm.
        SetTimer(IDT_P_CLOCK, 500);

        // The handlers are set up after the tree, list and grid are filled, so nothing the filling
        // sets off is taken for a choice of the user.
        OnControlCode(IDC_P_ATHLETES, LBN_SELCHANGE, [this] { ShowSelection(); });
        OnNotifyId(IDC_P_TREE, TVN_SELCHANGED, [this](KNotify& n) { OnTreeSelected(n); });
        OnNotifyId(IDC_P_TREE, NM_CLICK, [this](KNotify&) { OnTreeClick(); });
        OnNotifyId(IDC_P_GRID, GVN_SELCHANGING, [this](KNotify& n) {
            // Only an attempt that has a mark, or the next one, can be chosen.
            const int athlete = n.row - 1;
            // A result of 1 refuses the move. Row 1 is athlete 0, with 3 marks: columns up to 4
            // can be chosen, 5 and 6 cannot. With all 6 marks the limit is 7, past the last
            // column, so nothing is refused.
            if (n.col > m_athletes[size_t(athlete)].marks + 1) n.result = 1;
        });
        OnNotifyId(IDC_P_GRID, GVN_SELCHANGED, [this](KNotify& n) { m_moves.push_back(CCellID(n.row, n.col)); });
        OnCommandId(ID_P_CHECKIN, [this] {
            // These are list positions; they match m_athletes because this list is not sorted. A
            // second check-in appends the same positions again.
            for (int i : GetSelItems(IDC_P_ATHLETES)) m_checkedIn.push_back(i);
        });
        OnUpdateId(ID_P_CHECKIN, [this](CCmdUI& ui) { ui.Enable(GetSelCount(IDC_P_ATHLETES) > 0); });
        // Opens the picker at once; no tree notification is under way here, so nothing has to be
        // deferred.
        OnCommandId(ID_P_STANDINGS, [this] { OpenPicker(); });
        OnCommandId(ID_P_PREFERENCES, [this] {
            // The pages write straight into m_settings, so values taken over with Apply stay even
            // if the sheet is then cancelled.
            CPiecesSheet sheet(this, m_settings);
            m_nSheetResult = sheet.DoModal();
        });
        OnCommandId(ID_P_ADD_ATHLETE, [this] { m_commands.push_back(ID_P_ADD_ATHLETE); });
        return true;
    }

    // A command without a case here, such as ID_P_SETUP, gets an empty string.
    CString GetToolTipText(int id) override {
        switch (id) {
            case ID_P_CHECKIN: return u"Check-In the selected athletes";
            case ID_P_PREFERENCES: return u"Open application settings";
            case ID_P_STANDINGS: return u"Show the standings for the current event";
            default: return CString();
        }
    }

    // The grid and the list keep their places; the grid takes what the view
    // gains.
    void OnSize(int cx, int cy) override {
        // Skips a size that comes while the grid does not exist, and one without width.
        if (!HasControl(IDC_P_GRID) || cx <= 0) return;
        KRect g = GetItemRect(IDC_P_GRID);
        // Keeps the template's right margin: 144 + 369 = 513, which is 7 units short of the view's
        // 520. In a narrow view the grid stays at least 100 pixels wide, so its right edge never
        // passes its left.
        g.right = std::max(g.left + 100, cx - DluToPixelsX(7));
        MoveDlgItem(IDC_P_GRID, g);
        (void)cy;
    }

    void OnTimer(int id) override {
        if (id != IDT_P_CLOCK) return;
        // Whole seconds, rounded down: after 0.9 seconds the clock still shows 01:00.
        const int64_t elapsed = (KClock::Milliseconds() - m_tStart) / 1000;
        // Stops at zero, so a clock that has run out shows 00:00 and no negative time.
        const int64_t left = std::max<int64_t>(0, kClockSeconds - elapsed);
        SetDlgItemText(IDC_P_CLOCK, Format(u"%02d:%02d", int(left / 60), int(left % 60)));
        // Red begins when 45 full seconds have passed, as 60 - 45 = 15.
        const KColor bk = left <= 15 ? RGB(255, 0, 0) : KColorButtonFace;
        for (KButtonColor slot : {BTNST_COLOR_BK_OUT, BTNST_COLOR_BK_IN}) SetButtonColor(IDC_P_CLOCK, slot, bk);
    }

    // Builds three levels: event, round, flight. OnTreeSelected tells a flight by this depth, so
    // the High Jump's "Final", also on the third level, opens the picker as well.
    void FillTree() {
        TreeDeleteAllItems(IDC_P_TREE);
        HTREEITEM lj = TreeInsertItem(IDC_P_TREE, u"Long Jump  (101)");
        HTREEITEM round = TreeInsertItem(IDC_P_TREE, u"Round 1", lj);
        m_flight1 = TreeInsertItem(IDC_P_TREE, u"Flight 1", round);
        m_flight2 = TreeInsertItem(IDC_P_TREE, u"Flight 2*", round);
        HTREEITEM hj = TreeInsertItem(IDC_P_TREE, u"High Jump  (102)");
        m_hjRound = TreeInsertItem(IDC_P_TREE, u"Round 1", hj);
        TreeInsertItem(IDC_P_TREE, u"Final", m_hjRound);
        m_lj = lj;
        m_ljRound = round;
        // Opens the branches above the node, so that the flights show without the user expanding
        // anything.
        TreeEnsureVisible(IDC_P_TREE, m_flight2);
        TreeEnsureVisible(IDC_P_TREE, TreeGetChildItem(IDC_P_TREE, m_hjRound));
    }

    void FillGrid() {
        CGridCtrl& g = Grid(IDC_P_GRID);
        // Drawing is off until the sizes are final, so the grid is not repainted for each cell.
        g.SetRedraw(false);
        // One column and one row more than the data, for the names and the headings; hence the + 1
        // between an athlete's index and the row.
        g.SetColumnCount(1 + kAttempts);
        g.SetRowCount(1 + int(m_athletes.size()));
        g.SetFixedRowCount(1);
        g.SetFixedColumnCount(1);
        g.SetEditable(false);
        g.SetItemText(0, 0, u"Athlete");
        for (int a = 1; a <= kAttempts; ++a) g.SetItemText(0, a, Format(u"Attempt %d", a));
        KFont bold = g.GetFont();
        bold.weight = FW_BOLD;
        for (size_t r = 0; r < m_athletes.size(); ++r) {
            const int row = int(r) + 1;
            g.SetItemText(row, 0, m_athletes[r].name);
            for (int a = 1; a <= m_athletes[r].marks; ++a) {
                // Made-up marks that come out the same in every run. Each third attempt is a red
                // X. Otherwise row 1, attempt 1 gives 6 + 2 % 2 = 6 and (13 + 7) % 100 = 20, so
                // "6.20"; attempt 2 gives "7.27".
                g.SetItemText(row, a, a % 3 == 0 ? CString(u"X") : Format(u"%d.%02d", 6 + (row + a) % 2, (row * 13 + a * 7) % 100));
                if (a % 3 == 0) g.SetItemFgColour(row, a, RGB(255, 0, 0));
            }
            if (m_athletes[r].marks > 0) g.SetItemFont(row, 1, bold);
        }
        // Must follow all texts and fonts, since bold text can need a wider column.
        g.AutoSizeColumns();
        g.SetRedraw(true);
        g.SetFocusCell(1, 1);
        g.SetSelectedRange(1, 1, 1, 1);
    }

    void ShowSelection() {
        SetDlgItemText(IDC_P_SELECTED, Format(u"%d of %d selected", GetSelCount(IDC_P_ATHLETES), GetCount(IDC_P_ATHLETES)));
    }

    // A flight chosen by the user opens the picker once the tree's handler
    // has returned, never inside the tree's own notification.
    void OnTreeSelected(KNotify& n) {
        // A selection made by code, not by mouse or keyboard, opens nothing.
        if (n.action == TVC_UNKNOWN) return;
        const HTREEITEM parent = TreeGetParentItem(IDC_P_TREE, n.item);
        // A flight has a parent and a grandparent. An event fails the first test and a round the
        // second.
        if (!parent || !TreeGetParentItem(IDC_P_TREE, parent)) return;
        m_bInTreeHandler = true;
        // The flag is set only around this call. If the picker ran inside it, OpenPicker would see
        // true and record it; run later, it sees false. The deferred call uses this, so the view
        // must still exist when it comes.
        DeferCall([this] { OpenPicker(); });
        m_bInTreeHandler = false;
    }

    // The selected node loses its highlight on a click and gets it back on
    // the next one.
    void OnTreeClick() {
        // Acts on the selected node wherever the click landed; with none selected there is nothing
        // to switch.
        const HTREEITEM caret = TreeGetSelectedItem(IDC_P_TREE);
        if (!caret) return;
        TreeSetHighlight(IDC_P_TREE, caret, !TreeGetHighlight(IDC_P_TREE, caret));
    }

    void OpenPicker() {
        // Noted before DoModal, while the flag still tells where the call came from.
        m_bPickerOpenedInHandler = m_bInTreeHandler;
        CPiecesPicker picker(this, m_nWhole, m_nSecond);
        // Cancel leaves the view's numbers alone, so the next picker starts from the last accepted
        // ones, 7 and 45 at first.
        if (picker.DoModal() == IDOK) {
            m_nWhole = picker.m_nWhole;
            m_nSecond = picker.m_nSecond;
        }
        // Counts cancelled runs too.
        ++m_nPickerRuns;
    }

    // The result decides the caption, so an unreadable file shows "No photo" and is reported to
    // the caller as false.
    bool ShowPhoto(const CString& path) {
        const bool shown = SetPictureFile(IDC_P_PHOTO, path);
        SetDlgItemText(IDC_P_PHOTO_STATE, shown ? CString(u"Photo") : CString(u"No photo"));
        return shown;
    }

    // The order matters: the index is the list position and one less than the grid row. The marks
    // include both extremes, none and all six.
    std::vector<PiecesAthlete> m_athletes{{u"Smith, Anna", 3}, {u"Okafor, Grace", 2}, {u"Lind, Maja", 0},
                                          {u"Moreau, Claire", 4}, {u"Tanaka, Yui", 1}, {u"Silva, Rosa", 6}};
    HTREEITEM m_lj = 0, m_ljRound = 0, m_flight1 = 0, m_flight2 = 0, m_hjRound = 0;
    int64_t m_tStart = 0;
    int m_nWhole = 7, m_nSecond = 45;
    int m_nPickerRuns = 0;
    bool m_bInTreeHandler = false, m_bPickerOpenedInHandler = false;
    // Stays -1 until a sheet has closed.
    int m_nSheetResult = -1;
    PiecesSettings m_settings;
    std::vector<int> m_checkedIn, m_commands;
    std::vector<CCellID> m_moves;
};

// ---------------------------------------------------------------------------
// The main window

class CPiecesFrame : public CDialog {
public:
    CPiecesFrame() : CDialog(IDD_PIECES_FRAME, nullptr) {}

    bool OnInitDialog() override {
        SetSmallIcon(PIC_PROGRAM);
        LoadMenu(IDR_PIECES_MENU);
        LoadAccelerators(IDR_PIECES_ACCEL);
        CreateToolbar(IDR_PIECES_TOOLS);
        // The view's window is made before SetView hands it over, so commands find its handlers in
        // place.
        m_view.Create(IDD_PIECES_VIEW, this);
        SetView(&m_view);
        // Only sets a flag and closes nothing; whoever runs the window has to look at it.
        OnCommandId(ID_P_EXIT, [this] { m_bExited = true; });
        return true;
    }
    // A main window: Enter and Escape do not end it.
    void OnOK() override {}
    void OnCancel() override {}

    // A member, so the view lives exactly as long as the frame that is its parent.
    CPiecesView m_view;
    bool m_bExited = false;
};
