/*
 * Runs photon acquisition and measurement on two worker threads. RunAcquisition pulls buffers from
 * the unit, and ProcessPhotonBlock spends their ticks on the pause, bleach and measurement phases,
 * whose targets and elapsed counts are shared under the main lock. RunMeasurement sets those
 * targets for each position and repeat, then sleeps on events that the photon path sets, so photon
 * time and not the clock drives a run. After each repeat it waits until ActualizeBuffers has
 * fetched the results. Whoever waits for one of the threads must not hold the main lock, which
 * both need to finish.
 */
#include "hardware/fcs/FcsMeasurement.h"

#include <algorithm>
#include <cmath>

#include "hardware/fcs/FcsController.h"
#include "hardware/fcs/FcsDetectionPath.h"
#include "hardware/fcs/FcsIllumination.h"
#include "hardware/fcs/FcsLiveDisplay.h"
#include "hardware/fcs/FcsMotion.h"
#include "hardware/fcs/FcsSchedule.h"
#include "hardware/fcs/FcsSequences.h"
#include "hardware/fcs/FcsWorkerThread.h"
#include "hardware/fcs/PhotonWords.h"
#include "platform/base/Clock.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/SectionLock.h"
#include "platform/base/WaitableObject.h"

namespace yrel::hardware {
namespace {

constexpr float kThresholdToMultipleTau = float(32 / 2e7);  // 1.6e-6 s
constexpr int kMultipleTauSteps = 25;
constexpr float kDensityIntegrationTime = 2e-4f;
// Taken from the exact interval, not from the module's float of it.
constexpr double kDensityIntervalsPerSecond = 1.0 / 2e-4;
// The lead, 4e7 ticks, with which the end of a pause is announced so that the light can be on in
// time.
constexpr int64_t kTwoSeconds = int64_t(2 * 2e7);
// In ticks, about 107 s. A triggered phase is meant to end at the closing trigger, where
// TriggeredBlock raises the elapsed count to this target.
constexpr int64_t kTriggeredPhase = 2147483647;

// Holds the main lock with releases in between.
class Hold {
 public:
  // Take and Release do nothing when the state is already as asked, so an early Release and the
  // destructor cannot leave the section twice. Release gives back one level: if the caller holds
  // the section itself, other threads stay locked out.
  explicit Hold(CRITICAL_SECTION& section) : section_(section) { Take(); }
  ~Hold() { Release(); }
  void Take() {
    if (!held_) EnterCriticalSection(&section_);
    held_ = true;
  }
  void Release() {
    if (held_) LeaveCriticalSection(&section_);
    held_ = false;
  }

 private:
  CRITICAL_SECTION& section_;
  bool held_ = false;
};

// Looks without waiting. The events made here are manual-reset, so looking does not clear them; a
// null event reads as not set.
bool Signalled(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}  // namespace

CFcsMeasurement::CFcsMeasurement(CFcsController& controller)
    : c_(controller), raw_([&controller](const std::string& text) { controller.Report(text); }) {
  InitializeCriticalSection(&electronicsLock_);
}

CFcsMeasurement::~CFcsMeasurement() {
  // Must come first: the threads it stops use the events and the lock that are destroyed below.
  Shutdown();
  for (HANDLE* event : {&measureDone_, &repeatArmed_, &repeatClosed_, &bleachDone_, &buffersTaken_, &pauseEnding_,
                        &startAbort_})
    if (*event) {
      CloseHandle(*event);
      *event = nullptr;
    }
  DeleteCriticalSection(&electronicsLock_);
}

// An abandoned worker's object is kept in abandoned_; any other is destroyed on return. Null is
// accepted, so a member that may be empty can be passed.
void CFcsMeasurement::Keep(std::unique_ptr<CFcsWorkerThread> worker) {
  if (worker && worker->Abandoned()) abandoned_.push_back(std::move(worker));
}

// These numbers are not the positions in the event array of RunMeasurement: the bleach event is 1
// here and 3 there.
HANDLE CFcsMeasurement::Event(int which) const {
  switch (which) {
    case 0: return measureDone_;
    case 1: return bleachDone_;
    case 2: return pauseEnding_;
    case 3: return buffersTaken_;
    case 4: return repeatArmed_;
    case 5: return repeatClosed_;
    default: return nullptr;
  }
}

CFcsMeasurement::Phases CFcsMeasurement::PhaseCounters() {
  platform::SectionLock lock(c_.MainLock());
  // Filled in the order of the fields of Phases, so a change of that order has to be followed
  // here. The lock makes the nine values one consistent picture.
  return {pauseElapsed_,  pauseTarget_, bleachElapsed_, bleachTarget_, measureElapsed_,
          measureTarget_, nextPause_,   timeLeft_,      timeLeftFloor_};
}

void CFcsMeasurement::SetPhaseCounters(const Phases& p) {
  platform::SectionLock lock(c_.MainLock());
  pauseElapsed_ = p.pauseElapsed;
  pauseTarget_ = p.pauseTarget;
  bleachElapsed_ = p.bleachElapsed;
  bleachTarget_ = p.bleachTarget;
  measureElapsed_ = p.measureElapsed;
  measureTarget_ = p.measureTarget;
  nextPause_ = p.nextPause;
  timeLeft_ = p.timeLeft;
  timeLeftFloor_ = p.timeLeftFloor;
}

void CFcsMeasurement::SetRunIndexes(long kinetic, long position, long repeat) {
  platform::SectionLock lock(c_.MainLock());
  runKinetic_ = kinetic;
  runPosition_ = position;
  runRepeat_ = repeat;
}

bool CFcsMeasurement::CreateEvents() {
  auto make = [this](HANDLE& event, const char* message) {
    // An event that exists is kept, so later runs reuse it. All are manual-reset and start unset;
    // the code that waits resets them itself.
    if (!event) event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!event) c_.Report(message);
    return event != nullptr;
  };
  return make(measureDone_, "Low on memory 35") && make(bleachDone_, "Low on memory 35") &&
         make(repeatClosed_, "Low on memory 35") && make(repeatArmed_, "Low on memory 35") &&
         make(buffersTaken_, "Low on memory 36") && make(pauseEnding_, "Low on memory 37");
}

// ---- idle check, set-up and end -------------------------------------------------------

bool CFcsMeasurement::IdleCheck() {
  platform::SectionLock lock(c_.MainLock());
  // Refuses while a run is pending or active. Otherwise it clears a stop request left over from
  // before, which would make SetUpCorrelator refuse, and unlocks the result buffers so that they
  // can be opened again.
  if (startPending_ || running_) return false;
  startPending_ = running_ = stopRequested_ = false;
  for (CFcsResultBuffers& set : buffers_) set.SetLocked(false);
  return true;
}

// Makes one correlator module per active correlation, in list order. ActualizeBuffers finds a
// module by counting active entries in the same way, so both must skip the same ones. withBuffers
// also sets the sizes of the traces and histograms.
bool CFcsMeasurement::SetUpCorrelator(bool withBuffers) {
  if (startPending_ || running_ || stopRequested_) return false;
  if (!correlator_ && (FAILED(correlator_.CoCreateInstance(CLSID_DEZArezadirid, nullptr, CLSCTX_INPROC_SERVER)) ||
                       !correlator_)) {
    correlator_.Release();
    c_.Report("Unable to connect to FCS Math component");
    return false;
  }
  const FcsMeasureParameters& p = c_.Parameters();
  const FcsList<FcsCorrelation>& list = c_.Path().correlations;
  int active = 0;
  for (const auto& k : list) active += k->Active() ? 1 : 0;
  if (FAILED(correlator_->SetNumberOfCorrelationModules(active))) return false;
  const float integration = float(c_.CountRateIntegrationTime() + 1e-10);
  int m = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const FcsCorrelation& k = *list[i];
    if (!k.Active()) continue;
    CComPtr<ICorrModule> module;
    if (FAILED(correlator_->GetCorrelationModule(m++, &module)) || !module) return false;
    // Detectors count from 1 here; a second channel of 0 or less means an autocorrelation.
    const bool cross = k.channelB > 0;
    HRESULT hr = module->Init(cross, ULONG(k.channelA), ULONG(std::max(k.channelB, 0L)), kThresholdToMultipleTau,
                              kMultipleTauSteps, integration);
    if (SUCCEEDED(hr)) hr = module->SetHardwareConfiguration(float(kFrequency), 0, 8, 8);
    if (SUCCEEDED(hr)) hr = module->SetBaseLineCorrection(p.baseLineCorrection);
    if (SUCCEEDED(hr)) hr = module->SetAutoCut(p.autoCut);
    if (SUCCEEDED(hr))
      hr = module->SetAutoCutCutThreshold(ULONG(p.autoCutLeftHigh), ULONG(p.autoCutRightHigh), ULONG(p.autoCutLeftLow),
                                          ULONG(p.autoCutRightLow));
    if (SUCCEEDED(hr)) hr = module->SetUserCut(FALSE);
    if (SUCCEEDED(hr)) hr = module->SetCountRateChannelCut(TRUE);
    if (FAILED(hr)) return false;
    if (withBuffers) {
      // A channel's traces and histograms come from the first list entry that names it.
      auto earlier = [&](long channel) {
        for (size_t j = 0; j < i; ++j)
          if (list[j]->Names(channel)) return true;
        return false;
      };
      // With the entries 1 and 1x2, the second module gets size 0 for its side A, since detector 1
      // was served before, and the full sizes for its side B.
      auto sizes = [&](long channel, ULONG* rate, ULONG* histogram, ULONG* density) {
        const bool taken = earlier(channel);
        *rate = taken ? 0 : ULONG(std::max(0, buffers_[kCountRate].Dimensions().size));
        *histogram = taken ? 0 : ULONG(std::max(0, buffers_[kCountRateHistogram].Dimensions().size));
        *density = taken ? 0 : ULONG(std::max(0, buffers_[kPulseDensity].Dimensions().size));
      };
      ULONG rate = 0, histogram = 0, density = 0;
      sizes(k.channelA, &rate, &histogram, &density);
      hr = module->SetCountRateBufferSizeA(rate);
      if (SUCCEEDED(hr)) hr = module->SetHistogramBufferSizeA(histogram);
      if (SUCCEEDED(hr)) hr = module->SetDensityHistogramSizeA(density);
      if (SUCCEEDED(hr) && cross) {
        sizes(k.channelB, &rate, &histogram, &density);
        hr = module->SetCountRateBufferSizeB(rate);
        if (SUCCEEDED(hr)) hr = module->SetHistogramBufferSizeB(histogram);
        if (SUCCEEDED(hr)) hr = module->SetDensityHistogramSizeB(density);
      }
      if (FAILED(hr)) return false;
    }
    if (FAILED(module->SetDensityHistogramIntegrationTime(kDensityIntegrationTime))) return false;
  }
  return true;
}

