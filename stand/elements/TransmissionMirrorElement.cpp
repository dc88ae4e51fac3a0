/*
 * Answers the mirror state from state_ where it is known and asks the device otherwise.
 */
#include "stand/elements/TransmissionMirrorElement.h"

#include "stand/elements/TwoPositionShutter.h"

namespace stativo {

HRESULT CTransmissionMirrorElement::GetMirrorState(LONG* state) {
  if (state_ != -1) {
    *state = state_;
    return S_OK;
  }
  return ReadShutterOpen(m_document, kDeviceName, state);
}

HRESULT CTransmissionMirrorElement::SetMirrorState(LONG state) {
  if (IsLocked(MicroSetting::TPmtShutter)) return S_OK;
  // Any state other than 1 takes the mirror out.
  const bool on = state == 1;
  HRESULT hr = WriteShutterOpen(m_document, kDeviceName, on);
  if (FAILED(hr)) return hr;
  // Cached only after a successful write, so a failed one leaves the earlier state.
  state_ = on ? 1 : 0;  // the state written
  return S_OK;
}

void CTransmissionMirrorElement::OnHardwarePropertyEvent(LONG, const char* objectName, LONG, const VARIANT& value) {
  if (!IsEventFor(objectName, kDeviceName)) return;
  // A value that is neither position keeps the old state, which is raised again, even as -1.
  state_ = ShutterStateFromEvent(value, state_);
  Raise(eMicroEventTPmtShutter, CComVariant(state_));
}

}  // namespace stativo
