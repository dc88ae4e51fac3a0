#pragma once
// CFileCopyDialog: copies one image file ("Copying..." with the recording's
// name) on a CFileCopyWorker while the calling thread keeps its messages
// going, until the worker ends or the user cancels. Every failure of the
// worker is reported and ends the copy; a cancel stops the worker (up to
// 5000 ms, after which it is left to finish on its own).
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

 protected:
  virtual CFileCopyWorker* MakeWorker() { return new CFileCopyWorker; }

 private:
  CSafeString m_caption;
  std::atomic<bool> m_cancel{false};
  double m_progress = 0;
};
