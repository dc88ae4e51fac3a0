#pragma once
// CFcsMeasurement: the running side of an FCS measurement. The set-up of a
// run (StartMeasure), the correlator component with one module per active
// correlation, the acquisition thread that streams the electronics unit's
// photon words, the photon block handler (a phase machine over the pause,
// bleach and measurement phases of each repeat, feeding the correlator and
// the raw photon data file), the measurement thread that walks kinetics
// steps, positions and repeats, the shared result buffers and the run's
// progress. Durations are 64-bit tick counts of the 20 MHz oscillator, -1
// meaning nothing pending.
//
// Part of CFcsController. The main lock guards counters, flags, progress,
// the buffers and the raw file; the photon handler holds it for a whole
// block, the measurement thread releases it before every wait, move and
// light switch. OnFcsStart holds an electronics lock of its own.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "hardware/fcs/FcsParameters.h"
#include "hardware/fcs/FcsRawDataFile.h"
#include "hardware/fcs/FcsResultBuffers.h"
#include "interfaces/correlator/Correlix.h"
#include "interfaces/hardware/IFcsController.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/CriticalSection.h"

namespace yrel::hardware {

class CFcsController;
class CFcsWorkerThread;

class CFcsMeasurement {
 public:
  enum BufferSet { kCountRate = 0, kCountRateHistogram = 1, kPulseDensity = 2, kCorrelation = 3 };
  static constexpr double kFrequency = 2e7;
  static constexpr size_t kPieceWords = 2048;

  explicit CFcsMeasurement(CFcsController& controller);
  ~CFcsMeasurement();
  CFcsMeasurement(const CFcsMeasurement&) = delete;
  CFcsMeasurement& operator=(const CFcsMeasurement&) = delete;

  // The body of StartMeasure and StartMeasureOnePosition: false when the
  // start was refused or failed (reported, nothing left pending).
  bool StartMeasurementRun(bool onePosition);
  // With the main lock: clears the run flags and unlocks the buffers when
  // nothing is pending or running; true then (idle).
  bool IdleCheck();
  // StopMeasure's part: the measurement thread stopped, its run ended as aborted.
  void StopRun();
  bool SetUpCorrelator(bool withBuffers);
  bool StartAcquisition(bool countRateMode);
  bool StopAcquisition();
  // The live display's end of an acquisition: stop it and undo a start in progress.
  void StopDisplayAcquisition();
  void SetCountRateMode(bool on) { countRateMode_ = on; }
  bool AcquisitionRunning();
  // True once the acquisition thread has left its loop and cleared the
  // sequences' flags (set under the main lock), until the next start: a
  // sequence that ends after that clears its own flags.
  bool AcquisitionEnded() const { return acquisitionEnded_; }
  // A sequence's point asks for photons taken after now: the acquisition
  // passes over what the link had queued or was reading when asked. The
  // request's number; the point's window opens once FreshData reaches it.
  uint64_t RequestFreshData() { return ++freshAsked_; }
  uint64_t FreshData() const { return freshDone_; }
  void EndMeasurementRun(bool aborted);

  // Overridable steps of the acquisition thread (tests drive them directly).
  virtual bool OnFcsStart();
  virtual bool OnFcsBlock(const uint16_t* words, size_t count);
  virtual void OnFcsStop();
  // The phase machine for one block (at most kPieceWords words); false: stop the acquisition.
  bool ProcessPhotonBlock(const uint16_t* words, size_t count);

  bool MoveToMeasurePosition(long position);
  void GetMeasureProgress(LONG* kinetic, LONG* position, LONG* repeat, double* progress);
  double TimeLeft();
  double TotalTime();
  long CorrelationBufferSize();
  bool SetBuffers(BufferSet set, const FcsResultSetDimensions& dimensions, const std::string& time,
                  const std::string& value, const std::string& cutData, const std::string& usage,
                  const std::string& cutSections);
  bool ActualizeBuffers();
  bool SetRawDataSaveParams(long files, const std::string& base, const std::string& directory);

