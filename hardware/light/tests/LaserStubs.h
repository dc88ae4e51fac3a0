#pragma once
// Stand-ins for the devices a laser is switched through (mains switch and
// relays, converters, the register and warning lights, head signals): they
// keep what they are told and answer what the test sets.
#include <map>
#include <string>
#include <vector>

#include "hardware/detection/DacOle.h"
#include "hardware/interfaces/DioOle.h"
#include "hardware/interfaces/StatusOle.h"
#include "hardware/light/SwitchOle.h"

namespace yrel::hardware::testing {

// Stand-ins for the devices a laser is switched through: they keep what
// they are told and answer what the test sets.
class StubSwitch : public CSwitchOle {
 public:
  StubSwitch(const std::string& name, bool connected) {
    SetIdentity(name, "");
    SetStatusText(connected ? "connected" : "inaccessible");
  }
  bool ReadPosition(short& p) override {
    p = position;
    return answers;
  }
  bool SelectPosition(short p) override {
    selected.push_back(p);
    if (answers) position = p;
    return answers;
  }
  short position = 0;
  bool answers = true;
  std::vector<short> selected;
};

class StubOutput : public CDACOle {
 public:
  explicit StubOutput(const std::string& name) { SetIdentity(name, ""); }
  double ReadVoltage() override { return volts; }
  bool WriteVoltage(double v) override {
    voltages.push_back(v);
    volts = v;
    return true;
  }
  double ReadMaxVoltage() override { return 10.0; }
  int ReadMaxValue() override { return 4095; }
  int ReadMinValue() override { return 0; }
  bool ValueOut(int v) override {
    values.push_back(v);
    value = v;
    volts = v * 10.0 / 4095;
    return true;
  }
  int ReadValue() override { return value; }
  double volts = 0;
  int value = 0;
  std::vector<double> voltages;
  std::vector<int> values;
};

class StubRegister : public CDIOOle {
 public:
  explicit StubRegister(const std::string& name = "REG360") {
    SetIdentity(name, "");
    SetStatusText("connected");
  }
  bool ReadValue(long& v) override {
    v = value;
    return true;
  }
  bool WriteValue(long v) override {
    written.push_back(v);
    value = v;
    return true;
  }
  long value = 0;
  std::vector<long> written;
};

class StubSignals : public CStatusOle {
 public:
  StubSignals() { SetIdentity("LaserHeads", ""); }
  bool StatusCount(long& count) override {
    count = long(names.size());
    return true;
  }
  bool AvailableStatus(std::string& name, long index) override {
    if (index < 0 || size_t(index) >= names.size()) return false;
    name = names[size_t(index)];
    return true;
  }
  bool ReadSignals(bool& state, const std::string& signal) override {
    state = values[signal];
    return true;
  }
  std::vector<std::string> names;
  std::map<std::string, bool> values;
};

}  // namespace yrel::hardware::testing
