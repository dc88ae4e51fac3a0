// The drawing context on raster bitmaps, metafiles and measuring only.
#include "diagram/render/DrawContext.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>
#include <cstring>
#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/testing/TestDib.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

class DrawContextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(StartPlotwerkErrors(), S_OK); }
  void TearDown() override { ClearRecordedError(); }
};

// Between BeginBands and EndBands a fill and the polylines after it are
// kept and drawn together; whatever else comes between draws them first.
// Each sequence draws the same bytes as with the bands not allowed.
TEST_F(DrawContextTest, KeptFillAndPolylinesDrawTheSameAsOneByOne) {
  using Step = std::function<HRESULT(CDrawContext&)>;
  const int zig[2][5] = {{2, 60, 3, 118, 40}, {1, 38, 77, 0, 79}};
  auto fill = [](LONG colour, int l, int t, int r, int b) {
    return Step([=](CDrawContext& c) { c.SetBackColour(colour); return c.FillRect(l, t, r, b); });
  };
  auto clip = [](int l, int t, int r, int b) { return Step([=](CDrawContext& c) { c.SetClipRect(l, t, r, b); return S_OK; }); };
  auto line = [&](LONG colour, int width, int count, int dy) {
    return Step([=](CDrawContext& c) {
      int ys[5];
      for (int i = 0; i < 5; ++i) ys[i] = zig[1][i] + dy;
      c.SetLineColour(colour);
      c.SetLineWidth(width);
      return c.PolyCurve(1, count, zig[0], ys);
    });
  };
  const Step lineTo = [](CDrawContext& c) { return c.LineTo(100, 10); };
  const Step text = [](CDrawContext& c) { return c.TextOut(10, 10, 5, 5, 60, 20, "Ab", 2); };
  const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
      {"fill, lines over each other", {fill(kWhite, 0, 0, 120, 80), clip(0, 0, 120, 80), line(kRed, 1, 5, 0),
                                        line(RGB(0, 0, 200), 0, 5, 1), line(kBlack, 1, 2, 2)}},
      {"lines in clip boxes", {fill(RGB(9, 9, 9), 5, 3, 110, 75), clip(10, 5, 90, 60), line(kRed, 1, 5, 0),
                               clip(-50, 20, 60, 200), line(kWhite, 1, 5, 4), clip(30, 30, 30, 60), line(kRed, 1, 5, 3)}},
      {"a wide pen between", {fill(kWhite, 0, 0, 120, 80), clip(0, 0, 120, 80), line(kRed, 1, 5, 0),
                              line(RGB(0, 200, 0), 3, 5, 2), line(kBlack, 1, 5, 4)}},
      {"a point and an inverting fill between", {fill(kWhite, 0, 0, 120, 80), clip(0, 0, 120, 80), line(kRed, 1, 5, 0),
                                                  line(kBlack, 1, 1, 5), fill(ColourNegate, 20, 10, 70, 50),
                                                  line(RGB(0, 0, 200), 1, 5, 2)}},
      {"a second fill, lines to, text", {fill(kWhite, 0, 0, 120, 80), clip(0, 0, 120, 80), line(kRed, 1, 5, 0),
                                         fill(RGB(0, 90, 0), 40, 0, 80, 80), line(kBlack, 1, 5, 2), lineTo,
                                         line(kRed, 1, 5, 6), text}},
      {"a line to and text right after kept lines", {fill(kWhite, 0, 0, 120, 80), clip(0, 0, 120, 80),
                                                     line(kRed, 1, 5, 0), lineTo, fill(kWhite, 100, 60, 120, 80),
                                                     line(kBlack, 1, 5, 2), text}},
      {"inverting lines", {fill(kWhite, 0, 0, 120, 80), clip(0, 0, 120, 80), line(ColourNegate, 1, 5, 0),
                           line(kRed, 1, 5, 1)}},
  };
  for (const auto& [name, steps] : cases) {
    SCOPED_TRACE(name);
    CTestDib plain(120, 80), bands(120, 80), untouched(120, 80);
    for (CTestDib* dib : {&plain, &bands, &untouched}) dib->Fill(RGB(1, 2, 3));
    for (CTestDib* dib : {&plain, &bands}) {
      CDrawContext context(dib->Bitmap());
      context.AllowBands(dib == &bands);
      context.BeginBands();
      for (const Step& step : steps) ASSERT_EQ(step(context), S_OK);
      ASSERT_EQ(context.EndBands(), S_OK);
    }
    EXPECT_GT(plain.Differences(untouched, 0, 0, 120, 80), 1000);
    EXPECT_EQ(bands.Differences(plain, 0, 0, 120, 80), 0);
  }
}

