#pragma once
// CLamp (kinds "Lamp", "LampTolmarin", "Brivolt2", "LampVelmoral"): one
// lamp on a CAN node. It turns voltages into control steps (0 to 255) of
// its output range and intensities into voltages through its command
// object's curves, switches on/off, remote control and the 3200 K colour
// temperature, remembers the intensity to switch on again, fires lamp
// events for every change and re-reads voltage and intensity one second
// after a switch. It is busy for its busy time after each command.
// Owned by the lamp map; the booting thread creates it, clients, the
// update thread and its settling timer call it.
#include <memory>
#include <mutex>

#include "hardware/light/CmdLamp.h"
#include "hardware/light/LampOle.h"

namespace yrel::hardware {

class CLamp : public CLampOle {
 public:
  explicit CLamp(long kind) : CLampOle("CLamp") { SetHardwareKind(kind); }
  ~CLamp() override;

  BOOL Init() override;
  bool GetVoltage(double& volts) override;
  bool GetVoltagePerc(double& percent) override;
  bool SetVoltage(double volts, bool withIntensity) override;
  bool ReadLampRemote(bool& remote) override;
  bool WriteLampRemote(bool remote) override;
  bool ReadOnOff(bool& on) override;
  bool WriteOnOff(bool on) override;
  bool ReadLamp3200K(bool& on) override;
  bool WriteLamp3200K(bool on) override;
  double MaxVoltageOut() override { return maximumOut_; }
  double MinVoltageOut() override { return minimumOut_; }
  double MaxVoltageIn() override { return maximumIn_; }
  double MinVoltageIn() override { return minimumIn_; }
  bool GetIntensityPerc(double& percent) override;
  bool SetIntensityPerc(double percent) override;
  bool ReadActiveLevel(long& level) override;
  bool ReadLampHours(long& hours) override;
  bool ActivateLevel(long level) override;
  long GetLampPossibilities() override { return command_ ? command_->Possibilities() : 0; }
  bool IsBusy() override;
  bool InitCalib(long points) override;
  bool AddCalibValues(double percent, double volts, double voltsBack) override;
  bool Calibrate(double tolerancePercent) override;
  bool RebootDevice() override;
  void Update() override;

  CCmdLamp* GetCommandObject() const { return command_.get(); }
  long OutputCorrectionValue() const { return correction_; }
  // The settling re-read, as the timer runs it.
  void Settle() { FireLampEvents(kSettled); }
  bool SettlingTimerRunning() const { return settleTimer_ != 0; }

 private:
  enum EventKind { kPolled = 0, kOnOff = 1, kRemote = 2, k3200K = 3, kSettled = 4, kArcPolled = 5 };

  bool IsArcLamp() const { return HardwareKind() == kBrivolt; }
  long StepOf(double volts) const;
  void Commanded();
  void FireLampEvents(EventKind kind, long value = 0);
  void Fire(long property, double value, VARTYPE type);
  void RestartSettling();
  void KillSettling();
  static void CALLBACK SettleTick(HWND, UINT, UINT_PTR id, DWORD);

  std::unique_ptr<CCmdLamp> command_;
  double voltage_ = 0, intensity_ = 0;
  long minimumStep_ = 0, maximumStep_ = 255, correction_ = 0;
  double sentIntensity_ = 1e200, sentVoltage_ = 1e200;
  long sentOnOff_ = -1, sentRemote_ = -1, sent3200K_ = -1, sentLevel_ = -1, sentHours_ = -1;
  double remembered_ = 0, before3200K_ = -1.0;
  long status_ = 1;  // bit 0 off, bit 1 remote
  uint64_t lastCommandMs_ = 0;
  bool commanded_ = false;
  long polls_ = 0;
  UINT_PTR settleTimer_ = 0;
  std::recursive_mutex eventLock_;
};

}  // namespace yrel::hardware
