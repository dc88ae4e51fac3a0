/*
 * Boots the instrument, has its FCS controller record one correlation curve into named shared
 * memory, and fits that curve through the correlator server. The order matters: the set-up comes
 * first, then the buffers are created and handed over by name, and only then does the measurement
 * start. When it has ended, the valid points are copied out of shared memory and passed to the
 * fit, which fills the caller's result. A failing step logs its reason and ends the job with
 * false, and the destructors release the buffers, the controller and the instrument.
 */
#include "main/job/FcsMeasurement.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "interfaces/correlator/Correlix.h"
#include "interfaces/hardware/FcsResultLayout.h"
#include "interfaces/hardware/IFcsController.h"
#include "main/job/InstrumentBoot.h"
#include "main/job/JobLog.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/FileMapping.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ProcessId.h"
#include "platform/instrument/FcsStream.h"

namespace yrel::job {
namespace {

constexpr double kStepLag = 5e-6;  // lags below the simulated sample's time step stay out of the fit

// The format must take exactly one double; text beyond 63 characters is cut off.
std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// One shared array of the result buffers, made as the FCS display server makes them.
class SharedArray {
 public:
  SharedArray(std::string name, uint64_t bytes) : name_(std::move(name)) {
    // INVALID_HANDLE_VALUE asks for memory backed by the paging file, not by a file on disk. The
    // 64-bit size goes in as its high and low 32-bit halves.
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, DWORD(bytes >> 32), DWORD(bytes),
                                  name_.c_str());
    // A length of 0 maps the whole object. Since the view is set only when the mapping exists,
    // Made() covers the failure of either call.
    if (mapping_) view_ = MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, 0);
  }
  ~SharedArray() {
    if (view_) UnmapViewOfFile(view_);
    if (mapping_) CloseHandle(mapping_);
  }
  SharedArray(const SharedArray&) = delete;
  SharedArray& operator=(const SharedArray&) = delete;
  bool Made() const { return view_ != nullptr; }
  CComBSTR Name() const { return CComBSTR(name_.c_str()); }
  template <class T>
  const T* As() const {
    // Neither type nor length is checked here: the caller must know what the array holds, and the
    // pointer ends with this object.
    return static_cast<const T*>(view_);
  }

 private:
  std::string name_;
  HANDLE mapping_ = nullptr;
  void* view_ = nullptr;
};

// Gives a null pointer when the hardware, its controller or the IFcsController interface cannot be
// had, so the caller has a single test to make.
CComPtr<IFcsController> Controller(const BootedInstrument& instrument) {
  CComPtr<IHardware> hardware = instrument.Hardware();
  CComPtr<IDispatch> dispatch;
  if (!hardware || FAILED(hardware->get_pFcsController(&dispatch)) || !dispatch) return {};
  CComQIPtr<IFcsController> controller(dispatch.p);
  return CComPtr<IFcsController>(controller.p);
}

// Detector 1's light on the simulated unit.
constexpr yrel::instrument::FcsStream::PinholeSpot kSpot = yrel::instrument::FcsStream::kUnitSpots[0];

// Detector 1 behind its adjusted pinhole and emission filter, the 488 nm line, one
// auto-correlation of detector 1, one repeat.
bool Describe(IFcsController* fcs, const FcsSample& sample) {
  // The calls run in the order written while the array is filled, so later settings are still sent
  // after one is refused; the loop below then reports the first failure.
  const HRESULT steps[] = {
      fcs->put_DetectorCount(1),
      fcs->put_DetectorPinholeName(0, CComBSTR(u"FCS_PH1")),
      fcs->put_DetectorPinholeDiameter(0, 70e-6),
      // Where an adjustment puts the pinhole: on the unit's light.
      fcs->put_DetectorPinholePositionX(0, double(kSpot.x)),
      fcs->put_DetectorPinholePositionY(0, double(kSpot.y)),
      fcs->put_DetectorPinholePositionZ(0, double(kSpot.z)),
      fcs->put_DetectorFilterSet(0, CComBSTR(u"FCS_EF1")),
      fcs->put_DetectorFilterName(0, CComBSTR(u"BP 505-530")),
      fcs->put_ChannelFilterSetCount(2),
      fcs->put_ChannelFilterSet(0, CComBSTR(u"FCS_EF1")),
      fcs->put_ChannelFilterSet(1, CComBSTR(u"FCS_EF2")),
      fcs->put_AttenuatorCount(1),
      fcs->put_AttenuatorWavelength(0, 488e-9),
      fcs->put_AttenuatorRelativePower(0, 0.2),
      fcs->put_AttenuatorAqcuire(0, VARIANT_TRUE),
      fcs->put_CorrelationCount(1),
      fcs->put_CorrelationChannelA(0, 1),
      fcs->put_CorrelationChannelB(0, 0),
      fcs->put_MeasureTime(sample.duration),
      fcs->put_MeasureRepeatCount(1),
  };
  for (HRESULT hr : steps)
    if (FAILED(hr)) return Fail("fcs", "the controller refused the measurement set-up (" + HexCode(hr) + ")");
  return true;
}