bool CFcsMeasurement::FailStart(const char* message) {
  if (message) c_.Report(message);
  return false;
}

void CFcsMeasurement::StopMeasurementThread() {
  // A client's stop and the display server's own stop at a run's end may
  // come at once from two threads: one stops and drops the thread, the
  // other waits for that and finds it gone.
  std::lock_guard<std::mutex> guard(stopLock_);
  if (!measurement_) return;
  // Waits for the thread, up to 10 s, before the run's state is taken down. The caller must not
  // hold the main lock, because the thread takes it on its way to the end.
  measurement_->Stop(10000);
  EndMeasurementRun(true);
  Keep(std::move(measurement_));
  measurement_.reset();
}

// setUp does the work and returns false on any failure, with a message if none was reported yet;
// the report and the clean-up then happen once, below it. onePosition restricts the run to a
// single place instead of all positions.
bool CFcsMeasurement::StartMeasurementRun(bool onePosition) {
  Hold lock(c_.MainLock());
  const char* failure = nullptr;
  auto fail = [&](const char* message) {
    failure = message;
    return false;
  };
  auto setUp = [&]() -> bool {
    triggerArmed_ = false;
    const long trigger = c_.SpecialTriggerChannel();
    // With a trigger channel the measurement phase stays closed until TriggeredBlock finds a
    // trigger.
    if (trigger == 1 || trigger == 2) measureTarget_ = -1;
    if (!IdleCheck()) return fail("Can not start FCS measure\nMeasure is running");
    if (!c_.Motion().StartTemperatureMonitor()) return false;
    CComPtr<IYrelDsp> unit;
    if (FAILED(c_.Devices().Unit(&unit))) return fail("Unable to connect to DSP hardware object");
    CFcsSequences& sequences = c_.Sequences();
    if (sequences.PinholeActive()) return fail("Pinhole adjust is running");
    if (sequences.ScanActive()) return fail("z-Scan is running");
    // With a live display on, the run shares the acquisition that is already going. Otherwise an
    // earlier one is stopped here, so that the run starts its own; the lock is released because
    // the ending thread needs it.
    if (!c_.Display().AnyDisplayOn() && acquisition_) {
      lock.Release();
      acquisition_->Stop(10000);
      lock.Take();
    }
    if (measurement_) {
      lock.Release();
      StopMeasurementThread();
      lock.Take();
    }
    {
      auto worker = NewWorker<CFcsWorkerThread>("measurement", [this](const std::string& t) { c_.Report(t); });
      if (!worker) return fail("Low on memory 33");
      // The same lock as in StopMeasurementThread, so a stop from another thread sees either no
      // worker or the complete new one.
      std::lock_guard<std::mutex> guard(stopLock_);
      measurement_ = std::move(worker);
    }
    try {
      // The run works on copies, so later changes to the parameters, correlations or carrier do
      // not reach into it. Copying can run out of memory, hence the catch.
      run_ = c_.Parameters();
      runCorrelations_.clear();
      for (const auto& k : c_.Path().correlations) runCorrelations_.push_back(*k);
      runCarrier_ = c_.Carrier();
    } catch (...) {
      return fail("Low on memory 34");
    }
    if (!SetUpCorrelator(true)) return fail("Unable to initialize to FCS Math component");
    if (!CreateEvents()) return false;
    auto names = [this](long detector) {
      return std::any_of(runCorrelations_.begin(), runCorrelations_.end(),
                         [detector](const FcsCorrelation& k) { return k.Names(detector); });
    };
    // Detector 1 of the correlations is channel index 0 and detector 2 is index 1; a detector that
    // no correlation names is taken out of use.
    CFcsDetectionPath& detection = c_.Detection();
    detection.SetChannelInUse(0, names(1));
    detection.ApplyDetectorFilter(0);
    detection.SetChannelInUse(1, names(2));
    detection.ApplyDetectorFilter(1);
    if (!measurement_->Start(&CFcsMeasurement::MeasurementEntry, this)) return fail("Unable to start FCS measure");
    c_.AddRef();  // the thread's, released when its body ends
    if (!c_.Display().AnyDisplayOn()) {
      countRateMode_ = false;
      // StartAcquisition may wait for an older acquisition thread to end, and that thread needs
      // the main lock.
      lock.Release();
      const bool started = StartAcquisition(false);
      lock.Take();
      if (!started) return fail("Unable to start FCS measure");
    }
    // Set before Resume, because RunMeasurement gives up at once when no start is pending.
    startPending_ = true;
    onePosition_ = onePosition;
    if (onePosition) progressKinetic_ = progressPosition_ = progressRepeat_ = 0, progressElapsed_ = 0;
    if (!measurement_->Resume()) {
      startPending_ = false;
      return fail("Unable to start FCS measure");
    }
    return true;
  };
  if (setUp()) return true;
  if (failure) c_.Report(failure);
  // Stops a worker that setUp had already made, and ends its run with it; the lock is released
  // around each call that may wait.
  if (measurement_) {
    lock.Release();
    StopMeasurementThread();
    lock.Take();
  }
  startPending_ = false;
  lock.Release();
  c_.StopMeasure();
  return false;
}

