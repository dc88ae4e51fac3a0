/*
 * Hands a text out in two ways: as a zero-terminated movable memory block for the clipboard, or as
 * the bytes of a file whose path is first converted to POSIX form.
 */
#include "fcs/display/ui/FcsTextExport.h"

#include <cstring>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/data/FcsMessages.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/PathLayer.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"

BOOL CopyTextToClipboard(HWND owner, const std::string& text) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
  if (!block) return FALSE;
  std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
  ::GlobalUnlock(block);
  if (!::OpenClipboard(owner)) {
    ::GlobalFree(block);
    return FALSE;
  }
  ::EmptyClipboard();
  // From a successful call on the system owns the block; only a refused one is still ours to free.
  const BOOL taken = ::SetClipboardData(CF_TEXT, block) != nullptr;
  if (!taken) ::GlobalFree(block);
  ::CloseClipboard();
  return taken;
}

BOOL WriteTextFile(const char* path, const std::string& text, bool withTerminator) {
  std::string posix;
  // The extra byte is the zero behind c_str(): "ab" gives 2 bytes, or 3 with the terminator.
  if (!path || !yrel::platform::ToPosixPath(path, posix) ||
      !yrel::platform::WriteFileAtomically(posix, text.c_str(), text.size() + (withTerminator ? 1 : 0))) {
    ReportMessage(kMsgFcsSplitLowOnMemory);
    return FALSE;
  }
  return TRUE;
}
