/*
 * Runs two dialogs for setting up the laser: one shows, measures and resets a flight's control
 * points, the other pages through help pictures. In the first, Round and Flight look up the
 * records by index on each use, KLaserPoints supplies the stored points and board offsets, and Set
 * hands the measuring to CTransferDlg before the values are read back for display. For a jump the
 * entry chosen in the board list decides whether Set and Reset work on the near or far point or on
 * a board's offset. In the second, FindHelpFiles gathers the pictures for the event type, and
 * PictureFile then turns the current number into a file name or an empty string, which controls
 * both the picture and the buttons.
 */
#include "links/SetupRanjorDlgs.h"

#include <algorithm>
#include <filesystem>

#include "foundation/Folders.h"
#include "foundation/Format.h"
#include "foundation/StoreAccess.h"
#include "links/LaserPoints.h"
#include "links/Plugins.h"
#include "links/TransferDlg.h"
#include "model/AppServices.h"
#include "platform/Texts.h"
#include "resources/LaserSetupIds.h"
#include "resources/Pictures.h"

namespace {

CString Text(const char16_t* key, const char16_t* fallback) { return LoadText(key, fallback); }

// The tail is written only with colon set: "Ranjor controls angle" and a text give the two joined
// by ":". Without colon a tail is ignored.
void Log(const char16_t* key, const char16_t* fallback, const CString& tail = CString(), bool colon = false) {
    CString line = Text(key, fallback);
    if (colon) line += u":" + tail;
    AppServices().WriteLog(line);
}

int Message(const char16_t* key, const char16_t* fallback) { return AppMessageBox(Text(key, fallback), MB_OK, key); }

}  // namespace

// ------------------------------------------------------- control points

CSetupRanjorControlsDlg::CSetupRanjorControlsDlg(CDialog* parent) : CDialog(IDD_SETUP_RANJOR_CONTROLS, parent) {}

// Checks the indexes on each call and throws when one is out of range or there is no document. The
// result is the document's own record, not a copy, so changes made through it stay.
CTSRound& CSetupRanjorControlsDlg::Round() const {
    if (!m_pDoc || m_nEvent < 0 || m_nEvent >= m_pDoc->m_events.GetSize()) throw CInvalidArgException();
    CTSEvent& e = m_pDoc->m_events[m_nEvent];
    if (m_nRound < 0 || m_nRound >= e.m_rounds.GetSize()) throw CInvalidArgException();
    return e.m_rounds[m_nRound];
}

// The event and round are checked by Round first, so just the flight index is left to test here.
CTSFlight& CSetupRanjorControlsDlg::Flight() const {
    CTSRound& r = Round();
    if (m_nFlight < 0 || m_nFlight >= r.m_flights.GetSize()) throw CInvalidArgException();
    return r.m_flights[m_nFlight];
}

bool CSetupRanjorControlsDlg::IsJump() const { return (Round().m_nType & EventClassJump) != 0; }
bool CSetupRanjorControlsDlg::IsThrow() const { return (Round().m_nType & EventClassThrow) != 0; }

// 0 means the control points and 1 or more a board whose offset is meant. Events other than jumps
// have no board choice and give 0.
int CSetupRanjorControlsDlg::ChosenBoard() const {
    if (!IsJump()) return 0;
    // With an empty list nothing is chosen: the points themselves.
    return std::max(GetCurSel(IDC_CONTROLS_BOARDS), 0);
}

