// The XY view paints the recording's first plane at its zoom, fitted to the
// window, and tells which window rows show the lines a scan wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "dataserver/display/DisplayBitmap.h"
#include "dataserver/display/DisplayRenderingEngine.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// The specimen: sample value x + 10 y (low byte shown).
int Specimen(int x, int y) { return (x + 10 * y) & 0xFF; }

// Shows one plane of 24 samples by 20 lines whose value is x + 10 y, at most 23 + 190 = 213, so
// nothing wraps in the low byte. A shift by one sample or one line changes the value, which lets a
// wrong mapping show up in the pixels.
class XYViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
    Fill(document_, 1, 1, 1, kLines, kSamples);
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    ASSERT_NE(handle, nullptr);
    view_ = dynamic_cast<CRecordingViewXY*>(handle->GetView());
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override {
    // Cleared before the frame goes: an auto-delete document would, as in MFC, delete itself with
    // its last view, and this one is a member.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // Draws the view as it paints into a surface of its client size.
  std::unique_ptr<Surface> Draw() { return DrawIntoSurface(view_); }
  static constexpr int kLines = 20, kSamples = 24;
  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  CRecordingViewXY* view_ = nullptr;
};

}  // namespace

TEST_F(XYViewTest, ThePlaneIsPaintedAtTheZoomAndFitted) {
  struct Case {
    const char* name;
    int zoom;
    bool fit;
  } cases[] = {{"zoom 0", 0, false}, {"zoom 1: each sample 2 x 2", 1, false}, {"zoom 2", 2, false},
               {"fitted", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::MoveWindow(view_->m_hWnd, 0, 0, 200, 160, TRUE);
    view_->SetFitToWindow(c.fit ? TRUE : FALSE);
    view_->SetZoomIndex(c.zoom);
    document_.ViewManager().RefreshCurrentDisplay();
    RECT image{};
    ASSERT_TRUE(view_->CalcImageRect(&image));
    const int width = image.right - image.left, height = image.bottom - image.top;
    if (c.fit) {
      RECT client{};
      ::GetClientRect(view_->m_hWnd, &client);
      // One pixel of height changes the difference by 24 and one of width by 20, so the limit of
      // 24 allows for rounding by about one pixel.
      EXPECT_LE(std::abs(height * kSamples - width * kLines), kSamples) << "the aspect ratio is kept";
      EXPECT_TRUE(width == client.right || height == client.bottom);
    } else {
      EXPECT_EQ(width, kSamples << c.zoom);
    }
    auto surface = Draw();
    int wrong = 0;
    // The bounds are clipped to the surface, as the image rectangle may reach past it.
    for (int y = std::max<long>(0, image.top); y < std::min<long>(image.bottom, surface->cy_); ++y)
      for (int x = std::max<long>(0, image.left); x < std::min<long>(image.right, surface->cx_); ++x) {
        // Integer division inverts the zoom: at zoom 1 the image is 48 wide, so pixels 14 and 15
        // both give sample 7.
        const int sx = (x - image.left) * kSamples / width, sy = (y - image.top) * kLines / height;
        wrong += surface->Grey(x, y) != Specimen(sx, sy);
      }
    EXPECT_EQ(wrong, 0);
    // With the image at the left border the corner pixel may belong to it, so there is no white to
    // check.
    if (image.left > 0) EXPECT_EQ(surface->Grey(0, 0), 255) << "white around the image";
  }
}

TEST_F(XYViewTest, ScannedLinesMapToTheirWindowRows) {
  ::MoveWindow(view_->m_hWnd, 0, 0, 200, 160, TRUE);
  view_->SetZoomIndex(1);
  RECT image{};
  ASSERT_TRUE(view_->CalcImageRect(&image));
  struct Case {
    int first, last;
    LONG top, bottom;  // relative to the image's top; equal: no rows
  } cases[] = {{0, 0, 0, 3}, {5, 6, 10, 15}, {19, 19, 38, 40}, {18, 40, 36, 40}, {-5, -1, 0, 0}, {7, 3, 0, 0}};
  for (const Case& c : cases) {
    const RECT rows = view_->GetLineRows(c.first, c.last);
    if (c.top == c.bottom) {
      EXPECT_EQ(rows.bottom - rows.top, 0) << c.first;
      continue;
    }
    EXPECT_EQ(rows.top - image.top, c.top) << c.first;
    EXPECT_EQ(rows.bottom - image.top, c.bottom) << c.first;
    EXPECT_EQ(rows.left, image.left);
    EXPECT_EQ(rows.right, image.right);
  }
}

TEST_F(XYViewTest, APointMapsToTheSampleUnderItAtTheZoomAndFitted) {
  ::MoveWindow(view_->m_hWnd, 0, 0, 200, 160, TRUE);
  struct Case {
    const char* name;
    int zoom;
    bool fit;
  } cases[] = {{"zoom 1", 1, false}, {"zoom 2", 2, false}, {"fitted", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_->SetFitToWindow(c.fit ? TRUE : FALSE);
    view_->SetZoomIndex(c.zoom);
    RECT image{};
    ASSERT_TRUE(view_->CalcImageRect(&image));
    const int width = image.right - image.left, height = image.bottom - image.top;
    // The first, an inner and the last sample, so both ends of the range are covered.
    for (const POINT sample : {POINT{0, 0}, POINT{7, 3}, POINT{kSamples - 1, kLines - 1}}) {
      // The middle of the sample's pixels.
      const POINT pt{static_cast<LONG>(image.left + (2 * sample.x + 1) * width / (2 * kSamples)),
                     static_cast<LONG>(image.top + (2 * sample.y + 1) * height / (2 * kLines))};
      if (pt.x >= 200 || pt.y >= 160) continue;
      // For x, y, z and channel the starting values differ from the expected ones, so an output
      // that HitTest leaves unset fails its check. Channel starts at 0 because -1 is expected.
      int x = -1, y = -1, z = -1, t = -1, channel = 0;
      ASSERT_TRUE(view_->HitTest(&pt, &x, &y, &z, &t, &channel));
      EXPECT_EQ(x, sample.x);
      EXPECT_EQ(y, sample.y);
      EXPECT_EQ(z, 0);
      EXPECT_EQ(channel, -1);
    }
    int x, y, z, t, channel;
    // One pixel left of the image, tested only when that pixel is still inside the window.
    const POINT outside{image.left - 1, image.top};
    if (image.left > 0) EXPECT_FALSE(view_->HitTest(&outside, &x, &y, &z, &t, &channel));
  }
}

// A plane that cannot be painted leaves no earlier picture behind: the image
// is filled with the context's background colour.
TEST_F(XYViewTest, APlaneThatCannotBePaintedClearsTheImage) {
  ::MoveWindow(view_->m_hWnd, 0, 0, 200, 160, TRUE);
  view_->SetFitToWindow(FALSE);
  view_->SetZoomIndex(1);
  document_.ViewManager().RefreshCurrentDisplay();
  RECT image{};
  ASSERT_TRUE(view_->CalcImageRect(&image));
  RECT client{};
  ::GetClientRect(view_->m_hWnd, &client);
  Surface surface(client.right, client.bottom);
  // The picture a window shows from before.
  HBRUSH stale = ::CreateSolidBrush(RGB(200, 30, 60));
  ::FillRect(surface.dc(), &client, stale);
  ::DeleteObject(stale);
  engine_.failRenders = true;
  // The engine now fails to render, and the bitmaps made before are marked invalid so that OnDraw
  // cannot simply paint one of them again.
  view_->GetViewManager()->GetImageDisplay()->InvalidateAllBitmaps(nullptr);
  {
    CDC dc(surface.dc());
    ::SetBkColor(surface.dc(), RGB(10, 20, 30));
    view_->OnPrepareDC(&dc);
    view_->OnDraw(&dc);
  }
  engine_.failRenders = false;
  int stalePixels = 0, cleared = 0;
  for (int y = image.top; y < image.bottom; ++y)
    for (int x = image.left; x < image.right; ++x) {
      // Pixel returns red in the high byte: RGB(200, 30, 60) is 0xC81E3C and RGB(10, 20, 30) is
      // 0x0A141E.
      stalePixels += surface.Pixel(x, y) == 0xC81E3Cu;
      cleared += surface.Pixel(x, y) == 0x0A141Eu;
    }
  EXPECT_EQ(stalePixels, 0) << "pixels of the earlier picture inside the image";
  // The count must equal the image's area; zero stale pixels alone would also fit an image filled
  // with some other colour.
  EXPECT_EQ(cleared, (image.right - image.left) * (image.bottom - image.top));
}
