// The configuration and language store: one typed tree of settings and
// texts, reached through theRegistry and read by path at the moment a value
// is used ("\General\FontSize", "\Strings\Alerts\SaveFailure"). Names are
// compared without regard to case (ASCII folding).
//
// Every node is a KListItem in its group's child list; groups own their
// children. Each group also keeps a small case-insensitive index of its
// children so that a lookup costs one probe per path component.
//
// Threads: the store has one recursive lock, KRegistry::GetLock(). Every
// lookup and every change made through the store's own operations takes it
// for its duration. Code on another thread that keeps a node pointer or a
// text reference across calls, or writes value fields directly while
// another thread may read them, takes the lock itself (KMutexLock) for as
// long as it uses them.
#pragma once

#include <cfloat>
#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/KLib.h"
#include "foundation/StringEx.h"

class CFileEx;
class KRGroup;
class KRValue;
class KRBool;
class KRInt;
class KRFloat;
class KRString;
class KRegistry;

// Flags of a node.
enum NodeFlags : unsigned {
    NodeSuppressed = 1,  // not written, nor its subtree, even with NodePersist
    NodeAssigned = 2,    // a value was assigned by parsing a line
    NodePersist = 4,     // written when its parent group is written
};

// Bits a parse reports through its flags pointer for the node it was called on.
enum ParseResultFlags : int {
    ParseTypeAccepted = 2,   // the type fields were accepted
    ParseValueAccepted = 4,  // the value was accepted
};

// Group flag bit 0.
constexpr unsigned GroupExpanded = 1;

// Unset bounds of a KRFloat (the smallest positive normal double reads as "no minimum").
constexpr double KRFloatNoMin = 2.2250738585072014e-308;
constexpr double KRFloatNoMax = DBL_MAX;

// The header line of every store file.
extern const char16_t* const RegistryHeader;  // "Registry Version: 1.00"

// A default table: wide, zero-terminated definition lines ended by a null entry.
using KRTable = const char16_t* const*;

enum class KRKind : uint8_t { Group, Bool, Int, Float, String };

class KRNode : public KListItem {
public:
    explicit KRNode(KRKind kind);
    ~KRNode() override;
    KRNode(const KRNode&) = delete;
    KRNode& operator=(const KRNode&) = delete;

    // The store's text file: Load drops the first line and parses every
    // further line from this node; Save writes the header and this node's
    // lines (Save switches an 8-bit file that has nothing written yet to
    // UTF-16LE with a byte-order mark when a text would not fit in 8 bits).
    void Load(CFileEx& file) override;
    void Save(CFileEx& file) override;
    const CString& ClassName() const override { return TypeName(); }

    // Finds (and for a definition line creates or assigns) the node a line
    // addresses, starting from this node; the line itself is not changed.
    virtual KRNode* Parse(std::u16string_view line, int* flagsOut);
    virtual bool ParseTypeSpec(CString& line);
    virtual void WriteTypeSpec(CString& out) const;
    virtual bool ParseValue(CString& text);
    virtual void WriteValue(CString& out) const;
    // Writes this node's line(s); prefix is the parent's path with a trailing '\'.
    virtual void WriteLine(CFileEx& file, CString& prefix) const;
    virtual const CString& TypeName() const = 0;
    virtual KRNode* NewInstance() const = 0;
    virtual bool MatchesName(std::u16string_view line) const;

    KRKind Kind() const { return m_kind; }
    bool IsGroup() const { return m_kind == KRKind::Group; }
    KRGroup* GetParent() const { return m_pParent; }
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name);
    int GetAttribute() const { return m_nAttribute; }
    void SetAttribute(int attribute) { m_nAttribute = attribute; }
    unsigned GetFlags() const { return m_nFlags; }
    bool HasFlags(unsigned bits) const { return (m_nFlags & bits) == bits; }
    void SetNodeFlags(unsigned bits, bool on) { SetFlags(m_nFlags, bits, on); }
    // Number of ancestors minus one: -1 for the root, 0 for its children.
    int GetDepth() const;
    KRNode* GetNextSibling() const { return static_cast<KRNode*>(Next()); }
    // The absolute path ("\General\FontSize", "\General\" for a group).
    CString GetPath() const;
    // Whether every line Save would write from this node fits in 8 bits.
    bool FitsEightBits() const;

    // Public flags word (SetFlags of the K library works on it).
    unsigned m_nFlags = NodePersist;

protected:
    friend class KRGroup;
    KRGroup* m_pParent = nullptr;
    CString m_strName;
    int m_nAttribute = 1;
    CString m_strFolded;       // the name in lower case
    uint32_t m_nNameHash = 0;  // hash of the folded name
    KRKind m_kind;

