// Structured-storage image files: recognition, geometry and pixel sizes,
// import of each pixel type and item layout, preview, description, and
// damaged files failing without reading past their streams.
#include "dataserver/formats/QfbImageFormat.h"

#include <gtest/gtest.h>

#include "NativeFileSupport.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/formats/QfbValueReader.h"
#include "dataserver/formats/testing/QfbFileWriter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/win/gdi/WinGdi.h"

using namespace native_test;
using namespace qfb_test;

namespace {

// Lets the given number of polls pass and answers the next one with a stop: with 2, the counter
// goes 1, 0, -1 and the third poll returns TRUE. Later polls keep asking for the stop.
class StopAfter : public CProgressThread {
 public:
  explicit StopAfter(int polls) : m_polls(polls) {}
  BOOL WaitForStopRequest(DWORD) override { return --m_polls < 0; }

 private:
  int m_polls;
};

// Unpadded 16-bit rows, low byte first. Each sample tells its place: with base 1000, column 3 of
// row 2 holds 1000 + 3 + 200 = 1203, so a swapped row, column or plane shows up in the value.
std::vector<uint8_t> Rows16(int width, int height, uint16_t base) {
  std::vector<uint8_t> rows;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint16_t v = static_cast<uint16_t>(base + x + 100 * y);
      rows.push_back(static_cast<uint8_t>(v & 0xFF));
      rows.push_back(static_cast<uint8_t>(v >> 8));
    }
  return rows;
}

// Gives each test a temporary folder of its own and one format object. The tests describe a file
// as a QfbFile, alter the part they are about, write it and read it back through the format.
class Qfb : public ReportingTest {
 protected:
  // A failed write is reported but the path is still returned, since a function with a result
  // cannot use ASSERT. Calls without a name reuse a.qfb, so a loop replaces the file of the
  // previous case.
  std::string Write(const QfbFile& file, const char* name = "a.qfb") {
    const std::string path = folder.File(name);
    EXPECT_TRUE(WriteQfb(path, file));
    return path;
  }
  // A 16-bit stack of `planes` items, sizes in micrometres.
  QfbFile Stack(int planes, int bits = 12, int width = 4, int height = 3) {
    // Image type 84 with pixel type 4, the 16-bit samples. The items carry -1 as their first
    // coordinate, so an item's position in the list decides its plane. Tests get a damaged or
    // unusual file by changing one field of this good one.
    QfbFile f;
    f.header = Header(84, width, height, 1, 4, planes, bits).Bytes();
    f.scaling = Scaling(0.25, 0.25, 1.0, 76, 76).Bytes();
    for (int p = 0; p < planes; ++p)
      f.items.push_back(Item(-1, 0, 0).Pixels(width, height, 4, bits, Rows16(width, height, uint16_t(1000 * p))).Bytes());
    return f;
  }
  TempFolder folder;
  CQfbImageFormat format;
};

// Recognize has two answers: its return value says whether the file could be judged, and the
// number it fills in says whether this format claims it.
TEST_F(Qfb, AStackReadsItsGeometryPixelSizesAndPlanes) {
  const std::string path = Write(Stack(3));
  int recognized = 0;
  ASSERT_TRUE(format.Recognize(path.c_str(), &recognized));
  EXPECT_EQ(recognized, 1);
  CImageGeometry g;
  double voxel[3] = {1e-6, 1e-6, 1e-6};
  ASSERT_EQ(format.ReadGeometry(g, nullptr, 0, voxel, path.c_str()), 1);
  EXPECT_EQ(g.m_nSamples, 4u);
  EXPECT_EQ(g.m_nLines, 3u);
  EXPECT_EQ(g.m_nPlanes, 3u);
  EXPECT_EQ(g.m_nChannels, 1u);
  EXPECT_EQ(g.GetChannelDataType(0), kImageType12Bit);
  EXPECT_NEAR(voxel[0], 0.25e-6, 1e-15) << "micrometres (code 76)";
  EXPECT_NEAR(voxel[2], 1e-6, 1e-15);
  EXPECT_EQ(format.ReadGeometry(g, nullptr, 1, voxel, path.c_str()), 0) << "one image per file";

  StorePtr store(new CImageDataStore);
  ASSERT_EQ(format.ImportImages(store.get(), 0, 0, path.c_str(), nullptr, nullptr), 1);
  std::vector<uint16_t> line(4);
  for (int p = 0; p < 3; ++p) {
    ASSERT_TRUE(store->ReadLine(0, 0, p, 2, 4, kImageType12Bit, line.data()));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(line[x], (1000 * p + x + 200) & 0xFFF) << p << "," << x;
  }
  CSafeString text;
  ASSERT_TRUE(format.DescribeFile(text, path.c_str()));
  // Just the first 15 characters are compared, enough for the dimensions and the bit depth.
  EXPECT_EQ(std::string(text).substr(0, 15), "4 x 3 x 3\n12 bp");
}

