// What the seams between the layers share. Where a lower layer needs a
// service of a higher one (the log, a window, a device), it calls a small
// interface that the higher layer installs at start-up. Until a service is
// installed, its stand-in answers SeamNotAvailable (or the nearest "no" its
// signature allows) and notes the call here, so that a test sees which
// service was asked for and that nothing was done.
#pragma once

#include <string>
#include <vector>

// The answer of a stand-in: nothing is installed behind the seam. Unlike
// -1 (a window that could not be made), it says that no window exists yet.
constexpr int SeamNotAvailable = -2;

namespace KSeams {
// Notes a call that reached a stand-in ("Openers::AthleteList").
void NoteStandInCall(const std::string& name);
// The calls noted since the last ClearStandInCalls, in order.
std::vector<std::string> StandInCalls();
void ClearStandInCalls();
// How many noted calls have that name.
int CountStandInCalls(const std::string& name);
}  // namespace KSeams
