// The crop frame and the point selection of a session's image window set
// the session recording's next scan; the session's published field comes
// back onto the window's frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dataserver/session/tests/SessionTestSupport.h"
#include "dataserver/document/ImageWindowPart.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/ScanFieldGeometry.h"
#include "dataserver/session/ScanStoreLayout.h"
#include "dataserver/views/modes/RecordingViewSelectPoint.h"
#include "dataserver/session/tests/ClientEventNumbers.h"
#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// One acquired track whose detector and data channel carry that name.
void AcquireWith(COleRecording* recording, const char* channel) {
  auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
  track->SetMultiplexOrder(1);
  track->SetAcquire(-1);
  auto* detector = static_cast<COleDetectionChannel*>(track->DetectionChannels()->AddNewItem());
  detector->SetName(channel);
  detector->SetAcquire(-1);
  auto* data = static_cast<COleDataChannel*>(track->DataChannels()->AddNewItem());
  data->SetName(channel);
  data->SetAcquire(-1);
}
// The channel name is what marks a recording as a scanner's here; the camera test passes "TV" to
// the same helper instead.
void AcquireWithScanner(COleRecording* recording) { AcquireWith(recording, "ChS1"); }

// The two counts differ, so an exchange of width and height would show up in the results. At the
// spacing below the whole field is 40 by 20 micrometres.
constexpr int kSamples = 40, kLines = 20;
constexpr double kVoxel = 1e-6;  // one micrometre: the recordings' sample and line spacing
// Differs from the session recording's own starting zoom of 1.0, so a zoom taken over from the
// source can be told from one left alone.
constexpr double kZoom = 2.0;

// Runs a logged-in session with one client event handler. A test opens a window on a ready-made
// image, drives it with mouse messages at points given in samples, and then reads the session
// recording, the events or the stores of the next scan. The geometry tests that open no window
// leave document_ null.
class ScanFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Empties the record of user interface calls, so that calls left by an earlier test are not
    // counted in this one.
    yrel::platform::TakeUiCalls();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    app_ = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app_->InitInstance());
    darvo_ = NewSessionRoot(*app_);
    ASSERT_NE(darvo_, nullptr);
    root_ = static_cast<CDarvoSessionRoot*>(darvo_);
    SHORT ok = 0;
    darvo_->SetEventHandler(&handler_, &ok);
    ASSERT_TRUE(root_->Login());
    session_ = root_->GetSessionRecording();
    // The session recording needs an acquired track of its own: the point selection test reads its
    // second point back from there.
    AcquireWithScanner(session_);
    RegisterImageWindowViews();
  }
  // Tears down from the inside out: the document closes while the session and application still
  // exist, and the handler, a member of this fixture passed by address, is detached before the
  // root's reference is given up.
  void TearDown() override {
    if (document_) document_->OnCloseDocument();
    CImageWindowPart::SetFactory(nullptr);
    darvo_->ReleaseEventHandler();
    darvo_->Release();
    app_->ExitInstance();
    app_.reset();
    yrel::platform::TakeUiCalls();
  }

  // A scanned image of the session in a window of that mode, made current.
  template <class View>
  View* OpenWindow(int mode) {
    document_ = root_->NewRecordingDocument();
    CImageDataStore* store = nullptr;
    EXPECT_EQ(document_->GetMainStore(&store), 1);
    const int type = kImageType16Bit;
    // Lines come before samples in this call. One 16-bit image of 20 lines by 40 samples is
    // enough, since the tests look at geometry and not at grey values.
    EXPECT_TRUE(store->Allocate(1, 1, 1, kLines, kSamples, &type, 0, nullptr));
    store->SetVoxelSize(kVoxel, kVoxel, kVoxel);
    // This recording is the source of the parameters that a crop reuses: the session later takes
    // its 40 by 20 samples, and its zoom of 2 is the base that the frame's scale divides.
    auto* source = new COleRecording;
    AcquireWithScanner(source);
    source->SetSamplesPerLine(kSamples);
    source->SetLinesPerPlane(kLines);
    source->SetZoomX(kZoom);
    source->SetZoomY(kZoom);
    store->SetRecording(source);
    source->Release();
    EXPECT_TRUE(document_->ViewManager().CreateImageWindow(mode, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_->ViewManager().GetCurrentView());
    View* view = handle ? dynamic_cast<View*>(handle->GetView()) : nullptr;
    EXPECT_NE(view, nullptr);
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // reported above and the null is left for the caller to assert on.
    if (!view) return nullptr;
    ::MoveWindow(view->m_hWnd, 0, 0, 300, 200, TRUE);
    // Fitting has to be off for the scale to stay fixed. The image rectangle is read after the
    // refresh, once size and zoom have taken effect, because At() builds its points on it.
    view->SetFitToWindow(FALSE);
    view->SetZoomIndex(2);  // four window pixels a sample
    document_->ViewManager().RefreshCurrentDisplay();
    EXPECT_TRUE(view->CalcImageRect(&image_));
    // Published fields go to the current document's window, so without this the frame would not
    // follow the session recording.
    root_->SetCurrentDocument(document_);
    return view;
  }
  // Turns a position in samples and lines into window pixels at the fixed scale of four: At(22,
  // 11) is 88 pixels right of the image's left edge and 44 below its top. Valid after OpenWindow
  // has filled image_.
  POINT At(double x, double y) const {
    return {image_.left + static_cast<LONG>(4 * x), image_.top + static_cast<LONG>(4 * y)};
  }
  // The stores the next scan lays out in a new window from the session recording.
  CImageDataStore* NextScanStore() {
    // A separate document receives the stores, so the window under test keeps its image. No scan
    // runs; the layout alone is built from the session recording's present values.
    CRecordingDocument* window = root_->NewRecordingDocument();
    EXPECT_TRUE(scanstores::BuildStores(root_, window, session_));
    return window->PeekMainStore();
  }
  // SendMessage returns after the window has handled the message, so the results can be checked
  // straight after the drag. A single move covers the whole distance, and the button flag is
  // absent on release because it lists the buttons still down.
  void Drag(HWND window, POINT from, POINT to) {
    ::SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    ::SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ::SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  }

  // Declared first and therefore destroyed last among the members, after the application that may
  // still hold windows.
  StoreGreyEngine engine_;  // the windows' display
  std::unique_ptr<CDarvoSessionApp> app_;
  // The same object as root_, seen through the client's interface. The one reference is held here
  // and released in TearDown; root_ is a plain alias.
  IDarvo* darvo_ = nullptr;
  CDarvoSessionRoot* root_ = nullptr;
  COleRecording* session_ = nullptr;
  CRecordingDocument* document_ = nullptr;
  EventNumbers handler_;
  RECT image_{};
};

