// Starting the wxWidgets backend, running the program's main loop, and the
// checks that tests and tools make on the real windows. Nothing here shows
// a wx type, so callers need no wx header.
#pragma once

#include <functional>
#include <string>

#include "platform/Dialog.h"

namespace KWx {
// Starts the toolkit and makes the wx backend the one in use; false (with
// the reason) when there is no display.
bool Start(int& argc, char** argv, std::string* why = nullptr);
void Stop();
bool IsStarted();

// The program's main window: a dialog made with Create and shown; the loop
// runs until that window is destroyed.
int RunMainLoop(CDialog& mainWindow);

// Runs the event loop for a while (inside or outside a modal run).
void ProcessEvents(int ms);
// Runs fn from the event loop once it is idle.
void CallAfter(std::function<void()> fn);
// Failed toolkit assertions since the start (each is also printed).
int AssertCount();
// A one-shot timer for tests: fn runs after ms unless stopped first, so a
// window nobody answers fails a test instead of hanging it.
void StartWatchdog(int ms, std::function<void()> fn);
void StopWatchdog();

// Saves a picture of the window as PNG (the window must be shown).
bool SavePng(CDialog& dlg, const std::string& path);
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
std::string ControlLabel(CDialog& dlg, int id);
bool IsControlShown(CDialog& dlg, int id);
bool IsControlEnabled(CDialog& dlg, int id);
}  // namespace KWx
