#pragma once
// Diagram previews of recordings whose data is better seen as curves:
// point and single-line line scans as one curve per channel along the line.
// Bitmaps the caller deletes; on the caller's thread (the file dialog's
// preview thread polls the cancel event).
#include "platform/base/WinTypes.h"

class CImageDataStore;

// The diagram of a store in memory in a bitmap of the rectangle's size
// (128 x 128 for an empty one); null when it cannot be drawn. Mean-of-
// regions recordings are not drawn (null).
HBITMAP DrawPlotPreview(const RECT& rect, CImageDataStore& store);
// The same for image 0 of a native file, read into a store of its own;
// null when the cancel event is set first or the file cannot be read.
HBITMAP DrawFilePlotPreview(const char* fileName, const RECT& rect, HANDLE cancelEvent, BOOL silent);
