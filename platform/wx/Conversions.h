// Between the window layer's values and wx's: texts, colours, fonts, the
// pictures of icon ids, and the token that tells late events the dialog's
// windows are gone. Private to the wx backend.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <memory>

#include "platform/Types.h"

namespace wxk {

wxString ToWx(const CString& s);
CString FromWx(const wxString& s);
wxColour ToColour(KColor c, const wxColour& fallback);
wxFont ToFont(const KFont& f);
const wxBitmap* IconBitmap(int iconId, int size = 0);  // null when the icon has no file

// Shared by the widgets of one dialog: false once the dialog's windows are
// gone, so late events never reach it.
using Alive = std::shared_ptr<bool>;

}  // namespace wxk
