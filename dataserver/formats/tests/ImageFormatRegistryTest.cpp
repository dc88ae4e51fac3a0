/*
 * Checks the format registry through its public calls: the filter strings for export and import,
 * the lookup of a row by name or by file content, and the messages that go with a refusal.
 * Messages are collected by the platform layer, and taking them empties the collection, so each
 * comparison sees just what was reported since the last one. The tests that look up rows directly
 * call Build() first, while the filter, name and export tests start from a fresh registry.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RasterSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/BmpFile.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ImageFormatRegistry.h"

using namespace raster_test;

namespace {

class Registry : public ReportingTest {
 protected:
  // Takes the collected texts in order. A second call in a row finds nothing, so a test that needs
  // them twice keeps the result.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  CImageFormatRegistry registry;
  TempFolder folder;
};

TEST_F(Registry, FiltersListTheRowsInTableOrderEachOnceAndEndWithAnEmptyPair) {
  // Each row gives a name and a pattern, both closed by a bar, and one more bar closes the list.
  // The flag picks the list: true for rows that write, false for rows that read. JPEG shows the
  // difference, with three quality rows for export and one row for import.
  CSafeString filter;
  ASSERT_TRUE(registry.BuildFilter(filter, true));
  EXPECT_STREQ(filter,
               "KQV 6 - TIFF RGB Planar (*.tif)|*.tif|KQV 6 - TIFF Chunky (*.tif)|*.tif|"
               "TIFF 12-bit (*.tif)|*.tif|TIFF 16-bit (*.tif)|*.tif|Attofluor 6.0|\\|MetaFluor 3.0 (*.inf)|*.inf|"
               "TIF - Tagged Image File (*.tif)|*.tif|TIFLZW - Compressed TIFF (*.tif)|*.tif|"
               "BMP - Windows Bitmap (*.bmp)|*.bmp|GIF - CompuServe (*.gif)|*.gif|JPEG - Best Quality (*.jpg)|*.jpg|"
               "JPEG - Medium Quality (*.jpg)|*.jpg|JPEG - Highest Compression (*.jpg)|*.jpg|"
               "AVI - Video for Windows (*.avi)|*.avi|Apple - QuickTime (*.mov)|*.mov||");
  ASSERT_TRUE(registry.BuildFilter(filter, false));
  EXPECT_STREQ(filter,
               "KQV 7 (*.kqv)|*.kqv|TIFF 12-bit (*.tif)|*.tif|TIFF 16-bit (*.tif)|*.tif|"
               "KQV 6 - TIFF (*.tif)|*.tif|TIF - Tagged Image File (*.tif)|*.tif|BMP - Windows Bitmap (*.bmp)|*.bmp|"
               "GIF - CompuServe (*.gif)|*.gif|JPEG - JPEG File Interchange Format (*.jpg)|*.jpg|"
               "AVI - Video for Windows (*.avi)|*.avi|Apple - QuickTime (*.mov)|*.mov|Structured-storage image (*.qfb)|*.qfb||");
}

TEST_F(Registry, ExportValuesTurnIntoTheirRowsNames) {
  struct Case {
    enumExportFormats value;
    const char* name;  // null: no row claims it
  } cases[] = {
      {eExportNone, nullptr},
      {eExportBmp, "BMP - Windows Bitmap (*.bmp)"},
      {eExportJpegPoor, "JPEG - Highest Compression (*.jpg)"},
      {eExportJpegMedium, "JPEG - Medium Quality (*.jpg)"},
      {eExportJpegAccurate, "JPEG - Best Quality (*.jpg)"},
      {eExportGif, "GIF - CompuServe (*.gif)"},
      {eExportTiff, "TIF - Tagged Image File (*.tif)"},
      {eExportTiffLzw, "TIFLZW - Compressed TIFF (*.tif)"},
      {eExportTiff12Bit, "TIFF 12-bit (*.tif)"},
      {eExportTiff16Bit, "TIFF 16-bit (*.tif)"},
      {eExportKqv6Planar, "KQV 6 - TIFF RGB Planar (*.tif)"},
      {eExportKqv6Chunky, "KQV 6 - TIFF Chunky (*.tif)"},
      {eExportMov, "Apple - QuickTime (*.mov)"},
  };
  // The string starts empty for each value, so a name left by the previous case can't pass for
  // this one. The result is true exactly when a row claims the value.
  for (const Case& c : cases) {
    CSafeString name;
    EXPECT_EQ(registry.GetNameForExportFormat(name, c.value), c.name != nullptr) << c.value;
    if (c.name) {
      EXPECT_STREQ(name, c.name);
    }
  }
}

TEST_F(Registry, ARowThatOnlyReadsIsNoExportFilter) {
  ASSERT_TRUE(registry.Build());
  // This row is in the import list, yet asking for it as an export format gives null and one
  // message: the name, a line break and the reason.
  EXPECT_EQ(registry.FindExportFormat("JPEG - JPEG File Interchange Format (*.jpg)"), nullptr);
  EXPECT_EQ(Texts(), std::vector<std::string>{"JPEG - JPEG File Interchange Format (*.jpg)\nNo export filter for this format."});
  CImageFileFormat* bmp = registry.FindExportFormat("BMP - Windows Bitmap (*.bmp)");
  ASSERT_NE(bmp, nullptr);
  EXPECT_STREQ(bmp->GetName(), "BMP - Windows Bitmap (*.bmp)");
  EXPECT_EQ(registry.FindExportFormat("bmp - windows bitmap (*.bmp)"), nullptr) << "names match case-sensitively";
  Texts();
}

TEST_F(Registry, AFileNoFormatReadsIsReportedByWhetherItOpensAndAnOpenedOneAsNoPicture) {
  ASSERT_TRUE(registry.Build());
  // A folder exists but holds no readable file content, so it gets the message about a missing
  // filter and not the one about content.
  const std::string dir = folder.File("sub");
  std::filesystem::create_directory(dir);
  EXPECT_EQ(registry.FindImportFormat(dir.c_str(), false), nullptr);
  EXPECT_EQ(Texts(), std::vector<std::string>{dir + "\nNo import filter for this format."});
  const std::string text = folder.File("plain.txt");
  WriteBytes(text, {'h', 'e', 'l', 'l', 'o'});
  EXPECT_EQ(registry.FindImportFormat(text.c_str(), false), nullptr);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  // It opened: what is refused is its content, not the file.
  EXPECT_EQ(texts[0], text + "\nThe file opens, but what it holds is not a picture this program can read.");
  EXPECT_EQ(registry.FindImportFormat(text.c_str(), true), nullptr);
  EXPECT_TRUE(Texts().empty()) << "silent when asked";
}

TEST_F(Registry, FilesAreFoundByTheFirstReaderThatTakesThemAndDescribed) {
  const std::string bmp = folder.File("a.bmp");
  // The size text below follows from the picture: 5 pixels of 3 bytes make 15, padded to 16 per
  // line, so 3 lines take 48 bytes, and headers of 14 and 40 bytes bring the file to 102.
  ASSERT_EQ(WriteBmpFile(bmp.c_str(), MakeDib24(5, 3).get(), nullptr), 1);
  ASSERT_TRUE(registry.Build());
  CImageFileFormat* format = registry.FindImportFormat(bmp.c_str(), false);
  ASSERT_NE(format, nullptr);
  EXPECT_STREQ(format->GetName(), "BMP - Windows Bitmap (*.bmp)");
  CSafeString text;
  ASSERT_TRUE(registry.DescribeFile(text, bmp.c_str()));
  EXPECT_STREQ(text, "5 x 3\n24 bpp\n102 Bytes");
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Registry, SizeTextsSwitchUnitsAtOneKiloByteAndOneMegaByte) {
  ASSERT_TRUE(registry.Build());
  const CImageFileFormat* format = registry.Format(0);
  struct Case {
    size_t size;
    const char* text;
  } cases[] = {{1, "1 Bytes"}, {1023, "1023 Bytes"}, {1024, "1.000 kByte"}, {1536, "1.500 kByte"},
               {1048576, "1.000 MByte"}};
  const std::string path = folder.File("s.bin");
  // Units step by 1024: 1023 still prints as bytes, and 1536 / 1024 gives 1.500 kByte. The content
  // is filler, as only the length counts.
  for (const Case& c : cases) {
    WriteBytes(path, Bytes(c.size, 1));
    CSafeString text;
    ASSERT_TRUE(format->GetFileSizeText(text, path.c_str()));
    EXPECT_STREQ(text, c.text);
  }
  // An empty file has no size text, the same answer as for a missing one.
  WriteBytes(path, {});
  CSafeString text;
  EXPECT_FALSE(format->GetFileSizeText(text, path.c_str()));
  EXPECT_FALSE(format->GetFileSizeText(text, folder.File("missing").c_str()));
}

TEST_F(Registry, NameQuestionsAnswerOnlyForTheNamedRow) {
  ASSERT_TRUE(registry.Build());
  EXPECT_TRUE(registry.WritesNumberedFiles("BMP - Windows Bitmap (*.bmp)"));
  EXPECT_FALSE(registry.WritesNumberedFiles("no such format"));
  EXPECT_FALSE(registry.IsMovieFormat("BMP - Windows Bitmap (*.bmp)"));
  EXPECT_FALSE(registry.IsFolderFormat("TIF - Tagged Image File (*.tif)"));
  int channels = 0, ratios = 0;
  EXPECT_FALSE(registry.GetRatioChannels(&channels, &ratios, "TIF - Tagged Image File (*.tif)"));
}

TEST_F(Registry, ExportWithoutPixelsOrWriterReportsAndFails) {
  CExportSettings settings;
  settings.m_formatName = "BMP - Windows Bitmap (*.bmp)";
  EXPECT_EQ(registry.Export(nullptr, folder.File("x.bmp").c_str(), settings.m_formatName.c_str(), &settings, nullptr), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"No pixel data for file export."});
  // The store is null here too, yet the one message is about the name: the format is looked up
  // before the pixel data is checked.
  EXPECT_EQ(registry.Export(nullptr, folder.File("x.bmp").c_str(), "PNG - nothing", &settings, nullptr), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"PNG - nothing\nNo export filter for this format."});
  EXPECT_EQ(registry.ImportImages(nullptr, 0, 0, folder.File("x.bmp").c_str(), nullptr, nullptr), 0);
}

}  // namespace
