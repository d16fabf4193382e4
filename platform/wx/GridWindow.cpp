/*
 * Paints the grid into a wx window and turns mouse, wheel, key and scroll events into calls on the
 * grid, which holds the rows, selection and top row and calls back through its view. A paint first
 * tries to build the grid in memory purely from cached cell pictures. If one is lacking, it draws
 * on the window instead and then cuts new pictures out of what the window shows. The picture cache
 * and the font numbers are shared by the windows, while fonts and text sizes are cached in each
 * one. Cell editing uses a temporary text control whose end is mostly deferred through CallAfter.
 */
#include "platform/wx/GridWindow.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace wxk {

// ---------------------------------------------------------------------------
// Grid

namespace {

// Pictures of cells already drawn (background, lines and text, as far as the
// window shows the cell), kept by all that decides their pixels: a text shown
// before costs one copy instead of laying it out and drawing it again. The
// lines of a cell reach one pixel into the cell below and the one on the
// right, so what the neighbours above and on the left drew is part of the
// key. Shared by the grids of the program, bounded.
struct CellPictureKey {
    // Comes from FontNumber, so a picture made by one grid window can serve another one that uses
    // the same font.
    int font;
    uint32_t fg, bk;
    int width, height, top;   // the cell's size, the text's top in it
    // The part inside the client area. A cell cut off by the window's edge has a smaller picture,
    // which must not be taken for the whole one.
    int shownWidth, shownHeight;
    unsigned format;          // with the lines the cell draws
    // Wider than a 32-bit colour, so that -1 (no line) can't be mistaken for a real colour, black
    // being 0.
    int64_t above, left;      // the colours of the lines reaching in, or -1
    std::u16string text;
    bool operator==(const CellPictureKey&) const = default;
};

// Starts from the text's hash and mixes in the other members one by one. A member missing here
// would only bring more collisions, since the defaulted operator== still compares them all.
struct CellPictureHash {
    size_t operator()(const CellPictureKey& k) const {
        size_t h = std::hash<std::u16string>()(k.text);
        for (size_t v : {size_t(k.font), size_t(k.fg), size_t(k.bk), size_t(k.width), size_t(k.height), size_t(k.top),
                         size_t(k.shownWidth), size_t(k.shownHeight), size_t(k.format), size_t(k.above), size_t(k.left)}) {
            h = (h ^ v) * 1099511628211u;
        }
        return h;
    }
};

// Keeps the pictures within a pixel budget by dropping all of them when the next one would pass
// it, so there is no order of use to maintain.
class CellPictures {
public:
    // The pointer leads into the map and holds until the pictures are cleared, which Add may do
    // too. OnPaint therefore adds its new pictures only after it has finished drawing with the
    // found ones.
    const wxBitmap* Find(const CellPictureKey& key) const {
        auto it = m_pictures.find(key);
        return it == m_pictures.end() ? nullptr : &it->second;
    }
    void Add(CellPictureKey key, const wxBitmap& picture) {
        const size_t pixels = size_t(picture.GetWidth()) * size_t(picture.GetHeight());
        if (m_pixels + pixels > kMaxPixels) {
            m_pictures.clear();
            m_pixels = 0;
        }
        // A paint can bring the same key twice, say for two equal cells. The second is not
        // inserted, and its pixels must not be counted either, or the budget would shrink with
        // nothing stored.
        if (m_pictures.emplace(std::move(key), picture).second) m_pixels += pixels;
    }
    void Clear() {
        m_pictures.clear();
        m_pixels = 0;
    }

private:
    // A cell of 100 by 20 takes 2,000 pixels, so 1,000 such pictures fill the budget and the next
    // one empties the cache first.
    static constexpr size_t kMaxPixels = 2'000'000;  // some 8 MB
    std::unordered_map<CellPictureKey, wxBitmap, CellPictureHash> m_pictures;
    size_t m_pixels = 0;
};

CellPictures& ThePictures() {
    static CellPictures pictures;
    return pictures;
}

// Gives each new font key the next number from 0 up. Entries are never removed, so a number stays
// valid for the whole run, as the picture keys need.
int FontNumber(const std::pair<std::u16string, int>& key) {
    static std::map<std::pair<std::u16string, int>, int> numbers;
    auto it = numbers.find(key);
    if (it != numbers.end()) return it->second;
    const int n = int(numbers.size());
    numbers.emplace(key, n);
    return n;
}

}  // namespace

// Needed when something that shapes the pixels but is not in the key has changed, such as the
// system colour used for the lines of fixed cells.
void ForgetGridPictures() { ThePictures().Clear(); }

namespace {
constexpr int kMarginX = 4;
constexpr int kBorderGrab = 4;
}  // namespace

