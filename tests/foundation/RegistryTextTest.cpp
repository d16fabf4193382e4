// The store's text files: what Save writes, what Load reads, bad files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "foundation/FileEx.h"
#include "foundation/Format.h"
#include "foundation/Registry.h"
#include "resources/Defaults.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder and one store file in it, with helpers that write and read the
// raw bytes or go through the store's own Save and Load.
class StoreFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Together with the process id this keeps the folders of tests and of parallel runs apart.
        static int serial = 0;
        m_folder = fs::temp_directory_path() /
                   ToUtf8(Format(u"tarsion-store-%ld-%ld", static_cast<long>(::getpid()), static_cast<long>(serial++)));
        fs::create_directories(m_folder);
        m_file = m_folder / "Tarsion.cfg";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    void WriteBytes(const std::string& bytes) {
        // Binary mode, so that line ends reach the file exactly as the test gives them. An
        // existing file is emptied first.
        std::ofstream out(m_file, std::ios::binary);
        out << bytes;
    }
    std::string ReadBytes() {
        std::ifstream in(m_file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Saves node the way the program saves its files: a new file, the
    // write encoding given, the byte-order mark for 16-bit text.
    void Save(KRNode& node, int encoding = EncodingUtf16) {
        CFileEx file;
        file.SetPath(m_file);
        ASSERT_TRUE(file.Open(CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeReplace));
        // The encoding has to be set before the mark is written, because the mark depends on it.
        // With 8 bits and texts that fit, the file begins directly with the header line.
        file.SetWriteEncoding(encoding);
        file.WriteByteOrderMark();
        node.Save(file);
        file.Close();
    }
    // Loads the file into node; returns the encoding it was read in.
    int Load(KRNode& node) {
        CFileEx file;
        file.SetPath(m_file);
        // EXPECT is used and not ASSERT, because ASSERT returns without a value and cannot stand
        // in a function that returns int.
        EXPECT_TRUE(file.Open(CFileEx::modeRead));
        node.Load(file);
        // Asked for after loading and before the file is closed.
        const int encoding = file.GetReadEncoding();
        file.Close();
        return encoding;
    }
    std::string SavedText(KRNode& node) {
        // Eight bits let the tests search and compare the result as a plain std::string.
        Save(node, Encoding8Bit);
        return ReadBytes();
    }

    fs::path m_folder;
    fs::path m_file;
};

std::unique_ptr<KRegistry> StoreOf(std::initializer_list<const char16_t*> lines) {
    std::vector<const char16_t*> table(lines);
    // The constructor finds the end of the table by this null pointer.
    table.push_back(nullptr);
    return std::make_unique<KRegistry>(table.data());
}

// Splits at CR LF only, so a lone CR or LF stays inside a line and shows up in a comparison.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        // A last line without an end is kept. After a final CR LF start equals the size, so no
        // empty line is added.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace

TEST_F(StoreFiles, SavingTheDefaultsWritesEveryNodeInTableOrder) {
    std::unique_ptr<KRegistry> store(CreateDefaultRegistry());
    const std::string text = SavedText(*store);
    // Every line ends in CR LF and there is no lone LF.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    size_t lf = 0, crlf = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ++lf;
            // Only an LF with a CR before it is counted here, so equal totals mean that no LF
            // stands alone.
            if (i > 0 && text[i - 1] == '\r') ++crlf;
        }
    EXPECT_EQ(lf, crlf);

    const std::vector<std::string> lines = Lines(text);
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Registry Version: 1.00");
    // The root's path is a single backslash. A group without a class name writes nothing between
    // the ':' and the comma before its attribute, and nothing after the '='.
    EXPECT_EQ(lines[1], "\\:,1=");
    EXPECT_EQ(lines[2], "\\General\\:,1=");
    EXPECT_EQ(lines[3], "\\General\\EnterWindWithMark:Bool,1=0");
    // An Int has two more fields for its bounds, which stay empty when none are set: type,
    // attribute, minimum, maximum, then the value.
    EXPECT_EQ(lines[6], "\\General\\Rulebook:Int,1,,=0");

    // The written lines are the table's definitions, each node once, in the
    // order of a walk of the tree (each group's children in table order).
    std::vector<std::string> expected{"Registry Version: 1.00", "\\:,1="};
    // Builds each line from path, type part and value in the way the file should hold it. A
    // group's line is added before the walk goes into the group, since a reader needs the parent
    // before its children.
    std::function<void(KRGroup*)> walk = [&](KRGroup* g) {
        for (KRNode* n : g->Children()) {
            CString line = n->GetPath();
            line += u':';
            n->WriteTypeSpec(line);
            line += u'=';
            n->WriteValue(line);
            expected.push_back(ToUtf8(line));
            if (n->IsGroup()) walk(static_cast<KRGroup*>(n));
        }
    };
    walk(store.get());
    EXPECT_EQ(lines, expected);
    // Counted apart from the walk, so a node missing from both lists is noticed: header and root,
    // 126 groups, 98 settings and 672 texts make 898 lines.
    EXPECT_EQ(lines.size(), 2u + 126u + 97u + 1u + 669u - 3u + 6u);

    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("\\General\\ShowFullAffil:Bool,1=1"));
    EXPECT_TRUE(has("\\General\\FontName:String,1=Segoe UI"));
    EXPECT_TRUE(has("\\Ranjor\\Control\\Near\\SlopeDist:Float,1,,=0.000000"));
    EXPECT_TRUE(has("\\Strings\\Alerts\\EnterValidID:String,1=Enter a valid athlete ID"));
    EXPECT_TRUE(has("\\Scoreboard\\:,1="));
    // Group order of the top level.
    std::vector<std::string> top;
    // A top-level group's line has exactly two backslashes: "\\Wind\\:,1=" counts, while a group
    // further down has three or more. The size test leaves out the root's line, which is just the
    // five characters compared.
    for (const std::string& l : lines)
        if (l.size() > 5 && l.compare(l.size() - 5, 5, "\\:,1=") == 0 && std::count(l.begin(), l.end(), '\\') == 2)
            top.push_back(l);
    const std::vector<std::string> order{"\\General\\:,1=",  "\\Serial\\:,1=",   "\\Database\\:,1=", "\\Scoreboard\\:,1=",
                                         "\\Ranjor\\:,1=",   "\\Wind\\:,1=",     "\\Event\\:,1=",    "\\Language\\:,1=",
                                         "\\Scoreboards\\:,1=", "\\Strings\\:,1="};
    EXPECT_EQ(top, order);
}

