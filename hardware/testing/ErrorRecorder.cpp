/*
 * Keeps the text of each report and drops the object name. Construction swaps the recorder in as
 * the sink and destruction puts the earlier one back, so nested recorders must go in reverse
 * order. One lock guards the list.
 */
#include "hardware/testing/ErrorRecorder.h"

#include <algorithm>

namespace yrel::hardware::testing {

ErrorRecorder::ErrorRecorder() { previous_ = SetErrorSink(this); }
ErrorRecorder::~ErrorRecorder() { SetErrorSink(previous_); }

void ErrorRecorder::Report(const std::string&, const std::string& text) {
  std::lock_guard<std::mutex> guard(lock_);
  texts_.push_back(text);
}

std::vector<std::string> ErrorRecorder::Texts() const {
  std::lock_guard<std::mutex> guard(lock_);
  return texts_;
}

bool ErrorRecorder::Contains(const std::string& text) const {
  std::lock_guard<std::mutex> guard(lock_);
  return std::find(texts_.begin(), texts_.end(), text) != texts_.end();
}

void ErrorRecorder::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  texts_.clear();
}

}  // namespace yrel::hardware::testing
