// The frame's render to a bitmap: a handle that is no bitmap is refused, a
// software frame is drawn by the software display, a hardware frame of the
// view's size is copied from the display without a dialog, another size is
// rendered again behind the progress dialog, centred, and an aborted render
// returns E_ABORT and leaves the bitmap as it was.
#include "dataserver/render3d/windows/BitmapRenderJob.h"

#include <gtest/gtest.h>

#include "dataserver/render3d/windows/tests/RenderFrameTestSupport.h"
#include "dataserver/render3d/windows/tests/TargetBitmap.h"

namespace yrel::testing {
namespace {

class BitmapRenderJobTest : public RenderFrameTest {
 protected:
  void SetUp() override {
    RenderFrameTest::SetUp();
    ASSERT_EQ(frame->SetImageSource(phantom->Image()), S_OK);
  }
  // Renders a frame of the mode and waits until the display is done.
  void Show(int mode) {
    PhantomSettings(*frame->GetPropertyData(), mode, 1);
    frame->GetPropertyData()->SetRendererType(1);
    ASSERT_EQ(frame->Update(TRUE, FALSE, TRUE), S_OK);
    ASSERT_TRUE(PumpUntil([this] {
      return !frame->GetHardwareDisplay()->IsBusy() && !frame->GetSoftwareDisplay()->IsBusy();
    }));
  }
};

TEST_F(BitmapRenderJobTest, AHandleThatIsNoBitmapIsRefused) {
  Show(3);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(frame->RenderToBitmap(reinterpret_cast<HBITMAP>(dc)), E_INVALIDARG);
  EXPECT_EQ(frame->RenderToBitmap(nullptr), E_INVALIDARG);
  DeleteDC(dc);
}

TEST_F(BitmapRenderJobTest, ASoftwareFrameIsDrawnByTheSoftwareDisplay) {
  Show(3);
  TargetBitmap bitmap(120, 100);
  ASSERT_EQ(frame->RenderToBitmap(bitmap.Handle()), S_OK);
  EXPECT_NE(bitmap.At(60, 50), TargetBitmap::kMarker);
  EXPECT_NE(bitmap.At(60, 50), 0u) << "the ball is lit in the middle";
  EXPECT_EQ(bitmap.At(0, 0), 0u) << "the black background at the corner";
}

TEST_F(BitmapRenderJobTest, AHardwareFrameIsCopiedAtTheViewsSizeAndRenderedAgainCentredAtAnother) {
  Show(4);
  TargetBitmap same(436, 408);
  ASSERT_EQ(frame->RenderToBitmap(same.Handle()), S_OK);
  EXPECT_NE(same.At(218, 204), TargetBitmap::kMarker);
  EXPECT_NE(same.At(218, 204), 0u) << "the ball in the middle of the view";
  EXPECT_EQ(FindWindowA(nullptr, "Render to Bitmap"), nullptr);
  TargetBitmap other(160, 120);
  ASSERT_EQ(frame->RenderToBitmap(other.Handle()), S_OK);
  EXPECT_NE(other.At(80, 60), TargetBitmap::kMarker);
  EXPECT_NE(other.At(80, 60), 0u) << "rendered again at the bitmap's size";
  EXPECT_EQ(other.At(1, 1), 0u) << "the background of the new frame";
  EXPECT_TRUE(IsWindowEnabled(parent));
}

TEST_F(BitmapRenderJobTest, AnAbortedRenderReturnsAbortAndLeavesTheBitmap) {
  Show(4);
  TargetBitmap big(1024, 1024);
  std::thread user([] {
    for (int i = 0; i < 30000; ++i) {
      if (HWND dialog = FindWindowA(nullptr, "Render to Bitmap")) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const HRESULT hr = frame->RenderToBitmap(big.Handle());
  user.join();
  if (hr == E_ABORT) {
    EXPECT_EQ(big.At(512, 512), TargetBitmap::kMarker) << "an aborted render draws nothing";
    EXPECT_EQ(GetRecordedError(), S_OK) << "an abort is no error to show";
  } else {
    EXPECT_EQ(hr, S_OK) << "the render was done before the abort";
    EXPECT_NE(big.At(512, 512), TargetBitmap::kMarker);
  }
}

}  // namespace
}  // namespace yrel::testing