// The stored spacings are 0.5 across and 2.0 along Z, and each code multiplies them by its unit:
// 73 turns 0.5 into 0.05 and 77 turns 2.0 into 2e-9. Code 145 marks a time axis, where the spacing
// is no length and Z becomes a fixed 1e-6.
TEST_F(Qfb, UnitCodesGiveMetres) {
  struct Case {
    int32_t lateral, axial;
    double x, z;
  } cases[] = {{0, 0, 1e-7, 4e-7}, {72, 72, 0.5, 2.0}, {73, 74, 0.05, 0.02}, {75, 77, 0.0005, 2e-9},
               {81, 145, 0.5 * 0.0254, 1e-6}};
  for (const Case& c : cases) {
    QfbFile f = Stack(1);
    f.scaling = Scaling(0.5, 0.5, 2.0, c.lateral, c.axial).Bytes();
    const std::string path = Write(f);
    CImageGeometry g;
    double voxel[3] = {0, 0, 0};
    ASSERT_EQ(format.ReadGeometry(g, nullptr, 0, voxel, path.c_str()), 1) << c.lateral;
    // The expected sizes run from nanometres to metres, so the tolerance is relative to each
    // value.
    EXPECT_NEAR(voxel[0], c.x, c.x * 1e-12) << c.lateral;
    EXPECT_NEAR(voxel[2], c.z, c.z * 1e-12) << c.axial;
  }
  // The same code 145 that is accepted for Z makes the whole geometry fail when it stands for the
  // lateral axes.
  QfbFile timeLateral = Stack(1);
  timeLateral.scaling = Scaling(0.5, 0.5, 2.0, 145, 72).Bytes();
  CImageGeometry g;
  EXPECT_EQ(format.ReadGeometry(g, nullptr, 0, nullptr, Write(timeLateral).c_str()), 0) << "a time axis only for Z";
}

TEST_F(Qfb, SignificantBitsShiftSamplesToTwelveBits) {
  for (int bits : {16, 10}) {
    QfbFile f = Stack(1, bits);
    const std::string path = Write(f);
    StorePtr store(new CImageDataStore);
    ASSERT_EQ(format.ImportImages(store.get(), 0, 0, path.c_str(), nullptr, nullptr), 1);
    std::vector<uint16_t> line(4);
    ASSERT_TRUE(store->ReadLine(0, 0, 0, 1, 4, kImageType12Bit, line.data()));
    for (int x = 0; x < 4; ++x) {
      const uint32_t v = x + 100;
      EXPECT_EQ(line[x], bits == 16 ? (v >> 4) & 0xFFF : (v << 2) & 0xFFF) << bits;
    }
  }
}

// The shift is the significant bits less 12, here 44 - 12 = 32. Shifting a 32-bit value by its
// full width is undefined in C++, so this case needs its own handling and has to give zeros.
TEST_F(Qfb, SignificantBitsBeyondTheSampleLeaveNoBitAndNoFault) {
  QfbFile f = Stack(1);
  f.header = Header(1, 4, 3, 1, 4, 1, 12).Bytes();  // a single image reads its tags
  // The tag data opens with 20 bytes and a little-endian count. The one tag then has its value
  // first and its id after it: the bytes 0x13, 0x02 are 0x0213, or 531.
  std::vector<uint8_t> head(20, 0);
  head.insert(head.end(), {1, 0, 0, 0});  // one tag
  f.tags = Values().Raw(head).Int(44).Raw({0x13, 0x02, 0, 0, 0, 0, 0, 0}).Bytes();  // 531: 44 significant bits, a shift of 32
  StorePtr store(new CImageDataStore);
  ASSERT_EQ(format.ImportImages(store.get(), 0, 0, Write(f).c_str(), nullptr, nullptr), 1);
  // Filled with 7 beforehand, so the zeros expected below must come from the store.
  std::vector<uint16_t> line(4, 7);
  ASSERT_TRUE(store->ReadLine(0, 0, 0, 1, 4, kImageType12Bit, line.data()));
  EXPECT_EQ(line, std::vector<uint16_t>(4, 0));
}