GridWindow::GridWindow(wxWindow* parent, const wxRect& rect, CGridCtrl* grid, Alive alive)
    : wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(),
               wxVSCROLL | wxBORDER_SUNKEN | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_grid(grid),
      m_alive(std::move(alive)) {
    // OnPaint covers the whole area itself, so the system need not erase the background first,
    // which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &GridWindow::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &GridWindow::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &GridWindow::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &GridWindow::OnMouse, this);
    Bind(wxEVT_MOTION, &GridWindow::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &GridWindow::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &GridWindow::OnKey, this);
    Bind(wxEVT_SIZE, &GridWindow::OnSizeEvt, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        // The event is skipped afterwards so that wx still does its own focus handling.
        if (*m_alive && m_onFocus) m_onFocus();
        e.Skip();
    });
    for (auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
                      wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
                      wxEVT_SCROLLWIN_THUMBRELEASE}) {
        Bind(type, &GridWindow::OnScroll, this);
    }
    if (m_grid) m_grid->SetView(this);
    UpdateScrollbar();
}

GridWindow::~GridWindow() {
    // Another window may have become the grid's view in the meantime; its registration must stay.
    // SetGrid makes the same test.
    if (m_grid && m_grid->GetView() == this) m_grid->SetView(nullptr);
}

void GridWindow::SetGrid(CGridCtrl* grid) {
    if (m_grid && m_grid->GetView() == this) m_grid->SetView(nullptr);
    m_grid = grid;
    if (m_grid) m_grid->SetView(this);
    GridChanged();
}

void GridWindow::GridChanged() {
    // Set while UpdateScrollbar runs: a change reported from within it must not start another
    // update.
    if (m_inUpdate) return;
    UpdateScrollbar();
    Refresh(false);
}

void GridWindow::GridScrolled() { UpdateScrollbar(); }

// One cell changed: only its place is painted again.
void GridWindow::GridCellChanged(int row, int col) {
    if (m_inUpdate || !m_grid) return;
    KRect r;
    // A cell beyond the right or bottom edge has nothing on the window to repaint.
    if (!m_grid->GetCellRect(row, col, &r) || r.left >= GetClientSize().x || r.top >= GetClientSize().y) return;
    RefreshRect(wxRect(r.left, r.top, r.Width(), r.Height()), false);
}

int GridWindow::GridClientWidth() const { return GetClientSize().x; }
int GridWindow::GridClientHeight() const { return GetClientSize().y; }

const GridWindow::GridFont& GridWindow::FontFor(const KFont& f) const {
    // Size and weight share one number: 9 points at weight 700 give 9 * 1000 + 700 = 9700. This
    // keeps them apart as long as weights stay below 1000. Italic goes into the face name instead.
    auto key = std::make_pair(f.face + (f.italic ? u"/i" : u""), f.pointSize * 1000 + f.weight);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second;
    // A std::map doesn't move its elements, so the returned reference stays valid as more fonts
    // come in. OnPaint compares fonts by address and m_widths uses that address as its key, so
    // removing a font here would also require clearing m_widths.
    return m_fonts[key] = GridFont{ToFont(f), FontNumber(key)};
}

// Measured by the window itself, no drawing context made for each text,
// and kept: fitting a list's columns measures thousands, most of them seen
// before.
KSize GridWindow::GridTextExtent(const CString& text, const KFont& font) const {
    const GridFont& f = FontFor(font);
    auto key = std::make_pair(f.number, text);
    auto known = m_extents.find(key);
    if (known != m_extents.end()) return known->second;
    int w = 0, h = 0;
    GetTextExtent(ToWx(text), &w, &h, nullptr, nullptr, &f.font);
    // The cache is emptied as a whole once it is past its limit, and it must happen before the new
    // entry goes in, so that the reference returned below is to a living element.
    if (m_extents.size() > 20000) m_extents.clear();
    return m_extents[key] = KSize{w, h};
}

// The bar counts only the rows below the fixed ones. With 101 rows, 1 of them fixed, top row 11
// and 20 visible, it gets position 10, thumb 20 and range 100. OnScroll adds the fixed rows back.
void GridWindow::UpdateScrollbar() {
    if (!m_grid) return;
    m_inUpdate = true;
    const int fixed = m_grid->GetFixedRowCount();
    const int total = std::max(0, m_grid->GetRowCount() - fixed);
    const int visible = std::max(1, m_grid->GetVisibleRowCount());
    const int top = m_grid->GetTopRow() - fixed;
    // A grid that fits but is still scrolled down keeps its bar, so the user can get back up. A
    // range of 0 removes the bar.
    if (total > visible || top > 0) SetScrollbar(wxVERTICAL, top, visible, total);
    else SetScrollbar(wxVERTICAL, 0, 0, 0);
    m_inUpdate = false;
}

