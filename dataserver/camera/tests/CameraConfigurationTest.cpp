// Frame-grabber camera configurations: the ".ziz" record read back, damaged
// and foreign files, unique names, the overwrite question, refused names and
// the listing beside the other camera's configuration files.
#include "dataserver/camera/CameraConfiguration.h"

#include <gtest/gtest.h>

#include <string>

#include "dataserver/camera/DezirevSettings.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/base/FileApi.h"
#include "platform/base/FindFile.h"
#include "platform/base/KernelObject.h"

namespace {

class CameraConfigurationTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    CreateDirectoryPath("C:\\DEZIREV\\", TRUE);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA("C:\\DEZIREV\\*.ziz", &found);
    // A leftover file under a wanted name would push a new configuration on to a numbered path,
    // and the listing tests compare the whole folder.
    if (find != INVALID_HANDLE_VALUE) {
      // The first find already delivers a file, so the delete comes before the next find.
      // cFileName holds no folder, hence the prefix.
      do DeleteFileA((std::string("C:\\DEZIREV\\") + found.cFileName).c_str());
      while (FindNextFileA(find, &found));
      FindClose(find);
    }
    yrel::platform::TakeUiCalls();
  }
  // CREATE_ALWAYS cuts an existing file to nothing first, so a short case leaves no tail of the
  // longer one before it. A failed ASSERT_NE ends just this helper; the calling test goes on.
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  // A missing file gives the same empty string as a file without bytes, so callers that need
  // content check for it themselves.
  static std::string ReadBytes(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return bytes;
  }
  // Joins the texts of all boxes since the last call, each followed by a bar: boxes A and B give
  // "A|B|". An empty result therefore means that no box came up.
  static std::string Shown() {
    std::string texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts += call.text + "|";
    return texts;
  }
  // The eleven colour and gain values all differ, so two of them swapped in the archive would show
  // up as a mismatch. The negative offsetX checks that the sign survives storing.
  static CCameraConfiguration Sample() {
    CCameraConfiguration c;
    c.camera.Assign("PAL");
    c.channel.Assign("Channel 2");
    c.reservedText.Assign("kept");
    c.exposureTime = 0.015;
    c.offsetX = -12, c.offsetY = 7, c.frameWidth = 640, c.frameHeight = 480, c.binning = 2;
    c.minimumLevel = 3, c.maximumLevel = 4000;
    c.redContrast = 0.1, c.redBrightness = 0.2, c.greenContrast = 0.3, c.greenBrightness = 0.4;
    c.blueContrast = 0.6, c.blueBrightness = 0.7, c.hue = 0.8, c.saturation = 0.9;
    c.contrast = 0.25, c.brightness = 0.75, c.inputGain = 0.33, c.simMode = 2, c.autoGain = 1;
    return c;
  }
  // Name and path are left out on purpose: a copy read from Bad.ziz has the values of Good but
  // lies elsewhere. The doubles are compared exactly, so a format that rounded them would fail.
  static void ExpectSameValues(const CCameraConfiguration& a, const CCameraConfiguration& b) {
    EXPECT_STREQ(a.camera, b.camera);
    EXPECT_STREQ(a.channel, b.channel);
    EXPECT_STREQ(a.reservedText, b.reservedText);
    EXPECT_EQ(a.exposureTime, b.exposureTime);
    EXPECT_EQ(a.offsetX, b.offsetX);
    EXPECT_EQ(a.offsetY, b.offsetY);
    EXPECT_EQ(a.frameWidth, b.frameWidth);
    EXPECT_EQ(a.frameHeight, b.frameHeight);
    EXPECT_EQ(a.binning, b.binning);
    EXPECT_EQ(a.minimumLevel, b.minimumLevel);
    EXPECT_EQ(a.maximumLevel, b.maximumLevel);
    const double av[] = {a.redContrast, a.redBrightness, a.greenContrast, a.greenBrightness, a.blueContrast,
                         a.blueBrightness, a.hue, a.saturation, a.contrast, a.brightness, a.inputGain};
    const double bv[] = {b.redContrast, b.redBrightness, b.greenContrast, b.greenBrightness, b.blueContrast,
                         b.blueBrightness, b.hue, b.saturation, b.contrast, b.brightness, b.inputGain};
    // The index printed on a mismatch follows the order of the two arrays, for example 8 for
    // contrast and 10 for inputGain. A value added to one array must go into the other at the same
    // place, and the count must grow with it.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(av[i], bv[i]) << i;
    EXPECT_EQ(a.simMode, b.simMode);
    EXPECT_EQ(a.autoGain, b.autoGain);
  }
};

