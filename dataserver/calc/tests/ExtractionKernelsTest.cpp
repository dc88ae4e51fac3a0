// The extraction kernels and their geometry functions: slices, spectral
// channels, regions, colocalised pixels, histogram masks and bitmap import.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dataserver/calc/ByteListRecord.h"
#include "dataserver/calc/ExtractChannelsRecord.h"
#include "dataserver/calc/GalleryExtractParameters.h"
#include "dataserver/calc/ImageCalculationEngine.h"
#include "dataserver/calc/RegionMaskRecord.h"
#include "dataserver/calc/SpectralRoiParameters.h"
#include "dataserver/calc/kernels/ExtractionKernels.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/ChannelColorTable.h"

using calctest::KernelJob;
using calctest::Sample;
using calctest::Shape;
using calctest::TestStore;

namespace {

// Runs the extraction kernels on small synthetic stores whose sample values encode their own
// coordinates, so an expected value can be worked out by hand and a wrong index shows up as a
// wrong number. A typical test asks the geometry function for the result's shape, allocates the
// destination to it, runs the kernel with a job of the matching kind and reads single samples
// back. Refusals are checked by return value and by the message texts that Boxes collects. The
// tests share no data; each builds its own stores and records.
class ExtractionKernelsTest : public ReportingTest {
 protected:
  // Takes the message texts recorded so far, in order. The tests also call it and drop the result
  // just before a refusal they check, so that the following comparison sees the texts of that step
  // alone.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  // Sizes the destination by the geometry.
  static void Allocate(CImageDataStore* store, const CImageGeometry& g) {
    int changed = 0;
    store->Reallocate(g, changed);
  }
};

// A packed 24-bit bitmap: width x height, pixel (x, y) from the top has
// red x, green y, blue 7.
std::vector<BYTE> PackedBitmap(int width, int height) {
  // Bitmap rows are padded to a multiple of 4 bytes. A width of 5 gives 15 pixel bytes and a row
  // of (15 + 3) / 4 * 4 = 16, so a 5 x 3 bitmap takes 54 + 3 * 16 = 102 bytes.
  const int row = (width * 3 + 3) / 4 * 4;
  std::vector<BYTE> block(static_cast<size_t>(54 + row * height), 0);
  // The header fields start at offsets such as 2 and 10, which are not multiples of 4, so the
  // values are copied in bytewise instead of through a DWORD pointer.
  auto put32 = [&](size_t at, DWORD v) { std::memcpy(&block[at], &v, 4); };
  auto put16 = [&](size_t at, WORD v) { std::memcpy(&block[at], &v, 2); };
  block[0] = 'B', block[1] = 'M';
  put32(2, static_cast<DWORD>(block.size()));
  put32(10, 54), put32(14, 40), put32(18, static_cast<DWORD>(width)), put32(22, static_cast<DWORD>(height));
  put16(26, 1), put16(28, 24), put32(34, static_cast<DWORD>(row * height)), put32(38, 2953), put32(42, 2953);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A positive height means the rows are stored bottom up, so row y from the top goes to
      // stored row height - 1 - y. In a 5 x 3 bitmap the top row starts at 54 + 2 * 16 = 86.
      // Within a pixel the bytes run blue, green, red.
      BYTE* pixel = &block[static_cast<size_t>(54 + (height - 1 - y) * row + 3 * x)];
      pixel[0] = 7, pixel[1] = static_cast<BYTE>(y), pixel[2] = static_cast<BYTE>(x);
    }
  return block;
}

}  // namespace

