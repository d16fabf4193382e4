/*
 * Implements an intrusive doubly linked list that owns its items, its tagged and untagged stream
 * formats, a process-local lock, and a worker thread with a timed loop. Insertions link through
 * LinkAfter and removals unlink through Remove, which keep the count, both ends and each item's
 * owner pointer in step; TakeAll splices a whole chain instead. Loading rebuilds a list by asking
 * a caller's factory for each item and then letting the item read itself. The worker starts
 * paused, ticks only after Resume, and ends through Stop, which normally joins it.
 */
#include "foundation/KLib.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>

#include "foundation/Clock.h"
#include "foundation/FileEx.h"
#include "foundation/KError.h"

// Subtract two readings as uint32_t so that a wrap between them does no harm: 5 - 4294967290 gives
// 11.
uint32_t GetTickCount() { return static_cast<uint32_t>(KClock::Milliseconds()); }

void SetFlags(unsigned& flags, unsigned bits, bool on) {
    if (on)
        flags |= bits;
    else
        flags &= ~bits;
}

// ---------------------------------------------------------------- KListItem

KListItem::~KListItem() {
    // Deleting a listed item directly unlinks it first, so the list keeps no dangling pointer.
    if (m_pOwner) m_pOwner->Remove(this);
}

// SaveTagged writes this name and LoadTagged hands it to the factory, so a class that must be told
// apart on loading overrides it.
const CString& KListItem::ClassName() const {
    static const CString name = u"KListItem";
    return name;
}

int KListItem::IndexInOwner() const { return m_pOwner ? m_pOwner->IndexOf(this) : -1; }

// ---------------------------------------------------------------- KList

KList::~KList() { DeleteAll(); }

// The caller must have checked that the item has no owner. The item's own links are set first,
// because its successor is read from the neighbour or head that the later steps overwrite.
void KList::LinkAfter(KListItem* item, KListItem* after) {
    item->m_pOwner = this;
    item->m_pPrev = after;
    item->m_pNext = after ? after->m_pNext : m_pHead;
    if (item->m_pNext)
        item->m_pNext->m_pPrev = item;
    else
        m_pTail = item;
    if (after)
        after->m_pNext = item;
    else
        m_pHead = item;
    ++m_nCount;
}

// Returns the index the item ended up at, or -1 for null or an item already in a list. An index
// that is negative or past the end appends: with 3 items, both -1 and 7 give index 3.
int KList::Insert(KListItem* item, int index) {
    if (!item || item->m_pOwner) return -1;
    if (m_nCount == 0) {
        LinkAfter(item, nullptr);
        return 0;
    }
    if (index == 0) {
        LinkAfter(item, nullptr);
        return 0;
    }
    if (index < 0 || index >= m_nCount) {
        int at = m_nCount;
        LinkAfter(item, m_pTail);
        return at;
    }
    LinkAfter(item, GetAt(index)->m_pPrev);
    return index;
}

// A null position means the front here, but the end in InsertAfter. A position from another list
// leaves everything unchanged.
void KList::InsertBefore(KListItem* item, KListItem* before) {
    if (!item || item->m_pOwner) return;
    if (before && before->m_pOwner != this) return;
    if (!before || before == m_pHead) {
        Insert(item, 0);
        return;
    }
    LinkAfter(item, before->m_pPrev);
}

void KList::InsertAfter(KListItem* item, KListItem* after) {
    if (!item || item->m_pOwner) return;
    if (after && after->m_pOwner != this) return;
    if (!after || after == m_pTail) {
        Insert(item, -1);
        return;
    }
    LinkAfter(item, after);
}

// The owner test answers for foreign items without a walk; otherwise the cost grows with the
// position.
int KList::IndexOf(const KListItem* item) const {
    if (!item || item->m_pOwner != this) return -1;
    int i = 0;
    for (KListItem* p = m_pHead; p; p = p->m_pNext, ++i)
        if (p == item) return i;
    return -1;
}

KListItem* KList::GetAt(int index) const {
    if (index < 0 || index >= m_nCount) return nullptr;
    KListItem* p = m_pHead;
    while (index-- > 0) p = p->m_pNext;
    return p;
}

// Unlinks without deleting, so ownership passes to the caller. Clearing the owner lets the item be
// inserted again and stops its destructor from coming back here.
KListItem* KList::Remove(KListItem* item) {
    if (!item || item->m_pOwner != this) return nullptr;
    if (item->m_pPrev)
        item->m_pPrev->m_pNext = item->m_pNext;
    else
        m_pHead = item->m_pNext;
    if (item->m_pNext)
        item->m_pNext->m_pPrev = item->m_pPrev;
    else
        m_pTail = item->m_pPrev;
    item->m_pOwner = nullptr;
    item->m_pNext = item->m_pPrev = nullptr;
    --m_nCount;
    return item;
}

bool KList::Delete(KListItem* item) {
    if (!Remove(item)) return false;
    delete item;
    return true;
}

void KList::DeleteAll() {
    while (m_nCount > 0) delete Remove(m_pHead);
}

