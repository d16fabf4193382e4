#include "foundation/Seam.h"

#include <algorithm>
#include <mutex>

namespace {

struct Calls {
    std::mutex lock;
    std::vector<std::string> names;
};

Calls& TheCalls() {
    // Built on first use, so static initializers elsewhere can already note calls.
    static Calls calls;
    return calls;
}

}  // namespace

namespace KSeams {

void NoteStandInCall(const std::string& name) {
    Calls& c = TheCalls();
    std::lock_guard<std::mutex> guard(c.lock);
    // A program left running on stand-ins must not grow without end.
    constexpr size_t MaxNoted = 4096;
    // Counts therefore cover at most the latest 4096 calls.
    if (c.names.size() >= MaxNoted) c.names.erase(c.names.begin());
    c.names.push_back(name);
}

std::vector<std::string> StandInCalls() {
    Calls& c = TheCalls();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.names;
}

void ClearStandInCalls() {
    Calls& c = TheCalls();
    std::lock_guard<std::mutex> guard(c.lock);
    c.names.clear();
}

int CountStandInCalls(const std::string& name) {
    Calls& c = TheCalls();
    std::lock_guard<std::mutex> guard(c.lock);
    return int(std::count(c.names.begin(), c.names.end(), name));
}

}  // namespace KSeams
