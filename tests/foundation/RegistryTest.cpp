// The configuration store: lookups by path, definition lines, the defaults.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "resources/Defaults.h"
#include "tests/foundation/RegistryReadKeys.h"

namespace {

// A store built from the defaults, deleted with the test.
class DefaultStore : public ::testing::Test {
protected:
    // Takes ownership of the new store. Each test gets its own, so a change made in one test does
    // not reach the next.
    void SetUp() override { m_store.reset(CreateDefaultRegistry()); }
    KRegistry& R() { return *m_store; }
    std::unique_ptr<KRegistry> m_store;
};

// A small store built from lines.
std::unique_ptr<KRegistry> StoreOf(std::initializer_list<const char16_t*> lines) {
    // The constructor gets a bare pointer without a count, so the lines are copied into a vector
    // that can take a null pointer as the end mark.
    std::vector<const char16_t*> table(lines);
    table.push_back(nullptr);
    return std::make_unique<KRegistry>(table.data());
}

}  // namespace

TEST_F(DefaultStore, HoldsTheDefaultSettingsAndTexts) {
    ASSERT_NE(R().GetInt(u"\\General\\FontSize"), nullptr);
    EXPECT_EQ(R().GetInt(u"\\General\\FontSize")->m_nValue, 12);
    EXPECT_EQ(R().GetText(u"\\General\\FontName"), u"Segoe UI");
    EXPECT_EQ(R().GetText(u"\\General\\PimbrelDirectory"), u"C:\\Oxil");
    EXPECT_EQ(R().GetBool(u"\\Ranjor\\PromptJump")->m_nValue, 1);
    EXPECT_EQ(R().GetInt(u"\\Database\\Communication\\ConnectionType")->m_nValue, -1);
    EXPECT_EQ(R().GetFloat(u"Ranjor\\Control\\Boards\\3\\Offset")->m_dValue, 0.0);
    // The groups are numbered from 0 and the names from 1, so group 5 holds "Board 6".
    EXPECT_EQ(R().GetText(u"\\Ranjor\\Control\\Boards\\5\\Name"), u"Board 6");
    EXPECT_EQ(R().GetText(u"\\Scoreboards\\DefaultSerialPort"), u"0,9600,8,N,1.0,5");
    EXPECT_EQ(R().GetText(u"\\Language\\Choice"), u"");
    // GetText gives an empty text for a missing key as well, so the node itself is looked up to
    // show that the key exists.
    EXPECT_NE(R().GetString(u"\\Language\\Choice"), nullptr);
    EXPECT_EQ(R().GetText(u"Strings\\Alerts\\ErrWriteRegistry"), u"Error writing registry file.");
    // A key defined twice keeps its later text.
    EXPECT_EQ(R().GetText(u"\\Strings\\Alerts\\EnterValidID"), u"Enter a valid athlete ID");
    EXPECT_EQ(R().GetText(u"\\Strings\\MenuBar\\About\\AboutApplication"), u"About ");
    // Texts that callers show and that were missing before.
    for (const char16_t* key : {u"\\Strings\\Alerts\\ErrWriteReg", u"\\Strings\\Alerts\\AthleteGetData",
                                u"\\Strings\\Alerts\\TiltOutofRange", u"\\Strings\\General\\JumpOff",
                                u"\\Strings\\MenuBar\\Standings\\Scoreboard\\View"})
        EXPECT_FALSE(R().GetText(key).empty()) << ToUtf8(key);
    EXPECT_EQ(R().GetText(u"\\Strings\\Alerts\\ErrWriteReg"), R().GetText(u"\\Strings\\Alerts\\ErrWriteRegistry"));
}

