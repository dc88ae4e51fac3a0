#include "hardware/detection/AmplifierDispatch.h"

#include "hardware/detection/Amplifier.h"

namespace yrel::hardware {

using A = CAmplifierOle;

STDMETHODIMP AmplifierDispatch::get_dGain(double* v) {
  return Answer(v, [](A& o) { return o.ReadGain(); });
}
STDMETHODIMP AmplifierDispatch::put_dGain(double v) {
  return Do([v](A& o) { o.WriteGain(0, v, 0); });
}
STDMETHODIMP AmplifierDispatch::get_dOffset(double* v) {
  return Answer(v, [](A& o) { return o.ReadOffset(); });
}
STDMETHODIMP AmplifierDispatch::put_dOffset(double v) {
  return Do([v](A& o) { o.WriteOffset(0, v, 0); });
}
STDMETHODIMP AmplifierDispatch::get_dGainCorrection(double* v) {
  return Answer(v, [](A& o) { return o.ReadGainCorrection(); });
}
STDMETHODIMP AmplifierDispatch::put_dGainCorrection(double v) {
  return Do([v](A& o) { o.WriteGainCorrection(v); });
}
STDMETHODIMP AmplifierDispatch::dMinGain(double* v) {
  return Answer(v, [](A& o) { return o.ReadMinGain(); });
}
STDMETHODIMP AmplifierDispatch::dMaxGain(double* v) {
  return Answer(v, [](A& o) { return o.ReadMaxGain(); });
}
STDMETHODIMP AmplifierDispatch::dMinOffset(double* v) {
  return Answer(v, [](A& o) { return o.ReadMinOffset(); });
}
STDMETHODIMP AmplifierDispatch::dMaxOffset(double* v) {
  return Answer(v, [](A& o) { return o.ReadMaxOffset(); });
}
STDMETHODIMP AmplifierDispatch::dUpdateGain(double* v) {
  return Answer(v, [](A& o) { return o.UpdateGain(); });
}
STDMETHODIMP AmplifierDispatch::dUpdateOffset(double* v) {
  return Answer(v, [](A& o) { return o.UpdateOffset(); });
}
STDMETHODIMP AmplifierDispatch::PutdGain(LONG track, double v) {
  return Do([track, v](A& o) { o.WriteGain(int(track), v, 0); });
}
STDMETHODIMP AmplifierDispatch::PutdOffset(LONG track, double v) {
  return Do([track, v](A& o) { o.WriteOffset(int(track), v, 0); });
}
STDMETHODIMP AmplifierDispatch::get_bGainCorr(SHORT* on) {
  if (!on) return E_POINTER;
  *on = SHORT(CAmplifier::UseGainCorrection());
  return S_OK;
}
STDMETHODIMP AmplifierDispatch::put_bGainCorr(SHORT on) {
  CAmplifier::SetUseGainCorrection(on != 0);
  for (A* amplifier : A::Devices().All()) amplifier->WriteCurrentValuesToAllTracks();
  return S_OK;
}
STDMETHODIMP AmplifierDispatch::WriteGainWithIncr(LONG track, double v, double increment, SHORT* result) {
  return Answer(result, [=](A& o) { return YesNo(o.WriteGain(int(track), v, increment)); });
}
STDMETHODIMP AmplifierDispatch::WriteOffsetWithIncr(LONG track, double v, double increment, SHORT* result) {
  return Answer(result, [=](A& o) { return YesNo(o.WriteOffset(int(track), v, increment)); });
}
STDMETHODIMP AmplifierDispatch::get_dGainCorrectionT(LONG track, double* v) {
  return Answer(v, [track](A& o) { return o.ReadGainCorrectionT(int(track)); });
}
STDMETHODIMP AmplifierDispatch::put_dGainCorrectionT(LONG track, double v) {
  return Do([track, v](A& o) { o.WriteGainCorrectionT(int(track), v); });
}
STDMETHODIMP AmplifierDispatch::get_dOffsetCorrectionT(LONG track, double* v) {
  return Answer(v, [track](A& o) { return o.ReadOffsetCorrectionT(int(track)); });
}
STDMETHODIMP AmplifierDispatch::put_dOffsetCorrectionT(LONG track, double v) {
  return Do([track, v](A& o) { o.WriteOffsetCorrectionT(int(track), v); });
}
STDMETHODIMP AmplifierDispatch::get_dOffsetCorrection(double* v) {
  return Answer(v, [](A& o) { return o.ReadOffsetCorrection(); });
}
STDMETHODIMP AmplifierDispatch::put_dOffsetCorrection(double v) {
  return Do([v](A& o) { o.WriteOffsetCorrection(v); });
}
STDMETHODIMP AmplifierDispatch::WriteOffsetcorrectionToDB(SHORT* result) {
  return Answer(result, [](A& o) { return YesNo(o.WriteOffsetCorrectionToDb()); });
}

}  // namespace yrel::hardware
