// The calibration measurements against plain loops over the same samples.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/IonCalibrationMeasure.h"

namespace {

// A deterministic sample of (channel, plane, line, x) that fills the type's range.
double Value(int type, int c, int z, int y, int x) {
  // The value depends on nothing but the type and the position, so a test can work out the
  // expected sample again without reading it back from the store. The modulus spans the full
  // 16-bit range.
  const unsigned h = static_cast<unsigned>(x * 7919 + y * 104729 + z * 1299709 + c * 15485863) % 65536u;
  switch (type) {
    case kImageType8Bit: return h % 256;
    case kImageType12Bit: return h % 4096;
    case kImageType16Bit: return h;  // above 32767 for half the samples
    case kImageType32Bit: return h * 3.0;
    default: return h / 8.0 + 0.25;
  }
}

// channels x planes x lines x samples, one time point.
CImageDataStore* MakeStore(int type, int channels, int planes, int lines, int samples) {
  // The caller owns the store and has to call Release on it.
  auto* store = new CImageDataStore;
  std::vector<int> types(static_cast<size_t>(channels), type);
  // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns void.
  EXPECT_TRUE(store->Allocate(channels, 1, planes, lines, samples, types.data(), 0, nullptr));
  const int bytes = CImageGeometry::BytesPerSample(type);
  std::vector<BYTE> line(static_cast<size_t>(samples) * bytes);
  for (int c = 0; c < channels; ++c)
    for (int z = 0; z < planes; ++z)
      for (int y = 0; y < lines; ++y) {
        for (int x = 0; x < samples; ++x) {
          const double v = Value(type, c, z, y, x);
          BYTE* at = line.data() + static_cast<size_t>(x) * bytes;
          // Samples are copied bytewise into the line, in the width of the store's type, since the
          // buffer is a plain byte array.
          if (type == kImageType8Bit) *at = static_cast<BYTE>(v);
          else if (type == kImageType12Bit || type == kImageType16Bit) { WORD w = static_cast<WORD>(v); std::memcpy(at, &w, 2); }
          else if (type == kImageType32Bit) { DWORD d = static_cast<DWORD>(v); std::memcpy(at, &d, 4); }
          else { float f = static_cast<float>(v); std::memcpy(at, &f, 4); }
        }
        store->WriteLine(c, 0, z, y, samples, type, line.data());
      }
  return store;
}

// Shown takes the recorded interface calls and keeps the message boxes. Taking them also clears
// them, so each call reports only what came after the last one, and a bare call discards messages.
class IonCalibrationMeasureTest : public ReportingTest {
 protected:
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls())
      if (call.kind == yrel::platform::UiKind::Box) texts.push_back(call.text);
    return texts;
  }
};

