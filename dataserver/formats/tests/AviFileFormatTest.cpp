// AVI movies: the written byte layout, round trips through the registry,
// ffprobe and ffmpeg reading what is written, ffmpeg's movies and hand-made
// ones (indexed, run-length, 4-bit, relative and absolute indexes) read
// back, cancels and the size refusal keeping the previous file, and
// malformed files refused without reading out of bounds.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "NativeFileSupport.h"
#include "TiffSupport.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/AviFile.h"
#include "dataserver/formats/AviFileFormat.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "platform/base/ProgramFolder.h"
#include "platform/win/gdi/WinGdi.h"

using namespace native_test;
using namespace tiff_test;

namespace {

uint8_t Value(int c, int x, int y, int z, int t) {
  return static_cast<uint8_t>(x * 5 + y * 3 + z * 40 + t * 17 + c * 90);
}

CImageDataStore* Store(int channels, int x, int y, int z, int t) { return ValueStore(channels, x, y, z, t, Value); }

// Little-endian, with no bounds check: the caller must know that four bytes follow. The top byte
// is widened before the shift because a value of 0x80 or more would not fit a signed int after
// moving up 24 bits.
uint32_t U32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24; }
std::string Code(const Bytes& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }
// Overwrites four bytes already in the buffer. BuildMovie uses it to fill in sizes known only
// later, and the malformed cases use it to damage single fields.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// A hand-made movie: one video stream with the given bitmap header fields,
// colour table and frames, indexed (offsets relative to "movi" or absolute)
// or without index.
struct MovieSpec {
  // With these defaults a spec is a 4 x 2 uncompressed 8-bit movie, so a test sets only what it
  // varies. BuildMovie stores the frames byte for byte, which means rows must already be padded to
  // 4 bytes and ordered bottom line first.
  int32_t width = 4, height = 2;
  uint16_t bits = 8;
  uint32_t compression = 0;
  std::vector<uint8_t> colours;  // blue, green, red, 0 entries
  std::vector<Bytes> frames;
  // Index offsets may be counted from the "movi" type or from the start of the file; readers meet
  // both kinds.
  enum { kRelativeIndex, kAbsoluteIndex, kNoIndex } index = kRelativeIndex;
};