  eFcsState MeasureState() const { return eFcsState(state_.load()); }
  bool RunActive() const { return startPending_ || running_; }
  bool StartPending() const { return startPending_; }
  bool Running() const { return running_; }
  bool StopRequested() const { return stopRequested_; }
  bool DetectorsOn() const { return detectorsOn_; }
  // Ends everything at the controller's shutdown.
  void Shutdown();

  // The phase counters and run state, for tests of the photon handler.
  struct Phases {
    int64_t pauseElapsed, pauseTarget, bleachElapsed, bleachTarget, measureElapsed, measureTarget, nextPause,
        timeLeft, timeLeftFloor;
  };
  Phases PhaseCounters();
  void SetPhaseCounters(const Phases& phases);
  void SetRunIndexes(long kinetic, long position, long repeat);
  void SetCorrelatorForTesting(IDEZArezadirid* correlator) { correlator_ = correlator; }
  CFcsRawDataFile& RawDataFile() { return raw_; }
  // 0 measure done, 1 bleach done, 2 pause ending, 3 buffers taken, 4 repeat armed, 5 repeat closed.
  HANDLE Event(int which) const;
  bool CreateEvents();
  void SetDetectorsOn(bool on) { detectorsOn_ = on; }
  void SetRunningForTesting(bool on) { running_ = on; }

 private:
  static DWORD AcquisitionEntry(void* context);
  static DWORD MeasurementEntry(void* context);
  void RunAcquisition();
  void RunMeasurement();
  bool FailStart(const char* message);
  void StopMeasurementThread();
  void Keep(std::unique_ptr<CFcsWorkerThread> worker);
  void LowerTimeLeft(int64_t ticks);
  bool LightOn(DWORD waitMs);
  void LightOff(DWORD waitMs);
  bool TriggeredBlock(const uint16_t* words, size_t count, long channel);
  bool Feed(const uint16_t* words, size_t count);

  CFcsController& c_;
  CRITICAL_SECTION electronicsLock_;
  std::atomic<bool> startPending_{false}, running_{false}, stopRequested_{false};
  std::atomic<bool> countRateMode_{false}, detectorsOn_{false}, ownLight_{false}, stopSent_{false};
  std::atomic<bool> stoppedForFault_{false}, acquisitionEnded_{true};
  std::atomic<uint64_t> freshAsked_{0}, freshDone_{0};
  std::atomic<long> state_{eFcsStateReady};
  bool onePosition_ = false, triggerArmed_ = false;
  int64_t pauseElapsed_ = 0, pauseTarget_ = -1, bleachElapsed_ = 0, bleachTarget_ = -1;
  int64_t measureElapsed_ = 0, measureTarget_ = -1, nextPause_ = -1, timeLeft_ = -1, timeLeftFloor_ = -1;
  long runKinetic_ = 0, runPosition_ = 0, runRepeat_ = 0;
  long progressKinetic_ = 0, progressPosition_ = 0, progressRepeat_ = 0;
  int64_t progressElapsed_ = 0;
  FcsMeasureParameters run_;
  FcsCarrier runCarrier_;
  std::vector<FcsCorrelation> runCorrelations_;
  CComPtr<IDEZArezadirid> correlator_;
  CFcsResultBuffers buffers_[4];
  CFcsRawDataFile raw_;
  HANDLE measureDone_ = nullptr, repeatArmed_ = nullptr, repeatClosed_ = nullptr, bleachDone_ = nullptr;
  HANDLE buffersTaken_ = nullptr, pauseEnding_ = nullptr, startAbort_ = nullptr;
  std::unique_ptr<CFcsWorkerThread> acquisition_, measurement_;
  std::mutex stopLock_;  // serialises the measurement thread's stop
  std::vector<std::unique_ptr<CFcsWorkerThread>> abandoned_;
  int moveSign_ = -1;  // the next oscillation of a move during the measurement
};

}  // namespace yrel::hardware
