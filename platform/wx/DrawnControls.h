// Controls we draw ourselves on wx, so that they look and behave the same
// on every desktop theme: the icon button with its own colours, and the
// picture scaled to its box. Private to the wx backend.
#pragma once

#include <wx/image.h>
#include <wx/window.h>

#include <functional>

#include "platform/Dialog.h"
#include "platform/wx/Conversions.h"

namespace wxk {

class IconButton : public wxWindow {
public:
    IconButton(wxWindow* parent, const wxRect& rect, KControl* model, Alive alive, std::function<void()> onClick);
    void Refit() { Refresh(); }

private:
    void OnPaint(wxPaintEvent&);
    void OnMouse(wxMouseEvent&);
    void OnKey(wxKeyEvent&);
    bool AcceptsFocus() const override { return IsEnabled(); }
    KControl* m_model;
    Alive m_alive;
    std::function<void()> m_onClick;
    bool m_hover = false;
    bool m_pressed = false;
};

class Picture : public wxWindow {
public:
    Picture(wxWindow* parent, const wxRect& rect, KControl* model, Alive alive);
    void Reload();

private:
    void OnPaint(wxPaintEvent&);
    KControl* m_model;
    Alive m_alive;
    wxImage m_image;
    bool m_border;
};

}  // namespace wxk
