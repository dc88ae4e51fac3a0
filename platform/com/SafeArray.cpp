#include "platform/com/SafeArray.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

namespace {

// Each descriptor is preceded by a 16-byte block whose last four bytes hold
// the element type (FADF_HAVEVARTYPE), as on Windows.
constexpr size_t kPrefix = 16;

size_t DescriptorSize(UINT dims) { return sizeof(SAFEARRAY) + (dims - 1) * sizeof(SAFEARRAYBOUND); }

ULONG ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_R4:
    case VT_ERROR:
    case VT_INT:
    case VT_UINT:
      return 4;
    case VT_R8:
    case VT_DATE:
    case VT_CY:
    case VT_I8:
    case VT_UI8:
      return 8;
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
      return sizeof(void*);
    case VT_VARIANT:
      return sizeof(VARIANT);
    default:
      return 0;
  }
}

USHORT FeaturesOf(VARTYPE vt) {
  switch (vt) {
    case VT_BSTR:
      return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_UNKNOWN:
      return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_DISPATCH:
      return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_VARIANT:
      return FADF_HAVEVARTYPE | FADF_VARIANT;
    default:
      return FADF_HAVEVARTYPE;
  }
}

void SetVartype(SAFEARRAY* a, VARTYPE vt) {
  DWORD value = vt;
  std::memcpy(reinterpret_cast<BYTE*>(a) - sizeof(DWORD), &value, sizeof value);
}

VARTYPE VartypeOf(SAFEARRAY* a) {
  if (a->fFeatures & FADF_BSTR) return VT_BSTR;
  if (a->fFeatures & FADF_UNKNOWN) return VT_UNKNOWN;
  if (a->fFeatures & FADF_DISPATCH) return VT_DISPATCH;
  if (a->fFeatures & FADF_VARIANT) return VT_VARIANT;
  if (a->fFeatures & FADF_HAVEVARTYPE) {
    DWORD value;
    std::memcpy(&value, reinterpret_cast<BYTE*>(a) - sizeof(DWORD), sizeof value);
    return static_cast<VARTYPE>(value);
  }
  return VT_EMPTY;
}

ULONGLONG CellCount(SAFEARRAY* a) {
  ULONGLONG n = 1;
  for (USHORT i = 0; i < a->cDims; ++i) n *= a->rgsabound[i].cElements;
  return n;
}

// The first index varies fastest; rgsabound[cDims - 1] describes it.
bool CellOffset(SAFEARRAY* a, const LONG* indices, ULONGLONG* cell) {
  ULONGLONG offset = 0;
  ULONGLONG multiplier = 1;
  for (USHORT d = 0; d < a->cDims; ++d) {
    const SAFEARRAYBOUND& b = a->rgsabound[a->cDims - 1 - d];
    LONGLONG i = static_cast<LONGLONG>(indices[d]) - b.lLbound;
    if (i < 0 || i >= static_cast<LONGLONG>(b.cElements)) return false;
    offset += static_cast<ULONGLONG>(i) * multiplier;
    multiplier *= b.cElements;
  }
  *cell = offset;
  return true;
}

void FreeCells(SAFEARRAY* a, ULONGLONG from, ULONGLONG to) {
  if (!a->pvData) return;
  auto* base = static_cast<BYTE*>(a->pvData);
  for (ULONGLONG i = from; i < to; ++i) {
    void* cell = base + i * a->cbElements;
    if (a->fFeatures & FADF_BSTR) {
      SysFreeString(*static_cast<BSTR*>(cell));
      *static_cast<BSTR*>(cell) = nullptr;
    } else if (a->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
      if (auto* unk = *static_cast<IUnknown**>(cell)) unk->Release();
      *static_cast<IUnknown**>(cell) = nullptr;
    } else if (a->fFeatures & FADF_VARIANT) {
      VariantClear(static_cast<VARIANT*>(cell));
    }
  }
}

HRESULT CopyCell(SAFEARRAY* a, const void* from, void* to) {
  if (a->fFeatures & FADF_BSTR) {
    BSTR s = *static_cast<const BSTR*>(from);
    BSTR copy = s ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(s), SysStringByteLen(s)) : nullptr;
    if (s && !copy) return E_OUTOFMEMORY;
    *static_cast<BSTR*>(to) = copy;
  } else if (a->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    IUnknown* unk = *static_cast<IUnknown* const*>(from);
    if (unk) unk->AddRef();
    *static_cast<IUnknown**>(to) = unk;
  } else if (a->fFeatures & FADF_VARIANT) {
    VariantInit(static_cast<VARIANT*>(to));
    return VariantCopy(static_cast<VARIANT*>(to), static_cast<const VARIANT*>(from));
  } else {
    std::memcpy(to, from, a->cbElements);
  }
  return S_OK;
}

}  // namespace

