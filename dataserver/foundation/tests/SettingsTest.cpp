/*
 * Checks the profile settings, which are stored as text and read back with defaults and limits,
 * and the helpers for paths, files and version information. The settings tests run on a fixture
 * that gives the application a registry key of its own, except for one that checks the behaviour
 * without an application. The file tests create real files through the platform layer, and several
 * assume that their names do not exist beforehand. Objects of RemovedAtEnd are declared before the
 * files or keys are made.
 */
#include "dataserver/foundation/ProfileSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dataserver/foundation/testing/RemovedAtEnd.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/TextBuffer.h"
#include "platform/base/Drives.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Module.h"
#include "platform/base/PathLayer.h"
#include "platform/base/ProgramFolder.h"

class SettingsTest : public ReportingTest {
 protected:
  // The key is registered for removal before anything can be written below it. The base SetUp runs
  // before app is used.
  void SetUp() override {
    removed_.Key(HKEY_CURRENT_USER, "Software\\Yrel");
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "DataServerTest";
  }
  // As a member it lasts until the fixture is destroyed, after the test body and TearDown.
  yrel::testing::RemovedAtEnd removed_;
};

struct LongCase {
  const char* stored;  // null: missing
  long expected;
};

class ProfileLongTest : public SettingsTest, public ::testing::WithParamInterface<LongCase> {};

TEST_P(ProfileLongTest, ParsesAndClamps) {
  // For a null text nothing is written, so the read meets a missing entry.
  if (GetParam().stored) ASSERT_TRUE(WriteProfileStringValue("View", "WindowCenterX", GetParam().stored));
  EXPECT_EQ(GetProfileLong("View", "WindowCenterX", -30000, -100000, 100000), GetParam().expected);
}

// A missing entry and a text that is no number both give the default -30000, not 0. Numbers
// outside the range move to the nearer limit, so "250000" becomes 100000.
INSTANTIATE_TEST_SUITE_P(Values, ProfileLongTest,
                         ::testing::Values(LongCase{nullptr, -30000}, LongCase{"250000", 100000},
                                           LongCase{"-250000", -100000}, LongCase{"abc", -30000},
                                           LongCase{"1234", 1234}));

TEST_F(SettingsTest, DoublesAndStringsRoundTrip) {
  ASSERT_TRUE(WriteProfileDouble("S", "Zoom", 2.5, 3));
  CSafeString text;
  ASSERT_TRUE(GetProfileStringValue(text, "S", "Zoom", nullptr));
  // The 3 is the number of decimals written, so 2.5 is stored as "2.500".
  EXPECT_STREQ(text, "2.500");
  EXPECT_DOUBLE_EQ(GetProfileDouble("S", "Zoom", 1, 0, 10), 2.5);
  ASSERT_TRUE(WriteProfileStringValue("S", "Huge", "1e400"));
  EXPECT_DOUBLE_EQ(GetProfileDouble("S", "Huge", 1, 0, 10), 10);  // infinity clamped
  EXPECT_DOUBLE_EQ(GetProfileDouble("S", "Missing", 1.5, 0, 10), 1.5);
  ASSERT_TRUE(WriteProfileLong("S", "Count", -12));
  char* copy = GetProfileStringCopy("S", "Count", "0");
  EXPECT_STREQ(copy, "-12");
  // The copy belongs to the caller, and StrFree takes the address of the pointer.
  StrFree(&copy);
  // 1e40 has 41 digits before the point, and with the point and 20 decimals that makes 62
  // characters. The write fails as a whole.
  EXPECT_FALSE(WriteProfileDouble("S", "Long", 1e40, 20));  // more than 50 characters
}

TEST(Settings, WithoutApplicationReadsGiveDefaultsAndWritesFail) {
  CSafeString text;
  // The result is FALSE, yet the text still receives the default, so a caller may use it without
  // checking.
  EXPECT_FALSE(GetProfileStringValue(text, "S", "K", "dflt"));
  EXPECT_STREQ(text, "dflt");
  EXPECT_EQ(GetProfileLong("S", "K", 5, 0, 1), 5);  // the default is not clamped
  EXPECT_FALSE(WriteProfileLong("S", "K", 1));
}

TEST(FileHelpers, DefaultFilesLieBelowTheProgramFolder) {
  CSafeString path;
  ASSERT_TRUE(GetDefaultPalettePath(path));
  EXPECT_STREQ(path, "C:\\PALETTE\\*.lut");
  ASSERT_TRUE(GetDyeDatabasePath(path));
  EXPECT_STREQ(path, "C:\\DyeDatabase\\dye.mdb");
  ASSERT_TRUE(GetGuidedModeDatabasePath(path));
  EXPECT_STREQ(path, "C:\\GUIDED\\Guided.mdb");
  ASSERT_TRUE(GetDefaultCameraConfigurationPath(path));
  EXPECT_STREQ(path, "C:\\DEZIREV\\*.ziz");
  ASSERT_TRUE(GetDefaultKernelPath(path));
  EXPECT_STREQ(path, "C:\\FILTER\\*.krn");
  ASSERT_TRUE(GetFileKindPattern(path, "GLRENDER", "Shading", ".rnd"));
  EXPECT_STREQ(path, "C:\\GLRENDER\\Shading.rnd");
  // The pattern is put together from folder, name and extension, and a missing name makes the call
  // fail.
  EXPECT_FALSE(GetFileKindPattern(path, "GLRENDER", nullptr, ".rnd"));
  std::string posix;
  // The drive root stands for the program folder, and the separators are turned round for the
  // host's file system.
  ASSERT_TRUE(yrel::platform::TranslatePath("C:\\DyeDatabase\\dye.mdb", posix));
  EXPECT_EQ(posix, yrel::platform::ProgramFolder() + "/DyeDatabase/dye.mdb");
}

