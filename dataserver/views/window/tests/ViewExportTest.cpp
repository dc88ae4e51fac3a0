// A view hands its picture on: the bitmap is the screen picture, Copy puts
// the bitmap and the own format on the clipboard, metafile frames are in
// 0.01 mm of the screen, and a drag offers the pictures to a drop target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/formats/ClipboardRecordBlock.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/status/RecordingViewStatusDialogBar.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "interfaces/dataserver/links/OptionsLink.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/OleDataObject.h"
#include "platform/afx/OleDropTarget.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DragDrop.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {


// 24-bit bottom-up DIB pixels as 0xRRGGBB.
DWORD DibPixel(HBITMAP bitmap, int x, int y) {
  DIBSECTION s{};
  // GetObject fills a whole DIBSECTION for a DIB section only; for other bitmaps it returns a
  // smaller size. The error value 0xFFFFFFFF can't be mistaken for a pixel, whose top byte is 0.
  if (GetObject(bitmap, sizeof s, &s) != static_cast<int>(sizeof s) || !s.dsBm.bmBits) return 0xFFFFFFFF;
  // DIB rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16, 24
  // pixels take 72 and need no padding.
  const int stride = (s.dsBm.bmWidth * 3 + 3) & ~3;
  // The last row comes first in memory. With a height of 20, y = 2 is stored row 17, and x = 3
  // starts 9 bytes into it.
  const BYTE* p = static_cast<const BYTE*>(s.dsBm.bmBits) + (s.dsBm.bmHeight - 1 - y) * stride + 3 * x;
  // The bytes lie in the order blue, green, red, so p[2] becomes the top colour byte.
  return static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[1]) << 8 | p[0];
}

// Shows every scan-information row.
struct AllRowsShown : IOptionsLink {
  LinkResult Op24() override { return 1; }  // scan mode
  LinkResult Op28() override { return 1; }  // user
};

class ViewExportTest : public RecordingDocumentTest {
 protected:
  // The screen size and the view classes are settled before a test opens a window. A fixed screen
  // keeps window positions and metafile measures the same on each machine.
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
  }
  void TearDown() override {
    // The clipboard is shared between tests, so what one test copied is removed before the next.
    if (::OpenClipboard(nullptr)) {
      ::EmptyClipboard();
      ::CloseClipboard();
    }
    // The document is a member of the fixture and must not delete itself when its last view goes.
    // This therefore comes before the frame is destroyed.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // The window view of the current mode, or null.
  CRecordingView* CurrentView() {
    // A dynamic_cast of null gives null, so a document without a view ends in the same null answer
    // as a current view of another class.
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    return handle ? handle->GetView() : nullptr;
  }
  // EXPECT is used because ASSERT can't leave a function that returns a value. The view may
  // therefore come back null, and callers have to check it.
  CRecordingViewXY* Open() {
    EXPECT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    auto* view = dynamic_cast<CRecordingViewXY*>(CurrentView());
    EXPECT_NE(view, nullptr);
    // A fixed 200 by 160 window makes the cases predictable: the 24 by 20 image fits at zoom 1 as
    // 48 by 40 and overflows at zoom 4 as 384 by 320.
    if (view) ::MoveWindow(view->m_hWnd, 0, 0, 200, 160, TRUE);
    return view;
  }
  CRecordingViewXY* OpenWithImage() {
    Fill(document_, 1, 1, 1, kLines, kSamples);
    CRecordingViewXY* view = Open();
    if (view) view->SetZoomIndex(1);
    return view;
  }
  // The status dialog bar and the display bar in the image window, with
  // the "Image scan information" button up or down.
  // The recording's texts and the rows shown for the window's scan information bar.
  void PrepareInformation(CRecordingViewStatusDialogBar* bar) {
    document_.GetMainStore(&store_);
    // GetRecording hands out a reference that is given back with Release() once the texts are set.
    COleRecording* recording = nullptr;
    ASSERT_TRUE(store_->GetRecording(&recording));
    recording->SetScanMode("Plane");
    recording->SetUser("Ana");
    recording->Release();
    // The bar keeps using shown_ after this returns; it is a fixture member, so it lasts to the
    // end of the test.
    bar->SetOptionsLink(&shown_);
  }
  // Record kinds of the own format on the clipboard, in order.
  static std::vector<int> ClipboardRecordKinds(CClipboardRecordBlock& block) {
    // Walks the records up to the first missing index and takes the value at index 4 of each as
    // its kind. An empty block gives an empty list.
    std::vector<int> kinds;
    for (int i = 0; !block.IsMissing(i); ++i) kinds.push_back(static_cast<int>(block.GetRecord(i)[4]));
    return kinds;
  }

  // Width and height differ on purpose: a mix-up of lines and samples would show in the sizes the
  // tests compare.
  static constexpr int kLines = 20, kSamples = 24;
  StoreGreyEngine engine_;
  // Declared before document_, which holds its address. Members are destroyed in reverse order, so
  // the session outlives the document.
  SessionDouble session_;
  CRecordingDocument document_;
  CImageDataStore* store_ = nullptr;
  AllRowsShown shown_;
};

}  // namespace

