// The overlays of CImageDisplay: the slots chosen by display mode, the shared
// overlays lent by other windows, and the operations the views forward.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dataserver/display/DisplayRenderingEngine.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/RowBuffer.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/GdiScopes.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The store's overlays the image modes show, by their number (1 to 5).
constexpr int kStoreDefault = 1, kStoreOverlay352 = 3, kStoreOverlay288 = 4, kStoreOverlay240 = 5;

// Drawing modes an overlay accepts; any other becomes 0.
bool IsDrawingModeAccepted(int type) {
  // The gaps are deliberate cases of refusal: 12, 15, 19, 20 and everything outside 1 to 22 make
  // SetDrawingMode use 0.
  return (type >= 1 && type <= 11) || type == 13 || type == 14 || (type >= 16 && type <= 18) || type == 21 ||
         type == 22;
}

// In this mode the button-up does the work in CImageDisplay::OnButtonUp, and ForwardMouse keeps
// the other mouse events from the overlay.
constexpr int kFillMode = 13;

}  // namespace

// The slot is not checked here, so callers must pass a valid one. If creation fails the slot stays
// empty and the next call with create tries again.
DisplayOverlayRef CImageDisplay::OwnOverlay(int slot, BOOL create) {
  DisplayOverlayRef& held = m_overlays[slot];
  if (!held && create) held = DisplayOverlayRef::Adopt(CreateDisplayOverlay());
  return held;
}

// The pointer is lent without a reference of its own, so it is good only while the slot keeps that
// overlay. A slot out of range gives null.
IDisplayOverlay* CImageDisplay::GetSlotOverlay(int slot) const {
  return slot >= 0 && slot < kOverlaySlotCount ? m_overlays[slot].Get() : nullptr;
}

// Picks the overlay for the elements the AddDisplay calls make, which is apart from the one
// GetImageOverlay returns. The first group of codes has a slot per sub-mode, while the others
// share one slot per group. A code or sub-mode without a slot gives an empty reference, and the
// AddDisplay calls then return 0.
DisplayOverlayRef CImageDisplay::GetDisplayOverlay(BOOL create) {
  const int code = GetModeCode(), sub = GetSubMode();
  switch (code) {
    case 0: case 160: case 336: case 352: case 400:
      return sub < kSubModes ? OwnOverlay(sub, create) : DisplayOverlayRef();
    case 240: case 432: return OwnOverlay(kOverlayGroup240, create);
    case 256: return OwnOverlay(kOverlay256, create);
    default:
      if ((code >= 16 && code <= 128) || code == 144) return OwnOverlay(kOverlayGroup16, create);
      return DisplayOverlayRef();
  }
}

// Some modes keep their image overlay in a slot of this display; the rest use one of the store's
// overlays, chosen by number. The create argument acts only on the slots and plays no part in the
// store lookup.
DisplayOverlayRef CImageDisplay::GetImageOverlay(CImageDataStore* store, BOOL create) {
  int storeOverlay = kStoreDefault;
  switch (GetModeCode()) {
    case 256: case 272: return OwnOverlay(kOverlayImage256, create);
    // GetSecondaryOverlay hands out a counted reference, which Adopt takes over. Without create
    // the slot is only looked at, so asking does not make the overlay.
    case 304: case 320: return create ? DisplayOverlayRef(DisplayOverlayRef::Adopt(GetSecondaryOverlay()))
                                      : OwnOverlay(kOverlaySecondary, FALSE);
    case 384: return OwnOverlay(kOverlayImage384, create);
    case 176: case 192: case 208: case 224: case 448: return OwnOverlay(kOverlayImage176, create);
    case 288: storeOverlay = kStoreOverlay288; break;
    case 352: storeOverlay = kStoreOverlay352; break;
    case 240: case 432: storeOverlay = kStoreOverlay240; break;
    default: break;
  }
  return DisplayOverlayRef::Adopt(LookupStoreOverlay(store, storeOverlay));
}

