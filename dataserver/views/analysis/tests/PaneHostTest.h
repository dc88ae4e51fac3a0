#pragma once
// A fixture that shows a table or diagram pane on its own: the recording's
// main store filled by the test, an XY image window, and the pane created
// as a child of that window's view with the document in its context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/display/DisplayRenderingEngine.h"
#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/views/analysis/MeasurementTablePainter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/gdi/DisplayMetrics.h"

// The display's real rendering engine while it lives, the one before after.
struct RealDisplayEngine {
  IDisplayRenderingEngine* previous = GetDisplayRenderingEngine();
  RealDisplayEngine() { InstallDisplayEngine(); }
  ~RealDisplayEngine() { SetDisplayRenderingEngine(previous); }
  RealDisplayEngine(const RealDisplayEngine&) = delete;
  RealDisplayEngine& operator=(const RealDisplayEngine&) = delete;
};

class PaneHostTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
    ASSERT_EQ(document_.GetMainStore(&store_), 1);
  }
  void TearDown() override {
    if (pane_ && pane_->m_hWnd) pane_->DestroyWindow();
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // After the store is filled: the image window and the pane (500 x 200).
  template <class Pane>
  Pane* ShowPane() {
    if (!document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE)) return nullptr;
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    if (!handle) return nullptr;
    auto* pane = new Pane;
    document_.AddView(pane);
    CCreateContext context;
    context.m_pCurrentDoc = &document_;
    if (!pane->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 500, 200}, handle->GetViewWindow(), 0,
                        &context))
      return nullptr;
    pane_ = pane;
    pane->OnInitialUpdate();
    return pane;
  }

  // What the document posts to its first view when its scan jobs changed
  // (a scan into it ended): the recording may have changed its size.
  void PostScanJobsChanged() {
    POSITION position = document_.GetFirstViewPosition();
    CView* first = position ? document_.GetNextView(position) : nullptr;
    ASSERT_TRUE(first && first->m_hWnd);
    ::PostMessage(first->m_hWnd, WM_COMMAND, 1771, 0);
  }

  // Channel c gets colours[c] and the name "Ch" c + 1.
  void ColourChannels(const std::vector<COLORREF>& colours) {
    CChannelColorTable* table = nullptr;
    ASSERT_TRUE(store_->GetChannelColorTable(&table) && table);
    for (size_t c = 0; c < colours.size(); ++c) {
      table->SetChannelColor(static_cast<int>(c), static_cast<int>(colours[c]));
      table->SetChannelName(static_cast<int>(c), ("Ch" + std::to_string(c + 1)).c_str());
    }
    table->DropUse();
  }
  static std::string TableText(const CMeasurementTablePainter* painter) {
    char* text = nullptr;
    if (!painter || !painter->FormatAsText(&text)) return "<none>";
    std::string s = text;
    StrFree(&text);
    return s;
  }

  SessionDouble session_;
  CRecordingDocument document_;
  CImageDataStore* store_ = nullptr;
  CWnd* pane_ = nullptr;
};
