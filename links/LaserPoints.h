// Where the laser's control points and the take-off boards' offsets live.
// With "\Ranjor\CalibrationType" 0 they are the meet's own, in the
// configuration ("\Ranjor\Control\Near\...", "\Ranjor\Control\Far\..." and
// the numbered board groups under "\Ranjor\Control\Boards\"); with any other
// value each flight keeps its own (its near and far points and its boards).
// The laser runs, the control-point set-up and the horizontal set-up all go
// through these, so they read and write the same place.
#pragma once

#include <string_view>

#include "model/Event.h"
#include "model/LaserShot.h"

// The on/off setting at path (otherwise when the store has none).
bool StoreFlag(std::u16string_view path, bool otherwise);

namespace KLaserPoints {

// The control points and boards are the configuration's.
bool IsGlobal();

// A control point (near or far); a point whose horizontal distance is 0 is
// not set.
CLaserControls Point(const CTSFlight& flight, bool nearPoint);
void SetPoint(CTSFlight& flight, bool nearPoint, const CLaserControls& point);
bool IsSet(const CTSFlight& flight, bool nearPoint);

// The take-off boards: their number, names and offsets. A name or offset of
// a board that does not exist is empty or 0, and setting it does nothing.
int BoardCount(const CTSFlight& flight);
CString BoardName(const CTSFlight& flight, int board);
void SetBoardName(CTSFlight& flight, int board, const CString& name);
double BoardOffset(const CTSFlight& flight, int board);
void SetBoardOffset(CTSFlight& flight, int board, double offset);

// The ten settings of the configuration's control points back to 0.
void ClearGlobal();

}  // namespace KLaserPoints