// The caller owns one reference of the result and must release or adopt it. Colour and line width
// are set only when the overlay is made, so later changes to them survive further calls.
IDisplayOverlay* CImageDisplay::GetSecondaryOverlay() {
  DisplayOverlayRef& held = m_overlays[kOverlaySecondary];
  if (!held) {
    held = DisplayOverlayRef::Adopt(CreateDisplayOverlay());
    if (!held) return nullptr;
    held->SetColor(0xFF, TRUE);
    held->SetLineWidth(3, TRUE);
  }
  held->AddRef();  // the caller's use
  return held.Get();
}

// A lent overlay counts only if its slot is both filled and switched on; the first such slot wins.
// Otherwise the image's own overlay is used.
DisplayOverlayRef CImageDisplay::GetSharedFirstOverlay(CImageDataStore* store, BOOL create) {
  for (int i = 0; i < 2; ++i)
    if (m_useShared[i] && m_shared[i]) return m_shared[i];
  return GetImageOverlay(store, create);
}

// The reference added here is the one the slot takes over, and the lender keeps its own. A null
// overlay empties the slot. The label size is changed on the lent overlay itself, so its other
// users see it too.
void CImageDisplay::SetShared(DisplayOverlayRef& slot, IDisplayOverlay* overlay) {
  if (overlay) {
    overlay->AddRef();
    overlay->SetLabelFontSize(16, TRUE);
  }
  slot = DisplayOverlayRef::Adopt(overlay);
}

// Copies by saving the source and loading the block into a new overlay, so source and slot share
// no elements afterwards. Returns 1 also when the slot was emptied, and 0 when it was left as it
// was.
int CImageDisplay::CopyOverlayToSlot(int slot, IDisplayOverlay* source) {
  if (slot < 0 || slot >= kOverlaySlotCount) return 0;
  int size = -1;
  BYTE* block = source ? source->SaveToBuffer(size) : nullptr;
  if (!block) {
    // A size still at -1 means there was nothing to save, as with a null source. The slot is then
    // cleared and the call succeeds.
    if (size != -1) return 0;  // the source could not be saved: keep what the slot has
    m_overlays[slot].Reset();
    return 1;
  }
  DisplayOverlayRef fresh = DisplayOverlayRef::Adopt(CreateDisplayOverlay());
  const BOOL loaded = fresh && fresh->LoadFromSaved(block, size, 1.0, 1.0);
  std::free(block);
  // The load went into a separate overlay, so a failure here leaves the slot's old overlay in
  // place.
  if (!loaded) return 0;
  m_overlays[slot] = fresh;
  return 1;
}

void CImageDisplay::RemoveAllDisplayElements() {
  if (DisplayOverlayRef o = GetDisplayOverlay(FALSE)) o->RemoveAllElements();
}

int CImageDisplay::AddDisplayRectangle(CImageDataStore*, int left, int top, int right, int bottom, int lineWidth,
                                       int colour) {
  // The overlay is created if needed. AddElement gives a negative number on failure, which becomes
  // the 0 of the return value.
  DisplayOverlayRef o = GetDisplayOverlay(TRUE);
  if (!o) return 0;
  o->SetLineWidth(lineWidth, FALSE);
  o->SetColor(colour, FALSE);
  const DisplayOverlayPoint corners[2] = {{static_cast<double>(left), static_cast<double>(top)},
                                          {static_cast<double>(right), static_cast<double>(bottom)}};
  return o->AddElement(kRectangleElement, corners, 2) >= 0 ? 1 : 0;
}

