#pragma once
// FakeVectorOverlay: a stand-in for the automation host's vector overlay.
// Each drawing element is a rectangle with a VT_UI1 mask of its size; the
// mask of all elements is the union over their bounding rectangle. A
// rectangle is answered as stored, even when it lies outside the boundary
// (a faulty overlay), so callers' clipping can be checked.
//
// Owner: the test. Threads: the caller's.
#include <vector>

#include "interfaces/automation/IDarvoVectorOverlay.h"
#include "platform/atl/IDispatchImpl.h"

class FakeVectorOverlay final : public IDispatchImpl<IDarvoVectorOverlay> {
 public:
  struct Element {
    LONG left, top, right, bottom;
    std::vector<BYTE> mask;  // (right - left) x (bottom - top); empty: all 1
  };

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override { return --m_refs; }
  YREL_DISP_OVERRIDES(IDARVOVECTOROVERLAY_MEMBERS)

  ULONG ExtraReferences() const { return m_refs - 1; }

  std::vector<Element> elements;
  bool fail = false;
  // The boundary and element index of the last request (-1: all).
  LONG lastIndex = -2;
  RECT lastBoundary{};
  VARIANT_BOOL lastIncludeOutline = 0;

 private:
  HRESULT Answer(const Element& element, LONG* left, LONG* top, LONG* right, LONG* bottom, VARIANT* mask);

  ULONG m_refs = 1;
};
