// A modal screen like the competition screens: a menu bar, a toolbar
// docked at the top, accelerators, a grid, icon buttons and a clock button.
#pragma once

#include "foundation/Format.h"
#include "platform/Controls.h"
#include "resources/Pictures.h"
#include "shell/DialogBases.h"

// Supplies a ready modal screen for tests of menus, toolbar, accelerators, grid and buttons. The
// templates are registered during static initialisation, and OnInitDialog then loads them by these
// ids, installs the handlers and fills the grid. The handlers mostly just append to the public
// vectors, which a test reads to see what input arrived and in what order.
enum DemoIds {
    IDD_DEMO = 9201,
    IDR_DEMO_MENU = 9202,
    IDR_DEMO_TOOLS = 9203,
    IDR_DEMO_ACCEL = 9204,
    IDC_DEMO_INFO = 1174,
    IDC_DEMO_CLOCK = 1071,
    IDC_DEMO_GRID = 1183,
    IDC_DEMO_KEYPAD = 1178,
    IDC_DEMO_FOUL = 1180,
    IDC_DEMO_PASS = 1181,
    IDC_DEMO_CLEAR = 1182,
    ID_DEMO_CLOSE = 32861,
    ID_DEMO_CONVERT = 32862,
    ID_DEMO_SEND = 32860,
    ID_DEMO_NEXT = 32964,
    ID_DEMO_INIT = 32805,
};

// An inline variable is one object however many sources include this header, so the registration
// runs once.
inline const bool demoRegistered = [] {
    KTemplates::Register(KTemplateTables{
        {{IDD_DEMO, u"Long Jump - Smith,Anna", 407, 260, KDS_CAPTION,
          {
              {KCtlKind::Static, IDC_DEMO_INFO, u"#1042,NORTH", 9, 13, 257, 15},
              {KCtlKind::IconButton, IDC_DEMO_CLOCK, u"0:00", 267, 0, 41, 23},
              {KCtlKind::Grid, IDC_DEMO_GRID, nullptr, 9, 28, 300, 200, KS_TABSTOP},
              {KCtlKind::IconButton, IDC_DEMO_KEYPAD, u"", 319, 28, 40, 40, KS_TABSTOP, PIC_BUTTON_KEYPAD},
              {KCtlKind::IconButton, IDC_DEMO_FOUL, u"", 319, 71, 40, 40, KS_TABSTOP, PIC_BUTTON_FOUL},
              {KCtlKind::IconButton, IDC_DEMO_PASS, u"", 362, 71, 40, 40, KS_TABSTOP, PIC_BUTTON_PASS},
              {KCtlKind::IconButton, IDC_DEMO_CLEAR, u"", 340, 129, 40, 40, KS_TABSTOP, PIC_BUTTON_CLEAR},
          }}},
        {{IDR_DEMO_MENU,
          {
              {0, u"Athlete", {{ID_DEMO_NEXT, u"Next up athlete", {}}, {0, nullptr, {}}, {ID_DEMO_CLOSE, u"Close", {}}}},
              {0, u"Mark", {{ID_DEMO_CONVERT, u"Convert mark", {}}}},
              {0, u"Scoreboard", {{ID_DEMO_SEND, u"Send mark to scoreboard", {}}, {ID_DEMO_INIT, u"Initialize", {}}}},
          }}},
        {{IDR_DEMO_TOOLS, 64,
          {{ID_DEMO_CLOSE, PIC_TOOL_BACK}, {0, 0}, {ID_DEMO_CONVERT, PIC_TOOL_CONVERT}, {0, 0}, {ID_DEMO_SEND, PIC_TOOL_SEND}, {ID_DEMO_NEXT, PIC_TOOL_NEXT}}}},
        {{IDR_DEMO_ACCEL, {{KMOD_ALT, 'N', ID_DEMO_NEXT}, {KMOD_ALT, 'I', ID_DEMO_INIT}}}},
        {},
    });
    return true;
}();

class CDemoScreen : public CToolbarDialog {
public:
    // Both counts include the headings: the default 7 by 3 gives six data rows, with a number, a
    // mark and a wind column.
    explicit CDemoScreen(int rows = 7, int cols = 3)
        : CToolbarDialog(IDD_DEMO, nullptr, IDR_DEMO_TOOLS, DockTop), m_nRows(rows), m_nCols(cols) {}

