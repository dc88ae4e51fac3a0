/*
 * Lends the lines of one image plane to the server as an array of pointers to private copies, and
 * carries its changes back into the store. GetPlaneLines keeps a working and an untouched copy of
 * each line and builds m_table from the working ones; FlushLines compares the pairs and writes
 * only lines that differ. Pointers handed out earlier are dead once FlushLines has run.
 */
#include "dataserver/calc/DcvPlaneAccess.h"

#include <cstring>
#include <new>

#include "dataserver/calc/DcvImage.h"
#include "dataserver/calc/DcvVolume.h"
#include "dataserver/image/ImageDataAccessor.h"
#include "platform/afx/OleLock.h"

CDcvPlaneAccess::CDcvPlaneAccess(CDcvImage* image) : m_image(image) {
  AfxOleLockApp();
  if (m_image) m_image->AddRef();
}

CDcvPlaneAccess::~CDcvPlaneAccess() {
  FlushLines();
  if (m_image) m_image->Release();
  AfxOleUnlockApp();
}

STDMETHODIMP CDcvPlaneAccess::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDcvPlaneAccess)) {
    *object = static_cast<IDcvPlaneAccess*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CDcvPlaneAccess::AddRef() { return static_cast<ULONG>(++m_refs); }

STDMETHODIMP_(ULONG) CDcvPlaneAccess::Release() {
  const LONG left = --m_refs;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

void CDcvPlaneAccess::FlushLines() {
  if (m_copyStore) {
    const int type = m_copyStore->GetGeometry().GetChannelDataType(m_channel);
    for (const LineCopy& copy : m_lines) {
      if (copy.data == copy.original) continue;
      // The sample count is recovered from the byte length: 2048 bytes at 2 bytes a sample give
      // 1024.
      const int count = static_cast<int>(copy.data.size()) / CImageGeometry::BytesPerSample(type);
      m_copyStore->WriteLine(m_channel, m_time, copy.plane, copy.line, count, type, copy.data.data());
    }
    m_copyStore->Release();
    m_copyStore = nullptr;
  }
  m_lines.clear();
  m_table.clear();
}

STDMETHODIMP CDcvPlaneAccess::Rebind(IDcvImage* image) {
  FlushLines();
  // Only the image this object was made for is accepted. The flush above has already happened even
  // when the call is refused.
  if (!image || image != static_cast<IDcvImage*>(m_image)) return E_FAIL;
  m_bound = true;
  return S_OK;
}

STDMETHODIMP CDcvPlaneAccess::Unbind() {
  FlushLines();
  m_bound = false;
  return S_OK;
}

STDMETHODIMP CDcvPlaneAccess::GetPlaneLines(LONG plane, void*** lines, LONG* layout) {
  if (!lines || !m_image || !m_bound) return E_FAIL;
  *lines = nullptr;
  CImageDataStore* store = m_image->GetStore();
  // Earlier changes must reach the store before lines are read again, or the new copies would hold
  // the old samples.
  FlushLines();
  if (!store) return E_FAIL;
  const int channel = m_image->GetChannelIndex(), time = m_image->GetTimeIndex();
  const DcvVolume v = DcvVolume::Of(store, channel);
  if (!v.valid || !v.bytesPerSample) return E_FAIL;
  // An image bound to one plane overrides the argument; the caller chooses only when the image's
  // plane is -1.
  const int wanted = m_image->GetPlaneIndex() == -1 ? plane : m_image->GetPlaneIndex();
  if (!v.linePerPlane && (wanted < 0 || wanted >= v.planes)) return E_FAIL;
  const size_t lineBytes = static_cast<size_t>(v.samples) * v.bytesPerSample;
  try {
    // Copy in under the store's lock, which ends with the accessor.
    CImageDataAccessor accessor(store);
    const int count = v.linePerPlane ? v.planes : v.lines;
    m_lines.reserve(count);
    for (int i = 0; i < count; ++i) {
      const int z = v.linePerPlane ? i : wanted, y = v.linePerPlane ? 0 : i;
      const auto* line = static_cast<const BYTE*>(accessor.GetLine(channel, time, z, y, FALSE));
      if (!line) {
        m_lines.clear();
        return E_FAIL;
      }
      LineCopy copy{z, y, std::vector<BYTE>(line, line + lineBytes), {}};
      copy.original = copy.data;
      m_lines.push_back(std::move(copy));
    }
    // Built only when all lines are in, so a line that cannot be read leaves no partial table.
    for (LineCopy& copy : m_lines) m_table.push_back(copy.data.data());
  } catch (const std::bad_alloc&) {
    m_lines.clear();
    m_table.clear();
    return E_OUTOFMEMORY;
  }
  // The copies keep their own use of the store, and their channel and time, because the image may
  // be attached elsewhere before they are written back.
  store->AddRef();
  m_copyStore = store;
  m_channel = channel, m_time = time;
  *lines = m_table.data();
  if (!layout) return S_OK;
  if (!v.typeCode) return E_FAIL;
  const LONG record[7] = {v.width, v.height, v.depth, v.bytesPerSample, v.typeCode, v.significantBits,
                          static_cast<LONG>(lineBytes)};
  std::memcpy(layout, record, sizeof record);
  return S_OK;
}
