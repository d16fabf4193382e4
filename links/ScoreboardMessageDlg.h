// The scoreboard message window: the official types the free text the
// scoreboards show as a message. OK stores the lines in the scoreboard
// manager; Send stores them and asks the boards to show them at the next
// tick, and the window stays open; Esc closes without storing. Without a
// manager (no scoreboard plug-in) the window opens empty and its buttons
// store nothing.
#pragma once

#include "platform/Dialog.h"

class CScoreboardMessageDlg : public CDialog {
public:
    explicit CScoreboardMessageDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnSend();
    // The edit's text to the manager's lines.
    void StoreMessage();
};
