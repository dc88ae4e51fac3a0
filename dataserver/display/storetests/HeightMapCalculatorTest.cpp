/*
 * Runs the height map calculator over small synthetic stacks and compares the stored 12-bit
 * heights with positions worked out by hand. Heights count against the planes: plane z of n lies
 * at h = n - 1 - z, and h is spread over 0 to 4095, so plane 0 gives 4095 and the last plane 0. A
 * typical test builds a source stack and a zeroed height image, sets the mode, calls Calculate and
 * reads the lines back. The result code is 1 when done, -1 after a stop request and -2 for refused
 * arguments.
 */
#include "dataserver/display/HeightMapCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "dataserver/image/ImageDataStore.h"

namespace {

// A one-channel stack whose sample (x, y, plane) is value(x, y, plane).
CImageDataStore* MakeStack(int type, int samples, int lines, int planes, int timePoints,
                           const std::function<int(int, int, int)>& value) {
  // The caller owns the store and must release it. The value function is not given the time point,
  // so all time points hold the same planes.
  auto* store = new CImageDataStore;
  const int types[] = {type};
  // Googletest's ASSERT macros need a function returning void, so a helper that returns a store
  // has to use EXPECT.
  EXPECT_EQ(store->Allocate(1, timePoints, planes, lines, samples, types, 0, nullptr), 1);
  for (int t = 0; t < timePoints; ++t)
    for (int z = 0; z < planes; ++z)
      for (int y = 0; y < lines; ++y) {
        std::vector<WORD> words(samples);
        std::vector<BYTE> bytes(samples);
        for (int x = 0; x < samples; ++x) words[x] = static_cast<WORD>(value(x, y, z)), bytes[x] = static_cast<BYTE>(words[x]);
        if (type == kImageType8Bit)
          store->WriteLine(0, t, z, y, samples, type, bytes.data());
        else
          store->WriteLine(0, t, z, y, samples, type, words.data());
      }
  return store;
}

// The image starts out as zeros, which lets the tests tell lines that were never written from
// lines that were.
CImageDataStore* MakeImage(int type, int samples, int lines) {
  return MakeStack(type, samples, lines, 1, 1, [](int, int, int) { return 0; });
}

std::vector<int> ReadLine(CImageDataStore* store, int y, int type) {
  const int samples = static_cast<int>(store->GetGeometry().m_nSamples);
  std::vector<WORD> words(samples);
  std::vector<BYTE> bytes(samples);
  if (type == kImageType8Bit)
    EXPECT_TRUE(store->ReadLine(0, 0, 0, y, samples, type, bytes.data()));
  else
    EXPECT_TRUE(store->ReadLine(0, 0, 0, y, samples, type, words.data()));
  std::vector<int> out;
  for (int x = 0; x < samples; ++x) out.push_back(type == kImageType8Bit ? bytes[x] : words[x]);
  return out;
}

// The stored height of a position on n planes.
int HeightOf(double position, int n) {
  // The fraction is cut off, not rounded: position 5 of 10 planes gives 455 * 5 = 2275, and
  // position 8 of 11 gives 3276. At least two planes are needed because of the division, so the
  // one-plane cases state their heights as plain numbers.
  const double h = 4095.0 / (n - 1) * position;
  return h >= 4095 ? 4095 : static_cast<int>(h);
}

// Lets the computation run `lines` lines, then asks it to stop.
class StopAfter : public CProgressThread {
 public:
  explicit StopAfter(int lines) : lines_(lines) {}
  // Counts how often it is asked and says yes from the call numbered lines_ onwards. StopAfter(2)
  // lets the first question pass and stops at the second.
  BOOL WaitForStopRequest(DWORD) override { return ++asked_ >= lines_; }

 private:
  int lines_, asked_ = 0;
};

// Stores are given up through Release, so the smart pointer must not use its default delete.
struct Released {
  void operator()(CImageDataStore* s) const { s->Release(); }
};
using Store = std::unique_ptr<CImageDataStore, Released>;

}  // namespace