TEST_F(ScanFieldTest, CropFramesSetTheSessionRecordingsZoomOffsetAndRotation) {
  auto* view = OpenWindow<CRecordingViewXY>(kViewModeXY);
  ASSERT_NE(view, nullptr);
  const double fieldWidth = kSamples * kVoxel, fieldHeight = kLines * kVoxel;
  struct Case {
    const char* name;
    POINT from, to;  // window points; none for the crop's start
    LONG event;
    bool centred;  // the centre known beforehand: 5 and 2 micrometres off the image centre
  };
  const Case cases[] = {
      {"crop on: the central half, parameters reused", {}, {}, eRootReuse, false},
      {"move by five samples and two lines", At(22, 11), At(27, 13), eRootCropAreaChanged, true},
      {"corner c outwards", At(35, 17), At(40, 17), eRootCropAreaChanged, false},
      {"top arm turned", At(25, 3), At(35, 6), eRootCropAreaChanged, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that the first event found below belongs to this step.
    handler_.events.clear();
    // An empty start point stands for switching the crop on instead of dragging.
    if (c.from.x == 0 && c.from.y == 0)
      view->OnCropScanArea(TRUE);
    else
      Drag(view->m_hWnd, c.from, c.to);
    const CScanAreaFrame& frame = view->Frame();
    // The midpoint of two opposite corners is the frame's centre however the frame is turned. It
    // is in metres from the image centre, while the recording's offsets are in micrometres, hence
    // the factor 1e6.
    FramePoint a = frame.ToFrame(frame.Corner1(), 0, 0, 0), b = frame.ToFrame(frame.Corner2(), 0, 0, 0);
    // The scale is the mean of the height and width ratios. For the first frame both 10 / 20 and
    // 20 / 40 are 0.5, so the source's zoom of 2 becomes 4.
    const double scale = (frame.Height() / fieldHeight + frame.Width() / fieldWidth) / 2;
    EXPECT_NEAR(session_->GetZoomX(), scanfield::ScaledZoom(kZoom, scale), 1e-9);
    EXPECT_NEAR(session_->GetZoomY(), scanfield::ScaledZoom(kZoom, scale), 1e-9);
    EXPECT_NEAR(session_->GetSample0X(), (a.x + b.x) / 2 * 1e6, 1e-6);
    EXPECT_NEAR(session_->GetSample0Y(), (a.y + b.y) / 2 * 1e6, 1e-6);
    // A check against plain numbers, independent of the frame's own report: five samples and two
    // lines at one micrometre each.
    if (c.centred) {
      EXPECT_NEAR(session_->GetSample0X(), 5.0, 1e-6);
      EXPECT_NEAR(session_->GetSample0Y(), 2.0, 1e-6);
    }
    EXPECT_NEAR(session_->GetRotation(), frame.Rotation(), 1e-9);
    // Moving, corner and turning drags leave the sample and line counts alone; the size of the
    // field goes into the zoom. Edge drags, tested below, change the counts.
    EXPECT_EQ(session_->GetSamplesPerLine(), kSamples);
    EXPECT_EQ(session_->GetLinesPerPlane(), kLines);
    ASSERT_FALSE(handler_.events.empty());
    EXPECT_EQ(handler_.events.front(), c.event);
  }
  // The drags above changed what the frame shows, and the next scan's stores follow.
  EXPECT_NE(view->Frame().Rotation(), 0.0);
  // Guards against drags that hit nothing: the comparisons in the loop would also hold for a frame
  // that had never changed.
  EXPECT_GT(view->Frame().Width(), fieldWidth / 2);
  CImageDataStore* next = NextScanStore();
  ASSERT_NE(next, nullptr);
  double ox = 0, oy = 0, oz = 0, nutation = 0, precession = 0, rotation = 0;
  next->GetOrigin(ox, oy, oz);
  next->GetPositionAndRotation(nutation, precession, rotation);
  EXPECT_NEAR(ox, session_->GetSample0X() * 1e-6, 1e-12);
  EXPECT_NEAR(oy, session_->GetSample0Y() * 1e-6, 1e-12);
  EXPECT_NEAR(rotation, view->Frame().Rotation(), 1e-9);
}

// The edge handles are there only while the user options allow them.
TEST_F(ScanFieldTest, EdgeDragsSetTheFrameWidthAndLinesScalingTheZoom) {
  auto* view = OpenWindow<CRecordingViewXY>(kViewModeXY);
  ASSERT_NE(view, nullptr);
  view->OnCropScanArea(TRUE);  // the session takes the source's 40 x 20 at zoom 2 / 0.5
  EXPECT_FALSE(root_->Options().IsCropFrameEdgeSizing()) << "off until the user allows it";
  EXPECT_NE(view->HitTestFrame(At(30, 10)), kFrameEdgeRight);
  root_->Options().SetCropFrameEdgeSizing(1);
  ASSERT_EQ(view->HitTestFrame(At(30, 10)), kFrameEdgeRight);
  const double zoom = session_->GetZoomX();
  Drag(view->m_hWnd, At(30, 10), At(36, 10));  // the right edge: 26 samples wide
  // 26 samples lie halfway between 24 and 28, so the expected count is worked out from the frame's
  // actual width rather than written as a number.
  const long samples = scanfield::FrameWidthForLength(view->Frame().Width(), kVoxel);
  EXPECT_EQ(session_->GetSamplesPerLine(), samples);
  // The zoom follows the longer side of the frame: it goes from 40 to the larger of the new
  // samples and the 20 lines. With 28 samples that is 4 * 40 / 28, about 5.71.
  EXPECT_NEAR(session_->GetZoomX(), zoom * kSamples / std::max<long>(samples, kLines), 1e-9);
  const double zoomAfterWidth = session_->GetZoomY();
  // Widening kept the left edge at 10, so the middle of the bottom edge is now at sample 23.
  Drag(view->m_hWnd, At(23, 15), At(23, 19));  // the bottom edge: 14 lines
  const long lines = scanfield::LinesForLength(view->Frame().Height(), kVoxel);
  EXPECT_EQ(session_->GetLinesPerPlane(), lines);
  const long before = std::max<long>(samples, kLines);
  // With 14 lines the samples are still the longer side, so the quotient is 1 and the zoom stays
  // as the width drag left it.
  EXPECT_NEAR(session_->GetZoomY(), zoomAfterWidth * before / std::max(samples, lines), 1e-9);
  CImageDataStore* next = NextScanStore();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetGeometry().m_nSamples, samples);
  EXPECT_EQ(next->GetGeometry().m_nLines, lines);
}