// Called by the measurement thread when a run ends by itself and by StopMeasurementThread after a
// stop, so it has to bear being run twice for one run. Targets of -1 make the photon path ignore
// the phases from here on.
void CFcsMeasurement::EndMeasurementRun(bool aborted) {
  Hold lock(c_.MainLock());
  pauseTarget_ = bleachTarget_ = measureTarget_ = -1;
  if (correlator_) {
    if (aborted)
      correlator_->MeasurementUserAbort();
    else
      correlator_->MeasurementOver();
  }
  // A live display still needs the photons, so the acquisition goes on for it.
  if (!c_.Display().AnyDisplayOn()) {
    lock.Release();
    StopAcquisition();
    lock.Take();
  }
  running_ = startPending_ = stopRequested_ = false;
}

void CFcsMeasurement::StopRun() { StopMeasurementThread(); }

// ---- acquisition ---------------------------------------------------------------------

bool CFcsMeasurement::AcquisitionRunning() { return acquisition_ && acquisition_->IsRunning(); }

DWORD CFcsMeasurement::AcquisitionEntry(void* context) {
  if (!context)
    for (;;) Sleep(INFINITE);
  auto* self = static_cast<CFcsMeasurement*>(context);
  self->RunAcquisition();
  // Gives back the reference that StartAcquisition took. It may be the last one, so nothing of
  // self is used after it.
  self->c_.Release();
  return 1;
}

bool CFcsMeasurement::StartAcquisition(bool countRateMode) {
  // Set even when an acquisition is already running, so a running one changes its mode too.
  countRateMode_ = countRateMode;
  if (AcquisitionRunning()) {
    // One past its loop is ending: it would deliver nothing.
    if (!stopSent_ && !acquisitionEnded_) return true;
    // Up to 10 s for the old thread to leave; if it is still there, the start fails. The caller
    // must not hold the main lock, which that thread takes at its end.
    for (int i = 0; i < 100 && AcquisitionRunning(); ++i) Sleep(100);
    if (AcquisitionRunning()) return false;
  }
  Keep(std::move(acquisition_));
  // Cleared before the new thread exists; a flag left from the last one would make the next caller
  // wait for a running thread to end.
  acquisitionEnded_ = false;
  acquisition_ = NewWorker<CFcsWorkerThread>("acquisition", [this](const std::string& t) { c_.Report(t); });
  if (!acquisition_ || !acquisition_->Start(&CFcsMeasurement::AcquisitionEntry, this)) {
    c_.Report("Low on memory 32");
    acquisition_.reset();
    return false;
  }
  c_.AddRef();  // the thread's, released when its body ends
  return acquisition_->Resume();
}

bool CFcsMeasurement::StopAcquisition() {
  CComPtr<IYrelDsp> unit;
  if (FAILED(c_.Devices().Unit(&unit))) {
    c_.Report("Unable to connect to DSP hardware object");
    return false;
  }
  VARIANT_BOOL grabbing = VARIANT_FALSE;
  unit->IsGrabbing(&grabbing);
  // The exchange lets one caller send the stop however many ask; RunAcquisition clears the flag
  // when it has ended. Asking the unit as well covers one that still grabs without a thread here.
  if ((AcquisitionRunning() || grabbing) && !stopSent_.exchange(true)) unit->FCSStopMeasure();
  return true;
}

void CFcsMeasurement::StopDisplayAcquisition() {
  platform::SectionLock lock(electronicsLock_);
  StopAcquisition();
  if (startAbort_) SetEvent(startAbort_);
}

// The acquisition thread's body: connect to the unit, start it, feed each buffer until a stop, a
// fault or the unit's own end, then drain what is left. The flags at the bottom are reset on every
// path, also when the unit could not be reached, so that no start stays pending.
void CFcsMeasurement::RunAcquisition() {
  CComPtr<IYrelDsp> unit;
  CComPtr<IYrelDspGrabBuffers> grab;
  if (SUCCEEDED(c_.Devices().Unit(&unit)))
    unit->QueryInterface(IID_IYrelDspGrabBuffers, reinterpret_cast<void**>(&grab));
  if (!grab) c_.Report("Unable to connect to DSP hardware object");
  CFcsWorkerThread* self = acquisition_.get();
  if (grab && OnFcsStart()) {
    bool stopped = false;
    // A request for fresh data: the pieces queued when it is seen are
    // stale, and so is the first piece after the queue ran empty (the link
    // may have been reading it already). A source that is never empty
    // makes its pieces as they are asked for: after a few they are fresh.
    uint64_t serving = 0;
    bool emptied = false;
    int stale = 0;
    for (;;) {
      const uint64_t asked = freshAsked_;
      // Requests are numbered: with 3 asked and 2 done, request 3 is being served until freshDone_
      // becomes 3. A newer request during the flush starts it over.
      if (asked > freshDone_ && asked != serving) {
        serving = asked;
        emptied = false;
        stale = 0;
      }
      const bool flushing = serving > freshDone_;
      long bytes = 0, stamps = 0, handle = 0;
      void* data = nullptr;
      // While flushing, the zero wait shows an empty queue at once through E_PENDING. Otherwise a
      // bounded wait lets the loop reach the stop checks below even when no photons come.
      const HRESULT next = grab->WaitForNextGrabBuffer(flushing && !emptied ? 0 : 0.5, &bytes, &data, &stamps, &handle);
      if (flushing && !emptied && next == E_PENDING) emptied = true;
      if (FAILED(next) && next != E_PENDING) {
        // The unit's transfer failed (its link reported it): no photon
        // comes any more, so the acquisition ends rather than wait for one.
        unit->FCSStopMeasure();
        stopped = true;
        break;
      }
      if (next == S_OK) {
        const auto* words = static_cast<const uint16_t*>(data);
        const size_t count = data && bytes > 0 ? size_t(bytes) / 2 : 0;
        // The words are read straight from the grab buffer, so it is released only after they were
        // processed. Stale pieces are fed as well; flushing just decides when the request counts
        // as done.
        const bool fed = OnFcsBlock(words, count);
        grab->ReleaseGrabBuffer(handle);
        if (flushing) {
          // The piece that arrives after the queue ran empty completes the request. With a queue
          // that never empties, the eighth piece sets emptied and the ninth completes it.
          if (emptied) freshDone_ = serving;
          else if (++stale >= 8) emptied = true;
        }
        if (!fed) {
          unit->FCSStopMeasure();
          stopped = true;
          break;
        }
      }
      VARIANT_BOOL grabbing = VARIANT_FALSE;
      // A unit that no longer answers is treated like a stop request.
      if (FAILED(unit->IsGrabbing(&grabbing)) || (self && self->IsStopRequested())) {
        unit->FCSStopMeasure();
        stopped = true;
        break;
      }
      if (!grabbing) break;  // the unit ended by itself
    }
    OnFcsStop();
    if (stopped) {
      // After a stop the unit may still deliver. Its buffers are released unread until it stops
      // grabbing, with a limit of 3000 rounds, about 30 s if nothing arrives.
      for (int i = 0; i < 3000; ++i) {
        VARIANT_BOOL grabbing = VARIANT_FALSE;
        if (FAILED(unit->IsGrabbing(&grabbing)) || !grabbing) break;
        long bytes = 0, stamps = 0, handle = 0;
        void* data = nullptr;
        if (grab->WaitForNextGrabBuffer(0, &bytes, &data, &stamps, &handle) == S_OK)
          grab->ReleaseGrabBuffer(handle);
        else
          Sleep(10);
      }
    }
  }
  {
    platform::SectionLock lock(c_.MainLock());
    startPending_ = running_ = stopRequested_ = false;
    c_.Sequences().ClearFlags();
    acquisitionEnded_ = true;
  }
  // Cleared last. Up to here a StartAcquisition sees stopSent_ or acquisitionEnded_ and waits for
  // this thread to go, instead of relying on one that delivers nothing more.
  stopSent_ = false;
}

