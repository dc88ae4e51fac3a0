/*
 * Plays an RF driver that takes one text at a time and answers with a prompt. Receive does the
 * work under the lock: a command letter either acts at once or is kept in awaiting_, and the next
 * text is then taken as its value. Frequencies and powers sit in two vectors of equal length,
 * indexed by line number less one. Status, LoadMemory and SaveMemory take no lock themselves and
 * count on the caller holding it.
 */
#include "platform/instrument/RfDriver.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace yrel::instrument {

// Lines start 5 MHz apart from 110.5 MHz, so the sixth of six stands at 135.5 MHz.
RfDriver::RfDriver(int lines) : frequency_(size_t(lines), 0), power_(size_t(lines), 23) {
  for (int i = 0; i < lines; ++i) frequency_[size_t(i)] = 110.5 + 5 * i;
}

// The length is taken from frequency_, as the parameter has been moved from by then; this needs
// frequency_ declared ahead of power_.
RfDriver::RfDriver(std::vector<double> frequencies)
    : frequency_(std::move(frequencies)), power_(frequency_.size(), 23) {}

void RfDriver::SetMemoryFile(std::string path) {
  std::lock_guard<std::mutex> guard(lock_);
  // Clearing the flag makes the next Receive read the new file over the present values.
  memoryFile_ = std::move(path);
  memoryLoaded_ = false;
}

// Each line "<line> <MHz> <power>"; a line the driver lacks or a text that
// is no such line is passed over.
void RfDriver::LoadMemory() {
  // Set before the file is tried, so a missing file is not looked for again at each command.
  memoryLoaded_ = true;
  if (memoryFile_.empty()) return;
  std::ifstream file(memoryFile_);
  std::string text;
  while (std::getline(file, text)) {
    std::istringstream fields(text);
    size_t line = 0;
    double frequency = 0;
    int power = 0;
    if (!(fields >> line >> frequency >> power) || line < 1 || line > frequency_.size()) continue;
    frequency_[line - 1] = frequency;
    power_[line - 1] = power;
  }
}

void RfDriver::SaveMemory() const {
  if (memoryFile_.empty()) return;
  std::ofstream file(memoryFile_, std::ios::trunc);
  char text[64];
  for (size_t i = 0; i < frequency_.size(); ++i) {
    std::snprintf(text, sizeof text, "%zu %.3f %d\n", i + 1, frequency_[i], power_[i]);
    file << text;
  }
}

std::string RfDriver::Status() const {
  if (!status_.empty()) return status_;
  std::string text;
  for (size_t i = 0; i < frequency_.size(); ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "L%zu  %.3f MHz P %02d\n", i + 1, frequency_[i], power_[i]);
    text += line;
  }
  return text;
}

int RfDriver::Receive(int, const std::string& text, std::vector<std::string>& answers) {
  std::lock_guard<std::mutex> guard(lock_);
  received_.push_back(text);
  if (!memoryLoaded_) LoadMemory();
  // The text is already logged, but nothing is carried out and an awaited value stays awaited.
  if (fault_ == Fault::NoAnswer) return 0;
  const size_t line = size_t(line_ - 1);
  std::string answer;
  // Whatever comes after a ">" is the value, even if it looks like a command: "f", then "112.5\r",
  // sets the selected line to 112.5 MHz.
  if (awaiting_ != 0) {
    if (awaiting_ == 'f') frequency_[line] = std::atof(text.c_str());
    if (awaiting_ == 'p') power_[line] = std::atoi(text.c_str());
    if (awaiting_ == 'o') pll_ = std::atoi(text.c_str());
    if (awaiting_ == 'x') {
      const int chosen = std::atoi(text.c_str());
      // A line the driver lacks leaves the selection as it was; the prompt is the same either way.
      if (chosen >= 1 && size_t(chosen) <= frequency_.size()) line_ = chosen;
    }
    awaiting_ = 0;
    answers.push_back("?");
    return 0;
  }
  char value[32];
  // Only the first character counts, so "s" and "s\r" are the same command.
  switch (text.empty() ? 0 : text[0]) {
    case 's': answer = Status(); break;
    case 'f':
    case 'p':
    case 'o':
    case 'x':
      awaiting_ = text[0];
      answers.push_back(">");
      return 0;
    case 'e':
      // A failed store is neither counted nor written to the memory file.
      if (fault_ == Fault::FailedStore) {
        answer = "ERR";
      } else {
        ++stores_;
        SaveMemory();
        answer = "STR...";
      }
      break;
    case '6':
    case '4':
      // From 110.500 MHz, "6" gives the answer "F110.600?".
      frequency_[line] += text[0] == '6' ? 0.1 : -0.1;
      std::snprintf(value, sizeof value, "F%.3f", frequency_[line]);
      answer = value;
      break;
    case '8':
    case '2':
      power_[line] += text[0] == '8' ? 1 : -1;
      std::snprintf(value, sizeof value, "P%04d", power_[line]);
      answer = value;
      break;
    // An unknown or empty text gets the bare "?" prompt.
    default: break;
  }
  answers.push_back(answer + "?");
  return 0;
}

void RfDriver::SetFault(Fault fault) {
  std::lock_guard<std::mutex> guard(lock_);
  fault_ = fault;
}

void RfDriver::SetStatus(const std::string& text) {
  std::lock_guard<std::mutex> guard(lock_);
  status_ = text;
}

std::vector<std::string> RfDriver::TakeReceived() {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<std::string> taken;
  taken.swap(received_);
  return taken;
}

double RfDriver::Frequency(int line) const {
  std::lock_guard<std::mutex> guard(lock_);
  return line >= 1 && size_t(line) <= frequency_.size() ? frequency_[size_t(line - 1)] : 0;
}

int RfDriver::Power(int line) const {
  std::lock_guard<std::mutex> guard(lock_);
  return line >= 1 && size_t(line) <= power_.size() ? power_[size_t(line - 1)] : 0;
}

int RfDriver::Pll() const {
  std::lock_guard<std::mutex> guard(lock_);
  return pll_;
}

int RfDriver::SelectedLine() const {
  std::lock_guard<std::mutex> guard(lock_);
  return line_;
}

int RfDriver::Stores() const {
  std::lock_guard<std::mutex> guard(lock_);
  return stores_;
}

}  // namespace yrel::instrument
