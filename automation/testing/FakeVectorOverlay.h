#pragma once
// FakeVectorOverlay: a stand-in for the automation host's vector overlay.
// Each drawing element is a rectangle with a VT_UI1 mask of its size; the
// mask of all elements is the union over their bounding rectangle. A
// rectangle is answered as stored, even when it lies outside the boundary
// (a faulty overlay), so callers' clipping can be checked.
//
// Owner: the test. Threads: the caller's.
#include <vector>

#include "automation/testing/NotImplementedMembers.h"
#include "interfaces/automation/IDarvoVectorOverlay.h"
#include "platform/atl/IDispatchImpl.h"

// Every member answering E_NOTIMPL; the double plays the element count and the masks.
class FakeVectorOverlayBase : public IDispatchImpl<IDarvoVectorOverlay> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IDARVOVECTOROVERLAY_MEMBERS)
};

class FakeVectorOverlay final : public FakeVectorOverlayBase {
 public:
  struct Element {
    LONG left, top, right, bottom;
    std::vector<BYTE> mask;  // (right - left) x (bottom - top); empty: all 1
  };

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override { return --m_refs; }
  STDMETHODIMP GetNumberDrawingElements(LONG* count) override;
  STDMETHODIMP MakeRoiMask(LONG* left, LONG* top, LONG* right, LONG* bottom, LONG boundaryLeft, LONG boundaryTop,
                           LONG boundaryRight, LONG boundaryBottom, VARIANT_BOOL includeOutline,
                           VARIANT* mask) override;
  STDMETHODIMP OneElementRoiMask(LONG index, LONG* left, LONG* top, LONG* right, LONG* bottom, LONG boundaryLeft,
                                 LONG boundaryTop, LONG boundaryRight, LONG boundaryBottom,
                                 VARIANT_BOOL includeOutline, VARIANT* mask) override;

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