bool CSetupRanjorControlsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    m_btnNear.Attach(this, IDC_CONTROLS_NEAR);
    m_btnFar.Attach(this, IDC_CONTROLS_FAR);
    const CTSEvent& ev = m_pDoc->m_events[m_nEvent];
    const CTSRound& rd = Round();
    SetDlgItemText(IDC_CONTROLS_TITLE,
                   Format(u"%s (%d,%d,%d)", ev.m_strName, ev.m_nNumber, rd.m_nNumber, Flight().m_nNumber));
    SetDlgItemText(IDC_CONTROLS_DISTANCE_LABEL,
                   IsJump() ? Text(u"\\Strings\\Dialogs\\Setup\\Ranjor\\Controls\\LaserToBoard", u"Laser to Board") + u":"
                            : Text(u"\\Strings\\Dialogs\\Setup\\Ranjor\\Controls\\LaserToCircleCenter",
                                   u"Laser to Circle Center") +
                                  u":");
    // A throw has no boards and no choice between near and far, so those controls go.
    if (IsThrow()) {
        ShowDlgItem(IDC_CONTROLS_BOARDS, false);
        ShowDlgItem(IDC_CONTROLS_NEAR, false);
        ShowDlgItem(IDC_CONTROLS_FAR, false);
    }
    ShowAngle();
    ShowDistance();
    // Closes the gap where the board list would be. The list is filled further down for jumps
    // alone.
    if (!IsJump()) CompactLayout();
    if (IsJump()) {
        ResetContent(IDC_CONTROLS_BOARDS);
        const int count = KLaserPoints::BoardCount(Flight());
        for (int i = 0; i < count; ++i) AddString(IDC_CONTROLS_BOARDS, KLaserPoints::BoardName(Flight(), i));
        if (count > 0) SetCurSel(IDC_CONTROLS_BOARDS, 0);
        GotoDlgCtrl(IDC_CONTROLS_NEAR);
        ColourButtons();
    }
    // False leaves the focus where it was put, which for a jump is the Near button.
    return false;
}

void CSetupRanjorControlsDlg::CompactLayout() {
    // The height to close up is the distance from the list to the distance label: with the list at
    // 20 and the label at 80, all the controls below move up by 60. A second call would find 0 and
    // move nothing, since the list itself stays.
    const int dy = GetItemRect(IDC_CONTROLS_DISTANCE_LABEL).top - GetItemRect(IDC_CONTROLS_BOARDS).top;
    for (int id : {int(IDC_CONTROLS_DISTANCE_LABEL), int(IDC_CONTROLS_DISTANCE), int(IDC_CONTROLS_ANGLE_LABEL),
                   int(IDC_CONTROLS_ANGLE), int(IDC_CONTROLS_SET), int(IDC_CONTROLS_RESET)}) {
        KRect r = GetItemRect(id);
        r.Offset(0, -dy);
        MoveDlgItem(id, r);
    }
}

void CSetupRanjorControlsDlg::ColourButtons() {
    for (CButtonST* b : {&m_btnNear, &m_btnFar}) {
        // True for Near while near is selected and for Far while it is not, so exactly one button
        // is marked.
        const bool chosen = (b == &m_btnNear) == (m_bNearSelected != 0);
        const KColor colour = chosen ? m_crSelected : KColorButtonFace;
        // All three states get the same colour; otherwise the mark would vanish under the mouse or
        // with the focus.
        b->SetColor(BTNST_COLOR_BK_IN, colour);
        b->SetColor(BTNST_COLOR_BK_OUT, colour);
        b->SetColor(BTNST_COLOR_BK_FOCUS, colour);
    }
}

// The value is put into a temporary mark so that it is written in the measure system of the flight
// and by the rules for the round's type, like a result.
CString CSetupRanjorControlsDlg::DistanceText(double value) const {
    CMark m;
    m.m_dMark = value;
    CString text;
    m.ToText(text, Round().m_nType, Flight().m_nMeasureSystem, 0, m_pDoc->m_bRulebookFlag != 0, 2, false);
    return text;
}

// Reads the stored point anew, so it shows the current value after a transfer or a reset. Each
// call also writes a log line, so switching between Near and Far is logged as well.
void CSetupRanjorControlsDlg::ShowAngle() {
    CMark m;
    m.m_control.m_nHorizAngle = KLaserPoints::Point(Flight(), NearChosen()).m_nHorizAngle;
    CString text;
    m.AngleToText(text, 3, 0);
    SetDlgItemText(IDC_CONTROLS_ANGLE, text);
    Log(u"\\Strings\\Info\\LaserControlsAngle", u"Ranjor controls angle", text, true);
}

