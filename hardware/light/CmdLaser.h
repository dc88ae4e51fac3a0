#pragma once
// CCmdLaser: the command object of a laser, owned by its laser (made at the
// laser's Init, deleted at the next Init or the laser's release). It holds
// the devices the laser hands over (mains switch, run relay, power output,
// register, status signals, tube current input; none owned) and the state
// its operations leave, which the laser copies. The base's operations answer
// the base-class report or a neutral value; the kinds override them.
//
// Called by its laser on the main thread and, for polled lasers, on the
// update thread; serial exchanges are serialised by the interface object.
#include <string>
#include <vector>

#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CSwitchColl;
class CDACOle;
class CDIOOle;
class CStatusOle;

class CCmdLaser : public CCmdObject {
 public:
  enum State : int { kOff = 0, kOn = 1, kStandby = 2, kBusy = 3, kNone = 4 };

  explicit CCmdLaser(bool simulated = false, std::string className = "CCmdLaser")
      : CCmdObject(std::move(className)), simulated_(simulated) {}

  virtual bool PowerOn() { return true; }
  virtual bool PowerOff() { return true; }
  virtual bool LaserOn();
  virtual bool LaserOff();
  virtual bool LaserStandby();
  virtual bool LaserContinue();
  virtual bool LaserReadPowerPerc(int& percent);
  virtual bool LaserSetPowerPerc(int percent);
  virtual bool LaserGetState(int& state);
  virtual bool ReadTubeCurrent(double& amperes);
  virtual bool ReadPowermW(double& milliwatts);
  virtual bool SetPowermW(double milliwatts);
  virtual bool ReadBandwidth(double& bandwidth);
  virtual bool ReadWavelength(int& nanometres);
  virtual bool SetWavelength(int nanometres);
  virtual bool ReadHours(int& hours);
  virtual bool ReadErrorCodes(int& codes);
  virtual bool ReadPumpPowerW(double& watts);
  virtual bool SetPumpPowerW(double watts, bool remember);
  bool IsBusy() override { return false; }
  virtual bool SwitchVitesseLigthLoop(int on);
  virtual bool StepperHome();
  virtual void PurgeInterface();
  // Polls IsBusy every 200 ms until it clears (true) or the busy time-out
  // has passed (203 "Time Out", false).
  virtual bool WaitWhileBusy();
  virtual bool ReadWarmedup(std::string& text);
  // The object's own status text; code := its state code.
  virtual std::string GetStatusText(std::string& text, long& code);
  virtual bool Recovery();

  // What the hardware can do.
  virtual bool CanReadWavelength() { return false; }
  virtual bool IsWavelengthChangeable() { return false; }
  virtual bool IsPowerReadable() { return false; }
  virtual bool IsPowerChangeablemW() { return false; }
  virtual bool IsPowerPercReadable() { return false; }
  virtual bool IsPowerPercChangeable() { return false; }
  virtual bool IsPumpPowerReadable() { return false; }
  virtual bool IsPumpPowerChangeable() { return false; }
  virtual bool IsCurrentReadable() { return false; }
  virtual bool IsCurrentChangeable() { return false; }
  virtual bool IsStandbyPossible() { return false; }
  virtual bool HasHoursCounter() { return false; }
  virtual bool IsBandwidthReadable() { return false; }
  virtual bool IsMaxPowerReadable() { return false; }
  virtual bool IsOnlyStandbyStart() { return false; }
  virtual bool HasIgnitionState() { return false; }
  virtual bool ReadIgnitionState() { return false; }

  // What the laser hands over.
  void SetMainsSwitch(CSwitchColl* mains) { mains_ = mains; }
  void SetStatusSignals(CStatusOle* signals) { signals_ = signals; }
  void SetExpectedVersion(const std::string& version) { version_ = version + "\r"; }
  void SetLaserName(const std::string& name) { SetIdentity(name, Summary()); }
  void SetSpecialValue(double value) { special_ = value; }

  bool Connected() const { return connected_; }
  // The laser's start failed: it counts as off.
  void MarkOff() { state_ = kOff; }
  // The range the laser reported at connection (0 when it reports none)
  // and, for the tunable kinds, the wavelength it is at (nanometres).
  int MinWavelength() const { return minWavelength_; }
  int MaxWavelength() const { return maxWavelength_; }
  int CurrentWavelength() const { return wavelength_; }
  long BusyTimeout() const { return busyTimeoutMs_; }
  int GetState() const { return state_; }
  int LastPower() const { return lastPower_; }
  bool Simulated() const { return simulated_; }
  bool IsDummyCommand() const override { return simulated_; }
  // The system has a laser module of the Kaltor kind; false without a
  // system or its information.
  static bool IsKaltorLaserModule();

 protected:
  void SetConnected(bool on) { connected_ = on; }
  void SetLaserState(int state) { state_ = state; }
  void SetLastPower(int percent) { lastPower_ = percent; }
  void SetBusyTimeout(long milliseconds) { busyTimeoutMs_ = milliseconds; }
  void SetWavelengthRange(int minimum, int maximum) {
    minWavelength_ = minimum;
    maxWavelength_ = maximum;
  }
  void SetCurrentWavelength(int nanometres) { wavelength_ = nanometres; }
  // Sends, reads one answer up to its carriage return within 8 s and purges
  // what follows; false without an interface (211), for a failed send or an
  // "Error" answer.
  bool QueryCarriageReturn(const std::string& command, std::string& answer);
  // The next error code: the first pending one, else the first of a fresh
  // "?F" list whose others become pending. 0 and true when not connected.
  bool NextErrorCode(std::vector<int>& pending, int& code);
  const std::string& ExpectedVersion() const { return version_; }
  double SpecialValue() const { return special_; }
  CSwitchColl* MainsSwitch() const { return mains_; }
  CStatusOle* StatusSignals() const { return signals_; }
  void SetRunRelay(CSwitchColl* relay) { relay_ = relay; }
  CSwitchColl* RunRelay() const { return relay_; }
  void SetPowerOutput(CDACOle* output) { output_ = output; }
  CDACOle* PowerOutput() const { return output_; }
  void SetCurrentInput(CDACOle* input) { current_ = input; }
  CDACOle* CurrentInput() const { return current_; }
  void SetRegister(CDIOOle* reg) { register_ = reg; }
  CDIOOle* Register() const { return register_; }
  // Whether the mains switch (or another device) reads "connected".
  static bool ReadsConnected(const CKqvObject* device);

 private:
  bool Base(const char* operation) const;

  bool simulated_ = false;
  bool connected_ = false;
  CSwitchColl* mains_ = nullptr;
  CSwitchColl* relay_ = nullptr;
  CDACOle* output_ = nullptr;
  CDACOle* current_ = nullptr;
  CDIOOle* register_ = nullptr;
  CStatusOle* signals_ = nullptr;
  std::string version_;
  int lastPower_ = 0;         // percent
  int state_ = kOff;          // enumLaserState
  long busyTimeoutMs_ = 0;    // milliseconds
  double special_ = 0;
  int minWavelength_ = 0, maxWavelength_ = 0, wavelength_ = 0;  // nanometres
};

}  // namespace yrel::hardware
