#include "automation/testing/FakeRecordingDocument.h"

#include <algorithm>
#include <cstring>

#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

FakeRecordingDocument::FakeRecordingDocument(LONG x, LONG y, LONG z, LONG t, std::vector<LONG> codes)
    : m_x(x), m_y(y), m_z(z), m_t(t), m_codes(std::move(codes)) {
  m_samples.assign(static_cast<size_t>(m_x) * m_y * m_z * m_t * m_codes.size(), 0);
}

FakeRecordingDocument::~FakeRecordingDocument() {
  for (VARIANT* kept : m_kept) {
    VariantClear(kept);
    delete kept;
  }
}

STDMETHODIMP FakeRecordingDocument::QueryInterface(REFIID riid, void** object) {
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IDarvoRecordingDoc) {
    *object = static_cast<IDarvoRecordingDoc*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

bool FakeRecordingDocument::InRange(LONG c, LONG t, LONG z, LONG line) const {
  return c >= 0 && c < static_cast<LONG>(m_codes.size()) && t >= 0 && t < m_t && z >= 0 && z < m_z && line >= 0 &&
         line < m_y;
}

LONG FakeRecordingDocument::Sample(LONG c, LONG t, LONG z, LONG line, LONG x) const {
  return m_samples[(((static_cast<size_t>(c) * m_t + t) * m_z + z) * m_y + line) * m_x + x];
}

void FakeRecordingDocument::SetSample(LONG c, LONG t, LONG z, LONG line, LONG x, LONG value) {
  m_samples[(((static_cast<size_t>(c) * m_t + t) * m_z + z) * m_y + line) * m_x + x] = value;
}

HRESULT FakeRecordingDocument::Dimension(int number, LONG value, LONG* size) const {
  if (!size) return E_POINTER;
  if (failDimension == number) return E_FAIL;
  *size = value;
  return S_OK;
}

STDMETHODIMP FakeRecordingDocument::GetDimensionX(LONG* size) { return Dimension(0, m_x, size); }
STDMETHODIMP FakeRecordingDocument::GetDimensionY(LONG* size) { return Dimension(1, m_y, size); }
STDMETHODIMP FakeRecordingDocument::GetDimensionZ(LONG* size) { return Dimension(2, m_z, size); }
STDMETHODIMP FakeRecordingDocument::GetDimensionTime(LONG* size) { return Dimension(3, m_t, size); }
STDMETHODIMP FakeRecordingDocument::GetDimensionChannels(LONG* size) {
  return Dimension(4, static_cast<LONG>(m_codes.size()), size);
}

STDMETHODIMP FakeRecordingDocument::get_ScanLine(LONG c, LONG t, LONG z, LONG line, LONG* samplesPerLine,
                                                 LONG* bytesPerPixel, VARIANT* result) {
  if (!samplesPerLine || !bytesPerPixel || !result) return E_POINTER;
  ++reads;
  if (!InRange(c, t, z, line) || (z == failReadPlane && line == failReadLine)) return E_FAIL;
  const LONG code = m_codes[static_cast<size_t>(c)];
  LONG format = *bytesPerPixel;
  if (format != 1 && format != 2) format = *bytesPerPixel = code;
  *samplesPerLine = m_x;
  const VARTYPE vt = format == 1 ? VT_UI1 : format == 4 ? VT_I4 : VT_UI2;
  SAFEARRAY* array = SafeArrayCreateVector(vt, 0, static_cast<ULONG>(m_x));
  if (!array) return E_OUTOFMEMORY;
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  for (LONG x = 0; x < m_x; ++x) {
    const LONG value = Sample(c, t, z, line, x);
    if (vt == VT_UI1) static_cast<BYTE*>(data)[x] = static_cast<BYTE>(std::clamp<LONG>(value, 0, 255));
    else if (vt == VT_UI2) static_cast<USHORT*>(data)[x] = static_cast<USHORT>(std::clamp<LONG>(value, 0, 65535));
    else static_cast<LONG*>(data)[x] = value;
  }
  SafeArrayUnaccessData(array);
  VariantInit(result);
  if (!deliverByReference) {
    result->vt = VT_ARRAY | vt;
    result->parray = array;
    return S_OK;
  }
  VARIANT* inner = new VARIANT;
  VariantInit(inner);
  inner->vt = VT_ARRAY | vt;
  inner->parray = array;
  m_kept.push_back(inner);
  result->vt = VT_BYREF | VT_VARIANT;
  result->pvarVal = inner;
  return S_OK;
}

STDMETHODIMP FakeRecordingDocument::put_ScanLine(LONG c, LONG t, LONG z, LONG line, LONG* samplesPerLine,
                                                 LONG* bytesPerPixel, VARIANT value) {
  if (!samplesPerLine || !bytesPerPixel) return E_POINTER;
  if (!InRange(c, t, z, line) || (z == failWritePlane && line == failWriteLine)) return E_FAIL;
  const VARIANT* holder = (value.vt == (VT_BYREF | VT_VARIANT)) ? value.pvarVal : &value;
  if (!holder || !(holder->vt & VT_ARRAY)) return E_INVALIDARG;
  SAFEARRAY* array = (holder->vt & VT_BYREF) ? *holder->pparray : holder->parray;
  if (!array || SafeArrayGetDim(array) != 1) return E_INVALIDARG;
  const LONG width = *bytesPerPixel;
  if (width != 1 && width != 2) return E_INVALIDARG;
  if (static_cast<LONG>(SafeArrayGetElemsize(array)) != width) return E_INVALIDARG;
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  const LONG count = std::min(*samplesPerLine, m_x);
  if (upper - lower + 1 < count) return E_INVALIDARG;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) return E_FAIL;
  for (LONG x = 0; x < count; ++x)
    SetSample(c, t, z, line, x, width == 1 ? static_cast<BYTE*>(data)[x] : static_cast<USHORT*>(data)[x]);
  SafeArrayUnaccessData(array);
  stored.emplace_back(c, t, z, line);
  return S_OK;
}