// First and last positions are counted from 1, while the current plane, time and channel and the
// expected index lists are counted from 0. Planes 1..10 with step 3 are thus 1, 4, 7, 10, or
// indices 0, 3, 6, 9, whereas a current plane of 5 is index 5.
TEST_F(ExtractionKernelsTest, SlicesTakeEveryNthPlaneTimeAndChannelOrTheCurrentOne) {
  const Shape shape{3, 4, 10, 2, 3};
  // Channel, time, plane and column each get their own decimal digit, so a mix-up of two indices
  // cannot give the right value. The largest sample, 2000 + 300 + 90 + 2 = 2392, still fits in 12
  // bits.
  TestStore source(shape, {kImageType12Bit}, [](int c, int t, int z, int, int x) { return 1000 * c + 100 * t + 10 * z + x; });
  struct Case {
    const char* name;
    int firstZ, lastZ, stepZ, forceZ, currentZ;
    int firstT, lastT, stepT, forceT, currentT;
    int firstC, lastC, stepC, forceC, currentC;
    int force8;
    std::vector<int> planes, times, channels;
  } cases[] = {
      {"planes 1..10 every third", 1, 10, 3, 0, 0, 1, 4, 1, 0, 0, 1, 3, 1, 0, 0, 0, {0, 3, 6, 9}, {0, 1, 2, 3}, {0, 1, 2}},
      {"the current plane, time and channel", 1, 10, 1, 1, 5, 1, 4, 1, 1, 2, 1, 3, 1, 1, 1, 1, {5}, {2}, {1}},
      {"time points 2..4 every second, channels 1..3 every second", 2, 2, 1, 0, 0, 2, 4, 2, 0, 0, 1, 3, 2, 0, 0, 0,
       {1}, {1, 3}, {0, 2}},
  };
  for (const auto& c : cases) {
    CGalleryExtractParameters p;
    p.m_firstZ = c.firstZ, p.m_lastZ = c.lastZ, p.m_everyNthZ = c.stepZ, p.m_forceCurrentZ = c.forceZ, p.m_currentZ = c.currentZ;
    p.m_firstTime = c.firstT, p.m_lastTime = c.lastT, p.m_everyNthTime = c.stepT, p.m_forceCurrentTime = c.forceT;
    p.m_currentTime = c.currentT;
    p.m_firstChannel = c.firstC, p.m_lastChannel = c.lastC, p.m_everyNthChannel = c.stepC;
    p.m_forceCurrentChannel = c.forceC, p.m_currentChannel = c.currentC, p.m_force8Bit = c.force8;
    CImageGeometry g;
    // The geometry comes first and its counts are asserted, since the sample loops below index the
    // destination by the expected lists.
    ASSERT_TRUE(SliceExtractionGeometry(g, &p, source->GetGeometry())) << c.name;
    EXPECT_EQ(g.m_nPlanes, c.planes.size()) << c.name;
    EXPECT_EQ(g.m_nTimePoints, c.times.size()) << c.name;
    ASSERT_EQ(g.m_nChannels, c.channels.size()) << c.name;
    EXPECT_EQ(g.GetChannelDataType(0), c.force8 ? kImageType8Bit : kImageType12Bit) << c.name;
    TestStore d;
    Allocate(d, g);
    KernelJob job(eOpExtractSlices);
    ASSERT_EQ(SliceExtractionKernel(&p, &job, d, source), kKernelDone) << c.name;
    for (size_t t = 0; t < c.times.size(); ++t)
      for (size_t z = 0; z < c.planes.size(); ++z)
        for (size_t ch = 0; ch < c.channels.size(); ++ch) {
          // The trailing 2 is the column read in the next line. With conversion to 8 bits the low
          // 4 bits fall away: channel 1, time 2, plane 5 gives 1000 + 200 + 50 + 2 = 1252, and
          // 1252 >> 4 = 78.
          const double v = 1000 * c.channels[ch] + 100 * c.times[t] + 10 * c.planes[z] + 2;
          EXPECT_EQ(Sample(d, static_cast<int>(ch), static_cast<int>(t), static_cast<int>(z), 1, 2),
                    c.force8 ? static_cast<int>(v) >> 4 : v)
              << c.name;
        }
  }
  CGalleryExtractParameters outside;
  // The source has 10 planes, so a last plane of 11 is one too many and the request is refused
  // instead of being cut to the stack.
  outside.m_forceCurrentZ = 0, outside.m_firstZ = 1, outside.m_lastZ = 11;
  CImageGeometry g;
  Boxes();
  EXPECT_FALSE(SliceExtractionGeometry(g, &outside, source->GetGeometry()));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for subset extraction."});
}

