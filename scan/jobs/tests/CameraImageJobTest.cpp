// Camera tracks through the image acquisition job, on the hardware double's
// camera "Kaltrix": a grey camera's words keep their bits 2..13 (12-bit
// images) or 6..13 (8-bit), a colour camera's three words per pixel go to
// its three channels, and a camera frame smaller than the image is centred
// in it (its rows written whole, the other rows untouched).
#include <gtest/gtest.h>

#include <vector>

#include "interfaces/scan/ScanHardwareIdentifiers.h"
#include "scan/destinations/MemoryScanDestination.h"
#include "scan/jobs/ImageAcquisitionJob.h"
#include "scan/jobs/MeanOfRoisJob.h"
#include "scan/setup/tests/ApplyFixture.h"

namespace {

constexpr int kWidth = 16, kHeight = 4;
constexpr uint16_t kUntouched = 0x0ABC;

// The camera word of colour component k (0 for grey) at (x, y).
uint16_t Word(int k, int x, int y) { return uint16_t(((100 + 40 * k + 9 * x + 5 * y) << 2) | 3); }

class CameraImageJobTest : public ApplyFixture {
 protected:
  // Track 0 acquires with the given camera detectors alone.
  void CameraTrack(std::vector<int> identifiers, int bits) {
    ASSERT_EQ(setup.RunningSet().CopyFrom(&setup.EditSet()), 0) << "the instrument's tracks";
    CScanParameterSet& set = setup.RunningSet();
    set.SetScanScanMode(eScanModeFrame);
    set.SetScanBitsPerSample(bits);
    set.SetScanDimensionX(kWidth);
    set.SetScanDimensionY(kHeight);
    set.SetScanUseScanRois(0);
    set.SetCameraFrameWidth(kWidth);
    set.SetCameraFrameHeight(kHeight);
    for (int t = 0; t < set.GetTrackCount(); ++t) set.SetTrackAcquire(t, 0);
    set.SetTrackAcquire(0, 1);
    for (int d = 0; d < set.GetDetectorCount(0); ++d) set.SetDetectorAcquire(0, d, 0);
    for (int id : identifiers) ASSERT_TRUE(set.SetDetectorAcquire(0, model.DetectorIndexFromIdentifier(id), 1));
    ASSERT_TRUE(setup.IsCameraTrack(&set, 0));
    components = int(identifiers.size());
  }
  // One camera frame: `components` words per pixel.
  std::vector<unsigned char> Frame() const {
    std::vector<unsigned char> bytes;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        for (int k = 0; k < components; ++k) {
          const uint16_t w = Word(components == 1 ? 0 : k, x, y);
          bytes.push_back(uint8_t(w & 0xFF));
          bytes.push_back(uint8_t(w >> 8));
        }
    return bytes;
  }
  static int Sample(CMemoryScanDestination& image, int channel, int y, int x) {
    DestinationHandle handle = 0;
    void* p = image.LockLine(&handle, channel, 0, 0, y, FALSE);
    if (!p) return -1;
    const int v = image.GetBytesPerSample(channel) == 1 ? static_cast<BYTE*>(p)[x] : static_cast<WORD*>(p)[x];
    image.ReleaseLine(handle, channel);
    return v;
  }
  int components = 1;
};

TEST_F(CameraImageJobTest, CameraWordsBecomeTheImagesSamplesCentredInTheFrame) {
  const struct {
    const char* what;
    std::vector<int> detectors;
    int bits, width, height;  // of the image
  } cases[] = {
      {"grey, 12 bits", {eDetectorCameraMonochrome1}, 12, kWidth, kHeight},
      {"grey, 8 bits", {eDetectorCameraMonochrome1}, 8, kWidth, kHeight},
      {"colour, 12 bits", {eDetectorCameraRed1, eDetectorCameraGreen1, eDetectorCameraBlue1}, 12, kWidth, kHeight},
      {"grey in a wider and taller image", {eDetectorCameraMonochrome1}, 12, kWidth + 8, kHeight + 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(CameraTrack(c.detectors, c.bits));
    const int channels = int(c.detectors.size());
    CMemoryScanDestination image;
    ASSERT_TRUE(image.Allocate(c.bits == 8 ? 1 : 2, channels, 1, 1, c.height, c.width));
    for (int ch = 0; ch < channels; ++ch)
      for (int y = 0; y < c.height; ++y) {
        DestinationHandle handle = 0;
        void* p = image.LockLine(&handle, ch, 0, 0, y, TRUE);
        for (int x = 0; x < c.width; ++x) {
          if (c.bits == 8) static_cast<BYTE*>(p)[x] = BYTE(kUntouched);
          else static_cast<WORD*>(p)[x] = kUntouched;
        }
        image.ReleaseLine(handle, ch);
      }
    CImageAcquisitionJob job;
    ASSERT_TRUE(job.SetDestinationImage(&image) && job.SetSetup(&setup));
    ASSERT_EQ(job.Start(FALSE), 1);
    ASSERT_EQ(job.GetGroupCount(), 1);
    const CGrabChannelGroup* group = job.GetGroup(0);
    EXPECT_TRUE(group->camera);
    EXPECT_EQ(group->threeColours, channels == 3);
    const std::vector<unsigned char> frame = Frame();
    ASSERT_EQ(job.ProcessGrabBuffer(frame.data(), int64_t(frame.size()), nullptr, 0), 1);
    EXPECT_TRUE(job.IsFinished()) << "one camera frame";
    const int left = (c.width - kWidth) / 2, top = (c.height - kHeight) / 2;
    for (int ch = 0; ch < channels; ++ch)
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
          // The camera's rows are written whole: zeros beside its samples.
          const bool row = y >= top && y < top + kHeight, inside = row && x >= left && x < left + kWidth;
          // The colour camera's words are blue, green, red: word 3i + 2 is the first channel's.
          const int k = channels == 1 ? 0 : 2 - ch;
          const uint16_t w = Word(k, x - left, y - top);
          const int expected = !row      ? (c.bits == 8 ? kUntouched & 0xFF : kUntouched)
                               : !inside ? 0
                               : c.bits == 8 ? (w >> 6) & 0xFF : w >> 2;
          ASSERT_EQ(Sample(image, ch, y, x), expected) << "channel " << ch << " at " << x << "," << y;
        }
  }
}

// The same colour frame into region means: each channel's mean over the
// region is its component's mean under the mask.
TEST_F(CameraImageJobTest, AColourCamerasRegionMeansAreEachComponentsMean) {
  ASSERT_NO_FATAL_FAILURE(CameraTrack({eDetectorCameraRed1, eDetectorCameraGreen1, eDetectorCameraBlue1}, 12));
  CScanParameterSet& set = setup.RunningSet();
  set.SetScanTimeSeries(1);
  set.SetScanDimensionT(1);
  const uint32_t bits[2] = {0xFFu, 0xFFu};  // columns 2..9 of rows 1 and 2
  ASSERT_TRUE(set.SetScanRoiCount(1));
  ASSERT_TRUE(set.SetScanRoiMask(0, bits, sizeof bits, 2, 1, 8, 2, 0, 0));
  CMemoryScanDestination means;
  ASSERT_TRUE(means.Allocate(5, 3, 1, 1, 1, 1));
  CMeanOfRoisJob job;
  ASSERT_TRUE(job.SetDestinationImage(&means) && job.SetSetup(&setup));
  ASSERT_EQ(job.Start(FALSE), 1);
  const std::vector<unsigned char> frame = Frame();
  ASSERT_EQ(job.ProcessGrabBuffer(frame.data(), int64_t(frame.size()), nullptr, 0), 1);
  for (int ch = 0; ch < 3; ++ch) {
    double sum = 0;
    for (int y = 1; y <= 2; ++y)
      for (int x = 2; x < 10; ++x) sum += Word(2 - ch, x, y) >> 2;
    DestinationHandle handle = 0;
    const float* value = static_cast<const float*>(means.LockLine(&handle, ch, 0, 0, 0, FALSE));
    ASSERT_NE(value, nullptr);
    EXPECT_NEAR(*value, sum / 16.0, 1e-3) << "channel " << ch;
    means.ReleaseLine(handle, ch);
  }
}

}  // namespace