void GridWindow::OnSizeEvt(wxSizeEvent& e) {
    UpdateScrollbar();
    Refresh(false);
    e.Skip();
}

void GridWindow::OnPaint(wxPaintEvent&) {
    // wx requires a wxPaintDC in each paint handler, even when there is little to draw, so it is
    // created before the early return.
    wxPaintDC window(this);
    const wxSize client = GetClientSize();
    if (!m_grid || client.x <= 0 || client.y <= 0) {
        window.SetBackground(*wxWHITE_BRUSH);
        window.Clear();
        return;
    }
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour lines(192, 192, 192);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    const wxPen shadowPen(shadow), linePen(lines);
    const int rows = m_grid->GetRowCount(), cols = m_grid->GetColumnCount();
    const int fixedRows = m_grid->GetFixedRowCount(), fixedCols = m_grid->GetFixedColumnCount();
    const int gridLines = m_grid->GetGridLines();
    const CCellID focus = m_grid->GetFocusCell();
    const bool focused = HasFocus();
    CellPictures& pictures = ThePictures();
    // Cells drawn here for the first time, kept once the window has them all.
    // Only a cell wholly inside what this paint draws can be kept: the rest
    // of the window's surface holds nothing drawn now.
    std::vector<std::pair<CellPictureKey, wxRect>> fresh;
    const wxRegion painted = GetUpdateRegion();
    const wxFont* currentFont = nullptr;
    const wxPen* currentPen = nullptr;
    wxColour currentFg, currentBk;
    window.SetFont(FontFor(m_grid->GetFont()).font);
    const int lineHeight = window.GetCharHeight();
    // Texts are laid out and drawn on the window itself (a picture in memory
    // renders glyphs a little differently). When every text has a picture
    // already, the whole grid is put together in memory and copied once.
    wxDC* target = nullptr;
    bool inMemory = false;
    bool missing = false;
    // Pens are compared by address, so the ones passed in must outlive the paint: the two local
    // pens above and the global transparent one do.
    auto usePen = [&](const wxPen& pen) {
        if (currentPen != &pen) {
            target->SetPen(pen);
            currentPen = &pen;
        }
    };
    // Two points on lines drawn on the window, to make sure the copy of the
    // window is taken from the right place before cells are cut from it.
    wxPoint probeAt[2] = {wxPoint(-1, -1), wxPoint(-1, -1)};
    wxColour probeColour[2];
    auto noteProbe = [&](int which, wxPoint p, const wxColour& colour) {
        // Only the first fitting point of each kind is kept, at least one pixel inside the client
        // area.
        if (!inMemory && probeAt[which].x < 0 && p.x > 0 && p.y > 0 && p.x < client.x - 1 && p.y < client.y - 1) {
            probeAt[which] = p;
            probeColour[which] = colour;
        }
    };
    // The line of a cell that reaches into the next one, drawn again inside
    // that cell when the cell itself was copied from its picture.
    struct Reach {
        int at = -1;               // where the next cell starts
        int64_t colour = -1;
        const wxPen* pen = nullptr;
        wxPoint from, to;
        bool copied = false;
    };
    // One entry per column, carried from row to row. The line reaching to the right is carried
    // within drawRow, as it matters only inside a row.
    std::vector<Reach> below(size_t(std::max(cols, 0)));
    wxRect focusRect;
    // Sets its own pen and brush behind the back of the cached state, so it resets currentPen and
    // currentBk; otherwise the next cell would believe its old ones were still selected.
    auto drawFocus = [&](wxDC& dc, const wxRect& rect) {
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
        currentPen = nullptr;
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        currentBk = wxColour();
        dc.DrawRectangle(wxRect(rect).Deflate(1));
    };
    // Draws one row from left to right on the current target. Rows must come from top to bottom,
    // because each cell reads what its upper and left neighbours left in below and right, and then
    // overwrites it with its own lines.
    auto drawRow = [&](int r) {
        wxDC& dc = *target;
        Reach right;
        for (int c = 0; c < cols && !missing; ++c) {
            KRect kr;
            if (!m_grid->GetCellRect(r, c, &kr)) continue;
            if (kr.left >= client.x) break;
            wxRect rect(kr.left, kr.top, kr.Width(), kr.Height());
            const CGridCtrl::Cell& cell = m_grid->GetCell(r, c);
            const bool fixedCell = r < fixedRows || c < fixedCols;
            const bool selected = !fixedCell && m_grid->IsCellSelected(r, c);
            wxColour bk = fixedCell ? face : ToColour(cell.bk, *wxWHITE);
            wxColour fg = ToColour(cell.fg, *wxBLACK);
            if (selected) {
                bk = highlight;
                fg = highlightText;
            }
            const bool hasFocusRect = focus.row == r && focus.col == c && focused;
            const bool horz = fixedCell || (gridLines & GVL_HORZ), vert = fixedCell || (gridLines & GVL_VERT);
            const wxPen& pen = fixedCell ? shadowPen : linePen;
            const int y = rect.GetTop() + (rect.GetHeight() - lineHeight) / 2;
            Reach& fromAbove = below[size_t(c)];
            // The position test makes sure the two cells really touch. A cell with top 20 and
            // height 20 has its bottom at 39 and stores 40, which only a cell starting at 40
            // matches. An entry left by a skipped cell is ignored this way.
            const bool aboveReaches = fromAbove.at == rect.y && fromAbove.colour >= 0;
            const bool leftReaches = right.at == rect.x && right.colour >= 0;
            // A cell outside what this paint draws only passes on the lines
            // it reaches into its neighbours with (a neighbour drawn now
            // draws them again).
            if (painted.Contains(rect) == wxOutRegion) {
                // Cleared first, so that a cell without such a line passes none on and its
                // neighbour doesn't see the entry of an earlier cell.
                right = Reach();
                if (horz) right = Reach{rect.GetRight() + 1, pen.GetColour().GetRGB(), &pen, wxPoint(rect.GetLeft(), rect.GetBottom()),
                                        wxPoint(rect.GetRight() + 1, rect.GetBottom()), true};
                fromAbove = Reach();
                if (vert) fromAbove = Reach{rect.GetBottom() + 1, pen.GetColour().GetRGB(), &pen, wxPoint(rect.GetRight(), rect.GetTop()),
                                            wxPoint(rect.GetRight(), rect.GetBottom() + 1), true};
                continue;
            }
            const wxRect shownPart = wxRect(rect).Intersect(wxRect(client));
            // A cell without an image whose text stays inside it is kept whole.
            const bool keepable = cell.image < 0 && rect.x >= 0 && rect.y >= 0 && !shownPart.IsEmpty() &&
                                  (cell.text.empty() || (y >= rect.y && y + lineHeight <= rect.GetBottom() + 1));
            CellPictureKey key;
            const wxBitmap* picture = nullptr;
            if (keepable) {
                const int number = FontFor(cell.hasFont ? cell.font : m_grid->GetFont()).number;
                // The flags sit above the low 16 bits, beside the text format. The fixed flag is
                // needed even when the colours agree, since fixed cells draw their lines with
                // another pen. Selection needs no flag, as it is already in the two colours, and
                // the focus rectangle is never part of a picture.
                key = CellPictureKey{number, fg.GetRGB(), bk.GetRGB(), rect.width, rect.height, y - rect.y,
                                     shownPart.width, shownPart.height,
                                     cell.format | (fixedCell ? 0x10000u : 0u) | (horz ? 0x20000u : 0u) | (vert ? 0x40000u : 0u),
                                     aboveReaches ? fromAbove.colour : -1, leftReaches ? right.colour : -1, cell.text};
                picture = pictures.Find(key);
            }
            // The pass in memory ends at the first cell without a picture. A cell with an image is
            // never keepable, so one in the painted area always sends the paint to the window. In
            // memory, then, nothing below the picture branch is ever reached.
            if (!picture && inMemory) {
                missing = true;
                return;
            }
            // What this cell's lines reach into.
            Reach next;
            if (horz) next = Reach{rect.GetRight() + 1, pen.GetColour().GetRGB(), &pen, wxPoint(rect.GetLeft(), rect.GetBottom()),
                                   wxPoint(rect.GetRight() + 1, rect.GetBottom()), picture != nullptr};
            Reach down;
            if (vert) down = Reach{rect.GetBottom() + 1, pen.GetColour().GetRGB(), &pen, wxPoint(rect.GetRight(), rect.GetTop()),
                                   wxPoint(rect.GetRight(), rect.GetBottom() + 1), picture != nullptr};
            if (picture) {
                dc.DrawBitmap(*picture, rect.x, rect.y, false);
                if (hasFocusRect) {
                    // In memory only the place is noted; the rectangle is drawn on the window
                    // after the copy.
                    if (inMemory) focusRect = rect;
                    else drawFocus(dc, rect);
                }
                right = next;
                fromAbove = down;
                continue;
            }
            // Lines of copied neighbours that reach into this cell.
            for (const Reach* in : {aboveReaches ? &fromAbove : nullptr, leftReaches ? &right : nullptr}) {
                if (!in || !in->copied) continue;
                wxDCClipper clip(dc, rect);
                usePen(*in->pen);
                dc.DrawLine(in->from, in->to);
            }
            // Only now, since the loop above still reads the old values, and fromAbove refers to
            // the entry of this column in below.
            right = next;
            fromAbove = down;
            if (bk != *wxWHITE) {  // the window is white already
                usePen(*wxTRANSPARENT_PEN);
                if (bk != currentBk) {
                    dc.SetBrush(wxBrush(bk));
                    currentBk = bk;
                }
                dc.DrawRectangle(rect);
            }
            wxPoint cellProbe[2] = {wxPoint(-1, -1), wxPoint(-1, -1)};
            if (horz || vert) usePen(pen);
            if (horz) {
                dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight() + 1, rect.GetBottom());
                cellProbe[0] = wxPoint(rect.x + rect.width / 2, rect.GetBottom());
            }
            if (vert) {
                dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom() + 1);
                cellProbe[1] = wxPoint(rect.GetRight(), rect.y + rect.height / 2);
            }
            int textLeft = rect.GetLeft() + kMarginX;
            if (cell.image >= 0) {
                const wxBitmap* bmp = nullptr;
                wxBitmap piece;
                const auto& icons = m_grid->GetImageIcons();
                // The icon list comes first; the strip serves only an index past its end. The
                // index is not reduced by the number of icons.
                if (cell.image < int(icons.size())) {
                    bmp = IconBitmap(icons[size_t(cell.image)]);
                } else if (m_grid->GetImageStrip()) {
                    if (const wxBitmap* strip = IconBitmap(m_grid->GetImageStrip())) {
                        const int w = m_grid->GetImageStripWidth();
                        // A strip 64 wide with pieces of 16 has images 0 to 3. Image 4 would need
                        // 80 pixels, so nothing is drawn for it and the text starts at the left
                        // margin.
                        if ((cell.image + 1) * w <= strip->GetWidth()) {
                            wxImage img = strip->ConvertToImage().GetSubImage(wxRect(cell.image * w, 0, w, strip->GetHeight()));
                            // A strip without alpha has its white made transparent, so the cell's
                            // background shows through.
                            if (!img.HasAlpha()) img.SetMaskColour(255, 255, 255);
                            piece = wxBitmap(img);
                            bmp = &piece;
                        }
                    }
                }
                if (bmp) {
                    dc.DrawBitmap(*bmp, textLeft, rect.GetTop() + (rect.GetHeight() - bmp->GetHeight()) / 2, true);
                    textLeft += bmp->GetWidth() + 2;
                }
            }
            if (!cell.text.empty()) {
                const wxFont& font = FontFor(cell.hasFont ? cell.font : m_grid->GetFont()).font;
                if (&font != currentFont) {
                    dc.SetFont(font);
                    currentFont = &font;
                }
                if (fg != currentFg) {
                    dc.SetTextForeground(fg);
                    currentFg = fg;
                }
                const wxString text = ToWx(cell.text);
                auto widthKey = std::make_pair(&font, cell.text);
                auto known = m_widths.find(widthKey);
                int width = 0;
                if (known != m_widths.end()) {
                    width = known->second;
                } else {
                    width = dc.GetTextExtent(text).x;
                    // Cleared before the insertion, and the width is already held in a local, so
                    // nothing refers to a dropped entry.
                    if (m_widths.size() > 20000) m_widths.clear();
                    m_widths.emplace(widthKey, width);
                }
                // The width between the two margins. For a cell at 0 that is 100 wide, textLeft is
                // 4 and room is 99 - 4 - 4 + 1 = 92. A text of 40 then starts at 30 when centred
                // and at 56 when set right, ending before the right margin.
                const int room = rect.GetRight() - kMarginX - textLeft + 1;
                int x = textLeft;
                if (cell.format == DT_CENTER) x = textLeft + (room - width) / 2;
                else if (cell.format == DT_RIGHT) x = textLeft + room - width;
                if (width > room) {
                    // Only a text wider than its cell needs clipping.
                    wxDCClipper clip(dc, rect);
                    // A centred or right-aligned text that is too wide would start left of the
                    // cell. With room 92 and width 120, centring gives 4 - 14 = -10, which is
                    // raised to 4, so the beginning of the text stays readable.
                    dc.DrawText(text, std::max(x, textLeft), y);
                    cellProbe[0] = cellProbe[1] = wxPoint(-1, -1);  // the text may cover the lines
                } else {
                    dc.DrawText(text, x, y);
                }
            }
            // The cell with the focus rectangle is left out, since its picture would show that
            // rectangle again after the focus had moved on.
            if (keepable && !hasFocusRect && painted.Contains(shownPart) == wxInRegion)
                fresh.emplace_back(std::move(key), shownPart);
            if (hasFocusRect) drawFocus(dc, rect);
            for (int i = 0; i < 2; ++i) noteProbe(i, cellProbe[i], fixedCell ? shadow : lines);
        }
    };
    // Draws the fixed rows and then those from the top row down to the window's bottom. What was
    // cached about pen, font and colours belongs to the previous context, so it is reset for each
    // target. Returns false only for a pass in memory that lacked a picture.
    auto drawAll = [&](wxDC& dc, bool memory) {
        target = &dc;
        inMemory = memory;
        missing = false;
        focusRect = wxRect();
        for (Reach& reach : below) reach = Reach();
        currentFont = nullptr;
        currentPen = nullptr;
        currentFg = currentBk = wxColour();
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(FontFor(m_grid->GetFont()).font);
        for (int r = 0; r < fixedRows && r < rows && !missing; ++r) drawRow(r);
        int used = 0;
        for (int r = 0; r < fixedRows && r < rows; ++r) used += m_grid->GetRowHeight(r);
        for (int r = m_grid->GetTopRow(); r < rows && used < client.y && !missing; ++r) {
            drawRow(r);
            used += m_grid->GetRowHeight(r);
        }
        return !missing;
    };
    if (!m_buffer.IsOk() || m_buffer.GetSize() != client) m_buffer = wxBitmap(client.x, client.y);
    bool drawn = false;
    {
        // The inner block ends the memory context before m_buffer is drawn, as wx doesn't allow a
        // bitmap to be used while it is selected into one. The copy further down does the same.
        wxMemoryDC memory(m_buffer);
        drawn = drawAll(memory, true);
    }
    if (drawn) {
        window.DrawBitmap(m_buffer, 0, 0, false);
        if (!focusRect.IsEmpty()) drawFocus(window, focusRect);
        return;
    }
    // Starts again from a white window, so nothing of the broken-off pass remains. Cells that have
    // a picture are still copied from it here.
    drawAll(window, false);
    if (fresh.empty()) return;
    wxDC& dc = window;
    // One copy of what the window now shows, cut into the new cells. The
    // toolkit draws the window into the surface of its top window: the copy
    // is taken from the window's place there, and two points on lines drawn
    // above must come out right, else nothing is kept.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // From here on each return only means that no new pictures are kept. The window is already
    // painted correctly, and the next paint draws those cells again.
    if (!gc) return;
    wxDouble a, b, c, d, tx, ty;
    gc->GetTransform().Get(&a, &b, &c, &d, &tx, &ty);
    // With any scaling, rotation or mirroring, one unit of the cells' rectangles would no longer
    // be one pixel of the surface.
    if (a != 1 || b != 0 || c != 0 || d != 1) return;
    // One point comes from a horizontal line and one from a vertical line, so a grid that draws
    // only one kind, with no fixed cells in view, keeps no pictures.
    if (probeAt[0].x < 0 || probeAt[1].x < 0) return;
    const wxPoint at = ClientToScreen(wxPoint(0, 0)) - wxGetTopLevelParent(this)->GetScreenPosition();
    wxBitmap shown(client.x, client.y);
    {
        wxMemoryDC copy(shown);
        if (!copy.Blit(0, 0, client.x, client.y, &dc, int(tx) + at.x, int(ty) + at.y)) return;
    }
    for (int i = 0; i < 2; ++i) {
        const wxImage dot = shown.GetSubBitmap(wxRect(probeAt[i], wxSize(1, 1))).ConvertToImage();
        if (wxColour(dot.GetRed(0, 0), dot.GetGreen(0, 0), dot.GetBlue(0, 0)) != probeColour[i]) return;
    }
    for (auto& [key, rect] : fresh) pictures.Add(std::move(key), shown.GetSubBitmap(rect));
}

