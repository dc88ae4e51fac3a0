/*
 * Seeds the application's profile with raw strings or numbers, builds a CUserOptions on top of it
 * and checks what the getters make of them: clamped values, defaults, a column order, dialog
 * folders and export paths. A test seeds before it constructs, because the object picks up its
 * values from the profile as it is built. Several tests keep the object in an inner block and read
 * the raw entries after the block closes, which shows what the profile holds once the object is
 * gone. All tests share one registry branch, emptied before each of them.
 */
#include "dataserver/session/UserOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/FolderTree.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/foundation/testing/RemovedAtEnd.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/base/Directory.h"
#include "platform/registry/Registry.h"

namespace {

class UserOptionsTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // The key and profile name set here make up the path that ClearSections spells out. Changing
    // one without the other would leave values from an earlier test in place.
    app->SetRegistryKey("Gorm Kvist Pelm GmbH");
    app->m_pszProfileName = "Darvo";
    ClearSections();
  }
  // Every value the store reads starts missing.
  static void ClearSections() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Darvo"); }
  // Reads the raw text past CUserOptions. An absent entry comes back as "<missing>", so a failed
  // comparison tells it apart from an entry stored as empty.
  static std::string Stored(const char* section, const char* key) {
    CSafeString text;
    GetProfileStringValue(text, section, key, "<missing>");
    return text.IsEmpty() ? std::string() : std::string(static_cast<const char*>(text));
  }
};

TEST_F(UserOptionsTest, EveryIntegerLoadsItsDefaultWhenTheProfileHasNone) {
  CUserOptions options;
  for (int i = 0; i < CUserOptions::kIntegerOptionCount; ++i) {
    auto option = CUserOptions::IntegerOption(i);
    EXPECT_EQ(options.Get(option), CUserOptions::DefaultOf(option)) << CUserOptions::KeyOf(option);
    // A default outside its own range could not survive being stored, since loading clamps what it
    // reads.
    EXPECT_GE(CUserOptions::DefaultOf(option), CUserOptions::MinimumOf(option)) << CUserOptions::KeyOf(option);
    EXPECT_LE(CUserOptions::DefaultOf(option), CUserOptions::MaximumOf(option)) << CUserOptions::KeyOf(option);
  }
  // The loop compares the options only with their own table, so a changed default would pass it.
  // These literals pin the values themselves.
  EXPECT_TRUE(options.IsSaveModifiedBoxOnClose());
  EXPECT_EQ(options.GetImageBackColor(), 0xFFFFFF);
  EXPECT_EQ(options.GetPointScanCycleRange(), 10000);
  EXPECT_FALSE(options.IsStatusPrintUser());
  EXPECT_TRUE(options.IsStatusDisplayUser());
  EXPECT_DOUBLE_EQ(options.GetMeanOfRoiSecondsRange(), 10.0);
  EXPECT_DOUBLE_EQ(options.GetPointScanSecondsRange(), 1.0);
  EXPECT_EQ(options.GetText(CUserOptions::kMetaSubDirectoryBase), "KQV");
}

// Numbers out of range move to the nearest limit, while text that is no number, or is empty, gives
// the default instead of 0. The limits belong to the single option: 40000 is cut to 32767 for
// MeanOfRoi but kept for PointScan, and 16777216 is one above the largest colour, 0xFFFFFF.
TEST_F(UserOptionsTest, StoredTextsLoadClampedOrAsTheDefault) {
  struct Case {
    const char* section;
    const char* key;
    const char* stored;
    long expected;
  } cases[] = {
      {"BeepFlags", "Beep", "5", 1},
      {"BeepFlags", "Beep", "-3", 0},
      {"RecordingDocumentFlags", "SaveModifiedBoxOnClose", "abc", 1},
      {"RecordingDocumentFlags", "SaveModifiedBoxOnClose", "", 1},
      {"SaveFlags", "UseAutoSave", "9", 3},
      {"MeanOfRoi", "CycleRange", "40000", 32767},
      {"PointScan", "CycleRange", "40000", 40000},
      {"RecordingDocumentFlags", "ImageBackColor", "16777216", 0xFFFFFF},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteProfileStringValue(c.section, c.key, c.stored));
    CUserOptions options;
    bool found = false;
    for (int i = 0; i < CUserOptions::kIntegerOptionCount; ++i) {
      auto option = CUserOptions::IntegerOption(i);
      // The key alone is ambiguous, as CycleRange exists in two sections.
      if (std::string(CUserOptions::SectionOf(option)) == c.section && std::string(CUserOptions::KeyOf(option)) == c.key) {
        EXPECT_EQ(options.Get(option), c.expected) << c.section << "/" << c.key << " = " << c.stored;
        found = true;
      }
    }
    // Without this, a case whose section or key matches no option would check nothing and still
    // pass.
    EXPECT_TRUE(found) << c.key;
    WriteProfileStringValue(c.section, c.key, "");
  }
}