// Starts the measurement and polls until the controller says it is no longer running, then judges
// the end by the controller's state.
bool Measure(IFcsController* fcs, const FcsSample& sample) {
  VARIANT_BOOL ok = VARIANT_FALSE;
  HRESULT hr = fcs->StartMeasureOnePosition(-1, &ok);
  if (FAILED(hr) || !ok) return Fail("fcs", "the measurement did not start (" + HexCode(hr) + ")");
  Log("fcs", "measuring " + Number("%.1f", sample.duration) + " s where the stage stands");
  // A fixed limit, not derived from sample.duration. It is tested only while the measurement still
  // runs, so one that has just finished counts even past the limit.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (;;) {
    VARIANT_BOOL running = VARIANT_FALSE;
    fcs->IsMeasureRunning(&running);
    if (!running) break;
    if (std::chrono::steady_clock::now() > limit) {
      fcs->StopMeasure();
      return Fail("fcs", "the measurement did not end within 120 s");
    }
    VARIANT_BOOL taken = VARIANT_FALSE;
    fcs->ActualizeBuffers(&taken);
    // This thread is busy in the loop for the whole measurement, so posted window messages are
    // dispatched only here.
    PumpMessages();
    Sleep(150);
  }
  eFcsState state = eFcsStateReady;
  fcs->GetMeasureState(&state);
  if (state == eFcsStateOverload || state == eFcsStateOverTemperature)
    return Fail("fcs", "the measurement ended in state " + std::to_string(long(state)));
  return true;
}

// Fits one component with particle number, fraction and diffusion time free and the structure
// value held at the sample's. The fitted values go straight into *result, so its content counts
// only when this returns true.
bool Fit(const std::vector<double>& lags, const std::vector<double>& curve, const FcsSample& sample,
         FcsResult* result) {
  CComPtr<IDEZArezadirid> correlator;
  HRESULT hr = correlator.CoCreateInstance(u"DEZArezadirid.DEZArezadirid");
  if (FAILED(hr)) return FailCreate("fit", "DEZArezadirid.DEZArezadirid", hr);
  CComPtr<ICorrFit> fit;
  if (FAILED(hr = correlator->GetICorrFit(&fit)) || FAILED(hr = fit->Init(1)))
    return Fail("fit", "no one-component model (" + HexCode(hr) + ")");
  IParameter *n = nullptr, *s = nullptr, *f = nullptr, *t = nullptr;
  if (FAILED(fit->GetMainParameterInterface(&n, &s, nullptr, nullptr)) ||
      FAILED(fit->GetComponentParameterInterface(0, &f, &t)))
    return Fail("fit", "the model's parameters cannot be had");
  // Attach takes over the reference already held by the raw pointer, so it is released on return,
  // also when a setting is refused. A null pointer gives false.
  auto set = [](IParameter* p, double min, double value, double max, PARAMETER_TYPE type) {
    CComPtr<IParameter> held;
    held.Attach(p);
    return p && SUCCEEDED(p->SetMinValue(min)) && SUCCEEDED(p->SetValue(value)) && SUCCEEDED(p->SetMaxValue(max)) &&
           SUCCEEDED(p->SetType(type));
  };
  // The single & is deliberate: unlike &&, it runs all four calls even after a refusal, and each
  // call releases its own parameter.
  const bool ready = set(n, 0.01, 1, 1000, P_FREE) & set(s, 1, sample.structure, 20, P_FIXED) &
                     set(f, 0, 1, 1, P_FREE) & set(t, 1e-6, 1e-4, 1, P_FREE);
  if (!ready) return Fail("fit", "the start values were refused");
  std::vector<double> weights(lags.size());
  // Short lags stay in the arrays but count for nothing: a lag of 2e-6 s gets weight 0, one of
  // 5e-6 s gets weight 1.
  for (size_t i = 0; i < lags.size(); ++i) weights[i] = lags[i] >= kStepLag ? 1.0 : 0.0;
  hr = fit->SetCorrelData(const_cast<double*>(lags.data()), const_cast<double*>(curve.data()), weights.data(),
                          ULONG(lags.size()));
  if (SUCCEEDED(hr)) hr = fit->StartFit();
  if (FAILED(hr)) return Fail("fit", "the fit failed (" + HexCode(hr) + ")");
  double structure = 0, fraction = 0, chi = 0;
  if (FAILED(fit->GetMainValueParameter(&result->particleNumber, &structure, nullptr, nullptr)) ||
      FAILED(fit->GetComponentValueParameter(0, &fraction, &result->diffusionTime)))
    return Fail("fit", "the fitted values cannot be had");
  fit->GetChiValue(&chi);
  // Times are held in seconds and logged in microseconds: 100e-6 * 1e6 prints as 100.0.
  Log("fit", "N = " + Number("%.3f", result->particleNumber) + " (sample " + Number("%.3f", sample.meanNumber) +
                 "), diffusion time = " + Number("%.1f", result->diffusionTime * 1e6) + " us (sample " +
                 Number("%.1f", sample.diffusionTime * 1e6) + " us), chi = " + Number("%.3g", chi));
  return true;
}

}  // namespace