// Every pixel of column x has its surface at plane P = 2 + x % 7 of 11: the
// peak there, half of it on the planes beside it, 0 elsewhere.
TEST(HeightMap, EveryModeFindsTheSurfaceOfAKnownPeakIn8And12BitStacks) {
  // The peak lies on planes 2 to 8, so two planes exist on either side of it and the interpolated
  // crossings never touch the ends of the stack.
  constexpr int n = 11, samples = 9, lines = 3;
  struct Depth {
    int type, peak;
  } depths[] = {{kImageType12Bit, 4000}, {kImageType8Bit, 200}};
  struct Mode {
    HeightMode mode;
    // The position of the surface found for the peak at index hP (lower and
    // the value beside the peak given).
    std::function<double(int, double, double)> position;
  } modes[] = {
      {eHeightModeFirstMaximum, [](int hP, double, double) { return hP; }},
      {eHeightModeLastMaximum, [](int hP, double, double) { return hP; }},
      {eHeightModeFirst, [](int hP, double lower, double half) { return hP + 2 - lower / half; }},
      {eHeightModeLast, [](int hP, double lower, double half) { return hP - 2 + lower / half; }},
      {eHeightModeCenter, [](int hP, double, double) { return hP; }},
      {eHeightModeMaximum, [](int hP, double, double) { return hP; }},
  };
  for (const Depth& d : depths) {
    const double half = d.peak / 2;
    // The factor is a little above the 0.2 passed to Calculate, so that the cast cannot drop to 50
    // or 818 through a rounding error in the product.
    const int lower = static_cast<int>(0.2001 * (d.type == kImageType8Bit ? 255 : 4095));
    EXPECT_EQ(lower, d.type == kImageType8Bit ? 51 : 819);
    // Two time points are allocated because the calculation below is asked for time point 1.
    Store source(MakeStack(d.type, samples, lines, n, 2, [&](int x, int, int z) {
      const int P = 2 + x % 7;
      return z == P ? d.peak : (std::abs(z - P) == 1 ? d.peak / 2 : 0);
    }));
    for (const Mode& m : modes) {
      SCOPED_TRACE(testing::Message() << "type " << d.type << " mode " << m.mode);
      Store height(MakeImage(kImageType12Bit, samples, lines));
      CHeightMapCalculator calculator;
      calculator.m_mode = m.mode;
      double valid = -1;
      ASSERT_EQ(calculator.Calculate(height.get(), nullptr, source.get(), 1, 0, 1.0, 0.2, 0, &valid, nullptr), 1);
      EXPECT_DOUBLE_EQ(valid, 1.0);
      for (int y = 0; y < lines; ++y) {
        const std::vector<int> got = ReadLine(height.get(), y, kImageType12Bit);
        for (int x = 0; x < samples; ++x) {
          const int hP = n - 1 - (2 + x % 7);
          EXPECT_EQ(got[x], HeightOf(m.position(hP, lower, half), n)) << "x " << x << " y " << y;
        }
      }
    }
  }
}

