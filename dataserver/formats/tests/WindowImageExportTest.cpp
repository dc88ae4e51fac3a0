/*
 * Exports what a document's window shows, rather than the stored image, through the format
 * registry. The fixture puts RenderingView objects behind a recording document; each rendering
 * leaves a line in a shared log and returns a solid bitmap whose size and colour tell which call
 * made it. Tests first switch the view mode, then export with a series mode, and compare the log,
 * the files, their first pixels and the messages shown to the user. The view mode decides which
 * series modes can succeed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "NativeFileSupport.h"
#include "TiffSupport.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/foundation/ProgressThread.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

using namespace native_test;
using namespace tiff_test;

namespace {

// A 24-bit bitmap whose every pixel is (red, green, blue).
HBITMAP Solid(int width, int height, BYTE red, BYTE green, BYTE blue) {
  HDC screen = GetDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
  ReleaseDC(nullptr, screen);
  // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16,
  // 6 pixels take 18 and a stride of 20.
  const int stride = (3 * width + 3) & ~3;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      BYTE* p = static_cast<BYTE*>(pixels) + y * stride + 3 * x;
      // 24-bit bitmaps store blue first. The rows are bottom-up, which does not matter here as
      // they are all alike.
      p[0] = blue, p[1] = green, p[2] = red;
    }
  // The pixel memory belongs to the bitmap, and whoever receives the handle takes over the bitmap.
  return bitmap;
}

// A view that renders solid bitmaps telling which rendering it was.
class RenderingView : public CRecordingModeView {
 public:
  // The log is borrowed and must outlive the view.
  RenderingView(CRecordingDocument& document, int mode, std::vector<std::string>* log)
      : CRecordingModeView(document, mode), m_log(log) {}
  HBITMAP RenderToBitmap() override { return Note("current"), Solid(6, 4, 200, 1, 2); }
  HBITMAP RenderImage(int t, int z) override {
    Note("image " + std::to_string(t) + " " + std::to_string(z));
    // Red carries the time point and green the plane, so a file can be traced to its call: t = 1,
    // z = 2 gives (10, 2, 7).
    return Solid(5, 3, static_cast<BYTE>(10 * t), static_cast<BYTE>(z), 7);
  }
  HBITMAP RenderSecond() override { return Note("second"), Solid(7, 2, 1, 2, 3); }
  HBITMAP RenderSecondAt(int t, int z) override {
    Note("second " + std::to_string(t) + " " + std::to_string(z));
    // Here the time point is in green and the plane in blue, so this picture cannot pass for one
    // of RenderImage.
    return Solid(5, 3, 9, static_cast<BYTE>(t), static_cast<BYTE>(z));
  }
  HBITMAP RenderGallery(int cx, int cy) override {
    Note("gallery " + std::to_string(cx) + " " + std::to_string(cy));
    // The bitmap takes the requested size, so the width of the exported file shows whether the
    // gallery settings got through.
    return Solid(cx, cy, 50, 60, 70);
  }

 private:
  void Note(const std::string& what) { m_log->push_back(what); }
  std::vector<std::string>* m_log;
};

class WindowImages : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    document = std::make_unique<CRecordingDocument>();
    // Set before any test switches modes, so that the views made by SwitchMode are the logging
    // ones.
    document->ViewManager().SetViewFactory([this](CRecordingDocument& d, int mode) {
      return std::unique_ptr<CRecordingModeView>(new RenderingView(d, mode, &log));
    });
    store.reset(new CImageDataStore);
    const int types[1] = {kImageType8Bit};
    // The store supplies the 2 time points and 3 planes that a series runs through; the exported
    // pixels come from the view.
    ASSERT_TRUE(store->Allocate(1, 2, 3, 4, 5, types, -1, nullptr));
    settings.m_window = &document->ViewManager();
  }
  void TearDown() override {
    store.reset();
    // The views hold a pointer to `log`, which is declared after `document` and would be destroyed
    // before it. Releasing the document here keeps that pointer valid for the views' whole life.
    document.reset();
    ReportingTest::TearDown();
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    // The calls are taken out of the record, so each use sees only the messages since the one
    // before.
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  int Export(const char* format, int mode) {
    // The mode stays in the settings after the call; a test that calls the registry directly has
    // to set it itself.
    settings.m_series = mode;
    CImageFormatRegistry registry;
    return registry.Export(store.get(), out.File("w.tif").c_str(), format, &settings, nullptr);
  }
  std::vector<std::string> Files() {
    auto names = out.Names();
    // A folder listing has no fixed order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::unique_ptr<CRecordingDocument> document;
  StorePtr store;
  CExportSettings settings;
  std::vector<std::string> log;
  TempFolder out;
};

}  // namespace

TEST_F(WindowImages, SingleRenderingsBecomeOneFileOfTheirSize) {
  settings.m_galleryWidth = 4, settings.m_galleryHeight = 9;
  struct Case {
    int view, mode;
    const char* rendering;
    uint32_t width;
    uint16_t red;
  } cases[] = {{kViewModeXT, CExportSettings::eWindowSingle, "current", 6, 200},
               {kViewModeGallery, CExportSettings::eGallery, "gallery 4 9", 4, 50}};
  for (const Case& c : cases) {
    ASSERT_TRUE(document->ViewManager().SwitchMode(c.view, FALSE, FALSE));
    // Drops anything logged during the switch, so the comparison below covers the export alone.
    log.clear();
    ASSERT_EQ(Export("TIFF 16-bit (*.tif)", c.mode), 1) << c.rendering;
    EXPECT_EQ(log, std::vector<std::string>{c.rendering});
    EXPECT_EQ(Files(), std::vector<std::string>{"w.tif"});
    uint32_t w = 0;
    const auto samples = ReadTiff16(out.File("w.tif"), &w);
    EXPECT_EQ(w, c.width);
    ASSERT_FALSE(samples.empty());
    // The 8-bit value becomes the high byte of the sample: red 200 is stored as 51200, the
    // gallery's 50 as 12800. ReadTiff16 puts the red plane first, so index 0 is red in either
    // layout.
    EXPECT_EQ(samples[0], c.red << 8);
  }
  // The XY renderings need the XY view, the gallery the gallery.
  EXPECT_EQ(Export("TIFF 16-bit (*.tif)", CExportSettings::eWindowSeries), 0);
  // The loop left the gallery as the current view, which is why both XY modes are refused here.
  EXPECT_EQ(Export("TIFF 16-bit (*.tif)", CExportSettings::eFullResolutionSingle), 0);
  ASSERT_TRUE(document->ViewManager().SwitchMode(kViewModeXT, FALSE, FALSE));
  EXPECT_EQ(Export("TIFF 16-bit (*.tif)", CExportSettings::eGallery), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"No pixel data for file export.", "No pixel data for file export.",
                                               "No pixel data for file export."}));
  // The one file is left over from the loop above.
  EXPECT_EQ(Files(), std::vector<std::string>{"w.tif"}) << "nothing written";
}

TEST_F(WindowImages, SeriesRenderingsGiveOneNumberedFilePerTimePointAndPlane) {
  ASSERT_TRUE(document->ViewManager().SwitchMode(kViewModeXY, FALSE, FALSE));
  ASSERT_EQ(Export("KQV 6 - TIFF Chunky (*.tif)", CExportSettings::eWindowSeries), 1);
  // Planes run fastest, so the file number is 3 * t + z.
  EXPECT_EQ(log, (std::vector<std::string>{"image 0 0", "image 0 1", "image 0 2", "image 1 0", "image 1 1",
                                           "image 1 2"}));
  EXPECT_EQ(Files(), (std::vector<std::string>{"w000.tif", "w001.tif", "w002.tif", "w003.tif", "w004.tif",
                                               "w005.tif"}));
  // File 4 is time point 1, plane 1: red 10, green 1.
  const Bytes f = ReadBytes(out.File("w004.tif"));
  Bytes copy = f;
  // Bytes 4 to 7 of a TIFF header give the place of the directory. Tag 273 is the strip offsets;
  // its value lies 8 bytes into the entry, after the tag, type and count, and with a single strip
  // it is the offset itself. Subtracting copy.data() turns the pointer into a position that is
  // valid in `f` as well.
  const uint32_t strip = GetLe32(f, static_cast<uint32_t>(IfdEntry(copy, GetLe32(f, 4), 273) - copy.data() + 8));
  EXPECT_EQ(f[strip], 10);
  EXPECT_EQ(f[strip + 1], 1);
  // Chunky pixels keep their three samples side by side, so the first three bytes are one pixel's
  // red, green and blue.
  EXPECT_EQ(f[strip + 2], 7);
  log.clear();
  ASSERT_EQ(Export("TIFF 12-bit (*.tif)", CExportSettings::eFullResolutionSeries), 1);
  EXPECT_EQ(log.size(), 6u);
  EXPECT_EQ(log.back(), "second 1 2");
  EXPECT_TRUE(Texts().empty());
}

TEST_F(WindowImages, WithoutAWindowNothingIsWritten) {
  settings.m_window = nullptr;
  EXPECT_EQ(Export("TIFF 16-bit (*.tif)", CExportSettings::eWindowSingle), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"No pixel data for file export."});
  CRecordingDocument plain;  // least views render nothing
  // The view mode is right this time, so the refusal comes from the missing bitmap and not from a
  // missing window.
  ASSERT_TRUE(plain.ViewManager().SwitchMode(kViewModeXY, FALSE, FALSE));
  settings.m_window = &plain.ViewManager();
  EXPECT_EQ(Export("KQV 6 - TIFF RGB Planar (*.tif)", CExportSettings::eWindowSingle), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"No pixel data for file export."});
  EXPECT_TRUE(Files().empty());
}

TEST_F(WindowImages, TheRasterFormatsWriteTheWindowsPicture) {
  if (!HaveTool("convert")) GTEST_SKIP() << "no outside reader";
  ASSERT_TRUE(document->ViewManager().SwitchMode(kViewModeXT, FALSE, FALSE));
  const struct {
    const char* format;
    const char* file;
    int tolerance;  // JPEG and GIF are lossy
  } cases[] = {{"TIF - Tagged Image File (*.tif)", "w.tif", 0},
               {"TIFLZW - Compressed TIFF (*.tif)", "w.tif", 0},
               {"BMP - Windows Bitmap (*.bmp)", "w.bmp", 0},
               {"GIF - CompuServe (*.gif)", "w.gif", 8},  // a palette of the picture's colours
               {"JPEG - Best Quality (*.jpg)", "w.jpg", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    settings.m_series = CExportSettings::eWindowSingle;
    CImageFormatRegistry registry;
    const std::string file = out.File(c.file);
    ASSERT_EQ(registry.Export(store.get(), file.c_str(), c.format, &settings, nullptr), 1);
    EXPECT_TRUE(Texts().empty());
    const std::string raw = out.File("read.rgb");
    // Writes bare 8-bit red, green, blue triples without a header, so the size alone confirms the
    // 6 x 4 picture: 72 bytes.
    RunCommand("convert '" + file + "' -depth 8 rgb:'" + raw + "'");
    const Bytes pixels = ReadBytes(raw);
    ASSERT_EQ(pixels.size(), 6u * 4u * 3u) << "the window's 6 x 4 picture";
    const int wanted[3] = {200, 1, 2};
    for (size_t i = 0; i < pixels.size(); ++i)
      ASSERT_LE(std::abs(int(pixels[i]) - wanted[i % 3]), c.tolerance) << "byte " << i;
    // Two rows share w.tif and all share read.rgb. Without the removal, a failed export or
    // conversion could pass on the files of the row before.
    std::remove(file.c_str());
    std::remove(raw.c_str());
  }
}

TEST_F(WindowImages, TheRasterRowsShowTheWholeProgressOnceTheirPicturesAreWritten) {
  ASSERT_TRUE(document->ViewManager().SwitchMode(kViewModeXY, FALSE, FALSE));
  const char* formats[] = {"TIF - Tagged Image File (*.tif)", "TIFLZW - Compressed TIFF (*.tif)",
                           "BMP - Windows Bitmap (*.bmp)", "GIF - CompuServe (*.gif)", "JPEG - Best Quality (*.jpg)"};
  // One window picture, and one per time point (2) and plane (3).
  const int modes[] = {CExportSettings::eWindowSingle, CExportSettings::eWindowSeries};
  for (const char* format : formats)
    for (int mode : modes) {
      SCOPED_TRACE(std::string(format) + " mode " + std::to_string(mode));
      settings.m_series = mode;
      // A new object for each export, so progress left from the one before cannot hide a
      // shortfall.
      CProgressThread progress;
      CImageFormatRegistry registry;
      ASSERT_EQ(registry.Export(store.get(), out.File("p.img").c_str(), format, &settings, &progress), 1);
      // A series of six pictures must end at the same 1.0 as a single one, so the pictures' shares
      // have to add up to the whole; the tolerance leaves room for rounding.
      EXPECT_NEAR(progress.GetProgress(), 1.0, 1e-9);
    }
  EXPECT_TRUE(Texts().empty());
}
