#pragma once
// Reads the source rows of a section, one slot at a time: for sections
// with X horizontal a stored line (mapped from the swap file when needed),
// otherwise a row gathered along Y, Z or T into a scratch row. Half size
// reads two source rows (2r, 2r + 1). Owned by one renderer call; holds its
// scratch rows and mapped views until Release or destruction. A writing
// reader maps stored lines for writing, and Store puts a changed gathered
// row back (a stored line is changed in place).
#include <cstdint>

#include "dataserver/display/engine/AxisLineKernels.h"
#include "dataserver/image/MappedLine.h"

class CSectionRowReader {
 public:
  // Position: fixed time, plane, line and sample; rows carry `count` samples
  // from section column `first` (both already doubled in half size).
  CSectionRowReader(ImageWord* root, int axisPair, int time, int plane, int line, int sample, int first, int count,
                    int halfSize, bool write = false);
  ~CSectionRowReader();
  CSectionRowReader(const CSectionRowReader&) = delete;
  CSectionRowReader& operator=(const CSectionRowReader&) = delete;

  // False when the gather rows cannot be had.
  bool Ready() const { return m_ready; }
  // Fetches section row r of the channel (source rows 2r and 2r+1 in half
  // size); false when a swapped line cannot be mapped. Any earlier views are released first.
  bool Fetch(int channel, int kind, int r);
  const BYTE* Row(int which) const { return m_rows[which]; }
  // Row r of the channel without Fetch where it is a stored line in memory
  // at full size whose line array an earlier Fetch of the channel found (no
  // view to hold, Row unchanged); null otherwise.
  const BYTE* StoredRow(int channel, int kind, int r) const {
    if (m_horizontal != 0 || m_half) return nullptr;
    int idx[4] = {m_fixed[0], m_fixed[1], m_fixed[2], m_fixed[3]};
    idx[m_vertical] = r;
    const LineArrayEntry& e = m_arrays[static_cast<unsigned>(channel) % kArrays];
    if (!e.lines || !e.inMemory || e.channel != channel || e.time != idx[3] || e.plane != idx[2]) return nullptr;
    // The line pointers of the rows to come: a frame's data moves them out of the caches.
    __builtin_prefetch(
        reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(e.lines + idx[1]) + 16 * sizeof(ImageWord)));
    return reinterpret_cast<const BYTE*>(e.lines[idx[1]]) + static_cast<size_t>(m_first) * KernelSampleBytes(kind);
  }
  BYTE* MutableRow() const { return m_rows[0]; }
  // Writes the fetched row r back where it was gathered from (full size only).
  void Store(int channel, int kind, int r);
  void Release();

 private:
  BYTE* FetchOne(int channel, int kind, int sourceRow, int which);
  AxisLineArgs GatherArgs(int channel, int kind, int sourceRow, int which, void (**move)(const AxisLineArgs&),
                          bool scatter) const;

  ImageWord* m_root;
  int m_horizontal, m_vertical;
  int m_fixed[4];  // x, y, z, t
  int m_first, m_count;
  int m_half;
  bool m_write;
  bool m_ready = true;
  BYTE* m_gather[2] = {};
  CMappedLine m_lines[2];
  // The line arrays of the channels last read with X horizontal: a paint
  // reads the same few, row after row.
  struct LineArrayEntry {
    ImageWord* lines = nullptr;
    size_t samples = 0;
    int channel = 0, time = 0, plane = 0;
    bool inMemory = false;
  };
  static constexpr int kArrays = 8;
  LineArrayEntry m_arrays[kArrays];
  BYTE* m_rows[2] = {};
};
