#include "hardware/fcs/FcsSequences.h"

#include <algorithm>
#include <cmath>

#include "hardware/fcs/FcsController.h"
#include "hardware/fcs/FcsDetectionPath.h"
#include "hardware/fcs/FcsIllumination.h"
#include "hardware/fcs/FcsLiveDisplay.h"
#include "hardware/fcs/FcsMeasurement.h"
#include "hardware/fcs/FcsMotion.h"
#include "hardware/fcs/FcsWorkerThread.h"
#include "hardware/fcs/PhotonWords.h"
#include "platform/base/Clock.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/SectionLock.h"
#include "platform/base/WaitableObject.h"

namespace yrel::hardware {
namespace {

constexpr double kFrequency = 2e7;

// The simulated unit's bell over the points: (1 + e^(-x^2)) / 2 with x
// running from -2.5 to 2.5 across them.
double SimulationShape(long i, long points) {
  const double x = points > 1 ? (double(i) / double(points - 1) - 0.5) * 5 : 0;
  return (1 + std::exp(-x * x)) / 2;
}

}  // namespace

CFcsSequences::CFcsSequences(CFcsController& controller) : c_(controller) {}

CFcsSequences::~CFcsSequences() {
  Shutdown();
  if (adjustDone_) CloseHandle(adjustDone_);
  if (scanDone_) CloseHandle(scanDone_);
}

void CFcsSequences::Keep(std::unique_ptr<CFcsWorkerThread> worker) {
  if (worker && worker->Abandoned()) abandoned_.push_back(std::move(worker));
}

void CFcsSequences::ClearFlags() {
  adjustStarting_ = adjustRunning_ = adjustIncomplete_ = false;
  scanStarting_ = scanRunning_ = scanIncomplete_ = false;
}

bool CFcsSequences::StartAcquisitionIfNeeded() {
  CFcsMeasurement& measurement = c_.Measurement();
  if (c_.Display().AnyDisplayOn() && measurement.AcquisitionRunning()) return true;
  measurement.SetCountRateMode(true);
  c_.Illumination().SetBleachActive(false);
  return measurement.StartAcquisition(true);
}

bool CFcsSequences::WaitForPoint(HANDLE done, HANDLE stop) {
  HANDLE events[2] = {done, stop};
  for (;;) {
    const DWORD waited = WaitForMultipleObjects(stop ? 2 : 1, events, FALSE, 500);
    if (waited == WAIT_OBJECT_0) return true;
    if (waited != WAIT_TIMEOUT) return false;
    if (c_.Measurement().AcquisitionEnded()) return WaitForSingleObject(done, 0) == WAIT_OBJECT_0;
  }
}

// ---- pinhole adjustment ---------------------------------------------------------------

bool CFcsSequences::StartPinholeAdjust(long channel, const std::string& axis, double diameter, double start,
                                       double step, long positions, HRESULT* result) {
  *result = S_OK;
  CRITICAL_SECTION& main = c_.MainLock();
  EnterCriticalSection(&main);
  const char* failure = nullptr;
  auto setUp = [&]() -> bool {
    if (!c_.Motion().StartTemperatureMonitor()) return false;
    c_.Detection().SetChannelInUse(0, channel == 0);
    c_.Detection().SetChannelInUse(1, channel == 1);
    c_.Detection().ApplyChannelFilterSets();
    CFcsMeasurement& measurement = c_.Measurement();
    if (measurement.RunActive() || measurement.StopRequested())
      return failure = "Can not start pinhole adjust\nMeasure is running", false;
    if (ScanActive()) return failure = "Can not start pinhole adjust\nz-Scan is running", false;
    if (PinholeActive()) return failure = "Pinhole adjust is already running", false;
    CComPtr<IYrelDsp> unit;
    if (FAILED(c_.Devices().Unit(&unit))) return failure = "Unable to connect to DSP hardware object", false;
    if (adjustWorker_) {
      LeaveCriticalSection(&main);
      adjustWorker_->Stop(10000);
      EnterCriticalSection(&main);
      EndPinholeAdjust();
      Keep(std::move(adjustWorker_));
      adjustWorker_.reset();
    }
    adjustWorker_ = NewWorker<CFcsWorkerThread>("pinhole adjustment", [this](const std::string& t) { c_.Report(t); });
    if (!adjustWorker_) return failure = "Low on memory 9", false;
    if (!adjustDone_) adjustDone_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!adjustDone_) return failure = "Low on memory 10", false;
    adjustElapsed_ = 0;
    adjustTarget_ = -1;
    adjustTotal_ = 0;
    {
      std::lock_guard<std::mutex> guard(adjustLock_);
      adjustResults_.clear();
    }
    adjust_ = {channel, 0, positions, diameter, start, step};
    const char first = axis.empty() ? '\0' : axis[0];
    if (first == 'x' || first == 'X')
      adjust_.axis = 0;
    else if (first == 'y' || first == 'Y')
      adjust_.axis = 1;
    else if (first == 'z' || first == 'Z')
      adjust_.axis = 2;
    else
      return failure = "Invalid axis name for pinhole adjustment", false;
    if (!adjustWorker_->Start(&CFcsSequences::AdjustEntry, this)) return failure = "Unable to start pinhole adjust", false;
    c_.AddRef();  // the thread's, released when its body ends
    if (!(c_.Display().AnyDisplayOn() && measurement.AcquisitionRunning())) {
      LeaveCriticalSection(&main);
      const bool started = StartAcquisitionIfNeeded();
      EnterCriticalSection(&main);
      if (!started) return failure = "Unable to start pinhole adjust", false;
    }
    adjustStarting_ = true;
    if (!adjustWorker_->Resume()) {
      adjustStarting_ = false;
      return failure = "Unable to start pinhole adjust", false;
    }
    return true;
  };
  const bool started = setUp();
  if (!started) {
    if (failure) c_.Report(failure);
    if (adjustWorker_) {
      adjustWorker_->Stop(10000);
      EndPinholeAdjust();
      Keep(std::move(adjustWorker_));
      adjustWorker_.reset();
    }
    adjustStarting_ = false;
    *result = S_FALSE;
  }
  LeaveCriticalSection(&main);
  if (!started) c_.StopMeasure();
  return started;
}

