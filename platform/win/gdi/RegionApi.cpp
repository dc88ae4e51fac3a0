// Regions and the clipping of device contexts.
#include <algorithm>
#include <cstring>

#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/MetafileRecorder.h"
#include "platform/win/gdi/WinGdi.h"

using namespace yrel::platform::gdi;

namespace {

// Wraps a shape in a region object and registers it. The handle is the caller's, to be ended with
// DeleteObject.
HRGN InsertRegion(RegionShape shape) {
  auto region = std::make_shared<RegionObject>();
  region->shape = std::move(shape);
  return static_cast<HRGN>(InsertObject(region));
}

RegionShape FromShapeRows(const ShapeRows& rows) { return RegionShape::FromRows(rows.top, rows.rows); }

RECT Sorted(int l, int t, int r, int b) { return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}; }

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return InsertRegion(RegionShape::FromRect(Sorted(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr; }

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  // The same pixels as Ellipse draws with a null pen.
  RECT box = Sorted(left, top, right, bottom);
  // Sorting has to come first: the 1 must come off the larger edges, also when the caller passes
  // right < left.
  return InsertRegion(FromShapeRows(EllipseRows(RECT{box.left, box.top, box.right - 1, box.bottom - 1})));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  RECT box = Sorted(left, top, right, bottom);
  return InsertRegion(FromShapeRows(RoundRectRows(RECT{box.left, box.top, box.right - 1, box.bottom - 1}, width, height)));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  // Fewer than three points enclose no area. The caller still gets a handle, to a region with a
  // default shape, instead of null.
  if (!points || count < 3) return InsertRegion(RegionShape{});
  std::vector<POINT> polygon(points, points + count);
  return InsertRegion(FromShapeRows(PolygonRows({polygon}, fillMode == WINDING)));
}

// dest must be an existing region: its shape is replaced and no handle is made. A failed lookup or
// an unknown mode returns ERROR before dest is touched.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  auto out = Find<RegionObject>(dest);
  auto ra = Find<RegionObject>(a);
  if (!out || !ra) return ERROR;
  // A copy reads a alone, so b may be null here; it is looked up only for the modes that join two
  // shapes.
  if (mode == RGN_COPY) {
    out->shape = ra->shape;
    return out->shape.Complexity();
  }
  auto rb = Find<RegionObject>(b);
  if (!rb) return ERROR;
  RegionShape::Op op;
  switch (mode) {
    case RGN_AND: op = RegionShape::Op::And; break;
    case RGN_OR: op = RegionShape::Op::Or; break;
    case RGN_XOR: op = RegionShape::Op::Xor; break;
    case RGN_DIFF: op = RegionShape::Op::Diff; break;
    default: return ERROR;
  }
  // The combined shape is complete before it is assigned, so dest may be the same region as a or
  // b.
  out->shape = RegionShape::Combine(ra->shape, rb->shape, op);
  return out->shape.Complexity();
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
  auto region = Find<RegionObject>(handle);
  if (!region) return FALSE;
  region->shape = RegionShape::FromRect(Sorted(left, top, right, bottom));
  return TRUE;
}

int OffsetRgn(HRGN handle, int dx, int dy) {
  auto region = Find<RegionObject>(handle);
  if (!region) return ERROR;
  region->shape.Offset(dx, dy);
  return region->shape.Complexity();
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  auto region = Find<RegionObject>(handle);
  return region && region->shape.Contains(x, y);
}

BOOL RectInRegion(HRGN handle, const RECT* rect) {
  auto region = Find<RegionObject>(handle);
  return region && rect && region->shape.Intersects(*rect);
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto ra = Find<RegionObject>(a), rb = Find<RegionObject>(b);
  return ra && rb && ra->shape == rb->shape;
}

int GetRgnBox(HRGN handle, LPRECT rect) {
  auto region = Find<RegionObject>(handle);
  if (!region || !rect) return ERROR;
  *rect = region->shape.Box();
  return region->shape.Complexity();
}

