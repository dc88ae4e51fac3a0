/*
 * Presents one channel at one time point of an image data store as a COM image, either the whole
 * volume or a single plane of it. Attach sets the store and the position, and the size and type
 * queries ask DcvVolume afresh on each call, so nothing about the store's size is cached here.
 * Pixels are read through a plane access object, and CopyFrom pulls lines from another image into
 * the store. Without a store, the header, voxel sizes, properties, copying and plane access answer
 * E_FAIL, while the plane count is 0.
 */
#include "dataserver/calc/DcvImage.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dataserver/calc/DcvImageHeader.h"
#include "dataserver/calc/DcvPlaneAccess.h"
#include "dataserver/calc/DcvVolume.h"
#include "dataserver/calc/DcvVoxelSize.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/afx/OleLock.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"

CDcvImage::CDcvImage() {
  // Keeps the application from shutting down while a client holds this object; the destructor
  // undoes it, so the two calls must stay paired.
  AfxOleLockApp();
  // A default name until PutName replaces it. Two images made within the same clock tick get the
  // same name, so it does not identify an object.
  m_name.Format("KQV%ld", static_cast<long>(GetTickCount()));
}

CDcvImage::~CDcvImage() {
  // Gives back the store before the application lock is dropped.
  Attach(nullptr, -1, 0, 0);
  AfxOleUnlockApp();
}

void CDcvImage::Attach(CImageDataStore* store, int plane, int time, int channel) {
  // The new store is referenced before the old one is released. In the other order, attaching the
  // same store again could destroy it when this object held the last reference.
  if (store) store->AddRef();
  if (m_store) m_store->Release();
  m_store = store;
  // Without a store the position returns to its neutral values; plane -1 stands for the whole
  // volume.
  if (!store) plane = -1, time = 0, channel = 0;
  m_plane = plane, m_time = time, m_channel = channel;
}

