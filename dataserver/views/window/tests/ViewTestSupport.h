#pragma once
// What the image window's view tests draw with: an engine that shows a real
// store in grey and a 32-bit DIB section to draw into or capture a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/display/DisplayBitmap.h"
#include "dataserver/display/DisplayParameters.h"
#include "dataserver/display/DisplayRenderingEngine.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/status/RecordingViewStatusBar.h"
#include "dataserver/views/window/ImageWindowFrame.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/Module.h"
#include "platform/win/InputState.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"

// Shows a real store in grey (sample & 0xFF, through the store's lookup
// tables when they are not ramps), nearest sample, at the
// display's plane (section z) and time: channel 0, or in the single-channel
// mode (code 0xA0) the channel the display's plane index names.
class StoreGreyEngine final : public IDisplayRenderingEngine {
 public:
  int renders = 0;
  bool failRenders = false;  // every render fails, as on unreadable data
  bool failExtents = false;  // no image has an extent
  StoreGreyEngine() : previous_(SetDisplayRenderingEngine(this)) {}
  ~StoreGreyEngine() override { SetDisplayRenderingEngine(previous_); }

  int IsStoreReadable(CImageDataStore* store) override { return store && store->HasData(); }
  int RenderDisplayBitmap(CDisplayBitmap* bitmap, CRowBuffer*, CRowBuffer*, CImageDataStore* store,
                          CDisplayParameters* parameters, double, WORD, BOOL) override {
    ++renders;
    if (failRenders) return 0;
    const CImageGeometry g = store->GetGeometry();
    const int samples = static_cast<int>(g.m_nSamples);
    int width = 0, height = 0;
    Size(g, parameters, &width, &height);
    const POINT origin = bitmap->GetVisibleOrigin();
    std::vector<WORD> line(static_cast<size_t>(samples));
    const int channel = (parameters->m_displayMode & 0x7F0) == 0xA0 ? parameters->m_plane : 0;
    const int orientation = static_cast<int>(parameters->m_displayMode & 0xF);
    // The store's contrast, as the real engine applies it.
    CChannelLookupTables* contrast = nullptr;
    if (store->GetLookupTables(&contrast) && contrast && contrast->IsIdentity(-1)) {
      contrast->DropUse();
      contrast = nullptr;
    }
    for (int y = 0; y < bitmap->GetVisibleHeight(); ++y) {
      const int sy = static_cast<int>(static_cast<long long>(origin.y + y) * height / bitmap->GetFullHeight());
      for (int x = 0; x < bitmap->GetVisibleWidth(); ++x) {
        const int sx = static_cast<int>(static_cast<long long>(origin.x + x) * width / bitmap->GetFullWidth());
        // x-z: x across, planes down at the section's line; y-z: planes across, lines down at its sample.
        // x-t: x across, time down; t-x: time across, x down; both at the section's line.
        // z-x (6): planes across, x down at the section's line.
        int plane = parameters->m_sectionZ, row = sy, column = sx, time = parameters->m_timeIndex;
        if (orientation == 1) plane = sy, row = parameters->m_sectionY;
        if (orientation == 7) plane = sx, column = parameters->m_sectionX;
        if (orientation == 2) time = sy, row = parameters->m_sectionY;
        if (orientation == 9) time = sx, row = parameters->m_sectionY, column = sy;
        if (orientation == 6) plane = sx, row = parameters->m_sectionY, column = sy;
        if (g.GetChannelDataType(channel) == kImageType8Bit) {
          std::vector<BYTE> bytes(static_cast<size_t>(samples));
          store->ReadLine(channel, time, plane, row, samples, kImageType8Bit, bytes.data());
          std::copy(bytes.begin(), bytes.end(), line.begin());
        } else {
          store->ReadLine(channel, time, plane, row, samples, kImageType16Bit, line.data());
        }
        BYTE v = static_cast<BYTE>(line[static_cast<size_t>(column)] & 0xFF);
        if (contrast) v = static_cast<BYTE>(contrast->LookUp8(channel, v));
        BYTE* p = bitmap->GetBits() + static_cast<long long>(y) * bitmap->GetStride() + x * bitmap->GetBytesPerPixel();
        p[0] = p[1] = p[2] = v;
      }
    }
    if (contrast) contrast->DropUse();
    return 1;
  }
  // The section's size: x-y, x-z (orientation 1), x-t (2), z-x (6), y-z (7) or t-x (9).
  static void Size(const CImageGeometry& g, const CDisplayParameters* parameters, int* width, int* height) {
    const int orientation = static_cast<int>(parameters->m_displayMode & 0xF);
    *width = static_cast<int>(orientation == 7 || orientation == 6 ? g.m_nPlanes
                              : orientation == 9                   ? g.m_nTimePoints
                                                                   : g.m_nSamples);
    *height = static_cast<int>(orientation == 1                       ? g.m_nPlanes
                               : orientation == 2                     ? g.m_nTimePoints
                               : orientation == 9 || orientation == 6 ? g.m_nSamples
                                                                      : g.m_nLines);
  }
  int GetImageExtent(RECT* out, CDisplayParameters* parameters, CImageDataStore* store, int kind, double scale,
                     BOOL) override {
    if (failExtents) return 0;
    const CImageGeometry g = store->GetGeometry();
    const double s = kind == kOutputExtent ? scale : 1.0;
    int width = 0, height = 0;
    Size(g, parameters, &width, &height);
    *out = RECT{0, 0, static_cast<LONG>(width * s + 0.5), static_cast<LONG>(height * s + 0.5)};
    return 1;
  }
  int MapImageToOutput(double[4], POINT in, POINT* out, CDisplayParameters*, CImageDataStore*, double scale,
                       BOOL) override {
    *out = POINT{static_cast<LONG>(in.x * scale), static_cast<LONG>(in.y * scale)};
    return 1;
  }
  int MapOutputToImage(double[4], POINT in, POINT* out, CDisplayParameters*, CImageDataStore*, double scale,
                       BOOL) override {
    if (scale <= 0) return 0;
    *out = POINT{static_cast<LONG>(in.x / scale), static_cast<LONG>(in.y / scale)};
    return 1;
  }
  int ScaleCoordinate(int outputSpan, int windowSpan, int value) override {
    return outputSpan ? static_cast<int>(static_cast<long long>(value) * windowSpan / outputSpan) : 0;
  }
  int UnscaleCoordinate(int windowSpan, int outputSpan, int value) override {
    return windowSpan ? static_cast<int>(static_cast<long long>(value) * outputSpan / windowSpan) : 0;
  }
  int RenderOverlayPass(CDisplayBitmap*, int, int, const RECT&, CRowBuffer*, CRowBuffer*, CDisplayParameters*,
                        CImageDataStore*, BOOL) override {
    return 1;
  }

