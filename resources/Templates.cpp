/*
 * Keeps the registered window templates in one process-wide store and hands them out by id.
 * Register copies incoming tables into a separate map per kind and refuses an id that its kind
 * already holds, noting the refusal as a line of text. The Find functions return pointers into
 * those maps, and the id lists come from the map keys, hence their ascending order. One mutex
 * guards the whole store, and the public functions hold it only for the length of their own call.
 */
#include "resources/Templates.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace {

// Ids need to be unique only within a kind, because each kind has its own map. Inserting into a
// std::map does not move existing entries, so pointers already handed out survive later
// registrations.
struct Store {
    std::mutex lock;
    std::map<int, KDialogTemplate> dialogs;
    std::map<int, KMenuTemplate> menus;
    std::map<int, KToolbarTemplate> toolbars;
    std::map<int, KAccelTemplate> accelerators;
    std::map<int, const char*> icons;
    std::map<int, KTextTable> texts;
    std::vector<std::string> refusals;
};

// Built on first use, so that tables registering while the library loads
// find it whatever the order of their files.
Store& TheStore() {
    static Store store;
    return store;
}

// Takes no lock itself, so the caller must hold the store's mutex. An unknown id gives null, and
// the map is left unchanged.
template <typename M>
const typename M::mapped_type* FindIn(M& map, int id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

template <typename M>
std::vector<int> KeysOf(const M& map) {
    std::vector<int> ids;
    ids.reserve(map.size());
    for (const auto& entry : map) ids.push_back(entry.first);
    return ids;
}

}  // namespace

namespace KTemplates {

bool Register(const KTemplateTables& tables) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> guard(s.lock);
    bool all = true;
    auto add = [&](auto& map, int id, const auto& value, const char* kind) {
        // emplace does not overwrite, so a duplicate leaves the first entry in place. The loops
        // carry on after a refusal, and the remaining entries are still added.
        if (map.emplace(id, value).second) return;
        const std::string line = std::string(kind) + " " + std::to_string(id);
        std::fprintf(stderr, "Tarsion: a second %s was refused\n", line.c_str());
        s.refusals.push_back(line);
        all = false;
    };
    for (const auto& d : tables.dialogs) add(s.dialogs, d.id, d, "dialog");
    for (const auto& m : tables.menus) add(s.menus, m.id, m, "menu");
    for (const auto& t : tables.toolbars) add(s.toolbars, t.id, t, "toolbar");
    for (const auto& a : tables.accelerators) add(s.accelerators, a.id, a, "accelerator table");
    // Only the file name's pointer is stored, so the characters must outlive the store, as a
    // string literal does.
    for (const auto& i : tables.icons) add(s.icons, i.id, i.file, "icon");
    for (const auto& t : tables.texts) add(s.texts, t.window, t, "text table");
    return all;
}

std::vector<std::string> Refusals() {
    std::lock_guard<std::mutex> guard(TheStore().lock);
    return TheStore().refusals;
}

// Entries are never removed, so the pointers stay valid.
const KDialogTemplate* FindDialog(int id) {
    std::lock_guard<std::mutex> guard(TheStore().lock);
    return FindIn(TheStore().dialogs, id);
}
const KMenuTemplate* FindMenu(int id) {
    std::lock_guard<std::mutex> guard(TheStore().lock);
    return FindIn(TheStore().menus, id);
}
const KToolbarTemplate* FindToolbar(int id) {
    std::lock_guard<std::mutex> guard(TheStore().lock);
    return FindIn(TheStore().toolbars, id);
}
const KAccelTemplate* FindAccelerators(int id) {
    std::lock_guard<std::mutex> guard(TheStore().lock);
    return FindIn(TheStore().accelerators, id);
}
std::vector<int> IconIds() {
    std::lock_guard<std::mutex> guard(TheStore().lock);
    std::vector<int> ids;
    for (const auto& [id, file] : TheStore().icons) ids.push_back(id);
    return ids;
}

const char* FindIconFile(int id) {
    std::lock_guard<std::mutex> guard(TheStore().lock);
    // This is a pointer to the stored pointer, so it must be tested before it is dereferenced.
    auto* f = FindIn(TheStore().icons, id);
    return f ? *f : nullptr;
}
const KTextTable* FindTexts(int window) {
    std::lock_guard<std::mutex> guard(TheStore().lock);
    return FindIn(TheStore().texts, window);
}

std::vector<int> DialogIds() {
    std::lock_guard<std::mutex> guard(TheStore().lock);
    return KeysOf(TheStore().dialogs);
}
std::vector<int> TextTableIds() {
    std::lock_guard<std::mutex> guard(TheStore().lock);
    return KeysOf(TheStore().texts);
}

}  // namespace KTemplates
