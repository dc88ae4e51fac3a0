#pragma once
// CFileCopyDialog: copies one image file on a CFileCopyWorker while the
// "Copying..." window shows the recording's name and the progress, and the
// calling thread keeps its messages going, until the worker ends or the
// user cancels. The program's other windows are disabled meanwhile. Every
// failure of the worker is reported and closes the window; a cancel stops
// the worker (up to 5000 ms, after which it is left to finish on its own).
// Owner: the transfer that copies; the calling (main) thread.
#include <atomic>

#include "dataserver/databases/imagedb/FileCopyWorker.h"
#include "dataserver/foundation/SafeString.h"

class CFileCopyDialog {
 public:
  virtual ~CFileCopyDialog() = default;
  // TRUE when the file was copied.
  BOOL Copy(const char* source, const char* destination, const char* caption);
  // Cancel: may be pressed from any thread while Copy runs.
  void Cancel() { m_cancel = true; }
  const char* GetCaption() const { return m_caption; }
  // The last worker's progress, 0 to 1.
  double GetProgress() const { return m_progress; }
  static constexpr int kCaptionText = 1814, kProgressBar = 2551;
  static constexpr int kProgressRange = 1000;

 protected:
  virtual CFileCopyWorker* MakeWorker() { return new CFileCopyWorker; }
  // The window has just been shown (window thread).
  virtual void OnWindowShown(HWND /*window*/) {}

 private:
  HWND ShowWindow();
  static INT_PTR CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  CSafeString m_caption;
  std::atomic<bool> m_cancel{false};
  double m_progress = 0;
};
