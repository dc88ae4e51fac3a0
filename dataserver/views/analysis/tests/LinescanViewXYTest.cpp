// The line-select mode on a plane image beside a line scan: centre, angle
// and length of the line through the document's line-scan connector with
// rotation and origin, the mouse (one element only, a click without drag
// keeping the line, a locked line), free-shape curves reaching the peer,
// the scanned line placed from the recording, the profile drawn along the
// line in pixels, and a running scan followed from its own thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/document/testing/ScriptedScanJob.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/measure/LinscanXyDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/analysis/LinescanViewXY.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace linescan_xy_test {

constexpr int kW = 64, kH = 40, kLineSamples = 50, kTimes = 6;
constexpr double kPi = 3.14159265358979323846;

int LineValue(int t, int x) { return (x * 4 + t * 9) % 256; }

// The scan set-up's side of the connector: records what the view reports.
struct SetupPeer final : ILineScanLink {
  LinkResult NotifyLineChanged() override { return ++changes; }
  LinkResult IsLocked() override { return locked; }
  LinkResult SetCurve(LinkWord points, LinkWord count) override {
    const auto* p = reinterpret_cast<const double*>(points);
    curve.assign(p, p + 2 * count);
    return 1;
  }
  int changes = 0;
  LinkResult locked = 0;
  std::vector<double> curve;
};

class LinescanViewXYTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
    document_.m_xLineScanLink.m_linkA = &peer_;
  }
  void TearDown() override {
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    document_.m_xLineScanLink.m_linkA = nullptr;
    RecordingDocumentTest::TearDown();
  }
  // A line scan whose line lies centred on the plane image, turned by
  // `lineRotation`; of 8-bit or 12-bit samples.
  // With `zScan` the repetitions are planes of a Z-scan (kind 1), not time points.
  void Open(double vx, double ox, double oy, double rotation, double lineRotation = 0, int lineType = kImageType8Bit,
            bool zScan = false) {
    CImageDataStore* main = nullptr;
    ASSERT_EQ(document_.GetMainStore(&main), 1);
    const int type = kImageType8Bit;
    ASSERT_TRUE(main->Allocate(1, zScan ? 1 : kTimes, zScan ? kTimes : 1, 1, kLineSamples, &lineType, 0, nullptr));
    for (int t = 0; t < kTimes; ++t) {
      std::vector<BYTE> line(kLineSamples);
      std::vector<WORD> words(kLineSamples);
      for (int x = 0; x < kLineSamples; ++x) words[x] = line[x] = static_cast<BYTE>(LineValue(t, x));
      const int time = zScan ? 0 : t, plane = zScan ? t : 0;
      if (lineType == kImageType8Bit) main->WriteLine(0, time, plane, 0, kLineSamples, lineType, line.data());
      else main->WriteLine(0, time, plane, 0, kLineSamples, lineType, words.data());
    }
    main->SetImageKind(zScan ? 1 : 2);
    main->SetVoxelSize(vx, vx, 1e-6);
    main->SetOrigin(ox, oy, 0);
    main->SetPositionAndRotation(0, 0, lineRotation);
    CImageDataStore* plane = nullptr;
    ASSERT_EQ(document_.GetStore(2, &plane, TRUE), 1);
    ASSERT_TRUE(plane->Allocate(1, 1, 1, kH, kW, &type, 0, nullptr));
    plane->SetVoxelSize(vx, vx, 1e-6);
    plane->SetOrigin(ox, oy, 0);
    plane->SetPositionAndRotation(0, 0, rotation);
    plane_ = plane;
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    if (!openLineSelect_) return;
    ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeLineSelect, FALSE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CLinescanViewXY*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 600, 500, TRUE);
    view_->SetFitToWindow(FALSE);
    view_->SetZoomIndex(0);
    document_.ViewManager().SetMouseMode(CRecordingViewWithOverlay::kProfileMouseMode);
    ASSERT_NE(view_->Bar(), nullptr);
  }
  CVectorOverlay* Overlay() {
    return dynamic_cast<CVectorOverlay*>(document_.ViewManager().GetImageDisplay()->GetImageOverlay(plane_, TRUE).Get());
  }
  void SetLine(double x0, double y0, double x1, double y1) {
    Overlay()->RemoveAllElements();
    const OverlayPoint knots[] = {{x0, y0}, {x1, y1}};
    ASSERT_TRUE(Overlay()->AddElement(7, 2, knots));
  }
  // Through the document's connector, as the scan set-up asks.
  void Ask(double* cx, double* cy, double* angle, double* length) {
    ILineScanLink& link = document_.m_xLineScanLink;
    ASSERT_EQ(link.GetCenterX(reinterpret_cast<LinkWord>(cx)), 1);
    ASSERT_EQ(link.GetCenterY(reinterpret_cast<LinkWord>(cy)), 1);
    ASSERT_EQ(link.GetAngle(reinterpret_cast<LinkWord>(angle)), 1);
    ASSERT_EQ(link.GetLength(reinterpret_cast<LinkWord>(length)), 1);
  }
  LPARAM At(double x, double y) {
    RECT placed{};
    EXPECT_TRUE(view_->CalcImageRect(&placed));
    return MAKELPARAM(placed.left + static_cast<int>(x), placed.top + static_cast<int>(y));
  }
  void Drag(double x0, double y0, double x1, double y1) {
    ::SendMessage(view_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(x0, y0));
    ::SendMessage(view_->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, At((x0 + x1) / 2, (y0 + y1) / 2));
    ::SendMessage(view_->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, At(x1, y1));
    ::SendMessage(view_->m_hWnd, WM_LBUTTONUP, 0, At(x1, y1));
  }

  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  SetupPeer peer_;
  CImageDataStore* plane_ = nullptr;
  // Open stops at the XY view when this is cleared.
  bool openLineSelect_ = true;
  CLinescanViewXY* view_ = nullptr;
};