// Each region is a half-open range of source channels and becomes one destination channel.
// Channels that are switched off do not count, neither in the sum nor in the divisor of the mean.
TEST_F(ExtractionKernelsTest, SpectralRegionsSumTheirLitLambdaChannels) {
  const Shape shape{6, 1, 1, 2, 4};
  // Lambda channel c holds 8-bit value 10 (c + 1) + x; channel 3 is switched off (black).
  TestStore source(shape, {kImageType8Bit}, [](int c, int, int, int, int x) { return 10 * (c + 1) + x; });
  // The table handed out belongs to the store, so setting a colour here changes what the kernel
  // sees. The call also gives the caller a use of it, which DropUse hands back.
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(source->GetChannelColorTable(&colours));
  colours->SetChannelColor(3, 0);
  colours->DropUse();
  struct Case {
    const char* name;
    // The results are worked out at 12-bit depth, 16 times the 8-bit value, and shifted back for
    // 8-bit regions. At x = 1 the first region's mean is 63 * 16 / 3 = 336, stored as 336 in 12
    // bits and as 336 >> 4 = 21 in 8 bits.
    int sum, autoScale, type;
    // per region the expected value at x = 1
    std::vector<double> want;
  } cases[] = {
      {"mean", 0, 0, kImageType8Bit, {((11 + 21 + 31) * 16 / 3) >> 4, ((51 + 61) * 16 / 2) >> 4, 0}},
      {"sum", 1, 0, kImageType8Bit, {(16 * (11 + 21 + 31)) >> 4, (16 * (51 + 61)) >> 4, 0}},
      {"mean, 12 bit", 0, 0, kImageType12Bit, {16 * (11 + 21 + 31) / 3, 16 * (51 + 61) / 2, 0}},
      {"sum, 12 bit", 1, 0, kImageType12Bit, {16 * (11 + 21 + 31), 16 * (51 + 61), 0}},
  };
  for (const auto& c : cases) {
    CSpectralRoiParameters p;
    p.SetRegionCount(3);
    // Start is included and end is not. The second region ends at 9 although the source has 6
    // channels, and the third has start equal to end, so it sums nothing and must come out as 0.
    p.SetStart(0, 0), p.SetEnd(0, 4);  // 0, 1, 2 (3 is off)
    p.SetStart(1, 4), p.SetEnd(1, 9);  // 4, 5 (the rest is past the source)
    p.SetStart(2, 4), p.SetEnd(2, 4);  // nothing: a black channel
    p.SetExtractSum(c.sum), p.SetExtractAutoScale(c.autoScale);
    // The source is built again in the type of the case, because the regions take their data type
    // from the source geometry. The 12-bit samples are 16 times the 8-bit ones, so both types
    // describe the same brightness.
    TestStore typed(shape, {c.type}, [&](int ch, int, int, int, int x) {
      const double v = 10 * (ch + 1) + x;
      return c.type == kImageType12Bit ? 16 * v : v;
    });
    // This store has a colour table of its own, so channel 3 must be switched off here again. Left
    // on, it would add 41 to the first region's sum at x = 1 and raise the divisor of its mean to
    // 4.
    if (CChannelColorTable* table = nullptr; typed->GetChannelColorTable(&table)) {
      table->SetChannelColor(3, 0);
      table->DropUse();
    }
    CImageGeometry g;
    ASSERT_TRUE(ChannelExtractionGeometry(g, &p, typed->GetGeometry()));
    ASSERT_EQ(g.m_nChannels, 3u);
    TestStore d;
    Allocate(d, g);
    KernelJob job(eOpExtractChannels);
    ASSERT_EQ(ChannelExtractionKernel(&p, &job, d, typed), kKernelDone) << c.name;
    for (int r = 0; r < 3; ++r) EXPECT_EQ(Sample(d, r, 0, 0, 0, 1), c.want[static_cast<size_t>(r)]) << c.name << " region " << r;
  }
  // Auto scale: the brightest summed pixel of each region becomes the maximum.
  for (int type : {kImageType8Bit, kImageType12Bit}) {
    CSpectralRoiParameters p;
    p.SetRegionCount(1), p.SetStart(0, 0), p.SetEnd(0, 2), p.SetExtractAutoScale(1);
    CImageGeometry g;
    ASSERT_TRUE(ChannelExtractionGeometry(g, &p, source->GetGeometry()));
    // The source stays 8-bit; changing the destination channel's type alone shows that the scaling
    // aims at the maximum of the destination.
    g.SetChannelDataType(0, type);
    TestStore d;
    Allocate(d, g);
    KernelJob job(eOpExtractChannels);
    // The scale is one over the 2 x 4 pixels of the region. Auto scaling needs one pass to find
    // the brightest sum and another to write, and the two together must still end at 1.
    job.SetScale(1.0 / (1 * 2 * 4), TRUE);
    ASSERT_EQ(ChannelExtractionKernel(&p, &job, d, source), kKernelDone);
    // The range covers channels 0 and 1, which are brightest at x = 3 with 13 + 23 = 36, or 576 at
    // 12-bit depth. At x = 0 the sum is 480, and 480 * 255 / 576 = 212.5 is cut to 212.
    const double top = 16 * (13 + 23), maximum = type == kImageType8Bit ? 255 : 4095;
    EXPECT_EQ(Sample(d, 0, 0, 0, 1, 3), maximum);
    EXPECT_EQ(Sample(d, 0, 0, 0, 0, 0), static_cast<int>(16 * (10 + 20) * maximum / top));
    EXPECT_NEAR(job.GetProgress(), 1.0, 1e-12) << "two passes, each half";
  }
}

