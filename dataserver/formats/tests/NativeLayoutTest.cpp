/*
 * Writes small patterned image stores with CNativeImageWriter and checks the resulting bytes
 * against the expected TIFF layout. Tags, Value and Next walk the file by hand: the first image
 * directory lies at position 8, and a plane's directory links to its thumbnail's, which links to
 * the next plane's. Entry 34412 of the first directory leads to the information block, whose
 * fields give the positions of the attribute blocks. Two tests also run tiffdump and tiffinfo
 * through RunTool, one of them decoding strips with libtiff as well, and the display-block test
 * reopens its file with CNativeImageReader.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <array>
#include <cstdio>
#include <memory>

#include "NativeFileSupport.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/NativeAttributeBlocks.h"
#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/formats/NativeImageWriter.h"
#include "dataserver/image/ImageDataStore.h"

using namespace native_test;

namespace {

// Error output is merged into the returned text, so a failed expectation can print it. status is
// written only once the pipe is closed; when popen fails it keeps the caller's value, which is why
// callers start it at -1.
std::string RunTool(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  status = pclose(pipe);
  return out;
}

// A directory is a two-byte entry count followed by 12-byte entries that begin with their tag. The
// tags come back in file order, so comparing the vector checks their order as well as their
// presence.
std::vector<uint16_t> Tags(const Bytes& f, uint32_t ifd) {
  std::vector<uint16_t> tags;
  const uint16_t n = GetLe<uint16_t>(f.data() + ifd);
  for (uint16_t i = 0; i < n; ++i) tags.push_back(GetLe<uint16_t>(f.data() + ifd + 2 + 12 * i));
  return tags;
}

// Type 3 is a two-byte SHORT, so only the low half of the value field is read for it. An array too
// long for the four-byte field yields its file position instead of its elements. A missing tag
// gives 0xDEADBEEF, which matches none of the expected values.
uint32_t Value(const Bytes& f, uint32_t ifd, uint16_t tag) {
  const uint8_t* e = IfdEntry(const_cast<Bytes&>(f), ifd, tag);
  if (!e) return 0xDEADBEEF;
  return GetLe<uint16_t>(e + 2) == 3 ? GetLe<uint16_t>(e + 8) : GetLe<uint32_t>(e + 8);
}

// The link to the next directory stands right behind the last entry; 0 ends the chain.
uint32_t Next(const Bytes& f, uint32_t ifd) { return GetLe<uint32_t>(f.data() + ifd + 2 + 12 * GetLe<uint16_t>(f.data() + ifd)); }

class NativeLayout : public QuietStoreTest {};

}  // namespace

TEST_F(NativeLayout, SmallGreySaveHasTheHeaderIfdOrderInformationBlockAndThumbnail) {
  TempFolder folder;
  const std::string path = folder.File("small.kqv");
  StorePtr store(MakeStore({{1}, 16, 16, 1, 1}));
  CNativeImageWriter writer;
  ASSERT_EQ(writer.WriteImages(path.c_str(), store.get(), nullptr, nullptr, nullptr, FALSE), 1);
  const Bytes f = ReadBytes(path);
  ASSERT_GT(f.size(), 1000u);
  // Little-endian mark, the TIFF number 42, then the first directory's position, 8.
  EXPECT_EQ(Bytes(f.begin(), f.begin() + 8), (Bytes{0x49, 0x49, 42, 0, 8, 0, 0, 0}));
  // TIFF wants entries in ascending tag order. The predictor entry 317 is absent because this save
  // does not ask for compression.
  EXPECT_EQ(Tags(f, 8), (std::vector<uint16_t>{254, 256, 257, 258, 259, 262, 273, 277, 279, 284, 34412}));
  EXPECT_EQ(Value(f, 8, 258), 8u);
  EXPECT_EQ(Value(f, 8, 262), 1u);
  EXPECT_EQ(Value(f, 8, 279), 256u);
  const uint32_t thumb = Next(f, 8);
  // The thumbnail's directory follows directly: 8 + 2 (count) + 132 (11 entries) + 4 (link) = 146.
  EXPECT_EQ(thumb, 8u + 2 + 12 * 11 + 4);
  EXPECT_EQ(Tags(f, thumb), (std::vector<uint16_t>{254, 256, 257, 258, 259, 262, 273, 277, 279, 284}));
  EXPECT_EQ(Value(f, thumb, 254), 1u);
  EXPECT_EQ(Value(f, thumb, 256), 8u);
  EXPECT_EQ(Value(f, thumb, 257), 8u);
  EXPECT_EQ(Next(f, thumb), 0u);
  const uint32_t info = Value(f, 8, 34412);
  // The information block starts where the two directories end: 146 + 2 + 12 * 10 + 4 = 272. The
  // formula groups the same bytes as 12 for both counts and links and 12 for each of the 21
  // entries.
  EXPECT_EQ(info, 8u + 12 * 1 + 12 * (1 + 1 * (10 + 10)));
  EXPECT_EQ(GetLe<uint32_t>(f.data() + info), 0x0400494Cu);
  EXPECT_EQ(GetLe<int32_t>(f.data() + info + 4), 512);
  EXPECT_EQ(GetLe<int32_t>(f.data() + info + 8), 16);
  EXPECT_EQ(GetLe<int32_t>(f.data() + info + 28), 1);
  // The attribute blocks follow the information block in their order; the
  // strips come last: the plane, then its thumbnail.
  const uint32_t tables = GetLe<uint32_t>(f.data() + info + 100), colours = GetLe<uint32_t>(f.data() + info + 108);
  const uint32_t factors = GetLe<uint32_t>(f.data() + info + 208);
  EXPECT_EQ(tables, info + 512);
  EXPECT_LT(tables, colours);
  EXPECT_LT(colours, factors);
  // The leading 32 counts the bytes after this four-byte size field, so the block takes 36 bytes
  // and the first strip begins behind it.
  EXPECT_EQ(GetLe<uint32_t>(f.data() + factors), 32u);
  const uint32_t strip = Value(f, 8, 273);
  EXPECT_EQ(strip, factors + 4 + 32);
  EXPECT_EQ(Value(f, thumb, 273), strip + 256);
  // Nothing follows the thumbnail strip: 16 * 16 = 256 bytes of plane and 8 * 8 = 64 of thumbnail
  // close the file.
  EXPECT_EQ(f.size(), strip + 256u + 64u);
  EXPECT_EQ(f[strip + 16 * 3 + 5], Pattern(kImageType8Bit, 0, 0, 0, 3, 5));
  EXPECT_EQ(f[strip + 256 + 8 * 1 + 2], Pattern(kImageType8Bit, 0, 0, 0, 2, 4));  // thumbnail: every second
}

TEST_F(NativeLayout, TwoChannelsHaveThreeEntryArraysAndAnOrdinaryTiffReaderDecodesThePlanes) {
  TempFolder folder;
  const std::string path = folder.File("two.kqv");
  const Shape shape{{2, 2}, 64, 48, 3, 1};
  StorePtr store(MakeStore(shape));
  CNativeImageWriter writer;
  ASSERT_EQ(writer.WriteImages(path.c_str(), store.get(), nullptr, nullptr, nullptr, TRUE), 1);
  const Bytes f = ReadBytes(path);
  EXPECT_EQ(Value(f, 8, 277), 2u);
  EXPECT_EQ(Value(f, 8, 259), 5u);
  EXPECT_EQ(Value(f, 8, 317), 2u);
  // Three entries do not fit an entry's four-byte value field, so all three values are file
  // positions of arrays. The third element is a filler beside the two real channels: depth 0, byte
  // count 0, and the second channel's offset repeated.
  const uint32_t bits = Value(f, 8, 258), counts = Value(f, 8, 279), offsets = Value(f, 8, 273);
  EXPECT_EQ(GetLe<uint16_t>(f.data() + bits + 4), 0);
  EXPECT_EQ(GetLe<uint32_t>(f.data() + counts), 64u * 48 * 2);  // uncompressed size also when packed
  EXPECT_EQ(GetLe<uint32_t>(f.data() + counts + 8), 0u);
  EXPECT_EQ(GetLe<uint32_t>(f.data() + offsets + 8), GetLe<uint32_t>(f.data() + offsets + 4));

  int status = -1;
  const std::string dump = RunTool("tiffdump '" + path + "'", status);
  EXPECT_EQ(status, 0) << dump;
  EXPECT_NE(dump.find("34412"), std::string::npos) << dump;
  const std::string info = RunTool("tiffinfo -D '" + path + "'", status);
  EXPECT_EQ(status, 0) << info;
  // Searching for "rror" catches both "Error" and "error". With -D tiffinfo also reads the image
  // data, so strips that fail to decode show up here.
  EXPECT_EQ(info.find("rror"), std::string::npos) << info;

  // libtiff warns about private tags it does not know, such as 34412. The handler is set for the
  // whole process.
  TIFFSetWarningHandler(nullptr);
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  ASSERT_NE(tif, nullptr);
  std::vector<uint16_t> plane(64 * 48), expected(64);
  for (int z = 0; z < shape.z; ++z) {
    // Planes and thumbnails alternate, so plane z is directory 2 * z: 0, 2 and 4 here.
    ASSERT_TRUE(TIFFSetDirectory(tif, static_cast<tdir_t>(2 * z)));
    for (int c = 0; c < 2; ++c) {
      // Each channel is one strip of its own. libtiff undoes the LZW packing and the differencing,
      // so the call must return the full 64 * 48 * 2 = 6144 bytes.
      ASSERT_EQ(TIFFReadEncodedStrip(tif, static_cast<uint32_t>(c), plane.data(), 64 * 48 * 2), 64 * 48 * 2);
      for (int y = 0; y < 48; ++y) {
        store->ReadLine(c, 0, z, y, 64, kImageType12Bit, expected.data());
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), plane.begin() + 64 * y)) << z << " " << c << " " << y;
      }
    }
  }
  TIFFClose(tif);
}

TEST_F(NativeLayout, NoiseStaysUncompressedWithThePredictorEntryKept) {
  TempFolder folder;
  const std::string packed = folder.File("p.kqv"), plain = folder.File("u.kqv");
  StorePtr store(MakeStore({{4}, 32, 32, 2, 1}));  // 32-bit samples are not differenced
  CNativeImageWriter writer;
  ASSERT_EQ(writer.WriteImages(packed.c_str(), store.get(), nullptr, nullptr, nullptr, TRUE), 1);
  ASSERT_EQ(writer.WriteImages(plain.c_str(), store.get(), nullptr, nullptr, nullptr, FALSE), 1);
  const Bytes p = ReadBytes(packed), u = ReadBytes(plain);
  // Two Next steps per round skip the thumbnail between the planes. Compression was requested, yet
  // entry 259 must say 1 (none) while predictor 2 stays.
  for (uint32_t ifd = 8, n = 0; n < 2; ++n, ifd = Next(p, Next(p, ifd))) {
    EXPECT_EQ(Value(p, ifd, 259), 1u);
    EXPECT_EQ(Value(p, ifd, 317), 2u);
  }
  const uint32_t ps = Value(p, 8, 273), us = Value(u, 8, 273);
  // 32 * 32 samples of four bytes are 4096: the first plane must equal the one saved without
  // compression.
  EXPECT_TRUE(std::equal(p.begin() + ps, p.begin() + ps + 4096, u.begin() + us));
}

// The display blocks stand in the file as their objects write them, the file
// stays a TIFF file for the ordinary tools, and a reopened image has them
// back: levels and knots, colours and names, stamps and events (a trigger
// among them).
TEST_F(NativeLayout, TheDisplayBlocksStandInTheFileAsTheirObjectsWriteThem) {
  TempFolder folder;
  const std::string path = folder.File("blocks.kqv");
  StorePtr store(MakeStore({{1, 1}, 16, 8, 1, 3}));
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(store->GetLookupTables(&tables) && tables);
  tables->SetTableMode(CChannelLookupTables::kPolyline);
  tables->SetBrightness(1, 0.65);
  tables->SetKnot(1, 2, 90, 20);
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(store->GetChannelColorTable(&colours) && colours);
  colours->SetChannelColor(1, 0x00FFFF);
  colours->SetChannelName(0, "GFP");
  CRecordingTimeLine* line = store->GetTimeLine();
  double* stamps = line->AllocateTimeStamps(3);
  stamps[0] = 100.0, stamps[1] = 100.5, stamps[2] = 101.0;
  line->AddEvent(100.25, kEventTrigger, "trigger");
  line->AddEvent(100.75, kEventBleachStart, "bleach");
  CNativeImageWriter writer;
  ASSERT_EQ(writer.WriteImages(path.c_str(), store.get(), nullptr, nullptr, nullptr, TRUE), 1);

  const Bytes f = ReadBytes(path);
  const uint32_t info = Value(f, 8, 34412);
  // The expected bytes come from the live objects through the same Save functions, so the table
  // does not repeat the block formats. The positions are read from fields of the information
  // block.
  const struct {
    const char* name;
    uint32_t at;
    ByteBlock want;
  } blocks[] = {{"lookup tables", GetLe<uint32_t>(f.data() + info + 100), SaveLookupTables(*tables)},
                {"colour table", GetLe<uint32_t>(f.data() + info + 108), SaveColorTable(*colours)},
                {"time stamps", GetLe<uint32_t>(f.data() + info + 132), SaveTimeStamps(*line)},
                {"events", GetLe<uint32_t>(f.data() + info + 136), SaveEvents(*line)}};
  for (const auto& b : blocks) {
    ASSERT_FALSE(b.want.empty()) << b.name;
    // Position 0 would mean that the block was not written.
    ASSERT_GT(b.at, 0u) << b.name;
    ASSERT_LE(b.at + b.want.size(), f.size()) << b.name;
    EXPECT_EQ(Bytes(f.begin() + b.at, f.begin() + b.at + b.want.size()), Bytes(b.want.begin(), b.want.end())) << b.name;
  }
  int status = -1;
  const std::string dump = RunTool("tiffdump '" + path + "'", status);
  EXPECT_EQ(status, 0) << dump;
  const std::string tiffInfo = RunTool("tiffinfo -D '" + path + "'", status);
  EXPECT_EQ(status, 0) << tiffInfo;
  EXPECT_EQ(tiffInfo.find("rror"), std::string::npos) << tiffInfo;

  StorePtr loaded(new CImageDataStore);
  CNativeImageReader reader;
  ASSERT_TRUE(reader.ReadAttributes(loaded.get(), path.c_str(), 0, TRUE));
  CChannelLookupTables* back = nullptr;
  ASSERT_TRUE(loaded->GetLookupTables(&back) && back);
  EXPECT_EQ(SaveLookupTables(*back), SaveLookupTables(*tables));
  EXPECT_EQ(back->GetTableMode(), CChannelLookupTables::kPolyline);
  int knot[2];
  ASSERT_TRUE(back->GetKnot(1, 2, knot));
  EXPECT_EQ(knot[0], 90);
  CChannelColorTable* backColours = nullptr;
  ASSERT_TRUE(loaded->GetChannelColorTable(&backColours) && backColours);
  CSafeString name;
  backColours->GetChannelName(name, 0);
  EXPECT_STREQ(name, "GFP");
  EXPECT_EQ(backColours->GetChannelColor(1), 0x00FFFF);
  CRecordingTimeLine* backLine = loaded->GetTimeLine();
  ASSERT_EQ(backLine->GetEventCount(), 2);
  EXPECT_TRUE(backLine->IsEventKind(0, kEventTrigger));
  // Reopened times count from the first stamp, 100.0: the event at 100.75 becomes 0.75 and the
  // stamp at 101.0 becomes 1.0.
  EXPECT_DOUBLE_EQ(backLine->GetEventTime(1), 0.75);
  double stamp = 0;
  ASSERT_TRUE(backLine->GetTimeStamp(2, &stamp));
  EXPECT_DOUBLE_EQ(stamp, 1.0);
  // The tables fetched from both stores each hold a use that has to be given back; the time lines
  // are used without one.
  back->DropUse();
  backColours->DropUse();
  tables->DropUse();
  colours->DropUse();
}
