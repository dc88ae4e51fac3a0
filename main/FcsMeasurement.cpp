/*
 * Runs a correlation measurement from generated photons to fitted values. MeasureFcs has the
 * photon words made, creates the correlator with a single module and sets that module up;
 * Correlate then feeds in the words, SummariseCurve reads the curve and Fit fits it. Each of these
 * three steps needs what the one before it left in the server, so they run in this order and stop
 * at the first failure. Failures are logged where they occur, and the false that comes back is
 * passed up unchanged.
 */
#include "main/FcsMeasurement.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fcs/correlator/testing/PhotonGenerator.h"
#include "interfaces/correlator/Correlix.h"
#include "main/JobLog.h"
#include "platform/atl/AtlBase.h"

namespace yrel::job {
namespace {

constexpr double kTickFrequency = 20e6;  // the unit's photon clock
constexpr size_t kBlockWords = 8192;     // words per block, as the unit hands them over

std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Takes over the reference in p and releases it on return, whether or not the settings are
// accepted, so the caller must not use or release p afterwards. A null p gives false.
bool SetParameter(IParameter* p, double min, double value, double max, PARAMETER_TYPE type) {
  CComPtr<IParameter> held;
  held.Attach(p);
  return p && SUCCEEDED(p->SetMinValue(min)) && SUCCEEDED(p->SetValue(value)) && SUCCEEDED(p->SetMaxValue(max)) &&
         SUCCEEDED(p->SetType(type));
}

bool Correlate(IDEZArezadirid* correlator, const std::vector<uint16_t>& words) {
  HRESULT hr = correlator->MeasurementStart();
  if (FAILED(hr)) return Fail("fcs", "the measurement did not start (" + HexCode(hr) + ")");
  // The last block may be short: 20000 words go out as 8192, 8192 and 3616 words, passed as 16384,
  // 16384 and 7232 because the call counts bytes. The const_cast is there for the interface's
  // BYTE* parameter.
  for (size_t i = 0; i < words.size(); i += kBlockWords) {
    const size_t n = std::min(kBlockWords, words.size() - i);
    hr = correlator->Append2RawData(reinterpret_cast<BYTE*>(const_cast<uint16_t*>(words.data() + i)), int(2 * n));
    if (FAILED(hr)) return Fail("fcs", "the correlator refused photon words (" + HexCode(hr) + ")");
  }
  hr = correlator->MeasurementOver();
  if (FAILED(hr)) return Fail("fcs", "the measurement did not end (" + HexCode(hr) + ")");
  return true;
}

bool SummariseCurve(ICorrModule* module) {
  ULONG size = 0, valid = 0;
  if (FAILED(module->GetCorrelBufferSize(&size)) || size == 0) return Fail("fcs", "the module holds no curve");
  // Both arrays take the full buffer size, because the module fills them through bare pointers and
  // is told no length; valid then says how many points count.
  std::vector<double> lags(size), values(size);
  if (FAILED(module->GetCorrelationCurveBuffer(lags.data(), values.data(), &valid)) || valid < 2)
    return Fail("fcs", "the correlation curve is empty");
  // Keeps the index of the last point inside the arrays even if the module reports more points
  // than its buffer size.
  valid = std::min(valid, size);
  Log("fcs", "correlation curve of " + std::to_string(valid) + " points, lag " + Number("%.3g", lags[0]) + " s .. " +
                 Number("%.3g", lags[valid - 1]) + " s, G(first) = " + Number("%.4f", values[0]) +
                 ", G(last) = " + Number("%.4f", values[valid - 1]));
  return true;
}

bool Fit(ICorrModule* module, const FcsSample& sample, FcsResult* result) {
  CComPtr<ICorrFit> fit;
  HRESULT hr = module->GetICorrFit(&fit);
  if (FAILED(hr) || FAILED(hr = fit->Init(1))) return Fail("fit", "no one-component model (" + HexCode(hr) + ")");
  IParameter *n = nullptr, *s = nullptr, *f = nullptr, *t = nullptr;
  if (FAILED(fit->GetMainParameterInterface(&n, &s, nullptr, nullptr)) ||
      FAILED(fit->GetComponentParameterInterface(0, &f, &t)))
    return Fail("fit", "the model's parameters cannot be had");
  // The single & makes all four calls run even after one is refused, because SetParameter also
  // releases the interface it is given; with && the remaining references would stay held. The
  // structure is fixed at the sample's value, while the other three parameters are free to move
  // within their limits.
  const bool set = SetParameter(n, 0.01, 1, 1000, P_FREE) & SetParameter(s, 1, sample.structure, 20, P_FIXED) &
                   SetParameter(f, 0, 1, 1, P_FREE) & SetParameter(t, 1e-6, 1e-4, 1, P_FREE);
  if (!set) return Fail("fit", "the start values were refused");
  hr = fit->StartFit();
  if (FAILED(hr)) return Fail("fit", "the fit failed (" + HexCode(hr) + ")");
  double structure = 0, fraction = 0, chi = 0;
  if (FAILED(fit->GetMainValueParameter(&result->particleNumber, &structure, nullptr, nullptr)) ||
      FAILED(fit->GetComponentValueParameter(0, &fraction, &result->diffusionTime)))
    return Fail("fit", "the fitted values cannot be had");
  // Chi goes to the log alone, so the success of the fit does not depend on this call.
  fit->GetChiValue(&chi);
  // Times are kept in seconds and logged in microseconds: 100e-6 s is written as 100.0 us.
  Log("fit", "N = " + Number("%.3f", result->particleNumber) + " (sample " + Number("%.3f", sample.meanNumber) +
                 "), diffusion time = " + Number("%.1f", result->diffusionTime * 1e6) + " us (sample " +
                 Number("%.1f", sample.diffusionTime * 1e6) + " us), chi = " + Number("%.3g", chi));
  return true;
}

}  // namespace

bool MeasureFcs(const FcsSample& sample, FcsResult* result) {
  // The simulated unit's own count stream is uncorrelated noise, so the words
  // come from a sample of known N and diffusion time the fit must find again.
  correlix::testing::SampleParameters parameters;
  parameters.meanNumber = sample.meanNumber;
  parameters.diffusionTime = sample.diffusionTime;
  parameters.structure = sample.structure;
  parameters.countRate = sample.countRate;
  parameters.duration = sample.duration;
  // The module is given the same clock in SetHardwareConfiguration below; were the two to differ,
  // the fitted diffusion time could not match the sample's.
  parameters.tickFrequency = kTickFrequency;
  const std::vector<uint64_t> photons = correlix::testing::PhotonGenerator::Generate(parameters);
  const std::vector<uint16_t> words = correlix::testing::PhotonGenerator::Encode(photons, {});
  Log("fcs", std::to_string(photons.size()) + " photons in " + Number("%.1f", sample.duration) + " s, " +
                 std::to_string(words.size()) + " photon words");

  CComPtr<IDEZArezadirid> correlator;
  HRESULT hr = correlator.CoCreateInstance(u"DEZArezadirid.DEZArezadirid");
  if (FAILED(hr)) return FailCreate("fcs", "DEZArezadirid.DEZArezadirid", hr);
  if (FAILED(hr = correlator->SetNumberOfCorrelationModules(1)))
    return Fail("fcs", "the correlator refused one module (" + HexCode(hr) + ")");
  CComPtr<ICorrModule> module;
  if (FAILED(hr = correlator->GetCorrelationModule(0, &module)))
    return Fail("fcs", "no \"CorrModule.CorrModule\" from the correlator (" + HexCode(hr) + ")");
  if (FAILED(hr = module->Init(0, 1, 0, 0, 14, 1e-3f)) ||
      FAILED(hr = module->SetHardwareConfiguration(float(kTickFrequency), 1, 14, 2)))
    return Fail("fcs", "the module refused its set-up (" + HexCode(hr) + ")");
  Log("fcs", "correlator and its \"CorrModule.CorrModule\" ready (auto correlation, channel 1)");
  return Correlate(correlator, words) && SummariseCurve(module) && Fit(module, sample, result);
}

}  // namespace yrel::job
