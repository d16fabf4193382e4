/*
 * Turns the window layer's texts, colours and fonts into wx values, texts also back again, and
 * finds icon pictures by id. Texts cross as UTF-8 in both directions. Icon bitmaps stay in a
 * static cache, so callers get plain pointers that they must not delete.
 */
#include "platform/wx/Conversions.h"

#include <wx/image.h>
#include <wx/settings.h>

#include <map>

#include "platform/Icons.h"

namespace wxk {

wxString ToWx(const CString& s) { return wxString::FromUTF8(ToUtf8(s)); }

CString FromWx(const wxString& s) {
    wxScopedCharBuffer b = s.utf8_str();
    return FromUtf8(std::string_view(b.data(), b.length()));
}

wxColour ToColour(KColor c, const wxColour& fallback) {
    // Both special values must be caught before the bytes are split: 0xFF000000 would otherwise
    // come out as black.
    if (c == KColorDefault) return fallback;
    if (c == KColorButtonFace) return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

wxFont ToFont(const KFont& f) {
    wxFont font = *wxNORMAL_FONT;
    if (f.pointSize > 0) font.SetPointSize(f.pointSize);
    if (!f.face.empty()) font.SetFaceName(ToWx(f.face));
    font.SetWeight(f.weight >= 600 ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    if (f.italic) font.SetStyle(wxFONTSTYLE_ITALIC);
    return font;
}

const wxBitmap* IconBitmap(int iconId, int size) {
    static std::map<std::pair<int, int>, wxBitmap> cache;
    auto key = std::make_pair(iconId, size);
    auto it = cache.find(key);
    // Failed loads are cached too, as bitmaps that are not Ok, so a missing file is looked for
    // once.
    if (it != cache.end()) return it->second.IsOk() ? &it->second : nullptr;
    wxBitmap bitmap;
    std::string path = FindIconPath(iconId);
    if (!path.empty()) {
        wxImage image;
        if (image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) {
            if (size > 0 && (image.GetWidth() != size || image.GetHeight() != size)) {
                image = image.Scale(size, size, wxIMAGE_QUALITY_HIGH);
            }
            bitmap = wxBitmap(image);
        }
    }
    auto& slot = cache[key];
    slot = bitmap;
    return slot.IsOk() ? &slot : nullptr;
}

}  // namespace wxk
