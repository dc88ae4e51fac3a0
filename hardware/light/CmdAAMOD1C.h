#pragma once
// CCmdAAMOD1C: the one-channel AA.MOD RF driver on a serial port. Every
// setting is read back from the driver's status answer.
#include "hardware/light/CmdAOMDriver.h"

namespace yrel::hardware {

class CCmdAAMOD1C : public CCmdAOMDriver {
 public:
  explicit CCmdAAMOD1C(bool simulated = false, std::string className = "CCmdAAMOD1C")
      : CCmdAOMDriver(simulated, std::move(className)) {}

  // Asks the status twice at most.
  bool IsHwAccessible() override;
  double IncFrequency(bool up) override;
  int IncPower(bool up) override;
  double WriteFrequency(double megahertz) override;
  int WritePower(int power) override;
  short WritePLLState(short state) override;
  // True only when the driver confirms the store ("STR...").
  bool StoreData() override;
  bool SelectLine(int) override { return false; }
  // Reads "L<n>  <MHz> MHz P <power>" lines; a line number above 6 or a
  // line without "L" and "MHz" is reported and ends the reading.
  void ParseStatus(const std::string& text) override;
  double ReadLineFrequency(int line) override { return line == 1 ? LineFrequency(1) : 0.0; }
  int ReadLinePower(int line) override { return line == 1 ? LinePower(1) : 0; }

 protected:
  // Reads lines until this returns false for the line number just read.
  void Parse(const std::string& text, bool (*goOn)(int line));
  // Value step: command up to ">", value up to "?", then the status.
  bool WriteValue(const char* command, const std::string& value);
};

}  // namespace yrel::hardware
