// What the official's hands do on the real windows of a flight, through the
// display server's pointer and keyboard: waiting for windows, the data-entry
// screen with its keypad. In a file of its own: the screens' command ids and
// the event tree's share names, so one file cannot see both.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CDialog;

namespace hands {

extern const int HorizontalScreen;  // the screen's and the keypad's templates
extern const int Keypad;

// Runs the toolkit's events until done says so or ms have gone; false then.
bool WaitFor(const std::function<bool()>& done, int ms);

// The windows open on the way, innermost last, so a watchdog can end them
// all when one of them does not close.
void Opened(CDialog& dlg);
void Closed(CDialog& dlg);
void EndAllOpen();

// One attempt on the horizontal screen open for it: "X" a click on Foul,
// "-" a click on Pass, else the mark on the keypad (its digits typed on the
// keyboard when typed, else clicked; the point is always clicked), then
// the screen closed from its menu by the keyboard, or (with beforeNextUp,
// which runs first) by "Next up athlete" on its key Alt+N, after which the
// list opens the next athlete's screen by itself. With shot names the
// keypad (with the mark on its display) and the screen (with the mark in
// its grid) save their pictures before they close.
struct Entry {
    int athlete = 0;
    int attempt = 0;  // 0-based
    std::string what;
    bool typed = false;
    std::string keypadShot, screenShot;
    std::function<void()> beforeNextUp;
};
void EnterOnScreen(CDialog& screen, const Entry& entry);

}  // namespace hands
