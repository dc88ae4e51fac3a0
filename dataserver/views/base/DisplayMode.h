#pragma once
// IDisplayMode: the display-mode word of a view's display object and the
// zoom state painting reads. The word: bits 0-3 plane orientation, bits
// 4-10 the view type, bit 11 mono (kept by every mode setter), bit 12
// transposed, bit 13 normal orientation. Without a display every operation
// does nothing and every query answers 0.
//
// Ownership: a member of its view, bound to the display the view manager
// owns. Threads: the user-interface thread, inside the view's update lock.
#include "platform/base/WinTypes.h"

class CImageDisplay;

class IDisplayMode {
 public:
  // Mode words the views write before they paint.
  enum : DWORD {
    kClear = 0,
    kXY = 0x2001,
    kXT = 0x2002,
    kTX = 0x1009,
    kTransposedSection = 0x1007,
    kSingleChannel = 0x00A0,  // with the channel or plane as the plane index
    kLineScan = 0xF0,
    kLineScanXY = 0x20F1,
    kMeanOfRoi = 0x120,
    kMeanOfRoiXY = 0x2121,
    kMeanOfLine = 0x2132,
    kIntensityProfileTime = 0x2142,
  };
  static constexpr DWORD kMonoBit = 0x800;

  explicit IDisplayMode(CImageDisplay* display = nullptr) : m_display(display) {}
  void Bind(CImageDisplay* display) { m_display = display; }

  // Replaces the word by (word AND mono) OR value.
  void SetModeWord(DWORD value);
  // The same, then the plane index (the channel of single-channel modes).
  void SetModeWithPlane(DWORD value, int plane);
  DWORD GetModeWord() const;
  // Sets or clears the mono bit; the display's image is made again when it changes.
  void SetMono(BOOL mono);
  void SetColor(BOOL color) { SetMono(!color); }
  BOOL IsMono() const { return (GetModeWord() & kMonoBit) != 0; }
  BOOL IsOrientation(int code) const { return m_display && static_cast<int>(GetModeWord() & 0xF) == code; }
  // The view-type code (bits 4-10), in steps of 0x10.
  DWORD GetViewType() const { return GetModeWord() & 0x7F0; }

  void SetFitToWindow(BOOL fit);
  BOOL IsFitToWindow() const;
  void SetZoomIndex(int exponent);
  int GetZoomIndex() const;
  void SetMagnification(int exponent);
  int GetMagnification() const;
  void SetMagnifierCentre(int x, int y);
  BOOL SetChannelColor(int channel, COLORREF colour);
  COLORREF GetChannelColor(int channel) const;

 private:
  CImageDisplay* m_display;
};
