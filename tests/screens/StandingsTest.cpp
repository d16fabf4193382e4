// The standings screen as an official uses it: the standings of a high jump
// with a count-back tie and of a combined long-jump final, each as the
// ranking gives them; a jump-off for first set up from the standings, run
// and merged back into the flight's places; forcing an athlete into a final.
#include <string>
#include <tuple>
#include <vector>

#include "links/Plugins.h"
#include "model/DeviceServices.h"
#include "model/Ranking.h"
#include "resources/AthleteDataIds.h"
#include "resources/AthleteListIds.h"
#include "resources/StandingsIds.h"
#include "resources/VerticalDataIds.h"
#include "screens/StandingsDlg.h"
#include "screens/VerticalDataDlg.h"
#include "shell/Openers.h"
#include "tests/screens/StatusWindowsFixture.h"

namespace {

// The fixture notes the key of each message box as it opens, so comparing m_messages with a list
// of these keys checks which boxes came, in what order, and that no other box came between or
// after them.
const char* kHelp = "\\Strings\\Dialogs\\Standings\\JumpOffHelp";
const char* kComplete = "\\Strings\\Alerts\\JumpOffCompleteInfo";
const char* kBadPlaces = "\\Strings\\Alerts\\JumpOffBadPlaces";
const char* kSelect = "\\Strings\\Alerts\\MakeSelection";
const char* kNoTies = "\\Strings\\Alerts\\NoTies";
const char* kTooMuch = "\\Strings\\Alerts\\TooMuchData";
const char* kSure = "\\Strings\\Prompts\\AreYouSure";
const char* kExists = "\\Strings\\Alerts\\AthleteExistsInFinal";
const char* kAdded = "\\Strings\\Alerts\\AddAthleteToBeginning";

using Rows = std::vector<std::string>;

// A test builds a meet in doc, opens the screen through KOpeners with a function that plays the
// user, and checks the grid while the window runs. What the screen left in doc, m_messages, the
// result and the mode is checked once it has closed.
class StandingsTest : public StatusWindowsTest {
protected:
    // Opens the screen as the athlete list does; the mode it ended in goes
    // to *endMode.
    int Open(int mode, KFlightRef flight, std::function<void(CDialog&)> asUser, int* endMode = nullptr) {
        // The request carries the mode both ways: the caller sets the starting mode, and the
        // screen leaves in it the mode it ended in.
        KOpenRequest request{nullptr, &doc, flight};
        request.mode = mode;
        // The user's part has to be queued before the open call, because that call comes back only
        // when the window has ended.
        ThenAsUser(std::move(asUser));
        const int result = KOpeners::Open(KWindow::Standings, request);
        if (endMode) *endMode = request.mode;
        return result;
    }

    // The grid's data rows, each "place|mark|name|affiliation|id[|misses]".
    static Rows Shown(CDialog& d) {
        // Row 0 is the header, so reading starts at 1. An empty cell still gets its separator: an
        // athlete without a place gives a line that begins with "|". The number of fields follows
        // the grid's columns, six for the high jump and five for the long jump.
        CGridCtrl& grid = d.Grid(IDC_STANDINGS_GRID);
        Rows rows;
        for (int r = 1; r < grid.GetRowCount(); ++r) {
            std::string line;
            for (int c = 0; c < grid.GetColumnCount(); ++c) line += (c ? "|" : "") + ToUtf8(grid.GetItemText(r, c));
            rows.push_back(line);
        }
        return rows;
    }

    // The order and places the ranking itself gives, on a copy of the meet:
    // "name place".
    Rows Ranked(KFlightRef f, int mode) {
        // Ranking happens on a copy, so the places it writes stay out of doc. The screen under
        // test then has to work out its own, and the comparison means something.
        CTarsionDoc copy;
        copy.m_events = doc.m_events;
        CTSFlight& flight = f.Flight(copy);
        // The same count sizes refs, bounds the ranking and ends the reading loop, so the three
        // have to stay in agreement.
        const int n = CountFlightAthletes(&copy, f.event, f.round, f.flight, ViewAll);
        CSortedArray<int> refs;
        refs.SetSize(n);
        flight.BuildAthleteRefs(refs, f.Type(copy), n, false, ViewAll, &copy, f.event, f.round, f.flight, false);
        ComputeStandings(refs, n, mode, f.Type(copy), false, &copy, f.event, f.round, f.flight);
        Rows out;
        for (int i = 0; i < n; ++i) {
            const CAthlete& a = copy.GetAthlete(refs[i]);
            // The lines follow the order of refs after the ranking, so comparing them with the
            // grid checks the order of the rows as well as the places. RankEvent reads the event
            // place, any other mode the flight place.
            out.push_back(ToUtf8(a.m_strLastName) + " " +
                          std::to_string(mode == RankEvent ? a.m_nEventPlace : a.m_nFlightPlace));
        }
        return out;
    }
    // The same read off the grid: "name place".
    static Rows NamesAndPlaces(CDialog& d) {
        CGridCtrl& grid = d.Grid(IDC_STANDINGS_GRID);
        Rows out;
        for (int r = 1; r < grid.GetRowCount(); ++r) {
            const std::string place = ToUtf8(grid.GetItemText(r, 0));
            // The place cell may hold the event place with the flight place in parentheses; "2(1)"
            // is cut to "2", and a cell without a parenthesis is taken whole. A blank cell becomes
            // "0", which is the number Ranked prints for an athlete without a place.
            out.push_back(ToUtf8(grid.GetItemText(r, 2)) + " " + (place.empty() ? "0" : place.substr(0, place.find('('))));
        }
        return out;
    }

