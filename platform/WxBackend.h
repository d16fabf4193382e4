// Starting the wxWidgets backend and running the program's main loop.
// Nothing here shows a wx type, so callers need no wx header. Tests act on
// the real windows with platform/WxTestDriver.h.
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
}  // namespace KWx
