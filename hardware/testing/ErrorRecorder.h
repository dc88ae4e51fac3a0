#pragma once
// Records device error reports for the duration of a test (installs itself
// as the error sink; restores the previous sink when it goes).
#include <mutex>
#include <string>
#include <vector>

#include "hardware/core/ErrorReport.h"

namespace yrel::hardware::testing {

class ErrorRecorder : public ErrorSink {
 public:
  ErrorRecorder();
  ~ErrorRecorder();
  void Report(const std::string& object, const std::string& text) override;
  std::vector<std::string> Texts() const;
  bool Contains(const std::string& text) const;
  void Clear();

 private:
  ErrorSink* previous_;
  mutable std::mutex lock_;
  std::vector<std::string> texts_;
};

}  // namespace yrel::hardware::testing
