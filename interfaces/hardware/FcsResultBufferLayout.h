#pragma once
// The shared FCS result buffers: the named file mappings that the FCS
// display server creates and sizes and the hardware server's FCS controller
// opens by name and writes in place. One buffer set per kind of result
// (count rate with cut marks, count-rate histogram, pulse-density histogram,
// correlation), five mappings per set: Time, Value, CutData (count rate
// only, may be absent), Usage and CutSections.
//
// A record is one curve: channel c (or correlation index), kinetics step k,
// position p and repeat q, with C channels, P positions and R repeats. The
// channel varies fastest, then the repeat, then the position; the kinetics
// step is slowest. Time, Value and CutData hold S little-endian doubles per
// record (record r occupies elements r*S to r*S + S - 1); Usage and
// CutSections one 32-bit signed integer per record. Only the first Usage
// elements of a record are valid.
//
// A mapping's name is the full path of its backing file with every
// backslash replaced by a forward slash. No lock spans the two processes:
// the display server reads a record after ActualizeBuffers has returned.
#include <cstddef>
#include <cstdint>

namespace yrel::fcs {

// Cut marks: a count-rate point outside any cut, and inside one.
inline constexpr double kPointNotCut = -1e150;
inline constexpr double kPointCut = 1e150;

// The record number of (channel, kinetics, position, repeat).
constexpr int64_t ResultRecord(int channel, int kinetics, int position, int repeat, int channels, int positions,
                               int repeats) {
  return ((static_cast<int64_t>(kinetics) * positions + position) * repeats + repeat) * channels + channel;
}

// The number of records of a set.
constexpr int64_t ResultRecordCount(int channels, int kinetics, int positions, int repeats) {
  return static_cast<int64_t>(channels) * kinetics * positions * repeats;
}

// Bytes of one point array (Time, Value, CutData) and of one cell array
// (Usage, CutSections) of a set.
constexpr int64_t ResultPointBytes(int channels, int kinetics, int positions, int repeats, int size) {
  return ResultRecordCount(channels, kinetics, positions, repeats) * size * static_cast<int64_t>(sizeof(double));
}
constexpr int64_t ResultCellBytes(int channels, int kinetics, int positions, int repeats) {
  return ResultRecordCount(channels, kinetics, positions, repeats) * static_cast<int64_t>(sizeof(int32_t));
}

}  // namespace yrel::fcs