TEST_F(DrawContextTest, WithoutTargetItMeasuresButDrawsNothing) {
  CDrawContext context(nullptr);
  int w = 0, h = 0;
  ASSERT_EQ(context.MeasureText("Axis", 4, &w, &h), S_OK);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  EXPECT_EQ(context.FillRect(0, 0, 10, 10), kPlotwerkErrInvalidDevice);
  EXPECT_EQ(context.LineTo(5, 5), kPlotwerkErrInvalidDevice);
  EXPECT_EQ(GetRecordedError(), kPlotwerkErrInvalidDevice);
}

TEST_F(DrawContextTest, ABitmapSelectedElsewhereIsRefused) {
  CTestDib dib(10, 10);
  HDC holder = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(holder, dib.Bitmap());
  CDrawContext context(dib.Bitmap());
  EXPECT_EQ(context.FillRect(0, 0, 5, 5), E_ACCESSDENIED);
  SelectObject(holder, old);
  DeleteDC(holder);
}

TEST_F(DrawContextTest, FillsPaintTheBackgroundWithinTheBoundsAndNegateInverts) {
  CTestDib dib(20, 20);
  {
    CDrawContext context(dib.Bitmap());
    context.SetBackColour(kRed);
    context.SetClipRect(0, 0, 10, 20);
    ASSERT_EQ(context.FillRect(5, 5, 15, 15), S_OK);
    context.ClearClipRect();
    context.SetBackColour(ColourNegate);
    ASSERT_EQ(context.FillRect(0, 0, 20, 2), S_OK);
    context.SetBackColour(ColourNone);
    ASSERT_EQ(context.FillRect(0, 15, 20, 20), S_OK);
  }
  EXPECT_EQ(dib.Count(kRed, 0, 0, 20, 20), 50) << "cut at the clip rectangle's right edge";
  EXPECT_EQ(dib.Count(kBlack, 0, 0, 20, 2), 40) << "white inverted to black";
  EXPECT_EQ(dib.Count(kWhite, 0, 15, 20, 20), 100);
}

TEST_F(DrawContextTest, TextColourNegateIsRefused) {
  CDrawContext context(nullptr);
  EXPECT_EQ(context.SetTextColour(ColourNegate), E_INVALIDARG);
  EXPECT_EQ(context.GetTextColour(), 0);
}

TEST_F(DrawContextTest, LinesPaintBothEndsAndStopAtTheClipRectangle) {
  CTestDib dib(20, 10);
  {
    CDrawContext context(dib.Bitmap());
    context.MoveTo(2, 2);
    ASSERT_EQ(context.LineTo(6, 2), S_OK);
    context.SetClipRect(0, 0, 10, 10);
    context.MoveTo(2, 5);
    ASSERT_EQ(context.LineTo(18, 5), S_OK);
  }
  EXPECT_EQ(dib.Picture(kBlack, 0, 2, 20, 3), "..#####.............\n");
  EXPECT_EQ(dib.Picture(kBlack, 0, 5, 20, 6), "..########..........\n");
}