bool CFcsMeasurement::OnFcsStart() {
  platform::SectionLock lock(electronicsLock_);
  if (!startAbort_) startAbort_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!startAbort_) {
    c_.Report("Low on memory 35");
    return false;
  }
  ResetEvent(startAbort_);
  stoppedForFault_ = false;
  c_.Motion().ForgetPastOverTemperature();
  const bool highPower = c_.Parameters().higherLaserPowerBleachMode != 0;
  auto lightAtStart = [&] {
    // True for a one-position run without a position index, which measures where the stage stands.
    // No move follows in that case, so the light can go on now.
    const bool here = onePosition_ && c_.OnePositionIndex() < 0;
    if (detectorsOn_ && (!highPower || countRateMode_) && (here || countRateMode_) && !ownLight_) LightOn(0);
  };
  lightAtStart();
  CComPtr<IYrelDsp> unit;
  if (FAILED(c_.Devices().Unit(&unit))) return false;
  unit->FCSEnter();
  // The detectors are switched off and on and given 3 s only when they are not known to be on. The
  // flag survives the acquisition, so later starts skip this; an overload or over-temperature
  // clears it. The light is tried before and after, and waits for the detectors when they were
  // off.
  if (!detectorsOn_) {
    unit->FCSSwitchAPDs(FALSE);
    unit->FCSSwitchAPDs(TRUE);
    Sleep(3000);
    detectorsOn_ = true;
    lightAtStart();
  }
  if (!c_.Motion().WaitLightPathIdle(3000)) {
    // Undoes FCSEnter and what was switched on above.
    OnFcsStop();
    return false;
  }
  unit->FCSSwitchAOTFs(CFcsIllumination::kFcsTrack, TRUE);
  // Pieces an earlier acquisition left unread belong to its stream, read
  // with its status: an overrun there would stop this start at once.
  CComPtr<IYrelDspGrabBuffers> grab;
  if (SUCCEEDED(unit->QueryInterface(IID_IYrelDspGrabBuffers, reinterpret_cast<void**>(&grab))))
    for (;;) {
      long bytes = 0, stamps = 0, handle = 0;
      void* data = nullptr;
      if (grab->WaitForNextGrabBuffer(0, &bytes, &data, &stamps, &handle) != S_OK) break;
      grab->ReleaseGrabBuffer(handle);
    }
  unit->FCSStartMeasure();
  state_ = eFcsStateRunning;
  // A stop sent while the acquisition was starting came before the unit's
  // start: it is sent again, so the unit ends.
  if (stopSent_) unit->FCSStopMeasure();
  if (Signalled(startAbort_)) {
    // The live display ended the acquisition while it started.
    OnFcsStop();
    if (acquisition_) SetEvent(acquisition_->StopEvent());
  }
  return true;
}

// Ends what OnFcsStart began, and is also called from there when a start fails. The light goes
// first; LightOff does nothing if this object has no request standing. The detector channels go
// back to what the live displays need.
void CFcsMeasurement::OnFcsStop() {
  if (ownLight_) LightOff(0);
  CComPtr<IYrelDsp> unit;
  if (SUCCEEDED(c_.Devices().Unit(&unit))) {
    unit->FCSSwitchAOTFs(CFcsIllumination::kFcsTrack, FALSE);
    unit->FCSLeave();
  }
  CFcsLiveDisplay& display = c_.Display();
  if (display.AnyDisplayOn()) {
    c_.Detection().SetChannelInUse(0, display.DisplayUsesChannel(0));
    c_.Detection().SetChannelInUse(1, display.DisplayUsesChannel(1));
    c_.Detection().ApplyChannelFilterSets();
  }
  // An overload or over-temperature stays visible until the next start.
  if (!stoppedForFault_) state_ = eFcsStateReady;
  display.ClearLatches();
}

bool CFcsMeasurement::Feed(const uint16_t* words, size_t count) {
  // Cuts the buffer into pieces because ProcessPhotonBlock holds the main lock for a whole piece;
  // in between, clients and the measurement thread can get it. The last piece takes the rest, and
  // the first false drops what follows.
  for (size_t at = 0; at < count; at += kPieceWords)
    if (!ProcessPhotonBlock(words + at, std::min(kPieceWords, count - at))) return false;
  return true;
}

bool CFcsMeasurement::OnFcsBlock(const uint16_t* words, size_t count) {
  const long trigger = c_.SpecialTriggerChannel();
  if (trigger == 1 || trigger == 2) return TriggeredBlock(words, count, trigger);
  return Feed(words, count);
}

bool CFcsMeasurement::TriggeredBlock(const uint16_t* words, size_t count, long channel) {
  {
    platform::SectionLock lock(c_.MainLock());
    // Triggered runs have no pause or bleach phase: the trigger words alone open and close the
    // measurement.
    bleachTarget_ = pauseTarget_ = -1;
  }
  size_t at = 0;
  if (!triggerArmed_) {
    const size_t t = FindTrigger(words, count, channel);
    if (t == count) return true;  // no trigger yet: discarded
    at = t + 1;
    // Gives the measurement thread up to 1 s to start the correlator for this repeat before
    // photons are let in. The main lock must be free here, since that thread needs it to get
    // ready.
    if (repeatArmed_ && WaitForSingleObject(repeatArmed_, 1000) == WAIT_OBJECT_0) ResetEvent(repeatArmed_);
    {
      platform::SectionLock lock(c_.MainLock());
      measureTarget_ = kTriggeredPhase;
    }
    triggerArmed_ = true;
  }
  // Looks for the closing trigger behind the opening one. In 10 words with triggers at 3 and 7, at
  // is 4, next is 4 + 3 = 7, and words 4 to 6 are fed. Without a closing trigger the rest is fed
  // and the next block goes on.
  const size_t next = at + FindTrigger(words + at, count - at, channel);
  if (next == count) return Feed(words + at, count - at);
  if (!Feed(words + at, next - at)) return false;
  triggerArmed_ = false;
  {
    platform::SectionLock lock(c_.MainLock());
    // The phase is declared complete, and the single zero word fed below takes it through
    // ProcessPhotonBlock, where the end of a phase is noticed and signalled.
    measureElapsed_ = measureTarget_;
  }
  const uint16_t zero = 0;
  const bool fed = ProcessPhotonBlock(&zero, 1);
  if (repeatClosed_ && WaitForSingleObject(repeatClosed_, 1000) == WAIT_OBJECT_0) ResetEvent(repeatClosed_);
  return fed;  // the words after the closing trigger are dropped
}

