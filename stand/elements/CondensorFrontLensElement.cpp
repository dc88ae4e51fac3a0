/*
 * Reads and writes the front lens through the shutter helpers, with only the kind kept from
 * Initialize.
 */
#include "stand/elements/CondensorFrontLensElement.h"

#include "stand/elements/TwoPositionShutter.h"

namespace stativo {

HRESULT CCondensorFrontLensElement::Initialize() { return ReadShutterKind(m_document, kDeviceName, &kind_); }

HRESULT CCondensorFrontLensElement::GetKind(LONG* kind) {
  HRESULT hr = EnsureInitialized();
  if (SUCCEEDED(hr)) *kind = kind_;
  return hr;
}

HRESULT CCondensorFrontLensElement::GetFrontLensIn(LONG* in) { return ReadShutterOpen(m_document, kDeviceName, in); }

HRESULT CCondensorFrontLensElement::SetFrontLensIn(LONG in) {
  if (IsLocked(MicroSetting::CondensorFrontLens)) return S_OK;
  // Only the value 1 swings the lens in; 0, 2 and -1 all write the out state.
  return WriteShutterOpen(m_document, kDeviceName, in == 1);
}

void CCondensorFrontLensElement::OnHardwarePropertyEvent(LONG, const char* objectName, LONG, const VARIANT&) {
  if (!IsEventFor(objectName, kDeviceName)) return;
  LONG in = lastRaised_;
  // lastRaised_ changes only after a good read, so a failed one repeats the previous value in the
  // event.
  if (SUCCEEDED(GetFrontLensIn(&in))) lastRaised_ = in;
  Raise(eMicroEventCondensorFrontLens, CComVariant(lastRaised_));
}

}  // namespace stativo
