/*
 * Resamples a scanned line so that its output samples are evenly spaced along the measured scanner
 * path. BuildTable walks the path and stores, for each output sample, two input samples and their
 * weights; Resample applies that table. A version number ties the table to the path, so it is
 * rebuilt only after the path or the line length changes.
 */
#include "scan/jobs/ReadBackResampler.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kShortestPath = 1e-20;
constexpr double kShortestSegment = 1e-10;

// Output and input must not overlap, since an entry may read samples other than its own. For
// 16-bit data, sample times weight could exceed int32_t, so the samples are halved first and the
// shift is 15 instead of 16, at the cost of the lowest bit.
template <typename Sample>
void Mix(Sample* out, const Sample* in, const CResampleEntry* table, int count, int stride, bool halve) {
  for (int k = 0; k < count; ++k) {
    const CResampleEntry& e = table[k];
    for (int c = 0; c < stride; ++c) {
      const int32_t a = in[e.first * stride + c], b = in[e.second * stride + c];
      out[k * stride + c] = halve ? Sample(((b / 2) * e.secondWeight + (a / 2) * e.firstWeight) >> 15)
                                  : Sample((b * e.secondWeight + a * e.firstWeight) >> 16);
    }
  }
}
}  // namespace

BOOL CReadBackResampler::SizePath(int count) {
  // Marked before sizing, so the table counts as outdated even when the sizing fails.
  MarkPathChanged();
  return count >= 0 && m_path.SetSize(count) ? TRUE : FALSE;
}

BOOL CReadBackResampler::BuildTable(int count) {
  if (count < 1 || !m_table.SetSize(count) || !m_table.GetData()) return FALSE;
  CResampleEntry* table = m_table.GetData();
  // Starts as a one-to-one copy, which remains in force for a path of fewer than two points or of
  // no length.
  for (int k = 0; k < count; ++k) table[k] = {k, k, kOne, 0};
  m_built = true;
  m_tableVersion = m_pathVersion;
  const int n = m_path.GetSize();
  const CReadBackPosition* path = m_path.GetData();
  if (n <= 1 || !path) return TRUE;

  auto segment = [&](int s) {
    const double dx = double(path[s + 1].x) - path[s].x, dy = double(path[s + 1].y) - path[s].y;
    return std::sqrt(dx * dx + dy * dy);
  };
  double length = 0.0;
  for (int s = 0; s + 1 < n; ++s) length += segment(s);
  // A segment index as an input sample, inside the line.
  auto sampleOf = [&](int s) { return std::min(int(int64_t(s) * count / n), count - 1); };

  if (length > kShortestPath && count > 1) {
    int s = -1;       // the current segment
    double e = 0.0;   // the length walked, the current segment included
    double d = 0.0;   // the current segment's length
    int next = 0;     // the next segment to walk
    auto advance = [&]() {
      while (next + 1 < n) {
        const double piece = segment(next);
        e += piece;
        const int at = next++;
        // Tiny segments count towards the length but never become the current one, because d is
        // used as a divisor.
        if (piece >= kShortestSegment) {
          s = at;
          d = piece;
          return true;
        }
      }
      return false;
    };
    bool walking = advance();
    for (int j = 1; walking && j < count; ++j) {
      const double target = length * j / (count - 1);
      for (;;) {
        // The weight is the share of the segment still ahead of the target: with e = 20, d = 10
        // and a target of 12 it is 0.8 of kOne. A negative result means the target lies beyond
        // this segment; truncation lets a minute rounding overshoot pass as 0.
        const double c = std::trunc((e - target) * kOne / d);
        if (c >= 0) {
          table[j].first = sampleOf(s);
          // The cap is needed when the target falls within skipped tiny segments, before the
          // current one begins.
          table[j].firstWeight = int32_t(std::min(c, double(kOne)));
          break;
        }
        if (!advance()) {
          walking = false;
          break;
        }
      }
    }
    const int last = walking ? s : n - 1;
    for (int k = 0; k + 1 < count; ++k) {
      table[k].second = std::min(table[k].first + 1, count - 1);
      table[k].secondWeight = kOne - table[k].firstWeight;
    }
    // The last output sample is always the last input sample, just as entry 0 keeps the first.
    table[count - 1] = {sampleOf(last), count - 1, 0, kOne};
  }
  m_length = length;
  return TRUE;
}

BOOL CReadBackResampler::Resample(void* output, const void* input, BOOL twoChannels, int count, int bits) {
  if (bits != 8 && bits != 12 && bits != 16) return FALSE;
  if (!output || !input) return FALSE;
  if (!m_built || count != m_table.GetSize() || m_tableVersion != m_pathVersion) {
    if (!BuildTable(count)) return FALSE;
  }
  const CResampleEntry* table = m_table.GetData();
  if (!table) return FALSE;
  const int stride = twoChannels ? 2 : 1;
  if (bits == 8)
    Mix(static_cast<uint8_t*>(output), static_cast<const uint8_t*>(input), table, count, stride, false);
  else
    Mix(static_cast<uint16_t*>(output), static_cast<const uint16_t*>(input), table, count, stride, bits == 16);
  return TRUE;
}
