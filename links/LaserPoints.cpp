/*
 * Reads and writes the laser's control points and board offsets in one of two places, the
 * configuration store or the flight passed in. IsGlobal is asked anew in each call, so a change of
 * the calibration type takes effect at the next access and moves no values across. Store access
 * goes through small helpers that take the registry lock and cope with a store that is not there.
 */
#include "links/LaserPoints.h"

#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "model/EventSettings.h"

namespace {

// The path ends in a backslash so that a setting name can be appended directly, as in
// "\Ranjor\Control\Near\" + "HorizAngle".
const char16_t* PointGroup(bool nearPoint) { return nearPoint ? u"\\Ranjor\\Control\\Near\\" : u"\\Ranjor\\Control\\Far\\"; }

// The number is copied out while the lock is held. A missing store or value reads as 0.0, which
// for HorizDist means the point is not set.
double ReadFloat(const CString& path) {
    KMutexLock lock(KRegistry::GetLock());
    KRFloat* value = theRegistry ? theRegistry->GetFloat(path) : nullptr;
    return value ? value->GetValue() : 0.0;
}

void WriteFloat(const CString& path, double v) {
    KMutexLock lock(KRegistry::GetLock());
    if (theRegistry) theRegistry->SetFloat(path, v);
}

void WriteInt(const CString& path, int v) {
    KMutexLock lock(KRegistry::GetLock());
    if (theRegistry) theRegistry->SetInt(path, v);
}

// The group belongs to the store, so callers take the registry lock first and keep it until they
// are done with the pointer.
KRGroup* Board(int board) { return board >= 0 ? CJumpBoardInfo::GetBoard(board) : nullptr; }

}  // namespace

bool StoreFlag(std::u16string_view path, bool otherwise) {
    KMutexLock lock(KRegistry::GetLock());
    KRBool* value = theRegistry ? theRegistry->GetBool(path) : nullptr;
    return value ? value->GetValue() : otherwise;
}

namespace KLaserPoints {

// A missing setting counts as 0, so the configuration's points are the default.
bool IsGlobal() { return StoreInt(u"\\Ranjor\\CalibrationType", 0) == 0; }

CLaserControls Point(const CTSFlight& flight, bool nearPoint) {
    if (!IsGlobal()) return nearPoint ? flight.m_horizontal.m_near : flight.m_horizontal.m_far;
    const CString group = PointGroup(nearPoint);
    CLaserControls p;
    p.m_nHorizAngle = StoreInt(group + u"HorizAngle", 0);
    p.m_nVertAngle = StoreInt(group + u"VertAngle", 0);
    p.m_dSlopeDist = ReadFloat(group + u"SlopeDist");
    p.m_dHorizDist = ReadFloat(group + u"HorizDist");
    p.m_dHeightDiff = ReadFloat(group + u"HeightDiff");
    return p;
}

// With global calibration the flight is left untouched, although it is passed in as changeable.
void SetPoint(CTSFlight& flight, bool nearPoint, const CLaserControls& point) {
    if (!IsGlobal()) {
        (nearPoint ? flight.m_horizontal.m_near : flight.m_horizontal.m_far) = point;
        return;
    }
    const CString group = PointGroup(nearPoint);
    WriteInt(group + u"HorizAngle", point.m_nHorizAngle);
    WriteInt(group + u"VertAngle", point.m_nVertAngle);
    WriteFloat(group + u"SlopeDist", point.m_dSlopeDist);
    WriteFloat(group + u"HorizDist", point.m_dHorizDist);
    WriteFloat(group + u"HeightDiff", point.m_dHeightDiff);
}

// Compared exactly with 0.0, so even a distance of 0.001 counts as set.
bool IsSet(const CTSFlight& flight, bool nearPoint) { return Point(flight, nearPoint).m_dHorizDist != 0.0; }

int BoardCount(const CTSFlight& flight) {
    if (!IsGlobal()) return flight.m_horizontal.m_boards.GetSize();
    KMutexLock lock(KRegistry::GetLock());
    return CJumpBoardInfo::GetBoardCount();
}

CString BoardName(const CTSFlight& flight, int board) {
    // Guards the array access below: with 3 boards, 0 to 2 pass and -1 or 3 gives an empty name.
    if (board < 0 || board >= BoardCount(flight)) return CString();
    if (!IsGlobal()) return flight.m_horizontal.m_boards[board].m_strName;
    KMutexLock lock(KRegistry::GetLock());
    KRGroup* g = Board(board);
    // BoardCount has let go of its lock by now, so the board may have gone since the check; the
    // null test covers that.
    return g ? CString(g->GetText(u"Name")) : CString();
}

void SetBoardName(CTSFlight& flight, int board, const CString& name) {
    if (board < 0 || board >= BoardCount(flight)) return;
    if (!IsGlobal()) {
        flight.m_horizontal.m_boards[board].m_strName = name;
        return;
    }
    KMutexLock lock(KRegistry::GetLock());
    if (KRGroup* g = Board(board)) g->SetText(u"Name", name);
}

double BoardOffset(const CTSFlight& flight, int board) {
    if (board < 0 || board >= BoardCount(flight)) return 0.0;
    if (!IsGlobal()) return flight.m_horizontal.m_boards[board].m_dOffset;
    KMutexLock lock(KRegistry::GetLock());
    KRGroup* g = Board(board);
    // A board without a stored offset reads as 0.0, the same as one whose offset is 0.
    KRFloat* v = g ? g->GetFloat(u"Offset") : nullptr;
    return v ? v->GetValue() : 0.0;
}

void SetBoardOffset(CTSFlight& flight, int board, double offset) {
    if (board < 0 || board >= BoardCount(flight)) return;
    if (!IsGlobal()) {
        flight.m_horizontal.m_boards[board].m_dOffset = offset;
        return;
    }
    KMutexLock lock(KRegistry::GetLock());
    // Lookup and write happen under one lock, so the group cannot go away between them.
    if (KRGroup* g = Board(board)) g->SetFloat(u"Offset", offset);
}

// Works on the configuration whatever the calibration type is; points kept in flights and all
// board offsets stay. With global calibration, IsSet is false for both points afterwards.
void ClearGlobal() {
    for (bool nearPoint : {true, false}) {
        const CString group = PointGroup(nearPoint);
        WriteInt(group + u"HorizAngle", 0);
        WriteInt(group + u"VertAngle", 0);
        WriteFloat(group + u"SlopeDist", 0.0);
        WriteFloat(group + u"HorizDist", 0.0);
        WriteFloat(group + u"HeightDiff", 0.0);
    }
}

}  // namespace KLaserPoints