namespace {

void UniteArea(RECT* area, const RECT& covered) {
  if (!area) return;
  // The union of an empty rectangle and another is the other, so a caller can start with an empty
  // area and gather several elements in it.
  RECT united;
  UnionRect(&united, area, &covered);
  *area = united;
}

// The pixels a pen of the width paints along the segment, its round ends included.
RECT LineCover(int x1, int y1, int x2, int y2, int lineWidth) {
  // Half the width is rounded up, and a width below 1 counts as 1. Width 3 gives 2, so a line from
  // (10,5) to (20,5) covers 8 to 23 across and 3 to 8 down; the extra 1 is there because a RECT
  // leaves out its right and bottom edges.
  const int half = (std::max(lineWidth, 1) + 1) / 2;
  return RECT{std::min(x1, x2) - half, std::min(y1, y2) - half, std::max(x1, x2) + half + 1,
              std::max(y1, y2) + half + 1};
}

// Where a text element draws the text at unit zoom: its box in the font, at
// the pixel that holds the point.
bool TextCover(IDisplayOverlay* o, const DisplayOverlayPoint& at, int size, const char* text, RECT* out) {
  LOGFONTA font{};
  o->GetLabelFont(&font);
  // A size of 0 or less keeps the height of the overlay's label font.
  if (size > 0) font.lfHeight = size;
  gdi_scope::Owned<HFONT> made(CreateFontIndirectA(&font));
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc || !made.get()) {
    if (dc) DeleteDC(dc);
    return false;
  }
  bool measured;
  {
    // The inner block ends the selection before DeleteDC runs, so the font is out of the context
    // by the time either of them is deleted.
    gdi_scope::Selection selected(dc, made.get());
    // DT_NOPREFIX makes an ampersand count as a character of its own instead of marking the next
    // one. The measured box starts at the origin and is then moved to the point.
    measured = selected.ok() && DrawTextCalc(dc, text, out, DT_NOPREFIX);
  }
  DeleteDC(dc);
  if (measured) OffsetRect(out, static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)));
  return measured;
}

}  // namespace

int CImageDisplay::AddDisplayLine(CImageDataStore*, int x1, int y1, int x2, int y2, int lineWidth, int colour,
                                  RECT* area) {
  DisplayOverlayRef o = GetDisplayOverlay(TRUE);
  if (!o) return 0;
  o->SetLineWidth(lineWidth, FALSE);
  o->SetColor(colour, FALSE);
  const DisplayOverlayPoint ends[2] = {{static_cast<double>(x1), static_cast<double>(y1)},
                                       {static_cast<double>(x2), static_cast<double>(y2)}};
  if (o->AddElement(kLineElement, ends, 2) < 0) return 0;
  // The area grows only once the line has been added, so a failed call leaves the caller's repaint
  // area alone.
  UniteArea(area, LineCover(x1, y1, x2, y2, lineWidth));
  return 1;
}

int CImageDisplay::AddDisplayText(CImageDataStore* store, POINT position, int size, const char* text, int colour) {
  const DisplayOverlayPoint at{static_cast<double>(position.x), static_cast<double>(position.y)};
  return AddDisplayText(store, at, size, text, colour);
}

int CImageDisplay::AddDisplayText(CImageDataStore*, const DisplayOverlayPoint& position, int size, const char* text,
                                  int colour, RECT* area) {
  // Infinite and NaN positions are refused up front, because TextCover casts the coordinates to
  // int and that cast is undefined for them.
  if (!text || !std::isfinite(position.x) || !std::isfinite(position.y)) return 0;
  DisplayOverlayRef o = GetDisplayOverlay(TRUE);
  if (!o) return 0;
  o->SetColor(colour, FALSE);
  if (o->AddText(position, size, text) < 0) return 0;
  RECT covered{};
  // Measuring is skipped if no area is wanted. If it fails the text still counts as added, and the
  // area stays unchanged.
  if (area && TextCover(o.Get(), position, size, text, &covered)) UniteArea(area, covered);
  return 1;
}

int CImageDisplay::AddDisplayElement(CImageDataStore*, int type, int count, const DisplayOverlayPoint* knots,
                                     int lineWidth, int colour) {
  DisplayOverlayRef o = GetDisplayOverlay(TRUE);
  if (!o) return 0;
  o->SetLineWidth(lineWidth, FALSE);
  o->SetColor(colour, FALSE);
  return o->AddElement(type, knots, count) >= 0 ? 1 : 0;
}

void CImageDisplay::SetDrawingMode(CImageDataStore* store, int type) {
  if (!IsDrawingModeAccepted(type)) type = 0;
  // Type 0 ends drawing and so does not create an overlay just to switch it off. The second
  // argument is false for type 1 alone.
  if (DisplayOverlayRef o = GetEditedOverlay(store, type != 0)) o->SetDrawingMode(type, type != 1);
}