TEST_F(ScanFieldTest, WithoutASourceTheFrameIsRefusedAndReported) {
  // Discards the calls made during set-up, so the count of two below is one report for each
  // refusal.
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(root_->GetScanFieldAccess()->SetScanFieldFromArea(nullptr, 0, 0, 0, 1e-5, 1e-5, FALSE, FALSE));
  COleRecording* source = new COleRecording;
  AcquireWithScanner(source);
  EXPECT_FALSE(root_->GetScanFieldAccess()->SetScanFieldFromArea(source, 0, 0, 0, 0, 1e-5, FALSE, FALSE))
      << "a field of no width cannot be scaled";
  source->Release();
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 2u);
  EXPECT_DOUBLE_EQ(session_->GetZoomX(), 1.0) << "nothing set";
}

TEST_F(ScanFieldTest, ACameraSourceSetsTheCameraFrameAndOffsetsWithinItsOwnFrame) {
  COleRecording* source = new COleRecording;
  AcquireWith(source, "TV");
  source->SetCameraFrameWidth(640);
  source->SetCameraFrameHeight(480);
  struct Case {
    const char* name;
    double width, height;  // metres; spacing one micrometre
    long frameWidth, frameHeight;
  };
  // In the first case 103.5 samples are cut to 100, the multiple of four below, and 51.9 lines to
  // 50, the even number below. A field of 1e6 metres is 1e12 samples, more than a 32-bit long
  // holds, so the limit has to apply before the conversion to an integer.
  const Case cases[] = {
      {"rounded down to 4 and 2", 103.5e-6, 51.9e-6, 100, 50},
      {"no larger than the source's frame", 1.0, 1.0, 640, 480},
      {"a field of samples past 32 bits does not wrap", 1e6, 1e6, 640, 480},
      {"under one step: the smallest frame", 2e-6, 1e-6, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(root_->GetScanFieldAccess()->SetScanFieldFromArea(source, 0, 12e-6, -6e-6, c.width, c.height,
                                                                   FALSE, FALSE));
    EXPECT_EQ(session_->GetCameraFrameWidth(), c.frameWidth);
    EXPECT_EQ(session_->GetCameraFrameHeight(), c.frameHeight);
    // The centre goes into the camera offsets, converted from metres to micrometres, and not into
    // the sample origin that a scanner source sets.
    EXPECT_NEAR(session_->GetCameraOffsetX(), 12.0, 1e-9);
    EXPECT_NEAR(session_->GetCameraOffsetY(), -6.0, 1e-9);
  }
  source->Release();
}

TEST_F(ScanFieldTest, ThePublishedFieldReachesTheCurrentWindowsFrameOutsidePlaneAndStackScans) {
  auto* view = OpenWindow<CRecordingViewXY>(kViewModeXY);
  ASSERT_NE(view, nullptr);
  struct Case {
    const char* mode;
    bool shown;
  };
  for (Case c : {Case{"Plane", false}, Case{"Stack", false}, Case{"Line", true}, Case{"Spot", true}}) {
    SCOPED_TRACE(c.mode);
    // Switching off and on again discards the frame left by the previous mode; otherwise Spot
    // would start from the field that Line had already put there.
    view->OnCropScanArea(FALSE);
    view->OnCropScanArea(TRUE);  // the central half again (20 x 10), which the session takes
    session_->SetSamplesPerLine(16);
    session_->SetLinesPerPlane(8);
    session_->SetSample0X(3.0);
    session_->SetSample0Y(-2.0);
    session_->SetScanMode(c.mode);
    ASSERT_TRUE(root_->PublishScanGeometry());
    ScanField field;
    // The link carries the field in all four modes. What differs is whether the view's frame takes
    // it up: in Plane and Stack it keeps the user's 20 by 10.
    ASSERT_TRUE(document_->m_xScanAreaLink.GetScanField(&field));
    // Read back after the mode is set, since the mode may change the number of lines from the 8
    // given above.
    const double height = session_->GetLinesPerPlane() * kVoxel;  // what the mode scans
    EXPECT_NEAR(field.width, 16 * kVoxel, 1e-12);
    EXPECT_NEAR(field.height, height, 1e-12);
    EXPECT_NEAR(field.centreX, 3e-6, 1e-12);
    EXPECT_NEAR(field.centreY, -2e-6, 1e-12);
    EXPECT_NEAR(view->Frame().Width(), c.shown ? 16 * kVoxel : 20 * kVoxel, 1e-12);
    EXPECT_NEAR(view->Frame().Height(), c.shown ? height : 10 * kVoxel, 1e-12);
  }
}

TEST_F(ScanFieldTest, AClientsChangeOfTheSessionRecordingsFieldMovesTheCurrentWindowsFrame) {
  auto* view = OpenWindow<CRecordingViewXY>(kViewModeXY);
  ASSERT_NE(view, nullptr);
  view->OnCropScanArea(TRUE);  // the central half (20 x 10)
  ASSERT_NEAR(view->Frame().Width(), 20 * kVoxel, 1e-12);
  // What the client's scan set-up does: it sets the session recording's
  // properties one by one and asks for nothing else.
  using namespace yrel::session::testing;
  CComPtr<IDispatch> recording = CallObject(darvo_, 15);
  ASSERT_NE(recording, nullptr);
  // Properties are set by dispatch number, as a late-bound client does. Line is a mode whose field
  // the frame follows; in Plane or Stack it would stay at 20 by 10.
  ASSERT_EQ(Put(recording, 20, CComVariant(L"Line")), S_OK);
  ASSERT_EQ(Put(recording, 4, CComVariant(16L)), S_OK);
  ASSERT_EQ(Put(recording, 5, CComVariant(8L)), S_OK);
  ASSERT_EQ(Put(recording, 12, CComVariant(3.0)), S_OK);
  ASSERT_EQ(Put(recording, 13, CComVariant(-2.0)), S_OK);
  ScanField field;
  // PublishScanGeometry is not called here, so the field can have reached the link through the
  // property changes alone.
  ASSERT_TRUE(document_->m_xScanAreaLink.GetScanField(&field));
  EXPECT_NEAR(field.width, 16 * kVoxel, 1e-12);
  EXPECT_NEAR(field.height, session_->GetLinesPerPlane() * kVoxel, 1e-12);
  EXPECT_NEAR(field.centreX, 3e-6, 1e-12);
  EXPECT_NEAR(field.centreY, -2e-6, 1e-12);
  EXPECT_NEAR(view->Frame().Width(), 16 * kVoxel, 1e-12) << "the frame shows the next scan's field";
  EXPECT_NEAR(view->Frame().Height(), session_->GetLinesPerPlane() * kVoxel, 1e-12);
}

TEST_F(ScanFieldTest, APointDragSetsTheScanOriginAndTellsTheClient) {
  auto* view = OpenWindow<CRecordingViewSelectPoint>(kViewModeSelectPoint);
  ASSERT_NE(view, nullptr);
  handler_.events.clear();
  const POINT from = view->GetPoint(1);
  // GetPoint counts in samples. Four pixels a sample plus two lands in the middle of that sample's
  // square, clear of its borders: sample 30 is pixel 122, and 122 / 4 gives 30 again.
  Drag(view->m_hWnd, POINT{image_.left + 4 * from.x + 2, image_.top + 4 * from.y + 2},
       POINT{image_.left + 4 * 30 + 2, image_.top + 4 * 5 + 2});
  double x = 0, y = 0;
  ASSERT_TRUE(view->GetSelectedPoint(&x, &y));
  EXPECT_EQ(view->GetPoint(1).x, 30);
  // Sample 30 is off the image centre at 20, so the comparison with the session's origin below
  // cannot pass with both sides at zero.
  EXPECT_NE(x, 0.0);
  EXPECT_NEAR(session_->GetSample0X(), x * 1e6, 1e-9);
  EXPECT_NEAR(session_->GetSample0Y(), y * 1e6, 1e-9);
  // The whole drag raises exactly one event, not one for each mouse message.
  EXPECT_EQ(handler_.events, std::vector<LONG>{eRootPointscanPointChanged});
  double pointX = 0, pointY = 0, secondX = 0, secondY = 0;
  // The second point is stored with the session although the view does not display it yet.
  ASSERT_TRUE(view->GetSecondPoint(&secondX, &secondY));
  EXPECT_EQ(session_->GetPointPosition(&pointX, &pointY), 1) << "the acquired track keeps the second point";
  EXPECT_NEAR(pointX, secondX * 1e6, 1e-9);
  EXPECT_NEAR(pointY, secondY * 1e6, 1e-9);
  EXPECT_FALSE(view->IsSecondPointShown());

  // The published origin and point position come back to the view's points.
  session_->SetSample0X(0);
  session_->SetSample0Y(0);
  ASSERT_TRUE(session_->SetPointPosition(5.0, 3.0));
  ASSERT_TRUE(root_->PublishScanGeometry());
  ASSERT_TRUE(view->GetSelectedPoint(&x, &y));
  // The view keeps its points on whole samples, so a position may come back up to one sample
  // spacing away.
  EXPECT_NEAR(x, 0, kVoxel);
  EXPECT_NEAR(y, 0, kVoxel);
  ASSERT_TRUE(view->GetSecondPoint(&secondX, &secondY));
  EXPECT_NEAR(secondX, 5e-6, kVoxel);
  EXPECT_NEAR(secondY, 3e-6, kVoxel);
  EXPECT_TRUE(view->IsSecondPointShown()) << "shown for the one position";
}

}  // namespace
