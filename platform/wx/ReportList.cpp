/*
 * Builds a virtual report list that stores no rows: the toolkit asks for a cell's text, and the
 * callback given at construction supplies it.
 */
#include "platform/wx/ReportList.h"

namespace wxk {

// ---------------------------------------------------------------------------
// Report list

ReportList::ReportList(wxWindow* parent, const wxRect& rect, long style, std::function<CString(long, long)> text)
    : wxListCtrl(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), style | wxLC_REPORT | wxLC_VIRTUAL),
      m_text(std::move(text)) {}

wxString ReportList::OnGetItemText(long item, long column) const {
    return m_text ? ToWx(m_text(item, column)) : wxString();
}

}  // namespace wxk
