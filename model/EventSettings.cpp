/*
 * Copies, resets and compares the settings of a flight and looks up the take-off boards in the
 * store. The horizontal settings are plain values copied field by field. The vertical settings
 * also own a ring of heap nodes, built by InsertNode and freed by ClearAliveRing, which the
 * destructor and both assignments go through. The board look-ups share theBoardGroup, so they find
 * nothing until Init has run while the registry exists, or after Exit.
 */
#include "model/EventSettings.h"

#include <utility>

#include "foundation/Format.h"
#include "foundation/Registry.h"

// ---------------------------------------------------------------- horizontal

namespace {

// "Board 1" ... "Board 6", made once: every flight starts with them.
const CArrayEx<CControlBoard>& DefaultBoards() {
    static const CArrayEx<CControlBoard> boards = [] {
        CArrayEx<CControlBoard> list;
        for (int i = 1; i <= DefaultBoardCount; ++i) list.Add(CControlBoard(Format(u"Board %d", i), 0.0));
        return list;
    }();
    return boards;
}

}  // namespace

CHorizontalEvent::CHorizontalEvent() : m_boards(DefaultBoards()) {}

// Written out by hand so that m_legacyTexts stays behind: the copy starts with none. A new field
// has to be added here, in the assignment and in SameSettings, or copies lose it without any
// error.
CHorizontalEvent::CHorizontalEvent(const CHorizontalEvent& other)
    : m_near(other.m_near),
      m_far(other.m_far),
      m_boards(other.m_boards),
      m_bSharedSetup(other.m_bSharedSetup),
      m_nQualifyAttempts(other.m_nQualifyAttempts),
      m_nAthletesToFinal(other.m_nAthletesToFinal),
      m_bFinalPhase(other.m_bFinalPhase),
      m_nFinalAttempts(other.m_nFinalAttempts),
      m_dCircleRadius(other.m_dCircleRadius) {}

// The target keeps its own m_legacyTexts, since that list is not touched here.
CHorizontalEvent& CHorizontalEvent::operator=(const CHorizontalEvent& other) {
    if (this == &other) return *this;
    m_near = other.m_near;
    m_far = other.m_far;
    m_boards = other.m_boards;
    m_bSharedSetup = other.m_bSharedSetup;
    m_nQualifyAttempts = other.m_nQualifyAttempts;
    m_nAthletesToFinal = other.m_nAthletesToFinal;
    m_bFinalPhase = other.m_bFinalPhase;
    m_nFinalAttempts = other.m_nFinalAttempts;
    m_dCircleRadius = other.m_dCircleRadius;
    return *this;
}

// The radius returns to -1, the value a new object has, and not to 0.
void CHorizontalEvent::Reset() {
    m_dCircleRadius = -1.0;
    ResetAttempts();
    ResetControls();
}

void CHorizontalEvent::ResetAttempts() {
    m_bSharedSetup = 0;
    m_nQualifyAttempts = 0;
    m_nAthletesToFinal = 0;
    m_bFinalPhase = 0;
    m_nFinalAttempts = 0;
}

void CHorizontalEvent::ResetControls() {
    m_near.Reset();
    m_far.Reset();
}

// Distances and the radius are compared exactly, without a tolerance, so a value that has changed
// by rounding counts as different.
bool CHorizontalEvent::SameSettings(const CHorizontalEvent& o) const {
    return m_near == o.m_near && m_far == o.m_far && m_boards == o.m_boards && m_bSharedSetup == o.m_bSharedSetup &&
           m_nQualifyAttempts == o.m_nQualifyAttempts && m_nAthletesToFinal == o.m_nAthletesToFinal &&
           m_bFinalPhase == o.m_bFinalPhase && m_nFinalAttempts == o.m_nFinalAttempts &&
           m_dCircleRadius == o.m_dCircleRadius;
}

// ---------------------------------------------------------------- vertical

CVerticalEvent::CVerticalEvent(const CVerticalEvent& other)
    : m_nRingCount(0),
      m_nGroupSize(other.m_nGroupSize),
      m_bStopGroups(other.m_bStopGroups),
      m_dStartHeight(other.m_dStartHeight),
      m_dEndHeight(other.m_dEndHeight),
      m_dInterval(other.m_dInterval),
      m_heights(other.m_heights),
      m_members(other.m_members) {
    // The head and tail are already null from their member initialisers, so the clearing that
    // CopyRing does first finds no nodes to free.
    CopyRing(other);
}

