#pragma once
// Reading back what a copy put on the clipboard: the metafile picture, and
// the picture played into a canvas with its extents mapped onto it.
#include <gtest/gtest.h>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"

// The clipboard's CF_METAFILEPICT (the metafile stays the clipboard's); a
// picture with mm 0 when there is none.
inline METAFILEPICT ClipboardMetafilePicture() {
  METAFILEPICT picture{};
  if (!::OpenClipboard(nullptr)) return picture;
  if (HANDLE data = ::GetClipboardData(CF_METAFILEPICT)) {
    picture = *static_cast<const METAFILEPICT*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  ::CloseClipboard();
  return picture;
}

// Plays the picture into the whole canvas.
inline bool PlayMetafilePicture(DibCanvas& canvas, const METAFILEPICT& picture) {
  SetMapMode(canvas.Dc(), MM_ANISOTROPIC);
  SetWindowExtEx(canvas.Dc(), picture.xExt, picture.yExt, nullptr);
  SetViewportExtEx(canvas.Dc(), canvas.Width(), canvas.Height(), nullptr);
  return PlayMetaFile(canvas.Dc(), picture.hMF) != FALSE;
}
