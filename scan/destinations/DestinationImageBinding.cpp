/*
 * Connects a scan to one image of the data server through two COM interfaces. Bind obtains both or
 * neither; from then on the provider answers size and type queries and stores time stamps, while
 * the buffer lock hands out line memory. Unbound, the queries answer 0 and line locks give null.
 * Time stamps pass through a decimation whose counters run on from one batch to the next until a
 * reset or Unbind.
 */
#include "scan/destinations/DestinationImageBinding.h"

#include "platform/base/SectionLock.h"

using yrel::platform::SectionLock;

CDestinationImageBinding::CDestinationImageBinding() { InitializeCriticalSection(&m_lock); }

CDestinationImageBinding::~CDestinationImageBinding() {
  // Unbind enters the critical section, so it has to run before the section is deleted.
  Unbind();
  DeleteCriticalSection(&m_lock);
}

// The previous image is let go first, so a failed Bind does not fall back to it.
BOOL CDestinationImageBinding::Bind(IUnknown* image) {
  Unbind();
  if (!image) return TRUE;
  if (FAILED(image->QueryInterface(IID_IImageDataProvider, reinterpret_cast<void**>(&m_provider))) || !m_provider) {
    m_provider = nullptr;
    return FALSE;
  }
  if (FAILED(image->QueryInterface(IID_IImageBufferLock, reinterpret_cast<void**>(&m_bufferLock))) ||
      !m_bufferLock) {
    // Cleared before Unbind, which would otherwise release a pointer the failed query did not
    // deliver. Unbind then gives back the provider.
    m_bufferLock = nullptr;
    Unbind();
    return FALSE;
  }
  return TRUE;
}

void CDestinationImageBinding::Unbind() {
  if (m_provider) m_provider->Release();
  if (m_bufferLock) m_bufferLock->Release();
  m_provider = nullptr;
  m_bufferLock = nullptr;
  SectionLock hold(m_lock);
  m_offered = 0;
  m_written = 0;
  m_decimation = 1;
}

int CDestinationImageBinding::Query(HRESULT (IImageDataProvider::*get)(LONG*)) {
  if (!m_provider) return 0;
  LONG value = 0;
  if (FAILED((m_provider->*get)(&value))) return 0;
  return static_cast<int>(value);
}

int CDestinationImageBinding::GetSamplesPerLine() { return Query(&IImageDataProvider::GetSamplesPerLine); }
int CDestinationImageBinding::GetLineCount() { return Query(&IImageDataProvider::GetLinesPerPlane); }
int CDestinationImageBinding::GetPlaneCount() { return Query(&IImageDataProvider::GetPlaneCount); }
int CDestinationImageBinding::GetChannelCount() { return Query(&IImageDataProvider::GetChannelCount); }
int CDestinationImageBinding::GetTimePointCount() { return Query(&IImageDataProvider::GetTimePointCount); }

int CDestinationImageBinding::GetChannelDataType(int channel) {
  if (!m_provider) return 0;
  LONG code = 0;
  if (FAILED(m_provider->GetChannelDataType(channel, &code))) return 0;
  // Type codes outside 1 to 6 are reported as 0, the same as a failed query.
  return code >= 1 && code <= 6 ? static_cast<int>(code) : 0;
}

int CDestinationImageBinding::GetBytesPerSample(int channel) { return BytesForType(GetChannelDataType(channel)); }

void* CDestinationImageBinding::LockLine(DestinationHandle* handle, int channel, int timePoint, int plane, int line,
                                         BOOL write) {
  if (handle) *handle = 0;
  if (!m_bufferLock || !handle) return nullptr;
  LONG slot = -1;
  void* address = nullptr;
  const HRESULT hr = m_bufferLock->LockLine(channel, timePoint, plane, line, write ? -1 : 0, &slot, &address);
  if (FAILED(hr) || !address) {
    // A lock without an address is given back here, because the caller gets handle 0 and could not
    // release it. The slot starts at -1 to show that none was assigned.
    if (SUCCEEDED(hr) && slot >= 0) m_bufferLock->ReleaseBuffer(slot);
    return nullptr;
  }
  *handle = static_cast<DestinationHandle>(slot) + 1;
  return address;
}

void CDestinationImageBinding::ReleaseLine(DestinationHandle handle, int) {
  if (handle == 0 || !m_bufferLock) return;
  m_bufferLock->ReleaseBuffer(static_cast<LONG>(handle - 1));
}

void CDestinationImageBinding::ResetTimeStamps(int decimation) {
  SectionLock hold(m_lock);
  m_offered = 0;
  m_written = 0;
  m_decimation = decimation;
}

// Thins the batch inside the caller's array, so its contents change when the decimation is above
// 1. With a decimation of 3 and batches of four, the first keeps entries 0 and 3; the next starts
// at stamp 4 and keeps its entry 2, stamp 6.
BOOL CDestinationImageBinding::AppendTimeStamps(double* values, int count) {
  SectionLock hold(m_lock);
  if (!m_provider) return FALSE;
  int kept = 0;
  if (m_decimation > 1) {
    if (!values) return count <= 0;
    for (int i = 0; i < count; ++i) {
      if (m_offered % m_decimation == 0) values[kept++] = values[i];
      ++m_offered;
    }
    if (kept == 0) return TRUE;
  } else {
    kept = count > 0 ? count : 0;
    m_offered += kept;
  }
  // The second argument is the last index, inclusive: 2 written and 3 kept go to 2 through 4. A
  // failure leaves m_written alone, though the stamps already count as offered.
  if (FAILED(m_provider->SetTimeStamps(m_written, m_written + kept - 1, kept, values))) return FALSE;
  m_written += kept;
  return TRUE;
}

int CDestinationImageBinding::GetOfferedStamps() {
  SectionLock hold(m_lock);
  return m_offered;
}

int CDestinationImageBinding::GetWrittenStamps() {
  SectionLock hold(m_lock);
  return m_written;
}