// Thresholds are 0.2 and 0.5 of 4095 here. A sample equal to the lower one, 819, is no surface
// yet, and 3000 is above the upper one, so both leave 0. Height 0 is also what a surface on the
// last plane gives, so the height alone does not tell the two apart. Equal maxima give the middle
// of their positions: planes 2 and 6 of 10 are h 7 and 3, hence 5.
TEST(HeightMap, PlanesAtTheEndsPlateausAndSinglePlanesFollowTheBoundaryRules) {
  struct Case {
    const char* name;
    HeightMode mode;
    std::vector<int> profile;  // by plane
    int expected;
  } cases[] = {
      {"maximum on the last plane only", eHeightModeMaximum, {0, 0, 0, 0, 0, 0, 0, 0, 0, 900}, 0},
      {"maximum on plane 0 only", eHeightModeMaximum, {900, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4095},
      {"equal maxima at h 3 and 7", eHeightModeMaximum, {0, 0, 900, 0, 0, 0, 900, 0, 0, 0}, HeightOf(5, 10)},
      {"one plane, first maximum", eHeightModeFirstMaximum, {900}, 0},
      {"one plane, last maximum", eHeightModeLastMaximum, {900}, 0},
      {"one plane, centre", eHeightModeCenter, {900}, 0},
      {"one plane, maximum", eHeightModeMaximum, {900}, 0},
      {"one plane, first", eHeightModeFirst, {900}, 4095},
      {"one plane, last", eHeightModeLast, {900}, 4095},
      {"centre of a dark pixel", eHeightModeCenter, {0, 0, 0, 0}, 0},
      {"maximum at the lower threshold", eHeightModeMaximum, {0, 819, 0, 0}, 0},
      {"maximum above the upper threshold", eHeightModeMaximum, {0, 3000, 0, 0}, 0},
      {"first crossing above the upper threshold", eHeightModeFirst, {0, 3000, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.profile.size());
    Store source(MakeStack(kImageType12Bit, 1, 1, n, 1, [&](int, int, int z) { return c.profile[z]; }));
    Store height(MakeImage(kImageType12Bit, 1, 1));
    CHeightMapCalculator calculator;
    calculator.m_mode = c.mode;
    ASSERT_EQ(calculator.Calculate(height.get(), nullptr, source.get(), 0, 0, 0.5, 0.2, 0, nullptr, nullptr), 1);
    EXPECT_EQ(ReadLine(height.get(), 0, kImageType12Bit)[0], c.expected);
  }
}

// The sum of h is 1100 * 1099 / 2 = 604450, and times 4000 it is 2417800000, above the 2147483647
// of a signed 32-bit integer. In a uniform stack the centre is the middle, h 549.5, stored as
// 2047.
TEST(HeightMap, TheCentreOfATallBrightStackDoesNotOverflowItsSums) {
  // Intensity x h summed over 1100 planes of 4000 passes 2^31.
  constexpr int n = 1100;
  Store source(MakeStack(kImageType12Bit, 1, 1, n, 1, [](int, int, int) { return 4000; }));
  Store height(MakeImage(kImageType12Bit, 1, 1));
  CHeightMapCalculator calculator;
  calculator.m_mode = eHeightModeCenter;
  ASSERT_EQ(calculator.Calculate(height.get(), nullptr, source.get(), 0, 0, 1.0, 0.1, 0, nullptr, nullptr), 1);
  EXPECT_EQ(ReadLine(height.get(), 0, kImageType12Bit)[0], HeightOf((n - 1) / 2.0, n));
}

// The search climbs from h 0. Three lower values follow the peak of 500 before 900 appears: enough
// for a run of 0 or 2, so h 4 is kept, but not for a run of 3, which moves on to h 8.
TEST(HeightMap, ThePeakRunDecidesHowLongAPeakMustHold) {
  // By h (plane 11 - h): a peak at h 4, lower values up to h 7, a higher peak at h 8.
  const std::vector<int> byH{0, 0, 0, 100, 500, 100, 100, 100, 900, 100, 0, 0};
  const int n = static_cast<int>(byH.size());
  struct Case {
    int run, h;
  } cases[] = {{0, 4}, {2, 4}, {3, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    // The profile is written by h, while the stack is filled by plane, so it is reversed here.
    Store source(MakeStack(kImageType12Bit, 1, 1, n, 1, [&](int, int, int z) { return byH[n - 1 - z]; }));
    Store height(MakeImage(kImageType12Bit, 1, 1));
    CHeightMapCalculator calculator;
    calculator.m_mode = eHeightModeLastMaximum;
    ASSERT_EQ(calculator.Calculate(height.get(), nullptr, source.get(), 0, 0, 1.0, 0.01, c.run, nullptr, nullptr), 1);
    EXPECT_EQ(ReadLine(height.get(), 0, kImageType12Bit)[0], HeightOf(c.h, n));
  }
}

TEST(HeightMap, ThePeakImageAndTheValidFractionFollowTheHeights) {
  // Column 0 stays dark, so a third of the pixels have no surface.
  Store source(MakeStack(kImageType12Bit, 3, 2, 5, 1, [](int x, int, int z) { return x && z == 2 ? 1000 * x : 0; }));
  Store height(MakeImage(kImageType12Bit, 3, 2)), peak(MakeImage(kImageType8Bit, 3, 2));
  CHeightMapCalculator calculator;
  calculator.m_mode = eHeightModeMaximum;
  double valid = 0;
  ASSERT_EQ(calculator.Calculate(height.get(), peak.get(), source.get(), 0, 0, 1.0, 0.1, 0, &valid, nullptr), 1);
  // Four of the six pixels have a surface. This fraction separates a dark pixel from one whose
  // surface really lies at height 0.
  EXPECT_NEAR(valid, 4.0 / 6.0, 1e-12);
  // The peak image holds the 12-bit maximum reduced to 8 bits: 1000 becomes 62 and 2000 becomes
  // 125.
  EXPECT_EQ(ReadLine(peak.get(), 1, kImageType8Bit), (std::vector<int>{0, 1000 >> 4, 2000 >> 4}));
  EXPECT_EQ(ReadLine(height.get(), 1, kImageType12Bit), (std::vector<int>{0, HeightOf(2, 5), HeightOf(2, 5)}));
}

TEST(HeightMap, AStopRequestEndsAfterTheCurrentLineKeepingTheLinesDone) {
  Store source(MakeStack(kImageType8Bit, 4, 5, 3, 1, [](int, int, int z) { return z == 0 ? 200 : 0; }));
  Store height(MakeImage(kImageType12Bit, 4, 5));
  StopAfter progress(2);
  progress.SetScale(0.5, TRUE);
  CHeightMapCalculator calculator;
  calculator.m_mode = eHeightModeMaximum;
  EXPECT_EQ(calculator.Calculate(height.get(), nullptr, source.get(), 0, 0, 1.0, 0.1, 0, nullptr, &progress), -1);
  EXPECT_EQ(progress.m_currentItem, 1);
  EXPECT_DOUBLE_EQ(progress.GetProgress(), 0.5 * 4) << "the first line's samples";
  EXPECT_EQ(ReadLine(height.get(), 1, kImageType12Bit), std::vector<int>(4, 4095));
  EXPECT_EQ(ReadLine(height.get(), 2, kImageType12Bit), std::vector<int>(4, 0));
}

TEST(HeightMap, InvalidImagesAndIndicesAreRefusedBeforeAnyLineIsWritten) {
  Store source(MakeStack(kImageType12Bit, 4, 3, 3, 1, [](int, int, int z) { return 1000 * z; }));
  Store height(MakeImage(kImageType12Bit, 4, 3)), narrow(MakeImage(kImageType12Bit, 3, 3));
  Store eightBit(MakeImage(kImageType8Bit, 4, 3)), sixteen(MakeStack(kImageType16Bit, 4, 3, 2, 1, [](int, int, int) { return 1; }));
  // Each case spoils one argument of a call that would otherwise be accepted.
  struct Case {
    const char* name;
    CImageDataStore *height, *peak, *source;
    int time, channel;
  } cases[] = {
      {"no height image", nullptr, nullptr, source.get(), 0, 0},
      {"no source", height.get(), nullptr, nullptr, 0, 0},
      {"a height image of another width", narrow.get(), nullptr, source.get(), 0, 0},
      {"an 8-bit height image", eightBit.get(), nullptr, source.get(), 0, 0},
      {"a 12-bit peak image", height.get(), height.get(), source.get(), 0, 0},
      {"a time point beyond the source", height.get(), nullptr, source.get(), 1, 0},
      {"a channel beyond the source", height.get(), nullptr, source.get(), 0, 1},
      {"a negative channel", height.get(), nullptr, source.get(), 0, -1},
      {"a 16-bit source", height.get(), nullptr, sixteen.get(), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CHeightMapCalculator calculator;
    calculator.m_mode = eHeightModeMaximum;
    EXPECT_EQ(calculator.Calculate(c.height, c.peak, c.source, c.time, c.channel, 1.0, 0.0, 0, nullptr, nullptr), -2);
  }
  EXPECT_EQ(ReadLine(height.get(), 0, kImageType12Bit), std::vector<int>(4, 0));
}

TEST(HeightMap, TheTopographyOperationTakesTheMaximumOfTimePointZero) {
  // The bright sample of column x is on plane x, so the heights fall from 4095 in column 0 to h 1,
  // stored as 1023, in column 3. The background of 10 stays under the lower threshold of a tenth
  // of the range.
  Store source(MakeStack(kImageType12Bit, 4, 2, 5, 1, [](int x, int, int z) { return z == x ? 3000 : 10; }));
  TopographyOperationParameters parameters;
  parameters.channel = 0, parameters.upperFraction = 1.0, parameters.lowerFraction = 0.1;
  CImageGeometry geometry;
  // The set-up answers 0 when the geometry or the source is absent, while the calculation itself
  // answers -2 when its parameters are.
  EXPECT_EQ(SetupTopographyGeometry(nullptr, source.get(), &parameters), 0);
  EXPECT_EQ(SetupTopographyGeometry(&geometry, nullptr, &parameters), 0);
  ASSERT_EQ(SetupTopographyGeometry(&geometry, source.get(), &parameters), 1);
  EXPECT_EQ(geometry.m_nSamples, 4u);
  EXPECT_EQ(geometry.m_nLines, 2u);
  EXPECT_EQ(geometry.m_nPlanes, 1u);
  EXPECT_EQ(geometry.m_nTimePoints, 1u);
  EXPECT_EQ(geometry.m_nChannels, 1u);
  EXPECT_EQ(geometry.GetChannelDataType(0), kImageType12Bit);

  Store height(new CImageDataStore);
  // The height image is allocated from the geometry just set up, which is how the one plane, one
  // channel and 12-bit type reach the calculation.
  ASSERT_EQ(height->AllocateLike(geometry), 1);
  StopAfter progress(1000);
  CHeightMapCalculator calculator;
  EXPECT_EQ(calculator.CalculateTopographyImage(height.get(), source.get(), nullptr, &progress), -2);
  ASSERT_EQ(calculator.CalculateTopographyImage(height.get(), source.get(), &parameters, &progress), 1);
  EXPECT_EQ(calculator.m_mode, eHeightModeMaximum);
  EXPECT_DOUBLE_EQ(progress.GetProgress(), 1.0) << "the scale makes the whole image one";
  EXPECT_EQ(ReadLine(height.get(), 0, kImageType12Bit),
            (std::vector<int>{4095, HeightOf(3, 5), HeightOf(2, 5), HeightOf(1, 5)}));
}
