#include "automation/testing/FakeVectorOverlay.h"

#include <algorithm>
#include <cstring>

#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

STDMETHODIMP FakeVectorOverlay::QueryInterface(REFIID riid, void** object) {
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IDarvoVectorOverlay) {
    *object = static_cast<IDarvoVectorOverlay*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT FakeVectorOverlay::Answer(const Element& element, LONG* left, LONG* top, LONG* right, LONG* bottom,
                                  VARIANT* mask) {
  if (!left || !top || !right || !bottom || !mask) return E_POINTER;
  VariantInit(mask);
  *left = element.left, *top = element.top, *right = element.right, *bottom = element.bottom;
  const LONG width = element.right - element.left, height = element.bottom - element.top;
  if (width <= 0 || height <= 0) return S_OK;
  const ULONG count = static_cast<ULONG>(width) * static_cast<ULONG>(height);
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, count);
  if (!array) return E_OUTOFMEMORY;
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  if (element.mask.empty()) std::memset(data, 1, count);
  else std::memcpy(data, element.mask.data(), std::min<size_t>(count, element.mask.size()));
  SafeArrayUnaccessData(array);
  mask->vt = VT_ARRAY | VT_UI1;
  mask->parray = array;
  return S_OK;
}

STDMETHODIMP FakeVectorOverlay::MakeRoiMask(LONG* left, LONG* top, LONG* right, LONG* bottom, LONG boundaryLeft,
                                            LONG boundaryTop, LONG boundaryRight, LONG boundaryBottom,
                                            VARIANT_BOOL includeOutline, VARIANT* mask) {
  lastIndex = -1;
  lastBoundary = RECT{boundaryLeft, boundaryTop, boundaryRight, boundaryBottom};
  lastIncludeOutline = includeOutline;
  if (fail) return E_FAIL;
  Element all{0, 0, 0, 0, {}};
  if (!elements.empty()) {
    all.left = all.top = INT32_MAX;
    all.right = all.bottom = INT32_MIN;
    for (const Element& e : elements) {
      all.left = std::min(all.left, e.left), all.top = std::min(all.top, e.top);
      all.right = std::max(all.right, e.right), all.bottom = std::max(all.bottom, e.bottom);
    }
    const LONG width = all.right - all.left;
    all.mask.assign(static_cast<size_t>(width) * (all.bottom - all.top), 0);
    for (const Element& e : elements)
      for (LONG y = e.top; y < e.bottom; ++y)
        for (LONG x = e.left; x < e.right; ++x) {
          const size_t own = static_cast<size_t>(y - e.top) * (e.right - e.left) + (x - e.left);
          if (e.mask.empty() || e.mask[own]) all.mask[static_cast<size_t>(y - all.top) * width + (x - all.left)] = 1;
        }
  }
  return Answer(all, left, top, right, bottom, mask);
}

STDMETHODIMP FakeVectorOverlay::OneElementRoiMask(LONG index, LONG* left, LONG* top, LONG* right, LONG* bottom,
                                                  LONG boundaryLeft, LONG boundaryTop, LONG boundaryRight,
                                                  LONG boundaryBottom, VARIANT_BOOL includeOutline, VARIANT* mask) {
  lastIndex = index;
  lastBoundary = RECT{boundaryLeft, boundaryTop, boundaryRight, boundaryBottom};
  lastIncludeOutline = includeOutline;
  if (fail || index < 0 || index >= static_cast<LONG>(elements.size())) return E_FAIL;
  return Answer(elements[static_cast<size_t>(index)], left, top, right, bottom, mask);
}

STDMETHODIMP FakeVectorOverlay::GetNumberDrawingElements(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(elements.size());
  return S_OK;
}