void CFcsMeasurement::LowerTimeLeft(int64_t ticks) {
  // The floor is the time that the parts still to come will need, so photon ticks cannot push the
  // remaining time below it: with 100 left, a floor of 40 and 70 ticks the result is 40. A
  // negative floor means that no run is timed. The caller holds the main lock.
  if (timeLeftFloor_ < 0) return;
  timeLeft_ = std::max(timeLeftFloor_, timeLeft_ - ticks);
}

// One piece may cross several phases: at counts the words already spent, and each phase takes over
// where the one before stopped. A target of -1 means that the phase is closed, 0 that it is over
// as soon as it is looked at. False ends the acquisition.
bool CFcsMeasurement::ProcessPhotonBlock(const uint16_t* words, size_t count) {
  platform::SectionLock lock(c_.MainLock());
  CComPtr<IYrelDsp> unit;
  if (FAILED(c_.Devices().Unit(&unit))) return false;
  VARIANT_BOOL overrun = VARIANT_FALSE;
  unit->IsFCSOverrun(&overrun);
  if (overrun) {
    state_ = eFcsStateOverload;
    stoppedForFault_ = true;
    // Makes the next OnFcsStart switch the detectors off and on again.
    detectorsOn_ = false;
    return false;
  }
  if (c_.Motion().TakeOverTemperature()) {
    state_ = eFcsStateOverTemperature;
    stoppedForFault_ = true;
    detectorsOn_ = false;
    return false;
  }
  // The live displays get all words before any phase takes its share, so they also run during
  // pauses and bleaching.
  c_.Display().Accumulator().Feed(words, count);
  if (c_.Sequences().ConsumeWindows(words, count)) state_ = eFcsStateMeasuring;
  size_t at = 0;
  if (pauseTarget_ >= 0) {
    state_ = eFcsStateWaiting;
    // For a pause of 1e8 ticks (5 s) the event is set once more than 6e7 ticks (3 s) have passed,
    // which leaves RunMeasurement time to switch the light on.
    if (pauseTarget_ < pauseElapsed_ + kTwoSeconds && pauseEnding_) SetEvent(pauseEnding_);
    const FcsConsumed taken = ConsumeWords(words, count, pauseTarget_ - pauseElapsed_);
    pauseElapsed_ += taken.ticks;
    LowerTimeLeft(taken.ticks);
    at = taken.words;
    if (pauseElapsed_ < pauseTarget_) return true;
    pauseTarget_ = -1;
    if (pauseEnding_) SetEvent(pauseEnding_);
  }
  if (bleachTarget_ >= 0) {
    const FcsConsumed taken = ConsumeWords(words + at, count - at, bleachTarget_ - bleachElapsed_);
    bleachElapsed_ += taken.ticks;
    LowerTimeLeft(taken.ticks);
    at += taken.words;
    if (bleachElapsed_ < bleachTarget_) return true;
    bleachTarget_ = bleachElapsed_ = -1;
    // Signalled only for a real bleach. A repeat without one sets a target of 0, which passes
    // through here silently because no bleach is active.
    if (c_.Illumination().BleachActive() && bleachDone_) SetEvent(bleachDone_);
  }
  if (measureTarget_ >= 0) {
    if (!correlator_) return false;
    state_ = eFcsStateMeasuring;
    const FcsConsumed taken = ConsumeWords(words + at, count - at, measureTarget_ - measureElapsed_);
    measureElapsed_ += taken.ticks;
    LowerTimeLeft(taken.ticks);
    // Only words inside the measurement phase reach the correlator and the raw data file. The
    // progress values move along with them, so they name the repeat last measured and not the one
    // being prepared.
    if (taken.words > 0) {
      auto* bytes = reinterpret_cast<BYTE*>(const_cast<uint16_t*>(words + at));
      correlator_->Append2RawData(bytes, int(2 * taken.words));
      raw_.Append(bytes, 2 * taken.words);
      progressKinetic_ = runKinetic_;
      progressPosition_ = runPosition_;
      progressRepeat_ = runRepeat_;
      progressElapsed_ = measureElapsed_;
    }
    if (measureElapsed_ >= measureTarget_) {
      // The following pause starts right here, with the next words, and does not wait for the
      // measurement thread to wake; its length is thus counted in photon time without a gap.
      pauseTarget_ = nextPause_;
      measureTarget_ = nextPause_ = -1;
      pauseElapsed_ = 0;
      if (pauseTarget_ > 0) timeLeftFloor_ -= pauseTarget_;
      if (measureDone_) SetEvent(measureDone_);
    }
  }
  CFcsSequences& sequences = c_.Sequences();
  return !(stopRequested_ && sequences.PinholeIncomplete() && sequences.ScanIncomplete());
}

// ---- measurement thread --------------------------------------------------------------

DWORD CFcsMeasurement::MeasurementEntry(void* context) {
  if (!context)
    for (;;) Sleep(INFINITE);
  auto* self = static_cast<CFcsMeasurement*>(context);
  self->RunMeasurement();
  self->c_.Release();
  return 1;
}

bool CFcsMeasurement::LightOn(DWORD waitMs) {
  // The exchange keeps this object at one illumination request at most, however often the light is
  // asked for, so LightOff can always balance it. The optional sleep gives the light time to
  // settle.
  if (ownLight_.exchange(true)) return false;
  c_.Illumination().SwitchIllumination(true);
  if (waitMs) Sleep(waitMs);
  return true;
}

void CFcsMeasurement::LightOff(DWORD waitMs) {
  if (!ownLight_.exchange(false)) return;
  c_.Illumination().SwitchIllumination(false);
  if (waitMs) Sleep(waitMs);
}

