// The overlay editor of CImageDisplay: the calls the views make to edit the
// active overlay with the mouse and the overlay bar, the tool overlays that
// take editing over in the region tools' mouse modes, and the paste frame
// that a pasted region follows.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dataserver/display/ImageDisplay.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Where the whole image (`source`, image pixels) lies in a window.
struct ImagePlacement {
  // An empty window or source gives a scale of 1, so ToImage has no zero to divide by. A source
  // 200 wide in a window 400 wide gives sx = 2.
  ImagePlacement(const RECT& w, const RECT& s) : window(w), source(s) {
    const double sw = s.right - s.left, sh = s.bottom - s.top;
    sx = sw > 0 && w.right > w.left ? (w.right - w.left) / sw : 1.0;
    sy = sh > 0 && w.bottom > w.top ? (w.bottom - w.top) / sh : 1.0;
  }
  LONG WindowX(double x) const { return static_cast<LONG>(std::lround(window.left + (x - source.left) * sx)); }
  LONG WindowY(double y) const { return static_cast<LONG>(std::lround(window.top + (y - source.top) * sy)); }
  // Rounding down gives the image pixel that holds the window point: at scale 2 with both origins
  // at 0, window x 21 gives 10. Left of the window, x -1 gives -1, where a plain cast would give 0
  // and wrongly hit the first column.
  POINT ToImage(int x, int y) const {
    return POINT{static_cast<LONG>(std::floor(source.left + (x - window.left) / sx)),
                 static_cast<LONG>(std::floor(source.top + (y - window.top) / sy))};
  }
  RECT window, source;
  double sx, sy;  // window pixels per image pixel
};

}  // namespace

// An active tool overlay wins over the lent overlays, and those win over the image's own. The
// create argument matters only for that last step.
DisplayOverlayRef CImageDisplay::GetEditedOverlay(CImageDataStore* store, BOOL create) {
  for (int tool = 0; tool < 2; ++tool)
    if (m_toolActive[tool] && m_toolOverlays[tool]) return m_toolOverlays[tool];
  return GetSharedFirstOverlay(store, create);
}

// The added reference is the one the slot takes over through Adopt. It is counted before the
// slot's old content is released, so attaching the same overlay again does not destroy it. A null
// overlay empties the slot.
void CImageDisplay::AttachToolOverlay(int tool, IDisplayOverlay* overlay) {
  if (tool < 0 || tool > 1) return;
  if (overlay) overlay->AddRef();
  m_toolOverlays[tool] = DisplayOverlayRef::Adopt(overlay);
}

// Call this for the cell under the mouse before passing mouse points on. Cell and source are
// stored even if no overlay is found, because the paste frame is mapped with them too.
BOOL CImageDisplay::SetOverlayFrame(CImageDataStore* store, const RECT& cell, const RECT& source) {
  m_editCell = cell, m_editSource = source;
  DisplayOverlayRef o = GetEditedOverlay(store, TRUE);
  if (!o) return FALSE;
  // The mapping the overlay is drawn with, so that clicks meet the elements.
  const double zoom = OverlayZoom();
  o->SetViewMapping(cell, source, zoom, zoom);
  return TRUE;
}

void CImageDisplay::SetMeasureMode(CImageDataStore* store, BOOL on) {
  if (DisplayOverlayRef o = GetEditedOverlay(store, TRUE)) o->SetMeasureMode(on);
}

BOOL CImageDisplay::GetMeasureMode(CImageDataStore* store) {
  DisplayOverlayRef o = GetEditedOverlay(store, FALSE);
  return o ? o->GetMeasureMode() : FALSE;
}

int CImageDisplay::GetColor(CImageDataStore* store) {
  DisplayOverlayRef o = GetEditedOverlay(store, FALSE);
  return o ? o->GetColor() : 0;
}

void CImageDisplay::SetVisible(CImageDataStore* store, BOOL shown) {
  if (DisplayOverlayRef o = GetEditedOverlay(store, TRUE)) o->SetOverlayEnabled(shown);
}

// Without an overlay the answer is TRUE, so asking neither creates one nor reports the image's
// overlays as switched off.
BOOL CImageDisplay::IsVisible(CImageDataStore* store) {
  DisplayOverlayRef o = GetEditedOverlay(store, FALSE);
  return o ? o->IsOverlayEnabled() : TRUE;
}

void CImageDisplay::SetPixelSize(CImageDataStore* store, double x, double y) {
  if (DisplayOverlayRef o = GetEditedOverlay(store, TRUE)) o->SetPixelSize(x, y);
}

BOOL CImageDisplay::DeleteSelectedOrAll(CImageDataStore* store) {
  DisplayOverlayRef o = GetEditedOverlay(store, FALSE);
  return o ? o->DeleteSelectedOrAll() : FALSE;
}

