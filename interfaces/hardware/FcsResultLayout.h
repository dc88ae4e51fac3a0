#pragma once
// The layout of the FCS result buffers, shared by the FCS controller of the
// hardware server (which opens them by name and writes the results) and the
// FCS display server (which creates and reads them). A set has five named
// file mappings: Time, Value and CutData (little-endian doubles, Size of them
// per record), Usage and CutSections (32-bit signed integers, one per record).
// CutData exists for the count-rate set only, and only when named.
//
// A record is addressed by (channel c, kinetic k, position p, repeat q), each
// from 0 below its dimension; its number is ((k * P + p) * R + q) * C + c, so
// the channel varies fastest and the kinetics step slowest. Only the first
// Usage-cell-many elements of a record's arrays are valid.
//
// The channel index is, in the count-rate and histogram sets, the detector
// channels of the run's correlations in ascending detector number; in the
// correlation set, the correlation among the run's active ones (channel A > 0).
#include <cstdint>

struct FcsResultSetDimensions {
  int32_t channels = 0, kineticsCount = 0, positions = 0, repeatCount = 0, size = 0;

  // Channels x kinetics x positions x repeats; 0 when any is not positive.
  constexpr int64_t Records() const {
    if (channels <= 0 || kineticsCount <= 0 || positions <= 0 || repeatCount <= 0) return 0;
    return int64_t(channels) * kineticsCount * positions * repeatCount;
  }
  // The record number, or -1 when an index is outside its dimension.
  constexpr int64_t Record(int32_t c, int32_t k, int32_t p, int32_t q) const {
    if (c < 0 || c >= channels || k < 0 || k >= kineticsCount || p < 0 || p >= positions || q < 0 ||
        q >= repeatCount)
      return -1;
    return ((int64_t(k) * positions + p) * repeatCount + q) * channels + c;
  }
  // Bytes of a Time, Value or CutData mapping; of a Usage or CutSections mapping.
  constexpr int64_t ArrayBytes() const { return size > 0 ? Records() * size * 8 : 0; }
  constexpr int64_t CellBytes() const { return Records() * 4; }
};

// CutData elements: a point not cut, and one cut (a plot of the array is a
// rectangle above the trace at each cut section).
inline constexpr double kFcsPointNotCut = -1e150;
inline constexpr double kFcsPointCut = 1e150;
