// The document's device services as the device links give them: which
// serial ports the devices hold, the laser's control points, and the test
// readings of the laser and the wind gauge through the transfer window. The
// application installs them at start-up; the scoreboard feeds are passed on
// to the services that were installed before (the scoreboard manager's).
#pragma once

#include "model/DeviceServices.h"

// Installs the services (once; a second call does nothing) and takes them
// out again.
void InstallDeviceServices();
void RemoveDeviceServices();