TEST_F(IonCalibrationMeasureTest, MeansFollowAPlainLoopForEveryTypeWithMaskAndBackground) {
  const int samples = 24, lines = 10, planes = 3, channel = 1;
  struct Case {
    int type;
    bool xz, mask, background;
  } cases[] = {
      {kImageType8Bit, false, false, false}, {kImageType12Bit, false, true, true}, {kImageType16Bit, false, true, false},
      {kImageType16Bit, true, false, true},  {kImageTypeFloat, false, true, true}, {kImageType32Bit, true, true, true},
  };
  // A background of fewer samples: the rest of each row subtracts 0.
  const int backgroundSamples = 15;
  for (const Case& c : cases) {
    CImageDataStore* store = MakeStore(c.type, 2, planes, lines, samples);
    CImageDataStore* background = c.background ? MakeStore(kImageType8Bit, 2, planes, lines, backgroundSamples) : nullptr;
    // In an xz section each row is a plane of the stack; otherwise each row is a line of one
    // plane.
    const int rows = c.xz ? planes : lines;
    CalibrationMask mask;
    mask.rows = rows - 1;  // the last row has no mask row: all its pixels count
    mask.samples = samples;
    // A zero byte lets a pixel count and any other value leaves it out. Row 0 counts x = 0, 3, 6
    // and row 1 counts x = 1, 4, 7; the shift from row to row would expose a mask read with the
    // wrong row offset.
    for (int r = 0; r < mask.rows; ++r)
      for (int x = 0; x < samples; ++x) mask.bytes.push_back((x + 2 * r) % 3 == 0 ? 0 : 255);
    CalibrationPlane at{channel, 0, c.xz ? 0 : 2, c.xz ? TRUE : FALSE};
    double sum = 0;
    long counted = 0;
    std::vector<std::int16_t> expectedImage;
    for (int r = 0; r < rows; ++r)
      for (int x = 0; x < samples; ++x) {
        const int z = c.xz ? r : at.plane, y = c.xz ? 0 : r;
        // For an xy image the background comes from plane 0, although the image is taken from
        // plane 2. In an xz section it follows the row.
        const int backgroundPlane = c.xz ? r : 0;
        const double b = c.background && x < backgroundSamples ? Value(kImageType8Bit, channel, backgroundPlane, y, x) : 0;
        const double v = Value(c.type, channel, z, y, x) - b;
        // The image is stored as signed 16-bit values: a sample of 40000 becomes 32767, and a
        // background above the sample gives a negative value. This comes before the mask test,
        // because the captured image ignores the mask, and the sum below uses the unlimited value.
        expectedImage.push_back(static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0)));
        if (c.mask && r < mask.rows && mask.bytes[static_cast<size_t>(r * samples + x)] != 0) continue;
        sum += v;
        ++counted;
      }
    double mean = -1;
    ASSERT_TRUE(MeasureMeanIntensity(store, at, background, c.mask ? &mask : nullptr, mean)) << c.type;
    // The tolerance grows with the mean, as the types cover very different ranges.
    EXPECT_NEAR(mean, sum / counted, 1e-6 * (1 + std::abs(mean))) << c.type << " xz " << c.xz;
    IonCalibrationImage image;
    ASSERT_TRUE(CaptureCalibrationImage(store, at, background, image)) << c.type;
    EXPECT_EQ(image.rows, rows);
    EXPECT_EQ(image.samples, samples);
    EXPECT_EQ(image.is12Bit, c.type == kImageType12Bit);
    EXPECT_EQ(image.values, expectedImage) << c.type;
    store->Release();
    if (background) background->Release();
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(IonCalibrationMeasureTest, UnreadableDataAndAZeroDenominatorAreReportedAndStoreNothing) {
  CImageDataStore* wide = MakeStore(kImageType64Bit, 1, 1, 4, 4);
  double mean = 5;
  EXPECT_FALSE(MeasureMeanIntensity(wide, CalibrationPlane{}, nullptr, nullptr, mean));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Calibration values cannot be measured on 64-bit image data."});
  IonCalibrationImage image;
  // Filled beforehand, so a failed capture that cleared or resized the image would be seen.
  image.rows = 1, image.samples = 1, image.values = {3};
  EXPECT_FALSE(CaptureCalibrationImage(wide, CalibrationPlane{}, nullptr, image));
  EXPECT_EQ(image.values, std::vector<std::int16_t>{3}) << "the image is unchanged";
  Shown();
  // No Allocate call follows, so this store holds no image data.
  CImageDataStore* empty = new CImageDataStore;
  EXPECT_FALSE(MeasureMeanIntensity(empty, CalibrationPlane{}, nullptr, nullptr, mean));
  EXPECT_EQ(Shown(), std::vector<std::string>{"No access to image data!"});
  CImageDataStore* plane = MakeStore(kImageType8Bit, 1, 1, 4, 4);
  EXPECT_FALSE(MeasureMeanIntensity(plane, CalibrationPlane{3, 0, 0, FALSE}, nullptr, nullptr, mean))
      << "a channel the image lacks";
  Shown();
  struct Case {
    // A denominator of 1e-7 is refused like zero, so the ratio cannot grow without bound; 6 / 4
    // gives 1.5.
    double numerator, denominator;
    bool stored;
    double ratio;
  } cases[] = {{5, 0, false, 0}, {0, 0, false, 0}, {6, 1e-7, false, 0}, {6, 4, true, 1.5}};
  for (const Case& c : cases) {
    // No case yields -1, so finding it afterwards means the ratio was not written.
    double ratio = -1;
    EXPECT_EQ(CalibrationRatio(c.numerator, c.denominator, ratio) != 0, c.stored);
    EXPECT_DOUBLE_EQ(ratio, c.stored ? c.ratio : -1) << "nothing is written without a ratio";
    EXPECT_EQ(Shown().size(), c.stored ? 0u : 1u);
  }
  wide->Release();
  empty->Release();
  plane->Release();
}

}  // namespace