TEST_F(ExtractionKernelsTest, ARegionCopiesOnlyTheMaskedPixelsOfItsRectangle) {
  const Shape shape{2, 2, 3, 8, 40};
  // The leading 1 keeps all source samples above 0, so a 0 in the destination can only mean that
  // the pixel was not copied.
  TestStore source(shape, {kImageType8Bit}, [](int c, int t, int z, int y, int x) { return 1 + x + y + z + t + c; });
  // A 33-pixel-wide rectangle: 8 bytes per mask row; only the first bit and
  // the bit of x = 32 in row 1 are set.
  const LONG left = 5, top = 2, right = 38, bottom = 5;
  // Mask rows are padded to whole 32-bit words. The 33 columns need 33 bits and therefore two
  // words, 8 bytes, with the 33rd column alone in the second word.
  ASSERT_EQ(CRegionMaskRecord::RowBytes(right - left), 8u);
  std::vector<BYTE> bits(8 * 3, 0);
  // The lowest bit of a byte is its leftmost pixel. Byte 0 marks column 0 of row 0, and byte 4 of
  // the second row marks column 4 * 8 = 32.
  bits[0] = 1;
  bits[8 + 4] = 1;
  CRegionMaskRecord region;
  ASSERT_EQ(region.SetMask(bits.data(), left, top, right, bottom), 1);
  CImageGeometry g;
  ASSERT_TRUE(RegionExtractionGeometry(g, &region, source->GetGeometry()));
  EXPECT_EQ(g.m_nSamples, 33u);
  EXPECT_EQ(g.m_nLines, 3u);
  EXPECT_EQ(g.m_nPlanes, 3u);
  TestStore d;
  Allocate(d, g);
  KernelJob job(eOpExtractRegions);
  ASSERT_EQ(RegionExtractionKernel(&region, &job, d, source), kKernelDone);
  EXPECT_EQ(Sample(d, 1, 1, 2, 0, 0), 1 + left + top + 2 + 1 + 1);
  EXPECT_EQ(Sample(d, 0, 0, 0, 1, 32), 1 + 37 + 3);
  EXPECT_EQ(Sample(d, 0, 0, 0, 0, 1), 0) << "an unset bit stays 0";
  EXPECT_EQ(Sample(d, 0, 0, 0, 2, 0), 0);
  // A one-line source takes the rows from its planes.
  TestStore lines(Shape{1, 1, 6, 1, 10}, {kImageType8Bit}, [](int, int, int z, int, int x) { return 10 * z + x; });
  std::vector<BYTE> all(4 * 2, 0xFF);
  CRegionMaskRecord planes;
  ASSERT_EQ(planes.SetMask(all.data(), 2, 3, 6, 5), 1);
  ASSERT_TRUE(RegionExtractionGeometry(g, &planes, lines->GetGeometry()));
  EXPECT_EQ(g.m_nPlanes, 2u);
  EXPECT_EQ(g.m_nLines, 1u);
  TestStore cut;
  Allocate(cut, g);
  ASSERT_EQ(RegionExtractionKernel(&planes, &job, cut, lines), kKernelDone);
  // Row 1 of the mask is source plane 3 + 1 = 4, and column 3 is source column 2 + 3 = 5.
  EXPECT_EQ(Sample(cut, 0, 0, 1, 0, 3), 10 * 4 + 5);
  // Rectangles outside the image are refused by the geometry and the kernel.
  CRegionMaskRecord outside;
  // Columns 36 to 43 reach past the source's 40 samples. Overhang to the right is refused, not
  // clipped.
  ASSERT_EQ(outside.SetMask(all.data(), 36, 0, 44, 2), 1);
  Boxes();
  EXPECT_FALSE(RegionExtractionGeometry(g, &outside, source->GetGeometry()));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for cut stack operation."});
  CRegionMaskRecord below;
  ASSERT_EQ(below.SetMask(all.data(), 0, 7, 4, 9), 1);
  EXPECT_FALSE(RegionExtractionGeometry(g, &below, source->GetGeometry())) << "past the last line";
  EXPECT_FALSE(RegionExtractionGeometry(g, &below, lines->GetGeometry())) << "past the last plane";
  CImageGeometry wideShape = g;
  // The destination gets the 8 columns of the mask. The kernel is called although the geometry
  // function has refused this region, so it has to make the check itself.
  wideShape.m_nSamples = 8;
  TestStore wide;
  Allocate(wide, wideShape);
  // Drops the messages of the two refusals above, so that the kernel's own is compared alone.
  Boxes();
  EXPECT_EQ(RegionExtractionKernel(&outside, &job, wide, source), kKernelInvalid);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for cut stack operation."});
  // Rows past the last plane of a one-line source are cut off.
  CRegionMaskRecord tall;
  // Unlike the mask starting at 7, this one starts inside the 6 planes. Of its rows 4 to 7, planes
  // 4 and 5 exist and are kept.
  ASSERT_EQ(tall.SetMask(std::vector<BYTE>(4 * 4, 0xFF).data(), 0, 4, 4, 8), 1);
  ASSERT_TRUE(RegionExtractionGeometry(g, &tall, lines->GetGeometry()));
  EXPECT_EQ(g.m_nPlanes, 2u) << "planes 4 and 5";
  // The record held a valid mask until now. A refused rectangle leaves it empty rather than with
  // the old mask.
  EXPECT_EQ(region.SetMask(bits.data(), 4, 0, 4, 2), 0) << "an empty rectangle";
  EXPECT_TRUE(region.IsEmpty());
}

