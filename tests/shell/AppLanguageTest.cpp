// Language files: the choice list, the best choice for the setting, the
// load over the default texts and the save back into the file read.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/FileEx.h"
#include "foundation/Registry.h"
#include "resources/Defaults.h"
#include "shell/Language.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"

namespace {

namespace fs = std::filesystem;

// Tests the language file functions against a private registry store and a temporary program
// folder. The usual path is to write files, scan them into \Language\Choices, set
// \Language\Choice, and load the file that fits best over the default texts. Loading fills a
// KLanguageState with the file's name, first line and encoding, and saving works from that state.
// So the scan and the setting must come before a load, and a load before a save.
class AppLanguage : public ::testing::Test {
protected:
    // This may be called again within a test: the new store replaces the old one, while the files
    // in m_home stay.
    void SetUp() override {
        KRegistry::RegisterTypes();
        m_store = std::make_unique<KRegistry>(nullptr);
        m_store->AddDefaults(GetDefaultTable());
    }
    void Write(const char* name, const std::string& bytes) { WriteBytes(m_home.Program() / name, bytes); }
    // Choices count from 1. A missing entry gives "(none)", so it cannot be mistaken for an empty
    // one.
    std::string Choice(int n) {
        KRString* s = m_store->GetString(ToUtf8String(Format(u"\\Language\\Choices\\%ld", long(n))));
        return s ? ToUtf8(s->GetValue()) : std::string("(none)");
    }
    static CString ToUtf8String(const CString& s) { return s; }
    std::string Text(const char16_t* key) { return ToUtf8(m_store->GetText(key)); }

