/*
 * Ranks the athletes of one flight or of a round and shows them in a grid. The ranking methods
 * refill m_rows and call ComputeStandings, SetupGrid then sizes the grid and ties its rows to
 * entries of m_rows, and FillRows draws the texts from the document; a change of view needs all
 * three in that order, a change of units, choice or window size only the last. The mode decides
 * whether a click on a row does nothing, toggles an athlete for a jump-off or puts an athlete into
 * the final. While a final is being filled the round holds a temporary flight that can shift
 * m_nFlight; it is taken out again on closing, cancelling or destruction.
 */
#include "screens/StandingsDlg.h"

#include <algorithm>

#include "foundation/Format.h"
#include "foundation/KError.h"
#include "foundation/StoreAccess.h"
#include "links/Plugins.h"
#include "links/ScoreboardCommands.h"
#include "model/FlightRef.h"
#include "model/Ranking.h"
#include "model/TarsionDoc.h"
#include "platform/Texts.h"
#include "resources/Pictures.h"
#include "resources/StandingsIds.h"
#include "shell/Openers.h"

namespace {

constexpr KColor kWhite = 0xFFFFFF;
// Background of the rows whose athletes are chosen for a jump-off.
constexpr KColor kChosen = 0xC8C8C8;

CString Text(const char16_t* key, const char16_t* fallback = u"") { return StoreText(key, fallback); }

bool ScoreboardPluginLoaded() { return theScoreboardLibrary.IsLoaded(); }

}  // namespace

// Only binds ids to handlers; the document and the indices are set by the caller afterwards, so
// nothing here may read them at once. The radio buttons and the menu commands for the two views
// share handlers, which keeps m_nShowEvent and the radio state in step.
CStandingsDlg::CStandingsDlg(CDialog* parent) : CToolbarDialog(IDD_STANDINGS, parent, IDR_STANDINGS_TOOLBAR) {
    BindGrid(IDC_STANDINGS_GRID, m_grid);
    OnCommandId(ID_STANDINGS_CLOSE, [this] { OnCloseCommand(); });
    OnCommandId(ID_STANDINGS_CONVERT, [this] { OnConvert(); });
    OnCommandId(ID_STANDINGS_SEND, [this] { OnSendStandings(); });
    OnCommandId(ID_STANDINGS_MESSAGE, [this] {
        // The reference is built when the command runs, because m_nFlight is not yet set at
        // construction and can shift while the temporary flight exists.
        KOpenRequest request{this, m_pDoc, KFlightRef(m_nEvent, m_nRound, m_nFlight)};
        KOpeners::Open(KWindow::ScoreboardMessage, request);
    });
    // The scoreboard manager is reached only with its plug-in, and the
    // commands are enabled only then.
    OnCommandId(ID_STANDINGS_INITIALIZE, [] { ScoreboardCommands().RequestInitialize(); });
    OnCommandId(ID_STANDINGS_STOP, [] { ScoreboardCommands().Stop(); });
    OnCommandId(ID_STANDINGS_SETUP_JUMP_OFF, [this] { OnSetupJumpOff(); });
    OnCommandId(ID_STANDINGS_VIEW_FLIGHT, [this] { OnShowFlight(); });
    OnCommandId(IDC_STANDINGS_SHOW_FLIGHT, [this] { OnShowFlight(); });
    OnCommandId(ID_STANDINGS_VIEW_EVENT, [this] { OnShowEvent(); });
    OnCommandId(IDC_STANDINGS_SHOW_EVENT, [this] { OnShowEvent(); });
    OnNotifyId(IDC_STANDINGS_GRID, NM_CLICK, [this](KNotify& n) { OnRowClick(n.row); });

    // These conditions are evaluated at each update, so the handlers only change the flags and the
    // mode; OnSetupJumpOff then calls UpdateToolbar to have them applied.
    OnUpdateId(ID_STANDINGS_CLOSE, [this](CCmdUI& ui) { ui.Enable(m_bCloseEnabled); });
    OnUpdateId(ID_STANDINGS_CONVERT, [this](CCmdUI& ui) { ui.Enable(m_bConvertEnabled); });
    OnUpdateId(ID_STANDINGS_SEND, [this](CCmdUI& ui) { ui.Enable(ScoreboardPluginLoaded() && m_bSendEnabled); });
    OnUpdateId(ID_STANDINGS_MESSAGE, [](CCmdUI& ui) { ui.Enable(ScoreboardPluginLoaded()); });
    OnUpdateId(ID_STANDINGS_INITIALIZE,
               [this](CCmdUI& ui) { ui.Enable(m_nMode == StandingsView && ScoreboardPluginLoaded()); });
    OnUpdateId(ID_STANDINGS_STOP,
               [this](CCmdUI& ui) { ui.Enable(m_nMode == StandingsView && ScoreboardPluginLoaded()); });
    // m_pDoc is tested before IsVertical, which reaches through it to the round.
    OnUpdateId(ID_STANDINGS_SETUP_JUMP_OFF,
               [this](CCmdUI& ui) { ui.Enable(m_nMode == StandingsView && m_pDoc && IsVertical()); });
}

CStandingsDlg::~CStandingsDlg() {
    // However the screen ends, the temporary flight does not stay in the meet.
    try {
        // Does nothing after OnCancel or OnCloseCommand, which have already set m_nTempFlight to
        // -1. The document must outlive the dialog for this call, and an exception must not leave
        // a destructor.
        RemoveTemporaryFlight();
    } catch (...) {
    }
}