DWORD CFcsSequences::AdjustEntry(void* context) {
  if (!context)
    for (;;) Sleep(INFINITE);
  auto* self = static_cast<CFcsSequences*>(context);
  self->RunPinholeAdjust();
  self->c_.Release();
  return 1;
}

void CFcsSequences::RunPinholeAdjust() {
  CFcsWorkerThread* self = adjustWorker_.get();
  HANDLE stop = self ? self->StopEvent() : nullptr;
  if (!adjustStarting_) {
    c_.Report("Error during Measure Initialization");
    return;
  }
  CRITICAL_SECTION& main = c_.MainLock();
  {
    platform::SectionLock lock(main);
    adjustElapsed_ = 0;
    adjustTarget_ = -1;
    adjustTotal_ = 0;
    adjustRunning_ = true;
  }
  const Adjust a = adjust_;
  bool stopped = false;
  bool set = false;
  if (c_.Detection().SetPinholeValue(a.channel, 3, a.diameter, &set) && set)
    stopped = c_.Motion().WaitHardwareIdle(stop, 40000) == CFcsMotion::WaitResult::kStopped;
  adjustStarting_ = false;
  long measured = 0;
  for (long point = 0; point < a.positions && !stopped; ++point) {
    const double position = std::trunc(a.start + double(point) * a.step);
    if (!c_.Detection().SetPinholeValue(a.channel, a.axis, position, &set) || !set) break;
    const CFcsMotion::WaitResult idle = c_.Motion().WaitHardwareIdle(stop, 40000);
    if (idle != CFcsMotion::WaitResult::kIdle) break;
    {
      platform::SectionLock lock(main);
      ResetEvent(adjustDone_);
      adjustFresh_ = c_.Measurement().RequestFreshData();
      adjustTarget_ = kAdjustWindow;
    }
    if (!WaitForPoint(adjustDone_, stop)) break;
    ++measured;
  }
  if (measured < a.positions) adjustIncomplete_ = true;
  ResetEvent(adjustDone_);
  platform::SectionLock lock(main);
  EndPinholeAdjust();
}

void CFcsSequences::EndPinholeAdjust() {
  adjustTarget_ = -1;
  c_.Detection().ApplyDetectorPinhole(adjust_.channel);
  // An acquisition that has already ended cleared the flags before this
  // sequence set or kept them; nothing else would clear them then.
  if (c_.Display().AnyDisplayOn() || c_.Measurement().AcquisitionEnded()) {
    adjustStarting_ = adjustRunning_ = adjustIncomplete_ = false;
  } else {
    c_.Measurement().StopAcquisition();
  }
}

