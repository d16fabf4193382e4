// The spin control: its arrows step a position within a range and report
// like a vertical scroll bar, and pressing them leaves the keyboard focus
// where it was (a picker steps the group that has the focus).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/Controls.h"
#include "platform/TestDriver.h"

namespace {

// Checks a spinner in a small dialog with two buttons that can hold the focus. A script pushed to
// KModal presses the arrows while DoModal runs, and the dialog's OnVScroll records each report
// together with the focus at that moment. The test compares these records after the dialog has
// closed.
enum { IDD_SPIN = 9421, IDC_WHOLE = 1071, IDC_SECOND = 1072, IDC_SPINNER = 1262 };

// Initialised before main runs, so the template is registered by the time a test opens the dialog.
const bool registered = [] {
    KTemplates::Register(KTemplateTables{
        {{IDD_SPIN, u"Set Distance/Height", 275, 185, KDS_CAPTION,
          {{KCtlKind::IconButton, IDC_WHOLE, u"1", 62, 7, 38, 30, KS_TABSTOP},
           {KCtlKind::IconButton, IDC_SECOND, u"06", 110, 7, 38, 30, KS_TABSTOP},
           {KCtlKind::Spin, IDC_SPINNER, nullptr, 199, 8, 18, 31}}}},
        {},
        {},
        {},
        {},
    });
    return true;
}();

using Reports = std::vector<std::pair<int, int>>;  // code, position

class SpinDlg : public CDialog {
public:
    SpinDlg() : CDialog(IDD_SPIN, nullptr) {}
    bool OnInitDialog() override {
        m_spin.Attach(this, IDC_SPINNER);
        m_spin.SetRange(0, 3);
        // Starting at 1 in a range of 0 to 3 leaves room to step both ways and to hit both ends.
        m_spin.SetPos(1);
        OnCommandId(IDC_WHOLE, [] {});
        OnCommandId(IDC_SECOND, [] {});
        // The focus starts on the other button, so the script's click on IDC_SECOND has to move
        // it.
        GotoDlgCtrl(IDC_WHOLE);
        return true;
    }
    void OnVScroll(int id, int code, int pos) override {
        EXPECT_EQ(id, IDC_SPINNER);
        reports.emplace_back(code, pos);
        // SB_ENDSCROLL is left out, so there is one entry for each arrow press.
        if (code == SB_LINEUP || code == SB_LINEDOWN) focusAtStep.push_back(GetFocusId());
    }
    CSpinButtonCtrl m_spin;
    Reports reports;
    std::vector<int> focusAtStep;
};

TEST(Spin, ArrowsStepWithinTheRangeReportLikeAScrollBarAndLeaveTheFocus) {
    // Each press gives a step report and an end report, even at a limit: three up from 1 report 2,
    // 3 and 3 again.
    struct Case {
        int steps;
        Reports reports;
        int pos;
    } cases[] = {
        {1, {{SB_LINEUP, 2}, {SB_ENDSCROLL, 2}}, 2},
        {3, {{SB_LINEUP, 2}, {SB_ENDSCROLL, 2}, {SB_LINEUP, 3}, {SB_ENDSCROLL, 3}, {SB_LINEUP, 3}, {SB_ENDSCROLL, 3}}, 3},
        {-2, {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}, 0},
    };
    for (const Case& c : cases) {
        KModal::Clear();
        // A new dialog for each case, so that the position starts at 1 and the records are empty.
        SpinDlg dlg;
        KModal::Push([&](CDialog& d) {
            EXPECT_TRUE(KUi::Click(d, IDC_SECOND));  // the group that has the focus
            EXPECT_TRUE(KUi::Spin(d, IDC_SPINNER, c.steps));
            EXPECT_EQ(d.GetFocusId(), IDC_SECOND);
            d.EndDialog(IDOK);
        });
        dlg.DoModal();
        EXPECT_EQ(dlg.reports, c.reports) << c.steps;
        EXPECT_EQ(dlg.m_spin.GetPos(), c.pos) << c.steps;
        // One focus entry per press in either direction, hence the size without its sign.
        EXPECT_EQ(dlg.focusAtStep, std::vector<int>(size_t(c.steps > 0 ? c.steps : -c.steps), IDC_SECOND));
    }
    KModal::Clear();
}

TEST(Spin, AHiddenOrDisabledSpinnerCannotBePressed) {
    SpinDlg dlg;
    KModal::Push([&](CDialog& d) {
        d.EnableDlgItem(IDC_SPINNER, false);
        EXPECT_FALSE(KUi::Spin(d, IDC_SPINNER, 1));
        // Enabled again before it is hidden, so the next refusal can come from the hiding alone.
        d.EnableDlgItem(IDC_SPINNER, true);
        d.ShowDlgItem(IDC_SPINNER, false);
        EXPECT_FALSE(KUi::Spin(d, IDC_SPINNER, -1));
        EXPECT_FALSE(KUi::Spin(d, IDC_WHOLE, 1));  // not a spinner
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    // A refused press sends no report at all.
    EXPECT_TRUE(dlg.reports.empty());
    KModal::Clear();
}

}  // namespace
