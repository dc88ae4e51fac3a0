/*
 * Puts a COM face on one correlation module: it checks the client's arguments and the module's
 * state, then passes settings, blocks and read-outs to the chain of filters and stages it owns.
 * Init comes first and applies the defaults through the public setters; the setters are refused
 * during a measurement, while the read-outs need just an initialised module. StartMeasurement
 * clears the old results, after which blocks arrive through RouteBlock, or through PrepareBlock
 * followed by RunStages. The curve can also be handed to a fit object, which the module creates
 * once and shares with its clients.
 */
#include "fcs/correlator/core/CorrModule.h"

#include <algorithm>
#include <new>
#include <vector>

#include "fcs/correlator/core/CorrFit.h"
#include "fcs/correlator/core/ErrorReporter.h"

namespace correlix {
namespace {

constexpr float kDefaultFrequency = 14745600.0f;
// In seconds; at the default frequency 5e-6 s is about 74 ticks.
constexpr float kMultipleTauThreshold = 5e-6f;

HRESULT Fail(HRESULT hr) { return ErrorReporter::Report(hr); }

// Zero passes as well as 50 to 10000, so 49 is refused but 0 is not. A count-rate trace of size 0
// has no read-out: CountRateBuffer then returns an error.
bool SizeInRange(ULONG size) { return size == 0 || (size >= 50 && size <= 10000); }

// Runs a member body; an exception escaping a stage or filter gives 1064.
template <class Body>
HRESULT Guarded(Body body) {
  try {
    return body();
  } catch (...) {
    return CORRELIX_EXCEPTION;
  }
}

}  // namespace

// The object comes with one reference, which belongs to the caller. An exception from the
// constructor turns into null.
CorrModule* CorrModule::Create() {
  try {
    return new CorrModule();
  } catch (...) {
    return nullptr;
  }
}

// Gives up the module's own reference. A fit a client still holds lives on, and can do so because
// it has its own copy of the curve.
CorrModule::~CorrModule() {
  if (fit_) fit_->Release();
}

// The gate in front of the setters. It returns the code without reporting it; the callers do that
// through Fail.
HRESULT CorrModule::CheckConfigurable() const {
  if (!initialised_) return CORRELIX_E_MODULE_NOT_INITIALIZED;
  if (measuring_) return CORRELIX_E_MEASURING;
  return S_OK;
}

// Can succeed once per module. The unnamed float is ignored: the frequency starts at the default
// and changes through SetHardwareConfiguration.
STDMETHODIMP CorrModule::Init(LONG cross, ULONG channelA, ULONG channelB, FLOAT, INT steps, FLOAT integrationTime) {
  ErrorReporter::Clear();
  if (initialised_) return Fail(CORRELIX_E_ALREADY_INITIALIZED);
  channelA_ = channelB_ = 0;
  if (steps < 0 || steps > 100) return Fail(CORRELIX_E_MULTIPLE_TAU_STEPS);
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(integrationTime >= 1e-7f && integrationTime <= 2.0f)) return Fail(CORRELIX_E_COUNT_RATE_TIME);
  if (channelA == 0) return Fail(E_INVALIDARG);
  if (cross && channelB == 0) return Fail(E_INVALIDARG);
  return Guarded([&] {
    CorrBase& engine = chain_.Engine();
    HRESULT hr = engine.SetCrossCorrelation(cross != 0);
    if (SUCCEEDED(hr)) hr = engine.SetMultipleTauSteps(steps);
    if (SUCCEEDED(hr)) hr = engine.SetMultipleTauThreshold(kMultipleTauThreshold);
    if (FAILED(hr)) return Fail(hr);
    chain_.CountRate().SetIntegrationTime(integrationTime);
    // Both must be set before ApplyDefaults: its setters refuse an uninitialised module, and the
    // sizes for channel B are refused unless cross_ is true.
    initialised_ = true;
    cross_ = cross != 0;
    hr = ApplyDefaults();
    if (FAILED(hr)) {
      // Taken back so that the client can call Init again after a failed default.
      initialised_ = false;
      return hr;
    }
    // Assigned last; until then both are 0, which Route maps to no data.
    channelA_ = channelA;
    channelB_ = channelB;
    chain_.SetCross(cross_);
    return S_OK;
  });
}