    // A high jump of one flight: Ash and Birch tie for first on count-back
    // (1.90 at their first try, one miss each below it), Cedar clears 1.90
    // at the second try, Dune stops at 1.85, Elm did not show.
    void HighJumpWithTie() {
        // Emptying the meet first lets a test call this again for each of its cases, with the high
        // jump back at event index 0, where Round0 looks for it.
        doc.m_events.RemoveAll();
        MeetBuilder b(doc);
        b.Event(7, "High Jump", EventTypeHighJump).Heights({1.80, 1.85, 1.90, 1.95});
        b.CurrentFlight().m_vertical.m_dInterval = 0.05;
        // One text per bar height. Ash has one miss at 1.85 and Birch one at 1.80, and both clear
        // 1.90 at the first try. The three misses at 1.95 lie above their best height and do not
        // break the tie.
        b.Jumper("11", "Ash", "Al", "North", {"O", "XO", "O", "XXX"});
        b.Jumper("12", "Birch", "Bo", "South", {"XO", "O", "O", "XXX"});
        b.Jumper("13", "Cedar", "Cy", "East", {"O", "O", "XO", "XXX"});
        b.Jumper("14", "Dune", "Di", "West", {"O", "O", "XXX"});
        b.Jumper("15", "Elm", "Ed", "West", {}, StatusNotCheckedIn);
    }
    // The reference points into doc.m_events, so it has to be fetched again after HighJumpWithTie
    // or Build has emptied the events.
    CTSRound& Round0() { return doc.m_events[0].m_rounds[0]; }
    // The grid row of an athlete, by last name.
    static int RowOf(CDialog& d, const char* name) {
        // Tests look rows up by name because the grid is in ranking order, not in the order the
        // athletes were entered: Birch stands above Ash. The result counts the header as row 0,
        // and -1 means that no row has the name.
        CGridCtrl& grid = d.Grid(IDC_STANDINGS_GRID);
        for (int r = 1; r < grid.GetRowCount(); ++r)
            if (ToUtf8(grid.GetItemText(r, 2)) == name) return r;
        return -1;
    }
    // Simple-mode long jumps of six attempts.
    void SixAttempts() {
        // Reaches only the flights that exist at the time of the call, and only those of the first
        // event, so it belongs after the flights are built.
        for (CTSFlight& f : Round0().m_flights) f.m_horizontal.m_nFinalAttempts = 6;
    }
};

TEST_F(StandingsTest, AHighJumpShowsTheRankingsPlacesWithTheCountBackTie) {
    HighJumpWithTie();
    // Taken before the screen opens, from the meet as it was built.
    const Rows ranked = Ranked(KFlightRef(0, 0, 0), RankFlight);
    const int result = Open(StandingsView, KFlightRef(0, 0, 0), [&](CDialog& d) {
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "Standings - (7, 1, 1) High Jump");
        // In the last column the first number grows with the tries needed at the best height and
        // the second counts the misses up to it. Cedar's O, O, XO gives 2/1; Dune's O, O gives
        // 1/0, as the XXX at 1.90 is above the best height. Elm has no marks and shows DNS with a
        // blank place.
        EXPECT_EQ(Shown(d), (Rows{
                                "1|1.90|Birch|South|12|1/1",
                                "1|1.90|Ash|North|11|1/1",
                                "3|1.90|Cedar|East|13|2/1",
                                "4|1.85|Dune|West|14|1/0",
                                "|DNS|Elm|West|15|0/0",
                            }));
        EXPECT_EQ(NamesAndPlaces(d), ranked);
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_STANDINGS_COLUMN_LEGEND)), "Misses at best height/");
        // One flight: nothing to choose between.
        for (int id : {int(IDC_STANDINGS_SHOW_GROUP), int(IDC_STANDINGS_SHOW_FLIGHT), int(IDC_STANDINGS_SHOW_EVENT), int(IDOK),
                       int(IDC_STANDINGS_QUALIFIED), int(IDC_STANDINGS_PLACE_LEGEND)})
            EXPECT_FALSE(KUi::Visible(d, id)) << id;
        // The enabled states read below are those of the latest menu update, so it has to come
        // first.
        d.UpdateAllMenus();
        EXPECT_TRUE(d.IsMenuItemEnabled(ID_STANDINGS_SETUP_JUMP_OFF));
        // Without the scoreboard plug-in nothing goes to the boards.
        EXPECT_FALSE(d.IsMenuItemEnabled(ID_STANDINGS_SEND));
        EXPECT_FALSE(d.IsMenuItemEnabled(ID_STANDINGS_INITIALIZE));
        EXPECT_EQ(ToUtf8(d.GetMenuItemText(ID_STANDINGS_INITIALIZE)), "Initialize\tAlt+I");
        // Enter and Escape leave the screen open.
        KUi::Key(d, VK_RETURN);
        KUi::Key(d, VK_ESCAPE);
        EXPECT_TRUE(d.IsModalRunning());
        EXPECT_TRUE(KUi::Tool(d, ID_STANDINGS_CLOSE));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(StandingsTest, ACombinedLongJumpFinalShowsTheEventStandings) {
    MeetBuilder b(doc);
    b.Event(101, "Long Jump", EventTypeLongJump)
        .Athlete("1", "Able", "", "A", {7.10, 7.31})
        .Athlete("2", "Baker", "", "B", {6.90})
        .Flight(2)
        .Athlete("3", "Cole", "", "C", {7.31, 7.05})
        .Athlete("4", "Dorn", "", "D", {MarkFoul, 6.20})
        .Flight(FlightCombinedFinal);
    // The final holds copies of the finalists with their marks so far.
    CTSRound& round = b.Round();
    // The final was the last flight added, so the builder's current index is the final's. It
    // serves both to fill the flight and to open the screen.
    const int fin = b.FlightIndexNow();
    // Each pass adds a copy of the athlete and, at the same position, a reference to the flight
    // and index the copy came from. The finalists go in as Able, Cole, Baker, Dorn, which is not
    // the order of the standings expected below.
    for (auto [f, a] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        CTSFlight& final = round.m_flights[fin];
        const int at = final.AddAthlete();
        final.m_athletes[at] = round.m_flights[f].m_athletes[a];
        final.m_orderList.Add(MakeAthleteRef(0, 0, f, a));
    }
    round.Relink();
    for (CTSFlight& f : round.m_flights) {
        f.m_horizontal.m_nQualifyAttempts = 3;
        f.m_horizontal.m_nFinalAttempts = 3;
        f.m_horizontal.m_bFinalPhase = 1;
    }
    // Able and Cole share 7.31; Able's second best (7.10) is the better.
    const Rows ranked = Ranked(KFlightRef(0, 0, fin), RankEvent);
    const int result = Open(StandingsView, KFlightRef(0, 0, fin), [&](CDialog& d) {
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "Standings - (101, 1, F) Long Jump");
        EXPECT_EQ(NamesAndPlaces(d), ranked);
        // The places are also spelled out, so the test does not rest on the ranking alone. Baker's
        // 6.90 comes third, and Dorn, with a foul first, is fourth on 6.20.
        EXPECT_EQ(NamesAndPlaces(d), (Rows{"Able 1", "Cole 2", "Baker 3", "Dorn 4"}));
        const Rows shown = Shown(d);
        ASSERT_EQ(shown.size(), 4u);
        // The text before the first separator is dropped because the place cell here also carries
        // the flight place. What remains ends with the id, as a long jump has no misses column.
        EXPECT_EQ(shown[0].substr(shown[0].find('|')), "|7.31|Able|A|1");
        EXPECT_EQ(shown[3].substr(shown[3].find('|')), "|6.20|Dorn|D|4");
        EXPECT_FALSE(KUi::Visible(d, IDC_STANDINGS_SHOW_GROUP));
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_STANDINGS_PLACE_LEGEND)), "Place: event place (flight place)");
        // Convert shows English marks, and a second convert metric again.
        KUi::Tool(d, ID_STANDINGS_CONVERT);
        // The choice of units is kept in the document, not in the window. After the second convert
        // the rows have to match the first reading exactly, so switching back and forth must not
        // alter a mark.
        EXPECT_EQ(doc.m_nDisplaySystem, MeasureEnglish);
        EXPECT_NE(Shown(d)[0], shown[0]);
        KUi::Tool(d, ID_STANDINGS_CONVERT);
        EXPECT_EQ(Shown(d), shown);
        d.UpdateAllMenus();
        EXPECT_FALSE(d.IsMenuItemEnabled(ID_STANDINGS_SETUP_JUMP_OFF));
        KUi::Tool(d, ID_STANDINGS_CLOSE);
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(StandingsTest, TheFlightAndEventViewsOfARoundOfTwoFlights) {
    MeetBuilder b(doc);
    b.Event(101, "Long Jump", EventTypeLongJump)
        .Athlete("1", "Able", "", "A", {7.10})
        .Athlete("2", "Baker", "", "B", {6.90})
        .Flight(2)
        .Athlete("3", "Cole", "", "C", {7.31})
        .Athlete("4", "Dorn", "", "D", {6.95});
    // Called once both flights exist, so that each of them gets the six attempts.
    SixAttempts();
    Open(StandingsView, KFlightRef(0, 0, 0), [&](CDialog& d) {
        EXPECT_TRUE(KUi::Visible(d, IDC_STANDINGS_SHOW_EVENT));
        // The same athlete has a different place in each view. Baker's 6.90 is second of two in
        // the flight but fourth in the event, behind 7.31, 7.10 and 6.95.
        EXPECT_EQ(NamesAndPlaces(d), (Rows{"Able 1", "Baker 2"}));
        KUi::Click(d, IDC_STANDINGS_SHOW_EVENT);
        EXPECT_EQ(NamesAndPlaces(d), (Rows{"Cole 1", "Able 2", "Dorn 3", "Baker 4"}));
        KUi::Menu(d, ID_STANDINGS_VIEW_FLIGHT);
        EXPECT_EQ(NamesAndPlaces(d), (Rows{"Able 1", "Baker 2"}));
        // The view was changed by the menu, and the radio buttons have to follow it: index 0 is
        // the flight button, from which the index is counted.
        EXPECT_EQ(d.GetRadioIndex(IDC_STANDINGS_SHOW_FLIGHT), 0);
        // The controls follow the window's size.
        const KRect grid = d.GetItemRect(IDC_STANDINGS_GRID);
        const KRect ok = d.GetItemRect(IDC_STANDINGS_SHOW_GROUP);
        const KSize size = d.GetClientSize();
        // The window grows by 100 by 50. The grid takes up both amounts, while the button below
        // only moves down by the 50 and so keeps clear of the grid.
        KUi::Resize(d, size.cx + 100, size.cy + 50);
        EXPECT_EQ(d.GetItemRect(IDC_STANDINGS_GRID).Width(), grid.Width() + 100);
        EXPECT_EQ(d.GetItemRect(IDC_STANDINGS_GRID).Height(), grid.Height() + 50);
        EXPECT_EQ(d.GetItemRect(IDC_STANDINGS_SHOW_GROUP).top, ok.top + 50);
        KUi::Tool(d, ID_STANDINGS_CLOSE);
    });
}

