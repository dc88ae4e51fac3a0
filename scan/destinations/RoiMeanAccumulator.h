#pragma once
// CRoiMeanAccumulator: running mean intensities of scan regions per channel,
// summed line by line over one frame. The masked sums use lookup tables that
// fold the mask test and the pixel count into one addition per sample (the
// count rides in the high bits of the accumulator word).
//
// Owner: the engine. Threads: no lock of its own; the engine adds lines and
// reads means under its lock. Regions live from AddRoi to Clear.
#include "platform/base/WinTypes.h"
#include "scan/destinations/RoiMeanEntry.h"
#include "scan/support/OwningPtrArray.h"

class CRoiMeanAccumulator {
 public:
  void Clear() { m_regions.SetSize(0); }
  // maskBits: ((width + 31) / 32) * 4 * lines bytes, or null for whole lines.
  BOOL AddRoi(int firstColumn, int firstLine, int width, int lines, int firstPlane, int lastPlane,
              const BYTE* maskBits);
  void ResetSums();
  BOOL AddLine(int region, int channel, int plane, int line, int samples, const void* data, int bitsPerSample);
  double GetMean(int region, int channel) const;
  int GetRegionCount() const { return m_regions.GetSize(); }

  // Sum of 8-bit bytes or 16-bit words.
  static BOOL SumLine(DWORD& sum, const void* data, int samples, int bits);
  static BOOL SumMaskedLine(DWORD& sum, DWORD& count, const void* samples, const BYTE* maskRow, int n, int bits);
  // n at most 4095 (the sum must stay below 2^20).
  static BOOL SumMaskedLine8(DWORD& sum, DWORD& count, const BYTE* samples, const BYTE* maskRow, int n);
  // Only the low 12 bits of each word count.
  static BOOL SumMaskedLine12(DWORD& sum, DWORD& count, const WORD* samples, const BYTE* maskRow, int n);

 private:
  COwningPtrArray<CRoiMeanEntry> m_regions;
};
