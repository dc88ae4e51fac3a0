/*
 * Keeps scan data in one contiguous buffer per channel. Allocate records each channel's type,
 * sizes its buffer from it and publishes the geometry last; LockLine checks indices against that
 * geometry and computes an address in the buffer. Addresses handed out are good only until Clear
 * or the next Allocate, which starts with Clear.
 */
#include "scan/destinations/MemoryScanDestination.h"

#include <climits>

void CMemoryScanDestination::Clear() {
  m_buffers.SetSize(0);
  m_types.Free();
  m_timePoints = m_planes = m_lines = m_samples = 0;
}

int CMemoryScanDestination::GetChannelDataType(int channel) {
  return static_cast<unsigned>(channel) < static_cast<unsigned>(m_types.GetSize()) ? m_types.GetAt(channel) : 0;
}

BOOL CMemoryScanDestination::Allocate(int type, int channels, int timePoints, int planes, int lines, int samples) {
  Clear();
  for (unsigned i = 0; i < static_cast<unsigned>(channels); ++i) {
    const int c = static_cast<int>(i);
    // The type goes in first because GetBytesPerSample reads it back from m_types for the size
    // below.
    CDynArray<BYTE>* buffer = m_types.SetAtGrow(c, type) ? m_buffers.GetOrCreate(c) : nullptr;
    // The size as a 64-bit product, so a large geometry fails instead of wrapping.
    const long long bytes = static_cast<long long>(GetBytesPerSample(c)) * timePoints * planes * lines * samples;
    // A zero dimension or a type without byte size gives 0 bytes and fails. So does 32768 lines of
    // 32768 two-byte samples, which is INT_MAX + 1.
    if (!buffer || timePoints < 0 || planes < 0 || lines < 0 || samples < 0 || bytes <= 0 || bytes > INT_MAX ||
        !buffer->Create(static_cast<int>(bytes))) {
      Clear();
      return FALSE;
    }
  }
  m_timePoints = timePoints;
  m_planes = planes;
  m_lines = lines;
  m_samples = samples;
  return TRUE;
}

void* CMemoryScanDestination::LockLine(DestinationHandle* handle, int channel, int timePoint, int plane, int line,
                                       BOOL) {
  // The unsigned comparison rejects negative indices too. This exit leaves *handle untouched, so
  // callers must go by the returned pointer.
  if (static_cast<unsigned>(line) >= static_cast<unsigned>(m_lines) ||
      static_cast<unsigned>(plane) >= static_cast<unsigned>(m_planes) ||
      static_cast<unsigned>(timePoint) >= static_cast<unsigned>(m_timePoints))
    return nullptr;
  // A channel without buffer reads the empty default element.
  const CDynArray<BYTE>* buffer = m_buffers.GetAt(channel);
  const long long offset = ((static_cast<long long>(timePoint) * m_planes + plane) * m_lines + line) *
                           static_cast<long long>(m_samples) * GetBytesPerSample(channel);
  if (!buffer->GetData()) {
    if (handle) *handle = 0;
    return nullptr;
  }
  void* address = const_cast<BYTE*>(buffer->GetData()) + offset;
  if (handle) *handle = reinterpret_cast<DestinationHandle>(address);
  return address;
}