TEST_F(ExtractionKernelsTest, ColocalisationKeepsThePairsAboveBothThresholdsOutsideTheMask) {
  const Shape shape{3, 1, 1, 1, 6};
  // Pixel 1 fails the first threshold, 50 against 55, and pixel 5 fails the second, 5 against 8.
  // Pixel 3 passes both and is removed by the table alone.
  const double one[6] = {0, 50, 60, 70, 200, 90}, two[6] = {0, 10, 80, 90, 210, 5};
  for (int type : {kImageType8Bit, kImageType12Bit}) {
    const double scale = type == kImageType12Bit ? 16 : 1;
    // Channel 1, which is not part of the pair, is black, so a copy from it would show at once.
    TestStore source(shape, {type}, [&](int c, int, int, int, int x) { return scale * (c == 0 ? one[x] : c == 2 ? two[x] : 0); });
    CExtractChannelsRecord record;
    record.channelOne = 0, record.channelTwo = 2;
    record.table.assign(CExtractChannelsRecord::kTableBytes, 0);
    // Thresholds 0 and an empty table copy both channels unchanged.
    CImageGeometry g;
    ASSERT_TRUE(ColocalizationExtractionGeometry(g, &record, source->GetGeometry(), FALSE));
    ASSERT_EQ(g.m_nChannels, 2u);
    TestStore plain;
    Allocate(plain, g);
    KernelJob job(eOpColocalizationExtract);
    ASSERT_EQ(ColocalizationExtractionKernel(&record, &job, plain, source), kKernelDone);
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(Sample(plain, 0, 0, 0, 0, x), scale * one[x]);
      EXPECT_EQ(Sample(plain, 1, 0, 0, 0, x), scale * two[x]);
    }
    // Thresholds and a masked pair (70, 90); 12-bit values index the table by their 8-bit part.
    record.thresholdOne = static_cast<int>(55 * scale), record.thresholdTwo = static_cast<int>(8 * scale);
    // The first channel runs along the table's rows and the second selects the row, so the pair is
    // entry 70 + 256 * 90 = 23110. In 12 bits the samples are 1120 and 1440, and dividing by 16
    // leads to the same entry.
    record.table[70 + 256 * 90] = 1;
    TestStore masked;
    Allocate(masked, g);
    ASSERT_EQ(ColocalizationExtractionKernel(&record, &job, masked, source), kKernelDone);
    // A pair is kept or cleared as a whole. Pixel 5 loses its 90 in the first channel although
    // that value alone is above the threshold of 55.
    const double keptOne[6] = {0, 0, 60, 0, 200, 0}, keptTwo[6] = {0, 0, 80, 0, 210, 0};
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(Sample(masked, 0, 0, 0, 0, x), scale * keptOne[x]) << type << " " << x;
      EXPECT_EQ(Sample(masked, 1, 0, 0, 0, x), scale * keptTwo[x]) << type << " " << x;
    }
    // A table of the wrong length is refused by the kernel before the pairs are looked up in it.
    record.table.resize(100);
    Boxes();
    EXPECT_EQ(ColocalizationExtractionKernel(&record, &job, masked, source), kKernelInvalid);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for colocalization extraction."});
  }
}

