// The review of marks as an official reads it: the layouts of the event
// kinds, marks in the display system, flights whose records disagree
// (more marks than columns, an order list longer than the athletes), the
// title with the flight's label, and resizing.
#include "screens/ReviewMarksDlg.h"

#include <functional>

#include "resources/SmallWindowIds.h"
#include "shell/Openers.h"
#include "tests/screens/SmallWindowFixture.h"

namespace {

// Runs the window on flights that each test builds in the document, and reads the grid while the
// window is open.
class ReviewMarksTest : public SmallWindowTest {
protected:
    // Runs the review of flight (0, 0, flight) and hands the grid to check.
    int Review(int flight, const std::function<void(CDialog&, CGridCtrl&)>& check) {
        CReviewMarksDlg dlg;
        dlg.m_pDoc = &doc;
        dlg.m_nEvent = dlg.m_nRound = 0;
        dlg.m_nFlight = flight;
        return RunAsUser(dlg, [&](CDialog& d) {
            // The check runs while the window is open. A failed ASSERT inside it leaves only the
            // check itself, so the click below still closes the window.
            check(d, d.Grid(IDC_REVIEW_GRID));
            KUi::Click(d, IDOK);
        });
    }
    // Row 0 holds the headers; the athletes start at row 1.
    static std::vector<std::string> Headers(const CGridCtrl& grid) {
        std::vector<std::string> out;
        for (int c = 0; c < grid.GetColumnCount(); ++c) out.push_back(ToUtf8(grid.GetItemText(0, c)));
        return out;
    }
};

// One expected grid text; the cases list only the cells that show a rule, not the whole grid.
struct Cell {
    int row, col;
    const char* text;
};

TEST_F(ReviewMarksTest, EachEventKindHasItsLayout) {
    struct Case {
        const char* what;
        uint32_t type;
        // Fills the empty flight that the loop has just added; the event type is already set by
        // then.
        std::function<void(CTSFlight&)> build;
        int rows, cols;
        std::vector<std::string> headers;
        std::vector<Cell> cells;
    } cases[] = {
        {"a long jump of 8",
         EventTypeLongJump,
         [](CTSFlight& f) {
             CAthlete& a = AddAthlete(f, "12", "Smith", "Ann", "", {7.10, MarkFoul, 6.95});
             // Only the two measured jumps get a wind. The foul between them has none, and its
             // wind cell is expected to stay empty.
             a.m_marks[0].m_dWind = 1.5;
             a.m_marks[2].m_dWind = -0.4;
             // Seven more athletes make eight, so with the header there are 9 rows. The 13 columns
             // are the name and six pairs of mark and wind.
             for (int i = 1; i < 8; ++i) AddAthlete(f, "2", "Next", "", "", {MarkPass});
         },
         9,
         13,
         {"Athlete", "1", "Wind", "2", "Wind", "3", "Wind", "4", "Wind", "5", "Wind", "6", "Wind"},
         {{1, 0, "#12-Smith"},
          {1, 1, "7.10"},
          {1, 2, "+1.5"},
          {1, 3, "X"},
          {1, 4, ""},
          {1, 5, "6.95"},
          {1, 6, "-0.4"},
          {1, 7, ""},
          {1, 12, ""},
          {8, 0, "#2-Next"},
          {8, 1, "-"}}},
        {"a throw with seven marks",
         EventTypeShotPut,
         [](CTSFlight& f) {
             // Seven marks for six columns: the 17.5 has no cell. The 16.999 has to appear as
             // 16.99, cut and not rounded up to 17.00, and a stored 0.0 is shown as 0.00, not as
             // an empty cell.
             AddAthlete(f, "30", "Vance", "", "", {15.10, MarkFoul, 15.2, 0.0, 16.05, 16.999, 17.5});
         },
         2,
         7,
         {"Athlete", "1", "2", "3", "4", "5", "6"},
         {{1, 1, "15.10"}, {1, 2, "X"}, {1, 3, "15.20"}, {1, 4, "0.00"}, {1, 5, "16.05"}, {1, 6, "16.99"}}},
        {"a pole vault with five heights",
         EventTypePoleVault,
         [](CTSFlight& f) {
             // For a vertical event the bar heights make the columns and the headers. The athlete
             // below has three marks for five heights, so the cells from the fourth height on stay
             // empty.
             for (double h : {4.00, 4.20, 4.40, 4.60, 4.80}) f.m_vertical.m_heights.Add(h);
             CAthlete& a = AddAthlete(f, "3", "Lee");
             const int codes[3][3] = {{AttemptMiss, AttemptMiss, AttemptMake},
                                      {AttemptPass, AttemptNone, AttemptNone},
                                      {AttemptMiss, AttemptMiss, AttemptMiss}};
             for (const auto& height : codes) {
                 CMark m;
                 // One mark holds the three attempts at one height, and they are joined to one
                 // text: miss, miss, make gives XXO. An attempt not taken adds nothing, so the
                 // pass alone gives a single dash.
                 for (int s = 0; s < 3; ++s) m.m_nAttempts[s] = height[s];
                 a.m_marks.Add(m);
             }
             AddAthlete(f, "4", "Kim");
         },
         3,
         6,
         {"Athlete", "4.00", "4.20", "4.40", "4.60", "4.80"},
         {{1, 0, "#3-Lee"}, {1, 1, "XXO"}, {1, 2, "-"}, {1, 3, "XXX"}, {1, 4, ""}, {2, 1, ""}}},
        {"a vertical flight without heights",
         EventTypeHighJump,
         [](CTSFlight& f) {
             // With no heights only the athlete column is left; the rows are still one per
             // athlete.
             AddAthlete(f, "3", "Lee");
             AddAthlete(f, "4", "Kim");
         },
         3,
         1,
         {"Athlete"},
         {{1, 0, "#3-Lee"}, {2, 0, "#4-Kim"}}},
        {"a high jump with more marks than heights",
         EventTypeHighJump,
         [](CTSFlight& f) {
             f.m_vertical.m_heights.Add(1.80);
             CAthlete& a = AddAthlete(f, "3", "Lee");
             // Three marks at one height: the number of columns follows the heights, so the second
             // and third mark must not add or overrun a column.
             for (int k = 0; k < 3; ++k) {
                 CMark m;
                 m.m_nAttempts[0] = AttemptMake;
                 a.m_marks.Add(m);
             }
         },
         2,
         2,
         {"Athlete", "1.80"},
         {{1, 1, "O"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves the new event at index 0, where the copy below and Review look for it.
        doc.m_events.RemoveAll();
        c.build(AddFlight("Event", c.type));
        // A copy by value, taken before the window opens, to compare the flight with afterwards.
        const CTSFlight before = doc.m_events[0].m_rounds[0].m_flights[0];
        const int result = Review(0, [&](CDialog&, CGridCtrl& g) {
            // Asserted, because the checks below read cells by these sizes and make no sense on a
            // grid of another shape.
            ASSERT_EQ(g.GetRowCount(), c.rows);
            ASSERT_EQ(g.GetColumnCount(), c.cols);
            EXPECT_EQ(g.GetFixedRowCount(), 1);
            EXPECT_EQ(g.GetFixedColumnCount(), 1);
            EXPECT_FALSE(g.IsEditable());
            EXPECT_FALSE(g.IsSelectable());
            EXPECT_EQ(g.GetGridLines(), GVL_BOTH);
            EXPECT_EQ(Headers(g), c.headers);
            for (int col = 0; col < c.cols; ++col) EXPECT_EQ(g.GetItemFormat(0, col), unsigned(DT_CENTER));
            for (const Cell& cell : c.cells)
                EXPECT_EQ(ToUtf8(g.GetItemText(cell.row, cell.col)), cell.text) << cell.row << "," << cell.col;
            // The item data is the athlete's index, one less than the row because of the header.
            for (int r = 1; r < c.rows; ++r) EXPECT_EQ(g.GetItemData(r, 0), uint32_t(r - 1));
            int total = 0;
            for (int col = 0; col < c.cols; ++col) total += g.GetColumnWidth(col);
            EXPECT_EQ(total, g.GetClientWidth()) << "the columns do not fill the grid";
            // The vertical flight without heights has no cell in column 1, so there is no
            // alignment to look at.
            if (c.cols > 1) {
                EXPECT_EQ(g.GetItemFormat(1, 1), unsigned(IsVerticalEvent(c.type) ? DT_LEFT : DT_RIGHT));
            }
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(doc.m_events[0].m_rounds[0].m_flights[0].SameRecord(before)) << "the review changed the flight";
    }
}

// Marks and bar heights are shown in the display system: a metric flight
// read in English, an English flight read in metres, and the whole-inch
// rule of the rulebook.
TEST_F(ReviewMarksTest, MarksAndHeightsAreShownInTheDisplaySystem) {
    // The value is stored in the flight's system, metres or inches, and shown in the display
    // system. For example 281.25 inches are 7.14375 metres, shown as 7.14, and 76.30 metres are
    // about 3003.94 inches, shown in whole inches as 250'04". With a metric display the whole-inch
    // flag changes nothing.
    struct Case {
        const char* what;
        uint32_t type;
        int flightSystem, displaySystem;
        bool wholeInch;
        double value;
        const char* shown;
    } cases[] = {
        {"metric long jump in English", EventTypeLongJump, MeasureMetric, MeasureEnglish, false, 7.10, "23'03.50\""},
        {"English long jump in metres", EventTypeLongJump, MeasureEnglish, MeasureMetric, false, 281.25, "7.14"},
        {"metric javelin, whole inches", EventTypeJavelinThrow, MeasureMetric, MeasureEnglish, true, 76.30, "250'04\""},
        {"metric high jump bar in English", EventTypeHighJump, MeasureMetric, MeasureEnglish, false, 2.03, "6'08\""},
        {"metric flight, metric display", EventTypeDiscusThrow, MeasureMetric, MeasureMetric, true, 61.05, "61.05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        CTSFlight& flight = AddFlight("Event", c.type);
        flight.m_nMeasureSystem = int16_t(c.flightSystem);
        // The display system and the flag belong to the document, not to the flight, so both are
        // set anew for each case and nothing carries over from the one before.
        doc.m_nDisplaySystem = c.displaySystem;
        doc.m_bRulebookFlag = c.wholeInch ? 1 : 0;
        const bool vertical = IsVerticalEvent(c.type);
        // The value under test is a bar height in a vertical event and a mark in the others. It is
        // therefore read from the header in row 0, or from the athlete's cell in row 1.
        if (vertical) flight.m_vertical.m_heights.Add(c.value);
        AddAthlete(flight, "12", "Smith", "", "", {vertical ? 0.0 : c.value});
        Review(0, [&](CDialog&, CGridCtrl& g) { EXPECT_EQ(ToUtf8(g.GetItemText(vertical ? 0 : 1, 1)), c.shown); });
        // The conversion is for display only; the stored mark has to keep its value and its unit.
        EXPECT_EQ(flight.m_athletes[0].m_marks[0].m_dMark, vertical ? 0.0 : c.value)
            << "the mark was converted in place";
    }
}

// The columns are fitted to their texts before they are spread over the
// grid: a long name widens the athlete column beyond its first fifth.
TEST_F(ReviewMarksTest, TheColumnsAreFittedToTheirTexts) {
    CTSFlight& flight = AddFlight("Long Jump", EventTypeLongJump);
    AddAthlete(flight, "1234567", "Featherstonehaugh-Smythe", "", "", {7.10});
    Review(0, [&](CDialog&, CGridCtrl& g) {
        // A quarter of the width lies above the fifth the column starts with, so it is reached
        // only when the long name has widened the column.
        EXPECT_GT(g.GetColumnWidth(0), g.GetClientWidth() / 4);
        // Column 2 is the first wind column, whose short texts need little room.
        EXPECT_GT(g.GetColumnWidth(0), 3 * g.GetColumnWidth(2));
    });
}

// A combined final counts its order list, which a damaged file can make
// longer than its athletes: the window opens with one row per athlete.
TEST_F(ReviewMarksTest, ACombinedFinalWithALongerOrderListOpensWithItsAthletes) {
    CTSFlight& flight = AddFlight("Long Jump", EventTypeLongJump, FlightCombinedFinal);
    AddAthlete(flight, "12", "Smith", "", "", {7.10});
    AddAthlete(flight, "14", "Jones", "", "", {6.80});
    // References to athletes 0 to 4, of which only 0 and 1 exist. A window that took its rows from
    // this list would reach past the end of the athletes.
    for (int a = 0; a < 5; ++a) flight.m_orderList.Add(MakeAthleteRef(0, 0, 0, a));
    const int result = Review(0, [&](CDialog& d, CGridCtrl& g) {
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "Review Marks - Long Jump(F)");
        // The header and the two athletes.
        ASSERT_EQ(g.GetRowCount(), 3);
        EXPECT_EQ(ToUtf8(g.GetItemText(2, 0)), "#14-Jones");
        EXPECT_EQ(ToUtf8(g.GetItemText(2, 1)), "6.80");
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(m_messages.empty()) << "an error was reported";
}

TEST_F(ReviewMarksTest, TheTitleNamesTheFlight) {
    // An ordinary flight shows its number and the combined final an F. Jump-offs count from 1, so
    // the base number is the first and the base plus 2 is the third.
    struct Case {
        int number;
        const char* title;
    } cases[] = {
        {2, "Review Marks - Long Jump(2)"},
        {FlightCombinedFinal, "Review Marks - Long Jump(F)"},
        {FlightJumpOffBase, "Review Marks - Long Jump(Jump-Off 1)"},
        {FlightJumpOffBase + 2, "Review Marks - Long Jump(Jump-Off 3)"},
    };
    for (const Case& c : cases) {
        doc.m_events.RemoveAll();
        AddFlight("Long Jump", EventTypeLongJump, c.number);
        Review(0, [&](CDialog& d, CGridCtrl&) { EXPECT_EQ(ToUtf8(d.GetWindowText()), c.title); });
    }
}

// Resizing: the grid grows or shrinks with the window and is filled again,
// OK follows the bottom edge from the middle; a grid squeezed to a strip
// moves instead of shrinking.
TEST_F(ReviewMarksTest, TheGridAndOkFollowTheWindowsSize) {
    CTSFlight& flight = AddFlight("Hammer", EventTypeHammerThrow);
    AddAthlete(flight, "30", "Vance", "", "", {61.05});
    Review(0, [&](CDialog& d, CGridCtrl& g) {
        // The starting sizes, taken before the first change; the checks after it compare with
        // these.
        const KSize size = d.GetClientSize();
        const KRect grid = d.GetItemRect(IDC_REVIEW_GRID);
        const KRect ok = d.GetItemRect(IDOK);
        // Planted to show the refill: if resizing only moved the grid, this text would still be
        // there afterwards.
        g.SetItemText(1, 1, u"stale");

        KUi::Resize(d, size.cx - 100, size.cy - 50);
        KRect r = d.GetItemRect(IDC_REVIEW_GRID);
        EXPECT_EQ(r.left, grid.left);
        EXPECT_EQ(r.top, grid.top);
        EXPECT_EQ(r.Width(), grid.Width() - 100);
        EXPECT_EQ(r.Height(), grid.Height() - 50);
        r = d.GetItemRect(IDOK);
        // The left edge of OK, not its centre, stands at half the new width.
        EXPECT_EQ(r.left, (size.cx - 100) / 2);
        EXPECT_EQ(r.top, ok.top - 50);
        EXPECT_EQ(r.Width(), ok.Width());
        EXPECT_EQ(r.Height(), ok.Height());
        EXPECT_EQ(ToUtf8(g.GetItemText(1, 1)), "61.05") << "the grid was not filled again";

        // Squeezed until the grid is a strip of 20 pixels, which then moves
        // by half the change to the right and by the change down.
        const int strip = size.cy - 50 - (d.GetItemRect(IDC_REVIEW_GRID).Height() - 20);
        KUi::Resize(d, size.cx - 100, strip);
        const KRect squeezed = d.GetItemRect(IDC_REVIEW_GRID);
        EXPECT_EQ(squeezed.Height(), 20);
        // From the last size the width grows by 20 and the height falls by 10, so the strip moves
        // 10 to the right and 10 up and keeps its own width and height.
        KUi::Resize(d, size.cx - 80, strip - 10);
        const KRect moved = d.GetItemRect(IDC_REVIEW_GRID);
        EXPECT_EQ(moved.Height(), 20);
        EXPECT_EQ(moved.Width(), squeezed.Width());
        EXPECT_EQ(moved.left, squeezed.left + 10);
        EXPECT_EQ(moved.top, squeezed.top - 10);

        // A size of 1 or less (a minimised window) changes nothing.
        KUi::Resize(d, 0, 0);
        EXPECT_EQ(d.GetItemRect(IDC_REVIEW_GRID).left, moved.left);
    });
}

TEST_F(ReviewMarksTest, TheOpenerReviewsTheRequestsFlight) {
    // The flight's number is 3 while its index is 0: the request finds it by index, and the title
    // shows the number.
    CTSFlight& flight = AddFlight("Discus", EventTypeDiscusThrow, 3);
    AddAthlete(flight, "9", "Orr", "", "", {50.5});
    KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 0)};
    // Has to be registered before Open, which returns only after this action has closed the
    // window.
    ThenAsUser([](CDialog& d) {
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "Review Marks - Discus(3)");
        EXPECT_EQ(ToUtf8(d.Grid(IDC_REVIEW_GRID).GetItemText(1, 1)), "50.50");
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(KOpeners::Open(KWindow::ReviewMarks, request), IDOK);
}

}  // namespace