// From here on, the element and style calls mostly go to GetImageOverlay, so they act on the
// image's own overlay even while a tool overlay or a lent one takes the mouse.
int CImageDisplay::SetCurrentElementEnabled(CImageDataStore* store, BOOL on) {
  DisplayOverlayRef o = GetImageOverlay(store, TRUE);
  return o ? o->EnableCurrentElement(on) : 0;
}

int CImageDisplay::IsCurrentElementEnabled(CImageDataStore* store) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  return o ? o->IsCurrentElementEnabled() : 0;
}

void CImageDisplay::SetLineWidth(CImageDataStore* store, int width, BOOL all) {
  if (DisplayOverlayRef o = GetImageOverlay(store, TRUE)) o->SetLineWidth(width, all);
}

void CImageDisplay::SetColor(CImageDataStore* store, int colour, BOOL all) {
  if (DisplayOverlayRef o = GetImageOverlay(store, TRUE)) o->SetColor(colour, all);
}

int CImageDisplay::GetLineWidth(CImageDataStore* store) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  // Without an overlay the answer is 3, the width GetSecondaryOverlay gives a new overlay.
  return o ? o->GetLineWidth() : 3;
}

int CImageDisplay::SetLabelFont(CImageDataStore* store, const LOGFONTA& font) {
  DisplayOverlayRef o = GetImageOverlay(store, TRUE);
  if (!o) return 0;
  o->SetLabelFont(font);
  return 1;
}

int CImageDisplay::GetLabelFont(CImageDataStore* store, LOGFONTA* font) {
  if (!font) return 0;
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  if (!o) o = DisplayOverlayRef::Adopt(CreateDisplayOverlay());  // a fresh overlay's font
  if (!o) return 0;
  o->GetLabelFont(font);
  return 1;
}

double CImageDisplay::GetStyleValue(CImageDataStore* store) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  // A temporary overlay supplies the default value and is released on return; it is not put into a
  // slot, so the query changes nothing.
  if (!o) o = DisplayOverlayRef::Adopt(CreateDisplayOverlay());
  return o ? o->GetStyleValue() : 0.0;
}

int CImageDisplay::SetCurrentElementText(CImageDataStore* store, const char* text) {
  DisplayOverlayRef o = GetImageOverlay(store, TRUE);
  return o ? o->SetCurrentElementText(text) : 0;
}

int CImageDisplay::GetCurrentElementText(CImageDataStore* store, char* text, int size) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  return o ? o->GetCurrentElementText(text, size) : 0;
}

// Type 0 does not create an overlay. Without one the result is -1, the same sign of failure that
// the AddDisplay calls test for.
int CImageDisplay::AddElement(CImageDataStore* store, int type, const DisplayOverlayPoint* knots, int count) {
  DisplayOverlayRef o = GetImageOverlay(store, type != 0);
  return o ? o->AddElement(type, knots, count) : -1;
}

int CImageDisplay::RemoveCurrentElement(CImageDataStore* store) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  // The index -1 stands for the current element.
  return o ? o->RemoveElement(-1) : 0;
}

void CImageDisplay::RemoveAllElements(CImageDataStore* store) {
  if (DisplayOverlayRef o = GetImageOverlay(store, FALSE)) o->RemoveAllElements();
}

int CImageDisplay::GetCurrentElementIndex(CImageDataStore* store) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  return o ? o->GetCurrentElementIndex() : -1;
}

int CImageDisplay::GetElementKind(CImageDataStore* store, int index) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  return o ? o->GetElementKind(index) : 0;
}

// Unlike the colour and line width setters, this one does not create an overlay: without one it
// returns 0 and the setting is not kept for later.
int CImageDisplay::SetNumbering(CImageDataStore* store, BOOL on) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  if (!o) return 0;
  o->SetNumbering(on);
  return 1;
}

int CImageDisplay::CopyOverlayFrom(CImageDataStore* store, IDisplayOverlay* other) {
  DisplayOverlayRef o = GetImageOverlay(store, TRUE);
  return o ? o->CopyOverlay(other) : 0;
}

int CImageDisplay::SetElementParameters(CImageDataStore* store, double value, int first, int second) {
  DisplayOverlayRef o = GetImageOverlay(store, TRUE);
  if (!o) return 0;
  o->SetElementParameters(value, first, second);
  return 1;
}

