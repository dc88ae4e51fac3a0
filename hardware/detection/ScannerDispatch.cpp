#include "hardware/detection/ScannerDispatch.h"

#include "hardware/detection/ScannerOle.h"

namespace yrel::hardware {

using S = CScannerOle;

namespace {

void ClearOuts(VARIANT* a, VARIANT* b, VARIANT* c) {
  for (VARIANT* v : {a, b, c})
    if (v) VariantInit(v);
}

}  // namespace

STDMETHODIMP ScannerDispatch::get_dScannerFrequency(double* frequency) {
  return Answer(frequency, [](S&) { return 0.0; });
}
STDMETHODIMP ScannerDispatch::put_dScannerFrequency(double) {
  return Do([](S&) {});
}
STDMETHODIMP ScannerDispatch::bMoveScanner(LONG, SHORT* result) {
  return Answer(result, [](S&) { return SHORT(0); });
}
STDMETHODIMP ScannerDispatch::dScannerPosition(double* position) {
  return Answer(position, [](S&) { return 0.0; });
}
STDMETHODIMP ScannerDispatch::bMoveToPosition(double, SHORT* result) {
  return Answer(result, [](S&) { return SHORT(0); });
}
STDMETHODIMP ScannerDispatch::ReadSpecialCalibrationFreqIndexMax(LONG* count) {
  return Answer(count, [](S& o) { return LONG(o.GetSpecialCalibrationFreqIndexMax()); });
}

STDMETHODIMP ScannerDispatch::ReadSpecialCalibrationFreq(LONG speed, LONG* pixelClock, LONG* count, VARIANT* frequency,
                                                         VARIANT* amplitude, VARIANT* phase, SHORT* result) {
  ClearOuts(frequency, amplitude, phase);
  if (count) *count = 0;
  return Answer(result, [&](S& o) -> SHORT {
    if (!pixelClock || !count || !frequency || !amplitude || !phase) return 0;
    const int capacity = o.GetSpecialCalibrationCoeffCount(int(speed));
    if (capacity == 0) return 0;
    std::vector<Coefficient> coefficients;
    int clock = 0, read = capacity;
    if (!o.GetSpecialCalibrationCoeff(int(speed), &clock, &read, coefficients)) return 0;
    if (!CoefficientsToArrays(coefficients, frequency, amplitude, phase)) return 0;
    *pixelClock = clock;
    *count = LONG(coefficients.size());
    return 1;
  });
}

STDMETHODIMP ScannerDispatch::WriteSpecialCalibrationFreq(LONG speed, LONG pixelClock, LONG count, VARIANT frequency,
                                                          VARIANT amplitude, VARIANT phase, SHORT* result) {
  return Answer(result, [&](S& o) -> SHORT {
    std::vector<Coefficient> coefficients;
    return YesNo(ArraysToCoefficients(frequency, amplitude, phase, count, coefficients) &&
                 o.SetSpecialCalibrationCoeff(int(speed), int(pixelClock), coefficients));
  });
}

STDMETHODIMP ScannerDispatch::WriteSpecialCalibrationFreq2DSP(LONG speed, LONG pixelClock, LONG count,
                                                              VARIANT frequency, VARIANT amplitude, VARIANT phase,
                                                              SHORT* result) {
  return Answer(result, [&](S& o) -> SHORT {
    std::vector<Coefficient> coefficients;
    return YesNo(ArraysToCoefficients(frequency, amplitude, phase, count, coefficients) &&
                 o.SetSpecialCalibrationCoeff2DSP(int(speed), int(pixelClock), coefficients));
  });
}

HRESULT ScannerDispatch::ReadTable(bool optimised, LONG* count, VARIANT* frequency, VARIANT* amplitude, VARIANT* phase,
                                   SHORT* result) {
  ClearOuts(frequency, amplitude, phase);
  if (count) *count = 0;
  return Answer(result, [&](S& o) -> SHORT {
    if (!count || !frequency || !amplitude || !phase) return 0;
    std::vector<Coefficient> coefficients;
    if (!(optimised ? o.GetOptCalibrationTable(coefficients) : o.GetCalibrationTable(coefficients))) return 0;
    if (coefficients.size() > 100) coefficients.resize(100);
    if (!CoefficientsToArrays(coefficients, frequency, amplitude, phase)) return 0;
    *count = LONG(coefficients.size());
    return 1;
  });
}

STDMETHODIMP ScannerDispatch::ReadCalibrationTable(LONG* count, VARIANT* frequency, VARIANT* amplitude,
                                                   VARIANT* phase, SHORT* result) {
  return ReadTable(false, count, frequency, amplitude, phase, result);
}
STDMETHODIMP ScannerDispatch::ReadOptCalibrationTable(LONG* count, VARIANT* frequency, VARIANT* amplitude,
                                                      VARIANT* phase, SHORT* result) {
  return ReadTable(true, count, frequency, amplitude, phase, result);
}

STDMETHODIMP ScannerDispatch::WriteCalibrationTable(LONG count, VARIANT frequency, VARIANT amplitude, VARIANT phase,
                                                    SHORT* result) {
  return Answer(result, [&](S& o) -> SHORT {
    std::vector<Coefficient> coefficients;
    return YesNo(ArraysToCoefficients(frequency, amplitude, phase, count, coefficients) &&
                 o.WriteCalibrationTableToFile(coefficients));
  });
}
STDMETHODIMP ScannerDispatch::WriteOptCalibrationTable(LONG count, VARIANT frequency, VARIANT amplitude,
                                                       VARIANT phase, SHORT* result) {
  return Answer(result, [&](S& o) -> SHORT {
    std::vector<Coefficient> coefficients;
    return YesNo(ArraysToCoefficients(frequency, amplitude, phase, count, coefficients) &&
                 o.WriteOptCalibrationTableToFile(coefficients));
  });
}

STDMETHODIMP ScannerDispatch::InitAll() {
  for (S* scanner : S::Devices().All()) scanner->Init();
  return S_OK;
}
STDMETHODIMP ScannerDispatch::dMaxZoom(LONG speed, double* zoom) {
  return Answer(zoom, [speed](S& o) { return o.dGetMaxZoom(o.GetScannerFrequencyFromSpeed(int(speed))); });
}
STDMETHODIMP ScannerDispatch::dReadMaxAngle(double* angle) {
  return Answer(angle, [](S& o) { return o.ReadMaxAngle(); });
}
STDMETHODIMP ScannerDispatch::dReadMaxFrequency(double zoom, double* frequency) {
  return Answer(frequency, [zoom](S& o) { return o.dGetMaxFrequency(zoom); });
}
STDMETHODIMP ScannerDispatch::lReadMaxSpeed(LONG* speed) {
  return Answer(speed, [](S& o) { return LONG(o.lGetMaxSpeed()); });
}
STDMETHODIMP ScannerDispatch::lGetSpeedFromFrequency(double frequency, LONG* speed) {
  return Answer(speed, [frequency](S& o) { return LONG(o.GetSpeedFromFrequency(frequency)); });
}
STDMETHODIMP ScannerDispatch::dGetScannerFrequencyFromSpeed(LONG speed, double* frequency) {
  return Answer(frequency, [speed](S& o) { return o.GetScannerFrequencyFromSpeed(int(speed)); });
}
STDMETHODIMP ScannerDispatch::GetCalibrationParameters(double* k2, double* k3, double* k4, double* k5, double* phi2,
                                                       double* phi3, double* phi4, double* phi5) {
  double* values[8] = {k2, k3, k4, k5, phi2, phi3, phi4, phi5};
  return Do([&values](S& o) { o.ReadCalibrationParameters(values); });
}

}  // namespace yrel::hardware
