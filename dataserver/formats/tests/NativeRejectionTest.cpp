/*
 * Damages small image files byte by byte and checks how the reader answers. The parameterised
 * suite has the writer produce one valid file, and each case patches a copy of those bytes, writes
 * it under its own name and expects either a refusal with a fixed message code and an untouched
 * store, or acceptance. The remaining tests write their own files to cover one-channel checks,
 * voxel units, corrupt packed strips, message texts and random damage. The patches follow the TIFF
 * layout: the first IFD is at offset 8, and an entry has its count at byte 4 and its value or
 * offset at byte 8.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "NativeFileSupport.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/formats/NativeImageWriter.h"

using namespace native_test;

namespace {

// FormatMessageText takes a va_list, which can only be made inside a variadic function, so a local
// variadic lambda wraps the single argument. Pass nullptr for a code whose text takes no argument.
std::string Text(DWORD code, const char* argument) {
  CSafeString text;
  va_list none{};
  auto build = [&](DWORD c, ...) {
    va_list args;
    va_start(args, c);
    FormatMessageText(text, c, args);
    va_end(args);
  };
  (void)none;
  build(code, argument);
  return std::string(text);
}

// Where the first IFD's information tag points.
uint32_t InfoOffset(Bytes& f) { return GetLe<uint32_t>(IfdEntry(f, 8, 34412) + 8); }

// An IFD is a 2-byte entry count, 12 bytes per entry and then a 4-byte link. With 10 entries the
// link is at ifd + 2 + 120. A result of 0 means that the chain ends, which the loops below use as
// their stop condition.
uint32_t NextOf(const Bytes& f, uint32_t ifd) { return GetLe<uint32_t>(f.data() + ifd + 2 + 12 * GetLe<uint16_t>(f.data() + ifd)); }

// The name serves both as the gtest parameter name and as the file name, so it must be unique and
// made of letters, digits or underscores only.
struct Damage {
  const char* name;
  std::function<void(Bytes&)> apply;
  bool accepted;
};

class NativeRejection : public QuietStoreTest, public ::testing::WithParamInterface<Damage> {
 protected:
  static void SetUpTestSuite() {
    s_folder = new TempFolder;
    // This runs before any fixture object exists, so messages are silenced by hand for the write,
    // and the previous sink is put back afterwards.
    auto quiet = SetImageMessageSink({[](DWORD) {}, {}, {}});
    StorePtr store(MakeStore({{1, 1}, 20, 10, 3, 1}));
    CNativeImageWriter writer;
    const std::string path = s_folder->File("good.kqv");
    EXPECT_EQ(writer.WriteImages(path.c_str(), store.get(), nullptr, nullptr, nullptr, TRUE), 1);
    s_good = ReadBytes(path);
    SetImageMessageSink(quiet);
  }
  static void TearDownTestSuite() { delete s_folder; }
  static inline TempFolder* s_folder = nullptr;
  // Shared by all cases as the starting point. A test must patch a copy, since a change made here
  // would leak into the cases that run later.
  static inline Bytes s_good;
};

template <class T>
std::function<void(Bytes&)> InfoField(int at, T value) {
  // Captures by value because the lambda runs long after InfoField has returned. The block's
  // offset is looked up only then, in the bytes being damaged: InfoField<int32_t>(8, 0) clears the
  // four bytes at block + 8, the width.
  return [=](Bytes& f) { PutLe<T>(f.data() + InfoOffset(f) + at, value); };
}

}  // namespace

TEST_P(NativeRejection, ReportsTheFileAsNotValidOrAcceptsIt) {
  Bytes f = s_good;
  GetParam().apply(f);
  const std::string path = s_folder->File(std::string(GetParam().name) + ".kqv");
  WriteBytes(path, f);
  CNativeImageReader reader;
  CImageGeometry g;
  StorePtr store(new CImageDataStore);
  const BOOL info = reader.ReadImageInfo(&g, nullptr, path.c_str(), 0, TRUE);
  if (GetParam().accepted) {
    EXPECT_TRUE(info);
    // Accepted cases stop at information and attributes. Their samples are not read, so a patch
    // here need only keep the directory and the block consistent.
    EXPECT_TRUE(reader.ReadAttributes(store.get(), path.c_str(), 0, TRUE));
    return;
  }
  EXPECT_FALSE(info);
  EXPECT_EQ(reader.GetLastMessage(), 0x15200D25u);
  // The same reader is asked again after its refusal: reading samples must fail as well, without
  // relying on the caller having heeded ReadImageInfo.
  EXPECT_EQ(reader.ReadImageData(path.c_str(), store.get(), nullptr, 0, TRUE), 0);
  EXPECT_FALSE(store->HasData());  // nothing taken over
}

INSTANTIATE_TEST_SUITE_P(
    Files, NativeRejection,
    ::testing::Values(
        Damage{"Intact", [](Bytes&) {}, true},
        Damage{"ByteOrder", [](Bytes& f) { f[0] = 'M', f[1] = 'M'; }, false},
        Damage{"Version", [](Bytes& f) { f[2] = 43; }, false},
        Damage{"ThumbnailFirst", [](Bytes& f) { PutLe<uint32_t>(IfdEntry(f, 8, 254) + 8, 1); }, false},
        Damage{"ShortInfoTag", [](Bytes& f) { PutLe<uint32_t>(IfdEntry(f, 8, 34412) + 4, 63); }, false},
        Damage{"Magic", InfoField<uint32_t>(0, 0x0500494C), false},
        Damage{"OlderMagic", InfoField<uint32_t>(0, 0x0300494C), true},
        Damage{"Planes8193", InfoField<int32_t>(16, 8193), false},
        Damage{"Channels1025", InfoField<int32_t>(20, 1025), false},
        Damage{"Times131073", InfoField<int32_t>(24, 131073), false},
        Damage{"ThumbnailX257", InfoField<int32_t>(32, 257), false},
        Damage{"WidthZero", InfoField<int32_t>(8, 0), false},
        Damage{"VoxelZero", InfoField<double>(40, 0.0), false},
        Damage{"AspectBelow", InfoField<double>(152, -0.002), false},
        Damage{"AspectSlightlyNegative", InfoField<double>(152, -0.0005), true},
        Damage{"DataTypeSeven", InfoField<int32_t>(28, 7), false},
        Damage{"BitsDisagree", [](Bytes& f) { PutLe<uint16_t>(f.data() + GetLe<uint32_t>(IfdEntry(f, 8, 258) + 8), 16); }, false},
        Damage{"OneByteCountForBothChannels", [](Bytes& f) {
                 uint8_t* e = IfdEntry(f, 8, 279);
                 // With a count of 1 a 4-byte value stands in the entry itself, not behind an
                 // offset. Here 200 is the size of one 20 x 10 plane of 8-bit samples, and it is
                 // accepted for both channels.
                 PutLe<uint32_t>(e + 4, 1), PutLe<uint32_t>(e + 8, 20 * 10);
               }, true},
        Damage{"OneByteCountOfAnotherSize", [](Bytes& f) {
                 uint8_t* e = IfdEntry(f, 8, 279);
                 // 201 instead of 200: a single count is only accepted if it matches the plane
                 // size.
                 PutLe<uint32_t>(e + 4, 1), PutLe<uint32_t>(e + 8, 20 * 10 + 1);
               }, false},
        Damage{"ColorMapCount", [](Bytes& f) {
                 uint8_t* e = IfdEntry(f, 8, 284);
                 // Turns the planar configuration entry into a colour map entry. A TIFF colour map
                 // for 8-bit samples has 3 * 256 = 768 values, so 767 is one short.
                 PutLe<uint16_t>(e, 320), PutLe<uint32_t>(e + 4, 767);
               }, false},
        Damage{"OneIfdShort", [](Bytes& f) {
                 uint32_t ifd = 8;
                 // Four steps from the first IFD reach the fifth, whose link is then cleared, so
                 // the chain ends after five.
                 for (int i = 0; i < 4; ++i) ifd = NextOf(f, ifd);
                 PutLe<uint32_t>(f.data() + ifd + 2 + 12 * GetLe<uint16_t>(f.data() + ifd), 0);
               }, false},
        Damage{"IfdLoop", [](Bytes& f) {
                 const uint32_t second = NextOf(f, 8);
                 // The second IFD links back to the first, so a reader that simply followed links
                 // would not come to an end.
                 PutLe<uint32_t>(f.data() + second + 2 + 12 * GetLe<uint16_t>(f.data() + second), 8);
               }, false},
        Damage{"IfdBeyondEnd", [](Bytes& f) { PutLe<uint32_t>(f.data() + 4, static_cast<uint32_t>(f.size())); }, false},
        Damage{"Truncated", [](Bytes& f) { f.resize(400); }, false},
        Damage{"MoreSamplesThanTheFileHolds", [](Bytes& f) {
                 // 32768 x 32768 raw samples claimed by the directory and the block alike
                 for (uint32_t ifd = 8; ifd; ifd = NextOf(f, ifd)) {
                   // Only entries with subfile type 0 are full images. The others are passed over
                   // and keep their own size.
                   if (GetLe<uint32_t>(IfdEntry(f, ifd, 254) + 8) != 0) continue;
                   PutLe<uint32_t>(IfdEntry(f, ifd, 256) + 8, 32768), PutLe<uint32_t>(IfdEntry(f, ifd, 257) + 8, 32768);
                   // Compression 1 means raw samples, so the claimed size can be compared directly
                   // with the file length. Packed data could not be ruled out that simply.
                   PutLe<uint16_t>(IfdEntry(f, ifd, 259) + 8, 1);
                 }
                 // Two channels have two byte counts, stored behind an offset four bytes apart.
                 // Each becomes 2^30, which still fits 32 bits, so directory and block agree and
                 // only the file length contradicts them.
                 PutLe<uint32_t>(f.data() + GetLe<uint32_t>(IfdEntry(f, 8, 279) + 8), 32768u * 32768u);
                 PutLe<uint32_t>(f.data() + GetLe<uint32_t>(IfdEntry(f, 8, 279) + 8) + 4, 32768u * 32768u);
                 PutLe<int32_t>(f.data() + InfoOffset(f) + 8, 32768), PutLe<int32_t>(f.data() + InfoOffset(f) + 12, 32768);
               }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With one channel the byte count and the bits per sample stand in the entries themselves. A byte
// count of 207 instead of 200 is ignored and the raw samples still read back equal, while 16 bits
// for 8-bit data is refused.
TEST_F(QuietStoreTest, AOneChannelFileIsCheckedByItsSingleBitsPerSampleAlone) {
  TempFolder folder;
  StorePtr written(MakeStore({{1}, 20, 10, 2, 1}));
  CNativeImageWriter writer;
  const std::string path = folder.File("one.kqv");
  ASSERT_EQ(writer.WriteImages(path.c_str(), written.get(), nullptr, nullptr, nullptr, FALSE), 1);
  const Bytes good = ReadBytes(path);
  struct Case {
    const char* what;
    uint16_t tag;
    uint32_t value;
    bool accepted;
  };
  for (const Case& c : {Case{"a byte count of another size", 279, 20 * 10 + 7, true},
                        Case{"16 bits per sample for 8-bit data", 258, 16, false}}) {
    Bytes f = good;
    // Every image IFD alike: the later ones must repeat the first one's count.
    for (uint32_t ifd = 8; ifd; ifd = NextOf(f, ifd))
      if (GetLe<uint32_t>(IfdEntry(f, ifd, 254) + 8) == 0) PutLe<uint32_t>(IfdEntry(f, ifd, c.tag) + 8, c.value);
    WriteBytes(path, f);
    CNativeImageReader reader;
    CImageGeometry g;
    EXPECT_EQ(reader.ReadImageInfo(&g, nullptr, path.c_str(), 0, TRUE) != FALSE, c.accepted) << c.what;
    if (!c.accepted) {
      EXPECT_EQ(reader.GetLastMessage(), 0x15200D25u) << c.what;
      continue;
    }
    StorePtr read(new CImageDataStore);
    ASSERT_EQ(reader.ReadImageData(path.c_str(), read.get(), nullptr, 0, TRUE), 1) << c.what;
    EXPECT_EQ(DifferingLines(*written, *read), 0) << c.what;
  }
}

TEST(NativeMessages, TextsNameTheFile) {
  EXPECT_EQ(Text(0x15000D25, "a.kqv"), "\"a.kqv\" is not a valid KQV - file.");
  EXPECT_EQ(Text(0x1000114D, nullptr), "File size limit of 4 GByte reached!");
  EXPECT_EQ(Text(0x13000D5B, "a.kqv"), "a.kqv\nOut of disk space.");
  EXPECT_EQ(Text(0x13000D99, "a.kqv"), "a.kqv\nUnable to write to image file.");
  EXPECT_EQ(Text(0x12000D0C, nullptr), "Invalid parameter on write image file.");
}

TEST_F(QuietStoreTest, AVoxelSizeAboveATenthIsReadAsMicrometres) {
  TempFolder folder;
  const std::string path = folder.File("um.kqv");
  StorePtr store(MakeStore({{1}, 4, 4, 1, 1}));
  CNativeImageWriter writer;
  ASSERT_EQ(writer.WriteImages(path.c_str(), store.get(), nullptr, nullptr, nullptr, FALSE), 1);
  Bytes f = ReadBytes(path);
  // Byte 40 of the block holds the X voxel size. The 0.5 put there is taken as micrometres and
  // must come back as 0.5e-6 metres.
  PutLe<double>(f.data() + InfoOffset(f) + 40, 0.5);
  WriteBytes(path, f);
  CNativeImageReader reader;
  CImageGeometry g;
  double voxel[3];
  ASSERT_TRUE(reader.ReadImageInfo(&g, voxel, path.c_str(), 0, TRUE));
  EXPECT_DOUBLE_EQ(voxel[0], 0.5e-6);
  EXPECT_DOUBLE_EQ(voxel[1], 1e-12);
}

// A truncated or corrupt packed strip is an error, never a partly filled plane.
TEST_F(QuietStoreTest, ACorruptPackedStripFailsTheRead) {
  TempFolder folder;
  const std::string path = folder.File("c.kqv");
  StorePtr store(MakeStore({{1}, 64, 64, 1, 1}));
  std::vector<uint8_t> ramp(64);
  for (int x = 0; x < 64; ++x) ramp[x] = static_cast<uint8_t>(x);
  for (int y = 0; y < 64; ++y) store->WriteLine(0, 0, 0, y, 64, kImageType8Bit, ramp.data());
  CNativeImageWriter writer;
  ASSERT_EQ(writer.WriteImages(path.c_str(), store.get(), nullptr, nullptr, nullptr, TRUE), 1);
  Bytes f = ReadBytes(path);
  const uint32_t strip = GetLe<uint32_t>(IfdEntry(f, 8, 273) + 8);
  // Compression 5 is LZW. Without this check a file written raw would make the damage below mere
  // sample values, which read without error.
  ASSERT_EQ(GetLe<uint16_t>(IfdEntry(f, 8, 259) + 8), 5);
  // TIFF LZW starts with 9-bit codes, so the ten bytes kept hold eight whole codes. A following
  // code of all ones is 511, far beyond the entries the table can have by then.
  for (uint32_t i = strip + 10; i < f.size(); ++i) f[i] = 0xFF;  // codes from nowhere
  WriteBytes(path, f);
  CNativeImageReader reader;
  StorePtr loaded(new CImageDataStore);
  EXPECT_EQ(reader.ReadImageData(path.c_str(), loaded.get(), nullptr, 0, TRUE), 0);
  EXPECT_EQ(reader.GetLastMessage(), 0x15200D25u);
  // The second variant ends the file inside the strip, so the data runs out instead of turning
  // invalid.
  f.resize(strip + 10);
  WriteBytes(path, f);
  StorePtr again(new CImageDataStore);
  EXPECT_EQ(reader.ReadImageData(path.c_str(), again.get(), nullptr, 0, TRUE), 0);
}

// Truncations and bit flips of valid files: every read ends with an answer.
TEST_F(QuietStoreTest, DamagedFilesNeverCrashTheReader) {
  TempFolder folder;
  std::vector<Bytes> goods;
  const Shape shapes[] = {{{1}, 24, 16, 2, 2}, {{2, 3}, 20, 10, 2, 1}, {{1, 2, 5}, 9, 1, 1, 6}};
  for (int i = 0; i < 3; ++i) {
    StorePtr store(MakeStore(shapes[i], i == 2 ? 2 : 0));
    CVectorOverlay* overlay = nullptr;
    store->GetOverlay(1, &overlay);
    const OverlayPoint knots[] = {{1, 1}, {3, 4}};
    overlay->AddElement(kOverlayLine, knots, 2);
    // GetOverlay hands out a counted reference, which the caller must drop.
    overlay->DropUse();
    store->GetTimeLine()->AddEvent(1.0, kEventMarker, "m");
    CNativeImageWriter writer;
    const std::string path = folder.File("g.kqv");
    // The second file is written raw and the other two packed, so damage meets both ways of
    // reading.
    ASSERT_EQ(writer.WriteImages(path.c_str(), store.get(), nullptr, nullptr, nullptr, i != 1), 1);
    goods.push_back(ReadBytes(path));
  }
  // The fixed seed, with plain remainders instead of library distributions, makes the generator
  // deliver the same numbers on every platform, so a failing round can be repeated.
  std::mt19937 rng(12);
  const std::string path = folder.File("f.kqv");
  int accepted = 0;
  for (int round = 0; round < 600; ++round) {
    Bytes f = goods[static_cast<size_t>(round) % goods.size()];
    if (round % 3 == 0) {
      f.resize(rng() % f.size());
    } else {
      const int flips = 1 + static_cast<int>(rng() % 8);
      // Mostly the directory and blocks, where sizes and offsets stand.
      const size_t span = round % 2 ? std::min<size_t>(f.size(), 2048) : f.size();
      for (int k = 0; k < flips; ++k) f[rng() % span] ^= static_cast<uint8_t>(1u << (rng() % 8));
    }
    WriteBytes(path, f);
    CNativeImageReader reader;
    reader.SetSteps(1 + round % 3, 1 + round % 2, 1);
    CImageGeometry g;
    StorePtr store(new CImageDataStore);
    // Neither answer is a failure here. What counts is that the calls return, and samples are only
    // requested once the information has been accepted.
    if (reader.ReadImageInfo(&g, nullptr, path.c_str(), 0, TRUE)) {
      reader.ReadAttributes(store.get(), path.c_str(), 0, TRUE);
      accepted += reader.ReadImageData(path.c_str(), store.get(), nullptr, 0, TRUE) == 1;
    }
  }
  // Guards the test itself: a reader that refused everything would pass the loop without its
  // sample reading ever being exercised.
  EXPECT_GT(accepted, 0);  // flips in sample bytes leave valid files
}