TEST_F(DefaultStore, CountsOfGroupsAndKeys) {
    // One counter for each kind of node, indexed by the value of KRKind.
    int groups = 0, texts = 0, counts[5] = {};
    // A std::function is used because the lambda has to call itself by name. It visits children
    // only, so the root is not counted.
    std::function<void(KRGroup*)> walk = [&](KRGroup* g) {
        for (KRNode* n : g->Children()) {
            ++counts[static_cast<int>(n->Kind())];
            EXPECT_TRUE(n->HasFlags(NodePersist));
            EXPECT_EQ(n->GetAttribute(), 1);
            if (n->IsGroup()) walk(static_cast<KRGroup*>(n));
        }
    };
    walk(&R());
    groups = counts[static_cast<int>(KRKind::Group)];
    // The trailing backslash is part of a group's path; without it GetGroup would return null.
    KRGroup* strings = R().GetGroup(u"\\Strings\\");
    ASSERT_NE(strings, nullptr);
    // A second walk, below the text group alone, separates the texts from the strings that are
    // settings.
    std::function<void(KRGroup*)> countTexts = [&](KRGroup* g) {
        for (KRNode* n : g->Children()) {
            if (n->IsGroup()) countTexts(static_cast<KRGroup*>(n));
            else ++texts;
        }
    };
    countTexts(strings);
    // 33 settings groups and 93 text groups; three texts are defined twice;
    // six texts and one setting were added to the table.
    EXPECT_EQ(groups, 33 + 93);
    // This gives 672 texts. Adding a text to the default table means changing this number and the
    // line count expected by the test that saves the defaults.
    EXPECT_EQ(texts, 669 - 3 + 6);
    EXPECT_EQ(counts[static_cast<int>(KRKind::Bool)], 15);
    EXPECT_EQ(counts[static_cast<int>(KRKind::Int)], 55);
    EXPECT_EQ(counts[static_cast<int>(KRKind::Float)], 12);
    // Texts are strings too: 16 string settings and 672 texts make 688. The sum holds only if the
    // text group has no values of another kind.
    EXPECT_EQ(counts[static_cast<int>(KRKind::String)], 15 + 1 + texts);
}

TEST_F(DefaultStore, LookupsByPath) {
    // Any letter case finds the key.
    EXPECT_EQ(R().GetInt(u"\\general\\fontsize"), R().GetInt(u"\\General\\FontSize"));
    EXPECT_EQ(R().GetInt(u"GENERAL\\FONTSIZE"), R().GetInt(u"\\General\\FontSize"));
    // A name must match whole.
    EXPECT_EQ(R().FindNode(u"\\General\\Font"), nullptr);
    EXPECT_EQ(R().FindNode(u"\\General\\FontNameX"), nullptr);
    // Groups end with a backslash.
    EXPECT_EQ(R().GetGroup(u"\\"), &R());
    // An empty path and a null path both mean the node on which the lookup is called.
    EXPECT_EQ(R().FindNode(u""), &R());
    EXPECT_EQ(R().FindNode(static_cast<const char16_t*>(nullptr)), &R());
    EXPECT_EQ(R().GetGroup(u"\\General"), nullptr);
    KRGroup* general = R().GetGroup(u"\\General\\");
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->GetName(), u"General");
    // Depth counts from the top-level groups, which have 0; the root above them has -1.
    EXPECT_EQ(general->GetDepth(), 0);
    EXPECT_EQ(R().GetDepth(), -1);
    // Relative to a group, with or without the group's own name.
    EXPECT_EQ(general->GetInt(u"FontSize"), R().GetInt(u"\\General\\FontSize"));
    EXPECT_EQ(general->GetInt(u"General\\FontSize"), R().GetInt(u"\\General\\FontSize"));
    EXPECT_EQ(general->FindNode(u""), general);
    // Wrong class or missing key.
    EXPECT_EQ(R().GetInt(u"\\General\\FontName"), nullptr);
    EXPECT_EQ(R().GetString(u"\\General\\FontSize"), nullptr);
    // GetText does not turn numbers into text: for an Int key it answers as for a missing one.
    EXPECT_EQ(R().GetText(u"\\General\\FontSize"), u"");
    EXPECT_EQ(R().GetText(u"\\Strings\\Alerts\\NoSuchText"), u"");
    // The addresses are compared: failed lookups return a reference to one shared empty text, not
    // to a temporary.
    EXPECT_EQ(&R().GetText(u"\\Strings\\Alerts\\NoSuchText"), &R().GetText(u"\\Nothing"));
    // Other leading characters address the group itself.
    EXPECT_EQ(R().FindNode(u"\\General\\;comment"), general);
    EXPECT_EQ(R().GetPath(), u"\\");
    // A value's path has no backslash at its end and a group's path has one, so either can be
    // handed back to a lookup.
    EXPECT_EQ(R().GetInt(u"\\General\\FontSize")->GetPath(), u"\\General\\FontSize");
    EXPECT_EQ(R().GetGroup(u"\\Ranjor\\Control\\Boards\\0\\")->GetPath(), u"\\Ranjor\\Control\\Boards\\0\\");
}

