#pragma once
// CSpectFrame: a small frame window that paints the visible spectrum as a
// colour band over a wavelength scale, one row per detection channel with
// the wavelengths its beam path blocks greyed out, and a row with the
// laser lines in use. The server makes none itself; whoever shows it sets
// its channel elements and laser lines. Main window thread only; the
// elements and laser lines are not owned.
#include <array>

#include "platform/afx/FrameWnd.h"

namespace yrel::hardware {

class CKqvObject;
class CLaserLines;

// The colour of a wavelength (nm): a violet-blue-green-yellow-red scale
// fading to black beyond 700 nm; black outside 101-1199 nm.
COLORREF WavelengthColor(int nanometres);

class CSpectFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CSpectFrame)

 public:
  static constexpr int kMaxChannels = 10;

  CSpectFrame() = default;

  // Channel k from 1; null clears it. The row count is the highest set.
  void SetChannelElement(int channel, CKqvObject* element);
  void SetLaserLines(CLaserLines* lines) { lines_ = lines; }
  void SetRange(int minimum, int maximum) {
    min_ = minimum;
    max_ = maximum;
  }
  int Channels() const { return channels_; }

  // Paints the whole window into the device context.
  void Paint(HDC dc, const RECT& client);
  // Where a paint put its parts.
  const RECT& LaserRow() const { return laserRow_; }
  const RECT& ChannelRows() const { return channelRows_; }
  int ScaleHeight() const { return scaleHeight_; }
  int FontHeight() const { return fontHeight_; }

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  int min_ = 400, max_ = 700;  // nanometres
  int channels_ = 0;
  int scaleHeight_ = 25;  // pixels
  int fontHeight_ = 0;    // pixels, of the last paint
  RECT laserRow_{}, channelRows_{};
  std::array<CKqvObject*, kMaxChannels + 1> elements_{};
  CLaserLines* lines_ = nullptr;
};

}  // namespace yrel::hardware