// Stops at the first failure. Going on would lose its error report, since the setters begin by
// clearing the reporter.
HRESULT CorrModule::ApplyDefaults() {
  HRESULT hr = SetBaseLineCorrection(0);
  if (SUCCEEDED(hr)) hr = SetAutoCut(FALSE);
  if (SUCCEEDED(hr)) hr = SetCountRateChannelCut(0);
  if (SUCCEEDED(hr)) hr = SetCountRateBufferSizeA(1000);
  if (SUCCEEDED(hr)) hr = SetHistogramBufferSizeA(200);
  if (SUCCEEDED(hr)) hr = SetDensityHistogramSizeA(200);
  if (cross_) {
    if (SUCCEEDED(hr)) hr = SetCountRateBufferSizeB(1000);
    if (SUCCEEDED(hr)) hr = SetHistogramBufferSizeB(200);
    if (SUCCEEDED(hr)) hr = SetDensityHistogramSizeB(200);
  }
  if (SUCCEEDED(hr)) hr = SetDensityHistogramIntegrationTime(1e-4f);
  // Comes last because it also makes the engine allocate its curve, after the other defaults are
  // in place.
  if (SUCCEEDED(hr)) hr = SetHardwareConfiguration(kDefaultFrequency, 1, 14, 2);
  return hr;
}

// Just the frequency, in hertz, is used; the other three arguments are ignored. It must lie
// between 1 MHz and 100 MHz.
STDMETHODIMP CorrModule::SetHardwareConfiguration(FLOAT frequency, LONG, USHORT, USHORT) {
  ErrorReporter::Clear();
  if (!(frequency >= 1e6f && frequency <= 1e8f)) return Fail(CORRELIX_E_OSCILLATOR_FREQUENCY);
  if (HRESULT hr = CheckConfigurable(); FAILED(hr)) return Fail(hr);
  return Guarded([&] {
    chain_.SetFrequency(frequency);
    chain_.CountRate().SetFrequency(frequency);
    chain_.IntervalHistograms().SetFrequency(frequency);
    HRESULT hr = chain_.DensityHistograms().SetFrequency(frequency);
    if (SUCCEEDED(hr)) hr = chain_.Engine().SetOscillatorFrequency(frequency);
    // The curve is allocated once the engine knows the new frequency.
    if (SUCCEEDED(hr)) hr = chain_.Engine().AllocateCurve();
    return FAILED(hr) ? Fail(hr) : S_OK;
  });
}

STDMETHODIMP CorrModule::SetBaseLineCorrection(LONG on) {
  ErrorReporter::Clear();
  if (HRESULT hr = CheckConfigurable(); FAILED(hr)) return Fail(hr);
  return Guarded([&] {
    // The filter hands blocks on unchanged; the correction itself is asked of the engine below.
    if (on) {
      if (!chain_.baseLine) chain_.baseLine = std::make_unique<BaseLineFilter>();
    } else {
      chain_.baseLine.reset();
    }
    const HRESULT hr = chain_.Engine().SetBaseLineCorrection(on != 0);
    return FAILED(hr) ? Fail(hr) : S_OK;
  });
}