TEST_F(ExtractionKernelsTest, EachExtractionEndsItsProgressAtTheWholeOnTheDispatchersScale) {
  // Three channels, two time points, two planes of 3 x 5: every extraction
  // run on the scale the dispatcher sets for its kind must end at 1.
  const Shape shape{3, 2, 2, 3, 5};
  TestStore source(shape, {kImageType8Bit}, [](int c, int t, int z, int y, int x) { return 1 + c + t + z + y + x; });
  CRegionMaskRecord region;
  std::vector<BYTE> bits(4 * 2, 0xFF);
  // The mask covers 3 x 2 of the 5 x 3 pixels, so this destination is smaller than the source in
  // its planes, while the colocalised pair has fewer channels.
  ASSERT_EQ(region.SetMask(bits.data(), 1, 0, 4, 2), 1);
  CExtractChannelsRecord pair;
  pair.channelOne = 0, pair.channelTwo = 2;
  pair.table.assign(CExtractChannelsRecord::kTableBytes, 0);
  CByteListRecord cleared;
  cleared.bytes.assign(3 * 5, 0);
  struct Case {
    const char* name;
    int kind;
    // The lambdas capture the source and the records by reference and give the three extractions
    // one signature, so a single loop can run them.
    std::function<BOOL(CImageGeometry&)> geometry;
    std::function<int(CImageCalculation*, CImageDataStore*)> kernel;
  } cases[] = {
      {"region of three channels", eOpExtractRegions,
       [&](CImageGeometry& g) { return RegionExtractionGeometry(g, &region, source->GetGeometry()); },
       [&](CImageCalculation* job, CImageDataStore* d) { return RegionExtractionKernel(&region, job, d, source); }},
      {"colocalised pair", eOpColocalizationExtract,
       [&](CImageGeometry& g) { return ColocalizationExtractionGeometry(g, &pair, source->GetGeometry(), FALSE); },
       [&](CImageCalculation* job, CImageDataStore* d) { return ColocalizationExtractionKernel(&pair, job, d, source); }},
      {"histogram mask", eOpHistogramExtract,
       [&](CImageGeometry& g) { return HistogramExtractionGeometry(g, &cleared, source->GetGeometry(), FALSE); },
       [&](CImageCalculation* job, CImageDataStore* d) { return HistogramExtractionKernel(&cleared, job, d, source); }},
  };
  for (const Case& c : cases) {
    CImageGeometry g;
    ASSERT_TRUE(c.geometry(g)) << c.name;
    TestStore d;
    Allocate(d, g);
    KernelJob job(c.kind);
    // The scale follows from the job's kind and the destination's geometry, so it can be set only
    // once both are known.
    job.SetScale(CalculationProgressScale(job, d->GetGeometry()), TRUE);
    ASSERT_EQ(c.kernel(&job, d), kKernelDone) << c.name;
    EXPECT_NEAR(job.GetProgress(), 1.0, 1e-9) << c.name;
  }
}

