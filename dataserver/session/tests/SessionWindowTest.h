/*
 * Brings up application, root, login and main frame in that order before each test, because every
 * step uses the one before it, and releases the root before the application ends. A test then
 * calls Window for a filled and shown document, and ViewOf for the view inside it. Both return
 * null when a step or a cast fails, so their results must be checked. The two root pointers name
 * one object and hold one reference between them.
 */
#pragma once
// A logged-in session with its main frame, and session windows of a grey
// specimen shown in a display mode, for the tests of what reaches the
// image windows through the session.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dataserver/session/tests/SessionTestSupport.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/MainFrame.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/UiService.h"
#include "platform/win/gdi/DisplayMetrics.h"


class SessionWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::platform::TakeUiCalls();
    yrel::platform::SetUiResponder([](const yrel::platform::UiCall&) { return yrel::platform::UiAnswer{}; });
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    RegisterImageWindowViews();
    darvo = NewSessionRoot(*app);
    ASSERT_NE(darvo, nullptr);
    root = static_cast<CDarvoSessionRoot*>(darvo);
    SHORT ok = 0;
    ASSERT_EQ(darvo->Login(&ok), S_OK);
    frame = app->GetMainFrameObject();
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, so the root may still be null here.
    if (darvo) darvo->Release();
    Pump();
    CImageWindowPart::SetFactory(nullptr);
    app->ExitInstance();
    app.reset();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }
  // A session window of planes x 24 x 20 samples shown in the mode.
  CRecordingDocument* Window(int planes, int mode) {
    CRecordingDocument* document = root->NewRecordingDocument();
    if (!document) return nullptr;
    CImageDataStore* store = nullptr;
    const int type = kImageType16Bit;
    if (document->GetMainStore(&store) != 1 || !store->Allocate(1, 1, planes, 24, 20, &type, 0, nullptr))
      return nullptr;
    std::vector<WORD> line(20);
    for (int z = 0; z < planes; ++z)
      for (int y = 0; y < 24; ++y) {
        // Samples rise by 1 along x, 10 along y and 100 along z: x 3, y 2, z 1 holds 3 + 20 + 100
        // = 123. Plane 0 ends at 19 + 230 = 249, so a second plane already needs more than 8 bits.
        for (int x = 0; x < 20; ++x) line[x] = static_cast<WORD>(x + 10 * y + 100 * z);
        store->WriteLine(0, 0, z, y, 20, type, line.data());
      }
    if (!document->ViewManager().CreateImageWindow(mode, TRUE, TRUE)) return nullptr;
    BringWindowToTop(document->ViewManager().GetFrameWindow()->m_hWnd);
    root->RefreshCurrentDocument();
    return document;
  }
  static CRecordingView* ViewOf(CRecordingDocument* document) {
    auto* handle = dynamic_cast<CWindowModeView*>(document->ViewManager().GetCurrentView());
    return handle ? handle->GetView() : nullptr;
  }

  StoreGreyEngine engine;
  std::unique_ptr<CDarvoSessionApp> app;
  IDarvo* darvo = nullptr;
  CDarvoSessionRoot* root = nullptr;
  CMainFrame* frame = nullptr;
};