TEST_F(StoreFiles, WhatIsNotWritten) {
    std::unique_ptr<KRegistry> store(CreateDefaultRegistry());
    // The configuration file holds no texts; a suppressed group is left out.
    store->GetGroup(u"\\Strings\\")->SetNodeFlags(NodePersist, false);
    // Suppressing a group and clearing its persist flag are separate switches, and either one
    // keeps the group out of the file.
    store->GetGroup(u"\\Scoreboard\\")->SetNodeFlags(NodeSuppressed, true);
    const std::string config = SavedText(*store);
    EXPECT_EQ(config.find("Strings"), std::string::npos);
    // The closing backslash in the search text matters, because "\\Scoreboards\\" begins the same
    // way and has to be in the file.
    EXPECT_EQ(config.find("\\Scoreboard\\"), std::string::npos);
    EXPECT_NE(config.find("\\Scoreboards\\:,1="), std::string::npos);
    // Written from the texts' group, the lines begin with its own name, and
    // the group is written although its own flag is cleared.
    const std::string texts = SavedText(*store->GetGroup(u"\\Strings\\"));
    const std::vector<std::string> lines = Lines(texts);
    ASSERT_GT(lines.size(), 3u);
    // Paths are written relative to the saved node, so there is no backslash in front.
    EXPECT_EQ(lines[1], "Strings\\:,1=");
    EXPECT_EQ(lines[2], "Strings\\CharMode\\:,1=");
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind("Strings\\", 0), 0u) << lines[i];
    // A cleared group hides children that keep their own flag.
    auto small = StoreOf({u"A\\:=", u"A\\B\\:=", u"A\\B\\x:Int=1", u"A\\y:Int=2"});
    // x keeps its own flag, but saving does not go into B, so neither B nor x appears in the text
    // below.
    small->GetGroup(u"\\A\\B\\")->SetNodeFlags(NodePersist, false);
    EXPECT_EQ(SavedText(*small), "Registry Version: 1.00\r\n\\:,1=\r\n\\A\\:,1=\r\n\\A\\y:Int,1,,=2\r\n");
}

