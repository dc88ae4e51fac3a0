#pragma once
// What the simulated specimen holds over boxes of a full-field frame, and
// how near a measured box mean must come to it: the truth the scan tests
// compare frames with (headers only, no test framework, so that a tool
// checking a saved file can use them too).
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/instrument/Specimen.h"

namespace yrel::session::testing {

using yrel::instrument::Specimen;

// Bead 5 lies in the plane z = 0 and clear of the ring.
constexpr int kFocusedBead = 5;

// A box of samples around a field position (field fractions).
struct Box {
  int x0, y0, x1, y1;  // inclusive-exclusive, samples and lines
};
inline Box Around(double u, double v, int samples, int lines, int half = 1) {
  const int x = int(u * samples), y = int(v * lines);
  return {std::max(0, x - half), std::max(0, y - half), std::min(samples, x + half + 1), std::min(lines, y + half + 1)};
}

// The mean the specimen predicts over a box of a full-field frame for what
// a channel sees, with the focal plane at z.
inline double TruthMean(const Box& b, int samples, int lines, const Specimen::Sight& sight, double z) {
  double sum = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x)
      sum += Specimen::MeanPhotons((x + 0.5) / samples, (y + 0.5) / lines, z, sight);
  return sum / ((b.x1 - b.x0) * (b.y1 - b.y0));
}

template <typename Sample>
inline double MeasuredMean(const std::vector<Sample>& plane, const Box& b, int samples) {
  double sum = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) sum += plane[size_t(y) * samples + x];
  return sum / ((b.x1 - b.x0) * (b.y1 - b.y0));
}

// Five standard deviations of the Poisson mean over the box, and one grey
// level for the samples' rounding.
inline double TruthTolerance(double truth, const Box& b) {
  const double n = (b.x1 - b.x0) * (b.y1 - b.y0);
  return 5 * std::sqrt(std::max(truth, 1.0) / n) + 1.0;
}

}  // namespace yrel::session::testing