TEST_F(ExtractionKernelsTest, TheHistogramMaskClearsItsPixelsInEveryPlane) {
  const Shape shape{2, 2, 2, 2, 3};
  TestStore source(shape, {kImageType12Bit}, [](int c, int t, int z, int y, int x) { return 100 + c + t + z + y + x; });
  CByteListRecord record;
  record.bytes = {0, 1, 0, 0, 0, 1};
  CImageGeometry g;
  ASSERT_TRUE(HistogramExtractionGeometry(g, &record, source->GetGeometry(), FALSE));
  TestStore d;
  Allocate(d, g);
  KernelJob job(eOpHistogramExtract);
  ASSERT_EQ(HistogramExtractionKernel(&record, &job, d, source), kKernelDone);
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(Sample(d, c, 1, 1, 0, 1), 0);
    EXPECT_EQ(Sample(d, c, 1, 1, 1, 2), 0);
    EXPECT_EQ(Sample(d, c, 1, 1, 1, 1), 100 + c + 1 + 1 + 1 + 1);
  }
  // Five bytes for six pixels: the mask must match the plane's size, or the kernel refuses.
  record.bytes.pop_back();
  Boxes();
  EXPECT_EQ(HistogramExtractionKernel(&record, &job, d, source), kKernelInvalid);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for histogram extraction."});
}

TEST_F(ExtractionKernelsTest, ABitmapBecomesThreeChannelsWithItsTopRowFirst) {
  // A width of 5 leaves one padding byte per row, so reading the rows without padding would shift
  // the colours from the second stored row on.
  const std::vector<BYTE> block = PackedBitmap(5, 3);
  CImageGeometry g;
  ASSERT_TRUE(BitmapImportGeometry(g, block.data(), block.size()));
  EXPECT_EQ(g.m_nSamples, 5u);
  EXPECT_EQ(g.m_nLines, 3u);
  ASSERT_EQ(g.m_nChannels, 3u);
  TestStore d;
  Allocate(d, g);
  KernelJob job(eOpImportBitmap);
  ASSERT_EQ(BitmapImportKernel(block.data(), block.size(), &job, d), kKernelDone);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(Sample(d, 0, 0, 0, y, x), x) << "red";
      EXPECT_EQ(Sample(d, 1, 0, 0, y, x), y) << "green";
      EXPECT_EQ(Sample(d, 2, 0, 0, y, x), 7) << "blue";
    }
}