HRESULT SafeArrayAllocDescriptor(UINT dims, SAFEARRAY** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (dims == 0 || dims > 65535) return E_INVALIDARG;
  auto* block = static_cast<BYTE*>(std::calloc(1, kPrefix + DescriptorSize(dims)));
  if (!block) return E_OUTOFMEMORY;
  auto* a = reinterpret_cast<SAFEARRAY*>(block + kPrefix);
  a->cDims = static_cast<USHORT>(dims);
  *out = a;
  return S_OK;
}

HRESULT SafeArrayAllocDescriptorEx(VARTYPE vt, UINT dims, SAFEARRAY** out) {
  ULONG size = ElementSize(vt);
  if (size == 0) return DISP_E_BADVARTYPE;
  HRESULT hr = SafeArrayAllocDescriptor(dims, out);
  if (FAILED(hr)) return hr;
  (*out)->cbElements = size;
  (*out)->fFeatures = FeaturesOf(vt);
  SetVartype(*out, vt);
  return S_OK;
}

HRESULT SafeArrayAllocData(SAFEARRAY* a) {
  if (!a) return E_INVALIDARG;
  ULONGLONG bytes = CellCount(a) * a->cbElements;
  if (bytes > (ULONGLONG(1) << 40)) return E_OUTOFMEMORY;
  a->pvData = std::calloc(1, bytes == 0 ? 1 : static_cast<size_t>(bytes));
  return a->pvData ? S_OK : E_OUTOFMEMORY;
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
  if (!bounds) return nullptr;
  SAFEARRAY* a = nullptr;
  if (FAILED(SafeArrayAllocDescriptorEx(vt, dims, &a))) return nullptr;
  for (UINT d = 0; d < dims; ++d) a->rgsabound[dims - 1 - d] = bounds[d];
  if (FAILED(SafeArrayAllocData(a))) {
    SafeArrayDestroyDescriptor(a);
    return nullptr;
  }
  return a;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
  SAFEARRAYBOUND bound = {elements, lowerBound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroyData(SAFEARRAY* a) {
  if (!a) return E_INVALIDARG;
  if (a->cLocks) return DISP_E_ARRAYISLOCKED;
  FreeCells(a, 0, CellCount(a));
  if (!(a->fFeatures & (FADF_STATIC | FADF_EMBEDDED))) {
    std::free(a->pvData);
    a->pvData = nullptr;
  }
  return S_OK;
}

HRESULT SafeArrayDestroyDescriptor(SAFEARRAY* a) {
  if (!a) return E_INVALIDARG;
  if (a->cLocks) return DISP_E_ARRAYISLOCKED;
  std::free(reinterpret_cast<BYTE*>(a) - kPrefix);
  return S_OK;
}

HRESULT SafeArrayDestroy(SAFEARRAY* a) {
  if (!a) return S_OK;
  if (a->cLocks) return DISP_E_ARRAYISLOCKED;
  SafeArrayDestroyData(a);
  return SafeArrayDestroyDescriptor(a);
}

UINT SafeArrayGetDim(SAFEARRAY* a) { return a ? a->cDims : 0; }
UINT SafeArrayGetElemsize(SAFEARRAY* a) { return a ? a->cbElements : 0; }

HRESULT SafeArrayGetLBound(SAFEARRAY* a, UINT dim, LONG* bound) {
  if (!a || !bound) return E_INVALIDARG;
  if (dim < 1 || dim > a->cDims) return DISP_E_BADINDEX;
  *bound = a->rgsabound[a->cDims - dim].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* a, UINT dim, LONG* bound) {
  if (!a || !bound) return E_INVALIDARG;
  if (dim < 1 || dim > a->cDims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& b = a->rgsabound[a->cDims - dim];
  *bound = static_cast<LONG>(static_cast<LONGLONG>(b.lLbound) + b.cElements - 1);
  return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* a, VARTYPE* vt) {
  if (!a || !vt) return E_INVALIDARG;
  *vt = VartypeOf(a);
  return *vt == VT_EMPTY ? E_INVALIDARG : S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* a) {
  if (!a) return E_INVALIDARG;
  if (a->cLocks == 65535) return E_UNEXPECTED;
  ++a->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* a) {
  if (!a) return E_INVALIDARG;
  if (a->cLocks == 0) return E_UNEXPECTED;
  --a->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* a, void** data) {
  if (!a || !data) return E_INVALIDARG;
  HRESULT hr = SafeArrayLock(a);
  *data = SUCCEEDED(hr) ? a->pvData : nullptr;
  return hr;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* a) { return SafeArrayUnlock(a); }

HRESULT SafeArrayPtrOfIndex(SAFEARRAY* a, LONG* indices, void** element) {
  if (!a || !indices || !element) return E_INVALIDARG;
  ULONGLONG cell;
  if (!CellOffset(a, indices, &cell)) return DISP_E_BADINDEX;
  *element = static_cast<BYTE*>(a->pvData) + cell * a->cbElements;
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* a, LONG* indices, void* value) {
  if (!a || !indices || !value) return E_INVALIDARG;
  void* cell;
  HRESULT hr = SafeArrayPtrOfIndex(a, indices, &cell);
  if (FAILED(hr)) return hr;
  SafeArrayLock(a);
  hr = CopyCell(a, cell, value);
  SafeArrayUnlock(a);
  return hr;
}

HRESULT SafeArrayPutElement(SAFEARRAY* a, LONG* indices, void* value) {
  if (!a || !indices) return E_INVALIDARG;
  void* cell;
  HRESULT hr = SafeArrayPtrOfIndex(a, indices, &cell);
  if (FAILED(hr)) return hr;
  SafeArrayLock(a);
  if (a->fFeatures & FADF_BSTR) {
    // The BSTR itself is passed, not its address.
    BSTR s = static_cast<BSTR>(value);
    BSTR copy = s ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(s), SysStringByteLen(s)) : nullptr;
    if (s && !copy) {
      hr = E_OUTOFMEMORY;
    } else {
      SysFreeString(*static_cast<BSTR*>(cell));
      *static_cast<BSTR*>(cell) = copy;
    }
  } else if (a->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    auto* unk = static_cast<IUnknown*>(value);
    if (unk) unk->AddRef();
    if (auto* old = *static_cast<IUnknown**>(cell)) old->Release();
    *static_cast<IUnknown**>(cell) = unk;
  } else if (!value) {
    hr = E_INVALIDARG;
  } else if (a->fFeatures & FADF_VARIANT) {
    hr = VariantCopy(static_cast<VARIANT*>(cell), static_cast<const VARIANT*>(value));
  } else {
    std::memcpy(cell, value, a->cbElements);
  }
  SafeArrayUnlock(a);
  return hr;
}

HRESULT SafeArrayCopyData(SAFEARRAY* source, SAFEARRAY* target) {
  if (!source || !target) return E_INVALIDARG;
  if (source->cDims != target->cDims || source->cbElements != target->cbElements ||
      std::memcmp(source->rgsabound, target->rgsabound, source->cDims * sizeof(SAFEARRAYBOUND)) != 0)
    return E_INVALIDARG;
  FreeCells(target, 0, CellCount(target));
  auto* from = static_cast<BYTE*>(source->pvData);
  auto* to = static_cast<BYTE*>(target->pvData);
  ULONGLONG n = CellCount(source);
  for (ULONGLONG i = 0; i < n; ++i) {
    HRESULT hr = CopyCell(source, from + i * source->cbElements, to + i * source->cbElements);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!source) return S_OK;
  SAFEARRAY* a = nullptr;
  HRESULT hr = SafeArrayAllocDescriptor(source->cDims, &a);
  if (FAILED(hr)) return hr;
  a->cbElements = source->cbElements;
  a->fFeatures = source->fFeatures & ~(FADF_AUTO | FADF_STATIC | FADF_EMBEDDED | FADF_FIXEDSIZE);
  std::memcpy(reinterpret_cast<BYTE*>(a) - kPrefix, reinterpret_cast<BYTE*>(source) - kPrefix, kPrefix);
  std::memcpy(a->rgsabound, source->rgsabound, source->cDims * sizeof(SAFEARRAYBOUND));
  if (FAILED(hr = SafeArrayAllocData(a)) || FAILED(hr = SafeArrayCopyData(source, a))) {
    SafeArrayDestroy(a);
    return hr;
  }
  *out = a;
  return S_OK;
}

HRESULT SafeArrayRedim(SAFEARRAY* a, SAFEARRAYBOUND* lastBound) {
  if (!a || !lastBound) return E_INVALIDARG;
  if (a->cLocks) return DISP_E_ARRAYISLOCKED;
  if (a->fFeatures & FADF_FIXEDSIZE) return DISP_E_ARRAYISLOCKED;
  ULONGLONG oldCount = CellCount(a);
  ULONGLONG slice = a->rgsabound[0].cElements ? oldCount / a->rgsabound[0].cElements : 0;
  if (slice == 0) {
    slice = 1;
    for (USHORT i = 1; i < a->cDims; ++i) slice *= a->rgsabound[i].cElements;
  }
  ULONGLONG newCount = slice * lastBound->cElements;
  if (newCount < oldCount) FreeCells(a, newCount, oldCount);
  size_t bytes = static_cast<size_t>(newCount * a->cbElements);
  void* data = std::realloc(a->pvData, bytes == 0 ? 1 : bytes);
  if (!data) return E_OUTOFMEMORY;
  if (newCount > oldCount) std::memset(static_cast<BYTE*>(data) + oldCount * a->cbElements, 0, (newCount - oldCount) * a->cbElements);
  a->pvData = data;
  a->rgsabound[0] = *lastBound;
  return S_OK;
}