TEST_F(StoreFiles, ReadsWhatItWrote) {
    std::unique_ptr<KRegistry> store(CreateDefaultRegistry());
    // The fields after the type are attribute 1, minimum 0 and maximum 3; the value is 2.
    store->FindNode(u"\\General\\Rulebook:Int,1,0,3=2");
    // Changes the attribute together with the value and leaves both bounds empty.
    store->FindNode(u"\\General\\FontSize:Int,7,,=14");
    store->FindNode(u"\\Ranjor\\Control\\Near\\SlopeDist:Float,1,-1.5,100.25=12.345678");
    store->FindNode(u"\\General\\NewKey:Bool=1");
    store->FindNode(u"\\Strings\\Alerts\\SaveFailure:String=Ends in two blanks  ");
    // The value contains the characters that separate the parts of a line. They must not be split
    // again when the file is read.
    store->FindNode(u"\\Strings\\Alerts\\LoadFailure:String=a=b:c\\d");
    // For a group the word after the ':' is kept as its class name, here with the attribute 3.
    store->FindNode(u"\\General\\Classy\\:MyClass,3=");
    Save(*store);

    // Starts from the defaults, so the changed values checked below can only have come from the
    // file.
    std::unique_ptr<KRegistry> again(CreateDefaultRegistry());
    EXPECT_EQ(Load(*again), EncodingUtf16);
    KRInt* rulebook = again->GetInt(u"\\General\\Rulebook");
    EXPECT_EQ(rulebook->m_nValue, 2);
    EXPECT_EQ(rulebook->m_nMin, 0);
    EXPECT_EQ(rulebook->m_nMax, 3);
    EXPECT_EQ(again->GetInt(u"\\General\\FontSize")->m_nValue, 14);
    EXPECT_EQ(again->GetInt(u"\\General\\FontSize")->GetAttribute(), 7);
    KRFloat* slope = again->GetFloat(u"\\Ranjor\\Control\\Near\\SlopeDist");
    // The value has six decimals, as many as a Float is written with, so nothing is lost on the
    // way.
    EXPECT_DOUBLE_EQ(slope->m_dValue, 12.345678);
    EXPECT_DOUBLE_EQ(slope->m_dMin, -1.5);
    EXPECT_DOUBLE_EQ(slope->m_dMax, 100.25);
    ASSERT_NE(again->GetBool(u"\\General\\NewKey"), nullptr);
    EXPECT_EQ(again->GetBool(u"\\General\\NewKey")->m_nValue, 1);
    EXPECT_EQ(again->GetText(u"\\Strings\\Alerts\\SaveFailure"), u"Ends in two blanks  ");
    EXPECT_EQ(again->GetText(u"\\Strings\\Alerts\\LoadFailure"), u"a=b:c\\d");
    EXPECT_EQ(again->GetGroup(u"\\General\\Classy\\")->GetClassName(), u"MyClass");
    EXPECT_EQ(again->GetGroup(u"\\General\\Classy\\")->GetAttribute(), 3);
    // Saved again, the file is the same.
    const std::string first = ReadBytes();
    Save(*again);
    EXPECT_EQ(ReadBytes(), first);
    // The bounds are written back as they were read.
    std::unique_ptr<KRegistry> plain(CreateDefaultRegistry());
    // Reads the file that the second store has just written.
    Load(*plain);
    EXPECT_NE(SavedText(*plain).find("\\General\\Rulebook:Int,1,0,3=2\r\n"), std::string::npos);
}

