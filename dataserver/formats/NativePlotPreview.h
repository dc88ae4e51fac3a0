#pragma once
// Diagram previews of native files whose data is better seen as curves,
// drawn as the diagram of the store in memory (PlotPreview.h). Bitmaps the
// caller deletes; on the caller's thread (the file dialog's preview thread
// polls the cancel event).
#include "dataserver/document/PlotPreview.h"
#include "platform/base/WinTypes.h"
// The same for image 0 of a native file, read into a store of its own;
// null when the cancel event is set first or the file cannot be read.
HBITMAP DrawFilePlotPreview(const char* fileName, const RECT& rect, HANDLE cancelEvent, BOOL silent);
