// The report list in owner-data mode on wx: the rows' texts are asked for
// when they are shown. Private to the wx backend.
#pragma once

#include <wx/listctrl.h>

#include <functional>

#include "platform/Types.h"
#include "platform/wx/Conversions.h"

namespace wxk {

class ReportList : public wxListCtrl {
public:
    ReportList(wxWindow* parent, const wxRect& rect, long style, std::function<CString(long, long)> text);

private:
    wxString OnGetItemText(long item, long column) const override;
    std::function<CString(long, long)> m_text;
};

}  // namespace wxk