// Resolved from the indices at every call, so a corrected m_nFlight takes effect at once. A
// reference kept across adding or removing a flight may no longer name the same one.
CTSRound& CStandingsDlg::Round() { return KFlightRef(m_nEvent, m_nRound, m_nFlight).Round(*m_pDoc); }
CTSFlight& CStandingsDlg::Flight() { return KFlightRef(m_nEvent, m_nRound, m_nFlight).Flight(*m_pDoc); }
bool CStandingsDlg::IsVertical() { return IsVerticalEvent(Round().m_nType); }

// Handles no id itself: the commands are bound in the constructor.
int CStandingsDlg::OnToolbarCommand(int) { return 0; }

bool CStandingsDlg::PreTranslateKeyDown(int vk, unsigned mods) {
    // Enter and Escape neither confirm nor close the screen.
    if (mods == 0 && (vk == VK_RETURN || vk == VK_ESCAPE)) return true;
    // Enter or Escape together with a modifier key still reaches the base class.
    return CToolbarDialog::PreTranslateKeyDown(vk, mods);
}

// Needs m_pDoc and the three indices set beforehand. The mode settles the title, the visible
// controls and m_nShowEvent first, since the ranking and the grid built at the end depend on them.
bool CStandingsDlg::OnInitDialog() {
    if (!m_pDoc) throw CInvalidArgException();
    CToolbarDialog::OnInitDialog();
    LoadMenu(IDR_STANDINGS_MENU);
    LoadAccelerators(IDR_STANDINGS_ACCEL);
    ApplyTexts(*this);
    SetSmallIcon(PIC_PROGRAM);
    // The size from which OnSize measures its first change.
    const KSize client = GetClientSize();
    m_nClientWidth = client.cx;
    m_nClientHeight = client.cy;

    const CTSEvent& event = KFlightRef(m_nEvent, m_nRound, m_nFlight).Event(*m_pDoc);
    const CTSFlight& flight = Flight();
    SetDlgItemText(IDC_STANDINGS_COLUMN_LEGEND,
                   IsVertical() ? Text(u"\\Strings\\Dialogs\\Standings\\BestHeightAttempts") + u"/" : CString());
    SetDlgItemText(IDC_STANDINGS_PLACE_LEGEND, Text(u"\\Strings\\Dialogs\\Standings\\EventFlightPlaceHelp"));
    // The display starts in the flight's own units. The setting belongs to the document, so
    // OnConvert changes it there and not just for this dialog.
    m_pDoc->m_nDisplaySystem = flight.m_nMeasureSystem;

    if (m_nMode == StandingsAddToFinal) {
        SetWindowText(Text(u"\\Strings\\Dialogs\\Standings\\AddAthleteToFinal"));
        // There is nothing to confirm in this mode: a click on a row adds the athlete at once,
        // after a question.
        for (int id : {int(IDOK), int(IDCANCEL), int(IDC_STANDINGS_QUALIFIED), int(IDC_STANDINGS_QUALIFIED_LABEL)})
            ShowDlgItem(id, false);
        m_bSendEnabled = false;
        // The candidates come from several flights, so FillRows is to put the event place first.
        m_nShowEvent = 1;
    } else if (m_nMode == StandingsJumpOff) {
        SetWindowText(Text(u"\\Strings\\Dialogs\\Standings\\SelectAthletesForJumpOff"));
        ShowDlgItem(IDC_STANDINGS_QUALIFIED, false);
        ShowDlgItem(IDC_STANDINGS_QUALIFIED_LABEL, false);
        m_bSendEnabled = false;
        m_nShowEvent = 0;
        ShowStoreMessage(u"\\Strings\\Dialogs\\Standings\\JumpOffHelp", MB_OK);
    } else {
        CString which;
        // Jump-offs are shown by a small ordinal: flight number 0x4000 reads as 1, 0x4001 as 2.
        if (flight.IsCombinedFinal())
            which = Format(u"(%ld, %ld, %c) %s", event.m_nNumber, Round().m_nNumber, u'F', event.m_strName);
        else if (flight.IsJumpOff())
            which = Format(u"(%ld, %ld, %s %d) %s", event.m_nNumber, Round().m_nNumber,
                           Text(u"\\Strings\\General\\JumpOff", u"Jump-Off"), flight.m_nNumber - 0x3FFF,
                           event.m_strName);
        else
            which = Format(u"(%ld, %ld, %ld) %s", event.m_nNumber, Round().m_nNumber, flight.m_nNumber,
                           event.m_strName);
        SetWindowText(Text(u"\\Strings\\Dialogs\\Standings\\Title", u"Standings") + u" - " + which);
        ShowDlgItem(IDOK, false);
        ShowDlgItem(IDCANCEL, false);
        if (flight.m_bQualifyingMark) {
            // Counted once on opening; later changes of view or units leave the number as it is.
            int qualified = 0;
            for (const CAthlete& a : flight.m_athletes) qualified += a.IsQualified() ? 1 : 0;
            m_strQualified = Format(u"%ld", qualified);
            SetDlgItemText(IDC_STANDINGS_QUALIFIED, m_strQualified);
        } else {
            ShowDlgItem(IDC_STANDINGS_QUALIFIED, false);
            ShowDlgItem(IDC_STANDINGS_QUALIFIED_LABEL, false);
        }
        m_nShowEvent = 0;
    }

    // Nothing to choose between for a combined final or a round of one flight.
    if (flight.IsCombinedFinal() || m_pDoc->FindFlightIndex(m_nFlight, m_nEvent, m_nRound, -1, false) < 0)
        for (int id : {IDC_STANDINGS_SHOW_GROUP, IDC_STANDINGS_SHOW_FLIGHT, IDC_STANDINGS_SHOW_EVENT})
            ShowDlgItem(id, false);

    {
        CWaitCursor wait;
        if (m_nMode == StandingsAddToFinal) {
            RankAddToFinal();
        } else {
            const CHorizontalEvent& h = Flight().m_horizontal;
            // Such a flight opens with event places although only its own athletes are listed.
            // With m_nShowEvent set, FillRows puts the event place first and counts the marks of
            // all attempts, not just the qualifying ones.
            if (Flight().IsCombinedFinal() || (h.m_bFinalPhase && h.m_nQualifyAttempts > 0)) {
                m_nShowEvent = 1;
                // The flight's own athletes, ranked over the round.
                const int n = CountFlightAthletes(m_pDoc, m_nEvent, m_nRound, m_nFlight, ViewAll);
                m_rows.RemoveAll();
                m_rows.SetSize(n);
                Flight().BuildAthleteRefs(m_rows, Round().m_nType, n, false, ViewAll, m_pDoc, m_nEvent, m_nRound,
                                          m_nFlight, false);
                ComputeStandings(m_rows, n, RankEvent, Round().m_nType, false, m_pDoc, m_nEvent, m_nRound,
                                 m_nFlight);
            } else {
                RankFlightView();
            }
        }
        SetupGrid(m_rows.GetSize());
        FillRows();
    }
    SetRadioIndex(IDC_STANDINGS_SHOW_FLIGHT, m_nShowEvent);
    // Set last: until now OnSize leaves the controls alone, as the grid has no rows yet and the
    // starting size may be unknown.
    m_bInitialised = true;
    return true;
}