    bool OnInitDialog() override {
        CToolbarDialog::OnInitDialog();
        LoadMenu(IDR_DEMO_MENU);
        LoadAccelerators(IDR_DEMO_ACCEL);
        SetSmallIcon(PIC_PROGRAM);
        m_clock.Attach(this, IDC_DEMO_CLOCK);
        // The same colours are set for the pointer outside and inside the button, so the clock
        // stays white on red when the pointer passes over it.
        m_clock.SetColor(BTNST_COLOR_BK_OUT, RGB(255, 0, 0));
        m_clock.SetColor(BTNST_COLOR_BK_IN, RGB(255, 0, 0));
        m_clock.SetColor(BTNST_COLOR_FG_OUT, RGB(255, 255, 255));
        m_clock.SetColor(BTNST_COLOR_FG_IN, RGB(255, 255, 255));
        m_clock.SetWindowText(u"00:15");
        SetToolTip(IDC_DEMO_KEYPAD, u"Hand enter the athlete's mark");
        for (int id : {ID_DEMO_CLOSE, ID_DEMO_CONVERT, ID_DEMO_SEND, ID_DEMO_NEXT, ID_DEMO_INIT}) {
            // The id is captured by value because the loop variable is gone when the command
            // arrives.
            OnCommandId(id, [this, id] { m_commands.push_back(id); });
        }
        // Close needs more than a record: it also ends the dialog, with IDOK.
        OnCommandId(ID_DEMO_CLOSE, [this] {
            m_commands.push_back(ID_DEMO_CLOSE);
            EndDialog(IDOK);
        });
        OnCommandId(IDC_DEMO_FOUL, [this] { m_commands.push_back(IDC_DEMO_FOUL); });
        // The flag is read at each update, so a test can change m_bConvertEnabled while the screen
        // is open.
        OnUpdateId(ID_DEMO_CONVERT, [this](CCmdUI& ui) { ui.Enable(m_bConvertEnabled); });
        // The tab parts the label from the key name; the key is the one in the accelerator table.
        OnUpdateId(ID_DEMO_INIT, [](CCmdUI& ui) { ui.SetText(u"Initialize\tAlt+I"); });
        OnNotifyId(IDC_DEMO_GRID, NM_CLICK, [this](KNotify& n) { m_clicks.push_back(CCellID(n.row, n.col)); });
        Fill();
        return true;
    }

    bool PreTranslateKeyDown(int vk, unsigned mods) override {
        // Recorded first, then passed on, so the key is noted whatever the base class makes of it.
        m_keys.push_back(vk);
        return CToolbarDialog::PreTranslateKeyDown(vk, mods);
    }
    bool OnChar(char16_t ch) override {
        // Characters stop here: they are kept and reported as handled.
        m_chars.push_back(ch);
        return true;
    }

    int OnToolbarCommand(int id) override {
        m_toolbarHooks.push_back(id);
        return 0;
    }

    // Sets the grid up and fills every cell from text.
    void Fill() {
        CGridCtrl& g = Grid(IDC_DEMO_GRID);
        // Drawing is held back until the SetRedraw(true) below, when texts, colours and widths are
        // all in place.
        g.SetRedraw(false);
        g.SetColumnCount(m_nCols);
        g.SetRowCount(m_nRows);
        g.SetFixedRowCount(1);
        g.SetEditable(false);
        g.SetGridLines(GVL_HORZ);
        g.SetItemText(0, 0, u"#");
        for (int c = 1; c < m_nCols; ++c) g.SetItemText(0, c, c == 1 ? CString(u"Mark") : Format(u"Wind %d", c));
        for (int r = 1; r < m_nRows; ++r) {
            g.SetItemText(r, 0, Format(u"%d", r));
            // The data is the index from zero: grid row 1 carries 0.
            g.SetItemData(r, 0, uint32_t(r - 1));
            for (int c = 1; c < m_nCols; ++c) {
                // Made from row and column, so the texts are the same in each run: row 1 shows
                // 7.08 as its mark and +2.1 as its wind.
                g.SetItemText(r, c, c == 1 ? Format(u"%d.%02d", 6 + r % 3, (r * 7 + c) % 100) : Format(u"+%d.%d", c % 3, r % 10));
                // The low bits hold the index from zero and the top bit is set in rows 1 to 3: row
                // 2 carries 0x80000001, row 5 just 4.
                g.SetItemData(r, c, uint32_t(r - 1) | (r < 4 ? 0x80000000u : 0u));
            }
        }
        // A copy, so the shared dialog font keeps its weight.
        KFont bold = theDialogFont;
        bold.weight = FW_BOLD;
        // Cell (2, 1) exists only from three rows and two columns up.
        if (m_nRows > 2 && m_nCols > 1) {
            g.SetItemFgColour(2, 1, RGB(255, 0, 0));
            g.SetItemFont(2, 1, bold);
        }
        const int width = g.GetClientWidth();
        // The first column gets 15 percent and the others share 85: a width of 400 with three
        // columns gives 60, 170 and 170. The division by m_nCols - 1 is reached only for a second
        // column, so a single column does not divide by zero. Pixels lost in rounding are left to
        // ExpandColumnsToFit.
        for (int c = 0; c < m_nCols; ++c) g.SetColumnWidth(c, c == 0 ? width * 15 / 100 : width * 85 / 100 / (m_nCols - 1));
        g.ExpandColumnsToFit();
        g.SetRedraw(true);
        // Starts on the first data cell, if there is one beside the headings.
        if (m_nRows > 1 && m_nCols > 1) {
            g.SetFocusCell(1, 1);
            g.SetSelectedRange(1, 1, 1, 1);
        }
    }

    CButtonST m_clock;
    int m_nRows, m_nCols;
    bool m_bConvertEnabled = false;
    std::vector<int> m_commands, m_toolbarHooks, m_keys;
    std::u16string m_chars;
    std::vector<CCellID> m_clicks;
};
