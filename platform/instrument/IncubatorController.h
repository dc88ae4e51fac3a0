#pragma once
// The simulated incubator controller on a serial line: texts come without
// terminator and every answer is three characters. "A00<n>" selects it and
// answers its address, "S000" answers its state ("015" ready), "R100" the
// temperature in tenths of a degree. Faults: no answer to a number of
// temperature reads, another address.
#include <mutex>
#include <string>
#include <vector>

#include "platform/instrument/SerialLine.h"

namespace yrel::instrument {

class IncubatorController : public SerialDevice {
 public:
  int Receive(int port, const std::string& text, std::vector<std::string>& answers) override;
  void SetTenths(long tenths);
  void SetAddress(int address);
  // The next `count` temperature reads go unanswered.
  void DropReads(int count);
  std::vector<std::string> Received();

 private:
  std::mutex lock_;
  long tenths_ = 372;
  int address_ = 1, dropped_ = 0;
  std::vector<std::string> received_;
};

}  // namespace yrel::instrument