CVerticalEvent& CVerticalEvent::operator=(const CVerticalEvent& other) {
    // Without this test a self-assignment would lose the group, because CopyRing frees the
    // target's nodes before it reads the source's.
    if (this == &other) return *this;
    m_nGroupSize = other.m_nGroupSize;
    m_bStopGroups = other.m_bStopGroups;
    m_dStartHeight = other.m_dStartHeight;
    m_dEndHeight = other.m_dEndHeight;
    m_dInterval = other.m_dInterval;
    m_heights = other.m_heights;
    m_members = other.m_members;
    CopyRing(other);
    return *this;
}

CVerticalEvent::CVerticalEvent(CVerticalEvent&& other) noexcept
    : m_nRingCount(other.m_nRingCount),
      m_nGroupSize(other.m_nGroupSize),
      m_bStopGroups(other.m_bStopGroups),
      m_dStartHeight(other.m_dStartHeight),
      m_dEndHeight(other.m_dEndHeight),
      m_dInterval(other.m_dInterval),
      m_heights(std::move(other.m_heights)),
      m_members(std::move(other.m_members)),
      m_pHead(other.m_pHead),
      m_pTail(other.m_pTail) {
    // The nodes now belong to this object. If the source kept its pointers, both destructors would
    // free the same ring.
    other.m_pHead = other.m_pTail = nullptr;
    other.m_nRingCount = 0;
}

CVerticalEvent& CVerticalEvent::operator=(CVerticalEvent&& other) noexcept {
    if (this == &other) return *this;
    // The old nodes must go before the pointers are overwritten below, as nothing else refers to
    // them.
    ClearAliveRing();
    m_nRingCount = other.m_nRingCount;
    m_nGroupSize = other.m_nGroupSize;
    m_bStopGroups = other.m_bStopGroups;
    m_dStartHeight = other.m_dStartHeight;
    m_dEndHeight = other.m_dEndHeight;
    m_dInterval = other.m_dInterval;
    m_heights = std::move(other.m_heights);
    m_members = std::move(other.m_members);
    m_pHead = other.m_pHead;
    m_pTail = other.m_pTail;
    other.m_pHead = other.m_pTail = nullptr;
    other.m_nRingCount = 0;
    return *this;
}

CVerticalEvent::~CVerticalEvent() { ClearAliveRing(); }

// Rebuilds the ring from the head, adding each node as the new tail so the order is kept. Nodes go
// in uncounted and the count is taken over at the end, because a temporary up at the head is not
// part of it. A ring 7, 2, 4 with 7 as temporary up has three nodes and a count of 2; counting the
// insertions would give 3.
void CVerticalEvent::CopyRing(const CVerticalEvent& other) {
    ClearAliveRing();
    if (other.m_pHead) {
        const CAliveNode* node = other.m_pHead;
        do {
            InsertNode(node->m_nAthlete, false, true);
            node = node->m_pNext;
        } while (node && node != other.m_pHead);
    }
    m_nRingCount = other.m_nRingCount;
}

// The links come out the same for both values of asTail, since the place between tail and head is
// one spot on the circle; only the end pointer that moves differs. With 2, 4 in the ring, adding 7
// gives 2, 4, 7 as tail and 7, 2, 4 as head.
CAliveNode* CVerticalEvent::InsertNode(int16_t athlete, bool count, bool asTail) {
    CAliveNode* node = new CAliveNode;
    node->m_nAthlete = athlete;
    if (!m_pHead || !m_pTail) {
        node->m_pNext = node->m_pPrev = node;
        m_pHead = m_pTail = node;
    } else {
        node->m_pPrev = m_pTail;
        node->m_pNext = m_pHead;
        m_pTail->m_pNext = node;
        m_pHead->m_pPrev = node;
        if (asTail)
            m_pTail = node;
        else
            m_pHead = node;
    }
    if (count) ++m_nRingCount;
    return node;
}

// Pass the same count value the node was inserted with, or m_nRingCount drifts from the group's
// real size. A null node is ignored.
void CVerticalEvent::RemoveNode(CAliveNode* node, bool count) {
    if (!node) return;
    // A node that is its own neighbour is the last one, so the ring becomes empty.
    if (node->m_pNext == node) {
        m_pHead = m_pTail = nullptr;
    } else {
        node->m_pPrev->m_pNext = node->m_pNext;
        node->m_pNext->m_pPrev = node->m_pPrev;
        // The end pointers move on before the node is freed: removing 7 from 7, 2, 4 makes 2 the
        // head.
        if (node == m_pHead) m_pHead = node->m_pNext;
        if (node == m_pTail) m_pTail = node->m_pPrev;
    }
    delete node;
    if (count) --m_nRingCount;
}

