// The orthogonal sections deconvolved: each vertical picture shows its
// restored section once it belongs to the crossing point (the y-z one
// turned to planes across), a moved line renews only the x-z section, the
// fast button recomputes with its mode and scan data is never deconvolved.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "dataserver/calc/DeconvolutionJob.h"
#include "dataserver/calc/testing/FakeDeconvolutionServer.h"
#include "dataserver/display/DisplayRenderingEngine.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/toolbars/volume/OrthoDialogBar.h"
#include "dataserver/views/modes/RecordingViewDcvOrtho.h"
#include "dataserver/views/modes/RecordingViewDcvXy.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Apartment.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

using O = CRecordingViewDcvOrtho;
// The three extents differ, so the width of a section tells which one it is: 24 for x-z, 20 for
// y-z. kZoom is the number of screen pixels a voxel takes at SetZoomIndex(2); the two must change
// together, or GreyAt looks in the wrong place.
constexpr int kSamples = 24, kLines = 20, kPlanes = 6, kZoom = 4;  // zoom index 2

// What the restoration double makes of sample k of a section's plane p.
int Restored(int k, int p) { return 50 + k + 3 * p; }
// The recording's grey (the document fixture's sample value, low byte).
int Recorded(int x, int y, int z) { return (x + 10 * y + 100 * z) & 0xFF; }

// The fixture replaces the restoration with a call that writes known greys and notes each run. A
// test opens a recording, lets the worker run by way of the manual clock, draws the view into a
// surface and compares single voxels with Restored or Recorded. The two formulas differ at the
// voxels probed, so a grey tells which section was drawn.
class DcvOrthoViewTest : public RecordingDocumentTest {
 protected:
  // The recording has one channel, so a computed section adds one entry. The method is 1 for
  // normal and 2 for fast restoration.
  struct Call {
    int width, method;
  };
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // The buttons are offered only where the outside server can be made.
    server_ = std::make_unique<FakeDeconvolutionServerInstall>();
    ReleaseSharedDeconvolutionServer();  // an answer of an earlier test is asked again
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    CRecordingViewDcvXy::SetChannelCall([this](CImageDataStore* section, int, const CDeconvolutionParameters& p) {
      const CImageGeometry g = section->GetGeometry();
      const int width = static_cast<int>(g.m_nSamples);
      std::vector<WORD> line(static_cast<size_t>(width));
      for (int z = 0; z < static_cast<int>(g.m_nPlanes); ++z) {
        for (int k = 0; k < width; ++k) line[k] = static_cast<WORD>(Restored(k, z));
        section->WriteLine(0, 0, z, 0, width, kImageType16Bit, line.data());
      }
      // The test's thread reads this list while the worker lives, hence the lock here and in
      // Calls().
      std::lock_guard<std::mutex> guard(lock_);
      calls_.push_back(Call{width, p.method});
      return 1;
    });
    document_.SetSession(&session_);
  }
  void TearDown() override {
    // The document is a member of the fixture, so it must not delete itself when the frame takes
    // its last view away. The frame goes first, while the channel call, which refers to this
    // fixture, and the server double are still in place.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CRecordingViewDcvXy::SetChannelCall(nullptr);
    CImageWindowPart::SetFactory(nullptr);
    server_.reset();
    CoUninitialize();
    RecordingDocumentTest::TearDown();
  }
  COrthoDialogBar* Bar() { return view_->GetBar<COrthoDialogBar>(kBarOrtho); }
  // A click on a button of the bar's deconvolution group.
  void Click(int command) { ClickToolbarButton(Bar()->m_toolbarB, command); }
  void Open(int dataKind, bool switchOn = true) {
    CImageDataStore* store = Fill(document_, 1, 1, kPlanes, kLines, kSamples);
    store->SetDataKind(dataKind);
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeOrthoSections, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<O*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 400, 400, TRUE);
    view_->SetZoomIndex(2);
    ASSERT_TRUE(view_->CalcImageLayout());
    view_->SetCrossingPoint(5, 7, 2);
    // Normal restoration unless a test presses Fast.
    Bar()->m_toolbarB.PressButton(kCmdOrthoFast, FALSE);
    // This sets the bar's button; the view takes it over in the reset that follows, so the order
    // matters.
    if (switchOn) Bar()->SetDeconvolutionOn(TRUE);
    view_->ResetModeAndDisplay();
  }
  // Lets the worker run its pending requests and waits until it is idle.
  void Work() {
    // The worker waits on the manual clock, so no request is taken up in between by the passing of
    // real time. Advancing ends its wait, and it counts as idle once it is back in a timed wait.
    clock_.Advance(100);
    ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
  }
  // Hands out a copy made under the lock, so a test can index it while the worker goes on.
  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> guard(lock_);
    return calls_;
  }
  std::unique_ptr<Surface> Draw() { return DrawIntoSurface(view_); }
  // The grey at a voxel of a picture (across, down).
  static int GreyAt(const Surface& s, const RECT& picture, int across, int down) {
    // Looks at the middle of the voxel's 4 by 4 pixels, away from its borders: across 3, down 4 is
    // the pixel 14 to the right of and 18 below the picture's corner.
    return s.Grey(picture.left + across * kZoom + kZoom / 2, picture.top + down * kZoom + kZoom / 2);
  }

  // Members are destroyed from the last to the first, so the document goes before the session it
  // points to, the grey engine and the clock.
  std::unique_ptr<FakeDeconvolutionServerInstall> server_;
  yrel::platform::ManualClock clock_;
  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  O* view_ = nullptr;
  std::mutex lock_;
  std::vector<Call> calls_;
};