TEST_F(LinescanViewXYTest, CentreAngleAndLengthFollowTheImagesFrame) {
  struct Case {
    double rotation, ox, oy;
    double x0, y0, x1, y1;
  } cases[] = {{0, 0, 0, 0, kH / 2, kW, kH / 2},          {0, 0, 0, 10, 30, 20, 20},
               {0, 0, 0, 20, 20, 10, 30},                 {30, 1e-6, -2e-6, 10, 30, 20, 20},
               {-90, 5e-6, 5e-6, 12.5, 4.25, 40.75, 33}};
  const double vx = 0.5e-6;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.rotation << " (" << k.x0 << "," << k.y0 << ")-(" << k.x1 << "," << k.y1 << ")");
    ASSERT_NO_FATAL_FAILURE(Open(vx, k.ox, k.oy, k.rotation));
    if (k.x0 != 0 || k.x1 != kW) SetLine(k.x0, k.y0, k.x1, k.y1);
    double cx = 0, cy = 0, angle = 0, length = 0;
    ASSERT_NO_FATAL_FAILURE(Ask(&cx, &cy, &angle, &length));
    // The image centre moved by the knots' mean, turned by the rotation.
    const double dx = vx * ((k.x0 + k.x1) - kW) / 2, dy = vx * ((k.y0 + k.y1) - kH) / 2, r = k.rotation * kPi / 180;
    EXPECT_NEAR(cx, k.ox + std::cos(r) * dx + std::sin(r) * dy, 1e-15);
    EXPECT_NEAR(cy, k.oy - std::sin(r) * dx + std::cos(r) * dy, 1e-15);
    EXPECT_NEAR(length, vx * std::hypot(k.x1 - k.x0, k.y1 - k.y0), 1e-15);
    EXPECT_NEAR(angle, std::atan2(k.y0 - k.y1, k.x1 - k.x0) * 180 / kPi + k.rotation, 1e-9);
    TearDown();
    SetUp();
  }
  // The named cases of the edge list.
  ASSERT_NO_FATAL_FAILURE(Open(vx, 0, 0, 0));
  double cx, cy, angle, length;
  ASSERT_NO_FATAL_FAILURE(Ask(&cx, &cy, &angle, &length));
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
  EXPECT_EQ(angle, 0) << "the default arrow through the middle row";
  EXPECT_DOUBLE_EQ(length, kW * vx);
  SetLine(10, 30, 20, 20);
  ASSERT_NO_FATAL_FAILURE(Ask(&cx, &cy, &angle, &length));
  EXPECT_DOUBLE_EQ(angle, 45) << "drawn to the upper right";
  SetLine(20, 20, 10, 30);
  ASSERT_NO_FATAL_FAILURE(Ask(&cx, &cy, &angle, &length));
  EXPECT_DOUBLE_EQ(angle, -135);
}