STDMETHODIMP CorrModule::SetAutoCut(BOOL set) {
  ErrorReporter::Clear();
  if (HRESULT hr = CheckConfigurable(); FAILED(hr)) return Fail(hr);
  // The low 16 bits decide: 1 and -1 switch the cut on, while 0x10000 counts as off.
  const bool on = (set & 0xFFFF) != 0;
  // The two cuts exclude each other; SetUserCut makes the same test from its side, and the client
  // must switch one off before it turns the other on.
  if (on && chain_.userCut) return Fail(CORRELIX_E_CUT_CONFLICT);
  if (on) {
    // An existing filter is kept together with its factors. Switching off destroys it, and with it
    // the factors and the cut list.
    if (!chain_.autoCut) {
      chain_.autoCut.reset(new (std::nothrow) AutoCut(&chain_, cross_));
      if (!chain_.autoCut) return Fail(E_OUTOFMEMORY);
    }
  } else {
    chain_.autoCut.reset();
  }
  chain_.SetGathering(on);
  chain_.SetCross(cross_);
  return S_OK;
}

STDMETHODIMP CorrModule::SetAutoCutCutThreshold(ULONG leftHigh, ULONG rightHigh, ULONG leftLow, ULONG rightLow) {
  ErrorReporter::Clear();
  if (!leftHigh || !rightHigh || !leftLow || !rightLow) return Fail(E_INVALIDARG);
  if (HRESULT hr = CheckConfigurable(); FAILED(hr)) return Fail(hr);
  // The factors reach an existing filter and are not remembered here, so SetAutoCut has to come
  // first. A filter created later starts with its own defaults of 20, 13, 20 and 18.
  if (chain_.autoCut) chain_.autoCut->SetFactors(leftHigh, rightHigh, leftLow, rightLow);
  return S_OK;
}

STDMETHODIMP CorrModule::SetUserCut(LONG on) {
  ErrorReporter::Clear();
  if (HRESULT hr = CheckConfigurable(); FAILED(hr)) return Fail(hr);
  if (on && chain_.autoCut) return Fail(CORRELIX_E_CUT_CONFLICT);
  if (on) {
    if (!chain_.userCut) {
      chain_.userCut.reset(new (std::nothrow) UserCut(&chain_, cross_));
      if (!chain_.userCut) return Fail(E_OUTOFMEMORY);
      chain_.userCut->SetFrequency(chain_.Frequency());
    }
  } else {
    chain_.userCut.reset();
  }
  return S_OK;
}

// The value is ignored; the call checks the state of the module and nothing else.
STDMETHODIMP CorrModule::SetCountRateChannelCut(LONG) {
  ErrorReporter::Clear();
  if (HRESULT hr = CheckConfigurable(); FAILED(hr)) return Fail(hr);
  return S_OK;
}

HRESULT CorrModule::SetCountRateSize(int input, ULONG size) {
  ErrorReporter::Clear();
  // Size 0 for channel B is accepted without cross-correlation. As this test precedes the state
  // check, a non-zero size for B on an uninitialised module gives E_INVALIDARG.
  if (input == 1 && size != 0 && !cross_) return Fail(E_INVALIDARG);
  if (HRESULT hr = CheckConfigurable(); FAILED(hr)) return Fail(hr);
  if (!SizeInRange(size)) return Fail(input == 0 ? CORRELIX_E_BUFFER_SIZE_A : CORRELIX_E_BUFFER_SIZE_B);
  const HRESULT hr = chain_.CountRate().SetSize(input, size);
  return FAILED(hr) ? Fail(hr) : S_OK;
}

STDMETHODIMP CorrModule::SetCountRateBufferSizeA(ULONG size) { return SetCountRateSize(0, size); }
STDMETHODIMP CorrModule::SetCountRateBufferSizeB(ULONG size) { return SetCountRateSize(1, size); }

// The size argument is output only. The client's arrays must hold the size set for this input,
// because that is the capacity passed to the stage.
HRESULT CorrModule::CountRateBuffer(int input, DOUBLE* times, DOUBLE* values, ULONG* size) {
  ErrorReporter::Clear();
  if (!times || !values || !size) return Fail(E_INVALIDARG);
  if (!initialised_) return Fail(CORRELIX_E_MODULE_NOT_INITIALIZED);
  CountRateStage& stage = chain_.CountRate();
  const uint32_t capacity = stage.Size(input);
  if (capacity == 0) return Fail(input == 0 ? E_OUTOFMEMORY : CORRELIX_E_FATAL);
  *size = stage.ReadOut(input, times, values, capacity);
  return S_OK;
}