// Finds the column whose right edge is within kBorderGrab of x, in the fixed rows only, or -1. If
// the first column is 80 wide, x from 76 to 84 gives column 0. Where two edges are both close
// enough, the left one wins.
int GridWindow::ColumnBorderAt(int x, int y) const {
    if (!m_grid || m_grid->GetFixedRowCount() == 0) return -1;
    if (y >= m_grid->GetRowHeight(0) * m_grid->GetFixedRowCount()) return -1;
    int edge = 0;
    for (int c = 0; c < m_grid->GetColumnCount(); ++c) {
        edge += m_grid->GetColumnWidth(c);
        if (std::abs(x - edge) <= kBorderGrab) return c;
    }
    return -1;
}

void GridWindow::OnMouse(wxMouseEvent& e) {
    if (!*m_alive || !m_grid) return;
    const KPoint p{e.GetX(), e.GetY()};
    if (e.GetEventType() == wxEVT_MOTION) {
        if (m_dragCol >= 0 && e.LeftIsDown()) {
            // The width is computed from the start of the drag, so steps don't add up errors. A
            // column of 80 pressed at x 79 and dragged to 99 becomes 100. It can't go below 4,
            // which leaves an edge to grab.
            m_grid->SetColumnWidth(m_dragCol, std::max(4, m_dragStartWidth + p.x - m_dragStartX));
        } else {
            SetCursor(ColumnBorderAt(p.x, p.y) >= 0 ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
        }
        return;
    }
    if (e.GetEventType() == wxEVT_LEFT_DOWN) {
        // The edited text is stored before the press acts on the grid. The later call caused by
        // the editor's loss of focus then finds no editor and does nothing.
        if (m_editor) FinishEdit(true);
        SetFocus();
        m_dragCol = ColumnBorderAt(p.x, p.y);
        if (m_dragCol >= 0) {
            m_dragStartX = p.x;
            m_dragStartWidth = m_grid->GetColumnWidth(m_dragCol);
            // With the mouse captured, motion and release still arrive when the pointer leaves the
            // window during the drag.
            CaptureMouse();
            return;
        }
        m_down = m_grid->GetCellFromPt(p);
        return;
    }
    if (e.GetEventType() == wxEVT_LEFT_UP) {
        if (m_dragCol >= 0) {
            if (HasCapture()) ReleaseMouse();
            int col = m_dragCol;
            m_dragCol = -1;
            m_grid->UserResizeColumn(col, m_grid->GetColumnWidth(col));
            return;
        }
        CCellID up = m_grid->GetCellFromPt(p);
        // A click counts only when press and release fall on the same cell. m_down is blanked
        // afterwards, so the second release of a double click, whose press arrives as a
        // double-click event, is not taken for another click.
        if (up == m_down) m_grid->ClickCell(up.row, up.col);
        m_down = CCellID();
        return;
    }
    if (e.GetEventType() == wxEVT_LEFT_DCLICK) {
        CCellID cell = m_grid->GetCellFromPt(p);
        m_grid->DoubleClickCell(cell.row, cell.col);
        if (*m_alive && cell.IsValid() && m_grid->IsCellEditable(cell.row, cell.col)) {
            BeginEdit(cell.row, cell.col, ToWx(m_grid->GetItemText(cell.row, cell.col)));
        }
    }
}

// Sends the events through the window's own handlers, so the click takes the same path as a real
// one. Does nothing when the grid gives no rectangle for the cell.
void GridWindow::ClickCellAsUser(int row, int col) {
    KRect cell;
    if (!m_grid || !m_grid->GetCellRect(row, col, &cell)) return;
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.m_x = (cell.left + cell.right) / 2;  // the middle, away from the column borders
    down.m_y = (cell.top + cell.bottom) / 2;
    down.m_leftDown = true;
    down.SetEventObject(this);
    ProcessWindowEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.m_x = down.m_x;
    up.m_y = down.m_y;
    up.SetEventObject(this);
    ProcessWindowEvent(up);
}

// False when the cell has no rectangle or the double click opened no editor. True means that Enter
// was sent, not that the grid has the text: the handler defers FinishEdit, so the text is stored
// once pending events run.
bool GridWindow::EditCellAsUser(int row, int col, const wxString& text) {
    KRect cell;
    if (!m_grid || !m_grid->GetCellRect(row, col, &cell)) return false;
    wxMouseEvent dbl(wxEVT_LEFT_DCLICK);
    dbl.m_x = (cell.left + cell.right) / 2;
    dbl.m_y = (cell.top + cell.bottom) / 2;
    dbl.SetEventObject(this);
    ProcessWindowEvent(dbl);
    if (!m_editor) return false;
    m_editor->SetValue(text);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, m_editor->GetId());
    enter.SetEventObject(m_editor);
    m_editor->ProcessWindowEvent(enter);
    return true;
}

