/*
 * Reads on/off settings from the registry store and passes the athlete clock's seconds to a
 * replaceable feed or, without one, to the scoreboards.
 */
#include "screens/EntryServices.h"

#include <utility>

#include "foundation/Registry.h"
#include "links/Scoreboards.h"

bool StoreBool(std::u16string_view path, bool otherwise) {
    if (!theRegistry) return otherwise;
    // Held until the value is read, since the node belongs to the registry.
    KMutexLock lock(KRegistry::GetLock());
    KRBool* node = theRegistry->GetBool(path);
    return node ? node->GetValue() : otherwise;
}

namespace {
KAthleteTimerFeed& Feed() {
    static KAthleteTimerFeed feed;
    return feed;
}
}  // namespace

KAthleteTimerFeed SetAthleteTimerFeed(KAthleteTimerFeed feed) { return std::exchange(Feed(), std::move(feed)); }

void SendAthleteTimer(int64_t secondsLeft) {
    if (Feed())
        Feed()(secondsLeft);
    else if (theScoreboards)
        theScoreboards->SetAthleteTimer(CTimeSpan(secondsLeft));
}