// The flag is read without a reset, so the request stands until the overlay drops it. A paste
// frame drag needs the capture as well, although no overlay knows of it.
BOOL CImageDisplay::WantsCapture(CImageDataStore* store) {
  if (m_draggingPasteFrame) return TRUE;
  DisplayOverlayRef o = GetEditedOverlay(store, FALSE);
  return o && o->ReadFlag(kOverlayFlagCaptureRequest, FALSE) ? TRUE : FALSE;
}

BOOL CImageDisplay::OnClickOutsideCells(CImageDataStore* store) { return CancelDrawing(store) ? TRUE : FALSE; }

// Reading with TRUE also resets the flag, so one request is reported once. TakeTextRequest and
// TakeModified work the same way.
BOOL CImageDisplay::TakeSelectRequest(CImageDataStore* store) {
  DisplayOverlayRef o = GetEditedOverlay(store, FALSE);
  return o && o->ReadFlag(kOverlayFlagSelectRequest, TRUE) ? TRUE : FALSE;
}

BOOL CImageDisplay::TakeTextRequest(CImageDataStore* store) {
  DisplayOverlayRef o = GetEditedOverlay(store, FALSE);
  return o && o->ReadFlag(kOverlayFlagTextRequest, TRUE) ? TRUE : FALSE;
}

BOOL CImageDisplay::TakeModified(CImageDataStore* store) {
  DisplayOverlayRef o = GetEditedOverlay(store, FALSE);
  return o && o->ReadFlag(kOverlayFlagChanged, TRUE) ? TRUE : FALSE;
}

POINT CImageDisplay::ToEditImage(int x, int y) const { return ImagePlacement(m_editCell, m_editSource).ToImage(x, y); }

// The frame is held in image pixels and mapped on each call, so it stays on the same image part
// when the cell or the shown source changes.
RECT CImageDisplay::PasteFrameOnWindow() const {
  const ImagePlacement p(m_editCell, m_editSource);
  return RECT{p.WindowX(m_pasteFrame[0]), p.WindowY(m_pasteFrame[1]), p.WindowX(m_pasteFrame[2]),
              p.WindowY(m_pasteFrame[3])};
}

// The paste frame is tested before the overlay, so a press inside it starts a drag and never
// reaches the elements below. PtInRect leaves out the right and bottom edges.
BOOL CImageDisplay::OnLButtonDown(CImageDataStore* store, int x, int y) {
  if (m_hasPasteFrame) {
    const RECT frame = PasteFrameOnWindow();
    if (PtInRect(&frame, POINT{x, y})) {
      m_draggingPasteFrame = TRUE;
      m_pasteDragFrom = ToEditImage(x, y);
      return TRUE;
    }
  }
  return OnButtonDown(store, x, y) ? TRUE : FALSE;
}

BOOL CImageDisplay::OnRButtonDown(CImageDataStore* store, int x, int y) {
  DisplayOverlayRef o = GetEditedOverlay(store, FALSE);
  return o && o->OnRightButtonDown(x, y) ? TRUE : FALSE;
}

BOOL CImageDisplay::OnLButtonDblClk(CImageDataStore* store, int x, int y) {
  return OnButtonDoubleClick(store, x, y) ? TRUE : FALSE;
}

BOOL CImageDisplay::OnEditorDrag(CImageDataStore* store, int x, int y) {
  if (!m_draggingPasteFrame) return OnMouseDrag(store, x, y) ? TRUE : FALSE;
  const POINT at = ToEditImage(x, y);
  const LONG dx = at.x - m_pasteDragFrom.x, dy = at.y - m_pasteDragFrom.y;
  // The start point is kept when the pointer is still on the same image pixel, so slow moves in an
  // enlarged view add up until a whole pixel is reached.
  if (!dx && !dy) return FALSE;
  // The frame stays on the image.
  const double w = m_pasteFrame[2] - m_pasteFrame[0], h = m_pasteFrame[3] - m_pasteFrame[1];
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires; a frame wider than the image is held at its left edge. On an image from 0 to 100, a
  // frame 30 wide moved from 60 by 20 stops at 70.
  const double left = std::clamp<double>(m_pasteFrame[0] + dx, m_editSource.left,
                                         std::max<double>(m_editSource.left, m_editSource.right - w));
  const double top = std::clamp<double>(m_pasteFrame[1] + dy, m_editSource.top,
                                        std::max<double>(m_editSource.top, m_editSource.bottom - h));
  RECT before = PasteFrameOnWindow();
  m_pasteFrame[0] = left, m_pasteFrame[1] = top, m_pasteFrame[2] = left + w, m_pasteFrame[3] = top + h;
  // The start point follows the pointer even where the clamp held the frame back, so the frame
  // moves again as soon as the pointer turns round.
  m_pasteDragFrom = at;
  RECT after = PasteFrameOnWindow();
  // Old and new place are both repainted, with two pixels added for the outline. The area gathers
  // in m_pasteDirty until GetDirtyRect is called with last set.
  UnionRect(&before, &before, &after);
  InflateRect(&before, 2, 2);
  UnionRect(&m_pasteDirty, &m_pasteDirty, &before);
  return TRUE;
}

