#include "automation/hardware/CoLaserLines.h"

STDMETHODIMP CoLaserLines::Count(LONG* count) { return CountOf(count); }

// Every out-pointer must be given; the laser name is a new text, and a line
// that does not exist (or no connection) answers 0x80040503 with a null name
// so that a macro's loop over the indices stops there.
STDMETHODIMP CoLaserLines::LineInfo(LONG Index, LONG* pWaveLength, DOUBLE* Attenuation, SHORT* OnOff, BSTR* laser,
                                    VARIANT_BOOL* result) {
  return KqvMember(IID_IKetraLaserLines, [&] {
    *result = VARIANT_FALSE;
    *laser = nullptr;
    CString name;
    LONG wavelength = 0;
    double attenuation = 0.0;
    SHORT on = 0;
    const BOOL found = wrapper_.GetLineInfo(Index, &wavelength, &attenuation, &on, &name);
    *pWaveLength = wavelength;
    *Attenuation = attenuation;
    *OnOff = on;
    // A failed call hands out no text a client would have to free.
    if (!found) return kStringNotAllocated;
    const HRESULT text = KqvPutString(laser, name);
    if (FAILED(text)) return text;
    return KqvPutBool(result, TRUE);
  }, result, pWaveLength, Attenuation, OnOff, laser);
}
STDMETHODIMP CoLaserLines::IsLaserOn(LONG WaveLength, VARIANT_BOOL* on) {
  return Flag(on, [&](auto& w) { return w.IsLaserOn(WaveLength); });
}
STDMETHODIMP CoLaserLines::AttenuatorType(LONG WaveLength, LONG* type) {
  return Value(type, [&](auto& w) { return w.GetAttenuatorType(WaveLength); });
}
STDMETHODIMP CoLaserLines::get_Attenuation(LONG WaveLength, DOUBLE* percent) {
  return Value(percent, [&](auto& w) { return w.GetAttenuation(WaveLength); });
}
STDMETHODIMP CoLaserLines::put_Attenuation(LONG WaveLength, DOUBLE percent) {
  return Put([&](auto& w) { w.SetAttenuation(WaveLength, percent); });
}
STDMETHODIMP CoLaserLines::get_OnOff(LONG WaveLength, VARIANT_BOOL* on) {
  return Flag(on, [&](auto& w) { return w.IsChannelOn(WaveLength); });
}
STDMETHODIMP CoLaserLines::put_OnOff(LONG WaveLength, SHORT on) {
  return Put([&](auto& w) { w.SetChannelOn(WaveLength, on); });
}
STDMETHODIMP CoLaserLines::SwitchableWavelengthsPerIndex(LONG Index, LONG* count) {
  return Value(count, [&](auto& w) { return w.GetWavelengthsPerIndex(Index); });
}
STDMETHODIMP CoLaserLines::GetPossibleWavelengthMin(LONG* nanometres) {
  return Value(nanometres, [](auto& w) { return w.GetPossibleWavelengthMin(); });
}
STDMETHODIMP CoLaserLines::GetPossibleWavelengthMax(LONG* nanometres) {
  return Value(nanometres, [](auto& w) { return w.GetPossibleWavelengthMax(); });
}
STDMETHODIMP CoLaserLines::ChannelStatusFromIndex(LONG Index, BSTR* status) {
  return Text(status, [&](auto& w) { return w.GetChannelStatusFromIndex(Index); });
}