void CStandingsDlg::RankFlightView() {
    // The smaller of the two counts, so that no row is made beyond the athletes the flight holds.
    const int n = std::min(CountFlightAthletes(m_pDoc, m_nEvent, m_nRound, m_nFlight, ViewAll),
                           Flight().m_athletes.GetSize());
    m_rows.RemoveAll();
    m_rows.SetSize(n);
    Flight().BuildAthleteRefs(m_rows, Round().m_nType, n, false, ViewAll, m_pDoc, m_nEvent, m_nRound, m_nFlight,
                              false);
    ComputeStandings(m_rows, n, RankFlight, Round().m_nType, false, m_pDoc, m_nEvent, m_nRound, m_nFlight);
}

void CStandingsDlg::RankEventView() {
    // Every athlete of the round once: combined finals and jump-offs hold
    // copies of athletes of the other flights.
    const CTSRound& round = Round();
    m_rows.RemoveAll();
    for (int f = 0; f < round.m_flights.GetSize(); ++f) {
        const CTSFlight& flight = round.m_flights[f];
        // Without a temporary flight m_nTempFlight is -1, which matches no index.
        if (flight.IsCombinedFinal() || flight.IsJumpOff() || f == m_nTempFlight) continue;
        for (int a = 0; a < flight.m_athletes.GetSize(); ++a) m_rows.Add(MakeAthleteRef(m_nEvent, m_nRound, f, a));
    }
    ComputeStandings(m_rows, m_rows.GetSize(), RankEvent, round.m_nType, false, m_pDoc, m_nEvent, m_nRound, m_nFlight);
}

