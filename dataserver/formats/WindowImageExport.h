#pragma once
// The window-image exports (series modes 2 to 6) that every format writing
// 24-bit bitmaps shares: the bitmaps come from the image window the export
// settings name, one file per bitmap, numbered when there are several.
#include <functional>
#include <vector>

#include "platform/base/WinTypes.h"

class CImageDataStore;
class CProgressThread;
struct CExportSettings;

// `write` writes one bitmap to one file name with the size in metres of
// its pixels (zero where they have none) and returns 1, 0 or -1; the
// export stops at the first result that is not 1 and returns it. Every
// bitmap is deleted here. 0 after 3393 without a window, for another mode
// or for a bitmap the window does not give. `unitsPerPixel` is the progress
// the writer adds per pixel (3 where it counts the bytes of 24-bit rows, 1
// where it counts pixels), so that the last file written shows the whole.
using WindowBitmapWriter = std::function<int(HBITMAP, const char*, const double pixelMetres[2])>;
int ExportWindowBitmaps(CImageDataStore* store, const char* fileName, const CExportSettings* settings,
                        CProgressThread* progress, const WindowBitmapWriter& write, double unitsPerPixel = 3.0);

// The rows of a window's 24-bit bitmap, bottom-up, each padded to 4 bytes.
// Throws CLowOnMemoryError when its header cannot be read, and
// CInternalError 3301 for another kind of bitmap or rows it does not give.
void ReadWindowBitmapRows(HBITMAP bitmap, LONG& width, LONG& height, std::vector<BYTE>& rows);
