// What the entry tools read of the store beyond its texts, and where the
// athlete clock's value goes for the scoreboards.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// A setting of the store that is on or off; otherwise while there is none.
bool StoreBool(std::u16string_view path, bool otherwise);

// The time left on the athlete clock, in whole seconds, for the scoreboards
// that show it: it goes to the scoreboard manager when there is one (and
// nowhere without the scoreboard plug-in). A feed put in place takes it
// instead (tests watch the clock through one).
using KAthleteTimerFeed = std::function<void(int64_t secondsLeft)>;
// Puts a feed in place (an empty one puts the stand-in back); returns the
// one that was there.
KAthleteTimerFeed SetAthleteTimerFeed(KAthleteTimerFeed feed);
void SendAthleteTimer(int64_t secondsLeft);