// The instrument is declared first and so destroyed last: the shared arrays and the controller
// reference are gone before its destructor shuts the hardware down.
bool MeasureFcs(const FcsSample& sample, FcsResult* result) {
  BootedInstrument instrument;
  if (!instrument.Boot()) return false;
  CComPtr<IFcsController> fcs = Controller(instrument);
  if (!fcs) return Fail("fcs", "the hardware objects hand out no FCS controller");
  Log("fcs", "FCS controller ready");
  if (!Describe(fcs, sample)) return false;
  LONG points = 0;
  // Stays 0 if the call fails without writing it, which the test below turns into an error.
  fcs->GetCorrelationBufferSize(&points);
  if (points <= 0) return Fail("fcs", "the controller knows no curve length");
  // The correlation set of one record: the display server's shared buffers.
  FcsResultSetDimensions d;
  d.channels = d.kineticsCount = d.positions = d.repeatCount = 1;
  d.size = int32_t(points);
  // Named per process: two jobs in one program folder see each other's named mappings.
  const std::string base = "yrel/fcs job " + std::to_string(GetCurrentProcessId()) + "/";
  // Time and curve hold one value per point and take the array size; usage and cut sections take
  // the size of a cell.
  SharedArray time(base + "Time", uint64_t(d.ArrayBytes())), curve(base + "Curve", uint64_t(d.ArrayBytes()));
  SharedArray usage(base + "Usage", uint64_t(d.CellBytes())), sections(base + "CutSections", uint64_t(d.CellBytes()));
  if (!time.Made() || !curve.Made() || !usage.Made() || !sections.Made())
    return Fail("fcs", "the shared result buffers cannot be made");
  VARIANT_BOOL ok = VARIANT_FALSE;
  // The controller gets the names of the mappings, not pointers, so they must exist before this
  // call and stay until the curve is copied.
  HRESULT hr = fcs->SetCorrelationBuffer(1, 1, 1, 1, points, time.Name(), curve.Name(), usage.Name(), sections.Name(), &ok);
  if (FAILED(hr) || !ok) return Fail("fcs", "the controller refused the result buffers (" + HexCode(hr) + ")");
  if (!Measure(fcs, sample)) return false;
  // The usage cell tells how many points were written. The minimum keeps the copies inside the
  // buffers: with 200 points and a usage of 250, 200 are read.
  const int32_t valid = std::min<int32_t>(*usage.As<int32_t>(), int32_t(points));
  // Also stops zero or negative counts, which would break the copies and the front() and back()
  // calls below.
  if (valid < 10) return Fail("fcs", "the correlation curve is empty");
  const std::vector<double> lags(time.As<double>(), time.As<double>() + valid);
  const std::vector<double> values(curve.As<double>(), curve.As<double>() + valid);
  Log("fcs", "correlation curve of " + std::to_string(valid) + " points, lag " + Number("%.3g", lags.front()) +
                 " s .. " + Number("%.3g", lags.back()) + " s, G(first) = " + Number("%.4f", values.front()) +
                 ", G(last) = " + Number("%.4f", values.back()));
  return Fit(lags, values, sample, result);
}

}  // namespace yrel::job
