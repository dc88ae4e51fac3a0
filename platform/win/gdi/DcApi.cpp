// Device contexts: creation, saved states, modes, origins and capabilities.
#include <cstring>

#include "platform/base/LastError.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/DisplayMetrics.h"
#include "platform/win/gdi/MetafileRecorder.h"
#include "platform/win/gdi/PaperSizes.h"
#include "platform/win/gdi/PrintJob.h"
#include "platform/win/gdi/WinGdi.h"

using namespace yrel::platform::gdi;

namespace {

// The printer prints at 150 dots per inch on its paper sizes (A4 unless
// the settings say another), with a margin of a quarter inch that it cannot
// print.
constexpr int kPrinterDpi = 150;
// A quarter of 150 dots is 37.5, rounded up.
constexpr int kPrinterMargin = 38;

// Tenths of a millimetre in printer dots.
int Dots(int tenths) { return (tenths * kPrinterDpi + 127) / 254; }

template <typename T>
T Swap(T& field, T value) {
  T old = field;
  field = value;
  return old;
}

// Does nothing for a context without a recorder, so callers need not test for one.
void Record(DeviceContext& dc, MetaOp op, std::vector<int32_t> ints) {
  if (dc.recorder) dc.recorder->Add(op, std::move(ints));
}

}  // namespace

HDC CreateCompatibleDC(HDC hdc) {
  auto dc = std::make_shared<DeviceContext>(DcKind::Memory);
  // A new memory DC holds a 1 x 1 monochrome bitmap until one is selected.
  dc->surface = std::make_shared<PixelSurface>(1, 1, 1, true);
  // An unknown or null source leaves the default of 96 dots per inch.
  if (auto source = FindDc(hdc)) dc->logPixels = source->logPixels;
  return static_cast<HDC>(InsertObject(dc));
}

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR, const void* settings) {
  // The driver name wins over the device name. Whatever is not "DISPLAY" in any letter case, two
  // null names included, becomes a printer.
  std::string name = driver ? driver : (device ? device : "");
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name == "DISPLAY") {
    // An information context is as large as the virtual screen, and GetDeviceCaps reads its size
    // from this surface.
    auto dc = std::make_shared<DeviceContext>(DcKind::Information);
    RECT screen = yrel::platform::VirtualScreenRect();
    dc->surface = ScreenSurface(screen.right - screen.left, screen.bottom - screen.top);
    return static_cast<HDC>(InsertObject(dc));
  }
  auto dc = std::make_shared<DeviceContext>(DcKind::Printer);
  dc->logPixels = kPrinterDpi;
  // The settings' paper and orientation (a landscape page turns the paper).
  const auto* mode = static_cast<const DEVMODEA*>(settings);
  // A DEVMODE member counts only when its dmFields bit is set, so the paper size is not read
  // without DM_PAPERSIZE.
  const PaperSize& paper = FindPaper(mode && (mode->dmFields & DM_PAPERSIZE) ? mode->dmPaperSize : DMPAPER_A4);
  // A paper of 2100 by 2970 tenths of a millimetre becomes 1240 by 1754 dots.
  dc->physicalPage = SIZE{Dots(paper.width), Dots(paper.height)};
  if (mode && (mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE)
    dc->physicalPage = SIZE{dc->physicalPage.cy, dc->physicalPage.cx};
  dc->physicalOffset = POINT{kPrinterMargin, kPrinterMargin};
  return static_cast<HDC>(InsertObject(dc));
}

BOOL DeleteDC(HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  // The bitmap is let go first, so that it does not keep pointing at a context that is gone. The
  // job is finished while the context is still in the table, and the local pointer keeps the
  // context alive until the function returns.
  if (auto bitmap = Find<BitmapObject>(dc->state.bitmap)) bitmap->selectedInto = nullptr;
  if (dc->job) dc->job->Finish();
  RemoveObject(hdc);
  return TRUE;
}