STDMETHODIMP CorrModule::GetCountRateBufferA(DOUBLE* t, DOUBLE* v, ULONG* n) { return CountRateBuffer(0, t, v, n); }
STDMETHODIMP CorrModule::GetCountRateBufferB(DOUBLE* t, DOUBLE* v, ULONG* n) { return CountRateBuffer(1, t, v, n); }

STDMETHODIMP CorrModule::SetHistogramBufferSizeA(ULONG size) {
  ErrorReporter::Clear();
  if (HRESULT hr = CheckConfigurable(); FAILED(hr)) return Fail(hr);
  const HRESULT hr = chain_.IntervalHistograms().SetSize(0, size);
  return FAILED(hr) ? Fail(hr) : S_OK;
}

STDMETHODIMP CorrModule::SetHistogramBufferSizeB(ULONG size) {
  ErrorReporter::Clear();
  if (HRESULT hr = CheckConfigurable(); FAILED(hr)) return Fail(hr);
  const HRESULT hr = chain_.IntervalHistograms().SetSize(1, size);
  return FAILED(hr) ? Fail(hr) : S_OK;
}

// Input 0 is channel A, 1 is channel B. The client's arrays must have room for two values fewer
// than the histogram's Size().
HRESULT CorrModule::HistogramBuffer(int input, DOUBLE* positions, DOUBLE* values, ULONG* size) {
  ErrorReporter::Clear();
  if (!positions || !values || !size) return Fail(E_INVALIDARG);
  if (!initialised_) return Fail(CORRELIX_E_MODULE_NOT_INITIALIZED);
  IntervalHistogramStage& stage = chain_.IntervalHistograms();
  LogHistogram& h = stage.Histogram(input);
  if (!h.Sized()) return Fail(CORRELIX_E_FATAL);
  // Tested before 2 is subtracted from the size below. A Size() of 202 gives at most 200 points.
  if (h.Size() == 0) return Fail(E_OUTOFMEMORY);
  *size = h.ReadOut(stage.Scale(), positions, values, h.Size() - 2);
  return S_OK;
}

STDMETHODIMP CorrModule::GetHistogramBufferA(DOUBLE* p, DOUBLE* v, ULONG* n) { return HistogramBuffer(0, p, v, n); }
STDMETHODIMP CorrModule::GetHistogramBufferB(DOUBLE* p, DOUBLE* v, ULONG* n) { return HistogramBuffer(1, p, v, n); }

STDMETHODIMP CorrModule::SetDensityHistogramIntegrationTime(FLOAT time) {
  ErrorReporter::Clear();
  // From 10 microseconds to 10 seconds; NaN is refused as well.
  if (!(time >= 1e-5f && time <= 10.0f)) return Fail(E_INVALIDARG);
  if (HRESULT hr = CheckConfigurable(); FAILED(hr)) return Fail(hr);
  chain_.DensityHistograms().SetBinTime(time);
  return S_OK;
}

STDMETHODIMP CorrModule::SetDensityHistogramSizeA(ULONG size) {
  ErrorReporter::Clear();
  if (HRESULT hr = CheckConfigurable(); FAILED(hr)) return Fail(hr);
  const HRESULT hr = chain_.DensityHistograms().SetSize(0, size);
  return FAILED(hr) ? Fail(hr) : S_OK;
}

STDMETHODIMP CorrModule::SetDensityHistogramSizeB(ULONG size) {
  ErrorReporter::Clear();
  if (HRESULT hr = CheckConfigurable(); FAILED(hr)) return Fail(hr);
  const HRESULT hr = chain_.DensityHistograms().SetSize(1, size);
  return FAILED(hr) ? Fail(hr) : S_OK;
}

