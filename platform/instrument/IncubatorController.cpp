/*
 * Matches each incoming text against the few known ones and answers at once, and records every
 * text, known or not. One lock covers the record and the values the setters change.
 */
#include "platform/instrument/IncubatorController.h"

#include <cstdio>

namespace yrel::instrument {
namespace {
// Keeps the last three digits, zero-padded: 5 gives "005" and 1234 gives "234".
std::string Three(long value) {
  char text[8];
  std::snprintf(text, sizeof text, "%03ld", value % 1000);
  return text;
}
}  // namespace

int IncubatorController::Receive(int, const std::string& text, std::vector<std::string>& answers) {
  std::lock_guard<std::mutex> guard(lock_);
  received_.push_back(text);
  if (text.rfind("A00", 0) == 0) answers.push_back(Three(address_));
  if (text == "S000") answers.push_back("015");
  if (text == "R100") {
    // Only temperature reads use up the count; other texts are still answered.
    if (dropped_ > 0)
      --dropped_;
    else
      answers.push_back(Three(tenths_));
  }
  return 0;
}

void IncubatorController::SetTenths(long tenths) {
  std::lock_guard<std::mutex> guard(lock_);
  tenths_ = tenths;
}

void IncubatorController::SetAddress(int address) {
  std::lock_guard<std::mutex> guard(lock_);
  address_ = address;
}

void IncubatorController::DropReads(int count) {
  std::lock_guard<std::mutex> guard(lock_);
  dropped_ = count;
}

std::vector<std::string> IncubatorController::Received() {
  std::lock_guard<std::mutex> guard(lock_);
  return received_;
}

}  // namespace yrel::instrument