int SaveDC(HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc) return 0;
  Record(*dc, MetaOp::SaveDC, {});
  dc->saved.push_back(dc->state);
  // The new depth, counted from 1, is the number RestoreDC takes to come back to this state.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int which) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  // Negative numbers count back from the newest state, positive ones from the oldest. With three
  // saved, -1 gives index 2 and 1 gives index 0; 0 gives -1 and is refused.
  int index = which < 0 ? count + which : which - 1;
  if (index < 0 || index >= count) return FALSE;
  Record(*dc, MetaOp::RestoreDC, {which});
  HBITMAP selected = dc->state.bitmap;
  dc->state = dc->saved[static_cast<size_t>(index)];
  dc->state.bitmap = selected;  // the bitmap stays selected, as the surface does
  // Drops the restored state and those saved after it: going back to number 2 of 3 leaves one. The
  // state must be copied out before this.
  dc->saved.resize(static_cast<size_t>(index));
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  auto dc = FindDc(hdc);
  if (!dc) return 0;
  bool printer = dc->kind == DcKind::Printer;
  // A printer reports its printable area, the page less the margin on both sides: 1240 - 2 * 38 =
  // 1164 dots.
  int width = printer ? dc->physicalPage.cx - 2 * dc->physicalOffset.x : dc->surface ? dc->surface->Width() : 0;
  int height = printer ? dc->physicalPage.cy - 2 * dc->physicalOffset.y : dc->surface ? dc->surface->Height() : 0;
  // These kinds report the screen's size, whatever the size of their own surface; a memory context
  // may hold a 1 x 1 bitmap.
  if (dc->kind == DcKind::Window || dc->kind == DcKind::Metafile || dc->kind == DcKind::Memory) {
    RECT screen = yrel::platform::VirtualScreenRect();
    width = screen.right - screen.left, height = screen.bottom - screen.top;
  }
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY:
      return printer ? DT_RASPRINTER : dc->kind == DcKind::Metafile ? DT_METAFILE : DT_RASDISPLAY;
    case HORZRES:
    case DESKTOPHORZRES: return width;
    case VERTRES:
    case DESKTOPVERTRES: return height;
    // Millimetres, cut to whole ones: 1920 pixels at 96 dots per inch give 508.
    case HORZSIZE: return width * 254 / (dc->logPixels * 10);
    case VERTSIZE: return height * 254 / (dc->logPixels * 10);
    case BITSPIXEL:
      // The depth follows the selected bitmap, so a new memory context answers 1.
      if (dc->kind == DcKind::Memory && dc->surface) return dc->surface->BitsPerPixel();
      return printer ? 24 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY: return 36;  // square pixels on every device
    // The diagonal of a 36 by 36 pixel, 50.9 rounded up.
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return dc->logPixels;
    // The whole paper with its margins, unlike HORZRES; 0 for anything but a printer.
    case PHYSICALWIDTH: return printer ? dc->physicalPage.cx : 0;
    case PHYSICALHEIGHT: return printer ? dc->physicalPage.cy : 0;
    case PHYSICALOFFSETX: return printer ? dc->physicalOffset.x : 0;
    case PHYSICALOFFSETY: return printer ? dc->physicalOffset.y : 0;
  }
  return 0;
}

// Defines a setter and getter pair for one state field. The setter records the call, stores the
// value without checking its range and returns the previous one. Both return 0 for an unknown
// handle, which for a colour is also the value of black.
#define DC_FIELD(Name, Field, Type, Op)                       \
  Type Set##Name(HDC hdc, Type value) {                       \
    auto dc = FindDc(hdc);                                    \
    if (!dc) return 0;                                        \
    Record(*dc, MetaOp::Op, {static_cast<int32_t>(value)});   \
    return Swap(dc->state.Field, value);                      \
  }                                                           \
  Type Get##Name(HDC hdc) {                                   \
    auto dc = FindDc(hdc);                                    \
    return dc ? dc->state.Field : 0;                          \
  }

DC_FIELD(TextColor, textColor, COLORREF, TextColor)
DC_FIELD(BkColor, bkColor, COLORREF, BkColor)
DC_FIELD(BkMode, bkMode, int, BkMode)
DC_FIELD(ROP2, rop2, int, Rop2)
DC_FIELD(PolyFillMode, polyFillMode, int, PolyFillMode)
DC_FIELD(StretchBltMode, stretchMode, int, StretchMode)
DC_FIELD(TextAlign, textAlign, UINT, TextAlign)