// Lists the athletes who can be forced into the shown final. Their flights are searched in all
// entries of the event list with the same event and round number, their athletes are copied into
// one temporary flight, and the copies' originals become the rows ranked together.
void CStandingsDlg::RankAddToFinal() {
    const CTSEvent& shownEvent = KFlightRef(m_nEvent, m_nRound, m_nFlight).Event(*m_pDoc);
    const int eventNumber = shownEvent.m_nNumber;
    const int roundNumber = Round().m_nNumber;
    // Taken before the temporary flight is added, which would make even a round of one flight
    // count as two. In a round of one ordinary flight that flight is itself the source; otherwise
    // the shown flight is left out.
    const bool severalFlights = Round().m_flights.GetSize() > 1;

    // The source flights, found before the temporary flight moves any index.
    std::vector<KFlightRef> sources;
    for (int e = 0; e < m_pDoc->m_events.GetSize(); ++e) {
        const CTSEvent& event = m_pDoc->m_events[e];
        if (event.m_nNumber != eventNumber) continue;
        for (int r = 0; r < event.m_rounds.GetSize(); ++r) {
            const CTSRound& round = event.m_rounds[r];
            if (round.m_nNumber != roundNumber) continue;
            for (int f = 0; f < round.m_flights.GetSize(); ++f) {
                const CTSFlight& flight = round.m_flights[f];
                // Jump-offs hold copies of athletes who are in their source
                // flight already.
                if (flight.IsCombinedFinal() || flight.IsJumpOff() || flight.m_nNumber == TemporaryFinalFlight)
                    continue;
                if (severalFlights && e == m_nEvent && r == m_nRound && f == m_nFlight) continue;
                sources.push_back(KFlightRef(e, r, f));
            }
        }
    }
    m_rows.RemoveAll();
    // No candidates: the grid gets only its header row, and no temporary flight is made that would
    // have to be removed.
    if (sources.empty()) return;

    const int temp = Round().AddFlight(TemporaryFinalFlight);
    // m_nTempFlight is still -1 here, so the clean-up will not touch the round.
    if (temp < 0) {
        ShowStoreMessage(u"\\Strings\\Alerts\\TooMuchData", MB_OK | MB_ICONWARNING);
        return;
    }
    m_nTempFlight = temp;
    // Flights numbered above the temporary one moved up by one.
    for (KFlightRef& s : sources)
        if (s.event == m_nEvent && s.round == m_nRound && s.flight >= temp) ++s.flight;
    // The shown flight moves like the sources: with temp at 2, index 2 becomes 3 and index 1
    // stays. RemoveTemporaryFlight takes the step back.
    if (m_nFlight >= temp) ++m_nFlight;

    // These references are taken only now, because adding a flight can move the others in the
    // list.
    CTSFlight& tempFlight = Round().m_flights[temp];
    const CTSFlight& first = sources.front().Flight(*m_pDoc);
    // Attempts, height plan and units come from the first source flight alone, whatever the other
    // sources use.
    tempFlight.m_horizontal = first.m_horizontal;
    tempFlight.m_vertical.CopyPlanFrom(first.m_vertical);
    tempFlight.m_nMeasureSystem = first.m_nMeasureSystem;
    bool full = false;
    for (const KFlightRef& s : sources) {
        const CTSFlight& source = s.Flight(*m_pDoc);
        for (int a = 0; a < source.m_athletes.GetSize() && !full; ++a) {
            const int at = tempFlight.AddAthlete();
            if (at < 0) {
                // Ends the copying for the remaining sources too, through the loop condition. The
                // athletes copied so far are still ranked and shown.
                full = true;
                break;
            }
            CAthlete copy = source.m_athletes[a];
            tempFlight.m_athletes[at] = copy;
            // The row names the original athlete and not the copy, so a click puts a reference
            // into the final that does not point into the temporary flight. It is built from the
            // already shifted index and so fits the list as it stands now.
            m_rows.Add(s.RefOf(a));
        }
    }
    Round().Relink();
    if (full) ShowStoreMessage(u"\\Strings\\Alerts\\TooMuchData", MB_OK | MB_ICONWARNING);
    ComputeStandings(m_rows, m_rows.GetSize(), RankEvent, Round().m_nType, false, m_pDoc, m_nEvent, m_nRound, temp);
}

void CStandingsDlg::RefreshStandings() {
    CWaitCursor wait;
    if (m_nShowEvent)
        RankEventView();
    else
        RankFlightView();
    // Must follow the ranking, which decides how many rows there are.
    SetupGrid(m_rows.GetSize());
    FillRows();
}

// Rebuilds the grid for the current mode and event type but leaves the athlete rows without text;
// FillRows has to follow.
void CStandingsDlg::SetupGrid(int rows) {
    const bool vertical = IsVertical();
    m_grid.DeleteAllItems();
    m_grid.SetEditable(false);
    m_grid.SetColumnCount(vertical ? 6 : 5);
    m_grid.SetRowCount(rows + 1);
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(0);
    // Rows can be selected only in the two modes where a click acts, so the mode must be set
    // before this call.
    const bool choosing = m_nMode == StandingsAddToFinal || m_nMode == StandingsJumpOff;
    m_grid.SetListMode(choosing);
    m_grid.EnableSelection(choosing);
    m_grid.SetSingleRowSelection(choosing);
    const char16_t* headers[] = {u"\\Strings\\Dialogs\\Standings\\Place", u"\\Strings\\Dialogs\\Standings\\Mark",
                                 u"\\Strings\\Dialogs\\Standings\\Name", u"\\Strings\\Dialogs\\Standings\\Affiliation",
                                 u"\\Strings\\Dialogs\\Standings\\ID", u"\\Strings\\Dialogs\\Standings\\TotalMisses"};
    // Runs to the grid's column count, not the array's: a horizontal event has five columns and
    // never reaches the sixth header, the misses.
    for (int c = 0; c < m_grid.GetColumnCount(); ++c) {
        m_grid.SetItemText(0, c, Text(headers[c]));
        m_grid.SetItemFormat(0, c, DT_CENTER);
    }
    // Row 0 is the header, so three athletes give grid rows 1 to 3 with the data 0 to 2. FillRows
    // and OnRowClick find the entry of m_rows through this data and not through the row number.
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < m_grid.GetColumnCount(); ++c) m_grid.SetItemData(r, c, uint32_t(r - 1));
    m_grid.SetFont(theDialogFont);
    SetColumnWidths();
}

// Each table holds one share per column and adds up to 1. Cutting to whole pixels keeps the
// columns within the grid: a width of 333 gives 26, 56, 116, 99 and 33, together 330.
void CStandingsDlg::SetColumnWidths() {
    static const double horizontal[] = {0.08, 0.17, 0.35, 0.3, 0.1};
    static const double vertical[] = {0.08, 0.17, 0.3, 0.2, 0.1, 0.15};
    const double* shares = IsVertical() ? vertical : horizontal;
    const int width = m_grid.GetClientWidth();
    for (int c = 0; c < m_grid.GetColumnCount(); ++c) m_grid.SetColumnWidth(c, int(width * shares[c]));
}

