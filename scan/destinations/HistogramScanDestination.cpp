/*
 * Counts sample values per channel instead of storing an image. LockLine lends a scratch line for
 * the channel, the writer fills it, and ReleaseLine adds its samples to the channel's histogram.
 * Time point, plane and line play no part in this, so all lines of a channel add up until
 * ResetHistograms or Clear. Allocate has to come first, as it sets the type and the line length.
 */
#include "scan/destinations/HistogramScanDestination.h"

#include <cstring>

// A type without bins gives 0, which makes Allocate fail. Type 4 has 4-byte samples but 65536
// bins, as its upper 16 bits are counted.
int CHistogramScanDestination::BinsForType(int type) {
  switch (type) {
    case 1: return 256;
    case 2: return 4096;
    case 3: case 4: return 65536;
    default: return 0;
  }
}

void CHistogramScanDestination::Clear() {
  m_histograms.SetSize(0);
  m_sampleCounts.Free();
  m_types.Free();
  m_lineBuffers.SetSize(0);
  m_timePoints = m_planes = m_lines = m_samples = 0;
}

int CHistogramScanDestination::GetChannelDataType(int channel) {
  // As unsigned, a negative channel becomes a huge number and fails the same comparison.
  return static_cast<unsigned>(channel) < static_cast<unsigned>(m_types.GetSize()) ? m_types.GetAt(channel) : 0;
}

int CHistogramScanDestination::GetBytesPerSample(int channel) {
  const int type = GetChannelDataType(channel);
  return type >= 1 && type <= 4 ? BytesForType(type) : 0;
}

// All channels get the same type. If one histogram cannot be made, everything is cleared, so no
// partly allocated state remains.
BOOL CHistogramScanDestination::Allocate(int type, int channels, int timePoints, int planes, int lines,
                                         int samples) {
  Clear();
  const int bins = BinsForType(type);
  for (unsigned i = 0; i < static_cast<unsigned>(channels); ++i) {
    const int c = static_cast<int>(i);
    CDynArray<DWORD>* histogram = m_types.SetAtGrow(c, type) ? m_histograms.GetOrCreate(c) : nullptr;
    if (!histogram || bins == 0 || !histogram->Create(bins)) {
      Clear();
      return FALSE;
    }
  }
  if (!m_sampleCounts.Create(channels)) {
    Clear();
    return FALSE;
  }
  m_timePoints = timePoints;
  m_planes = planes;
  m_lines = lines;
  m_samples = samples;
  ResetHistograms();
  return TRUE;
}

void CHistogramScanDestination::ResetHistograms() {
  for (int c = 0; c < m_sampleCounts.GetSize(); ++c) m_sampleCounts.SetAtGrow(c, 0);
  for (int c = 0; c < m_histograms.GetSize(); ++c) {
    CDynArray<DWORD>* histogram = m_histograms.GetOrCreate(c);
    if (histogram->GetData()) std::memset(histogram->GetData(), 0, sizeof(DWORD) * size_t(histogram->GetSize()));
  }
}

const DWORD* CHistogramScanDestination::GetHistogram(int channel, DWORD* samples, int* bins) {
  // Up to one channel past the scratch lines made so far; that channel's
  // histogram is still empty.
  if (static_cast<unsigned>(channel) > static_cast<unsigned>(m_lineBuffers.GetSize())) return nullptr;
  const CDynArray<DWORD>* histogram = m_histograms.GetAt(channel);
  if (samples) *samples = m_sampleCounts.GetAt(channel);
  if (bins) *bins = histogram->GetSize();
  return histogram->GetData();
}

void* CHistogramScanDestination::LockLine(DestinationHandle* handle, int channel, int, int, int, BOOL) {
  CDynArray<BYTE>* line = m_lineBuffers.GetOrCreate(channel);
  if (!line) return nullptr;
  const int bytes = m_samples * GetBytesPerSample(channel);
  // The buffer is reused while its size fits and is not cleared, so it still holds the previous
  // line. The writer must fill all of it, since the release counts the whole buffer.
  if (line->GetSize() != bytes && !line->SetSize(bytes)) return nullptr;
  if (!line->GetData() || line->GetSize() == 0) {
    if (handle) *handle = 0;
    return nullptr;
  }
  // The handle is the buffer's address, but ReleaseLine goes by the channel. Two locks on one
  // channel therefore share the same memory.
  if (handle) *handle = reinterpret_cast<DestinationHandle>(line->GetData());
  return line->GetData();
}

void CHistogramScanDestination::ReleaseLine(DestinationHandle, int channel) {
  if (static_cast<unsigned>(channel) >= static_cast<unsigned>(m_lineBuffers.GetSize()) ||
      channel >= m_histograms.GetSize())
    return;
  const CDynArray<BYTE>* line = m_lineBuffers.GetAt(channel);
  CDynArray<DWORD>* histogram = m_histograms.GetOrCreate(channel);
  DWORD* bins = histogram->GetData();
  const BYTE* data = line->GetData();
  if (!bins || !data) return;
  const int size = histogram->GetSize();
  const int bytes = line->GetSize();
  int n = 0;
  switch (GetChannelDataType(channel)) {
    case 1:
      // Sample values are used directly as indexes, so the histogram must cover the full range of
      // the type.
      if (size < 256) return;
      n = bytes;
      for (int k = 0; k < n; ++k) ++bins[data[k]];
      break;
    case 2:
    case 3: {
      const bool twelve = GetChannelDataType(channel) == 2;
      if (size < (twelve ? 4096 : 65536)) return;
      n = bytes / 2;
      // Type 2 drops the upper four bits, which keeps the index below 4096: 0x1234 counts in bin
      // 0x234, or 564. Type 3 would count it in bin 4660.
      const WORD mask = twelve ? 0xFFF : 0xFFFF;
      for (int k = 0; k < n; ++k) {
        WORD w;
        std::memcpy(&w, data + 2 * k, 2);
        ++bins[w & mask];
      }
      break;
    }
    case 4:
      if (size < 65536) return;
      n = bytes / 4;
      for (int k = 0; k < n; ++k) {
        DWORD v;
        std::memcpy(&v, data + 4 * k, 4);
        // The upper half selects the bin, so 0x00051234 counts in bin 5.
        ++bins[v >> 16];
      }
      break;
    default:
      return;
  }
  // Reached after a counted line, so the channel's sample count grows by as much as the sum of its
  // bins.
  m_sampleCounts.SetAtGrow(channel, m_sampleCounts.GetAt(channel) + static_cast<DWORD>(n));
}
