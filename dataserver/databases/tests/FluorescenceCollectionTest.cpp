/*
 * Loads fluorescence rows from a database file through SQL and checks what the collection holds
 * afterwards. Each test gets its own path with no file there, so the first load has to create the
 * database. Rows counts the table through a second collection, which lets a test see whether a
 * refused query changed the file without touching the collection under test.
 */
#include "dataserver/databases/OleFlurescenceCollection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <strings.h>

#include <filesystem>
#include <string>

#include "dataserver/databases/OleFlurescence.h"
#include "platform/testing/TestHome.h"

namespace {

namespace fs = std::filesystem;

constexpr char kAll[] = "SELECT * FROM [Fluorescence] ORDER BY [Name]";

class FluorescenceCollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder, so tests don't share a database.
    folder = fs::path(yrel::testing::TestHome()) / "fluor" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Removes what an earlier run left, possibly changed or read-only.
    fs::remove_all(folder);
    path = (folder / "GUIDED" / "Fluor.mdb").string();
  }
  void TearDown() override { collection.RemoveAll(); }
  COleFlurescence* Item(long index) { return static_cast<COleFlurescence*>(collection.GetItemAt(index)); }
  // The count of rows in the file, or -1 if it can't be loaded, so a failed load differs from an
  // empty table. The first call in a test also creates the file.
  long Rows() {
    COleFlurescenceCollection again;
    const long count = again.Load(path.c_str(), kAll) ? again.GetCount() : -1;
    again.RemoveAll();
    return count;
  }

  fs::path folder;
  std::string path;
  COleFlurescenceCollection collection;
};

TEST_F(FluorescenceCollectionTest, AMissingFileIsWrittenFromThePackedCopyAndRead) {
  ASSERT_TRUE(collection.Load(path.c_str(), kAll));
  EXPECT_TRUE(fs::exists(path));
  ASSERT_GT(collection.GetCount(), 0);
  auto* fitc = static_cast<COleFlurescence*>(collection.FindItemByName("fitc"));
  ASSERT_NE(fitc, nullptr);
  EXPECT_EQ(fitc->GetRange(0), 495);
  EXPECT_EQ(fitc->GetRange(4), 519);
  EXPECT_EQ(fitc->GetRange(2), 0);
  // Strictly ascending without regard to case, which also rules out two names that differ only in
  // case.
  for (long i = 1; i < collection.GetCount(); ++i)
    EXPECT_LT(strcasecmp(Item(i - 1)->GetName(), Item(i)->GetName()), 0) << i;  // the engine's text order
}

TEST_F(FluorescenceCollectionTest, AQueryWithoutRowsGivesAnEmptyCollection) {
  ASSERT_TRUE(collection.Load(path.c_str(), "SELECT * FROM [Fluorescence] WHERE [Name] = 'none'"));
  EXPECT_EQ(collection.GetCount(), 0);
}

TEST_F(FluorescenceCollectionTest, ARowWithoutANameFailsAndLeavesNoItems) {
  ASSERT_TRUE(collection.Load(path.c_str(), kAll));
  // The first load left items, so the zero count shows that a failing load drops these as well as
  // its own rows.
  EXPECT_FALSE(collection.Load(path.c_str(), "SELECT [Emission 1 from] FROM [Fluorescence]"));
  EXPECT_EQ(collection.GetCount(), 0);
}

TEST_F(FluorescenceCollectionTest, OnlyOneReadingQueryRuns) {
  const long rows = Rows();
  ASSERT_GT(rows, 0);
  // Besides plain writes, the list has writes behind a leading SELECT: a second statement after a
  // semicolon, and SELECT INTO, which makes a table. "SELECTED" shows that the keyword must be a
  // whole word.
  for (const char* sql : {"DELETE FROM [Fluorescence]", "UPDATE [Fluorescence] SET [Name] = 'x'",
                          "SELECT * FROM [Fluorescence]; DELETE FROM [Fluorescence]", "DROP TABLE [Fluorescence]",
                          "ATTACH DATABASE 'other.mdb' AS [other]", "SELECT * INTO [Copy] FROM [Fluorescence]",
                          "INSERT INTO [Fluorescence] ([Name]) VALUES ('x')", "SELECTED", "PRAGMA writable_schema = 1",
                          "SELECT * FROM [Fluorescence] WHERE [Name] = 'x';ATTACH DATABASE 'other.mdb' AS [o]"}) {
    EXPECT_FALSE(collection.Load(path.c_str(), sql)) << sql;
    EXPECT_EQ(collection.GetCount(), 0) << sql;
  }
  // Refusal alone isn't enough: the table must still have its rows, and no attached file may have
  // appeared.
  EXPECT_EQ(Rows(), rows);
  EXPECT_FALSE(fs::exists(folder / "GUIDED" / "other.mdb"));
}

TEST_F(FluorescenceCollectionTest, AReadOnlyFileIsMadeWritableAndRead) {
  const long rows = Rows();
  ASSERT_GT(rows, 0);
  // Write permission goes for owner, group and others; the load has to give it back to the owner.
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_TRUE(collection.Load(path.c_str(), kAll));
  EXPECT_EQ(collection.GetCount(), rows);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::owner_write);
}

TEST_F(FluorescenceCollectionTest, RemoveTakesOutTheRowAtItsPositionAndAnswersZeroOutsideTheRows) {
  ASSERT_TRUE(collection.Load(path.c_str(), kAll));
  const long count = collection.GetCount();
  ASSERT_GE(count, 3);
  const std::string second = static_cast<const char*>(Item(1)->GetName());
  const std::string third = static_cast<const char*>(Item(2)->GetName());
  struct Case {
    LONG index;
    SHORT answer;
  } outside[] = {{-1, 0}, {count, 0}, {count + 5, 0}};
  for (const Case& c : outside) {
    // Starts at 7, an answer Remove doesn't give, so the zero must have been written by the call.
    SHORT removed = 7;
    EXPECT_EQ(collection.Remove(c.index, &removed), S_OK) << c.index;
    EXPECT_EQ(removed, c.answer) << c.index;
    EXPECT_EQ(collection.GetCount(), count) << c.index;
  }
  SHORT removed = 0;
  EXPECT_EQ(collection.Remove(1, &removed), S_OK);
  // -1 is the automation value for true.
  EXPECT_EQ(removed, -1);
  EXPECT_EQ(collection.GetCount(), count - 1);
  EXPECT_EQ(std::string(Item(1)->GetName()), third) << "the rows after it move up";
  EXPECT_EQ(collection.FindItemByName(second.c_str()), nullptr);
  // One row is gone, so this index is now just past the end: of 3 rows, positions 0 and 1 are left
  // and 2 is outside.
  EXPECT_EQ(collection.Remove(count - 1, &removed), S_OK);
  EXPECT_EQ(removed, 0) << "the last position is gone";
  EXPECT_EQ(collection.Remove(0, nullptr), E_POINTER);
}

TEST_F(FluorescenceCollectionTest, MissingArgumentsFail) {
  EXPECT_FALSE(collection.Load(nullptr, kAll));
  EXPECT_FALSE(collection.Load(path.c_str(), nullptr));
  EXPECT_FALSE(collection.Load("", kAll));
}

}  // namespace
