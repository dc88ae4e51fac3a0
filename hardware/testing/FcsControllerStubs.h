#pragma once
// Every member of IFcsController answering through Unplayed (E_NOTIMPL as a
// rule), for the doubles that play a few of them; IDispatch comes from the
// interface's table.
#include "interfaces/hardware/IFcsController.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware::testing {

#define YREL_FCS_STUB_(kind, dispid, name, params) YREL_FCS_STUB_##kind(name, params)
#define YREL_FCS_STUB_METHOD(name, params) \
  STDMETHOD(name) params override { return Unplayed(#name); }
#define YREL_FCS_STUB_PROPGET(name, params) \
  STDMETHOD(get_##name) params override { return Unplayed("get_" #name); }
#define YREL_FCS_STUB_PROPPUT(name, params) \
  STDMETHOD(put_##name) params override { return Unplayed("put_" #name); }
#define YREL_FCS_STUB_PROPPUTREF(name, params)
#define YREL_FCS_STUB_NAME(name, params)

class FcsControllerStubs : public IDispatchImpl<IFcsController> {
 public:
  IFCSCONTROLLER_MEMBERS(YREL_FCS_STUB_)

 protected:
  virtual HRESULT Unplayed(const char* member) = 0;
};

}  // namespace yrel::hardware::testing
