#include "hardware/light/SpectFrame.h"

#include <cstdio>
#include <string>

#include "hardware/core/KqvObject.h"
#include "hardware/light/AttenuatorChannelOle.h"
#include "hardware/light/LaserLines.h"
#include "platform/afx/Dc.h"

namespace yrel::hardware {

IMPLEMENT_DYNCREATE(CSpectFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CSpectFrame, CFrameWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

struct Anchor {
  int nm;
  BYTE r, g, b;
};

// The scale between these colours is linear.
constexpr Anchor kAnchors[] = {
    {101, 0, 0, 0},      {380, 20, 0, 50},    {400, 34, 0, 90},   {450, 80, 0, 255},  {475, 0, 120, 255},
    {500, 0, 241, 222},  {525, 40, 255, 90},  {550, 114, 255, 0}, {575, 220, 240, 0}, {600, 255, 128, 0},
    {625, 255, 40, 40},  {650, 232, 0, 97},   {700, 132, 0, 58},  {800, 40, 0, 17},   {1000, 3, 0, 1},
    {1199, 0, 0, 0},
};

BYTE Between(BYTE a, BYTE b, int at, int from, int to) {
  return BYTE(a + (int(b) - int(a)) * (at - from) / (to - from));
}

class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)), object_(object) {}
  ~Selected() {
    SelectObject(dc_, previous_);
    DeleteObject(object_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_, object_;
};

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Text(HDC dc, int x, int y, const std::string& text) { TextOutA(dc, x, y, text.c_str(), int(text.size())); }

}  // namespace

COLORREF WavelengthColor(int nm) {
  if (nm < 101 || nm > 1199) return RGB(0, 0, 0);
  for (size_t i = 1; i < sizeof kAnchors / sizeof kAnchors[0]; ++i) {
    const Anchor& a = kAnchors[i - 1];
    const Anchor& b = kAnchors[i];
    if (nm > b.nm) continue;
    return RGB(Between(a.r, b.r, nm, a.nm, b.nm), Between(a.g, b.g, nm, a.nm, b.nm), Between(a.b, b.b, nm, a.nm, b.nm));
  }
  return RGB(0, 0, 0);
}

void CSpectFrame::SetChannelElement(int channel, CKqvObject* element) {
  if (channel < 1 || channel > kMaxChannels) return;
  elements_[size_t(channel)] = element;
  channels_ = 0;
  for (int k = 1; k <= kMaxChannels; ++k)
    if (elements_[size_t(k)]) channels_ = k;
}

void CSpectFrame::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  Paint(dc.GetSafeHdc(), client);
}

