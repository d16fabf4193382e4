// The document's scoreboard feeds (the shown athlete's marks, the standings)
// and its port check and laser control-point reset, as the device links give
// them. The application installs them at start-up; the test readings are
// passed on to the services that were in place before.
#pragma once

#include "model/DeviceServices.h"

// Installs the services (once; a second call does nothing) and takes them
// out again.
void InstallScoreboardFeeds();
void RemoveScoreboardFeeds();
