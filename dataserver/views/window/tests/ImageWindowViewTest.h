#pragma once
// A recording shown in an image window on one 1280 x 1024 monitor, painted
// in grey, for the tests of the views' behaviour in their window.
#include <gtest/gtest.h>

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/gdi/DisplayMetrics.h"

class ImageWindowViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
  }
  void TearDown() override {
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // Opens the document's window in the mode; its view, null on failure.
  template <class View>
  View* OpenWindow(int mode) {
    if (!document_.ViewManager().CreateImageWindow(mode, TRUE, TRUE)) return nullptr;
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    return handle ? dynamic_cast<View*>(handle->GetView()) : nullptr;
  }

  // The XY window 200 x 160 pixels at zoom 0, not fitted; its view, null on failure.
  CRecordingViewXY* OpenXY() {
    xy_ = OpenWindow<CRecordingViewXY>(kViewModeXY);
    if (!xy_) return nullptr;
    ::MoveWindow(xy_->m_hWnd, 0, 0, 200, 160, TRUE);
    xy_->SetFitToWindow(FALSE);
    xy_->SetZoomIndex(0);
    return xy_;
  }
  // Mouse messages to that view at a client point; the point over image sample (x, y).
  LRESULT Mouse(UINT message, WPARAM keys, POINT at) {
    return ::SendMessage(xy_->m_hWnd, message, keys, MAKELPARAM(at.x, at.y));
  }
  POINT OverSample(int x, int y) const {
    RECT image{};
    xy_->CalcImageRect(&image);
    return POINT{image.left + x, image.top + y};
  }
  // Press, move half way and to the end, release.
  void Drag(POINT from, POINT to) {
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, from);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, to);
    Mouse(WM_LBUTTONUP, 0, to);
  }

  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  CRecordingViewXY* xy_ = nullptr;
};