// The road of a jump-off: chosen on the standings, run on the vertical
// screen, and its result folded back into the places of the flight.
TEST_F(StandingsTest, AJumpOffForFirstIsCreatedRunAndMergedIntoTheFlightsPlaces) {
    HighJumpWithTie();
    // Starts at a value that is none of the modes the test expects, so the check below shows that
    // the screen's mode really came back.
    int mode = -1;
    const int result = Open(
        StandingsView, KFlightRef(0, 0, 0),
        [&](CDialog& d) {
            // The command turns the open standings into a selection list: the caption changes, OK
            // appears and the close tool goes off. The help message it shows is answered by the
            // fixture.
            EXPECT_TRUE(KUi::Menu(d, ID_STANDINGS_SETUP_JUMP_OFF));
            EXPECT_EQ(ToUtf8(d.GetWindowText()), "Select the athletes for the jump-off");
            EXPECT_TRUE(KUi::Visible(d, IDOK));
            d.UpdateToolbar();
            EXPECT_FALSE(d.IsToolEnabled(ID_STANDINGS_CLOSE));
            // Ash, then Cedar by mistake and off again, then Birch.
            EXPECT_TRUE(KUi::GridClick(d, IDC_STANDINGS_GRID, RowOf(d, "Ash"), 2));
            // The row number is kept across both clicks because selecting only recolours a row and
            // does not move it. Grey 0xC8C8C8 marks a chosen athlete, white one who is not chosen;
            // a second click takes the choice back.
            const int cedar = RowOf(d, "Cedar");
            KUi::GridClick(d, IDC_STANDINGS_GRID, cedar, 2);
            EXPECT_EQ(d.Grid(IDC_STANDINGS_GRID).GetItemBkColour(cedar, 0), KColor(0xC8C8C8));
            KUi::GridClick(d, IDC_STANDINGS_GRID, cedar, 2);
            EXPECT_EQ(d.Grid(IDC_STANDINGS_GRID).GetItemBkColour(cedar, 0), KColor(0xFFFFFF));
            KUi::GridClick(d, IDC_STANDINGS_GRID, RowOf(d, "Birch"), 2);
            EXPECT_TRUE(KUi::Click(d, IDOK));
        },
        &mode);
    EXPECT_EQ(result, IDOK);
    // The mode tells only that the user had gone over to choosing a jump-off. A cancelled choice
    // ends in the same mode, so a caller needs the result too to know whether a flight was
    // created.
    EXPECT_EQ(mode, StandingsJumpOff);
    EXPECT_EQ(m_messages, (std::vector<std::string>{kHelp, kComplete}));

    ASSERT_EQ(Round0().m_flights.GetSize(), 2);
    // The document hands on the index of the new flight. It was added behind the only existing
    // one, so it is 1.
    ASSERT_EQ(doc.m_nNewFlightIndex, 1);
    CTSFlight& jo = Round0().m_flights[1];
    EXPECT_EQ(jo.m_nNumber, 0x4000);
    // The place being contested is stored with the flight; both athletes stood on place 1.
    EXPECT_EQ(jo.m_nJumpOffPlace, 1);
    ASSERT_EQ(jo.m_athletes.GetSize(), 2);
    // Ash comes first although the standings list Birch above him, so the new flight does not
    // follow the order of the grid.
    EXPECT_EQ(ToUtf8(jo.m_athletes[0].m_strLastName), "Ash");
    EXPECT_EQ(ToUtf8(jo.m_athletes[1].m_strLastName), "Birch");
    // The athletes enter the jump-off checked in and without their earlier marks, but with the
    // tied place, which both hold until the jump-off decides.
    for (const CAthlete& a : jo.m_athletes) {
        EXPECT_EQ(a.m_nStatus, StatusCheckedIn);
        EXPECT_EQ(a.m_nFlightPlace, 1);
        EXPECT_EQ(a.m_nEventPlace, 1);
        EXPECT_EQ(a.m_marks.GetSize(), 0);
    }
    ASSERT_EQ(jo.m_orderList.GetSize(), 2);
    EXPECT_EQ(jo.m_orderList[0], 0);
    EXPECT_EQ(jo.m_orderList[1], 1);
    ASSERT_EQ(jo.m_vertical.m_heights.GetSize(), 1);
    // Both cleared 1.90 and went out at 1.95, so the jump-off begins at 1.95, one interval of 0.05
    // above their best height. Only that one height is set up.
    EXPECT_DOUBLE_EQ(jo.m_vertical.m_heights[0], 1.95);
    EXPECT_DOUBLE_EQ(jo.m_vertical.m_dInterval, 0.05);

    // The jump-off runs from the athlete list: each click on the athlete up
    // opens the vertical screen, where Ash clears 1.95 at the first try and
    // Birch misses; the list then decides the place.
    for (int turn = 0; turn < 2; ++turn)
        Then([](CDialog& screen) {
            // Two answers are queued, one for each vertical screen that will open. Each finds out
            // for itself whose screen it got, so the test holds whichever of the two jumps first.
            // The cast to a reference throws if some other window opens instead.
            auto& d = dynamic_cast<CVerticalDataDlg&>(screen);
            const bool ash = d.m_pDoc->m_events[d.m_nEvent]
                                 .m_rounds[d.m_nRound]
                                 .m_flights[d.m_nFlight]
                                 .m_athletes[d.m_nAthlete]
                                 .m_strLastName == u"Ash";
            EXPECT_TRUE(KUi::Click(d, ash ? IDC_VERTICAL_MAKE : IDC_VERTICAL_MISS));
            EXPECT_TRUE(KUi::Tool(d, ID_CLOSE_DATA));
        });
    // Clears the messages of the setup, so that the next comparison covers the running of the
    // jump-off alone.
    m_messages.clear();
    KOpenRequest list{nullptr, &doc, KFlightRef(0, 0, 1)};
    ThenAsUser([&](CDialog& d) {
        CGridCtrl& grid = d.Grid(IDC_LIST_GRID);
        for (int turn = 0; turn < 2; ++turn) {
            // Read anew on each turn, because the result entered on the previous turn changes who
            // is up. A negative value would mean that nobody is, and it must not be used as an
            // index.
            const int up = Round0().m_flights[1].m_upSlots[UpSlotUp];
            ASSERT_GE(up, 0) << turn;
            const CAthlete& a = Round0().m_flights[1].m_athletes[up];
            // The list shows the name as last and first name joined by a comma, so the text to
            // search for is put together the same way.
            const std::string name = ToUtf8(a.m_strLastName) + "," + ToUtf8(a.m_strFirstName);
            for (int r = 1; r < grid.GetRowCount(); ++r)
                if (ToUtf8(grid.GetItemText(r, 2)) == name) {
                    // The click runs the whole vertical screen before it returns, and the list may
                    // then look different. The search therefore stops here and the next turn
                    // starts again from the top.
                    KUi::GridClick(d, IDC_LIST_GRID, r, 2);
                    break;
                }
        }
        KUi::Tool(d, ID_LIST_CLOSE);
    });
    KOpeners::Open(KWindow::AthleteList, list);
    EXPECT_EQ(m_messages, (std::vector<std::string>{"\\Strings\\Alerts\\JumpOffComplete"}));
    EXPECT_EQ(jo.m_athletes[0].m_nFlightPlace, 1);
    EXPECT_EQ(jo.m_athletes[1].m_nFlightPlace, 2);

    m_messages.clear();
    // The original flight is opened again, not the jump-off. Ash now shows the 1.95 cleared in the
    // jump-off, while Birch keeps 1.90 and drops to second. Cedar stays third, since the tied pair
    // had already taken up places 1 and 2.
    Open(StandingsView, KFlightRef(0, 0, 0), [&](CDialog& d) {
        const Rows shown = Shown(d);
        ASSERT_EQ(shown.size(), 5u);
        EXPECT_EQ(shown[0].substr(0, shown[0].find("|North")), "1|1.95|Ash");
        EXPECT_EQ(shown[1].substr(0, shown[1].find("|South")), "2|1.90|Birch");
        EXPECT_EQ(shown[2].substr(0, 2), "3|");
        KUi::Tool(d, ID_STANDINGS_CLOSE);
    });
    // The new places have to be in the flight's own athletes in the document, not just in the
    // grid.
    EXPECT_EQ(Round0().m_flights[0].m_athletes[0].m_nFlightPlace, 1);
    EXPECT_EQ(Round0().m_flights[0].m_athletes[1].m_nFlightPlace, 2);
}

