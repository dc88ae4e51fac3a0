// Creating, selecting and deleting pens, brushes, fonts, bitmaps and regions.
#include <cstring>

#include "platform/base/LastError.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/MetafileRecorder.h"
#include "platform/win/gdi/StockObjects.h"
#include "platform/win/gdi/WinGdi.h"

using namespace yrel::platform::gdi;

// Creates the drawing objects behind GDI handles, selects them into device contexts and describes
// or deletes them. The simpler creation calls fill a description structure and pass it to the
// matching indirect one, which stores a copy in a new object. SelectObject stores handles in the
// device context's state and, on a recording context, also notes a pen, brush or font by value, so
// that replay can create it anew. Bitmaps differ: selecting one also switches the surface drawn on
// and marks the bitmap as in use.
HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN log{static_cast<UINT>(style), POINT{width, 0}, color};
  return CreatePenIndirect(&log);
}

HPEN CreatePenIndirect(const LOGPEN* log) {
  if (!log) return nullptr;
  auto pen = std::make_shared<PenObject>();
  pen->log = *log;
  return static_cast<HPEN>(InsertObject(pen));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* log) {
  if (!log) return nullptr;
  // For this style the hatch field carries a bitmap handle, and the pixels have to be fetched as
  // well.
  if (log->lbStyle == BS_PATTERN) return CreatePatternBrush(reinterpret_cast<HBITMAP>(log->lbHatch));
  auto brush = std::make_shared<BrushObject>();
  brush->log = *log;
  return static_cast<HBRUSH>(InsertObject(brush));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH log{BS_SOLID, color, 0};
  return CreateBrushIndirect(&log);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  LOGBRUSH log{BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)};
  return CreateBrushIndirect(&log);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto source = Find<BitmapObject>(bitmap);
  if (!source) return nullptr;
  auto brush = std::make_shared<BrushObject>();
  // The bitmap's handle stays in the description that GetObjectA returns, but the pattern pixels
  // come from the copy below, so later changes to the bitmap do not reach the brush.
  brush->log = LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
  brush->pattern = std::make_shared<PixelSurface>(*source->surface);  // the brush keeps its own copy
  return static_cast<HBRUSH>(InsertObject(brush));
}

HFONT CreateFontIndirectA(const LOGFONTA* log) {
  if (!log) return nullptr;
  auto font = std::make_shared<FontObject>();
  font->log = *log;
  // Forces an end to the face name, whatever the caller's array held.
  font->log.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(InsertObject(font));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face) {
  LOGFONTA log{};
  log.lfHeight = height;
  log.lfWidth = width;
  log.lfEscapement = escapement;
  log.lfOrientation = orientation;
  log.lfWeight = weight;
  log.lfItalic = static_cast<BYTE>(italic);
  log.lfUnderline = static_cast<BYTE>(underline);
  log.lfStrikeOut = static_cast<BYTE>(strikeOut);
  log.lfCharSet = static_cast<BYTE>(charSet);
  log.lfOutPrecision = static_cast<BYTE>(outPrecision);
  log.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  log.lfQuality = static_cast<BYTE>(quality);
  log.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // At most LF_FACESIZE - 1 characters are copied into a zeroed structure, so a longer name is cut
  // but still terminated; a null face leaves the name empty.
  if (face) std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&log);
}

HGDIOBJ GetStockObject(int index) { return StockHandle(index); }

DWORD GetObjectType(HGDIOBJ object) {
  auto found = FindObject(object);
  return found ? found->type : 0;
}

namespace {

// Stores values rather than handles, so the picture does not depend on the object living on. The
// order of the ints must match what PlayEnhMetaFile reads: style, width and colour for a pen;
// style, colour and hatch for a brush.
void RecordSelection(DeviceContext& dc, const GdiObject& object) {
  if (!dc.recorder) return;
  if (auto* pen = dynamic_cast<const PenObject*>(&object)) {
    dc.recorder->Add(MetaOp::SelectPen, {int32_t(pen->log.lopnStyle), pen->log.lopnWidth.x, int32_t(pen->log.lopnColor)});
  } else if (auto* brush = dynamic_cast<const BrushObject*>(&object)) {
    dc.recorder->Add(MetaOp::SelectBrush,
                     {int32_t(brush->log.lbStyle), int32_t(brush->log.lbColor), int32_t(brush->log.lbHatch)});
  } else if (auto* font = dynamic_cast<const FontObject*>(&object)) {
    // The whole structure travels as raw bytes, and replay accepts it only at exactly this size.
    dc.recorder->Add(MetaOp::SelectFont, {}, std::string(reinterpret_cast<const char*>(&font->log), sizeof(LOGFONTA)));
  }
}

}  // namespace

