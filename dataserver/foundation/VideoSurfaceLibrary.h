#pragma once
// The video-surface library through which the display bitmap copies a
// finished frame to the screen in step with the monitor's scan: the display
// driver object (monitor frequency, scan line, vertical-blank waits) and its
// surfaces. The system ships no such library, so by default none is found
// and every frame is shown by a plain copy; an installed factory (a test
// double, or a back-end that has one) supplies it.
//
// The display object and its surfaces belong to the display bitmap that made
// them; surfaces are used from the painter's thread and, while a copy is
// under way, from the multimedia timer thread, never from both at once.
#include <functional>
#include <memory>

#include "platform/base/WinTypes.h"
#include "platform/com/HResult.h"

inline constexpr HRESULT kVideoStillDrawing = static_cast<HRESULT>(0x8876021Cu);
inline constexpr HRESULT kVideoVerticalBlankInProgress = static_cast<HRESULT>(0x88760219u);
inline constexpr DWORD kWaitVerticalBlankBegin = 1;
inline constexpr DWORD kWaitVerticalBlankEnd = 4;
inline constexpr DWORD kCooperativeNormal = 8;
inline constexpr DWORD kBltWait = 0x1000000;

class IVideoSurface {
 public:
  virtual ~IVideoSurface() = default;
  virtual DWORD GetWidth() const = 0;
  virtual DWORD GetHeight() const = 0;
  // The whole surface's memory and row pitch (bytes) until Unlock.
  virtual HRESULT Lock(BYTE** bits, LONG* pitch) = 0;
  virtual HRESULT Unlock() = 0;
  // A device context of the surface, for drawing over it.
  virtual HRESULT GetDC(HDC* hdc) = 0;
  virtual HRESULT ReleaseDC(HDC hdc) = 0;
  // Copies the source's rectangle onto this surface's (the primary surface's
  // are screen coordinates, clipped to its window); kBltWait waits until the
  // blitter accepts the copy.
  virtual HRESULT Blt(const RECT& destination, IVideoSurface* source, const RECT& sourceRect, DWORD flags) = 0;
  // S_OK when the last copy is done, kVideoStillDrawing while it runs.
  virtual HRESULT GetBltStatus() = 0;
};

class IVideoDisplay {
 public:
  virtual ~IVideoDisplay() = default;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  virtual HRESULT GetMonitorFrequency(DWORD* hertz) = 0;
  // kVideoVerticalBlankInProgress while the beam is in the vertical blank.
  virtual HRESULT GetScanLine(DWORD* line) = 0;
  virtual HRESULT WaitForVerticalBlank(DWORD flags) = 0;
  // An off-screen surface of the size, bytesPerPixel (3 or 4) as the DIB's.
  virtual HRESULT CreateOffscreenSurface(DWORD width, DWORD height, int bytesPerPixel,
                                         std::unique_ptr<IVideoSurface>* out) = 0;
  // The primary (screen) surface, clipped to the window.
  virtual HRESULT CreatePrimarySurface(HWND clipWindow, std::unique_ptr<IVideoSurface>* out) = 0;
};

using VideoDisplayFactory = std::function<std::unique_ptr<IVideoDisplay>()>;

// Installs the factory display bitmaps take their display object from; an
// empty one restores the default (no library). Returns the previous one.
VideoDisplayFactory SetVideoDisplayFactory(VideoDisplayFactory factory);
// A display object of the installed factory, or null.
std::unique_ptr<IVideoDisplay> CreateVideoDisplay();
