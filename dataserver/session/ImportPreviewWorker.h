#pragma once
// CImportPreviewWorker: describes and previews the file selected in the
// import dialog, below normal priority beside the dialog. The dialog hands
// it each new selection; it asks the format registry for the file's
// description and for a picture fitted into 128 by 128, drops what a newer
// selection made stale, and posts `message` to the dialog's window when a
// description or a picture is ready.
//
// Owner: reference counted (CWorkerThread); the dialog holds the first
// reference and stops it. Threads: SetFile, Description and WithPreview
// from the dialog's thread, Run on the worker; the pending name and the
// picture each have their own lock.
#include <functional>
#include <mutex>
#include <string>

#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/foundation/WorkerThread.h"
#include "platform/win/gdi/GdiTypes.h"

class CImportPreviewWorker : public CWorkerThread {
 public:
  static constexpr int kPreviewSize = 128;  // pixels, both ways

  CImportPreviewWorker(HWND window, UINT message);
  ~CImportPreviewWorker() override;

  // A new selection (an absolute path; empty for none): the picture and the
  // description so far are dropped.
  void SetFile(const std::string& path);
  std::string Description();
  // Calls `use` with the picture (null when there is none) under its lock.
  void WithPreview(const std::function<void(HBITMAP)>& use);
  // True once the latest selection has been handled, within the time-out.
  bool WaitUntilIdle(DWORD timeoutMs);

 protected:
  DWORD Run() override;

 private:
  void Handle(const std::string& path);
  bool Newer();
  void Post();

  HWND m_window;
  UINT m_message;
  CImageFormatRegistry m_registry;  // the worker's own: it may outlive the dialog
  std::mutex m_nameLock;
  std::string m_pending, m_description;
  bool m_newName = false;
  std::mutex m_pictureLock;
  HBITMAP m_preview = nullptr;
  HANDLE m_idle = nullptr;  // manual reset: set while nothing is pending
};
