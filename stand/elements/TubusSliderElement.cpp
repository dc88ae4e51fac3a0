/*
 * Passes on the mode and slider kind that one bGetSystemState call of the hardware server reports,
 * without caching them for later gets.
 */
#include "stand/elements/TubusSliderElement.h"

namespace stativo {

HRESULT CTubusSliderElement::GetKind(LONG* kind) {
  // When the flag is 0 the call succeeds and leaves the caller's value as it was.
  if (m_needsInitialization == 0) return S_OK;
  CComPtr<IHardware> hardware;
  HRESULT hr = Lookup().Hardware(&hardware);
  if (FAILED(hr)) return hr;
  LONG state = 0, sliderKind = 0;
  VARIANT_BOOL known = VARIANT_FALSE;
  hr = hardware->bGetSystemState(&state, &sliderKind, &known);
  if (FAILED(hr)) return hr;
  kind_ = known ? sliderKind : static_cast<LONG>(eMicroKindNotAvailable);
  *kind = kind_;
  return S_OK;
}

HRESULT CTubusSliderElement::GetMode(LONG* mode) {
  if (m_needsInitialization == 0) return S_OK;
  CComPtr<IHardware> hardware;
  HRESULT hr = Lookup().Hardware(&hardware);
  if (FAILED(hr)) return hr;
  LONG state = 0, sliderKind = 0;
  VARIANT_BOOL known = VARIANT_FALSE;
  hr = hardware->bGetSystemState(&state, &sliderKind, &known);
  if (FAILED(hr)) return hr;
  if (!known) return S_OK;
  if (state == eUndefined) *mode = fallbackMode_;
  else if (state >= eKQV && state <= eTV) *mode = state;
  else return E_UNEXPECTED;
  return S_OK;
}

void CTubusSliderElement::OnHardwarePropertyEvent(LONG eventNr, const char*, LONG, const VARIANT&) {
  if (eventNr != eEventState) return;
  // lastMode_ is passed in so that an unknown state, a success that writes nothing, raises the
  // previous mode again; a failed read raises nothing.
  if (SUCCEEDED(GetMode(&lastMode_))) Raise(eMicroEventMicroscopeMode, CComVariant(lastMode_));
}

}  // namespace stativo