TEST_F(ViewExportTest, TheBitmapIsTheScreenPicturePixelForPixel) {
  // The x-y view gives the visible image, the gallery its visible grid:
  // neither the margin around them.
  struct Case {
    const char* name;
    int mode, zoom;
    bool fit;
    POINT scroll;
  } cases[] = {{"x-y zoomed and centred", kViewModeXY, 1, false, {0, 0}},
               {"x-y larger than the window and scrolled", kViewModeXY, 4, false, {37, 21}},
               {"x-y fitted to the window", kViewModeXY, 0, true, {0, 0}},
               {"gallery of four planes", kViewModeGallery, 1, false, {0, 0}}};
  // Four planes serve both modes: the x-y view shows one of them, the gallery lays them out as
  // four cells.
  Fill(document_, 1, 1, 4, kLines, kSamples);
  ASSERT_NE(Open(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(document_.ViewManager().SwitchMode(c.mode, FALSE, FALSE));
    // Fetched anew in each round, because switching the mode can make another view the current
    // one.
    CRecordingView* view = CurrentView();
    ASSERT_NE(view, nullptr);
    ::MoveWindow(view->m_hWnd, 0, 0, 200, 160, TRUE);
    // All three settings are given in each round, so nothing is left over from the case before.
    // The scroll position comes last, since it applies to the picture at the zoom just set.
    view->SetFitToWindow(c.fit ? TRUE : FALSE);
    view->SetZoomIndex(c.zoom);
    view->ScrollToPosition(c.scroll);
    ::RedrawWindow(view->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // Taken after the forced repaint above; an earlier capture could still hold the picture of the
    // previous case.
    const WindowPicture screen = CaptureClient(view->m_hWnd);
    ASSERT_GT(screen.cx, 0);
    RECT part{}, image{};
    view->GetImageArea(&part);  // the scroll bars cover the rest
    // The expected picture is the overlap of the image area and the image. For a small centred
    // image that is the image, for one larger than the window it is the visible cut-out.
    ASSERT_TRUE(view->CalcImageRect(&image));
    ::IntersectRect(&part, &part, &image);
    HBITMAP bitmap = view->RenderToBitmap(TRUE);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    // The sizes must agree before the pixel loop, which reads both pictures over the bitmap's
    // width and height.
    ASSERT_EQ(info.bmWidth, part.right - part.left);
    ASSERT_EQ(info.bmHeight, part.bottom - part.top);
    EXPECT_EQ(info.bmBitsPixel, 24);
    // Differences are counted and checked once, so a wrong picture gives one message instead of
    // thousands.
    int differing = 0;
    for (int y = 0; y < info.bmHeight; ++y)
      for (int x = 0; x < info.bmWidth; ++x) differing += DibPixel(bitmap, x, y) != screen.At(part.left + x, part.top + y);
    EXPECT_EQ(differing, 0);
    // A scrolled image starts left of and above the window: probe where it is shown.
    RECT shown{};
    ASSERT_TRUE(::IntersectRect(&shown, &part, &image));
    // Two blank pictures would also match pixel for pixel. A point 3 pixels inside the image that
    // isn't white rules that out.
    EXPECT_NE(screen.At(shown.left + 3, shown.top + 3), 0xFFFFFFu) << "the image itself is in the picture";
    DeleteObject(bitmap);
  }
}

TEST_F(ViewExportTest, CopyPutsTheBitmapAndTheOwnFormatRecordByRecord) {
  CRecordingViewXY* view = OpenWithImage();
  ASSERT_NE(view, nullptr);
  struct Case {
    const char* name;
    bool withBars;
    BOOL infoDown;
    // The record kinds expected on the clipboard, in order: the picture first, then the text table
    // if there is one.
    std::vector<int> kinds;
  } cases[] = {{"no scan information bar", false, FALSE, {CClipboardRecordBlock::eMetafile}},
               {"button 1725 up", true, FALSE, {CClipboardRecordBlock::eMetafile}},
               {"button 1725 down", true, TRUE, {CClipboardRecordBlock::eMetafile, CClipboardRecordBlock::eTextTable}}};
  view->SetZoomIndex(3);
  view->ScrollToPosition(POINT{30, 20});  // only part of the image is shown
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window's own scan information and display bars.
    CImageWindowBars* bars = view->GetBars();
    ASSERT_NE(bars, nullptr);
    // The texts and the link stay set for the rounds that follow, so the case without them has to
    // come first in the list.
    if (c.withBars) PrepareInformation(bars->StatusBar());
    bars->Display()->SetInfoDown(c.infoDown);
    ::SendMessage(view->m_hWnd, WM_COMMAND, CRecordingView::kCmdCopyToClipboard, 0);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));
    CClipboardRecordBlock block;
    // The clipboard owns this memory. It is read while the clipboard is open and isn't freed here.
    block.Attach(::GetClipboardData(block.GetFormat()));
    EXPECT_EQ(ClipboardRecordKinds(block), c.kinds);
    HENHMETAFILE metafile = nullptr;
    CClipboardRecordBlock::Values values;
    ASSERT_TRUE(block.GetMetafile(0, &metafile, &values));
    EXPECT_EQ(values.width, kSamples) << "the whole image at zoom 0 whatever the window shows";
    EXPECT_EQ(values.height, kLines);
    EXPECT_EQ(values.scaledWidth, -1);
    EXPECT_EQ(values.scaledHeight, -1);
    EXPECT_EQ(values.tag, 1) << "pictures keep their aspect";
    // The metafile replays the image: sample (3, 2) is pixel (3, 2).
    Surface played(values.width, values.height);
    ASSERT_TRUE(PlayEnhMetaFile(played.dc(), metafile, nullptr));
    // Sample (x, y) of the first plane holds x + 10 * y, so (3, 2) is 23. One sample per pixel
    // also shows that the window's zoom 3 had no part in it.
    EXPECT_EQ(played.Grey(3, 2), 3 + 10 * 2);
    DeleteEnhMetaFile(metafile);
    // Record 1 exists only with the button down. In the table the first index picks label (0) or
    // text (1), the second the row.
    if (c.kinds.size() > 1) {
      CTextTable table;
      ASSERT_TRUE(block.GetTextTable(1, table, &values));
      EXPECT_STREQ(table.GetAt(0, 0), "Scan Mode  :");
      EXPECT_STREQ(table.GetAt(1, 0), "Plane");
      EXPECT_STREQ(table.GetAt(0, 1), "User :");
      EXPECT_STREQ(table.GetAt(1, 1), "Ana");
      EXPECT_EQ(values.tag, 1);
    }
    ::CloseClipboard();
  }
}

