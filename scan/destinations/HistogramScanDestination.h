#pragma once
// CHistogramScanDestination: keeps no image; every line released into it is
// counted into its channel's histogram. All lines of a channel are written
// into one scratch line, made on the channel's first LockLine and resized
// only when the line length changes.
//
// Owner: the job that scans into it. Threads: none of its own; the job
// serialises its use. Histograms accumulate from ResetHistograms (also the
// end of Allocate) until the next reset.
#include "dataserver/foundation/DynArray.h"
#include "scan/destinations/ScanDestination.h"
#include "scan/support/OwningPtrArray.h"

class CHistogramScanDestination : public CScanDestination {
 public:
  // Bins per data type: 256 (8-bit), 4096 (12-bit), 65536 (16-, 32-bit); 0
  // for a type that cannot be histogrammed.
  static int BinsForType(int type);

  // FALSE, cleared, for an unsupported type, no channels or no memory.
  BOOL Allocate(int type, int channels, int timePoints, int planes, int lines, int samples);
  void ResetHistograms();
  // The channel's bins with its sample count and bin count; null for a
  // channel beyond the scratch lines made so far (the channel just past them
  // is answered) or without histogram.
  const DWORD* GetHistogram(int channel, DWORD* samples, int* bins);

  void Clear() override;
  int GetSamplesPerLine() override { return m_samples; }
  int GetLineCount() override { return m_lines; }
  int GetPlaneCount() override { return m_planes; }
  int GetChannelCount() override { return m_histograms.GetSize(); }
  int GetTimePointCount() override { return m_timePoints; }
  int GetChannelDataType(int channel) override;
  int GetBytesPerSample(int channel) override;
  void* LockLine(DestinationHandle* handle, int channel, int timePoint, int plane, int line, BOOL write) override;
  void ReleaseLine(DestinationHandle handle, int channel) override;
  void ResetTimeStamps(int) override {}
  BOOL AppendTimeStamps(double*, int) override { return TRUE; }

 private:
  COwningPtrArray<CDynArray<DWORD>> m_histograms;
  CDynArray<DWORD> m_sampleCounts;
  CDynArray<int> m_types;
  COwningPtrArray<CDynArray<BYTE>> m_lineBuffers;
  int m_timePoints = 0, m_planes = 0, m_lines = 0, m_samples = 0;
};
