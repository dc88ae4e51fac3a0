/*
 * Binds the shared two-position shutter helpers to the reflected-light shutter. The kind is cached
 * at initialization and the open state is read from the device on request, while openState_
 * carries the last known state into event handling.
 */
#include "stand/elements/ReflectedLightShutterElement.h"

#include "dataserver/foundation/SafeString.h"
#include "platform/base/DebugOutput.h"
#include "stand/elements/TwoPositionShutter.h"

namespace stativo {

HRESULT CReflectedLightShutterElement::Initialize() { return ReadShutterKind(m_document, kDeviceName, &kind_); }

HRESULT CReflectedLightShutterElement::GetKind(LONG* kind) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *kind = kind_;
  return hr;
}

HRESULT CReflectedLightShutterElement::GetOpen(LONG* open) { return ReadShutterOpen(m_document, kDeviceName, open); }

HRESULT CReflectedLightShutterElement::SetOpen(LONG open) {
  // A locked shutter reports success and stays as it is.
  if (IsLocked(MicroSetting::RefLightShutter)) return S_OK;
  // Only 1 opens; 0, 2 or -1 all close.
  HRESULT hr = WriteShutterOpen(m_document, kDeviceName, open == 1);
  if (FAILED(hr)) return hr;
  openState_ = open;
  return S_OK;
}

void CReflectedLightShutterElement::OnHardwarePropertyEvent(LONG, const char* objectName, LONG,
                                                            const VARIANT& value) {
  if (!IsEventFor(objectName, kDeviceName)) return;
  // The previous state goes in along with the value, and the member is updated before listeners
  // are told.
  openState_ = ShutterStateFromEvent(value, openState_);
  Raise(eMicroEventRefLightShutter, CComVariant(openState_));
  CComVariant number;
  // This number is used only for the debug line, with 0 standing in for a value that does not
  // convert.
  const LONG announced = SUCCEEDED(VariantChangeType(&number, &value, 0, VT_I4)) ? number.lVal : 0;
  CSafeString line;
  if (line.Format("event %d\n", static_cast<int>(announced))) OutputDebugString(line);
}

}  // namespace stativo
