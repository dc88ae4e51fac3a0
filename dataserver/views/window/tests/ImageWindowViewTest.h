#pragma once
// A recording shown in an image window on one 1280 x 1024 monitor, painted
// in grey, for the tests of the views' behaviour in their window.
#include <gtest/gtest.h>

#include "dataserver/document/tests/RecordingDocumentSupport.h"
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

  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
};
