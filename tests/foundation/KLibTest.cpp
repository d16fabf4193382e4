/*
 * Checks an owning linked list with its two file forms, a flag helper and tick counter, a
 * recursive timed mutex, and a task that ticks on a thread of its own. Named is the list payload:
 * Fill puts one-letter items into a list and Names turns the list back into a string, checking
 * links, owners and count on the way. The file tests go through the KListFile fixture, which saves
 * to and loads from a temporary directory, sometimes with hand-built bytes. Counter plays the same
 * part for the periodic task, sharing atomics between the ticking thread and the test. Its tests
 * follow the order Start, Resume, Pause or Stop, because a started task stays paused until
 * resumed. Time bounds are loose so that a busy machine does not break them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "foundation/FileEx.h"
#include "foundation/KError.h"
#include "foundation/KLib.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A list item whose whole state is one letter, so the order of a list can be compared as a string.
// When deaths is given, the destructor counts into it, which shows who deleted an item and how
// often; the int must outlive the item.
struct Named : KListItem {
    explicit Named(char n = '?', int* deaths = nullptr) : name(n), deaths(deaths) {}
    ~Named() override {
        if (deaths) ++*deaths;
    }
    // Exactly one byte per item. The file sizes and the truncated inputs in the file tests depend
    // on this.
    void Save(CFileEx& f) override { f.WriteUInt8(static_cast<uint8_t>(name)); }
    void Load(CFileEx& f) override {
        uint8_t b = 0;
        f.ReadUInt8(&b);
        name = static_cast<char>(b);
    }
    char name;
    int* deaths;
};

// Returns the letters from head to tail. Each item must be a Named, because the cast is unchecked.
// Comparing this string therefore also verifies owner pointers, backward links and count after
// whatever the test did before.
std::string Names(const KList& list) {
    std::string s;
    for (KListItem* p = list.Head(); p; p = p->Next()) {
        s += static_cast<Named*>(p)->name;
        EXPECT_EQ(p->Owner(), &list);
    }
    // The chain backwards matches, and the count agrees.
    std::string back;
    for (KListItem* p = list.Tail(); p; p = p->Prev()) back.insert(back.begin(), static_cast<Named*>(p)->name);
    EXPECT_EQ(back, s);
    EXPECT_EQ(list.GetCount(), static_cast<int>(s.size()));
    return s;
}

// Appends one heap item per letter. The list owns them from then on, so callers do not delete
// them.
void Fill(KList& list, const char* names) {
    for (; *names; ++names) list.Add(new Named(*names));
}

// An index from 0 to the count is the place the new item takes. Anything outside appends: with
// three items, both -5 and 99 give position 3. The result is the position really used, not the
// index asked for.
TEST(KList, InsertPositions) {
    struct Case {
        int index;
        int result;
        const char* order;
    } cases[] = {{0, 0, "xabc"}, {3, 3, "abcx"}, {-5, 3, "abcx"}, {1, 1, "axbc"}, {2, 2, "abxc"}, {99, 3, "abcx"}};
    for (const auto& c : cases) {
        KList list;
        Fill(list, "abc");
        auto* x = new Named('x');
        EXPECT_EQ(list.Insert(x, c.index), c.result);
        EXPECT_EQ(Names(list), c.order);
        EXPECT_EQ(list.GetAt(c.result), x);
        EXPECT_EQ(x->IndexInOwner(), c.result);
    }
    KList empty;
    // Index 7 in an empty list ends up as 0, the append position.
    EXPECT_EQ(empty.Insert(new Named('a'), 7), 0);
    EXPECT_EQ(empty.Insert(nullptr, 0), -1);
    EXPECT_EQ(empty.GetAt(1), nullptr);
    EXPECT_EQ(empty.GetAt(-1), nullptr);
}

// Each call names an item or anchor that belongs to the wrong list. The calls must report failure,
// or do nothing when they return no result, and leave both lists intact.
TEST(KList, ItemsOfAnotherListAreRefused) {
    KList a, b;
    Fill(a, "ab");
    Fill(b, "c");
    KListItem* item = a.Head();
    EXPECT_EQ(b.Insert(item, 0), -1);
    EXPECT_EQ(b.Remove(item), nullptr);
    EXPECT_FALSE(b.Delete(item));
    b.InsertBefore(item, nullptr);
    b.InsertAfter(item, b.Head());
    // Lives on the stack, so no list may take it over: a list deletes its items. That is why its
    // owner is checked right after the call.
    Named z('z');
    a.InsertBefore(&z, b.Head());  // the anchor belongs to b: nothing happens...
    EXPECT_EQ(z.Owner(), nullptr);
    EXPECT_EQ(Names(a), "ab");
    EXPECT_EQ(Names(b), "c");
    EXPECT_EQ(b.IndexOf(item), -1);
    EXPECT_EQ(b.IndexOf(nullptr), -1);
    EXPECT_EQ(Named().IndexInOwner(), -1);
}

TEST(KList, InsertBeforeAfterRemoveAndDelete) {
    KList list;
    Fill(list, "bd");
    list.InsertBefore(new Named('a'), list.Head());
    list.InsertBefore(new Named('c'), list.GetAt(2));
    list.InsertAfter(new Named('e'), list.Tail());
    list.InsertAfter(new Named('f'), nullptr);  // null: at the end
    EXPECT_EQ(Names(list), "abcdef");

    int deaths = 0;
    auto* doomed = new Named('x', &deaths);
    list.Insert(doomed, 3);
    // Deleting an item directly is allowed while it is in a list. If it stayed linked, the next
    // walk in Names would follow a dangling pointer.
    delete doomed;  // unlinks itself first
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Names(list), "abcdef");

    // Remove hands ownership back to the caller, hence the delete of c below. Delete, by contrast,
    // unlinks and destroys in one step.
    KListItem* c = list.Remove(list.GetAt(2));
    EXPECT_EQ(c->Owner(), nullptr);
    EXPECT_EQ(c->Next(), nullptr);
    EXPECT_EQ(Names(list), "abdef");
    EXPECT_TRUE(list.Delete(list.Head()));
    EXPECT_EQ(Names(list), "bdef");
    delete c;

    // Starts at a value that is neither an index nor the "not found" result -1, so an untouched
    // output shows up. In "bdef" the letter e is at index 2.
    int found = -2;
    KListItem* e = list.FindIf([](KListItem* p, void* want) { return static_cast<Named*>(p)->name == *static_cast<char*>(want); },
                               const_cast<char*>("e"), &found);
    EXPECT_EQ(found, 2);
    EXPECT_EQ(e, list.GetAt(2));
    EXPECT_EQ(list.FindIf([](KListItem*, void*) { return false; }, nullptr, &found), nullptr);
    EXPECT_EQ(found, -1);
    std::string seen;
    list.ForEach([](KListItem* p, void* out) { *static_cast<std::string*>(out) += static_cast<Named*>(p)->name; }, &seen);
    EXPECT_EQ(seen, "bdef");
}

TEST(KList, TakeAllAndOwnership) {
    KList a, b;
    Fill(a, "123");
    KList none;
    // Taking from an empty list must leave the receiver's own items and its tail as they were.
    a.TakeAll(none);
    EXPECT_EQ(Names(a), "123");
    Fill(b, "45");
    a.TakeAll(b);
    EXPECT_EQ(Names(a), "12345");  // every item re-owned (checked by Names)
    EXPECT_EQ(b.GetCount(), 0);
    EXPECT_EQ(b.Head(), nullptr);
    EXPECT_EQ(b.Tail(), nullptr);
    KList c;
    c.TakeAll(a);
    EXPECT_EQ(Names(c), "12345");
    // Source and target are the same list here; the items must neither be lost nor linked into a
    // ring.
    c.TakeAll(c);
    EXPECT_EQ(Names(c), "12345");

    int deaths = 0;
    {
        KList owner;
        owner.Add(new Named('a', &deaths));
        owner.Add(new Named('b', &deaths));
    }
    EXPECT_EQ(deaths, 2);  // the list deletes its items
}

// Factories for loading: the list asks for an empty item and the item's own Load then reads its
// letter, replacing the default '?'.
KListItem* MakeNamed(void*) { return new Named; }
KListItem* MakeNothing(void*) { return nullptr; }
// Chooses by the class name stored in the file. Named items are stored under "KListItem", as the
// round trip below shows; other names yield null.
KListItem* MakeTagged(const CString& name, void*) { return name == u"KListItem" ? new Named : nullptr; }

class KListFile : public ::testing::Test {
protected:
    // Closes the file before returning, so that the caller can read back the complete contents
    // through the path.
    std::filesystem::path Save(const KList& list, bool tagged) {
        CFileEx f;
        auto path = m_dir / "list.bin";
        EXPECT_TRUE(OpenAt(f, path, CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeReplace));
        tagged ? list.SaveTagged(f) : list.Save(f);
        f.Close();
        return path;
    }
    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper; the
    // calling test goes on.
    void Open(CFileEx& f, const std::string& bytes) {
        WriteBytes(m_dir / "in.bin", bytes);
        ASSERT_TRUE(OpenAt(f, m_dir / "in.bin", CFileEx::modeRead));
    }
    TempHome m_dir;
};

TEST_F(KListFile, SaveAndLoadBothForms) {
    KList out;
    Fill(out, "xyz");
    for (bool tagged : {false, true}) {
        auto path = Save(out, tagged);
        std::string bytes = ReadBytes(path);
        // Four bytes of version tag, then the count 3 as a 32-bit little-endian number. The
        // explicit length 8 is needed because the literal contains zero bytes.
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x06\x00\x01\x00\x03\x00\x00\x00", 8));
        // Plain form: 8 bytes of head plus 3 letters is 11. Tagged form: each item adds an 8-byte
        // name head, 9 UTF-16 units of "KListItem" and its letter, 27 bytes, so 8 + 3 * 27 = 89.
        EXPECT_EQ(bytes.size(), tagged ? 8u + 3 * (8 + 2 * 9 + 1) : 11u);
        KList in;
        // Old contents make sure that loading replaces the items instead of appending to them.
        Fill(in, "old");
        CFileEx f;
        ASSERT_TRUE(OpenAt(f, path, CFileEx::modeRead));
        if (tagged)
            in.LoadTagged(f, &MakeTagged, nullptr);
        else
            in.Load(f, &MakeNamed, nullptr);
        EXPECT_EQ(Names(in), "xyz");
    }
}

// Head of a list file with a chosen count. Only the lowest count byte is filled, so counts must
// stay within 0 to 255.
std::string TaggedHead(int count) {
    return std::string("\x06\x00\x01\x00", 4) + static_cast<char>(count) + std::string(3, '\0');
}

// The name head that precedes a tagged item: four fixed bytes, the length in UTF-16 units rather
// than bytes, then the text. As above, the length must fit in one byte.
std::string NameRecord(const CString& name) {
    std::string s("\x04\x00\x01\x10", 4);
    s += static_cast<char>(name.size());
    s += std::string(3, '\0');
    s += ToUtf16Bytes(name, false);
    return s;
}

TEST_F(KListFile, DamagedListsThrow) {
    // A wrong version tag empties the list first.
    KList list;
    Fill(list, "abc");
    CFileEx f;
    Open(f, std::string("\x07\x00\x01\x00\x00\x00\x00\x00", 8));
    try {
        list.Load(f, &MakeNamed, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const KXPersistent& e) {
        EXPECT_EQ(e.GetCode(), KErrorBadVersion);
    }
    EXPECT_EQ(list.GetCount(), 0);

    // Damaged inputs with the expected error code and what remains in the list. The tagged rows
    // leave factory null because the loop passes MakeTagged for them. Fifteen bytes cannot hold
    // two tagged items, whose name heads alone take 16, so that row expects a short read although
    // its bytes are no valid name head either.
    const struct {
        std::string bytes;
        bool tagged;
        KListItem* (*factory)(void*);
        int code;
        int items;  // left in the list
    } cases[] = {
        {std::string("\x06\x00\x01\x00\xFF\xFF\xFF\x7F", 8) + "ab", false, &MakeNamed, KErrorShortRead, 0},  // a count the file cannot hold
        {std::string("\x06\x00\x01\x00\xFF\xFF\xFF\xFF", 8), false, &MakeNamed, KErrorShortRead, 0},
        {std::string("\x06\x00\x01\x00\x03\x00\x00\x00", 8) + "ab", false, &MakeNamed, KErrorShortRead, 0},
        {TaggedHead(2) + NameRecord(u"KListItem") + "n" + std::string("\x04\x00\x01\x10\x09\x00\x00\x00K\x00", 10), true,
         nullptr, KErrorShortRead, 1},  // items appended stay
        {std::string("\x06\x00\x01\x00\x01\x00\x00\x00", 8) + "a", false, &MakeNothing, KErrorBadVersion, 0},
        {std::string("\x06\x00\x01\x00\x02\x00\x00\x00", 8) + std::string(15, 'q'), true, nullptr, KErrorShortRead, 0},
        {std::string("\x06\x00\x01", 3), false, &MakeNamed, KErrorShortRead, 0},
    };
    for (const auto& c : cases) {
        KList l;
        CFileEx g;
        Open(g, c.bytes);
        // Stays 0 if nothing is thrown, which matches no expected code, so a load that wrongly
        // succeeds fails the check.
        int code = 0;
        try {
            if (c.tagged)
                l.LoadTagged(g, &MakeTagged, nullptr);
            else
                l.Load(g, c.factory, nullptr);
        } catch (const KX& e) {
            code = e.GetCode();
        }
        EXPECT_EQ(code, c.code) << c.bytes.size();
        EXPECT_EQ(l.GetCount(), c.items);
    }
}

TEST(KLibMisc, SetFlagsAndTickCount) {
    unsigned flags = 0x10;
    // Setting gives 0x10 | 0x3 = 0x13. Clearing 0x11 then removes both of its bits and leaves 0x2.
    SetFlags(flags, 0x3, true);
    EXPECT_EQ(flags, 0x13u);
    SetFlags(flags, 0x11, false);
    EXPECT_EQ(flags, 0x2u);
    uint32_t a = GetTickCount();
    std::this_thread::sleep_for(20ms);
    uint32_t b = GetTickCount();
    // The unsigned difference stays right even if the counter wraps between the two readings. The
    // lower bound is below the 20 ms slept to allow for a coarse tick.
    EXPECT_GE(b - a, 15u);
    EXPECT_LT(b - a, 2000u);
}

// ---------------------------------------------------------------- KMutex

TEST(KMutex, RecursiveTimedAndOwned) {
    KMutex m;
    ASSERT_TRUE(m.Lock(-1));
    ASSERT_TRUE(m.Lock(0));  // the owner may lock again
    // They start as true so that the expected refusals must really be written by the other thread.
    // A second thread is needed because the owner's own attempts would succeed.
    bool other = true, otherTimed = true, otherUnlock = true;
    Clock::duration waited{};
    std::thread t([&] {
        other = m.Lock(0);
        auto t0 = Clock::now();
        otherTimed = m.Lock(50);
        waited = Clock::now() - t0;
        otherUnlock = m.Unlock();  // not the owner
    });
    t.join();
    EXPECT_FALSE(other);
    EXPECT_FALSE(otherTimed);
    EXPECT_GE(waited, 45ms);
    EXPECT_FALSE(otherUnlock);
    // Two locks were taken, so two unlocks are needed before another thread can get the mutex.
    EXPECT_TRUE(m.Unlock());
    EXPECT_TRUE(m.Unlock());

    // A waiting lock without limit gets it once the owner lets go.
    ASSERT_TRUE(m.Lock());
    // Atomic because it is read while the waiter is still running; the results above are read only
    // after join.
    std::atomic<bool> got{false};
    std::thread waiter([&] {
        got = m.Lock(-1);
        m.Unlock();
    });
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(got.load());
    m.Unlock();
    waiter.join();
    EXPECT_TRUE(got.load());
}

TEST(KMutex, AnOwnerThatEndedCountsAsTaken) {
    KMutex m;
    std::thread([&] { EXPECT_TRUE(m.Lock()); }).join();  // ends holding it
    EXPECT_TRUE(m.Lock(100));
    EXPECT_TRUE(m.Unlock());
    // Shows that the lock taken over from the ended thread was fully released by a single unlock.
    EXPECT_TRUE(m.Lock(0));
    EXPECT_TRUE(m.Unlock());
}

TEST(KMutex, ScopeLock) {
    KMutex m;
    {
        KMutexLock hold(m);
        EXPECT_TRUE(hold.Locked());
        bool other = true;
        // The temporary guard lives until the end of the statement, so had it got the lock, it
        // would release it before the thread ends.
        std::thread([&] { other = KMutexLock(m, 0).Locked(); }).join();
        EXPECT_FALSE(other);
    }
    bool after = false;
    std::thread([&] {
        KMutexLock l(m, 0);
        after = l.Locked();
    }).join();
    EXPECT_TRUE(after);
}

// ---------------------------------------------------------------- KPeriodicTask

class Counter : public KPeriodicTask {
public:
    explicit Counter(std::chrono::milliseconds work = 0ms) : m_work(work) {}
    // Stop has to run here, not in a base destructor: by then the members and this Tick override
    // would be gone while the thread might still call it.
    ~Counter() override { Stop(); }
    void Tick(uint32_t tickCount) override {
        // Zero means "no tick yet", so a real tick count of 0 is stored as 1. It is set before the
        // sleep and m_ticks after it, which lets a test catch a tick in progress.
        if (m_first.load() == 0) m_first = tickCount ? tickCount : 1;
        std::this_thread::sleep_for(m_work);
        ++m_ticks;
    }
    std::atomic<int> m_ticks{0};
    std::atomic<uint32_t> m_first{0};
    std::chrono::milliseconds m_work;
};

TEST(KPeriodicTask, TicksOnlyWhileRunningAndNotAtOnce) {
    Counter c;
    EXPECT_EQ(c.GetState(), TaskStopped);
    const uint32_t start = GetTickCount();
    ASSERT_TRUE(c.Start(40, 0, 32768));
    EXPECT_EQ(c.GetState(), TaskPaused);
    EXPECT_EQ(c.GetPeriod(), 40);
    EXPECT_TRUE(c.Start(1000, 0, 32768));  // already started: kept as it is
    EXPECT_EQ(c.GetPeriod(), 40);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(c.m_ticks.load(), 0);  // paused: no ticks
    EXPECT_TRUE(c.Resume());
    EXPECT_EQ(c.GetState(), TaskRunning);
    EXPECT_EQ(c.m_ticks.load(), 0);  // no tick at once on Resume
    // About ten periods of 40 ms fit in here; the accepted range of 5 to 12 allows for late
    // wake-ups.
    std::this_thread::sleep_for(430ms);
    int ticks = c.m_ticks.load();
    EXPECT_GE(ticks, 5);
    EXPECT_LE(ticks, 12);
    // The task was paused for 100 ms after start, so the first tick cannot carry an earlier time.
    EXPECT_GE(c.m_first.load() - start, 100u);
    EXPECT_TRUE(c.Pause());
    EXPECT_TRUE(c.Pause());  // already paused: still paused
    // Lets a tick that was under way when Pause was called finish before the count is taken.
    std::this_thread::sleep_for(60ms);
    int paused = c.m_ticks.load();
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(c.m_ticks.load(), paused);
    EXPECT_TRUE(c.Stop());
    EXPECT_EQ(c.GetState(), TaskStopped);
    EXPECT_EQ(c.GetPeriod(), -1);
    EXPECT_FALSE(c.Resume());
    EXPECT_TRUE(c.Stop());
}

TEST(KPeriodicTask, LongTicksAreNotMadeUp) {
    Counter c(60ms);
    ASSERT_TRUE(c.Start(20, 0, 32768));
    c.Resume();
    // Room for about five rounds of 80 ms. If overdue ticks ran back to back, 60 ms apart, there
    // would be about seven, above the limit.
    std::this_thread::sleep_for(420ms);
    c.Stop();
    // Each round is one period of waiting plus the tick: about 80 ms.
    EXPECT_LE(c.m_ticks.load(), 6);
    EXPECT_GE(c.m_ticks.load(), 3);
}

TEST(KPeriodicTask, StopWakesAtOnceAndWaitsForTheTick) {
    Counter idle;
    // With a period of ten seconds, a Stop that waited for the period to end would miss the
    // one-second limit.
    ASSERT_TRUE(idle.Start(10000, 0, 32768));
    idle.Resume();
    auto t0 = Clock::now();
    idle.Stop();
    EXPECT_LT(Clock::now() - t0, 1s);
    EXPECT_EQ(idle.m_ticks.load(), 0);

    Counter busy(150ms);
    ASSERT_TRUE(busy.Start(1, 0, 32768));
    busy.Resume();
    while (busy.m_first.load() == 0) std::this_thread::sleep_for(1ms);
    busy.Stop();  // returns only after the running tick ended
    EXPECT_GE(busy.m_ticks.load(), 1);
    int after = busy.m_ticks.load();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(busy.m_ticks.load(), after);

    // Started again after a stop, and destroyed while running.
    ASSERT_TRUE(busy.Start(5, 0, 32768));
    busy.Resume();
    std::this_thread::sleep_for(200ms);
    // The counter is not reset by a new start, so any growth past the old value comes from the
    // second run.
    EXPECT_GT(busy.m_ticks.load(), after);
    {
        Counter scoped(5ms);
        scoped.Start(1, 2, 32768);
        scoped.Resume();
        std::this_thread::sleep_for(30ms);
    }  // its own destructor stops it before it is gone
}

TEST(KPeriodicTask, WithoutAPeriodItWaitsUntilStopped) {
    Counter c;
    // A period of -1 means no ticks even after Resume, yet the waiting thread must still react to
    // Stop at once.
    ASSERT_TRUE(c.Start(-1, 0, 32768));
    c.Resume();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(c.m_ticks.load(), 0);
    auto t0 = Clock::now();
    c.Stop();
    EXPECT_LT(Clock::now() - t0, 1s);
}

// Values from -2 to 2 pass unchanged; anything beyond goes to the extreme on its side, so -3 and
// -7 both give -15, and 3 and 9 both give 15.
TEST(KPeriodicTask, PriorityMapping) {
    const struct {
        int in, out;
    } cases[] = {{-7, -15}, {-3, -15}, {-2, -2}, {-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, 15}, {9, 15}};
    for (const auto& c : cases) EXPECT_EQ(KPeriodicTask::MapPriority(c.in), c.out) << c.in;
}

}  // namespace