DWORD GetRegionData(HRGN handle, DWORD size, LPRGNDATA data) {
  auto region = Find<RegionObject>(handle);
  if (!region) return 0;
  std::vector<RECT> rects = region->shape.Rects();
  DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  // A call without a buffer asks for the size. With a 32-byte header and 16-byte rectangles, three
  // rectangles need 80 bytes; a smaller buffer gets 0 back and nothing written.
  if (!data) return needed;
  if (size < needed) return 0;
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = static_cast<DWORD>(rects.size());
  data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  data->rdh.rcBound = region->shape.Box();
  std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
  return needed;
}

namespace {

ShapeRows RowsOf(const RegionShape& shape, POINT offset) {
  RegionShape moved = shape;
  moved.Offset(offset.x, offset.y);
  ShapeRows rows;
  RECT box = moved.Box();
  rows.top = box.top;
  for (int y = box.top; y < box.bottom; ++y) {
    const std::vector<Span>* spans = moved.RowSpans(y);
    rows.rows.push_back(spans ? *spans : std::vector<Span>{});
  }
  return rows;
}

}  // namespace

BOOL FillRgn(HDC hdc, HRGN handle, HBRUSH brushHandle) {
  auto dc = FindDc(hdc);
  auto region = Find<RegionObject>(handle);
  auto brush = Find<BrushObject>(brushHandle);
  if (!dc || !region || !brush) return FALSE;
  Painter(*dc, false).BrushRows(RowsOf(region->shape, dc->DeviceOffset()), *brush);
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN handle) {
  auto dc = FindDc(hdc);
  auto region = Find<RegionObject>(handle);
  if (!dc || !region) return FALSE;
  Painter(*dc).BrushRows(RowsOf(region->shape, dc->DeviceOffset()), *CurrentBrush(*dc));
  return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN handle) {
  auto dc = FindDc(hdc);
  auto region = Find<RegionObject>(handle);
  if (!dc || !region) return FALSE;
  // R2_NOT flips the pixels already there and ignores the brush colour, so a plain solid brush is
  // enough to mark the rows. The mode lives in the context and must be put back, or later drawing
  // would invert too.
  int saved = dc->state.rop2;
  dc->state.rop2 = R2_NOT;
  BrushObject any;
  any.log.lbStyle = BS_SOLID;
  Painter(*dc).BrushRows(RowsOf(region->shape, dc->DeviceOffset()), any);
  dc->state.rop2 = saved;
  return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN handle, HBRUSH brushHandle, int width, int height) {
  auto dc = FindDc(hdc);
  auto region = Find<RegionObject>(handle);
  auto brush = Find<BrushObject>(brushHandle);
  if (!dc || !region || !brush) return FALSE;
  // The frame is the region less the region shrunk by the frame's size.
  RegionShape inner = region->shape;
  // The region is intersected with copies of itself moved by up to the frame's size. A square
  // 0..10 with width and height 1 shrinks to 1..9, and the difference is a ring one pixel thick. A
  // negative size runs no step, so inner stays the whole region and the frame is empty.
  for (int dx = -width; dx <= width; ++dx)
    for (int dy = -height; dy <= height; ++dy) {
      // Skips the moves inside the box of steps: of the 15 for width 2 and height 1, the 12 on its
      // edge are combined.
      if (std::abs(dx) != width && std::abs(dy) != height) continue;
      RegionShape moved = region->shape;
      moved.Offset(dx, dy);
      inner = RegionShape::Combine(inner, moved, RegionShape::Op::And);
    }
  RegionShape frame = RegionShape::Combine(region->shape, inner, RegionShape::Op::Diff);
  Painter(*dc, false).BrushRows(RowsOf(frame, dc->DeviceOffset()), *brush);
  return TRUE;
}