TEST_F(DefaultStore, EverySettingTheProgramReadsExistsWithItsClass) {
    // The settings the program's windows, links and model read.
    std::u16string_view list(RegistryReadKeys);
    int checked = 0;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(u'\n', start);
        // The last line may lack a line break. Then end is the size of the list, start becomes one
        // more, and the loop stops.
        if (end == std::u16string_view::npos) end = list.size();
        std::u16string_view line = list.substr(start, end - start);
        // Moved on before the checks below, because their continue would otherwise read the same
        // line forever.
        start = end + 1;
        const size_t blank = line.find(u' ');
        // The test for an empty line has to come first, since line[0] must not be read from an
        // empty view.
        if (line.empty() || line[0] == u'#' || blank == std::u16string_view::npos) continue;
        const CString type(line.substr(0, blank));
        const CString path = u"\\" + CString(line.substr(blank + 1));
        KRNode* node = R().FindNode(path);
        ASSERT_NE(node, nullptr) << ToUtf8(path);
        EXPECT_TRUE(EqualsNoCase(node->TypeName(), type)) << ToUtf8(path);
        ++checked;
    }
    // Without a lower limit the test would also pass if the list were empty or no line of it could
    // be split.
    EXPECT_GT(checked, 80);
}

// Passing a definition line to FindNode can create a node. Each line is given to a new store and
// its path is then looked up without a type or value, which creates nothing.
TEST(Registry, DefinitionLinesCreateOnlyWhatTheyMay) {
    struct Case {
        const char16_t* line;
        const char16_t* path;  // looked up afterwards
        bool exists;
    };
    // A new name must stand directly before the ':', with its parent already there. In
    // "General\\Sub\\X:Int=1" the part left after General is "Sub\\X", so nothing is made. A
    // backslash right before the ':' asks for a group, otherwise a known type and an accepted
    // value are needed.
    const Case cases[] = {
        {u"General\\X:Int=5", u"\\General\\X", true},
        {u"General\\Y\\Z:Int=5", u"\\General\\Y\\Z", false},     // Y does not exist
        {u"General\\Q:Int=x", u"\\General\\Q", false},           // value refused
        {u"General\\Q1:int=7", u"\\General\\Q1", true},          // type names in any case
        {u"General\\Q2: Int=7", u"\\General\\Q2", false},        // no type name right after ':'
        {u"General\\G:Group=", u"\\General\\G", false},          // a group is no value type
        {u"General\\G\\:Group=", u"\\General\\G\\", true},       // the type name of a group is not used
        {u"General\\NewKey:Bool=yes", u"\\General\\NewKey", false},
        {u"General\\NewKey2:Bool=1", u"\\General\\NewKey2", true},
        {u"General\\U:Unknown=1", u"\\General\\U", false},
        {u"General\\S:String", u"\\General\\S", false},          // no '='
        {u"General\\Sub\\X:Int=1", u"\\General\\Sub\\X", false}, // backslash not before the ':'
        {u"General\\T:String=a\\b", u"\\General\\T", true},      // backslash inside the value
        {u"General\\E:String=", u"\\General\\E", true},
    };
    for (const Case& c : cases) {
        // A new store for each case, so that no line can find a node created by an earlier one.
        auto store = StoreOf({u"General\\:="});
        store->FindNode(c.line);
        EXPECT_EQ(store->FindNode(c.path) != nullptr, c.exists) << ToUtf8(c.line);
    }
    // The line for Z that fails in the table above works here because the group Y is defined
    // before it. Lines take effect in order, parents first.
    auto store = StoreOf({u"General\\:=", u"General\\Y\\:=", u"General\\Y\\Z:Int=5"});
    ASSERT_NE(store->GetInt(u"\\General\\Y\\Z"), nullptr);
    EXPECT_EQ(store->GetInt(u"\\General\\Y\\Z")->m_nValue, 5);
    EXPECT_TRUE(store->GetInt(u"\\General\\Y\\Z")->HasFlags(NodeAssigned));
}