// The dimensions come from the coordinates of the last item, each plus one: plane 4, channel 1 and
// time 0 give 5 planes, 2 channels and 1 time point, which matches the ten items.
TEST_F(Qfb, ItemsWithCoordinatesAreChannelsPlanesAndAColourImageIsThreeChannels) {
  // Image type 1, ten items, the last saying plane 4, channel 1, time 0.
  QfbFile f;
  f.header = Header(1, 2, 2, 1, 3, 10, 8).Bytes();
  f.scaling = Scaling(1, 1, 1, 0, 0).Bytes();
  for (int k = 0; k < 10; ++k) {
    // The channel changes fastest: item 9 is channel 1 of plane 4, and its pixels are 10 * 9 = 90.
    const int channel = k % 2, plane = k / 2;
    std::vector<uint8_t> rows(4, static_cast<uint8_t>(10 * k));
    f.items.push_back(Item(plane, channel, 0).Pixels(2, 2, 3, 8, rows).Bytes());
  }
  const std::string path = Write(f);
  CImageGeometry g;
  ASSERT_EQ(format.ReadGeometry(g, nullptr, 0, nullptr, path.c_str()), 1);
  EXPECT_EQ(g.m_nPlanes, 5u);
  EXPECT_EQ(g.m_nChannels, 2u);
  EXPECT_EQ(g.m_nTimePoints, 1u);
  StorePtr store(new CImageDataStore);
  ASSERT_EQ(format.ImportImages(store.get(), 0, 0, path.c_str(), nullptr, nullptr), 1);
  uint8_t line[2];
  ASSERT_TRUE(store->ReadLine(1, 0, 4, 0, 2, kImageType8Bit, line));
  EXPECT_EQ(line[0], 90) << "item 9 is channel 1 of plane 4";

  // A single colour image whose pixels stand in the header stream.
  QfbFile colour;
  // Two pixels stored blue, green, red. Channel 0 of the store is red, so its line takes the third
  // byte of each pixel, 3 and 6. This file has no items at all.
  std::vector<uint8_t> bgr = {1, 2, 3, 4, 5, 6};
  colour.header = Header(84, 2, 1, 1, 1, 1, 24).Pixels(2, 1, 1, 24, bgr).Bytes();
  colour.scaling = Scaling(1, 1, 1, 0, 0).Bytes();
  const std::string single = Write(colour, "rgb.qfb");
  StorePtr rgb(new CImageDataStore);
  ASSERT_EQ(format.ImportImages(rgb.get(), 0, 0, single.c_str(), nullptr, nullptr), 1);
  ASSERT_EQ(rgb->GetGeometry().m_nChannels, 3u);
  ASSERT_TRUE(rgb->ReadLine(0, 0, 0, 0, 2, kImageType8Bit, line));
  EXPECT_EQ(line[0], 3) << "red is the third byte";
  EXPECT_EQ(line[1], 6);
}

