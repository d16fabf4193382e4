#include "resources/Templates.h"

#include <map>
#include <mutex>

namespace {

struct Store {
    std::mutex lock;
    std::map<int, KDialogTemplate> dialogs;
    std::map<int, KMenuTemplate> menus;
    std::map<int, KToolbarTemplate> toolbars;
    std::map<int, KAccelTemplate> accelerators;
    std::map<int, const char*> icons;
};

// Built on first use, so that tables registering while the library loads
// find it whatever the order of their files.
Store& TheStore() {
    static Store store;
    return store;
}

template <typename M>
const typename M::mapped_type* FindIn(M& map, int id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

namespace KTemplates {

void Register(const KTemplateTables& tables) {
    Store& s = TheStore();
    std::lock_guard<std::mutex> guard(s.lock);
    for (const auto& d : tables.dialogs) s.dialogs.insert_or_assign(d.id, d);
    for (const auto& m : tables.menus) s.menus.insert_or_assign(m.id, m);
    for (const auto& t : tables.toolbars) s.toolbars.insert_or_assign(t.id, t);
    for (const auto& a : tables.accelerators) s.accelerators.insert_or_assign(a.id, a);
    for (const auto& i : tables.icons) s.icons.insert_or_assign(i.id, i.file);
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
    auto* f = FindIn(TheStore().icons, id);
    return f ? *f : nullptr;
}

}  // namespace KTemplates