// Pens, brushes and fonts pass through to RecordSelection; regions and bitmaps return before it.
// An unknown handle leaves the state untouched.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
  auto dc = FindDc(hdc);
  auto object = FindObject(handle);
  if (!dc || !object) return nullptr;
  HGDIOBJ old = nullptr;
  switch (object->type) {
    case OBJ_PEN: old = dc->state.pen, dc->state.pen = static_cast<HPEN>(handle); break;
    case OBJ_BRUSH: old = dc->state.brush, dc->state.brush = static_cast<HBRUSH>(handle); break;
    case OBJ_FONT: old = dc->state.font, dc->state.font = static_cast<HFONT>(handle); break;
    // A region becomes the clip, and the result is SelectClipRgn's integer code cast to a handle,
    // not a previous object.
    case OBJ_REGION: return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(handle))));
    case OBJ_BITMAP: {
      auto bitmap = std::static_pointer_cast<BitmapObject>(object);
      // A bitmap can be in only one memory device context at a time, though selecting it again
      // into the same one is allowed.
      if (dc->kind != DcKind::Memory || (bitmap->selectedInto && bitmap->selectedInto != hdc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      old = dc->state.bitmap;
      // The old mark is cleared before the new one is set; in the other order, selecting the
      // current bitmap again would leave it unmarked and free for another context.
      if (auto previous = Find<BitmapObject>(old)) previous->selectedInto = nullptr;
      bitmap->selectedInto = hdc;
      dc->state.bitmap = static_cast<HBITMAP>(handle);
      // The surface is shared with the bitmap, so drawing lands in its pixels. A clip set for the
      // previous bitmap does not carry over.
      dc->surface = bitmap->surface;
      dc->state.clip.reset();
      return old;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
  RecordSelection(*dc, *object);
  return old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  auto dc = FindDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->state.bitmap;
  }
  return nullptr;
}

// Device contexts are refused here. Stock objects report success but stay in place, so callers can
// delete whatever they hold without checking its origin.
BOOL DeleteObject(HGDIOBJ handle) {
  auto object = FindObject(handle);
  if (!object || dynamic_cast<DeviceContext*>(object.get())) return FALSE;
  if (object->stock) return TRUE;
  RemoveObject(handle);
  return TRUE;
}

int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
  auto object = FindObject(handle);
  if (!object) return 0;
  // A null buffer asks for the full length; otherwise the copy is cut to the smaller of size and
  // length, and the number of bytes written is returned.
  auto copy = [&](const void* data, int length) {
    if (!buffer) return length;
    int n = size < length ? size : length;
    std::memcpy(buffer, data, static_cast<size_t>(n));
    return n;
  };
  switch (object->type) {
    case OBJ_PEN: return copy(&static_cast<PenObject&>(*object).log, sizeof(LOGPEN));
    case OBJ_BRUSH: return copy(&static_cast<BrushObject&>(*object).log, sizeof(LOGBRUSH));
    case OBJ_FONT: return copy(&static_cast<FontObject&>(*object).log, sizeof(LOGFONTA));
    case OBJ_BITMAP: {
      auto& bitmap = static_cast<BitmapObject&>(*object);
      const PixelSurface& s = *bitmap.surface;
      DIBSECTION ds{};
      ds.dsBm.bmWidth = s.Width();
      ds.dsBm.bmHeight = s.Height();
      ds.dsBm.bmWidthBytes = s.Stride();
      ds.dsBm.bmPlanes = 1;
      ds.dsBm.bmBitsPixel = static_cast<WORD>(s.BitsPerPixel());
      ds.dsBm.bmBits = bitmap.dibSection ? const_cast<BYTE*>(s.Bits()) : nullptr;
      ds.dsBmih = bitmap.header;
      // A DIB section is described in full only when size has room for it. A smaller size,
      // including 0 with a null buffer, gets the plain BITMAP part or its length.
      if (bitmap.dibSection && size >= static_cast<int>(sizeof(DIBSECTION))) return copy(&ds, sizeof(DIBSECTION));
      return copy(&ds.dsBm, sizeof(BITMAP));
    }
  }
  return 0;
}