int CImageDisplay::SetOverlayOption(CImageDataStore* store, int value) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  if (!o) return 0;
  o->SetOption(value);
  return 1;
}

// Renders the region into a mask block that the caller must free. The pointer is nulled before any
// test, so it may be freed whatever the result.
int CImageDisplay::MakeRoiMask(DWORD** mask, RECT* bounds, CImageDataStore* store, int index, BOOL outline) {
  if (mask) *mask = nullptr;
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  IDisplayRenderingEngine* engine = GetDisplayRenderingEngine();
  RECT source{};
  if (!o || !engine ||
      !engine->GetImageExtent(&source, &m_parameters, store, IDisplayRenderingEngine::kSourceExtent, 0.0, TRUE))
    return 0;
  // The mask is made at unit zoom; the view's zoom is given back afterwards.
  double kept[4];
  // The zoom values belong to the view and are shared with OverlayZoom, so they must be restored
  // on every path. A return added between here and the second memcpy would leave the view at zoom
  // 1.
  std::memcpy(kept, m_parameters.m_zoom, sizeof kept);
  for (double& z : m_parameters.m_zoom) z = 1.0;
  const BOOL made = o->MakeRoiMask(mask, bounds, source, index, MaskRowScale(store), outline);
  std::memcpy(m_parameters.m_zoom, kept, sizeof kept);
  return made ? 1 : 0;
}

int CImageDisplay::CancelDrawing(CImageDataStore* store) {
  DisplayOverlayRef o = GetEditedOverlay(store, FALSE);
  return o ? o->CancelDrawing() : 0;
}

namespace {
// Mouse requests go to the overlay unless it is filling, which the button-up handles.
template <class Op>
int ForwardMouse(IDisplayOverlay* o, Op op) {
  if (!o) return 0;
  // Returning 1 tells the view that the event was handled, although nothing happens until the
  // button goes up.
  if (o->GetDrawingMode() == kFillMode) return 1;
  return op(o);
}
}  // namespace

int CImageDisplay::OnButtonDown(CImageDataStore* s, int x, int y) {
  // The temporary reference lives until the end of the whole expression, so the raw pointer stays
  // valid while the overlay handles the event.
  return ForwardMouse(GetEditedOverlay(s, FALSE).Get(), [&](IDisplayOverlay* o) { return o->OnButtonDown(x, y); });
}
int CImageDisplay::OnButtonDoubleClick(CImageDataStore* s, int x, int y) {
  return ForwardMouse(GetEditedOverlay(s, FALSE).Get(),
                      [&](IDisplayOverlay* o) { return o->OnButtonDoubleClick(x, y); });
}
int CImageDisplay::CheckScaleBarHit(CImageDataStore* s, int x, int y) {
  return ForwardMouse(GetEditedOverlay(s, FALSE).Get(),
                      [&](IDisplayOverlay* o) { return o->CheckScaleBarHit(x, y); });
}
int CImageDisplay::OnMouseDrag(CImageDataStore* s, int x, int y) {
  return ForwardMouse(GetEditedOverlay(s, FALSE).Get(), [&](IDisplayOverlay* o) { return o->OnMouseDrag(x, y); });
}
int CImageDisplay::OnMouseMove(CImageDataStore* s, int x, int y) {
  return ForwardMouse(GetEditedOverlay(s, FALSE).Get(), [&](IDisplayOverlay* o) { return o->OnMouseMove(x, y); });
}
int CImageDisplay::OnButtonUp(CImageDataStore* s, int x, int y) {
  DisplayOverlayRef o = GetEditedOverlay(s, FALSE);
  if (!o) return 0;
  if (o->GetDrawingMode() != kFillMode) return o->OnButtonUp(x, y);
  // The fill mode fills the ink mask of the current mode around the point.
  CRowBuffer* buffer = GetModeRowBuffer();
  // The fill works on bytes, so a buffer with any other element size is refused.
  if (!buffer || !buffer->GetData() || buffer->GetElementSize() != 1) return 0;
  const int rows = buffer->GetRows(), columns = buffer->GetColumns();
  // Rows may be longer than their columns, so the stride is the distance between the first two
  // rows. A single row has no second one to measure against and uses the column count.
  const int stride = rows > 1 ? static_cast<int>(buffer->GetRow(1) - buffer->GetRow(0)) : columns;
  if (!o->FloodFill(buffer->GetData(), columns, rows, stride, MaskRowScale(s), 255, 0, POINT{x, y})) return 0;
  // The buffer is marked as changed only after a successful fill.
  buffer->SetChanged(1);
  return 1;
}

