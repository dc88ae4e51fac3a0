#pragma once
// CMemoryScanDestination: a zero-filled sample buffer per channel in the scan
// controller's own memory, time point major, then plane, then line. The line
// address is its handle; nothing is locked, so ReleaseLine does nothing.
//
// Owner: the engine or job that made it. Threads: none of its own; the owner
// serialises its use. Storage lives from Allocate to Clear or destruction.
#include "dataserver/foundation/DynArray.h"
#include "scan/destinations/ScanDestination.h"
#include "scan/support/OwningPtrArray.h"

class CMemoryScanDestination : public CScanDestination {
 public:
  // FALSE, cleared, when a buffer cannot be made or has no byte size.
  virtual BOOL Allocate(int type, int channels, int timePoints, int planes, int lines, int samples);

  void Clear() override;
  int GetSamplesPerLine() override { return m_samples; }
  int GetLineCount() override { return m_lines; }
  int GetPlaneCount() override { return m_planes; }
  int GetChannelCount() override { return m_buffers.GetSize(); }
  int GetTimePointCount() override { return m_timePoints; }
  int GetChannelDataType(int channel) override;
  int GetBytesPerSample(int channel) override { return BytesForType(GetChannelDataType(channel)); }
  void* LockLine(DestinationHandle* handle, int channel, int timePoint, int plane, int line, BOOL write) override;
  void ReleaseLine(DestinationHandle, int) override {}
  void ResetTimeStamps(int) override {}
  BOOL AppendTimeStamps(double*, int) override { return TRUE; }

 private:
  COwningPtrArray<CDynArray<BYTE>> m_buffers;
  CDynArray<int> m_types;
  int m_timePoints = 0, m_planes = 0, m_lines = 0, m_samples = 0;
};
