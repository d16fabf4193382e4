// The node classes of the store, lookups by path, creation of nodes from
// definition lines and the type prototypes. The text forms of type
// fields and values, the writing of lines and Load/Save are in
// RegistryText.cpp.
#include "foundation/Registry.h"

#include "foundation/KLib.h"

KRegistry* theRegistry = nullptr;
KList theRegistryTypes;

const char16_t* const RegistryHeader = u"Registry Version: 1.00";

namespace {

// GetText returns a reference, so a miss needs a text that outlives the call.
const CString& EmptyText() {
    static const CString empty;
    return empty;
}

// Characters a name may begin with, and that end a value's name in a line
// when they do not follow it: ASCII letters, digits and '_'.
inline bool IsNameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// Folds the character before mixing it in, so names that differ in ASCII case alone hash alike.
// KRGroup::Find repeats this step by hand on folded characters; change both together, or its
// probes miss what IndexInsert stored.
inline uint32_t HashStep(uint32_t h, char16_t c) { return (h ^ AsciiLower(c)) * 16777619u; }
constexpr uint32_t HashSeed = 2166136261u;

uint32_t NameHash(std::u16string_view name) {
    uint32_t h = HashSeed;
    for (char16_t c : name) h = HashStep(h, c);
    return h;
}

// Key of a name in a group's index: groups and values of one name differ.
inline uint32_t KeyOf(uint32_t nameHash, bool group) { return (nameHash & ~1u) | (group ? 1u : 0u); }

// mask is the table size less one, so the low bits alone pick the slot. The shifts bring higher
// bits down first, as KeyOf has overwritten bit 0 with the kind.
inline size_t SlotOf(uint32_t key, size_t mask) {
    uint32_t h = key;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h & mask;
}

inline bool SameName(const CString& a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i] && AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// A name the index serves: not empty and made of name characters only.
bool IsPlainName(const CString& name) {
    if (name.empty()) return false;
    for (char16_t c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

// Whether the line begins with name, compared without regard to case.
inline bool StartsWithName(std::u16string_view line, const CString& name) {
    return line.size() >= name.size() && SameName(name, line.substr(0, name.size()));
}

}  // namespace

// ---------------------------------------------------------------- KRNode

KRNode::KRNode(KRKind kind) : m_nNameHash(NameHash(u"")), m_kind(kind) {}

// Keeps the name, its folded form and its hash in step, since the index relies on all three. The
// parent's index is left as it was: the caller rebuilds it or adds the node.
void KRNode::SetNameText(const CString& name) {
    m_strName = name;
    m_strFolded = ToLowerAscii(name);
    m_nNameHash = NameHash(name);
}

KRNode::~KRNode() {
    // m_pParent alone does not prove membership: NewGroup and NewValue set it before the node is
    // in the list. Owner() tells whether the parent's list and index really hold this node.
    if (m_pParent && Owner() == &m_pParent->m_children) {
        KMutexLock lock(KRegistry::GetLock());
        KRGroup* parent = m_pParent;
        // The node must leave the list first, because the rebuild reads the list and would
        // otherwise index a dying node. A full rebuild is needed because freeing one slot could
        // cut a probe chain that runs past it.
        parent->m_children.Remove(this);
        parent->IndexRebuild();
    }
}

void KRNode::SetName(const CString& name) {
    KMutexLock lock(KRegistry::GetLock());
    SetNameText(name);
    // A new name has a new hash and may become odd or a duplicate, or stop being one, so the
    // parent's table and counters are made afresh.
    if (m_pParent && Owner() == &m_pParent->m_children) m_pParent->IndexRebuild();
}

// A plain node takes no lines; KRValue and KRGroup override this and MatchesName.
KRNode* KRNode::Parse(std::u16string_view, int*) { return nullptr; }

bool KRNode::MatchesName(std::u16string_view) const { return false; }

int KRNode::GetDepth() const {
    // For \General\FontSize the loop meets General and the root, so the depth is -1 + 2 = 1.
    int depth = -1;
    for (const KRGroup* p = m_pParent; p; p = p->m_pParent) ++depth;
    return depth;
}

CString KRNode::GetPath() const {
    CString path;
    // Builds the path from the end: "FontSize", then "General\FontSize". The loop stops at the
    // node without a parent, so the root's own name is left out.
    for (const KRNode* n = this; n && n->m_pParent; n = n->m_pParent) {
        CString part = n->m_strName;
        if (n->IsGroup()) part += u'\\';
        path.insert(0, part);
    }
    // The root gives "\", while a value without a parent gives an empty text.
    if (IsGroup() || !path.empty()) path.insert(0, 1, u'\\');
    return path;
}

// ---------------------------------------------------------------- KRValue

bool KRValue::MatchesName(std::u16string_view line) const {
    if (!StartsWithName(line, m_strName)) return false;
    // A value named Font must not claim "FontSize:Int=5", and a backslash after the name means the
    // line addresses a group. The end of the line reads as 0, which is accepted.
    const char16_t next = line.size() > m_strName.size() ? line[m_strName.size()] : char16_t(0);
    return !IsNameChar(next) && next != u'\\';
}

KRNode* KRValue::Parse(std::u16string_view line, int* flagsOut) {
    KMutexLock lock(KRegistry::GetLock());
    // The name is optional here: ":Int=5" addresses this node just as "FontSize:Int=5" does.
    if (MatchesName(line)) line.remove_prefix(m_strName.size());
    if (!line.empty() && line[0] == u':') {
        CString rest(line.substr(1));
        // ParseTypeSpec works on rest in place, and the value is tried if what it leaves begins
        // with '='. Flags are added with |=, so the caller must start them at 0.
        if (ParseTypeSpec(rest) && flagsOut) *flagsOut |= ParseTypeAccepted;
        if (!rest.empty() && rest[0] == u'=') {
            rest.erase(0, 1);
            if (ParseValue(rest) && flagsOut) *flagsOut |= ParseValueAccepted;
        }
    }
    // The node comes back even when its type or value was refused; the flags alone tell.
    // ParseLocked depends on them when it decides whether to keep a new node.
    return this;
}

// ---------------------------------------------------------------- setters

bool DefaultIntSetter(KRInt* node, int value, void*) {
    node->m_nValue = value;
    return true;
}

bool DefaultStringSetter(KRString* node, const CString& text, void*) {
    node->m_strValue = text;
    return true;
}

// The setter runs under the store's lock and decides whether the value is stored. As m_pSetter is
// a public field, a null there falls back to the default.
bool KRInt::Set(int value) {
    KMutexLock lock(KRegistry::GetLock());
    return (m_pSetter ? m_pSetter : DefaultIntSetter)(this, value, m_pSetterData);
}

// Null restores the default and drops the user pointer too, so no old data is kept for a setter
// that is gone.
void KRInt::SetSetter(KRIntSetter setter, void* user) {
    m_pSetter = setter ? setter : DefaultIntSetter;
    m_pSetterData = setter ? user : nullptr;
}

bool KRString::Set(const CString& text) {
    KMutexLock lock(KRegistry::GetLock());
    return (m_pSetter ? m_pSetter : DefaultStringSetter)(this, text, m_pSetterData);
}

void KRString::SetSetter(KRStringSetter setter, void* user) {
    m_pSetter = setter ? setter : DefaultStringSetter;
    m_pSetterData = setter ? user : nullptr;
}

// FindPrototype compares these names with the type word of a definition line, so renaming one
// changes which lines can create values.
const CString& KRBool::TypeName() const {
    static const CString name = u"Bool";
    return name;
}
const CString& KRInt::TypeName() const {
    static const CString name = u"Int";
    return name;
}
const CString& KRFloat::TypeName() const {
    static const CString name = u"Float";
    return name;
}
const CString& KRString::TypeName() const {
    static const CString name = u"String";
    return name;
}
const CString& KRGroup::TypeName() const {
    static const CString name = u"Group";
    return name;
}

// ---------------------------------------------------------------- KRGroup: index

KRGroup::~KRGroup() {
    // The children go with the group; they need not keep the index current.
    for (KRNode* child : Children()) child->m_pParent = nullptr;
    m_index.clear();
    m_children.DeleteAll();
}

void KRGroup::DeleteChildren() {
    KMutexLock lock(KRegistry::GetLock());
    // With the parent cleared, the children's destructors skip their own removal and index
    // rebuild. Otherwise each deletion would rebuild the table; here one rebuild at the end
    // empties it.
    for (KRNode* child : Children()) child->m_pParent = nullptr;
    m_children.DeleteAll();
    IndexRebuild();
}

void KRGroup::IndexAdd(KRNode* node) {
    // The table stays at most half full, so a probe always reaches a free slot and ends. With 8
    // slots a fourth entry fits (4 * 2 = 8), but a fifth (10 > 8) forces a rebuild. An empty table
    // is also caught here.
    if (static_cast<size_t>(m_nIndexed + 1) * 2 > m_index.size()) {
        IndexRebuild();  // grows the table and takes node in with the others
        return;
    }
    IndexInsert(node);
}

void KRGroup::IndexInsert(KRNode* node) {
    // One odd name sends the whole group to list walks. A lookup cuts the line at the first
    // character that is not a name character, so for a child "a-b" it would probe for "a" and
    // miss.
    if (!IsPlainName(node->m_strName)) ++m_nOddNames;
    const uint32_t key = KeyOf(node->m_nNameHash, node->IsGroup());
    const size_t mask = m_index.size() - 1;
    size_t i = SlotOf(key, mask);
    for (; m_index[i].node; i = (i + 1) & mask) {
        // The key holds the kind, so a group and a value may share a name without being
        // duplicates. The folded names are compared as well, because different names can have the
        // same key.
        if (m_index[i].key == key && m_index[i].node->m_strFolded == node->m_strFolded) {
            // The index keeps the first of two in list order; lookups in
            // this group then walk the list.
            m_bDuplicates = true;
            return;
        }
    }
    m_index[i] = IndexSlot{key, node};
    ++m_nIndexed;
}

void KRGroup::IndexRebuild() {
    const int count = m_children.GetCount();
    // The size is the first power of two from 8 up that is at least twice the count plus two: 3
    // children need 8 and get 8, 4 need 10 and get 16. The probes wrap with a bit mask, so it must
    // stay a power of two.
    size_t size = 8;
    while (size < static_cast<size_t>(count) * 2 + 2) size *= 2;
    m_index.assign(size, IndexSlot{0, nullptr});
    // IndexInsert counts these again from zero. This is also where a group returns to fast lookups
    // once its last odd name or duplicate has gone.
    m_nIndexed = 0;
    m_nOddNames = 0;
    m_bDuplicates = false;
    for (KRNode* node : Children()) IndexInsert(node);
}

void KRGroup::IndexRemove(KRNode*) { IndexRebuild(); }

KRNode* KRGroup::FindChild(std::u16string_view name, bool group) const {
    // A group that has never had a child has no table, and size() - 1 would wrap round.
    if (m_index.empty()) return nullptr;
    const uint32_t key = KeyOf(NameHash(name), group);
    const size_t mask = m_index.size() - 1;
    for (size_t i = SlotOf(key, mask); m_index[i].node; i = (i + 1) & mask) {
        KRNode* node = m_index[i].node;
        if (m_index[i].key == key && SameName(node->m_strName, name)) return node;
    }
    return nullptr;
}

// ---------------------------------------------------------------- KRGroup: parsing

bool KRGroup::MatchesName(std::u16string_view line) const {
    // The backslash tells a group from a value: "Fonts\Size" matches the group Fonts,
    // "Fonts:Int=5" does not. An empty name, such as a new root has, matches a leading backslash,
    // which is how absolute paths lose theirs.
    return line.size() > m_strName.size() && line[m_strName.size()] == u'\\' && StartsWithName(line, m_strName);
}

// Lookup of a line without ':' (a bare path): the same walk as Parse, which
// for such a line never changes the store. Where a group's children all
// have plain names and no two of one kind share a name, the only child a
// path component can match is the one of exactly that name: a group when a
// backslash follows it, else a value. Other groups walk their list.
const KRNode* KRGroup::Find(std::u16string_view line, bool* plain) const {
    // plain: the walk read the whole line and met nothing but name
    // characters and backslashes, so the line holds no ':'.
    *plain = false;
    const KRGroup* g = this;
    // A line may begin with this group's own name. The list walk below relies on that, as it hands
    // a child the line with the child's name still in front.
    if (MatchesName(line)) line.remove_prefix(m_strName.size() + 1);
    for (;;) {
        if (line.empty()) {
            *plain = true;
            return g;
        }
        // A line that goes on with ':' or another such character addresses g itself. plain stays
        // false, so that the callers still check for a definition.
        if (!IsNameChar(line[0])) return g;
        if (g->m_nOddNames == 0 && !g->m_bDuplicates) {
            if (g->m_index.empty()) return nullptr;
            // Up to 64 characters are folded into a stack buffer and compared directly; a longer
            // name is still hashed in full, but compared through SameName.
            constexpr size_t Room = 64;
            char16_t folded[Room];
            uint32_t hash = HashSeed;
            size_t n = 0;
            while (n < line.size() && IsNameChar(line[n])) {
                const char16_t c = AsciiLower(line[n]);
                if (n < Room) folded[n] = c;
                hash = (hash ^ c) * 16777619u;
                ++n;
            }
            // In "General\FontSize" the first pass stops at n = 7 on the backslash and seeks a
            // group, then drops 8 characters. The second reads "FontSize" to the end and seeks a
            // value.
            const bool group = n < line.size() && line[n] == u'\\';
            const uint32_t key = KeyOf(hash, group);
            const size_t mask = g->m_index.size() - 1;
            const KRNode* found = nullptr;
            for (size_t i = SlotOf(key, mask); g->m_index[i].node; i = (i + 1) & mask) {
                if (g->m_index[i].key != key) continue;
                const KRNode* node = g->m_index[i].node;
                const CString& name = node->m_strFolded;
                if (name.size() != n) continue;
                if (n <= Room ? std::char_traits<char16_t>::compare(name.data(), folded, n) == 0
                              : SameName(name, line.substr(0, n))) {
                    found = node;
                    break;
                }
            }
            if (!found) return nullptr;
            // A value ends the walk. For "FontSize" n is the whole length and plain becomes true;
            // for "FontSize:Int=5" it becomes false, so the callers go on to parse the line.
            if (!group) {
                *plain = n == line.size();
                return found;
            }
            g = static_cast<const KRGroup*>(found);
            line.remove_prefix(n + 1);
            continue;
        }
        // A matching group that does not hold the rest is no final miss: a later group of the same
        // name may hold it, so the loop goes on.
        for (const KRNode* child : g->Children()) {
            if (!child->MatchesName(line)) continue;
            if (!child->IsGroup()) return child;
            // rest is not passed on, so plain stays false on this branch. The callers then search
            // the path for ':' themselves, which costs time but does not change the result.
            bool rest = false;
            if (const KRNode* found = static_cast<const KRGroup*>(child)->Find(line, &rest)) return found;
        }
        return nullptr;
    }
}

KRNode* KRGroup::Parse(std::u16string_view line, int* flagsOut) {
    KMutexLock lock(KRegistry::GetLock());
    return ParseLocked(line, flagsOut);
}

// The caller holds the lock. The line is taken by this group itself, or by a child that already
// leads to its target, or else it creates one direct child. Children are entered through Parse,
// which locks again, so the lock must be recursive.
KRNode* KRGroup::ParseLocked(std::u16string_view line, int* flagsOut) {
    if (MatchesName(line)) line.remove_prefix(m_strName.size() + 1);

    if (!line.empty() && line[0] == u':') {
        CString rest(line.substr(1));
        if (ParseTypeSpec(rest) && flagsOut) *flagsOut |= ParseTypeAccepted;
        if (!rest.empty() && rest[0] == u'=') {
            rest.erase(0, 1);
            if (ParseValue(rest) && flagsOut) *flagsOut |= ParseValueAccepted;
        }
        return this;
    }
    if (line.empty() || !IsNameChar(line[0])) return this;

    // The children whose names the line begins with, in list order.
    if (m_nOddNames == 0 && !m_bDuplicates) {
        size_t n = 0;
        while (n < line.size() && IsNameChar(line[n])) ++n;
        const bool group = n < line.size() && line[n] == u'\\';
        if (KRNode* child = FindChild(line.substr(0, n), group)) {
            // The flags describe the node the caller addressed, so a child reports none. A null
            // from the child falls through to the creation tests below.
            if (KRNode* found = child->Parse(line, nullptr)) return found;
        }
    } else {
        for (KRNode* child = GetFirstChild(); child; child = child->GetNextSibling()) {
            if (!child->MatchesName(line)) continue;
            if (KRNode* found = child->Parse(line, nullptr)) return found;
        }
    }

    // Nothing holds the path: a definition line may create one direct child.
    const size_t colon = line.find(u':');
    // A bare path, or a line with a type but no '=', creates nothing.
    if (colon == std::u16string_view::npos) return nullptr;
    if (line.find(u'=', colon + 1) == std::u16string_view::npos) return nullptr;
    const size_t backslash = line.find(u'\\');
    bool makeGroup = false;
    // "Fonts\:Group=" has its backslash right before the colon and makes a group.
    // "Fonts\Size:Int=5" is refused, as Fonts would have to exist first. In "Path:String=C:\x" the
    // backslash comes after the first colon and belongs to the value.
    if (backslash != std::u16string_view::npos && backslash < colon) {
        if (backslash + 1 != colon) return nullptr;
        makeGroup = true;
    }
    // For "Size:Int=5" the colon is at 4 and the scan stops at 8, which gives "Int". An underscore
    // ends the type word, though it may be part of a name.
    size_t typeEnd = colon + 1;
    while (typeEnd < line.size() && IsNameChar(line[typeEnd]) && line[typeEnd] != u'_') ++typeEnd;
    const CString typeName(line.substr(colon + 1, typeEnd - colon - 1));

    KRNode* node = makeGroup ? static_cast<KRNode*>(NewGroup(typeName)) : static_cast<KRNode*>(NewValue(typeName));
    if (!node) return nullptr;
    node->m_pParent = this;
    // The name must be in place before Parse, which strips it from the front of the line to reach
    // the ':'.
    node->SetNameText(CString(line.substr(0, makeGroup ? backslash : colon)));
    int flags = 0;
    KRNode* result = node->Parse(line, &flags);
    const int wanted = ParseTypeAccepted | ParseValueAccepted;
    // Both bits are required (2 | 4 = 6), so a half-understood line leaves no node behind. The new
    // node is not in the child list yet, so deleting it does not touch the index.
    if (!result || (flags & wanted) != wanted) {
        delete node;
        return nullptr;
    }
    // The list comes first: IndexAdd may rebuild from the list, and would then miss a node not yet
    // in it.
    m_children.Add(node);
    IndexAdd(node);
    return result;
}

KRGroup* KRGroup::NewGroup(const CString&) {
    KRGroup* group = new KRGroup;
    group->m_pParent = this;
    return group;
}

KRValue* KRGroup::NewValue(const CString& typeName) {
    KRNode* prototype = FindPrototype(typeName);
    // A group type is refused as well as an unknown one, so "Key:Group=" without a backslash makes
    // nothing. The cast to KRValue below depends on this.
    if (!prototype || prototype->IsGroup()) return nullptr;
    KRNode* node = prototype->NewInstance();
    node->m_pParent = this;
    return static_cast<KRValue*>(node);
}

// ---------------------------------------------------------------- KRGroup: lookups

// A line without ':' never changes the store: it is only looked up.
KRNode* KRGroup::FindNode(std::u16string_view path, int* flagsOut) {
    KMutexLock lock(KRegistry::GetLock());
    bool plain = false;
    const KRNode* found = Find(path, &plain);
    // Find has changed nothing so far. Its answer stands if it read the whole line or the line has
    // no ':'; otherwise the line may be a definition and is walked again by ParseLocked. One lock
    // spans both walks, so the tree cannot change between them.
    if (plain || path.find(u':') == std::u16string_view::npos) return const_cast<KRNode*>(found);
    return ParseLocked(path, flagsOut);
}

KRNode* KRGroup::FindNode(const char16_t* path, int* flagsOut) {
    // A string view must not be built from a null pointer.
    return FindNode(path ? std::u16string_view(path) : std::u16string_view(), flagsOut);
}

namespace {
template <typename T>
T* FindAs(KRGroup* group, std::u16string_view path, KRKind kind) {
    KRNode* node = group->FindNode(path, nullptr);
    // The kind is checked before the cast, so a key of another type looks the same to the caller
    // as a missing one.
    return node && node->Kind() == kind ? static_cast<T*>(node) : nullptr;
}
}  // namespace

KRGroup* KRGroup::GetGroup(std::u16string_view path) { return FindAs<KRGroup>(this, path, KRKind::Group); }
KRBool* KRGroup::GetBool(std::u16string_view path) { return FindAs<KRBool>(this, path, KRKind::Bool); }
KRInt* KRGroup::GetInt(std::u16string_view path) { return FindAs<KRInt>(this, path, KRKind::Int); }
KRFloat* KRGroup::GetFloat(std::u16string_view path) { return FindAs<KRFloat>(this, path, KRKind::Float); }
KRString* KRGroup::GetString(std::u16string_view path) { return FindAs<KRString>(this, path, KRKind::String); }

const CString& KRGroup::GetText(std::u16string_view path) {
    KMutexLock lock(KRegistry::GetLock());
    bool plain = false;
    const KRNode* node = Find(path, &plain);
    if (!plain && path.find(u':') != std::u16string_view::npos) node = ParseLocked(path, nullptr);
    // The reference points into the node and the lock ends on return, so a later assignment or
    // deletion affects the text the caller holds.
    if (node && node->Kind() == KRKind::String) return static_cast<const KRString*>(node)->m_strValue;
    return EmptyText();
}

bool KRGroup::SetBool(std::u16string_view path, bool value) {
    // Held from the lookup to the write, so that another thread using the store's operations
    // cannot delete the node in between. The lookup inside takes the lock a second time.
    KMutexLock lock(KRegistry::GetLock());
    KRBool* node = GetBool(path);
    if (!node) return false;
    node->m_nValue = value ? 1 : 0;
    return true;
}

bool KRGroup::SetInt(std::u16string_view path, int value) {
    KMutexLock lock(KRegistry::GetLock());
    KRInt* node = GetInt(path);
    // False means either that no KRInt is at path or that its setter refused the value.
    return node && node->Set(value);
}

bool KRGroup::SetFloat(std::u16string_view path, double value) {
    KMutexLock lock(KRegistry::GetLock());
    KRFloat* node = GetFloat(path);
    if (!node) return false;
    // Floats, like bools, have no setter, so the field is written directly.
    node->m_dValue = value;
    return true;
}

bool KRGroup::SetText(std::u16string_view path, const CString& text) {
    KMutexLock lock(KRegistry::GetLock());
    KRString* node = GetString(path);
    return node && node->Set(text);
}

// ---------------------------------------------------------------- KRGroup: children

KRGroup* KRGroup::GetNextSubgroup(KRNode* after) const {
    // after may be a value or a group; passing the last result back in walks the subgroups in list
    // order.
    KRNode* node = after ? after->GetNextSibling() : GetFirstChild();
    for (; node; node = node->GetNextSibling())
        if (node->IsGroup()) return static_cast<KRGroup*>(node);
    return nullptr;
}

KRGroup* KRGroup::GetSubgroupAt(int index) const {
    if (index < 0) return nullptr;
    for (KRNode* node : Children()) {
        if (!node->IsGroup()) continue;
        // Values do not count: with children x, A, y, B, where A and B are groups, index 1 drops
        // to 0 at A and returns B.
        if (index-- == 0) return static_cast<KRGroup*>(node);
    }
    return nullptr;
}

void KRGroup::InsertChild(KRNode* node, KRNode* after) {
    // A node that is already in a list is ignored, so moving one means taking it out of its old
    // list first.
    if (!node || node->Owner()) return;
    KMutexLock lock(KRegistry::GetLock());
    node->m_pParent = this;
    if (after)
        m_children.InsertAfter(node, after);
    else
        m_children.Insert(node, 0);
    // A full rebuild, not IndexAdd: the index keeps the first of two duplicates in list order, and
    // a node put in front of its namesake has to take over the slot.
    if (node->Owner() == &m_children) IndexRebuild();
}

void KRGroup::AddDefaults(KRTable table) {
    if (!table) return;
    KMutexLock lock(KRegistry::GetLock());
    // Order matters: a line creates no missing groups on its way, so a group's own line must come
    // before the lines below it. Lines that are refused are passed over.
    for (; *table; ++table) ParseLocked(*table, nullptr);
}

// ---------------------------------------------------------------- KRegistry

KRegistry::KRegistry(KRTable table) {
    // The prototypes must exist before the table is parsed, or NewValue would find no type and
    // every line that creates a value would be refused.
    RegisterTypes();
    AddDefaults(table);
}

KRegistry::~KRegistry() = default;

KMutex& KRegistry::GetLock() {
    // Built on first use, so static initialisers in other source files can already lock the store.
    static KMutex lock;
    return lock;
}

void KRegistry::RegisterTypes() {
    KMutexLock lock(GetLock());
    if (theRegistryTypes.GetCount() > 0) return;
    theRegistryTypes.Add(new KRGroup);
    theRegistryTypes.Add(new KRString);
    theRegistryTypes.Add(new KRInt);
    theRegistryTypes.Add(new KRBool);
    theRegistryTypes.Add(new KRFloat);
}

void KRegistry::UnregisterTypes() {
    KMutexLock lock(GetLock());
    // From here on definition lines create no values until RegisterTypes fills the list again;
    // values already in a store do not depend on the prototypes.
    theRegistryTypes.DeleteAll();
}

// Takes no lock itself: during parsing the caller already holds it. The cast requires that the
// list holds nothing but KRNodes.
KRNode* FindPrototype(std::u16string_view typeName) {
    for (KListItem* item = theRegistryTypes.Head(); item; item = item->Next()) {
        KRNode* node = static_cast<KRNode*>(item);
        if (EqualsNoCase(node->TypeName(), typeName)) return node;
    }
    return nullptr;
}

// ---------------------------------------------------------------- KRIterator

KRIterator::KRIterator(KRGroup* root) : m_pRoot(root) { Count(); }

KRNode* KRIterator::Next(KRNode* node) const {
    if (!m_pRoot) return nullptr;
    // The root's own expanded flag is not consulted; its children are listed in any case.
    if (!node) return m_pRoot->GetFirstChild();
    if (node->IsGroup()) {
        const KRGroup* g = static_cast<const KRGroup*>(node);
        if (g->IsExpanded() && g->GetFirstChild()) return g->GetFirstChild();
    }
    // Climbs until an ancestor has a next sibling, and stops at the root so that the walk does not
    // leave the tree. With A expanded over a1, and B after A, the order is A, a1, B; with A
    // collapsed it is A, B.
    for (const KRNode* n = node; n && n != m_pRoot; n = n->GetParent()) {
        if (KRNode* next = n->GetNextSibling()) return next;
    }
    return nullptr;
}

int KRIterator::Count() {
    int count = 0;
    for (KRNode* n = Next(nullptr); n && count < INT_MAX; n = Next(n)) ++count;
    m_nCount = count;
    // Forgets the position GetAt remembers. Call Count after nodes are added or deleted or groups
    // open or close, since the remembered node may be gone or have another index.
    m_pCurrent = nullptr;
    m_nCurrent = -1;
    return count;
}

KRNode* KRIterator::GetAt(int index) {
    if (index < 0) return nullptr;
    // Walking forward goes on from the remembered node: after GetAt(5), GetAt(7) takes two steps.
    // A smaller index starts over from the first node, as Next cannot go back.
    if (index < m_nCurrent || !m_pCurrent) {
        m_pCurrent = Next(nullptr);
        m_nCurrent = m_pCurrent ? 0 : -1;
    }
    while (m_pCurrent && m_nCurrent < index) {
        m_pCurrent = Next(m_pCurrent);
        ++m_nCurrent;
    }
    // Past the end the position is dropped, so the next call starts from the first node.
    if (!m_pCurrent) {
        m_nCurrent = -1;
        return nullptr;
    }
    return m_pCurrent;
}