struct ConfirmCase {
    const char* what;
    std::vector<const char*> clicks;  // the athletes clicked, in order
    bool duneAbsent;                  // Dune did not show either
    std::vector<std::string> messages;
    // Decides both the number of flights and the result expected: two flights and IDOK, or one and
    // IDCANCEL.
    bool created;
};

// OK asks for at least two chosen athletes, and then for one shared place that is a real one. Elm
// clicked twice is off again, which leaves Ash alone and brings the selection message. Elm and
// Dune both have a blank place, and being equal in that is not a tie.
TEST_F(StandingsTest, AJumpOffNeedsTwoAthletesOfOneRealPlace) {
    // clang-format off
    const ConfirmCase cases[] = {
        {"one athlete", {"Ash"}, false, {kHelp, kSelect}, false},
        {"places 1 and 3", {"Ash", "Cedar"}, false, {kHelp, kBadPlaces}, false},
        {"one chosen twice is chosen no more", {"Elm", "Elm", "Ash"}, false, {kHelp, kSelect}, false},
        {"two without a place", {"Elm", "Dune"}, true, {kHelp, kBadPlaces}, false},
        {"the tie for first", {"Birch", "Ash"}, false, {kHelp, kComplete}, true},
    };
    // clang-format on
    for (const ConfirmCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh meet, because an earlier one may have added a flight or
        // changed Dune's status.
        HighJumpWithTie();
        if (c.duneAbsent) Round0().m_flights[0].m_athletes[3].m_nStatus = StatusNotCheckedIn;
        m_messages.clear();
        int mode = -1;
        const int result = Open(
            StandingsView, KFlightRef(0, 0, 0),
            [&](CDialog& d) {
                KUi::Menu(d, ID_STANDINGS_SETUP_JUMP_OFF);
                for (const char* name : c.clicks) KUi::GridClick(d, IDC_STANDINGS_GRID, RowOf(d, name), 0);
                KUi::Click(d, IDOK);
                // A refused choice leaves the window open for another try, so it has to be
                // cancelled here. An accepted one has already closed it.
                if (d.IsModalRunning()) KUi::Click(d, IDCANCEL);
            },
            &mode);
        EXPECT_EQ(m_messages, c.messages);
        EXPECT_EQ(Round0().m_flights.GetSize(), c.created ? 2 : 1);
        EXPECT_EQ(result, c.created ? IDOK : IDCANCEL);
        EXPECT_EQ(mode, StandingsJumpOff);
    }
}