// The measurement thread's body: kinetics steps, in them positions, in them repeats. It sets the
// phase targets under the main lock and releases it before every wait, because the photon path
// needs the same lock to reach those targets.
void CFcsMeasurement::RunMeasurement() {
  CFcsWorkerThread* self = measurement_.get();
  HANDLE stop = self ? self->StopEvent() : nullptr;
  Hold lock(c_.MainLock());
  const bool highPower = run_.higherLaserPowerBleachMode != 0;
  // False when the start was withdrawn before this thread got the lock, or when there is no
  // correlator.
  const bool ok = startPending_ && correlator_ && kFrequency > 0;
  if (ok) {
    pauseElapsed_ = bleachElapsed_ = measureElapsed_ = 0;
    pauseTarget_ = bleachTarget_ = measureTarget_ = nextPause_ = -1;
    for (CFcsResultBuffers& set : buffers_) set.SetLocked(true);
    ResetEvent(measureDone_);
    ResetEvent(bleachDone_);
    c_.Illumination().SetBleachActive(false);
    running_ = true;
  }
  startPending_ = false;
  if (pauseEnding_) ResetEvent(pauseEnding_);
  if (repeatClosed_) ResetEvent(repeatClosed_);
  if (repeatArmed_) ResetEvent(repeatArmed_);
  if (!ok) {
    lock.Release();
    c_.Report("Error during Measure Initialization");
    return;
  }
  progressKinetic_ = progressPosition_ = progressRepeat_ = 0;
  progressElapsed_ = 0;
  const FcsMeasureParameters p = run_;
  const FcsCarrier carrier = runCarrier_;
  const bool onePosition = onePosition_;
  const long onePositionIndex = c_.OnePositionIndex();
  // One position without an index: the run measures where the stage stands, and every move is
  // skipped.
  const bool here = onePosition && onePositionIndex < 0;
  double speed = 0;
  const bool hasSpeed = c_.Motion().StageSpeed(&speed);
  const FcsSchedule schedule(p, carrier, hasSpeed ? std::optional<double>(speed * 0.001) : std::nullopt);
  const long steps = schedule.Steps(), repeats = p.measureRepeatCount;
  const long positions = schedule.Positions(onePosition);
  lock.Release();

  bool saved = false;
  double savedX = 0, savedY = 0, savedZ = 0;
  // The starting place is kept only for runs with position arrays; if it cannot be read
  // completely, the stage is not moved back at the end.
  if (carrier.usePositionArrays && !here)
    saved = c_.Motion().ReadFocusPosition(&savedZ) && c_.Motion().ReadStagePosition(&savedX, &savedY);
  bool failed = false, stopRun = false, firstLighting = true;
  auto stopTheRun = [&](bool asFailure) {
    // Ends all three loops. stopRequested_ makes EndMeasurementRun tell the correlator of an
    // abort; a failure also brings the message at the end.
    stopRun = true;
    stopRequested_ = true;
    failed = failed || asFailure;
  };
  const FcsMoveDuringMeasure move = c_.MoveSettings();
  // The order fixes the numbers tested in handle. When several are set, the wait returns the
  // lowest, so a finished measurement is handled before a stop.
  HANDLE events[4] = {measureDone_, stop, pauseEnding_, bleachDone_};

  for (long h = 0; h < steps && !stopRun; ++h) {
    for (long t = 0; t < positions && !stopRun; ++t) {
      lock.Take();
      runPosition_ = t;
      // The whole duration is set once. The floor starts at the same value and is lowered as
      // travel, bleach and measurement come up, which lets the remaining time sink in step with
      // them.
      if (h == 0 && t == 0) timeLeft_ = timeLeftFloor_ = schedule.ScheduledDuration(onePosition);
      if (!here) timeLeftFloor_ -= FcsSchedule::Ticks(schedule.TravelTime(t, positions));
      lock.Release();
      bool stepEnded = false;
      if (!here) {
        const long index = onePosition ? onePositionIndex : t;
        double x = 0, y = 0;
        bool placed = true;
        if (carrier.usePositionArrays) {
          // Checked against all three arrays, since their lengths may differ.
          placed = index >= 0 && size_t(index) < carrier.x.size() && size_t(index) < carrier.y.size() &&
                   size_t(index) < carrier.z.size();
          if (placed) {
            x = carrier.x[size_t(index)] + c_.CalibrationOffset(0);
            y = carrier.y[size_t(index)] + c_.CalibrationOffset(1);
            placed = c_.Motion().MoveFocus(carrier.z[size_t(index)] + c_.CalibrationOffset(2));
          }
        } else {
          long row = 0, column = 0;
          if (!schedule.ChamberOf(index, &row, &column)) {
            c_.Report("Internal program error during\ncalculation of chamber row and column");
            placed = false;
          } else {
            // Columns run towards higher x and rows towards lower y: with a reference y of 10000
            // and a gap of 9000, row 1 lies at 1000.
            x = carrier.referenceX + carrier.columnGap * double(column);
            y = carrier.referenceY - carrier.rowGap * double(row);
          }
        }
        if (placed) {
          // The stage travels in the dark, so the sample between two positions is not exposed.
          LightOff(0);
          placed = c_.Motion().MoveStage(x, y);
        }
        if (!placed) stepEnded = true;
      }
      if (!stepEnded) {
        // Up to 40 s for the hardware to come to rest. A stop ends the run; hardware still busy
        // counts as a failure of this kinetics step, and the run goes on with the next step.
        const CFcsMotion::WaitResult idle = c_.Motion().WaitHardwareIdle(stop, 40000);
        if (idle == CFcsMotion::WaitResult::kStopped) {
          stopTheRun(false);
          break;
        }
        if (idle == CFcsMotion::WaitResult::kBusy) stepEnded = true;
      }
      if (stepEnded) {
        failed = true;
        break;  // the rest of this kinetics step is skipped
      }
      // firstLighting tells that the light may go on at once. It is false after a long pause; the
      // light then waits until pauseEnding_ says that the pause is nearly over. Runs with high
      // bleach power light up further below instead.
      if (!highPower && !ownLight_) {
        if (firstLighting) {
          LightOn(1000);
        } else if (Signalled(pauseEnding_)) {
          LightOn(100);
          firstLighting = true;
        }
      }
      for (long r = 0; r < repeats && !stopRun; ++r) {
        // Held from the correlator's start until all targets are set, so no photon piece can
        // arrive between them.
        lock.Take();
        if (FAILED(correlator_->MeasurementStart())) {
          lock.Release();
          c_.Report("Error during Correlator Initialization");
          stopTheRun(true);
          break;
        }
        SetEvent(repeatArmed_);
        const int64_t bleach = FcsSchedule::Ticks(p.bleachTime);
        // Three cases: later repeats only measure; a first repeat without bleaching measures at
        // once; a first repeat with bleaching opens the bleach phase and keeps the measurement at
        // -1 until its end is handled below.
        if (r > 0) {
          measureTarget_ = FcsSchedule::Ticks(p.measureTime);
          bleachTarget_ = -1;
        } else if (bleach <= 0) {
          if (!ownLight_ && (firstLighting || Signalled(pauseEnding_))) {
            if (!firstLighting) firstLighting = true;
            lock.Release();
            LightOn(100);
            lock.Take();
          }
          measureTarget_ = FcsSchedule::Ticks(p.measureTime);
          bleachTarget_ = 0;
        } else {
          c_.Illumination().SetBleachActive(true);
          measureTarget_ = -1;
          if (highPower) {
            lock.Release();
            // ApplyLasers reads the bleach flag set above, so light that is already on must be
            // applied again to reach the bleach power.
            if (ownLight_)
              c_.Illumination().ReapplyIllumination();
            else if (firstLighting || Signalled(pauseEnding_)) {
              firstLighting = true;
              LightOn(100);
            }
            lock.Take();
          }
          bleachTarget_ = bleach;
        }
        bleachElapsed_ = measureElapsed_ = 0;
        // Only the last repeat at the last position is followed by the kinetics pause. Lengths of
        // 0 or less become -1, because 0 would count as an open phase.
        if (r + 1 == repeats && t + 1 == positions) {
          nextPause_ = schedule.KineticsPause(h, onePosition);
          if (nextPause_ <= 0) nextPause_ = -1;
        }
        timeLeftFloor_ -= bleachTarget_ + measureTarget_;
        runKinetic_ = h;
        runRepeat_ = r;
        // A raw data file per repeat, opened under the main lock because ProcessPhotonBlock
        // appends to it under the same lock.
        raw_.Open();
        lock.Release();

        // Wait for the phases to pass.
        bool done = false;
        auto handle = [&](DWORD which) {
          if (which == WAIT_OBJECT_0 + 2) {  // the pause ends within 2 s
            if (!ownLight_) LightOn(100);
            firstLighting = true;
            ResetEvent(pauseEnding_);
          } else if (which == WAIT_OBJECT_0 + 3) {  // the bleach phase ended
            // The normal powers are back before the measurement phase opens. Until then all
            // targets are -1, so photons that arrive during the change are not measured.
            if (c_.Illumination().BleachActive()) {
              c_.Illumination().SetBleachActive(false);
              c_.Illumination().ReapplyIllumination();
            }
            ResetEvent(bleachDone_);
            platform::SectionLock hold(c_.MainLock());
            measureTarget_ = FcsSchedule::Ticks(p.measureTime);
            measureElapsed_ = 0;
          } else if (which == WAIT_OBJECT_0 + 1) {  // stop
            {
              platform::SectionLock hold(c_.MainLock());
              // Closes the phase first, so photons that still arrive no longer reach the
              // correlator.
              measureTarget_ = -1;
            }
            LightOff(100);
            stopTheRun(false);
            done = true;
          } else if (which == WAIT_OBJECT_0) {  // the measurement phase ended
            // Between the repeats of one position the light stays on.
            if (r + 1 == repeats) LightOff(100);
            ResetEvent(measureDone_);
            done = true;
          }
        };
        if (!move.on) {
          while (!done) handle(WaitForMultipleObjects(4, events, FALSE, INFINITE));
        } else {
          double startX = 0, startY = 0;
          long speedIndex = 0;
          if (!c_.Motion().BeginMoveDuringMeasure(&startX, &startY, &speedIndex)) {
            stopTheRun(true);
          } else {
            while (!done && !stopRun) {
              // The stage swings about its start: a distance of 10 gives +5, then -5, and so on,
              // with a new move whenever the last one has ended. The wait of 10 ms below paces
              // this polling without missing an event.
              if (!c_.Motion().IsStageBusy(nullptr)) {
                const double offset = double(moveSign_) * move.distance / 2;
                moveSign_ = -moveSign_;
                const bool moved = move.alongY ? c_.Motion().MoveStage(startX, startY + offset)
                                               : c_.Motion().MoveStage(startX + offset, startY);
                if (!moved) {
                  stopTheRun(true);
                  break;
                }
              }
              const DWORD which = WaitForMultipleObjects(4, events, FALSE, 10);
              if (which != WAIT_TIMEOUT) handle(which);
            }
            // Also reached after a failed move, so the values that BeginMoveDuringMeasure returned
            // are always handed back.
            c_.Motion().EndMoveDuringMeasure(startX, startY, speedIndex);
          }
        }
        if (stopRun) break;
        // A stop that came together with the end of the phase was not handled above, because each
        // wait reports one event.
        if (WaitForSingleObject(stop, 10) == WAIT_OBJECT_0) {
          stopTheRun(false);
          break;
        }
        // The repeat's data are all in: the correlator ends the measurement
        // (what its chains still hold enters the results), then the results
        // are taken before it moves on: after 2 s without them the light
        // goes off, after 30 s the run fails.
        lock.Take();
        correlator_->MeasurementOver();
        lock.Release();
        // Reset after the correlator has finished, so a fetch from before that does not count:
        // only results taken from now on let the run continue.
        ResetEvent(buffersTaken_);
        HANDLE taken[2] = {buffersTaken_, stop};
        DWORD which = WaitForMultipleObjects(2, taken, FALSE, 2000);
        bool darkened = false;
        if (which == WAIT_TIMEOUT) {
          // Remembers that this wait put out a light that was on, so it can be lit again for the
          // next repeat.
          darkened = ownLight_;
          LightOff(0);
          which = WaitForMultipleObjects(2, taken, FALSE, 28000);
        }
        if (which == WAIT_OBJECT_0 + 1) {
          stopTheRun(false);
          break;
        }
        if (which == WAIT_TIMEOUT) {
          stopTheRun(true);
          break;
        }
        lock.Take();
        SetEvent(repeatClosed_);
        // True if a pause is still to come or one has begun with more than 2 s left. A shorter
        // rest does not count, since its ending would be announced at once.
        const bool pause = nextPause_ >= 0 || (pauseTarget_ >= 0 && pauseTarget_ > pauseElapsed_ + kTwoSeconds);
        lock.Release();
        if (pause) {
          ResetEvent(pauseEnding_);
          LightOff(100);
          firstLighting = false;
        } else if (darkened && r + 1 < repeats) {
          LightOn(100);  // the next repeat here measures in the light again
        }
        ResetEvent(measureDone_);
        ResetEvent(bleachDone_);
        lock.Take();
        raw_.Close();
        lock.Release();
      }
    }
  }
  // Reached by finished, stopped and failed runs alike: light off, phases closed, file closed, and
  // the stage back where it was if that place was saved.
  LightOff(100);
  lock.Take();
  pauseTarget_ = bleachTarget_ = measureTarget_ = nextPause_ = timeLeft_ = timeLeftFloor_ = -1;
  pauseElapsed_ = bleachElapsed_ = measureElapsed_ = 0;
  raw_.Close();
  lock.Release();
  if (failed) c_.Report("Measuring aborted");
  ResetEvent(measureDone_);
  ResetEvent(bleachDone_);
  if (saved) {
    c_.Motion().MoveFocus(savedZ);
    c_.Motion().MoveStage(savedX, savedY);
  }
  c_.Illumination().SetBleachActive(false);
  EndMeasurementRun(stopRequested_);
}