TEST_F(DrawContextTest, AOnePointCurvePaintsExactlyOnePixel) {
  for (int kind = 1; kind <= 3; ++kind) {
    CTestDib dib(10, 10);
    int x = 4, y = 6;
    {
      CDrawContext context(dib.Bitmap());
      ASSERT_EQ(context.PolyCurve(kind, 1, &x, &y), S_OK);
    }
    EXPECT_EQ(dib.Count(kBlack, 0, 0, 10, 10), 1) << kind;
    EXPECT_EQ(dib.Pixel(4, 6), kBlack);
  }
  CDrawContext context(nullptr);
  int x = 0;
  EXPECT_EQ(context.PolyCurve(4, 1, &x, &x), E_INVALIDARG);
}

TEST_F(DrawContextTest, AnUnfilledPolygonShowsEveryEdge) {
  CTestDib dib(12, 12);
  int xs[] = {2, 9, 9, 2}, ys[] = {2, 2, 9, 9};
  {
    CDrawContext context(dib.Bitmap());
    context.SetBackColour(ColourNone);
    ASSERT_EQ(context.Polygon(4, xs, ys), S_OK);
  }
  for (int i = 2; i <= 9; ++i) {
    EXPECT_EQ(dib.Pixel(2, i), kBlack) << "left edge, back to the first point " << i;
    EXPECT_EQ(dib.Pixel(9, i), kBlack);
    EXPECT_EQ(dib.Pixel(i, 2), kBlack);
    EXPECT_EQ(dib.Pixel(i, 9), kBlack);
  }
  EXPECT_EQ(dib.Pixel(5, 5), kWhite);
}

// The same drawing on the raster path and through a metafile (clipped by
// the context) covers the same pixels inside the clip rectangle.
TEST_F(DrawContextTest, MetafileClippingMatchesRasterClipping) {
  auto draw = [](HANDLE target) {
    CDrawContext context(target);
    context.SetClipRect(5, 5, 35, 35);
    context.SetBackColour(kRed);
    int px[] = {0, 20, 45, 20}, py[] = {20, 0, 20, 45};
    context.Polygon(4, px, py);
    int lx[] = {8, 30, 60, 30, 10}, ly[] = {30, 30, 10, 12, 12};
    context.PolyCurve(1, 5, lx, ly);
  };
  CTestDib raster(40, 40), replayed(40, 40);
  draw(raster.Bitmap());
  replayed.ReplayMetafile([&](HDC dc) { draw(dc); });
  EXPECT_GT(raster.Count(kRed, 5, 5, 35, 35), 300);
  EXPECT_EQ(raster.Count(kRed, 0, 0, 40, 5) + raster.Count(kBlack, 0, 0, 40, 5), 0);
  EXPECT_EQ(replayed.Count(kRed, 0, 0, 40, 5) + replayed.Count(kBlack, 0, 0, 40, 5), 0);
  EXPECT_LE(raster.Differences(replayed, 6, 6, 34, 34), 40) << "only the cut polygon edges may differ";
  // The polyline's middle piece leaves the clip rectangle; its last piece is still drawn.
  EXPECT_EQ(replayed.Pixel(20, 12), kBlack);
  EXPECT_EQ(raster.Pixel(20, 12), kBlack);
}

TEST_F(DrawContextTest, MetafileTextIsDrawnPerCharacterWithinItsBox) {
  CTestDib whole(200, 40), cut(200, 40);
  auto draw = [](HDC dc, int boxHeight) {
    CDrawContext context(dc);
    context.SetFontHeight(16);
    context.SetTextColour(0);
    context.TextOut(5, 5, 0, 0, 200, boxHeight, "Wide text", 9);
  };
  whole.ReplayMetafile([&](HDC dc) { draw(dc, 40); });
  cut.ReplayMetafile([&](HDC dc) { draw(dc, 12); });
  EXPECT_GT(whole.Count(kBlack, 0, 0, 200, 40), 20);
  EXPECT_EQ(cut.Count(kBlack, 0, 0, 200, 40), 0) << "characters reaching below the box are left out";
}

