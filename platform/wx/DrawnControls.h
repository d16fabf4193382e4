// Controls we draw ourselves on wx, so that they look and behave the same
// on every desktop theme: the icon button with its own colours, the picture
// scaled to its box, the check box of several lines and the spin control's
// arrows. Private to the wx backend.
#pragma once

#include <wx/image.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <vector>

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

// Decodes a picture file (quietly; false when it cannot), keeping the last
// few, so that the check of a file and its showing decode it once.
bool DecodePicture(const std::string& path, wxImage* out);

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

// The lines a text takes in a width, broken between words (a word wider
// than the width is broken where it must be); "\n" always breaks.
std::vector<wxString> WrapText(wxDC& dc, const wxString& text, int width);

// A check box whose text wraps onto as many lines as its box holds; a click
// anywhere on it, or Space, turns it on or off.
class MultiLineCheck : public wxWindow {
public:
    MultiLineCheck(wxWindow* parent, const wxRect& rect, KControl* model, Alive alive, std::function<void()> onToggle);
    // The lines the text takes now.
    int LineCount();

private:
    void OnPaint(wxPaintEvent&);
    void OnMouse(wxMouseEvent&);
    void OnKey(wxKeyEvent&);
    void Toggle();
    bool AcceptsFocus() const override { return IsEnabled(); }
    KControl* m_model;
    Alive m_alive;
    std::function<void()> m_onToggle;
    bool m_pressed = false;
};

// Two arrows, up above down: a press on one steps at once and again while
// it is held (after a pause, then quickly); the release ends the press.
// They never take the keyboard focus, so the control that has it keeps it.
class SpinArrows : public wxWindow {
public:
    // onStep(true) up, onStep(false) down; onEnd once the press ends.
    SpinArrows(wxWindow* parent, const wxRect& rect, Alive alive, std::function<void(bool up)> onStep,
               std::function<void()> onEnd);
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
    // The middle of one arrow, in the window's client coordinates.
    wxPoint ArrowCentre(bool up) const;

private:
    void OnPaint(wxPaintEvent&);
    void OnMouse(wxMouseEvent&);
    void OnRepeat(wxTimerEvent&);
    void EndPress();
    Alive m_alive;
    std::function<void(bool)> m_onStep;
    std::function<void()> m_onEnd;
    wxTimer m_repeat;
    int m_pressed = 0;  // 1 up, -1 down, 0 none
};

}  // namespace wxk