double CImageDisplay::MaskRowScale(CImageDataStore* store) {
  if (!store) return 1.0;
  const int kind = store->GetImageKind();
  const double x = store->GetVoxelSizeX(), z = store->GetVoxelSizeZ();
  // For these image kinds a row is as high as the z voxel size and a column as wide as the x size:
  // x 0.5 and z 2 give a scale of 4. A missing size gives 1, which also avoids a division by zero.
  if ((kind == 1 || kind == 5 || kind == 9 || kind == 10) && x > 0 && z > 0) return z / x;
  return 1.0;
}

int CImageDisplay::ReadChangeFlag(CImageDataStore* store, int which, BOOL reset) {
  const bool shared = which == kOverlayFlagCaptureRequest || which == kOverlayFlagSelectRequest ||
                      which == kOverlayFlagTextRequest;
  // The three request flags arise from mouse work, so they are read where a lent overlay may take
  // it; the other flags come from the image's own overlay.
  DisplayOverlayRef o = shared ? GetSharedFirstOverlay(store, FALSE) : GetImageOverlay(store, FALSE);
  return o ? o->ReadFlag(which, reset) : 0;
}

int CImageDisplay::GetElementValue(CImageDataStore* store, int index, int which, double* value) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  return o && o->GetElementValue(index, which, value) ? 1 : 0;
}

int CImageDisplay::IsZoomRectangleCurrent(CImageDataStore* store) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  return o && o->IsZoomElementCurrent() ? 1 : 0;
}

int CImageDisplay::GetCurrentElementShape(CImageDataStore* store) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  return o && o->IsCurrentElementShape() ? 1 : 0;
}

int CImageDisplay::HasShapedElements(CImageDataStore* store) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  return o && o->HasShapedElements() ? 1 : 0;
}

int CImageDisplay::SetLookupTables(CImageDataStore* store, const BYTE* red, const BYTE* green, const BYTE* blue) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  if (!o) return 0;
  o->SetPaletteTables(red, green, blue);
  return 1;
}

// Gives the edited overlay's area only and resets nothing. GetDirtyRect is the call that adds the
// paste frame and can clear the area.
int CImageDisplay::GetChangedArea(CImageDataStore* store, RECT* area) {
  DisplayOverlayRef o = GetEditedOverlay(store, FALSE);
  return o && area ? o->GetBoundingRect(area) : 0;
}

int CImageDisplay::SetZoomRectangle(CImageDataStore* store, const RECT* rectangle, double yScale) {
  DisplayOverlayRef o = GetImageOverlay(store, TRUE);
  if (!o) return 0;
  if (!rectangle) {
    o->ReplaceZoomElement(nullptr);
    m_zoomRectangle = RECT{};
    return 1;
  }
  // The rectangle is kept in unscaled rows while the element gets scaled ones: top 10 with yScale
  // 2.5 is drawn at 25. GetZoomRectangle needs the same scale to find its way back.
  m_zoomRectangle = *rectangle;
  const DisplayOverlayPoint corners[2] = {
      {static_cast<double>(rectangle->left), rectangle->top * yScale},
      {static_cast<double>(rectangle->right), rectangle->bottom * yScale}};
  o->ReplaceZoomElement(corners);
  return 1;
}