// Redraws every athlete row from the document without ranking again, so it can be repeated at
// will. The shown flight decides how places are written, while heights, attempts and units come
// from the flight each athlete belongs to.
void CStandingsDlg::FillRows() {
    const CTSFlight& shown = Flight();
    const uint32_t type = Round().m_nType;
    const bool vertical = IsVerticalEvent(type);
    const bool qualifyAttempts = shown.m_horizontal.m_nQualifyAttempts > 0;
    const int display = m_pDoc->m_nDisplaySystem;

    // The legend explains the second place in brackets, which is written only for horizontal
    // events with qualifying attempts.
    if (vertical || !qualifyAttempts) {
        ShowDlgItem(IDC_STANDINGS_PLACE_LEGEND, false);
    } else {
        ShowDlgItem(IDC_STANDINGS_PLACE_LEGEND, true);
        SetDlgItemText(IDC_STANDINGS_PLACE_LEGEND,
                       Text(m_nShowEvent ? u"\\Strings\\Dialogs\\Standings\\EventFlightPlaceHelp"
                                         : u"\\Strings\\Dialogs\\Standings\\FlightEventPlaceHelp"));
    }

    auto valueText = [&](double value, int system) {
        CMark mark;
        mark.m_dMark = value;
        // A value already in the display units is not converted. The conversion works on a local
        // mark, so the stored result never changes.
        if (display != system) mark.ConvertUnits(display, type);
        CString text;
        mark.ToText(text, type, display, 0, m_pDoc->m_bRulebookFlag != 0, 1, false);
        return text;
    };

    for (int row = 1; row < m_grid.GetRowCount(); ++row) {
        const uint32_t entry = m_grid.GetItemData(row, 0);
        // Cleared first, so that a row skipped below stays empty and an athlete no longer chosen
        // loses the grey background.
        for (int c = 0; c < m_grid.GetColumnCount(); ++c) {
            m_grid.SetItemText(row, c, CString());
            m_grid.SetItemBkColour(row, c, kWhite);
        }
        if (entry == uint32_t(TemporaryFinalFlight) || int(entry) >= m_rows.GetSize()) continue;
        const AthleteRef ref = m_rows[int(entry)];
        if (ref < 0) continue;
        // The full reference: the rows of a final come from other flights,
        // also of other events with the same numbers.
        const CAthlete& athlete = m_pDoc->GetAthlete(ref);
        const CTSFlight& own = KFlightRef::Of(ref).Flight(*m_pDoc);
        const int athleteIndex = AthleteRefAthlete(ref);

        if (m_nMode == StandingsJumpOff) {
            bool chosen = false;
            // The choice is kept as athlete indices of the shown flight, not as grid rows, so it
            // does not depend on the order of the rows.
            for (int i = 0; i < m_jumpOffAthletes.GetSize(); ++i) chosen |= m_jumpOffAthletes[i] == athleteIndex;
            if (chosen)
                for (int c = 0; c < m_grid.GetColumnCount(); ++c) m_grid.SetItemBkColour(row, c, kChosen);
        }

        // Place.
        CString place;
        // With a qualifying mark set, the column shows only who has qualified, and no places.
        if (shown.m_bQualifyingMark) {
            if (athlete.m_nStatus == StatusQualified) place = u"Q";
        } else {
            // An athlete second in the event and first in the flight reads 2(1) in the event view
            // and 1(2) in the flight view. A place of 0 is not written, and without an event place
            // the brackets are left out in both views.
            const int first = m_nShowEvent ? athlete.m_nEventPlace : athlete.m_nFlightPlace;
            const int second = m_nShowEvent ? athlete.m_nFlightPlace : athlete.m_nEventPlace;
            if (first > 0) place = Format(u"%ld", first);
            if (!vertical && qualifyAttempts && athlete.m_nEventPlace > 0 && second > 0)
                place += Format(u"(%ld)", second);
        }
        m_grid.SetItemText(row, 0, place);
        m_grid.SetItemFormat(row, 0, DT_CENTER);

        // Mark.
        CString mark;
        if (athlete.m_nStatus == StatusNotCheckedIn) {
            mark = Text(u"\\Strings\\MarkTypes\\NoShow", u"DNS");
        } else if (vertical) {
            int best = 0;
            // Yields an index into the athlete's own flight's heights, so it must not be looked up
            // in the shown flight. A false result means there is no best height to show.
            if (athlete.GetBestHeightIndex(&best, own.m_vertical.m_heights.GetSize()))
                mark = valueText(own.m_vertical.m_heights[best], own.m_nMeasureSystem);
            else
                mark = Text(u"\\Strings\\MarkTypes\\NoHeight", u"NH");
        } else {
            const CHorizontalEvent& h = own.m_horizontal;
            // Before the final phase the flight view counts only the qualifying attempts. With 3
            // qualifying attempts of 6 and 5 marks entered, it looks at the first 3, while the
            // event view looks at all 5. Without qualifying attempts every mark counts.
            int counted = athlete.m_marks.GetSize();
            if (h.m_nQualifyAttempts > 0)
                counted = (h.m_bFinalPhase || m_nShowEvent)
                              ? int(std::min<int64_t>(h.AllAttempts(), athlete.m_marks.GetSize()))
                              : std::min(h.m_nQualifyAttempts, athlete.m_marks.GetSize());
            // Starting from zero, marks of zero or below never become the best; an athlete with no
            // positive mark gets the no-mark text.
            double best = 0.0;
            for (int k = 0; k < counted; ++k) best = std::max(best, athlete.m_marks[k].m_dMark);
            mark = best > 0.0 ? valueText(best, own.m_nMeasureSystem) : Text(u"\\Strings\\MarkTypes\\NoMark", u"NM");
        }
        m_grid.SetItemText(row, 1, mark);
        m_grid.SetItemFormat(row, 1, DT_RIGHT);
        m_grid.SetItemText(row, 2, athlete.m_strLastName);
        m_grid.SetItemText(row, 3, athlete.m_strAffiliation);
        m_grid.SetItemText(row, 4, athlete.m_strID);
        // Column 5 exists only for vertical events, where SetupGrid makes six columns.
        if (vertical) {
            int attempts = 0, misses = 0;
            athlete.GetCountBackValues(&attempts, &misses, own.m_vertical.m_heights.GetSize());
            m_grid.SetItemText(row, 5, Format(u"%ld/%ld", attempts, misses));
            m_grid.SetItemFormat(row, 5, DT_CENTER);
        }
    }
    SetColumnWidths();
    m_grid.Refresh();
}

