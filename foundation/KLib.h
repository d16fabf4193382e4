// The K library: objects that load and save themselves, an intrusive list
// that owns its items, a recursive mutex with a timed lock, and a worker
// thread that ticks at a fixed period.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <pthread.h>

#include "foundation/StringEx.h"

class CFileEx;
class KList;

// Milliseconds since an arbitrary start, wrapping at 32 bits (the program
// clock's monotonic reading, foundation/Clock.h).
uint32_t GetTickCount();

void SetFlags(unsigned& flags, unsigned bits, bool on);

class KPersistent {
public:
    virtual ~KPersistent() = default;
    virtual void Load(CFileEx&) {}
    virtual void Save(CFileEx&) {}
};

class KListItem : public KPersistent {
public:
    KListItem() = default;
    KListItem(const KListItem&) : KPersistent() {}  // a copy is in no list
    KListItem& operator=(const KListItem&) { return *this; }
    ~KListItem() override;

    virtual const CString& ClassName() const;
    virtual int IndexInOwner() const;

    KList* Owner() const { return m_pOwner; }
    KListItem* Next() const { return m_pNext; }
    KListItem* Prev() const { return m_pPrev; }

private:
    friend class KList;
    KList* m_pOwner = nullptr;
    KListItem* m_pNext = nullptr;
    KListItem* m_pPrev = nullptr;
};

constexpr int32_t KListVersionTag = 0x10006;

class KList {
public:
    KList() = default;
    KList(const KList&) = delete;
    KList& operator=(const KList&) = delete;
    virtual ~KList();

    virtual void TakeAll(KList& other);
    virtual int Add(KListItem* item) { return Insert(item, -1); }
    virtual int IndexOf(const KListItem* item) const;
    virtual KListItem* GetAt(int index) const;
    virtual KListItem* Remove(KListItem* item);
    virtual void Reset();

    int Insert(KListItem* item, int index);
    void InsertBefore(KListItem* item, KListItem* before);
    void InsertAfter(KListItem* item, KListItem* after);
    bool Delete(KListItem* item);
    void DeleteAll();
    void ForEach(void (*fn)(KListItem* item, void* user), void* user) const;
    KListItem* FindIf(bool (*pred)(KListItem* item, void* user), void* user, int* indexOut = nullptr) const;

    void Save(CFileEx& file) const;
    void SaveTagged(CFileEx& file) const;
    void Load(CFileEx& file, KListItem* (*factory)(void* user), void* user);
    void LoadTagged(CFileEx& file, KListItem* (*factory)(const CString& className, void* user), void* user);

    int GetCount() const { return m_nCount; }
    KListItem* Head() const { return m_pHead; }
    KListItem* Tail() const { return m_pTail; }

private:
    void LinkAfter(KListItem* item, KListItem* after);  // after null: at the front
    void LoadItems(CFileEx& file, bool tagged, KListItem* (*factory)(void*), void* user,
                   KListItem* (*taggedFactory)(const CString&, void*));

    int m_nCount = 0;
    KListItem* m_pHead = nullptr;
    KListItem* m_pTail = nullptr;
};

// Recursive mutex with a timed lock; a negative time-out waits without limit.
// A mutex whose owner thread ended without unlocking counts as taken by the
// next Lock. Unlock by a thread that does not own it fails.
class KMutex {
public:
    KMutex();
    ~KMutex();
    KMutex(const KMutex&) = delete;
    KMutex& operator=(const KMutex&) = delete;
    bool Lock(int timeoutMs = -1);
    bool Unlock();

private:
    pthread_mutex_t m_mutex;
};

// Holds a KMutex for a scope.
class KMutexLock {
public:
    explicit KMutexLock(KMutex& m, int timeoutMs = -1) : m_mutex(m), m_locked(m.Lock(timeoutMs)) {}
    ~KMutexLock() {
        if (m_locked) m_mutex.Unlock();
    }
    bool Locked() const { return m_locked; }
    KMutexLock(const KMutexLock&) = delete;
    KMutexLock& operator=(const KMutexLock&) = delete;

private:
    KMutex& m_mutex;
    bool m_locked;
};

enum TaskState : int { TaskStopped = 0, TaskRunning = 1, TaskPaused = 2 };

// A worker thread that first waits one period (or until stopped) and then,
// while running, calls Tick with the tick count, again and again. A derived
// class calls Stop() in its own destructor so no tick runs on a
// half-destroyed object.
class KPeriodicTask {
public:
    KPeriodicTask() = default;
    KPeriodicTask(const KPeriodicTask&) = delete;
    KPeriodicTask& operator=(const KPeriodicTask&) = delete;
    virtual ~KPeriodicTask();

    bool Start(int periodMs, int priority, unsigned stackSize);
    bool Resume();
    bool Pause();
    bool Stop();
    virtual void Tick(uint32_t tickCount) = 0;

    TaskState GetState() const { return m_state.load(); }
    int GetPeriod() const { return m_period.load(); }
    // The thread priority a priority argument maps to (-15 idle ... 15 time critical).
    static int MapPriority(int priority);

private:
    static void* ThreadProc(void* self);
    void Run();

    std::atomic<int> m_period{-1};
    int m_priority = 0;
    std::atomic<TaskState> m_state{TaskStopped};
    bool m_hasThread = false;
    pthread_t m_thread{};
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_wakeSignalled = false;
};