void CSetupRanjorControlsDlg::ShowDistance() {
    const CString text = DistanceText(KLaserPoints::Point(Flight(), NearChosen()).m_dHorizDist);
    SetDlgItemText(IDC_CONTROLS_DISTANCE, text);
    Log(u"\\Strings\\Info\\LaserControlsDist", u"Ranjor controls distance", text, true);
}

void CSetupRanjorControlsDlg::ShowBoardDistance(int board) {
    // An index outside the list leaves the text as it is.
    if (board < 0 || board >= KLaserPoints::BoardCount(Flight())) return;
    const CString text = DistanceText(KLaserPoints::BoardOffset(Flight(), board));
    SetDlgItemText(IDC_CONTROLS_DISTANCE, text);
    Log(u"\\Strings\\Info\\LaserControlsDist", u"Ranjor controls distance", text, true);
}

bool CSetupRanjorControlsDlg::OnCommand(int id, int code, KCommandSource source) {
    switch (id) {
        case IDC_CONTROLS_SET:
            OnSet();
            return true;
        case IDC_CONTROLS_RESET:
            OnReset();
            return true;
        case IDC_CONTROLS_NEAR:
            OnNear();
            return true;
        case IDC_CONTROLS_FAR:
            OnFar();
            return true;
        case IDC_CONTROLS_BOARDS:
            // Other notifications of the list are taken as handled without any action.
            if (code == LBN_SELCHANGE) OnBoardSelChange();
            return true;
        default:
            return CDialog::OnCommand(id, code, source);
    }
}

void CSetupRanjorControlsDlg::OnNear() {
    // Set before the redraw, because ColourButtons marks the button by this flag.
    m_bNearSelected = 1;
    ShowAngle();
    ShowDistance();
    ColourButtons();
}

void CSetupRanjorControlsDlg::OnFar() {
    m_bNearSelected = 0;
    ShowAngle();
    ShowDistance();
    ColourButtons();
}

// Entry 0, or no selection, stands for the laser's control points; a later entry stands for the
// distance from the first board to that one, and the label then names both boards.
void CSetupRanjorControlsDlg::OnBoardSelChange() {
    const int board = GetCurSel(IDC_CONTROLS_BOARDS);
    const bool points = board <= 0;
    if (points) {
        SetDlgItemText(IDC_CONTROLS_DISTANCE_LABEL,
                       Text(u"\\Strings\\Dialogs\\Setup\\Ranjor\\Controls\\LaserToBoard", u"Laser to Board") + u":");
    } else {
        SetDlgItemText(IDC_CONTROLS_DISTANCE_LABEL, KLaserPoints::BoardName(Flight(), 0) + u" " +
                                                         Text(u"\\Strings\\Dialogs\\General\\To", u"To") + u" " +
                                                         KLaserPoints::BoardName(Flight(), board) + u":");
    }
    // An offset is a plain distance without an angle or a near and far side, so these controls
    // show for the points alone.
    for (int id : {int(IDC_CONTROLS_NEAR), int(IDC_CONTROLS_FAR), int(IDC_CONTROLS_ANGLE_LABEL), int(IDC_CONTROLS_ANGLE)})
        ShowDlgItem(id, points);
    if (points) {
        ShowAngle();
        ShowDistance();
    } else {
        ShowBoardDistance(board);
    }
}