TEST_F(LinescanViewXYTest, TheMouseDrawsOneLineAndAClickWithoutDragKeepsIt) {
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, 0, 0, 0));
  EXPECT_EQ(Overlay()->GetElementCount(), 1) << "the default line";
  Drag(5, 5, 30, 25);
  EXPECT_EQ(Overlay()->GetElementCount(), 1) << "the new line replaces the old";
  OverlayPoint k0{}, k1{};
  ASSERT_TRUE(Overlay()->GetElementKnot(0, 0, &k0) && Overlay()->GetElementKnot(0, 1, &k1));
  EXPECT_NEAR(k0.x, 5, 1);
  EXPECT_NEAR(k1.y, 25, 1);
  EXPECT_EQ(peer_.changes, 1) << "the scan set-up hears of the accepted line";
  double accepted[4];
  view_->GetAcceptedLine(accepted);
  ::SendMessage(view_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(50, 10));
  ::SendMessage(view_->m_hWnd, WM_LBUTTONUP, 0, At(50, 10));
  ASSERT_EQ(Overlay()->GetElementCount(), 1);
  ASSERT_TRUE(Overlay()->GetElementKnot(0, 0, &k0) && Overlay()->GetElementKnot(0, 1, &k1));
  EXPECT_EQ(k0.x, accepted[0]) << "a click restores the previous line";
  EXPECT_EQ(k1.y, accepted[3]);
  EXPECT_EQ(peer_.changes, 1);
  // A locked line takes no press.
  peer_.locked = 1;
  Drag(2, 2, 40, 38);
  ASSERT_TRUE(Overlay()->GetElementKnot(0, 0, &k0));
  EXPECT_EQ(k0.x, accepted[0]);
  EXPECT_EQ(peer_.changes, 1);
  // The Delete key is ignored.
  peer_.locked = 0;
  ::SendMessage(view_->m_hWnd, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(Overlay()->GetElementCount(), 1);
}

TEST_F(LinescanViewXYTest, ACurveGoesToThePeerInPhysicalCoordinates) {
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, 3e-6, -1e-6, 20));
  view_->Bar()->m_toolbar.PressButton(kCmdLineSplineMode, TRUE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdLineSplineMode, 0);
  Drag(6, 6, 30, 20);
  ASSERT_TRUE(view_->IsCurveMode());
  EXPECT_EQ(document_.m_xLineScanLink.IsCurve(), 1);
  EXPECT_EQ(document_.m_xLineScanLink.IsStraightLine(), 0);
  ASSERT_GE(peer_.curve.size(), 4u);
  CLinescanViewXY::Frame frame;
  ASSERT_TRUE(CLinescanViewXY::GetFrame(plane_, &frame));
  OverlayPoint k{};
  for (size_t i = 0; i < peer_.curve.size() / 2; ++i) {
    ASSERT_TRUE(Overlay()->GetElementKnot(0, static_cast<int>(i), &k)) << i;
    double X = 0, Y = 0;
    frame.ToPhysical(k.x, k.y, &X, &Y);
    EXPECT_NEAR(peer_.curve[2 * i], X, 1e-15) << i;
    EXPECT_NEAR(peer_.curve[2 * i + 1], Y, 1e-15) << i;
  }
  EXPECT_EQ(document_.m_xLineScanLink.PlaceLine(), 0) << "no straight line to place in curve mode";
  std::vector<CLinescanViewXY::Drawing> drawings;
  ASSERT_TRUE(view_->ComputeProfileDrawings(&drawings));
  EXPECT_TRUE(drawings.empty()) << "no profile along a straight line in spline mode";
}