 private:
  IDisplayRenderingEngine* previous_;
};

// A 32-bit DIB section a view draws into.
class Surface {
 public:
  Surface(int cx, int cy) : cx_(cx), cy_(cy) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Surface() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  DWORD Pixel(int x, int y) const { return bits_[y * cx_ + x] & 0xFFFFFF; }
  int Grey(int x, int y) const { return static_cast<int>(bits_[y * cx_ + x] & 0xFF); }
  int cx_, cy_;

 private:
  DWORD* bits_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// A bitmap copied into a surface of its size; null without one. The bitmap
// is deleted.
inline std::unique_ptr<Surface> SurfaceOf(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !::GetObject(bitmap, sizeof info, &info)) return nullptr;
  auto surface = std::make_unique<Surface>(info.bmWidth, info.bmHeight);
  HDC memory = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(surface->dc(), 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::DeleteObject(bitmap);
  return surface;
}

// Paints the client area of a window magenta, so a later capture shows
// which parts the view drew again.
constexpr DWORD kSentinelColour = 0xFF00FF;
inline void FillClientWithSentinel(HWND window) {
  HDC dc = ::GetDC(window);
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
  RECT client{};
  ::GetClientRect(window, &client);
  ::FillRect(dc, &client, magenta);
  DeleteObject(magenta);
  ::ReleaseDC(window, dc);
}

// A click on a bar's tool bar button as the user makes it; the commands it
// posts are then run.
inline void ClickToolbarButton(CKqvToolbarControl& toolbar, int command) {
  RECT r{};
  ASSERT_TRUE(toolbar.GetButtonRectById(command, &r)) << "no button " << command;
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  toolbar.SendMessage(WM_LBUTTONUP, 0, at);
  MSG msg;
  for (int i = 0; i < 3; ++i)
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
}

// The view as it paints, drawn into a surface of its client size.
inline std::unique_ptr<Surface> DrawIntoSurface(CRecordingView* view) {
  RECT client{};
  ::GetClientRect(view->m_hWnd, &client);
  auto surface = std::make_unique<Surface>(client.right, client.bottom);
  CDC dc(surface->dc());
  view->OnPrepareDC(&dc);
  view->OnDraw(&dc);
  return surface;
}

// The client area of a window as it is now: 32-bit pixels, rows top first.
struct WindowPicture {
  int cx = 0, cy = 0;
  std::vector<DWORD> pixels;
  DWORD At(int x, int y) const { return pixels.at(static_cast<size_t>(y) * cx + x) & 0xFFFFFF; }
};

inline WindowPicture CaptureClient(HWND window) {
  WindowPicture picture;
  HBITMAP shot = yrel::platform::win::CaptureWindow(window);
  DIBSECTION section{};
  if (!shot || GetObject(shot, sizeof section, &section) != sizeof section || !section.dsBm.bmBits) {
    if (shot) DeleteObject(shot);
    return picture;
  }
  picture.cx = section.dsBm.bmWidth, picture.cy = section.dsBm.bmHeight;
  const auto* bits = static_cast<const DWORD*>(section.dsBm.bmBits);
  picture.pixels.assign(bits, bits + static_cast<size_t>(picture.cx) * picture.cy);
  DeleteObject(shot);
  return picture;
}

// What the image window's status line shows after one tick of the frame's
// status timer (the frame hands the tick to its current view).
struct StatusLineReading {
  bool found = false;
  std::string text;
  double fraction = 0;
  bool stopShown = false;
};

inline StatusLineReading ReadStatusLine(CFrameWnd* frame) {
  StatusLineReading reading;
  if (!frame || !frame->m_hWnd) return reading;
  ::SendMessage(frame->m_hWnd, WM_TIMER, CImageWindowFrame::kTickTimer, 0);
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  auto* bar =
      dynamic_cast<CRecordingViewStatusBar*>(CWnd::FromHandlePermanent(::GetDlgItem(frame->m_hWnd, kStatusBarId)));
  if (!bar) return reading;
  reading.found = true;
  reading.text = static_cast<const char*>(bar->GetText());
  reading.fraction = bar->GetFraction();
  reading.stopShown = ::IsWindowVisible(::GetDlgItem(bar->m_hWnd, kStatusStopButton)) != FALSE;
  return reading;
}

// The status line as it reads with the mouse moved to `client` over the view.
inline std::string StatusLineWithMouseAt(CRecordingView* view, POINT client) {
  ::ClientToScreen(view->m_hWnd, &client);
  yrel::platform::InjectMouse(WM_MOUSEMOVE, client, 0, ::GetAncestor(view->m_hWnd, GA_ROOT));
  return ReadStatusLine(view->GetParentFrame()).text;
}

// The cursor the view sets when the mouse moves to a client point (the
// cursor is cleared first, so a view that sets none gives null).
inline HCURSOR CursorWithMouseAt(CRecordingView* view, POINT client) {
  ::SetCursor(nullptr);
  ::ClientToScreen(view->m_hWnd, &client);
  yrel::platform::InjectMouse(WM_MOUSEMOVE, client, 0, ::GetAncestor(view->m_hWnd, GA_ROOT));
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  return ::GetCursor();
}

// The shared cursor rule of the split and gallery views, as a user meets it
// with the mouse over a cell: in mouse zoom the module's zoom cursor over the
// image, the arrow beside it, and the arrow over it with another tool.
template <class View>
void ExpectTheZoomCursorOnlyOverTheImageInMouseZoom(View* view, const RECT& cell) {
  const HCURSOR zoom = ::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(1565));
  const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
  ASSERT_NE(zoom, nullptr);
  const RECT image = view->GetImageRect();
  const POINT over{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  const POINT beside{image.right + 5, image.bottom + 5};
  RECT client{};
  ::GetClientRect(view->m_hWnd, &client);
  ASSERT_TRUE(::PtInRect(&client, beside)) << "the window is larger than the cells";
  view->ResetControlBars(2);
  EXPECT_EQ(CursorWithMouseAt(view, over), zoom);
  EXPECT_EQ(CursorWithMouseAt(view, beside), arrow);
  view->ResetControlBars(0);
  EXPECT_EQ(CursorWithMouseAt(view, over), arrow);
}
