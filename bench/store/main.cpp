// Lookups by path in the store built from the defaults, against lookups of
// the same full paths in a hash map; and the time to build, save and load
// the store.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/FileEx.h"
#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "resources/Defaults.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The line is passed as text, not as a format, so a percent sign in it prints as it is.
void Print(const std::string& line) { std::fputs((line + "\n").c_str(), stdout); }

struct Query {
    CString path;
    bool text;  // looked up with GetText, else GetInt
};

}  // namespace

int main() {
    constexpr int Lookups = 1000000;
    constexpr int Builds = 20;

    // Building the store from the defaults.
    double buildMs = 1e9;
    // Keeps the fastest of the builds; the store is deleted after the clock is read, so its
    // destruction is not counted.
    for (int i = 0; i < Builds; ++i) {
        const auto start = Clock::now();
        KRegistry* store = CreateDefaultRegistry();
        buildMs = std::min(buildMs, MsSince(start));
        delete store;
    }
    KRegistry* store = CreateDefaultRegistry();

    // Existing keys of depth 2 to 4: the Int settings and every text.
    std::vector<Query> keys;
    // A std::function, because the lambda has to call itself by name. Nodes directly under the
    // store have depth 1 and are passed over as keys; a setting inside three nested groups has
    // depth 4 and is taken.
    std::function<void(KRGroup*, int)> walk = [&](KRGroup* g, int depth) {
        for (KRNode* n : g->Children()) {
            if (n->IsGroup()) {
                walk(static_cast<KRGroup*>(n), depth + 1);
            } else if (depth >= 2 && depth <= 4 && (n->Kind() == KRKind::Int || n->Kind() == KRKind::String)) {
                keys.push_back({n->GetPath(), n->Kind() == KRKind::String});
            }
        }
    };
    walk(store, 1);

    // Four spellings of each key in mixed letter case, the first as
    // written; the map holds each spelling once.
    std::mt19937 random(2024);
    std::vector<Query> spellings;
    for (const Query& key : keys)
        for (int v = 0; v < 4; ++v) {
            Query q = key;
            // Each character has a one in three chance of a change: a to z loses 32, so 'a' (97)
            // becomes 'A' (65), and anything else goes through AsciiLower. The fixed random seed
            // repeats the same spellings in every run.
            if (v > 0)
                for (char16_t& c : q.path)
                    if (random() % 3 == 0) c = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : AsciiLower(c);
            spellings.push_back(std::move(q));
        }
    std::unordered_map<std::u16string, const void*> map;
    // The map and the queries keep pointers into spellings, so that vector must not grow or move
    // from here on.
    for (const Query& q : spellings) map.emplace(q.path, &q);
    std::vector<const Query*> queries;
    queries.reserve(Lookups);
    // The queries are drawn before any timing, so both loops do the same lookups in the same order
    // and neither pays for the random numbers. At least one key is needed for the remainder.
    for (int i = 0; i < Lookups; ++i) queries.push_back(&spellings[random() % spellings.size()]);

    // Adds up text lengths and one for each Int found, so it is not a count of hits. Printing it
    // keeps the compiler from dropping the lookups.
    long found = 0;
    auto start = Clock::now();
    for (const Query* q : queries) {
        if (q->text)
            found += static_cast<long>(store->GetText(q->path).size());
        else
            found += store->GetInt(q->path) != nullptr;
    }
    // Milliseconds times 1e6 are nanoseconds: 250 ms for the million lookups is 250 ns each.
    const double storeNs = MsSince(start) * 1e6 / Lookups;

    long mapped = 0;
    start = Clock::now();
    for (const Query* q : queries) {
        auto it = map.find(q->path);
        // The low bit of the stored pointer is added so that the loop has to read the value found,
        // not just test for a hit.
        mapped += it != map.end() ? static_cast<long>(reinterpret_cast<uintptr_t>(it->second) & 1) + 1 : 0;
    }
    const double mapNs = MsSince(start) * 1e6 / Lookups;

    // Save and load through a file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ToUtf8(Format(u"tarsion-bench-store-%ld.cfg", static_cast<long>(::getpid())));
    double saveMs = 1e9, loadMs = 1e9;
    for (int i = 0; i < Builds; ++i) {
        CFileEx out;
        out.SetPath(file);
        // Opening and closing the file count as part of the save, and likewise of the load below.
        start = Clock::now();
        out.Open(CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeReplace);
        out.SetWriteEncoding(EncodingUtf16);
        out.WriteByteOrderMark();
        store->Save(out);
        out.Close();
        saveMs = std::min(saveMs, MsSince(start));

        // Each load goes into a new store of defaults, built before the clock starts, so no load
        // meets the values of an earlier one.
        KRegistry* again = CreateDefaultRegistry();
        CFileEx in;
        in.SetPath(file);
        start = Clock::now();
        in.Open(CFileEx::modeRead);
        again->Load(in);
        in.Close();
        loadMs = std::min(loadMs, MsSince(start));
        delete again;
    }
    // With an error code these calls do not throw; a size that cannot be read comes back as the
    // largest value and prints as -1. It has to be read before the file is removed.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    std::filesystem::remove(file, ec);

    Print(FormatUtf8("keys of depth 2-4: %ld, lookups: %ld (found %ld, %ld)",
                     {static_cast<long>(keys.size()), static_cast<long>(Lookups), found, mapped}));
    Print(FormatUtf8("store lookup:  %.1lf ns", {storeNs}));
    Print(FormatUtf8("hash map:      %.1lf ns", {mapNs}));
    Print(FormatUtf8("ratio:         %.2lf (goal: at most 3)", {storeNs / mapNs}));
    Print(FormatUtf8("build from defaults: %.2lf ms (goal: under 20)", {buildMs}));
    Print(FormatUtf8("save: %.2lf ms, load: %.2lf ms (goal: each under 20), file %ld bytes",
                     {saveMs, loadMs, static_cast<long>(size)}));
    delete store;
    // Called once the last store has been deleted.
    KRegistry::UnregisterTypes();
    return 0;
}
