/*
 * Draws through CDrawingContext into a DibCanvas and reads the pixels back, and checks the sizes,
 * clips and text measures it reports for bitmaps, memory contexts, metafiles and window contexts.
 * The context is built on a target handle, and EnsureDrawContext reports whether that target can
 * be used. Colours, clip and alignment are then set before the drawing call that uses them. Where
 * the target is a device context made by the test, the CDrawingContext lives in an inner block, so
 * that it lets go before the test releases the target.
 */
#include "dataserver/drawing/DrawingContext.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "platform/com/HResult.h"
#include "platform/win/WinUser.h"

TEST(DrawingContext, BitmapTargetKnowsItsSizeAndFillsWithTheBackColour) {
  DibCanvas canvas(40, 30);
  CDrawingContext dc(canvas.Bitmap());
  ASSERT_EQ(dc.EnsureDrawContext(), S_OK);
  EXPECT_EQ(dc.GetClipRight(), 40);
  EXPECT_EQ(dc.GetClipBottom(), 30);
  EXPECT_EQ(dc.IsClipActive(), 0);
  // A clip equal to the whole 40 x 30 bitmap does not count as active; the narrower one of width
  // 20 does.
  dc.SetClipRect(0, 0, 40, 30);
  EXPECT_EQ(dc.IsClipActive(), 0);
  dc.SetClipRect(0, 0, 20, 30);
  EXPECT_EQ(dc.IsClipActive(), 1);

  dc.SetBackColor(RGB(0, 0, 255));
  ASSERT_EQ(dc.FillRect(5, 5, 30, 10), S_OK);  // clipped at x = 20
  // Right and bottom edges are exclusive: the fill covers columns 5 to 19 after clipping and rows
  // 5 to 9, so (19, 9) is blue while (20, 5) and (5, 10) stay white.
  EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(19, 9), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(20, 5), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(5, 10), RGB(255, 255, 255));

  // Without a back colour FillRect succeeds and draws nothing. Text needs a real colour, so both
  // special values are refused for it.
  dc.SetBackColor(CDrawingContext::kNone);
  ASSERT_EQ(dc.FillRect(0, 20, 10, 30), S_OK);
  EXPECT_EQ(canvas.At(2, 25), RGB(255, 255, 255));
  EXPECT_EQ(dc.SetTextColor(CDrawingContext::kNegate), E_INVALIDARG);
  EXPECT_EQ(dc.SetTextColor(CDrawingContext::kNone), E_INVALIDARG);
}

// Negating inverts what is already there, so white turns black and a second pass over the same
// pixels brings white back. This holds only if both passes touch each pixel once, end points
// included; InkColumns then finds no ink and its second value is -1.
TEST(DrawingContext, NegatingLineComplementsOnceAndASecondLineRestores) {
  DibCanvas canvas(20, 20);
  CDrawingContext dc(canvas.Bitmap());
  dc.SetPenColor(CDrawingContext::kNegate);
  dc.MoveTo(2, 5);
  ASSERT_EQ(dc.LineTo(15, 5), S_OK);
  EXPECT_EQ(canvas.At(2, 5), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(10, 5), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(10, 6), RGB(255, 255, 255));
  dc.MoveTo(2, 5);
  ASSERT_EQ(dc.LineTo(15, 5), S_OK);
  EXPECT_EQ(canvas.InkColumns().second, -1);
}

TEST(DrawingContext, SolidLineDrawsBothEndPointsInsideTheClip) {
  // Both ways of clipping a line have to produce the same pixels.
  for (int byRegion : {1, 0}) {
    SCOPED_TRACE(byRegion);
    DibCanvas canvas(20, 20);
    CDrawingContext dc(canvas.Bitmap());
    dc.SetLineClipByRegion(byRegion);
    dc.SetPenColor(RGB(255, 0, 0));
    dc.MoveTo(3, 8);
    ASSERT_EQ(dc.LineTo(12, 8), S_OK);
    EXPECT_EQ(canvas.At(3, 8), RGB(255, 0, 0));
    // GDI's own LineTo leaves out the last pixel, so the red end point at x = 12 depends on extra
    // work by the context.
    EXPECT_EQ(canvas.At(12, 8), RGB(255, 0, 0));
    dc.SetClipRect(5, 0, 10, 20);
    dc.MoveTo(0, 12);
    ASSERT_EQ(dc.LineTo(19, 12), S_OK);
    // The ink still spans 3 to 12 because of the first line, drawn before the clip was set. The
    // second line runs from 0 to 19 and must be cut to 5..9, so ink beyond 3..12 would mean that
    // the clip leaked.
    EXPECT_EQ(canvas.InkColumns(), std::make_pair(3, 12));
    EXPECT_EQ(canvas.At(5, 12), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(9, 12), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(10, 12), RGB(255, 255, 255));
  }
}

