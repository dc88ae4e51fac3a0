// The parts of a recording a native file keeps beside its planes: the
// region and bleach-region overlays of its recording, and thumbnails drawn
// the way the image is displayed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "NativeFileSupport.h"
#include "dataserver/calc/LambdaCalculation.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/ImageInfoBlock.h"
#include "dataserver/formats/NativeAttributeBlocks.h"
#include "dataserver/formats/NativeImageMessages.h"
#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/formats/NativeImageWriter.h"
#include "dataserver/formats/NativePlaneLayout.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"

using namespace native_test;

namespace {

// Lets a unique_ptr give back one reference through Release instead of deleting the object. It
// wraps both a new COleRecording and the pointer GetRecording hands out, since each brings a
// reference the test has to return.
struct RecordingRelease {
  void operator()(COleRecording* r) const { r->Release(); }
};
using RecordingPtr = std::unique_ptr<COleRecording, RecordingRelease>;

// Reads a SHORT (type 3) from two bytes and any other type from four. Arrays that do not fit the
// value field yield their file position, and a missing tag yields 0xDEADBEEF.
uint32_t Entry(Bytes& f, uint32_t ifd, uint16_t tag) {
  const uint8_t* e = IfdEntry(f, ifd, tag);
  if (!e) return 0xDEADBEEF;
  return GetLe<uint16_t>(e + 2) == 3 ? GetLe<uint16_t>(e + 8) : GetLe<uint32_t>(e + 8);
}
uint32_t NextIfd(const Bytes& f, uint32_t ifd) {
  return GetLe<uint32_t>(f.data() + ifd + 2 + 12 * GetLe<uint16_t>(f.data() + ifd));
}

// The information block hangs on the first directory only, at position 8. The entry must exist,
// because its value is used as a file position without a check.
ImageInfoBlock InfoOf(Bytes& f) {
  ImageInfoBlock b;
  b.Decode(f.data() + Entry(f, 8, ImageInfoBlock::kTag));
  return b;
}

// File position of an information-block field, found by a probe value.
uint32_t FieldAt(Bytes& f, uint32_t ImageInfoBlock::*field) {
  ImageInfoBlock probe;
  // Encoding a block that carries a marker in just this field shows where Encode puts it, so the
  // damage tests need no hard-coded offsets.
  probe.*field = 0xA5A5A5A5u;
  uint8_t bytes[ImageInfoBlock::kSize];
  probe.Encode(bytes);
  // The search moves byte by byte and stops only at the marker, so the field has to be one that
  // Encode writes as four little-endian bytes.
  uint32_t at = 0;
  while (GetLe<uint32_t>(bytes + at) != 0xA5A5A5A5u) ++at;
  return Entry(f, 8, ImageInfoBlock::kTag) + at;
}

// The thumbnail of stored plane n: width, height and its samples (one strip each).
struct Thumbnail {
  int width = 0, height = 0;
  std::vector<Bytes> samples;
};

Thumbnail ThumbnailOf(Bytes& f, int plane) {
  uint32_t ifd = 8;
  // Every stored plane owns two directories, its own and its thumbnail's, so each plane is two
  // links further. Plane 2 is four links from the start and its thumbnail five.
  for (int n = 0; n < plane; ++n) ifd = NextIfd(f, NextIfd(f, ifd));
  const uint32_t t = NextIfd(f, ifd);
  Thumbnail th;
  th.width = static_cast<int>(Entry(f, t, 256));
  th.height = static_cast<int>(Entry(f, t, 257));
  const uint32_t samples = Entry(f, t, 277);
  const uint8_t* offsets = IfdEntry(f, t, 273);
  // Thumbnail samples are 8-bit, so one strip holds width * height bytes.
  const size_t bytes = static_cast<size_t>(th.width) * th.height;
  for (uint32_t k = 0; k < samples; ++k) {
    // A single offset stands in the entry itself. With three samples the entry holds the position
    // of an offset array instead, and sample k's offset is at 4 * k in it.
    const uint32_t at = samples == 1 ? GetLe<uint32_t>(offsets + 8) : GetLe<uint32_t>(f.data() + GetLe<uint32_t>(offsets + 8) + 4 * k);
    th.samples.emplace_back(f.begin() + at, f.begin() + at + bytes);
  }
  return th;
}

// What the display shows of a plane: a display set up as the writer's is,
// its picture split into red, green and blue.
std::vector<Bytes> DisplayedPlane(CImageDataStore* store, DWORD mode, int time, int plane, int width, int height,
                                  const std::vector<COLORREF>& colours) {
  CImageDisplay display;
  CDisplayParameters& p = display.Parameters();
  // The display has to use the store's own aspect factors, or its picture would be scaled unlike
  // the writer's.
  store->GetAspectFactors(p.m_zoom[0], p.m_zoom[1], p.m_zoom[2], p.m_zoom[3]);
  p.m_displayMode = mode;
  for (size_t c = 0; c < colours.size(); ++c) display.SetChannelColor(static_cast<int>(c), colours[c]);
  p.m_timeIndex = time;
  p.m_sectionZ = plane;
  // The result is a bitmap file in memory that the caller must free: the pixel data's position is
  // at byte 10, the width at 18 and the height at 22.
  BYTE* block = display.MakeThumbnail(store, width, height, FALSE);
  std::vector<Bytes> rgb(3, Bytes(static_cast<size_t>(width) * height, 0));
  // An empty vector reports a failed picture; callers check for three samples before they index
  // it.
  if (!block) return {};
  const int w = static_cast<int>(GetLe<uint32_t>(block + 18)), h = static_cast<int>(GetLe<uint32_t>(block + 22));
  // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
  const size_t stride = (3 * static_cast<size_t>(w) + 3) & ~size_t{3};
  const BYTE* px = block + GetLe<uint32_t>(block + 10);
  // Pixels are stored blue, green, red, so 2 - k turns them round: k = 0 picks byte 2, red. Where
  // the picture is smaller than the requested size, the rest of each sample stays 0.
  for (int y = 0; y < h && y < height; ++y)
    for (int x = 0; x < w && x < width; ++x)
      for (int k = 0; k < 3; ++k) rgb[k][static_cast<size_t>(y) * width + x] = px[y * stride + 3 * x + 2 - k];
  std::free(block);
  return rgb;
}

// The real engine, or one whose pictures always fail.
class FailingEngine : public IDisplayRenderingEngine {
 public:
  // Only the picture call is replaced; extents, coordinate mapping and the other calls go on to
  // the real engine. A display can thus be set up normally and fail just when it has to draw.
  explicit FailingEngine(IDisplayRenderingEngine* real) : m_real(real) {}
  int IsStoreReadable(CImageDataStore* s) override { return m_real->IsStoreReadable(s); }
  // 0 reports the failure, and the bitmap is left untouched.
  int RenderDisplayBitmap(CDisplayBitmap*, CRowBuffer*, CRowBuffer*, CImageDataStore*, CDisplayParameters*, double,
                          WORD, BOOL) override {
    return 0;
  }
  int GetImageExtent(RECT* out, CDisplayParameters* p, CImageDataStore* s, int kind, double scale,
                     BOOL silent) override {
    return m_real->GetImageExtent(out, p, s, kind, scale, silent);
  }
  int MapImageToOutput(double v[4], POINT in, POINT* out, CDisplayParameters* p, CImageDataStore* s, double scale,
                       BOOL silent) override {
    return m_real->MapImageToOutput(v, in, out, p, s, scale, silent);
  }
  int MapOutputToImage(double v[4], POINT in, POINT* out, CDisplayParameters* p, CImageDataStore* s, double scale,
                       BOOL silent) override {
    return m_real->MapOutputToImage(v, in, out, p, s, scale, silent);
  }
  int ScaleCoordinate(int a, int b, int v) override { return m_real->ScaleCoordinate(a, b, v); }
  int UnscaleCoordinate(int a, int b, int v) override { return m_real->UnscaleCoordinate(a, b, v); }
  int GetLineProfile(int** values, int* count, CImageDataStore* s, int c, const double from[4], const double to[4],
                     BOOL silent) override {
    return m_real->GetLineProfile(values, count, s, c, from, to, silent);
  }
  int RenderOverlayPass(CDisplayBitmap* b, int x, int y, const RECT& e, CRowBuffer* r, CRowBuffer* l, CDisplayParameters* p,
                        CImageDataStore* s, BOOL silent) override {
    return m_real->RenderOverlayPass(b, x, y, e, r, l, p, s, silent);
  }

