#pragma once
// CFileCopyWorker: copies one image file on a worker thread in blocks of at
// most 256 KiB, flushing both files after every block, with the progress
// scaled to the file size. The destination is first extended to the full
// size (so a full disk shows before any copying) and gets the source's
// access and write times at the end. A failed or stopped copy leaves no
// destination behind. The outcome is read after the run has finished.
// Owner: reference counted (CWorkerThread); started by CFileCopyDialog.
#include <atomic>

#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/foundation/SafeString.h"

class CFileCopyWorker : public CProgressThread {
 public:
  enum class Outcome { kRunning, kCopied, kStopped, kSourceUnreadable, kDiskFull, kFailed };
  static constexpr DWORD kBlockSize = 262144;

  BOOL SetFiles(const char* source, const char* destination);
  Outcome GetOutcome() const { return m_outcome.load(); }
  // The system error of a failed run.
  DWORD GetError() const { return m_error; }
  int GetBlockCount() const { return m_blocks; }

 protected:
  DWORD Run() override;
  // After each block was written and flushed; copied counts bytes.
  virtual void OnBlockCopied(ULONGLONG /*copied*/) {}

 private:
  Outcome Copy();

  CSafeString m_source, m_destination;
  std::atomic<Outcome> m_outcome{Outcome::kRunning};
  DWORD m_error = 0;
  int m_blocks = 0;
};