// With XO at 1.90 Birch needs two tries there, like Cedar, but has two misses in total to Cedar's
// one. That leaves Ash first, Cedar second and Birch third, with no two athletes level.
TEST_F(StandingsTest, NoTieNoJumpOff) {
    HighJumpWithTie();
    // Birch no longer ties: a miss more at 1.90.
    Round0().m_flights[0].m_athletes[1].m_marks[2].m_nAttempts[0] = AttemptMiss;
    Round0().m_flights[0].m_athletes[1].m_marks[2].m_nAttempts[1] = AttemptMake;
    int mode = -1;
    Open(
        StandingsView, KFlightRef(0, 0, 0),
        [&](CDialog& d) {
            KUi::Menu(d, ID_STANDINGS_SETUP_JUMP_OFF);
            EXPECT_FALSE(KUi::Visible(d, IDOK));
            KUi::Tool(d, ID_STANDINGS_CLOSE);
        },
        &mode);
    EXPECT_EQ(m_messages, (std::vector<std::string>{kNoTies}));
    // The refusal comes before the screen changes over to choosing, so the mode is still the plain
    // view and the close tool works.
    EXPECT_EQ(mode, StandingsView);
}

// The new number is one above the highest jump-off number in the round, not the first free one and
// not a count. With only 0x4001 left, both of those would give another number than the expected
// 0x4002.
TEST_F(StandingsTest, JumpOffNumbersAreNeverGivenTwice) {
    struct Case {
        const char* what;
        std::vector<int> existing;
        int expected;
    };
    const Case cases[] = {
        {"the first", {}, 0x4000},
        {"the second", {0x4000}, 0x4001},
        {"after the first was deleted", {0x4001}, 0x4002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HighJumpWithTie();
        for (int n : c.existing) Round0().AddFlight(n);
        m_messages.clear();
        Open(StandingsView, KFlightRef(0, 0, 0), [&](CDialog& d) {
            KUi::Menu(d, ID_STANDINGS_SETUP_JUMP_OFF);
            // Rows 1 and 2 are the two athletes tied for first.
            KUi::GridClick(d, IDC_STANDINGS_GRID, 1, 0);
            KUi::GridClick(d, IDC_STANDINGS_GRID, 2, 0);
            KUi::Click(d, IDOK);
        });
        // The index has to be checked before the next line uses it.
        ASSERT_GE(doc.m_nNewFlightIndex, 0);
        EXPECT_EQ(Round0().m_flights[doc.m_nNewFlightIndex].m_nNumber, c.expected);
        // The original flight, those added for the case, and the new jump-off.
        EXPECT_EQ(Round0().m_flights.GetSize(), int(c.existing.size()) + 2);
    }
    // The caption of the second jump-off names it.
    Open(StandingsView, KFlightRef(0, 0, 2), [&](CDialog& d) {
        // The meet is still that of the last case: flight 0, then 0x4001, then the new 0x4002 at
        // index 2. The caption counts from 0x4000 as 1, so 0x4002 is Jump-Off 3.
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "Standings - (7, 1, Jump-Off 3) High Jump");
        KUi::Tool(d, ID_STANDINGS_CLOSE);
    });
}