// Works in rows below the fixed ones, like the scroll bar. Only the lower bound is applied here:
// the bottom command passes a row beyond the last one to SetTopRow.
void GridWindow::OnScroll(wxScrollWinEvent& e) {
    if (!m_grid || e.GetOrientation() != wxVERTICAL) return;
    const int fixed = m_grid->GetFixedRowCount();
    int top = m_grid->GetTopRow() - fixed;
    const int page = std::max(1, m_grid->GetVisibleRowCount());
    wxEventType t = e.GetEventType();
    if (t == wxEVT_SCROLLWIN_TOP) top = 0;
    else if (t == wxEVT_SCROLLWIN_BOTTOM) top = m_grid->GetRowCount();
    else if (t == wxEVT_SCROLLWIN_LINEUP) --top;
    else if (t == wxEVT_SCROLLWIN_LINEDOWN) ++top;
    else if (t == wxEVT_SCROLLWIN_PAGEUP) top -= page;
    else if (t == wxEVT_SCROLLWIN_PAGEDOWN) top += page;
    else top = e.GetPosition();
    m_grid->SetTopRow(fixed + std::max(0, top));
}

void GridWindow::OnWheel(wxMouseEvent& e) {
    if (!m_grid) return;
    int steps = e.GetWheelRotation() / std::max(1, e.GetWheelDelta());
    // Turning the wheel towards the user is negative: a rotation of -120 with a delta of 120 is
    // one step of -1 and moves the top row down by 3.
    m_grid->SetTopRow(m_grid->GetTopRow() - 3 * steps);
}