BOOL CImageDisplay::OnLButtonUp(CImageDataStore* store, int x, int y) {
  if (m_draggingPasteFrame) {
    // The last position is applied while the flag is still set; once it is cleared, OnEditorDrag
    // would send the point to the overlay instead.
    OnEditorDrag(store, x, y);
    m_draggingPasteFrame = FALSE;
    return TRUE;
  }
  return OnButtonUp(store, x, y) ? TRUE : FALSE;
}

BOOL CImageDisplay::OnMouseHover(CImageDataStore* store, int x, int y) {
  return OnMouseMove(store, x, y) ? TRUE : FALSE;
}

BOOL CImageDisplay::GetDirtyRect(CImageDataStore* store, RECT* area, BOOL last) {
  if (!area) return FALSE;
  *area = m_pasteDirty;
  DisplayOverlayRef o = GetEditedOverlay(store, FALSE);
  RECT changed{};
  // UnionRect ignores an empty rectangle, so the result is right when only the frame or only the
  // overlay has changed.
  if (o && o->GetBoundingRect(&changed)) UnionRect(area, area, &changed);
  if (last) {
    m_pasteDirty = RECT{};
    if (o) o->ResetChangedArea();
  }
  return !IsRectEmpty(area);
}

void CImageDisplay::SetMultiDraw(CImageDataStore* store, BOOL on) {
  if (DisplayOverlayRef o = GetEditedOverlay(store, TRUE)) o->SetMultiDraw(on);
}

void CImageDisplay::SetPaletteTables(CImageDataStore* store, const BYTE* red, const BYTE* green, const BYTE* blue) {
  if (DisplayOverlayRef o = GetEditedOverlay(store, TRUE)) o->SetPaletteTables(red, green, blue);
}

// The old place is marked for repainting before the new values replace it. A null frame removes
// the paste frame and ends a running drag, so that WantsCapture stops asking for the mouse.
void CImageDisplay::SetPasteFrame(const RECT* frame, double aspect) {
  if (m_hasPasteFrame) {
    RECT old = PasteFrameOnWindow();
    InflateRect(&old, 2, 2);
    UnionRect(&m_pasteDirty, &m_pasteDirty, &old);
  }
  m_hasPasteFrame = frame != nullptr;
  if (!frame) {
    m_draggingPasteFrame = FALSE;
    return;
  }
  if (aspect <= 0) aspect = 1.0;
  // Rows are stored stretched by the aspect and columns as they are: top 10 with aspect 2.5 is
  // kept as 25. GetPasteFrame divides by the aspect again, so both calls need the same value.
  m_pasteFrame[0] = frame->left, m_pasteFrame[1] = frame->top * aspect;
  m_pasteFrame[2] = frame->right, m_pasteFrame[3] = frame->bottom * aspect;
}

BOOL CImageDisplay::GetPasteFrame(RECT* frame, double aspect) const {
  if (!m_hasPasteFrame || !frame) return FALSE;
  if (aspect <= 0) aspect = 1.0;
  *frame = RECT{static_cast<LONG>(std::lround(m_pasteFrame[0])), static_cast<LONG>(std::lround(m_pasteFrame[1] / aspect)),
                static_cast<LONG>(std::lround(m_pasteFrame[2])), static_cast<LONG>(std::lround(m_pasteFrame[3] / aspect))};
  return TRUE;
}

BOOL CImageDisplay::HasClosedRegion(CImageDataStore* store) {
  RECT bounds{};
  DWORD* bits = nullptr;
  // A region counts as closed if a real mask with non-empty bounds comes out of it. The mask
  // belongs to the caller, and since MakeRoiMask nulls the pointer first, the free is right after
  // a failure too.
  const int made = MakeRoiMask(&bits, &bounds, store, GetRegionElement(), FALSE);
  std::free(bits);
  return made && !IsRectEmpty(&bounds);
}

void CImageDisplay::DrawPasteFrame(HDC hdc, const RECT& window, const RECT& source) const {
  if (!m_hasPasteFrame || !hdc) return;
  const ImagePlacement p(window, source);
  // A dotted white frame shows on dark and on bright images alike.
  HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
  HGDIOBJ oldPen = SelectObject(hdc, pen);
  // Rectangle fills its inside with the current brush, so without the null brush the image under
  // the frame would be covered.
  HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
  Rectangle(hdc, p.WindowX(m_pasteFrame[0]), p.WindowY(m_pasteFrame[1]), p.WindowX(m_pasteFrame[2]),
            p.WindowY(m_pasteFrame[3]));
  // Both old objects go back into the context before the pen is deleted, since a GDI pen must not
  // be deleted while it is selected.
  SelectObject(hdc, oldBrush);
  SelectObject(hdc, oldPen);
  DeleteObject(pen);
}