// ---- positions, progress, buffers ------------------------------------------------------

bool CFcsMeasurement::MoveToMeasurePosition(long position) {
  platform::SectionLock lock(c_.MainLock());
  const FcsCarrier& carrier = c_.Carrier();
  if (position >= 0 && !carrier.usePositionArrays && position < carrier.rows * carrier.columns &&
      carrier.columns > 0) {
    // With 4 columns, position 6 is row 1, column 2. The calibration offsets are added only to
    // positions from the arrays.
    const long row = position / carrier.columns, column = position % carrier.columns;
    return c_.Motion().MoveStage(carrier.referenceX + carrier.columnGap * double(column),
                                 carrier.referenceY - carrier.rowGap * double(row));
  }
  if (position >= 0 && carrier.usePositionArrays && size_t(position) < carrier.x.size() &&
      size_t(position) < carrier.y.size() && size_t(position) < carrier.z.size()) {
    // The focus moves first, as in a run, and the stage stays put if that fails.
    if (!c_.Motion().MoveFocus(carrier.z[size_t(position)] + c_.CalibrationOffset(2))) return false;
    return c_.Motion().MoveStage(carrier.x[size_t(position)] + c_.CalibrationOffset(0),
                                 carrier.y[size_t(position)] + c_.CalibrationOffset(1));
  }
  c_.Report("Invalid sample Position specified");
  return false;
}

void CFcsMeasurement::GetMeasureProgress(LONG* kinetic, LONG* position, LONG* repeat, double* progress) {
  platform::SectionLock lock(c_.MainLock());
  if (kinetic) *kinetic = progressKinetic_;
  if (position) *position = progressPosition_;
  if (repeat) *repeat = progressRepeat_;
  if (progress) {
    // The fraction of the current repeat's measuring time: 1e7 ticks are 0.5 s, which is 0.25 of 2
    // s. A measuring time of practically 0 gives 0 instead of a division by it. Null pointers are
    // skipped.
    const double time = run_.measureTime;
    *progress = time < 1e-20 ? 0.0 : std::clamp(double(progressElapsed_) / kFrequency / time, 0.0, 1.0);
  }
}

double CFcsMeasurement::TimeLeft() {
  platform::SectionLock lock(c_.MainLock());
  // The counter is -1 when no run is timed, which reads as 0 s.
  return timeLeft_ < 0 ? 0.0 : double(timeLeft_) / kFrequency;
}

double CFcsMeasurement::TotalTime() {
  // The stage is asked before the main lock is taken. The schedule uses the current parameters and
  // not the copies of a run, so it tells what the next run would take.
  double speed = 0;
  const bool hasSpeed = c_.Motion().StageSpeed(&speed);
  platform::SectionLock lock(c_.MainLock());
  const FcsSchedule schedule(c_.Parameters(), c_.Carrier(),
                             hasSpeed ? std::optional<double>(speed * 0.001) : std::nullopt);
  return double(schedule.ScheduledDuration(false)) / kFrequency;
}

