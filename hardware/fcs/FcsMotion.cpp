/*
 * Moves the stage and focus for FCS in metres relative to a stored origin, waits for the optics to
 * come to rest, and watches the temperature limit. Stage and focus initialisation run on worker
 * threads that search for the lower limits; the limits found become the origin, and moves are
 * refused until that has succeeded. The busy checks poll the devices of the controller's beam path
 * and can collect the names of those still moving. A further thread closes the light interlock
 * while the temperature is too high. Each worker thread holds a controller reference, taken before
 * it is resumed and released as its body ends.
 */
#include "hardware/fcs/FcsMotion.h"

#include <cmath>

#include "hardware/core/FormatText.h"
#include "hardware/fcs/FcsController.h"
#include "hardware/fcs/FcsDetectionPath.h"
#include "hardware/fcs/FcsIllumination.h"
#include "hardware/fcs/FcsWorkerThread.h"
#include "hardware/light/CollimColl.h"
#include "hardware/light/FiltersetsColl.h"
#include "hardware/light/PinholeColl.h"
#include "hardware/microscope/Focus.h"
#include "hardware/microscope/FocusColl.h"
#include "hardware/microscope/ObjRevColl.h"
#include "hardware/microscope/ObjectivRevolver.h"
#include "hardware/microscope/Stage.h"
#include "hardware/microscope/StageColl.h"
#include "hardware/microscope/TemperatureSensorColl.h"
#include "platform/base/Clock.h"
#include "platform/base/WaitableObject.h"