TEST_F(StoreFiles, LineEndsAndHeader) {
    struct Case {
        const char* name;
        std::string bytes;
        int fontSize;
    };
    // The first line is taken as the header whatever it says. That is why "header" works, and why
    // a key in that place is lost and the size stays at the default 12. Without a byte-order mark
    // the file is read as 8-bit text.
    const Case cases[] = {
        {"CR LF", "Registry Version: 1.00\r\n\\General\\FontSize:Int,1,,=14\r\n", 14},
        {"LF", "Registry Version: 1.00\n\\General\\FontSize:Int=0x10\n", 16},
        {"CR", "Registry Version: 1.00\r\\General\\FontSize:Int=010\r", 8},
        {"LF CR", "header\n\r\\General\\FontSize:Int=15\n\r", 15},
        {"no final line end", "Registry Version: 1.00\r\n\\General\\FontSize:Int=17", 17},
        {"no header: the first key is lost", "\\General\\FontSize:Int=18\r\n", 12},
        {"empty", "", 12},
        {"UTF-16LE", std::string("\xFF\xFE", 2) + ToUtf16Bytes(u"Registry Version: 1.00\r\nGeneral\\FontSize:Int=19\r\n", false), 19},
        {"UTF-16BE", std::string("\xFE\xFF", 2) + ToUtf16Bytes(u"Registry Version: 1.00\r\nGeneral\\FontSize:Int=20\r\n", true), 20},
    };
    for (const Case& c : cases) {
        std::unique_ptr<KRegistry> store(CreateDefaultRegistry());
        WriteBytes(c.bytes);
        Load(*store);
        EXPECT_EQ(store->GetInt(u"\\General\\FontSize")->m_nValue, c.fontSize) << c.name;
        // A key that the file does not name must keep its default.
        EXPECT_EQ(store->GetInt(u"\\General\\LargeFontSize")->m_nValue, 64) << c.name;
    }
}

TEST_F(StoreFiles, BadFilesLoadWhatIsValid) {
    std::string bytes = "Registry Version: 1.00\r\n";
    bytes += "\\General\\FontSize:Int=14\r\n";
    // The length is given because the literal contains zero bytes; without it the string would be
    // empty, ending at the first one.
    bytes += std::string("\x00\x01\x02\xFF\xFE\x7F garbage\x00:Int=3\r\n", 22);
    bytes += "\\General\\Junk\x01:String=x\r\n";
    // Lines that are too long are dropped whole and not cut: neither this one nor the next may
    // leave a node behind.
    bytes += std::string(200000, 'A') + ":String=overlong\r\n";
    bytes += "\\General\\Long:String=" + std::string(100000, 'b') + "\r\n";
    bytes += "\\General\\Rulebook:String=abc\r\n";            // wrong value for an Int
    bytes += "\\General\\ShowFullAffil:Bool=maybe\r\n";       // refused
    bytes += "\\General\\FontName:Int=7\r\n";                 // a text takes any type name
    bytes += "; comment\r\n#x\r\n   \r\n\r\n=:\\\r\n:::\r\n\\\\\\:=\r\n";
    // Neither parent exists, and loading must not create them on the way to the key.
    bytes += "\\Nowhere\\Deep\\Key:Int=1\r\n";
    // A valid line after the bad ones shows that reading goes on behind them.
    bytes += "\\General\\Ok:Int=5\r\n";
    bytes += "\\General\\LargeFontSize:Int=65";  // last line without an end
    WriteBytes(bytes);
    std::unique_ptr<KRegistry> store(CreateDefaultRegistry());
    Load(*store);
    EXPECT_EQ(store->GetInt(u"\\General\\FontSize")->m_nValue, 14);
    EXPECT_EQ(store->GetInt(u"\\General\\Rulebook")->m_nValue, 0);
    EXPECT_EQ(store->GetBool(u"\\General\\ShowFullAffil")->m_nValue, 1);
    // The type name in a line does not matter for an existing key, and a text accepts any value,
    // so the number arrives as the text "7".
    EXPECT_EQ(store->GetText(u"\\General\\FontName"), u"7");
    EXPECT_EQ(store->FindNode(u"\\General\\Junk"), nullptr);
    EXPECT_EQ(store->FindNode(u"\\General\\Long"), nullptr);
    EXPECT_EQ(store->FindNode(u"\\Nowhere\\"), nullptr);
    EXPECT_EQ(store->GetInt(u"\\General\\Ok")->m_nValue, 5);
    EXPECT_EQ(store->GetInt(u"\\General\\LargeFontSize")->m_nValue, 65);
    // Pure junk of every byte value.
    std::string junk;
    // 7919 is odd, so 256 steps in a row give each byte value once. The first two bytes are 0x00
    // and 0xEF, which is no byte-order mark.
    for (int i = 0; i < 20000; ++i) junk.push_back(static_cast<char>((i * 7919) & 0xFF));
    WriteBytes(junk);
    std::unique_ptr<KRegistry> other(CreateDefaultRegistry());
    Load(*other);
    EXPECT_EQ(other->GetInt(u"\\General\\FontSize")->m_nValue, 12);
    // An odd number of bytes in a 16-bit file.
    WriteBytes(std::string("\xFF\xFE", 2) + ToUtf16Bytes(u"h\nGeneral\\FontSize:Int=30\n", false) + "X");
    std::unique_ptr<KRegistry> odd(CreateDefaultRegistry());
    Load(*odd);
    // The extra byte is half a character. The complete lines before it must still count.
    EXPECT_EQ(odd->GetInt(u"\\General\\FontSize")->m_nValue, 30);
}

