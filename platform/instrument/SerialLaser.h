#pragma once
// A simulated continuous laser on a serial port of its own, in one of the
// makers' ASCII protocols:
// - Enterprise: every text ends in "\r\n" and is answered with one line
//   ending in "\r\n": "EC=0" (0), "?VERSION" (the version text),
//   "LASER=1"/"LASER=0", "ST" (standby), "CO" (continue), "DA=<n>" and
//   "?DA" (12-bit power value), "?MO" (3 in standby, else 1), "?LA" (0 off,
//   1 warming up, 2 lasing), "?CU" (tube current, amperes);
// - YAG: texts end in "\r"; "D1"/"D0" (diodes), "M3" (standby), "P<n>"
//   (power value of 0 to 2000) are not answered; "B?" (status: 2 while the
//   diodes run), "W1?"/"W2?" (the heads' power in watts, 40 and 60 % of the
//   total) and "I1?"/"I2?" (their currents) answer a line ending in "\r".
// The warm-up runs on the platform clock. Faults on request: no answer at
// all, another version text, a fixed answer to one command.
//
// Owned by the test or the instrument set-up that attaches it to its port;
// all members thread-safe.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/instrument/SerialLine.h"

namespace yrel::instrument {

class SerialLaser : public SerialDevice {
 public:
  enum class Protocol { Enterprise, Yag };
  enum class Fault { None, NoAnswer, OtherVersion };

  explicit SerialLaser(Protocol protocol, std::string version = "1.00", uint64_t warmUpMs = 0);

  int Receive(int port, const std::string& text, std::vector<std::string>& answers) override;

  void SetFault(Fault fault);
  // The command (without its terminator) is answered with this text from
  // now on (an empty text: answered as the model does).
  void SetAnswer(const std::string& command, const std::string& answer);
  // Every text received, with its terminator, in order; emptied by Take.
  std::vector<std::string> TakeReceived();

  bool Lasing() const;
  bool Standby() const;
  int PowerValue() const;
  // The laser was switched on and its warm-up has not yet passed.
  bool WarmingUp() const;

 private:
  std::string Answer(const std::string& command);
  std::string EnterpriseAnswer(const std::string& command);
  std::string YagAnswer(const std::string& command);
  bool WarmingUpLocked() const;

  const Protocol protocol_;
  const std::string version_;
  const uint64_t warmUpMs_;
  mutable std::mutex lock_;
  Fault fault_ = Fault::None;
  std::map<std::string, std::string> fixed_;
  std::vector<std::string> received_;
  bool lasing_ = false, standby_ = false;
  int value_ = 0;
  uint64_t onSinceMs_ = 0;
};

}  // namespace yrel::instrument
