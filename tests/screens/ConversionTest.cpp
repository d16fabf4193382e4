// The conversion windows as an official opens them: the metric - English
// table of the event's kind, its first and last rows as the marks are
// converted, a virtual list that keeps no row's text, and the utility
// window with its event list and OK.
#include "screens/ConversionDlg.h"

#include "resources/SmallWindowIds.h"
#include "shell/Openers.h"
#include "tests/screens/SmallWindowFixture.h"

namespace {

// Checks the conversion table and the conversion utility, both run directly and through their
// openers. The tests set an event type, run the window modally with a scripted user and ask the
// list for single cells, since the rows are produced on request and not stored. The event type
// decides where the table starts, how long it is and how the English marks are written. Expected
// values are either fixed texts for the first and last rows or the results of the same CMark
// conversion the marks go through.
class ConversionTest : public SmallWindowTest {};

TEST_F(ConversionTest, TheTableOfEachEventTypeRunsFromItsFirstToItsLastRow) {
    struct Case {
        const char* what;
        uint32_t type;  // 0: the window's own default
        // One row per centimetre, both ends included: 1.00 to 6.99 makes 600 rows, 4.00 to 25.99
        // makes 2200, and 15.00 to 103.99 makes 8900.
        int rows;
        const char* firstMetric;
        // The short tables show quarter inches, the long one whole inches. 1.00 m is 39.37 inches
        // and appears as 3'03.25"; 15.00 m is 590.55 inches and appears as 49'02", with the
        // fraction dropped.
        const char* firstEnglish;
        const char* lastMetric;
        const char* lastEnglish;
    } cases[] = {
        {"high jump", EventTypeHighJump, 600, "1.00", "3'03.25\"", "6.99", "22'11.25\""},
        {"pole vault", EventTypePoleVault, 600, "1.00", "3'03.25\"", "6.99", "22'11.25\""},
        {"long jump", EventTypeLongJump, 2200, "4.00", "13'01.50\"", "25.99", "85'03.25\""},
        {"triple jump", EventTypeTripleJump, 2200, "4.00", "13'01.50\"", "25.99", "85'03.25\""},
        {"shot put", EventTypeShotPut, 2200, "4.00", "13'01.50\"", "25.99", "85'03.25\""},
        {"weight throw", EventTypeWeightThrow, 2200, "4.00", "13'01.50\"", "25.99", "85'03.25\""},
        {"discus", EventTypeDiscusThrow, 8900, "15.00", "49'02\"", "103.99", "341'02\""},
        {"hammer", EventTypeHammerThrow, 8900, "15.00", "49'02\"", "103.99", "341'02\""},
        {"javelin", EventTypeJavelinThrow, 8900, "15.00", "49'02\"", "103.99", "341'02\""},
        {"other throw", EventTypeOtherThrow, 8900, "15.00", "49'02\"", "103.99", "341'02\""},
        {"no type set", 0, 8900, "15.00", "49'02\"", "103.99", "341'02\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CConversionDlg dlg;
        // Type 0 leaves the dialog's own default in place, which is expected to give the same
        // table as the discus.
        if (c.type) dlg.m_nEventType = c.type;
        const int result = RunAsUser(dlg, [&](CDialog& d) {
            EXPECT_EQ(ToUtf8(d.GetWindowText()), "Metric - English Conversion Table");
            const KControl* list = d.FindControl(IDC_CONVERSION_LIST);
            // A failed ASSERT leaves only this lambda. That is enough to keep the lines below from
            // using a null list.
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->columns.size(), 2u);
            EXPECT_EQ(ToUtf8(list->columns[0].text), "Metric");
            EXPECT_EQ(ToUtf8(list->columns[1].text), "English (Converted)");
            const int width = d.GetItemRect(IDC_CONVERSION_LIST).Width();
            // The columns take 8 and 7 sixteenths of the width, rounded down. A list 330 wide gets
            // 165 and 144, which leaves a strip free at the right.
            EXPECT_EQ(list->columns[0].width, width * 8 / 16);
            EXPECT_EQ(list->columns[1].width, width * 7 / 16);
            EXPECT_EQ(d.GetItemCount(IDC_CONVERSION_LIST), c.rows);
            EXPECT_TRUE(list->items.empty()) << "the list keeps row texts";
            EXPECT_EQ(ToUtf8(d.GetReportText(IDC_CONVERSION_LIST, 0, 0)), c.firstMetric);
            EXPECT_EQ(ToUtf8(d.GetReportText(IDC_CONVERSION_LIST, 0, 1)), c.firstEnglish);
            EXPECT_EQ(ToUtf8(d.GetReportText(IDC_CONVERSION_LIST, c.rows - 1, 0)), c.lastMetric);
            EXPECT_EQ(ToUtf8(d.GetReportText(IDC_CONVERSION_LIST, c.rows - 1, 1)), c.lastEnglish);
            // Past the end and beyond the columns the list gets nothing.
            EXPECT_EQ(ToUtf8(d.GetReportText(IDC_CONVERSION_LIST, c.rows, 0)), "");
            EXPECT_EQ(ToUtf8(d.GetReportText(IDC_CONVERSION_LIST, 0, 2)), "");
            KUi::Click(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
    }
}

// A row in the middle shows what converting that metric mark gives.
TEST_F(ConversionTest, ARowShowsWhatTheMarkConvertsTo) {
    struct Case {
        uint32_t type;
        double metres;
    } cases[] = {{EventTypeHighJump, 2.03},
                 {EventTypeLongJump, 4.44},
                 {EventTypeLongJump, 8.95},
                 {EventTypeJavelinThrow, 50.00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metres);
        CConversionDlg dlg;
        dlg.m_nEventType = c.type;
        RunAsUser(dlg, [&](CDialog& d) {
            // The first mark of each table in centimetres, so that a mark can be turned into its
            // row.
            const int first = c.type == EventTypeHighJump ? 100 : c.type == EventTypeLongJump ? 400 : 1500;
            // Half a centimetre is added before the cut to int, because a product such as 8.95 *
            // 100 may come out just below the whole number. 2.03 in the high jump gives 203 - 100
            // = row 103.
            const int row = int(c.metres * 100 + 0.5) - first;
            CMark mark;
            mark.m_dMark = c.metres;
            CString metric, english;
            mark.ToText(metric, c.type, MeasureMetric, 0, false, 1, false);
            // Converts the mark in place, so the metric text has to be taken before this line and
            // the English text after it.
            ASSERT_TRUE(mark.ConvertUnits(MeasureEnglish, c.type));
            mark.ToText(english, c.type, MeasureEnglish, 0, false, 1, false);
            EXPECT_EQ(d.GetReportText(IDC_CONVERSION_LIST, row, 0), metric);
            EXPECT_EQ(d.GetReportText(IDC_CONVERSION_LIST, row, 1), english);
            KUi::Click(d, IDOK);
        });
    }
}

TEST_F(ConversionTest, TheOpenerShowsTheTableOfTheFlightsEventType) {
    MeetBuilder(doc).Event(7, "High Jump", EventTypeHighJump);
    KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 0)};
    ThenAsUser([](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), IDD_CONVERSION_TABLE);
        // 600 rows belong to the high jump; the default table has 8900. The count therefore proves
        // that the opener passed on the event's type.
        EXPECT_EQ(d.GetItemCount(IDC_CONVERSION_LIST), 600);
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(KOpeners::Open(KWindow::ConversionTable, request), IDOK);
}

TEST_F(ConversionTest, TheUtilityShowsAnEmptyEventListAndClosesWithOk) {
    KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 0)};
    // The user's part is registered first, because Open returns only after the window has closed.
    ThenAsUser([](CDialog& d) {
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "Mark Conversion Utility");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_UTILITY_EVENT_LABEL)), "Select Event:");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDOK)), "OK");
        EXPECT_EQ(d.GetCount(IDC_UTILITY_EVENTS), 0);
        EXPECT_EQ(d.GetSmallIcon(), 127);
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(KOpeners::Open(KWindow::MarkConversion, request), IDOK);
}

}  // namespace
