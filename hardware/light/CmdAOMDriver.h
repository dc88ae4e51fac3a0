#pragma once
// CCmdAOMDriver: the command object of an RF driver of acousto-optic
// modulators, owned by its driver device. The base answers neutral values;
// the AA.MOD classes speak the driver's one-letter serial protocol. It
// keeps what the driver last reported: frequency (MHz), power (driver
// steps), PLL state and each line's frequency and power.
//
// Runs on the thread of the driver's caller; the serial port serialises.
#include <array>
#include <string>

#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CCmdAOMDriver : public CCmdObject {
 public:
  static constexpr int kLines = 6;

  explicit CCmdAOMDriver(bool simulated = false, std::string className = "CCmdAOMDriver")
      : CCmdObject(std::move(className)), simulated_(simulated) {}

  virtual double IncFrequency(bool) { return 0.0; }
  virtual int IncPower(bool) { return 0; }
  virtual double WriteFrequency(double) { return 0.0; }
  virtual int WritePower(int) { return 0; }
  virtual short WritePLLState(short) { return 0; }
  virtual bool StoreData() { return false; }
  virtual bool SelectLine(int) { return false; }
  virtual void ParseStatus(const std::string&) {}
  virtual double ReadLineFrequency(int) { return 0.0; }
  virtual int ReadLinePower(int) { return 0; }

  // Purges, sends and reads the answer up to the end character (the store
  // waits a second for the driver's memory first); false without an
  // interface (211), for a failed send or an "Error" answer.
  bool QueryDriver(const std::string& command, std::string* answer, char end);

  bool Simulated() const { return simulated_; }
  bool IsDummyCommand() const override { return simulated_; }
  bool Accessible() const { return accessible_; }
  double Frequency() const { return frequency_; }
  int Power() const { return power_; }
  short PllState() const { return pll_; }
  int LastLineRead() const { return lastLine_; }

 protected:
  void SetAccessible(bool on) { accessible_ = on; }
  void SetFrequency(double megahertz) { frequency_ = megahertz; }
  void SetPower(int power) { power_ = power; }
  // Lines numbered from 1.
  void SetLine(int line, double megahertz, int power) {
    lineFrequency_[size_t(line - 1)] = megahertz;
    linePower_[size_t(line - 1)] = power;
  }
  double LineFrequency(int line) const { return lineFrequency_[size_t(line - 1)]; }
  int LinePower(int line) const { return linePower_[size_t(line - 1)]; }
  void SetLastLine(int line) { lastLine_ = line; }

 private:
  bool simulated_;
  bool accessible_ = false;
  double frequency_ = 0.0;  // MHz
  int power_ = 23;
  short pll_ = 1;
  std::array<double, kLines> lineFrequency_{};  // MHz
  std::array<int, kLines> linePower_{};
  int lastLine_ = 0;
};

}  // namespace yrel::hardware
