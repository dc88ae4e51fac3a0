#pragma once
// A recorded picture as a bitmap, for the programs that paste pictures but
// take no metafiles: a copy to the clipboard hands both.
#include "platform/win/gdi/WinGdi.h"

// The metafile (recorded in anisotropic mapping over xExt x yExt logical
// units) played on white at width x height pixels; null on failure. The
// metafile stays the caller's.
HBITMAP MetafilePictureBitmap(HMETAFILE metafile, LONG xExt, LONG yExt, int width, int height);

// The metafile's bitmap added to the open clipboard as CF_BITMAP; the
// clipboard owns it afterwards. FALSE when it cannot be made or handed.
BOOL AddMetafileBitmapToClipboard(HMETAFILE metafile, LONG xExt, LONG yExt, int width, int height);