TEST_F(UserOptionsTest, RealsAreClampedAndWrittenWithThreeDecimals) {
  WriteProfileStringValue("MeanOfRoi", "SecondsRange", "0");
  WriteProfileStringValue("PointScan", "SecondsRange", "1e9");
  {
    CUserOptions options;
    EXPECT_DOUBLE_EQ(options.GetMeanOfRoiSecondsRange(), 0.001);
    EXPECT_DOUBLE_EQ(options.GetPointScanSecondsRange(), 100000.0);
  }
  // Save was not called, yet the corrected value has replaced the stored "0".
  EXPECT_EQ(Stored("MeanOfRoi", "SecondsRange"), "0.001");
  EXPECT_EQ(Stored("PointScan", "SecondsRange"), "100000.000");
}

TEST_F(UserOptionsTest, ConfigurationNothingBecomesNoneAndLiveImageIsAlwaysOn) {
  WriteProfileStringValue("StartupFlags", "Configuration", "Nothing");
  WriteProfileStringValue("MeanOfRoi", "LiveImage", "0");
  {
    CUserOptions options;
    EXPECT_EQ(options.GetText(CUserOptions::kConfiguration), "None");
    EXPECT_TRUE(options.IsMeanOfRoiLiveImage());
  }
  EXPECT_EQ(Stored("StartupFlags", "Configuration"), "None");
  EXPECT_EQ(Stored("MeanOfRoi", "LiveImage"), "1");
  // The replacement is case-sensitive: only the exact spelling "Nothing" turns into "None".
  WriteProfileStringValue("StartupFlags", "Configuration", "nothing");
  CUserOptions options;
  EXPECT_EQ(options.GetText(CUserOptions::kConfiguration), "nothing");
}

TEST_F(UserOptionsTest, ChangedValuesReachTheProfileOnSave) {
  {
    CUserOptions options;
    options.SetShowZoomToolbar(1);
    options.SetMeanOfRoiSecondsRange(2.25);
    options.SetText(CUserOptions::kAutoSaveBaseName, "cells");
    options.Save();
    // Read while the object is still alive, so it is Save that wrote these entries and not the end
    // of the block.
    EXPECT_EQ(Stored("RecordingDocumentFlags", "ShowZoomToolbar"), "1");
    EXPECT_EQ(Stored("MeanOfRoi", "SecondsRange"), "2.250");
    EXPECT_EQ(Stored("SaveFlags", "AutoSaveBaseName"), "cells");
  }
  CUserOptions reloaded;
  EXPECT_TRUE(reloaded.IsShowZoomToolbar());
  EXPECT_DOUBLE_EQ(reloaded.GetMeanOfRoiSecondsRange(), 2.25);
}