TEST_F(LinescanViewXYTest, TheConnectorUsesTheLineSelectViewOnlyWhenItExistsAndCurveAnswersOnlyWhileShown) {
  openLineSelect_ = false;
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, 3e-6, -1e-6, 0));
  CRecordingViewManager& manager = document_.ViewManager();
  ILineScanLink& link = document_.m_xLineScanLink;
  double x = -1;
  EXPECT_EQ(link.GetCenterX(reinterpret_cast<LinkWord>(&x)), 0) << "no line-select view: nobody answers";
  EXPECT_EQ(x, -1);
  EXPECT_EQ(link.IsStraightLine(), 0);
  EXPECT_EQ(manager.GetView(kViewModeLineSelect), nullptr) << "the connector never makes the view";

  ASSERT_TRUE(manager.SwitchMode(kViewModeLineSelect, FALSE, TRUE));
  auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  view_ = handle ? dynamic_cast<CLinescanViewXY*>(handle->GetView()) : nullptr;
  ASSERT_NE(view_, nullptr);
  ASSERT_FALSE(view_->IsCurveMode());
  EXPECT_EQ(link.IsStraightLine(), 1);
  EXPECT_EQ(link.IsCurve(), 0);

  ASSERT_TRUE(manager.SwitchMode(kViewModeXY, FALSE, TRUE));
  EXPECT_EQ(link.IsStraightLine(), 0) << "mode 20 is not shown";
  EXPECT_EQ(link.IsCurve(), 0);
  EXPECT_EQ(link.GetCenterX(reinterpret_cast<LinkWord>(&x)), 1) << "the hidden view still gives its line";
  EXPECT_NEAR(x, 3e-6, 1e-15) << "the default arrow through the image centre";
}

TEST_F(LinescanViewXYTest, TheScannedLineIsPlacedAndItsProfileDrawnAlongItInPixels) {
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, 0, 0, 0));
  // The line scan's line: 50 samples of the same size, centred, unturned.
  ASSERT_EQ(document_.m_xLineScanLink.PlaceLine(), 1);
  OverlayPoint k0{}, k1{};
  ASSERT_TRUE(Overlay()->GetElementKnot(0, 0, &k0) && Overlay()->GetElementKnot(0, 1, &k1));
  EXPECT_DOUBLE_EQ(k0.x, kW / 2.0 - kLineSamples / 2.0);
  EXPECT_DOUBLE_EQ(k1.x, kW / 2.0 + kLineSamples / 2.0);
  EXPECT_DOUBLE_EQ(k0.y, kH / 2.0);
  std::vector<CLinescanViewXY::Drawing> drawings;
  ASSERT_TRUE(view_->ComputeProfileDrawings(&drawings));
  ASSERT_EQ(drawings.size(), 2u) << "one channel and the frame";
  const CLinescanViewXY::Drawing& curve = drawings[0];
  const int N = static_cast<int>(curve.x.size()) - 1;
  ASSERT_GE(N, 1);
  const double R = std::min(kW, kH) / 2, k = R / 256, step = double(kLineSamples) / N;
  // Horizontal line left to right: across it points up; the baseline R / 2 below the centre.
  const double baseline = kH / 2.0 + R / 2;
  for (int j = 0; j <= N; ++j) {
    const int sample = static_cast<int>(j * double(kLineSamples - 1) / N);
    EXPECT_NEAR(curve.x[static_cast<size_t>(j)], k0.x + j * step, 1e-9) << j;
    EXPECT_NEAR(curve.y[static_cast<size_t>(j)], baseline - LineValue(0, sample) * k, 1e-9) << j;
  }
  const CLinescanViewXY::Drawing& frame = drawings[1];
  ASSERT_EQ(frame.x.size(), 5u);
  EXPECT_NEAR(frame.y[2], baseline - R, 1e-9) << "full scale R above the baseline, R / 2 above the centre";
  EXPECT_EQ(frame.x[0], frame.x[4]);
  // Another repetition: the profile follows the time slider.
  view_->GetBar<CSliceDialogBar>(kBarSlice)->SetSecondSliderPos(3);
  view_->OnTimeSliderChanged();
  ASSERT_TRUE(view_->ComputeProfileDrawings(&drawings));
  EXPECT_NEAR(drawings[0].y[0], baseline - LineValue(3, 0) * k, 1e-9);
}