TEST(FileHelpers, UniqueNamesCountUpAndAreClaimed) {
  yrel::testing::RemovedAtEnd removed{"C:\\unique", "C:\\made"};
  for (const char* name : {"C:\\unique\\Image.kqv", "C:\\unique\\Image1.kqv"}) {
    ASSERT_TRUE(CreateDirectoryPath("C:\\unique\\", TRUE));
    // CREATE_NEW fails if the file is already there, so the test needs an empty folder to start
    // with.
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
  CSafeString out;
  // Only the folder of the given path counts, and its last part "any" is ignored. The plain name
  // and number 1 are taken, so 2 is next. The call also creates the file, which is why the same
  // request then gives 3.
  ASSERT_TRUE(MakeUniqueFileName(out, "C:\\unique\\any", ".kqv", "Image"));
  EXPECT_STREQ(out, "C:\\unique\\Image2.kqv");
  CSafeString next;
  ASSERT_TRUE(MakeUniqueFileName(next, "C:\\unique\\any", ".kqv", "Image"));
  EXPECT_STREQ(next, "C:\\unique\\Image3.kqv") << "a name once handed out is taken";
  ASSERT_TRUE(MakeUniqueFileName(out, "C:\\made\\here\\x", ".txt", "a/b"));  // the folder is created
  EXPECT_NE(GetFileAttributesA(out), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(IsFileNameFree("C:\\unique\\Image.kqv"));
  EXPECT_FALSE(IsFileNameFree("C:\\unique\\"));
  // Asking about a free name claims it: the first call returns TRUE and the second finds the name
  // taken. An existing folder is not free either.
  EXPECT_TRUE(IsFileNameFree("C:\\unique\\new.kqv"));
  EXPECT_FALSE(IsFileNameFree("C:\\unique\\new.kqv"));
}

TEST(FileHelpers, SplitPathNameCutsLongPartsAndSaysSo) {
  std::string longDir = "C:\\" + std::string(300, 'd') + "\\name.ext";
  char drive[3], dir[256], name[256], ext[256];
  EXPECT_FALSE(SplitPathName(longDir.c_str(), drive, dir, name, ext));
  // The directory buffer holds 255 characters and the terminating zero. The result is FALSE
  // because of the cut, but the parts that fit are still delivered.
  EXPECT_EQ(std::string(dir).size(), 255u);
  EXPECT_STREQ(name, "name");
  ASSERT_TRUE(SplitPathName("C:\\a\\b.c", drive, dir, name, nullptr));
  EXPECT_STREQ(drive, "C:");
  EXPECT_STREQ(dir, "\\a\\");
  EXPECT_STREQ(name, "b");
  EXPECT_FALSE(SplitPathName(nullptr, drive, dir, name, ext));
  // A null path fails too, and clears the drive left over from the call before.
  EXPECT_STREQ(drive, "");
}

TEST(FileHelpers, MakePathNameRefusesWhatMayNotFit) {
  char out[260];
  ASSERT_TRUE(MakePathName(out, "C:", "\\a\\", "b", ".c"));
  EXPECT_STREQ(out, "C:\\a\\b.c");
  std::string dir(255, 'x');
  // The parts add up to 2 + 255 + 1 + 2 = 260 characters, which leaves no room for the terminating
  // zero in 260 bytes. The buffer then holds the first 259 characters, so the result has to be
  // checked.
  EXPECT_FALSE(MakePathName(out, "C:", dir.c_str(), "b", ".c"));
  EXPECT_EQ(std::string(out).size(), 259u);
}

TEST(FileHelpers, DrivesAndFiles) {
  yrel::testing::RemovedAtEnd removed{"C:\\sized.bin"};
  EXPECT_EQ(GetPathDriveType("C:\\x"), static_cast<UINT>(DRIVE_FIXED));
  EXPECT_EQ(GetPathDriveType("\\\\server\\share"), static_cast<UINT>(DRIVE_UNKNOWN));
  EXPECT_GT(GetDiskFreeBytes("C:\\"), 0u);
  EXPECT_EQ(GetDiskFreeBytes("nodrive"), 0u);
  HANDLE file = CreateFileA("C:\\sized.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, "12345", 5, &written, nullptr);
  // The file was opened without sharing, so it is closed before the helpers look at it.
  CloseHandle(file);
  EXPECT_EQ(GetFileSizeLow("C:\\sized.bin"), 5u);
  EXPECT_EQ(GetFileSizeLow("C:\\size?.bin"), 5u);  // wildcards allowed
  EXPECT_EQ(GetFileSizeLow(nullptr), 0u);
  EXPECT_FALSE(IsFileReadOnly("C:\\sized.bin"));
  SetFileAttributesA("C:\\sized.bin", FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(IsFileReadOnly("C:\\sized.bin"));
  CSafeString model;
  GetProductModelName(model);
  EXPECT_STREQ(model, "KQV 770");
}

TEST(FileHelpers, VersionTextComesFromTheModulesVersionBlock) {
  CSafeString text;
  ASSERT_TRUE(GetVersionText(text, FALSE));
  // FALSE gives the bare number, and TRUE puts the description and the word "Version" in front of
  // it.
  EXPECT_STREQ(text, "7, 1, 0, 3");
  ASSERT_TRUE(GetVersionText(text, TRUE));
  EXPECT_STREQ(text, "Data server foundation tests Version 7, 1, 0, 3");
  ASSERT_TRUE(GetLegalNoticeText(text));
  EXPECT_STREQ(text, "Copyright (C) Gorm Kvist Pelm GmbH");
  CSafeString module;
  ASSERT_TRUE(GetOwnModulePath(module));
  EXPECT_NE(std::string(module).find("darvo_foundation_tests"), std::string::npos);
}
