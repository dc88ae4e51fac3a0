#pragma once
// CLineInterpolator: with a Y interpolation factor z the scanner delivers one
// line in z; the image lines between are blended from the two nearest
// scanned (source) lines as soon as both have arrived. Only the last two
// source lines are kept (one buffer per parity).
//
// Owner: the engine's channel entry of a track. Threads: none of its own.
// Tables live from BuildTables to the next BuildTables or destruction.
#include "dataserver/foundation/DynArray.h"
#include "platform/base/WinTypes.h"

class CRegionMask;

class CLineInterpolator {
 public:
  // Tables for n output lines from n / z (at least 1) source lines.
  BOOL BuildTables(int outputLines, int factor);
  BOOL SetSourceRange(int first, int count);
  BOOL SetOutputRange(int first, int count);
  // Output lines first .. first + count - 1 to the source lines they need.
  BOOL MapOutputRange(int& first, int& count) const;
  // A region mask over image lines to one over the source lines that the
  // region's image lines are interpolated from.
  BOOL MapMaskToSourceLines(CRegionMask& destination, const CRegionMask& source) const;
  BOOL PushSourceLine(const BYTE* line, int bytes);
  void SkipSourceLine() { Advance(); }
  // Consecutive output lines from `outputLine` whose sources are buffered.
  int CountReadyLines(int outputLine) const;
  // Writes output line `outputLine` (8 or 12 bits per sample) into dest.
  BOOL InterpolateLine(BYTE* destination, int outputLine, int maxBytes, int bitsPerSample) const;

  int GetCurrent() const { return m_current; }
  int GetLower(int outputLine) const { return m_lower.GetAt(outputLine); }
  int GetUpper(int outputLine) const { return m_upper.GetAt(outputLine); }
  double GetUpperWeight(int outputLine) const { return m_upperWeight.GetAt(outputLine); }
  double GetLowerWeight(int outputLine) const { return m_lowerWeight.GetAt(outputLine); }

 private:
  void Advance();
  bool Buffered(int source) const { return source == m_current || source == m_current - 1; }
  const CDynArray<BYTE>& BufferOf(int source) const { return (source & 1) ? m_oddLine : m_evenLine; }

  CDynArray<BYTE> m_oddLine, m_evenLine;
  CDynArray<int> m_lower, m_upper;
  CDynArray<double> m_lowerWeight, m_upperWeight;
  int m_current = -1;
  int m_sourceFirst = 0, m_sourceCount = 0;
  int m_outputFirst = 0, m_outputCount = 0;
};
