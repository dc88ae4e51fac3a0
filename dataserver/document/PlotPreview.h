#pragma once
// Diagrams of recordings in memory whose data is better seen as curves:
// point and single-line line scans as one curve per channel along the line,
// mean-of-regions recordings as one curve per channel and region over the
// time stamps. Bitmaps the caller deletes.
#include "platform/base/WinTypes.h"

class CImageDataStore;

// The diagram of a store in a screen-compatible bitmap of the rectangle's
// size (128 x 128 for an empty one); null when it cannot be drawn.
HBITMAP DrawPlotPreview(const RECT& rect, CImageDataStore& store);
// The region diagram of a mean-of-regions store for the rectangle; null for
// any other store or when it cannot be drawn.
HBITMAP MakeMeanOfRoiThumbnail(int left, int top, int right, int bottom, CImageDataStore* store);
