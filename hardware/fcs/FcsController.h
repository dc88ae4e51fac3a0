#pragma once
// CFcsController: the hardware server's FCS measurement controller (class
// FcsController, dual IFcsController), one of its device objects under the
// name "FCS Controller". It keeps the measure parameters, the sample carrier
// and the description of the FCS beam path that its properties write, and
// runs measurements, pinhole adjustments, XYZ scans, stage and focus
// initialisations and a live display through its parts:
//   CFcsMeasurement   set-up, acquisition, photon handler, measurement thread, result buffers, raw files
//   CFcsSequences     pinhole adjustment and XYZ scan
//   CFcsLiveDisplay   live count-rate and correlation display
//   CFcsMotion        stage, focus, readiness, initialisation, temperature monitor
//   CFcsIllumination  lasers, shutters, mirrors, additional filter wheels, step DAC
//   CFcsDetectionPath pinholes, filter sets, beam splitters, collimators
//
// Made by the system object at boot (FcsControllerModule), told of light
// path changes, and shut down (Shutdown) before the system forgets it.
// Automation calls come from any thread; the workers of Part "sequences"
// run on threads of their own, each holding a reference while it runs, so
// the object outlives them. Failures are reported to the server's error log
// and members answer S_OK (see the interface). The main lock guards run
// state, counters, progress, result buffers and raw file settings; further
// locks are taken after it: illumination, laser, shutter (CFcsIllumination).
#include <atomic>
#include <memory>
#include <string>

#include "hardware/core/KqvObject.h"
#include "hardware/fcs/FcsDevices.h"
#include "hardware/fcs/FcsParameters.h"
#include "interfaces/hardware/IFcsController.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/CriticalSection.h"

namespace yrel::hardware {

class CFcsMeasurement;
class CFcsSequences;
class CFcsLiveDisplay;
class CFcsMotion;
class CFcsIllumination;
class CFcsDetectionPath;

// Settings of the oscillating stage during a measurement.
struct FcsMoveDuringMeasure {
  bool on = false;
  long speedIndex = 0;
  double distance = 0;  // metres
  bool alongY = false;
};

class CFcsController : public CComObjectRootEx<CComMultiThreadModel>,
                       public IDispatchImpl<IFcsController>,
                       public CKqvObject {
 public:
  static constexpr double kFrequency = 2e7;  // oscillator, ticks per second

  BEGIN_COM_MAP(CFcsController)
  COM_INTERFACE_ENTRY(IFcsController)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  CFcsController();
  ~CFcsController() override;
  HRESULT FinalConstruct();
  // Stops every sequence and worker, ends the acquisition and frees the
  // correlators; what the destructor would do while the object still lives.
  void Shutdown();
  // The light path state changed (system object).
  void OnSystemStateChanged(long state);

  YREL_DISP_OVERRIDES(IFCSCONTROLLER_MEMBERS)

  // For the parts.
  void Report(const std::string& text) const;
  CRITICAL_SECTION& MainLock() { return mainLock_; }
  FcsMeasureParameters& Parameters() { return parameters_; }
  FcsCarrier& Carrier() { return carrier_; }
  FcsBeamPath& Path() { return path_; }
  CFcsDevices& Devices() { return devices_; }
  CFcsMeasurement& Measurement() { return *measurement_; }
  CFcsSequences& Sequences() { return *sequences_; }
  CFcsLiveDisplay& Display() { return *display_; }
  CFcsMotion& Motion() { return *motion_; }
  CFcsIllumination& Illumination() { return *illumination_; }
  CFcsDetectionPath& Detection() { return *detection_; }
  long OnePositionIndex() const { return onePosition_; }
  double CalibrationOffset(int axis) const { return offsets_[axis]; }
  bool UsePiezo() const { return usePiezo_; }
  std::string CurrentStageName() const;
  FcsMoveDuringMeasure MoveSettings() const { return move_; }
  long SpecialTriggerChannel() const { return triggerChannel_; }
  double CountRateIntegrationTime() const { return integrationTime_; }

 private:
  template <class Field>
  HRESULT Get(Field field, Field* out) const;

  CRITICAL_SECTION mainLock_;
  FcsMeasureParameters parameters_;
  FcsCarrier carrier_;
  FcsBeamPath path_;
  CFcsDevices devices_;
  long onePosition_ = -1;
  double offsets_[3] = {0, 0, 0};  // calibration offsets X, Y, Z (metres)
  bool usePiezo_ = true;
  mutable CRITICAL_SECTION stageLock_;  // the current stage key
  std::string currentStage_ = "Stage";
  std::string tempRawFile_;
  FcsMoveDuringMeasure move_;
  std::atomic<long> triggerChannel_{0};
  std::atomic<double> integrationTime_{1e-4};  // count-rate integration time, seconds
  bool shutDown_ = false;

  std::unique_ptr<CFcsIllumination> illumination_;
  std::unique_ptr<CFcsDetectionPath> detection_;
  std::unique_ptr<CFcsMotion> motion_;
  std::unique_ptr<CFcsLiveDisplay> display_;
  std::unique_ptr<CFcsSequences> sequences_;
  std::unique_ptr<CFcsMeasurement> measurement_;
};

}  // namespace yrel::hardware