// Any system other than English switches to English. Only the texts change, so the rows keep their
// order and no ranking is needed.
void CStandingsDlg::OnConvert() {
    m_pDoc->m_nDisplaySystem = m_pDoc->m_nDisplaySystem == MeasureEnglish ? MeasureMetric : MeasureEnglish;
    CWaitCursor wait;
    FillRows();
}

void CStandingsDlg::OnSendStandings() {
    if (!ScoreboardPluginLoaded()) {
        ShowStoreMessage(u"\\Strings\\Alerts\\PluginNotInstalled", MB_OK);
        return;
    }
    // The last argument is true for the flight view and false for the event view.
    m_pDoc->SendStandingsToScoreboards(m_nEvent, m_nRound, m_nFlight, m_nShowEvent == 0);
}

void CStandingsDlg::OnShowFlight() {
    m_nShowEvent = 0;
    SetRadioIndex(IDC_STANDINGS_SHOW_FLIGHT, 0);
    RefreshStandings();
}

void CStandingsDlg::OnShowEvent() {
    // The jump-off choice is made among the flight's own places.
    if (m_nMode == StandingsJumpOff) return;
    m_nShowEvent = 1;
    SetRadioIndex(IDC_STANDINGS_SHOW_FLIGHT, 1);
    RefreshStandings();
}

void CStandingsDlg::OnRowClick(int row) {
    if (row < 1 || row >= m_grid.GetRowCount()) return;
    const int entry = int(m_grid.GetItemData(row, 0));
    // An entry outside m_rows, or one without an athlete, is ignored, just as FillRows leaves its
    // row empty.
    if (entry < 0 || entry >= m_rows.GetSize() || m_rows[entry] < 0) return;
    if (m_nMode == StandingsJumpOff) {
        const int athlete = AthleteRefAthlete(m_rows[entry]);
        bool removed = false;
        // A second click on the same athlete takes the choice back. The order of the choices
        // matters, since OnConfirm takes the starting height from the first.
        for (int i = 0; i < m_jumpOffAthletes.GetSize(); ++i)
            if (m_jumpOffAthletes[i] == athlete) {
                m_jumpOffAthletes.RemoveAt(i);
                removed = true;
                break;
            }
        if (!removed) m_jumpOffAthletes.Add(athlete);
        FillRows();
    } else if (m_nMode == StandingsAddToFinal) {
        ClickAddToFinal(entry);
    }
}

