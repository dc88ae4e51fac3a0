#pragma once
// CScanRegionLineTable: a region mask compressed into per-row segment lists
// for the electronics unit: each segment is a gap of unscanned samples and a
// run of scanned ones, counted from the frame's left edge; consecutive equal
// rows share one entry with a repeat count. The unit takes at most 100
// segments a row and 8192 in all (an entry counts as often as it repeats);
// a scan mask that has more is brought within them by merging its smallest
// gaps into the runs around them. A bleach mask is never merged: the laser
// must not reach samples outside the user's region, so a bleach table that
// needs merging fails.
//
// Owner: the scan set-up, one for scan regions and one for bleach regions.
// Threads: none of its own; used under the engine's lock.
#include <cstdint>
#include <vector>

#include "scan/parameters/RegionMask.h"

class CScanRegionLineTable : public CRegionMask {
 public:
  struct Segment {
    int32_t gap = 0;
    int32_t run = 0;
  };
  enum class Merging { kAllowed, kRefused };

  static constexpr int kMaxSegments = 8192;
  static constexpr int kMaxRowSegments = 100;

  // The segment lists of the mask over a frame of frameWidth samples; false
  // (and an empty table) when the limits cannot be met. An empty mask gives
  // an empty table and true.
  bool Build(int frameWidth, Merging merging = Merging::kAllowed);
  // The segments of a row's entry; false outside the mask's rows or before
  // a successful build.
  bool GetRowSegments(int row, const Segment** segments, int* count, int* repeat) const;

  bool IsBuilt() const { return built_; }
  int EntryCount() const { return static_cast<int>(entries_.size()); }
  // Segments in all, each entry counted as often as it repeats.
  int TotalSegments() const { return total_; }

 private:
  struct Entry {
    std::vector<Segment> segments;
    int repeat = 0;
  };
  bool RowsEqual(int a, int b) const;
  void Segments(int row, int frameWidth, std::vector<Segment>& out) const;
  bool Merge(Merging merging);
  void Reset();

  std::vector<Entry> entries_;
  std::vector<int> rowEntry_;
  int total_ = 0;
  bool built_ = false;
};