void CSpectFrame::Paint(HDC dc, const RECT& client) {
  // Sunken border.
  {
    Selected dark(dc, CreatePen(PS_SOLID, 2, RGB(100, 100, 100)));
    Line(dc, client.left, client.bottom - 1, client.left, client.top);
    LineTo(dc, client.right - 1, client.top);
  }
  {
    Selected light(dc, CreatePen(PS_SOLID, 2, RGB(220, 220, 220)));
    Line(dc, client.right - 1, client.top, client.right - 1, client.bottom - 1);
    LineTo(dc, client.left, client.bottom - 1);
  }
  const RECT inner{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
  const int w = inner.right - inner.left;
  if (w <= 0 || max_ <= min_) return;

  LOGFONTA face{};
  GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof face, &face);
  if (channels_ > 2) {
    face.lfHeight = 14;
    face.lfWidth = 6;
  }
  face.lfWeight = FW_LIGHT;
  face.lfPitchAndFamily = VARIABLE_PITCH;
  std::snprintf(face.lfFaceName, sizeof face.lfFaceName, "%s", "Arial");
  Selected font(dc, CreateFontIndirectA(&face));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  fontHeight_ = int(metrics.tmHeight);
  scaleHeight_ = fontHeight_ + 17;

  const int h = (inner.bottom - inner.top - scaleHeight_) / (channels_ + 1);
  laserRow_ = RECT{inner.left, inner.top, inner.right, inner.top + h};
  channelRows_ = RECT{inner.left, inner.top + h, inner.right, inner.top + h * (channels_ + 1)};
  const int scaleTop = inner.bottom - scaleHeight_;
  auto wavelengthAt = [&](int i) { return min_ + (max_ - min_) * i / w; };

  // Colour band.
  for (int i = 0; i < w; ++i) {
    Selected pen(dc, CreatePen(PS_SOLID, 1, WavelengthColor(wavelengthAt(i))));
    Line(dc, inner.left + i, channelRows_.top, inner.left + i, scaleTop);
  }

  // Scale band.
  const RECT scale{inner.left, scaleTop, inner.right, inner.bottom};
  Fill(dc, scale, RGB(192, 192, 192));
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF previousColour = SetTextColor(dc, RGB(0, 0, 0));
  const int base = scaleTop + scaleHeight_ * 5 / 6;
  {
    Selected thick(dc, CreatePen(PS_SOLID, 2, RGB(0, 0, 0)));
    Line(dc, inner.left, base, inner.right, base);
  }
  {
    Selected thin(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    auto xOf = [&](int nm) { return inner.left + (nm - min_) * w / (max_ - min_); };
    int lastRight = inner.left;
    for (int nm = min_; nm <= max_; nm += 10) {
      const int x = xOf(nm);
      const bool major = (nm - min_) % 100 == 0;
      const int tick = major ? 8 : (nm - min_) % 50 == 0 ? 8 : 4;
      Line(dc, x, base, x, base - tick);
      if (major && nm != min_ && nm != max_) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", nm);
        SIZE size{};
        GetTextExtentPoint32A(dc, number, int(std::string(number).size()), &size);
        Text(dc, x - size.cx / 2, scaleTop + 1, number);
        lastRight = x + size.cx / 2;
      }
    }
    Text(dc, lastRight + 3, scaleTop + 1, "nm");
  }

  // Channel rows, from the bottom up, then the laser row.
  SetTextColor(dc, RGB(255, 255, 255));
  {
    Selected white(dc, CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    for (int k = channels_; k >= 1; --k) {
      const int top = inner.top + h * k;
      Line(dc, inner.left, top, inner.right, top);
      if (CKqvObject* element = elements_[size_t(k)]) {
        Selected grey(dc, CreatePen(PS_SOLID, 1, RGB(100, 100, 100)));
        for (int i = 0; i < w; ++i)
          if (element->ChainFactor(wavelengthAt(i), false) < 0.5)
            Line(dc, inner.left + i, top + h / 4, inner.left + i, top + h * 3 / 4);
      }
      if (k <= 4) Text(dc, inner.left + 2, top + 1, "Ch" + std::to_string(k));
    }
  }
  Fill(dc, laserRow_, RGB(192, 192, 192));
  if (lines_) {
    for (long index = 0; index < lines_->Count(); ++index) {
      long nm = 0;
      double percent = 0;
      bool on = false;
      std::string laser;
      lines_->LineInfo(index, nm, percent, on, laser);
      CAttenuatorChannelOle* channel = lines_->ChannelOfWavelength(nm);
      if (!lines_->IsLaserOn(nm) || !channel || !channel->IsOn() || nm <= min_ || nm >= max_) continue;
      const int x = inner.left + int((nm - min_) * w / (max_ - min_));
      Selected pen(dc, CreatePen(PS_SOLID, 2, WavelengthColor(int(nm))));
      Line(dc, x, laserRow_.top, x, laserRow_.bottom);
    }
  }
  SetTextColor(dc, RGB(0, 0, 0));
  Text(dc, inner.left + 2, laserRow_.top + 1, "Laser");
  SetTextColor(dc, previousColour);
  SetBkMode(dc, previousMode);
}

}  // namespace yrel::hardware
