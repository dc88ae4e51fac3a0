/*
 * Tests DyeStore against real database files, through its public operations only. The fixture
 * creates an empty dye database and opens it, and the tests then write through the store and read
 * back through it, checking both the result codes and what is left in the file. The last test
 * works without the fixture, because it is about stores and files that are not ready for use.
 */
#include "dataserver/databases/dyedb/core/DyeStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "dataserver/databases/dyedb/core/DyeDatabaseSchema.h"
#include "platform/base/WinError.h"
#include "platform/dao/testing/DaoFixture.h"

namespace yrel::dyedb {
namespace {

using yrel::dao::testing::NewTestDatabasePath;

const HRESULT kFolderMissing = HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
const HRESULT kDyeMissing = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
const HRESULT kExists = HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);

class DyeStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = NewTestDatabasePath("dye");
    CreateDyeDatabase(path_);
    // A fatal failure in SetUp keeps the test body from running, so the tests can take an open
    // store for granted.
    ASSERT_EQ(store_.Open(path_), S_OK);
  }
  // Folders and Dyes also expect the listing itself to succeed, so a failed read is not mistaken
  // for an empty list.
  std::vector<std::string> Folders() {
    std::vector<std::string> folders;
    EXPECT_EQ(store_.FolderNames(folders), S_OK);
    return folders;
  }
  std::vector<std::string> Dyes(const std::string& folder) {
    std::vector<std::string> names;
    EXPECT_EQ(store_.DyeNames(folder, names), S_OK);
    return names;
  }

  std::string path_;
  DyeStore store_;
  const std::vector<SpectrumPair> fitcEmission_{{500, 0.2}, {519, 1.0}, {560, 0.3}};
  // The entries are not in ascending order, so reading them back unchanged shows that the stored
  // position decides the order and not the wavelengths.
  const std::vector<SpectrumPair> fitcExcitation_{{488, 488}, {480, 500}};
};

TEST_F(DyeStoreTest, CreatingAFolderMakesTheFoldersAboveIt) {
  EXPECT_EQ(store_.CreateFolder("Green\\Fluoresceins\\FITC"), S_OK);
  EXPECT_EQ(Folders(), (std::vector<std::string>{"Green", "Green\\Fluoresceins", "Green\\Fluoresceins\\FITC"}));
  // The folder was made only as a parent and is asked for in another case; it still counts as
  // existing.
  EXPECT_EQ(store_.CreateFolder("green\\fluoresceins"), S_FALSE);
  bool exists = false;
  EXPECT_EQ(store_.FolderExists("GREEN", exists), S_OK);
  EXPECT_TRUE(exists);
  EXPECT_EQ(store_.FolderExists("Red", exists), S_OK);
  EXPECT_FALSE(exists);
}

TEST_F(DyeStoreTest, BadPathsAndNamesAreRefused) {
  ASSERT_EQ(store_.CreateFolder("Green"), S_OK);
  EXPECT_EQ(store_.CreateFolder("\\Green"), E_INVALIDARG);
  EXPECT_EQ(store_.CreateFolder("Green\\\\Blue"), E_INVALIDARG);
  EXPECT_EQ(store_.WriteDye("Green", "", fitcEmission_, {}, ""), E_INVALIDARG);
  EXPECT_EQ(store_.WriteDye("Green\\", "FITC", fitcEmission_, {}, ""), E_INVALIDARG);
  // Has to come before Folders(), because a successful operation clears the last error.
  EXPECT_FALSE(store_.LastError().empty());
  EXPECT_EQ(Folders(), std::vector<std::string>{"Green"});
}

// The second write has fewer emission points and no excitation, so rows left over from the first
// would show up. The objective is set in between to prove that a rewrite changes only the spectra
// and the comment.
TEST_F(DyeStoreTest, WriteDyeCreatesAndThenReplaces) {
  ASSERT_EQ(store_.WriteDye("Green", "FITC", fitcEmission_, fitcExcitation_, "fluorescein"), S_OK);
  ASSERT_EQ(store_.SetText("Green", "FITC", DyeText::kObjective, "Plan-Neofluar 40x"), S_OK);
  std::vector<SpectrumPair> points, entries;
  ASSERT_EQ(store_.Emission("Green", "FITC", points), S_OK);
  EXPECT_EQ(points, fitcEmission_);
  ASSERT_EQ(store_.Excitation("Green", "FITC", entries), S_OK);
  EXPECT_EQ(entries, fitcExcitation_);

  const std::vector<SpectrumPair> fewer{{520, 1.0}};
  ASSERT_EQ(store_.WriteDye("Green", "FITC", fewer, {}, "new"), S_OK);
  ASSERT_EQ(store_.Emission("Green", "FITC", points), S_OK);
  EXPECT_EQ(points, fewer);
  ASSERT_EQ(store_.Excitation("Green", "FITC", entries), S_OK);
  EXPECT_TRUE(entries.empty());
  std::string text;
  ASSERT_EQ(store_.Text("Green", "FITC", DyeText::kComment, text), S_OK);
  EXPECT_EQ(text, "new");
  ASSERT_EQ(store_.Text("Green", "FITC", DyeText::kObjective, text), S_OK);
  EXPECT_EQ(text, "Plan-Neofluar 40x");
  EXPECT_EQ(Dyes("Green"), std::vector<std::string>{"FITC"});
}

