/*
 * Answers two exact request texts by appending to the caller's list. One mutex covers the request
 * and the setters, so a value or fault set from another thread counts from the next request on.
 */
#include "platform/instrument/AlmemoInstrument.h"

#include <cstdio>

namespace yrel::instrument {

int AlmemoInstrument::Receive(int, const std::string& text, std::vector<std::string>& answers) {
  std::lock_guard<std::mutex> guard(lock_);
  if (silent_) return 0;
  if (text == "P15") answers.push_back(identity_ + "\x03");
  if (text == "p") {
    char line[64];
    // The literal is split before the C because the hex escape would otherwise take it as a
    // further digit. 23.456 is sent rounded to two decimals.
    std::snprintf(line, sizeof line, "01: %.2f \xC2\xB0" "C\x03", celsius_);
    answers.push_back(line);
  }
  return 0;
}

void AlmemoInstrument::SetTemperature(double celsius) {
  std::lock_guard<std::mutex> guard(lock_);
  celsius_ = celsius;
}

void AlmemoInstrument::SetSilent(bool silent) {
  std::lock_guard<std::mutex> guard(lock_);
  silent_ = silent;
}

void AlmemoInstrument::SetIdentity(const std::string& text) {
  std::lock_guard<std::mutex> guard(lock_);
  identity_ = text;
}

}  // namespace yrel::instrument
