// Every text the program's windows and code name by key is in the default
// table: the keys of every window's text table (and the places they name
// exist in the window), and every "\Strings\..." key the sources name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "foundation/Registry.h"
#include "resources/Defaults.h"
#include "resources/Templates.h"
#include "shell/MainFrame.h"

namespace fs = std::filesystem;

namespace {

// Checks the text keys used by the program against the default registry, which SetUp builds anew
// for each test next to the main frame's templates. One test walks the text tables registered in
// KTemplates and looks up each bound key and the control, menu item or tool it belongs to. Another
// reads the source files from disk, collects the key literals with a pattern and puts them to the
// same HasText. Both end in loops that would pass on empty input, so each also demands a minimum
// count.
class TextKeys : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterMainFrameTemplates();
        m_store.reset(CreateDefaultRegistry());
    }
    // A text of the default table (not empty), or a group of it.
    bool HasText(const CString& key) const {
        KRNode* node = m_store->FindNode(key);
        if (!node) return false;
        // A key that ends in a backslash is a prefix that code completes later, so it has to name
        // a group and not a text.
        if (key.back() == u'\\') return node->Kind() == KRKind::Group;
        // The kind is tested first because the cast is valid only for a string node.
        return node->Kind() == KRKind::String && !static_cast<KRString*>(node)->m_strValue.empty();
    }
    std::unique_ptr<KRegistry> m_store;
};

// Searches depth first. An item with a popup of its own is a submenu, so its id does not count as
// a match, but the items inside it are searched.
bool MenuHas(const std::vector<KMenuItemTemplate>& items, int id) {
    for (const KMenuItemTemplate& item : items) {
        if (item.id == id && item.popup.empty()) return true;
        if (MenuHas(item.popup, id)) return true;
    }
    return false;
}

TEST_F(TextKeys, EveryBoundKeyIsADefaultTextAndEveryPlaceIsInItsWindow) {
    int checked = 0;
    for (int id : KTemplates::TextTableIds()) {
        const KTextTable* table = KTemplates::FindTexts(id);
        const KDialogTemplate* dialog = KTemplates::FindDialog(table->window);
        // An ASSERT, since the control search below reads through this pointer.
        ASSERT_NE(dialog, nullptr) << "the text table " << id << " has no window";
        const KMenuTemplate* menu = table->menu ? KTemplates::FindMenu(table->menu) : nullptr;
        const KToolbarTemplate* tools = table->toolbar ? KTemplates::FindToolbar(table->toolbar) : nullptr;
        // An id of 0 means the window has no menu, and then a null pointer is right. A menu that
        // is named but not registered gives true against false and fails here.
        EXPECT_EQ(table->menu != 0, menu != nullptr) << id;
        EXPECT_EQ(table->toolbar != 0, tools != nullptr) << id;
        for (const KTextBinding& b : table->texts) {
            SCOPED_TRACE(testing::Message() << "window " << id << ", " << ToUtf8(b.key));
            EXPECT_TRUE(HasText(b.key));
            switch (b.place) {
                case KTextPlace::Caption:
                    break;
                case KTextPlace::Control:
                case KTextPlace::Label:
                case KTextPlace::ToolTip: {
                    bool found = false;
                    for (const KControlTemplate& c : dialog->controls) found = found || c.id == b.id;
                    EXPECT_TRUE(found) << "no control " << b.id;
                    break;
                }
                case KTextPlace::MenuPopup:
                    ASSERT_NE(menu, nullptr);
                    // For a popup the id is a position in the menu bar, so with four popups the
                    // last one is 3.
                    EXPECT_LT(b.id, int(menu->popups.size()));
                    break;
                case KTextPlace::MenuItem:
                    ASSERT_NE(menu, nullptr);
                    EXPECT_TRUE(MenuHas(menu->popups, b.id)) << "no menu item " << b.id;
                    break;
                case KTextPlace::Tool: {
                    ASSERT_NE(tools, nullptr);
                    bool found = false;
                    for (const KToolTemplate& t : tools->tools) found = found || t.id == b.id;
                    EXPECT_TRUE(found) << "no tool " << b.id;
                    break;
                }
            }
            ++checked;
        }
    }
    // Without this the test would pass when no table is registered.
    EXPECT_GT(checked, 0);
}

TEST_F(TextKeys, NoTableOfTheProgramWasRefused) {
    for (const std::string& refused : KTemplates::Refusals())
        EXPECT_NE(refused.find("939"), std::string::npos) << refused;  // only the registry's own test
}

// The "\\Strings\\..." literals of the program's sources (and of the
// example screen), which the code looks texts up by.
std::set<std::string> KeysNamedInSources() {
    std::set<std::string> keys;
    // Each pair of backslashes in the pattern matches one in the source text, where they stand
    // doubled. The group leaves out the quotes and the u prefix. The last quote is escaped because
    // a bare one after the parenthesis would end the raw string.
    const std::regex literal(R"(u?"(\\\\Strings\\\\[A-Za-z0-9_\\]*)\")");
    const fs::path root = TARSION_SOURCE_DIR;
    for (const char* folder :
         {"foundation", "model", "links", "platform", "shell", "screens", "resources", "tests/screens"}) {
        // Iterating over a folder that does not exist would throw.
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The match iterators point into this string, so it needs a name and has to outlive
            // the loop.
            const std::string s = text.str();
            for (auto it = std::sregex_iterator(s.begin(), s.end(), literal); it != std::sregex_iterator(); ++it) {
                std::string key = (*it)[1].str();
                std::string plain;  // "\\\\" in the source is one backslash
                for (size_t i = 0; i < key.size(); ++i) {
                    plain += key[i];
                    if (key[i] == '\\' && i + 1 < key.size() && key[i + 1] == '\\') ++i;
                }
                keys.insert(plain);
            }
        }
    }
    return keys;
}

TEST_F(TextKeys, EveryTextKeyTheSourcesNameIsADefaultText) {
    const std::set<std::string> keys = KeysNamedInSources();
    // A wrong source folder or a pattern that matches nothing would leave the set empty and the
    // loop below with nothing to test.
    EXPECT_GT(keys.size(), 50u);
    for (const std::string& key : keys) EXPECT_TRUE(HasText(FromUtf8(key))) << key;
}

}  // namespace
