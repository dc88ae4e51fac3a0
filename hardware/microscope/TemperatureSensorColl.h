#pragma once
// CTemperatureSensorColl: the temperature sensor kind's base (table "Ketra
// Temperature Sensors"). Temperatures in degrees Celsius. Its operations
// report the missing override and answer 0; CTemperatureSensor supplies
// them.
#include <string>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CTemperatureSensorColl : public CKqvObject {
 public:
  static constexpr const char* kTable = "Ketra Temperature Sensors";

  explicit CTemperatureSensorColl(std::string className = "CTemperatureSensorColl");

  virtual bool GetTemperatureLimit(double* limit);
  virtual bool GetTemperature(double* temperature);
  virtual std::string KindText() const { return {}; }
  bool RebootDevice();
};

}  // namespace yrel::hardware
