/*
 * Fills a movable global block before the clipboard is opened, so a failed allocation leaves the
 * present clipboard contents alone; after SetClipboardData has taken the block, this code no
 * longer touches or frees it.
 */
#include "dataserver/topography/views/TopographyClipboardText.h"

#include <cstring>

#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"

BOOL PlaceTextOnClipboard(HWND owner, const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, text.size() + 1);
  void* bytes = block ? GlobalLock(block) : nullptr;
  if (!bytes) {
    if (block) GlobalFree(block);
    return FALSE;
  }
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  BOOL handed = FALSE;
  if (::OpenClipboard(owner)) {
    handed = ::EmptyClipboard() && ::SetClipboardData(CF_TEXT, block) != nullptr;
    ::CloseClipboard();
  }
  if (!handed) GlobalFree(block);
  return handed;
}
