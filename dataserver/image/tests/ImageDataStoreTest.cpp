/*
 * Checks CImageDataStore from the outside: samples are written as lines, regions, strided lines or
 * time vectors and read back, often by another path, from memory and from swapped storage. Tests
 * that touch samples call Allocate first, since it fixes the geometry and sample types that later
 * calls are checked against. Refusals show as a 0, FALSE or null result, and the codes collected
 * in reported_ are compared as a whole list, so an extra message fails those tests too.
 * Attachments are counted, and whoever gets one from the store drops that use when done.
 */
#include "dataserver/image/ImageDataStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/image/ImageDataAccessor.h"
#include "dataserver/image/tests/StoreTestSupport.h"
#include "platform/com/SafeArray.h"

namespace {
using namespace image_messages;
using M = CImageMemoryManager;

// Byte i is (7i + 13 x seed) mod 256: seed 0 gives 0, 7, 14 and seed 1 gives 13, 20, 27. Seeds
// below 256 differ in their first byte, because 13 is odd, so a line stored in the wrong place
// cannot pass for another.
std::vector<BYTE> Pattern(size_t bytes, int seed) {
  std::vector<BYTE> v(bytes);
  for (size_t i = 0; i < bytes; ++i) v[i] = static_cast<BYTE>((i * 7 + seed * 13) & 0xFF);
  return v;
}

struct RoundTrip {
  int mode;
  int code;
};

class StoreRoundTripTest : public StoreTest, public ::testing::WithParamInterface<RoundTrip> {};

// Writes the whole image before reading any of it, so lines that overlap in storage would show up
// as overwritten. The seed numbers the lines from 0 to 47 in channel, time, plane and line order,
// and the read loop must use the same formula.
TEST_P(StoreRoundTripTest, LinesAndPlanesReadBackInEveryTypeAndMode) {
  const auto [mode, code] = GetParam();
  const int types[] = {code, code};
  ASSERT_EQ(store_->Allocate(2, 2, 3, 4, 5, types, mode, nullptr), 1);
  // LockData returns the root of the pointer tree and must be paired with UnlockData. Only
  // kStorageSwap may give a swapped root; the other modes must not.
  EXPECT_EQ(M::IsSwapped(store_->LockData(nullptr)), mode == kStorageSwap);
  store_->UnlockData();
  const size_t bytes = static_cast<size_t>(CImageGeometry::BytesPerSample(code));
  for (int c = 0; c < 2; ++c)
    for (int t = 0; t < 2; ++t)
      for (int z = 0; z < 3; ++z)
        for (int y = 0; y < 4; ++y) {
          const auto line = Pattern(5 * bytes, ((c * 2 + t) * 3 + z) * 4 + y);
          ASSERT_EQ(store_->WriteLine(c, t, z, y, 5, code, line.data()), 1);
        }
  for (int c = 0; c < 2; ++c)
    for (int t = 0; t < 2; ++t)
      for (int z = 0; z < 3; ++z) {
        // The accessor stays in scope while ReadLine runs on the same thread, so the two must work
        // side by side. The plane's line pointers are compared as raw bytes, which also checks the
        // stored form and avoids float comparison, where a NaN would not equal itself.
        CImageDataAccessor accessor(store_);
        void** lines = accessor.GetPlaneLines(c, t, z, FALSE);
        ASSERT_NE(lines, nullptr);
        for (int y = 0; y < 4; ++y) {
          const auto expected = Pattern(5 * bytes, ((c * 2 + t) * 3 + z) * 4 + y);
          std::vector<BYTE> read(5 * bytes);
          ASSERT_EQ(store_->ReadLine(c, t, z, y, 5, code, read.data()), 1);
          EXPECT_EQ(read, expected);
          EXPECT_EQ(std::memcmp(lines[y], expected.data(), expected.size()), 0);
        }
      }
  EXPECT_TRUE(reported_.empty());
}

// gtest accepts only letters, digits and underscores in these names and needs them unique; mode 2
// with code 5 becomes "Mode2Code5".
std::string RoundTripName(const ::testing::TestParamInfo<RoundTrip>& info) {
  return "Mode" + std::to_string(info.param.mode) + "Code" + std::to_string(info.param.code);
}

// Three modes times six sample codes give 18 cases.
std::vector<RoundTrip> AllModesAndTypes() {
  std::vector<RoundTrip> cases;
  for (int mode : {0, 1, 2})
    for (int code = 1; code <= 6; ++code) cases.push_back({mode, code});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreRoundTripTest, ::testing::ValuesIn(AllModesAndTypes()), RoundTripName);

// One source and target pair. An empty read list means that the conversion must be refused, so a
// successful case needs at least one expected value.
struct Conversion {
  const char* name;
  int code, target;
  std::vector<double> stored;  // as the channel holds them
  std::vector<double> read;    // empty when the pair is refused
};

class ReadConversionTest : public StoreTest, public ::testing::WithParamInterface<Conversion> {};

// Packs the values as consecutive samples of type T. The cast must be in range for T, so expected
// values are given already saturated; memcpy avoids writing a T through a byte pointer.
template <class T>
std::vector<BYTE> Raw(const std::vector<double>& values) {
  std::vector<BYTE> raw(values.size() * sizeof(T));
  for (size_t i = 0; i < values.size(); ++i) {
    const T v = static_cast<T>(values[i]);
    std::memcpy(&raw[i * sizeof(T)], &v, sizeof(T));
  }
  return raw;
}

// 12-bit and 16-bit samples both occupy a WORD. Codes not listed give an empty buffer, so a new
// case with another code needs a branch here first.
std::vector<BYTE> RawOf(int code, const std::vector<double>& values) {
  switch (code) {
    case kImageType8Bit: return Raw<BYTE>(values);
    case kImageType12Bit:
    case kImageType16Bit: return Raw<WORD>(values);
    case kImageTypeFloat: return Raw<float>(values);
    default: return {};
  }
}

TEST_P(ReadConversionTest, ReadLineConvertsOrRefuses) {
  const Conversion& c = GetParam();
  const int types[] = {c.code};
  const int n = static_cast<int>(c.stored.size());
  ASSERT_EQ(store_->Allocate(1, 1, 1, 1, n, types, 0, nullptr), 1);
  ASSERT_EQ(store_->WriteLine(0, 0, 0, 0, n, c.code, RawOf(c.code, c.stored).data()), 1);
  // Four bytes per sample leave room behind the one-byte and two-byte targets used here. The 0xEE
  // filling shows where writing stopped; a four-byte target would fill the buffer and leave no
  // byte for the check at the end.
  std::vector<BYTE> out(static_cast<size_t>(n) * 4, 0xEE);
  const int ok = store_->ReadLine(0, 0, 0, 0, n + 10, c.target, out.data());
  // A refusal returns 0 and reports exactly one code, so the output is not looked at.
  if (c.read.empty()) {
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(reported_, std::vector<DWORD>{kInvalidReadParameter});
    return;
  }
  ASSERT_EQ(ok, 1);
  const auto expected = RawOf(c.target, c.read);
  EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(out[expected.size()], 0xEE) << "count is clipped to the line";
}

// 12-bit values lose four bits on the way to bytes: 300 / 16 gives 18. The opposite way
// multiplies, so 255 becomes 4080 and not 4095. Floats are cut towards zero and held within 0 to
// 255: 77.7 gives 77, -3.5 gives 0 and 1e9 gives 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadConversionTest,
    ::testing::Values(Conversion{"TwelveBitToBytesShiftsBy4", 2, 1, {0, 15, 16, 4095, 300}, {0, 0, 1, 255, 18}},
                      Conversion{"BytesToTwelveBitTimes16", 1, 2, {0, 1, 255}, {0, 16, 4080}},
                      Conversion{"FloatToBytesSaturates", 5, 1, {-3.5, 0.9, 77.7, 255.0, 300.0, 1e9}, {0, 0, 77, 255, 255, 255}},
                      Conversion{"SixteenBitCopies", 3, 3, {0, 65535, 40000}, {0, 65535, 40000}},
                      Conversion{"FloatToWordsRefused", 5, 2, {1.0}, {}},
                      Conversion{"SixteenBitToBytesRefused", 3, 1, {1.0}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A dimension of zero is raised to one, so the five dimensions add up to 5 and the store no longer
// counts as empty.
TEST_F(StoreTest, AllDimensionsZeroGiveOneSample) {
  const int types[] = {kImageType8Bit};
  ASSERT_EQ(store_->Allocate(0, 0, 0, 0, 0, types, 0, nullptr), 1);
  const CImageGeometry g = store_->GetGeometry();
  EXPECT_EQ(g.m_nChannels + g.m_nTimePoints + g.m_nPlanes + g.m_nLines + g.m_nSamples, 5u);
  EXPECT_EQ(store_->ReportIfEmpty(TRUE), 0);
}

// With FALSE the empty image is still reported, but with kSilent added to the code. LockData then
// gives null, and no UnlockData follows it.
TEST_F(StoreTest, EmptyStoreIsReported) {
  EXPECT_EQ(store_->ReportIfEmpty(FALSE), 1);
  EXPECT_EQ(reported_, std::vector<DWORD>{kEmptyImage | kSilent});
  EXPECT_EQ(store_->LockData(nullptr), nullptr);
}

struct PieceCase {
  const char* name;
  int timePoints, planes;
  // (time, plane) of lines that start a data block, with the block's bytes.
  std::vector<std::tuple<int, int, size_t>> blocks;
};

class PieceAllocationTest : public StoreTest, public ::testing::WithParamInterface<PieceCase> {};

// A plane is 512 x 512 bytes, or 1 << 18, so 64 planes fill a 16 MiB piece. Eighty planes split
// into 64 and 16; with 16 planes per time point the second piece starts at time point 4. The
// geometry must still show the full counts, as if there were one block.
TEST_P(PieceAllocationTest, LargeMemoryImagesStartInSixteenMiBPieces) {
  const PieceCase& c = GetParam();
  const int types[] = {kImageType8Bit};
  ASSERT_EQ(store_->Allocate(1, c.timePoints, c.planes, 512, 512, types, 0, nullptr), 1);
  ImageWord* root = store_->LockData(nullptr);
  for (const auto& [t, z, bytes] : c.blocks) {
    ImageWord* lines = M::LineArray(root, 0, static_cast<size_t>(t), static_cast<size_t>(z));
    // The fourth word of a line array's header identifies the block that holds it, which BlockSize
    // turns into bytes. This is asked only for arrays that begin a block.
    EXPECT_EQ(M::Instance().BlockSize(static_cast<int>(M::Header(lines)[3])), bytes) << t << "," << z;
  }
  store_->UnlockData();
  const CImageGeometry g = store_->GetGeometry();
  EXPECT_EQ(g.m_nTimePoints, static_cast<DWORD>(c.timePoints));
  EXPECT_EQ(g.m_nPlanes, static_cast<DWORD>(c.planes));
}

INSTANTIATE_TEST_SUITE_P(Cases, PieceAllocationTest,
                         ::testing::Values(PieceCase{"EightyPlanes", 1, 80, {{0, 0, 64u << 18}, {0, 64, 16u << 18}}},
                                           PieceCase{"EightTimePoints", 8, 16, {{0, 0, 64u << 18}, {4, 0, 64u << 18}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A repeated Allocate with the same geometry, types and mode must leave the samples alone, so
// callers cannot rely on it to clear an image. Changing only the storage mode rebuilds the store,
// and the 3 written before reads as 0.
TEST_F(StoreTest, AllocatingTheSameGeometryKeepsSamples) {
  const int types[] = {kImageType12Bit};
  ASSERT_EQ(store_->Allocate(1, 1, 1, 2, 3, types, 0, nullptr), 1);
  const WORD line[] = {1, 2, 3};
  store_->WriteLine(0, 0, 0, 1, 3, kImageType12Bit, line);
  ASSERT_EQ(store_->Allocate(1, 1, 1, 2, 3, types, 0, nullptr), 1);
  WORD read[3] = {};
  store_->ReadLine(0, 0, 0, 1, 3, kImageType12Bit, read);
  EXPECT_EQ(read[2], 3);
  ASSERT_EQ(store_->Allocate(1, 1, 1, 2, 3, types, kStorageSwap, nullptr), 1) << "other storage rebuilds";
  store_->ReadLine(0, 0, 0, 1, 3, kImageType12Bit, read);
  EXPECT_EQ(read[2], 0);
}

struct ResizeCase {
  const char* name;
  int from, to;
};

class ResizeFrameTest : public StoreTest, public ::testing::WithParamInterface<ResizeCase> {};

// The old frame lands in the middle of the new one, and samples without a source are zero. Only
// the second of the two planes is filled and read, so a resize that handled just the first would
// fail.
TEST_P(ResizeFrameTest, FrameIsCentred) {
  const auto& c = GetParam();
  const int types[] = {kImageType12Bit};
  ASSERT_EQ(store_->Allocate(1, 1, 2, c.from, c.from, types, 0, nullptr), 1);
  // Adding one keeps real samples apart from zero padding. With coordinates up to 511 the largest
  // value is 1533 + 2555 + 1 = 4089, which still fits in 12 bits.
  auto value = [](int x, int y) { return static_cast<WORD>((x * 3 + y * 5) % 4096 + 1); };
  std::vector<WORD> line(static_cast<size_t>(c.from));
  for (int y = 0; y < c.from; ++y) {
    for (int x = 0; x < c.from; ++x) line[static_cast<size_t>(x)] = value(x, y);
    store_->WriteLine(0, 0, 1, y, c.from, kImageType12Bit, line.data());
  }
  ASSERT_EQ(store_->ResizeFrame(c.to, c.to, types), 1);
  // From 512 to 256 the shift is -128, so new sample 0 comes from old sample 128. From 4 to 7 it
  // is 3 / 2 = 1, which leaves one zero in front and two behind.
  const int shift = (c.to - c.from) / 2;  // integer halving either way
  std::vector<WORD> read(static_cast<size_t>(c.to));
  for (int y = 0; y < c.to; ++y) {
    store_->ReadLine(0, 0, 1, y, c.to, kImageType12Bit, read.data());
    for (int x = 0; x < c.to; ++x) {
      const int sx = x - shift, sy = y - shift;
      const WORD expected = (sx >= 0 && sx < c.from && sy >= 0 && sy < c.from) ? value(sx, sy) : 0;
      ASSERT_EQ(read[static_cast<size_t>(x)], expected) << x << "," << y;
    }
  }
  EXPECT_EQ(store_->GetGeometry().m_nLines, static_cast<DWORD>(c.to));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResizeFrameTest,
                         ::testing::Values(ResizeCase{"ShrinkKeepsTheMiddle", 512, 256},
                                           ResizeCase{"GrowPutsZerosAround", 256, 512},
                                           ResizeCase{"OddGrowth", 4, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// Values below 1e-20, negative values and NaN become 1e-20. Values above 1.0 do not become 1.0 but
// 1e-6: 2 and 1.5 both end there, while 1.0 itself is kept. The call returns 1 and reports nothing
// even when it changes a value.
TEST_F(StoreTest, VoxelSizesAreBroughtIntoTheirLimits) {
  struct Case {
    double in[3];
    double stored[3];
  } cases[] = {
      {{2e-7, 3e-7, 1e-6}, {2e-7, 3e-7, 1e-6}},
      {{0, 2, 1e-7}, {1e-20, 1e-6, 1e-7}},
      {{1e-21, 1.0, -1}, {1e-20, 1.0, 1e-20}},
      {{std::nan(""), 1e-20, 1.5}, {1e-20, 1e-20, 1e-6}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store_->SetVoxelSize(c.in[0], c.in[1], c.in[2]), 1);
    double x, y, z;
    store_->GetVoxelSize(x, y, z);
    EXPECT_EQ(x, c.stored[0]);
    EXPECT_EQ(y, c.stored[1]);
    EXPECT_EQ(z, c.stored[2]);
  }
  EXPECT_TRUE(reported_.empty());
}

// The four factors are held within 0.001 and 1000 independently of each other, so 2 passes
// unchanged between two that are raised or lowered.
TEST_F(StoreTest, AspectFactorsAreClamped) {
  store_->SetAspectFactors(0.0, 5000, 2, 0.0005);
  double f[4];
  store_->GetAspectFactors(f[0], f[1], f[2], f[3]);
  EXPECT_EQ(f[0], 0.001);
  EXPECT_EQ(f[1], 1000);
  EXPECT_EQ(f[2], 2);
  EXPECT_EQ(f[3], 0.001);
}

// Truncation only shortens: asking for 7 of 5 time points changes nothing, and asking for 0 leaves
// one, so the image does not become empty.
TEST_F(StoreTest, TruncateTimePoints) {
  const int types[] = {kImageType8Bit};
  store_->Allocate(1, 5, 1, 1, 1, types, 0, nullptr);
  store_->TruncateTimePoints(7);
  EXPECT_EQ(store_->GetGeometry().m_nTimePoints, 5u);
  store_->TruncateTimePoints(3);
  EXPECT_EQ(store_->GetGeometry().m_nTimePoints, 3u);
  store_->TruncateTimePoints(0);
  EXPECT_EQ(store_->GetGeometry().m_nTimePoints, 1u);
}

// The row format comes from the bit count, not from the channel: 8-bit rows are multiplied by 16
// for a 12-bit channel, 12-bit rows go in unchanged and 32 bits are refused. A negative height
// means that the rows arrive bottom-up.
TEST_F(StoreTest, WholeFrameRegionsChecksBitsAgainstTheChannel) {
  const int types[] = {kImageType12Bit};
  ASSERT_EQ(store_->Allocate(1, 1, 1, 2, 3, types, 0, nullptr), 1);
  const BYTE bytes[] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(store_->WriteRegion(0, 0, 0, 0, 0, 3, 2, 1, 1, 8, bytes), 1);
  WORD read[3];
  store_->ReadLine(0, 0, 0, 1, 3, kImageType12Bit, read);
  EXPECT_EQ(read[0], 4 * 16) << "8-bit rows are converted, not copied raw into 16-bit words";
  const WORD words[] = {10, 11, 12, 20, 21, 22};
  ASSERT_EQ(store_->WriteRegion(0, 0, 0, 0, 0, 3, -2, 1, 1, 12, words), 1);
  store_->ReadLine(0, 0, 0, 0, 3, kImageType12Bit, read);
  EXPECT_EQ(read[0], 20) << "bottom-up: the first row lands in the last line";
  EXPECT_EQ(store_->WriteRegion(0, 0, 0, 0, 0, 3, 2, 1, 1, 32, words), 0);
}

TEST_F(StoreTest, PartialRegionsClipAndSkipMissingLines) {
  const int types[] = {kImageType8Bit};
  ASSERT_EQ(store_->Allocate(1, 1, 1, 3, 4, types, 0, nullptr), 1);
  const BYTE rows[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};  // three rows of three
  ASSERT_EQ(store_->WriteRegion(0, 2, 1, 0, 0, 3, 3, 1, 1, 8, rows), 1);
  BYTE line[4];
  store_->ReadLine(0, 0, 0, 1, 4, kImageType8Bit, line);
  EXPECT_EQ(std::vector<BYTE>(line, line + 4), (std::vector<BYTE>{0, 0, 1, 2}));
  store_->ReadLine(0, 0, 0, 2, 4, kImageType8Bit, line);
  EXPECT_EQ(std::vector<BYTE>(line, line + 4), (std::vector<BYTE>{0, 0, 4, 5}));
}

TEST_F(StoreTest, SubregionsAndStridedLines) {
  const int types[] = {kImageType8Bit};
  ASSERT_EQ(store_->Allocate(1, 2, 2, 2, 4, types, 0, nullptr), 1);
  // Read with a step of 2, the seven bytes give the four samples 1, 2, 3, 4. A 99 in the image
  // would mean that the step was ignored.
  const BYTE source[] = {1, 99, 2, 99, 3, 99, 4};
  for (int t = 0; t < 2; ++t)
    for (int z = 0; z < 2; ++z)
      for (int y = 0; y < 2; ++y) ASSERT_EQ(store_->WriteLineStrided(0, t, z, y, 7, 1, 2, source), 1);
  WORD words[9] = {};
  // After the channel come four starts, four steps and four counts, then the target type. One
  // sample by 2 lines, 2 planes and 2 time points gives 8 words; sample 1 holds 2, and 2 x 16 =
  // 32. The ninth word stays as a guard.
  ASSERT_EQ(store_->ReadSubregion(0, 1, 0, 0, 0, 2, 1, 1, 1, 1, 2, 2, 2, 2, words), 1);
  // Target 2 from code 1: times 16, sample 1 of every line in T, Z, Y order.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(words[i], 32) << i;
  EXPECT_EQ(words[8], 0) << "nothing beyond the region";
  BYTE bytes[8];
  EXPECT_EQ(store_->ReadSubregion(0, 1, 0, 0, 0, 2, 1, 1, 1, 2, 2, 2, 2, 1, bytes), 0) << "1 + 2 x 2 > 4";
}

TEST_F(StoreTest, TimeVectorsAndPlaneClearing) {
  const int types[] = {kImageTypeFloat, kImageType8Bit};
  ASSERT_EQ(store_->Allocate(2, 2, 3, 2, 8, types, 0, nullptr), 1);
  const float values[] = {1.5f, 400.0f, 7.0f, 8.0f};
  // A time vector of a float channel holds one value per plane at a time point. Four values go in
  // but there are three planes, so the fourth is dropped without a message; reading as bytes
  // saturates 400 to 255.
  ASSERT_EQ(store_->WriteTimeVector(0, 1, 4, kImageTypeFloat, values), 1);
  float back[4] = {};
  ASSERT_EQ(store_->ReadTimeVector(0, 1, 4, kImageTypeFloat, back), 1);
  EXPECT_EQ(back[1], 400.0f);
  EXPECT_EQ(back[3], 0.0f) << "count clipped to the plane count";
  BYTE bytes[3];
  ASSERT_EQ(store_->ReadTimeVector(0, 1, 3, kImageType8Bit, bytes), 1);
  EXPECT_EQ(bytes[1], 255);
  EXPECT_EQ(store_->WriteTimeVector(1, 1, 3, kImageTypeFloat, values), 0) << "not a float channel";
  const BYTE line[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  store_->WriteLine(1, 1, 2, 1, 8, 1, line);
  ASSERT_EQ(store_->ClearPlane(1, 1, 2), 1);
  // Starting from -1 tells a cleared sample, which reads as 0, from a call that left the variable
  // alone.
  int v = -1;
  EXPECT_TRUE(store_->GetPixelValue(v, 1, 1, 2, 1, 7));
  EXPECT_EQ(v, 0);
  // Time point 2 is past the two that exist. The final list therefore holds the refused vector
  // write first and this refused clear second, in call order.
  EXPECT_EQ(store_->ClearPlane(1, 2, 0), 0);
  EXPECT_EQ(reported_, (std::vector<DWORD>{kInvalidBuildParameter, kInvalidClearParameter}));
}

// Order matters here: the raw value 40000 is read before GetLookupTables makes and attaches the
// tables. Afterwards the same call maps samples through them, so 2048 comes back as 2048 / 16 =
// 128. Float channels give no pixel value and return FALSE.
TEST_F(StoreTest, PixelValuesPassThroughLookupTables) {
  const int types[] = {kImageType16Bit, kImageTypeFloat};
  ASSERT_EQ(store_->Allocate(2, 1, 1, 1, 2, types, 0, nullptr), 1);
  const WORD line[] = {40000, 2048};
  store_->WriteLine(0, 0, 0, 0, 2, kImageType16Bit, line);
  int v = 0;
  EXPECT_TRUE(store_->GetPixelValue(v, 0, 0, 0, 0, 0));
  EXPECT_EQ(v, 40000) << "16-bit samples are data, not zeros";
  EXPECT_FALSE(store_->GetPixelValue(v, 1, 0, 0, 0, 0));
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(store_->GetLookupTables(&tables));
  EXPECT_EQ(tables->GetChannelCount(), 2);
  EXPECT_TRUE(store_->GetPixelValue(v, 0, 0, 0, 0, 1));
  EXPECT_EQ(v, 2048 >> 4);
  tables->DropUse();
}

// The creator holds one use and the store adds a second. Setting the same object again must not
// add a third, and setting null gives back only the store's use.
TEST_F(StoreTest, AttachmentsAreCountedAndOverlaysGetTheirDefaults) {
  auto* colours = new CChannelColorTable;
  store_->SetChannelColorTable(colours);
  EXPECT_EQ(colours->UseCount(), 2);
  store_->SetChannelColorTable(colours);
  EXPECT_EQ(colours->UseCount(), 2) << "the same object changes nothing";
  store_->SetChannelColorTable(nullptr);
  EXPECT_EQ(colours->UseCount(), 1);
  colours->DropUse();

  // The pointer is reused for three overlays, so each use must be dropped before the next
  // GetOverlay overwrites it. The defaults depend on the index, and index 6 is refused.
  CVectorOverlay* o = nullptr;
  ASSERT_TRUE(store_->GetOverlay(2, &o));
  EXPECT_EQ(o->GetLineWidth(), 3);
  EXPECT_EQ(o->GetKindMeasureFlags(11), 114);
  EXPECT_TRUE(o->IsMeasureMode());
  o->DropUse();
  ASSERT_TRUE(store_->GetOverlay(4, &o));
  EXPECT_TRUE(o->AreElementNumbersShown());
  EXPECT_EQ(o->GetLabelFontSize(), 16);
  o->DropUse();
  ASSERT_TRUE(store_->GetOverlay(5, &o));
  EXPECT_EQ(o->GetColor(), 0xFFFFFF);
  EXPECT_EQ(o->GetLineWidth(), 1);
  o->DropUse();
  EXPECT_FALSE(store_->GetOverlay(6, &o));
  CChannelLookupTables* palette = nullptr;
  ASSERT_TRUE(store_->GetPaletteTables(&palette));
  EXPECT_EQ(palette->GetChannelCount(), 3);
  palette->DropUse();
}

// Without stamps, point 2 lies at 2 x 0.5 = 1.0 and the total is 3 x 0.5 = 1.5, one interval per
// point. With stamps, times count from the first one: 100.25 - 100 = 0.25, and the total is last
// minus first, 1.0. The caller owns the array and frees it with delete[].
TEST_F(StoreTest, TimesComeFromStampsOrTheInterval) {
  const int types[] = {kImageType8Bit};
  store_->Allocate(1, 3, 1, 1, 1, types, 0, nullptr);
  store_->SetTimeInterval(0.5);
  EXPECT_EQ(store_->GetTimeOfPoint(2), 1.0);
  EXPECT_EQ(store_->GetTotalTime(), 1.5);
  std::unique_ptr<double[]> times(store_->CreateTimeStampArray());
  EXPECT_EQ(times[2], 1.0);
  ASSERT_EQ(store_->ResetTimeStamps(3), 1);
  const double stamps[] = {100.0, 100.25, 101.0};
  store_->GetTimeLine()->SetStamps(0, 3, stamps);
  EXPECT_TRUE(store_->HasValidTimeStamps());
  EXPECT_EQ(store_->GetTimeOfPoint(1), 0.25);
  EXPECT_EQ(store_->GetTotalTime(), 1.0);
  times.reset(store_->CreateTimeStampArray());
  EXPECT_EQ(times[2], 1.0);
}

// Events are kept by time and not by arrival: the record at 0.5 comes third but becomes event 0.
// Kind 9 adds no event, yet the call still succeeds, so four records give three events.
TEST_F(StoreTest, ScanEventsBecomeTimeLineEvents) {
  struct Record {
    double time;
    LONG kind, marker;
    double value;
  };
  const Record records[] = {{1.0, 2, 0, 0}, {2.0, 3, 0, 0}, {0.5, 1, 0, 0.25}, {3.0, 9, 0, 0}};
  SAFEARRAYBOUND bound{sizeof records, 0};
  SAFEARRAY* array = SafeArrayCreate(VT_UI1, 1, &bound);
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  std::memcpy(data, records, sizeof records);
  SafeArrayUnaccessData(array);
  VARIANT block;
  VariantInit(&block);
  V_VT(&block) = VT_ARRAY | VT_UI1;
  V_ARRAY(&block) = array;
  // Five records need 120 bytes and the block holds 96. The refusal must come before anything is
  // added, or the count of 3 below would be too high.
  EXPECT_EQ(store_->AddScanEvents(&block, 5), 0) << "fewer than 5 x 24 bytes";
  ASSERT_EQ(store_->AddScanEvents(&block, 4), 1);
  CRecordingTimeLine* line = store_->GetTimeLine();
  ASSERT_EQ(line->GetEventCount(), 3);
  CSafeString text;
  line->GetEventDescription(text, 0);
  EXPECT_STREQ(text, "Time interval changed to 0.250 s.");
  EXPECT_TRUE(line->IsEventKind(1, 2));
  line->GetEventDescription(text, 2);
  EXPECT_STREQ(text, "Bleach end");
  VariantClear(&block);
}

// Walks a swapped image line by line and checks that few views stay mapped, then that samples
// written through earlier views can still be read.
TEST_F(StoreTest, SwappedImagesKeepOnlyMappedLinesInMemory) {
  const int types[] = {kImageType12Bit};
  constexpr int kLines = 1024, kSamples = 1024, kPlanes = 16;  // 32 MiB in the swap file
  ASSERT_EQ(store_->Allocate(1, 1, kPlanes, kLines, kSamples, types, kStorageSwap, nullptr), 1);
  ImageWord* root = store_->LockData(nullptr);
  CMappedViewCache* cache = M::SwapFileOf(M::LineArray(root, 0, 0, 0));
  store_->UnlockData();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->GetFileSize(), uint64_t{kLines} * kSamples * kPlanes * 2);
  {
    CImageDataAccessor accessor(store_);
    for (int z = 0; z < kPlanes; ++z)
      for (int y = 0; y < kLines; ++y) {
        auto* line = static_cast<WORD*>(accessor.GetLine(0, 0, z, y, TRUE));
        ASSERT_NE(line, nullptr);
        line[y % kSamples] = static_cast<WORD>(z * 256 + y);
        // A few views of the file, never the file itself.
        ASSERT_LE(cache->GetMappedViewCount(), CMappedViewCache::kRecycleThreshold + 1);
      }
  }
  // Once the accessor is gone, the mapped views together may cover at most a quarter of the swap
  // file.
  EXPECT_LE(uint64_t{cache->GetMappedViewCount()} * cache->GetGranularity() * 4, cache->GetFileSize());
  for (int z = 0; z < kPlanes; z += 5) {
    int v = 0;
    ASSERT_TRUE(store_->GetPixelValue(v, 0, 0, z, 77, 77));
    EXPECT_EQ(v, z * 256 + 77);
  }
}

// A successful GetLine leaves the accessor holding the store's lock until Release. A line past the
// end gives null: with two lines, index 2 is already outside.
TEST_F(StoreTest, AccessorHoldsTheImageLockUntilReleased) {
  const int types[] = {kImageType8Bit};
  store_->Allocate(1, 1, 1, 2, 2, types, 0, nullptr);
  CImageDataAccessor accessor(store_);
  EXPECT_EQ(accessor.GetLine(0, 0, 0, 2, FALSE), nullptr) << "line beyond the count";
  ASSERT_NE(accessor.GetLine(0, 0, 0, 1, TRUE), nullptr);
  EXPECT_TRUE(accessor.HoldsLock());
  bool entered = false;
  std::thread other([&] {
    CImageDataAccessor second(store_);
    entered = second.GetLine(0, 0, 0, 0, FALSE) != nullptr;
  });
  // The other thread cannot get in while this accessor holds the lock.
  for (int i = 0; i < 1000 && !entered; ++i) std::this_thread::yield();
  EXPECT_FALSE(entered);
  // Release must come before the join: the other thread waits for this lock, so joining first
  // would hang the test.
  accessor.Release();
  other.join();
  EXPECT_TRUE(entered);
}

// The threads share no store, so what they contend for is what the stores have in common, such as
// the single memory manager. The seed gives them different time counts, 12 and 13, so their
// requests differ in size.
TEST_F(StoreTest, StoresBuiltOnTwoThreadsAtOnceDoNotRace) {
  auto build = [](int seed) {
    const int types[] = {kImageType8Bit, kImageType12Bit};
    for (int round = 0; round < 50; ++round) {
      auto* store = new CImageDataStore;
      store->Allocate(2, 1, 1, 4, 4, types, 0, nullptr);
      store->Extend(1, 12 + seed, 3, 4, 4, types, 0, nullptr);
      const BYTE line[4] = {1, 2, 3, static_cast<BYTE>(round)};
      store->WriteLine(0, 12, 3, 3, 4, 1, line);
      store->Release();
    }
  };
  std::thread a(build, 0), b(build, 1);
  a.join();
  b.join();
}
}  // namespace

namespace {
struct ConfirmCase {
  const char* name;
  int planes;  // of 1024 x 1024 bytes, against 100 MiB of physical memory
  bool swap;
  bool answer;
  DWORD expectedQuestion;  // 0 for none
  int expected;
};

class ConfirmMemoryTest : public StoreTest, public ::testing::WithParamInterface<ConfirmCase> {};

// Replaces the message sink to answer the question and to pretend that the machine has 100 MiB. A
// plane is exactly 1 MiB, so the plane count is also the request in MiB that the question must
// quote.
TEST_P(ConfirmMemoryTest, LargeRequestsAskFirst) {
  const auto& c = GetParam();
  DWORD asked = 0;
  double first = 0, second = 0;
  const auto old = SetImageMessageSink({[](DWORD) {},
                                        [&](DWORD code, double a, double b) {
                                          asked = code, first = a, second = b;
                                          return c.answer;
                                        },
                                        [] { return ULONGLONG{100} << 20; }});
  store_->SetSwap(c.swap);
  // These checks are EXPECT and not ASSERT, so a failure still reaches the restore below. The
  // installed sink refers to local variables and must not outlive this function.
  EXPECT_EQ(store_->ConfirmMemory(1, c.planes, 1024, 1024, 1), c.expected);
  EXPECT_EQ(asked, c.expectedQuestion);
  if (asked) {
    EXPECT_EQ(first, c.planes);
    EXPECT_EQ(second, 100.0);
  }
  SetImageMessageSink(old);
}

// Exactly half, 50 of 100 MiB, passes without a question; 51 asks about half and 101 about the
// whole. The user's answer decides the result, while a store set to swap agrees to 500 MiB without
// asking.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmMemoryTest,
    ::testing::Values(ConfirmCase{"HalfFitsWithoutAsking", 50, false, false, 0, 1},
                      ConfirmCase{"OverHalfAsks", 51, false, true, image_messages::kMemoryOverHalf, 1},
                      ConfirmCase{"OverAllAsks", 101, false, true, image_messages::kMemoryOverAll, 1},
                      ConfirmCase{"NoRefuses", 80, false, false, image_messages::kMemoryOverHalf, 0},
                      ConfirmCase{"SwapAgreesAtOnce", 500, true, false, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace
