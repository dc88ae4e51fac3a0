/*
 * Draws one image view by having the rendering engine fill a cached display bitmap, then copying
 * that bitmap to the target directly or through a composition the size of the update rectangle.
 * The mode code and sub-mode packed in the parameter block choose the bitmap and row buffer, and
 * some modes share one. ReadGeometry works out the placement, extents and scale that both painting
 * and the coordinate mappings use, so clicks and pixels agree. In Paint the bitmap must be
 * prepared before it is rendered, and rendered before anything is composed over it. Thumbnails go
 * through the same bitmaps at another scale and therefore mark the content invalid afterwards.
 */
#include "dataserver/display/ImageDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dataserver/display/DisplayRenderingEngine.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"

namespace {

// Paint compares with a strict "greater than": an output of 1024 x 1024 is exactly this many
// pixels and is still rendered whole.
constexpr long long kPartialRenderPixels = 0x100000;

void Report(DWORD code, BOOL silent) { ReportMessage(SilentIf(code, silent)); }

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// Paint sends such targets through StretchBlt and draws the overlays on them after the picture,
// instead of into the composition.
bool IsPrintOrMetafile(HDC hdc) { return IsMetafileDC(hdc) || GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASPRINTER; }

// Ends a direct frame that the paint opened, on every path.
class FrameGuard {
 public:
  // Without this call the destructor does nothing. Paint also ends the frame itself after
  // presenting, so the guard's EndDirectFrame can be the second one for the same bitmap.
  void Track(CDisplayBitmap* bitmap) { bitmap_ = bitmap; }
  ~FrameGuard() {
    if (bitmap_) bitmap_->EndDirectFrame();
  }

 private:
  CDisplayBitmap* bitmap_ = nullptr;
};

}  // namespace

CImageDisplay::CImageDisplay() = default;

CImageDisplay::~CImageDisplay() = default;

// The factor is 2 to the power of the zoom term, and the pan point lands in the centre of the
// rectangle. For a rectangle from 0 to 100, zoom term 1 and pan 50, the left edge is 50 - 2 * 50 =
// -50 and the right edge 150. With pan 10 the left edge would be 30, so the result is moved to 0
// to 200.
RECT CImageDisplay::ZoomPlacement(const RECT& image) const {
  if (!IsZoomed()) return image;
  const double f = std::ldexp(1.0, m_parameters.m_zoomTerms[1]);
  RECT z;
  z.left = static_cast<LONG>((image.left + image.right) * 0.5 - f * m_parameters.m_panX);
  z.top = static_cast<LONG>((image.top + image.bottom) * 0.5 - f * m_parameters.m_panY);
  z.right = z.left + static_cast<LONG>(f * Width(image) + 0.5);
  z.bottom = z.top + static_cast<LONG>(f * Height(image) + 0.5);
  // The zoomed image always covers the rectangle: no border is left inside it.
  if (z.left > image.left) OffsetRect(&z, image.left - z.left, 0);
  // The factor is at least 2 here, so a placement just moved to the left edge still reaches past
  // the right one. At most one of the two shifts per axis takes effect.
  if (z.right < image.right) OffsetRect(&z, image.right - z.right, 0);
  if (z.top > image.top) OffsetRect(&z, 0, image.top - z.top);
  if (z.bottom < image.bottom) OffsetRect(&z, 0, image.bottom - z.bottom);
  return z;
}

// Modes in one group share a bitmap together with its valid flag: codes 240 and 288 with sub-mode
// 2 both get m_bitmaps[2]. The display keeps ownership of the returned bitmap.
CDisplayBitmap* CImageDisplay::GetDisplayBitmap(BOOL silent) {
  const int code = GetModeCode(), sub = GetSubMode();
  std::unique_ptr<CDisplayBitmap>* slot = nullptr;
  // The sub-mode has four bits and can reach 15, but only 0 to 12 have entries of their own. A
  // value of 13 would index the slot of codes 176 and 192.
  if (sub <= 12) {
    switch (code) {
      case 0: case 240: case 288: case 304: case 320: case 336: case 352: case 384:
        slot = &m_bitmaps[sub];
        break;
      case 160: case 432: case 448: {
        const int plane = std::max(0, m_parameters.m_plane);
        // Growing leaves empty entries for the planes in between: plane 5 on an empty vector makes
        // six entries and one bitmap. The vector moves its unique_ptrs, so bitmaps handed out
        // earlier stay where they are.
        if (static_cast<std::size_t>(plane) >= m_planeBitmaps.size()) m_planeBitmaps.resize(plane + 1);
        slot = &m_planeBitmaps[plane];
        break;
      }
      case 176: case 192: slot = &m_bitmaps[kSlotShared176]; break;
      case 208: slot = &m_bitmaps[kSlot208]; break;
      case 256: case 272: slot = &m_bitmaps[kSlotShared256]; break;
      case 400:
        // Sub-modes other than 1 and 6 leave the slot null and end in the report below.
        if (sub == 1) slot = &m_bitmaps[kSlot400Sub1];
        if (sub == 6) slot = &m_bitmaps[kSlot400Sub6];
        break;
      default:
        // This catches codes 16 to 144, which share one bitmap for all their sub-modes. Unlisted
        // codes from 224 up, such as 368, have none.
        if (code < 208) slot = &m_bitmaps[kSlotDefault];
    }
  }
  if (!slot) {
    Report(kMsgInvalidImageOutput, silent);
    return nullptr;
  }
  if (!*slot) *slot = std::make_unique<CDisplayBitmap>();
  return slot->get();
}

// Codes with the same number share one buffer, so what is written for code 192 is also what 208
// and 448 find. Index 9 is never returned here, because GetLambdaBuffer uses it.
int CImageDisplay::RowBufferSlot(int code) {
  switch (code) {
    case 256: return 0;
    case 272: return 1;
    case 288: case 384: return 2;
    case 304: return 3;
    case 176: return 4;
    case 192: case 208: case 448: return 5;
    case 224: return 6;
    case 336: case 352: return 7;
    case 368: return 8;
    default: return -1;
  }
}

// Null means that the code has no slot. Callers that pass a code from the table, as Paint does for
// 256, 272 and 176, can use the result without a test.
CRowBuffer* CImageDisplay::GetRowBuffer(int code) {
  const int slot = RowBufferSlot(code);
  if (slot < 0) return nullptr;
  if (!m_rowBuffers[slot]) m_rowBuffers[slot] = std::make_unique<CRowBuffer>();
  return m_rowBuffers[slot].get();
}

// Both codes get the same buffer, separate from the row buffer in slot 7 that they also share.
CRowBuffer* CImageDisplay::GetLambdaBuffer() {
  const int code = GetModeCode();
  if (code != 336 && code != 352) return nullptr;
  if (!m_rowBuffers[9]) m_rowBuffers[9] = std::make_unique<CRowBuffer>();
  return m_rowBuffers[9].get();
}

int CImageDisplay::IsCurrentBufferComputed() {
  CRowBuffer* buffer = GetModeRowBuffer();
  return buffer ? buffer->IsChanged() : 0;
}

// Codes 208 and 448 render with the buffer in slot 5, while their mask is in the slot of code 224.
// Clearing the mask therefore leaves the rendering buffer alone.
int CImageDisplay::ClearMask() {
  const int code = GetModeCode();
  CRowBuffer* buffer = code == 208 || code == 448 ? GetRowBuffer(224) : GetModeRowBuffer();
  if (!buffer) return 0;
  buffer->Clear();
  return 1;
}

// Asking creates the bitmap if the mode has none yet. Modes without a bitmap give 0 and no
// message.
int CImageDisplay::IsDisplayValid() {
  CDisplayBitmap* bitmap = GetDisplayBitmap(TRUE);
  return bitmap ? bitmap->IsContentValid() : 0;
}

// The pointer is only tested for null and never read. The composition is not included, since Paint
// fills it again before copying from it.
void CImageDisplay::InvalidateAllBitmaps(const void* any) {
  if (!any) return;
  for (auto& bitmap : m_bitmaps)
    if (bitmap) bitmap->InvalidateContent();
  for (auto& bitmap : m_planeBitmaps)
    if (bitmap) bitmap->InvalidateContent();
}

// Takes over the parameters, the display's own overlay slots and the overlay-only flag. Bitmaps,
// row buffers, shared overlays and iso-lines stay as they are. A failure stops the copy at that
// point, with the earlier steps already done.
int CImageDisplay::CopyFrom(const CImageDisplay& other) {
  if (!m_parameters.CopyFrom(other.m_parameters)) return 0;
  for (int slot = 0; slot < kOverlaySlotCount; ++slot)
    if (!CopyOverlayToSlot(slot, other.m_overlays[slot].Get())) return 0;
  m_overlayOnly = other.m_overlayOnly;
  return 1;
}

// The order matters: the scale needs the source extent and the zoomed placement, and the output
// extent needs the scale. Callers pass the unzoomed rectangle, because the zoom is applied in
// here.
bool CImageDisplay::ReadGeometry(CImageDataStore* store, const RECT& image, BOOL silent, Geometry* g) {
  IDisplayRenderingEngine* engine = GetDisplayRenderingEngine();
  if (!engine) return false;
  g->image = ZoomPlacement(image);
  if (!engine->GetImageExtent(&g->view, &m_parameters, store, IDisplayRenderingEngine::kViewExtent, 0.0, silent) ||
      !engine->GetImageExtent(&g->source, &m_parameters, store, IDisplayRenderingEngine::kSourceExtent, 0.0, silent))
    return false;
  // Window pixels per source pixel, taken from the widths alone: a source 512 wide placed 1024
  // wide gives 2. An empty source gives 1 instead of a division by zero.
  g->scale = Width(g->source) > 0 ? static_cast<double>(Width(g->image)) / Width(g->source) : 1.0;
  if (!engine->GetImageExtent(&g->output, &m_parameters, store, IDisplayRenderingEngine::kOutputExtent, g->scale,
                              silent))
    return false;
  // The engine's view extent does not include this zoom. Paint compares it with the bitmap's
  // visible size to decide whether the picture can be shown unscaled, so it has to grow by the
  // same factor as the placement.
  if (IsZoomed()) {
    const double f = std::ldexp(1.0, m_parameters.m_zoomTerms[1]);
    g->view.right = static_cast<LONG>(g->view.right * f + 0.5);
    g->view.bottom = static_cast<LONG>(g->view.bottom * f + 0.5);
  }
  return true;
}

// Works in two steps: the engine maps the image point to an output pixel, and that pixel is then
// moved in proportion into the placement. With an output 0 to 512 wide and a placement starting at
// 10 and 1024 wide, output x 100 becomes 10 + 100 * 1024 / 512 = 210.
int CImageDisplay::MapToWindow(double values[4], POINT in, POINT* out, CImageDataStore* store, const RECT& image,
                               BOOL silent, bool linear) {
  IDisplayRenderingEngine* engine = GetDisplayRenderingEngine();
  Geometry g{};
  if (!out || !engine || !ReadGeometry(store, image, silent, &g)) return 0;
  POINT o{};
  if (!engine->MapImageToOutput(values, in, &o, &m_parameters, store, g.scale, silent)) return 0;
  const LONG ow = Width(g.output), oh = Height(g.output), iw = Width(g.image), ih = Height(g.image);
  // The linear form rounds to the nearest pixel, and an empty output gives the placement's edge.
  // The other form leaves the rounding to the engine.
  if (linear) {
    out->x = g.image.left + (ow ? static_cast<LONG>(std::lround(static_cast<double>(o.x - g.output.left) * iw / ow)) : 0);
    out->y = g.image.top + (oh ? static_cast<LONG>(std::lround(static_cast<double>(o.y - g.output.top) * ih / oh)) : 0);
  } else {
    out->x = g.image.left + engine->ScaleCoordinate(ow, iw, o.x - g.output.left);
    out->y = g.image.top + engine->ScaleCoordinate(oh, ih, o.y - g.output.top);
  }
  return 1;
}

// Runs the steps of MapToWindow backwards, from window to output pixel to image point. The
// incoming point is not limited to the placement here.
int CImageDisplay::MapToImage(double values[4], POINT in, POINT* out, CImageDataStore* store, const RECT& image,
                              BOOL silent, bool linear) {
  IDisplayRenderingEngine* engine = GetDisplayRenderingEngine();
  Geometry g{};
  if (!out || !engine || !ReadGeometry(store, image, silent, &g)) return 0;
  const LONG ow = Width(g.output), oh = Height(g.output), iw = Width(g.image), ih = Height(g.image);
  POINT o{};
  if (linear) {
    o.x = g.output.left + (iw ? static_cast<LONG>(std::lround(static_cast<double>(in.x - g.image.left) * ow / iw)) : 0);
    o.y = g.output.top + (ih ? static_cast<LONG>(std::lround(static_cast<double>(in.y - g.image.top) * oh / ih)) : 0);
  } else {
    // The sizes are passed as placement first, output second, the reverse of ScaleCoordinate in
    // MapToWindow. Paint uses the same call to find the part of the output it must render.
    o.x = g.output.left + engine->UnscaleCoordinate(iw, ow, in.x - g.image.left);
    o.y = g.output.top + engine->UnscaleCoordinate(ih, oh, in.y - g.image.top);
  }
  return engine->MapOutputToImage(values, o, out, &m_parameters, store, g.scale, silent);
}

int CImageDisplay::ImageToWindow(double v[4], POINT in, POINT* out, CImageDataStore* s, const RECT& r, BOOL q) {
  return MapToWindow(v, in, out, s, r, q, false);
}
int CImageDisplay::WindowToImage(double v[4], POINT in, POINT* out, CImageDataStore* s, const RECT& r, BOOL q) {
  return MapToImage(v, in, out, s, r, q, false);
}
int CImageDisplay::ImageToWindowLinear(double v[4], POINT in, POINT* out, CImageDataStore* s, const RECT& r, BOOL q) {
  return MapToWindow(v, in, out, s, r, q, true);
}
int CImageDisplay::WindowToImageLinear(double v[4], POINT in, POINT* out, CImageDataStore* s, const RECT& r, BOOL q) {
  return MapToImage(v, in, out, s, r, q, true);
}

// Returns 1 when the picture was shown or there was nothing to show, such as an empty image or a
// destination clipped away, and 0 on failure. The early returns rely on the frame guards to close
// an open direct frame.
int CImageDisplay::Paint(const ImagePaintRequest& request) {
  const BOOL silent = request.silent;
  IDisplayRenderingEngine* engine = GetDisplayRenderingEngine();
  CImageDataStore* store = request.store;
  if (!store || !engine || !engine->IsStoreReadable(store)) {
    Report(kMsgInvalidImageOutput, silent);
    return 0;
  }
  HDC hdc = request.target;
  const RECT& given = request.image;
  if (Width(given) <= 0 || Height(given) <= 0) {
    // Nothing to show: the top and left edges only.
    if (hdc) {
      // LineTo leaves out its end point, so the extra 1 brings the line up to and including the
      // rectangle's edge coordinate.
      MoveToEx(hdc, given.left, given.top, nullptr);
      LineTo(hdc, given.right + 1, given.top);
      MoveToEx(hdc, given.left, given.top, nullptr);
      LineTo(hdc, given.left, given.bottom + 1);
    }
    return 1;
  }
  const bool zoomed = IsZoomed(), fit = m_parameters.m_fitToWindow != 0;
  RECT update = request.update;
  // A zoomed placement extends past the given rectangle. Without this cut the picture would be
  // painted over whatever lies beside it in the window.
  if (zoomed) IntersectRect(&update, &update, &given);

  CDisplayBitmap* bitmap = GetDisplayBitmap(silent);
  if (!bitmap) return 0;
  Geometry g{};
  if (!ReadGeometry(store, given, silent, &g)) return 0;
  const RECT& image = g.image;

  const int code = GetModeCode(), sub = GetSubMode(), kind = GetDataKind();
  CRowBuffer* rowBuffer = nullptr;
  CRowBuffer* secondBuffer = nullptr;
  switch (code) {
    case 176: case 192: case 208: case 336: case 352: case 448:
    case 288: case 304:  // the threshold marks of the mean-of-regions and mean-of-line displays
      rowBuffer = GetRowBuffer(code);
      break;
    case 256: case 272:
      rowBuffer = GetRowBuffer(code);
      // The buffer needs one value per source pixel before the engine receives it. These two codes
      // also lend the engine the buffer of code 176 as a second one.
      if (!rowBuffer->Resize(Width(g.source), Height(g.source), 1, silent)) return 0;
      secondBuffer = GetRowBuffer(176);
      break;
    default:
      break;
  }

  RECT part = g.output;
  // The cast comes before the product because large mosaics overflow 32 bits: 70000 x 70000 is 4.9
  // billion pixels.
  const long long outputPixels = static_cast<long long>(Width(g.output)) * Height(g.output);
  if (outputPixels > kPartialRenderPixels && (kind == 1 || kind == 2) &&
      (code == 0 || code == 160 || code == 304 || code == 320 || code == 400) && (sub == 2 || sub == 9)) {
    // A large output is rendered just where the update rectangle needs it, so its window edges are
    // mapped back to output pixels.
    RECT mapped{g.output.left + engine->UnscaleCoordinate(Width(image), Width(g.output), update.left - image.left),
                g.output.top + engine->UnscaleCoordinate(Height(image), Height(g.output), update.top - image.top),
                g.output.left + engine->UnscaleCoordinate(Width(image), Width(g.output), update.right - image.left),
                g.output.top + engine->UnscaleCoordinate(Height(image), Height(g.output), update.bottom - image.top)};
    // One pixel more on each side makes up for the rounding of the mapped edges, which could
    // otherwise leave an unrendered seam.
    InflateRect(&mapped, 1, 1);
    if (!IntersectRect(&part, &mapped, &g.output)) return 0;
  }

  BOOL recreated = FALSE;
  if (!bitmap->PrepareExact(hdc, part.left, part.top, Width(part), Height(part), Width(g.output), Height(g.output),
                            &recreated)) {
    Report(kMsgDisplayLowOnMemory, silent);
    return 0;
  }
  // A new bitmap holds nothing of the earlier picture, so updating a part of it would leave the
  // rest empty. The flag must be cleared before it is read into `partial` below.
  if (recreated) m_parameters.ClearPartialUpdate();
  // Equal sizes mean one bitmap pixel per window pixel. A bitmap holding a smaller part than the
  // view fails this test and goes through the composition.
  const bool viewSized = bitmap->GetVisibleWidth() == Width(g.view) && bitmap->GetVisibleHeight() == Height(g.view);
  FrameGuard displayFrame;
  bool directOnDisplay = false;
  // BeginDirectFrame stands last so that a frame is opened only when the other conditions hold,
  // and each opened frame is tracked at once.
  if (request.window && !fit && viewSized && bitmap->BeginDirectFrame(request.window, hdc)) {
    displayFrame.Track(bitmap);
    directOnDisplay = true;
  }

  const bool partial = m_parameters.m_partialUpdate != 0;
  // With a window the engine renders on every paint. The valid flag saves work just for paints
  // without one, such as a print of unchanged content.
  if (!bitmap->IsContentValid() || partial || request.window || (rowBuffer && rowBuffer->IsChanged())) {
    if (!engine->RenderDisplayBitmap(bitmap, rowBuffer, secondBuffer, store, &m_parameters, g.scale, 1, silent))
      return 0;
    // Cleared after a successful rendering, so that a failed one leaves the change pending for the
    // next paint.
    if (rowBuffer) rowBuffer->SetChanged(0);
  }
  RECT corners{};
  if (partial) {
    POINT first{}, second{};
    double values[4] = {};
    int h = 0, v = 1;
    CDisplayParameters::GetSectionAxes(sub, &h, &v);
    const CDisplayParameters& c = m_parameters;
    // The given rectangle is passed, not the zoomed placement, because the mapping zooms it itself
    // and would otherwise do so twice.
    if (!ImageToWindow(values, POINT{c.GetCorner(h, 0), c.GetCorner(v, 0)}, &first, store, given, silent) ||
        !ImageToWindow(values, POINT{c.GetCorner(h, 1), c.GetCorner(v, 1)}, &second, store, given, silent))
      return 0;
    // Turns two corners into a range whose upper end is excluded, also when the axis runs
    // backwards. 10 and 20 give 10 to 20, while 20 and 10 give 11 to 21, again ten pixels starting
    // with the first corner's.
    auto span = [](LONG a, LONG b, LONG* lo, LONG* hi) {
      if (b >= a) *lo = a, *hi = b;
      else *lo = b + 1, *hi = a + 1;
    };
    span(first.x, second.x, &corners.left, &corners.right);
    span(first.y, second.y, &corners.top, &corners.bottom);
  } else if (!(code >= 16 && code <= 96)) {
    // A partial update does not make the whole content valid. Codes 16 to 96 are never marked, so
    // they are rendered again each time.
    bitmap->ValidateContent();
  }
  // Without a target the call just brings the display bitmap up to date.
  if (!hdc) return 1;

  // The composition is kept between paints and covers the update rectangle only. Its pixel (0, 0)
  // is the update's top left corner, which is why update.left and update.top are subtracted
  // further down.
  if (!m_composition) m_composition = std::make_unique<CDisplayBitmap>();
  CDisplayBitmap& composition = *m_composition;
  if (!composition.PrepareExact(hdc, 0, 0, Width(update), Height(update), Width(update), Height(update), nullptr)) {
    Report(kMsgDisplayLowOnMemory, silent);
    return 0;
  }
  FrameGuard compositionFrame;
  bool directOnComposition = false;
  // When the picture must be scaled, the composition takes the direct frame in place of the
  // display bitmap. The two never have one at the same time.
  if (request.window && !directOnDisplay && (fit || !viewSized) &&
      composition.BeginDirectFrame(request.window, hdc)) {
    compositionFrame.Track(&composition);
    directOnComposition = true;
  }

  const bool printing = IsPrintOrMetafile(hdc);
  RECT destination = update;
  if (partial) {
    RECT limit = corners;
    if (fit) OffsetRect(&limit, update.left, update.top);
    IntersectRect(&destination, &update, &limit);
  } else if (!printing) {
    RECT clip{};
    // The clip box narrows the copy to what the window really needs. If it cannot be read, the
    // update rectangle stands.
    if (GetClipBox(hdc, &clip) != ERROR) {
      destination = clip;
      if (zoomed) IntersectRect(&destination, &destination, &update);
    }
  }
  // The image rectangle (in zoom mode the zoomed placement) bounds the copy.
  IntersectRect(&destination, &destination, &image);
  if (IsRectEmpty(&destination)) return 1;

  CRowBuffer* lambda = GetLambdaBuffer();
  DisplayOverlayRef overlays[2];
  const bool overlayElements = CollectPaintOverlays(overlays, store);
  // The composition is skipped in two cases: the display bitmap itself has the open frame, or no
  // frame is open and there is no overlay element, lambda buffer or size difference to deal with.
  // Iso-lines always need the composition.
  const bool showDirectly = zoomed && !AreIsoLinesOn() &&
                            (directOnDisplay || (!directOnComposition && !overlayElements && !lambda && viewSized));
  if (showDirectly) {
    // Converts the window position to a bitmap pixel. With destination 100, placement -50 and a
    // part starting at 40, the copy starts at 100 + 50 - 40 = 110.
    const POINT origin{destination.left - image.left - part.left, destination.top - image.top - part.top};
    if (directOnDisplay && overlayElements) {
      // The bitmap's pixel (0, 0) lies at the image's corner moved by the rendered part's origin.
      RECT onSurface = image;
      OffsetRect(&onSurface, -image.left - part.left, -image.top - part.top);
      // Without a surface context the overlays are left out, but the picture is still presented.
      if (HDC surface = bitmap->GetSurfaceDC()) {
        DrawOverlays(overlays, surface, onSurface, g.source, false);
        bitmap->ReleaseSurfaceDC(surface);
      }
    }
    BOOL shownOk;
    if (printing) {
      SetStretchBltMode(hdc, COLORONCOLOR);
      shownOk = StretchBlt(hdc, destination.left, destination.top, Width(destination), Height(destination),
                           bitmap->GetMemoryDC(), origin.x, origin.y, Width(destination), Height(destination), SRCCOPY);
    } else {
      shownOk = bitmap->Present(hdc, request.window, destination, origin);
    }
    // Also reached when no frame is open, as after printing, and followed by the guard's own call
    // if one was.
    bitmap->EndDirectFrame();
    // GDI may hold calls back in a batch. Flushing finishes the copy before the next rendering
    // writes to the bitmap's pixels.
    GdiFlush();
    if (!shownOk) Report(kMsgImageCopyFailed, silent);
    return shownOk ? 1 : 0;
  }

  // The whole image placed relative to the update rectangle, from the whole output.
  RECT placed = image;
  OffsetRect(&placed, -update.left, -update.top);
  // Nothing to draw over the picture and the composition would be a plain
  // copy of the rendered pixels: the context gets them from the display
  // bitmap itself. The overlays hold no element, so drawing them into the
  // unused composition changes no pixel; it keeps their view mapping current.
  RECT shown = destination;
  OffsetRect(&shown, -update.left, -update.top);
  POINT straight{};
  // A row buffer rules this path out because its marks are drawn in the overlay pass, which needs
  // the composition. `straight` receives the bitmap pixel where the copy starts.
  if (!printing && !directOnComposition && !bitmap->IsDirectFrameOpen() && !rowBuffer && !lambda &&
      !AreIsoLinesOn() && !overlayElements &&
      composition.CompositesUnscaled(placed, g.output, *bitmap, shown, &straight)) {
    DrawOverlays(overlays, composition.GetMemoryDC(), placed, g.source, false);
    const BOOL copied = BitBlt(hdc, destination.left, destination.top, Width(destination), Height(destination),
                               bitmap->GetMemoryDC(), straight.x, straight.y, SRCCOPY);
    GdiFlush();
    if (!copied) Report(kMsgImageCopyFailed, silent);
    return copied ? 1 : 0;
  }
  // From here each layer covers the one before it: picture, row buffer marks, iso-lines, then the
  // overlays.
  if (!composition.CompositeFrom(placed, g.output, *bitmap, silent)) return 0;
  if (rowBuffer && (!zoomed || !directOnComposition) &&
      !engine->RenderOverlayPass(&composition, image.left - update.left, image.top - update.top, g.view, rowBuffer,
                                 lambda, &m_parameters,
                                 store, silent))
    return 0;
  if (AreIsoLinesOn() && !DrawIsoLines(composition, placed, g.source, silent)) return 0;

  // While the composition has an open frame, the overlays go to its surface context, otherwise to
  // its memory context. Printing waits until the picture is on the target.
  if (!printing) {
    if (!directOnComposition) {
      DrawOverlays(overlays, composition.GetMemoryDC(), placed, g.source, false);
    } else if (overlayElements) {
      if (HDC surface = composition.GetSurfaceDC()) {
        DrawOverlays(overlays, surface, placed, g.source, false);
        composition.ReleaseSurfaceDC(surface);
      }
    }
  }

  BOOL copied;
  if (printing) {
    SetStretchBltMode(hdc, COLORONCOLOR);
    copied = StretchBlt(hdc, destination.left, destination.top, Width(destination), Height(destination),
                        composition.GetMemoryDC(), destination.left - update.left, destination.top - update.top,
                        Width(destination), Height(destination), SRCCOPY);
    HRGN clip = CreateRectRgnIndirect(&image);
    if (clip) {
      SelectClipRgn(hdc, clip);
      // The overlays are drawn on the target itself, so a printer or metafile receives them as
      // drawing calls and not as part of the copied pixels. The clip region keeps them inside the
      // image.
      DrawOverlays(overlays, hdc, image, g.source, true);
      SelectClipRgn(hdc, nullptr);
      // SelectClipRgn works with a copy of the region, so this one still belongs to Paint and has
      // to be deleted here.
      DeleteObject(clip);
    }
  } else if (directOnComposition) {
    copied = composition.Present(hdc, request.window, destination,
                                 POINT{destination.left - update.left, destination.top - update.top});
    composition.EndDirectFrame();
  } else {
    copied = BitBlt(hdc, destination.left, destination.top, Width(destination), Height(destination),
                    composition.GetMemoryDC(), destination.left - update.left, destination.top - update.top, SRCCOPY);
  }
  GdiFlush();
  if (!copied) Report(kMsgImageCopyFailed, silent);
  return copied ? 1 : 0;
}

