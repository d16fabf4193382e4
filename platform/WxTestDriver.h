// Acting on the real windows of the wx backend and reading what they show,
// for the window tests under a display: actions through the widgets' own
// events (or, for the few tests that need them, real pointer and key input
// through the display server), pictures of windows, and a watchdog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/WxBackend.h"

namespace KWx {
// A one-shot timer for tests: fn runs after ms unless stopped first, so a
// window nobody answers fails a test instead of hanging it.
void StartWatchdog(int ms, std::function<void()> fn);
void StopWatchdog();

// Saves a picture of the window as PNG (the window must be shown), drawn
// anew or (repaint false) as it shows now.
bool SavePng(CDialog& dlg, const std::string& path, bool repaint = true);
// Saves a picture of the whole screen.
bool SaveScreenPng(const std::string& path);
// With $TARSION_SHOT_DIR set, every modal window saves a picture of itself
// there once it is shown ("window-<template>-<n>.png").

// Actions through the real widgets' own events.
bool ClickButton(CDialog& dlg, int id);  // refuses a disabled or hidden button
bool ClickTool(CDialog& dlg, int id);    // refuses a disabled tool
bool MenuCommand(CDialog& dlg, int id);  // refuses a disabled menu item
bool OpenMenu(CDialog& dlg, int pos);    // what opening a popup does
bool SendKey(CDialog& dlg, int vk, unsigned mods = 0);  // a virtual key (VK_ code, letter or digit)
bool SendChar(CDialog& dlg, char16_t ch);               // a typed character
bool CloseBox(CDialog& dlg);
bool GridClickCell(CDialog& dlg, int id, int row, int col);  // a press and release on the cell
// A double click on an editable cell, the text typed into its editor and Enter.
bool GridEditCell(CDialog& dlg, int id, int row, int col, const CString& text);

// Real input through the display server, as a hand on the mouse and the
// keyboard gives it (the toolkit sees it as any user's input). The point is
// in the control's own coordinates; mods are KMOD_ bits held down. The
// tests that use them must run alone (the pointer is the screen's).
bool RealClick(CDialog& dlg, int id, KPoint point, unsigned mods = 0);
bool RealKey(CDialog& dlg, int vk, unsigned mods = 0);
// Where to click inside a control: the middle of a spin control's arrow, of
// a list box's item, of a tree's item, of a tab strip's tab and of a grid's
// cell ({-1, -1} when there is no such thing shown).
KPoint SpinArrowPoint(CDialog& dlg, int id, bool up);
KPoint ListItemPoint(CDialog& dlg, int id, int index);
KPoint TreeItemPoint(CDialog& dlg, int id, HTREEITEM item);
KPoint TabPoint(CDialog& dlg, int id, int index);
KPoint GridCellPoint(CDialog& dlg, int id, int row, int col);
KPoint ControlMiddle(CDialog& dlg, int id);

// The grids keep pictures of the cells they have drawn and copy them when a
// cell looks the same again; this drops them, so the next paint draws anew.
void ForgetGridPictures();

// What the real widgets show.
bool HasWindow(CDialog& dlg);
bool HasBeenPainted(CDialog& dlg);  // the toolkit drew the window at least once
bool HasMenuBar(CDialog& dlg);
bool IsMenuItemEnabled(CDialog& dlg, int id);
std::string MenuItemLabel(CDialog& dlg, int id);
bool IsToolEnabled(CDialog& dlg, int id);
bool IsToolbarShown(CDialog& dlg);
KRect ToolbarRect(CDialog& dlg);  // in the client area
KRect ControlRect(CDialog& dlg, int id);
// Where a page (or a view) lies in the window it is part of.
KRect PageRect(CDialog& page);
std::string ControlLabel(CDialog& dlg, int id);
bool IsControlShown(CDialog& dlg, int id);
bool IsControlEnabled(CDialog& dlg, int id);
// The control that has the toolkit's keyboard focus (0: none of the window's).
int FocusedControl(CDialog& dlg);
// The items the list box widget shows selected.
std::vector<int> ListSelection(CDialog& dlg, int id);
// The page the tab strip widget shows.
int ShownTab(CDialog& dlg, int id);
// The lines a static text or a check box of several lines shows its text in.
int TextLines(CDialog& dlg, int id);
// The pixels the screen shows of a control (row by row, 0x00BBGGRR), and
// the desktop's colours of selected items.
bool ControlPixels(CDialog& dlg, int id, int* width, int* height, std::vector<KColor>* pixels);
KColor SelectionColour();
KColor WindowColour();
}  // namespace KWx