TEST_F(UserOptionsTest, ColumnOrderMustBeAPermutation) {
  const char* kDb = "DatabaseDocumentFlags";
  // Keys count from 1 while positions and stored columns count from 0, so key 1 holds the column
  // shown at position 0.
  auto key = [](int n) { return "DatabaseColumnsDisplayOrder" + std::to_string(n); };
  for (int n = 1; n <= 20; ++n) WriteProfileLong(kDb, key(n).c_str(), n - 1);
  // Swaps columns 0 and 4 in the natural order, which leaves a valid permutation.
  WriteProfileLong(kDb, key(1).c_str(), 4);
  WriteProfileLong(kDb, key(5).c_str(), 0);
  {
    CUserOptions options;
    int value = -1;
    options.GetColumnDisplayOrder(value, 0);
    EXPECT_EQ(value, 4);
    options.GetColumnDisplayOrder(value, 4);
    EXPECT_EQ(value, 0);
    // Only 20 entries are stored; a position beyond them maps to itself.
    options.GetColumnDisplayOrder(value, 25);
    EXPECT_EQ(value, 25);
    const int duplicate[] = {0, 0, 2};
    EXPECT_FALSE(options.SetColumnsDisplayOrder(duplicate, 3));
    options.GetColumnDisplayOrder(value, 0);
    EXPECT_EQ(value, 4) << "a refused order changes nothing";
    EXPECT_FALSE(options.SetColumnsDisplayOrder(nullptr, 3));
  }
  // Key 2 already holds 1, so column 0 is now missing. The whole order is dropped, not just the
  // bad entry: position 0 goes back from 4 to 0.
  WriteProfileLong(kDb, key(5).c_str(), 1);  // 1 twice
  CUserOptions options;
  int value = -1;
  options.GetColumnDisplayOrder(value, 0);
  EXPECT_EQ(value, 0) << "a duplicate gives the natural order";
  options.GetColumnDisplayOrder(value, 7);
  EXPECT_EQ(value, 7);
}

// Widths are held between 8 and 1000, and a position without a stored width gives 100. Key 1 is
// again position 0.
TEST_F(UserOptionsTest, ColumnWidthsAreClamped) {
  WriteProfileLong("DatabaseDocumentFlags", "DatabaseColumnsWidth1", 2000);
  WriteProfileLong("DatabaseDocumentFlags", "DatabaseColumnsWidth2", 3);
  CUserOptions options;
  int width = 0;
  options.GetColumnWidth(width, 0);
  EXPECT_EQ(width, 1000);
  options.GetColumnWidth(width, 1);
  EXPECT_EQ(width, 8);
  options.GetColumnWidth(width, 25);
  EXPECT_EQ(width, 100);
}

TEST_F(UserOptionsTest, FileDialogFoldersFollowTheSeparateAndReuseFlags) {
  // Declared first and so destroyed last, after the options objects in this test.
  yrel::testing::RemovedAtEnd removed{"C:\\Start"};
  ASSERT_TRUE(CreateFolderTree("C:\\Start\\"));
  WriteProfileStringValue("DatabaseDocumentFlags", "DatabaseStartPath", "C:\\Start");
  {
    CUserOptions options;
    std::string folder;
    EXPECT_TRUE(options.EnterDatabaseDirectory(folder));
    EXPECT_EQ(folder, "C:\\Start");
    EXPECT_TRUE(options.LeaveDatabaseDirectory("D:\\Data"));
    EXPECT_EQ(options.GetLastUsedPath(CUserOptions::kDatabasePath), "D:\\Data");
  }
  EXPECT_EQ(Stored("DatabaseDocumentFlags", "DatabaseStartPath"), "D:\\Data") << "reuse on keeps the last folder";
  WriteProfileLong("DatabaseDocumentFlags", "DatabaseReusePath", 0);
  {
    CUserOptions options;
    options.LeaveDatabaseDirectory("E:\\Other");
  }
  EXPECT_EQ(Stored("DatabaseDocumentFlags", "DatabaseStartPath"), "D:\\Data") << "reuse off keeps the configured one";
  WriteProfileLong("DatabaseDocumentFlags", "DatabaseSeparatePath", 0);
  CUserOptions options;
  // The filler shows that Enter empties the string itself. With the separate path switched off it
  // still returns TRUE but names no folder, and Leave no longer records one, so the last used path
  // stays at D:\Data.
  std::string folder = "x";
  EXPECT_TRUE(options.EnterDatabaseDirectory(folder));
  EXPECT_TRUE(folder.empty());
  options.LeaveDatabaseDirectory("F:\\Ignored");
  EXPECT_EQ(options.GetLastUsedPath(CUserOptions::kDatabasePath), "D:\\Data");
}

