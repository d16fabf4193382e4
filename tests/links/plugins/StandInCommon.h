// What the three stand-in plug-ins share: recording a call and answering it
// as the script says.
#pragma once

#include <stdexcept>
#include <string>

#include "foundation/Format.h"
#include "foundation/KError.h"
#include "tests/links/plugins/StandIn.h"

namespace standin {

// Records the call, throws when the script says so, else returns the
// operation's scripted code.
inline int Enter(StandInScript& s, const std::string& name, const std::string& args = std::string()) {
    s.Record(args.empty() ? name : name + " " + args);
    int delay = 0, code = 0;
    bool kx = false, thrown = false;
    {
        // The script is read under its lock: a board runs on the worker.
        std::lock_guard<std::mutex> g(s.lock);
        auto d = s.delayMs.find(name);
        if (d != s.delayMs.end()) delay = d->second;
        kx = s.throwKX.count(name) != 0;
        thrown = s.throwing.count(name) != 0;
        auto it = s.codes.find(name);
        code = it == s.codes.end() ? 0 : it->second;
    }
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    if (kx) throw KX(s.kxCode);
    if (thrown) throw std::runtime_error(name + " failed");
    return code;
}

// The next queued answer of a polled operation; without one, the scripted
// code with ready and flag set.
inline StandInAnswer Next(StandInScript& s, const std::string& name, int code) {
    std::lock_guard<std::mutex> g(s.lock);
    auto it = s.answers.find(name);
    if (it != s.answers.end() && !it->second.empty()) {
        StandInAnswer a = it->second.front();
        it->second.pop_front();
        return a;
    }
    StandInAnswer a;
    a.code = code;
    return a;
}

inline std::string Text(const CString& s) { return ToUtf8(s); }

inline std::string Ints(std::initializer_list<long> values) {
    std::string out;
    for (long v : values) {
        if (!out.empty()) out += ',';
        out += FormatUtf8("%ld", {v});
    }
    return out;
}

inline int NameAt(const std::vector<CString>& names, int index, CString& name) {
    if (index < 0 || index >= static_cast<int>(names.size())) {
        name.clear();
        return 1;
    }
    name = names[static_cast<size_t>(index)];
    return 0;
}

}  // namespace standin