// FITC exists in two folders at once, which works because the unique index covers folder and name
// together. Listing "Green" must not include EGFP from the folder below it.
TEST_F(DyeStoreTest, DyesOfOneFolderAreApartFromThoseOfAnother) {
  ASSERT_EQ(store_.WriteDye("Green", "FITC", fitcEmission_, {}, ""), S_OK);
  ASSERT_EQ(store_.WriteDye("Green\\Proteins", "EGFP", {{507, 1}}, {}, ""), S_OK);
  ASSERT_EQ(store_.WriteDye("Red", "FITC", {{600, 1}}, {}, ""), S_OK);
  EXPECT_EQ(Dyes("Green"), std::vector<std::string>{"FITC"});
  EXPECT_EQ(Dyes("Green\\Proteins"), std::vector<std::string>{"EGFP"});
  std::vector<SpectrumPair> points;
  ASSERT_EQ(store_.Emission("Red", "FITC", points), S_OK);
  EXPECT_EQ(points, (std::vector<SpectrumPair>{{600, 1}}));
}

TEST_F(DyeStoreTest, MissingFoldersAndDyesAreReportedApart) {
  ASSERT_EQ(store_.WriteDye("Green", "FITC", fitcEmission_, {}, ""), S_OK);
  std::vector<SpectrumPair> points;
  std::string text;
  // The dye name is valid elsewhere, but the missing folder is what gets reported.
  EXPECT_EQ(store_.Emission("Blue", "FITC", points), kFolderMissing);
  EXPECT_EQ(store_.Emission("Green", "DAPI", points), kDyeMissing);
  EXPECT_EQ(store_.Text("Green", "DAPI", DyeText::kMbs, text), kDyeMissing);
  EXPECT_EQ(store_.DeleteDye("Green", "DAPI"), kDyeMissing);
  EXPECT_EQ(store_.DeleteFolder("Blue"), kFolderMissing);
  EXPECT_EQ(store_.RenameFolder("Blue", "Cyan"), kFolderMissing);
}

TEST_F(DyeStoreTest, RenamingAFolderMovesItsSubFoldersAndDyes) {
  ASSERT_EQ(store_.WriteDye("Green\\Proteins", "EGFP", {{507, 1}}, {}, ""), S_OK);
  // Shares its first letters with "Green" but is not below it, so the rename must leave it alone.
  ASSERT_EQ(store_.CreateFolder("Greenish"), S_OK);
  ASSERT_EQ(store_.RenameFolder("Green", "Spectra\\Green"), S_OK);
  // "Spectra" was never created explicitly; the rename adds it as the parent of the new path.
  EXPECT_EQ(Folders(),
            (std::vector<std::string>{"Greenish", "Spectra", "Spectra\\Green", "Spectra\\Green\\Proteins"}));
  EXPECT_EQ(Dyes("Spectra\\Green\\Proteins"), std::vector<std::string>{"EGFP"});
}

TEST_F(DyeStoreTest, FolderRenamesThatWouldBreakTheTreeAreRefused) {
  ASSERT_EQ(store_.CreateFolder("Green\\Proteins"), S_OK);
  ASSERT_EQ(store_.CreateFolder("Red"), S_OK);
  EXPECT_EQ(store_.RenameFolder("Green", "Red"), kExists);
  // Moving a folder below itself would leave it without a place in the tree.
  EXPECT_EQ(store_.RenameFolder("Green", "Green\\Proteins\\Inner"), E_INVALIDARG);
  // A change of case is not a clash with itself, and the new spelling reaches the folder below as
  // well.
  EXPECT_EQ(store_.RenameFolder("Green", "green"), S_OK);
  // "Red" comes last only because the engine sorts without regard to case; by byte value it would
  // come first.
  EXPECT_EQ(Folders(), (std::vector<std::string>{"green", "green\\Proteins", "Red"}));
}

