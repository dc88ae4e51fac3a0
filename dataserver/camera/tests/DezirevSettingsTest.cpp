// Camera configuration files: layout, limits on reading, damaged files,
// the overwrite question and unique names.
#include "dataserver/camera/DezirevSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/base/FileApi.h"
#include "platform/base/FindFile.h"
#include "platform/base/KernelObject.h"
#include "platform/registry/Registry.h"

namespace {

// These tests store DezirevSettings records, patch the serialized bytes at known offsets and read
// them back, so they fix the file layout as well as the behaviour. SetUp() clears both places
// where state outlasts a record, the configuration folder and the registry branch. Shown() empties
// the list of noted boxes, so a call whose result is ignored serves to drop earlier texts.
class DezirevSettingsTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Gorm Kvist Pelm GmbH");
    app->m_pszProfileName = "Darvo";
    // A magnification left by an earlier run would be loaded into new records and spoil the check
    // for the default of 1.0.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Darvo");
    CreateDirectoryPath("C:\\DEZIREV\\", TRUE);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA("C:\\DEZIREV\\*.ziz", &found);
    if (find != INVALID_HANDLE_VALUE) {
      do DeleteFileA((std::string("C:\\DEZIREV\\") + found.cFileName).c_str());
      while (FindNextFileA(find, &found));
      FindClose(find);
    }
    yrel::platform::TakeUiCalls();
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  static std::string ReadBytes(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return bytes;
  }
  // Stores the value low byte first, so 5000 (0x1388) becomes 88 13 00 00. It overwrites in place
  // without a range check: all four bytes from offset on must already exist.
  static void PutInt(std::string& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  static std::string Shown() {
    std::string texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts += call.text + "|";
    return texts;
  }
};

TEST_F(DezirevSettingsTest, AConfigurationIsWrittenInItsLayoutAndReadBack) {
  DezirevSettings written;
  written.sizeX = 800, written.sizeY = 600, written.binning = 2, written.exposureTime = 750;
  written.minimumLevel = 10, written.maximumLevel = 4000, written.darkReference = 1, written.reserved3 = 9;
  written.reserved1 = 20, written.reserved2 = 30;
  ASSERT_TRUE(written.WriteConfigurationFile("Cells", TRUE, FALSE));
  EXPECT_EQ(written.filePath, "C:\\DEZIREV\\Cells.ziz");
  const std::string bytes = ReadBytes(written.filePath);
  // The fixed 97 are 47 header characters, their zero, four bytes of name length at offset 48, one
  // byte after the name and 44 bytes of values.
  ASSERT_EQ(bytes.size(), 102u) << "97 + the 5 characters of the name";
  EXPECT_EQ(bytes.substr(0, 47), "GK - KQV770 Camera Configuration , Version 1.00");
  EXPECT_EQ(bytes[47], '\0');
  EXPECT_EQ(bytes.substr(52, 5), "Cells");

  DezirevSettings read;
  ASSERT_TRUE(read.ReadConfigurationFile(written.filePath.c_str(), FALSE));
  EXPECT_EQ(read.name, "Cells");
  // Comparing the serialized form also covers the fields that are not checked one by one.
  EXPECT_EQ(read.Serialize(), bytes);
  EXPECT_EQ(read.binning, 2);
  EXPECT_EQ(read.exposureTime, 750);
  EXPECT_EQ(read.reserved3, 9);
}

TEST_F(DezirevSettingsTest, ValuesAreLimitedWhenRead) {
  DezirevSettings settings;
  settings.name = "Wide";
  std::string bytes = settings.Serialize();
  // The name begins at 52, and one byte follows it: for the four letters of "Wide" the values
  // start at 52 + 4 + 1 = 57. Another name length would shift every offset below.
  const size_t values = 53 + 4;
  PutInt(bytes, values + 0, 5000);  // size X
  PutInt(bytes, values + 4, 3);     // size Y
  PutInt(bytes, values + 16, 40);   // binning
  PutInt(bytes, values + 28, 5);    // exposure time
  // As an unsigned number this would be huge and end at the upper limit; the expected 0 shows that
  // it is read as signed.
  PutInt(bytes, values + 24, static_cast<uint32_t>(-7));  // maximum level
  WriteBytes("C:\\DEZIREV\\Wide.ziz", bytes);
  DezirevSettings read;
  ASSERT_TRUE(read.ReadConfigurationFile("C:\\DEZIREV\\Wide.ziz", FALSE));
  // Values out of range don't make the file invalid: 5000 comes down to 1317 and 3 goes up to 10.
  EXPECT_EQ(read.sizeX, 1317);
  EXPECT_EQ(read.sizeY, 10);
  EXPECT_EQ(read.binning, 16);
  EXPECT_EQ(read.exposureTime, 10);
  EXPECT_EQ(read.maximumLevel, 0);
}

TEST_F(DezirevSettingsTest, DamagedFilesAreRefusedWithTheirName) {
  DezirevSettings good;
  good.name = "Abc";
  const std::string bytes = good.Serialize();
  std::string noZero = bytes;
  noZero[47] = 'x';
  std::string hugeName = bytes;
  // The largest 32-bit length: added to an offset in 32 bits it would wrap round to a small number
  // and pass a simple end check.
  PutInt(hugeName, 48, 0xFFFFFFFFu);
  std::string longName = bytes;
  // The file has 97 + 3 = 100 bytes, and a name of 60 from offset 52 would end at 112.
  PutInt(longName, 48, 60);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"empty", ""},
               {"header only", bytes.substr(0, 51)},
               {"no zero after the header", noZero},
               {"a name length past the end", hugeName},
               {"a name longer than the file", longName},
               {"values cut", bytes.substr(0, bytes.size() - 1)}};
  for (const Case& c : cases) {
    WriteBytes("C:\\DEZIREV\\Bad.ziz", c.bytes);
    DezirevSettings read;
    Shown();
    EXPECT_FALSE(read.ReadConfigurationFile("C:\\DEZIREV\\Bad.ziz", FALSE)) << c.what;
    EXPECT_EQ(Shown(), "\"C:\\DEZIREV\\Bad.ziz\" is not a valid camera parameter file.|") << c.what;
    EXPECT_FALSE(read.ReadConfigurationFile("C:\\DEZIREV\\Bad.ziz", TRUE)) << c.what;
    EXPECT_EQ(Shown(), "") << c.what << ": silent";
  }
  DezirevSettings missing;
  EXPECT_FALSE(missing.ReadConfigurationFile("C:\\DEZIREV\\None.ziz", FALSE));
  // A file that can't be opened is reported differently from a damaged one; only part of the text
  // is compared.
  EXPECT_NE(Shown().find("Can not open file."), std::string::npos);
  EXPECT_FALSE(missing.ReadConfigurationFile(nullptr, FALSE));
  EXPECT_EQ(Shown(), "Invalid parameters for read camera parameters|");
}