// Passes every call to the grey engine and notes, per render, the section
// orientation and whether the picture was fitted.
class NotingEngine final : public IDisplayRenderingEngine {
 public:
  // The list of renders and inner_ are declared ahead of previous_, so both are ready when the
  // engine installs itself in the last initialiser. The inner engine must outlive this one.
  explicit NotingEngine(IDisplayRenderingEngine& inner) : inner_(inner), previous_(SetDisplayRenderingEngine(this)) {}
  // Puts the earlier engine back, so the object has to go while that engine still exists; as a
  // local of a test it goes before TearDown closes the window.
  ~NotingEngine() override { SetDisplayRenderingEngine(previous_); }
  std::vector<std::pair<int, int>> renders;  // orientation, fitted
  int IsStoreReadable(CImageDataStore* store) override { return inner_.IsStoreReadable(store); }
  int RenderDisplayBitmap(CDisplayBitmap* bitmap, CRowBuffer* rows, CRowBuffer* second, CImageDataStore* store,
                          CDisplayParameters* p, double h, WORD v, BOOL silent) override {
    // Noted before the call is passed on, with the values of that moment: the view changes mode
    // and fitting for a single picture and sets them back afterwards. The low four bits of the
    // mode are the orientation.
    renders.emplace_back(static_cast<int>(p->m_displayMode & 0xF), p->m_fitToWindow);
    return inner_.RenderDisplayBitmap(bitmap, rows, second, store, p, h, v, silent);
  }
  // This and the calls below go on unchanged, so layout and pictures are those of the inner
  // engine.
  int GetImageExtent(RECT* out, CDisplayParameters* p, CImageDataStore* store, int kind, double scale,
                     BOOL silent) override {
    return inner_.GetImageExtent(out, p, store, kind, scale, silent);
  }
  int MapImageToOutput(double values[4], POINT in, POINT* out, CDisplayParameters* p, CImageDataStore* store,
                       double scale, BOOL silent) override {
    return inner_.MapImageToOutput(values, in, out, p, store, scale, silent);
  }
  int MapOutputToImage(double values[4], POINT in, POINT* out, CDisplayParameters* p, CImageDataStore* store,
                       double scale, BOOL silent) override {
    return inner_.MapOutputToImage(values, in, out, p, store, scale, silent);
  }
  int ScaleCoordinate(int outputSpan, int windowSpan, int value) override {
    return inner_.ScaleCoordinate(outputSpan, windowSpan, value);
  }
  int UnscaleCoordinate(int windowSpan, int outputSpan, int value) override {
    return inner_.UnscaleCoordinate(windowSpan, outputSpan, value);
  }
  int RenderOverlayPass(CDisplayBitmap* composition, int x, int y, const RECT& extent, CRowBuffer* rows,
                        CRowBuffer* lambda, CDisplayParameters* p, CImageDataStore* store, BOOL silent) override {
    return inner_.RenderOverlayPass(composition, x, y, extent, rows, lambda, p, store, silent);
  }

 private:
  IDisplayRenderingEngine& inner_;
  IDisplayRenderingEngine* previous_;
};

}  // namespace

