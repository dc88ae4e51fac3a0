#pragma once
// A simulated AA.MOD RF driver of acousto-optic modulators on a serial port
// of its own, with one or six lines. Commands are single characters ("s"
// status, "f" frequency, "p" power, "o" PLL, "e" store, "x" line, "6"/"4"
// frequency up and down by 0.1 MHz, "8"/"2" power up and down); a value
// follows as its own text ending in "\r". Every answer ends in a prompt:
// ">" while a value is awaited, "?" otherwise. The status answer has one
// line per driver line: "L<n>  <MHz> MHz P <power>" and a line feed. The
// store answers "STR...". Faults on request: no answer at all, a store that
// fails. Like the real driver it may keep what was stored across starts, in
// a memory file read before its first command and written at each store.
//
// Owned by the test or the set-up that attaches it; thread-safe.
#include <mutex>
#include <string>
#include <vector>

#include "platform/instrument/SerialLine.h"

namespace yrel::instrument {

class RfDriver : public SerialDevice {
 public:
  enum class Fault { None, NoAnswer, FailedStore };

  explicit RfDriver(int lines);
  // One line per frequency (MHz), each at that frequency.
  explicit RfDriver(std::vector<double> frequencies);

  // The file that keeps the stored frequencies and powers (POSIX path).
  void SetMemoryFile(std::string path);

  int Receive(int port, const std::string& text, std::vector<std::string>& answers) override;

  void SetFault(Fault fault);
  // The status answer replaced by this text (empty: the model's).
  void SetStatus(const std::string& text);
  std::vector<std::string> TakeReceived();
  double Frequency(int line) const;  // MHz, lines from 1
  int Power(int line) const;
  int Pll() const;
  int SelectedLine() const;
  int Stores() const;

 private:
  std::string Status() const;
  void LoadMemory();
  void SaveMemory() const;

  mutable std::mutex lock_;
  Fault fault_ = Fault::None;
  std::string status_;
  std::vector<std::string> received_;
  std::vector<double> frequency_;
  std::vector<int> power_;
  int pll_ = 1, line_ = 1, stores_ = 0;
  char awaiting_ = 0;
  std::string memoryFile_;
  bool memoryLoaded_ = false;
};

}  // namespace yrel::instrument