TEST(DrawingContext, ClipLineMovesEndPointsOntoTheCrossedBoundary) {
  struct Case {
    int x1, y1, x2, y2;
    int kept;
    int cx1, cy1, cx2, cy2;
  } cases[] = {
      {-10, 5, -2, 7, 0, 0, 0, 0, 0},      // wholly left
      {2, 2, 8, 8, 1, 2, 2, 8, 8},         // wholly inside
      {-10, 5, 30, 5, 1, 0, 5, 9, 5},      // across: right edge inclusive at 9
      {5, -10, 5, 30, 1, 5, 0, 5, 9},
      {-5, -5, 15, 15, 1, 0, 0, 9, 9},     // the diagonal
      {12, 0, 12, 9, 0, 0, 0, 0, 0},       // right of the clip
  };
  DibCanvas canvas(50, 50);
  CDrawingContext dc(canvas.Bitmap());
  dc.SetClipRect(0, 0, 10, 10);
  for (const Case& c : cases) {
    // ClipLine moves the end points through its pointers, so it works on copies and the case keeps
    // its input for the failure message.
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    ASSERT_EQ(dc.ClipLine(&x1, &y1, &x2, &y2), c.kept) << c.x1 << "," << c.y1;
    // The result 0 means that nothing of the line is inside; the coordinates are then not
    // compared, and the zeros in those cases are only fillers.
    if (c.kept) {
      EXPECT_EQ(x1, c.cx1);
      EXPECT_EQ(y1, c.cy1);
      EXPECT_EQ(x2, c.cx2);
      EXPECT_EQ(y2, c.cy2);
    }
  }
}

TEST(DrawingContext, MetafileTargetMeasuresOnTheScreenCharacterByCharacter) {
  HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(metafile, nullptr);
  {
    CDrawingContext dc(metafile);
    ASSERT_EQ(dc.EnsureDrawContext(), S_OK);
    EXPECT_FALSE(dc.IsSizeKnown());
    // A metafile has no size of its own, so the clip is unbounded and spans the whole int range.
    EXPECT_EQ(dc.GetClipRight(), INT_MAX);
    EXPECT_EQ(dc.GetClipLeft(), INT_MIN);
    int sum = 0, tallest = 0;
    for (const char* c : {"W", "i", "d", "e"}) {
      int cx = 0, cy = 0;
      ASSERT_EQ(dc.MeasureText(&cx, &cy, c, 1), S_OK);
      sum += cx;
      tallest = std::max(tallest, cy);
    }
    int cx = 0, cy = 0;
    ASSERT_EQ(dc.MeasureText(&cx, &cy, "Wide", 4), S_OK);
    // The width of the word equals the sum of its single characters, with no kerning or overhang
    // in between, and its height is that of the tallest one.
    EXPECT_EQ(cx, sum);
    EXPECT_EQ(cy, tallest);
    EXPECT_GT(cx, 0);
  }
  // Closing turns the recording context into a metafile handle, which must be deleted in turn. The
  // drawing context is already gone by now, as its block ended above.
  DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
}

