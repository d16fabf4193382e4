/*
 * Checks the sorted and the plain array template with small hand-worked inputs: binary search over
 * a range, quicksort with its exact order of equal elements, sorted insertion, and the index
 * checks of the plain array. The sorted array takes its order from the m_pCompare callback, which
 * has to be set before Find, Sort, FindInsertPos or InsertSorted is called.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/Arrays.h"
#include "foundation/StringEx.h"

namespace {

int Ascending(int* a, int* b, int, void*) { return *a < *b ? -1 : *a > *b ? 1 : 0; }

// Add appends without sorting, which the quicksort tests rely on; for Find the values have to be
// given in ascending order.
CSortedArray<int> Sorted(std::initializer_list<int> values) {
    CSortedArray<int> a;
    a.m_pCompare = &Ascending;
    for (int v : values) a.Add(v);
    return a;
}

std::vector<int> Values(const CArrayEx<int>& a) { return std::vector<int>(a.begin(), a.end()); }

TEST(SortedArray, FindByBinarySearch) {
    int key = 5;
    CSortedArray<int> empty = Sorted({});
    EXPECT_EQ(empty.Find(&key), -1);
    CSortedArray<int> one = Sorted({5});
    EXPECT_EQ(one.Find(&key), 0);
    key = 4;
    EXPECT_EQ(one.Find(&key), -1);
    CSortedArray<int> two = Sorted({1, 2});
    key = 2;
    EXPECT_EQ(two.Find(&key), 1);

    CSortedArray<int> a = Sorted({1, 3, 5, 7, 9, 11, 13});
    for (int i = 0; i < 7; ++i) {
        key = 1 + 2 * i;
        EXPECT_EQ(a.Find(&key), i);
        key = 2 * i;
        EXPECT_EQ(a.Find(&key), -1);
    }
    key = 9;
    EXPECT_EQ(a.Find(&key, 0, 3), -1);  // outside the range asked
    EXPECT_EQ(a.Find(&key, 4, 4), 4);
    // Ranges outside the array find nothing and read nothing outside it.
    EXPECT_EQ(a.Find(&key, -3, 5), -1);
    // The last valid index is 6, so 7 rejects the whole range even though 9 sits at index 4 inside
    // it.
    EXPECT_EQ(a.Find(&key, 2, 7), -1);
    EXPECT_EQ(a.Find(&key, 5, 2), -1);
    EXPECT_EQ(a.Find(&key, 100, -1), -1);
}

TEST(SortedArray, QuickSortAndItsOrderOfEqualElements) {
    CSortedArray<int> a = Sorted({3, 1, 2});
    a.Sort();
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3}));

    CSortedArray<int> b = Sorted({9, 5, 3, 7, 1});
    b.Sort(0, nullptr, 1, 3);  // only the middle
    EXPECT_EQ(Values(b), (std::vector<int>{9, 3, 5, 7, 1}));
    for (auto range : {std::pair{2, 2}, std::pair{3, 1}, std::pair{-1, 3}, std::pair{0, 5}, std::pair{4, -1}}) {
        b.Sort(0, nullptr, range.first, range.second);  // nothing to do, or outside the array
        EXPECT_EQ(Values(b), (std::vector<int>{9, 3, 5, 7, 1}));
    }
    CSortedArray<int> one = Sorted({4});
    one.Sort();
    EXPECT_EQ(Values(one), (std::vector<int>{4}));

    // The ranking sorts records by their marks; equal marks end in the
    // order this quicksort leaves them (not the order of a stable sort).
    struct Entry {
        int mark;
        char name;
    };
    CSortedArray<Entry> e;
    e.m_pCompare = [](Entry* x, Entry* y, int mode, void* context) {
        // Sort hands its mode and context on to the comparison: here the 7 and a counter.
        ++*static_cast<int*>(context);
        EXPECT_EQ(mode, 7);
        return x->mark - y->mark;
    };
    for (Entry v : {Entry{1, 'a'}, Entry{0, 'b'}, Entry{1, 'c'}, Entry{0, 'd'}}) e.Add(v);
    int calls = 0;
    e.Sort(7, &calls);
    std::string order;
    for (const Entry& v : e) order += v.name;
    // A stable sort would give "bdac"; this quicksort swaps the two zeros and keeps a before c, so
    // another algorithm may change the order of ties.
    EXPECT_EQ(order, "dbac");
    EXPECT_GT(calls, 0);

    CSortedArray<int> many;
    many.m_pCompare = &Ascending;
    // 7919 and 301 share no factor, so the 300 values all differ: the numbers 0 to 300 without
    // 208, well shuffled.
    for (int i = 0; i < 300; ++i) many.Add((i * 7919) % 301);
    many.Sort();
    for (int i = 1; i < many.GetSize(); ++i) ASSERT_LE(many[i - 1], many[i]);
}

TEST(SortedArray, InsertPositionGoesInFrontOfAnEqualElement) {
    CSortedArray<int> empty = Sorted({});
    int v = 3;
    EXPECT_EQ(empty.FindInsertPos(&v), 0);
    CSortedArray<int> a = Sorted({1, 3, 5});
    const struct {
        int value;
        int pos;
    } cases[] = {{4, 2}, {6, 3}, {0, 0}, {3, 1}, {1, 0}, {5, 2}, {2, 1}};
    // Value 4 belongs between 3 and 5, at index 2; an equal 3 takes index 1, the place of the 3
    // already there.
    for (const auto& c : cases) {
        v = c.value;
        EXPECT_EQ(a.FindInsertPos(&v), c.pos) << c.value;
    }

    // Records with equal keys: a new one goes in front of the one already there.
    struct Round {
        int number;
        int serial;
    };
    CSortedArray<Round> rounds;
    rounds.m_pCompare = [](Round* x, Round* y, int, void*) { return x->number - y->number; };
    rounds.InsertSorted({2, 0});
    rounds.InsertSorted({1, 1});
    // Number 1 again: serial 2 goes in front of serial 1, giving serials 2, 1, 0.
    rounds.InsertSorted({1, 2});
    rounds.InsertSorted({3, 3});
    std::vector<int> serials;
    for (const Round& r : rounds) serials.push_back(r.serial);
    EXPECT_EQ(serials, (std::vector<int>{2, 1, 0, 3}));
}

TEST(ArrayEx, IndexesOutsideThrow) {
    CArrayEx<CStringEx> a;
    a.Add(u"x");
    a.InsertAt(3, u"y");  // past the end: grows
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[3], CString(u"y"));
    EXPECT_TRUE(a[1].empty());
    EXPECT_THROW(a[4], CInvalidArgException);
    EXPECT_THROW(a.GetAt(-1), CInvalidArgException);
    // Elements 3 and 4 are asked for but 4 does not exist; the call throws and removes nothing, as
    // the size of 2 after the next removal shows.
    EXPECT_THROW(a.RemoveAt(3, 2), CInvalidArgException);
    EXPECT_THROW(a.InsertAt(-1, u"z"), CInvalidArgException);
    a.RemoveAt(1, 2);
    EXPECT_EQ(a.GetSize(), 2);
    CArrayEx<CStringEx> b = a;  // values, not shared
    b[0] = u"changed";
    EXPECT_EQ(a[0], CString(u"x"));
    EXPECT_EQ(b.Append(a), 2);
    EXPECT_EQ(b.GetSize(), 4);
    b.SetSize(-2);
    EXPECT_TRUE(b.IsEmpty());
}

}  // namespace
