#pragma once
// CStandChild<I>: what the four children of the controller root share. Each
// is created as an aggregated object whose controlling unknown is the root
// (its references are the root's), answers its own interface and IDispatch,
// and is a listener base for the root's hub. The root hands it the element
// set when it is initialised; without one the child's members have nothing
// to reach.
//
// Owner: the controller root, which deletes it when it ends. Apartment thread
// of the stand controller.
#include "platform/atl/AtlBase.h"
#include "stand/elements/MicroElementSet.h"

namespace stativo {

template <class I>
class CStandChild : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<I>, public CMicroElement {
 public:
  BEGIN_COM_MAP(CStandChild)
  COM_INTERFACE_ENTRY(I)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  void SetElementSet(CMicroElementSet* set) { elements_ = set; }
  CMicroElementSet* ElementSet() const { return elements_; }

 protected:
  // op(element) on the element of that slot; E_UNEXPECTED without a set or element.
  template <class E, class Op>
  HRESULT With(E* (CMicroElementSet::*slot)() const, Op op) const {
    E* element = elements_ ? (elements_->*slot)() : nullptr;
    return element ? op(*element) : E_UNEXPECTED;
  }
  // get(&local), and *out = convert(local) only when it succeeded.
  template <class Local, class T, class Get, class Convert>
  static HRESULT Fetch(T* out, Get get, Convert convert) {
    Local local{};
    HRESULT hr = get(&local);
    if (SUCCEEDED(hr)) hr = convert(local, out);
    return hr;
  }

  CMicroElementSet* elements_ = nullptr;
};

}  // namespace stativo
