#pragma once
// The window-image exports (series modes 2 to 6) that every format writing
// 24-bit bitmaps shares: the bitmaps come from the image window the export
// settings name, one file per bitmap, numbered when there are several.
#include <functional>

#include "platform/base/WinTypes.h"

class CImageDataStore;
class CProgressThread;
struct CExportSettings;

// `write` writes one bitmap to one file name and returns 1, 0 or -1; the
// export stops at the first result that is not 1 and returns it. Every
// bitmap is deleted here. 0 after 3393 without a window, for another mode
// or for a bitmap the window does not give.
int ExportWindowBitmaps(CImageDataStore* store, const char* fileName, const CExportSettings* settings,
                        CProgressThread* progress, const std::function<int(HBITMAP, const char*)>& write);