TEST_F(DcvOrthoViewTest, EachVerticalPictureShowsItsRestoredSectionAndAMovedLineRenewsOnlyXz) {
  Open(kDataKindCalculated);
  ASSERT_NE(view_->GetWorker(), nullptr);
  // No advance is needed after Open: the requests it caused are done by the time the worker first
  // settles into its timed wait.
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].width, kSamples) << "x-z first";
  EXPECT_EQ(Calls()[1].width, kLines) << "then y-z";

  auto surface = Draw();
  const RECT xz = view_->GetPicture(O::kXZ), yz = view_->GetPicture(O::kYZ), xy = view_->GetPicture(O::kXY);
  struct Probe {
    const char* name;
    RECT picture;
    // The y-z section is computed with y along its samples and z as its planes, but drawn with z
    // across. Across 4, down 11 must therefore show sample 11 of plane 4, 50 + 11 + 12 = 73. The
    // x-y probe expects 3 + 110 + 200 = 313, which is 57 in the low byte.
    int across, down, grey;
  } restored[] = {{"x-z: x across, z down", xz, 3, 4, Restored(3, 4)},
                  {"y-z: z across, y down", yz, 4, 11, Restored(11, 4)},
                  {"x-y stays recorded", xy, 3, 11, Recorded(3, 11, 2)}};
  for (const Probe& p : restored) EXPECT_EQ(GreyAt(*surface, p.picture, p.across, p.down), p.grey) << p.name;

  // Only y changes, from 7 to 9. The x-z section lies at that line and becomes outdated; the y-z
  // section lies at x 5 and does not.
  view_->SetCrossingPoint(5, 9, 2);
  // Drawn before the clock is advanced, so the worker is still waiting and the picture has to fall
  // back on the recording: 3 + 90 + 400 = 493, low byte 237.
  surface = Draw();
  EXPECT_EQ(GreyAt(*surface, xz, 3, 4), Recorded(3, 9, 4)) << "the moved x-z section is recorded meanwhile";
  EXPECT_EQ(GreyAt(*surface, yz, 4, 11), Restored(11, 4)) << "the y-z section stays valid";
  Work();
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_EQ(Calls()[2].width, kSamples) << "only x-z is computed again";
  surface = Draw();
  EXPECT_EQ(GreyAt(*surface, xz, 3, 4), Restored(3, 4));
}

TEST_F(DcvOrthoViewTest, TheFastButtonRecomputesBothSectionsWithItsMode) {
  Open(kDataKindCalculated);
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
  view_->OnFastDeconvolution(TRUE);
  Work();
  view_->OnFastDeconvolution(TRUE);  // unchanged: nothing
  view_->OnFastDeconvolution(FALSE);
  Work();
  std::vector<int> methods;
  for (const Call& c : Calls()) methods.push_back(c.method);
  // Each pair is one pass over the two sections: normal from Open, fast, then normal again. The
  // repeated TRUE adds no pair.
  EXPECT_EQ(methods, (std::vector<int>{1, 1, 2, 2, 1, 1}));
}