// Works like HistogramBuffer, but reads out with a fixed factor of 1.0 instead of a scale from the
// stage.
HRESULT CorrModule::DensityBuffer(int input, DOUBLE* positions, DOUBLE* values, ULONG* size) {
  ErrorReporter::Clear();
  if (!positions || !values || !size) return Fail(E_INVALIDARG);
  if (!initialised_) return Fail(CORRELIX_E_MODULE_NOT_INITIALIZED);
  LogHistogram& h = chain_.DensityHistograms().Histogram(input);
  if (!h.Sized()) return Fail(CORRELIX_E_FATAL);
  if (h.Size() == 0) return Fail(E_OUTOFMEMORY);
  *size = h.ReadOut(1.0, positions, values, h.Size() - 2);
  return S_OK;
}

STDMETHODIMP CorrModule::GetDensityHistogramBufferA(DOUBLE* p, DOUBLE* v, ULONG* n) { return DensityBuffer(0, p, v, n); }
STDMETHODIMP CorrModule::GetDensityHistogramBufferB(DOUBLE* p, DOUBLE* v, ULONG* n) { return DensityBuffer(1, p, v, n); }

// Gives the room the client needs for GetCorrelationCurveBuffer; the number of valid points may be
// smaller.
STDMETHODIMP CorrModule::GetCorrelBufferSize(ULONG* size) {
  ErrorReporter::Clear();
  if (!size) return Fail(E_INVALIDARG);
  if (!initialised_) return Fail(CORRELIX_E_MODULE_NOT_INITIALIZED);
  uint32_t points = 0;
  const HRESULT hr = chain_.Engine().GetCurveSize(&points);
  if (FAILED(hr)) return Fail(hr);
  *size = points;
  return S_OK;
}

STDMETHODIMP CorrModule::GetCorrelationCurveBuffer(DOUBLE* lagTimes, DOUBLE* values, ULONG* valid) {
  ErrorReporter::Clear();
  if (!lagTimes || !values || !valid) return Fail(E_INVALIDARG);
  if (!initialised_) return Fail(CORRELIX_E_MODULE_NOT_INITIALIZED);
  return Guarded([&] {
    uint32_t capacity = 0, n = 0;
    // The client passes no capacity, so the engine's own curve size is the limit, and both arrays
    // must be at least that long.
    HRESULT hr = chain_.Engine().GetCurveSize(&capacity);
    if (SUCCEEDED(hr)) hr = chain_.Engine().GetCurve(lagTimes, values, capacity, &n);
    if (FAILED(hr)) return Fail(hr);
    *valid = n;
    return S_OK;
  });
}

// Counts the whole list, not what was added since the last call. For the auto cut these are
// boundaries, so a finished cut counts as 2.
STDMETHODIMP CorrModule::GetNumberOfNewCutData(ULONG* count) {
  ErrorReporter::Clear();
  if (!count) return Fail(E_INVALIDARG);
  if (!initialised_) return Fail(CORRELIX_E_MODULE_NOT_INITIALIZED);
  if (chain_.autoCut) {
    *count = static_cast<ULONG>(chain_.autoCut->Cuts().size());
  } else if (chain_.userCut) {
    *count = static_cast<ULONG>(chain_.userCut->CutTimes().size());
  } else {
    *count = 0;
  }
  // Remembered as the limit for GetNewCutData, whose caller allocates by this number.
  reportedCuts_ = *count;
  return S_OK;
}