TEST_F(StandingsTest, AFullRoundTakesNoJumpOff) {
    HighJumpWithTie();
    // Ordinary flight numbers from 2 upward fill the round to its limit, so the check at the end
    // can tell that none of them is a jump-off.
    for (int n = 2; Round0().m_flights.GetSize() < MaxFlights; ++n) Round0().AddFlight(n);
    Open(StandingsView, KFlightRef(0, 0, 0), [&](CDialog& d) {
        KUi::Menu(d, ID_STANDINGS_SETUP_JUMP_OFF);
        KUi::GridClick(d, IDC_STANDINGS_GRID, 1, 0);
        KUi::GridClick(d, IDC_STANDINGS_GRID, 2, 0);
        // The two athletes are a valid choice; it is the full round that refuses them. The window
        // stays open after the message, hence the Cancel.
        KUi::Click(d, IDOK);
        KUi::Click(d, IDCANCEL);
    });
    EXPECT_EQ(m_messages, (std::vector<std::string>{kHelp, kTooMuch}));
    EXPECT_EQ(Round0().m_flights.GetSize(), MaxFlights);
    for (const CTSFlight& f : Round0().m_flights) EXPECT_FALSE(f.IsJumpOff());
}

class AddToFinalTest : public StandingsTest {
protected:
    // Flights 1 and 2 of a long jump, a jump-off of flight 1 and the
    // combined final with Able in it.
    void Build() {
        doc.m_events.RemoveAll();
        MeetBuilder b(doc);
        b.Event(101, "Long Jump", EventTypeLongJump)
            .Athlete("1", "Able", "", "A", {7.10})
            .Athlete("2", "Baker", "", "B", {6.90}, StatusNotCheckedIn)
            .Flight(2)
            .Athlete("3", "Cole", "", "C", {7.31})
            .Flight(FlightCombinedFinal)
            .Athlete("1", "Able", "", "A", {7.10}, StatusRetired)
            .Flight(FlightJumpOffBase)
            .Athlete("3", "Cole", "", "C", {7.31});
        // The final's order list points at Able in the flight he came from, not at the copy in the
        // final. It is by such references that the tests check who is in the final.
        Final().m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));
        // Matches the one athlete in the order list; forcing another athlete in has to raise both.
        Final().m_horizontal.m_nAthletesToFinal = 1;
        SixAttempts();
    }
    // Relies on the order in Build, where the final is the third flight.
    CTSFlight& Final() { return Round0().m_flights[2]; }
    int Count(int number) {
        int n = 0;
        for (const CTSFlight& f : Round0().m_flights) n += f.m_nNumber == number;
        return n;
    }
};

