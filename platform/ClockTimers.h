// Dialog timers that fire from the program clock (foundation/Clock.h):
// those of every headless window, and those of the wx windows while the
// clock is held. A test that advances the clock sees every timer that falls
// due on the way fire in order, with the clock reading its due time.
#pragma once

class CDialog;

namespace KClockTimers {
void Attach(CDialog& dlg);
void Detach(CDialog& dlg);
bool IsAttached(const CDialog& dlg);
}  // namespace KClockTimers