 private:
  // Not owned: the real engine has to outlive this wrapper.
  IDisplayRenderingEngine* m_real;
};

// A program's output (with its errors) and its exit status.
std::string RunProgram(const std::string& command, int& status) {
  // As with any pipe, the exit status is known only after pclose. If the command cannot be
  // started, status keeps the value the caller gave it.
  std::string text;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return text;
  std::array<char, 4096> out{};
  for (size_t n; (n = fread(out.data(), 1, out.size(), pipe)) > 0;) text.append(out.data(), n);
  status = pclose(pipe);
  return text;
}

// Gives each test a real display engine and a temporary folder. The engine is a setting shared by
// the whole process, so the one found at the start is put back at the end; m_engine lets a test
// that swaps engines return to the real one.
class RecordingParts : public QuietStoreTest {
 protected:
  void SetUp() override {
    QuietStoreTest::SetUp();
    // The call returns the engine that was installed before, which TearDown needs. The new one is
    // then fetched separately.
    m_previous = InstallDisplayEngine();
    m_engine = GetDisplayRenderingEngine();
  }
  void TearDown() override {
    SetDisplayRenderingEngine(m_previous);
    QuietStoreTest::TearDown();
  }
  std::string Save(CImageDataStore* store, COleRecording* recording = nullptr, BOOL compress = FALSE) {
    // The counter gives every save in a test its own file (p0.kqv, p1.kqv), so an earlier one is
    // not overwritten.
    const std::string path = m_folder.File("p" + std::to_string(m_files++) + ".kqv");
    CNativeImageWriter writer;
    writer.SetRecording(recording);
    // An EXPECT, since ASSERT cannot be used in a function that returns a value. The path comes
    // back even after a failed write.
    EXPECT_EQ(writer.WriteImages(path.c_str(), store, nullptr, nullptr, nullptr, compress), 1);
    return path;
  }
  // Colours go to channels 0, 1, 2 and so on in list order. A failing ASSERT leaves only this
  // helper, not the test that called it.
  static void Colours(CImageDataStore* store, std::initializer_list<COLORREF> colours) {
    CChannelColorTable* table = nullptr;
    ASSERT_TRUE(store->GetChannelColorTable(&table));
    int c = 0;
    for (COLORREF colour : colours) table->SetChannelColor(c++, static_cast<int>(colour));
    table->DropUse();
  }
  // Two elements in the region overlay and one in the bleach overlay. Tests rely on these counts
  // and on the order: the closed polyline is region element 1 and the ellipse bleach element 0.
  static RecordingPtr WithRegions() {
    RecordingPtr r(new COleRecording);
    const OverlayPoint box[] = {{2, 3}, {20, 14}};
    const OverlayPoint ring[] = {{8, 8}, {14, 8}, {8, 12}};
    const OverlayPoint line[] = {{1, 1}, {30, 20}, {4, 22}};
    EXPECT_TRUE(r->GetRoiOverlay()->AddElement(kOverlayRectangle, 2, box));
    EXPECT_TRUE(r->GetRoiOverlay()->AddElement(kOverlayClosedPolyLine, 3, line));
    EXPECT_TRUE(r->GetBleachOverlay()->AddElement(kOverlayEllipse, 3, ring));
    return r;
  }