// Separates two outcomes. A file of another kind is judged successfully and not claimed, so that
// other formats can try it; a file with this format's mark but an unusable header makes Recognize
// itself fail.
TEST_F(Qfb, OtherFilesAreNotClaimedAndDamagedOnesFail) {
  // Starts at 1 so that the first call has to write the 0.
  int recognized = 1;
  QfbFile other = Stack(1);
  other.header = Header(84, 4, 3, 1, 4, 1, 12, 0x12345678u).Bytes();
  EXPECT_TRUE(format.Recognize(Write(other, "other.qfb").c_str(), &recognized));
  EXPECT_EQ(recognized, 0) << "another version is another format";
  const std::string plain = folder.File("plain.qfb");
  FILE* f = std::fopen(plain.c_str(), "wb");
  std::fputs("not a compound file", f);
  std::fclose(f);
  EXPECT_TRUE(format.Recognize(plain.c_str(), &recognized));
  EXPECT_EQ(recognized, 0);

  // The first three headers are well formed but hold types or depths that do not go together. The
  // last three break the value stream itself: a text length of 0x7FFFFFFF, a value of a kind that
  // is not read, and an integer with two of its four bytes.
  struct Case {
    const char* what;
    std::vector<uint8_t> header;
  } cases[] = {
      {"image type 2", Header(2, 4, 3, 1, 4, 1, 12).Bytes()},
      {"pixel type 5", Header(84, 4, 3, 1, 5, 1, 12).Bytes()},
      {"8-bit type with 16 bits", Header(84, 4, 3, 1, 3, 1, 16).Bytes()},
      {"a text count past the end", Values().Int(0x30001003).Int(84).Code(8).Raw({0xFF, 0xFF, 0xFF, 0x7F}).Bytes()},
      {"an object value", Values().Int(0x30001003).Int(84).Code(9).Raw({1, 2, 3}).Bytes()},
      {"a cut number", Values().Int(0x30001003).Code(3).Raw({1, 2}).Bytes()},
  };
  for (const Case& c : cases) {
    // Everything but the header stays good, so a failure can only come from the header.
    QfbFile bad = Stack(1);
    bad.header = c.header;
    const std::string path = Write(bad, "bad.qfb");
    EXPECT_FALSE(format.Recognize(path.c_str(), &recognized)) << c.what << ": claimed but unreadable";
    CImageGeometry g;
    EXPECT_EQ(format.ReadGeometry(g, nullptr, 0, nullptr, path.c_str()), 0) << c.what;
  }
  QfbFile cut = Stack(2);
  // Plane 0 is complete and the last three bytes of plane 1 are missing. One incomplete item fails
  // the whole import, even though the earlier plane could be read.
  cut.items[1].resize(cut.items[1].size() - 3);
  StorePtr store(new CImageDataStore);
  EXPECT_EQ(format.ImportImages(store.get(), 0, 0, Write(cut, "cut.qfb").c_str(), nullptr, nullptr), 0)
      << "a cut pixel block";
  // A format is tried on files that may not be its own, so a failure must reach the caller through
  // the result and not through a message box.
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "failures are silent";
}

// The item states its own row count, apart from the height in the header. The store is sized from
// the header's 3 lines, so a fourth row would have no place to go. The case with equal counts
// shows that the item is otherwise valid.
TEST_F(Qfb, AnItemWithMoreRowsThanTheImageFailsItsImport) {
  struct Case {
    const char* what;
    int rows;
    int result;
  } cases[] = {{"as many rows as the image", 3, 1}, {"one row more", 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QfbFile f = Stack(1);
    f.items[0] = Item(-1, 0, 0).Pixels(4, c.rows, 4, 12, Rows16(4, c.rows, 0)).Bytes();
    StorePtr store(new CImageDataStore);
    EXPECT_EQ(format.ImportImages(store.get(), 0, 0, Write(f, "rows.qfb").c_str(), nullptr, nullptr), c.result);
  }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "the failure is silent";
}

// A stopped import returns -1, apart from 0 for a failure. The stack has two planes of three rows:
// polling once per plane would use up the two polls that pass and finish, so the stop must be
// looked for within a plane.
TEST_F(Qfb, AStopRequestEndsTheImportAfterTheCurrentRow) {
  const std::string path = Write(Stack(2));
  StorePtr store(new CImageDataStore);
  StopAfter progress(2);
  EXPECT_EQ(format.ImportImages(store.get(), 0, 0, path.c_str(), nullptr, &progress), -1);
}

// The larger side sets the scale: 512 to 128 is a quarter, so 256 becomes 64 and not the 128
// allowed.
TEST_F(Qfb, APreviewKeepsTheAspectRatio) {
  QfbFile f = Stack(1, 12, 512, 256);
  const std::string path = Write(f);
  HBITMAP preview = format.CreatePreview(path.c_str(), nullptr, 128, 128);
  ASSERT_NE(preview, nullptr);
  BITMAP info{};
  GetObjectA(preview, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 128);
  EXPECT_EQ(info.bmHeight, 64);
  // The preview belongs to the caller, who has to delete it.
  DeleteObject(preview);
}

// The registry must be built before it can search. It finds a format object of its own and not the
// fixture's, so the names are compared and not the pointers.
TEST_F(Qfb, TheRegistryOpensItByItsHeader) {
  const std::string path = Write(Stack(1));
  CImageFormatRegistry registry;
  ASSERT_TRUE(registry.Build());
  CImageFileFormat* found = registry.FindImportFormat(path.c_str(), true);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->GetName(), CQfbImageFormat::kName);
}

}  // namespace

