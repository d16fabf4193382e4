// The scoreboard message window as the screens open it.
#include "links/ScoreboardMessageDlg.h"
#include "shell/Openers.h"

namespace {

const bool provided = KOpeners::Provide(KWindow::ScoreboardMessage, [](KOpenRequest& r) {
    CScoreboardMessageDlg dlg(r.parent);
    return dlg.DoModal();
});

}  // namespace
