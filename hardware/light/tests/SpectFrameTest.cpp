// The spectral window painted into a memory device context: the colour
// band, the blocked wavelengths of a channel greyed, the laser lines in use
// at their x, the scale and the font of many rows.
#include <gtest/gtest.h>

#include "hardware/core/KqvObject.h"
#include "hardware/light/LaserOle.h"
#include "hardware/light/SpectFrame.h"
#include "hardware/light/tests/LightBoot.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::hardware {
namespace {

// A beam-path element that blocks the light below its edge.
class Edge : public CKqvObject {
 public:
  explicit Edge(double nm) : edge_(nm) {}
  double TransmissionFactor(double nm) override { return nm < edge_ ? 0.1 : 0.9; }

 private:
  double edge_;
};

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  RECT Client() const { return RECT{0, 0, width_, height_}; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

TEST(SpectFrameTest, TheTellingWavelengthsHaveTheirColours) {
  const struct {
    int nm;
    COLORREF colour;
  } cases[] = {{400, RGB(34, 0, 90)},   {450, RGB(80, 0, 255)},  {500, RGB(0, 241, 222)}, {550, RGB(114, 255, 0)},
               {600, RGB(255, 128, 0)}, {650, RGB(232, 0, 97)},  {700, RGB(132, 0, 58)},  {800, RGB(40, 0, 17)},
               {1000, RGB(3, 0, 1)},    {1199, RGB(0, 0, 0)},    {100, RGB(0, 0, 0)},     {1200, RGB(0, 0, 0)}};
  for (const auto& c : cases) EXPECT_EQ(WavelengthColor(c.nm), c.colour) << c.nm;
}

class SpectFramePaintTest : public testing::LightBootFixture {
 protected:
  // The x of a wavelength in a window `width` wide (2-pixel border).
  static int X(int nm, int width) { return 2 + (nm - 400) * (width - 4) / 300; }
};

TEST_F(SpectFramePaintTest, BandBlockedColumnsAndLaserLinesLandWhereTheyBelong) {
  Call([&] {
    CLaserOle::Devices().Find("Argon")->SelectMode(1);
    Lines().PutbChannelOn(0, 488, true);
    return true;
  });
  Edge blocking(500), open(0);
  CSpectFrame frame;
  frame.SetChannelElement(1, &blocking);
  frame.SetChannelElement(2, &open);
  frame.SetLaserLines(&Lines());
  const int width = 304, height = 200;
  Canvas canvas(width, height);
  frame.Paint(canvas.dc(), canvas.Client());
  ASSERT_EQ(frame.Channels(), 2);
  const RECT rows = frame.ChannelRows();
  const int row = (rows.bottom - rows.top) / 2;
  const int middle1 = rows.top + row / 2, middle2 = rows.top + row + row / 2;
  // Channel 1 blocks below 500 nm, channel 2 nothing.
  EXPECT_EQ(canvas.At(X(450, width), middle1), RGB(100, 100, 100));
  EXPECT_EQ(canvas.At(X(450, width), middle2), WavelengthColor(450));
  EXPECT_EQ(canvas.At(X(600, width), middle1), WavelengthColor(600));
  // The 488 nm line is on in a track and its laser runs; 543 nm is not.
  const RECT laser = frame.LaserRow();
  const int y = (laser.top + laser.bottom) / 2;
  EXPECT_EQ(canvas.At(X(488, width), y), WavelengthColor(488));
  EXPECT_EQ(canvas.At(X(543, width), y), RGB(192, 192, 192));
  // The scale band sits at the bottom, light grey.
  EXPECT_EQ(canvas.At(width / 2 + 7, height - 4), RGB(192, 192, 192));
  EXPECT_EQ(frame.ScaleHeight(), frame.FontHeight() + 17);
  // The sunken border.
  EXPECT_EQ(canvas.At(0, height / 2), RGB(100, 100, 100));
  EXPECT_EQ(canvas.At(width - 1, height / 2), RGB(220, 220, 220));
}

TEST(SpectFrameFontTest, ThreeChannelsTakeTheSmallFont) {
  Edge a(0), b(0), c(0);
  CSpectFrame frame;
  Canvas canvas(300, 200);
  frame.SetChannelElement(1, &a);
  frame.SetChannelElement(2, &b);
  frame.Paint(canvas.dc(), canvas.Client());
  const int twoRows = frame.FontHeight();
  frame.SetChannelElement(3, &c);
  frame.Paint(canvas.dc(), canvas.Client());
  EXPECT_EQ(frame.FontHeight(), 14);
  EXPECT_NE(twoRows, 0);
  frame.SetChannelElement(3, nullptr);
  EXPECT_EQ(frame.Channels(), 2);
}

}  // namespace
}  // namespace yrel::hardware
