// Ids of the scoreboard message window and its controls.
#pragma once

enum ScoreboardMessageResourceId : int {
    IDD_SCOREBOARD_MESSAGE = 209,
    IDC_MESSAGE_LABEL = 1325,
    IDC_MESSAGE_TEXT = 1085,
    IDC_MESSAGE_SEND = 1071,
};
