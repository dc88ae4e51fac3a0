// Grab buffers of the scanners' read-back as the electronics unit sends
// them, through the read-back job and the spline read-back job. The first
// byte sets the line length and the split into two buffers; every stored
// position keeps its 12 bits per axis and stays finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scan/destinations/MemoryScanDestination.h"
#include "scan/jobs/ReadBackCalibration.h"
#include "scan/jobs/ReadBackJob.h"
#include "scan/jobs/SplineReadBackJob.h"
#include "scan/setup/ScanSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int samples = 1 + data[0] % 32, split = data[1];
  data += 2;
  size -= 2;
  const size_t first = size ? size_t(split) % (size + 1) : 0;
  static CReadBackCalibration calibration;
  CScanSetup setup;
  setup.RunningSet().SetScanDimensionX(samples);

  setup.RunningSet().SetScanScanMode(eScanModeReadBack);
  CMemoryScanDestination line;
  CReadBackJob readBack;
  if (!line.Allocate(2, 1, 1, 1, 1, 4 * samples) || !readBack.SetDestinationImage(&line) || !readBack.SetSetup(&setup) ||
      !readBack.Start(TRUE))
    __builtin_trap();
  readBack.ProcessGrabBuffer(data, int64_t(first), nullptr, 0);
  readBack.ProcessGrabBuffer(data + first, int64_t(size - first), nullptr, 0);
  DestinationHandle handle = 0;
  const auto* words = static_cast<const uint32_t*>(line.LockLine(&handle, 0, 0, 0, 0, FALSE));
  for (int i = 0; i < 2 * samples; ++i)
    if (words[i] & ~0x0FFF0FFFu) __builtin_trap();
  readBack.Stop();

  setup.RunningSet().SetScanScanMode(eScanModeSplineReadBack);
  CMemoryScanDestination positions;
  CSplineReadBackJob spline;
  if (!positions.Allocate(5, 1, 1, 1, 1, 2 * samples) || !spline.SetDestinationImage(&positions) ||
      !spline.SetSetup(&setup) || !spline.SetReadBackCalibration(&calibration) || !spline.SetDeadSamples(1, 2) ||
      !spline.SetScaleFactors(1e-7, 1e-7) || !spline.Start(TRUE))
    __builtin_trap();
  spline.ProcessGrabBuffer(data, int64_t(first), nullptr, 0);
  spline.ProcessGrabBuffer(data + first, int64_t(size - first), nullptr, 0);
  const auto* pairs = static_cast<const float*>(positions.LockLine(&handle, 0, 0, 0, 0, FALSE));
  for (int i = 0; i < 2 * samples; ++i)
    if (!std::isfinite(pairs[i])) __builtin_trap();
  spline.Stop();
  return 0;
}