TEST_F(DcvOrthoViewTest, ScanDataTurnsTheSwitchOff) {
  Open(kDataKindOriginal);
  EXPECT_FALSE(view_->IsDeconvolutionOn());
  auto surface = Draw();
  EXPECT_EQ(GreyAt(*surface, view_->GetPicture(O::kXZ), 3, 4), Recorded(3, 7, 4));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(DcvOrthoViewTest, WithoutTheServerTheBarOffersNoDeconvolution) {
  Open(kDataKindCalculated);
  EXPECT_EQ(Bar()->m_toolbarB.GetVisibleCount(), 3) << "the server installed";
  EXPECT_TRUE(view_->IsDeconvolutionOn());
  server_.reset();  // the machine has no deconvolution server
  // The bar and the switch are brought up to date by this reset, not by the server's disappearance
  // itself.
  view_->ResetModeAndDisplay();
  EXPECT_EQ(Bar()->m_toolbarB.GetVisibleCount(), 0);
  EXPECT_FALSE(view_->IsDeconvolutionOn()) << "a hidden switch is off";
  auto surface = Draw();
  EXPECT_EQ(GreyAt(*surface, view_->GetPicture(O::kXZ), 3, 4), Recorded(3, 7, 4)) << "the recorded section";
}

TEST_F(DcvOrthoViewTest, TheUsersOptionWithdrawsTheDeconvolutionWhileTheServerExists) {
  Open(kDataKindCalculated);
  ASSERT_EQ(Bar()->m_toolbarB.GetVisibleCount(), 3);
  CRecordingViewOptions options;
  options.m_deconvolution = FALSE;
  // The manager keeps the pointer and not a copy: the change to m_deconvolution further down takes
  // effect without a second call. The options must therefore be withdrawn before this local goes
  // out of scope.
  document_.ViewManager().SetViewOptions(&options);
  view_->ResetModeAndDisplay();
  EXPECT_EQ(Bar()->m_toolbarB.GetVisibleCount(), 0) << "not offered against the user's choice";
  EXPECT_FALSE(view_->IsDeconvolutionOn());
  options.m_deconvolution = TRUE;
  view_->ResetModeAndDisplay();
  EXPECT_EQ(Bar()->m_toolbarB.GetVisibleCount(), 3) << "offered again once allowed";
  document_.ViewManager().SetViewOptions(nullptr);
}

TEST_F(DcvOrthoViewTest, TheBarsSwitchAndFastButtonClickedStartAndRedoTheRestoration) {
  Open(kDataKindCalculated, false);
  ASSERT_NE(Bar()->m_hWnd, nullptr) << "the sections show their bar";
  EXPECT_FALSE(view_->IsDeconvolutionOn());
  EXPECT_FALSE(Bar()->m_toolbarB.IsButtonEnabled(kCmdOrthoFast)) << "fast waits for the switch";
  Click(kCmdOrthoDeconvolution);
  EXPECT_TRUE(view_->IsDeconvolutionOn());
  EXPECT_TRUE(Bar()->m_toolbarB.IsButtonEnabled(kCmdOrthoFast));
  Draw();  // the pictures ask for their sections
  Work();
  ASSERT_EQ(Calls().size(), 2u);
  auto surface = Draw();
  EXPECT_EQ(GreyAt(*surface, view_->GetPicture(O::kXZ), 3, 4), Restored(3, 4));

  // Open released the fast button, so the first pass is normal. Entries 0 and 1 belong to it, 2
  // and 3 to the pass after the click.
  EXPECT_EQ(Calls()[1].method, 1);
  Click(kCmdOrthoFast);
  Work();
  ASSERT_EQ(Calls().size(), 4u) << "both sections again";
  EXPECT_EQ(Calls()[2].method, 2) << "fast";
  EXPECT_EQ(Calls()[3].method, 2);

  Click(kCmdOrthoDeconvolution);
  EXPECT_FALSE(view_->IsDeconvolutionOn());
  surface = Draw();
  EXPECT_EQ(GreyAt(*surface, view_->GetPicture(O::kXZ), 3, 4), Recorded(3, 7, 4)) << "the recorded section again";
}

// The restored sections are drawn with the recording's contrast; the y-z
// one, drawn in a sub-mode of its own, shows the x-z section's overlay and
// is fitted into its picture for the drawing only.
TEST_F(DcvOrthoViewTest, TheRestoredSectionsHaveTheRecordingsContrastAndTheYzOneTheXzOverlay) {
  Open(kDataKindCalculated);
  ASSERT_TRUE(clock_.WaitForTimedWaiters(1));
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(document_.PeekMainStore()->GetLookupTables(&tables));
  // The curve is set after the sections were restored, so an inverted picture proves that the
  // contrast is applied in drawing and not stored in the result.
  BYTE inverted[256];
  for (int v = 0; v < 256; ++v) inverted[v] = static_cast<BYTE>(255 - v);
  ASSERT_TRUE(tables->SetCurveFromTable8(0, inverted));
  // Gives back the use that GetLookupTables handed out.
  tables->DropUse();
  CImageDisplay* display = document_.ViewManager().GetImageDisplay();
  ASSERT_NE(display, nullptr);
  // A line drawn on the x-z section.
  CDisplayParameters& p = display->Parameters();
  const DWORD word = p.m_displayMode;
  // The overlay returned belongs to the mode set at the moment, so the mode is switched to the x-z
  // result for this access and put back before anything is drawn.
  p.m_displayMode = O::kXzResultWord;
  DisplayOverlayRef xzOverlay = display->GetDisplayOverlay(TRUE);
  ASSERT_TRUE(xzOverlay);
  const DisplayOverlayPoint ends[2] = {{1, 1}, {6, 3}};
  ASSERT_GE(xzOverlay->AddElement(kLineElement, ends, 2), 0);
  p.m_displayMode = word;
  // The y-z slot is empty up to here, so the overlay found there later was made by the drawing.
  ASSERT_EQ(display->GetSlotOverlay(O::kYzResultWord & 0xF), nullptr);

  // Installed after all the preparation, so the list holds the renders of this one drawing.
  NotingEngine noting(engine_);
  auto surface = Draw();
  const RECT xz = view_->GetPicture(O::kXZ), yz = view_->GetPicture(O::kYZ), xy = view_->GetPicture(O::kXY);
  // The restored 65, 73 and the recorded 57 come out as 190, 182 and 198.
  EXPECT_EQ(GreyAt(*surface, xz, 3, 4), 255 - Restored(3, 4));
  EXPECT_EQ(GreyAt(*surface, yz, 4, 11), 255 - Restored(11, 4));
  EXPECT_EQ(GreyAt(*surface, xy, 3, 11), 255 - Recorded(3, 11, 2));
  IDisplayOverlay* yzOverlay = display->GetSlotOverlay(O::kYzResultWord & 0xF);
  ASSERT_NE(yzOverlay, nullptr);
  EXPECT_NE(yzOverlay, xzOverlay.Get()) << "a copy";
  EXPECT_EQ(yzOverlay->GetElementCount(), 1);
  // Orientation and fitting of each picture drawn: the x-z result, the x-y
  // plane, the y-z result.
  EXPECT_EQ(noting.renders, (std::vector<std::pair<int, int>>{{1, 0}, {0, 0}, {6, 1}}));
  EXPECT_EQ(p.m_fitToWindow, 0) << "and the setting back";
  EXPECT_EQ(p.m_displayMode, word);
}