// A dialog starts in a folder that is there: by default the program's image
// folder; a kept folder removed since makes Enter give none, so the dialog
// opens where it would anyway.
TEST_F(UserOptionsTest, FileDialogsStartInAnExistingFolder) {
  // C:\Gone is listed although the test removes it, since a failing ASSERT returns early and could
  // leave it behind.
  yrel::testing::RemovedAtEnd removed{"C:\\Data", "C:\\Gone"};
  ASSERT_TRUE(CreateFolderTree("C:\\Data\\"));
  char* images = GetDefaultImageFolder();
  ASSERT_NE(images, nullptr);
  const std::string expected = images;
  // The caller owns the returned string, so it is copied before being freed.
  StrFree(&images);
  {
    CUserOptions options;
    for (CUserOptions::PathKind kind : {CUserOptions::kDatabasePath, CUserOptions::kImportPath, CUserOptions::kExportPath}) {
      std::string folder;
      EXPECT_TRUE(options.EnterDirectory(kind, folder)) << kind;
      EXPECT_EQ(folder, expected) << kind;
      EXPECT_TRUE(CanEnterFolder(folder.c_str())) << kind;
    }
  }
  ASSERT_TRUE(CreateFolderTree("C:\\Gone\\"));
  WriteProfileStringValue("DatabaseDocumentFlags", "DatabaseStartPath", "C:\\Gone");
  CUserOptions options;
  // The folder disappears after the options were loaded, so Enter has to look at the disk when
  // called.
  ASSERT_TRUE(RemoveDirectoryA("C:\\Gone"));
  std::string folder = "x";
  EXPECT_FALSE(options.EnterDatabaseDirectory(folder));
  EXPECT_TRUE(folder.empty());
}

// Mode 3 joins base, subdirectory name and counter: "D:\Exp", "KQV" and 7 give
// D:\Exp\KQV7\Kqv.inf, and the counter moves to 8. A trailing backslash on the base is not
// doubled, and an empty name leaves a folder called 7. An empty base fails without using up a
// number, though the format name is still given. Mode 2 returns its own directory with a closing
// backslash and leaves the counter alone; mode 1 yields neither path nor format.
TEST_F(UserOptionsTest, AutoSaveExportPaths) {
  struct Case {
    long mode;
    const char* base;
    const char* sub;
    long counter;
    BOOL result;
    const char* path;
    long counterAfter;
    const char* format;
  } cases[] = {
      {3, "D:\\Exp", "KQV", 7, TRUE, "D:\\Exp\\KQV7\\Kqv.inf", 8, "MetaFluor 3.0 (*.inf)"},
      {3, "D:\\Exp\\", "", 7, TRUE, "D:\\Exp\\7\\Kqv.inf", 8, "MetaFluor 3.0 (*.inf)"},
      {3, "", "KQV", 7, FALSE, "", 7, "MetaFluor 3.0 (*.inf)"},
      {2, "A:\\Atto", "", 1, TRUE, "A:\\Atto\\", 1, "Attofluor 6.0"},
      {1, "D:\\Exp", "KQV", 7, FALSE, "", 7, ""},
  };
  for (const Case& c : cases) {
    CUserOptions options;
    options.SetUseAutoSave(c.mode);
    options.SetText(c.mode == 2 ? CUserOptions::kAttoExperimentalDirectory : CUserOptions::kMetaBaseDirectory, c.base);
    options.SetText(CUserOptions::kMetaSubDirectoryBase, c.sub);
    options.SetMetaSubDirectoryCount(c.counter);
    // The junk proves that a refused export clears the path.
    std::string path = "junk", format;
    EXPECT_EQ(options.GetAutoSaveExportPath(path), c.result) << c.base;
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(options.GetMetaSubDirectoryCount(), c.counterAfter);
    EXPECT_EQ(options.GetAutoSaveExportFormatName(format), *c.format ? TRUE : FALSE);
    EXPECT_EQ(format, c.format);
  }
}

}  // namespace
