#pragma once
// The state behind an HDC and the painter that draws with it. Internal to GDI.
//
// Ownership: the object table holds a device context until DeleteDC (or
// ReleaseDC for a window's); the surface it draws on belongs to the selected
// bitmap, the window's backing picture or the printer's page. Threads: one
// thread draws with a device context at a time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/ShapeRaster.h"

namespace yrel::platform::gdi {

class MetafileRecorder;
class PrintJob;

enum class DcKind { Memory, Window, Printer, Metafile, Information };

struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP;
  POINT position{};
  POINT viewportOrg{};
  POINT windowOrg{};
  int mapMode = MM_TEXT;   // MM_TEXT or MM_ANISOTROPIC
  SIZE windowExt{1, 1};    // used by MM_ANISOTROPIC only
  SIZE viewportExt{1, 1};
  POINT brushOrg{};
  std::optional<RegionShape> clip;  // device coordinates; none: the whole surface
};

class DeviceContext : public GdiObject {
 public:
  explicit DeviceContext(DcKind kind);
  ~DeviceContext() override;

  DcKind kind;
  DcState state;
  std::vector<DcState> saved;
  std::shared_ptr<PixelSurface> surface;  // null: nothing to draw on (a metafile's)
  // The whole surface as a clipping, kept for painters while its size stays.
  RegionShape surfaceClip;
  HWND window = nullptr;
  int logPixels = 96;                     // dots per inch
  SIZE physicalPage{};                    // printers: the paper in device pixels
  POINT physicalOffset{};                 // printers: the unprintable margin
  std::unique_ptr<MetafileRecorder> recorder;
  std::unique_ptr<PrintJob> job;

  bool Scaled() const { return state.mapMode != MM_TEXT; }
  // Logical to device coordinates through origins and, when scaled, extents.
  POINT ToDevice(int x, int y) const {
    if (!Scaled())
      return POINT{x - state.windowOrg.x + state.viewportOrg.x, y - state.windowOrg.y + state.viewportOrg.y};
    return POINT{state.viewportOrg.x + Scale(x - state.windowOrg.x, state.viewportExt.cx, state.windowExt.cx),
                 state.viewportOrg.y + Scale(y - state.windowOrg.y, state.viewportExt.cy, state.windowExt.cy)};
  }
  // ToDevice of n points, the mapping looked at once.
  void ToDevice(const POINT* points, size_t n, POINT* out) const {
    if (Scaled()) {
      for (size_t i = 0; i < n; ++i) out[i] = ToDevice(points[i].x, points[i].y);
      return;
    }
    const int wx = state.windowOrg.x, wy = state.windowOrg.y, vx = state.viewportOrg.x, vy = state.viewportOrg.y;
    for (size_t i = 0; i < n; ++i) out[i] = POINT{points[i].x - wx + vx, points[i].y - wy + vy};
  }
  POINT ToLogical(int x, int y) const {
    if (!Scaled())
      return POINT{x - state.viewportOrg.x + state.windowOrg.x, y - state.viewportOrg.y + state.windowOrg.y};
    return POINT{state.windowOrg.x + Scale(x - state.viewportOrg.x, state.windowExt.cx, state.viewportExt.cx),
                 state.windowOrg.y + Scale(y - state.viewportOrg.y, state.windowExt.cy, state.viewportExt.cy)};
  }
  // A logical length in device pixels (magnitude only).
  int LengthX(int length) const { return Scaled() ? std::abs(Scale(length, state.viewportExt.cx, state.windowExt.cx)) : length; }
  int LengthY(int length) const { return Scaled() ? std::abs(Scale(length, state.viewportExt.cy, state.windowExt.cy)) : length; }
  // Device rectangle of a logical one, normalised when the mapping mirrors.
  RECT ToDevice(const RECT& r) const {
    POINT a = ToDevice(r.left, r.top), b = ToDevice(r.right, r.bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  POINT DeviceOffset() const { return ToDevice(0, 0); }

  static int Scale(int64_t value, int64_t num, int64_t den) {
    if (den == 0) return 0;
    return static_cast<int>(std::llround(static_cast<double>(value) * static_cast<double>(num) / static_cast<double>(den)));
  }
};

std::shared_ptr<DeviceContext> FindDc(HDC hdc);
// The objects selected into a device context (stock defaults when gone).
std::shared_ptr<PenObject> CurrentPen(const DeviceContext& dc);
std::shared_ptr<BrushObject> CurrentBrush(const DeviceContext& dc);
std::shared_ptr<FontObject> CurrentFont(const DeviceContext& dc);

// Draws shapes on a device context's surface through its clipping, mixing
// mode and brush origin. Coordinates given to it are device coordinates.
class Painter {
 public:
  // `mix` false: pixels are copied whatever the DC's ROP2 (FillRect and the like).
  explicit Painter(DeviceContext& dc, bool mix = true);
  bool Ready() const { return surface_ != nullptr; }

  // Pixels in the pen's colour, mixed by the DC's ROP2.
  void PenPixels(const std::vector<POINT>& pixels, const PenObject& pen);
  // Lines through `count` device points, each leaving out its end pixel,
  // written straight into a 32-bit surface: a solid 1-pixel pen copied inside
  // a rectangular clip. False, with nothing drawn, where that does not hold;
  // PenPixels of the lines' pixels then draws the same.
  bool ThinLines(const POINT* points, size_t count, const PenObject& pen);
  // A pen `width` device pixels wide along `pixels`, in the surface value
  // `value`: WidePenRows per row of spans, as PenPixels draws it;
  // WidePenByRegion through a region merged a square at a time, quadratic,
  // kept as the plain form the rows are checked against.
  void WidePenRows(const std::vector<POINT>& pixels, int width, uint32_t value);
  void WidePenByRegion(const std::vector<POINT>& pixels, int width, uint32_t value);
  // Rows filled with a brush, mixed by the DC's ROP2.
  void BrushRows(const ShapeRows& shape, const BrushObject& brush);
  void BrushRect(const RECT& rect, const BrushObject& brush);
  // Pixels set to a colour as they are (text, SetPixel).
  void ColorPixel(int x, int y, COLORREF color);
  // ColorPixel of each, the colour's value and the clipping's shape looked at once.
  void ColorPixels(const std::vector<POINT>& pixels, COLORREF color);
  // The clipping in device coordinates, limited to the surface.
  const RegionShape& Clip() const { return *clip_; }
  bool Visible(int x, int y) const;

 private:
  void Mix(int x, int y, uint32_t pen);
  DeviceContext& dc_;
  PixelSurface* surface_;
  const RegionShape* clip_;  // the DC's own clipping or surface, or combined_
  RegionShape combined_;
  int rop2_;
};

// Applies a binary (ROP2, 1..16) or ternary (the high word's index byte)
// raster operation to bit patterns.
uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dest);
uint32_t ApplyRop3(DWORD rop, uint32_t pattern, uint32_t source, uint32_t dest);
bool RopUsesSource(DWORD rop);
bool RopUsesPattern(DWORD rop);

// The brush's value at a device pixel (nullopt: a transparent pixel of a
// hatch or a hollow brush).
std::optional<uint32_t> BrushValue(const DeviceContext& dc, const PixelSurface& target, const BrushObject& brush,
                                   int x, int y);

}  // namespace yrel::platform::gdi