TEST_F(ViewExportTest, CopyWithoutImageDataReportsAndLeavesTheClipboard) {
  // Opened without Fill, so the view has a window but no samples to paint.
  CRecordingViewXY* view = Open();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  // GHND gives zeroed memory, an empty string for CF_TEXT. After SetClipboardData the system owns
  // it, so there is no GlobalFree.
  HGLOBAL text = GlobalAlloc(GHND, 4);
  ::SetClipboardData(CF_TEXT, text);
  ::CloseClipboard();
  // Takes away the messages shown so far, so that the comparison below sees just those of the
  // copy.
  Shown();
  EXPECT_FALSE(view->CopyToClipboard());
  EXPECT_EQ(Shown(), std::vector<std::string>{"No valid image data avaliable for painting."});
  // The text put there beforehand must survive: a copy that fails may not empty the clipboard
  // first.
  EXPECT_TRUE(::IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(::IsClipboardFormatAvailable(CF_BITMAP));
}

TEST_F(ViewExportTest, MetafileFramesAreInHundredthsOfAMillimetreOfTheScreen) {
  // At the screen's 96 dots per inch a pixel is 25.4 / 96 mm.
  const struct {
    int screenWidth, samples, lines, cx, cy;
  } cases[] = {{1280, 24, 20, 24, 20}, {1920, 64, 48, 64, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.samples);
    // The second round uses a wider screen. The expected frame doesn't depend on it: 64 pixels are
    // 64 * 2540 / 96 = 1693.3 units, whatever the screen's width.
    yrel::platform::SetDisplayMonitors({{{0, 0, c.screenWidth, 1024}, {0, 0, c.screenWidth, 1024}}});
    document_.SetAutoDelete(FALSE);
    // The window of the round before goes first, so that Open() builds a new one for the new
    // screen and image. In the first round there is no frame and nothing happens.
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    Fill(document_, 1, 1, 1, c.lines, c.samples, kImageType8Bit);
    CRecordingViewXY* view = Open();
    ASSERT_NE(view, nullptr);
    int cx = 0, cy = 0, more = 0;
    DWORD flags = 0;
    HENHMETAFILE metafile = view->CreateEnhancedMetafile(0, &cx, &cy, &flags, &more);
    ASSERT_NE(metafile, nullptr);
    // Index 0 answers 1 for more, although index 1 then has no picture. A caller goes on asking
    // until it gets null and 0.
    EXPECT_EQ(more, 1);
    EXPECT_EQ(cx, c.cx);
    EXPECT_EQ(cy, c.cy);
    EXPECT_EQ(flags, 1u);
    ENHMETAHEADER header{};
    // The call returns the number of bytes copied, so equality means that the whole header was
    // filled.
    ASSERT_EQ(GetEnhMetaFileHeader(metafile, sizeof header, &header), sizeof header);
    EXPECT_EQ(header.rclFrame.left, 0);
    // 24 pixels give 24 * 2540 / 96 = 635 units. The 1 % tolerance, here about 6 units, leaves
    // room for rounding in the device's measures.
    EXPECT_NEAR(header.rclFrame.right, cx * 2540.0 / 96, cx * 2540.0 / 96 * 0.01);
    EXPECT_NEAR(header.rclFrame.bottom, cy * 2540.0 / 96, cy * 2540.0 / 96 * 0.01);
    DeleteEnhMetaFile(metafile);
    // Starts at 1 so that the 0 expected below can come only from the call.
    int further = 1;
    EXPECT_EQ(view->CreateEnhancedMetafile(1, &cx, &cy, &flags, &further), nullptr);
    EXPECT_EQ(further, 0) << "the view has one picture";
  }
}

// Both sides are halved together while one is too large: 2200 by 2100 becomes 1100 by 1050
// although the height alone would fit. 4400 needs two halvings, 2200 and then 1100. 100000 stops
// after four at 6250, still above the bound.
TEST(ViewExportPictureSize, LargePicturesAreHalvedToAtMost2100By2100Pixels) {
  const struct {
    SIZE image, picture;
  } cases[] = {{{24, 20}, {24, 20}},       {{2100, 2100}, {2100, 2100}},  {{2200, 2100}, {1100, 1050}},
               {{4400, 4400}, {1100, 1100}}, {{100000, 100000}, {6250, 6250}}};  // zoom -4 at most
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image.cx);
    // Called on the class without a view, so the test needs neither window nor document.
    const SIZE picture = CRecordingView::MetafilePictureSize(c.image);
    EXPECT_EQ(picture.cx, c.picture.cx);
    EXPECT_EQ(picture.cy, c.picture.cy);
  }
}

