#pragma once
// CErrorHandler: the error log of the hardware server. Installed as the
// error sink by the system object for every boot, it appends each device
// report with its time and object to "Error.log" in the program folder, and
// leaves no trace of a run without errors. A log longer than 50000 lines is
// cut to its last 40000 when a run starts, by writing the kept lines beside
// it and renaming them over it, so a failure never loses the old log.
// Reports come from any thread; one lock brackets each.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hardware/core/ErrorLogDialog.h"
#include "hardware/core/ErrorReport.h"

namespace yrel::hardware {

class CErrorHandler : public ErrorSink {
 public:
  CErrorHandler();
  ~CErrorHandler();
  CErrorHandler(const CErrorHandler&) = delete;
  CErrorHandler& operator=(const CErrorHandler&) = delete;

  void Report(const std::string& object, const std::string& text) override;
  void LogError(const std::string& object, const std::string& text);
  bool ShowErrorLog() const { return show_; }
  // The "Error Log" window (null without the server's resources).
  HWND LogWindow() const { return dialog_ ? dialog_->Window() : nullptr; }
  void SetShowErrorLog(bool show) { show_ = show; }
  long ErrorCount() const { return errors_; }
  static std::string LogPath();
  static constexpr size_t kTrimAbove = 50000;
  static constexpr size_t kKeepLines = 40000;

 private:
  void Flush(const std::vector<std::string>& lines);

  std::mutex lock_;
  std::unique_ptr<CErrorLogDialog> dialog_;  // reports made on its thread show in it
  bool show_ = true;
  uint64_t createdMs_ = 0;
  long errors_ = 0;
  uintmax_t lengthBeforeRun_ = 0;
};

}  // namespace yrel::hardware
