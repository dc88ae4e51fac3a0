#pragma once
// CDisplayBitmap: the off-screen picture into which the image painter renders
// one view before it is copied to the window, printer or metafile - a
// top-down DIB section with a memory device context, 32 bits per pixel when
// the screen runs at 32, else 24.
//
// On screens of 24 or 32 bits a frame can instead be rendered into an
// off-screen video surface (BeginDirectFrame) and copied to the window so
// that the copy never crosses the monitor's beam: by busy-waiting on the scan
// line, or by two one-shot multimedia timers. Without a video-surface library
// (VideoSurfaceLibrary.h), or when any step fails, the picture is shown by a
// plain BitBlt - always the newest one: a frame rendered into a surface is
// taken into the DIB before the plain copy.
//
// Owned by its view. The painter's thread prepares, fills and presents; the
// timer thread finishes a timer-driven copy. The frame lock orders opening,
// ending and handing over a frame; the present lock orders the timer stages
// and Destroy. Only the thread that opened a frame renders into or closes it.
#include <atomic>
#include <memory>

#include "dataserver/display/DisplayPixelCopy.h"
#include "dataserver/foundation/MultimediaTimerLibrary.h"
#include "dataserver/foundation/VideoSurfaceLibrary.h"
#include "platform/base/CriticalSection.h"
#include "platform/win/gdi/WinGdi.h"

inline constexpr DWORD kMsgInvalidImageOutput = 0x12000D04u;  // "Invalid parameter for preparing image output."
inline constexpr DWORD kMsgDibCreationFailed = 0x14100000u;   // the system's text of the last error
inline constexpr DWORD kMsgDisplayLowOnMemory = 0x14000D1Du;  // "System is low on memory."

class CDisplayBitmap {
 public:
  static constexpr long long kMaximumPixels = 0x4000000;
  static constexpr DWORD kBeamMargin = 20;  // scan lines

  // The timer library is loaded by that name when a timer-driven copy is tried.
  explicit CDisplayBitmap(const char* timerModule = "WINMM.DLL");
  ~CDisplayBitmap();
  CDisplayBitmap(const CDisplayBitmap&) = delete;
  CDisplayBitmap& operator=(const CDisplayBitmap&) = delete;

  void Destroy();
  // Makes the DIB fit: exact mode re-creates it at the visible size, growing
  // mode only when it is too small. 0 on failure (reported unless silent).
  int Prepare(HDC hdc, int originX, int originY, int visibleWidth, int visibleHeight, int fullWidth, int fullHeight,
              BOOL silent, BOOL exact, BOOL* recreated);
  int PrepareExact(HDC hdc, int originX, int originY, int visibleWidth, int visibleHeight, int fullWidth,
                   int fullHeight, BOOL* recreated) {
    return Prepare(hdc, originX, originY, visibleWidth, visibleHeight, fullWidth, fullHeight, TRUE, TRUE, recreated);
  }

  HDC GetMemoryDC() const { return m_memoryDc; }
  // The memory to render into: the open frame's surface for its owner thread, else the DIB.
  BYTE* GetBits() const;
  int GetStride() const;
  int GetBytesPerPixel() const { return m_bytesPerPixel; }
  UINT GetDibWidth() const { return m_dibWidth; }
  UINT GetDibHeight() const { return m_dibHeight; }
  int GetVisibleWidth() const { return m_visibleWidth; }
  int GetVisibleHeight() const { return m_visibleHeight; }
  int GetFullWidth() const { return m_fullWidth; }
  int GetFullHeight() const { return m_fullHeight; }
  POINT GetVisibleOrigin() const { return POINT{m_originX, m_originY}; }
  int IsDirectFrameOpen() const;
  void InvalidateContent() { m_contentValid = 0; }
  void ValidateContent() { m_contentValid = 1; }
  int IsContentValid() const { return m_contentValid; }
  int IsFastCopy() const { return m_fastCopy; }

  int CompositeFrom(const RECT& destination, const RECT& source, const CDisplayBitmap& bitmap, BOOL silent);
  // Whether CompositeFrom with these rectangles would fill all of the area
  // (this bitmap's picture coordinates) unscaled from the other bitmap's
  // memory; origin is then the other bitmap's pixel for the area's corner.
  bool CompositesUnscaled(const RECT& destination, const RECT& source, const CDisplayBitmap& bitmap,
                          const RECT& area, POINT* origin) const;
  // Opens a frame in an off-screen video surface of the DIB's size; 0 when
  // the device is not at 24 or 32 bits, a frame is open, or any step fails.
  int BeginDirectFrame(HWND window, HDC hdc);
  HDC GetSurfaceDC();
  void ReleaseSurfaceDC(HDC hdc);
  void EndDirectFrame();
  // Shows the picture in the device context at the destination from the
  // source origin; an open frame goes to the window in step with the beam.
  BOOL Present(HDC hdc, HWND window, const RECT& destination, POINT sourceOrigin);

 private:
  PixelGeometry Geometry() const;
  bool OwnsFrame() const;
  void CloseFrameLocked();
  // Takes the surface's pixels into the DIB, so that a plain copy shows them.
  bool TakeIntoDib(IVideoSurface& surface);
  int SynchronisedCopy();
  int StartTimedCopy();
  bool ReadScanLine(DWORD* line);
  DWORD TargetEdge() const;
  UINT ClampDelay(double ms) const;
  void ReleaseCopy();
  static void CALLBACK FirstStage(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR);
  static void CALLBACK SecondStage(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

  CMultimediaTimerLibrary m_timers;
  int m_bytesPerPixel = 3;
  int m_fullWidth = 0, m_fullHeight = 0;
  int m_visibleWidth = 0, m_visibleHeight = 0;
  int m_originX = 0, m_originY = 0;
  int m_stride = 0;  // bytes
  UINT m_dibWidth = 0, m_dibHeight = 0;
  BYTE* m_bits = nullptr;
  HBITMAP m_bitmap = nullptr;
  HDC m_memoryDc = nullptr;
  HGDIOBJ m_previous = nullptr;
  int m_contentValid = 0;
  int m_fastCopy = 0;          // wait for the destination's bottom edge rather than its top
  std::atomic<DWORD> m_frameOwner{0};  // thread id, 0 when no frame is open
  CRITICAL_SECTION m_frameLock;
  CRITICAL_SECTION m_presentLock;
  bool m_frameOpen = false;    // the surface is locked for rendering
  BYTE* m_surfaceBits = nullptr;
  LONG m_surfacePitch = 0;     // bytes
  DWORD m_screenHeight = 0;    // scan lines
  std::atomic<UINT> m_firstTimer{0}, m_secondTimer{0};  // set by the painter and the timer thread
  std::unique_ptr<IVideoDisplay> m_video;
  std::unique_ptr<IVideoSurface> m_surface;  // being drawn
  std::unique_ptr<IVideoSurface> m_primary;  // while a copy is under way
  RECT m_destination{};                      // screen coordinates
  RECT m_source{};                           // inside the pending surface
  HWND m_window = nullptr;
  std::unique_ptr<IVideoSurface> m_pending;  // waits to be copied
};
