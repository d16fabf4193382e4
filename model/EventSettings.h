// Settings a flight carries for both kinds of discipline: the horizontal
// events (attempts, the final, the throwing circle, laser control points,
// take-off boards) and the vertical events (bar heights and the alive
// group); and the meet's default take-off board table in the store.
#pragma once

#include <cstdint>

#include "foundation/Arrays.h"
#include "foundation/StringEx.h"
#include "model/Constants.h"

class CFileEx;
class KRGroup;

// One laser control point: angles in arc-seconds, distances in metres; a
// horizontal distance of 0 means the point is not set.
class CLaserControls {
public:
    CLaserControls() = default;
    void Reset() { *this = CLaserControls(); }
    bool operator==(const CLaserControls& other) const = default;

    void Save(CFileEx& file) const;
    void Load(CFileEx& file);

    int m_nHorizAngle = 0;
    int m_nVertAngle = 0;
    double m_dSlopeDist = 0.0;
    double m_dHorizDist = 0.0;
    double m_dHeightDiff = 0.0;
};

// One take-off board: its name and its distance from the reference.
class CControlBoard {
public:
    CControlBoard() = default;
    CControlBoard(const CString& name, double offset) : m_strName(name), m_dOffset(offset) {}
    void Reset() { *this = CControlBoard(); }
    bool operator==(const CControlBoard& other) const = default;

    void Save(CFileEx& file) const;
    void Load(CFileEx& file);

    CStringEx m_strName;
    double m_dOffset = 0.0;
};

constexpr int DefaultBoardCount = 6;

// The most attempts the set-up gives a flight, qualifying and final
// attempts together.
constexpr int MaxAttempts = 6;

class CHorizontalEvent {
public:
    CHorizontalEvent();  // six boards "Board 1" ... "Board 6", radius -1
    CHorizontalEvent(const CHorizontalEvent& other);
    CHorizontalEvent& operator=(const CHorizontalEvent& other);

    // Radius, the five attempt values and both points; the boards stay.
    void Reset();
    void ResetAttempts();
    void ResetControls();
    // Every kept field (the legacy texts are never kept).
    bool SameSettings(const CHorizontalEvent& other) const;
    // Qualifying and final attempts together, added without overflow.
    int64_t AllAttempts() const { return static_cast<int64_t>(m_nQualifyAttempts) + m_nFinalAttempts; }

    void Save(CFileEx& file) const;
    void Load(CFileEx& file);

    CLaserControls m_near;
    CLaserControls m_far;
    CArrayEx<CControlBoard> m_boards;
    uint8_t m_bSharedSetup = 0;
    int m_nQualifyAttempts = 0;    // 0: simple mode, no final
    uint32_t m_nAthletesToFinal = 0;
    uint8_t m_bFinalPhase = 0;
    int m_nFinalAttempts = 0;      // all attempts in simple mode; 0: not set up
    double m_dCircleRadius = -1.0;
    CArrayEx<CStringEx> m_legacyTexts;  // only from an old record; never copied or written
};

// One node of the alive ring: an athlete index of the flight.
struct CAliveNode {
    int16_t m_nAthlete = 0;
    CAliveNode* m_pNext = nullptr;
    CAliveNode* m_pPrev = nullptr;
};

// Bar heights and the alive group of a vertical flight. The ring is a
// circular doubly linked list of nodes from m_pHead (m_pTail is the head's
// previous node); its m_nRingCount counted nodes are the group's members in
// jumping order, and a temporary up, when the flight has one, is one more
// uncounted node at the head. The ring belongs to its object: a copy gets
// nodes of its own in the same order, and destruction frees them.
class CVerticalEvent {
public:
    CVerticalEvent() = default;
    CVerticalEvent(const CVerticalEvent& other);
    CVerticalEvent& operator=(const CVerticalEvent& other);
    CVerticalEvent(CVerticalEvent&& other) noexcept;
    CVerticalEvent& operator=(CVerticalEvent&& other) noexcept;
    ~CVerticalEvent();

    // A new node for athlete: in an empty ring it is head and tail; else it
    // goes between tail and head and becomes the tail (asTail) or the head.
    CAliveNode* InsertNode(int16_t athlete, bool count, bool asTail);
    // Unlinks and frees node (a node of this ring).
    void RemoveNode(CAliveNode* node, bool count);
    void ClearAliveRing();
    void ClearBarHeights(bool keepPlan);
    void Reset();
    // The plan, the heights and the group size of other with an empty ring:
    // for a flight that takes another flight's set-up, not its group.
    void CopyPlanFrom(const CVerticalEvent& other);
    // The athlete indexes of the ring from the head, every node included.
    CArrayEx<short> RingAthletes() const;
    // Every field, and the rings node by node.
    bool SameSettings(const CVerticalEvent& other) const;

    // temporaryUp: the flight's temporary up; when it is 0 or more the head
    // node is that athlete's and is not written.
    void Save(CFileEx& file, int16_t temporaryUp) const;
    // athleteCount: the flight's athletes, which ring entries must name.
    void Load(CFileEx& file, int16_t temporaryUp, int athleteCount = MaxAthletes);

    int m_nRingCount = 0;
    int m_nGroupSize = AliveGroupsOff;
    uint8_t m_bStopGroups = 1;
    double m_dStartHeight = 0.0;
    double m_dEndHeight = 0.0;
    double m_dInterval = 0.0;
    CArrayEx<double> m_heights;
    CArrayEx<short> m_members;
    CAliveNode* m_pHead = nullptr;
    CAliveNode* m_pTail = nullptr;

private:
    void CopyRing(const CVerticalEvent& other);
};

// The meet's take-off board table: the numbered subgroups of
// "\Ranjor\Control\Boards\" with their "Name" and "Offset".
class CJumpBoardInfo {
public:
    static void Init();
    static void Exit();
    static int GetBoardCount();
    static KRGroup* GetBoard(int index);
    static KRGroup* GetNextBoard(KRGroup* after);
};

extern KRGroup* theBoardGroup;