// Lists are written with a size of 0, and each position is remembered until the content is
// complete. A size counts the bytes after its own field, hence the "- 4" in the patches. The
// header has fixed offsets that the damage tests rely on: the first list size is at 16, the format
// chunk at 156 and the picture width at 168.
Bytes BuildMovie(const MovieSpec& spec) {
  Bytes f;
  auto u32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) f.push_back(static_cast<uint8_t>(v >> (8 * k)));
  };
  auto code = [&](const char* c) { f.insert(f.end(), c, c + 4); };
  code("RIFF"), u32(0), code("AVI ");
  code("LIST");
  const size_t hdrlSize = f.size();
  u32(0), code("hdrl");
  code("avih"), u32(56);
  // 40000 microseconds per frame is 25 frames a second. The 0x10 is the has-index flag and is set
  // only when an index chunk follows.
  u32(40000), u32(0), u32(0), u32(spec.index == MovieSpec::kNoIndex ? 0 : 0x10), u32(static_cast<uint32_t>(spec.frames.size()));
  u32(0), u32(1), u32(0), u32(spec.width), u32(spec.height), u32(0), u32(0), u32(0), u32(0);
  code("LIST");
  const size_t strlSize = f.size();
  u32(0), code("strl");
  code("strh"), u32(48), code("vids"), code("DIB ");
  // Ten zero fields after the two codes complete the 48 bytes announced above, so the stream's
  // rate, scale and length are all 0.
  for (int k = 0; k < 10; ++k) u32(0);
  code("strf"), u32(static_cast<uint32_t>(40 + spec.colours.size()));
  u32(40), u32(static_cast<uint32_t>(spec.width)), u32(static_cast<uint32_t>(spec.height));
  // One plane, then the bit depth, both as 16-bit fields.
  f.push_back(1), f.push_back(0), f.push_back(static_cast<uint8_t>(spec.bits)), f.push_back(0);
  // The fifth value is the number of colours used, four bytes per entry, so a 16-entry table says
  // 16 and not the 256 that 8 bits could address.
  u32(spec.compression), u32(0), u32(0), u32(0), u32(static_cast<uint32_t>(spec.colours.size() / 4)), u32(0);
  f.insert(f.end(), spec.colours.begin(), spec.colours.end());
  Put32(f, strlSize, static_cast<uint32_t>(f.size() - strlSize - 4));
  Put32(f, hdrlSize, static_cast<uint32_t>(f.size() - hdrlSize - 4));
  code("LIST");
  const size_t moviSize = f.size();
  u32(0);
  // Taken at the "movi" type and not at the list's start, since relative index offsets count from
  // here. The first frame therefore has offset 4.
  const size_t movi = f.size();
  code("movi");
  std::vector<uint32_t> offsets;
  for (const Bytes& frame : spec.frames) {
    // The position of the chunk header, not of the pixels behind it; both kinds of index point
    // there.
    offsets.push_back(static_cast<uint32_t>(f.size()));
    code("00db"), u32(static_cast<uint32_t>(frame.size()));
    f.insert(f.end(), frame.begin(), frame.end());
    // Chunks start on even offsets. The padding byte is not counted in the chunk's size, but it is
    // counted in the list's.
    if (frame.size() & 1) f.push_back(0);
  }
  Put32(f, moviSize, static_cast<uint32_t>(f.size() - movi));
  if (spec.index != MovieSpec::kNoIndex) {
    code("idx1"), u32(static_cast<uint32_t>(16 * spec.frames.size()));
    for (size_t i = 0; i < spec.frames.size(); ++i) {
      // In an index entry 0x10 marks a key frame; it is unrelated to the header flag of the same
      // value.
      code("00db"), u32(0x10);
      u32(spec.index == MovieSpec::kRelativeIndex ? offsets[i] - static_cast<uint32_t>(movi) : offsets[i]);
      u32(static_cast<uint32_t>(spec.frames[i].size()));
    }
  }
  // The outermost size leaves out the 8 bytes of "RIFF" and of the field itself.
  Put32(f, 4, static_cast<uint32_t>(f.size() - 8));
  return f;
}

Bytes Grey(size_t entries) {
  Bytes c;
  // Entry k holds blue 3k, green 5k and red 7k, each modulo 256, and a zero fourth byte. Entry 5
  // is 15, 25, 35. Different factors make swapped components visible, and a blue value identifies
  // its entry.
  for (size_t k = 0; k < entries; ++k) c.insert(c.end(), {static_cast<uint8_t>(k * 3), static_cast<uint8_t>(k * 5), static_cast<uint8_t>(k * 7), 0});
  return c;
}