void CStandingsDlg::ClickAddToFinal(int entry) {
    const AthleteRef ref = m_rows[entry];
    CTSFlight& flight = Flight();
    // The order list holds references to the original athletes, so the same athlete is recognised
    // here whichever row order is shown.
    for (int i = 0; i < flight.m_orderList.GetSize(); ++i)
        if (flight.m_orderList[i] == ref) {
            ShowStoreMessage(u"\\Strings\\Alerts\\AthleteExistsInFinal", MB_OK | MB_ICONINFORMATION);
            return;
        }
    if (ShowStoreMessage(u"\\Strings\\Prompts\\AreYouSure", MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
    // Checked before anything is changed, so a full final keeps its order list and its athletes in
    // agreement.
    if (flight.IsCombinedFinal() && flight.m_athletes.GetSize() >= MaxAthletes) {
        ShowStoreMessage(u"\\Strings\\Alerts\\TooMuchData", MB_OK | MB_ICONWARNING);
        return;
    }
    flight.m_orderList.InsertAt(0, ref);
    // A combined final holds copies of its athletes, so it needs one at the front to match the new
    // front of the order list. For other flights the reference alone is enough, and the original
    // athlete is checked in.
    if (flight.IsCombinedFinal()) {
        CAthlete copy = m_pDoc->GetAthlete(ref);
        flight.m_athletes.InsertAt(0, copy);
        Round().Relink();
        // The forced athlete is the one checked in: in a combined final its
        // copy at the front.
        flight.m_athletes[0].m_nStatus = StatusCheckedIn;
    } else {
        m_pDoc->GetAthlete(ref).m_nStatus = StatusCheckedIn;
    }
    // The final grows with the added athlete: a limit of 8 becomes 9.
    ++flight.m_horizontal.m_nAthletesToFinal;
    m_pDoc->m_bRebuildOrder = 1;
    ShowStoreMessage(u"\\Strings\\Alerts\\AddAthleteToBeginning", MB_OK | MB_ICONINFORMATION);
}

void CStandingsDlg::OnSetupJumpOff() {
    // A jump-off is between athletes of this flight: its own standings
    // first, so the ties and the rows clicked are the flight's.
    m_nShowEvent = 0;
    SetRadioIndex(IDC_STANDINGS_SHOW_FLIGHT, 0);
    RefreshStandings();
    // Read after the refresh, so that it speaks of the flight's ranking. Without a tie the screen
    // stays in its former mode, but now in the flight view.
    if (!m_pDoc->m_bTieFound) {
        ShowStoreMessage(u"\\Strings\\Alerts\\NoTies", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Set before SetupGrid, which makes the rows selectable by the mode.
    m_nMode = StandingsJumpOff;
    m_jumpOffAthletes.RemoveAll();
    SetWindowText(Text(u"\\Strings\\Dialogs\\Standings\\SelectAthletesForJumpOff"));
    ShowDlgItem(IDOK, true);
    ShowDlgItem(IDCANCEL, true);
    for (int id : {IDC_STANDINGS_QUALIFIED, IDC_STANDINGS_QUALIFIED_LABEL, IDC_STANDINGS_SHOW_FLIGHT,
                   IDC_STANDINGS_SHOW_EVENT, IDC_STANDINGS_SHOW_GROUP})
        ShowDlgItem(id, false);
    m_bSendEnabled = false;
    // From here the screen is left through OK, which checks the choice, or through Cancel.
    m_bCloseEnabled = false;
    SetupGrid(m_rows.GetSize());
    FillRows();
    UpdateToolbar();
    ShowStoreMessage(u"\\Strings\\Dialogs\\Standings\\JumpOffHelp", MB_OK | MB_ICONINFORMATION);
}

// In the other modes OK neither stores anything nor closes the screen.
void CStandingsDlg::OnOK() {
    if (m_nMode == StandingsJumpOff) OnConfirm();
}

// Checks the choice, then adds the jump-off flight, fills it with copies of the chosen athletes
// and gives it its first height. All refusals come before the round is changed.
void CStandingsDlg::OnConfirm() {
    if (m_jumpOffAthletes.GetSize() < 2) {
        ShowStoreMessage(u"\\Strings\\Alerts\\MakeSelection", MB_OK | MB_ICONINFORMATION);
        return;
    }
    {
        const CTSFlight& shown = Flight();
        const int tied = shown.m_athletes[m_jumpOffAthletes[0]].m_nFlightPlace;
        // Flight places 2, 2, 2 pass and 2, 2, 4 are refused. Place 0 is refused even when all
        // share it, as it stands for no place.
        bool same = tied > 0;
        for (int i = 1; i < m_jumpOffAthletes.GetSize(); ++i)
            same &= shown.m_athletes[m_jumpOffAthletes[i]].m_nFlightPlace == tied;
        if (!same) {
            ShowStoreMessage(u"\\Strings\\Alerts\\JumpOffBadPlaces", MB_OK | MB_ICONWARNING);
            return;
        }
    }
    // One above the highest jump-off number of the round, so that a number
    // is never given twice, also after a jump-off was deleted.
    int number = FlightJumpOffBase;
    // With jump-offs at the base number and at base + 2, the new one gets base + 3; the gap is not
    // filled. The first of a round gets the base itself.
    for (const CTSFlight& f : Round().m_flights)
        if (f.IsJumpOff()) number = std::max(number, f.m_nNumber + 1);
    const int index = Round().AddFlight(number);
    if (index < 0) {
        ShowStoreMessage(u"\\Strings\\Alerts\\TooMuchData", MB_OK | MB_ICONWARNING);
        return;
    }
    // The new number is the highest: no flight moved, unless the shown one
    // sorted after it.
    if (m_nFlight >= index) ++m_nFlight;
    m_pDoc->m_nNewFlightIndex = index;

    // Fetched again after the flight was added and m_nFlight corrected; the earlier reference ends
    // with its block, because the insertion can move the flights.
    const CTSFlight& shown = Flight();
    CTSFlight& jumpOff = Round().m_flights[index];
    const int tied = shown.m_athletes[m_jumpOffAthletes[0]].m_nFlightPlace;
    jumpOff.m_nJumpOffPlace = uint16_t(tied);
    for (int i = 0; i < m_jumpOffAthletes.GetSize(); ++i) {
        // The changes are made to a copy: the athletes start the jump-off without marks, checked
        // in and on the place they share, while their results in the shown flight remain.
        CAthlete copy = shown.m_athletes[m_jumpOffAthletes[i]];
        copy.m_marks.RemoveAll();
        copy.m_nStatus = StatusCheckedIn;
        copy.m_nEventPlace = tied;
        copy.m_nFlightPlace = tied;
        const int at = jumpOff.AddAthlete();
        jumpOff.m_athletes[at] = copy;
    }
    for (int i = 0; i < m_jumpOffAthletes.GetSize(); ++i) jumpOff.m_orderList.Add(m_jumpOffAthletes[i]);
    Round().Relink();

    jumpOff.m_nMeasureSystem = shown.m_nMeasureSystem;
    const CArrayEx<double>& heights = shown.m_vertical.m_heights;
    const double interval = shown.m_vertical.m_dInterval;
    int best = -1;
    const CAthlete& first = shown.m_athletes[m_jumpOffAthletes[0]];
    double start = heights.GetSize() > 0 ? heights[0] : 0.0;
    // The jump-off starts one height above the best of the first athlete chosen. With heights
    // 1.80, 1.85, 1.90 and an interval of 0.05, a best of 1.85 gives 1.90 and a best of 1.90 gives
    // 1.95; without a best height it starts at 1.80.
    if (first.GetBestHeightIndex(&best, heights.GetSize())) {
        // Past the last height of the flight the jump-off goes on by the
        // flight's interval.
        start = best + 1 < heights.GetSize() ? heights[best + 1] : heights[best] + interval;
    }
    jumpOff.m_vertical.m_dStartHeight = start;
    jumpOff.m_vertical.m_dInterval = interval;
    // The end lies one interval up, because a plan whose start is not below its end has no
    // heights. The list itself holds only the start: for 1.95 the plan runs to 2.00.
    jumpOff.m_vertical.m_dEndHeight = start + interval;
    jumpOff.m_vertical.m_heights.RemoveAll();
    jumpOff.m_vertical.m_heights.Add(start);

    ShowStoreMessage(u"\\Strings\\Alerts\\JumpOffCompleteInfo", MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
}

void CStandingsDlg::RemoveTemporaryFlight() {
    if (m_nTempFlight < 0 || !m_pDoc) return;
    CTSRound& round = Round();
    // The number is checked as well as the index, so that a real flight is not removed should the
    // index no longer fit.
    if (m_nTempFlight < round.m_flights.GetSize() && round.m_flights[m_nTempFlight].m_nNumber == TemporaryFinalFlight) {
        round.RemoveFlight(m_nTempFlight);
        // Undoes the shift made on adding: a shown flight that had moved from 2 to 3 is 2 again.
        if (m_nFlight > m_nTempFlight) --m_nFlight;
    }
    // Makes a further call harmless, such as the one from the destructor.
    m_nTempFlight = -1;
}

void CStandingsDlg::OnCloseCommand() {
    // Comes before EndDialog, so the round holds only its real flights when the modal run returns
    // to the caller.
    RemoveTemporaryFlight();
    EndDialog(IDOK);
}

void CStandingsDlg::OnCancel() {
    RemoveTemporaryFlight();
    EndDialog(IDCANCEL);
}

// Closing the window counts as Cancel, also while athletes are being chosen for a jump-off.
void CStandingsDlg::OnClose() { OnCancel(); }

void CStandingsDlg::OnSize(int cx, int cy) {
    CToolbarDialog::OnSize(cx, cy);
    // A vanishing size is ignored and not stored, so the next real size is still compared with the
    // last usable one.
    if (!m_bInitialised || cx <= 1 || cy <= 1) return;
    const int dx = cx - m_nClientWidth;
    const int dy = cy - m_nClientHeight;
    // OK and Cancel follow the lower right corner, the labels and view buttons the lower edge, the
    // column legend the right edge, and the grid grows. Going from 600 to 640 wide gives dx 40.
    // Controls not named here stay where they are.
    for (int id : GetControlIds()) {
        KRect r = GetItemRect(id);
        switch (id) {
            case IDOK:
            case IDCANCEL:
                r.Offset(dx, dy);
                break;
            case IDC_STANDINGS_QUALIFIED:
            case IDC_STANDINGS_QUALIFIED_LABEL:
            case IDC_STANDINGS_PLACE_LEGEND:
            case IDC_STANDINGS_SHOW_GROUP:
            case IDC_STANDINGS_SHOW_FLIGHT:
            case IDC_STANDINGS_SHOW_EVENT:
                r.Offset(0, dy);
                break;
            case IDC_STANDINGS_COLUMN_LEGEND:
                r.Offset(dx, 0);
                break;
            case IDC_STANDINGS_GRID: {
                // A grid rectangle at most 20 wide or high in the upper left corner is moved whole
                // instead of being stretched.
                const bool strip = (r.Width() <= 20 || r.Height() <= 20) && r.left <= 7 && r.top <= 7 + m_nShiftY;
                if (strip) {
                    r.Offset(dx, dy);
                } else {
                    r.right += dx;
                    r.bottom += dy;
                }
                break;
            }
            default:
                continue;
        }
        MoveDlgItem(id, r);
    }
    m_nClientWidth = cx;
    m_nClientHeight = cy;
    // Also fits the column widths to the new width of the grid.
    FillRows();
    Invalidate();
}

namespace {

// The constant exists for its initialiser, which registers the opener when the program starts.
const bool provided = KOpeners::Provide(KWindow::Standings, [](KOpenRequest& request) {
    CStandingsDlg dlg(request.parent);
    // Has to precede the modal run, as OnInitDialog throws without a document.
    AimAtFlight(dlg, request);
    dlg.m_nMode = request.mode;
    const int result = dlg.DoModal();
    // The mode can have changed from viewing to jump-off during the run. That is so after Cancel
    // too, so only the mode and the result together tell whether a jump-off was confirmed.
    request.mode = dlg.m_nMode;
    return result;
});

}  // namespace