void CVerticalEvent::ClearAliveRing() {
    if (m_pHead) {
        CAliveNode* node = m_pHead;
        // Break the circle first, so a ring whose links were changed by hand
        // still ends.
        if (node->m_pPrev) node->m_pPrev->m_pNext = nullptr;
        while (node) {
            CAliveNode* next = node->m_pNext;
            delete node;
            node = next;
        }
    }
    m_pHead = m_pTail = nullptr;
    m_nRingCount = 0;
}

// With keepPlan only the list of heights is emptied; the start, end and interval stay, so the
// heights can be worked out again from them.
void CVerticalEvent::ClearBarHeights(bool keepPlan) {
    m_heights.RemoveAll();
    if (!keepPlan) m_dStartHeight = m_dEndHeight = m_dInterval = 0.0;
}

void CVerticalEvent::Reset() {
    ClearBarHeights(false);
    m_nGroupSize = AliveGroupsOff;
    m_bStopGroups = 1;
    ClearAliveRing();
}

void CVerticalEvent::CopyPlanFrom(const CVerticalEvent& other) {
    // Copying from itself must do nothing, as the next line would otherwise throw away the
    // flight's own group.
    if (this == &other) return;
    ClearAliveRing();
    m_nGroupSize = other.m_nGroupSize;
    m_bStopGroups = other.m_bStopGroups;
    m_dStartHeight = other.m_dStartHeight;
    m_dEndHeight = other.m_dEndHeight;
    m_dInterval = other.m_dInterval;
    m_heights = other.m_heights;
}

CArrayEx<short> CVerticalEvent::RingAthletes() const {
    CArrayEx<short> out;
    if (!m_pHead) return out;
    const CAliveNode* node = m_pHead;
    // The test comes after the step because the head is both the start and the end mark; testing
    // first would stop before the first athlete. A null link also ends the walk.
    do {
        out.Add(node->m_nAthlete);
        node = node->m_pNext;
    } while (node && node != m_pHead);
    return out;
}

bool CVerticalEvent::SameSettings(const CVerticalEvent& o) const {
    // The count is compared as well as the nodes: two rings 7, 2, 4 with counts 2 and 3 differ,
    // since 7 is a temporary up in only one of them.
    return m_nRingCount == o.m_nRingCount && m_nGroupSize == o.m_nGroupSize && m_bStopGroups == o.m_bStopGroups &&
           m_dStartHeight == o.m_dStartHeight && m_dEndHeight == o.m_dEndHeight && m_dInterval == o.m_dInterval &&
           m_heights == o.m_heights && RingAthletes() == o.RingAthletes();
}

// ---------------------------------------------------------------- board table

KRGroup* theBoardGroup = nullptr;

namespace {

// Only whether the name converts to a number matters; the number itself is dropped.
bool IsBoardName(const CString& name) {
    CStringEx text(name);
    long value = 0;
    return text.ToLong(&value, 0);
}

}  // namespace

// Without a registry the group stays null, and the look-ups below then answer 0 or null.
void CJumpBoardInfo::Init() { theBoardGroup = theRegistry ? theRegistry->GetGroup(u"\\Ranjor\\Control\\Boards\\") : nullptr; }

void CJumpBoardInfo::Exit() { theBoardGroup = nullptr; }

int CJumpBoardInfo::GetBoardCount() {
    if (!theBoardGroup) return 0;
    int n = 0;
    for (KRGroup* g = theBoardGroup->GetNextSubgroup(nullptr); g; g = theBoardGroup->GetNextSubgroup(g))
        if (IsBoardName(g->GetName())) ++n;
    return n;
}

// The index counts only subgroups with numeric names, in the order the store lists them, so it
// matches GetBoardCount. With subgroups "1", "x", "2" the count is 2 and index 1 gives "2". A
// negative index or one past the end gives null.
KRGroup* CJumpBoardInfo::GetBoard(int index) {
    if (!theBoardGroup || index < 0) return nullptr;
    for (KRGroup* g = theBoardGroup->GetNextSubgroup(nullptr); g; g = theBoardGroup->GetNextSubgroup(g)) {
        if (!IsBoardName(g->GetName())) continue;
        if (index-- == 0) return g;
    }
    return nullptr;
}

// Start with null and pass each result back in to visit the boards one by one; null marks the end.
KRGroup* CJumpBoardInfo::GetNextBoard(KRGroup* after) {
    if (!theBoardGroup) return nullptr;
    for (KRGroup* g = theBoardGroup->GetNextSubgroup(after); g; g = theBoardGroup->GetNextSubgroup(g))
        if (IsBoardName(g->GetName())) return g;
    return nullptr;
}
