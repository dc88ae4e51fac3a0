#pragma once
// What the x-t aspect bar does to a view's line-time image pane, as the user
// drives it: the ratio typed into the bar and its command sent to the view.
// The store's time factor follows, and the pane's picture grows by the ratio
// in time and keeps its width. The real display engine stretches the picture.
#include <gtest/gtest.h>

#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/base/RecordingView.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

inline void ExpectTheTimeAspectStretchesTheImage(CRecordingView& view, CRecordingView& image, CImageDataStore& store,
                                                 int timePoints, double ratio) {
  IDisplayRenderingEngine* before = InstallDisplayEngine();
  store.SetImageKind(5);  // a line scan time series
  CAspectRatioDialogBar* bar = view.GetBars() ? view.GetBars()->AspectXT() : nullptr;
  ASSERT_NE(bar, nullptr);
  image.SetFitToWindow(FALSE);
  image.SetZoomIndex(0);
  bar->SetRatio(1.0);
  ::SendMessage(view.m_hWnd, WM_COMMAND, kAspectRatioSliderId, 0);
  const RECT one = image.GetImageRect();
  bar->SetRatio(ratio);
  ::SendMessage(view.m_hWnd, WM_COMMAND, kAspectRatioEditId, 0);
  double f[4];
  store.GetAspectFactors(f[0], f[1], f[2], f[3]);
  EXPECT_DOUBLE_EQ(f[3], ratio) << "the store's time factor";
  const RECT stretched = image.GetImageRect();
  EXPECT_NEAR(one.bottom - one.top, timePoints, 2) << "a pixel a time point";
  EXPECT_NEAR(stretched.bottom - stretched.top, ratio * timePoints, 3) << "ratio pixels a time point";
  EXPECT_EQ(stretched.right - stretched.left, one.right - one.left) << "the line keeps its width";
  SetDisplayRenderingEngine(before);
}