int CImageDisplay::GetZoomRectangle(CImageDataStore* store, RECT* rectangle, double yScale) {
  DisplayOverlayRef o = GetImageOverlay(store, FALSE);
  if (!o || !rectangle) return 0;
  DisplayOverlayPoint first{};
  // The element may have been moved since it was set, so its origin is read back and the stored
  // rectangle shifted to it. Only the position is taken over; the size stays as set. A stored left
  // of 10 and an origin at 14 move it by 4.
  if (!IsRectEmpty(&m_zoomRectangle) && o->GetZoomElementOrigin(&first)) {
    // A scale of practically zero is not divided by; the row is then used as it is.
    const double y = yScale > 1e-10 ? first.y / yScale : first.y;
    OffsetRect(&m_zoomRectangle, static_cast<LONG>(first.x) - m_zoomRectangle.left,
               static_cast<LONG>(y) - m_zoomRectangle.top);
  }
  *rectangle = m_zoomRectangle;
  return 1;
}

// Fills slot 0 with the display elements and slot 1 with the first found of a lent overlay, an
// active tool overlay and the image's own. Hiding overlays affects only the last of these. The
// result says whether there is anything to draw, but both slots are filled either way.
bool CImageDisplay::CollectPaintOverlays(DisplayOverlayRef overlays[2], CImageDataStore* store) {
  overlays[0] = GetDisplayOverlay(FALSE);
  overlays[1] = DisplayOverlayRef();
  for (int i = 0; i < 2 && !overlays[1]; ++i)
    if (m_useShared[i] && m_shared[i]) overlays[1] = m_shared[i];
  for (int tool = 0; tool < 2 && !overlays[1]; ++tool)
    if (m_toolActive[tool] && m_toolOverlays[tool]) overlays[1] = m_toolOverlays[tool];
  if (!overlays[1] && !m_parameters.m_hideOverlays) overlays[1] = GetImageOverlay(store, FALSE);
  // The paste frame is drawn before any element exists; an element being
  // drawn is in its overlay's list from its first press.
  bool any = m_hasPasteFrame != FALSE;
  for (int i = 0; i < 2; ++i) any = any || (overlays[i] && overlays[i]->GetElementCount() > 0);
  return any;
}

double CImageDisplay::OverlayZoom() const {
  // Sub-modes 0-2 and 12, 3-5, 6-8 and 9-11 show the axis groups 0 to 3.
  const int sub = GetSubMode();
  // Sub-mode 7 gives 7 / 3 = 2, and from 12 on the first zoom is used; the mask keeps the index
  // within 0 to 3.
  return m_parameters.m_zoom[sub >= 12 ? 0 : (sub / 3) & 3];
}

// Slot 1 is drawn after slot 0 and so lies on top, with the paste frame above both. Each overlay
// keeps the mapping set here, so SetOverlayFrame must set the edited cell's mapping again before
// mouse points are passed on.
void CImageDisplay::DrawOverlays(const DisplayOverlayRef overlays[2], HDC hdc, const RECT& window,
                                 const RECT& source, bool arialLabels) {
  const double zoom = OverlayZoom();
  for (int i = 0; i < 2; ++i) {
    IDisplayOverlay* o = overlays[i].Get();
    if (!o) continue;
    // In overlay-only mode the source is mapped onto itself at zoom 1, so elements land on image
    // pixels; clipping and the paste frame are left out as well.
    if (m_overlayOnly)
      o->SetViewMapping(source, source, 1.0, 1.0);
    else
      o->SetViewMapping(window, source, zoom, zoom);
    LOGFONTA font{};
    if (arialLabels) {
      o->GetLabelFont(&font);
      std::strcpy(font.lfFaceName, "ARIAL");
      o->SetLabelFont(font);
    }
    // What an element draws beyond the picture (a long label) stays off the
    // bars beside it and off the neighbouring tiles of a gallery.
    const int saved = m_overlayOnly ? 0 : ::SaveDC(hdc);
    if (saved) ::IntersectClipRect(hdc, window.left, window.top, window.right, window.bottom);
    o->Draw(hdc);
    // Restoring by the saved number removes the clip before the next overlay, along with other
    // state the drawing may have left in the context. A failed SaveDC gives 0, and then neither
    // clip nor restore takes place.
    if (saved) ::RestoreDC(hdc, saved);
    if (arialLabels) {
      font.lfFaceName[0] = 0;
      o->SetLabelFont(font);
    }
  }
  if (!m_overlayOnly) DrawPasteFrame(hdc, window, source);
}