namespace {

// Notes the formats a drop brings and takes a copy.
class NotingTarget : public COleDropTarget {
 public:
  // A drop is delivered only where the target accepts an effect, so entering and moving over both
  // answer copy.
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
    // Made just to ask for the number of the own format; it never gets any memory.
    CClipboardRecordBlock probe;
    hasPicture = data->IsDataAvailable(CF_METAFILEPICT);
    hasEnhanced = data->IsDataAvailable(CF_ENHMETAFILE);
    // GetGlobalData hands over a memory block that the receiver has to free, which is done at the
    // end of this branch.
    if (HGLOBAL own = data->GetGlobalData(static_cast<CLIPFORMAT>(probe.GetFormat()))) {
      CClipboardRecordBlock block;
      block.Attach(own);
      HENHMETAFILE metafile = nullptr;
      // True for exactly one picture: record 0 reads as a metafile and record 1 is missing. The
      // read also fills values for the test.
      ownPictures = block.GetMetafile(0, &metafile, &values) && block.IsMissing(1);
      if (metafile) DeleteEnhMetaFile(metafile);
      // Lets go of the memory before it is freed, so the block isn't left attached to a dead
      // handle.
      block.Attach(nullptr);
      GlobalFree(own);
    }
    return TRUE;
  }
  bool hasPicture = false, hasEnhanced = false, ownPictures = false;
  CClipboardRecordBlock::Values values;
};

}  // namespace