TEST(Registry, AssigningExistingKeys) {
    auto store = StoreOf({u"General\\:=", u"General\\FontSize:Int=12", u"General\\T:String=old"});
    // The pointer is kept through the whole test, since assigning changes the node in place and
    // does not replace it.
    KRInt* size = store->GetInt(u"\\General\\FontSize");
    struct Case {
        const char16_t* line;
        int expected;
    };
    // The cases run in this order on one store: "abc" is expected to leave the -3 of the case
    // before it. Numbers follow the C prefixes, so "0x10" is 16 and "010" is 8.
    const Case cases[] = {
        {u"\\General\\FontSize:Int,1,,=14", 14},
        {u"\\General\\FontSize:Int=0x10", 16},
        {u"\\General\\FontSize:Int=010", 8},
        {u"\\General\\FontSize:Int=-3", -3},
        {u"\\General\\FontSize:Int=abc", -3},      // refused: unchanged
        {u"General\\FontSize:String,1=20", 20},    // the type in the line does not matter
        {u"general\\fontsize:INT=21", 21},
    };
    for (const Case& c : cases) {
        store->FindNode(c.line);
        EXPECT_EQ(size->m_nValue, c.expected) << ToUtf8(c.line);
    }
    // Flags report only for the node the parse is called on.
    int flags = 0;
    KRGroup* general = store->GetGroup(u"\\General\\");
    // The value is assigned through the group, but flags stays 0 because the parse was called on
    // the group and not on the node that took the value.
    EXPECT_EQ(general->FindNode(u"FontSize:Int=22", &flags), size);
    EXPECT_EQ(flags, 0);
    flags = 0;
    EXPECT_EQ(size->Parse(u"FontSize:Int=23", &flags), size);
    EXPECT_EQ(flags, ParseTypeAccepted | ParseValueAccepted);
    flags = 0;
    // The type name does not fit an Int, so its flag is missing, yet the value is still taken.
    size->Parse(u"FontSize:String=24", &flags);
    EXPECT_EQ(flags, ParseValueAccepted);
    EXPECT_EQ(size->m_nValue, 24);
    // Texts keep everything after the first '=' after the type.
    store->FindNode(u"\\General\\T:String=a = b  ");
    EXPECT_EQ(store->GetText(u"\\General\\T"), u"a = b  ");
    // Setters.
    EXPECT_TRUE(store->SetInt(u"\\General\\FontSize", 9));
    EXPECT_EQ(size->m_nValue, 9);
    // A setter does not convert: SetInt on a text key fails, and the text set next starts from an
    // untouched node.
    EXPECT_FALSE(store->SetInt(u"\\General\\T", 9));
    EXPECT_TRUE(store->SetText(u"\\General\\T", u"new"));
    EXPECT_EQ(store->GetText(u"\\General\\T"), u"new");
    // Unlike a definition line, SetText does not create a missing key.
    EXPECT_FALSE(store->SetText(u"\\General\\Missing", u"x"));
    KRString* text = store->GetString(u"\\General\\T");
    // A setter function that returns false refuses the new value. It is asked for a parsed line as
    // well as for a direct Set, so both leave "new" in place.
    text->SetSetter([](KRString*, const CString&, void*) { return false; }, nullptr);
    store->FindNode(u"\\General\\T:String=refused");
    EXPECT_EQ(text->m_strValue, u"new");
    EXPECT_FALSE(text->Set(u"refused"));
    // Without a setter function the node takes values directly again.
    text->SetSetter(nullptr, nullptr);
    EXPECT_TRUE(text->Set(u"accepted"));
    EXPECT_EQ(text->m_strValue, u"accepted");
}

TEST(Registry, GroupAndValueOfOneName) {
    // A group and a value may share the name B. The backslash after the name selects the group, so
    // "A\\B\\C" has to pass by the value B and go on in the group.
    auto store = StoreOf({u"A\\:=", u"A\\B\\:=", u"A\\B:Int=1", u"A\\B\\C:Int=2"});
    EXPECT_NE(store->GetInt(u"\\A\\B"), nullptr);
    EXPECT_NE(store->GetGroup(u"\\A\\B\\"), nullptr);
    EXPECT_EQ(store->GetInt(u"\\A\\B\\C")->m_nValue, 2);
    EXPECT_EQ(store->GetInt(u"\\A\\B")->m_nValue, 1);
    auto mixed = StoreOf({u"M\\:=", u"M\\v1:Int=1", u"M\\g1\\:=", u"M\\v2:Int=2", u"M\\g2\\:="});
    KRGroup* m = mixed->GetGroup(u"\\M\\");
    // Only groups are counted, not the values between them: the children are v1, g1, v2, g2, so
    // index 1 is g2 and index 2 is past the end.
    EXPECT_EQ(m->GetSubgroupAt(1), mixed->GetGroup(u"\\M\\g2\\"));
    EXPECT_EQ(m->GetSubgroupAt(2), nullptr);
    EXPECT_EQ(m->GetSubgroupAt(-1), nullptr);
    // Null asks for the first subgroup; a subgroup asks for the one after it, again passing over
    // values.
    EXPECT_EQ(m->GetNextSubgroup(nullptr), mixed->GetGroup(u"\\M\\g1\\"));
    EXPECT_EQ(m->GetNextSubgroup(m->GetSubgroupAt(0)), mixed->GetGroup(u"\\M\\g2\\"));
}

