#pragma once
// The IFilter automation object of one filter. Owned by its clients and by
// the filter, which detaches it before it goes.
#include <mutex>

#include "interfaces/hardware/IFilter.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware {

class CFilterOle;

class FilterDispatch : public CComObjectRootEx<CComMultiThreadModel>, public IDispatchImpl<IFilter> {
 public:
  BEGIN_COM_MAP(FilterDispatch)
  COM_INTERFACE_ENTRY(IFilter)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  void Attach(CFilterOle* filter);

  YREL_DISP_OVERRIDES(IFILTER_MEMBERS)

 private:
  template <typename Out, typename Read>
  HRESULT Answer(Out* out, Read read);

  std::recursive_mutex lock_;
  CFilterOle* filter_ = nullptr;
};

FilterDispatch* MakeFilterDispatch(CFilterOle* filter);
void DropFilterDispatch(FilterDispatch*& dispatch);

}  // namespace yrel::hardware