// Needs the plug-in and leaves before the start is logged when it is missing. Once the start is
// logged, the end is logged too, even when the measurement is refused.
void CSetupRanjorControlsDlg::OnSet() {
    if (!theRanjorLibrary.IsLoaded() || !theRanjorPlugin) {
        Message(u"\\Strings\\Alerts\\PluginNotInstalled",
                u"The plug-in required to complete this operation has not been installed.");
        return;
    }
    Log(u"\\Strings\\Info\\LaserControlsStart", u"Ranjor controls setup started");
    const int board = ChosenBoard();
    // A later board's offset counts from the first board, so both of the first board's points must
    // be set before it can be measured.
    if (IsJump() && board >= 1 && (!KLaserPoints::IsSet(Flight(), true) || !KLaserPoints::IsSet(Flight(), false))) {
        Message(u"\\Strings\\Alerts\\BoardControlsNotSet", u"The Board #1 controls have not been set.");
    } else {
        CTransferDlg dlg(this);
        dlg.m_pDoc = m_pDoc;
        dlg.m_nEvent = m_nEvent;
        dlg.m_nRound = m_nRound;
        dlg.m_nFlight = m_nFlight;
        // The transfer dialog is told the flight, which point and which board; a board of 0 asks
        // for the point itself.
        dlg.m_nOperation = TransferControlPoints;
        dlg.m_bNearPoint = NearChosen() ? 1 : 0;
        dlg.m_nBoard = board;
        dlg.DoModal();
        // The values are read back whatever DoModal returned, so after a cancelled transfer the
        // stored ones are shown.
        ShowAngle();
        if (board < 1)
            ShowDistance();
        else
            ShowBoardDistance(board);
    }
    Log(u"\\Strings\\Info\\LaserControlsEnd", u"Ranjor controls setup complete");
}

// With global points the change goes through KLaserPoints, which is given a freshly made
// CLaserControls; otherwise the point is reset in the flight's own record. Writing to the flight
// directly in the global case would bypass the global points.
void CSetupRanjorControlsDlg::ResetPoint(bool nearPoint) {
    if (KLaserPoints::IsGlobal()) {
        CTSFlight& f = Flight();
        KLaserPoints::SetPoint(f, nearPoint, CLaserControls());
    } else {
        (nearPoint ? Flight().m_horizontal.m_near : Flight().m_horizontal.m_far).Reset();
    }
}

void CSetupRanjorControlsDlg::ResetNearControl() { ResetPoint(true); }
void CSetupRanjorControlsDlg::ResetFarControl() { ResetPoint(false); }

// Clears just what is on display: a board's offset becomes 0 and the points stay, or the chosen
// point is reset and its counterpart and the offsets are not touched.
void CSetupRanjorControlsDlg::OnReset() {
    const int board = ChosenBoard();
    if (IsJump() && board >= 1) {
        KLaserPoints::SetBoardOffset(Flight(), board, 0.0);
        ShowBoardDistance(board);
    } else {
        ResetPoint(NearChosen());
        ShowAngle();
        ShowDistance();
    }
    Log(u"\\Strings\\Info\\LaserControlsReset", u"Ranjor controls reset");
}

void CSetupRanjorControlsDlg::OnOK() {
    // A failed save is reported, but the dialog closes all the same.
    if (!AppServices().SaveConfiguration())
        Message(u"\\Strings\\Alerts\\ErrWriteReg", u"Error writing registry file.");
    EndDialog(IDOK);
}

// ----------------------------------------------------------------- help

CString LaserHelpBase(uint32_t eventType) {
    // The result is the leading part of the picture file names, so it must match the files in the
    // Help folder exactly. Long and triple jump share one set, and an empty result means that the
    // type has no pictures.
    switch (eventType) {
        case EventTypeDiscusThrow:
            return u"Discus";
        case EventTypeHammerThrow:
            return u"Hammer";
        case EventTypeJavelinThrow:
            return u"Javelin";
        case EventTypeLongJump:
        case EventTypeTripleJump:
            return u"LongTriple";
        case EventTypeShotPut:
            return u"Shotput";
        case EventTypeWeightThrow:
            return u"Weight";
        default:
            return CString();
    }
}

CSetupRanjorHelpDlg::CSetupRanjorHelpDlg(CDialog* parent) : CDialog(IDD_SETUP_RANJOR_HELP, parent) {}

