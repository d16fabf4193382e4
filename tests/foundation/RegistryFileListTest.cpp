// Listing the files of a folder by pattern (language files, scoreboard
// scripts) and testing whether one file exists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "foundation/FileList.h"
#include "foundation/Format.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder with six small files and one directory named like a language
// file, so that patterns, letter case and directories are checked against known entries.
class FileListing : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter keeps the folders of one run apart, and the process id keeps apart runs that
        // go on at the same time.
        static int serial = 0;
        m_folder = fs::temp_directory_path() /
                   ToUtf8(Format(u"tarsion-list-%ld-%ld", static_cast<long>(::getpid()), static_cast<long>(serial++)));
        // Creates m_folder as well, so it must come before the files are written.
        fs::create_directories(m_folder / "Sub.lng");
        for (const char* name : {"english.lng", "Deutsch.LNG", "french.lng.bak", "README", "b.lss", "a.lss"})
            std::ofstream(m_folder / name) << "12345";
    }
    void TearDown() override {
        // With an error code given, remove_all reports a failed deletion there instead of throwing
        // out of the teardown.
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    CString Folder() const { return FromUtf8(m_folder.string()); }
    std::vector<CString> List(const CString& pattern) {
        std::vector<CString> names;
        CCeFileFind find;
        if (find.FindFile(pattern)) {
            // FindFile makes no entry current yet. FindNextFile makes the next one current and
            // tells whether another follows, so the name is taken after the step, and the last
            // name is still taken when the step returns false.
            bool more;
            do {
                more = find.FindNextFile();
                CString name;
                find.GetFileName(name);
                names.push_back(name);
            } while (more);
        }
        return names;
    }
    fs::path m_folder;
};

}  // namespace

TEST(FilePattern, MatchesWithoutRegardToCase) {
    struct Case {
        const char16_t* name;
        const char16_t* pattern;
        bool match;
    };
    // A star has to try again after a partial match: with "*abd" the first "ab" of "abcabd" fails
    // at 'c', and the match starts three characters later. A pattern must cover the whole name, so
    // "french.lng.bak" is refused.
    const Case cases[] = {
        {u"english.lng", u"*.lng", true},   {u"Deutsch.LNG", u"*.lng", true}, {u"french.lng.bak", u"*.lng", false},
        {u"README", u"*.*", true},          {u"a.lss", u"?.LSS", true},       {u"ab.lss", u"?.lss", false},
        {u"Tarsion.dat", u"tarsion.DAT", true}, {u"x", u"*", true},           {u"", u"*", true},
        {u"abcabd", u"*abd", true},         {u"abc", u"a*c*", true},          {u"abc", u"a*d", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFilePattern(c.name, c.pattern), c.match) << ToUtf8(c.name) << " " << ToUtf8(c.pattern);
}

TEST_F(FileListing, ListsMatchesInNameOrder) {
    // The order ignores case too: by plain character codes "Sub.lng" would stand before
    // "english.lng".
    EXPECT_EQ(List(Folder() + u"/*.lng"), (std::vector<CString>{u"Deutsch.LNG", u"english.lng", u"Sub.lng"}));
    EXPECT_EQ(List(Folder() + u"/*.lss"), (std::vector<CString>{u"a.lss", u"b.lss"}));
    EXPECT_TRUE(List(Folder() + u"/*.none").empty());

    CCeFileFind find;
    EXPECT_FALSE(find.FindFile(Folder() + u"/*.none"));
    EXPECT_FALSE(find.FindNextFile());
    CString name;
    find.GetFileName(name);
    EXPECT_TRUE(name.empty());

    // One match: the first step makes it current and reports no more.
    ASSERT_TRUE(find.FindFile(Folder() + u"/README"));
    EXPECT_FALSE(find.FindNextFile());
    find.GetFileName(name);
    EXPECT_EQ(name, u"README");
    // A name without a dot gives an empty title, not the whole name.
    find.GetFileTitle(name);
    EXPECT_EQ(name, u"");
    EXPECT_EQ(find.GetLength(), 5u);
    EXPECT_FALSE(find.IsDirectory());
    std::time_t written = 0;
    EXPECT_TRUE(find.GetLastWriteTime(written));
    EXPECT_GT(written, 0);
    CString path;
    find.GetFilePath(path);
    EXPECT_EQ(path, Folder() + u"/README");
    find.GetRoot(path);
    EXPECT_EQ(path, Folder());

    ASSERT_TRUE(find.FindFile(Folder() + u"/ENGLISH.lng"));  // existence without regard to case
    find.FindNextFile();
    find.GetFileTitle(name);
    EXPECT_EQ(name, u"english");
    ASSERT_TRUE(find.FindFile(Folder() + u"/sub.lng"));
    find.FindNextFile();
    EXPECT_TRUE(find.IsDirectory());
    EXPECT_FALSE(find.IsDots());
    EXPECT_FALSE(find.FindFile(Folder() + u"/missing.dat"));
}

TEST_F(FileListing, RootOfAPattern) {
    CString backslashed = Folder();
    // The same folder written with backslashes shows that root and path come back with the
    // separators of the pattern.
    std::replace(backslashed.begin(), backslashed.end(), u'/', u'\\');
    const fs::path before = fs::current_path();
    // A pattern without a folder, "*.lss", searches the current directory, so that has to be the
    // test's folder.
    fs::current_path(m_folder);
    struct Case {
        CString pattern;
        CString root;
        CString path;  // of the first entry
    };
    const Case cases[] = {
        {backslashed + u"\\*.lss", backslashed, backslashed + u"\\a.lss"},
        {Folder() + u"/a.*", Folder(), Folder() + u"/a.lss"},
        {u"\\*", u"\\", u""},
        {u"/*", u"/", u""},
        {u"*.lss", u"", u"a.lss"},
    };
    for (const Case& c : cases) {
        CCeFileFind find;
        ASSERT_TRUE(find.FindFile(c.pattern)) << ToUtf8(c.pattern);
        CString root;
        find.GetRoot(root);
        EXPECT_TRUE(root.empty());  // known only while there is a current entry
        find.FindNextFile();
        find.GetRoot(root);
        EXPECT_EQ(root, c.root) << ToUtf8(c.pattern);
        // Which entry comes first in the file system root differs between machines, so those cases
        // give no path to compare.
        if (!c.path.empty() && !c.root.empty()) {
            CString path;
            find.GetFilePath(path);
            EXPECT_EQ(path, c.path);
        }
        find.Close();
        // root still holds the text of the last call here, so GetRoot must clear its argument when
        // no entry is current.
        find.GetRoot(root);
        EXPECT_TRUE(root.empty());
    }
    fs::current_path(before);
}

TEST_F(FileListing, NamesWithLineBreaksAreNotListed) {
    // The name fits the pattern, so the expected list stays the same only if the line break itself
    // keeps the file out.
    std::ofstream(m_folder / "bad\nname.lng") << "x";
    EXPECT_EQ(List(Folder() + u"/*.lng"), (std::vector<CString>{u"Deutsch.LNG", u"english.lng", u"Sub.lng"}));
}
