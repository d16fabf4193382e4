// What the official does on the data-entry screens during the whole meet,
// in a file of its own: the screens' command ids and the event tree's share
// names, so one file cannot see both.
#pragma once

#include <string>

class CDialog;

namespace steps {

extern const int HorizontalScreen;  // the screens' templates
extern const int VerticalScreen;
extern const int PassPrompt;

// On the horizontal screen open for the athlete's attempt (0-based): the
// selection is on it; "X" is a foul, "-" a pass, else a mark typed on the
// keypad, with a wind after it when asked; then Close.
void EnterHorizontal(CDialog& screen, int attempt, const std::string& what, bool wind, const std::string& bib);
// On the vertical screen: the selection is on the height's attempt
// (0-based); 'O' Make, 'X' Miss, '-' Pass; then Close.
void EnterVertical(CDialog& screen, int height, int slot, char result, const std::string& bib);
// The pass prompt: a pass of the whole height.
void PassTheHeight(CDialog& prompt);

extern const int VerticalSetup;
extern const int Standings;
// On the vertical set-up: the plan's start, end and interval picked on
// their buttons (in hundredths of the flight's metres), Apply, the alive
// groups of three, OK.
void SetUpVertical(CDialog& setup, int start, int end, int interval);
// On the standings as they open: Send on the toolbar (the standings to
// the scoreboards), then Back.
void SendStandings(CDialog& standings);
// On the standings: Set Up Jump-Off, the athletes whose names hold these
// texts chosen on the grid, OK.
void ChooseJumpOff(CDialog& standings, const std::string& first, const std::string& second);

}  // namespace steps
