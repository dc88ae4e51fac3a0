/*
 * Logs a call before looking at the cancel event, so cancelled calls are recorded too, and keeps
 * its own picture by handing out copies.
 */
#include "dataserver/formats/testing/FakeNativeFilePreview.h"

#include "platform/base/WaitableObject.h"

DibPtr CFakeNativeFilePreview::ReadPreview(const char* path, int timePoint, int section, const RECT& target,
                                           HANDLE cancelEvent, bool silent) {
  m_calls.push_back({path ? path : "", timePoint, section, target, silent});
  if (cancelEvent && WaitForSingleObject(cancelEvent, 0) == WAIT_OBJECT_0) return nullptr;
  return m_picture ? CopyDib(m_picture.get()) : nullptr;
}
