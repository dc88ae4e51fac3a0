#pragma once
// CCmdDAC: the command object of a DAC, ADC or spectral register, owned by
// its device. The base answers every command with the base-class report;
// the CAN node (CCmdDACCan) and the electronics unit (CCmdDACDsp) variants
// send them. Commands run on the thread that calls the device.
#include <string>

#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CCmdDAC : public CCmdObject {
 public:
  explicit CCmdDAC(std::string className = "CCmdDAC") : CCmdObject(std::move(className)) {}

  // The device's name and its converter: bits, full-scale code, the
  // electronics unit's command code and channel.
  void SetDevice(const std::string& name, int resolution, int fullScale, int commandCode, int channel);
  // The node's group address (hexadecimal column) the unit's command carries.
  void SetGroupAddress(int group) { group_ = group; }
  // Nothing reaches the hardware while simulated.
  void SetSimulated(bool simulated) { simulated_ = simulated; }
  bool Simulated() const { return simulated_; }

  // True when simulated, else whether the interface reads "connected".
  bool IsHwAccessible() override;
  bool Accessible() const { return accessible_; }

  virtual void SetSpecialCmdEnable(bool enable);
  virtual bool SetValue(int value);
  virtual bool GetValue(int& value);
  virtual bool GetValueHex(int& value);
  virtual bool SendSpecialCmd(const std::string& text);

 protected:
  const std::string& DeviceName() const { return name_; }
  int Resolution() const { return resolution_; }
  int FullScale() const { return fullScale_; }
  int CommandCode() const { return commandCode_; }
  int Channel() const { return channel_; }
  int GroupAddress() const { return group_; }
  bool SpecialEnabled() const { return special_; }
  void StoreSpecialEnable(bool enable) { special_ = enable; }
  // Sending is skipped (and succeeds) while not accessible or simulated.
  bool Skipped() const { return !accessible_ || simulated_; }

 private:
  std::string name_;
  int resolution_ = 0, fullScale_ = 0;
  int commandCode_ = 0;  // 16 bits
  int channel_ = 0, group_ = 0;
  bool special_ = false, accessible_ = false, simulated_ = false;
};

}  // namespace yrel::hardware
