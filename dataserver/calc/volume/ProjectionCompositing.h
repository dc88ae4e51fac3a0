#pragma once
// Compositing one scan line of a slice into the accumulation line of a
// rotated projection, twice: the plain loop, which walks the 16-bit fraction
// accumulator sample by sample into an int line, and the fast form, which
// places the samples from a table made once per view and composites into a
// line of the channel's own type, in runs the compiler vectorises when every
// sample has a place of its own. Both give the same samples.
//
// Used by the renderer on the calculation's thread; no state of its own.
#include <algorithm>
#include <vector>

#include "dataserver/calc/TransparencyParameters.h"
#include "platform/base/WinTypes.h"

template <class T>
struct ProjectionDepth;
template <>
struct ProjectionDepth<BYTE> {
  static constexpr int kMaximum = 255, kFactor = 127, kOpaque = 128, kShift = 7, kBlock = 16, kStretchBits = 8;
};
template <>
struct ProjectionDepth<WORD> {
  static constexpr int kMaximum = 4095, kFactor = 2047, kOpaque = 2048, kShift = 11, kBlock = 8, kStretchBits = 16;
};

// The compositing tables of a channel.
template <class T>
struct ProjectionCompositing {
  bool transparent = false, keepMaximum = false;
  std::vector<int> opacity;     // alpha[v]
  std::vector<BYTE> table;      // 8-bit: T[s * 256 + d]
  std::vector<int> brightness;  // empty: none
};
template <class T>
void BuildProjectionCompositing(ProjectionCompositing<T>& k, const CTransparencyParameters& p, double distance);

// Where the samples of a scan line of `length` land for the slice step:
// offset[j] from the slice's position; `distinct` when offset[j] == j.
struct ScanPlacement {
  std::vector<int> offset;
  bool distinct = false;
};
ScanPlacement PlaceScanSamples(int length, int sliceStep);

// The plain loop: line[0..size) addressed at origin (the P samples in
// front), the slice placed at `position`.
template <class T>
void CompositeScanPlain(const ProjectionCompositing<T>& k, int* line, int size, int origin, int position, int sliceStep,
                        const T* scan, int length);
// The fast form over a line of T; samples above the maximum are cut when
// the line is handed on (ClampAccumulation).
template <class T>
void CompositeScanFast(const ProjectionCompositing<T>& k, T* line, int size, int origin, int position,
                       const ScanPlacement& placement, const T* scan, int length);
// The fast line as the plain loop's ints, each at most the maximum.
template <class T>
void ClampAccumulation(const T* line, int* out, int size);