TEST_F(AddToFinalTest, AnAthleteOfAnotherFlightIsForcedIntoTheFinal) {
    Build();
    const int result = Open(StandingsAddToFinal, KFlightRef(0, 0, 2), [&](CDialog& d) {
        // While it is open, the screen keeps a temporary flight in the document's round to hold
        // the athletes on offer. It has to be gone by the time the screen has closed.
        EXPECT_EQ(Count(TemporaryFinalFlight), 1);
        EXPECT_FALSE(KUi::Visible(d, IDOK));
        // Flights 1 and 2 once each: the jump-off's copy is left out.
        EXPECT_EQ(NamesAndPlaces(d), (Rows{"Cole 1", "Able 2", "Baker 0"}));
        // A click acts at once, as there is no OK button. Baker brings the question and then the
        // notice that he was added. Able brings only the notice that he is already in, so that
        // check comes before the question.
        KUi::GridClick(d, IDC_STANDINGS_GRID, 3, 1);  // Baker
        KUi::GridClick(d, IDC_STANDINGS_GRID, 2, 1);  // Able, already in
        KUi::Tool(d, ID_STANDINGS_CLOSE);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_messages, (std::vector<std::string>{kSure, kAdded, kExists}));
    EXPECT_EQ(Count(TemporaryFinalFlight), 0);
    ASSERT_EQ(Final().m_orderList.GetSize(), 2);
    // The forced athlete goes to the front of the order list, and his copy to the front of the
    // athletes, so the two lists stay in step.
    EXPECT_EQ(Final().m_orderList[0], MakeAthleteRef(0, 0, 0, 1));
    ASSERT_EQ(Final().m_athletes.GetSize(), 2);
    // The forced athlete's copy is the one checked in; the others keep theirs.
    EXPECT_EQ(ToUtf8(Final().m_athletes[0].m_strLastName), "Baker");
    // Baker had not checked in to his own flight; being forced into the final checks in his copy
    // there.
    EXPECT_EQ(Final().m_athletes[0].m_nStatus, StatusCheckedIn);
    EXPECT_EQ(Final().m_athletes[1].m_nStatus, StatusRetired);
    EXPECT_EQ(Final().m_horizontal.m_nAthletesToFinal, 2u);
    EXPECT_EQ(doc.m_bRebuildOrder, 1);
}

TEST_F(AddToFinalTest, AnsweringNoChangesNothingAndNoWayOutLeavesTheTemporaryFlight) {
    struct Exit {
        const char* what;
        std::function<void(CDialog&)> leave;
        int result;
    };
    // The last way out passes through neither the close box nor Cancel, so removing the temporary
    // flight cannot be left to those handlers alone.
    const Exit exits[] = {
        {"the close box", [](CDialog& d) { KUi::CloseBox(d); }, IDCANCEL},
        {"Cancel", [](CDialog& d) { d.OnCancel(); }, IDCANCEL},
        // Ended from outside its own handlers, as a failure would end it.
        {"ended from outside", [](CDialog& d) { d.EndDialog(IDABORT); }, IDABORT},
    };
    for (const Exit& e : exits) {
        SCOPED_TRACE(e.what);
        Build();
        // The answer stays in force for this key until the test ends, so the later exits get No as
        // well.
        AnswerSecond(kSure);
        const int result = Open(StandingsAddToFinal, KFlightRef(0, 0, 2), [&](CDialog& d) {
            // Row 1 is Cole, who is not yet in the final, so the question does come up and is
            // answered with No.
            KUi::GridClick(d, IDC_STANDINGS_GRID, 1, 1);
            e.leave(d);
        });
        EXPECT_EQ(result, e.result);
        EXPECT_EQ(Count(TemporaryFinalFlight), 0);
        EXPECT_EQ(Round0().m_flights.GetSize(), 4);
        EXPECT_EQ(Final().m_orderList.GetSize(), 1);
    }
}

TEST_F(AddToFinalTest, AFullRoundTakesNoTemporaryFlight) {
    Build();
    for (int n = 3; Round0().m_flights.GetSize() < MaxFlights; ++n) Round0().AddFlight(n);
    // The final is looked up by its number after the round has been filled, instead of trusting
    // that its index is still 2.
    const int fin = doc.FindFlightIndex(-1, 0, 0, FlightCombinedFinal, true);
    Then([&](CDialog& d) {
        // Only the header is there, as no temporary flight could be made to fill the grid. The
        // click on row 1 that follows meets no athlete and must bring neither a message nor a
        // change.
        EXPECT_EQ(d.Grid(IDC_STANDINGS_GRID).GetRowCount(), 1);
        KUi::GridClick(d, IDC_STANDINGS_GRID, 1, 1);
        KUi::Tool(d, ID_STANDINGS_CLOSE);
    });
    KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, fin)};
    request.mode = StandingsAddToFinal;
    KOpeners::Open(KWindow::Standings, request);
    EXPECT_EQ(m_messages, (std::vector<std::string>{kTooMuch}));
    EXPECT_EQ(Round0().m_flights.GetSize(), MaxFlights);
    EXPECT_EQ(Count(TemporaryFinalFlight), 0);
    EXPECT_EQ(Round0().m_flights[fin].m_orderList.GetSize(), 1);
}

