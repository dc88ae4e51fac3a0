/*
 * Copies single samples between a flat buffer and positions along one axis of an image. The six
 * entry points differ only in direction and in how a position leads to a line table; a shared loop
 * does the copying. That loop chooses between direct memory access and mapping through the swap
 * file by looking at the first line table.
 */
#include "dataserver/display/engine/AxisLineKernels.h"

#include <cstring>

namespace {

using M = CImageMemoryManager;

// Visits the line arrays and lines of each position along the axis.
// lineArrayOf(i) gives the line array and line index of position i.
template <class Locate>
void Transfer(const AxisLineArgs& a, bool write, ImageWord* firstLineArray, Locate locate) {
  // Kinds with no sample width end here, leaving the buffer and the image untouched.
  const int w = KernelSampleBytes(a.kind);
  if (!w || a.count <= 0) return;
  auto* buffer = static_cast<BYTE*>(a.buffer);
  if (!M::SwapFileOf(firstLineArray)) {
    for (int i = 0; i < a.count; ++i) {
      int line = 0;
      ImageWord* lines = locate(a.start + i, line);
      // In memory a line entry is an address; sample 10 of a 16-bit kind lies 20 bytes in.
      BYTE* sample = reinterpret_cast<BYTE*>(lines[line]) + static_cast<size_t>(a.x) * w;
      if (write)
        std::memcpy(sample, buffer + static_cast<size_t>(i) * w, w);
      else
        std::memcpy(buffer + static_cast<size_t>(i) * w, sample, w);
    }
    return;
  }
  UINT hint = 0;
  for (int i = 0; i < a.count; ++i) {
    int line = 0;
    ImageWord* lines = locate(a.start + i, line);
    BYTE* slot = buffer + static_cast<size_t>(i) * w;
    CMappedViewCache* file = M::SwapFileOf(lines);
    if (!file) continue;  // a plane held in memory inside a swapped table
    void* data = nullptr;
    // In a swapped table the line entry is a position for MapRange, not an address, so it must not
    // be dereferenced. The previous view is passed along as a hint.
    const UINT view = file->MapRange(lines[line] + static_cast<UINT_PTR>(a.x) * w, w, write ? TRUE : FALSE, &data, hint);
    if (!view) {
      if (!write) std::memset(slot, 0, w);
      continue;
    }
    if (write)
      std::memcpy(data, slot, w);
    else
      std::memcpy(slot, data, w);
    // Each view is released before the next sample is mapped, so no more than one is held at a
    // time.
    file->ReleaseRange(view, FALSE);
    hint = view;
  }
}

void Lines(const AxisLineArgs& a, bool write) {
  Transfer(a, write, a.table, [&](int i, int& line) {
    line = i;
    return a.table;
  });
}

// The line table of plane 0 serves only to choose the memory or swap path; each position then
// looks up its own.
void Planes(const AxisLineArgs& a, bool write) {
  Transfer(a, write, M::Child(a.table, 0), [&](int i, int& line) {
    line = a.y;
    return M::Child(a.table, i);
  });
}

void Times(const AxisLineArgs& a, bool write) {
  Transfer(a, write, M::Child(M::Child(a.table, 0), 0), [&](int i, int& line) {
    line = a.y;
    return M::Child(M::Child(a.table, i), a.z);
  });
}

}  // namespace

void GatherAlongLines(const AxisLineArgs& a) { Lines(a, false); }
void GatherAlongPlanes(const AxisLineArgs& a) { Planes(a, false); }
void GatherAlongTimes(const AxisLineArgs& a) { Times(a, false); }
void ScatterAlongLines(const AxisLineArgs& a) { Lines(a, true); }
void ScatterAlongPlanes(const AxisLineArgs& a) { Planes(a, true); }
void ScatterAlongTimes(const AxisLineArgs& a) { Times(a, true); }