void CFcsSequences::StopPinholeAdjust() {
  if (!adjustWorker_) return;
  adjustWorker_->Stop(10000);
  {
    platform::SectionLock lock(c_.MainLock());
    adjustIncomplete_ = adjustRunning_ || adjustIncomplete_;
    EndPinholeAdjust();
  }
  Keep(std::move(adjustWorker_));
  adjustWorker_.reset();
}

long CFcsSequences::PinholeAdjustProgress() {
  std::lock_guard<std::mutex> guard(adjustLock_);
  return long(adjustResults_.size());
}

long CFcsSequences::Copy(std::mutex& lock, const std::vector<double>& values, long points, long size, double* data) {
  CComPtr<IYrelDsp> unit;
  VARIANT_BOOL simulated = VARIANT_TRUE;
  if (SUCCEEDED(c_.Devices().Unit(&unit))) unit->IsSimulation(&simulated);
  std::vector<double> copy;
  try {
    std::lock_guard<std::mutex> guard(lock);
    copy = values;
  } catch (...) {
    return -1;
  }
  if (simulated)
    for (size_t i = 0; i < copy.size(); ++i) copy[i] *= SimulationShape(long(i), points);
  const long n = std::min<long>(std::max(size, 0L), long(copy.size()));
  std::copy(copy.begin(), copy.begin() + n, data);
  return n;
}

long CFcsSequences::PinholeAdjustData(long size, double* data) {
  const long n = Copy(adjustLock_, adjustResults_, adjust_.positions, size, data);
  if (n < 0) c_.Report("Low on memory 11");
  return std::max(n, 0L);
}

// ---- XYZ scan ------------------------------------------------------------------------

bool CFcsSequences::StartXYZScan(long direction, long channel, long na, long no, double sa, double so, double ea,
                                 double eo) {
  scan_.direction = direction;
  CRITICAL_SECTION& main = c_.MainLock();
  EnterCriticalSection(&main);
  const char* failure = nullptr;
  auto setUp = [&]() -> bool {
    if (!c_.Motion().StartTemperatureMonitor()) return false;
    c_.Detection().SetChannelInUse(0, channel == 0 || channel == 2);
    c_.Detection().SetChannelInUse(1, channel == 1 || channel == 2);
    c_.Detection().ApplyChannelFilterSets();
    CFcsMeasurement& measurement = c_.Measurement();
    if (measurement.RunActive() || measurement.StopRequested())
      return failure = "Can not start xyz-Scan\nMeasure is running", false;
    if (PinholeActive()) return failure = "Can not start xyz-Scan\nPinhole adjust is running", false;
    if (ScanActive()) return failure = "xyz-Scan is already running", false;
    CComPtr<IYrelDsp> unit;
    if (FAILED(c_.Devices().Unit(&unit))) return failure = "Unable to connect to DSP hardware object", false;
    double x = 0, y = 0, z = 0;
    if (!c_.Motion().ReadFocusPosition(&z) || !c_.Motion().ReadStagePosition(&x, &y)) return false;
    scan_.returnX = x;
    scan_.returnY = y;
    scan_.returnZ = z;
    if (scanWorker_) {
      LeaveCriticalSection(&main);
      scanWorker_->Stop(10000);
      EnterCriticalSection(&main);
      EndXyzScan(true);
      Keep(std::move(scanWorker_));
      scanWorker_.reset();
      scan_.returnX = x;
      scan_.returnY = y;
      scan_.returnZ = z;
    }
    scanWorker_ = NewWorker<CFcsWorkerThread>("XYZ scan", [this](const std::string& t) { c_.Report(t); });
    if (!scanWorker_) return failure = "Low on memory 29", false;
    if (!scanDone_) scanDone_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!scanDone_) return failure = "Low on memory 30", false;
    {
      std::lock_guard<std::mutex> guard(scanLock_);
      scanResults_[0].clear();
      scanResults_[1].clear();
    }
    scan_.channel = channel;
    scan_.abscissaPoints = na;
    scan_.ordinatePoints = no;
    scan_.abscissaStart = sa;
    scan_.ordinateStart = so;
    scan_.abscissaEnd = ea;
    scan_.ordinateEnd = eo;
    if (!scanWorker_->Start(&CFcsSequences::ScanEntry, this)) return failure = "Unable to start z-Scan", false;
    c_.AddRef();  // the thread's, released when its body ends
    if (!(c_.Display().AnyDisplayOn() && measurement.AcquisitionRunning())) {
      LeaveCriticalSection(&main);
      const bool started = StartAcquisitionIfNeeded();
      EnterCriticalSection(&main);
      if (!started) return failure = "Unable to start z-Scan", false;
    }
    scanStarting_ = true;
    if (!scanWorker_->Resume()) {
      scanStarting_ = false;
      return failure = "Unable to start z-Scan", false;
    }
    return true;
  };
  const bool started = setUp();
  if (!started) {
    if (failure) c_.Report(failure);
    if (scanWorker_) {
      scanWorker_->Stop(10000);
      EndXyzScan(true);
      Keep(std::move(scanWorker_));
      scanWorker_.reset();
    }
    scanStarting_ = false;
  }
  LeaveCriticalSection(&main);
  if (!started) c_.StopMeasure();
  return started;
}