namespace yrel::hardware {
namespace {

constexpr const char* kPiezoStage = "StageP";

// A null list is allowed, for callers that want only the yes or no answer.
void ListBusy(std::string* list, const std::string& name) {
  if (list) *list += name + " is busy\n";
}

// The stage's raw units per micrometre: its coordinates are micrometres.
constexpr double kStageFactor = 1.0;

// Carries two pointers through the single context argument of a thread. StartInitializeStage
// allocates it and StageEntry deletes it; if the thread can't be started, the starter deletes it
// instead.
struct StageJob {
  CFcsMotion* motion;
  CFcsStageWorkerThread* worker;
};

}  // namespace

CFcsMotion::CFcsMotion(CFcsController& controller) : c_(controller) {}

// The worker threads run on this object, so they are stopped before its members go away.
CFcsMotion::~CFcsMotion() { StopWorkers(); }

CStageColl* CFcsMotion::CurrentStage() { return CFcsDevices::Stage(c_.CurrentStageName()); }

bool CFcsMotion::CurrentStageIsPiezo() { return c_.CurrentStageName() == kPiezoStage; }

// Gate for calls that need a stage with a known origin. Before the limit search has set
// stageInitialized_, coordinates would have no valid zero point, so the call is refused with a
// report.
bool CFcsMotion::StageChecks(CStageColl** stage) {
  *stage = CurrentStage();
  if (!*stage) {
    c_.Report("Stage is inaccessible");
    return false;
  }
  if (!stageInitialized_) {
    c_.Report("Stage is not intialized");
    return false;
  }
  return true;
}

// Returns metres from the origin. With a motor stage, a raw x of 1500 and originX_ of 0.001 the
// result is 0.0015 - 0.001 = 0.0005. The x axis is mirrored for the piezo stage and y is mirrored
// for both kinds; MoveStage applies the exact inverse, so the signs must be changed in both places
// together.
bool CFcsMotion::ReadStagePosition(double* x, double* y) {
  CStageColl* stage = nullptr;
  if (!StageChecks(&stage)) return false;
  double rx = 0, ry = 0;
  if (!stage->GetStagePosition(&rx, &ry)) {
    c_.Report("Can not read current stage position");
    return false;
  }
  const double mx = rx / (kStageFactor * 1e6), my = ry / (kStageFactor * 1e6);
  *x = CurrentStageIsPiezo() ? originX_ - mx : mx - originX_;
  *y = originY_ - my;
  return true;
}

bool CFcsMotion::SetStageSpeedIndex(long index) {
  CStageColl* stage = nullptr;
  if (!StageChecks(&stage)) return false;
  if (!stage->SetMotorSpeedIndex(int(index))) {
    c_.Report("Can not set the stage speed index");
    return false;
  }
  return true;
}

// Returns -1 when the stage is missing or not initialised; BeginMoveDuringMeasure relies on a
// negative index to give up.
long CFcsMotion::GetStageSpeedIndex() {
  CStageColl* stage = nullptr;
  if (!StageChecks(&stage)) return -1;
  return stage->GetMotorSpeedIndex();
}

// Needs only a stage, not an initialised one, and fails without a report.
bool CFcsMotion::StageSpeed(double* speed) {
  CStageColl* stage = CurrentStage();
  if (!stage) return false;
  *speed = stage->GetMotorSpeed(stage->GetMotorSpeedIndex());
  return true;
}

// Takes metres from the origin and hands the stage raw micrometres: with originY_ 0.002 and y
// 0.0005 the raw target is 1500. True means the move was accepted, not that it has ended;
// WaitStageIdle tells when the stage has come to rest.
bool CFcsMotion::MoveStage(double x, double y) {
  CStageColl* stage = nullptr;
  if (!StageChecks(&stage)) return false;
  short mode = 0;
  if (!stage->GetStageMode(&mode, 2)) {
    c_.Report("Can not read stage state");
    return false;
  }
  if (mode != 1) SetStageDrives(false);
  const double rx = (CurrentStageIsPiezo() ? originX_ - x : originX_ + x) * kStageFactor * 1e6;
  const double ry = (originY_ - y) * kStageFactor * 1e6;
  if (!stage->MoveToPositionThread(rx, ry)) {
    c_.Report("Can not move the stage");
    return false;
  }
  return true;
}

// Changes the drive mode only once the stage is idle, polling 50 times at 100 ms, so it can block
// for about 5 seconds before it returns false. A piezo stage is switched both ways; for other
// stages only unlocking sends anything, and locking amounts to the wait.
bool CFcsMotion::SetStageDrives(bool unlock) {
  CStageColl* stage = CurrentStage();
  if (!stage) {
    c_.Report("Stage is inaccessible");
    return false;
  }
  for (int poll = 0; poll < 50; ++poll) {
    if (!stage->IsBusy()) {
      CStage* kind = dynamic_cast<CStage*>(stage);
      if (kind && kind->IsPiezo()) {
        stage->SetStageMode(unlock ? 0 : 1, 2);
      } else if (unlock) {
        stage->SetStageMode(1, 2);
        stage->SetStageMode(1, 8);
      }
      return true;
    }
    Sleep(100);
  }
  return false;
}

// Looks once per 100 ms and once more after the last sleep, so 3000 gives 30 polls and a final
// check, and a value below 100 a single check. A missing stage counts as idle.
bool CFcsMotion::WaitStageIdle(DWORD ms) {
  CStageColl* stage = CurrentStage();
  for (DWORD poll = 0; poll < ms / 100; ++poll) {
    if (!stage || !stage->IsBusy()) return true;
    Sleep(100);
  }
  return !stage || !stage->IsBusy();
}

bool CFcsMotion::IsStageBusy(std::string* list) {
  CStageColl* stage = CurrentStage();
  if (!stage || !stage->IsBusy()) return false;
  ListBusy(list, "Stage");
  return true;
}

bool CFcsMotion::ReadFocusPosition(double* z) {
  CFocusColl* focus = CFcsDevices::Focus();
  if (!focus) {
    c_.Report("Focus is inaccessible");
    return false;
  }
  *z = focus->ReadPosition(true) * 1e-6 - originZ_;
  return true;
}

// Takes metres above the lower limit: z 0.0005 with originZ_ 0.002 gives a drive target of 2500
// micrometres. It is refused until InitializeFocus has found that limit.
bool CFcsMotion::MoveFocus(double z) {
  CFocusColl* focus = CFcsDevices::Focus();
  if (!focus) {
    c_.Report("Focus is inaccessible");
    return false;
  }
  if (!focusInitialized_) {
    c_.Report("Focus is not intialized");
    return false;
  }
  return focus->MoveToPosition((z + originZ_) * 1e6, true);
}

bool CFcsMotion::SendFocusToWorkPosition(bool work) {
  CFocusColl* focus = CFcsDevices::Focus();
  if (!focus) {
    c_.Report("Focus is inaccessible");
    return false;
  }
  return focus->WorkPosition(work);
}

bool CFcsMotion::IsFocusBusy(std::string* list) {
  CFocusColl* focus = CFcsDevices::Focus();
  if (!focus || !focus->IsBusy()) return false;
  ListBusy(list, "Focus");
  return true;
}

// Goes through every device even after finding a busy one, so that the list names them all for the
// timeout report. Filter wheels count only where a filter is named.
bool CFcsMotion::ListBusyHardware(std::string* list) {
  bool busy = IsStageBusy(list);
  FcsBeamPath& path = c_.Path();
  for (const auto& d : path.detectors) {
    if (CFcsDevices::Named(d->filterName))
      if (CFiltersetsColl* wheel = CFcsDevices::FilterSet(d->filterSet); wheel && wheel->IsBusy()) {
        ListBusy(list, d->filterSet);
        busy = true;
      }
    if (CPinholeColl* pinhole = CFcsDevices::Pinhole(d->pinholeName); pinhole && pinhole->Busy()) {
      ListBusy(list, d->pinholeName);
      busy = true;
    }
  }
  for (const auto& b : path.beamSplitters)
    if (CFcsDevices::Named(b->filter))
      if (CFiltersetsColl* wheel = CFcsDevices::FilterSet(b->filterSet); wheel && wheel->IsBusy()) {
        ListBusy(list, b->filterSet);
        busy = true;
      }
  for (const auto& k : path.collimators)
    if (CCollimColl* collimator = CFcsDevices::Collimator(k->name); collimator && collimator->Busy()) {
      ListBusy(list, k->name);
      busy = true;
    }
  // The call stands left of the || so that it runs, and adds its name, even when something is
  // already busy.
  busy = c_.Illumination().IsLaserModuleMirrorBusy(list) || busy;
  busy = c_.Illumination().IsModeSliderBusy(list) || busy;
  return busy;
}

// Narrower than ListBusyHardware: stage, collimators and mode slider are left out, and a pinhole
// counts only while its diameter is changing.
bool CFcsMotion::ListBusyLightPath(std::string* list) {
  bool busy = false;
  FcsBeamPath& path = c_.Path();
  for (const auto& d : path.detectors) {
    if (CFcsDevices::Named(d->filterName))
      if (CFiltersetsColl* wheel = CFcsDevices::FilterSet(d->filterSet); wheel && wheel->IsBusy()) {
        ListBusy(list, d->filterSet);
        busy = true;
      }
    if (CPinholeColl* pinhole = CFcsDevices::Pinhole(d->pinholeName); pinhole && pinhole->DiameterBusy()) {
      ListBusy(list, d->pinholeName);
      busy = true;
    }
  }
  for (const auto& b : path.beamSplitters)
    if (CFcsDevices::Named(b->filter))
      if (CFiltersetsColl* wheel = CFcsDevices::FilterSet(b->filterSet); wheel && wheel->IsBusy()) {
        ListBusy(list, b->filterSet);
        busy = true;
      }
  busy = c_.Illumination().IsLaserModuleMirrorBusy(list) || busy;
  return busy;
}

void CFcsMotion::ReportBusyLong(DWORD ms, const std::string& list) {
  c_.Report(FormatText("Hardware busy for more than %ld sec", long(ms / 1000)));
  c_.Report(list);
}

// Polls every 100 ms until nothing is busy, the stop event is set or the time is used up. On a
// timeout the report names what the last poll found, since the list is cleared each round.
CFcsMotion::WaitResult CFcsMotion::WaitHardwareIdle(HANDLE stop, DWORD ms) {
  const DWORD polls = ms / 100;
  std::string list;
  for (DWORD poll = 0; poll < polls; ++poll) {
    list.clear();
    if (!ListBusyHardware(&list)) return WaitResult::kIdle;
    if (stop) {
      // Waiting on the stop event doubles as the pause between polls, so a stop ends the wait at
      // once.
      if (WaitForSingleObject(stop, 100) == WAIT_OBJECT_0) return WaitResult::kStopped;
    } else {
      Sleep(100);
    }
  }
  // Below 100 ms there are no polls: the devices are not asked and the result is idle.
  if (polls == 0) return WaitResult::kIdle;
  ReportBusyLong(ms, list);
  return WaitResult::kBusy;
}

// Polls every 50 ms and can't be stopped early; a time below 50 ms returns true without asking the
// devices.
bool CFcsMotion::WaitLightPathIdle(DWORD ms) {
  const DWORD polls = ms / 50;
  std::string list;
  for (DWORD poll = 0; poll < polls; ++poll) {
    list.clear();
    if (!ListBusyLightPath(&list)) return true;
    Sleep(50);
  }
  if (polls == 0) return true;
  ReportBusyLong(ms, list);
  return false;
}

// Stage and focus must exist and be free of errors. Filter sets, pinholes and collimators are
// checked only if the beam path names them, and a named pinhole that can't be found counts as a
// failure.
bool CFcsMotion::IsHardwareOk() {
  CStageColl* stage = CurrentStage();
  if (!stage || CFcsDevices::InError(stage)) return false;
  CFocusColl* focus = CFcsDevices::Focus();
  if (!focus || CFcsDevices::InError(focus)) return false;
  FcsBeamPath& path = c_.Path();
  for (long i = 0; i < long(path.detectors.size()); ++i) {
    const FcsDetector& d = *path.detectors[size_t(i)];
    if (CFcsDevices::Named(d.filterSet) && CFcsDevices::InError(CFcsDevices::FilterSet(d.filterSet))) return false;
    if (CFcsDevices::Named(d.pinholeName)) {
      CPinholeColl* pinhole = c_.Detection().FindDetectorPinhole(i);
      if (!pinhole || CFcsDevices::InError(pinhole)) return false;
    }
  }
  for (const auto& b : path.beamSplitters)
    if (CFcsDevices::Named(b->filterSet) && CFcsDevices::InError(CFcsDevices::FilterSet(b->filterSet))) return false;
  for (const auto& k : path.collimators)
    if (CFcsDevices::Named(k->name) && CFcsDevices::InError(CFcsDevices::Collimator(k->name))) return false;
  return true;
}

// True when a revolver exists and is at rest; no revolver gives false.
bool CFcsMotion::ObjectiveRevolverInImmedPos() {
  CObjRevColl* revolver = CFcsDevices::ObjectiveRevolver();
  if (!revolver) return false;
  // The state flag: a move is pending or under way.
  CObjectivRevolver* kind = dynamic_cast<CObjectivRevolver*>(revolver);
  return !(kind ? kind->Moving() || kind->MoveRequested() : revolver->IsBusy());
}

// Hands the caller the position and speed index to pass back to EndMoveDuringMeasure. Both are
// read before the speed is changed, so a failed read leaves the stage as it was.
bool CFcsMotion::BeginMoveDuringMeasure(double* x, double* y, long* speedIndex) {
  WaitStageIdle(3000);
  *speedIndex = GetStageSpeedIndex();
  if (*speedIndex < 0 || !ReadStagePosition(x, y)) return false;
  return SetStageSpeedIndex(c_.MoveSettings().speedIndex);
}

bool CFcsMotion::EndMoveDuringMeasure(double x, double y, long speedIndex) {
  WaitStageIdle(10000);
  // The old speed is restored first, so the way back already runs at it.
  SetStageSpeedIndex(speedIndex);
  return MoveStage(x, y);
}

// ---- initialisation -------------------------------------------------------------

DWORD CFcsMotion::StageEntry(void* context) {
  // A thread without a context has nothing to work on and sleeps forever instead of returning.
  if (!context)
    for (;;) Sleep(INFINITE);
  auto* job = static_cast<StageJob*>(context);
  CFcsMotion* motion = job->motion;
  CFcsStageWorkerThread* worker = job->worker;
  delete job;
  motion->InitializeStage(worker);
  // Comes last because it may drop the final reference to the controller; nothing of motion is
  // touched afterwards.
  motion->c_.Release();
  return 1;
}

DWORD CFcsMotion::FocusEntry(void* context) {
  if (!context)
    for (;;) Sleep(INFINITE);
  auto* motion = static_cast<CFcsMotion*>(context);
  motion->InitializeFocus(motion->focusWorker_.get());
  motion->c_.Release();
  return 1;
}

// Body of one stage's thread. Each stage searches for its own lower limit, but only the current
// stage's limit is kept as a candidate origin, in raw micrometres turned into metres.
void CFcsMotion::InitializeStage(CFcsStageWorkerThread* worker) {
  SendFocusToWorkPosition(true);
  double x = 0, y = 0;
  CStageColl* stage = worker ? worker->Stage() : nullptr;
  bool found = stage && stage->bFindLowerLimitRawCoords(&x, &y);
  if (!found) {
    if (!worker) {
      c_.Report("Low on memory");
      stagesFailed_ = true;
    } else if (!worker->IsStopRequested()) {
      c_.Report("Can not find lower stage limit");
      stagesFailed_ = true;
    }
  } else if (stage == CurrentStage()) {
    // The origin: the lower limits of the current stage.
    foundOriginX_ = x / (kStageFactor * 1e6);
    foundOriginY_ = y / (kStageFactor * 1e6);
    originFound_ = true;
  }
  // The last thread to finish publishes the outcome. With two stages the first brings the count to
  // 1 and leaves initializing_ set; the second reaches 0, takes over the origin if no search
  // failed, and clears the flag.
  if (--stagesLeft_ == 0) {
    // A failed search leaves the origin as it was.
    if (!stagesFailed_) {
      if (originFound_) originX_ = foundOriginX_, originY_ = foundOriginY_;
      stageInitialized_ = true;
    }
    initializing_ = false;
  }
}

void CFcsMotion::InitializeFocus(CFcsFocusWorkerThread* worker) {
  // The cast gives null both for a missing focus and for one of another type, and both are
  // reported as inaccessible.
  CFocus* focus = dynamic_cast<CFocus*>(worker ? worker->Focus() : CFcsDevices::Focus());
  if (!focus) {
    c_.Report("Focus is inaccessible");
  } else {
    double limit = 0;
    if (focus->FindLowerEndWait(limit)) {
      focusInitialized_ = true;
      originZ_ = limit * 1e-6;
    } else if (!worker || !worker->IsStopRequested()) {
      c_.Report("Can not find lower focus drive limit");
    }
  }
  initializing_ = false;
}

// Takes the workers out under the lock but stops them outside it, so that waits of up to 10
// seconds each don't hold up others who need the lock.
void CFcsMotion::StopStageWorkers() {
  std::vector<std::unique_ptr<CFcsStageWorkerThread>> workers;
  {
    std::lock_guard<std::mutex> guard(workersLock_);
    workers.swap(stageWorkers_);
  }
  for (auto& worker : workers) {
    worker->Stop(10000);
    // An abandoned worker is moved to abandoned_, because it would otherwise be destroyed with the
    // local vector.
    if (worker->Abandoned()) {
      std::lock_guard<std::mutex> guard(workersLock_);
      abandoned_.push_back(std::move(worker));
    }
  }
}

// Starts one thread per stage and returns without waiting for the searches. If one can't be
// started, those already running are stopped and the whole start fails.
bool CFcsMotion::StartInitializeStage() {
  if (initializing_) {
    c_.Report("Initialization routine is already running");
    return false;
  }
  StopStageWorkers();
  initializing_ = false;
  std::vector<CStageColl*> stages;
  for (long i = 0;; ++i) {
    CStageColl* stage = CFcsDevices::StageByIndex(i);
    if (!stage) break;
    stages.push_back(stage);
  }
  // The count must be complete before the first thread is resumed, or an early finisher could
  // reach zero while other stages are still to come.
  stagesLeft_ = int(stages.size());
  stagesFailed_ = false;
  originFound_ = false;
  auto report = [this](const std::string& text) { c_.Report(text); };
  for (CStageColl* stage : stages) {
    auto worker = NewWorker<CFcsStageWorkerThread>(stage, report);
    auto* job = worker ? new (std::nothrow) StageJob{this, worker.get()} : nullptr;
    if (!job || !worker->Start(&CFcsMotion::StageEntry, job)) {
      delete job;
      c_.Report(job ? "Unable to start stage intialization" : "Low onMemory");
      StopStageWorkers();
      initializing_ = false;
      return false;
    }
    // Flag, reference and list entry are all in place before Resume, since the thread may finish
    // at once: it clears the flag and releases the reference itself. A flag set after that would
    // stay set and block later starts.
    initializing_ = true;
    c_.AddRef();  // the thread's, released when its body ends
    // The pointer is taken now because the push below moves the worker out of the local variable.
    CFcsStageWorkerThread* started = worker.get();
    {
      std::lock_guard<std::mutex> guard(workersLock_);
      stageWorkers_.push_back(std::move(worker));
    }
    started->Resume();
  }
  return true;
}

// Shares initializing_ with the stage search, so neither can be started while the other is
// running. The worker is stored in focusWorker_ before it is resumed, because FocusEntry reads it
// from there.
bool CFcsMotion::StartInitializeFocus() {
  if (initializing_) {
    c_.Report("Initialization routine is already running");
    return false;
  }
  if (focusWorker_) {
    focusWorker_->Stop(10000);
    if (focusWorker_->Abandoned()) abandoned_.push_back(std::move(focusWorker_));
    focusWorker_.reset();
  }
  initializing_ = false;
  CFocusColl* focus = CFcsDevices::Focus();
  if (!focus) {
    c_.Report("Focus is inaccessible");
    return false;
  }
  focusWorker_ = NewWorker<CFcsFocusWorkerThread>(focus, [this](const std::string& text) { c_.Report(text); });
  if (!focusWorker_) {
    c_.Report("Low on memory 25");
    return false;
  }
  if (!focusWorker_->Start(&CFcsMotion::FocusEntry, this)) {
    c_.Report("Unable to start focus intialization");
    focusWorker_.reset();
    return false;
  }
  initializing_ = true;
  c_.AddRef();  // the thread's, released when its body ends
  focusWorker_->Resume();
  return true;
}

bool CFcsMotion::AbortInitializeStage() {
  StopStageWorkers();
  initializing_ = false;
  return true;
}

bool CFcsMotion::AbortInitializeFocus() {
  // Without a focus worker the shared flag is left alone, as it may belong to a stage search.
  if (!focusWorker_) return true;
  focusWorker_->Stop(10000);
  if (focusWorker_->Abandoned()) abandoned_.push_back(std::move(focusWorker_));
  focusWorker_.reset();
  initializing_ = false;
  return true;
}

// ---- temperature ----------------------------------------------------------------

DWORD CFcsMotion::TemperatureEntry(void* context) {
  if (!context)
    for (;;) Sleep(INFINITE);
  auto* motion = static_cast<CFcsMotion*>(context);
  motion->MonitorTemperature();
  motion->c_.Release();
  return 1;
}

// Calling it again while the monitor runs does nothing and succeeds.
bool CFcsMotion::StartTemperatureMonitor() {
  if (temperatureWorker_ && temperatureWorker_->IsRunning()) return true;
  if (!CFcsDevices::TemperatureSensor()) {
    c_.Report("No temperature sensor available");
    return false;
  }
  // Assigning a new worker would destroy the old one, so an abandoned one is set aside first.
  if (temperatureWorker_ && temperatureWorker_->Abandoned()) abandoned_.push_back(std::move(temperatureWorker_));
  temperatureWorker_ =
      NewWorker<CFcsWorkerThread>("temperature monitor", [this](const std::string& text) { c_.Report(text); });
  if (!temperatureWorker_) {
    c_.Report("Low on memory 38");
    return false;
  }
  if (!temperatureWorker_->Start(&CFcsMotion::TemperatureEntry, this)) {
    c_.Report("Low on memory 39");
    temperatureWorker_.reset();
    return false;
  }
  c_.AddRef();  // the thread's, released when its body ends
  if (!temperatureWorker_->Resume()) {
    c_.Report("Low on memory 40");
    // The stop lets the thread run its body at once, which releases the
    // reference taken for it.
    temperatureWorker_->Stop(10000);
    if (temperatureWorker_->Abandoned()) abandoned_.push_back(std::move(temperatureWorker_));
    temperatureWorker_.reset();
    return false;
  }
  return true;
}

// Switches the interlock only when the state changes. With a limit of 40 and readings of 39, 41,
// 42 and 39, it is set at 41, left alone at 42 and released at the last 39.
void CFcsMotion::MonitorTemperature() {
  CFcsWorkerThread* self = temperatureWorker_.get();
  CFcsIllumination& light = c_.Illumination();
  CTemperatureSensorColl* sensor = CFcsDevices::TemperatureSensor();
  double limit = 0;
  if (!sensor || !sensor->GetTemperatureLimit(&limit)) {
    // Without a sensor the light stays off for good.
    c_.Report("No temperature sensor available");
    light.SetInterlock(true);
    overTemperature_ = true;
    overTemperatureOnce_ = true;
    return;
  }
  for (;;) {
    double now = 0;
    const bool read = sensor->GetTemperature(&now);
    // A failed reading is treated like a temperature above the limit, so the light doesn't stay on
    // without a valid value.
    if (!read || now > limit) {
      overTemperatureOnce_.exchange(true);
      if (!overTemperature_) {
        light.SetInterlock(true);
        overTemperature_ = true;
      }
    } else if (overTemperature_) {
      light.SetInterlock(false);
      overTemperature_ = false;
    }
    // The wait is both the one-second interval between readings and the check for a stop.
    if (!self || WaitForSingleObject(self->StopEvent(), 1000) == WAIT_OBJECT_0) return;
  }
}

// Tells whether the limit was exceeded since the last call or is exceeded now, so a short peak
// between two calls is still seen once. The exchange stands first so that the remembered peak is
// cleared on every call.
bool CFcsMotion::TakeOverTemperature() { return overTemperatureOnce_.exchange(false) || overTemperature_; }

void CFcsMotion::StopWorkers() {
  StopStageWorkers();
  AbortInitializeFocus();
  if (temperatureWorker_) {
    temperatureWorker_->Stop(10000);
    if (temperatureWorker_->Abandoned()) abandoned_.push_back(std::move(temperatureWorker_));
    temperatureWorker_.reset();
  }
}

}  // namespace yrel::hardware