namespace {

// An entry holding an integer. The type and the content flag are set along with the number, as a
// fresh entry has type 0 and counts as empty.
CTaggedValueArray::Entry Tag(int32_t id, int64_t value) {
  CTaggedValueArray::Entry e;
  e.id = id;
  e.value.type = 3;
  e.value.hasContent = true;
  e.value.integer = value;
  return e;
}

// Collects the ids in order, so that one comparison checks both the size and the position of each
// entry.
std::vector<int32_t> Ids(CTaggedValueArray& tags) {
  std::vector<int32_t> ids;
  for (int i = 0; i < tags.GetSize(); ++i) ids.push_back(tags.GetAt(i).id);
  return ids;
}

}  // namespace

// Follows one array through its edits, so each step depends on the ones before it. Entries are
// told apart by id, and an id of 0 marks one that was created without content.
TEST(QfbTagArray, EntriesAreInsertedCreatedGrownRemovedAndCopied) {
  CTaggedValueArray tags;
  EXPECT_FALSE(tags.Allocate(0));
  ASSERT_TRUE(tags.Allocate(2));
  tags.GetAt(0) = Tag(2830, 64);
  tags.GetAt(1) = Tag(2831, 48);
  ASSERT_TRUE(tags.InsertAt(1, Tag(518, 4)));
  ASSERT_TRUE(tags.InsertAt(9, Tag(531, 12)));  // past the end: appended
  EXPECT_EQ(Ids(tags), (std::vector<int32_t>{2830, 518, 2831, 531}));
  ASSERT_TRUE(tags.CreateAt(0));
  EXPECT_EQ(Ids(tags), (std::vector<int32_t>{0, 2830, 518, 2831, 531}));
  EXPECT_EQ(tags.GetAt(0).value.type, 0) << "a created entry is empty";
  ASSERT_TRUE(tags.RemoveAt(0));
  // Four entries are left, so index 4 is one past the last and nothing is removed.
  EXPECT_FALSE(tags.RemoveAt(4));
  // Writing at index 6 of a four-entry array grows it to seven; the gap at 4 and 5 is filled with
  // empty entries.
  tags.GetAtGrow(6) = Tag(2834, 5);
  EXPECT_EQ(Ids(tags), (std::vector<int32_t>{2830, 518, 2831, 531, 0, 0, 2834}));
  int32_t value = 0;
  ASSERT_TRUE(tags.FindTagValue(value, 2834));
  EXPECT_EQ(value, 5);

  CTaggedValueArray copy;
  ASSERT_TRUE(copy.CopyFrom(tags));
  EXPECT_EQ(Ids(copy), Ids(tags));
  ASSERT_TRUE(copy.FindTagValue(value, 518));
  EXPECT_EQ(value, 4);
  // Shrinking keeps the first entries and drops the tail, so tag 2831 can no longer be found in
  // the copy while the source keeps all seven.
  ASSERT_TRUE(copy.Resize(2));
  EXPECT_EQ(Ids(copy), (std::vector<int32_t>{2830, 518}));
  EXPECT_FALSE(copy.FindTagValue(value, 2831));
  EXPECT_EQ(Ids(tags).size(), 7u) << "the copy is its own";
  EXPECT_FALSE(copy.Resize(-1));
  EXPECT_EQ(copy.GetAt(-1).id, 0) << "out of range: the empty entry";
}