TEST_F(DezirevSettingsTest, OverwritingAsksAndATakenNameGetsANumber) {
  DezirevSettings first;
  ASSERT_TRUE(first.WriteConfigurationFile("Same", TRUE, FALSE));
  const std::string before = ReadBytes(first.filePath);
  first.exposureTime = 3000;
  answer = IDNO;
  // Here No gives FALSE, unlike CCameraConfiguration, whose Write returns TRUE for it.
  EXPECT_FALSE(first.WriteConfigurationFile(nullptr, FALSE, FALSE));
  EXPECT_EQ(Shown(), "Overwrite this configuration :\n\"Same\"|");
  EXPECT_EQ(ReadBytes(first.filePath), before) << "No changes nothing on disk";
  answer = IDYES;
  EXPECT_TRUE(first.WriteConfigurationFile(nullptr, FALSE, FALSE));
  EXPECT_NE(ReadBytes(first.filePath), before);
  Shown();

  DezirevSettings second;
  // A new record never asks for the taken name but moves on to the next free one, so the first
  // file stays.
  ASSERT_TRUE(second.WriteConfigurationFile("Same", TRUE, FALSE));
  EXPECT_EQ(second.filePath, "C:\\DEZIREV\\Same1.ziz");
  DezirevSettings unnamed;
  EXPECT_FALSE(unnamed.WriteConfigurationFile("", TRUE, FALSE));
  EXPECT_EQ(Shown(), "Can not save parameters\nNo configuration name specified!|");
}

TEST_F(DezirevSettingsTest, TheAdaptorMagnificationIsTheInstallationsNotTheFiles) {
  {
    // The inner block matters: the magnification is written back when this record is destroyed,
    // which must happen before the next one is built.
    DezirevSettings settings;
    EXPECT_DOUBLE_EQ(settings.adaptorMagnification, 1.0);
    settings.adaptorMagnification = 2.5;
  }
  DezirevSettings next;
  EXPECT_DOUBLE_EQ(next.adaptorMagnification, 2.5) << "written back when a record goes";
}

}  // namespace