  TempFolder m_folder;
  int m_files = 0;
  IDisplayRenderingEngine* m_previous = nullptr;
  IDisplayRenderingEngine* m_engine = nullptr;
};

TEST_F(RecordingParts, RegionOverlaysOfTheRecordingReopenElementForElement) {
  StorePtr saved(MakeStore({{kImageType8Bit}, 32, 24, 1, 1}));
  RecordingPtr recording = WithRegions();
  // Both blocks are taken before the save; their sizes and bytes serve as the expectation for the
  // file and for the reopened recording.
  const ByteBlock regions = SaveOverlay(*recording->GetRoiOverlay());
  const ByteBlock bleach = SaveOverlay(*recording->GetBleachOverlay());
  const std::string path = Save(saved.get(), recording.get());

  Bytes f = ReadBytes(path);
  const ImageInfoBlock b = InfoOf(f);
  ASSERT_NE(b.offsetRoiOverlay, 0u);
  ASSERT_NE(b.offsetBleachRoiOverlay, 0u);
  // In the format's block order: scan information, regions, bleach regions, channel factors.
  EXPECT_LT(b.offsetScanInformation, b.offsetRoiOverlay);
  // The blocks touch without padding, so each position is the previous one plus that block's size.
  EXPECT_EQ(b.offsetBleachRoiOverlay, b.offsetRoiOverlay + regions.size());
  EXPECT_EQ(b.offsetChannelFactors, b.offsetBleachRoiOverlay + bleach.size());
  EXPECT_EQ(Bytes(f.begin() + b.offsetRoiOverlay, f.begin() + b.offsetRoiOverlay + regions.size()), regions);

  StorePtr loaded(new CImageDataStore);
  CNativeImageReader reader;
  ASSERT_TRUE(reader.ReadAttributes(loaded.get(), path.c_str(), 0, TRUE));
  COleRecording* back = nullptr;
  ASSERT_TRUE(loaded->GetRecording(&back));
  // Takes over the reference from GetRecording, so it is released even if a later ASSERT leaves
  // the test.
  RecordingPtr hold(back);
  EXPECT_EQ(SaveOverlay(*back->GetRoiOverlay()), regions);
  EXPECT_EQ(SaveOverlay(*back->GetBleachOverlay()), bleach);
  ASSERT_EQ(back->GetRoiOverlay()->GetElementCount(), 2);
  EXPECT_EQ(back->GetRoiOverlay()->GetElementType(1), kOverlayClosedPolyLine);
  EXPECT_EQ(back->GetBleachOverlay()->GetElementType(0), kOverlayEllipse);

  // Every-second-pixel reading scales the regions with the planes.
  CNativeImageReader reduced;
  reduced.SetSteps(2, 1, 1);
  StorePtr half(new CImageDataStore);
  ASSERT_TRUE(reduced.ReadAttributes(half.get(), path.c_str(), 0, TRUE));
  COleRecording* small = nullptr;
  ASSERT_TRUE(half->GetRecording(&small));
  RecordingPtr holdSmall(small);
  // The factors 0.5 are one over the step of 2. Loading the same block through the overlay's own
  // loader means that its treatment of odd coordinates, such as the 3 in the rectangle, counts
  // equally on both sides.
  CVectorOverlay* expected = new CVectorOverlay;
  ASSERT_TRUE(expected->LoadFromBuffer(regions.data(), regions.size(), 0.5, 0.5));
  EXPECT_EQ(SaveOverlay(*small->GetRoiOverlay()), SaveOverlay(*expected));
  expected->DropUse();

  // Ordinary TIFF readers still take the file: the plane and its thumbnail.
  int status = -1;
  const std::string info = RunProgram("tiffinfo '" + path + "'", status);
  EXPECT_EQ(status, 0) << info;
  EXPECT_NE(info.find("Image Width: 32 Image Length: 24"), std::string::npos) << info;
  // identify prints one line per frame, so both the plane's size and the thumbnail's have to
  // appear in its output.
  const std::string frames = RunProgram("identify -format '%w x %h\\n' '" + path + "'", status);
  EXPECT_EQ(status, 0) << frames;
  EXPECT_NE(frames.find("32 x 24"), std::string::npos) << frames;
  const Thumbnail th = ThumbnailOf(f, 0);
  EXPECT_NE(frames.find(std::to_string(th.width) + " x " + std::to_string(th.height)), std::string::npos) << frames;
}

TEST_F(RecordingParts, EmptyRegionOverlaysLeaveNoBlocksAndTheRecordingsOwnStay) {
  StorePtr saved(MakeStore({{kImageType8Bit}, 16, 16, 1, 1}));
  RecordingPtr empty(new COleRecording);
  const std::string path = Save(saved.get(), empty.get());
  Bytes f = ReadBytes(path);
  // An overlay without elements is recorded as position 0, not as a block with a count of zero.
  EXPECT_EQ(InfoOf(f).offsetRoiOverlay, 0u);
  EXPECT_EQ(InfoOf(f).offsetBleachRoiOverlay, 0u);

  StorePtr loaded(new CImageDataStore);
  // The store already holds a recording with regions before the read, so the test can tell "left
  // alone" from "replaced by nothing".
  RecordingPtr kept = WithRegions();
  loaded->SetRecording(kept.get());
  CNativeImageReader reader;
  ASSERT_TRUE(reader.ReadAttributes(loaded.get(), path.c_str(), 0, TRUE));
  EXPECT_EQ(kept->GetRoiOverlay()->GetElementCount(), 2) << "absent blocks leave the overlays as they are";
}

// One way to spoil a saved file. apply gets the file's bytes, the position of the offset field
// inside the information block, and the position of the block that field points to.
struct RegionDamage {
  const char* name;
  std::function<void(Bytes&, uint32_t field, uint32_t block)> apply;
};

class DamagedRegions : public RecordingParts, public ::testing::WithParamInterface<RegionDamage> {};

TEST_P(DamagedRegions, FailTheReadWithTheFilesMessageAndChangeNothing) {
  StorePtr saved(MakeStore({{kImageType8Bit}, 32, 24, 1, 1}));
  RecordingPtr recording = WithRegions();
  const std::string path = Save(saved.get(), recording.get());
  Bytes f = ReadBytes(path);
  // The bleach block is damaged because it comes second: the region block before it stays valid,
  // so a reader that applied blocks one at a time would already have changed the recording.
  const uint32_t field = FieldAt(f, &ImageInfoBlock::offsetBleachRoiOverlay);
  // The block's position is read before the damage, as one of the cases overwrites this very
  // field.
  GetParam().apply(f, field, GetLe<uint32_t>(f.data() + field));
  WriteBytes(path, f);

  StorePtr loaded(new CImageDataStore);
  RecordingPtr target(new COleRecording);
  // A line of its own gives the target's region overlay content that any replacement would alter.
  const OverlayPoint mark[] = {{1, 1}, {3, 3}};
  target->GetRoiOverlay()->AddElement(kOverlayLine, 2, mark);
  const ByteBlock before = SaveOverlay(*target->GetRoiOverlay());
  loaded->SetRecording(target.get());
  CNativeImageReader reader;
  EXPECT_FALSE(reader.ReadAttributes(loaded.get(), path.c_str(), 0, TRUE));
  EXPECT_EQ(reader.GetLastMessage(), native_messages::kNotValidFile | native_messages::kSilent);
  EXPECT_EQ(SaveOverlay(*target->GetRoiOverlay()), before) << "the good region block is not taken alone";
  EXPECT_EQ(target->GetBleachOverlay()->GetElementCount(), 0);
}

// The first case points 16 bytes past the end of the file. The next two change the block's size
// field to far too much and to 3 bytes, and the last claims 50 elements where one is stored. The
// names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRegions,
    ::testing::Values(
        RegionDamage{"OffsetBehindTheFile",
                     [](Bytes& f, uint32_t field, uint32_t) { PutLe<uint32_t>(f.data() + field, static_cast<uint32_t>(f.size() + 16)); }},
        RegionDamage{"SizeBeyondTheFile",
                     [](Bytes& f, uint32_t, uint32_t b) { PutLe<uint32_t>(f.data() + b + kOverlaySizeField, 0x7FFFFFF0u); }},
        RegionDamage{"SizeTooSmall", [](Bytes& f, uint32_t, uint32_t b) { PutLe<uint32_t>(f.data() + b + kOverlaySizeField, 3u); }},
        RegionDamage{"ElementCountLies",
                     [](Bytes& f, uint32_t, uint32_t b) { PutLe<int32_t>(f.data() + b, 50); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Thumbnails as the display draws the plane, for the scan kinds whose
// display forms differ.
struct ThumbCase {
  const char* name;
  Shape shape;
  // kind is the scan kind given to the store, and mode the display mode in which the expected
  // picture is drawn. With spectral set, the expectation is drawn from a lambda-coded copy instead
  // of the channels themselves.
  int kind;
  DWORD mode;
  bool spectral;
};

class RenderedThumbnails : public RecordingParts, public ::testing::WithParamInterface<ThumbCase> {};

TEST_P(RenderedThumbnails, AreWhatTheDisplayShowsOfEachPlane) {
  const ThumbCase& c = GetParam();
  StorePtr saved(MakeStore(c.shape, c.kind));
  saved->SetSpectral(c.spectral);
  Colours(saved.get(), {0xFFFFFF, 0x00FF00, 0xFF00FF});
  // Bands at 480, 550 and 620 nm: the lambda code colours each by its wavelength.
  for (int channel = 0; channel < 3; ++channel)
    saved->SetDetectionRange(channel, (475 + 70 * channel) * 1e-9, (485 + 70 * channel) * 1e-9);
  const std::string path = Save(saved.get());
  Bytes f = ReadBytes(path);
  const int Z = c.shape.z, T = c.shape.t;
  // The scan kind decides how many planes the file stores: one per time for 4, times * sections
  // for 6, a single one for 1, 2 and 5, and one per section otherwise. The StackTimeSeries case
  // has 2 * 2 = 4, while the line series with its 24 times has 1.
  const int planes = c.kind == 4 ? T : c.kind == 6 ? T * Z : c.kind == 1 || c.kind == 2 || c.kind == 5 ? 1 : Z;
  for (int n = 0; n < planes; ++n) {
    const Thumbnail th = ThumbnailOf(f, n);
    ASSERT_EQ(th.samples.size(), 3u) << "rendered thumbnails are red, green, blue";
    int time = 0, z = n;
    if (c.kind == 4) time = n, z = 0;
    // Sections run fastest: with Z = 2, plane 3 is time 1, section 1.
    if (c.kind == 6) time = n / Z, z = n % Z;
    std::vector<Bytes> want;
    if (c.spectral) {
      // The lambda code of this one section and time goes into a store of its own, so it is
      // displayed at time 0, section 0. Its three channels are shown in red, green and blue; a
      // COLORREF keeps red in the lowest byte.
      StorePtr coded(new CImageDataStore);
      ASSERT_TRUE(CalculateLambdaCode(saved.get(), z, time, coded.get()));
      want = DisplayedPlane(coded.get(), c.mode, 0, 0, th.width, th.height, {0x0000FF, 0x00FF00, 0xFF0000});
      // A grey picture would have equal red and blue samples.
      EXPECT_NE(th.samples[0], th.samples[2]) << "a spectral thumbnail is in colour";
    } else {
      want = DisplayedPlane(saved.get(), c.mode, time, z, th.width, th.height, {0xFFFFFF, 0x00FF00, 0xFF00FF});
    }
    // Stops here if the display gave no picture, before want[k] is indexed.
    ASSERT_EQ(want.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(th.samples[k], want[k]) << "plane " << n << " sample " << k;
    // Two black pictures would also compare equal, so at least one sample has to be non-zero.
    bool lit = false;
    for (const Bytes& s : th.samples)
      for (uint8_t v : s) lit = lit || v != 0;
    EXPECT_TRUE(lit) << "plane " << n << " shows something";
  }
}

// The shapes exercise the different plane counts: Stack stores three planes and ZScan puts its 20
// sections into one. The spectral case has five channels, of which the test gives the first three
// a detection band.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RenderedThumbnails,
    ::testing::Values(ThumbCase{"Frame", {{kImageType8Bit}, 40, 20, 1, 1}, 0, 0x800, false},
                      ThumbCase{"Stack", {{kImageType12Bit, kImageType8Bit}, 32, 32, 3, 1}, 0, 0x800, false},
                      ThumbCase{"FrameTimeSeries", {{kImageType8Bit}, 32, 16, 1, 3}, 4, 0x800, false},
                      ThumbCase{"StackTimeSeries", {{kImageType8Bit}, 16, 16, 2, 2}, 6, 0x800, false},
                      ThumbCase{"LineTimeSeries", {{kImageType8Bit}, 64, 1, 1, 24}, 5, 0x2801, false},
                      ThumbCase{"ZScan", {{kImageType8Bit}, 64, 1, 20, 1}, 1, 0x2801, false},
                      ThumbCase{"SpectralStack",
                                {{kImageType8Bit, kImageType8Bit, kImageType8Bit, kImageType8Bit, kImageType8Bit}, 32, 32, 2, 1},
                                0, 0x000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks only that a three-sample thumbnail exists and is not black; there is no comparison with a
// displayed plane as in the cases above.
TEST_F(RecordingParts, AMeanOfRegionsRecordingGetsAThumbnail) {
  StorePtr saved(MakeStore({{kImageType8Bit, kImageType8Bit}, 16, 16, 5, 40}, 7));
  const std::string path = Save(saved.get());
  Bytes f = ReadBytes(path);
  const Thumbnail th = ThumbnailOf(f, 0);
  ASSERT_GE(th.width, 1);
  ASSERT_EQ(th.samples.size(), 3u);
  bool lit = false;
  for (const Bytes& s : th.samples)
    for (uint8_t v : s) lit = lit || v != 0;
  EXPECT_TRUE(lit);
}

// Without a picture from the display the planes are reduced: each
// thumbnail pixel the nearest sample of the 8-bit reading.
TEST_F(RecordingParts, ADisplayThatFailsGivesTheReducedThumbnail) {
  // The first round has an engine that fails to draw, the second has none at all. Both must end in
  // the same reduced pixels.
  for (bool noEngine : {false, true}) {
    FailingEngine failing(m_engine);
    SetDisplayRenderingEngine(noEngine ? nullptr : &failing);
    StorePtr saved(MakeStore({{kImageType8Bit}, 32, 32, 1, 1}));
    const std::string path = Save(saved.get());
    // The real engine returns before any ASSERT can leave the test, and before failing goes out of
    // scope while still installed.
    SetDisplayRenderingEngine(m_engine);
    Bytes f = ReadBytes(path);
    const Thumbnail th = ThumbnailOf(f, 0);
    ASSERT_EQ(th.width, 16);
    ASSERT_EQ(th.height, 16);
    // A display that was set up keeps three samples (grey repeated); none keeps one.
    ASSERT_EQ(th.samples.size(), noEngine ? 1u : 3u);
    // The 32 x 32 plane is halved, so thumbnail pixel x = 5, y = 3 must be the sample at column
    // 10, row 6.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(th.samples[0][static_cast<size_t>(y) * 16 + x], Pattern(kImageType8Bit, 0, 0, 0, 2 * y, 2 * x))
            << x << "," << y << (noEngine ? " without an engine" : " with a failing one");
    for (const Bytes& s : th.samples) EXPECT_EQ(s, th.samples[0]);
    // The fallback must concern the thumbnail alone: the plane itself reads back without a
    // differing line.
    StorePtr back(new CImageDataStore);
    CNativeImageReader reader;
    ASSERT_EQ(reader.ReadImageData(path.c_str(), back.get(), nullptr, 0, TRUE), 1);
    EXPECT_EQ(DifferingLines(*saved, *back), 0);
  }
}

}  // namespace
