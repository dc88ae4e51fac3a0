#pragma once
// CFirmwareParameter (kinds "Firmware Parameter Stativ", 540, and
// "Firmware Parameter Kaltor", 548): one numbered parameter in a firmware
// block of a CAN node. Read when it starts; written clamped to its limits
// and verified by reading back; reset to the firmware's default. The Kaltor
// kind keeps its values in two hexadecimal halves. Writing and resetting
// pause the system's update thread for the whole register sequence. Owned
// by the parameter registry; the booting thread creates it, any thread may
// call it.
#include <memory>

#include "hardware/interfaces/CmdParameterCan.h"
#include "hardware/interfaces/FirmwareParameterOle.h"

namespace yrel::hardware {

class CFirmwareParameter : public CFirmwareParameterOle {
 public:
  static constexpr long kStand = 540;
  static constexpr long kKaltor = 548;

  CFirmwareParameter() : CFirmwareParameterOle("CFirmwareParameter") {}

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  bool WriteValue(long value) override;
  bool ReadValue(long& value) override;
  bool ResetDefaultValue() override;
  long ReadMaxValue() override { return maximum_; }
  long ReadMinValue() override { return minimum_; }
  long ReadDefaultValue() override { return default_; }
  std::string KindText() const override { return kind_; }
  // Frees the command object, reads the record again and starts anew.
  bool Reinitialise();
  bool RebootDevice() override { return Reinitialise(); }
  CCmdParameterCan* GetCommandObject() const { return command_.get(); }

  // The kind of a "Kind" text (without case), 0 for none.
  static long KindOf(const std::string& kind);

 private:
  // Pauses the update thread while alive and restores its previous state.
  class UpdatePause;

  long number_ = 0, block_ = 0, base_ = 10;
  std::string kind_;
  long maximum_ = 0, minimum_ = 0, default_ = 0;
  double subBusDelay_ = 0;  // seconds
  long digits_ = 0;
  long current_ = 0;
  std::unique_ptr<CCmdParameterCan> command_;
};

}  // namespace yrel::hardware