namespace {

// A view of one picture of a given size; it notes the mapping it is drawn with.
class MappedPicture : public CRecordingView {
 public:
  // Offers one picture, index 0, at scale 1 and of the size the test has set; a higher index ends
  // the list.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override {
    if (index != 0) return FALSE;
    *rect = RECT{0, 0, size.cx, size.cy};
    *scale = 1.0;
    *flags = 1;
    return TRUE;
  }
  // Notes the mapping while the metafile's device context is alive, since it can't be asked for
  // afterwards. Nothing is drawn, and TRUE reports success all the same.
  BOOL DrawToMetafile(CDC* dc, int, const RECT* rect, double, double) override {
    mapMode = ::GetMapMode(dc->GetSafeHdc());
    ::GetWindowExtEx(dc->GetSafeHdc(), &windowExtent);
    ::GetViewportExtEx(dc->GetSafeHdc(), &viewportExtent);
    target = *rect;
    return TRUE;
  }
  SIZE size{}, windowExtent{}, viewportExtent{};
  RECT target{};
  // 0 is no valid mapping mode, so it would show that DrawToMetafile was never called.
  int mapMode = 0;
};

}  // namespace

TEST_F(ViewExportTest, AnEnhancedMetafileMapsOnePixelToOneUnitWithBothExtentsThePictureSize) {
  const SIZE sizes[] = {{64, 48}, {640, 30}};
  for (const SIZE& size : sizes) {
    SCOPED_TRACE(size.cx);
    // The view gets no window: making a metafile has to work from the picture's extent alone.
    MappedPicture view;
    view.size = size;
    int cx = 0, cy = 0, more = 0;
    DWORD flags = 0;
    HENHMETAFILE metafile = view.CreateEnhancedMetafile(0, &cx, &cy, &flags, &more);
    ASSERT_NE(metafile, nullptr);
    // Can go before the checks, as the view noted its values while it was being drawn.
    DeleteEnhMetaFile(metafile);
    // In this mode the scale is viewport extent over window extent. With both 64 by 48, one unit
    // is one pixel.
    EXPECT_EQ(view.mapMode, MM_ANISOTROPIC);
    EXPECT_EQ(view.windowExtent.cx, size.cx);
    EXPECT_EQ(view.windowExtent.cy, size.cy);
    EXPECT_EQ(view.viewportExtent.cx, size.cx);
    EXPECT_EQ(view.viewportExtent.cy, size.cy);
    EXPECT_EQ(view.target.right, size.cx);
    EXPECT_EQ(view.target.bottom, size.cy);
  }
}

