/*
 * Connects to a host image on first use and hands out its samples a line or a plane at a time,
 * either as pointers into the image or through a private copy. Connect, run on demand, sets
 * m_provider and, for a provider in this process that offers the lock interface, m_bufferLock and
 * m_direct. LockLine and LockPlane end the previous lock, choose in-place or copied access, and
 * leave in the members what Unlock needs: a handle to release or a region to write back. Unlock
 * therefore has to run before the interfaces are released or replaced.
 */
#include "dataserver/render3d/core/ImageSource.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/base/ProcessId.h"
#include "platform/com/HResult.h"

namespace {

template <class T>
void ReleaseAndClear(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

// `target` holds `source` with a reference of its own.
template <class T>
void Share(T*& target, T* source) {
  if (target == source) return;
  // AddRef comes before Release, because the old target may hold the last other reference that
  // keeps `source` alive.
  if (source) source->AddRef();
  if (target) target->Release();
  target = source;
}

}  // namespace

CImageSource::CImageSource(IUnknown* host) : m_host(host) {
  if (m_host) m_host->AddRef();
}

CImageSource::~CImageSource() {
  // The lock goes first: releasing a handle needs m_bufferLock and writing back needs m_provider.
  Unlock();
  ReleaseInterfaces();
  ReleaseAndClear(m_host);
}

// Returns to the unconnected state but ends no lock; callers run Unlock before it.
void CImageSource::ReleaseInterfaces() {
  ReleaseAndClear(m_bufferLock);
  ReleaseAndClear(m_provider);
  ReleaseAndClear(m_extension);
  m_direct = 0;
  m_lineHandle = m_planeHandle = -1;
  m_writeBackPending = 0;
}

void CImageSource::Attach(IUnknown* host) {
  Unlock();
  ReleaseInterfaces();
  Share(m_host, host);
}

// A non-null m_provider is the mark of a finished connection, so each failing step below clears it
// again and the next call starts afresh.
int CImageSource::Connect() {
  if (m_provider) return 1;
  if (!m_host) {
    RecordError(E_UNEXPECTED);
    return 0;
  }
  HRESULT hr = m_host->QueryInterface(IID_IImageDataProvider, reinterpret_cast<void**>(&m_provider));
  // Success with a null pointer counts as a missing interface.
  if (FAILED(hr) || !m_provider) {
    m_provider = nullptr;
    RecordError(FAILED(hr) ? hr : E_NOINTERFACE);
    return 0;
  }
  hr = m_host->QueryInterface(IID_IImageSourceExtension, reinterpret_cast<void**>(&m_extension));
  if (FAILED(hr)) m_extension = nullptr;
  // The extension is optional: E_NOINTERFACE is a normal answer, while another failure ends the
  // connection attempt.
  if (FAILED(hr) && hr != E_NOINTERFACE) {
    RecordError(hr);
    ReleaseAndClear(m_provider);
    return 0;
  }
  m_direct = 0;
  LONG processId = 0;
  hr = m_provider->GetProcessId(&processId);
  if (FAILED(hr)) {
    RecordFailureOf(m_provider, hr);
    ReleaseAndClear(m_provider);
    ReleaseAndClear(m_extension);
    return 0;
  }
  // Addresses inside the image mean something only in the process that owns them, so in-place
  // locking is tried only when the process ids match.
  if (static_cast<DWORD>(processId) == GetCurrentProcessId()) {
    // Without the lock interface the source works through copies.
    if (SUCCEEDED(m_host->QueryInterface(IID_IImageBufferLock, reinterpret_cast<void**>(&m_bufferLock))) &&
        m_bufferLock)
      m_direct = 1;
    else
      m_bufferLock = nullptr;
  }
  return 1;
}

// Builds a getter that connects on demand and returns the provider's count. 0 stands for failure,
// so a caller tells an empty dimension from an error by the recorded error.
#define YREL_SOURCE_COUNT(Name, Call)                       \
  int CImageSource::Name() {                                \
    if (!Connect()) return 0;                               \
    LONG value = 0;                                         \
    const HRESULT hr = m_provider->Call(&value);            \
    if (FAILED(hr)) {                                       \
      RecordFailureOf(m_provider, hr);                      \
      return 0;                                             \
    }                                                       \
    return value;                                           \
  }
YREL_SOURCE_COUNT(GetSamplesPerLine, GetSamplesPerLine)
YREL_SOURCE_COUNT(GetLineCount, GetLinesPerPlane)
YREL_SOURCE_COUNT(GetPlaneCount, GetPlaneCount)
YREL_SOURCE_COUNT(GetTimePointCount, GetTimePointCount)
YREL_SOURCE_COUNT(GetChannelCount, GetChannelCount)
#undef YREL_SOURCE_COUNT

int CImageSource::GetDataType(int channel) {
  if (!Connect()) return 0;
  LONG type = 0;
  const HRESULT hr = m_provider->GetChannelDataType(channel, &type);
  if (FAILED(hr)) {
    RecordFailureOf(m_provider, hr);
    return 0;
  }
  return type;
}

// The 0 for unknown codes is also what CopyType tests to fall back to the channel's own type.
int CImageSource::BytesPerSampleOf(int dataType) {
  switch (dataType) {
    case 1: return 1;
    case 2:
    case 3: return 2;
    case 4:
    case 5: return 4;
    case 6: return 8;
    default: return 0;
  }
}

int CImageSource::GetBytesPerSample(int channel) { return BytesPerSampleOf(GetDataType(channel)); }

namespace {

// The provider's size through `get`; false (recorded) when it fails.
bool ReadSize(IImageDataProvider* provider, HRESULT (STDMETHODCALLTYPE IImageDataProvider::*get)(double*),
              double& size) {
  const HRESULT hr = (provider->*get)(&size);
  if (FAILED(hr)) {
    RecordFailureOf(provider, hr);
    return false;
  }
  return true;
}

}  // namespace

double CImageSource::GetVoxelSizeX(bool relative) {
  if (relative) return 1.0;
  double x = 0;
  return Connect() && ReadSize(m_provider, &IImageDataProvider::GetVoxelSizeX, x) ? x : 0.0;
}

double CImageSource::GetVoxelSizeY(bool relative) {
  if (!Connect()) return relative ? 1.0 : 0.0;
  double y = 0, x = 0;
  if (!ReadSize(m_provider, &IImageDataProvider::GetVoxelSizeY, y)) return relative ? 1.0 : 0.0;
  if (!relative) return y;
  if (!ReadSize(m_provider, &IImageDataProvider::GetVoxelSizeX, x)) return 1.0;
  // Guards the division: a size of zero or next to it yields the neutral ratio 1.0. With y 0.3e-6
  // and x 0.1e-6 the result is 3.0.
  return x >= 1e-12 && y >= 1e-12 ? y / x : 1.0;
}

double CImageSource::GetVoxelSizeZ(bool relative) {
  if (!Connect()) return relative ? 1.0 : 0.0;
  double z = 0, x = 0;
  if (!ReadSize(m_provider, &IImageDataProvider::GetVoxelSizeZ, z)) return relative ? 1.0 : 0.0;
  if (!relative) return z;
  if (!ReadSize(m_provider, &IImageDataProvider::GetVoxelSizeX, x)) return 1.0;
  return x >= 1e-12 && z >= 1e-12 ? z / x : 1.0;
}

bool CImageSource::SizeCopyBuffer(size_t bytes, int access) {
  // The limit keeps the cast to int here, and the casts to LONG in the ReadRegion calls, free of
  // overflow.
  if (bytes > 0x7FFFFFFF) return false;
  const int size = static_cast<int>(bytes);
  if (access == kWriteFresh) return m_copyBuffer.Create(size) != 0;
  return m_copyBuffer.SetSize(size) != 0;
}

// `dataType` is in and out: a code without a known size, such as 0, is replaced by the channel's
// own type, and the caller then reads and writes back in that type.
bool CImageSource::CopyType(int channel, int& dataType, int& bytes) {
  bytes = BytesPerSampleOf(dataType);
  if (bytes == 0) {
    dataType = GetDataType(channel);
    bytes = BytesPerSampleOf(dataType);
    if (bytes == 0) {
      // An error already recorded says more than E_FAIL and is kept.
      if (GetRecordedError() == S_OK) RecordError(E_FAIL);
      return false;
    }
  }
  return true;
}

void* CImageSource::LockInPlace(int channel, int timePoint, int plane, int line, int access, bool wholePlane) {
  // A reference to the member, so that the lock call stores its handle where Unlock looks for it;
  // -1 means nothing is locked.
  LONG& handle = wholePlane ? m_planeHandle : m_lineHandle;
  const SHORT mode = access == kRead ? 0 : -1;
  void* address = nullptr;
  // For a plane the address received is the table of line pointers, which LockPlane casts back to
  // void**; for a line it is the first sample.
  const HRESULT hr = wholePlane ? m_bufferLock->LockPlaneLines(channel, timePoint, plane, mode, &handle,
                                                               reinterpret_cast<void***>(&address))
                                : m_bufferLock->LockLine(channel, timePoint, plane, line, mode, &handle, &address);
  if (FAILED(hr) || !address) {
    handle = -1;
    RecordFailureOf(m_bufferLock, FAILED(hr) ? hr : E_FAIL);
    return nullptr;
  }
  return address;
}

void* CImageSource::LockLine(int channel, int timePoint, int plane, int line, int access, int dataType) {
  if (!m_provider && !Connect()) return nullptr;
  if (!Unlock()) return nullptr;  // the previous lock stays; its error is kept
  if (m_direct && m_bufferLock) {
    LONG own = 0;
    const HRESULT hr = m_provider->GetChannelDataType(channel, &own);
    if (FAILED(hr)) {
      m_lineHandle = -1;
      RecordFailureOf(m_provider, hr);
      return nullptr;
    }
    // In-place access gives the samples as they are stored, so it serves only the channel's own
    // type. A channel of type 3 asked for as type 5 takes the copy path below.
    if (dataType == 0 || dataType == own) return LockInPlace(channel, timePoint, plane, line, access, false);
  }
  int bytes = 0;
  if (!CopyType(channel, dataType, bytes)) return nullptr;
  const int samples = GetSamplesPerLine();
  if (samples <= 0) {
    if (GetRecordedError() == S_OK) RecordError(E_UNEXPECTED);
    return nullptr;
  }
  // Widened to size_t before multiplying, so that SizeCopyBuffer sees the true size; 512 samples
  // of type 5 need 512 x 4 = 2048 bytes.
  const size_t size = static_cast<size_t>(samples) * bytes;
  if (!SizeCopyBuffer(size, access)) {
    RecordOutOfMemory();
    return nullptr;
  }
  // The two write-only modes skip the read. Since the whole region goes back at Unlock, the caller
  // has to fill every sample.
  if (access == kRead || access == kReadWrite) {
    const HRESULT hr = m_provider->ReadRegion(channel, 0, line, plane, timePoint, 1, 1, 1, 1, samples, 1, 1, 1,
                                              dataType, static_cast<LONG>(size), m_copyBuffer.GetData());
    if (FAILED(hr)) {
      m_copyBuffer.Free();
      RecordFailureOf(m_provider, hr);
      return nullptr;
    }
  }
  // Remembers the region for WriteRegion in Unlock. This is set only after everything succeeded,
  // so a failed lock leaves no write-back pending.
  m_channel = channel, m_timePoint = timePoint, m_plane = plane, m_line = line, m_x0 = 0;
  m_countX = samples, m_countY = 1, m_countZ = 1, m_countT = 1;
  m_dataType = dataType;
  m_writeBackPending = access != kRead;
  return m_copyBuffer.GetData();
}

// Works like LockLine, but both paths return a table with one pointer per line, so the caller
// needn't know whether it works on the image or on a copy.
void** CImageSource::LockPlane(int channel, int timePoint, int plane, int access, int dataType) {
  if (!m_provider && !Connect()) return nullptr;
  if (!Unlock()) return nullptr;
  if (m_direct && m_bufferLock) {
    LONG own = 0;
    const HRESULT hr = m_provider->GetChannelDataType(channel, &own);
    if (FAILED(hr)) {
      m_planeHandle = -1;
      RecordFailureOf(m_provider, hr);
      return nullptr;
    }
    if (dataType == 0 || dataType == own)
      return static_cast<void**>(LockInPlace(channel, timePoint, plane, 0, access, true));
  }
  int bytes = 0;
  if (!CopyType(channel, dataType, bytes)) return nullptr;
  const int samples = GetSamplesPerLine();
  // Lines are not asked for once the sample count has failed, so the first error stays the
  // recorded one.
  const int lines = samples > 0 ? GetLineCount() : 0;
  if (samples <= 0 || lines <= 0) {
    if (GetRecordedError() == S_OK) RecordError(E_UNEXPECTED);
    return nullptr;
  }
  const size_t row = static_cast<size_t>(samples) * bytes;
  const size_t size = row * lines;
  if (!SizeCopyBuffer(size, access) || !m_lineTable.SetSize(lines)) {
    m_copyBuffer.Free();
    RecordOutOfMemory();
    return nullptr;
  }
  BYTE* first = m_copyBuffer.GetData();
  for (int i = 0; i < lines; ++i) *m_lineTable.ElementAt(i) = first + i * row;
  if (access == kRead || access == kReadWrite) {
    const HRESULT hr = m_provider->ReadRegion(channel, 0, 0, plane, timePoint, 1, 1, 1, 1, samples, lines, 1, 1,
                                              dataType, static_cast<LONG>(size), first);
    if (FAILED(hr)) {
      m_copyBuffer.Free();
      RecordFailureOf(m_provider, hr);
      return nullptr;
    }
  }
  m_channel = channel, m_timePoint = timePoint, m_plane = plane, m_line = 0, m_x0 = 0;
  m_countX = samples, m_countY = lines, m_countZ = 1, m_countT = 1;
  m_dataType = dataType;
  m_writeBackPending = access != kRead;
  return m_lineTable.GetData();
}

// Each part is marked done only after it succeeded, so a call that failed can be repeated and
// resumes at the part that is still open. A copied read lock leaves nothing to do here.
int CImageSource::Unlock() {
  // Without a provider no lock can have been opened.
  if (!m_provider) return 1;
  if (m_lineHandle >= 0) {
    const HRESULT hr = m_bufferLock ? m_bufferLock->ReleaseBuffer(m_lineHandle) : E_UNEXPECTED;
    if (FAILED(hr)) {
      RecordFailureOf(m_bufferLock, hr);
      return 0;
    }
    m_lineHandle = -1;
  }
  if (m_planeHandle >= 0) {
    const HRESULT hr = m_bufferLock ? m_bufferLock->ReleaseBuffer(m_planeHandle) : E_UNEXPECTED;
    if (FAILED(hr)) {
      RecordFailureOf(m_bufferLock, hr);
      return 0;
    }
    m_planeHandle = -1;
  }
  if (m_writeBackPending) {
    // Sends back the region noted by the lock in the type it was handed out in; the copy buffer
    // must stay untouched by other code until then.
    const HRESULT hr = m_provider->WriteRegion(m_channel, m_x0, m_line, m_plane, m_timePoint, 1, 1, 1, 1, m_countX,
                                               m_countY, m_countZ, m_countT, m_countX, m_countY, m_countZ,
                                               m_dataType, m_copyBuffer.GetSize(), m_copyBuffer.GetData());
    if (FAILED(hr)) {
      RecordFailureOf(m_provider, hr);
      return 0;
    }
    m_writeBackPending = 0;
  }
  return 1;
}

// Moves an open lock without ending it, so pointers handed out by the other source go on under
// this one. With null or itself it only ends this source's lock.
void CImageSource::TakeOver(CImageSource* other) {
  Unlock();
  if (!other || other == this) return;
  Share(m_provider, other->m_provider);
  Share(m_bufferLock, other->m_bufferLock);
  Share(m_extension, other->m_extension);
  Share(m_host, other->m_host);
  m_lineHandle = other->m_lineHandle;
  m_planeHandle = other->m_planeHandle;
  m_channel = other->m_channel, m_timePoint = other->m_timePoint, m_plane = other->m_plane;
  m_line = other->m_line, m_x0 = other->m_x0;
  m_countT = other->m_countT, m_countZ = other->m_countZ, m_countY = other->m_countY, m_countX = other->m_countX;
  m_dataType = other->m_dataType;
  m_writeBackPending = other->m_writeBackPending;
  m_direct = other->m_direct;
  // The line table points into the copy buffer, so the two blocks move as a pair.
  m_copyBuffer.TakeBlockFrom(other->m_copyBuffer);
  m_lineTable.TakeBlockFrom(other->m_lineTable);
  // The lock now has one owner; otherwise the other's Unlock or destructor would release the same
  // handle or write the region a second time.
  other->m_writeBackPending = 0;
  other->m_lineHandle = other->m_planeHandle = -1;
}

int CImageSource::Assign(const CImageSource* other) {
  if (!other || other == this) return 1;
  // Ends the lock through the old interfaces before they are replaced.
  if (!Unlock()) return 0;
  Share(m_host, other->m_host);
  // The provider may still be null here; this source then connects by itself on first use.
  Share(m_provider, other->m_provider);
  Share(m_bufferLock, other->m_bufferLock);
  Share(m_extension, other->m_extension);
  m_direct = other->m_direct;
  m_lineHandle = m_planeHandle = -1;
  return 1;
}