// Copies at most as many values as the last GetNumberOfNewCutData reported:
// cuts found in between wait for the next read.
STDMETHODIMP CorrModule::GetNewCutData(DOUBLE* seconds) {
  ErrorReporter::Clear();
  if (!seconds) return Fail(E_INVALIDARG);
  if (!initialised_) return Fail(CORRELIX_E_MODULE_NOT_INITIALIZED);
  // Copying starts at the first entry each time, so a repeated read gives the same values again.
  // With neither cut switched on nothing is written and the call succeeds.
  if (chain_.autoCut) {
    const auto& cuts = chain_.autoCut->Cuts();
    const size_t n = std::min<size_t>(cuts.size(), reportedCuts_);
    // The auto cut keeps ticks and the client wants seconds: 29491200 ticks at 14745600 Hz become
    // 2.0. The user cut's times are in seconds already.
    const double f = chain_.Frequency();
    for (size_t i = 0; i < n; ++i) seconds[i] = cuts[i] / f;
  } else if (chain_.userCut) {
    const auto& times = chain_.userCut->CutTimes();
    std::copy_n(times.begin(), std::min<size_t>(times.size(), reportedCuts_), seconds);
  }
  return S_OK;
}

STDMETHODIMP CorrModule::SetUserCutData(DOUBLE* seconds, ULONG count) {
  ErrorReporter::Clear();
  if (!seconds) return Fail(E_INVALIDARG);
  if (HRESULT hr = CheckConfigurable(); FAILED(hr)) return Fail(hr);
  // The times are stored in the user cut filter, so SetUserCut must have created it first.
  if (chain_.autoCut || !chain_.userCut) return Fail(E_POINTER);
  try {
    chain_.userCut->SetCutTimes(seconds, count);
  } catch (const std::bad_alloc&) {
    return Fail(E_OUTOFMEMORY);
  }
  return S_OK;
}

STDMETHODIMP CorrModule::GetCutInformation(ULONG* dropped, FLOAT* percentValid) {
  ErrorReporter::Clear();
  if (!initialised_) return Fail(CORRELIX_E_MODULE_NOT_INITIALIZED);
  if (!chain_.autoCut) return Fail(E_POINTER);
  if (!dropped || !percentValid) return Fail(E_INVALIDARG);
  // With 1000 photons seen and 250 dropped the valid share is 75 percent.
  const uint64_t seen = chain_.autoCut->PhotonsSeen();
  const uint64_t cut = chain_.autoCut->PhotonsDropped();
  *dropped = static_cast<ULONG>(cut);
  // Before any photon nothing was lost.
  *percentValid = seen ? static_cast<float>(100.0 - 100.0 * static_cast<double>(cut) / static_cast<double>(seen)) : 100.0f;
  return S_OK;
}