long CFcsMeasurement::CorrelationBufferSize() {
  platform::SectionLock lock(c_.MainLock());
  // Sets up the modules for the current correlations just to ask the first one for its size. It
  // gives 0 during a run, because the set-up then refuses to touch the correlator.
  if (!SetUpCorrelator(false)) return 0;
  CComPtr<ICorrModule> module;
  ULONG size = 0;
  if (FAILED(correlator_->GetCorrelationModule(0, &module)) || !module || FAILED(module->GetCorrelBufferSize(&size)))
    return 0;
  return long(size);
}

bool CFcsMeasurement::SetBuffers(BufferSet set, const FcsResultSetDimensions& d, const std::string& time,
                                 const std::string& value, const std::string& cutData, const std::string& usage,
                                 const std::string& cutSections) {
  platform::SectionLock lock(c_.MainLock());
  // Refused during a run, while ActualizeBuffers may be writing into these buffers.
  if (!IdleCheck()) return false;
  return buffers_[set].Open(d, time, value, cutData, usage, cutSections);
}

bool CFcsMeasurement::SetRawDataSaveParams(long files, const std::string& base, const std::string& directory) {
  platform::SectionLock lock(c_.MainLock());
  return raw_.SetParameters(files, base, directory);
}

// Copies the correlator's results into the records of the current kinetics step, position and
// repeat, and then sets buffersTaken_, on which RunMeasurement waits. A module that fails ends its
// loop early, but the event is still set, so the run continues.
bool CFcsMeasurement::ActualizeBuffers() {
  platform::SectionLock lock(c_.MainLock());
  CComPtr<IYrelDsp> unit;
  if (!running_ || !correlator_ || FAILED(c_.Devices().Unit(&unit))) return false;
  VARIANT_BOOL simulated = VARIANT_FALSE;
  unit->IsSimulation(&simulated);
  const int32_t k = int32_t(runKinetic_), p = int32_t(runPosition_), q = int32_t(runRepeat_);
  // Turns counts per integration time into a rate: 50 counts in a time of 0.001 become 50000.
  const double rateFactor = 1.0 / c_.CountRateIntegrationTime();
  const FcsResultSetDimensions& rateSet = buffers_[kCountRate].Dimensions();
  if (rateSet.channels >= 1) {
    // The detector moves on independently of the channel index. If only detector 2 is named,
    // channel 0 skips detector 1 and takes 2; channel 1 then finds no detector left and the loop
    // ends.
    long d = 1;
    for (int32_t i = 0; i < rateSet.channels; ++i, ++d) {
      // The module of detector d: the first active correlation naming it, A before B.
      int module = -1;
      bool sideA = true;
      for (; d <= 2; ++d) {
        int index = 0;
        for (const FcsCorrelation& c : runCorrelations_) {
          if (!c.Active()) continue;
          if (c.channelA == d || c.channelB == d) {
            module = index;
            sideA = c.channelA == d;
            break;
          }
          ++index;
        }
        if (module >= 0) break;
      }
      if (module < 0) break;
      CComPtr<ICorrModule> m;
      if (FAILED(correlator_->GetCorrelationModule(module, &m)) || !m) break;
      // Every count is held to the set's record size: the scaling and the
      // cut marks below walk that many elements of the record's slices.
      bool failed = false;
      FcsRecord rec;
      if (buffers_[kCountRate].Locate(i, k, p, q, &rec)) {
        ULONG n = 0, cuts = 0;
        failed = FAILED(sideA ? m->GetCountRateBufferA(rec.time, rec.value, &n) : m->GetCountRateBufferB(rec.time, rec.value, &n));
        if (!failed) {
          n = std::min<ULONG>(n, ULONG(rateSet.size));
          *rec.usage = int32_t(n);
          failed = FAILED(m->GetNumberOfNewCutData(&cuts));
        }
        if (!failed) {
          *rec.cutSections = int32_t(cuts / 2);
          if (rec.cutData) {
            // The cut data are start and end values, so a count of 6 makes 3 cut sections.
            std::vector<double> pairs(cuts);
            // Cut pairs that cannot be read leave the trace marked uncut
            // and end the channels here.
            failed = cuts > 0 && FAILED(m->GetNewCutData(pairs.data()));
            if (failed) pairs.clear();
            MarkCutSections(rec.time, int32_t(n), pairs.data(), pairs.size(), rec.cutData);
          }
        }
        if (!failed)
          for (ULONG j = 0; j < n; ++j) rec.value[j] *= rateFactor;
      }
      if (!failed && buffers_[kPulseDensity].Locate(i, k, p, q, &rec)) {
        ULONG n = 0;
        failed = FAILED(sideA ? m->GetDensityHistogramBufferA(rec.time, rec.value, &n)
                              : m->GetDensityHistogramBufferB(rec.time, rec.value, &n));
        if (!failed) {
          n = std::min<ULONG>(n, ULONG(buffers_[kPulseDensity].Dimensions().size));
          *rec.usage = int32_t(n);
          // Scales from one density interval of 2e-4 s to a second, so 3 becomes 15000.
          for (ULONG j = 0; j < n; ++j) rec.time[j] *= kDensityIntervalsPerSecond;
        }
      }
      if (!failed && buffers_[kCountRateHistogram].Locate(i, k, p, q, &rec)) {
        ULONG n = 0;
        failed = FAILED(sideA ? m->GetHistogramBufferA(rec.time, rec.value, &n) : m->GetHistogramBufferB(rec.time, rec.value, &n));
        if (!failed) *rec.usage = int32_t(std::min<ULONG>(n, ULONG(buffers_[kCountRateHistogram].Dimensions().size)));
      }
      if (failed) break;
    }
  }
  // Counts active entries only, as SetUpCorrelator did when it made the modules.
  int module = 0;
  for (const FcsCorrelation& c : runCorrelations_) {
    if (!c.Active()) continue;
    const int32_t j = int32_t(module);
    CComPtr<ICorrModule> m;
    if (FAILED(correlator_->GetCorrelationModule(module++, &m)) || !m) break;
    FcsRecord rec;
    // A curve without a record is passed over; a module that fails ends the loop.
    if (!buffers_[kCorrelation].Locate(j, k, p, q, &rec)) continue;
    ULONG n = 0;
    if (FAILED(m->GetCorrelationCurveBuffer(rec.time, rec.value, &n))) break;
    n = std::min<ULONG>(n, ULONG(buffers_[kCorrelation].Dimensions().size));
    *rec.usage = int32_t(n);
    // A simulated unit gets a model curve added on top of what the correlator found.
    if (simulated)
      for (ULONG i = 0; i < n; ++i) rec.value[i] += SimulatedCorrelation(rec.time[i], c.channelB >= 1, c.channelA);
  }
  if (buffersTaken_) SetEvent(buffersTaken_);
  return true;
}

void CFcsMeasurement::Shutdown() {
  // The measurement goes first, because it depends on the acquisition and its end may already stop
  // it. The acquisition gets 5 s to end through the unit's stop, then Stop waits up to 10 s more.
  StopMeasurementThread();
  if (acquisition_ && acquisition_->IsRunning()) {
    CComPtr<IYrelDsp> unit;
    if (SUCCEEDED(c_.Devices().Unit(&unit))) {
      VARIANT_BOOL grabbing = VARIANT_FALSE;
      unit->IsGrabbing(&grabbing);
      if (grabbing) {
        StopAcquisition();
        for (int i = 0; i < 50 && AcquisitionRunning(); ++i) Sleep(100);
      }
    }
  }
  if (acquisition_) {
    acquisition_->Stop(10000);
    Keep(std::move(acquisition_));
    acquisition_.reset();
  }
  // The file and the correlator go last, since the photon path uses both.
  raw_.Close();
  if (correlator_) correlator_->MeasurementOver();
  correlator_.Release();
}

}  // namespace yrel::hardware