TEST_F(CameraConfigurationTest, AStoredConfigurationReadsBackWithItsNameAndPath) {
  CCameraConfiguration written = Sample();
  ASSERT_TRUE(written.Write("Cells", TRUE, FALSE));
  EXPECT_STREQ(written.name, "Cells");
  EXPECT_STREQ(written.path, "C:\\DEZIREV\\Cells.ziz");
  const std::string bytes = ReadBytes("C:\\DEZIREV\\Cells.ziz");
  ASSERT_GT(bytes.size(), 62u);
  // The explicit length keeps the zero at index 61 in the comparison; a string built from kHeader
  // alone would stop before it.
  EXPECT_EQ(bytes.substr(0, 62), std::string(CCameraConfiguration::kHeader, 62)) << "header and its zero byte";

  CCameraConfiguration read;
  ASSERT_TRUE(read.Read("C:\\DEZIREV\\Cells.ziz", FALSE));
  EXPECT_STREQ(read.name, "Cells");
  EXPECT_STREQ(read.path, "C:\\DEZIREV\\Cells.ziz");
  ExpectSameValues(read, written);
  EXPECT_EQ(Shown(), "");
}

TEST_F(CameraConfigurationTest, DamagedFilesAreRefusedWithTheFileNameAndForeignHeadersAreRead) {
  CCameraConfiguration good = Sample();
  ASSERT_TRUE(good.Write("Good", TRUE, TRUE));
  const std::string bytes = ReadBytes("C:\\DEZIREV\\Good.ziz");
  std::string foreign = bytes;
  // Only the 61 characters change and the zero after them stays, so the archive still begins at
  // offset 62. That this file reads shows that the header's text is not compared.
  for (int i = 0; i < 61; ++i) foreign[i] = 'x';
  // The cuts end at different depths: 40 bytes stop inside the header, 62 right behind it, 92
  // leave thirty bytes of archive, and the loss of the last nine spoils only its end.
  struct Case {
    const char* what;
    std::string bytes;
    bool readable;
  } cases[] = {
      {"empty", "", false},
      {"shorter than the header", bytes.substr(0, 40), false},
      {"header only", bytes.substr(0, 62), false},
      {"truncated archive", bytes.substr(0, bytes.size() - 9), false},
      {"one item cut", bytes.substr(0, 62 + 30), false},
      {"foreign header", foreign, true},
  };
  for (const Case& c : cases) {
    WriteBytes("C:\\DEZIREV\\Bad.ziz", c.bytes);
    CCameraConfiguration read;
    EXPECT_EQ(read.Read("C:\\DEZIREV\\Bad.ziz", FALSE), c.readable ? TRUE : FALSE) << c.what;
    EXPECT_EQ(Shown(), c.readable ? "" : "\"C:\\DEZIREV\\Bad.ziz\" is not a valid camera parameter file.|") << c.what;
    if (c.readable) ExpectSameValues(read, good);
    // The same record is read a second time, after a failure as well as after a success, now with
    // the silent flag set.
    EXPECT_EQ(read.Read("C:\\DEZIREV\\Bad.ziz", TRUE), c.readable ? TRUE : FALSE);
    EXPECT_EQ(Shown(), "") << c.what << ": silent";
  }
  CCameraConfiguration none;
  // Without a path there is no file name to quote, so this refusal has a text of its own.
  EXPECT_FALSE(none.Read(nullptr, FALSE));
  EXPECT_EQ(Shown(), "Invalid parameters for read camera parameters|");
}

