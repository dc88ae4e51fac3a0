/*
 * Builds the fixture on which the mode's tests stand. SetUp registers the views and lends the
 * session to the document; a test then calls Open, which fills the store, adds the regions,
 * switches the window to the mode and leaves store_ and view_ set. Command, Settle and TableText
 * work through view_, so they need an Open that succeeded. PatchValue is the one formula behind
 * the written samples, so a test can compute the mean it expects from the same call.
 */
#pragma once
// A two-channel recording of four time points whose three regions lie over
// patches of known values, shown in the mean-of-regions mode of its image
// window, for the tests of the mode and its panes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/controls/ChannelColorSelectCtrl.h"
#include "dataserver/toolbars/measure/MeanOfRoiDialogBar.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/MeanOfRoiTableView.h"
#include "dataserver/views/analysis/MeanOfRoiView.h"
#include "dataserver/views/analysis/MeanOfRoiViewXY.h"
#include "dataserver/views/analysis/tests/SettleJobs.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "dataserver/topography/DiagramSeries.h"
#include "platform/win/VirtualKeys.h"
#include "dataserver/views/jobs/MeanOfRoiJob.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/gdi/DisplayMetrics.h"

#include "dataserver/drawing/testing/DibCanvas.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"

// Three patches, each 15 samples wide and starting at sample 2, end at sample 46 and so fit into
// the 50 samples of a line.
inline constexpr int kChannels = 2, kTimes = 4, kLines = 40, kSamples = 50, kRegions = 3;

// The value of every sample of region r's patch (of plane 0; plane z adds 100 z).
inline int PatchValue(int c, int t, int r, int z = 0) { return 10 + 20 * r + 7 * t + 50 * c + 100 * z; }

// A failed ASSERT inside Open ends Open alone, not the test that called it, so view_ can still be
// null afterwards.
class MeanOfRoiViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
  }
  void TearDown() override {
    // The document is a member of the fixture, so closing its last frame must not delete it.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    // The factory is static and would otherwise outlive this test.
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  void Open(int type, int imageKind = 0, int planes = 1) {
    CImageDataStore* store = nullptr;
    ASSERT_EQ(document_.GetMainStore(&store), 1);
    const int types[kChannels] = {type, type};
    ASSERT_TRUE(store->Allocate(kChannels, kTimes, planes, kLines, kSamples, types, 0, nullptr));
    store->SetTimeInterval(0.5);
    store->SetImageKind(imageKind);
    Write(store, kChannels, type, planes, 0);
    store_ = store;
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    // The recording's regions, which the mode shows and measures.
    COleRecording* recording = nullptr;
    ASSERT_TRUE(store->GetRecording(&recording) && recording);
    CVectorOverlay* regions = recording->GetRoiOverlay();
    ASSERT_NE(regions, nullptr);
    for (int r = 0; r < kRegions; ++r) {
      // Region r lies well inside its patch: region 1 spans x 20 to 28 while its patch covers
      // samples 17 to 31, so its mean is exactly the patch value.
      const OverlayPoint corners[2] = {{5.0 + 15 * r, 5}, {13.0 + 15 * r, 20}};
      EXPECT_TRUE(regions->AddElement(kOverlayRectangle, 2, corners));
    }
    regions->SetCurrentElement(kRegions - 1);
    // Gives back the reference taken by GetRecording, after the last use of the overlay obtained
    // through it.
    recording->Release();
    ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeMeanOfRoi, FALSE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CMeanOfRoiView*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 700, 500, TRUE);
    ASSERT_NE(view_->Bar(), nullptr);
    view_->Bar()->m_table.PressButton(kCmdRoiShowTable, TRUE);
    ASSERT_NE(view_->Overlay(), nullptr);
    ASSERT_EQ(view_->GetRegionCount(), kRegions);
  }
  // The patches of every channel, time point and plane, each value raised by `offset`.
  static void Write(CImageDataStore* store, int channels, int type, int planes, int offset) {
    std::vector<WORD> line(kSamples);
    std::vector<BYTE> bytes(kSamples);
    for (int c = 0; c < channels; ++c)
      for (int t = 0; t < kTimes; ++t)
        for (int z = 0; z < planes; ++z)
          for (int y = 0; y < kLines; ++y) {
            for (int x = 0; x < kSamples; ++x) {
              // Integer division gives samples 2 to 16 region 0 and 17 to 31 region 1. Samples 0
              // and 1 also give 0, because the division truncates toward zero, hence the separate
              // test for x >= 2.
              const int r = (x - 2) / 15;
              const bool inside = x >= 2 && r < kRegions && y >= 2 && y < 30;
              line[x] = static_cast<WORD>(inside ? PatchValue(c, t, r, z) + offset : 0);
              // Keeps the low eight bits. One plane peaks at 121 and fits, but channel 1, time 3,
              // region 2 of plane 2 is 321 and would be stored as 65.
              bytes[x] = static_cast<BYTE>(line[x]);
            }
            if (type == kImageType8Bit) store->WriteLine(c, t, z, y, kSamples, type, bytes.data());
            else store->WriteLine(c, t, z, y, kSamples, type, line.data());
          }
  }
  CImageDisplay* Display() { return document_.ViewManager().GetImageDisplay(); }
  // Sends a command to the view and waits until the job's results are shown.
  void Command(UINT id) {
    ::SendMessage(view_->m_hWnd, WM_COMMAND, id, 0);
    Settle();
  }
  void Settle() {
    // A view without a job counts as settled. A timeout is recorded as a failure but lets the test
    // go on.
    if (!SettleJobs(document_, [this] { return view_->GetJob() && view_->GetJob()->IsRunning(); }))
      ADD_FAILURE() << "the calculation did not end";
  }
  std::string TableText() {
    CMeasurementTablePainter* painter = view_->GetTablePane() ? view_->GetTablePane()->GetPainter() : nullptr;
    char* text = nullptr;
    if (!painter || !painter->FormatAsText(&text)) return "<none>";
    // Copied before the buffer is freed, so the caller has nothing to release.
    std::string s = text;
    StrFree(&text);
    return s;
  }

  // Members are destroyed in reverse order, so the document goes before the session it points to.
  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  CImageDataStore* store_ = nullptr;
  CMeanOfRoiView* view_ = nullptr;
};

