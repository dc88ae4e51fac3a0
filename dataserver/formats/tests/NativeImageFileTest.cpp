/*
 * Exercises the facade for native image files from several sides. A codec that only notes its
 * settings shows what the facade passes on and when the codec is made. Real files in a temporary
 * folder are read back whole and reduced, directly and through the format class and the registry.
 * Preview tests mostly use stores in which a plane holds one value, so a single pixel tells which
 * plane was shown. Messages are collected instead of displayed, and fetching them empties the
 * collection, so each check sees only what came since the last one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "NativeFileSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/formats/NativeImageFile.h"
#include "dataserver/formats/NativeImageFormat.h"
#include "dataserver/formats/NativePlotPreview.h"
#include "dataserver/formats/NativeThumbnailPreview.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "platform/base/AllocationFaults.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/win/gdi/WinGdi.h"

using namespace native_test;

namespace {

// A codec that records the settings it had when each operation came.
class RecordingCodec : public CNativeImageCodec {
 public:
  // One line of the log. The operation points to a string literal, so it stays valid after the
  // codec is gone.
  struct Seen {
    const char* operation;
    int xy, z, t;
    BOOL eightBit;
  };
  // The log is borrowed, not owned, and has to outlive the codec.
  explicit RecordingCodec(std::vector<Seen>* log) : m_log(log) {}
  int ReadImages(const char*, CImageDataStore*, CImageDataStore*, CImageDataStore*, CProgressThread*,
                 BOOL) override {
    // The comma runs Note first and then returns the success value, so the facade takes the
    // operation for a good one.
    return Note("ReadImages"), 1;
  }
  int WriteImages(const char*, CImageDataStore*, CImageDataStore*, CImageDataStore*, CProgressThread*,
                  BOOL) override {
    return Note("WriteImages"), 1;
  }
  BOOL ReadImageInfo(CImageGeometry*, double*, const char*, int, BOOL) override { return Note("ReadImageInfo"), TRUE; }
  BOOL ReadAttributes(CImageDataStore*, const char*, BOOL, int, BOOL) override {
    return Note("ReadAttributes"), TRUE;
  }
  HBITMAP GetPreviewBitmap(const char*, int, int, int, int, int, int, HANDLE, BOOL) override {
    return Note("GetPreviewBitmap"), nullptr;
  }

 private:
  // Reads the settings through the codec's own getters at the moment of the call. The log
  // therefore shows whether the facade had handed them over before it started the operation.
  void Note(const char* operation) {
    m_log->push_back({operation, GetXYStep(), GetZStep(), GetTimeStep(), GetEightBit()});
  }
  std::vector<Seen>* m_log;
};

class NativeFacade : public ReportingTest {
 protected:
  // Takes the recorded messages away as it returns them: a second call gives only what was
  // reported in between. Several tests rely on this to check one step at a time.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  // A store whose plane z of time t holds the value 10 t + 3 z + 1 in
  // channel 0 and twice that in channel 1.
  static CImageDataStore* Constant(int channels, int x, int y, int z, int t) {
    auto* store = new CImageDataStore;
    std::vector<int> types(channels, kImageType8Bit);
    EXPECT_TRUE(store->Allocate(channels, t, z, y, x, types.data(), -1, nullptr));
    for (int c = 0; c < channels; ++c)
      for (int k = 0; k < t; ++k)
        for (int p = 0; p < z; ++p) {
          // One line serves for all rows, because a plane has the same value throughout.
          const std::vector<uint8_t> line(x, static_cast<uint8_t>((10 * k + 3 * p + 1) * (c + 1)));
          for (int r = 0; r < y; ++r) EXPECT_TRUE(store->WriteLine(c, k, p, r, x, kImageType8Bit, line.data()));
        }
    return store;
  }
  std::string Save(CImageDataStore* store, const char* name) {
    const std::string path = folder.File(name);
    CNativeImageFile file;
    // EXPECT and not ASSERT, since a fatal gtest check can only stand in a function that returns
    // void.
    EXPECT_EQ(file.WriteImages(path.c_str(), store, nullptr, nullptr, nullptr, FALSE), 1);
    return path;
  }
  TempFolder folder;
};

}  // namespace

TEST(NativeFacadeSettings, StepsAreLimitedToOneToTen) {
  struct Case {
    // Values outside the range move to the nearer end: 0 and -3 become 1, and 25 becomes 10.
    int given, stored;
  } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {7, 7}, {10, 10}, {25, 10}};
  for (const Case& c : cases) {
    CNativeImageFile file;
    file.SetXYStep(c.given);
    file.SetZStep(c.given);
    file.SetTimeStep(c.given);
    EXPECT_EQ(file.GetXYStep(), c.stored) << c.given;
    EXPECT_EQ(file.GetZStep(), c.stored) << c.given;
    EXPECT_EQ(file.GetTimeStep(), c.stored) << c.given;
  }
}

TEST_F(NativeFacade, ReadingCallsHandTheSettingsToTheCodecWritingAndPreviewsDoNot) {
  // Declared before the facade and so destroyed after it; the codec holds a pointer to this log.
  std::vector<RecordingCodec::Seen> log;
  int made = 0;
  CNativeImageFile file([&]() -> CNativeImageCodec* { return ++made, new RecordingCodec(&log); });
  EXPECT_EQ(file.GetCodec(), nullptr) << "no codec before the first call";
  file.SetXYStep(2);
  file.SetZStep(3);
  file.SetTimeStep(4);
  file.SetEightBit(TRUE);
  CImageGeometry g;
  // The write and the preview have to come before the reads. There is one codec, and after a read
  // it would still hold step 2, so the log could no longer show that these two calls pass nothing
  // on.
  file.WriteImages("w.kqv", nullptr, nullptr, nullptr, nullptr, FALSE);
  file.GetPreviewBitmap("p.kqv", 0, 0, 0, 0, 8, 8, nullptr, TRUE);
  file.ReadImages("r.kqv", nullptr, nullptr, nullptr, nullptr, TRUE);
  file.ReadImageInfo(g, nullptr, "r.kqv", 0, TRUE);
  file.ReadAttributes(nullptr, "r.kqv", TRUE, 0, TRUE);
  EXPECT_EQ(made, 1) << "one codec for the facade's life";
  ASSERT_EQ(log.size(), 5u);
  EXPECT_STREQ(log[0].operation, "WriteImages");
  EXPECT_EQ(log[0].xy, 1) << "the write is not given the settings";
  EXPECT_EQ(log[1].xy, 1) << "the preview is not given the settings";
  // Entries 2 to 4 are the image, information and attribute reads; each one has to see all four
  // settings.
  for (size_t i = 2; i < log.size(); ++i) {
    EXPECT_EQ(log[i].xy, 2) << log[i].operation;
    EXPECT_EQ(log[i].z, 3) << log[i].operation;
    EXPECT_EQ(log[i].t, 4) << log[i].operation;
    EXPECT_TRUE(log[i].eightBit) << log[i].operation;
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(NativeFacade, ACodecThatCannotBeMadeIsReportedAsLowMemorySilentWhenAsked) {
  // A factory that returns null stands for a codec that could not be allocated. Each call then
  // answers with its own failure value: 0, FALSE or a null bitmap.
  CNativeImageFile file([]() -> CNativeImageCodec* { return nullptr; });
  CImageGeometry g;
  EXPECT_EQ(file.ReadImages("a.kqv", nullptr, nullptr, nullptr, nullptr, TRUE), 0);
  EXPECT_FALSE(file.ReadImageInfo(g, nullptr, "a.kqv", 0, TRUE));
  EXPECT_EQ(file.GetPreviewBitmap("a.kqv", 0, 0, 0, 0, 8, 8, nullptr, TRUE), nullptr);
  EXPECT_TRUE(Texts().empty()) << "silent calls show nothing";
  EXPECT_EQ(file.ReadImages("a.kqv", nullptr, nullptr, nullptr, nullptr, FALSE), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"System is low on memory."});
  EXPECT_EQ(file.WriteImages("a.kqv", nullptr, nullptr, nullptr, nullptr, FALSE), 0);
  // The list was emptied by the check above, so this message comes from the write alone.
  EXPECT_EQ(Texts(), std::vector<std::string>{"System is low on memory."}) << "the write always reports";
}

TEST_F(NativeFacade, SavesAndLoadsWithStepsAndTheEightBitFlag) {
  StorePtr source(MakeStore({{kImageType8Bit, kImageType12Bit}, 20, 12, 6, 3}));
  const std::string path = folder.File("steps.kqv");
  CNativeImageFile file;
  ASSERT_EQ(file.WriteImages(path.c_str(), source.get(), nullptr, nullptr, nullptr, TRUE), 1);

  // Read while the steps are still 1, so every sample has to match the source.
  StorePtr whole(new CImageDataStore);
  ASSERT_EQ(file.ReadImages(path.c_str(), whole.get(), nullptr, nullptr, nullptr, FALSE), 1);
  EXPECT_EQ(DifferingLines(*source, *whole), 0);

  file.SetXYStep(2);
  file.SetZStep(3);
  file.SetTimeStep(2);
  file.SetEightBit(TRUE);
  CImageGeometry g;
  // The information call answers the size after reduction, not the size in the file: 20 / 2 = 10
  // samples, 12 / 2 = 6 lines, 6 / 3 = 2 planes. Of 3 time points, a step of 2 keeps 0 and 2, so
  // the division rounds up.
  ASSERT_TRUE(file.ReadImageInfo(g, nullptr, path.c_str(), 0, FALSE));
  EXPECT_EQ(g.m_nSamples, 10u);
  EXPECT_EQ(g.m_nLines, 6u);
  EXPECT_EQ(g.m_nPlanes, 2u);
  EXPECT_EQ(g.m_nTimePoints, 2u);
  EXPECT_EQ(g.GetChannelDataType(1), kImageType8Bit) << "12-bit channels read as 8-bit";
  StorePtr reduced(new CImageDataStore);
  ASSERT_EQ(file.ReadImages(path.c_str(), reduced.get(), nullptr, nullptr, nullptr, FALSE), 1);
  // The size announced beforehand has to be the one the read really gives, as a caller may prepare
  // for it.
  EXPECT_TRUE(reduced->GetGeometry().SameAs(g));
  // Sample (x 2, y 2, z 3, t 2) of the 8-bit channel is the source's.
  uint8_t a[20], b[10];
  source->ReadLine(0, 2, 3, 4, 20, kImageType8Bit, a);
  reduced->ReadLine(0, 1, 1, 2, 10, kImageType8Bit, b);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(b[x], a[2 * x]) << x;
  EXPECT_TRUE(Texts().empty());
}

TEST_F(NativeFacade, TheNativeRowOpensFirstAndIsNeverAnExportTarget) {
  CImageFormatRegistry registry;
  CSafeString filter;
  ASSERT_TRUE(registry.BuildFilter(filter, false));
  // rfind with position 0 can match only at the start, so this asks whether the filter begins with
  // the native row.
  EXPECT_EQ(std::string(static_cast<const char*>(filter)).rfind("KQV 7 (*.kqv)|*.kqv|TIF", 0), 0u) << static_cast<const char*>(filter);
  ASSERT_TRUE(registry.BuildFilter(filter, true));
  EXPECT_EQ(std::string(static_cast<const char*>(filter)).find("kqv"), std::string::npos);
  EXPECT_EQ(registry.FindExportFormat("KQV 7 (*.kqv)"), nullptr);
  // The messages so far are dropped; only the emptying matters here.
  Texts();
  // Walks through the export format values from the first name to the last; the native format must
  // offer a name for none of them.
  for (int value = eExportNone; value <= eExportTiffLzw; ++value) {
    CSafeString name;
    CNativeImageFormat format;
    EXPECT_FALSE(format.GetNameForExportFormat(name, static_cast<enumExportFormats>(value)));
  }
  CNativeImageFormat format;
  // The filter still holds the export list, which was just shown to have no such row. Two calls
  // must leave one, so the first and the last match are at the same place.
  format.AppendFilter(filter, false);
  format.AppendFilter(filter, false);
  EXPECT_EQ(std::string(static_cast<const char*>(filter)).find("KQV 7 (*.kqv)|*.kqv|"),
            std::string(static_cast<const char*>(filter)).rfind("KQV 7 (*.kqv)|*.kqv|"))
      << "appended once";
}

TEST_F(NativeFacade, RecognitionIsSilentAndANullResultIsReported) {
  StorePtr store(Constant(1, 16, 8, 1, 1));
  const std::string kqv = Save(store.get(), "a.kqv");
  const std::string other = folder.File("b.kqv");
  WriteBytes(other, Bytes(300, 7));
  CNativeImageFormat format;
  // Neither of the two possible answers, so a call that left the variable alone would be noticed.
  int recognized = -1;
  EXPECT_TRUE(format.Recognize(kqv.c_str(), &recognized));
  EXPECT_EQ(recognized, 1);
  // The return value only says that the question could be answered. A foreign file and even a
  // missing one give TRUE with the answer 0.
  EXPECT_TRUE(format.Recognize(other.c_str(), &recognized));
  EXPECT_EQ(recognized, 0);
  EXPECT_TRUE(format.Recognize(folder.File("missing.kqv").c_str(), &recognized));
  EXPECT_EQ(recognized, 0);
  EXPECT_TRUE(Texts().empty()) << "probing shows nothing";
  // Without a place for the answer the call itself fails, and that is the one case here that
  // reports.
  EXPECT_FALSE(format.Recognize(kqv.c_str(), nullptr));
  EXPECT_EQ(Texts(), std::vector<std::string>{"Invalid parameter on read tiff info."});

  CImageFormatRegistry registry;
  ASSERT_TRUE(registry.Build());
  CImageFileFormat* found = registry.FindImportFormat(kqv.c_str(), false);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->GetName(), "KQV 7 (*.kqv)");
}

TEST_F(NativeFacade, ImportReadsTheImageAndItsAttributesThroughTheTable) {
  StorePtr source(MakeStore({{kImageType12Bit, kImageType8Bit}, 9, 7, 2, 2}));
  // Three different sizes, so that a mix-up of the axes would show in the checks below.
  ASSERT_TRUE(source->SetVoxelSize(2e-7, 3e-7, 1e-6));
  const std::string path = Save(source.get(), "import.kqv");
  CImageFormatRegistry registry;
  StorePtr target(new CImageDataStore);
  ASSERT_EQ(registry.ImportImages(target.get(), 0, 0, path.c_str(), nullptr, nullptr), 1);
  EXPECT_EQ(DifferingLines(*source, *target), 0);
  EXPECT_DOUBLE_EQ(target->GetVoxelSizeX(), 2e-7);
  EXPECT_DOUBLE_EQ(target->GetVoxelSizeZ(), 1e-6);
  CImageGeometry g;
  double voxel[3] = {0, 0, 0};
  StorePtr attributes(new CImageDataStore);
  // The geometry, the voxel sizes and the attribute store are filled by this one call, without
  // reading into an image store.
  ASSERT_EQ(registry.ReadGeometry(g, attributes.get(), 0, voxel, path.c_str(), false), 1);
  EXPECT_EQ(g.m_nSamples, 9u);
  EXPECT_DOUBLE_EQ(voxel[1], 3e-7);
  EXPECT_DOUBLE_EQ(attributes->GetVoxelSizeY(), 3e-7);
  const std::string broken = folder.File("broken.kqv");
  Bytes bytes = ReadBytes(path);
  // Half a file is a cut-off one: it still starts like a native file but cannot be read to its
  // end.
  bytes.resize(bytes.size() / 2);
  WriteBytes(broken, bytes);
  CNativeImageFormat format;
  EXPECT_EQ(format.ImportImages(target.get(), 0, 0, broken.c_str(), nullptr, nullptr), 0);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u) << "the import reports, the attribute probe is silent";
  EXPECT_NE(texts[0].find("is not a valid KQV - file."), std::string::npos) << texts[0];
}

TEST_F(NativeFacade, InfoTextGivesSizeChannelsExtentAndFileSize) {
  StorePtr flat(Constant(2, 512, 512, 1, 1));
  // Voxel sizes are in metres: 512 x 1e-7 m is 51.2 micrometres.
  ASSERT_TRUE(flat->SetVoxelSize(1e-7, 1e-7, 1e-6));
  const std::string a = Save(flat.get(), "flat.kqv");
  StorePtr stack(Constant(1, 40, 20, 5, 3));
  ASSERT_TRUE(stack->SetVoxelSize(2.5e-7, 5e-7, 2e-6));
  const std::string b = Save(stack.get(), "stack.kqv");
  CNativeImageFormat format;
  CSafeString size, text;
  // The size line is asked from the format itself, so the expected text does not depend on how
  // many bytes the writer produces.
  ASSERT_TRUE(format.GetFileSizeText(size, a.c_str()));
  ASSERT_TRUE(format.DescribeFile(text, a.c_str()));
  // The micro sign is expected as its two UTF-8 bytes. With one plane and one time point, the text
  // leaves out those counts and the depth.
  EXPECT_EQ(std::string(static_cast<const char*>(text)), "512 x 512\n2 channels\n51.20 \xC2\xB5m x 51.20 \xC2\xB5m\n" +
                                               std::string(static_cast<const char*>(size)));
  ASSERT_TRUE(format.GetFileSizeText(size, b.c_str()));
  ASSERT_TRUE(format.DescribeFile(text, b.c_str()));
  // All three extents come to 10 micrometres: 40 x 0.25, 20 x 0.5 and 5 x 2.
  EXPECT_EQ(std::string(static_cast<const char*>(text)), "40 x 20 x 5 x 3\n1 channel\n10.0 \xC2\xB5m x 10.0 \xC2\xB5m x 10.0 \xC2\xB5m\n" +
                                               std::string(static_cast<const char*>(size)));
  EXPECT_FALSE(format.DescribeFile(text, folder.File("none.kqv").c_str()));
  EXPECT_TRUE(Texts().empty());
}

namespace {

struct PlaneCase {
  int timePoint, plane;
  int stored;  // the stored plane index shown (t x Z + z)
};

}  // namespace

TEST_F(NativeFacade, PreviewsShowTheStoredThumbnailOfTheLimitedPlane) {
  StorePtr stack(Constant(1, 30, 20, 9, 2));
  const std::string path = Save(stack.get(), "stack.kqv");
  // Plane -1 asks for the middle one, 9 / 2 = 4, and time -1 gives time 1 here. An index past the
  // end falls back to 0: plane 12 of 9 shows plane 0, and time 5 of 2 shows time 0. Otherwise the
  // stored index is t x 9 + z, as in 1 x 9 + 2 = 11.
  const PlaneCase cases[] = {{0, -1, 4}, {0, 12, 0}, {1, 2, 11}, {-1, 8, 17}, {5, 3, 3}};
  for (const PlaneCase& c : cases) {
    CNativeThumbnailPreview preview;
    DibPtr dib = preview.ReadPreview(path.c_str(), c.timePoint, c.plane, RECT{0, 0, 64, 64}, nullptr, true);
    ASSERT_TRUE(dib) << c.plane;
    const BITMAPINFOHEADER* h = DibHeader(dib.get());
    EXPECT_EQ(h->biBitCount, 8);
    const int t = c.stored / 9, z = c.stored % 9;
    // The first pixel is enough. Stored plane 17 is time 1, plane 8, with the value 10 + 24 + 1 =
    // 35.
    EXPECT_EQ(GetDibBits(dib.get())[0], 10 * t + 3 * z + 1) << c.timePoint << "," << c.plane;
    EXPECT_EQ(GetDibColors(dib.get())[200].rgbGreen, 200) << "grey ramp without a colour map";
  }
  CNativeImageFile file;
  HBITMAP bitmap = file.GetPreviewBitmap(path.c_str(), -1, -1, 0, 0, 128, 128, nullptr, TRUE);
  ASSERT_NE(bitmap, nullptr);
  DIBSECTION section{};
  // For a DIB section GetObject also gives the address of the pixels. That memory belongs to the
  // bitmap, so it has to be read before DeleteObject.
  ASSERT_GT(GetObjectA(bitmap, sizeof(section), &section), 0);
  CNativeThumbnailPreview preview;
  DibPtr dib = preview.ReadPreview(path.c_str(), -1, -1, RECT{0, 0, 128, 128}, nullptr, true);
  // The facade's bitmap and the preview class asked directly have to agree in width and first
  // pixel.
  EXPECT_EQ(section.dsBm.bmWidth, DibHeader(dib.get())->biWidth);
  EXPECT_EQ(static_cast<const BYTE*>(section.dsBm.bmBits)[0], GetDibBits(dib.get())[0]);
  DeleteObject(bitmap);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(NativeFacade, APreviewWithoutScreenOrBitmapSaysWhy) {
  StorePtr stack(Constant(1, 30, 20, 3, 1));
  const std::string path = Save(stack.get(), "short.kqv");
  // Pairs each place where memory can run out with the message it must lead to.
  struct Case {
    const char* site;
    const char* text;
  } cases[] = {
      {kPreviewScreenDcAllocation, "System is low on memory."},
      {kPreviewBitmapAllocation, "Not enough memory resources are available to process this command."},
  };
  CNativeImageFile file;
  for (const Case& c : cases) {
    for (BOOL silent : {FALSE, TRUE}) {
      yrel::platform::FailAllocations(c.site, 1);
      EXPECT_EQ(file.GetPreviewBitmap(path.c_str(), 0, 1, 0, 0, 128, 128, nullptr, silent), nullptr) << c.site;
      // Switched off before the checks, so that a failing check cannot leave the fault active for
      // later calls.
      yrel::platform::FailAllocations(c.site, 0);
      std::vector<std::string> texts = Texts();
      if (silent) {
        EXPECT_TRUE(texts.empty()) << c.site;
        continue;
      }
      ASSERT_EQ(texts.size(), 1u) << c.site;
      // The text may end with a line break, as Windows system messages do; it is cut off before
      // the comparison.
      EXPECT_EQ(texts[0].substr(0, texts[0].find_last_not_of("\r\n") + 1), c.text);
    }
  }
  // With the screen back the same call shows the plane.
  HBITMAP bitmap = file.GetPreviewBitmap(path.c_str(), 0, 1, 0, 0, 128, 128, nullptr, FALSE);
  ASSERT_NE(bitmap, nullptr);
  DIBSECTION section{};
  ASSERT_GT(GetObjectA(bitmap, sizeof(section), &section), 0);
  // Plane 1 at time 0 holds 3 + 1 = 4.
  EXPECT_EQ(static_cast<const BYTE*>(section.dsBm.bmBits)[0], 4);
  DeleteObject(bitmap);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(NativeFacade, TwoChannelPreviewsAreRedAndGreenWithoutBlue) {
  StorePtr two(Constant(2, 24, 24, 1, 1));
  const std::string path = Save(two.get(), "two.kqv");
  CNativeThumbnailPreview preview;
  DibPtr dib = preview.ReadPreview(path.c_str(), 0, 0, RECT{0, 0, 64, 64}, nullptr, true);
  ASSERT_TRUE(dib);
  ASSERT_EQ(DibHeader(dib.get())->biBitCount, 24);
  // A 24-bit DIB stores its bytes as blue, green, red. Channel 0 holds 1 and channel 1 twice that,
  // so the two colours cannot be mistaken for each other.
  const BYTE* pixel = GetDibBits(dib.get());
  EXPECT_EQ(pixel[0], 0) << "blue";
  EXPECT_EQ(pixel[1], 2) << "green is channel 1";
  EXPECT_EQ(pixel[2], 1) << "red is channel 0";
}

TEST_F(NativeFacade, ColourMapsGiveTheTableFromTheirLowBytes) {
  StorePtr store(Constant(1, 16, 16, 1, 1));
  auto* palette = new CChannelLookupTables;
  BYTE r[256], g[256], b[256];
  // The three curves differ, so swapped colours would show: entry 10 is 245, 5, 9.
  for (int i = 0; i < 256; ++i) r[i] = static_cast<BYTE>(255 - i), g[i] = static_cast<BYTE>(i / 2), b[i] = 9;
  ASSERT_TRUE(palette->SetRgbPalette(r, g, b));
  store->SetPaletteTables(palette);
  // The test gives up its own use; the tables have to live on through the store, which is saved
  // next.
  palette->DropUse();
  const std::string path = Save(store.get(), "map.kqv");
  CNativeThumbnailPreview preview;
  DibPtr dib = preview.ReadPreview(path.c_str(), 0, 0, RECT{}, nullptr, true);
  ASSERT_TRUE(dib);
  const RGBQUAD* table = GetDibColors(dib.get());
  EXPECT_EQ(table[10].rgbRed, 245);
  EXPECT_EQ(table[10].rgbGreen, 5);
  EXPECT_EQ(table[10].rgbBlue, 9);
  // The same colours carried only in the high bytes give black.
  Bytes bytes = ReadBytes(path);
  const uint32_t ifd = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<uint32_t>(bytes[7]) << 24;
  // Tag 320 is the TIFF colour map: 3 x 256 = 768 values of 16 bits. That is too much for the
  // entry, so its last four bytes hold the offset of the map.
  uint8_t* entry = IfdEntry(bytes, ifd, 320);
  ASSERT_NE(entry, nullptr);
  const uint32_t map = entry[8] | entry[9] << 8 | entry[10] << 16 | static_cast<uint32_t>(entry[11]) << 24;
  // In little-endian order the low byte of a value comes first, so this clears the low bytes and
  // leaves the high ones.
  for (uint32_t i = 0; i < 768; ++i) bytes[map + 2 * i] = 0;
  const std::string high = folder.File("high.kqv");
  WriteBytes(high, bytes);
  dib = preview.ReadPreview(high.c_str(), 0, 0, RECT{}, nullptr, true);
  ASSERT_TRUE(dib);
  for (int i = 0; i < 256; ++i) {
    const RGBQUAD q = GetDibColors(dib.get())[i];
    EXPECT_EQ(q.rgbRed | q.rgbGreen | q.rgbBlue, 0) << i;
  }
}

TEST_F(NativeFacade, ASignalledCancelOrAnUnreadableFileGivesNoPreview) {
  StorePtr store(Constant(1, 16, 16, 1, 1));
  const std::string path = Save(store.get(), "c.kqv");
  // Manual reset and signalled from the start, so both calls below find it set.
  HANDLE cancel = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  CNativeThumbnailPreview preview;
  EXPECT_FALSE(preview.ReadPreview(path.c_str(), 0, 0, RECT{}, cancel, false));
  EXPECT_FALSE(preview.ReadPreview(folder.File("gone.kqv").c_str(), 0, 0, RECT{}, cancel, false));
  EXPECT_TRUE(Texts().empty()) << "a cancelled preview does not even open the file";
  CloseHandle(cancel);
  const std::string bad = folder.File("bad.kqv");
  WriteBytes(bad, Bytes(64, 1));
  EXPECT_FALSE(preview.ReadPreview(bad.c_str(), 0, 0, RECT{}, nullptr, false));
  // Two messages in this order: the reader says what is wrong with the file, then the preview says
  // what could not be done.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"\"" + bad + "\" is not a valid KQV - file.",
                                                "Unable to read thumbnail. File: " + bad}));
  EXPECT_FALSE(preview.ReadPreview(bad.c_str(), 0, 0, RECT{}, nullptr, true));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(NativeFacade, SingleLineScansPreviewAsOneCurvePerChannel) {
  StorePtr line(new CImageDataStore);
  line->SetImageKind(2);  // line scan
  const int types[2] = {kImageType8Bit, kImageType8Bit};
  ASSERT_TRUE(line->Allocate(2, 1, 1, 1, 64, types, -1, nullptr));
  std::vector<uint8_t> values(64);
  for (int c = 0; c < 2; ++c) {
    // Channel 0 rises from 0 to 252 and channel 1 falls from 250 to 61, so the curves cross only
    // briefly and each keeps pixels of its own.
    for (int x = 0; x < 64; ++x) values[x] = static_cast<uint8_t>(c == 0 ? 4 * x : 250 - 3 * x);
    ASSERT_TRUE(line->WriteLine(c, 0, 0, 0, 64, kImageType8Bit, values.data()));
  }
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(line->GetChannelColorTable(&colours));
  colours->SetChannelColor(0, RGB(255, 0, 0));
  colours->SetChannelColor(1, RGB(0, 255, 0));
  colours->DropUse();
  const std::string path = Save(line.get(), "line.kqv");
  CNativeImageFile file;
  HBITMAP preview = file.GetPreviewBitmap(path.c_str(), 0, 0, 0, 0, 160, 120, nullptr, TRUE);
  ASSERT_NE(preview, nullptr);
  BITMAP info{};
  ASSERT_GT(GetObjectA(preview, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 160);
  EXPECT_EQ(info.bmHeight, 120);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // A positive height gives the rows from the bottom up, which does not matter for counting
  // colours.
  bi.bmiHeader.biWidth = 160;
  bi.bmiHeader.biHeight = 120;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> pixels(160 * 120);
  HDC screen = GetDC(nullptr);
  ASSERT_EQ(GetDIBits(screen, preview, 0, 120, pixels.data(), &bi, DIB_RGB_COLORS), 120);
  ReleaseDC(nullptr, screen);
  int red = 0, green = 0, background = 0;
  for (uint32_t p : pixels) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // A 32-bit DIB pixel reads as 0xRRGGBB in its low three bytes. Half of 255 is 127 in whole
    // numbers, and only exact matches count.
    red += r == 127 && g == 0 && b == 0;
    green += r == 0 && g == 127 && b == 0;
    background += r == 0xD0 && g == 0xD0 && b == 0xD0;
  }
  EXPECT_GT(red, 40) << "channel 0 in its colour halved";
  EXPECT_GT(green, 40) << "channel 1 in its colour halved";
  EXPECT_GT(background, 1000);
  DeleteObject(preview);
  HANDLE cancel = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  // With the event already signalled, the curve preview gives up as the thumbnail does, without a
  // message.
  EXPECT_EQ(file.GetPreviewBitmap(path.c_str(), 0, 0, 0, 0, 160, 120, cancel, TRUE), nullptr);
  CloseHandle(cancel);
  EXPECT_TRUE(Texts().empty());
}

namespace {

// Pixels of a preview in one colour.
int PixelsOf(HBITMAP bitmap, int width, int height, COLORREF colour) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // A count cannot be -1, so an incomplete read fails the lower limits in the test below and does
  // not pass for a preview without curves.
  if (rows != height) return -1;
  int n = 0;
  for (uint32_t p : pixels)
    n += static_cast<int>((p >> 16) & 0xFF) == GetRValue(colour) && static_cast<int>((p >> 8) & 0xFF) == GetGValue(colour) &&
         static_cast<int>(p & 0xFF) == GetBValue(colour);
  return n;
}

}  // namespace

TEST_F(NativeFacade, MeanOfRegionsRecordingsPreviewAsOneCurvePerRegionOverTime) {
  StorePtr regions(new CImageDataStore);
  regions->SetImageKind(7);
  const int type = kImageTypeFloat;
  ASSERT_TRUE(regions->Allocate(1, 40, 3, 1, 3, &type, -1, nullptr));  // three regions, 40 time points
  for (int t = 0; t < 40; ++t) {
    // The curves run from 20 to 59, at 120, and from 230 down to 191. They never meet, so no curve
    // hides pixels of another.
    const float means[3] = {20.0f + t, 120.0f, 230.0f - t};
    ASSERT_TRUE(regions->WriteLine(0, t, 0, 0, 3, kImageTypeFloat, means));
  }
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(regions->GetChannelColorTable(&colours));
  colours->SetChannelColor(0, RGB(255, 0, 0));
  colours->DropUse();
  // All regions are drawn in the colour of their channel, halved from 255 to 127, so one count
  // covers every curve.
  const COLORREF curve = RGB(127, 0, 0);
  HBITMAP all = DrawPlotPreview(RECT{0, 0, 160, 120}, *regions);
  ASSERT_NE(all, nullptr);
  const int three = PixelsOf(all, 160, 120, curve);
  DeleteObject(all);
  EXPECT_GT(three, 150);

  const std::string path = Save(regions.get(), "regions.kqv");
  CNativeImageFile file;
  HBITMAP fromFile = file.GetPreviewBitmap(path.c_str(), 0, 0, 0, 0, 160, 120, nullptr, TRUE);
  ASSERT_NE(fromFile, nullptr);
  // The same picture has to come out of the file as from the store in memory, down to the number
  // of curve pixels.
  EXPECT_EQ(PixelsOf(fromFile, 160, 120, curve), three);
  DeleteObject(fromFile);

  // A recording that uses regions draws only its enabled ones.
  COleRecording* recording = nullptr;
  ASSERT_TRUE(regions->GetRecording(&recording));
  recording->SetUseROIs(-1);
  CVectorOverlay* overlay = recording->GetRoiOverlay();
  ASSERT_NE(overlay, nullptr);
  const OverlayPoint corners[2] = {{0, 0}, {2, 2}};
  // Elements are numbered in the order they are added; element i belongs to region i, which is why
  // switching off element 1 below removes the flat middle curve.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(overlay->AddElement(kOverlayRectangle, corners, 2), i);
  overlay->SetElementEnabled(1, FALSE);
  // Only now, because the overlay was obtained from the recording and is used up to here.
  recording->Release();
  HBITMAP two = DrawPlotPreview(RECT{0, 0, 160, 120}, *regions);
  ASSERT_NE(two, nullptr);
  const int fewer = PixelsOf(two, 160, 120, curve);
  DeleteObject(two);
  // One curve of three is gone, so about two thirds of the pixels should remain: clearly fewer
  // than before, yet more than half.
  EXPECT_LT(fewer, three - 50);
  EXPECT_GT(fewer, three / 2);
  // The file's preview reads the scan information too, so it leaves the
  // same region out.
  const std::string used = Save(regions.get(), "regions-used.kqv");
  HBITMAP usedFromFile = file.GetPreviewBitmap(used.c_str(), 0, 0, 0, 0, 160, 120, nullptr, TRUE);
  ASSERT_NE(usedFromFile, nullptr);
  EXPECT_EQ(PixelsOf(usedFromFile, 160, 120, curve), fewer);
  DeleteObject(usedFromFile);
  EXPECT_TRUE(Texts().empty());
}