// Lookups served by a group's index give what a walk of the child lists
// by the name rules gives, also for names with other characters, names
// shared by two children and children inserted at the front.
namespace {

// The range is tested first because isalnum is defined only for unsigned char values and EOF. The
// character 0 is no name character, so the end of a line also ends a name.
bool NameChar(char16_t c) { return (c < 128 && std::isalnum(c)) || c == u'_'; }

// A slow but plain lookup that serves as the measure for the indexed one. It strips the group's
// own name, returns the group if no further name follows, and otherwise tries the children in list
// order.
const KRNode* ReferenceFind(const KRGroup* g, std::u16string_view line) {
    const CString& name = g->GetName();
    // For a group with an empty name this removes one leading backslash, so "\\a" and "a" mean the
    // same there.
    if (line.size() > name.size() && line[name.size()] == u'\\' && EqualsNoCase(line.substr(0, name.size()), name))
        line.remove_prefix(name.size() + 1);
    if (line.empty() || !NameChar(line[0])) return g;
    for (const KRNode* child : g->Children()) {
        const CString& n = child->GetName();
        if (line.size() < n.size() || !EqualsNoCase(line.substr(0, n.size()), n)) continue;
        // The character after the child's name decides whether the name matches whole; 0 stands
        // for the end of the line.
        const char16_t next = line.size() > n.size() ? line[n.size()] : 0;
        if (child->IsGroup()) {
            if (next != u'\\') continue;
            // The line is passed on with the child's name still in front, and the call strips it.
            // If nothing is found below, the loop goes on, so a later child of the same name gets
            // its turn.
            if (const KRNode* found = ReferenceFind(static_cast<const KRGroup*>(child), line)) return found;
        } else if (!NameChar(next) && next != u'\\') {
            // The first fitting value wins. For the path "a.b" a value named "a" fits, because '.'
            // ends a name, and it hides a value "a.b" that stands later in the list.
            return child;
        }
    }
    return nullptr;
}

}  // namespace

TEST(Registry, IndexedLookupsAgreeWithTheNameRules) {
    // The fixed seed makes each run build the same trees and paths, so a failure can be repeated.
    std::mt19937 random(12345);
    const char16_t alphabet[] = u"aAb_1 .";
    auto randomName = [&](bool plain) {
        CString name;
        const int length = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < length; ++i) {
            // The first five characters may all stand in a plain name; the blank and the dot,
            // which end a name in a path, are drawn only when plain is false.
            char16_t c = alphabet[random() % (plain ? 5 : 7)];
            // A path part that begins with another character would address the group itself, so a
            // name has to start with a name character.
            if (i == 0 && !NameChar(c)) c = u'a';
            name.push_back(c);
        }
        return name;
    };
    int found = 0, values = 0;
    for (int round = 0; round < 40; ++round) {
        KRegistry store;
        // The root is in the list from the start, so there is a parent for the first node. New
        // groups join it and can become parents in turn.
        std::vector<KRGroup*> groups{&store};
        const bool plain = round % 2 == 0;
        for (int i = 0; i < 60; ++i) {
            KRGroup* parent = groups[random() % groups.size()];
            KRNode* node;
            switch (random() % 3) {
            case 0: node = new KRGroup; break;
            case 1: node = new KRInt; break;
            default: node = new KRString; break;
            }
            node->SetName(randomName(plain));
            // Null inserts at the front. This happens for about one node in four, so list order
            // often differs from the order of creation, which matters when two children share a
            // name.
            parent->InsertChild(node, random() % 4 == 0 ? nullptr : parent->GetLastChild());
            if (node->IsGroup()) groups.push_back(static_cast<KRGroup*>(node));
        }
        for (int i = 0; i < 400; ++i) {
            CString path;
            if (random() % 2) path += u'\\';
            const int depth = 1 + static_cast<int>(random() % 3);
            for (int d = 0; d < depth; ++d) {
                if (d) path += u'\\';
                CString name = randomName(false);
                // Upper case is used for about half of the names, so lookups must ignore case in
                // the index too.
                if (random() % 2) name = ToUpperAscii(name);
                path += name;
            }
            if (random() % 4 == 0) path += u'\\';
            const KRNode* expected = ReferenceFind(&store, path);
            // Nodes are compared, not names, so among children of one name the index must return
            // the same one as the walk.
            ASSERT_EQ(store.FindNode(path), expected) << ToUtf8(path);
            // Results that are the root itself are left out, since paths that name nothing also
            // give them.
            if (expected && expected != &store) ++found;
            if (expected && !expected->IsGroup()) ++values;
        }
    }
    // The paths reach real nodes often enough to mean something.
    EXPECT_GT(found, 2000);
    EXPECT_GT(values, 1000);
}