// A Z-scan repeats its line through the planes: the plane slider chooses
// the repetition whose profile is drawn.
TEST_F(LinescanViewXYTest, AZScanDrawsTheProfileOfThePlaneTheSliderChooses) {
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, 0, 0, 0, 0, kImageType8Bit, true));
  view_->ResetModeAndDisplay();
  CSliceDialogBar* slice = view_->GetBar<CSliceDialogBar>(kBarSlice);
  ASSERT_NE(slice, nullptr);
  slice->SetFirstSliderPos(4);
  ASSERT_EQ(slice->GetFirstSliderPos(), 4) << "the plane slider runs through the planes";
  std::vector<CLinescanViewXY::Drawing> drawings;
  ASSERT_TRUE(view_->ComputeProfileDrawings(&drawings));
  ASSERT_EQ(drawings.size(), 2u) << "one channel and the frame";
  const int N = static_cast<int>(drawings[0].y.size()) - 1;
  ASSERT_GE(N, 1);
  const double R = std::min(kW, kH) / 2, k = R / 256, baseline = kH / 2.0 + R / 2;
  for (int j = 0; j <= N; ++j) {
    const int sample = static_cast<int>(j * double(kLineSamples - 1) / N);
    EXPECT_NEAR(drawings[0].y[static_cast<size_t>(j)], baseline - LineValue(4, sample) * k, 1e-9) << j;
  }
}

// A line scan shown in curve mode without the scanned path of a curve gets
// the profile along its straight line.
TEST_F(LinescanViewXYTest, ACurveWithoutItsPathIsDrawnAsTheStraightLine) {
  document_.SetMayScanInto(FALSE);
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, 0, 0, 0));
  document_.PeekMainStore()->SetImageKind(8);
  view_->ResetModeAndDisplay();
  ASSERT_TRUE(view_->IsCurveMode());
  std::vector<CLinescanViewXY::Drawing> drawings;
  ASSERT_TRUE(view_->ComputeProfileDrawings(&drawings));
  ASSERT_EQ(drawings.size(), 2u) << "one channel along the line and the frame";
  const double R = std::min(kW, kH) / 2, k = R / 256, baseline = kH / 2.0 + R / 2;
  EXPECT_NEAR(drawings[0].x[0], kW / 2.0 - kLineSamples / 2.0, 1e-9);
  EXPECT_NEAR(drawings[0].y[0], baseline - LineValue(0, 0) * k, 1e-9);
  ASSERT_EQ(drawings[1].x.size(), 5u);
  EXPECT_NEAR(drawings[1].y[2], baseline - R, 1e-9);
}

// The bar shows the width of the overlay's line, held to its six widths.
TEST_F(LinescanViewXYTest, TheBarShowsTheWidthOfTheLine) {
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, 0, 0, 0));
  struct Case {
    int overlay, shown;
  } cases[] = {{2, 2}, {5, 5}, {9, 6}};
  for (const Case& c : cases) {
    view_->Bar()->SetLineWidth(4);
    Overlay()->SetLineWidth(c.overlay, TRUE);
    view_->RedrawOverlayChange();
    EXPECT_EQ(view_->Bar()->GetLineWidth(), c.shown) << c.overlay;
  }
}

// Only a change of the line is announced: a line taken up in move mode and
// let go where it was (a click to bring the window forward) starts no scan.
TEST_F(LinescanViewXYTest, ALineLetGoUnchangedInMoveModeIsNotAnnouncedAgain) {
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, 0, 0, 0));
  Drag(5, 5, 30, 25);
  ASSERT_EQ(peer_.changes, 1);
  double before[4];
  view_->GetAcceptedLine(before);
  view_->Bar()->SelectMoveLineMode();
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdLineMoveMode, 0);
  ::SendMessage(view_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(17.5, 15));
  ::SendMessage(view_->m_hWnd, WM_LBUTTONUP, 0, At(17.5, 15));
  double after[4];
  view_->GetAcceptedLine(after);
  EXPECT_EQ(std::vector<double>(after, after + 4), std::vector<double>(before, before + 4)) << "the line stays";
  EXPECT_EQ(peer_.changes, 1);
  ::SendMessage(view_->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(17.5, 15));
  ::SendMessage(view_->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, At(19.5, 15));
  ::SendMessage(view_->m_hWnd, WM_LBUTTONUP, 0, At(19.5, 15));
  EXPECT_EQ(peer_.changes, 2) << "a line moved is announced";
}

