// CDiagramBase's flicker-free drawing through a memory bitmap and the
// quick redraw of the plot area through the off-screen buffer.
#include <memory>
#include <new>

#include "dataserver/topography/DiagramBase.h"
#include "dataserver/topography/DiagramMessages.h"
#include "dataserver/topography/OffscreenBitmap.h"

BOOL CDiagramBase::DrawBuffered(HDC dc, const RECT& rect, BOOL silent) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  RECT direct = rect;
  if (!dc || width <= 0 || height <= 0) return Draw(dc, &direct, silent);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, width, height) : nullptr;
  HGDIOBJ old = bitmap ? SelectObject(memory, bitmap) : nullptr;
  const bool selected = bitmap && GetCurrentObject(memory, OBJ_BITMAP) == bitmap;
  BOOL drawn = FALSE, copied = FALSE;
  if (selected) {
    RECT local{0, 0, width, height};
    drawn = Draw(memory, &local, silent);
    // What the layout grew the rectangle by stays out of the copy.
    copied = drawn && BitBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY);
    if (old) SelectObject(memory, old);
  }
  if (memory) DeleteDC(memory);
  if (bitmap) DeleteObject(bitmap);
  if (selected && !drawn) return FALSE;  // the drawing itself failed and has said so
  return copied ? TRUE : Draw(dc, &direct, silent);
}

BOOL CDiagramBase::DrawPlotArea(HDC dc, const RECT& position, BOOL silent) {
  if (IsRectEmpty(&m_plotRect)) {
    RECT rect = position;
    return Draw(dc, &rect, silent);
  }
  if (!dc) {
    Report(kMsgInvalidDiagram, silent);
    return FALSE;
  }
  const RECT plot = m_plotRect;
  const RECT local{0, 0, plot.right - plot.left, plot.bottom - plot.top};
  const POINT dest{plot.left + position.left, plot.top + position.top};
  if (!m_offscreen) {
    m_offscreen.reset(new (std::nothrow) COffscreenBitmap);
    if (!m_offscreen) {
      Report(kMsgLowOnMemory, silent);
      return FALSE;
    }
  }
  const RECT grown{0, 0, local.right + 1, local.bottom + 1};
  if (!m_offscreen->Prepare(dc, grown, silent, TRUE)) return FALSE;
  HDC buffer = m_offscreen->GetDC();
  if (m_fillBackground) m_offscreen->Fill(m_whitePlotBuffer ? RGB(255, 255, 255) : m_background);
  // The buffer's origin is the plot's corner: every pixel lands where the
  // full drawing puts it.
  SetViewportOrgEx(buffer, -plot.left, -plot.top, nullptr);
  struct Origin {
    HDC dc;
    ~Origin() { SetViewportOrgEx(dc, 0, 0, nullptr); }
  } origin{buffer};
  if (m_gridShown && !DrawGrid(buffer, plot, silent)) return FALSE;
  if (!DrawBands(buffer, plot, silent) || !DrawAllSeries(buffer, plot, silent) || !DrawMarkers(buffer, plot, silent) ||
      !DrawCursorLines(buffer, plot, silent))
    return FALSE;
  // The frame lines again: the left with the y axis's pen, the bottom with the x axis's.
  HPEN pen = m_axisPens ? m_yAxis->CreateAxisPen() : CreatePen(PS_SOLID, AxisPenWidth(), m_foreground);
  HPEN bottomPen = m_axisPens ? m_xAxis->CreateAxisPen() : nullptr;
  if (!pen || (m_axisPens && !bottomPen)) {
    if (pen) DeleteObject(pen);
    if (bottomPen) DeleteObject(bottomPen);
    Report(kMsgNoDrawingResources, silent);
    return FALSE;
  }
  HGDIOBJ old = SelectObject(buffer, pen);
  MoveToEx(buffer, plot.left, plot.top, nullptr);
  LineTo(buffer, plot.left, plot.bottom);
  if (bottomPen) SelectObject(buffer, bottomPen);
  LineTo(buffer, plot.right + 1, plot.bottom);
  SelectObject(buffer, old);
  DeleteObject(pen);
  if (bottomPen) DeleteObject(bottomPen);
  DrawRubberBand(m_zoomRect, buffer);
  SetViewportOrgEx(buffer, 0, 0, nullptr);
  if (!BitBlt(dc, dest.x, dest.y, grown.right, grown.bottom, buffer, 0, 0, SRCCOPY)) {
    Report(kMsgLowOnMemory, silent);
    return FALSE;
  }
  return TRUE;
}