// A second event of the same number and round (a second meet day, say)
// gives its athletes too, and each row names its own athlete.
TEST_F(AddToFinalTest, AnotherEventOfTheSameNumberGivesItsOwnAthletes) {
    Build();
    MeetBuilder(doc).Event(101, "Long Jump B", EventTypeLongJump).Athlete("7", "Zed", "", "Z", {7.50});
    // SixAttempts covers the first event only, so the second one gets its six attempts here.
    doc.m_events[1].m_rounds[0].m_flights[0].m_horizontal.m_nFinalAttempts = 6;
    Open(StandingsAddToFinal, KFlightRef(0, 0, 2), [&](CDialog& d) {
        EXPECT_EQ(NamesAndPlaces(d), (Rows{"Zed 1", "Cole 2", "Able 3", "Baker 0"}));
        KUi::GridClick(d, IDC_STANDINGS_GRID, RowOf(d, "Zed"), 1);
        KUi::Tool(d, ID_STANDINGS_CLOSE);
    });
    ASSERT_EQ(Final().m_orderList.GetSize(), 2);
    // The reference carries event index 1. With the event left out, Zed would be taken for the
    // athlete at the same flight and position in the first event, who is Able.
    EXPECT_EQ(Final().m_orderList[0], MakeAthleteRef(1, 0, 0, 0));
    EXPECT_EQ(ToUtf8(Final().m_athletes[0].m_strLastName), "Zed");
}

TEST_F(AddToFinalTest, TheTemporaryFlightHoldsNoMoreThanAFlightCan) {
    Build();
    // 202 and 101 athletes in the two flights.
    for (auto [flight, count] : {std::pair{0, 200}, {1, 100}})
        for (int i = 0; i < count; ++i) {
            // With the two and the one athlete from Build, this makes 303 on offer, more than one
            // flight can hold.
            CTSFlight& f = Round0().m_flights[flight];
            f.m_athletes[f.AddAthlete()].m_strLastName = u"Many";
        }
    // The screen tells the official while it opens: its own turn comes
    // after the message.
    Then([&](CDialog& d) {
        // The grid, less its header, is filled exactly to the limit. The athletes beyond it are
        // left out, and the official is told once, not once for each of them.
        EXPECT_EQ(d.Grid(IDC_STANDINGS_GRID).GetRowCount() - 1, MaxAthletes);
        KUi::Tool(d, ID_STANDINGS_CLOSE);
    });
    KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 2)};
    request.mode = StandingsAddToFinal;
    KOpeners::Open(KWindow::Standings, request);
    EXPECT_EQ(m_messages, (std::vector<std::string>{kTooMuch}));
    EXPECT_EQ(Count(TemporaryFinalFlight), 0);
}

}  // namespace

namespace {

// With the scoreboard plug-in, the standings go to the boards through the
// document's services: the flight's alone in the flight view, the round's
// in the event view.
TEST_F(StandingsTest, SendStandingsGoesToTheBoardsWithThePlugIn) {
    MeetBuilder b(doc);
    b.Event(101, "Long Jump", EventTypeLongJump).Athlete("1", "Able", "", "A", {7.10}).Flight(2).Athlete("3", "Cole");
    // Notes the standings sent and lets the other device calls do nothing, so no hardware is
    // needed.
    struct Services : KDeviceServices {
        bool IsComPortFree(CTarsionDoc&, int) override { return true; }
        void ClearLaserControls(CTarsionDoc&) override {}
        void TestLaserMeasurement(CTarsionDoc&, CDialog*, int, int, int, CString&) override {}
        void TestWindMeasurement(CTarsionDoc&, CDialog*, int, int, int, CString&) override {}
        void SendMarksToScoreboards(CTarsionDoc&, bool, bool, int, int, int, int, int, int) override {}
        void SendStandingsToScoreboards(CTarsionDoc&, int e, int r, int f, bool flightOnly) override {
            sent.push_back({e, r, f, flightOnly});
        }
        std::vector<std::tuple<int, int, int, bool>> sent;
    } services;
    // Both the services and the library handle are global and outlive the test, while the object
    // put in their place is local. The old values are kept here and put back at the end, so that
    // neither is left pointing at a dead object.
    KDeviceServices* previous = SetDeviceServices(&services);
    void* const library = theScoreboardLibrary.m_hLibrary;
    Open(StandingsView, KFlightRef(0, 0, 0), [&](CDialog& d) {
        // Without the plug-in the command is off.
        EXPECT_FALSE(KUi::Tool(d, ID_STANDINGS_SEND));
        // Any handle that is not null turns the command on; the address serves only as such a
        // value.
        theScoreboardLibrary.m_hLibrary = &services;
        EXPECT_TRUE(KUi::Tool(d, ID_STANDINGS_SEND));
        KUi::Click(d, IDC_STANDINGS_SHOW_EVENT);
        EXPECT_TRUE(KUi::Tool(d, ID_STANDINGS_SEND));
        // Initialize and Stop reach the manager's commands.
        KSeams::ClearStandInCalls();
        EXPECT_TRUE(KUi::Menu(d, ID_STANDINGS_INITIALIZE));
        EXPECT_TRUE(KUi::Menu(d, ID_STANDINGS_STOP));
        EXPECT_EQ(KSeams::StandInCalls(), (std::vector<std::string>{"Scoreboards::RequestInitialize", "Scoreboards::Stop"}));
        KUi::Tool(d, ID_STANDINGS_CLOSE);
    });
    theScoreboardLibrary.m_hLibrary = library;
    SetDeviceServices(previous);
    // Two sends are expected: the first from the flight view with flightOnly set, the second from
    // the event view without it. The flight index is passed in both cases, so the flag alone tells
    // them apart.
    EXPECT_EQ(services.sent, (std::vector<std::tuple<int, int, int, bool>>{{0, 0, 0, true}, {0, 0, 0, false}}));
}

}  // namespace
