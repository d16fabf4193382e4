// The folders the document's files go to, and that saving and loading walk
// them in the same order.
#include <gtest/gtest.h>

#include "tests/support/Meet.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestStore.h"
#include "foundation/Folders.h"

namespace fs = std::filesystem;

TEST(Folders, DataFolderIsInsideTheDocumentsFolder) {
    TempHome folders(TempHome::DocumentsData);
    EXPECT_EQ(Folders::DocumentsFolder(), folders.Root() / "documents");
    EXPECT_EQ(Folders::DataFolder(), folders.Root() / "documents" / "Oxil" / "Tarsion");
    EXPECT_EQ(Folders::ProgramFolder(), folders.Root() / "program");
    EXPECT_EQ(Folders::PrepareDataFolder(), Folders::DataFolder());
    EXPECT_TRUE(fs::is_directory(Folders::DataFolder()));
    folders.Set("TARSION_DATA_DIR", folders.Root() / "elsewhere" / "deep");
    EXPECT_EQ(Folders::PrepareDataFolder(), folders.Root() / "elsewhere" / "deep");
}

TEST(Folders, SaveAndLoadFallBackInTheSameOrder) {
    TestStore store;
    RecordingSink sink;
    TempHome folders(TempHome::DocumentsData);
    // A documents "folder" that is a file: the data folder cannot be made.
    fs::remove_all(folders.Root() / "documents");
    WriteBytes(folders.Root() / "documents", "not a folder");
    CTarsionDoc doc;
    BuildSampleMeet(doc);
    ASSERT_TRUE(doc.SaveDataFile());
    const fs::path perUser = folders.Root() / "userdata" / "Oxil" / "Tarsion" / "Tarsion.dat";
    EXPECT_TRUE(fs::is_regular_file(perUser));
    CTarsionDoc back;
    ASSERT_TRUE(back.LoadDataFile());
    EXPECT_TRUE(SameMeet(doc, back));

    // Without a per-user folder either, the program folder takes it.
    fs::remove_all(folders.Root() / "userdata");
    WriteBytes(folders.Root() / "userdata", "not a folder");
    ASSERT_TRUE(doc.SaveBackup());
    EXPECT_TRUE(fs::is_regular_file(folders.Root() / "program" / "Backups" / "Tarsion_001.dat"));
    MeetBuilder(doc).Event(42, "Only in the program folder");
    ASSERT_TRUE(doc.SaveDataFile());
    CTarsionDoc third;
    ASSERT_TRUE(third.LoadDataFile());
    EXPECT_TRUE(SameMeet(doc, third));
    EXPECT_TRUE(sink.m_keys.empty());

    // No file anywhere: an empty meet and no message.
    fs::remove(folders.Root() / "program" / "Tarsion.dat");
    CTarsionDoc empty;
    EXPECT_TRUE(empty.LoadDataFile());
    EXPECT_TRUE(empty.m_events.IsEmpty());
    EXPECT_TRUE(sink.m_keys.empty());
}