class AviTest : public ReportingTest {
 protected:
  int Export(CImageDataStore* store, const std::string& path, int mode) {
    // Other settings stay as the test left them, because the settings object is shared by the
    // whole fixture. The format is selected by its name, so this also covers the registry's
    // lookup. The result is 1 for a written file and 0 for a refusal.
    settings.m_series = mode;
    CImageFormatRegistry registry;
    return registry.Export(store, path.c_str(), CAviFileFormat().GetName(), &settings, nullptr);
  }
  // Imports through the registry; the store, or null when it fails.
  CImageDataStore* Import(const std::string& path) {
    CImageFormatRegistry registry;
    CImageGeometry g;
    double voxels[3];
    auto* store = new CImageDataStore;
    // The order matters: the geometry read from the file sizes the store, which must be allocated
    // before pixels can be put into it. A failure at any step stops the chain, and the half-filled
    // store is released here.
    if (registry.ReadGeometry(g, store, 0, voxels, path.c_str(), TRUE) != 1 || !store->AllocateLike(g) ||
        registry.ImportImages(store, 0, 0, path.c_str(), nullptr, nullptr) != 1) {
      store->Release();
      return nullptr;
    }
    return store;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  CExportSettings settings;
  TempFolder folder;
};

TEST_F(AviTest, WrittenMoviesFollowTheLayoutTable) {
  // The frame rate is limited to 100 and the stream rate drops the fraction. So 7.5 gives 133333
  // microseconds but a stream rate of 7, and 150 gives 10000 and 100. Rows are padded to 4 bytes:
  // 5 grey samples take 8, 5 colour pixels take 16 instead of 15, and 4 colour pixels fit exactly
  // in 12.
  struct Case {
    int channels, width;
    double rate;
    uint32_t microseconds, streamRate, rowBytes;
  } cases[] = {
      {1, 5, 25, 40000, 25, 8}, {1, 5, 7.5, 133333, 7, 8}, {3, 5, 150, 10000, 100, 16}, {3, 4, 8, 125000, 8, 12}};
  for (const Case& c : cases) {
    StorePtr store(Store(c.channels, c.width, 3, 1, 2));
    settings.m_frameRate = c.rate;
    const std::string path = folder.File("layout.avi");
    ASSERT_EQ(Export(store.get(), path, CExportSettings::eRawDataSeries), 1);
    const Bytes f = ReadBytes(path);
    const bool mono = c.channels == 1;
    // Only one-channel movies carry a colour table, 256 entries of 4 bytes. Everything after the
    // bitmap header moves by its size.
    const uint32_t table = mono ? 1024 : 0, frame = c.rowBytes * 3;
    EXPECT_EQ(Code(f, 0), "RIFF");
    EXPECT_EQ(U32(f, 4), f.size() - 8);
    EXPECT_EQ(U32(f, 16), 184 + table);
    EXPECT_EQ(Code(f, 24), "avih");
    EXPECT_EQ(U32(f, 32), c.microseconds) << c.rate;
    // Includes 0x10, the flag that an index follows.
    EXPECT_EQ(U32(f, 44), 0x810u);
    EXPECT_EQ(U32(f, 48), 2u);
    EXPECT_EQ(U32(f, 64), static_cast<uint32_t>(c.width));
    EXPECT_EQ(U32(f, 92), 108 + table);
    EXPECT_EQ(Code(f, 108), "vids");
    EXPECT_EQ(Code(f, 112), "DIB ");
    EXPECT_EQ(U32(f, 132), c.streamRate);
    EXPECT_EQ(U32(f, 160), 40 + table);
    EXPECT_EQ(f[178], mono ? 8 : 24);
    EXPECT_EQ(U32(f, 184), frame);
    EXPECT_EQ(U32(f, 188), 2953u);
    EXPECT_EQ(U32(f, 196), mono ? 256u : 0u);
    // The stream headers end here: the bitmap header starts at 164 and takes 40 bytes, then comes
    // the table. That is 204 for colour and 1228 for one channel.
    const size_t movi = 204 + table;
    EXPECT_EQ(Code(f, movi), "LIST");
    // Two frames, each with an 8-byte chunk header, and the 4 bytes of the list type.
    EXPECT_EQ(U32(f, movi + 4), (frame + 8) * 2 + 4);
    EXPECT_EQ(Code(f, movi + 12), "00db");
    EXPECT_EQ(U32(f, movi + 16), frame);
    // The first stored row is the picture's bottom line, blue first for colour.
    EXPECT_EQ(f[movi + 20 + (mono ? 0 : 0)], mono ? Value(0, 0, 2, 0, 0) : Value(2, 0, 2, 0, 0));
    // For the first case a frame is 24 bytes, so the index starts at 1228 + 12 + 2 x 32 = 1304.
    const size_t idx = movi + 12 + 2 * (frame + 8);
    EXPECT_EQ(Code(f, idx), "idx1");
    // Skips the index's chunk header, the 16-byte first entry and the code and flags of the
    // second. In the first case the offset is 24 + 8 + 4 = 36.
    EXPECT_EQ(U32(f, idx + 8 + 16 + 8), frame + 8 + 4) << "the second frame's offset from the movi type";
  }
}

TEST_F(AviTest, SeriesAndSingleImagesRoundTripAndFfprobeCountsTheFrames) {
  const bool probe = HaveTool("ffprobe");
  // A series writes planes times time points, 3 x 4 = 12 frames. A single image writes one frame,
  // chosen by the two index settings.
  struct Case {
    int channels, z, t, mode, indexZ, indexT;
    uint32_t frames;
  } cases[] = {{1, 3, 4, CExportSettings::eRawDataSeries, 0, 0, 12},
               {3, 3, 4, CExportSettings::eRawDataSeries, 0, 0, 12},
               {1, 1, 10, CExportSettings::eRawDataSingle, 0, 3, 1},
               {3, 2, 2, CExportSettings::eRawDataSingle, 1, 1, 1}};
  for (const Case& c : cases) {
    StorePtr store(Store(c.channels, 6, 4, c.z, c.t));
    settings.m_indexZ = c.indexZ, settings.m_indexT = c.indexT;
    const std::string path = folder.File("round.avi");
    ASSERT_EQ(Export(store.get(), path, c.mode), 1);
    // The outside check is skipped where ffprobe is missing; the round trip below still runs.
    if (probe) {
      const std::string out = RunCommand("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                         "stream=nb_read_frames,width,height,codec_name -of default=noprint_wrappers=1 " + path);
      EXPECT_NE(out.find("nb_read_frames=" + std::to_string(c.frames)), std::string::npos) << out;
      EXPECT_NE(out.find("width=6"), std::string::npos) << out;
      EXPECT_NE(out.find("height=4"), std::string::npos) << out;
    }
    StorePtr back(Import(path));
    ASSERT_TRUE(back);
    const CImageGeometry g = back->GetGeometry();
    // A movie has no planes, so a stack comes back with each frame as a time point of its own.
    ASSERT_EQ(g.m_nTimePoints, c.frames);
    ASSERT_EQ(g.m_nChannels, static_cast<DWORD>(c.channels));
    // Frame k of a series is time point k / z, plane k % z.
    BYTE line[6];
    // The last frame is the most telling one. In the 12-frame cases k is 11, which is time point
    // 11 / 3 = 3 and plane 11 % 3 = 2. In single mode the frame came from the chosen indexes
    // instead.
    const uint32_t k = c.frames - 1;
    const int t = c.frames == 1 ? c.indexT : static_cast<int>(k) / c.z, z = c.frames == 1 ? c.indexZ : static_cast<int>(k) % c.z;
    for (int ch = 0; ch < c.channels; ++ch) {
      back->ReadLine(ch, static_cast<int>(k), 0, 1, 6, kImageType8Bit, line);
      for (int x = 0; x < 6; ++x) EXPECT_EQ(line[x], Value(ch, x, 1, z, t)) << ch << " " << x;
    }
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(AviTest, MoviesWrittenByFfmpegDecodeAsFfmpegDecodesThem) {
  if (!HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  struct Case {
    const char* codec;
    const char* pixelFormat;
    // Five kept bits lose the lowest three, so two ways of widening them back to 8 bits can differ
    // by up to 7, for example 248 against 255.
    int tolerance;  // per component: 16-bit pixels keep 5 bits
  } cases[] = {{"rawvideo", "bgr24", 0}, {"rawvideo", "rgb555le", 7}, {"msvideo1", "rgb555le", 7}};
  for (const Case& c : cases) {
    const std::string movie = folder.File(std::string(c.codec) + c.pixelFormat + ".avi");
    const std::string raw = folder.File("frames.raw");
    RunCommand("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=32x16:rate=2 -frames:v 3 -c:v " +
               std::string(c.codec) + " -pix_fmt " + c.pixelFormat + " " + movie);
    // The movie is decoded a second time by ffmpeg into plain red, green, blue triples, top row
    // first, as the reference.
    RunCommand("ffmpeg -loglevel error -y -i " + movie + " -f rawvideo -pix_fmt rgb24 " + raw);
    const Bytes expected = ReadBytes(raw);
    // Three frames of 32 x 16 pixels with 3 bytes each, 4608 bytes. A failed ffmpeg run normally
    // shows here and not as a pixel difference.
    ASSERT_EQ(expected.size(), 3u * 32 * 16 * 3) << c.codec;
    StorePtr back(Import(movie));
    ASSERT_TRUE(back) << c.codec;
    ASSERT_EQ(back->GetGeometry().m_nChannels, 3u);
    // Keeping only the largest difference gives one result per movie instead of thousands of
    // failures. Channel 0 of the store must be red to match the reference's byte order.
    int worst = 0;
    BYTE line[32];
    for (int t = 0; t < 3; ++t)
      for (int y = 0; y < 16; ++y)
        for (int ch = 0; ch < 3; ++ch) {
          back->ReadLine(ch, t, 0, y, 32, kImageType8Bit, line);
          for (int x = 0; x < 32; ++x)
            worst = std::max(worst, std::abs(line[x] - expected[((t * 16 + y) * 32 + x) * 3 + ch]));
        }
    EXPECT_LE(worst, c.tolerance) << c.codec << " " << c.pixelFormat;
  }
}

TEST_F(AviTest, HandMadeMoviesReadTheirFramesAndTables) {
  // 8-bit indexes (rows padded to 4 bytes), 16 table entries.
  MovieSpec indexed;
  indexed.width = 3, indexed.height = 2;
  indexed.colours = Grey(16);
  // Rows are stored bottom line first. The last frame has 7, 8, 9 below and 10, 11, 12 above, so
  // its top left sample is 10 and its bottom right one is 9.
  indexed.frames = {{1, 2, 3, 0, 4, 5, 6, 0}, {7, 8, 9, 0, 10, 11, 12, 0}};
  // The same pictures run-length coded.
  MovieSpec rle = indexed;
  rle.compression = 1;
  // The second frame codes only its bottom line, two samples of 4 and one of 5, and then ends. Its
  // top line must read as 0, where carrying over the previous frame would leave 1.
  rle.frames = {{3, 9, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}, {2, 4, 1, 5, 0, 1}};
  struct Case {
    const char* name;
    MovieSpec spec;
    uint32_t frames;
    uint8_t topLeft, bottomRight;  // of the last frame
  } cases[] = {{"indexed, relative index", indexed, 2, 10, 9},
               {"indexed, absolute index", [&] { MovieSpec s = indexed; s.index = MovieSpec::kAbsoluteIndex; return s; }(), 2, 10, 9},
               {"indexed, no index", [&] { MovieSpec s = indexed; s.index = MovieSpec::kNoIndex; return s; }(), 2, 10, 9},
               {"run-length", rle, 2, 0, 5},
               {"4-bit", [&] { MovieSpec s = indexed; s.bits = 4; s.frames = {{0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0}}; return s; }(), 1, 0x40, 0x30}};
  for (const Case& c : cases) {
    const std::string path = folder.File("hand.avi");
    WriteBytes(path, BuildMovie(c.spec));
    // Parsing on its own reaches the stream's colour table, which the registry's import does not
    // hand out.
    CAviFile movie;
    ASSERT_TRUE(movie.ParseFile(path.c_str())) << c.name;
    ASSERT_EQ(movie.Streams().size(), 1u);
    EXPECT_EQ(movie.Streams()[0].colours.size(), 16u * 4) << c.name << ": a 16-entry table reads 16 entries";
    StorePtr back(Import(path));
    ASSERT_TRUE(back) << c.name;
    const CImageGeometry g = back->GetGeometry();
    EXPECT_EQ(g.m_nChannels, 1u);
    ASSERT_EQ(g.m_nTimePoints, c.frames) << c.name;
    BYTE row[3];
    back->ReadLine(0, static_cast<int>(c.frames) - 1, 0, 0, 3, kImageType8Bit, row);
    EXPECT_EQ(row[0], c.topLeft) << c.name;
    back->ReadLine(0, static_cast<int>(c.frames) - 1, 0, 1, 3, kImageType8Bit, row);
    EXPECT_EQ(row[2], c.bottomRight) << c.name;
    CChannelLookupTables* tables = nullptr;
    ASSERT_TRUE(back->GetLookupTables(&tables) && tables);
    uint8_t r[256], gr[256], b[256];
    ASSERT_TRUE(tables->GetRgbPalette(r, gr, b));
    // Gives back the use obtained from GetLookupTables. The palette is already copied into the
    // local arrays, so they can be read afterwards.
    tables->DropUse();
    // The palette is spread like the samples: 4-bit sample 3 became 0x30, and there the palette
    // must hold the colour of table entry 3, blue 9. For 8-bit movies entry 5 is looked up
    // directly and gives blue 15.
    const int entry = c.spec.bits == 4 ? 0x30 >> 4 : 5;
    EXPECT_EQ(b[c.spec.bits == 4 ? 0x30 : 5], entry * 3) << c.name << ": the colour table is the lookup table";
  }
}

TEST_F(AviTest, CancelAndSizeRefusalKeepThePreviousFile) {
  StorePtr store(Store(3, 8, 4, 2, 2));
  const std::string keep = folder.File("keep.avi");
  // Three bytes that no movie could be mistaken for, so an untouched file is easy to prove.
  WriteBytes(keep, {'o', 'l', 'd'});
  StoppingJob job(3);
  CAviFile movie;
  EXPECT_EQ(movie.WriteSeriesFile(keep.c_str(), store.get(), &settings, &job), -1);
  EXPECT_EQ(ReadBytes(keep), (Bytes{'o', 'l', 'd'}));
  EXPECT_TRUE(Texts().empty()) << "a cancel reports nothing";
  // Lowers the limit so that a small movie is refused. Four frames of 8 x 4 colour pixels take 96
  // bytes each, and with headers and index the file would need 704 bytes.
  movie.SetSizeLimit(500);
  EXPECT_EQ(movie.WriteSeriesFile(keep.c_str(), store.get(), &settings, nullptr), 0);
  EXPECT_EQ(ReadBytes(keep), (Bytes{'o', 'l', 'd'}));
  const auto texts = Texts();
  // Exactly one message: the size refusal is reported, and the cancel before it was not.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("larger than 4 GB"), std::string::npos);
  EXPECT_EQ(folder.Names().size(), 1u) << "no partial file beside it";
  settings.m_mono = true;
  settings.m_channelForRed = 7;
  EXPECT_EQ(movie.WriteSeriesFile(keep.c_str(), store.get(), &settings, nullptr), 0) << "a mono movie needs its channel";
}

// A folder of drive C that holds only 64 KiB: a small memory file system
// mounted in a mount namespace of this thread's own, where the system lets
// the test make one. The folder goes with the test.
class SmallDiskFolder {
 public:
  SmallDiskFolder() {
    // The process number keeps test runs going on at the same time from sharing a folder.
    m_posix = (std::filesystem::path(yrel::platform::ProgramFolder()) / ("small_" + std::to_string(::getpid()))).string();
    // Only the calling thread moves into the new namespace. Its mounts must then be made private,
    // or the small file system mounted below could spread to the rest of the machine. The second
    // call runs only if the first succeeded, so errno belongs to the one that failed. A process
    // without the needed rights ends here, before any folder is made.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      m_why = std::string("no mount namespace: ") + std::strerror(errno);
      return;
    }
    std::filesystem::create_directories(m_posix);
    if (::mount("small", m_posix.c_str(), "tmpfs", 0, "size=64k") != 0)
      m_why = std::string("no memory file system: ") + std::strerror(errno);
    else
      m_mounted = true;
  }
  ~SmallDiskFolder() {
    // Unmounting comes before the removal, because a mount point cannot be removed. MNT_DETACH
    // lets it succeed even while something still has a file open there.
    if (m_mounted) ::umount2(m_posix.c_str(), MNT_DETACH);
    std::error_code ignored;
    // The error_code form does not throw on failure, as a destructor must not. It also covers the
    // case where the folder was never created.
    std::filesystem::remove(m_posix, ignored);
  }
  bool Made() const { return m_mounted; }
  const std::string& Why() const { return m_why; }
  // Lists whatever is there, including temporary files with names of their own, so a leftover of a
  // failed write shows up.
  std::string Names() const {
    std::string names;
    for (const auto& e : std::filesystem::directory_iterator(m_posix)) names += e.path().filename().string() + " ";
    return names;
  }
  // The file as a user names it on drive C.
  std::string File(const std::string& name) const {
    // Only the folder's last part is used, which is right because the folder lies directly in
    // ProgramFolder(), the place drive C stands for.
    return "C:\\" + std::filesystem::path(m_posix).filename().string() + "\\" + name;
  }

 private:
  std::string m_posix, m_why;
  bool m_mounted = false;
};

// A movie that does not fit on its drive says so; the drive as a whole
// (drive C beyond that folder) still has room, so only the refused write
// tells that the disk is full.
TEST_F(AviTest, AMovieThatDoesNotFitOnItsDiskReportsOutOfDiskSpace) {
  SmallDiskFolder small;
  // Machines that do not allow the mount skip the test and give the reason.
  if (!small.Made()) GTEST_SKIP() << small.Why();
  // The drive must report more than 1 MiB free, or a check made before writing could refuse the
  // 160 KiB movie and the failed write would never be reached.
  ASSERT_GT(GetDiskFreeBytes("C:\\"), 1u << 20);
  StorePtr store(Store(1, 64, 64, 1, 40));  // 160 KiB of frames
  const std::string path = small.File("movie.avi");
  EXPECT_EQ(Export(store.get(), path, CExportSettings::eRawDataSeries), 0);
  // The message starts with the path as the caller gave it, in its drive C form. A full disk
  // counts as a failure with result 0, not as a cancel.
  EXPECT_EQ(Texts(), std::vector<std::string>{path + "\nOut of disk space."});
  EXPECT_EQ(small.Names(), "") << "no partial file is left";
}

TEST_F(AviTest, DescriptionPreviewAndRecognition) {
  StorePtr store(Store(3, 12, 6, 1, 5));
  const std::string path = folder.File("described.avi");
  ASSERT_EQ(Export(store.get(), path, CExportSettings::eRawDataSeries), 1);
  CAviFileFormat format;
  CSafeString text;
  ASSERT_TRUE(format.DescribeFile(text, path.c_str()));
  EXPECT_EQ(std::string(text).substr(0, 12), "12 x 6 x 5\n\n") << "the height second";
  HBITMAP preview = format.CreatePreview(path.c_str(), nullptr, 40, 40);
  ASSERT_NE(preview, nullptr);
  BITMAP info{};
  GetObjectA(preview, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 40);
  // The picture is twice as wide as it is high, so fitting it into 40 x 40 keeps the proportion
  // and gives 40 x 20.
  EXPECT_EQ(info.bmHeight, 20);
  // The preview belongs to the caller, who must delete it.
  DeleteObject(preview);
  // Starts at a value that is neither answer, so the 1 must have been written by the call. The
  // return value only says that the question was answered; the verdict is in the argument.
  int recognized = -1;
  EXPECT_TRUE(format.Recognize(path.c_str(), &recognized));
  EXPECT_EQ(recognized, 1);
  const std::string other = folder.File("other.avi");
  // The right container with another form type: the first four bytes alone must not be enough.
  WriteBytes(other, {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
  EXPECT_TRUE(format.Recognize(other.c_str(), &recognized));
  EXPECT_EQ(recognized, 0);
  // Without a place for the verdict the call fails, even for a good movie.
  EXPECT_FALSE(format.Recognize(path.c_str(), nullptr));
}

TEST_F(AviTest, MalformedMoviesAreRefusedWithoutReadingOutside) {
  MovieSpec base;
  base.width = 4, base.height = 2;
  base.colours = Grey(256);
  base.frames = {Bytes(8, 1), Bytes(8, 2)};
  const Bytes good = BuildMovie(base);
  // The index is the last chunk: 8 bytes of header and two entries of 16. Within an entry the
  // offset is at 8 and the size at 12, which is what the damage functions address.
  const size_t idx = good.size() - 32 - 8;
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    // Parsing looks at structure and importing at frames, so a file may pass the first and fail
    // the second. One bad offset still imports, but bad sizes in both entries do not. The last
    // case drops the 40-byte index and 10 bytes of the second frame's chunk, and the movie must
    // still import without them.
    bool parses;
    bool imports;
  } cases[] = {
      {"index offset past the file", [&](Bytes& f) { Put32(f, idx + 8 + 8, 0x7FFFFFF0); }, true, true},
      {"frame size past the file", [&](Bytes& f) { Put32(f, idx + 8 + 12, 0x7FFFFFF0); Put32(f, idx + 8 + 16 + 12, 0x7FFFFFF0); }, true, false},
      {"frame smaller than the picture", [&](Bytes& f) { Put32(f, idx + 8 + 12, 3); Put32(f, idx + 8 + 16 + 12, 3); }, true, false},
      {"chunk past its list", [&](Bytes& f) { Put32(f, 16, 0x100000); }, false, false},
      {"huge picture", [&](Bytes& f) { Put32(f, 168, 0x7FFFFFFF); }, true, false},
      {"colour table cut", [&](Bytes& f) { Put32(f, 156 + 4, 44); }, false, false},
      {"cut in the header", [&](Bytes& f) { f.resize(f.size() / 2); }, false, false},
      {"cut in the second frame", [&](Bytes& f) { f.resize(f.size() - 40 - 10); }, true, true},
  };
  for (const Case& c : cases) {
    // Damage is applied to a fresh copy, so the cases do not add up.
    Bytes f = good;
    c.damage(f);
    const std::string path = folder.File("bad.avi");
    WriteBytes(path, f);
    CAviFile movie;
    EXPECT_EQ(movie.ParseFile(path.c_str()), c.parses) << c.name;
    StorePtr back(Import(path));
    EXPECT_EQ(back != nullptr, c.imports) << c.name;
  }
}

}  // namespace

namespace {

TEST_F(AviTest, CutAndBitFlippedMoviesNeverReadOutsideTheirData) {
  // Movies of every decoder: written colour and indexed ones, and hand-made
  // run-length, 4-bit and Video 1 frames.
  std::vector<Bytes> movies;
  for (int channels : {3, 1}) {
    StorePtr store(Store(channels, 9, 5, 1, 3));
    const std::string path = folder.File("seed.avi");
    ASSERT_EQ(Export(store.get(), path, CExportSettings::eRawDataSeries), 1);
    movies.push_back(ReadBytes(path));
  }
  MovieSpec rle;
  rle.width = 6, rle.height = 3, rle.compression = 1, rle.colours = Grey(256);
  // The jump command moves 2 right and 1 up from column 4, to column 6 of a picture 6 wide. The
  // following run of 3 thus lies past the end of its row, and even the undamaged seed tests the
  // decoder's bounds.
  rle.frames = {{4, 9, 0, 0, 0, 4, 1, 2, 3, 4, 0, 2, 2, 1, 3, 3, 0, 1}};
  movies.push_back(BuildMovie(rle));
  MovieSpec cram;
  cram.width = 8, cram.height = 4, cram.bits = 16, cram.compression = CAviFile::Code("CRAM");
  // Two solid 4 x 4 blocks, one code word each, then the end code.
  cram.frames = {{0x1F, 0x80, 0xE0, 0x83, 0x00, 0x00}};
  movies.push_back(BuildMovie(cram));
  MovieSpec cram8 = cram;
  cram8.bits = 8, cram8.colours = Grey(256);
  // The first block picks between colours 7 and 9 with a 16-bit mask. The second has the
  // eight-colour form, its code word followed by eight colour bytes, and the end code closes the
  // frame.
  cram8.frames = {{0x0F, 0x00, 7, 9, 0xFF, 0x93, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0}};
  movies.push_back(BuildMovie(cram8));
  const std::string path = folder.File("mutant.avi");
  CAviFileFormat format;
  // A fixed start value makes the damage the same in each run, so a failure can be repeated.
  uint32_t state = 12345;
  int imported = 0;
  for (const Bytes& movie : movies)
    for (int round = 0; round < 60; ++round) {
      Bytes f = movie;
      state = state * 1103515245u + 12345u;
      // Every third round cuts the file at an arbitrary length, possibly 0. The other rounds flip
      // two to four times, or once when the round number is a multiple of 4.
      if (round % 3 == 0) {
        f.resize(state % f.size());
      } else {
        for (int k = 0; k < 1 + round % 4; ++k) {
          state = state * 1103515245u + 12345u;
          f[state % f.size()] ^= static_cast<uint8_t>(1u << (state >> 16) % 8);
        }
      }
      WriteBytes(path, f);
      int recognized = 0;
      // The answer is not checked: a damaged movie may be recognized or not, as long as the call
      // returns.
      format.Recognize(path.c_str(), &recognized);
      StorePtr back(Import(path));
      // Counted so that the end can show that some mutants got as far as the frame decoders.
      imported += back != nullptr;
      if (HBITMAP preview = format.CreatePreview(path.c_str(), nullptr, 16, 16)) DeleteObject(preview);
    }
  EXPECT_GT(imported, 0) << "most flips leave a readable movie";
}

}  // namespace
