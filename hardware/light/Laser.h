#pragma once
// CLaser: one laser of "Ketra Lasers". It owns the command object of its
// kind (made at Init), switches on with a warm-up and off with a cooling
// time (one-second thread timers of the thread that switched it), counts
// its operating hours (minute timer, or the laser's own counter) in the
// registry, lights its warning lamps and fires its changes as laser events.
//
// Made and deleted by the laser boot step on the booting thread; automation
// and timers on the main thread, Update on the update thread.
#include <memory>
#include <string>
#include <vector>

#include "hardware/light/LaserOle.h"

namespace yrel::hardware {

class CCmdLaser;
class CSwitchColl;
class CStatusOle;
class CDIOOle;

class CLaser : public CLaserOle {
 public:
  CLaser();
  ~CLaser() override;

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  void Update() override;
  bool IsBusy() override;
  bool RebootDevice() override;
  // Stops the timers, leaves polling and deletes the command object (its
  // own shutdown); the hours are written first.
  void Release();

  bool ControlShutDown() override { return offOnExit_; }
  bool IsInFireEvent() override { return inFire_; }
  int State() override { return state_; }
  bool ReadState(int& state, bool fromDevice) override;
  int SelectMode(int mode) override;
  bool ReadPowerPerc(int& percent) override;
  bool SetPowerPerc(int percent) override;
  bool LaserPowerOff() override;
  bool LaserMustCooling() override { return offDelay_ > 0; }
  bool ReadTubeCurrent(double& amperes) override;
  bool KillTimer(int which) override;
  void StoreWavelengthToDatabase(bool store) override;
  bool ReadBandWidth(double& bandwidth) override;
  bool ChangeWavelength(int nanometres) override;
  bool ReadWavelength(int& nanometres) override;
  int lReadMinWavelength() override;
  int lReadMaxWavelength() override;
  int lLineCount() override { return int(lines_.size()); }
  int lWavelength(int index) override;
  double dPowermW() override { return powermW_; }
  double dMinPowermW() override { return minPercent_ * maxPowermW_ * 0.01; }
  double dMaxPowermW() override { return maxPowermW_; }
  int lPowerMinPerc() override { return minPercent_; }
  bool ReadTotalPowermWatt(double& milliwatts) override;
  bool SetTotalPowermWatt(double milliwatts) override;
  double dPumpPowermW() override { return pumpmW_; }
  double dMinPumpPowermWatt() override { return 0.0; }
  double dMaxPumpPowermWatt() override { return 1000.0; }
  bool ReadPumpPowermWatt(double& milliwatts) override;
  bool SetPumpPowermWatt(double milliwatts) override;
  void AddMinute() override { hours_ += 1.0 / 60; }
  double ReadHours() override;
  short GetLaserPossibilities() override;
  bool Recovery() override;
  short IsIgnitionState() override;
  std::string HoursText() const override { return hoursText_; }

  // Status text and code, passed on to the command object first.
  void SetLaserState(int id);
  // Fires the changed values as laser events; statusChanged fires the
  // status text too.
  void FireChanges(bool statusChanged);
  CCmdLaser* Command() const { return command_.get(); }
  int PowerPercent() const { return power_; }
  bool TimerRunning(int which) const;
  const std::vector<unsigned long>& Lines() const { return lines_; }
  // Registry names of the hours.
  static constexpr const char* kHoursKey = "Ketra\\LaserHours";

 private:
  void SwitchOn();
  void SwitchOff();
  void Standby();
  void Continue();
  void Light(bool on);
  bool HoursCounted() const;
  void ReadStartHours(int state);
  void WriteHours();
  static void CALLBACK WarmUpTick(HWND, UINT, UINT_PTR id, DWORD);
  static void CALLBACK CoolingTick(HWND, UINT, UINT_PTR id, DWORD);
  static void CALLBACK MinuteTick(HWND, UINT, UINT_PTR id, DWORD);

  UINT_PTR warmUpTimer_ = 0, coolingTimer_ = 0, minuteTimer_ = 0;
  long onDelay_ = 0, offDelay_ = 0;        // seconds
  long warmUpCount_ = 0, coolingCount_ = 0;  // seconds
  bool offOnExit_ = true;
  short ignition_ = -1, lastIgnition_ = -1;
  bool inFire_ = false;
  std::unique_ptr<CCmdLaser> command_;
  CSwitchColl* mains_ = nullptr;
  CStatusOle* signals_ = nullptr;
  CDIOOle* light1_ = nullptr;
  CDIOOle* light2_ = nullptr;
  std::string version_, ledText_, statusText_, control_;
  double current_ = 0, lastCurrent_ = 1e200;  // amperes
  int power_ = 0, lastPower_ = -1;            // percent
  int minPercent_ = 0;
  int state_ = 0, lastState_ = 4;
  double hours_ = 0, startHours_ = -1.0;
  double maxPowermW_ = 0;
  double powermW_ = 0, lastPowermW_ = -100.0;
  double lastPumpmW_ = -100.0, pumpmW_ = 0;
  std::vector<unsigned long> lines_;  // nanometres
  int maxWavelength_ = 0, minWavelength_ = 0;
  double special_ = 0;
  unsigned long lastRefreshMs_ = 0;
  bool refreshed_ = false;
  std::string hoursText_;
  bool manual_ = false;
};

}  // namespace yrel::hardware
