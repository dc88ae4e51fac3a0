#include "dataserver/databases/imagedb/FileCopyDialog.h"

#include "dataserver/databases/imagedb/ImageDatabaseMessages.h"
#include "dataserver/foundation/MessageReporter.h"
#include "platform/base/LastError.h"
#include "platform/base/Clock.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kPollMs = 10;

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace

BOOL CFileCopyDialog::Copy(const char* source, const char* destination, const char* caption) {
  m_cancel = false;
  m_progress = 0;
  m_caption.Assign(caption ? caption : "");
  CFileCopyWorker* worker = MakeWorker();
  if (worker == nullptr || !worker->SetFiles(source, destination)) {
    if (worker) worker->Release();
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  if (!worker->Create() || !worker->Resume()) {
    ReportMessage(kMsgCopyThreadNotStarted);
    worker->Release();
    return FALSE;
  }
  while (worker->IsRunning()) {
    PumpMessages();
    m_progress = worker->GetProgress();
    if (m_cancel) {
      worker->Stop(kDefaultStopTimeoutMs);
      break;
    }
    Sleep(kPollMs);
  }
  m_progress = worker->GetProgress();
  CFileCopyWorker::Outcome outcome = worker->GetOutcome();
  SetLastError(worker->GetError());
  switch (outcome) {
    case CFileCopyWorker::Outcome::kCopied:
      break;
    case CFileCopyWorker::Outcome::kStopped:
    case CFileCopyWorker::Outcome::kRunning:  // cancelled; a worker past its stop time is left alone
      break;
    case CFileCopyWorker::Outcome::kDiskFull:
      ReportMessage(kMsgOutOfDiskSpace, destination);
      break;
    case CFileCopyWorker::Outcome::kSourceUnreadable:
    case CFileCopyWorker::Outcome::kFailed:
      ReportMessage(kMsgCannotCopyFile, source, destination);
      break;
  }
  worker->Release();
  return outcome == CFileCopyWorker::Outcome::kCopied;
}
