/*
 * Checks a view that has no document, manager or data, where size and placement queries fail, and
 * the limits its zoom index keeps.
 */
#include "dataserver/views/base/RecordingView.h"

#include <gtest/gtest.h>

TEST(RecordingView, WithoutDataNothingIsSizedOrPlaced) {
  CRecordingView view;
  EXPECT_EQ(view.GetZoomIndex(), 0);
  EXPECT_DOUBLE_EQ(view.GetDisplayZoom(), 1);
  EXPECT_FALSE(view.IsFitToWindow());
  EXPECT_EQ(view.GetFitZoomIndex(), CRecordingView::kMinZoomIndex);
  SIZE extent{};
  RECT rect{};
  EXPECT_FALSE(view.GetImageExtent(&extent));
  EXPECT_FALSE(view.CalcImageRect(&rect));
  EXPECT_FALSE(view.CalcFrameRect(&rect, CRecordingView::kAutomaticZoom, CRecordingView::kAutomaticZoom));
  EXPECT_EQ(view.GetRecordingDocument(), nullptr);
  EXPECT_EQ(view.GetViewManager(), nullptr);
  view.BeginUpdate();  // without a manager: nothing to lock
  view.EndUpdate();
}

TEST(RecordingView, ZoomIndexStaysBetweenMinus4And6) {
  CRecordingView view;
  // The cases share one view, so each starts from the index the last one left: -9 is kept as -4
  // and counts as a change from 6, while -5 clamps to the same -4 and reports FALSE.
  struct Case {
    int asked, kept;
    BOOL changed;
    double zoom;
  } cases[] = {{3, 3, TRUE, 8}, {3, 3, FALSE, 8}, {10, 6, TRUE, 64}, {-9, -4, TRUE, 0.0625}, {-5, -4, FALSE, 0.0625}};
  for (const Case& c : cases) {
    EXPECT_EQ(view.SetZoomIndex(c.asked), c.changed) << c.asked;
    EXPECT_EQ(view.GetZoomIndex(), c.kept) << c.asked;
    EXPECT_DOUBLE_EQ(view.GetDisplayZoom(), c.zoom) << c.asked;
  }
}