TEST_F(CameraConfigurationTest, ANewNameTakenByAnUnreadableFileGetsANumberedFile) {
  // These 19 bytes are fewer than the 62 of the header, so the file can't be read as a
  // configuration; its name counts as taken all the same.
  WriteBytes("C:\\DEZIREV\\Cells.ziz", "not a configuration");
  CCameraConfiguration c = Sample();
  ASSERT_TRUE(c.Write("Cells", TRUE, FALSE));
  EXPECT_STREQ(c.path, "C:\\DEZIREV\\Cells1.ziz");
  EXPECT_EQ(ReadBytes("C:\\DEZIREV\\Cells.ziz"), "not a configuration") << "the other file is left";
}

TEST_F(CameraConfigurationTest, OverwritingAsksAndNoLeavesTheFile) {
  CCameraConfiguration c = Sample();
  ASSERT_TRUE(c.Write("Same", TRUE, FALSE));
  const std::string before = ReadBytes("C:\\DEZIREV\\Same.ziz");
  c.exposureTime = 2.0;
  answer = IDNO;
  // A null name with FALSE stores under the name and path the record got from its first Write. The
  // result is TRUE for Yes and No alike, so only the file's bytes tell whether anything was
  // stored.
  EXPECT_TRUE(c.Write(nullptr, FALSE, FALSE)) << "No is no failure";
  EXPECT_EQ(Shown(), "Overwrite this configuration :\n\"Same\"|");
  EXPECT_EQ(ReadBytes("C:\\DEZIREV\\Same.ziz"), before);
  answer = IDYES;
  EXPECT_TRUE(c.Write(nullptr, FALSE, FALSE));
  Shown();
  CCameraConfiguration read;
  ASSERT_TRUE(read.Read("C:\\DEZIREV\\Same.ziz", FALSE));
  EXPECT_EQ(read.exposureTime, 2.0);
}

TEST_F(CameraConfigurationTest, NamesThatLeaveTheFolderAreRefusedAndNothingIsWritten) {
  // Put between folder and extension, "..\Escape" would become C:\DEZIREV\..\Escape.ziz, which is
  // C:\Escape.ziz. The others try the forward slash, a colon, the bare parent, no name at all and
  // a subfolder.
  for (const char* name : {"..\\Escape", "sub/Name", "C:Name", "..", "", "a\\b"}) {
    CCameraConfiguration c = Sample();
    EXPECT_FALSE(c.Write(name, TRUE, FALSE)) << name;
    EXPECT_EQ(Shown(), "Unable to write camera parameters.|") << name;
    // A refused name must not leave a path behind in the record.
    EXPECT_TRUE(c.path.IsEmpty()) << name;
  }
  std::vector<std::unique_ptr<CCameraConfiguration>> list;
  ASSERT_TRUE(ListConfigurations(list));
  EXPECT_TRUE(list.empty());
}

TEST_F(CameraConfigurationTest, TheListingTakesTheListedPathAndSkipsTheOtherCamerasFiles) {
  CCameraConfiguration a = Sample();
  ASSERT_TRUE(a.Write("Alpha", TRUE, TRUE));
  // A copy of Alpha under another name still says Alpha's path inside.
  WriteBytes("C:\\DEZIREV\\Copied.ziz", ReadBytes("C:\\DEZIREV\\Alpha.ziz"));
  DezirevSettings other;
  // Both cameras keep .ziz files in this one folder, so the listing can tell them apart only by
  // trying to read them.
  ASSERT_TRUE(other.WriteConfigurationFile("Photometrics", TRUE, TRUE));
  // Drops anything shown so far, so that the later check speaks for the listing alone.
  Shown();

  std::vector<std::unique_ptr<CCameraConfiguration>> list;
  ASSERT_TRUE(ListConfigurations(list));
  std::vector<std::string> paths;
  // The path has to come from the folder search, not from the record in the file; otherwise
  // Copied.ziz would be listed as a second Alpha.ziz.
  for (const auto& record : list) paths.push_back(static_cast<const char*>(record->path));
  // Sorted because the test does not depend on the order in which the folder search finds the
  // files.
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"C:\\DEZIREV\\Alpha.ziz", "C:\\DEZIREV\\Copied.ziz"}));
  EXPECT_EQ(Shown(), "") << "unreadable files are left out silently";

  // The other camera's reader skips these configurations in turn.
  DezirevSettings probe;
  EXPECT_FALSE(probe.ReadConfigurationFile("C:\\DEZIREV\\Alpha.ziz", TRUE));
}

}  // namespace