TEST_F(DyeStoreTest, AFailedRenameChangesNothing) {
  // The sub-folder's new path would pass the longest path; the folder's own
  // rename is made first and must be undone.
  const std::string deep = "G\\" + std::string(250, 'p');
  ASSERT_EQ(store_.CreateFolder(deep), S_OK);
  // The deep path has 252 bytes. With "Greener" in place of "G" it would have 7 + 1 + 250 = 258,
  // over the limit of 255, although "Greener" alone is a valid path.
  EXPECT_EQ(store_.RenameFolder("G", "Greener"), E_INVALIDARG);
  EXPECT_EQ(Folders(), (std::vector<std::string>{"G", deep}));
}

TEST_F(DyeStoreTest, DeletingAFolderDeletesWhatIsBelowIt) {
  ASSERT_EQ(store_.WriteDye("Green", "FITC", fitcEmission_, fitcExcitation_, ""), S_OK);
  ASSERT_EQ(store_.WriteDye("Green\\Proteins", "EGFP", {{507, 1}}, {}, ""), S_OK);
  ASSERT_EQ(store_.WriteDye("Greenish", "Other", {{510, 1}}, {}, ""), S_OK);
  ASSERT_EQ(store_.DeleteFolder("Green"), S_OK);
  EXPECT_EQ(Folders(), std::vector<std::string>{"Greenish"});
  // A new folder of the old name starts empty.
  ASSERT_EQ(store_.CreateFolder("Green\\Proteins"), S_OK);
  // The folders are back under their old paths but must not have regained any dyes.
  EXPECT_TRUE(Dyes("Green").empty());
  EXPECT_TRUE(Dyes("Green\\Proteins").empty());
  EXPECT_EQ(Dyes("Greenish"), std::vector<std::string>{"Other"});
}

TEST_F(DyeStoreTest, RenamingADyeKeepsItsSpectraAndRefusesATakenName) {
  ASSERT_EQ(store_.WriteDye("Green", "FITC", fitcEmission_, {}, ""), S_OK);
  ASSERT_EQ(store_.WriteDye("Green", "EGFP", {{507, 1}}, {}, ""), S_OK);
  // The taken name is recognised in another case, too.
  EXPECT_EQ(store_.RenameDye("Green", "FITC", "egfp"), kExists);
  ASSERT_EQ(store_.RenameDye("Green", "FITC", "Fluorescein"), S_OK);
  EXPECT_EQ(Dyes("Green"), (std::vector<std::string>{"EGFP", "Fluorescein"}));
  std::vector<SpectrumPair> points;
  // The spectra are tied to the dye's id, so they are found under the new name without having been
  // rewritten.
  ASSERT_EQ(store_.Emission("Green", "Fluorescein", points), S_OK);
  EXPECT_EQ(points, fitcEmission_);
  ASSERT_EQ(store_.DeleteDye("Green", "EGFP"), S_OK);
  EXPECT_EQ(Dyes("Green"), std::vector<std::string>{"Fluorescein"});
}

TEST_F(DyeStoreTest, ContentsOutliveTheStore) {
  ASSERT_EQ(store_.WriteDye("Green", "FITC", fitcEmission_, fitcExcitation_, "kept"), S_OK);
  // store_ still has the file open, so the second store must see what was committed through
  // another connection.
  DyeStore again;
  ASSERT_EQ(again.Open(path_), S_OK);
  std::vector<SpectrumPair> entries;
  ASSERT_EQ(again.Excitation("Green", "FITC", entries), S_OK);
  EXPECT_EQ(entries, fitcExcitation_);
}

TEST(DyeStore, OpensOnlyAnExistingDyeDatabase) {
  DyeStore store;
  std::vector<std::string> folders;
  // Before any Open, Run refuses the operation without touching a database.
  EXPECT_EQ(store.FolderNames(folders), E_UNEXPECTED);
  EXPECT_EQ(store.Open(NewTestDatabasePath("missing")), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  const std::string other = NewTestDatabasePath("other");
  // A valid database with only one of the required tables; Open's check query fails on the others.
  yrel::dao::testing::BuildDatabase(other, "CREATE TABLE [Folders] ([Path] TEXT(255))");
  EXPECT_EQ(store.Open(other), E_FAIL);
  EXPECT_NE(store.LastError().find("not a dye database"), std::string::npos);
  EXPECT_FALSE(store.IsOpen());
  const std::string junk = NewTestDatabasePath("junk");
  // The temporary stream is destroyed at the end of the statement, so the file is written and
  // closed before Open reads it.
  std::ofstream(junk) << "not a database";
  EXPECT_EQ(store.Open(junk), E_FAIL);
  // The failed Open leaves the store closed, so a write is refused as it was at the start.
  EXPECT_EQ(store.CreateFolder("Green"), E_UNEXPECTED);
}

}  // namespace
}  // namespace yrel::dyedb