// Fits the view into the limits and keeps its proportions by comparing cross products. A view of
// 400 x 100 with limits of 100 x 100 gives 100 x 25, and one of 100 x 400 gives 25 x 100. Smaller
// views are enlarged to the limits, neither side falls below 1, and an empty view gives 1 x 1.
int CImageDisplay::GetThumbnailSize(CImageDataStore* store, int maxWidth, int maxHeight, int* width, int* height,
                                    int* bytesPerPixel) {
  IDisplayRenderingEngine* engine = GetDisplayRenderingEngine();
  RECT view{};
  if (!width || !height || !engine ||
      !engine->GetImageExtent(&view, &m_parameters, store, IDisplayRenderingEngine::kViewExtent, 0.0, TRUE))
    return 0;
  const long long w = Width(view), h = Height(view);
  if (w <= 0 || h <= 0) {
    *width = *height = 1;
  } else if (w * maxHeight < h * maxWidth) {
    *width = static_cast<int>(std::max<long long>(1, w * maxHeight / h));
    *height = maxHeight;
  } else {
    *height = static_cast<int>(std::max<long long>(1, h * maxWidth / w));
    *width = maxWidth;
  }
  if (bytesPerPixel) *bytesPerPixel = 3;
  return 1;
}

// Renders with the current mode's own bitmap and parameters, then scales the result into a BMP
// image in memory. Errors give null without a message.
BYTE* CImageDisplay::MakeThumbnail(CImageDataStore* store, int maxWidth, int maxHeight, BOOL bottomUp) {
  IDisplayRenderingEngine* engine = GetDisplayRenderingEngine();
  if (!store || !engine || !engine->IsStoreReadable(store) || maxWidth <= 0 || maxHeight <= 0) return nullptr;
  int width = 0, height = 0;
  if (!GetThumbnailSize(store, maxWidth, maxHeight, &width, &height, nullptr)) return nullptr;
  // BMP rows are padded to a multiple of four bytes: 25 pixels take 75 bytes and a stride of 76.
  const int stride = (3 * width + 3) & ~3;
  // The pixels start at 58: 14 bytes of file header, 40 of info header and 4 that stay zero. The
  // offset written at byte 10 has to agree.
  const std::size_t size = 58 + static_cast<std::size_t>(stride) * height;
  // The zeroed block supplies the header fields not set below, among them compression 0 for plain
  // pixels, and the row padding.
  BYTE* block = static_cast<BYTE*>(std::calloc(1, size));
  if (!block) return nullptr;
  auto fail = [&] {
    std::free(block);
    return nullptr;
  };
  // Copied bytewise because several header fields, such as the size at offset 2, are not aligned
  // for a direct write.
  auto put16 = [&](std::size_t at, WORD v) { std::memcpy(block + at, &v, 2); };
  auto put32 = [&](std::size_t at, DWORD v) { std::memcpy(block + at, &v, 4); };
  block[0] = 'B', block[1] = 'M';
  put32(2, static_cast<DWORD>(size));
  put32(10, 58);
  put32(14, 40);
  put32(18, static_cast<DWORD>(width));
  put32(22, static_cast<DWORD>(height));
  put16(26, 1);
  put16(28, 24);

  RECT view{};
  if (!engine->GetImageExtent(&view, &m_parameters, store, IDisplayRenderingEngine::kViewExtent, 0.0, TRUE))
    return fail();
  // The scale comes from the width limit even when the height decides the final size. A 100 x 400
  // view with limits of 100 x 100 is rendered at scale 1 and reduced to 25 x 100 by the pixel
  // copy.
  const double scale = Width(view) > 0 ? static_cast<double>(maxWidth) / Width(view) : 1.0;
  RECT output{};
  CDisplayBitmap* bitmap = GetDisplayBitmap(TRUE);
  if (!bitmap ||
      !engine->GetImageExtent(&output, &m_parameters, store, IDisplayRenderingEngine::kOutputExtent, scale, TRUE) ||
      !bitmap->PrepareExact(nullptr, output.left, output.top, Width(output), Height(output), Width(output),
                            Height(output), nullptr) ||
      !engine->RenderDisplayBitmap(bitmap, GetModeRowBuffer(), nullptr, store, &m_parameters, scale, 1, TRUE))
    return fail();
  bitmap->InvalidateContent();  // rendered at the thumbnail's scale, not the view's
  std::vector<BYTE> scratch;
  BYTE* rows = block + 58;
  // The rows are first collected in a scratch buffer and then stored in reverse: with 25 rows, row
  // 0 ends up as row 24.
  if (bottomUp) {
    scratch.assign(static_cast<std::size_t>(stride) * height, 0);
    rows = scratch.data();
  }
  const PixelGeometry thumbnail{rows, stride, 3, width, height, width, height, 0, 0};
  const POINT origin = bitmap->GetVisibleOrigin();
  const PixelGeometry rendered{bitmap->GetBits(), bitmap->GetStride(), bitmap->GetBytesPerPixel(),
                               bitmap->GetFullWidth(), bitmap->GetFullHeight(), bitmap->GetVisibleWidth(),
                               bitmap->GetVisibleHeight(), origin.x, origin.y};
  // Scales the whole output rectangle into the whole thumbnail. The visible origin tells the copy
  // which output pixel the bitmap's first one is.
  if (!CopyPixels(thumbnail, RECT{0, 0, width, height}, rendered, output)) return fail();
  if (bottomUp)
    for (int y = 0; y < height; ++y)
      std::memcpy(block + 58 + static_cast<std::size_t>(height - 1 - y) * stride,
                  scratch.data() + static_cast<std::size_t>(y) * stride, stride);
  // The block now belongs to the caller, who releases it with free.
  return block;
}
