/*
 * Sets up a live render frame for each test and takes it down in the reverse order of its making.
 * Events the frame fires land in a target that records them for later counting, while mouse input
 * is injected in screen coordinates and the message queue pumped afterwards.
 */
#pragma once
// The fixture of the render window frame's tests: a shown parent, a frame
// of 464 x 436 in it over a phantom ball (mode 2 settings, events logged),
// its progress record and a message pump for the mouse.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dataserver/image/tests/StoreTestSupport.h"
#include "dataserver/render3d/software/tests/FrameTestSupport.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "dataserver/render3d/windows/RenderWindowFrame.h"
#include "dataserver/render3d/windows/tests/WindowTestSupport.h"
#include "platform/win/InputState.h"

namespace yrel::testing {

class RecordingTarget : public CRenderEventTarget {
 public:
  // The argument values are dropped; only their number is kept.
  HRESULT FireToSinks(DISPID id, UINT count, VARIANTARG*) override {
    ids.push_back(id);
    counts.push_back(count);
    return S_OK;
  }
  // Adds each comparison as 0 or 1, so recorded ids 5, 7, 5 give 2 for id 5.
  int Count(DISPID id) const {
    int n = 0;
    for (DISPID each : ids) n += each == id;
    return n;
  }
  // Entry i here and in counts belongs to the same call.
  std::vector<DISPID> ids;
  std::vector<UINT> counts;
};

class RenderFrameTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    StartRenderWindows();
    ClearRecordedError();
    // A borderless popup at 0, 0 makes client and screen coordinates agree; the frame leaves 36
    // pixels free at the right and 24 below.
    parent = CreateWindowExA(0, "Static", "parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 500, 460,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    PhantomChannel ball;
    ball.bits = 8;
    ASSERT_TRUE(phantom->Build(24, 20, 16, {ball}));
    progress = MakeRecordingProgress();
    frame = std::make_unique<CRenderWindowFrame>();
    // Set before Create, so events fired during creation are recorded too.
    frame->SetEventTarget(&target);
    PhantomSettings(*frame->GetPropertyData(), 2, 1);
    ASSERT_EQ(frame->Create(parent, 5, static_cast<IRenderProgress*>(progress)), S_OK);
    ASSERT_EQ(frame->SetPosition(0, 0, 464, 436, TRUE), S_OK);
    PumpUntil([] { return true; });
  }
  void TearDown() override {
    // The frame goes first, while its parent window, progress object and phantom still exist.
    frame.reset();
    progress->Release();
    DestroyWindow(parent);
    phantom.reset();
    ClearRecordedError();
    StoreTest::TearDown();
  }
  static void Mouse(UINT message, POINT screen, WPARAM keys = 0) {
    yrel::platform::InjectMouse(message, screen, keys);
    PumpUntil([] { return true; });
  }

  HWND parent = nullptr;
  std::unique_ptr<VolumePhantom> phantom = std::make_unique<VolumePhantom>();
  CComObject<CRecordingProgress>* progress = nullptr;
  RecordingTarget target;
  std::unique_ptr<CRenderWindowFrame> frame;
};

}  // namespace yrel::testing