TEST(Registry, IteratorWalksExpandedGroups) {
    auto store = StoreOf({u"A\\:=", u"A\\x:Int=1", u"A\\B\\:=", u"A\\B\\y:Int=2", u"C\\:=", u"z:Int=3"});
    KRIterator closed(store.get());
    // A group that is not expanded counts as one entry and its children are passed over. Groups
    // start out that way.
    EXPECT_EQ(closed.Count(), 3);  // A, C, z
    store->GetGroup(u"\\A\\")->SetExpanded(true);
    // A new iterator is made after the change. It lists a group's children directly after the
    // group, so x and B come before C.
    KRIterator open(store.get());
    EXPECT_EQ(open.Count(), 5);  // A, x, B, C, z
    EXPECT_EQ(open.GetAt(2), store->GetGroup(u"\\A\\B\\"));
    EXPECT_EQ(open.GetAt(4), store->GetInt(u"\\z"));
    EXPECT_EQ(open.GetAt(0), store->GetGroup(u"\\A\\"));
    EXPECT_EQ(open.GetAt(5), nullptr);
    store->GetGroup(u"\\A\\B\\")->SetExpanded(true);
    // Expanding B adds only its child y, which makes six.
    EXPECT_EQ(KRIterator(store.get()).Count(), 6);
}

TEST(Registry, PrototypesAndTypeNames) {
    KRegistry::RegisterTypes();
    KRegistry::RegisterTypes();
    // Registering twice must not add the five prototypes again.
    EXPECT_EQ(theRegistryTypes.GetCount(), 5);
    for (const char16_t* name : {u"Group", u"string", u"INT", u"Bool", u"float"}) {
        ASSERT_NE(FindPrototype(name), nullptr);
        EXPECT_TRUE(EqualsNoCase(FindPrototype(name)->TypeName(), name));
    }
    EXPECT_EQ(FindPrototype(u"Double"), nullptr);
}

TEST(Registry, OneLockForBothThreads) {
    std::unique_ptr<KRegistry> store(CreateDefaultRegistry());
    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::thread reader([&] {
        while (!stop) {
            // text below refers to a string inside the store, so the lock has to stay held until
            // the last use of it.
            KMutexLock lock(KRegistry::GetLock());
            const CString& text = store->GetText(u"\\Strings\\Alerts\\SaveFailure");
            // The texts written by the other thread have at least 11 characters, so a shorter one
            // was seen in the middle of a change.
            if (text.size() < 4) ADD_FAILURE() << "torn text";
            if (!store->GetInt(u"\\General\\FontSize")) ADD_FAILURE() << "lost key";
            ++reads;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // The group has to be created first; the next line would create nothing without it.
        store->FindNode(Format(u"\\Scoreboards\\N%ld\\:=", i));
        store->FindNode(Format(u"\\Scoreboards\\N%ld\\Name:String=Board %ld", i, i));
        store->SetText(u"\\Strings\\Alerts\\SaveFailure", i % 2 ? CString(u"Failure during application data save.") : CString(u"Save failed"));
    }
    while (reads < 100) std::this_thread::yield();
    // Set only after 100 reads, so the test cannot pass without the reader having run.
    stop = true;
    reader.join();
    EXPECT_EQ(store->GetText(u"\\Scoreboards\\N1999\\Name"), u"Board 1999");
    // Held by one thread, the lock is refused to another.
    KMutexLock held(KRegistry::GetLock());
    // Starts as true, so that a false at the end must have come from the other thread.
    bool taken = true;
    // The join below returns only if this attempt gives up without waiting, because the lock stays
    // held here until the test ends.
    std::thread other([&] { taken = KRegistry::GetLock().Lock(0); });
    other.join();
    EXPECT_FALSE(taken);
}