// Forgets the chain without deleting or touching the items; TakeAll relies on this once they
// belong to the new list.
void KList::Reset() {
    m_nCount = 0;
    m_pHead = m_pTail = nullptr;
}

// Appends the other list's items in their order and leaves it empty. Nodes are relinked, not
// copied, but each one is visited to change its owner. With 3 items here and 2 there, the first
// one taken gets index 3.
void KList::TakeAll(KList& other) {
    if (&other == this || other.m_nCount == 0) return;
    for (KListItem* p = other.m_pHead; p; p = p->m_pNext) p->m_pOwner = this;
    if (m_pTail) {
        m_pTail->m_pNext = other.m_pHead;
        other.m_pHead->m_pPrev = m_pTail;
    } else {
        m_pHead = other.m_pHead;
    }
    m_pTail = other.m_pTail;
    m_nCount += other.m_nCount;
    other.Reset();
}

void KList::ForEach(void (*fn)(KListItem*, void*), void* user) const {
    for (KListItem* p = m_pHead; p;) {
        // The successor is read before the call, so the callback may remove or delete the item it
        // is given, but not the one after it.
        KListItem* next = p->m_pNext;
        fn(p, user);
        p = next;
    }
}

KListItem* KList::FindIf(bool (*pred)(KListItem*, void*), void* user, int* indexOut) const {
    int i = 0;
    for (KListItem* p = m_pHead; p; p = p->m_pNext, ++i) {
        if (pred(p, user)) {
            if (indexOut) *indexOut = i;
            return p;
        }
    }
    if (indexOut) *indexOut = -1;
    return nullptr;
}

// Writes the version tag, the count, then each item's own data. No class is recorded, so the
// factory given to Load must know what to create.
void KList::Save(CFileEx& file) const {
    file.WriteInt32(KListVersionTag);
    file.WriteInt32(m_nCount);
    for (KListItem* p = m_pHead; p; p = p->m_pNext) p->Save(file);
}

void KList::SaveTagged(CFileEx& file) const {
    file.WriteInt32(KListVersionTag);
    file.WriteInt32(m_nCount);
    for (KListItem* p = m_pHead; p; p = p->m_pNext) {
        // The name goes before the data because LoadItems needs it to choose the object that will
        // read that data.
        CStringEx(p->ClassName()).Save(file);
        p->Save(file);
    }
}

void KList::LoadItems(CFileEx& file, bool tagged, KListItem* (*factory)(void*), void* user,
                      KListItem* (*taggedFactory)(const CString&, void*)) {
    // The old items go before anything is read, so a failed load leaves the list empty or partly
    // filled, not as it was.
    DeleteAll();
    int32_t tag = 0;
    file.ReadInt32(&tag);
    if (tag != KListVersionTag) throw KXPersistent(KErrorBadVersion);
    int32_t count = 0;
    file.ReadInt32(&count);
    // Every item takes at least one byte (a tagged one at least its 8-byte
    // name record): a count the rest cannot hold is damage.
    const uint64_t least = tagged ? 8 : 1;
    // The product is taken in 64 bits so that a large count cannot overflow: a tagged count of
    // 1,000,000 asks for 8,000,000 bytes.
    if (count < 0 || !file.HasBytesLeft(static_cast<uint64_t>(count) * least)) throw KX(KErrorShortRead);
    for (int32_t i = 0; i < count; ++i) {
        KListItem* item;
        if (tagged) {
            CStringEx name;
            name.Load(file);
            item = taggedFactory(name, user);
        } else {
            item = factory(user);
        }
        if (!item) throw KXPersistent(KErrorBadVersion);
        if (Insert(item, -1) < 0) throw KXPersistent(KErrorBadVersion);  // an owned item
        // The item is already in the list when it reads itself, so if that throws, the list still
        // owns it and will delete it.
        item->Load(file);
    }
}

void KList::Load(CFileEx& file, KListItem* (*factory)(void*), void* user) {
    LoadItems(file, false, factory, user, nullptr);
}

void KList::LoadTagged(CFileEx& file, KListItem* (*factory)(const CString&, void*), void* user) {
    LoadItems(file, true, nullptr, user, factory);
}

// ---------------------------------------------------------------- KMutex

