/*
 * Checks the automatic region colours, the swatch bitmaps painted with them, and the two popups
 * that pick a colour or a line width. The plain tests call the colour functions and read the
 * returned DIB's memory through a small owning wrapper. The popup tests need a live parent: a
 * fixture creates a frame that records WM_COMMAND, a helper plays a mouse release over a cell, and
 * the test then reads the popup's value and the recorded command. The last test compares black
 * pixel counts of a loaded bitmap with those of a drawn cell.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "platform/win/Resources.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/toolbars/controls/LineWidthPopup.h"
#include "dataserver/toolbars/tools/RoiColorPopup.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "platform/afx/Afx.h"

namespace {

// Indices 0 to 5 are the base colours at full brightness. Each later run of six repeats them with
// a factor f, a lit channel being 255 * (f * 0.65 + 0.35) cut to an integer. Index 6 has f = 0.5,
// so 172.1 becomes 172; index 12 has f = 0.75 and gives 213. A negative index gives black.
TEST(RoiColors, TheAutomaticColoursRunThroughTheBaseColoursAndThenDarken) {
  struct Case {
    int index;
    COLORREF color;
  } cases[] = {
      {0, RGB(255, 0, 0)},   {1, RGB(0, 255, 0)},   {2, RGB(0, 0, 255)},  {3, RGB(255, 255, 0)},
      {4, RGB(0, 255, 255)}, {5, RGB(255, 0, 255)}, {6, RGB(172, 0, 0)},  {7, RGB(0, 172, 0)},
      {12, RGB(213, 0, 0)},  {18, RGB(130, 0, 0)},  {24, RGB(234, 0, 0)}, {-1, RGB(0, 0, 0)},
      {-600, RGB(0, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(GetAutoRoiColor(c.index), c.color) << c.index;
  // Brightness steps 5..8: 0.625, 0.375, 0.125, 0.9375.
  const double factors[] = {0.625, 0.375, 0.125, 0.9375};
  // 6 * k is the red entry of run k, so its red channel alone shows the factor: index 30 gives 255
  // * 0.75625 = 192.8, cut to 192.
  for (int k = 5; k <= 8; ++k)
    EXPECT_EQ(GetRValue(GetAutoRoiColor(6 * k)), static_cast<int>(255 * (factors[k - 5] * 0.65 + 0.35))) << k;
  std::vector<COLORREF> first;
  for (int i = 0; i < 60; ++i) first.push_back(GetAutoRoiColor(i));
  for (int i = 0; i < 60; ++i)
    for (int j = i + 1; j < 60; ++j) EXPECT_NE(first[i], first[j]) << i << " " << j;
}

// The swatch's pixels, row 0 at the top.
struct Swatch {
  // Takes ownership of the handle and deletes it at the end of the scope, so a handle belongs in
  // one Swatch. For a null handle section stays zeroed and At must not be called, which is why the
  // tests assert the handle first.
  explicit Swatch(HBITMAP bitmap) : bitmap(bitmap) {
    if (bitmap) GetObjectA(bitmap, sizeof section, &section);
  }
  ~Swatch() {
    if (bitmap) DeleteObject(bitmap);
  }
  // A bottom-up DIB stores its lowest row first, so y = 0 of a 6-row bitmap is memory row 5. At 32
  // bits a pixel rows need no padding, hence the plain width as stride. The pixel holds red in
  // bits 16 to 23 while a COLORREF has it lowest, so the channels are taken apart and rebuilt.
  COLORREF At(int x, int y) const {
    const int h = section.dsBm.bmHeight;
    const auto* row = static_cast<const uint32_t*>(section.dsBm.bmBits) + static_cast<size_t>(h - 1 - y) * section.dsBm.bmWidth;
    const uint32_t p = row[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  HBITMAP bitmap;
  DIBSECTION section{};
};

TEST(RoiColors, AColourSwatchIsAFramedBottomUpDib) {
  Swatch swatch(CreateRoiColorSwatch(RECT{0, 0, 10, 6}, RGB(12, 200, 99)));
  ASSERT_NE(swatch.bitmap, nullptr);
  EXPECT_EQ(swatch.section.dsBm.bmBitsPixel, 32);
  EXPECT_EQ(swatch.section.dsBmih.biHeight, 6) << "bottom-up";
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(swatch.At(x, 0), RGB(0, 0, 0));
    EXPECT_EQ(swatch.At(x, 5), RGB(0, 0, 0));
  }
  for (int y = 1; y < 5; ++y) {
    EXPECT_EQ(swatch.At(0, y), RGB(0, 0, 0));
    EXPECT_EQ(swatch.At(9, y), RGB(0, 0, 0));
    for (int x = 1; x < 9; ++x) EXPECT_EQ(swatch.At(x, y), RGB(12, 200, 99)) << x << "," << y;
  }
  EXPECT_EQ(CreateRoiColorSwatch(RECT{0, 0, 0, 5}, RGB(1, 2, 3)), nullptr);
}

TEST(RoiColors, TheAutoSwatchShowsTheGradientInsideItsFrame) {
  // Eight columns: inside the frame exactly the second to seventh control colours.
  Swatch narrow(CreateRoiColorSwatch(RECT{0, 0, 8, 40}, kAutoRoiColor));
  ASSERT_NE(narrow.bitmap, nullptr);
  // At width 8, column x falls on control colour x. The black frame covers columns 0 and 7, which
  // leaves colours 1 to 6 to compare.
  const COLORREF expected[] = {RGB(0, 128, 255), RGB(0, 205, 205), RGB(0, 230, 0),
                               RGB(210, 230, 0), RGB(250, 240, 0), RGB(255, 120, 0)};
  for (int x = 1; x <= 6; ++x) EXPECT_EQ(narrow.At(x, 1), expected[x - 1]) << x;
  EXPECT_EQ(narrow.At(0, 1), RGB(0, 0, 0));
  EXPECT_EQ(narrow.At(7, 1), RGB(0, 0, 0));
  // A wide swatch carries the black "Auto" label over the gradient, and
  // between the colours it interpolates (column 2 of 32 lies halfway from the first to the second).
  Swatch wide(CreateRoiColorSwatch(RECT{0, 0, 32, 20}, kAutoRoiColor));
  ASSERT_NE(wide.bitmap, nullptr);
  EXPECT_EQ(wide.At(2, 1), RGB(0, 64, 255));
  // The two-pixel margin leaves out the black frame, so the black counted here is text. The bound
  // is loose because glyph shapes depend on the font.
  int black = 0;
  for (int y = 2; y < 18; ++y)
    for (int x = 2; x < 30; ++x) black += wide.At(x, y) == RGB(0, 0, 0);
  EXPECT_GT(black, 5) << "the label";
}

class ParentFrame : public CFrameWnd {
 public:
  std::vector<std::pair<int, HWND>> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
    return TRUE;
  }
};

class RoiPopupTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // A CFrameWnd deletes itself once its window is destroyed, so the fixture keeps a bare pointer
    // and TearDown calls DestroyWindow, not delete.
    parent = new ParentFrame;
    ASSERT_TRUE(parent->Create(nullptr, "Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 200}));
  }
  void TearDown() override {
    parent->DestroyWindow();
    Pump();
    ReportingTest::TearDown();
  }
  // Releases the mouse over cell index of an open popup.
  static void Choose(CPopupPalette& popup, int index) {
    RECT cell{};
    ASSERT_TRUE(popup.GetItemRect(index, &cell));
    // The point lies 3 pixels inside the cell, and the move puts the cursor over it before the
    // button goes up.
    popup.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cell.left + 3, cell.top + 3));
    popup.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 3, cell.top + 3));
  }
  ParentFrame* parent = nullptr;
};

TEST_F(RoiPopupTest, TheColourPopupOffersAutoAndNineteenColours) {
  struct Case {
    int cell;
    COLORREF chosen;
  } cases[] = {{0, kAutoRoiColor}, {1, RGB(255, 255, 0)}, {5, RGB(255, 0, 0)}, {19, RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    CRoiColorPopup popup;
    EXPECT_EQ(popup.GetChosenColor(), kAutoRoiColor);
    ASSERT_TRUE(popup.Open(parent, 1870, RGB(1, 2, 3), RECT{10, 10, 30, 30}));
    EXPECT_EQ(popup.GetChosenColor(), RGB(1, 2, 3));
    const SIZE size = popup.CalcClientSize();
    // Five columns with six gaps make 276 and four rows with five gaps make 142: room for 20
    // cells, Auto and 19 colours.
    EXPECT_EQ(size.cx, 5 * 50 + 6 * 4 + 2);
    EXPECT_EQ(size.cy, 4 * 30 + 5 * 4 + 2);
    parent->commands.clear();
    Choose(popup, c.cell);
    EXPECT_EQ(popup.GetChosenColor(), c.chosen) << c.cell;
    ASSERT_EQ(parent->commands.size(), 1u);
    EXPECT_EQ(parent->commands[0].first, 1870);
    EXPECT_EQ(popup.m_hWnd, nullptr) << "closed after the choice";
  }
}

TEST_F(RoiPopupTest, TheLineWidthPopupGivesTheChosenCellPlusOne) {
  CLineWidthPopup popup;
  EXPECT_EQ(popup.GetLineWidth(), 0);
  ASSERT_TRUE(popup.Open(parent, 1871, 2, RECT{10, 10, 30, 30}));
  EXPECT_EQ(popup.GetLineWidth(), 2);
  const SIZE size = popup.CalcClientSize();
  EXPECT_EQ(size.cx, 3 * 50 + 4 * 4 + 2);
  EXPECT_EQ(size.cy, 2 * 20 + 3 * 4 + 2);
  Choose(popup, 2);
  EXPECT_EQ(popup.GetLineWidth(), 3);
  ASSERT_EQ(parent->commands.size(), 1u);
  EXPECT_EQ(parent->commands[0].first, 1871);

  CLineWidthPopup escaped;
  ASSERT_TRUE(escaped.Open(parent, 1871, 4, RECT{10, 10, 30, 30}));
  escaped.SendMessage(WM_KEYDOWN, 27, 0);
  EXPECT_EQ(escaped.GetLineWidth(), 4) << "a key closes without a new choice";
}

// Each cell shows the module's picture of its width: the black run across
// the cell's middle column is as thick, and the line as long, as in bitmap 1159 + i.
TEST_F(RoiPopupTest, EachLineWidthCellShowsTheModulesPictureOfItsWidth) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  CLineWidthPopup popup;
  ASSERT_TRUE(popup.Open(parent, 1871, 1, RECT{10, 10, 30, 30}));
  for (int i = 0; i < CLineWidthPopup::kWidthCount; ++i) {
    SCOPED_TRACE(i);
    HBITMAP picture = LoadBitmapA(nullptr, MAKEINTRESOURCEA(CLineWidthPopup::kFirstWidthPicture + i));
    ASSERT_NE(picture, nullptr) << "the module carries the picture";
    BITMAP info{};
    ASSERT_TRUE(GetObjectA(picture, sizeof info, &info));
    DibCanvas source(info.bmWidth, info.bmHeight);
    HDC memory = CreateCompatibleDC(source.Dc());
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(source.Dc(), 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back before
    // the DC and the picture are freed.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
    const int pictureThickness = source.Count(info.bmWidth / 2, 0, info.bmWidth / 2 + 1, info.bmHeight, RGB(0, 0, 0));
    // For a solid line, black pixels divided by thickness give the length: 90 pixels at thickness
    // 3 are 30 long. The max avoids dividing by zero when the middle column has no black.
    const int pictureLength = source.Count(0, 0, info.bmWidth, info.bmHeight, RGB(0, 0, 0)) / std::max(pictureThickness, 1);
    EXPECT_EQ(pictureThickness, i + 1);

    DibCanvas cell(50, 20);
    popup.DrawItem(cell.Dc(), RECT{0, 0, 50, 20}, FALSE, FALSE, i);
    const int thickness = cell.Count(25, 4, 26, 16, RGB(0, 0, 0));
    EXPECT_EQ(thickness, i + 1);
    EXPECT_EQ(cell.Count(4, 4, 46, 16, RGB(0, 0, 0)), pictureLength * thickness) << "the picture, not a line drawn to the cell";
  }
  popup.DestroyWindow();
}

}  // namespace
