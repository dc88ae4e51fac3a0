#pragma once
// The simulated ALMEMO measuring instrument on a serial line: texts come
// without terminator, answers end with the end-of-text character (3).
// "P15" answers its identity, "p" a measurement line "01: <value> °C".
// Faults: no answer, another identity.
#include <mutex>
#include <string>
#include <vector>

#include "platform/instrument/SerialLine.h"

namespace yrel::instrument {

class AlmemoInstrument : public SerialDevice {
 public:
  int Receive(int port, const std::string& text, std::vector<std::string>& answers) override;
  void SetTemperature(double celsius);
  void SetSilent(bool silent);
  void SetIdentity(const std::string& text);

 private:
  std::mutex lock_;
  double celsius_ = 23.45;
  bool silent_ = false;
  std::string identity_ = "ALMEMO 2290-4 V5.12";
};

}  // namespace yrel::instrument
