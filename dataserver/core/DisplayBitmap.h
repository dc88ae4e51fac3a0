#pragma once
// CDisplayBitmap: the off-screen picture into which the image painter renders
// one view before it is copied to the window, printer or metafile - a
// top-down DIB section with a memory device context, 32 bits per pixel when
// the screen runs at 32, else 24.
//
// Frames copied in step with the monitor's scan need a video-surface
// library, which this system does not have: every frame is rendered into
// the DIB and shown by a plain copy.
//
// Owned by its view; the painter's thread prepares, fills and presents.
#include "dataserver/core/DisplayPixelCopy.h"
#include "platform/win/gdi/WinGdi.h"

inline constexpr DWORD kMsgInvalidImageOutput = 0x12000D04u;  // "Invalid parameter for preparing image output."
inline constexpr DWORD kMsgDibCreationFailed = 0x14100000u;   // the system's text of the last error
inline constexpr DWORD kMsgDisplayLowOnMemory = 0x14000D1Du;  // "System is low on memory."

class CDisplayBitmap {
 public:
  static constexpr long long kMaximumPixels = 0x4000000;

  CDisplayBitmap() = default;
  ~CDisplayBitmap() { Destroy(); }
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
  BYTE* GetBits() const { return m_bits; }
  int GetStride() const { return m_stride; }
  int GetBytesPerPixel() const { return m_bytesPerPixel; }
  UINT GetDibWidth() const { return m_dibWidth; }
  UINT GetDibHeight() const { return m_dibHeight; }
  int IsDirectFrameOpen() const { return 0; }
  void InvalidateContent() { m_contentValid = 0; }
  void ValidateContent() { m_contentValid = 1; }
  int IsContentValid() const { return m_contentValid; }

  int CompositeFrom(const RECT& destination, const RECT& source, const CDisplayBitmap& bitmap, BOOL silent);
  // A frame in video memory never opens here (0): the painter renders into the DIB.
  int BeginDirectFrame(HWND, HDC) { return 0; }
  // Shows the DIB in the device context at the destination from the source origin.
  BOOL Present(HDC hdc, HWND window, const RECT& destination, POINT sourceOrigin);

 private:
  PixelGeometry Geometry() const;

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
};