// A good 102-byte block is spoilt in one respect per case. Both the layout reader and the geometry
// function must refuse it, and the latter with exactly one message.
TEST_F(ExtractionKernelsTest, ABitmapBlockIsCheckedAgainstItsLengthBeforeItIsRead) {
  const std::vector<BYTE> good = PackedBitmap(5, 3);
  struct Case {
    const char* name;
    // Offset in the bitmap headers. An offset of 0 stands for a change to the signature or to the
    // length alone, and then at most the first two bytes are overwritten.
    size_t at;
    DWORD value;  // written as 32 bits at `at`; length cut when at == 0
    size_t length;
  } cases[] = {
      {"rows cut short", 0, 0, good.size() - 1},
      {"shorter than its headers", 0, 0, 40},
      {"not BM", 0, 0x4141, good.size()},
      {"8 bits per pixel", 28, 8, good.size()},
      {"compressed", 30, 1, good.size()},
      {"a height past the block", 22, 1000, good.size()},
      {"a width that overflows the row", 18, 0x7FFFFFFF, good.size()},
      {"a pixel offset past the end", 10, 0xFFFFFF00u, good.size()},
  };
  for (const auto& c : cases) {
    std::vector<BYTE> block = good;
    // For the bit depth at 28 the 32-bit write also covers the first half of the compression
    // field, which was 0 and stays 0.
    if (c.at) std::memcpy(&block[c.at], &c.value, 4);
    else if (c.value) std::memcpy(&block[0], &c.value, 2);
    PackedBitmapLayout layout;
    // The length passed in is what counts. At 101 bytes just the padding byte of the last stored
    // row is lacking, and that is already refused.
    EXPECT_FALSE(ReadPackedBitmapLayout(block.data(), c.length, layout)) << c.name;
    CImageGeometry g;
    Boxes();
    EXPECT_FALSE(BitmapImportGeometry(g, block.data(), c.length)) << c.name;
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for calculation."}) << c.name;
  }
  // A destination of another size is refused.
  TestStore d(Shape{3, 1, 1, 3, 4}, {kImageType8Bit});
  KernelJob job(eOpImportBitmap);
  Boxes();
  EXPECT_EQ(BitmapImportKernel(good.data(), good.size(), &job, d), kKernelInvalid);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for calculation."});
}

TEST_F(ExtractionKernelsTest, ASumOfManyLambdaChannelsSaturatesAnEightBitRegion) {
  const Shape shape{8, 1, 1, 1, 2};
  // The dim column stays in range, 8 * 4 * 16 = 512 and 512 >> 4 = 32. The bright one would give
  // 5120 >> 4 = 320, which a byte would hold as 64 if the sum were not limited first.
  TestStore source(shape, {kImageType8Bit}, [](int, int, int, int, int x) { return x == 0 ? 40 : 4; });
  CSpectralRoiParameters p;
  p.SetRegionCount(1), p.SetStart(0, 0), p.SetEnd(0, 8), p.SetExtractSum(1);
  CImageGeometry g;
  ASSERT_TRUE(ChannelExtractionGeometry(g, &p, source->GetGeometry()));
  TestStore d;
  Allocate(d, g);
  KernelJob job(eOpExtractChannels);
  ASSERT_EQ(ChannelExtractionKernel(&p, &job, d, source), kKernelDone);
  EXPECT_EQ(Sample(d, 0, 0, 0, 0, 0), 255) << "8 x 40 x 16 = 5120 reaches 4096";
  EXPECT_EQ(Sample(d, 0, 0, 0, 0, 1), (8 * 4 * 16) >> 4);
}
