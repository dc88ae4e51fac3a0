#pragma once
// Checks that a time-image pane's selection rectangle (drawn in its own
// colour) is part of the image wherever the pane draws it: fitted into a
// rectangle twice the image's content it lies where the window shows it,
// twice as far out; printed at window size, exactly where the window shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/views/modes/RecordingViewTimeImages.h"
#include "platform/afx/Dc.h"

// The box of a colour's pixels: left, top, right, bottom (right -1: none).
inline RECT ColourBox(const DibCanvas& canvas, COLORREF colour) {
  RECT b{INT_MAX, INT_MAX, -1, -1};
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      if (canvas.At(x, y) == colour)
        b.left = std::min<LONG>(b.left, x), b.top = std::min<LONG>(b.top, y), b.right = std::max<LONG>(b.right, x),
        b.bottom = std::max<LONG>(b.bottom, y);
  return b;
}

inline void ExpectSelectionWhereTheWindowShowsIt(CRecordingViewTimeImages& pane, COLORREF colour) {
  RECT client{};
  ::GetClientRect(pane.m_hWnd, &client);
  DibCanvas shown(client.right, client.bottom, 24);
  {
    CDC dc(shown.Dc());
    pane.OnDraw(&dc);
  }
  shown.FreeDc();
  const RECT onScreen = ColourBox(shown, colour);
  ASSERT_GE(onScreen.right, 0) << "the window shows the selection";

  SIZE content{};
  RECT at{};
  ASSERT_TRUE(pane.GetContentExtent(&content) && pane.CalcImageRect(&at));
  DibCanvas fitted(content.cx * 2, content.cy * 2, 24);
  {
    CDC dc(fitted.Dc());
    const RECT into{0, 0, content.cx * 2, content.cy * 2};
    ASSERT_TRUE(pane.DrawImageFitted(&dc, &into));
  }
  fitted.FreeDc();
  const RECT drawn = ColourBox(fitted, colour);
  ASSERT_GE(drawn.right, 0) << "no selection in the image drawn into a rectangle";
  EXPECT_NEAR(drawn.left, 2 * (onScreen.left - at.left), 3);
  EXPECT_NEAR(drawn.top, 2 * (onScreen.top - at.top), 3);
  EXPECT_NEAR(drawn.right, 2 * (onScreen.right - at.left), 3);
  EXPECT_NEAR(drawn.bottom, 2 * (onScreen.bottom - at.top), 3);

  RECT part{};
  ASSERT_TRUE(pane.GetVisiblePart(&part));
  DibCanvas printed(part.right - part.left + 20, part.bottom - part.top + 20, 24);
  {
    CDC dc(printed.Dc());
    const RECT item{10, 10, 10 + part.right - part.left, 10 + part.bottom - part.top};
    ASSERT_TRUE(pane.DrawToMetafile(&dc, 0, &item, 1.0, 1.0));
  }
  printed.FreeDc();
  const RECT print = ColourBox(printed, colour);
  ASSERT_GE(print.right, 0) << "no selection on the printed item";
  EXPECT_EQ(print.left, 10 + onScreen.left - part.left);
  EXPECT_EQ(print.top, 10 + onScreen.top - part.top);
  EXPECT_EQ(print.right, 10 + onScreen.right - part.left);
  EXPECT_EQ(print.bottom, 10 + onScreen.bottom - part.top);
}
