#pragma once
// The simulated serial stage controller: texts end with ';' and answers
// with a carriage return, all in decimal. "!!!" resets it, "Xf;" answers
// its firmware number, "Xi;"/"Yi;" the positions, "XA<n>;"/"YA<n>;" move
// (at once), "XX;" zeroes both axes; speeds ("XV"), motor parameters
// ("XY", "XP", "XG") and acceleration bytes ("XH", "XC") are kept. Faults:
// no answer, another firmware number.
//
// Attached to a port of SerialLines by the test; its state is locked.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/instrument/SerialLine.h"

namespace yrel::instrument {

class TembralStageController : public SerialDevice {
 public:
  int Receive(int port, const std::string& text, std::vector<std::string>& answers) override;

  // A kept value by its command letters ("XV", "YG", ...), 0 when never set.
  long Value(const std::string& command) const;
  long Position(char axis) const;
  int Resets() const;
  void SetFirmware(long number);
  void SetSilent(bool silent);
  std::vector<std::string> Received() const;

 private:
  mutable std::mutex lock_;
  std::map<std::string, long> values_;
  long x_ = 0, y_ = 0, firmware_ = 120;
  int resets_ = 0;
  bool silent_ = false;
  std::vector<std::string> received_;
};

}  // namespace yrel::instrument
