#include "hardware/interfaces/InterfacesOle.h"

#include "hardware/interfaces/InterfacesDispatch.h"

namespace yrel::hardware {

CInterfacesOle::CInterfacesOle(std::string className, long kind, std::string kindText)
    : CInterfaces(std::move(className), kind, std::move(kindText)) {
  CComObject<InterfacesDispatch>* dispatch = nullptr;
  if (SUCCEEDED(CComObject<InterfacesDispatch>::CreateInstance(&dispatch))) {
    dispatch->AddRef();
    dispatch->Attach(this);
    dispatch_ = dispatch;
  }
}

CInterfacesOle::~CInterfacesOle() {
  if (!dispatch_) return;
  dispatch_->Detach();
  static_cast<IInterfaces*>(dispatch_)->Release();
}

IDispatch* CInterfacesOle::GetDispatch() const {
  return dispatch_ ? static_cast<IInterfaces*>(dispatch_) : nullptr;
}

}  // namespace yrel::hardware
