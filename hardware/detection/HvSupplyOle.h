#pragma once
// CHVSupplyOle: the high-voltage supply kind's base and, as an object of its
// own, the collection "Ketra High Voltage Supplies" (its operations report
// the missing override and answer 0). The supplies live in Devices(); the
// detectors find theirs there. They have no automation members.
#include <string>

#include "hardware/core/KqvObject.h"
#include "hardware/interfaces/NamedDevices.h"

namespace yrel::hardware {

class CDACOle;

class CHVSupplyOle : public CKqvObject {
 public:
  explicit CHVSupplyOle(std::string className = "CHVSuppliesColl") : CKqvObject(std::move(className)) {
    SetTableName("Ketra High Voltage Supplies");
  }

  virtual double ReadVoltage();
  virtual bool WriteVoltage(double volts);
  virtual double ReadMaxVoltage();
  virtual double ReadMinVoltage();
  virtual CDACOle* GetDac();
  virtual double InputToOutputVoltage(double dacVolts);

  static NamedDevices<CHVSupplyOle>& Devices();
};

}  // namespace yrel::hardware