// A recording of a new size shows where its line was scanned, in place of
// the line drawn.
TEST_F(LinescanViewXYTest, ARecordingOfANewSizeShowsItsScannedLine) {
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, 0, 0, 0));
  SetLine(3, 4, 20, 30);
  view_->OnRecordingSizeChanged();
  ASSERT_EQ(Overlay()->GetElementCount(), 1);
  OverlayPoint k0{}, k1{};
  ASSERT_TRUE(Overlay()->GetElementKnot(0, 0, &k0) && Overlay()->GetElementKnot(0, 1, &k1));
  EXPECT_DOUBLE_EQ(k0.x, kW / 2.0 - kLineSamples / 2.0);
  EXPECT_DOUBLE_EQ(k1.x, kW / 2.0 + kLineSamples / 2.0);
  EXPECT_DOUBLE_EQ(k0.y, kH / 2.0);
  EXPECT_DOUBLE_EQ(k1.y, kH / 2.0);
}

// The picture printed and copied is the window's: the image fitted into
// the rectangle with the profile and its frame over it, scaled with it.
TEST_F(LinescanViewXYTest, ThePrintedPictureCarriesTheProfileOverTheImage) {
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, 0, 0, 0));
  ASSERT_EQ(document_.m_xLineScanLink.PlaceLine(), 1);
  std::vector<CLinescanViewXY::Drawing> drawings;
  ASSERT_TRUE(view_->ComputeProfileDrawings(&drawings));
  ASSERT_EQ(drawings.size(), 2u);
  const CLinescanViewXY::Drawing& frame = drawings[1];
  ASSERT_EQ(frame.x.size(), 5u);
  // Twice the image's size, moved by (10, 6): each image pixel two device pixels.
  constexpr int kScale = 2, kLeft = 10, kTop = 6;
  DibCanvas canvas(kLeft + kScale * static_cast<int>(kW), kTop + kScale * static_cast<int>(kH), 24);
  canvas.Fill(RGB(1, 2, 3));
  CDC dc(canvas.Dc());
  const RECT target{kLeft, kTop, canvas.Width(), canvas.Height()};
  ASSERT_TRUE(view_->DrawToMetafile(&dc, 0, &target, 1.0, 1.0));
  // The frame's top edge (its highest horizontal side) in the frame's colour.
  size_t top = 4;
  for (size_t i = 0; i < 4; ++i)
    if (frame.y[i] == frame.y[i + 1] && (top == 4 || frame.y[i] < frame.y[top])) top = i;
  ASSERT_LT(top, 4u);
  const int y = kTop + static_cast<int>(frame.y[top] * kScale);
  const int from = kLeft + static_cast<int>(std::min(frame.x[top], frame.x[top + 1]) * kScale) + 1;
  const int to = kLeft + static_cast<int>(std::max(frame.x[top], frame.x[top + 1]) * kScale) - 1;
  ASSERT_GT(to, from);
  int onEdge = 0;
  for (int x = from; x < to; ++x) onEdge += canvas.At(x, y) == frame.colour ? 1 : 0;
  EXPECT_GE(onEdge, (to - from) * 9 / 10) << "the frame lies where the window shows it, scaled";
  EXPECT_EQ(canvas.Count(0, 0, kLeft, canvas.Height(), RGB(1, 2, 3)), kLeft * canvas.Height()) << "nothing left of the rectangle";
}

