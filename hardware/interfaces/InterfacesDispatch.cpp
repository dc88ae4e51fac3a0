#include "hardware/interfaces/InterfacesDispatch.h"

#include "hardware/core/CollectionItem.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/interfaces/CanTraceSettings.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/InterfacesOle.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

SHORT YesNo(bool value) { return value ? 1 : 0; }

// By position through the asked object (a detached one knows none), by
// name from the registry.
CInterfaces* ItemOf(const CInterfaces* asked, const VARIANT& which) {
  const CollectionItemKey key = SelectCollectionItem(which);
  CInterfaces* found = nullptr;
  switch (key.kind) {
    case CollectionItemKey::kIndex: return asked && asked->GetInterfaceByIndex(key.index, &found) ? found : nullptr;
    case CollectionItemKey::kName: return InterfaceRegistry::Instance().Find(key.name);
    default: return nullptr;
  }
}

}  // namespace

void InterfacesDispatch::Attach(CInterfaces* object) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  object_ = object;
}

void InterfacesDispatch::Detach() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  object_ = nullptr;
}

STDMETHODIMP InterfacesDispatch::lCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = LONG(InterfaceRegistry::Instance().Count());
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::bExists(BSTR name, SHORT* exists) {
  if (!exists) return E_POINTER;
  *exists = YesNo(InterfaceRegistry::Instance().Find(yrel::com::BstrToUtf8(name)) != nullptr);
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::pItem(VARIANT which, IDispatch** item) {
  if (!item) return E_POINTER;
  *item = nullptr;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  auto* object = dynamic_cast<CInterfacesOle*>(ItemOf(object_, which));
  if (object && object->GetDispatch()) {
    *item = object->GetDispatch();
    (*item)->AddRef();
  }
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::bRebootAll(SHORT* result) {
  if (!result) return E_POINTER;
  InterfaceRegistry& registry = InterfaceRegistry::Instance();
  for (const std::string& name : registry.Names())
    if (CInterfaces* object = registry.Find(name)) object->Reboot();
  *result = 1;
  return S_OK;
}

HRESULT InterfacesDispatch::Text(BSTR* out, const std::string& (CInterfaces::*field)() const) {
  return Answer(out, [field](CInterfaces& object) { return yrel::com::BstrFromUtf8((object.*field)()); });
}

STDMETHODIMP InterfacesDispatch::lGetLastErrorCode(LONG* code) {
  return Answer(code, [](CInterfaces& object) { return object.LastErrorCode(); });
}

STDMETHODIMP InterfacesDispatch::HideErrorMessages(SHORT hide) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (!object_) return E_FAIL;
  object_->SetQuiet(hide != 0);
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::strName(BSTR* name) { return Text(name, &CInterfaces::Name); }
STDMETHODIMP InterfacesDispatch::strStatus(BSTR* status) { return Text(status, &CInterfaces::StatusText); }
STDMETHODIMP InterfacesDispatch::strSummary(BSTR* summary) { return Text(summary, &CInterfaces::Summary); }
STDMETHODIMP InterfacesDispatch::strKind(BSTR* kind) { return Text(kind, &CInterfaces::KindText); }
STDMETHODIMP InterfacesDispatch::strAddress(BSTR* address) { return Text(address, &CInterfaces::Address); }
STDMETHODIMP InterfacesDispatch::strControl(BSTR* control) { return Text(control, &CInterfaces::ControlName); }

STDMETHODIMP InterfacesDispatch::lStatus(LONG* status) {
  return Answer(status, [](CInterfaces& object) { return object.StateCode(); });
}

STDMETHODIMP InterfacesDispatch::bReboot(SHORT* result) {
  return Answer(result, [](CInterfaces& object) { return YesNo(object.Reboot()); });
}

STDMETHODIMP InterfacesDispatch::bSendCmd(BSTR command, SHORT* result) {
  if (!result) return E_POINTER;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (!object_) return E_FAIL;
  if (object_->IsSimulated()) {
    *result = 1;
    return S_OK;
  }
  // The stand's reset command: the polled devices rest while it runs and
  // for 3 s after it.
  const std::string text = yrel::com::BstrToUtf8(command);
  CHardwareSystem* system = text == "CI68,0" ? CHardwareSystem::Current() : nullptr;
  const bool wasPaused = system ? system->UpdateThread().SetPaused(true) : true;
  *result = YesNo(object_->SendCmd(text + "\r"));
  if (!wasPaused) {
    Sleep(3000);
    system->UpdateThread().SetPaused(false);
  }
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::bSendCmdWait4Answer(BSTR command, BSTR* answer, SHORT* result) {
  if (!result) return E_POINTER;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (!object_) return E_FAIL;
  if (object_->IsSimulated()) {
    *result = 1;
    return S_OK;
  }
  std::string text;
  const bool ok = object_->SendCmdWait4Answer(yrel::com::BstrToUtf8(command) + "\r", text);
  if (answer) {
    SysFreeString(*answer);
    *answer = yrel::com::BstrFromUtf8(text);
  }
  *result = YesNo(ok);
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::bSendCmdWait4AnswerTout(BSTR command, BSTR* answer, LONG timeoutMs,
                                                         SHORT* result) {
  if (!result) return E_POINTER;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (!object_) return E_FAIL;
  if (object_->IsSimulated()) {
    *result = 1;
    return S_OK;
  }
  std::string text;
  const bool ok = object_->SendCmdWait4AnswerTout(yrel::com::BstrToUtf8(command) + "\r", text, timeoutMs);
  if (answer) {
    SysFreeString(*answer);
    *answer = yrel::com::BstrFromUtf8(text);
  }
  *result = YesNo(ok);
  return S_OK;
}

HRESULT InterfacesDispatch::AnswerCT(BSTR command, BSTR* answer, SHORT terminator, LONG timeoutMs, SHORT* result) {
  if (!result) return E_POINTER;
  // Nothing is sent when there is nowhere to put the answer.
  if (!answer) {
    *result = 0;
    return S_OK;
  }
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (!object_) return E_FAIL;
  if (object_->IsSimulated()) {
    *result = 1;
    return S_OK;
  }
  std::string text;
  const bool ok = object_->SendCmdWait4AnswerCT(yrel::com::BstrToUtf8(command), text, char(terminator), timeoutMs);
  SysFreeString(*answer);
  *answer = yrel::com::BstrFromUtf8(text);
  *result = YesNo(ok);
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::bSendCmdWait4AnswerToChar(BSTR command, BSTR* answer, SHORT terminator,
                                                           SHORT* result) {
  return AnswerCT(command, answer, terminator, 0, result);
}

STDMETHODIMP InterfacesDispatch::bSendCmdWait4AnswerCT(BSTR command, BSTR* answer, SHORT terminator, LONG timeoutMs,
                                                       SHORT* result) {
  return AnswerCT(command, answer, terminator, timeoutMs, result);
}

STDMETHODIMP InterfacesDispatch::strFirmwareVersion(BSTR* version) {
  return Answer(version, [](CInterfaces& object) { return yrel::com::BstrFromUtf8(object.GetFirmwareVersion()); });
}

STDMETHODIMP InterfacesDispatch::Reset(SHORT* result) {
  return Answer(result, [](CInterfaces& object) { return YesNo(object.Reset()); });
}

STDMETHODIMP InterfacesDispatch::SuspendUpdate() {
  if (CHardwareSystem* system = CHardwareSystem::Current()) system->UpdateThread().Suspend();
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::ResumeUpdate() {
  if (CHardwareSystem* system = CHardwareSystem::Current()) system->UpdateThread().Resume();
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::SetCanTraceMode(LONG mode) {
  CanTraceSettings::Instance().SetMode(mode);
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::GetCanTraceMode(LONG* mode) {
  if (!mode) return E_POINTER;
  *mode = CanTraceSettings::Instance().Mode();
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::get_bEnableReadEb(SHORT* enabled) {
  if (!enabled) return E_POINTER;
  *enabled = YesNo(CInterfaces::ReadEbEnabled());
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::put_bEnableReadEb(SHORT enabled) {
  CInterfaces::EnableReadEb(enabled != 0);
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::get_lTraceFlags(LONG* flags) {
  if (!flags) return E_POINTER;
  *flags = CanTraceSettings::Instance().Flags();
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::put_lTraceFlags(LONG flags) {
  CanTraceSettings::Instance().SetFlags(flags);
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::TraceGet(BSTR* text) {
  if (!text) return E_POINTER;
  *text = yrel::com::BstrFromUtf8(CanTraceSettings::Instance().Take());
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::bTraceNode(BSTR node, SHORT* result) {
  if (!result) return E_POINTER;
  CanTraceSettings::Instance().SetNode(yrel::com::BstrToUtf8(node));
  *result = 1;
  return S_OK;
}

STDMETHODIMP InterfacesDispatch::PurgeReceiveQueue() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (!object_) return E_FAIL;
  object_->PurgeReceiveQueue();
  return S_OK;
}

}  // namespace yrel::hardware