private:
    void SetNameText(const CString& name);
};

// Abstract value node.
class KRValue : public KRNode {
public:
    explicit KRValue(KRKind kind) : KRNode(kind) {}
    KRNode* Parse(std::u16string_view line, int* flagsOut) override;
    bool ParseTypeSpec(CString& line) override;
    void WriteLine(CFileEx& file, CString& prefix) const override;
    bool MatchesName(std::u16string_view line) const override;
};

class KRBool : public KRValue {
public:
    KRBool() : KRValue(KRKind::Bool) {}
    bool ParseValue(CString& text) override;
    void WriteTypeSpec(CString& out) const override;
    void WriteValue(CString& out) const override;
    const CString& TypeName() const override;
    KRNode* NewInstance() const override { return new KRBool; }
    bool GetValue() const { return m_nValue != 0; }

    int m_nValue = 0;  // 0 or 1
};

using KRIntSetter = bool (*)(KRInt* node, int value, void* user);
bool DefaultIntSetter(KRInt* node, int value, void* user);

class KRInt : public KRValue {
public:
    KRInt() : KRValue(KRKind::Int) {}
    bool ParseTypeSpec(CString& line) override;
    bool ParseValue(CString& text) override;
    void WriteTypeSpec(CString& out) const override;
    void WriteValue(CString& out) const override;
    const CString& TypeName() const override;
    KRNode* NewInstance() const override { return new KRInt; }
    int GetValue() const { return m_nValue; }
    // Assigns through the setter; false when the setter refuses.
    bool Set(int value);
    void SetSetter(KRIntSetter setter, void* user);

    int m_nValue = 0;
    int m_nMax = INT_MAX;  // INT_MAX: no maximum
    int m_nMin = INT_MIN;  // INT_MIN: no minimum
    KRIntSetter m_pSetter = DefaultIntSetter;
    void* m_pSetterData = nullptr;
};

class KRFloat : public KRValue {
public:
    KRFloat() : KRValue(KRKind::Float) {}
    bool ParseTypeSpec(CString& line) override;
    bool ParseValue(CString& text) override;
    void WriteTypeSpec(CString& out) const override;
    void WriteValue(CString& out) const override;
    const CString& TypeName() const override;
    KRNode* NewInstance() const override { return new KRFloat; }
    double GetValue() const { return m_dValue; }

    double m_dValue = 0.0;
    double m_dMax = KRFloatNoMax;
    double m_dMin = KRFloatNoMin;
};

using KRStringSetter = bool (*)(KRString* node, const CString& text, void* user);
bool DefaultStringSetter(KRString* node, const CString& text, void* user);

class KRString : public KRValue {
public:
    KRString() : KRValue(KRKind::String) {}
    bool ParseValue(CString& text) override;
    void WriteTypeSpec(CString& out) const override;
    void WriteValue(CString& out) const override;
    const CString& TypeName() const override;
    KRNode* NewInstance() const override { return new KRString; }
    const CString& GetValue() const { return m_strValue; }
    // Assigns through the setter; false when the setter refuses.
    bool Set(const CString& text);
    void SetSetter(KRStringSetter setter, void* user);

    CString m_strValue = CString(1, char16_t(0x1F));  // U+001F until first assigned
    KRStringSetter m_pSetter = DefaultStringSetter;
    void* m_pSetterData = nullptr;
};

// Iteration over the children of a group: for (KRNode* n : group->Children()).
class KRChildIterator {
public:
    explicit KRChildIterator(KRNode* node) : m_pNode(node) {}
    KRNode* operator*() const { return m_pNode; }
    KRChildIterator& operator++() {
        m_pNode = m_pNode->GetNextSibling();
        return *this;
    }
    bool operator!=(const KRChildIterator& other) const { return m_pNode != other.m_pNode; }
    bool operator==(const KRChildIterator& other) const { return m_pNode == other.m_pNode; }

private:
    KRNode* m_pNode;
};

struct KRChildRange {
    KRNode* first;
    KRChildIterator begin() const { return KRChildIterator(first); }
    KRChildIterator end() const { return KRChildIterator(nullptr); }
};

class KRGroup : public KRNode {
public:
    KRGroup() : KRNode(KRKind::Group) {}
    ~KRGroup() override;

    KRNode* Parse(std::u16string_view line, int* flagsOut) override;
    bool ParseTypeSpec(CString& line) override;
    void WriteTypeSpec(CString& out) const override;
    bool ParseValue(CString& text) override;
    void WriteLine(CFileEx& file, CString& prefix) const override;
    const CString& TypeName() const override;
    KRNode* NewInstance() const override { return new KRGroup; }
    bool MatchesName(std::u16string_view line) const override;
    // A new group whose parent is this group (not yet among its children).
    virtual KRGroup* NewGroup(const CString& typeName);
    // A new value of the named type whose parent is this group; null for an unknown type.
    virtual KRValue* NewValue(const CString& typeName);

