/*
 * Hands selections from the dialog's thread to a worker that polls for them. SetFile stores the
 * path and raises m_newName; Run takes the newest path and lowers the flag, so selections that
 * came in between are skipped. Handle then publishes the description and the picture, each
 * followed by a posted message. The two locks are never held together.
 */
#include "dataserver/session/ImportPreviewWorker.h"

#include "dataserver/foundation/SafeString.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {
constexpr DWORD kLoopMs = 10;
}

// The event starts set: with no selection yet, WaitUntilIdle succeeds at once.
CImportPreviewWorker::CImportPreviewWorker(HWND window, UINT message)
    : m_window(window), m_message(message), m_idle(CreateEventA(nullptr, TRUE, TRUE, nullptr)) {}

CImportPreviewWorker::~CImportPreviewWorker() {
  if (m_preview) DeleteObject(m_preview);
  if (m_idle) CloseHandle(m_idle);
}

void CImportPreviewWorker::SetFile(const std::string& path) {
  {
    std::lock_guard<std::mutex> guard(m_nameLock);
    m_pending = path;
    m_description.clear();
    m_newName = true;
    ResetEvent(m_idle);
  }
  std::lock_guard<std::mutex> guard(m_pictureLock);
  if (m_preview) DeleteObject(m_preview);
  m_preview = nullptr;
}

std::string CImportPreviewWorker::Description() {
  std::lock_guard<std::mutex> guard(m_nameLock);
  return m_description;
}

// The picture belongs to the worker and is valid only during the call. `use` must not call SetFile
// or WithPreview, since the lock is not recursive.
void CImportPreviewWorker::WithPreview(const std::function<void(HBITMAP)>& use) {
  std::lock_guard<std::mutex> guard(m_pictureLock);
  use(m_preview);
}

bool CImportPreviewWorker::WaitUntilIdle(DWORD timeoutMs) {
  return WaitForSingleObject(m_idle, timeoutMs) == WAIT_OBJECT_0;
}

bool CImportPreviewWorker::Newer() {
  std::lock_guard<std::mutex> guard(m_nameLock);
  return m_newName;
}

void CImportPreviewWorker::Post() {
  if (m_window) PostMessageA(m_window, m_message, 0, 0);
}

void CImportPreviewWorker::Handle(const std::string& path) {
  if (path.empty()) return;
  CSafeString description;
  if (!m_registry.DescribeFile(description, path.c_str())) {
    Post();  // no description, no preview: shown empty
    return;
  }
  if (Newer()) return;
  {
    std::lock_guard<std::mutex> guard(m_nameLock);
    m_description = static_cast<const char*>(description);
  }
  Post();
  HBITMAP picture = m_registry.CreatePreview(path.c_str(), this, kPreviewSize, kPreviewSize);
  // The selection may have changed while the picture was made; a stale picture has no other owner
  // and is deleted here.
  if (Newer()) {
    if (picture) DeleteObject(picture);
    return;
  }
  {
    std::lock_guard<std::mutex> guard(m_pictureLock);
    if (m_preview) DeleteObject(m_preview);
    m_preview = picture;
  }
  Post();
}

DWORD CImportPreviewWorker::Run() {
  while (!WaitForStopRequest(kLoopMs)) {
    std::string path;
    {
      std::lock_guard<std::mutex> guard(m_nameLock);
      if (!m_newName) continue;
      path = m_pending;
      m_newName = false;
    }
    Handle(path);
    std::lock_guard<std::mutex> guard(m_nameLock);
    // Tested under the lock SetFile resets the event in, so a selection made during Handle keeps
    // it unset.
    if (!m_newName) SetEvent(m_idle);
  }
  return 0;
}