// Keys not handled here are skipped, so that wx can still use them. An arrow pressed with a
// modifier is consumed without moving the focus.
void GridWindow::OnKey(wxKeyEvent& e) {
    if (!m_grid || !*m_alive) return;
    const CCellID f = m_grid->GetFocusCell();
    int vk = 0;
    switch (e.GetKeyCode()) {
        case WXK_UP: vk = VK_UP; break;
        case WXK_DOWN: vk = VK_DOWN; break;
        case WXK_LEFT: vk = VK_LEFT; break;
        case WXK_RIGHT: vk = VK_RIGHT; break;
        case WXK_F2:
            if (f.IsValid() && m_grid->IsCellEditable(f.row, f.col)) BeginEdit(f.row, f.col, ToWx(m_grid->GetItemText(f.row, f.col)));
            return;
        default: e.Skip(); return;
    }
    // The grid asks its window before the focus moves (which may refuse).
    if (e.GetModifiers() == wxMOD_NONE) m_grid->MoveFocusByKey(vk);
}

// Looks the image up as OnPaint does, first among the icons and then in the strip. 0 means there
// is no width to reserve.
int GridWindow::GridImageWidth(int image) const {
    if (!m_grid || image < 0) return 0;
    const auto& icons = m_grid->GetImageIcons();
    if (image < int(icons.size())) {
        const wxBitmap* b = IconBitmap(icons[size_t(image)]);
        return b ? b->GetWidth() : 0;
    }
    return m_grid->GetImageStrip() ? m_grid->GetImageStripWidth() : 0;
}

