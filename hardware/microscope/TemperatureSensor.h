#pragma once
// CTemperatureSensor: one sensor of "Ketra Temperature Sensors" (kinds "APD
// Temperature Sensor", "Userport Sensor", "ALMEMO Sensor", "Incubator")
// with its command object by kind and interface. Sensors marked "Control
// Manual" are read by the update thread at most every "Update Interval"
// seconds and keep the history; the others are read on request.
// Temperatures in degrees Celsius.
//
// Owned by the sensor map; the booting thread creates it, automation calls
// come from the main thread, polling from the update thread.
#include <cstdint>
#include <memory>

#include "hardware/microscope/CmdTemperatureSensor.h"
#include "hardware/microscope/TemperatureSensorOle.h"

namespace yrel::hardware {

class CTemperatureSensor : public CTemperatureSensorOle {
 public:
  enum Kind : long { kCan, kUserport, kAlmemo, kIncubator };

  CTemperatureSensor() : CTemperatureSensorOle("CTemperatureSensor") {}
  ~CTemperatureSensor() override;

  // The sensor kind of a "Kind" text; false for none.
  static bool KindOf(const std::string& text, long& kind);

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  void Update() override;
  void Release();

  bool GetTemperatureLimit(double* limit) override;
  bool GetTemperature(double* temperature) override;
  std::string KindText() const override { return kindText_; }

  long UpdateIntervalSeconds() const { return interval_; }
  double A0() const { return a0_; }
  double A1() const { return a1_; }
  double A2() const { return a2_; }
  CCmdTemperatureSensor* GetCommandObject() const { return command_.get(); }

 private:
  std::unique_ptr<CCmdTemperatureSensor> command_;
  std::string kindText_;
  long kind_ = kCan;
  double temperature_ = 20.0;
  long limit_ = 0;
  long interval_ = 300;  // seconds
  double a0_ = 25.0, a1_ = 4.0, a2_ = 0.0;
  uint64_t lastUpdateMs_ = 0;
  bool updated_ = false, polled_ = false;
};

}  // namespace yrel::hardware