STDMETHODIMP CorrModule::GetICorrFit(ICorrFit** fit) {
  ErrorReporter::Clear();
  if (!initialised_) return Fail(CORRELIX_E_MODULE_NOT_INITIALIZED);
  if (!fit) return Fail(E_INVALIDARG);
  // One fit object serves all calls, so a client asking again gets the same object, with its model
  // and parameters, and a fresh copy of the curve.
  if (!fit_) {
    fit_ = CorrFit::Create();
    if (!fit_) return Fail(E_OUTOFMEMORY);
  }
  ULONG size = 0;
  HRESULT hr = GetCorrelBufferSize(&size);
  if (FAILED(hr)) return hr;
  if (size == 0) return Fail(CORRELIX_E_FATAL);
  std::vector<double> lags, values, weights;
  try {
    lags.resize(size);
    values.resize(size);
    weights.resize(size);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  ULONG valid = 0;
  hr = GetCorrelationCurveBuffer(lags.data(), values.data(), &valid);
  if (FAILED(hr)) return hr;
  // With exactly 3 valid points none is left after the skip, and SetCorrelData refuses the empty
  // curve.
  if (valid < 3) return Fail(CORRELIX_E_FATAL);
  // The weights are not shifted like the curve: weight 0 belongs to point 3. With a size of 100
  // and 90 valid points, 97 weights are set and the first 87 are used.
  std::fill(weights.begin(), weights.end() - 3, 1.0);
  // The first three points never enter a fit.
  hr = fit_->SetCorrelData(lags.data() + 3, values.data() + 3, weights.data(), valid - 3);
  if (FAILED(hr)) return hr;
  // This reference is the client's to release; the module keeps its own until it is destroyed.
  fit_->AddRef();
  *fit = fit_;
  return S_OK;
}

// Maps the two inputs to the module's channels A and B by number. With channelA_ 2 and channelB_ 1
// they are swapped, and with the same number in both, A and B share one array. Another number, or
// a null array, gives a null pointer with count 0. Nothing is copied.
IntervalBlock CorrModule::Route(const uint32_t* c1, uint32_t n1, const uint32_t* c2, uint32_t n2) const {
  auto pick = [&](ULONG channel, IntervalBlock& block, bool first) {
    const uint32_t* p = channel == 1 ? c1 : channel == 2 ? c2 : nullptr;
    const uint32_t n = channel == 1 ? n1 : channel == 2 ? n2 : 0;
    (first ? block.a : block.b) = p;
    (first ? block.countA : block.countB) = p ? n : 0;
  };
  IntervalBlock block;
  pick(channelA_, block, true);
  pick(channelB_, block, false);
  return block;
}

// Takes a block through the whole chain in the calling thread. Errors come back as bare codes,
// without a report.
HRESULT CorrModule::RouteBlock(const uint32_t* c1, uint32_t n1, const uint32_t* c2, uint32_t n2) {
  if (!initialised_) return CORRELIX_E_MODULE_NOT_INITIALIZED;
  const IntervalBlock block = Route(c1, n1, c2, n2);
  return Guarded([&] { return chain_.Run(block); });
}

// First half of the split path: lets the chain prepare the block and tells whether the stages have
// to be run on it. False also stands for an uninitialised module.
bool CorrModule::PrepareBlock(const uint32_t* c1, uint32_t n1, const uint32_t* c2, uint32_t n2) {
  if (!initialised_) return false;
  bool run = false;
  // An exception while gathering ends the block, as in RouteBlock.
  Guarded([&] {
    run = chain_.Prepare(Route(c1, n1, c2, n2));
    return S_OK;
  });
  return run;
}

// Second half, for a block PrepareBlock answered with true. It does not check initialised_ itself
// and relies on that answer.
HRESULT CorrModule::RunStages(int first, int end) {
  return Guarded([&] { return chain_.Stages(first, end); });
}

bool CorrModule::IsReady() {
  // The test of initialised_ comes first, so the chain is not asked before Init has set it up.
  return initialised_ && chain_.DensityHistograms().BinTime() != 0 && chain_.CountRate().IntegrationTime() != 0 &&
         chain_.Engine().IsReady() && !(chain_.userCut && chain_.autoCut);
}

// Does not check whether the module is ready; the caller has to ask IsReady before.
void CorrModule::StartMeasurement() {
  // Set first, so that the setters refuse from here on and cannot replace a filter or buffer in
  // use.
  measuring_ = true;
  aborted_ = false;
  chain_.Activate();
  chain_.Engine().Reset();
  chain_.IntervalHistograms().Clear();
  chain_.CountRate().Clear();
  chain_.DensityHistograms().Clear();
  // The filters are reset, not recreated, because they were set up before the measurement and are
  // still needed.
  if (chain_.userCut) chain_.userCut->Reset();
  if (chain_.autoCut) chain_.autoCut->Reset();
  if (chain_.baseLine) chain_.baseLine->Reset();
  // Data held in the chain from the previous measurement must not run into the new one.
  chain_.DropHeld();
}

// Opens the setters again. The module clears no results here, so they can be read until the next
// StartMeasurement. The chain is told whether the end was regular: true for a normal end, false
// for an abort.
void CorrModule::EndMeasurement(bool aborted) {
  measuring_ = false;
  aborted_ = aborted;
  chain_.Deactivate(!aborted);
}

}  // namespace correlix