DWORD CFcsSequences::ScanEntry(void* context) {
  if (!context)
    for (;;) Sleep(INFINITE);
  auto* self = static_cast<CFcsSequences*>(context);
  self->RunXyzScan();
  self->c_.Release();
  return 1;
}

void CFcsSequences::RunXyzScan() {
  CFcsWorkerThread* self = scanWorker_.get();
  HANDLE stop = self ? self->StopEvent() : nullptr;
  if (!scanStarting_) {
    c_.Report("Error during Measure Initialization");
    return;
  }
  CRITICAL_SECTION& main = c_.MainLock();
  {
    platform::SectionLock lock(main);
    scanElapsed_ = 0;
    scanTarget_ = -1;
    scanRunning_ = true;
  }
  scanStarting_ = false;
  const Scan s = scan_;
  CFcsMotion& motion = c_.Motion();
  const long na = s.abscissaPoints, no = s.ordinatePoints;
  auto abscissa = [&](long j) {
    return na > 1 ? s.abscissaStart + (s.abscissaEnd - s.abscissaStart) * double(j) / double(na - 1) : s.abscissaStart;
  };
  auto ordinate = [&](long i) {
    return no > 1 ? s.ordinateStart + (s.ordinateEnd - s.ordinateStart) * double(i) / double(no - 1) : s.ordinateStart;
  };
  // Any failed move ends the scan as incomplete.
  auto move = [&](double a, double o) {
    double x = 0, y = 0;
    switch (s.direction) {
      case 0: return motion.ReadStagePosition(&x, &y) && motion.MoveStage(a, y);
      case 1: return motion.ReadStagePosition(&x, &y) && motion.MoveStage(x, a);
      case 2: return motion.MoveFocus(a);
      case 3: return motion.MoveStage(a, o);
      case 4: return motion.ReadStagePosition(&x, &y) && motion.MoveStage(a, y) && motion.MoveFocus(o);
      case 5: return motion.ReadStagePosition(&x, &y) && motion.MoveStage(x, a) && motion.MoveFocus(o);
      default: return true;
    }
  };
  bool ended = false;
  long measured = 0;
  for (long i = 0; i < std::max(no, 1L) && !ended; ++i) {
    for (long j = 0; j < std::max(na, 1L) && !ended; ++j) {
      const bool many = na * no > 1;
      if (!move(many ? abscissa(j) : s.abscissaStart, many ? ordinate(i) : s.ordinateStart)) {
        ended = true;
        break;
      }
      for (int wait = 0; wait < 50; ++wait) {
        if (stop && WaitForSingleObject(stop, 200) == WAIT_OBJECT_0) {
          ended = true;
          break;
        }
        const bool busy = motion.IsFocusBusy(nullptr) || (!motion.CurrentStageIsPiezo() && motion.IsStageBusy(nullptr));
        if (!busy) break;
      }
      if (ended) break;
      {
        platform::SectionLock lock(main);
        ResetEvent(scanDone_);
        scanFresh_ = c_.Measurement().RequestFreshData();
        scanTarget_ = kScanWindow;
      }
      if (!WaitForPoint(scanDone_, stop)) {
        ended = true;
        break;
      }
      ++measured;
    }
  }
  const bool incomplete = measured < std::max(na, 1L) * std::max(no, 1L);
  if (incomplete) scanIncomplete_ = true;
  ResetEvent(scanDone_);
  EndXyzScan(incomplete);
}

void CFcsSequences::EndXyzScan(bool incomplete) {
  if (incomplete) scanStarting_ = scanRunning_ = scanIncomplete_ = false;
  {
    platform::SectionLock lock(c_.MainLock());
    scanTarget_ = -1;
  }
  c_.Motion().MoveFocus(scan_.returnZ);
  c_.Motion().MoveStage(scan_.returnX, scan_.returnY);
  if (c_.Display().AnyDisplayOn() || c_.Measurement().AcquisitionEnded()) {
    scanStarting_ = scanRunning_ = scanIncomplete_ = false;
  } else {
    c_.Measurement().StopAcquisition();
  }
}

