// The document's scoreboard feeds (the shown athlete's marks, the
// standings), as the scoreboard manager gives them. The application installs
// them at start-up over the device links' services (links/DocumentDevices.h),
// to which the port check, the control-point reset and the test readings
// are passed on.
#pragma once

#include "model/DeviceServices.h"

// Installs the services (once; a second call does nothing) and takes them
// out again.
void InstallScoreboardFeeds();
void RemoveScoreboardFeeds();
