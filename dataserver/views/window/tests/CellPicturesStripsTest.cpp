// The event-marker strips of the split and gallery views in their pictures:
// the clipboard bitmap (the grid alone, separators included), the metafile
// and the full-screen picture show the strips as the window does.
#include <gtest/gtest.h>

#include <memory>

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/views/base/RecordingViewMultipleImage.h"
#include "dataserver/views/modes/RecordingViewGallery.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// Holds the document by pointer, so one test can build a new document and window for each of its
// cases.
class CellPicturesStripsTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
  }
  // The window is closed while the factory is still set, and before the base class takes down its
  // own part.
  void TearDown() override {
    Close();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // Can be called with no document, as on the first case of a loop. Auto-delete is turned off
  // before the frame goes, because the unique_ptr owns the document and deletes it in the last
  // step.
  void Close() {
    if (!document_) return;
    document_->SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_->ViewManager().GetFrameWindow()) frame->DestroyWindow();
    document_.reset();
  }
  // Declared before the engine and the session, it would be destroyed after them if left to the
  // destructor. Close, called from TearDown, lets it go while both still exist.
  std::unique_ptr<CRecordingDocument> document_;
  StoreGreyEngine engine_;
  SessionDouble session_;
};

}  // namespace

TEST_F(CellPicturesStripsTest, TheClipboardBitmapMetafileAndFullScreenPictureShowTheStripsAsTheWindowDoes) {
  struct Case {
    const char* name;
    // Two channels give the split its cells. The gallery gets a single channel and takes its cells
    // from the three time points.
    int mode, channels;
  } cases[] = {{"split", kViewModeSplitXY, 2}, {"time gallery", kViewModeGallery, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the window of the previous case before its document is replaced.
    Close();
    document_ = std::make_unique<CRecordingDocument>();
    document_->SetSession(&session_);
    CImageDataStore* store = Fill(*document_, c.channels, 3, 1, 12, 16);
    // With one second between time points, the events at 1.0 and 2.0 belong to time points 1 and
    // 2.
    store->SetTimeInterval(1.0);
    store->GetTimeLine()->AddEvent(1.0, kEventMarker, "stimulus");
    store->GetTimeLine()->AddEvent(2.0, kEventTimerChange, "faster");
    ASSERT_TRUE(document_->ViewManager().CreateImageWindow(c.mode, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_->ViewManager().GetCurrentView());
    auto* view = handle ? dynamic_cast<CRecordingViewMultipleImage*>(handle->GetView()) : nullptr;
    ASSERT_NE(view, nullptr);
    ::MoveWindow(view->m_hWnd, 0, 0, 300, 240, TRUE);
    // Applies to the gallery case; the cast gives null for the split view, which is left as it is.
    if (auto* gallery = dynamic_cast<CRecordingViewGallery*>(view)) gallery->SetGalleryMode(CRecordingViewGallery::kTime);
    view->OnSlicePositions(0, 1, 0);  // the split view shows time point 1
    // Fixed zoom instead of fitting, so the size of the grid does not follow the window and index
    // 0 shows a sample as one pixel. Pixels can then be compared one to one.
    view->SetFitToWindow(FALSE);
    view->SetZoomIndex(0);
    // The layout comes after mode, position and zoom are set; the strips, the image rectangle and
    // the content size below are read from that state.
    ASSERT_TRUE(view->CalcImageLayout());
    ASSERT_TRUE(view->HasStrips());
    view->Invalidate();
    view->UpdateWindow();
    // What the window shows is the reference for the three pictures that follow. UpdateWindow has
    // painted it before this line.
    const WindowPicture screen = CaptureClient(view->m_hWnd);
    const std::vector<RECT> strips = view->GetStripRects();
    ASSERT_FALSE(strips.empty());
    RECT image{};
    // Gives the place of the grid in the client area. Its left and top are the offset between a
    // window pixel and the same pixel in a picture that starts at the grid's corner.
    ASSERT_TRUE(view->CalcImageRect(&image));
    SIZE content{};
    ASSERT_TRUE(view->GetContentExtent(&content));

    const auto bitmap = SurfaceOf(view->RenderToBitmap(TRUE));
    ASSERT_NE(bitmap, nullptr);
    // The copy is the grid alone, cells, separators and strips as shown,
    // without the window's margin around it.
    ASSERT_EQ(bitmap->cx_, content.cx);
    ASSERT_EQ(bitmap->cy_, content.cy);
    int differing = 0;
    // Each comparison adds 0 or 1. Pixel (0, 0) of the copy is held against (image.left,
    // image.top) of the window, which leaves the margin out.
    for (int y = 0; y < content.cy; ++y)
      for (int x = 0; x < content.cx; ++x) differing += bitmap->Pixel(x, y) != screen.At(image.left + x, image.top + y);
    EXPECT_EQ(differing, 0) << "pixels of the copy that the window shows otherwise";
    // The target has exactly the size of the grid, so fitting the picture into it needs no scaling
    // and no centring, and the same offsets hold.
    Surface full(content.cx, content.cy);
    {
      CDC dc(full.dc());
      const RECT all{0, 0, content.cx, content.cy};
      ASSERT_TRUE(view->DrawImageFitted(&dc, &all));
    }
    int cx = 0, cy = 0, more = 0;
    DWORD flags = 0;
    // The call also fills in the width and height of the picture, which size the surface it is
    // played on.
    HENHMETAFILE metafile = view->CreateEnhancedMetafile(0, &cx, &cy, &flags, &more);
    ASSERT_NE(metafile, nullptr);
    ASSERT_EQ(cx, content.cx) << "zoom 0: the metafile is the window's grid";
    Surface played(cx, cy);
    ASSERT_TRUE(PlayEnhMetaFile(played.dc(), metafile, nullptr));
    // The handle belongs to the caller, and playing the metafile does not free it.
    DeleteEnhMetaFile(metafile);

    // Guards the comparisons below: pictures that all lack the marker would agree with one another
    // and pass.
    bool someMarker = false;
    for (size_t j = 0; j < strips.size(); ++j) {
      // Three pixels in from the strip's corner lies inside the strip and clear of its edge.
      const POINT at{strips[j].left + 3, strips[j].top + 3};
      const DWORD shown = screen.At(at.x, at.y);
      // Pixel values are read as red, green, blue from the high byte down, so this is pure red,
      // the colour of the marker.
      someMarker = someMarker || shown == 0xFF0000u;
      EXPECT_EQ(bitmap->Pixel(at.x - image.left, at.y - image.top), shown) << "clipboard bitmap, strip " << j;
      EXPECT_EQ(full.Pixel(at.x - image.left, at.y - image.top), shown) << "full screen, strip " << j;
      EXPECT_EQ(played.Pixel(at.x - image.left, at.y - image.top), shown) << "metafile, strip " << j;
    }
    EXPECT_TRUE(someMarker) << "the marker of time point 1 is shown";
  }
}

// The x-y view of a time series: its clipboard metafile and its print item
// hold the marker strip left of the image as the window shows them.
TEST_F(CellPicturesStripsTest, TheXyMetafileShowsTheMarkerStripBesideTheImage) {
  document_ = std::make_unique<CRecordingDocument>();
  document_->SetSession(&session_);
  CImageDataStore* store = Fill(*document_, 1, 3, 1, 12, 16);
  // The interval puts the event at 1.0 on time point 1, the one selected below.
  store->SetTimeInterval(1.0);
  store->GetTimeLine()->AddEvent(1.0, kEventMarker, "stimulus");
  ASSERT_TRUE(document_->ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
  auto* handle = dynamic_cast<CWindowModeView*>(document_->ViewManager().GetCurrentView());
  auto* view = handle ? dynamic_cast<CRecordingViewXY*>(handle->GetView()) : nullptr;
  ASSERT_NE(view, nullptr);
  ::MoveWindow(view->m_hWnd, 0, 0, 300, 240, TRUE);
  view->OnSlicePositions(0, 1, 0);  // time point 1 has the marker
  view->SetFitToWindow(FALSE);
  view->SetZoomIndex(0);
  view->Invalidate();
  view->UpdateWindow();
  const WindowPicture screen = CaptureClient(view->m_hWnd);
  RECT strip{};
  ASSERT_TRUE(view->GetStripRect(&strip));
  ASSERT_EQ(strip.right - strip.left, CRecordingViewMultipleImage::kStripWidth);
  // Asserts the marker in the window itself first; without it, a metafile that matches the window
  // would prove nothing about the strip.
  EXPECT_EQ(screen.At(strip.left + 3, strip.top + 3), 0xFF0000u) << "the window shows the marker";

  int cx = 0, cy = 0, more = 0;
  DWORD flags = 0;
  HENHMETAFILE metafile = view->CreateEnhancedMetafile(0, &cx, &cy, &flags, &more);
  ASSERT_NE(metafile, nullptr);
  // At zoom 0 the 16 samples take 16 pixels, and the strip's width is added once. The height of 12
  // is the number of lines.
  ASSERT_EQ(cx, 16 + CRecordingViewMultipleImage::kStripWidth) << "the image at zoom 0 and the strip";
  ASSERT_EQ(cy, 12);
  Surface played(cx, cy);
  ASSERT_TRUE(PlayEnhMetaFile(played.dc(), metafile, nullptr));
  DeleteEnhMetaFile(metafile);
  int differing = 0;
  // The strip is the left edge of the picture, so pixel (0, 0) of the metafile lies at the strip's
  // corner in the window and not at the image's.
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) differing += played.Pixel(x, y) != screen.At(strip.left + x, strip.top + y);
  EXPECT_EQ(differing, 0) << "pixels of the metafile that the window shows otherwise";
  // The print sheet's item is that picture too.
  const RECT page{0, 0, 1000, 1000};
  RECT item{};
  double sx = 0, sy = 0;
  int keep = 0, scaled = 0;
  // The page is far larger than the picture, so an item of the same size shows that the strip is
  // part of what is printed.
  ASSERT_TRUE(view->CalcPrintLayout(0, &page, &item, &sx, &sy, &keep, &scaled));
  EXPECT_EQ(item.right - item.left, cx);
  EXPECT_EQ(item.bottom - item.top, cy);
}

// A grid drawn on a device: the window's grid as its copy shows it,
// enlarged into the rectangle with its aspect and centred, the margins left
// as they were; only page 0 is drawn.
TEST_F(CellPicturesStripsTest, OnADeviceTheGridIsTheWindowsPictureStretchedWithItsAspectAndCentred) {
  document_ = std::make_unique<CRecordingDocument>();
  document_->SetSession(&session_);
  // Two channels at one time point: a grid of cells without any events.
  Fill(*document_, 2, 1, 1, 12, 16);
  ASSERT_TRUE(document_->ViewManager().CreateImageWindow(kViewModeSplitXY, TRUE, TRUE));
  auto* handle = dynamic_cast<CWindowModeView*>(document_->ViewManager().GetCurrentView());
  auto* view = handle ? dynamic_cast<CRecordingViewMultipleImage*>(handle->GetView()) : nullptr;
  ASSERT_NE(view, nullptr);
  ::MoveWindow(view->m_hWnd, 0, 0, 300, 240, TRUE);
  view->SetFitToWindow(FALSE);
  view->SetZoomIndex(0);
  ASSERT_TRUE(view->CalcImageLayout());
  // This copy at zoom 0 is the reference for the enlarged drawing, and its size sets the size of
  // the device surface.
  const auto copy = SurfaceOf(view->RenderToBitmap(FALSE));
  ASSERT_NE(copy, nullptr);
  const int cx = copy->cx_, cy = copy->cy_;
  // Twice as wide as the enlarged grid: a margin of cx on either side.
  Surface device(4 * cx, 2 * cy);
  const RECT all{0, 0, 4 * cx, 2 * cy};
  // A near-black colour that marks untouched pixels: whatever still reads 0x010203 at the end has
  // not been drawn on.
  HBRUSH marked = ::CreateSolidBrush(RGB(1, 2, 3));
  ::FillRect(device.dc(), &all, marked);
  ::DeleteObject(marked);
  CDC dc(device.dc());
  // Page 1 is tried before page 0, while the surface still holds nothing but the marking colour,
  // so one pixel in the middle shows whether the call drew.
  EXPECT_FALSE(view->DrawViewToDevice(&dc, 1, &all)) << "a grid has one page";
  EXPECT_EQ(device.Pixel(2 * cx, cy), 0x010203u) << "nothing drawn for page 1";
  ASSERT_TRUE(view->DrawViewToDevice(&dc, 0, &all));
  int differing = 0, margin = 0;
  // The height allows a factor of 2 and the width a factor of 4, so keeping the aspect means 2.
  // With cx = 40 the surface is 160 wide and the grid covers 40 to 119; x = 45 must show the
  // copy's column (45 - 40) / 2 = 2.
  for (int y = 0; y < 2 * cy; ++y)
    for (int x = 0; x < 4 * cx; ++x) {
      if (x < cx || x >= 3 * cx) margin += device.Pixel(x, y) != 0x010203u;
      else differing += device.Pixel(x, y) != copy->Pixel((x - cx) / 2, y / 2);
    }
  EXPECT_EQ(differing, 0) << "pixels of the enlarged grid unlike the copy's";
  EXPECT_EQ(margin, 0) << "pixels of the margins drawn over";
}
