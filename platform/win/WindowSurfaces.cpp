// Device contexts on windows: each window keeps a picture of its client
// area that GetDC and BeginPaint draw into; a window's capture composes its
// children's pictures over its own.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/win/Controls.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WindowInternals.h"
#include "platform/win/WindowScrollBars.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/WinUser.h"

using namespace yrel::platform::win;
using yrel::platform::gdi::DcKind;
using yrel::platform::gdi::DeviceContext;
using yrel::platform::gdi::PixelSurface;

namespace {

// The window's picture at its client size; a resize keeps what fits.
std::shared_ptr<PixelSurface> Backing(HWND hwnd) {
  RECT client;
  if (!GetClientRect(hwnd, &client)) return nullptr;
  int width = std::max<int>(1, client.right), height = std::max<int>(1, client.bottom);
  std::lock_guard<std::recursive_mutex> guard(WindowLock());
  WindowPtr window = PeekWindowObject(hwnd);
  if (!window) return nullptr;
  auto& backing = window->backing;
  if (!backing || backing->Width() != width || backing->Height() != height) {
    auto fresh = yrel::platform::gdi::ScreenSurface(width, height);
    std::fill(fresh->Bits(), fresh->Bits() + fresh->ByteSize(), BYTE(0xFF));
    if (backing)
      for (int y = 0; y < std::min(height, backing->Height()); ++y)
        std::copy(backing->Row(y), backing->Row(y) + 4 * std::min(width, backing->Width()), fresh->Row(y));
    backing = fresh;
  }
  return backing;
}

}  // namespace

HDC GetDC(HWND hwnd) {
  // The desktop window's DC is the screen's.
  if (!hwnd || hwnd == DesktopHandle()) return CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  auto surface = Backing(hwnd);
  if (!surface) return nullptr;
  auto dc = std::make_shared<DeviceContext>(DcKind::Window);
  dc->surface = surface;
  dc->window = hwnd;
  return static_cast<HDC>(yrel::platform::gdi::InsertObject(dc));
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

int ReleaseDC(HWND, HDC hdc) {
  auto dc = yrel::platform::gdi::FindDc(hdc);
  if (!dc || (dc->kind != DcKind::Window && dc->kind != DcKind::Information)) return 0;
  // What was drawn outside WM_PAINT (a scan's new lines, a progress bar)
  // reaches the screen: the window's on-screen peer shows its picture again.
  const HWND drawn = dc->kind == DcKind::Window ? dc->window : nullptr;
  DeleteDC(hdc);
  if (drawn && drawn != DesktopHandle()) NativeContentChanged(drawn);
  return 1;
}

namespace yrel::platform::win {

namespace {

// A group frame draws its caption and edges only, as the system's group
// boxes do: a group box button, or a window marked see-through
// (WS_EX_TRANSPARENT), such as an outside frame control.
constexpr int kFrameCaptionBand = 16, kFrameEdge = 3;

// A group box's edge runs through the middle of its caption; a frame's
// along its top.
constexpr int kGroupBoxEdgeTop = 6;

bool IsGroupBox(HWND hwnd) {
  char name[16] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return strcasecmp(name, "Button") == 0 && (GetWindowLongPtrA(hwnd, GWL_STYLE) & 0x0F) == BS_GROUPBOX;
}

bool IsSeeThroughFrame(HWND hwnd) {
  return (GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT) || IsGroupBox(hwnd);
}

// How far from the frame's left its caption reaches: the caption's text
// in the frame's font (or its parent's) after the caption's indent, none
// without a caption. Only that part of the caption band covers what lies
// under the frame.
int CaptionReach(HWND frame) {
  char caption[256] = {};
  GetWindowTextA(frame, caption, sizeof caption);
  if (!caption[0]) return 0;
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(frame, WM_GETFONT, 0, 0));
  if (!font) font = reinterpret_cast<HGDIOBJ>(SendMessageA(GetParent(frame), WM_GETFONT, 0, 0));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32A(dc, caption, static_cast<int>(strlen(caption)), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  constexpr int kIndent = 8, kSlack = 4;
  return kIndent + size.cx + kSlack;
}

// A child's border around its client area, in its parent's picture: a line
// for a bordered child, a sunken edge for a client edge (the field of an
// edit box or a list).
void DrawChildBorder(HWND child, HWND parent, HDC target) {
  const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE), exStyle = GetWindowLongPtrA(child, GWL_EXSTYLE);
  const bool line = (style & WS_BORDER) && (style & WS_CAPTION) != WS_CAPTION && !(style & WS_THICKFRAME);
  if (!(style & WS_CHILD) || (!line && !(exStyle & WS_EX_CLIENTEDGE))) return;
  RECT outer;
  GetWindowRect(child, &outer);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&outer), 2);
  if (exStyle & WS_EX_CLIENTEDGE) {
    DrawEdge(target, &outer, EDGE_SUNKEN, BF_RECT);
    InflateRect(&outer, -2, -2);
  }
  if (line) FrameRect(target, &outer, GetSysColorBrush(COLOR_WINDOWFRAME));
}

}  // namespace

HBITMAP CaptureWindow(HWND hwnd) {
  auto surface = Backing(hwnd);
  if (!surface) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), surface->Width(), -surface->Height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  std::copy(surface->Bits(), surface->Bits() + surface->ByteSize(), static_cast<BYTE*>(bits));
  HDC target = CreateCompatibleDC(nullptr);
  SelectObject(target, bitmap);
  std::vector<HWND> children;
  {
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    if (WindowPtr window = PeekWindowObject(hwnd)) children = window->children;
  }
  // Bottom of the z-order first, so the topmost child ends up on top.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (!IsWindowVisible(*it)) continue;
    HBITMAP child = CaptureWindow(*it);
    if (!child) continue;
    POINT origin{0, 0};
    MapWindowPoints(*it, hwnd, &origin, 1);
    RECT rect;
    GetClientRect(*it, &rect);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, child);
    if (IsSeeThroughFrame(*it)) {
      // Its caption and its edges only: what lies inside shows through.
      const int band = std::min<int>(kFrameCaptionBand, rect.bottom);
      const int reach = std::min<int>(CaptionReach(*it), rect.right);
      BitBlt(target, origin.x, origin.y, reach, band, source, 0, 0, SRCCOPY);
      const int edgeTop = std::min<int>(IsGroupBox(*it) ? kGroupBoxEdgeTop : 0, rect.bottom);
      BitBlt(target, origin.x, origin.y + edgeTop, rect.right, kFrameEdge, source, 0, edgeTop, SRCCOPY);
      BitBlt(target, origin.x, origin.y + rect.bottom - kFrameEdge, rect.right, kFrameEdge, source, 0,
             rect.bottom - kFrameEdge, SRCCOPY);
      BitBlt(target, origin.x, origin.y, kFrameEdge, rect.bottom, source, 0, 0, SRCCOPY);
      BitBlt(target, origin.x + rect.right - kFrameEdge, origin.y, kFrameEdge, rect.bottom, source,
             rect.right - kFrameEdge, 0, SRCCOPY);
    } else {
      BitBlt(target, origin.x, origin.y, rect.right, rect.bottom, source, 0, 0, SRCCOPY);
      DrawChildBorder(*it, hwnd, target);
    }
    PaintWindowScrollBars(*it, target, origin);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(child);
  }
  DeleteDC(target);
  return bitmap;
}

}  // namespace yrel::platform::win
