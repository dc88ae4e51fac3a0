#pragma once
// CReadBackResampler: the measured path of a spline scan (scanner positions,
// X then Y) and a table that resamples a line of equal time steps into
// samples at equal distances along that path. Each output sample mixes two
// input samples with 16-bit fixed-point weights that add up to 65536; the
// first and last outputs are the first and last inputs, and every index
// stays inside the line, also when the path has more positions than the
// line has samples. The table is rebuilt when the sample count or the path
// has changed since it was built.
//
// Owner: the read-back calibration (the engine's). Threads: one at a time
// (the scan worker, under the job's lock); no lock of its own.
#include <cstdint>

#include "dataserver/foundation/DynArray.h"
#include "platform/base/WinTypes.h"

struct CReadBackPosition {
  float x, y;
};

struct CResampleEntry {
  int32_t first, second;
  int32_t firstWeight, secondWeight;
};

class CReadBackResampler {
 public:
  static constexpr int32_t kOne = 65536;

  virtual ~CReadBackResampler() = default;

  double GetPathLength() const { return m_length; }
  int GetPositionCount() const { return m_path.GetSize(); }
  // FALSE for a count below 1 or without memory.
  BOOL BuildTable(int count);
  // One line of count samples of 8, 12 or 16 bits (12 and 16 in 16-bit
  // words), one channel or interleaved pairs. FALSE for any other width,
  // without a table or without memory; nothing is written then.
  BOOL Resample(void* output, const void* input, BOOL twoChannels, int count, int bits);
  // The table as last built (for its users' checks).
  const CResampleEntry* Table() const { return m_table.GetData(); }
  int TableSize() const { return m_table.GetSize(); }

 protected:
  // The path, replaced as a whole; every change is marked so the next
  // Resample builds its table afresh.
  BOOL SizePath(int count);
  CReadBackPosition* Path() { return m_path.GetData(); }
  const CReadBackPosition* Path() const { return m_path.GetData(); }
  void MarkPathChanged() { ++m_pathVersion; }

 private:
  CDynArray<CReadBackPosition> m_path;
  CDynArray<CResampleEntry> m_table;
  double m_length = 0.0;
  uint64_t m_pathVersion = 0;
  uint64_t m_tableVersion = 0;
  bool m_built = false;
};