TEST_F(ViewExportTest, ADragOffersThePictureInThreeFormats) {
  CRecordingViewXY* view = OpenWithImage();
  ASSERT_NE(view, nullptr);
  // The receiving window lies beside the image window on the screen.
  RECT frameRect{};
  ::GetWindowRect(document_.ViewManager().GetFrameWindow()->m_hWnd, &frameRect);
  CWnd sheet;
  ASSERT_TRUE(sheet.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE,
                             CRect(frameRect.right + 20, frameRect.top, frameRect.right + 120, frameRect.top + 100),
                             nullptr, 0));
  NotingTarget target;
  // Registration ties the target to the sheet's window, so it follows CreateEx and is revoked
  // before the window is destroyed.
  ASSERT_TRUE(target.Register(&sheet));
  // A point inside the 100 by 100 sheet, turned below into the view's client coordinates, in which
  // the drag's path is given.
  POINT over{50, 50};
  ::MapWindowPoints(sheet.m_hWnd, view->m_hWnd, &over, 1);
  // The path is laid down before DragCopy, because the drop happens inside that call and its
  // results are read right after it.
  yrel::platform::InjectDrag(view->m_hWnd, {POINT{5, 5}, over});
  EXPECT_EQ(view->DragCopy(), 0);
  EXPECT_TRUE(target.hasPicture);
  EXPECT_TRUE(target.hasEnhanced);
  EXPECT_TRUE(target.ownPictures) << "one metafile record";
  // The view stands at zoom 1, where the image is 48 pixels wide; the dragged picture still has
  // one pixel a sample, 24.
  EXPECT_EQ(target.values.width, kSamples);
  // A drag carries tag 0 where the Copy command carries 1.
  EXPECT_EQ(target.values.tag, 0);
  target.Revoke();
  sheet.DestroyWindow();
}

