/*
 * Exports image stores as movies and checks the files from two sides: ffprobe and ffmpeg must read
 * them and decode the written pixels, and the program's own movie reader must import them. Value
 * computes each sample from its position, so a swapped channel, plane or time point shows up as a
 * wrong number. The fixture keeps one settings object for a whole test; Export sets its mode and
 * goes through the registry, while the cancelled and oversized writes call the movie class
 * directly. GrowingView supplies the rendered frames in place of a real window.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "NativeFileSupport.h"
#include "TiffSupport.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/formats/QuickTimeFormat.h"
#include "dataserver/formats/QuickTimeMovie.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

using namespace native_test;
using namespace tiff_test;

namespace {

// Wraps at 256: Value(1, 19, 9, 1, 2) is 95 + 27 + 40 + 34 + 90 = 286, stored as 30.
uint8_t Value(int c, int x, int y, int z, int t) { return static_cast<uint8_t>(x * 5 + y * 3 + z * 40 + t * 17 + c * 90); }

CImageDataStore* Store(int channels, int x, int y, int z, int t) { return ValueStore(channels, x, y, z, t, Value); }

class MovieExport : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    if (!HaveTool("ffprobe") || !HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  }
  std::string Probe(const std::string& path, const std::string& entries) {
    // -count_frames makes ffprobe decode the stream, so nb_read_frames is the number of frames
    // really read, not one taken from a header. The answer consists of key=value lines, which the
    // tests search.
    return RunCommand("ffprobe -v error -count_frames -select_streams v:0 -show_entries " + entries +
                      " -of default=noprint_wrappers=1 " + path);
  }
  Bytes Decoded(const std::string& path) {
    const std::string raw = folder.File("decoded.raw");
    RunCommand("ffmpeg -loglevel error -y -i " + path + " -f rawvideo -pix_fmt rgb24 " + raw);
    return ReadBytes(raw);
  }
  int Export(CImageDataStore* store, const std::string& path, int mode) {
    // The mode stays in the settings after the call, as do the channel and index choices a test
    // has made.
    settings.m_series = mode;
    CImageFormatRegistry registry;
    return registry.Export(store, path.c_str(), "Apple - QuickTime (*.mov)", &settings, nullptr);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  CExportSettings settings;
  TempFolder folder;
};

}  // namespace

TEST_F(MovieExport, ColourSeriesAreReadByFfprobeAndDecodeToTheWrittenFrames) {
  StorePtr store(Store(3, 20, 10, 2, 3));
  settings.m_channelForBlue = 5;  // no such channel: black blue
  const std::string path = folder.File("colour.mov");
  ASSERT_EQ(Export(store.get(), path, CExportSettings::eRawDataSeries), 1);
  const std::string probe = Probe(path, "stream=codec_tag_string,width,height,nb_read_frames,time_base,pix_fmt");
  EXPECT_NE(probe.find("width=20"), std::string::npos) << probe;
  EXPECT_NE(probe.find("height=10"), std::string::npos) << probe;
  EXPECT_NE(probe.find("nb_read_frames=6"), std::string::npos) << probe;
  EXPECT_NE(probe.find("time_base=1/10"), std::string::npos) << probe;
  EXPECT_NE(probe.find("pix_fmt=rgb24"), std::string::npos) << probe;
  const Bytes frames = Decoded(path);
  ASSERT_EQ(frames.size(), 6u * 20 * 10 * 3);
  int differ = 0;
  for (int t = 0, f = 0; t < 3; ++t)
    for (int z = 0; z < 2; ++z, ++f)
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
          const uint8_t* p = frames.data() + ((f * 10 + y) * 20 + x) * 3;
          differ += p[0] != Value(0, x, y, z, t) || p[1] != Value(1, x, y, z, t) || p[2] != 0;
        }
  EXPECT_EQ(differ, 0) << "time point outer, plane inner";
  // Read back by the movie reader, the frames become time points.
  CQuickTimeMovie reader;
  StorePtr back(new CImageDataStore);
  ASSERT_EQ(reader.ImportFile(back.get(), path.c_str(), nullptr), 1);
  uint8_t line[20];
  // Frames run as 2 * t + z, so frame 5 is time point 2, plane 1.
  ASSERT_TRUE(back->ReadLine(1, 5, 0, 9, 20, kImageType8Bit, line));
  EXPECT_EQ(line[19], Value(1, 19, 9, 1, 2));
  // The layout's fixed sizes and the rate of 8 frames per second.
  const Bytes file = ReadBytes(path);
  // The data atom has an 8-byte header and six frames of 20 * 10 * 3 = 600 bytes without row
  // padding, so the movie atom starts at 3608. Its size includes four bytes per frame: 620 + 24 =
  // 644.
  const size_t moov = 8 + 6 * 600;
  EXPECT_EQ(std::string(file.begin() + 4, file.begin() + 8), "mdat");
  EXPECT_EQ(std::string(file.begin() + moov + 4, file.begin() + moov + 8), "moov");
  const uint32_t moovSize = static_cast<uint32_t>(file[moov]) << 24 | file[moov + 1] << 16 | file[moov + 2] << 8 | file[moov + 3];
  EXPECT_EQ(moovSize, 620u + 4 * 6);
  // Behind the headers of the movie atom and its first child, 20 bytes of version, dates, time
  // scale and duration lead to the rate, a 16.16 fixed-point number: 53248 / 65536 is 0.8125.
  const size_t rate = moov + 8 + 8 + 20;
  EXPECT_EQ(static_cast<uint32_t>(file[rate]) << 24 | file[rate + 1] << 16 | file[rate + 2] << 8 | file[rate + 3], 53248u);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(MovieExport, OneChannelAndSpectralMoviesArePaletteMovies) {
  StorePtr grey(Store(1, 8, 4, 1, 2));
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(grey->GetLookupTables(&tables));
  BYTE r[256], g[256], b[256];
  // Red falls, green rises and blue is constant, so a mix-up of the three colours is noticed.
  for (int i = 0; i < 256; ++i) r[i] = static_cast<BYTE>(255 - i), g[i] = static_cast<BYTE>(i), b[i] = 40;
  ASSERT_TRUE(tables->SetRgbPalette(r, g, b));
  tables->DropUse();
  const std::string path = folder.File("grey.mov");
  ASSERT_EQ(Export(grey.get(), path, CExportSettings::eRawDataSeries), 1);
  const std::string probe = Probe(path, "stream=nb_read_frames,pix_fmt");
  EXPECT_NE(probe.find("pix_fmt=pal8"), std::string::npos) << probe;
  EXPECT_NE(probe.find("nb_read_frames=2"), std::string::npos) << probe;
  const Bytes frames = Decoded(path);
  ASSERT_EQ(frames.size(), 2u * 8 * 4 * 3);
  // The index is 15 + 6 + 17 = 38. Red 217 comes back as 217 * 255 >> 8 = 216, green 38 as 37 and
  // blue 40 as 39. The pointer passes the 32 pixels of frame 0, then two rows and three columns.
  const uint8_t index = Value(0, 3, 2, 0, 1);
  const uint8_t* p = frames.data() + ((8 * 4) + 2 * 8 + 3) * 3;
  // The table carries each colour times 255, so readers taking the high
  // byte see (v x 255) >> 8.
  auto high = [](int v) { return (v * 255) >> 8; };
  EXPECT_EQ(p[0], high(255 - index)) << "red through the colour table";
  EXPECT_EQ(p[1], high(index));
  EXPECT_EQ(p[2], high(40));
  CQuickTimeMovie reader;
  StorePtr back(new CImageDataStore);
  ASSERT_EQ(reader.ImportFile(back.get(), path.c_str(), nullptr), 1);
  EXPECT_EQ(back->GetGeometry().m_nChannels, 1u);

  StorePtr spectral(Store(4, 8, 4, 2, 1));
  // Marked spectral, the four channels become successive frames instead of colours: 4 channels * 2
  // planes = 8 frames, numbered 4 * z + c.
  spectral->SetSpectral(TRUE);
  const std::string lambda = folder.File("lambda.mov");
  ASSERT_EQ(Export(spectral.get(), lambda, CExportSettings::eRawDataSeries), 1);
  EXPECT_NE(Probe(lambda, "stream=nb_read_frames").find("nb_read_frames=8"), std::string::npos);
  CQuickTimeMovie lambdaReader;
  StorePtr lambdaBack(new CImageDataStore);
  ASSERT_EQ(lambdaReader.ImportFile(lambdaBack.get(), lambda.c_str(), nullptr), 1);
  uint8_t line[8];
  ASSERT_TRUE(lambdaBack->ReadLine(0, 6, 0, 1, 8, kImageType8Bit, line));
  EXPECT_EQ(line[2], Value(2, 2, 1, 1, 0)) << "frame 6: plane 1, channel 2";
}

TEST_F(MovieExport, OneImageWindowRenderingsAndFailures) {
  StorePtr store(Store(3, 6, 4, 3, 2));
  // The last plane and time point, so a writer that ignored the indexes is noticed: the sample
  // checked below is 49 here and 208 in the first image.
  settings.m_indexZ = 2, settings.m_indexT = 1;
  const std::string one = folder.File("one.mov");
  ASSERT_EQ(Export(store.get(), one, CExportSettings::eRawDataSingle), 1);
  EXPECT_NE(Probe(one, "stream=nb_read_frames").find("nb_read_frames=1"), std::string::npos);
  const Bytes frame = Decoded(one);
  ASSERT_EQ(frame.size(), 6u * 4 * 3);
  EXPECT_EQ(frame[(1 * 6 + 5) * 3 + 2], Value(2, 5, 1, 2, 1));

  // A cancelled export keeps the file that was there and leaves nothing.
  const std::string keep = folder.File("keep.mov");
  WriteBytes(keep, {'o', 'l', 'd'});
  StoppingJob job(3);
  CQuickTimeMovie movie;
  EXPECT_EQ(movie.WriteSeriesFile(keep.c_str(), store.get(), &settings, &job), -1);
  EXPECT_EQ(job.GetMode(), 1u);
  EXPECT_EQ(ReadBytes(keep), (Bytes{'o', 'l', 'd'}));
  // Past the size limit nothing is written.
  movie.SetSizeLimit(500);
  // Even a movie of one such frame is too long for the limit of 500 bytes, since its movie atom
  // alone takes 624.
  EXPECT_EQ(movie.WriteSeriesFile(keep.c_str(), store.get(), &settings, nullptr), 0);
  EXPECT_EQ(ReadBytes(keep), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(folder.Names().size(), 3u) << "one.mov, keep.mov and the decoded frames only";
  EXPECT_EQ(Export(store.get(), one, CExportSettings::eWindowSingle), 0) << "no image window";
  EXPECT_TRUE(Texts().empty());
}

namespace {

// Renders 24-bit bitmaps whose size grows after `sameFrames` renderings.
class GrowingView : public CRecordingModeView {
 public:
  GrowingView(CRecordingDocument& d, int mode, int sameFrames) : CRecordingModeView(d, mode), m_same(sameFrames) {}
  HBITMAP RenderImage(int t, int z) override {
    // Counts the calls: with m_same 2 the first two renderings are 8 pixels wide and the third is
    // 10.
    const int width = m_made++ < m_same ? 8 : 10;
    HDC screen = GetDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = 2;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ReleaseDC(nullptr, screen);
    auto* p = static_cast<BYTE*>(pixels);
    // Bitmap rows are padded to multiples of four bytes: 8 pixels take 24 bytes, 10 take 32 rather
    // than 30. One value fills the whole bitmap, so row and colour order do not matter.
    for (int i = 0; i < 2 * ((3 * width + 3) & ~3); ++i) p[i] = static_cast<BYTE>(t * 10 + z);
    return bitmap;
  }

 private:
  int m_same, m_made = 0;
};

}  // namespace

TEST_F(MovieExport, WindowRenderingsBecomeFramesOfTheFirstOnesSize) {
  StorePtr store(Store(1, 8, 2, 2, 2));
  // Two planes at two time points make four renderings. With 4 they share one size; with 2 the
  // third differs from the first.
  for (int same : {4, 2}) {
    CRecordingDocument document;
    // Set before SwitchMode, so that the mode change creates its view through this factory.
    document.ViewManager().SetViewFactory([same](CRecordingDocument& d, int mode) {
      return std::unique_ptr<CRecordingModeView>(new GrowingView(d, mode, same));
    });
    ASSERT_TRUE(document.ViewManager().SwitchMode(kViewModeXY, FALSE, FALSE));
    settings.m_window = &document.ViewManager();
    const std::string path = folder.File("window.mov");
    // Removes the movie of the first round; otherwise the check that a failed export leaves no
    // file would find that one.
    std::filesystem::remove(path);
    const int result = Export(store.get(), path, CExportSettings::eWindowSeries);
    if (same == 4) {
      ASSERT_EQ(result, 1);
      EXPECT_NE(Probe(path, "stream=nb_read_frames,width").find("nb_read_frames=4"), std::string::npos);
      const Bytes frames = Decoded(path);
      ASSERT_EQ(frames.size(), 4u * 8 * 2 * 3);
      // Three frames of 16 pixels come before it, and GrowingView draws 1 * 10 + 1 = 11.
      EXPECT_EQ(frames[3 * 16 * 3], 11) << "frame 3 is time point 1, plane 1";
    } else {
      EXPECT_EQ(result, 0) << "a rendering of another size fails the movie";
      EXPECT_FALSE(std::filesystem::exists(path)) << "and nothing is left";
    }
    // The settings outlive the document, which ends with this round, so the pointer to its view
    // manager is cleared.
    settings.m_window = nullptr;
  }
}