KMutex::KMutex() {
    // Recursive: a thread may lock again while holding it, and must unlock as many times. Robust:
    // the death of the owning thread is reported to the next locker instead of blocking it
    // forever.
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

KMutex::~KMutex() { pthread_mutex_destroy(&m_mutex); }

bool KMutex::Lock(int timeoutMs) {
    int rc;
    if (timeoutMs < 0) {
        rc = pthread_mutex_lock(&m_mutex);
    } else if (timeoutMs == 0) {
        rc = pthread_mutex_trylock(&m_mutex);
    } else {
        timespec deadline;
        // The deadline is absolute and on the monotonic clock, so setting the wall clock does not
        // change the wait.
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += timeoutMs / 1000;
        deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
        // The nanoseconds must stay below one second or the timed lock rejects the deadline. For
        // 2500 ms at 10.7 s, the sum is 12 s plus 1,200,000,000 ns, carried to 13.2 s. Both parts
        // are under a second, so one carry is enough.
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        rc = pthread_mutex_clocklock(&m_mutex, CLOCK_MONOTONIC, &deadline);
    }
    // Without being marked consistent, the mutex would become unusable at its next unlock. The
    // caller gets a plain true and is not told that the previous owner died.
    if (rc == EOWNERDEAD) {
        // Its owner ended while holding it: the caller owns it now.
        pthread_mutex_consistent(&m_mutex);
        return true;
    }
    return rc == 0;
}

bool KMutex::Unlock() { return pthread_mutex_unlock(&m_mutex) == 0; }

// ---------------------------------------------------------------- KPeriodicTask

KPeriodicTask::~KPeriodicTask() {
    // Derived classes stop first; this is the last resort.
    Stop();
}

// Values from -2 to 2 pass unchanged; anything beyond jumps to an extreme, so 3 gives 15 and -3
// gives -15.
int KPeriodicTask::MapPriority(int priority) {
    if (priority < -2) return -15;
    if (priority >= 3) return 15;
    return priority;
}

void* KPeriodicTask::ThreadProc(void* self) {
    static_cast<KPeriodicTask*>(self)->Run();
    return nullptr;
}

void KPeriodicTask::Run() {
    // The thread priority maps onto the niceness of this thread; raising it
    // needs privileges, so a refusal leaves the default.
    int mapped = MapPriority(m_priority);
    if (mapped != 0) {
        // Niceness runs the other way, lower being more urgent: 2 becomes -4, -2 becomes 4, and
        // the extremes 15 and -15 become -15 and 19.
        int nice = mapped >= 15 ? -15 : mapped <= -15 ? 19 : -mapped * 2;
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice);
    }
    for (;;) {
        {
            // The wait starts again after each tick, so a tick's own duration adds to the
            // interval: a period of 100 ms with 30 ms ticks gives one about every 130 ms. The
            // predicate keeps spurious wake-ups from shortening it.
            std::unique_lock<std::mutex> lock(m_wakeMutex);
            const int period = m_period.load();
            if (period < 0)  // no period: wait until stopped
                m_wake.wait(lock, [this] { return m_wakeSignalled; });
            else
                m_wake.wait_for(lock, std::chrono::milliseconds(period), [this] { return m_wakeSignalled; });
        }
        TaskState s = m_state.load();
        if (s == TaskStopped) break;
        if (s == TaskRunning) Tick(GetTickCount());
        // Stop called from within Tick sends no wake signal and sets the period to -1, so without
        // this second test the thread would go back to waiting with no limit.
        if (m_state.load() == TaskStopped) break;
    }
}

// The thread begins paused and needs Resume before it ticks. If the task is not stopped, this
// returns true and ignores the new arguments.
bool KPeriodicTask::Start(int periodMs, int priority, unsigned stackSize) {
    if (m_state.load() != TaskStopped) return true;
    m_state = TaskPaused;
    m_period = periodMs;
    m_priority = priority;
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        // A signal left over from an earlier Stop would make every wait return at once and the
        // loop spin.
        m_wakeSignalled = false;
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // The requested stack is a minimum; the C library needs more than the
    // small stacks other systems allow.
    size_t stack = stackSize < 256 * 1024 ? 256 * 1024 : stackSize;
    pthread_attr_setstacksize(&attr, stack);
    int rc = pthread_create(&m_thread, &attr, &KPeriodicTask::ThreadProc, this);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        m_state = TaskStopped;
        m_period = -1;
        m_hasThread = false;
        return false;
    }
    m_hasThread = true;
    return true;
}

// Does not wake the thread: the first tick comes when the current wait runs out. A stopped task
// stays stopped and gives false.
bool KPeriodicTask::Resume() {
    TaskState expected = TaskPaused;
    m_state.compare_exchange_strong(expected, TaskRunning);
    return m_state.load() == TaskRunning;
}

// Does not wait for a tick already in progress, which may still be running on return.
bool KPeriodicTask::Pause() {
    TaskState expected = TaskRunning;
    m_state.compare_exchange_strong(expected, TaskPaused);
    return m_state.load() == TaskPaused;
}

bool KPeriodicTask::Stop() {
    if (m_state.load() == TaskStopped && !m_hasThread) return true;
    // The state changes before the signal, so the woken thread finds it stopped and leaves the
    // loop.
    m_state = TaskStopped;
    if (m_hasThread && pthread_equal(pthread_self(), m_thread)) {
        // Called from a tick: the thread leaves after it and cannot wait for itself.
        pthread_detach(m_thread);
        m_hasThread = false;
    }
    if (m_hasThread) {
        {
            // Setting the flag under the mutex keeps the thread from testing it, missing the
            // notification and sleeping on.
            std::lock_guard<std::mutex> lock(m_wakeMutex);
            m_wakeSignalled = true;
        }
        m_wake.notify_all();
        // Waits for a tick in progress to finish, so the caller must not hold a lock that Tick
        // needs.
        pthread_join(m_thread, nullptr);
        m_hasThread = false;
    }
    m_period = -1;
    return true;
}