TEST_F(ViewExportTest, ImageBitmapsAtAPositionPutThePositionBack) {
  Fill(document_, 1, 2, 3, kLines, kSamples);
  CRecordingViewXY* view = Open();
  ASSERT_NE(view, nullptr);
  view->SetZoomIndex(2);
  // Plane 1, time 0. No case asks for this position, so each export has to move away and come
  // back.
  view->SetPositions(1, 0);
  const struct {
    int time, plane;
  } cases[] = {{0, 0}, {1, 2}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plane + 10 * c.time);
    HBITMAP image = view->CreateImageBitmapAt(c.time, c.plane);
    ASSERT_NE(image, nullptr);
    BITMAP info{};
    GetObject(image, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, kSamples) << "one pixel a sample whatever the zoom";
    EXPECT_EQ(info.bmHeight, kLines);
    // The low byte of the sample: time 1, plane 2 gives 3 + 20 + 200 + 1000 = 1223, and 1223 &
    // 0xFF is 199. The three cases give 23, 199 and 99, so a wrong position can't pass.
    const int expected = (3 + 10 * 2 + 100 * c.plane + 1000 * c.time) & 0xFF;
    // Multiplying by 0x010101 repeats the grey in red, green and blue.
    EXPECT_EQ(DibPixel(image, 3, 2), static_cast<DWORD>(expected) * 0x010101u);
    DeleteObject(image);
    HBITMAP window = view->RenderToBitmapAt(c.time, c.plane);
    ASSERT_NE(window, nullptr);
    // Zoom 2 draws a sample as 4 by 4 pixels, so sample (3, 2) starts at pixel (12, 8).
    EXPECT_EQ(DibPixel(window, 4 * 3, 4 * 2), static_cast<DWORD>(expected) * 0x010101u) << "at zoom 2";
    DeleteObject(window);
    EXPECT_EQ(view->GetPlanePosition(), 1);
    EXPECT_EQ(view->GetTimePosition(), 0);
    // The view manager's window-image exports reach the same bitmaps.
    HBITMAP exported = document_.ViewManager().RenderViewSecondAt(c.time, c.plane);
    ASSERT_NE(exported, nullptr);
    // Read at (3, 2) and not at (12, 8): this export has one pixel a sample like the image bitmap,
    // not the window's zoom.
    EXPECT_EQ(DibPixel(exported, 3, 2), static_cast<DWORD>(expected) * 0x010101u);
    DeleteObject(exported);
  }
}

TEST_F(ViewExportTest, TheGalleryDrawsItsGridIntoAPictureOfAGivenSize) {
  Fill(document_, 1, 1, 4, kLines, kSamples);
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeGallery, FALSE, FALSE));
  CRecordingView* gallery = CurrentView();
  ASSERT_NE(gallery, nullptr);
  int cx = 0, cy = 0;
  ASSERT_TRUE(gallery->GetBitmapSize(&cx, &cy));
  EXPECT_GE(cx, 2 * kSamples) << "four cells at zoom 0 in a grid";
  EXPECT_GE(cy, kLines);
  // The grid's shape is left open; it has to hold at least four cells of 24 by 20, 1920 pixels.
  EXPECT_GE(cx * cy, 4 * kSamples * kLines);
  // The same grid at its own size and doubled. At scale 2, sample (3, 2) of the first cell lies at
  // pixel (6, 4).
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    HBITMAP picture = gallery->CreateBitmapOfSize(scale * cx, scale * cy);
    ASSERT_NE(picture, nullptr);
    BITMAP info{};
    GetObject(picture, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, scale * cx);
    EXPECT_EQ(info.bmHeight, scale * cy);
    // The first cell is plane 0 at the top left: sample (3, 2).
    EXPECT_EQ(DibPixel(picture, scale * 3, scale * 2), static_cast<DWORD>(3 + 10 * 2) * 0x010101u);
    DeleteObject(picture);
  }
  // Its metafile picture is the whole grid at zoom 0, whatever the window's zoom.
  gallery->SetZoomIndex(2);
  int mx = 0, my = 0, more = 0;
  DWORD flags = 0;
  HENHMETAFILE metafile = gallery->CreateEnhancedMetafile(0, &mx, &my, &flags, &more);
  ASSERT_NE(metafile, nullptr);
  // cx and cy were measured before the zoom was changed, so equality shows that the metafile
  // doesn't follow the window's zoom.
  EXPECT_EQ(mx, cx);
  EXPECT_EQ(my, cy);
  EXPECT_EQ(gallery->GetZoomIndex(), 2) << "the window's zoom comes back";
  Surface played(mx, my);
  ASSERT_TRUE(PlayEnhMetaFile(played.dc(), metafile, nullptr));
  // The first cell starts at the top left without an offset, so sample (3, 2) with value 23 is
  // pixel (3, 2) of the whole grid.
  EXPECT_EQ(played.Grey(3, 2), 3 + 10 * 2);
  DeleteEnhMetaFile(metafile);
}