    TempHome m_home{TempHome::ProgramHome};
    std::unique_ptr<KRegistry> m_store;
};

// Mixes paths with and without the leading backslash, bare group lines, and entries outside
// Strings that a load must ignore. The first line holds the language's name and its locale.
const char* const GermanFile =
    "German,de_DE\n"
    "Registry Version: 1.00\n"
    "Strings\\MenuBar\\About\\Title:String=Hilfe\n"
    "\\Strings\\Info\\TarsionOpen:String=Tarsion gestartet\n"
    "Strings\\Extra\\:=\n"
    "Strings\\Extra\\Only:String=Nur hier\n"
    "General\\FontName:String=Wingdings\n"
    "\\Database\\:=\n"
    "Language\\Choice:String=xx\n";

TEST_F(AppLanguage, ChoicesAreListedInNameOrderAndFilesWithoutALineEndLeftOut) {
    // "B.lng" is written first and also sorts first by byte value, so finding "a.lng" ahead of it
    // proves that case is ignored in the order.
    Write("B.lng", "German,de_DE\nRegistry Version: 1.00\n");
    Write("a.lng", "English,en_US\r\nRegistry Version: 1.00\r\n");
    Write("c.lng", "Single,xx_XX");
    Write("empty.lng", "");
    Write("notes.txt", "Other,en_US\n");
    // The 1 returned is not the number of files, as two are listed. The others drop out for
    // lacking a line end, being empty, or not ending in .lng.
    EXPECT_EQ(ScanLanguageFiles(m_store.get(), m_home.Program()), 1);
    // An entry is the file name, a comma and the file's first line, without the carriage return
    // this file has.
    EXPECT_EQ(Choice(1), "a.lng,English,en_US");
    EXPECT_EQ(Choice(2), "B.lng,German,de_DE");
    EXPECT_EQ(Choice(3), "(none)");
    EXPECT_FALSE(m_store->GetGroup(u"\\Language\\Choices\\")->HasFlags(NodePersist));
}

TEST_F(AppLanguage, TheBestFittingLocaleIsChosen) {
    // The cases fix the ranking: an exact locale wins even when listed later, otherwise the first
    // file of the same language is taken, and case does not matter. With en_GB set and only en_US
    // and en_AU present, a.lng is chosen. Another language or an empty setting finds nothing.
    struct Case {
        const char* setting;
        std::vector<std::pair<const char*, const char*>> files;  // name, locale
        const char* chosen;                                      // null: none
    } cases[] = {
        {"en", {{"a.lng", "en_US"}, {"b.lng", "en_GB"}}, "a.lng"},
        {"de_DE", {{"a.lng", "de_AT"}, {"b.lng", "de_DE"}}, "b.lng"},
        {"de_DE", {{"a.lng", "de_AT"}}, "a.lng"},
        {"en_GB", {{"a.lng", "en_US"}, {"b.lng", "en_GB"}}, "b.lng"},
        {"en_GB", {{"a.lng", "en_US"}, {"b.lng", "en_AU"}}, "a.lng"},
        {"EN_us", {{"a.lng", "en_US"}}, "a.lng"},
        {"fr_FR", {{"a.lng", "en_US"}}, nullptr},
        {"", {{"a.lng", "en_US"}}, nullptr},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh store and an emptied folder, or the choices and files of the
        // case before would still compete.
        SetUp();
        for (const auto& entry : fs::directory_iterator(m_home.Program())) fs::remove(entry.path());
        for (const auto& [name, locale] : c.files) Write(name, std::string("Lang,") + locale + "\nRegistry Version: 1.00\n");
        ScanLanguageFiles(m_store.get(), m_home.Program());
        ASSERT_TRUE(m_store->SetText(u"\\Language\\Choice", FromUtf8(c.setting)));
        KRString* found = FindLanguageChoice(m_store.get());
        CString name;
        // Field 0 of an entry such as "b.lng,Lang,de_DE" is the file name.
        if (found) CStringEx(found->GetValue()).GetField(name, 0, u',');
        EXPECT_EQ(found ? ToUtf8(name) : std::string("(none)"), c.chosen ? c.chosen : "(none)") << c.setting;
    }
}

TEST_F(AppLanguage, OnlyTextsAreTakenFromALanguageFile) {
    Write("de.lng", GermanFile);
    ScanLanguageFiles(m_store.get(), m_home.Program());
    m_store->SetText(u"\\Language\\Choice", u"de_DE");
    KLanguageState state;
    ASSERT_TRUE(LoadLanguageFile(m_store.get(), m_home.Program(), state));
    EXPECT_EQ(Text(u"\\Strings\\MenuBar\\About\\Title"), "Hilfe");
    EXPECT_EQ(Text(u"\\Strings\\Info\\TarsionOpen"), "Tarsion gestartet");
    EXPECT_EQ(Text(u"\\Strings\\Extra\\Only"), "Nur hier");
    // Settings stay as they were.
    EXPECT_EQ(Text(u"\\General\\FontName"), "Segoe UI");
    // The file's own "xx" for this setting must not replace the choice made by the user.
    EXPECT_EQ(Text(u"\\Language\\Choice"), "de_DE");
    EXPECT_EQ(ToUtf8(state.m_strFile), "de.lng");
    EXPECT_EQ(ToUtf8(state.m_strDescription), "German,de_DE");
    EXPECT_EQ(state.m_nEncoding, Encoding8Bit);
}

TEST_F(AppLanguage, ADamagedLanguageFileKeepsItsGoodLinesAndTheDefaults) {
    std::string junk = "Broken,de_DE\nRegistry Version: 1.00\n";
    // The length is given because the text contains a zero byte, where a plain literal would end:
    // 4 odd bytes, 7 letters and the line end make 12.
    junk += std::string("\x01\x02\xFF\x00garbage\n", 12);
    junk += "Strings\\MenuBar\\About\\Title:String=Hilfe\n";
    // An overlong value is dropped whole, not shortened: the default "Tarsion Started" must
    // remain.
    junk += "Strings\\Info\\TarsionOpen:String=" + std::string(70000, 'x') + "\n";
    junk += "Strings\\MenuBar\\Event\\Title:Stri";  // cut off
    Write("de.lng", junk);
    ScanLanguageFiles(m_store.get(), m_home.Program());
    m_store->SetText(u"\\Language\\Choice", u"de_DE");
    KLanguageState state;
    // Bad lines do not make the load fail; good lines after them still count.
    EXPECT_TRUE(LoadLanguageFile(m_store.get(), m_home.Program(), state));
    EXPECT_EQ(Text(u"\\Strings\\MenuBar\\About\\Title"), "Hilfe");
    EXPECT_EQ(Text(u"\\Strings\\Info\\TarsionOpen"), "Tarsion Started");
    EXPECT_EQ(Text(u"\\Strings\\MenuBar\\Event\\Title"), "Event");
}

TEST_F(AppLanguage, TheSaveGoesIntoTheFileThatWasReadAndNoOther) {
    Write("de.lng", GermanFile);
    Write("fr.lng", "French,fr_FR\nRegistry Version: 1.00\nStrings\\MenuBar\\About\\Title:String=Aide\n");
    // The exact bytes are kept so that any rewriting of the French file shows up, even one that
    // leaves its texts alike.
    const std::string french = ReadBytes(m_home.Program() / "fr.lng");
    ScanLanguageFiles(m_store.get(), m_home.Program());
    m_store->SetText(u"\\Language\\Choice", u"de_DE");
    KLanguageState state;
    ASSERT_TRUE(LoadLanguageFile(m_store.get(), m_home.Program(), state));
    // This index starts at 0, unlike the numbered choices: de.lng is 0 and fr.lng is 1.
    SetLanguageChoice(m_store.get(), 1);  // the user picks French for the next start
    EXPECT_EQ(Text(u"\\Language\\Choice"), "fr_FR");
    // The choice now says French, but the state still names de.lng, and the state decides where
    // the save goes.
    ASSERT_TRUE(SaveLanguageFile(m_store.get(), m_home.Program(), state));
    EXPECT_EQ(ReadBytes(m_home.Program() / "fr.lng"), french);

    const std::string german = ReadBytes(m_home.Program() / "de.lng");
    // A result of 0 from rfind with position 0 means "starts with". The file was read with bare
    // line feeds and is written back with carriage returns added.
    EXPECT_EQ(german.rfind("German,de_DE\r\nRegistry Version: 1.00\r\nStrings\\:", 0), 0u) << german.substr(0, 80);
    EXPECT_NE(german.find("Strings\\MenuBar\\About\\Title:String"), std::string::npos);
    EXPECT_NE(german.find("=Hilfe\r\n"), std::string::npos);
    EXPECT_NE(german.find("=Error writing registry file."), std::string::npos);  // the defaults too
    EXPECT_EQ(german.find("FontName"), std::string::npos);                       // no settings
    EXPECT_EQ(german.find("\n\\"), std::string::npos);                           // no leading backslash

    // A state that no load has filled names no file, so the save must refuse.
    KLanguageState none;
    EXPECT_FALSE(SaveLanguageFile(m_store.get(), m_home.Program(), none));
}

TEST_F(AppLanguage, TheSaveKeepsTheFileEncodingUnlessATextNeedsMore) {
    Write("u.lng", Utf16File("Unicode,de_DE\nRegistry Version: 1.00\nStrings\\MenuBar\\About\\Title:String=Hilfe\n"));
    ScanLanguageFiles(m_store.get(), m_home.Program());
    m_store->SetText(u"\\Language\\Choice", u"de_DE");
    KLanguageState state;
    ASSERT_TRUE(LoadLanguageFile(m_store.get(), m_home.Program(), state));
    EXPECT_EQ(state.m_nEncoding, EncodingUtf16);
    ASSERT_TRUE(SaveLanguageFile(m_store.get(), m_home.Program(), state));
    // The length of 4 keeps the zero byte: the byte-order mark, then "U" as two bytes with the low
    // one first.
    EXPECT_EQ(ReadBytes(m_home.Program() / "u.lng").substr(0, 4), std::string("\xFF\xFEU\0", 4));
    EXPECT_NE(FileText(m_home.Program() / "u.lng").find("=Hilfe\r\n"), std::string::npos);

    // An 8-bit file stays 8-bit ...
    state.m_nEncoding = Encoding8Bit;
    // The encoding was changed by hand in the state, so the same file must now be written without
    // a byte-order mark.
    ASSERT_TRUE(SaveLanguageFile(m_store.get(), m_home.Program(), state));
    EXPECT_EQ(ReadBytes(m_home.Program() / "u.lng").rfind("Unicode,de_DE\r\n", 0), 0u);
    // ... until a text does not fit in 8 bits.
    m_store->SetText(u"\\Strings\\MenuBar\\About\\Title", u"Pomoc \u0141");
    // The state still asks for 8 bits, but the character U+0141 is 321, above the 255 that one
    // byte holds, so the whole file goes back to UTF-16.
    ASSERT_TRUE(SaveLanguageFile(m_store.get(), m_home.Program(), state));
    EXPECT_EQ(ReadBytes(m_home.Program() / "u.lng").substr(0, 2), "\xFF\xFE");
    // FileText returns UTF-8, in which U+0141 is the two bytes C5 81.
    EXPECT_NE(FileText(m_home.Program() / "u.lng").find("=Pomoc \xC5\x81\r\n"), std::string::npos);
}

}  // namespace