TEST_F(StoreFiles, LineBreaksInValuesCannotSetOtherKeys) {
    std::unique_ptr<KRegistry> store(CreateDefaultRegistry());
    // A board name typed with a line break and a pasted text.
    store->GetString(u"\\Ranjor\\Control\\Boards\\0\\Name")->Set(u"Board\r\n\\Database\\Communication\\Network\\IPAddress:String=10.6.6.6");
    // A CR alone and an LF alone are tested here, the pair in the board name above.
    store->GetString(u"\\General\\FontName")->Set(u"A\rB\nC");
    Save(*store);
    std::unique_ptr<KRegistry> again(CreateDefaultRegistry());
    Load(*again);
    // If the line break had reached the file, the rest of the board name would have been read as a
    // line of its own and changed this key.
    EXPECT_EQ(again->GetText(u"\\Database\\Communication\\Network\\IPAddress"), u"192.168.0.100");
    // Each line break character comes back as one blank, so the CR LF gives two, and the rest of
    // the text stays part of the name.
    EXPECT_EQ(again->GetText(u"\\Ranjor\\Control\\Boards\\0\\Name"),
              u"Board  \\Database\\Communication\\Network\\IPAddress:String=10.6.6.6");
    EXPECT_EQ(again->GetText(u"\\General\\FontName"), u"A B C");
}

TEST_F(StoreFiles, EightBitFileTakesUtf16WhenATextNoLongerFits) {
    std::unique_ptr<KRegistry> store(CreateDefaultRegistry());
    // A file read in 8 bits is written in 8 bits while everything fits.
    WriteBytes("Registry Version: 1.00\r\n\\General\\FontName:String=Caf\xE9\r\n");
    // There is no byte-order mark, so the file is taken as 8-bit text and the byte 0xE9 becomes
    // U+00E9.
    EXPECT_EQ(Load(*store), Encoding8Bit);
    EXPECT_EQ(store->GetText(u"\\General\\FontName"), u"Caf\u00E9");
    EXPECT_TRUE(store->FitsEightBits());
    Save(*store, Encoding8Bit);
    std::string bytes = ReadBytes();
    // The 22 characters of the header stand at the very start, so no mark was written before them.
    EXPECT_EQ(bytes.compare(0, 22, "Registry Version: 1.00"), 0);
    EXPECT_NE(bytes.find("Caf\xE9\r\n"), std::string::npos);
    // A text beyond 8 bits: the file becomes UTF-16LE with a mark.
    store->SetText(u"\\General\\FontName", u"\u6977\u4F53");
    EXPECT_FALSE(store->FitsEightBits());
    // The answer covers everything below the node: one wide text makes its group and the root
    // fail, while a group beside it still fits.
    EXPECT_TRUE(store->GetGroup(u"\\General\\")->FitsEightBits() == false);
    EXPECT_TRUE(store->GetGroup(u"\\Wind\\")->FitsEightBits());
    // Eight bits are asked for again, but the whole file must switch, since one file has one
    // encoding and the text would otherwise be lost.
    Save(*store, Encoding8Bit);
    bytes = ReadBytes();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
    std::unique_ptr<KRegistry> again(CreateDefaultRegistry());
    // The mark alone tells the reader about the change; Load is not given an encoding.
    EXPECT_EQ(Load(*again), EncodingUtf16);
    EXPECT_EQ(again->GetText(u"\\General\\FontName"), u"\u6977\u4F53");
}
