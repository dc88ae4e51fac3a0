#include "dataserver/views/base/MetafileClipboard.h"

#include "dataserver/drawing/MetafileBitmap.h"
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
  if (handed) {
    // Other programs paste a bitmap of it: the pictures are recorded at up
    // to ten logical units a pixel, so a bitmap of at most 2000 pixels a side.
    const LONG larger = xExt > yExt ? xExt : yExt;
    const LONG step = larger > 2000 ? (larger + 1999) / 2000 : 1;
    AddMetafileBitmapToClipboard(metafile, xExt, yExt, static_cast<int>(xExt / step), static_cast<int>(yExt / step));
  }
  if (handed && whileOpen) whileOpen();
  if (opened) ::CloseClipboard();
  if (!handed) {
    if (metafile) ::DeleteMetaFile(metafile);
    if (block) ::GlobalFree(block);
  }
  return handed;
}