// The "Line" bar with its mouse modes belongs to a recording that can still
// be scanned into. A finished one shows its line without it, and the
// window's bars no longer count it (their common length, the frame's room),
// also after they are laid out again or the mode is chosen anew.
TEST_F(LinescanViewXYTest, TheLineBarIsGoneWhileTheLineCannotBeEdited) {
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, 0, 0, 0));
  CLinscanXyDialogBar* bar = view_->Bar();
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_TRUE(bar && bar->m_hWnd && bars);
  EXPECT_TRUE(::IsWindowVisible(bar->m_hWnd) && bars->IsBarShown(kBarLinscanXy)) << "editing: the bar is there";
  document_.SetMayScanInto(FALSE);
  auto gone = [&] { return !::IsWindowVisible(bar->m_hWnd) && !bars->IsBarShown(kBarLinscanXy); };
  view_->ResetModeAndDisplay();
  EXPECT_TRUE(gone()) << "after the reset";
  view_->UpdateControlBarButtons();
  EXPECT_TRUE(gone()) << "after the bars are laid out again";
  ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeXY, FALSE, TRUE));
  ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeLineSelect, FALSE, TRUE));
  EXPECT_TRUE(gone()) << "after the mode is chosen anew";
}

// The plane image under the line is shown at its first plane and time point
// in its own colours: the select bar offers neither a palette nor an
// animation there, while the same recording's XY view offers the palette.
TEST_F(LinescanViewXYTest, TheSelectBarOffersNoPaletteOrAnimationForTheLine) {
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, 0, 0, 0));
  CDialogBarSelectDialogBar* select = view_->GetBars()->Select();
  ASSERT_TRUE(select && select->m_hWnd);
  auto offered = [&](int id) { return select->m_tools.IsButtonEnabled(id) || select->m_files.IsButtonEnabled(id); };
  view_->UpdateControlBarButtons();
  EXPECT_FALSE(offered(kCmdPaletteDialog));
  EXPECT_FALSE(offered(kCmdAnimationDialog));
  EXPECT_TRUE(offered(kCmdContrastDialog)) << "brightness and contrast stay";
  CImageWindowBars* bars = view_->GetBars();
  for (int tool : {kToolContrast, kToolPalette}) {
    ASSERT_NE(bars->GetToolWindow(tool), nullptr);
    bars->EnableToolWindow(tool, tool != kToolContrast);
  }
  view_->UpdateControlBarButtons();
  EXPECT_NE(bars->GetToolWindow(kToolContrast)->m_attachment2, nullptr) << "brightness and contrast enabled";
  EXPECT_EQ(bars->GetToolWindow(kToolPalette)->m_attachment2, nullptr) << "the palette window disabled";
  ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeXY, FALSE, TRUE));
  EXPECT_TRUE(offered(kCmdPaletteDialog)) << "the XY view offers the palette";
}

