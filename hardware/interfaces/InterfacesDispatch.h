#pragma once
// The IInterfaces automation object of one interface object (or of the
// interfaces collection). Owned by its clients and by the interface object,
// which detaches it before it goes. Calls from any thread; the lock keeps
// the object alive for the length of each call.
#include <mutex>

#include "interfaces/hardware/IInterfaces.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware {

class CInterfaces;

class InterfacesDispatch : public CComObjectRootEx<CComMultiThreadModel>, public IDispatchImpl<IInterfaces> {
 public:
  BEGIN_COM_MAP(InterfacesDispatch)
  COM_INTERFACE_ENTRY(IInterfaces)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  void Attach(CInterfaces* object);
  void Detach();

  STDMETHOD(lCount)(LONG* count) override;
  STDMETHOD(bExists)(BSTR name, SHORT* exists) override;
  STDMETHOD(pItem)(VARIANT nameOrPosition, IDispatch** item) override;
  STDMETHOD(bRebootAll)(SHORT* result) override;
  STDMETHOD(lGetLastErrorCode)(LONG* code) override;
  STDMETHOD(HideErrorMessages)(SHORT hide) override;
  STDMETHOD(strName)(BSTR* name) override;
  STDMETHOD(strStatus)(BSTR* status) override;
  STDMETHOD(lStatus)(LONG* status) override;
  STDMETHOD(strSummary)(BSTR* summary) override;
  STDMETHOD(bReboot)(SHORT* result) override;
  STDMETHOD(bSendCmd)(BSTR command, SHORT* result) override;
  STDMETHOD(bSendCmdWait4Answer)(BSTR command, BSTR* answer, SHORT* result) override;
  STDMETHOD(strFirmwareVersion)(BSTR* version) override;
  STDMETHOD(Reset)(SHORT* result) override;
  STDMETHOD(bSendCmdWait4AnswerTout)(BSTR command, BSTR* answer, LONG timeoutMs, SHORT* result) override;
  STDMETHOD(SuspendUpdate)() override;
  STDMETHOD(ResumeUpdate)() override;
  STDMETHOD(bSendCmdWait4AnswerToChar)(BSTR command, BSTR* answer, SHORT terminator, SHORT* result) override;
  STDMETHOD(strKind)(BSTR* kind) override;
  STDMETHOD(strAddress)(BSTR* address) override;
  STDMETHOD(SetCanTraceMode)(LONG mode) override;
  STDMETHOD(GetCanTraceMode)(LONG* mode) override;
  STDMETHOD(get_bEnableReadEb)(SHORT* enabled) override;
  STDMETHOD(put_bEnableReadEb)(SHORT enabled) override;
  STDMETHOD(get_lTraceFlags)(LONG* flags) override;
  STDMETHOD(put_lTraceFlags)(LONG flags) override;
  STDMETHOD(TraceGet)(BSTR* text) override;
  STDMETHOD(bTraceNode)(BSTR node, SHORT* result) override;
  STDMETHOD(strControl)(BSTR* control) override;
  STDMETHOD(PurgeReceiveQueue)() override;
  STDMETHOD(bSendCmdWait4AnswerCT)(BSTR command, BSTR* answer, SHORT terminator, LONG timeoutMs,
                                   SHORT* result) override;

 private:
  // Sets *out to what `read` gives of the bound interface, under the lock;
  // E_POINTER without an out, E_FAIL when no interface is bound.
  template <typename Out, typename Read>
  HRESULT Answer(Out* out, Read read) {
    if (!out) return E_POINTER;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!object_) return E_FAIL;
    *out = read(*object_);
    return S_OK;
  }
  HRESULT Text(BSTR* out, const std::string& (CInterfaces::*field)() const);
  HRESULT AnswerCT(BSTR command, BSTR* answer, SHORT terminator, LONG timeoutMs, SHORT* result);

  std::recursive_mutex lock_;
  CInterfaces* object_ = nullptr;
};

}  // namespace yrel::hardware