TEST_F(DrawContextTest, MetafileTextOverNegateLeavesTheBoxNegatedOnce) {
  CTestDib dib(60, 30);
  dib.ReplayMetafile([](HDC dc) {
    CDrawContext context(dc);
    context.SetBackColour(ColourNegate);
    context.SetTextColour(RGB(0, 0, 255));
    context.TextOut(2, 2, 0, 0, 60, 30, "ab", 2);
  });
  EXPECT_EQ(dib.Pixel(58, 28), kBlack);
  EXPECT_EQ(dib.Pixel(0, 0), kBlack);
}

TEST_F(DrawContextTest, TextBlocksMeasureLinesAndWidenForALongWord) {
  CDrawContext context(nullptr);
  int lineW = 0, lineH = 0;
  ASSERT_EQ(context.MeasureText("abc", 3, &lineW, &lineH), S_OK);
  struct Case {
    const char* text;
    bool wrap;
    int wrapWidth;
    int lines;
  } cases[] = {
      {"abc", false, 0, 1},
      {"abc\r\nabc\n\rabc", false, 0, 3},
      {"abc\n\nabc", false, 0, 3},
      {"abc abc abc", true, lineW + 2, 3},
  };
  for (const Case& c : cases) {
    context.SetWordWrap(c.wrap);
    int w = c.wrapWidth, h = 0;
    ASSERT_EQ(context.MeasureTextBlock(&w, &h, c.text), S_OK);
    EXPECT_EQ(h, c.lines * lineH) << c.text;
  }
  context.SetWordWrap(true);
  int w = 5, h = 0;
  ASSERT_EQ(context.MeasureTextBlock(&w, &h, "abcabcabc"), S_OK);
  EXPECT_GT(w, 5) << "a word wider than the wrap width widens the block";
  int nw = 0, nh = 0;
  ASSERT_EQ(context.MeasureTextBlock(&nw, &nh, nullptr), S_OK);
  EXPECT_EQ(nw + nh, 0);
}

TEST_F(DrawContextTest, CentredTextBlocksCentreEachLineAndTheBlock) {
  CTestDib dib(200, 100);
  {
    CDrawContext context(dib.Bitmap());
    context.SetBackColour(kRed);
    context.SetTextAlign(4);
    ASSERT_EQ(context.DrawTextBlock(0, 0, 200, 100, "MM\nMM"), S_OK);
    context.SetTextAlign(9);
    EXPECT_EQ(context.DrawTextBlock(0, 0, 10, 10, "x"), E_UNEXPECTED);
  }
  int left = 200, right = 0, top = 100, bottom = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (dib.Pixel(x, y) == kBlack) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_LT(left, right);
  EXPECT_NEAR(left + right, 200, 4);
  EXPECT_NEAR(top + bottom, 100, 8);
  EXPECT_EQ(dib.Pixel(0, 0), kRed) << "the band above the block is filled";
}

TEST_F(DrawContextTest, ThreeDFramesUseTheButtonColours) {
  CTestDib dib(10, 10);
  {
    CDrawContext context(dib.Bitmap());
    ASSERT_EQ(context.Frame3d(0, 0, 10, 10, false), S_OK);
  }
  EXPECT_EQ(dib.Pixel(0, 0), CDrawContext::ResolveColour(ColourButtonHighlight));
  EXPECT_EQ(dib.Pixel(9, 5), CDrawContext::ResolveColour(ColourButtonShadow));
  EXPECT_EQ(dib.Pixel(5, 9), CDrawContext::ResolveColour(ColourButtonShadow));
  EXPECT_EQ(dib.Pixel(5, 5), kWhite);
}

}  // namespace

#include "platform/win/WinUser.h"