TEST_F(LinescanViewXYTest, ACurveScanShowsItsPathAndItsProfilesAlongTheBottomEdge) {
  document_.SetMayScanInto(FALSE);
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, 1e-6, 2e-6, 15));
  CImageDataStore* main = document_.PeekMainStore();
  main->SetImageKind(8);
  // The scanned path: physical (x, y) pairs in metres, one line of floats.
  const std::vector<float> path = {1e-6f, 2e-6f, 4e-6f, 3e-6f, 6e-6f, 7e-6f, 2e-6f, 9e-6f, 5e-6f};
  CImageDataStore* third = nullptr;
  ASSERT_EQ(document_.GetStore(3, &third, TRUE), 1);
  const int type = kImageTypeFloat;
  ASSERT_TRUE(third->Allocate(1, 1, 1, 1, static_cast<int>(path.size()), &type, 0, nullptr));
  ASSERT_TRUE(third->WriteLine(0, 0, 0, 0, static_cast<int>(path.size()), type, path.data()));
  view_->ResetModeAndDisplay();
  ASSERT_TRUE(view_->IsCurveMode()) << "a curve scan in the viewing state";
  EXPECT_EQ(document_.m_xLineScanLink.PlaceLine(), 0);
  std::vector<CLinescanViewXY::Drawing> drawings;
  ASSERT_TRUE(view_->ComputeProfileDrawings(&drawings));
  ASSERT_EQ(drawings.size(), 3u) << "the path, one channel's profile and its frame";
  CLinescanViewXY::Frame frame;
  ASSERT_TRUE(CLinescanViewXY::GetFrame(plane_, &frame));
  ASSERT_EQ(drawings[0].x.size(), 4u) << "pairs of an even count; the odd last value is left";
  EXPECT_EQ(drawings[0].colour, RGB(255, 255, 255));
  for (size_t i = 0; i < 4; ++i) {
    double px = 0, py = 0;
    frame.ToPixel(path[2 * i], path[2 * i + 1], &px, &py);
    EXPECT_NEAR(drawings[0].x[i], px, 1e-6) << i;
    EXPECT_NEAR(drawings[0].y[i], py, 1e-6) << i;
  }
  const CLinescanViewXY::Drawing& profile = drawings[1];
  const int N = static_cast<int>(profile.x.size()) - 1;
  ASSERT_GE(N, 1);
  for (int j = 0; j <= N; j += 7) {
    const int sample = static_cast<int>(j * double(kLineSamples - 1) / N);
    EXPECT_NEAR(profile.x[static_cast<size_t>(j)], j * double(kW) / N, 1e-9);
    EXPECT_NEAR(profile.y[static_cast<size_t>(j)], kH - LineValue(0, sample) * kH / (4.0 * 256), 1e-9) << j;
  }
  EXPECT_NEAR(drawings[2].y[2], kH - kH / 4.0, 1e-9) << "the frame a quarter of the image high";
}

TEST_F(LinescanViewXYTest, AScanFromItsOwnThreadDrawsTheNewestRepetitionOnTheWindowThread) {
  // The scripted scan writes 16-bit samples: a 12-bit line scan.
  ASSERT_NO_FATAL_FAILURE(Open(0.5e-6, 0, 0, 0, 0, kImageType12Bit));
  ASSERT_EQ(document_.m_xLineScanLink.PlaceLine(), 1);
  CImageDataStore* main = nullptr;
  ASSERT_EQ(document_.GetMainStore(&main), 1);
  auto pump = [] {
    MSG msg;
    for (int i = 0; i < 3; ++i)
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  };
  pump();
  // The scan writes repetitions of one line with other values than the stored ones.
  auto specimen = [](int, int t, int, int, int x) { return static_cast<WORD>((x * 37 + t * 400 + 7) % 4096); };
  ScriptedScanJob* job = ScriptedScanJob::Create(main, 2, FALSE, specimen);
  ASSERT_NE(job, nullptr);
  const double R = std::min(kW, kH) / 2, k = R / 4096, baseline = kH / 2.0 + R / 2;
  for (int repetitions : {1, 4, kTimes}) {
    SCOPED_TRACE(repetitions);
    ASSERT_TRUE(job->Advance(repetitions - job->GetLinesWritten()));
    const int renders = engine_.renders;
    std::thread scanThread([&] { view_->OnScanProgress(job); });
    scanThread.join();
    EXPECT_EQ(engine_.renders, renders) << "the scan's thread draws nothing";
    EXPECT_EQ(view_->GetTimePosition(), repetitions - 1) << "the newest repetition";
    pump();
    EXPECT_GT(engine_.renders, renders) << "the window thread draws";
    std::vector<CLinescanViewXY::Drawing> drawings;
    ASSERT_TRUE(view_->ComputeProfileDrawings(&drawings));
    ASSERT_FALSE(drawings.empty());
    EXPECT_NEAR(drawings[0].y[0], baseline - specimen(0, repetitions - 1, 0, 0, 0) * k, 1e-9);
  }
  // The same progress once more changes nothing.
  std::thread again([&] { view_->OnScanProgress(job); });
  again.join();
  EXPECT_EQ(view_->GetTimePosition(), kTimes - 1);
  job->Stop(1000);
  job->Release();
  view_->OnScanProgress(nullptr);
  pump();
  EXPECT_EQ(view_->GetTimePosition(), kTimes - 1) << "the scan's end keeps the shown repetition";
}

}  // namespace linescan_xy_test
