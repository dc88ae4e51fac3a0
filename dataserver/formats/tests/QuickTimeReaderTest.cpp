/*
 * Runs the movie reader end to end: ffmpeg writes small movies, the format recognizes, measures
 * and imports them, and the stored pixels are compared with ffmpeg's own decoding. The Movies
 * fixture owns the format object and the temporary folder its helpers write into, so a movie made
 * in one step can be reopened later in the same test. AtomWriter builds by hand a movie with two
 * frame sizes in one track, and the last test damages a good file in many ways.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "NativeFileSupport.h"
#include "TiffSupport.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/formats/QuickTimeFormat.h"
#include "dataserver/formats/QuickTimeMovie.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "platform/win/gdi/WinGdi.h"

using namespace native_test;
using namespace tiff_test;

namespace {

class Movies : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    if (!HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  }
  // A 32 x 16 movie of ffmpeg's test pattern, `frames` frames.
  std::string Make(const std::string& name, const std::string& options, int frames = 3) {
    const std::string path = folder.File(name);
    // The options follow the first input, so they can hold output settings or, as in the case with
    // sound, a second input before them.
    RunCommand("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=32x16:rate=2 " + options + " -frames:v " +
               std::to_string(frames) + " " + path);
    return path;
  }
  // The frames as ffmpeg decodes them in `format`, each `bytes` long.
  std::vector<Bytes> Reference(const std::string& movie, const std::string& format, size_t bytes) {
    // Overwritten by each call; the frames are returned as copies, so earlier results stay valid.
    // Bytes after the last whole frame are dropped.
    const std::string raw = folder.File("ref.raw");
    RunCommand("ffmpeg -loglevel error -y -i " + movie + " -f rawvideo -pix_fmt " + format + " " + raw);
    const Bytes all = ReadBytes(raw);
    std::vector<Bytes> frames;
    for (size_t at = 0; at + bytes <= all.size(); at += bytes)
      frames.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at),
                          all.begin() + static_cast<std::ptrdiff_t>(at + bytes));
    return frames;
  }
  // Counts mismatches between the store, read one channel row at a time, and ffmpeg's interleaved
  // pixels. Channel 1 of the pixel x 2, y 1 is byte (32 + 2) * 3 + 1 = 103 of the frame.
  static int DifferingSamples(CImageDataStore& store, int t, const Bytes& rgb) {
    int differ = 0;
    uint8_t line[32];
    for (int c = 0; c < 3; ++c)
      for (int y = 0; y < 16; ++y) {
        store.ReadLine(c, t, 0, y, 32, kImageType8Bit, line);
        for (int x = 0; x < 32; ++x) differ += line[x] != rgb[(y * 32 + x) * 3 + c];
      }
    return differ;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  CQuickTimeFormat format;
  TempFolder folder;
};

}  // namespace

TEST_F(Movies, ColourMoviesImportAsThreeChannelsWithTheFramesFfmpegDecodes) {
  struct Case {
    const char* name;
    const char* options;
  } cases[] = {
      {"animation.mov", "-c:v qtrle -pix_fmt rgb24"},
      {"moov-first.mov", "-c:v qtrle -pix_fmt rgb24 -movflags faststart"},
      {"raw.mov", "-c:v rawvideo -pix_fmt rgb24"},
      {"with-sound.mov", "-f lavfi -i sine=frequency=440:duration=2 -c:v qtrle -pix_fmt rgb24 -c:a pcm_s16be"},
  };
  for (const Case& c : cases) {
    const std::string movie = Make(c.name, c.options);
    int recognized = 0;
    ASSERT_TRUE(format.Recognize(movie.c_str(), &recognized));
    ASSERT_EQ(recognized, 1) << c.name;
    CImageGeometry g;
    ASSERT_EQ(format.ReadGeometry(g, nullptr, 0, nullptr, movie.c_str()), 1) << c.name;
    EXPECT_EQ(g.m_nChannels, 3u);
    EXPECT_EQ(g.m_nTimePoints, 3u);
    EXPECT_EQ(g.m_nSamples, 32u);
    EXPECT_EQ(g.m_nLines, 16u);
    // A movie counts as one image whose frames are time points, so image index 1 is refused.
    EXPECT_EQ(format.ReadGeometry(g, nullptr, 1, nullptr, movie.c_str()), 0) << "image 1 of a movie";
    StorePtr store(new CImageDataStore);
    ASSERT_EQ(format.ImportImages(store.get(), 0, 0, movie.c_str(), nullptr, nullptr), 1) << c.name;
    const auto frames = Reference(movie, "rgb24", 32 * 16 * 3);
    ASSERT_EQ(frames.size(), 3u);
    for (int t = 0; t < 3; ++t) EXPECT_EQ(DifferingSamples(*store, t, frames[t]), 0) << c.name << " frame " << t;
  }
  CSafeString text, size;
  // The first case's movie is still in the fixture's folder. Its description must be width, height
  // and frame count, an empty line and the text GetFileSizeText returns.
  const std::string movie = folder.File("animation.mov");
  ASSERT_TRUE(format.DescribeFile(text, movie.c_str()));
  ASSERT_TRUE(format.GetFileSizeText(size, movie.c_str()));
  EXPECT_EQ(std::string(static_cast<const char*>(text)), "32 x 16 x 3\n\n" + std::string(static_cast<const char*>(size)));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Movies, PaletteMoviesImportAsOneChannelWithThePaletteAsLookupTable) {
  const std::string movie = Make("smc.mov", "-c:v smc -pix_fmt pal8");
  StorePtr store(new CImageDataStore);
  CImageFormatRegistry registry;
  CImageGeometry g;
  double voxels[3];
  ASSERT_EQ(registry.ReadGeometry(g, nullptr, 0, voxels, movie.c_str(), false), 1);
  EXPECT_EQ(g.m_nChannels, 1u);
  // Here, going through the registry, the store is allocated from the geometry beforehand; the
  // tests that call the format directly pass an empty store.
  ASSERT_TRUE(store->AllocateLike(g));
  ASSERT_EQ(registry.ImportImages(store.get(), 0, 0, movie.c_str(), nullptr, nullptr), 1);
  const auto frames = Reference(movie, "pal8", 32 * 16 + 1024);
  ASSERT_EQ(frames.size(), 3u);
  uint8_t line[32];
  int differ = 0;
  for (int t = 0; t < 3; ++t)
    for (int y = 0; y < 16; ++y) {
      store->ReadLine(0, t, 0, y, 32, kImageType8Bit, line);
      for (int x = 0; x < 32; ++x) differ += line[x] != frames[t][y * 32 + x];
    }
  EXPECT_EQ(differ, 0);
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(store->GetLookupTables(&tables));
  BYTE red[256], green[256], blue[256];
  ASSERT_TRUE(tables->GetRgbPalette(red, green, blue));
  // Gives back the use handed out by GetLookupTables. The three arrays hold copies of the colours,
  // so the comparison below no longer needs the tables.
  tables->DropUse();
  // ffmpeg's palette entries are blue, green, red, alpha words in memory order.
  const uint8_t* palette = frames[0].data() + 32 * 16;
  int wrong = 0;
  for (int i = 0; i < 256; ++i) wrong += red[i] != palette[4 * i + 2] || green[i] != palette[4 * i + 1] || blue[i] != palette[4 * i];
  EXPECT_EQ(wrong, 0);
  // The 32 x 16 picture is enlarged four times, the most the 128 x 128 box allows, which gives 128
  // x 64. It stays a palette picture with one byte per pixel.
  HBITMAP preview = format.CreatePreview(movie.c_str(), nullptr, 128, 128);
  ASSERT_NE(preview, nullptr);
  DIBSECTION ds{};
  ASSERT_GT(GetObjectA(preview, sizeof ds, &ds), 0);
  EXPECT_EQ(ds.dsBm.bmWidth, 128);
  EXPECT_EQ(ds.dsBm.bmHeight, 64);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 8);
  // The middle frame's top-left index sits in the last stored row.
  EXPECT_EQ(static_cast<const BYTE*>(ds.dsBm.bmBits)[63 * 128], frames[1][0]);
  DeleteObject(preview);
}

TEST_F(Movies, SixteenBitMoviesAreColourAndACancelledImportStops) {
  const std::string movie = Make("rle16.mov", "-c:v qtrle -pix_fmt rgb555be");
  CImageGeometry g;
  ASSERT_EQ(format.ReadGeometry(g, nullptr, 0, nullptr, movie.c_str()), 1);
  EXPECT_EQ(g.m_nChannels, 3u);
  StorePtr store(new CImageDataStore);
  // Step 20 lies beyond the 16 rows of frame 0 and inside frame 1, hence time point 1, counted
  // from 0. A cancelled import returns -1, which keeps it apart from the 0 of a failed one.
  StoppingJob job(20);
  EXPECT_EQ(format.ImportImages(store.get(), 0, 0, movie.c_str(), nullptr, &job), -1);
  EXPECT_EQ(job.GetCurrentTimePoint(), 1) << "16 rows per frame: stopped in the second";
}

// Atoms of a hand-made movie, big-endian: sample data first, then the tables.
struct AtomWriter {
  Bytes bytes;
  void U32(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
  }
  void U16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    bytes.push_back(static_cast<uint8_t>(v));
  }
  void Tag(const char* type) { bytes.insert(bytes.end(), type, type + 4); }
  // Opens an atom; Close writes its size.
  size_t Open(const char* type) {
    // Returns where the atom starts and leaves a zero in place of its size. Close counts from
    // there to the current end, including the eight header bytes, so an atom must be closed after
    // its whole content is written and before anything that follows it.
    const size_t at = bytes.size();
    U32(0);
    Tag(type);
    return at;
  }
  void Close(size_t at) {
    const uint32_t size = static_cast<uint32_t>(bytes.size() - at);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(size >> (24 - 8 * i));
  }
  // One uncompressed 24-bit sample description of width x height.
  void RawDescription(uint16_t width, uint16_t height) {
    // The size counts itself: 4 + 4 + 24 + 4 + 46 + 4 = 86. The last two words are the depth and
    // colour table id -1, which means no table.
    U32(86);
    Tag("raw ");
    bytes.insert(bytes.end(), 24, 0);  // reserved, reference, version, vendor, qualities
    U16(width), U16(height);
    bytes.insert(bytes.end(), 14 + 32, 0);  // resolutions, data size, frame count, compressor name
    U16(24), U16(0xFFFF);
  }
};

// Three raw frames: 8 x 2, then 4 x 4 (the middle one), then 8 x 2. The middle
// frame's pixel (x, y) is red 10 x + 1, green 50 y + 2, blue 7.
Bytes MoviesOfTwoFrameSizes() {
  AtomWriter w;
  const size_t mdat = w.Open("mdat");
  std::vector<uint32_t> offsets, sizes;
  for (int f = 0; f < 3; ++f) {
    const int width = f == 1 ? 4 : 8, height = f == 1 ? 4 : 2;
    // The data atom comes first, so positions in the byte array are also positions in the file, as
    // the chunk offset table needs: 8, 56 and 104. Each frame takes 48 bytes, as 8 * 2 * 3 or 4 *
    // 4 * 3, so the byte sizes do not tell the two kinds apart; the descriptions must.
    offsets.push_back(static_cast<uint32_t>(w.bytes.size()));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool middle = f == 1;
        w.bytes.push_back(static_cast<uint8_t>(middle ? 10 * x + 1 : 200));
        w.bytes.push_back(static_cast<uint8_t>(middle ? 50 * y + 2 : 200));
        w.bytes.push_back(static_cast<uint8_t>(middle ? 7 : 200));
      }
    sizes.push_back(static_cast<uint32_t>(width * height * 3));
  }
  w.Close(mdat);
  const size_t moov = w.Open("moov"), trak = w.Open("trak"), mdia = w.Open("mdia"), minf = w.Open("minf");
  const size_t vmhd = w.Open("vmhd");
  w.U32(0), w.U32(0), w.U32(0);
  w.Close(vmhd);
  const size_t stbl = w.Open("stbl");
  const size_t stsd = w.Open("stsd");
  w.U32(0), w.U32(2);
  w.RawDescription(8, 2);
  w.RawDescription(4, 4);
  w.Close(stsd);
  const size_t stsc = w.Open("stsc");
  w.U32(0), w.U32(3);
  // First chunk, frames per chunk, description number: three chunks of one frame, the second using
  // description 2. Both numberings start at 1.
  for (uint32_t chunk = 1; chunk <= 3; ++chunk) w.U32(chunk), w.U32(1), w.U32(chunk == 2 ? 2 : 1);
  w.Close(stsc);
  const size_t stsz = w.Open("stsz");
  // A common size of 0 announces a table with one size per frame.
  w.U32(0), w.U32(0), w.U32(3);
  for (uint32_t size : sizes) w.U32(size);
  w.Close(stsz);
  const size_t stco = w.Open("stco");
  w.U32(0), w.U32(3);
  for (uint32_t offset : offsets) w.U32(offset);
  w.Close(stco);
  // These five atoms end at the same byte, so closing them together gives the right sizes.
  for (size_t at : {stbl, minf, mdia, trak, moov}) w.Close(at);
  return w.bytes;
}

TEST(MoviePreview, TheBoxFitsTheLargestFrameAndTheMiddleFrameIsSampledIntoIt) {
  TempFolder folder;
  const std::string path = folder.File("sizes.mov");
  WriteBytes(path, MoviesOfTwoFrameSizes());
  CQuickTimeMovie movie;
  ASSERT_EQ(movie.ParseFile(path.c_str()), 1);
  uint32_t width = 0, height = 0, frames = 0, channels = 0;
  ASSERT_EQ(movie.GetFrameExtent(width, height, frames, channels), 1);
  // Width 8 comes from the outer frames and height 4 from the middle one; no frame is itself 8 x
  // 4.
  EXPECT_EQ((std::vector<uint32_t>{width, height, frames, channels}), (std::vector<uint32_t>{8, 4, 3, 3}));
  HBITMAP preview = movie.CreatePreviewFromFile(path.c_str(), 128, 128);
  ASSERT_NE(preview, nullptr);
  DIBSECTION ds{};
  ASSERT_GT(GetObjectA(preview, sizeof ds, &ds), 0);
  // 8 x 4 in a 128 x 128 box: 128 x 64, although the middle frame is square.
  EXPECT_EQ(ds.dsBm.bmWidth, 128);
  EXPECT_EQ(ds.dsBm.bmHeight, 64);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
  const auto* bits = static_cast<const BYTE*>(ds.dsBm.bmBits);
  // Each source pixel covers 32 columns and 16 rows, stored bottom up: x = column / 32 and y = (63
  // - row) / 16. Row 16 gives 47 / 16 = 2 and row 15 gives 48 / 16 = 3, so these cases sit on both
  // sides of an edge.
  const struct {
    int row, column;  // stored row (0 at the bottom) and column of the bitmap
    int x, y;         // the middle frame's pixel it shows
  } cases[] = {{0, 0, 0, 3}, {63, 0, 0, 0}, {63, 127, 3, 0}, {16, 32, 1, 2}, {15, 31, 0, 3}, {47, 96, 3, 1}};
  for (const auto& c : cases) {
    const BYTE* pixel = bits + static_cast<size_t>(c.row) * ds.dsBm.bmWidthBytes + 3 * c.column;
    EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2]}), (std::vector<int>{7, 50 * c.y + 2, 10 * c.x + 1}))
        << c.row << "," << c.column;
  }
  DeleteObject(preview);
}

TEST_F(Movies, MalformedMoviesFailWithoutReadingOutOfBounds) {
  const std::string movie = Make("good.mov", "-c:v qtrle -pix_fmt rgb24");
  const Bytes good = ReadBytes(movie);
  const std::string path = folder.File("bad.mov");
  // Finds the first occurrence of a type and returns the position of the atom's size field, four
  // bytes before it. The search starts at 4 so that the subtraction cannot fall below 0.
  auto find = [&](const char* type) {
    for (size_t i = 4; i + 4 <= good.size(); ++i)
      if (std::memcmp(good.data() + i, type, 4) == 0) return i - 4;
    return std::string::npos;
  };
  struct Case {
    const char* name;
    // Offsets count from the atom's size field. Version and flags end at 12, so the count is at 12
    // in stco and stsd, but at 16 in stsz, behind the common frame size. The first stsc entry
    // starts at 16 and has its description number at 24; the first stsd entry starts at 16 and has
    // its codec at 20.
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"no movie atom", [&](Bytes& b) { std::memcpy(b.data() + find("moov") + 4, "junk", 4); }},
      {"truncated", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"huge sample count", [&](Bytes& b) { const size_t at = find("stsz") + 16; b[at] = 0x7F, b[at + 1] = 0xFF; }},
      {"huge chunk count", [&](Bytes& b) { const size_t at = find("stco") + 12; b[at] = 0x7F, b[at + 1] = 0xFF; }},
      {"huge description count", [&](Bytes& b) { const size_t at = find("stsd") + 12; b[at] = 0x7F; }},
      {"chunk past the end", [&](Bytes& b) { const size_t at = find("stco") + 16; b[at] = 0x7F; }},
      {"description index 0", [&](Bytes& b) { const size_t at = find("stsc") + 24; std::memset(b.data() + at, 0, 4); }},
      {"unknown codec", [&](Bytes& b) { std::memcpy(b.data() + find("stsd") + 20, "CRAM", 4); }},
  };
  for (const Case& c : cases) {
    Bytes bytes = good;
    c.damage(bytes);
    WriteBytes(path, bytes);
    // Starts as 1, so the check below fails unless Recognize itself writes 0. The call still
    // returns true for a damaged file.
    int recognized = 1;
    ASSERT_TRUE(format.Recognize(path.c_str(), &recognized)) << c.name;
    EXPECT_EQ(recognized, 0) << c.name;
    StorePtr store(new CImageDataStore);
    EXPECT_EQ(format.ImportImages(store.get(), 0, 0, path.c_str(), nullptr, nullptr), 0) << c.name;
    EXPECT_EQ(format.CreatePreview(path.c_str(), nullptr, 16, 16), nullptr) << c.name;
  }
  // Every byte flipped in turn: whatever the result, nothing is read or written outside.
  for (size_t i = 0; i < good.size(); i += 7) {
    Bytes bytes = good;
    // The loop takes one byte in seven, and this flips its bits 0, 2, 5 and 7. The import's result
    // is not compared, because a flip in pixel data can leave a movie that still imports.
    bytes[i] ^= 0xA5;
    WriteBytes(path, bytes);
    StorePtr store(new CImageDataStore);
    format.ImportImages(store.get(), 0, 0, path.c_str(), nullptr, nullptr);
  }
  EXPECT_TRUE(Texts().empty()) << "the movie row reports nothing of its own";
}