namespace {

TEST_F(DrawContextTest, WindowsAndTheirDcsAreRasterTargetsOfTheirClientSize) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 120, 80, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  RECT client{};
  GetClientRect(window, &client);
  {
    CDrawContext context(window);
    context.SetBackColour(kRed);
    ASSERT_EQ(context.FillRect(0, 0, 10, 10), S_OK);
    EXPECT_TRUE(context.IsRaster());
    EXPECT_EQ(context.ClipRight(), client.right);
    EXPECT_EQ(context.ClipBottom(), client.bottom);
  }
  HDC dc = GetDC(window);
  EXPECT_EQ(GetPixel(dc, 5, 5), kRed);
  {
    CDrawContext context(dc);
    EXPECT_EQ(context.ClipRight(), client.right) << "a window's DC maps one to one";
    EXPECT_TRUE(context.IsRaster());
  }
  ReleaseDC(window, dc);
  DestroyWindow(window);
  CDrawContext notAWindow(reinterpret_cast<HANDLE>(0x1234));
  EXPECT_EQ(notAWindow.FillRect(0, 0, 1, 1), kPlotwerkErrInvalidDevice);
}

TEST_F(DrawContextTest, AScaledWindowDcIsRasterWithoutADeviceSizeUntilClipped) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 120, 80, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  HDC dc = GetDC(window);
  ASSERT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
  ASSERT_TRUE(SetWindowExtEx(dc, 300, 300, nullptr));  // three logical units per two pixels
  ASSERT_TRUE(SetViewportExtEx(dc, 200, 200, nullptr));
  const std::string text = "Wide iiilll 111 mmm";
  {
    CDrawContext context(dc);
    ASSERT_EQ(context.Attach(), S_OK);
    EXPECT_TRUE(context.IsRaster());
    EXPECT_EQ(context.ClipLeft(), INT_MIN) << "no device size: unlimited bounds";
    EXPECT_EQ(context.ClipTop(), INT_MIN);
    EXPECT_EQ(context.ClipRight(), INT_MAX);
    EXPECT_EQ(context.ClipBottom(), INT_MAX);

    // The raster path measures the whole string in the context's font,
    // which stays selected in the DC while the context lives.
    int width = 0, height = 0;
    ASSERT_EQ(context.MeasureText(text.c_str(), static_cast<int>(text.size()), &width, &height), S_OK);
    SIZE whole{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &whole));
    EXPECT_EQ(width, whole.cx);
    EXPECT_EQ(height, whole.cy);

    context.SetBackColour(kWhite);
    ASSERT_EQ(context.FillRect(-1000, -1000, 1000, 1000), S_OK) << "nothing of its own cuts it";
    context.SetClipRect(30, 30, 90, 90);  // pixels 20 to 59
    EXPECT_EQ(context.ClipLeft(), 30);
    EXPECT_EQ(context.ClipBottom(), 90);
    context.SetBackColour(kRed);
    ASSERT_EQ(context.FillRect(-1000, -1000, 1000, 1000), S_OK);
    context.SetLineColour(RGB(0, 0, 255));
    context.SetLineWidth(2);
    context.MoveTo(-100, 60);  // pixel row 40
    ASSERT_EQ(context.LineTo(400, 60), S_OK);
  }
  ReleaseDC(window, dc);
  HDC plain = GetDC(window);
  int red = 0, blue = 0, outside = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      const COLORREF pixel = GetPixel(plain, x, y);
      const bool inside = x >= 20 && x < 60 && y >= 20 && y < 60;
      if (pixel == kRed) ++red;
      if (pixel == RGB(0, 0, 255)) ++blue;
      if (!inside && pixel != kWhite) ++outside;
    }
  EXPECT_EQ(outside, 0) << "drawing stops at the clip rectangle";
  EXPECT_GT(blue, 0);
  EXPECT_EQ(red + blue, 1600) << "the clip rectangle is filled whole";
  EXPECT_EQ(GetPixel(plain, 40, 40), RGB(0, 0, 255));
  ReleaseDC(window, plain);
  DestroyWindow(window);
}

TEST_F(DrawContextTest, PrinterDcsTakeThePathWithoutAPixelGrid) {
  HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  {
    CDrawContext context(printer);
    ASSERT_EQ(context.Attach(), S_OK);
    EXPECT_FALSE(context.IsRaster());
    EXPECT_EQ(context.ClipRight(), INT_MAX) << "no device size";
  }
  DeleteDC(printer);
}

}  // namespace
