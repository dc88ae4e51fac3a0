// Grab buffers as the electronics unit sends them, through the image
// acquisition job. The first bytes choose the scan (tracks, detectors,
// sample width, averaging or sums, Y interpolation, a ratio channel) and the
// split into two buffers; whatever the data, every 12-bit sample written
// stays within 12 bits and the byte count never passes the frame.
#include <cstddef>
#include <cstdint>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/destinations/MemoryScanDestination.h"
#include "scan/jobs/ImageAcquisitionJob.h"
#include "scan/setup/ScanSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int tracks = 1 + data[0] % 2, detectors = 1 + (data[0] >> 1) % 3;
  const int bits = data[0] & 0x8 ? 12 : 8;
  const int filter = (data[0] >> 4) % 3;  // none, average, sum
  const int interpolation = 1 + (data[1] & 1);
  const bool ratio = data[1] & 2;
  const int samples = 1 + data[1] % 16 / 4 * 4 + 3, lines = 2 + data[2] % 6;
  const size_t split = size_t(data[3]);
  data += 4;
  size -= 4;
  CScanSetup setup;
  CScanParameterSet& set = setup.RunningSet();
  set.SetScanDimensionX(samples);
  set.SetScanDimensionY(lines);
  set.SetScanBitsPerSample(bits);
  set.SetScanScanMode(eScanModeFrame);
  set.SetScanInterpolationY(interpolation);
  if (filter) {
    set.SetScanFilterMode(eFilterModeFrame);
    set.SetScanFilterMethod(filter == 1 ? eFilterMethodAverage : eFilterMethodSum);
    set.SetScanFilterSamplingNumber(2);
  }
  set.SetTrackCount(tracks, false);
  for (int t = 0; t < tracks; ++t) {
    set.SetTrackAcquire(t, 1);
    set.SetDetectorCount(t, detectors, false);
    for (int d = 0; d < detectors; ++d) set.SetDetectorAcquire(t, d, 1);
  }
  int channels = tracks * detectors;
  if (ratio) {
    set.SetRatioCount(1, false);
    set.SetRatioUsed(0, 1);
    set.SetRatioType(0, eRatioDivide);
    set.SetRatioTrackSource(0, 0, 0);
    set.SetRatioTrackSource(0, 1, tracks - 1);
    set.SetRatioChannelSource(0, 1, detectors - 1);
    set.SetRatioFirstImages(0, 0, 2);
    ++channels;
  }
  CMemoryScanDestination image;
  CImageAcquisitionJob job;
  if (!image.Allocate(bits == 8 ? 1 : 2, channels, 1, 1, lines, samples) || !job.SetDestinationImage(&image) ||
      !job.SetSetup(&setup) || !job.Start(FALSE))
    __builtin_trap();
  const size_t first = size ? split % (size + 1) : 0;
  job.ProcessGrabBuffer(data, int64_t(first), nullptr, 0);
  job.ProcessGrabBuffer(data + first, int64_t(size - first), nullptr, 0);
  if (job.GetBytesGrabbed() > job.GetBytesToGrab()) __builtin_trap();
  for (int c = 0; bits == 12 && c < channels; ++c)
    for (int y = 0; y < lines; ++y) {
      DestinationHandle handle = 0;
      const auto* words = static_cast<const uint16_t*>(image.LockLine(&handle, c, 0, 0, y, FALSE));
      for (int x = 0; x < samples; ++x)
        if (words[x] > 4095) __builtin_trap();
    }
  job.Stop();
  return 0;
}
