#pragma once
// Painting a sheet of paper on the screen, shared by the print sheet and the
// print preview: the grey strips around the paper, its frame and shadow,
// and the inverting selection frame with its handles.
#include "platform/base/WinTypes.h"
#include "platform/win/gdi/GdiTypes.h"

namespace print_sheet {

// Fills the parts of `area` outside `page` (within the clip) with the
// application workspace colour.
void FillAroundPage(HDC dc, const RECT& area, const RECT& page);
// The paper's 2-pixel frame and its 3-pixel shadow at the right and bottom.
void DrawPageFrame(HDC dc, const RECT& page);
// The frame and the non-empty handles of `hitRects` (0-7), inverted and
// shifted by dx, dy: drawing it twice removes it.
void DrawSelection(HDC dc, const RECT& frame, const RECT hitRects[9], int dx, int dy);

}  // namespace print_sheet
