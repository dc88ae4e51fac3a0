/*
 * Answers size and sample-format questions about one channel of a store and hands out a byte
 * record that is filled once, in the constructor. The size and format getters take a fresh
 * DcvVolume at each call, so they follow the store, while the record keeps the values it had when
 * the object was made. A use of the store and an application lock are held from construction to
 * destruction.
 */
#include "dataserver/calc/DcvImageHeader.h"

#include <cstring>

#include "dataserver/calc/DcvVolume.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/afx/OleLock.h"

// Copies with memcpy because the record is a plain byte array, so an offset need not meet the
// alignment of a LONG. The caller keeps offset + 4 within the record; no range is checked.
LONG DcvImageHeaderRecord::IntAt(int offset) const {
  LONG v;
  std::memcpy(&v, bytes + offset, sizeof v);
  return v;
}

double DcvImageHeaderRecord::DoubleAt(int offset) const {
  double v;
  std::memcpy(&v, bytes + offset, sizeof v);
  return v;
}

void DcvImageHeaderRecord::SetInt(int offset, LONG value) { std::memcpy(bytes + offset, &value, sizeof value); }

void DcvImageHeaderRecord::SetDouble(int offset, double value) { std::memcpy(bytes + offset, &value, sizeof value); }

static_assert(sizeof(DcvImageHeaderRecord) == 2536);

CDcvImageHeader::CDcvImageHeader(CImageDataStore* store, int plane, int time, int channel)
    : m_store(store), m_plane(plane), m_time(time), m_channel(channel) {
  AfxOleLockApp();
  if (m_store) m_store->AddRef();
  // Comes after the use is taken, because Fill reads the store.
  Fill();
}

CDcvImageHeader::~CDcvImageHeader() {
  if (m_store) m_store->Release();
  AfxOleUnlockApp();
}

void CDcvImageHeader::Fill() {
  std::memset(m_record.bytes, 0, sizeof m_record.bytes);
  const DcvVolume v = DcvVolume::Of(m_store, m_channel);
  if (!v.valid) return;
  m_record.SetInt(0, v.width);
  m_record.SetInt(4, v.height);
  m_record.SetInt(8, v.depth);
  m_record.SetInt(12, v.bytesPerSample);
  // A channel whose data type lies outside 1 to 6 gets only the four fields above, the last of
  // them 0.
  if (!v.typeCode) return;
  // With 512 samples of 2 bytes and 512 lines, a line takes 1024 bytes and offsets 36 and 44 both
  // receive 524288.
  const LONG lineBytes = v.bytesPerSample * v.width;
  m_record.SetInt(16, v.typeCode);
  m_record.SetInt(20, v.significantBits);
  m_record.SetInt(24, lineBytes);
  m_record.SetInt(28, lineBytes);
  m_record.SetInt(32, v.lines);
  m_record.SetInt(36, lineBytes * v.lines);
  m_record.SetInt(40, v.width);
  m_record.SetInt(44, lineBytes * v.lines);
  m_record.SetInt(184, 1);
  double x, y, z;
  m_store->GetVoxelSize(x, y, z);
  m_record.SetDouble(192, x * 100);
  // With one line per plane the planes stand in for the image's lines, so the spacing between rows
  // is the Z size.
  m_record.SetDouble(200, (v.linePerPlane ? z : y) * 100);
  m_record.SetDouble(1304, 1.0);
}

STDMETHODIMP CDcvImageHeader::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDcvImageHeader)) {
    *object = static_cast<IDcvImageHeader*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CDcvImageHeader::AddRef() { return static_cast<ULONG>(++m_refs); }

STDMETHODIMP_(ULONG) CDcvImageHeader::Release() {
  const LONG left = --m_refs;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP CDcvImageHeader::GetImageCount(LONG* count) {
  if (!count) return E_POINTER;
  if (!m_store) return E_FAIL;
  *count = 1;
  return S_OK;
}

STDMETHODIMP CDcvImageHeader::GetWidth(LONG* width) {
  if (!width) return E_POINTER;
  const DcvVolume v = DcvVolume::Of(m_store, m_channel);
  if (!v.valid) return E_FAIL;
  *width = v.width;
  return S_OK;
}

STDMETHODIMP CDcvImageHeader::GetHeight(LONG* height) {
  if (!height) return E_POINTER;
  const DcvVolume v = DcvVolume::Of(m_store, m_channel);
  if (!v.valid) return E_FAIL;
  *height = v.height;
  return S_OK;
}

STDMETHODIMP CDcvImageHeader::GetSignificantBits(LONG* bits) {
  if (!bits) return E_POINTER;
  const DcvVolume v = DcvVolume::Of(m_store, m_channel);
  if (!v.valid || !v.significantBits) return E_FAIL;
  *bits = v.significantBits;
  return S_OK;
}

STDMETHODIMP CDcvImageHeader::GetSampleType(LONG* type) {
  if (!type) return E_POINTER;
  const DcvVolume v = DcvVolume::Of(m_store, m_channel);
  if (!v.valid || !v.imageSampleType) return E_FAIL;
  *type = v.imageSampleType;
  return S_OK;
}

STDMETHODIMP CDcvImageHeader::GetHeaderRecord(void** record) {
  // The pointer leads into this object, so it is valid only while the caller holds a reference on
  // the header.
  if (!record) return E_POINTER;
  if (!m_store) return E_FAIL;
  *record = &m_record;
  return S_OK;
}
