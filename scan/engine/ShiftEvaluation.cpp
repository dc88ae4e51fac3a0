/*
 * Adds up, for each candidate shift, the products of each odd line with the line before it over
 * all channels, and takes the shift with the largest sum. All pairs add into one table of 2 * half
 * + 1 sums whose middle entry stands for no shift. Each early return but the out-of-range one
 * leaves the result at its low-contrast default, so shift and phaseStep count only with kNone.
 */
#include "scan/engine/ShiftEvaluation.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "scan/destinations/ScanDestination.h"

namespace {

constexpr double kHalfPi = 1.57079632679489661923;
constexpr int64_t kLeastSum = 1000;
constexpr double kLeastContrast = 1.02;

// Adds the products of one line pair to the table; false when a line is missing.
bool AddLinePair(CScanDestination& image, int channel, int line, int half, int products, std::vector<int64_t>& sums) {
  DestinationHandle forwardHandle = 0, backwardHandle = 0;
  const auto* forward = static_cast<const uint16_t*>(image.LockLine(&forwardHandle, channel, 0, 0, line - 1, FALSE));
  if (!forward) return false;
  const auto* backward = static_cast<const uint16_t*>(image.LockLine(&backwardHandle, channel, 0, 0, line, FALSE));
  if (!backward) {
    image.ReleaseLine(forwardHandle, channel);
    return false;
  }
  for (size_t k = 0; k < sums.size(); ++k) {
    int64_t sum = 0;
    // The unsigned casts keep 65535 * 65535 = 4294836225 within 32 bits; a signed int would
    // overflow.
    for (int j = 0; j < products; ++j) sum += int64_t(uint32_t(forward[half + j]) * uint32_t(backward[k + size_t(j)]));
    sums[k] += sum;
  }
  image.ReleaseLine(backwardHandle, channel);
  image.ReleaseLine(forwardHandle, channel);
  return true;
}

}  // namespace

CShiftResult EvaluateShift(CScanDestination& image, long period, int pixelsX) {
  CShiftResult result;
  const int half = int(0.03 * double(period));
  // A period of 1010 gives half = 30; 800 pixels then leave 739 products, and the last backward
  // index, 60 + 738 = 798, stays inside the line.
  const int products = pixelsX - 2 * half - 1;
  if (products < 3 || period < 1) return result;
  std::vector<int64_t> sums;
  try {
    sums.assign(size_t(2 * half + 1), 0);
  } catch (const std::bad_alloc&) {
    return result;
  }
  if (image.GetSamplesPerLine() < pixelsX) return result;
  for (int c = 0; c < image.GetChannelCount(); ++c)
    for (int v = 1; v < image.GetLineCount(); v += 2)
      if (!AddLinePair(image, c, v, half, products, sums)) return result;
  const auto best = std::max_element(sums.begin(), sums.end());
  const auto least = std::min_element(sums.begin(), sums.end());
  if (*least < kLeastSum || double(*best) < kLeastContrast * double(*least)) return result;
  const int i = int(best - sums.begin());
  if (i < 2 || i > 2 * half) {
    result.failure = EShiftFailure::kOutOfRange;
    return result;
  }
  double shift;
  if (i == 2 * half) {
    shift = half - 1;
  } else {
    const double a = double(sums[size_t(i - 1)]), b = double(sums[size_t(i)]), c = double(sums[size_t(i + 1)]);
    // Sums of 90, 100 and 96 give 6 / 28, so the vertex lies about 0.21 pixel above the best
    // index.
    const double denominator = 2.0 * (2.0 * b - a - c);
    // A flat peak has no vertex: the best index stands.
    const double t = denominator != 0.0 ? std::clamp((c - a) / denominator, -1.0, 1.0) : 0.0;
    shift = double(i - half) + t;
  }
  result.failure = EShiftFailure::kNone;
  result.shift = shift;
  result.phaseStep = kHalfPi * shift / double(period);
  return result;
}
