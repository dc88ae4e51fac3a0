#include "dataserver/views/base/MetafileClipboard.h"

#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"

BOOL PutMetafileOnClipboard(HWND owner, HMETAFILE metafile, LONG xExt, LONG yExt,
                            const std::function<void()>& whileOpen) {
  HGLOBAL block = metafile ? ::GlobalAlloc(GHND, sizeof(METAFILEPICT)) : nullptr;
  auto* header = block ? static_cast<METAFILEPICT*>(::GlobalLock(block)) : nullptr;
  if (header) {
    header->mm = MM_ANISOTROPIC;
    header->xExt = xExt;
    header->yExt = yExt;
    header->hMF = metafile;
    ::GlobalUnlock(block);
  }
  const BOOL opened = header && ::OpenClipboard(owner);
  const BOOL handed = opened && ::EmptyClipboard() && ::SetClipboardData(CF_METAFILEPICT, block) != nullptr;
  if (handed && whileOpen) whileOpen();
  if (opened) ::CloseClipboard();
  if (!handed) {
    if (metafile) ::DeleteMetaFile(metafile);
    if (block) ::GlobalFree(block);
  }
  return handed;
}