void GridWindow::BeginEdit(int row, int col, const wxString& initial) {
    KRect r;
    if (!m_grid->GetCellRect(row, col, &r)) return;
    // There is one editor at a time, so an open one is stored and closed before m_editCell is
    // changed; otherwise its text would go to the new cell.
    FinishEdit(true);
    m_editCell = CCellID(row, col);
    m_editor = new wxTextCtrl(this, wxID_ANY, initial, wxPoint(r.left, r.top), wxSize(r.Width(), r.Height()),
                              wxTE_PROCESS_ENTER | wxBORDER_SIMPLE);
    m_editor->SetFont(FontFor(m_grid->GetItemFont(row, col)).font);
    m_editor->SetFocus();
    m_editor->SetInsertionPointEnd();
    // FinishEdit destroys the editor, which must not happen while one of its own event handlers is
    // still running, so all three handlers put the call off with CallAfter.
    m_editor->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { CallAfter([this] { FinishEdit(true); }); });
    m_editor->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& k) {
        if (k.GetKeyCode() == WXK_ESCAPE) CallAfter([this] { FinishEdit(false); });
        else k.Skip();
    });
    m_editor->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& f) {
        CallAfter([this] { FinishEdit(true); });
        f.Skip();
    });
}

// Closes the editor and, if keep is set, hands its text to the grid. Calls may come twice, for
// instance from Enter and then from the loss of focus; the later one finds m_editor null and
// returns.
void GridWindow::FinishEdit(bool keep) {
    if (!m_editor) return;
    wxTextCtrl* editor = m_editor;
    // Cleared before Destroy and EndEdit, so that anything they set off already sees the edit as
    // over.
    m_editor = nullptr;
    wxString text = editor->GetValue();
    editor->Destroy();
    // The grid may have lost rows or columns while the editor was open; the text is then dropped.
    if (keep && *m_alive && m_grid && m_editCell.row < m_grid->GetRowCount() && m_editCell.col < m_grid->GetColumnCount()) {
        m_grid->EndEdit(m_editCell.row, m_editCell.col, FromWx(text));
    }
}

}  // namespace wxk
