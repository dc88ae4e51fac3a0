/*
 * Checks the colour grid window in a visible parent frame: its fixed geometry, selection by colour
 * and by click, and its painting onto a memory canvas. The fixture creates the grid and gives it
 * the size it asks for, so the cell rectangles can be used directly as mouse positions. Clicks are
 * sent, but the resulting command is posted, so it appears after Pump. The last test examines the
 * swatch bitmaps on their own.
 */
#include "dataserver/toolbars/controls/ColorSelectWindow.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/controls/ColorSwatchBitmap.h"
#include "platform/afx/Afx.h"

namespace {

constexpr UINT kGridId = 2612;

class ParentFrame : public CFrameWnd {
 public:
  // Control id and sending window of each command, in order of arrival.
  std::vector<std::pair<int, HWND>> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
    return TRUE;
  }
};

class ColorSelectWindowTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    parent = new ParentFrame;
    ASSERT_TRUE(parent->Create(nullptr, "Bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 200, 200}));
    ASSERT_TRUE(grid.CreateIn(parent, kGridId));
    RECT size{};
    ASSERT_TRUE(grid.CalcSize(&size));
    grid.MoveWindow(&size, TRUE);
  }
  void TearDown() override {
    // The child window goes before its parent; the frame object frees itself when its window is
    // destroyed.
    grid.DestroyWindow();
    parent->DestroyWindow();
    Pump();
    ReportingTest::TearDown();
  }
  ParentFrame* parent = nullptr;
  CColorSelectWindow grid;
};

}  // namespace

TEST_F(ColorSelectWindowTest, IsFiftyEightSquareWithRedSelected) {
  RECT size{};
  grid.CalcSize(&size);
  // 58 is two borders of 2, five cells of 10 and four gaps of 1.
  EXPECT_EQ(size.right, 58);
  EXPECT_EQ(size.bottom, 58);
  EXPECT_EQ(grid.GetSelectedColor(), RGB(255, 0, 0));
  // 5 x 5 cells of 10 x 10 with gaps of 1 inside a border of 2; entry 0 in column 2.
  const RECT first = grid.GetCellRect(0), last = grid.GetCellRect(20);
  // The preview takes the top left two by two cells, so entry 0 starts in column 2: left 2 + 22 =
  // 24, right 34. The last entry fills the bottom right cell, from 46 to 56.
  EXPECT_EQ(first.left, 2 + 11 * 2);
  EXPECT_EQ(first.right, 2 + 10 * 3 + 2);
  EXPECT_EQ(first.top, 2);
  EXPECT_EQ(last.right, 56);
  EXPECT_EQ(last.bottom, 56);
  const RECT preview = grid.GetPreviewRect();
  // Two cells and the gap between them make 21 pixels, from 2 to 23.
  EXPECT_EQ(preview.right, 2 + 1 + 20);
  EXPECT_EQ(preview.bottom, 2 + 1 + 20);
}

TEST_F(ColorSelectWindowTest, SelectsEveryColourItHoldsBlackIncluded) {
  struct Case {
    COLORREF color;
    BOOL found;
    int index;
  };
  // The order counts: the unknown colour comes last and must leave the selection at 16, where
  // white put it. Black has the value 0 and must still be found as a real entry.
  const std::vector<Case> cases = {{RGB(0, 0, 255), TRUE, 6}, {RGB(0, 0, 0), TRUE, 20},
                                   {RGB(255, 255, 255), TRUE, 16}, {RGB(1, 2, 3), FALSE, 16}};
  for (const Case& c : cases) {
    EXPECT_EQ(grid.SelectColor(c.color), c.found);
    EXPECT_EQ(grid.GetSelectedIndex(), c.index);
  }
}

TEST_F(ColorSelectWindowTest, AClickSelectsAndTellsTheParent) {
  const RECT cell = grid.GetCellRect(9);
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 2, cell.top + 2));
  EXPECT_EQ(grid.GetSelectedColor(), RGB(128, 0, 128));
  EXPECT_TRUE(parent->commands.empty()) << "posted, not sent";
  Pump();
  ASSERT_EQ(parent->commands.size(), 1u);
  EXPECT_EQ(parent->commands[0].first, static_cast<int>(kGridId));
  EXPECT_EQ(parent->commands[0].second, grid.m_hWnd);
  const RECT preview = grid.GetPreviewRect();
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(preview.left + 5, preview.top + 5));
  Pump();
  // Still one command in total, the one from the cell click; the selection stays at 9 as well.
  EXPECT_EQ(parent->commands.size(), 1u) << "the preview does not react";
  EXPECT_EQ(grid.GetSelectedIndex(), 9);
}

TEST_F(ColorSelectWindowTest, PaintsEachColourAndThePreview) {
  grid.SelectColor(RGB(0, 128, 128));
  DibCanvas canvas(58, 58);
  grid.PaintInto(canvas.Dc());
  for (int i = 0; i < CColorSelectWindow::kColorCount; ++i) {
    const RECT r = grid.GetCellRect(i);
    // The centre shows the colour and the corner the black outline.
    EXPECT_EQ(canvas.At((r.left + r.right) / 2, (r.top + r.bottom) / 2), CColorSelectWindow::kColors[i]) << i;
    EXPECT_EQ(canvas.At(r.left, r.top), RGB(0, 0, 0)) << "outlined";
  }
  const RECT preview = grid.GetPreviewRect();
  EXPECT_EQ(canvas.At((preview.left + preview.right) / 2, (preview.top + preview.bottom) / 2), RGB(0, 128, 128));
  EXPECT_EQ(canvas.At(0, 0), GetSysColor(COLOR_BTNSHADOW)) << "a sunken outer frame";
  EXPECT_EQ(canvas.At(57, 57), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(ColorSelectWindowTest, SwatchDibsAreThirtyTwoBitsWithOff) {
  HBITMAP dib = CreateColorSwatchDib(RECT{0, 0, 40, 20}, 0, TRUE);
  ASSERT_NE(dib, nullptr);
  DIBSECTION section{};
  // GetObject returns the full DIBSECTION size for a DIB section alone; an ordinary bitmap would
  // give the smaller BITMAP, so this proves the kind as well.
  ASSERT_EQ(GetObjectA(dib, sizeof(section), &section), static_cast<int>(sizeof(section)));
  EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
  const auto* bits = static_cast<const DWORD*>(section.dsBm.bmBits);
  bool white = false;
  // The fourth byte of a pixel carries no colour and is masked off before comparing.
  for (int i = 0; i < 40 * 20; ++i) white |= (bits[i] & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_TRUE(white) << "OFF in white";
  DeleteObject(dib);
  dib = CreateColorSwatchDib(RECT{0, 0, 40, 20}, RGB(0, 200, 0), TRUE);
  ASSERT_EQ(GetObjectA(dib, sizeof(section), &section), static_cast<int>(sizeof(section)));
  bits = static_cast<const DWORD*>(section.dsBm.bmBits);
  EXPECT_EQ(bits[0] & 0xFFFFFF, 0u) << "black frame";
  // Row 10, column 20 is the middle of the 40 x 20 swatch. 200 is 0xC8, and green keeps its place
  // in both byte orders.
  EXPECT_EQ(bits[10 * 40 + 20] & 0xFFFFFF, 0x00C800u) << "green inside (blue-green-red in memory)";
  DeleteObject(dib);
}