STDMETHODIMP CDcvImage::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IDcvImage)) {
    *object = static_cast<IDcvImage*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CDcvImage::AddRef() { return static_cast<ULONG>(++m_refs); }

STDMETHODIMP_(ULONG) CDcvImage::Release() {
  // The count is kept in a local because the member no longer exists once the object has deleted
  // itself.
  const LONG left = --m_refs;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP CDcvImage::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return E_NOTIMPL;
}

STDMETHODIMP CDcvImage::GetName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = yrel::com::BstrFromUtf8(static_cast<const char*>(m_name));
  return *name ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CDcvImage::PutName(BSTR name) {
  // By COM convention a null string means an empty one, so it clears the name and is no error.
  if (!name) {
    m_name.Empty();
    return S_OK;
  }
  return m_name.Assign(yrel::com::BstrToUtf8(name).c_str()) ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CDcvImage::GetDimensionCode(LONG* code) {
  if (!code) return E_POINTER;
  const DcvVolume v = DcvVolume::Of(m_store, m_channel);
  if (!v.valid) return E_FAIL;
  *code = v.planes < 2 ? 1 : 84;
  return S_OK;
}

STDMETHODIMP CDcvImage::GetWidth(LONG* width) {
  if (!width) return E_POINTER;
  const DcvVolume v = DcvVolume::Of(m_store, m_channel);
  if (!v.valid) return E_FAIL;
  *width = v.width;
  return S_OK;
}

STDMETHODIMP CDcvImage::GetHeight(LONG* height) {
  if (!height) return E_POINTER;
  const DcvVolume v = DcvVolume::Of(m_store, m_channel);
  if (!v.valid) return E_FAIL;
  *height = v.height;
  return S_OK;
}

STDMETHODIMP CDcvImage::GetDepth(LONG* depth) {
  if (!depth) return E_POINTER;
  const DcvVolume v = DcvVolume::Of(m_store, m_channel);
  if (!v.valid) return E_FAIL;
  *depth = v.depth;
  return S_OK;
}

STDMETHODIMP CDcvImage::GetSampleType(LONG* type) {
  if (!type) return E_POINTER;
  const DcvVolume v = DcvVolume::Of(m_store, m_channel);
  // A sample type of 0 means the channel's data has no counterpart in this interface; CopyFrom
  // refuses such a channel too.
  if (!v.valid || !v.imageSampleType) return E_FAIL;
  *type = v.imageSampleType;
  return S_OK;
}

STDMETHODIMP CDcvImage::GetHeader(IDcvImageHeader** header) {
  if (!header) return E_POINTER;
  *header = nullptr;
  if (!m_store) return E_FAIL;
  // The nothrow form turns a shortage into an error code, as no exception may cross a COM call.
  // The AddRef that follows is the reference the caller must release.
  auto* made = new (std::nothrow) CDcvImageHeader(m_store, m_plane, m_time, m_channel);
  if (!made) return E_OUTOFMEMORY;
  made->AddRef();
  *header = made;
  return S_OK;
}

HRESULT CDcvImage::Constant76(LONG* value) {
  if (!value) return E_POINTER;
  if (!m_store) return E_FAIL;
  *value = 76;
  return S_OK;
}

STDMETHODIMP CDcvImage::GetVoxelSizes(IDcvVoxelSize** sizes) {
  if (!sizes) return E_POINTER;
  *sizes = nullptr;
  if (!m_store) return E_FAIL;
  auto* made = new (std::nothrow) CDcvVoxelSize(m_store);
  if (!made) return E_OUTOFMEMORY;
  made->AddRef();
  *sizes = made;
  return S_OK;
}

bool CDcvImage::PropertyValue(LONG number, VARIANT* value) {
  auto asDouble = [&](double d) {
    value->vt = VT_R8;
    value->dblVal = d;
    return true;
  };
  auto asInt = [&](LONG i) {
    value->vt = VT_I4;
    value->lVal = i;
    return true;
  };
  switch (number) {
    case 258: return asDouble(0.0);
    // 12-bit data gives 0.0625, which is 1/16; every other type gives 1.0.
    case 259: return asDouble(DcvVolume::Of(m_store, m_channel).dataType == kImageType12Bit ? 0.0625 : 1.0);
    case 262: return asDouble(1.0);
    case 2817:
    case 2818:
    case 2827: return asInt(0);
    case 2819: return asInt(m_plane);
    case 2820: return asInt(m_channel);
    case 2821: return asInt(m_time);
    default: return false;
  }
}

STDMETHODIMP CDcvImage::GetProperty(LONG number, VARIANT* value) {
  if (!value) return E_INVALIDARG;
  if (!m_store) return E_FAIL;
  // Filled in a local first, so the caller's variant stays untouched when the number is unknown.
  VARIANT v{};
  if (!PropertyValue(number, &v)) return E_NOTIMPL;
  *value = v;
  return S_OK;
}

STDMETHODIMP CDcvImage::CheckProperty(LONG number, VARIANT value) {
  if (!m_store) return E_FAIL;
  VARIANT expected{};
  switch (number) {
    case 258:
    case 259:
    case 262:
      PropertyValue(number, &expected);
      // The variant must be a double: an integer 1 is refused even where 1.0 is expected. The
      // tolerance is absolute.
      return value.vt == VT_R8 && std::fabs(value.dblVal - expected.dblVal) <= 1e-10 ? S_OK : E_INVALIDARG;
    case 2820:
    case 2821:
      PropertyValue(number, &expected);
      return value.vt == VT_I4 && value.lVal == expected.lVal ? S_OK : E_INVALIDARG;
    default:
      return E_NOTIMPL;
  }
}

STDMETHODIMP CDcvImage::CopyFrom(IDcvImage* source) {
  if (!source) return E_POINTER;
  if (!m_store) return E_FAIL;
  const DcvVolume v = DcvVolume::Of(m_store, m_channel);
  if (!v.valid) return E_FAIL;
  LONG width = 0, height = 0, depth = 0, type = 0;
  if (HRESULT hr = source->GetWidth(&width); FAILED(hr)) return hr;
  if (HRESULT hr = source->GetHeight(&height); FAILED(hr)) return hr;
  if (HRESULT hr = source->GetDepth(&depth); FAILED(hr)) return hr;
  if (HRESULT hr = source->GetSampleType(&type); FAILED(hr)) return hr;
  // Here each plane of the store holds one line, so the source's rows become planes: a height of
  // 200 gives depth 200 and height 1. Depth must take the height before the height is overwritten.
  if (v.linePerPlane) depth = height, height = 1;
  // Copies only what both sides have: a 512 x 512 x 10 source into a 256 x 256 x 20 volume copies
  // 256 x 256 x 10 and leaves the other planes as they were.
  width = std::min<LONG>(width, v.samples);
  height = std::min<LONG>(height, v.lines);
  depth = std::min<LONG>(depth, v.planes);
  // Only a source of this channel's sample type can be copied.
  if (!v.imageSampleType || type != v.imageSampleType) return E_FAIL;
  IDcvPlaneAccess* access = nullptr;
  if (HRESULT hr = source->GetPlaneAccess(2, &access); FAILED(hr)) return hr;
  if (!access) return E_FAIL;
  HRESULT result = S_OK;
  auto copyLine = [&](void* line, int plane, int y) {
    if (!line) return E_FAIL;
    return m_store->WriteLine(m_channel, m_time, plane, y, width, v.dataType, line) ? S_OK : E_FAIL;
  };
  if (v.linePerPlane) {
    void** table = nullptr;
    result = access->GetPlaneLines(0, &table, nullptr);
    if (SUCCEEDED(result) && !table) result = E_FAIL;
    for (LONG z = 0; SUCCEEDED(result) && z < depth; ++z) result = copyLine(table[z], z, 0);
  } else {
    // The first failure ends both loops, and lines already written stay in the store.
    for (LONG z = 0; SUCCEEDED(result) && z < depth; ++z) {
      void** table = nullptr;
      result = access->GetPlaneLines(z, &table, nullptr);
      if (SUCCEEDED(result) && !table) result = E_FAIL;
      for (LONG y = 0; SUCCEEDED(result) && y < height; ++y) result = copyLine(table[y], z, y);
    }
  }
  // Reached after success and failure alike, because the loops record errors in the result and do
  // not return.
  access->Release();
  return result;
}

STDMETHODIMP CDcvImage::GetPlaneAccess(LONG mode, IDcvPlaneAccess** access) {
  if (!access) return E_POINTER;
  *access = nullptr;
  if (!m_store) return E_FAIL;
  if (mode != 2) return E_FAIL;
  auto* made = new (std::nothrow) CDcvPlaneAccess(this);
  if (!made) return E_OUTOFMEMORY;
  made->AddRef();
  *access = made;
  return S_OK;
}

STDMETHODIMP CDcvImage::GetPlaneCount(LONG* count) {
  if (!count) return E_POINTER;
  const DcvVolume v = DcvVolume::Of(m_store, m_channel);
  // A whole volume reports its planes, but an image of a single plane reports 0, as it has none
  // below it. A store with one line per plane counts as one plane.
  if (!m_store || !v.valid)
    *count = 0;
  else if (v.linePerPlane)
    *count = 1;
  else
    *count = m_plane == -1 ? v.planes : 0;
  return S_OK;
}

STDMETHODIMP CDcvImage::GetPlaneObject(LONG plane, IDcvImage** image) {
  if (!image) return E_POINTER;
  *image = nullptr;
  if (!m_store) return E_FAIL;
  const DcvVolume v = DcvVolume::Of(m_store, m_channel);
  if (plane < 0 || plane >= v.planes) return E_INVALIDARG;
  auto* made = new (std::nothrow) CDcvImage;
  if (!made) return E_OUTOFMEMORY;
  // The new image takes its own reference to the store, so it stays usable after this one is
  // released.
  made->Attach(m_store, plane, m_time, m_channel);
  made->AddRef();
  *image = made;
  return S_OK;
}

STDMETHODIMP CDcvImage::CheckFormat(SHORT format, LONG, SHORT kind, LONG) {
  // Only this one pair of format and kind is accepted; the unnamed arguments play no part.
  return format == 3 && kind == 84 ? S_OK : E_FAIL;
}

STDMETHODIMP CDcvImage::GetReserved112(LONG* value) {
  if (value) *value = 0;
  return E_NOTIMPL;
}
