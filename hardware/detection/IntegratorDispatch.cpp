/*
 * Forwards IIntegrator calls to the bound CIntegratorOle through two helpers: Do runs a lambda for
 * its effect, Answer takes the lambda's value for the caller's out pointer. The target's methods
 * are virtual, so the same code serves a real integrator and the collection object, where the base
 * versions supply default answers. The bool results of the device's read and write methods are not
 * passed on.
 */
#include "hardware/detection/IntegratorDispatch.h"

#include "hardware/detection/IntegratorOle.h"

namespace yrel::hardware {

using I = CIntegratorOle;

// The local starts at 0 because a ReadMode that returns false may leave it untouched, as the base
// version does; the caller then gets 0. The integration time, trigger and gain correction getters
// work the same way.
STDMETHODIMP IntegratorDispatch::get_lModeBits(LONG* bits) {
  return Answer(bits, [](I& o) {
    long value = 0;
    o.ReadMode(value);
    return LONG(value);
  });
}
STDMETHODIMP IntegratorDispatch::put_lModeBits(LONG bits) {
  return Do([bits](I& o) { o.WriteMode(bits); });
}
STDMETHODIMP IntegratorDispatch::get_dIntegrationTime(double* seconds) {
  return Answer(seconds, [](I& o) {
    double value = 0;
    o.ReadIntegrationTime(value);
    return value;
  });
}
STDMETHODIMP IntegratorDispatch::put_dIntegrationTime(double seconds) {
  return Do([seconds](I& o) { o.WriteIntegrationTime(seconds); });
}
STDMETHODIMP IntegratorDispatch::get_dCountingTrigger(double* trigger) {
  return Answer(trigger, [](I& o) {
    double value = 0;
    o.ReadCountingTrigger(value);
    return value;
  });
}
STDMETHODIMP IntegratorDispatch::put_dCountingTrigger(double trigger) {
  return Do([trigger](I& o) { o.WriteCountingTrigger(trigger); });
}
// The nine values travel as one array, k and b alternating for four pairs and s0 last at index 8.
// WriteCalibrationData returns nothing, so the lambda's answer is a fixed 1.
STDMETHODIMP IntegratorDispatch::bStoreCallibrationData(double k0, double b0, double k1, double b1, double k2,
                                                        double b2, double k3, double b3, double s0, SHORT* result) {
  const double values[9] = {k0, b0, k1, b1, k2, b2, k3, b3, s0};
  return Answer(result, [&values](I& o) {
    o.WriteCalibrationData(values);
    return SHORT(1);
  });
}
STDMETHODIMP IntegratorDispatch::dGainCorrection(double* correction) {
  return Answer(correction, [](I& o) {
    double value = 0;
    o.ReadGainCorrection(value);
    return value;
  });
}
STDMETHODIMP IntegratorDispatch::lInputChannelNo(LONG* channel) {
  return Answer(channel, [](I& o) { return LONG(o.ReadInputChannelNo()); });
}
// p is the pixel time. On the collection object this and dCalcGainCorrection answer -1, not 0.
STDMETHODIMP IntegratorDispatch::dCalcObservationPerc(double p, double* percent) {
  return Answer(percent, [p](I& o) { return o._CalcOptimalPixelObservationPerc(p); });
}
STDMETHODIMP IntegratorDispatch::dCalcGainCorrection(double p, double percent, double* correction) {
  return Answer(correction, [p, percent](I& o) { return o._CalcGainCorrection(p, percent); });
}
STDMETHODIMP IntegratorDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](I& o) { return yrel::com::BstrFromUtf8(o.KindText()); });
}
// The array holds the caller's own pointers in the order of bStoreCallibrationData, so what
// _ReadCalibrationData writes through them lands directly in the caller's variables.
STDMETHODIMP IntegratorDispatch::ReadCalibrationData(double* k0, double* b0, double* k1, double* b1, double* k2,
                                                     double* b2, double* k3, double* b3, double* s0) {
  double* values[9] = {k0, b0, k1, b1, k2, b2, k3, b3, s0};
  return Do([&values](I& o) { o._ReadCalibrationData(values); });
}
STDMETHODIMP IntegratorDispatch::dMaxPixelTime(double* seconds) {
  return Answer(seconds, [](I& o) { return o._dMaxPixelTime(); });
}
STDMETHODIMP IntegratorDispatch::dMinPixelTime(double* seconds) {
  return Answer(seconds, [](I& o) { return o._dMinPixelTime(); });
}
STDMETHODIMP IntegratorDispatch::get_lCalibrationMode(LONG* mode) {
  return Answer(mode, [](I& o) { return LONG(o.CalibrationMode()); });
}
// On the collection object this has no effect and, unlike most base operations, reports nothing;
// reading the mode there gives 0.
STDMETHODIMP IntegratorDispatch::put_lCalibrationMode(LONG mode) {
  return Do([mode](I& o) { o.SetCalibrationMode(mode); });
}
STDMETHODIMP IntegratorDispatch::lTimeSwitchLevels(LONG* count) {
  return Answer(count, [](I& o) { return LONG(o._lTimeSwitchLevels()); });
}
// The level is in microseconds, while the pixel time limits are in seconds: the minimum of 6.4e-7
// s is 0.64 on this scale.
STDMETHODIMP IntegratorDispatch::dTimeSwitchLevel(LONG index, double* microseconds) {
  return Answer(microseconds, [index](I& o) { return o._dTimeSwitchLevel(int(index)); });
}

}  // namespace yrel::hardware
