// Event settings: the default take-off boards, the alive ring and its value
// copies, and the meet's board table in the store.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/Meet.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestStore.h"

namespace {

std::vector<short> Ring(const CVerticalEvent& v) {
    std::vector<short> out;
    for (short a : v.RingAthletes()) out.push_back(a);
    return out;
}

}  // namespace

TEST(Settings, NewHorizontalSettingsHaveSixBoards) {
    CHorizontalEvent h;
    ASSERT_EQ(h.m_boards.GetSize(), 6);
    for (int i = 0; i < 6; ++i) {
        // Names count from 1 and indices from 0: index 0 is "Board 1".
        EXPECT_EQ(h.m_boards[i].m_strName, Format(u"Board %d", i + 1));
        EXPECT_EQ(h.m_boards[i].m_dOffset, 0.0);
    }
    EXPECT_EQ(h.m_dCircleRadius, -1.0);
    // The legacy texts are left behind when the settings are copied.
    h.m_legacyTexts.Add(CStringEx(u"old"));
    CHorizontalEvent copy(h);
    EXPECT_TRUE(copy.m_legacyTexts.IsEmpty());
}

TEST(Settings, AliveRingInsertsAndRemoves) {
    CVerticalEvent v;
    CAliveNode* a = v.InsertNode(1, true, true);
    EXPECT_EQ(v.m_pHead, a);
    EXPECT_EQ(v.m_pTail, a);
    // A single node is its own neighbour on both sides, so the ring is closed from the first
    // insertion.
    EXPECT_EQ(a->m_pNext, a);
    EXPECT_EQ(a->m_pPrev, a);
    v.InsertNode(2, true, true);
    EXPECT_EQ(Ring(v), (std::vector<short>{1, 2}));
    // With the last argument false the node goes in at the head: {1, 2} becomes {3, 1, 2} and the
    // tail stays 2.
    CAliveNode* c = v.InsertNode(3, true, false);
    EXPECT_EQ(Ring(v), (std::vector<short>{3, 1, 2}));
    EXPECT_EQ(v.m_pTail->m_nAthlete, 2);
    EXPECT_EQ(v.m_nRingCount, 3);
    // Removing the head passes the head on to athlete 1.
    v.RemoveNode(c, true);
    EXPECT_EQ(Ring(v), (std::vector<short>{1, 2}));
    EXPECT_EQ(v.m_pHead->m_nAthlete, 1);
    v.RemoveNode(v.m_pTail, true);
    // This takes out the last node, so both end pointers must become null instead of pointing to a
    // removed node.
    v.RemoveNode(v.m_pHead, true);
    EXPECT_EQ(v.m_pHead, nullptr);
    EXPECT_EQ(v.m_pTail, nullptr);
    EXPECT_EQ(v.m_nRingCount, 0);

    for (short i = 0; i < 3; ++i) v.InsertNode(i, true, true);
    v.InsertNode(9, false, false);  // temporary up at the head
    v.ClearAliveRing();
    EXPECT_EQ(v.m_pHead, nullptr);
    EXPECT_EQ(v.m_nRingCount, 0);
}

TEST(Settings, CopiesOfTheRingOwnTheirNodes) {
    // Declared outside the block so that it outlives the source; nodes shared with the source
    // would be gone when it is read below.
    auto copy = std::make_unique<CVerticalEvent>();
    {
        CVerticalEvent v;
        v.m_nGroupSize = 3;
        for (short i = 0; i < 3; ++i) v.InsertNode(i, true, true);
        *copy = v;
        CVerticalEvent second(v);
        v.RemoveNode(v.m_pHead, true);  // the document's ring moves on
        // If the nodes were shared, this would read {1, 2}.
        EXPECT_EQ(Ring(second), (std::vector<short>{0, 1, 2}));
        EXPECT_EQ(second.m_nRingCount, 3);
    }  // the source is gone
    EXPECT_EQ(Ring(*copy), (std::vector<short>{0, 1, 2}));
    // The copy's ring must close on its own head.
    EXPECT_EQ(copy->m_pTail->m_pNext, copy->m_pHead);

    CVerticalEvent plan;
    // Takes over the group size but leaves the ring empty.
    plan.CopyPlanFrom(*copy);
    EXPECT_EQ(plan.m_nGroupSize, 3);
    EXPECT_EQ(plan.m_pHead, nullptr);
    EXPECT_EQ(plan.m_nRingCount, 0);
}

TEST(Settings, BoardTableCountsNumberedGroups) {
    TestStore store;
    // Three groups are stored, but "x" is not a number, so the table counts 2.
    for (const char16_t* line : {u"Ranjor\\Control\\Boards\\0\\:=", u"Ranjor\\Control\\Boards\\0\\Name:String=Board 1",
                                 u"Ranjor\\Control\\Boards\\x\\:=", u"Ranjor\\Control\\Boards\\1\\:=",
                                 u"Ranjor\\Control\\Boards\\1\\Name:String=Board 2"})
        theRegistry->FindNode(line);
    CJumpBoardInfo::Init();
    EXPECT_EQ(CJumpBoardInfo::GetBoardCount(), 2);
    ASSERT_NE(CJumpBoardInfo::GetBoard(1), nullptr);
    // The name is the group's key, not the "Board 2" stored under it.
    EXPECT_EQ(CJumpBoardInfo::GetBoard(1)->GetName(), u"1");
    EXPECT_EQ(CJumpBoardInfo::GetBoard(2), nullptr);
    EXPECT_EQ(CJumpBoardInfo::GetBoard(-1), nullptr);
    EXPECT_EQ(CJumpBoardInfo::GetNextBoard(CJumpBoardInfo::GetBoard(0)), CJumpBoardInfo::GetBoard(1));
    // The table is reached through the class, not an object, so it is emptied explicitly here.
    CJumpBoardInfo::Exit();
    EXPECT_EQ(CJumpBoardInfo::GetBoardCount(), 0);
}