bool CSetupRanjorHelpDlg::FindHelpFiles(uint32_t eventType) {
    namespace fs = std::filesystem;
    m_strBase = LaserHelpBase(eventType);
    m_files.clear();
    // A kind without pictures has none: no search for "_*.jpg".
    if (m_strBase.empty()) return false;
    const fs::path folder = Folders::ProgramFolder() / "Help";
    const CString prefix = m_strBase + u"_";
    // With an error code a missing or unreadable folder ends the search with no files instead of
    // throwing.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const CString name = FromUtf8(it->path().filename().string());
        // The length test asks for at least one character between the prefix and ".jpg":
        // "Discus_01.jpg" has 13 and needs more than 7 + 4, while "Discus_.jpg" has exactly 11 and
        // is left out. Upper and lower case must match.
        if (name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - 4, 4, u".jpg") == 0)
            m_files.push_back(name);
    }
    // A folder is listed in no fixed order, and the binary search in PictureFile works on a sorted
    // list only.
    std::sort(m_files.begin(), m_files.end());
    return !m_files.empty();
}

// Picture 1 of "Discus" is "Discus_01.jpg" and picture 12 is "Discus_12.jpg". The name is returned
// only if that file was found, so an empty result serves as the end of the series. Files named in
// another way, such as "Discus_a.jpg", are in the list but are not reached by number.
CString CSetupRanjorHelpDlg::PictureFile(int n) const {
    if (m_strBase.empty() || n < 1) return CString();
    const CString name = Format(u"%s_%02ld.%s", m_strBase, static_cast<long>(n), u"jpg");
    return std::binary_search(m_files.begin(), m_files.end(), name) ? name : CString();
}

// The path is kept even when the picture cannot be loaded.
bool CSetupRanjorHelpDlg::ShowPicture(const CString& path) {
    m_strPath = path;
    return m_picture.Load(path);
}

bool CSetupRanjorHelpDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    m_picture.Attach(this, IDC_HELP_PICTURE);
    // The starting layout is stored before anything is resized, because OnSize computes each new
    // place from it.
    m_clientSize = GetClientSize();
    m_pictureRect = GetItemRect(IDC_HELP_PICTURE);
    m_closeRect = GetItemRect(IDC_HELP_CLOSE);
    m_previousRect = GetItemRect(IDC_HELP_PREVIOUS);
    m_nextRect = GetItemRect(IDC_HELP_NEXT);
    // In a window 300 high with Close at 260 the gap is 40; with Close at 150 of 300 across, the
    // ratio is 0.5. A width of 0 is not divided by.
    m_nBottomGap = m_clientSize.cy - m_closeRect.top;
    m_dCloseRatio = m_clientSize.cx > 0 ? double(m_closeRect.left) / m_clientSize.cx : 0.0;
    EnableDlgItem(IDC_HELP_PREVIOUS, false);
    EnableDlgItem(IDC_HELP_NEXT, false);
    // Unlike in the controls dialog, an index out of range does not throw: the type stays 0 and
    // goes through the same search.
    uint32_t type = 0;
    if (m_pDoc && m_nEvent >= 0 && m_nEvent < m_pDoc->m_events.GetSize() && m_nRound >= 0 &&
        m_nRound < m_pDoc->m_events[m_nEvent].m_rounds.GetSize())
        type = m_pDoc->m_events[m_nEvent].m_rounds[m_nRound].m_nType;
    FindHelpFiles(type);
    const CString first = PictureFile(m_nPicture);
    // Tests the picture to be shown and not the result of the search, since files may exist
    // without one of this number.
    if (first.empty()) {
        Message(u"\\Strings\\Alerts\\NoValidRanjorHelp", u"No Ranjor help files were found in the Help directory.");
        EndDialog(IDOK);
        return true;
    }
    ShowPicture(FromUtf8((Folders::ProgramFolder() / "Help" / ToUtf8(first)).string()));
    UpdateButtons();
    return true;
}