int ExtSelectClipRgn(HDC hdc, HRGN handle, int mode) {
  auto dc = FindDc(hdc);
  if (!dc) return ERROR;
  // A null handle lifts the clipping and is accepted only with RGN_COPY. The clip is unset, not
  // made empty, since an empty clip would let nothing through.
  if (!handle) {
    if (mode != RGN_COPY) return ERROR;
    dc->state.clip.reset();
    if (dc->recorder) dc->recorder->Add(MetaOp::ClipNone, {});
    return SIMPLEREGION;
  }
  auto region = Find<RegionObject>(handle);
  if (!region) return ERROR;
  // Clipping regions are in device coordinates (the region is copied).
  RegionShape shape = region->shape;
  // With no clip set, the modes that combine start from the whole surface, or from a practically
  // unbounded rectangle when there is none, as on a printer between pages. RGN_DIFF can then leave
  // all but the region.
  RegionShape current = dc->state.clip ? *dc->state.clip
                                       : RegionShape::FromRect(RECT{0, 0, dc->surface ? dc->surface->Width() : 0x7FFFFFF,
                                                                    dc->surface ? dc->surface->Height() : 0x7FFFFFF});
  switch (mode) {
    case RGN_COPY: break;
    case RGN_AND: shape = RegionShape::Combine(current, shape, RegionShape::Op::And); break;
    case RGN_OR: shape = RegionShape::Combine(current, shape, RegionShape::Op::Or); break;
    case RGN_XOR: shape = RegionShape::Combine(current, shape, RegionShape::Op::Xor); break;
    case RGN_DIFF: shape = RegionShape::Combine(current, shape, RegionShape::Op::Diff); break;
    default: return ERROR;
  }
  // Stored only after the switch, so an unknown mode keeps the old clip.
  dc->state.clip = shape;
  if (dc->recorder) {
    // The resulting clip travels as its rectangles, joined from nothing.
    dc->recorder->Add(MetaOp::ClipNone, {});
    // The empty rectangle is recorded even if the shape has none of its own: this keeps an empty
    // clip apart from no clip, which is ClipNone alone.
    dc->recorder->Add(MetaOp::ClipRect, {0, 0, 0, 0});
    for (const RECT& r : shape.Rects()) dc->recorder->Add(MetaOp::ClipRect, {r.left, r.top, r.right, r.bottom});
  }
  return shape.Complexity();
}

int SelectClipRgn(HDC hdc, HRGN region) { return ExtSelectClipRgn(hdc, region, RGN_COPY); }

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = FindDc(hdc);
  if (!dc) return ERROR;
  POINT a = dc->ToDevice(left, top), b = dc->ToDevice(right, bottom);
  // CreateRectRgn sorts the corners, so a mapping that mirrors an axis still gives a proper
  // rectangle.
  HRGN region = CreateRectRgn(a.x, a.y, b.x, b.y);
  int result = ExtSelectClipRgn(hdc, region, RGN_AND);
  // The context holds its own copy of the resulting shape, so the temporary region can go.
  DeleteObject(region);
  return result;
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto dc = FindDc(hdc);
  if (!dc) return ERROR;
  POINT a = dc->ToDevice(left, top), b = dc->ToDevice(right, bottom);
  HRGN region = CreateRectRgn(a.x, a.y, b.x, b.y);
  int result = ExtSelectClipRgn(hdc, region, RGN_DIFF);
  DeleteObject(region);
  return result;
}

int GetClipBox(HDC hdc, LPRECT rect) {
  auto dc = FindDc(hdc);
  if (!dc || !rect) return ERROR;
  Painter painter(*dc);
  // A painter that is not ready leaves only the clip set on the context; without that, the box is
  // that of a default shape.
  RegionShape clip = painter.Ready() ? painter.Clip() : (dc->state.clip ? *dc->state.clip : RegionShape{});
  RECT box = clip.Box();
  if (dc->Scaled()) {
    // Logical units: a mapping scales and may mirror the box.
    const POINT a = dc->ToLogical(box.left, box.top), b = dc->ToLogical(box.right, box.bottom);
    *rect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return clip.Complexity();
  }
  // Without scaling only the offset lies between device and logical units: a device box from 10 to
  // 50 with offset 10 reads 0 to 40.
  POINT o = dc->DeviceOffset();
  *rect = RECT{box.left - o.x, box.top - o.y, box.right - o.x, box.bottom - o.y};
  return clip.Complexity();
}

// Returns 1 with the clip copied into the region, 0 when no clip is set, leaving the region as it
// was, and -1 for a bad handle. The copy stays in device coordinates, unlike the box from
// GetClipBox.
int GetClipRgn(HDC hdc, HRGN handle) {
  auto dc = FindDc(hdc);
  auto region = Find<RegionObject>(handle);
  if (!dc || !region) return -1;
  if (!dc->state.clip) return 0;
  region->shape = *dc->state.clip;
  return 1;
}