int SetMapMode(HDC hdc, int mode) {
  // Device pixels, or the free mapping of window and viewport extents.
  auto dc = FindDc(hdc);
  // Other mapping modes are refused with 0 and change nothing.
  if (!dc || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) return 0;
  int old = dc->state.mapMode;
  // Going back to MM_TEXT resets both extents, so a later MM_ANISOTROPIC starts at one to one. As
  // SetExtent ignores values under MM_TEXT, the mode has to be set before the extents.
  if (mode == MM_TEXT) dc->state.windowExt = dc->state.viewportExt = SIZE{1, 1};
  dc->state.mapMode = mode;
  return old;
}

int GetMapMode(HDC hdc) {
  auto dc = FindDc(hdc);
  return dc ? dc->state.mapMode : 0;
}

namespace {

// Serves both extents through a pointer to the state's member.
BOOL SetExtent(HDC hdc, SIZE DcState::*field, int cx, int cy, LPSIZE old) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  // Filled in before the checks, so the caller gets the current extent even when the new one is
  // ignored or refused.
  if (old) *old = dc->state.*field;
  // MM_TEXT keeps its one-to-one extents; a zero extent is refused.
  if (dc->state.mapMode == MM_TEXT) return TRUE;
  // The extents serve as divisors in DeviceContext::Scale, so zero must not be stored.
  if (cx == 0 || cy == 0) return FALSE;
  dc->state.*field = SIZE{cx, cy};
  return TRUE;
}

}  // namespace

BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE old) { return SetExtent(hdc, &DcState::windowExt, cx, cy, old); }

BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE old) {
  return SetExtent(hdc, &DcState::viewportExt, cx, cy, old);
}

namespace {

BOOL SetOrigin(HDC hdc, POINT DcState::*field, MetaOp op, int x, int y, LPPOINT old) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  // Read before the store; the other order would hand back the new origin.
  if (old) *old = dc->state.*field;
  dc->state.*field = POINT{x, y};
  Record(*dc, op, {x, y});
  return TRUE;
}

}  // namespace

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return SetOrigin(hdc, &DcState::viewportOrg, MetaOp::ViewportOrg, x, y, old);
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return SetOrigin(hdc, &DcState::windowOrg, MetaOp::WindowOrg, x, y, old);
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  POINT o = dc->state.viewportOrg;
  // Goes through the setter, so a recorder gets the absolute origin: (10, 20) moved by (5, -5) is
  // recorded as (15, 15).
  return SetViewportOrgEx(hdc, o.x + dx, o.y + dy, old);
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
  auto dc = FindDc(hdc);
  if (!dc || !origin) return FALSE;
  *origin = dc->state.viewportOrg;
  return TRUE;
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE extent) {
  auto dc = FindDc(hdc);
  if (!dc || !extent) return FALSE;
  *extent = dc->state.windowExt;
  return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE extent) {
  auto dc = FindDc(hdc);
  if (!dc || !extent) return FALSE;
  *extent = dc->state.viewportExt;
  return TRUE;
}

HWND WindowFromDC(HDC hdc) {
  auto dc = FindDc(hdc);
  // Other kinds have no window and give null.
  return dc && dc->kind == DcKind::Window ? dc->window : nullptr;
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin) {
  auto dc = FindDc(hdc);
  if (!dc || !origin) return FALSE;
  *origin = dc->state.windowOrg;
  return TRUE;
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.brushOrg;
  // Shifts where hatches and patterns start; BrushValue subtracts this origin from each device
  // pixel.
  dc->state.brushOrg = POINT{x, y};
  return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  // Converts in place; a count of zero or less changes nothing and still succeeds.
  for (int i = 0; i < count; ++i) points[i] = dc->ToLogical(points[i].x, points[i].y);
  return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  // Scaled coordinates are rounded, so a round trip need not return the same point: with a window
  // extent of 2 and a viewport extent of 1, logical 3 becomes device 2, which DPtoLP turns into 4.
  for (int i = 0; i < count; ++i) points[i] = dc->ToDevice(points[i].x, points[i].y);
  return TRUE;
}