    // --- lookups by path (relative, or absolute from the root with a leading '\') ---
    // A bare path only finds; a definition line ("Key:Int=5") finds or
    // creates the node and assigns what the line holds. Null or empty: this group.
    KRNode* FindNode(std::u16string_view path, int* flagsOut = nullptr);
    KRNode* FindNode(const char16_t* path, int* flagsOut = nullptr);
    KRGroup* GetGroup(std::u16string_view path);
    KRBool* GetBool(std::u16string_view path);
    KRInt* GetInt(std::u16string_view path);
    KRFloat* GetFloat(std::u16string_view path);
    KRString* GetString(std::u16string_view path);
    // The text of the KRString at path; one shared empty text when there is none.
    const CString& GetText(std::u16string_view path);

    // --- setters: assign an existing key of that class; false when it is missing ---
    bool SetBool(std::u16string_view path, bool value);
    bool SetInt(std::u16string_view path, int value);       // through the node's setter
    bool SetFloat(std::u16string_view path, double value);
    bool SetText(std::u16string_view path, const CString& text);  // through the node's setter

    // --- children ---
    KRNode* GetFirstChild() const { return static_cast<KRNode*>(m_children.Head()); }
    KRNode* GetLastChild() const { return static_cast<KRNode*>(m_children.Tail()); }
    int GetChildCount() const { return m_children.GetCount(); }
    KRChildRange Children() const { return KRChildRange{GetFirstChild()}; }
    // The first group child after `after` (from the first child when null).
    KRGroup* GetNextSubgroup(KRNode* after) const;
    // The index-th group child (0-based); null when negative or too few.
    KRGroup* GetSubgroupAt(int index) const;
    // Makes node a child of this group, after `after` or at the front when null.
    void InsertChild(KRNode* node, KRNode* after);
    // Parses each line of a default table from this group; null does nothing.
    void AddDefaults(KRTable table);
    // Deletes every child (and what is below them) at once.
    void DeleteChildren();

    void SetExpanded(bool expanded) { SetFlags(m_nGroupFlags, GroupExpanded, expanded); }
    bool IsExpanded() const { return (m_nGroupFlags & GroupExpanded) != 0; }
    const CString& GetClassName() const { return m_strClassName; }

    unsigned m_nGroupFlags = 0;

private:
    friend class KRNode;
    KRNode* ParseLocked(std::u16string_view line, int* flagsOut);
    const KRNode* Find(std::u16string_view line, bool* plain) const;
    KRNode* FindChild(std::u16string_view name, bool group) const;
    void IndexAdd(KRNode* node);
    void IndexRemove(KRNode* node);
    void IndexRebuild();
    // Puts node into the table, which has room for it.
    void IndexInsert(KRNode* node);

    KList m_children;
    CString m_strClassName;
    struct IndexSlot {
        uint32_t key;  // name hash, bit 0 replaced by "is a group"
        KRNode* node;  // null: free
    };
    std::vector<IndexSlot> m_index;  // open addressing, size a power of two (or empty)
    int m_nIndexed = 0;
    int m_nOddNames = 0;    // children whose names the index cannot serve
    bool m_bDuplicates = false;  // two children of one kind share a name
};

class KRegistry : public KRGroup {
public:
    // An empty root, then every line of table parsed from it (table may be null).
    explicit KRegistry(KRTable table = nullptr);
    ~KRegistry() override;

    void Load(CFileEx& file) override;
    void Save(CFileEx& file) override;

    // Fills theRegistryTypes with the five prototypes (once; later calls do nothing).
    static void RegisterTypes();
    // Deletes the prototypes.
    static void UnregisterTypes();
    // The one lock of the store (recursive, timed).
    static KMutex& GetLock();
};

// The type prototypes: one default-constructed node of each class.
extern KList theRegistryTypes;
// The first prototype whose type name equals typeName without regard to case.
KRNode* FindPrototype(std::u16string_view typeName);

// The program's store; null until start-up creates it and after exit deletes it.
extern KRegistry* theRegistry;

// Walk of a tree for display: pre-order, descending into expanded groups only.
class KRIterator {
public:
    explicit KRIterator(KRGroup* root);
    KRNode* Next(KRNode* node) const;  // the root's first child for null
    KRNode* GetAt(int index);
    int Count();

private:
    KRGroup* m_pRoot;
    int m_nCount = 0;
    KRNode* m_pCurrent = nullptr;
    int m_nCurrent = -1;
};
