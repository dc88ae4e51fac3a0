#pragma once
// CFcsIllumination: the FCS controller's light. Requests to switch the
// laser light on and blocks that hold it off are counted; the light is on
// exactly while there is a request, no block and no interlock (over
// temperature, a missing temperature sensor). Switching enables the lines
// of the FCS track (track 5) at the attenuators' powers, chooses the
// wavelengths of multi-line lasers, opens the main shutters, sets the two
// additional filter wheels and the step DAC; it also drives the camera and
// laser-module mirrors and wraps the system state.
//
// Part of CFcsController. Every count change with its device calls runs
// under the illumination lock (taken after the controller's main lock),
// then the laser lock, then the shutter lock.
#include <atomic>
#include <string>
#include <vector>

#include "platform/base/CriticalSection.h"

namespace yrel::hardware {

class CFcsController;

class CFcsIllumination {
 public:
  static constexpr long kFcsTrack = 5;
  static constexpr const char* kStepDacKey = "Ketra\\StepDAC";

  explicit CFcsIllumination(CFcsController& controller);
  ~CFcsIllumination();
  CFcsIllumination(const CFcsIllumination&) = delete;
  CFcsIllumination& operator=(const CFcsIllumination&) = delete;

  // One request more (true) or less; the count never goes below 0.
  bool SwitchIllumination(bool on);
  // One block more (true) or less; the count never goes below 0.
  bool BlockIllumination(bool block);
  // Holds the light off while set, apart from the counts.
  bool SetInterlock(bool on);
  // The lasers and shutters again while the light is on.
  bool ReapplyIllumination();
  bool ApplyLasers(bool on);
  bool SetMainShutters(bool open);
  bool MainShuttersOpen();
  bool SelectLaserWavelengths();
  bool SetCameraIllumination(bool on);
  bool SetCameraMirror(bool camera);
  bool SetLaserModuleMirror();
  bool IsLaserModuleMirrorBusy(std::string* busyList);
  bool SetFilterWheelsOpen();
  bool SetFilterWheelsForLines(const std::vector<long>& wavelengths);
  void LoadStepDacVoltages();
  void StoreStepDacVoltages();
  void OnSystemStateChanged(long state);
  // The system state 1-4, else 0 (reported when it cannot be read).
  long GetSystemState();
  bool SetSystemState(long state);
  bool IsModeSliderBusy(std::string* busyList);

  bool LightOn() const;
  long OnCount() const { return on_; }
  long BlockCount() const { return block_; }
  bool Interlocked() const { return interlock_; }
  bool CameraMode() const { return camera_; }
  void SetBleachActive(bool active) { bleachActive_ = active; }
  bool BleachActive() const { return bleachActive_; }
  double StepDacVoltage(int index) const { return voltages_[index]; }

 private:
  // Light on: the light path idle (3 s), the lasers, the shutters.
  void LightUp();
  void LightDown();
  bool LaserModuleMirrorApplies(bool* applies);

  CFcsController& c_;
  mutable CRITICAL_SECTION illuminationLock_, laserLock_, shutterLock_;
  std::atomic<long> on_{0}, block_{0};
  std::atomic<bool> interlock_{false}, camera_{false}, bleachActive_{false};
  double voltages_[4] = {10.0, 3.6, 2.2, 1.2};  // volts, "Voltage 0" .. "Voltage 3"
};

}  // namespace yrel::hardware
