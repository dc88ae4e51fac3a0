#pragma once
// Cuts a photon stream into bins of a fixed width in ticks and counts the
// photons of each completed bin; a photon exactly on a bin end belongs to the
// next bin. The open bin carries over to the next block. Used by the
// count-rate trace and the photon-count histogram.
#include <cstddef>
#include <cstdint>

namespace correlix {

struct PhotonBinning {
  bool started = false;
  uint64_t width = 0;     // ticks
  uint64_t binEnd = 0;    // ticks since the reference point
  uint64_t lastPhoton = 0;
  uint32_t inBin = 0;

  void Restart(uint64_t binWidth) {
    started = true;
    width = binWidth;
    binEnd = binWidth;
    lastPhoton = 0;
    inBin = 0;
  }
  // Consumes intervals from `*next` until a bin completes (returns true, its
  // count in *count) or the block ends (returns false).
  bool NextBin(const uint32_t* intervals, size_t count, size_t* next, uint32_t* completed) {
    size_t i = *next;
    uint64_t t = lastPhoton;
    const size_t first = i;
    // Whole runs of intervals that end inside the bin are passed at once:
    // runs of 64 (summed in vector lanes) while the bin is far off, then of 8.
    i = Pass<64>(intervals, count, i, t);
    i = Pass<8>(intervals, count, i, t);
    while (i < count) {
      const uint64_t u = t + intervals[i];
      if (u >= binEnd) break;
      t = u;
      ++i;
    }
    const uint32_t n = inBin + static_cast<uint32_t>(i - first);
    lastPhoton = t;
    *next = i;
    if (i == count) {
      inBin = n;
      return false;
    }
    *completed = n;
    inBin = 0;
    binEnd += width;
    return true;
  }

 private:
  template <size_t Run>
  size_t Pass(const uint32_t* intervals, size_t count, size_t i, uint64_t& t) const {
    while (i + Run <= count) {
      uint64_t run = 0;
      for (size_t j = 0; j < Run; ++j) run += intervals[i + j];
      if (t + run >= binEnd) break;
      t += run;
      i += Run;
    }
    return i;
  }
};

}  // namespace correlix
