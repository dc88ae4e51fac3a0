#pragma once
// Hands a recorded metafile to the clipboard as a metafile picture and a bitmap.
#include <functional>

#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

// The metafile as CF_METAFILEPICT in anisotropic mapping with the given
// extents, and a bitmap of it (CF_BITMAP) for other programs; `whileOpen` runs after a success with the clipboard still open
// (to add the program's own format). On failure the metafile and its block
// are deleted and FALSE returned: the caller reports.
BOOL PutMetafileOnClipboard(HWND owner, HMETAFILE metafile, LONG xExt, LONG yExt,
                            const std::function<void()>& whileOpen = {});