// A button is on only when the neighbouring picture exists. At picture 1 the number before is 0,
// for which PictureFile returns nothing, so Previous is off.
void CSetupRanjorHelpDlg::UpdateButtons() {
    EnableDlgItem(IDC_HELP_NEXT, !PictureFile(m_nPicture + 1).empty());
    EnableDlgItem(IDC_HELP_PREVIOUS, !PictureFile(m_nPicture - 1).empty());
}

bool CSetupRanjorHelpDlg::OnCommand(int id, int code, KCommandSource source) {
    switch (id) {
        case IDC_HELP_NEXT:
            OnNext();
            return true;
        case IDC_HELP_PREVIOUS:
            OnPrevious();
            return true;
        case IDC_HELP_CLOSE:
            OnClose();
            return true;
        default:
            return CDialog::OnCommand(id, code, source);
    }
}

void CSetupRanjorHelpDlg::OnNext() {
    // The number moves on; the picture only when there is one of it.
    ++m_nPicture;
    const CString name = PictureFile(m_nPicture);
    if (!name.empty()) ShowPicture(FromUtf8((Folders::ProgramFolder() / "Help" / ToUtf8(name)).string()));
    UpdateButtons();
}

// Mirrors OnNext: going back from 1 would make the number 0 and leave the picture in place, and
// the buttons are then set for number 0.
void CSetupRanjorHelpDlg::OnPrevious() {
    --m_nPicture;
    const CString name = PictureFile(m_nPicture);
    if (!name.empty()) ShowPicture(FromUtf8((Folders::ProgramFolder() / "Help" / ToUtf8(name)).string()));
    UpdateButtons();
}

void CSetupRanjorHelpDlg::OnClose() {
    // The dialog stays open when its data cannot be taken over.
    if (UpdateData(true)) EndDialog(IDOK);
}

void CSetupRanjorHelpDlg::OnSize(int cx, int cy) {
    CDialog::OnSize(cx, cy);
    // A size message can arrive before OnInitDialog has stored the layout, and then there is
    // nothing to compute from.
    if (m_clientSize.cx <= 0 || !HasControl(IDC_HELP_PICTURE)) return;
    // The picture grows with the window; the buttons keep their size and
    // their distance from the bottom, Close its place as a share of the
    // width, Previous and Next their distance to Close.
    KRect pic = m_pictureRect;
    // The margin on the right is kept: with the picture ending at 380 in a width of 400, a new
    // width of 500 puts the edge at 480. The bottom works the same way, and the left and top edges
    // stay.
    pic.right = cx - (m_clientSize.cx - m_pictureRect.right);
    pic.bottom = cy - (m_clientSize.cy - m_pictureRect.bottom);
    MoveDlgItem(IDC_HELP_PICTURE, pic);
    const int top = cy - m_nBottomGap;
    // The ratio is the one taken at the start and is not worked out again, so rounding does not
    // add up over many resizes.
    const int closeLeft = static_cast<int>(m_dCloseRatio * cx);
    auto place = [&](int id, const KRect& was, int left) {
        MoveDlgItem(id, KRect{left, top, left + was.Width(), top + was.Height()});
    };
    place(IDC_HELP_CLOSE, m_closeRect, closeLeft);
    place(IDC_HELP_PREVIOUS, m_previousRect, closeLeft - (m_closeRect.left - m_previousRect.left));
    place(IDC_HELP_NEXT, m_nextRect, closeLeft + (m_nextRect.left - m_closeRect.left));
    // The rectangles and the client size are the base for the next call and must be renewed
    // together; an old size with new rectangles would shift the margins.
    m_pictureRect = pic;
    m_closeRect = GetItemRect(IDC_HELP_CLOSE);
    m_previousRect = GetItemRect(IDC_HELP_PREVIOUS);
    m_nextRect = GetItemRect(IDC_HELP_NEXT);
    m_clientSize = KSize{cx, cy};
    Invalidate();
}