TEST(DrawingContext, TextBlocksMeasureLinesAndWrapAtBlanks) {
  DibCanvas canvas(200, 100);
  CDrawingContext dc(canvas.Bitmap());
  int lineCx = 0, lineCy = 0, wordCx = 0, wordCy = 0;
  // Expected sizes come from the same context and font as the blocks, so the cases hold for
  // whatever font is in use.
  ASSERT_EQ(dc.MeasureText(&lineCx, &lineCy, "Alpha", 5), S_OK);
  ASSERT_EQ(dc.MeasureText(&wordCx, &wordCy, "Extraordinarily", 15), S_OK);
  struct Case {
    const char* text;
    int wrap, width;
    int expectWidth, expectLines;
  } cases[] = {
      {"Alpha\n\nAlpha", 0, 0, lineCx, 3},              // an empty line is one blank high
      {"Alpha\r\nAlpha\n\rAlpha", 0, 0, lineCx, 3},     // CR LF and LF CR are one break
      {"Extraordinarily", 1, 10, wordCx, 1},            // a word that cannot break stays whole
      {"Alpha Alpha Alpha", 1, lineCx + 2, lineCx + 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dc.SetWordWrap(c.wrap);
    // Width goes in as the wrapping limit and comes back as the block's width. A limit of 10 grows
    // to the width of the unbreakable word; with lineCx + 2 only one "Alpha" fits per line, which
    // makes three lines, and the limit comes back unchanged.
    int width = c.width, height = 0;
    ASSERT_EQ(dc.MeasureTextBlock(&width, &height, c.text), S_OK);
    EXPECT_EQ(width, c.expectWidth);
    EXPECT_EQ(height, c.expectLines * lineCy);
  }
}

TEST(DrawingContext, CentredBlockSitsInTheMiddleOfItsCell) {
  DibCanvas canvas(200, 100);
  CDrawingContext dc(canvas.Bitmap());
  dc.SetTextAlignment(4);  // centred, middle
  ASSERT_EQ(dc.DrawTextBlock(0, 0, 200, 100, "Mid\nMiddle"), S_OK);
  auto columns = canvas.InkColumns();
  auto rows = canvas.InkRows();
  // Ink must exist before its middle is computed, since an empty canvas yields INT_MAX and -1.
  ASSERT_GE(columns.second, 0);
  // The middle of the cell is (100, 50). The tolerance is needed because ink does not fill the
  // measured box evenly: letters have side bearings and unused space above and below.
  EXPECT_NEAR((columns.first + columns.second) / 2.0, 100, 4);
  EXPECT_NEAR((rows.first + rows.second) / 2.0, 50, 6);
  // The invalid alignment shows up when the block is drawn, as E_UNEXPECTED.
  dc.SetTextAlignment(9);
  EXPECT_EQ(dc.DrawTextBlock(0, 0, 200, 100, "x"), E_UNEXPECTED);
}

// The memory context belongs to the test and is only borrowed, so its back colour must be as
// before once the CDrawingContext is destroyed at the end of the inner block.
TEST(DrawingContext, ReleaseRestoresTheMemoryContextsColours) {
  DibCanvas canvas(20, 20);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, canvas.Bitmap());
  COLORREF back = GetBkColor(memory);
  {
    CDrawingContext dc(memory);
    ASSERT_EQ(dc.EnsureDrawContext(), S_OK);
    EXPECT_EQ(dc.GetClipRight(), 20);
    dc.SetBackColor(RGB(1, 2, 3));
    ASSERT_EQ(dc.FillRect(0, 0, 5, 5), S_OK);
    EXPECT_EQ(canvas.At(1, 1), RGB(1, 2, 3));
  }
  EXPECT_EQ(GetBkColor(memory), back);
  // The old bitmap goes back in first, because GDI does not delete a bitmap that is still selected
  // into a context, and the canvas deletes its own on leaving.
  SelectObject(memory, old);
  DeleteDC(memory);
}

// Construction accepts any handle value; EnsureDrawContext is where a null handle, or a number
// that GDI never handed out, is refused.
TEST(DrawingContext, MissingTargetIsRefused) {
  CDrawingContext dc(nullptr);
  EXPECT_EQ(dc.EnsureDrawContext(), kErrDrawingTarget);
  CDrawingContext stale(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7F00)));
  EXPECT_EQ(stale.EnsureDrawContext(), kErrDrawingTarget);
}

TEST(DrawingContext, AWindowsDeviceContextHasTheWindowsClientSize) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 120, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  RECT client{};
  // The expected size is read back from the window instead of being assumed to be the 300 x 120
  // passed at creation.
  ASSERT_TRUE(GetClientRect(window, &client));
  HDC hdc = GetDC(window);
  ASSERT_NE(hdc, nullptr);
  {
    CDrawingContext dc(hdc);
    ASSERT_EQ(dc.EnsureDrawContext(), S_OK);
    EXPECT_TRUE(dc.IsSizeKnown());
    EXPECT_EQ(dc.GetClipLeft(), 0);
    EXPECT_EQ(dc.GetClipRight(), client.right);
    EXPECT_EQ(dc.GetClipBottom(), client.bottom);
    // A clip of the whole client area is no clip.
    dc.SetClipRect(0, 0, client.right, client.bottom);
    EXPECT_EQ(dc.IsClipActive(), 0);
  }
  // The context is released while its window still exists, and after the drawing context using it
  // has gone.
  ReleaseDC(window, hdc);
  DestroyWindow(window);
}