void CFcsSequences::StopXyzScan() {
  if (!scanWorker_) return;
  scanWorker_->Stop(10000);
  EndXyzScan(true);
  Keep(std::move(scanWorker_));
  scanWorker_.reset();
}

long CFcsSequences::XYZScanProgress() {
  std::lock_guard<std::mutex> guard(scanLock_);
  return long(std::max(scanResults_[0].size(), scanResults_[1].size()));
}

long CFcsSequences::XYZScanData(long channel, long size, double* data) {
  if (channel != 0 && channel != 1) return 0;
  const long n = Copy(scanLock_, scanResults_[channel], scan_.abscissaPoints * scan_.ordinatePoints, size, data);
  if (n < 0) c_.Report("Low on memory 31");
  return std::max(n, 0L);
}

// ---- windows of the photon handler ----------------------------------------------------

bool CFcsSequences::ConsumeWindows(const uint16_t* words, size_t count) {
  bool open = false;
  const uint64_t fresh = c_.Measurement().FreshData();
  if (adjustTarget_ >= 0) open = true;
  if (adjustTarget_ >= 0 && adjustFresh_ <= fresh) {
    const FcsConsumed taken = ConsumeWords(words, count, adjustTarget_ - adjustElapsed_);
    uint64_t one = 0, two = 0;
    CountPhotons(words, taken.words, &one, &two);
    adjustTotal_ += adjust_.channel == 0 ? one : adjust_.channel == 1 ? two : 0;
    adjustElapsed_ += taken.ticks;
    if (adjustElapsed_ >= adjustTarget_) {
      try {
        std::lock_guard<std::mutex> guard(adjustLock_);
        adjustResults_.push_back(double(adjustTotal_) * kFrequency / double(std::max<int64_t>(adjustElapsed_, 1)));
      } catch (...) {
        c_.Report("Out of memory for Pinhole adjust results");
      }
      adjustTotal_ = 0;
      adjustElapsed_ = 0;
      adjustTarget_ = -1;
      if (adjustDone_) SetEvent(adjustDone_);
    }
  }
  if (scanTarget_ >= 0) open = true;
  if (scanTarget_ >= 0 && scanFresh_ <= fresh) {
    const FcsConsumed taken = ConsumeWords(words, count, scanTarget_ - scanElapsed_);
    uint64_t one = 0, two = 0;
    CountPhotons(words, taken.words, &one, &two);
    if (scan_.channel == 0 || scan_.channel == 2) scanTotals_[0] += one;
    if (scan_.channel == 1 || scan_.channel == 2) scanTotals_[1] += two;
    scanElapsed_ += taken.ticks;
    if (scanElapsed_ >= scanTarget_) {
      const double ticks = double(std::max<int64_t>(scanElapsed_, 1));
      for (int c = 0; c < 2; ++c) {
        try {
          std::lock_guard<std::mutex> guard(scanLock_);
          scanResults_[c].push_back(double(scanTotals_[c]) * kFrequency / ticks);
        } catch (...) {
          c_.Report("Out of memory for z-scan results");
        }
      }
      scanTotals_[0] = scanTotals_[1] = 0;
      scanElapsed_ = 0;
      scanTarget_ = -1;
      if (scanDone_) SetEvent(scanDone_);
    }
  }
  return open;
}

void CFcsSequences::ArmWindowForTesting(bool scan, long channel, bool fresh) {
  platform::SectionLock lock(c_.MainLock());
  const uint64_t request = fresh ? c_.Measurement().RequestFreshData() : 0;
  HANDLE& done = scan ? scanDone_ : adjustDone_;
  if (!done) done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ResetEvent(done);
  if (scan) {
    scan_.channel = channel;
    scan_.abscissaPoints = scan_.ordinatePoints = 1;
    scanElapsed_ = 0;
    scanFresh_ = request;
    scanTarget_ = kScanWindow;
  } else {
    adjust_.channel = channel;
    adjustElapsed_ = 0;
    adjustFresh_ = request;
    adjustTarget_ = kAdjustWindow;
  }
}

void CFcsSequences::Shutdown() {
  StopPinholeAdjust();
  StopXyzScan();
}

}  // namespace yrel::hardware
