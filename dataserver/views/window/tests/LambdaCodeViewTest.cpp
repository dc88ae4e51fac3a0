// The lambda-coded views show their worker's result of the shown plane and
// time in place of the recording: the maximum in grey, the code in the
// wavelength colours (the grey engine shows the red channel); a moved plane
// or time asks for a new result and the old one is gone at once; the status
// line tells the result's values; a ready result makes the colour bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/calc/WavelengthColor.h"
#include "dataserver/display/DisplayColorBar.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingViewOptions.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/calc/testing/RecordingLambdaCalculation.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/views/base/DisplayMode.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/modes/RecordingViewLambdaCodeColor.h"
#include "dataserver/views/modes/RecordingViewLambdaCodeMaximum.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/ManualClock.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

constexpr int kChannels = 3, kTimes = 2, kLines = 4, kSamples = 6;
constexpr double kCentres[kChannels] = {480e-9, 560e-9, 640e-9};

// Channel c's sample: channel x % 3 is brightest, brighter with time.
BYTE Sample(int c, int t, int x) { return static_cast<BYTE>(c == x % kChannels ? 100 + 50 * t : 20 + c); }

class LambdaCodeViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
    CImageDataStore* store = nullptr;
    ASSERT_EQ(document_.GetMainStore(&store), 1);
    std::vector<int> types(kChannels, kImageType8Bit);
    ASSERT_TRUE(store->Allocate(kChannels, kTimes, 1, kLines, kSamples, types.data(), 0, nullptr));
    store->SetSpectral(TRUE);
    for (int c = 0; c < kChannels; ++c) {
      store->SetDetectionRange(c, kCentres[c] - 10e-9, kCentres[c] + 10e-9);
      for (int t = 0; t < kTimes; ++t)
        for (int y = 0; y < kLines; ++y) {
          std::vector<BYTE> line(kSamples);
          for (int x = 0; x < kSamples; ++x) line[x] = Sample(c, t, x);
          ASSERT_TRUE(store->WriteLine(c, t, 0, y, kSamples, kImageType8Bit, line.data()));
        }
    }
  }
  void TearDown() override {
    calculations_.OpenGate();
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  template <class View>
  View* Open(int mode) {
    EXPECT_TRUE(document_.ViewManager().CreateImageWindow(mode, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    View* view = handle ? dynamic_cast<View*>(handle->GetView()) : nullptr;
    EXPECT_NE(view, nullptr);
    if (!view) return nullptr;
    view_ = view;
    ::MoveWindow(view->m_hWnd, 0, 0, 200, 160, TRUE);
    view->SetZoomIndex(1);  // each sample 2 x 2
    EXPECT_TRUE(view->CalcImageRect(&image_));
    return view;
  }
  // Waits until the worker has worked off its requests and sits idle.
  void AwaitIdle() { ASSERT_TRUE(clock_.WaitForTimedWaiters(1)) << "the worker has done the request"; }
  // Waits, serving the queue, until the calculation's job has left the
  // document: while it runs the window holds its tools back.
  void AwaitJobEnded() {
    for (int i = 0; i < 1000 && document_.GetCurrentScanJob(); ++i) {
      MSG message{};
      while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&message);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the test clock stands still
    }
    ASSERT_EQ(document_.GetCurrentScanJob(), nullptr) << "the calculation's job ended";
  }
  // Opens a window in the mode and, once a lambda result's calculation has
  // ended, lets it set its bars' buttons.
  void OpenWithBarsUpdated(int mode, bool lambda) {
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(mode, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    ASSERT_TRUE(handle && handle->GetView());
    if (lambda) AwaitIdle();
    ASSERT_NO_FATAL_FAILURE(AwaitJobEnded());
    handle->GetView()->UpdateControlBarButtons();
  }
  bool Offered(int id) {
    CImageWindowBars* bars = document_.ViewManager().GetWindowPart()->GetBars();
    return bars && (bars->Select()->m_tools.IsButtonEnabled(id) || bars->Select()->m_files.IsButtonEnabled(id));
  }
  // The grey of sample x (line 0) as the view paints now.
  int ShownGrey(int x) { return DrawIntoSurface(view_)->Grey(image_.left + 2 * x, image_.top); }
  bool ResultReadyPosted() {
    MSG message{};
    return ::PeekMessage(&message, view_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) &&
           message.wParam == CLockedWorkerThread::kResultReady;
  }
  std::string JobText() {
    IBackgroundJob* job = document_.GetCurrentScanJob();
    char text[64] = {};
    if (!job || job->IsFinished() || !job->GetProgressText(text, sizeof text)) return "";
    return text;
  }

  yrel::platform::ManualClock clock_;
  RecordingLambdaCalculations calculations_;
  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  CRecordingViewLambdaCode* view_ = nullptr;
  RECT image_{};
};

}  // namespace

TEST_F(LambdaCodeViewTest, TheMaximumIsShownAndAMovedTimeNeverShowsTheOldResult) {
  auto* view = Open<CRecordingViewLambdaCodeMaximum>(kViewModeLambdaMax);
  ASSERT_NE(view, nullptr);
  AwaitIdle();
  EXPECT_TRUE(ResultReadyPosted());
  for (int x = 0; x < kSamples; ++x) EXPECT_EQ(ShownGrey(x), 100) << "the brightest channel at time 0, sample " << x;

  calculations_.CloseGate();
  EXPECT_TRUE(view->OnSliceBarMoved(0, 1));
  clock_.Advance(100);
  ASSERT_TRUE(calculations_.WaitForRequests(2));
  EXPECT_EQ(ShownGrey(0), 255) << "while time 1 is calculated the image area is background";
  EXPECT_EQ(JobText(), "Calculating");
  {
    // Nor do the clipboard's and the print sheet's picture show the recording meanwhile.
    Surface page(kSamples, kLines);
    CDC dc(page.dc());
    const RECT all{0, 0, kSamples, kLines};
    EXPECT_FALSE(view->DrawImageFitted(&dc, &all));
    EXPECT_EQ(page.Grey(1, 0), 255) << "the background, not a channel of the recording";
  }
  EXPECT_FALSE(view->OnSliceBarMoved(0, 1)) << "the same position asks for nothing";
  calculations_.OpenGate();
  AwaitIdle();
  EXPECT_EQ(ShownGrey(0), 150);
  EXPECT_EQ(JobText(), "") << "the progress is over";
  // The window image shows the result too, from the image's corner on.
  HBITMAP bitmap = view->RenderToBitmap(TRUE);
  ASSERT_NE(bitmap, nullptr);
  DIBSECTION section{};
  ASSERT_EQ(GetObject(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBm.bmWidth, 2 * kSamples);
  EXPECT_EQ(section.dsBm.bmHeight, 2 * kLines);
  EXPECT_EQ(section.dsBm.bmBitsPixel, 24);
  const auto* bits = static_cast<const BYTE*>(section.dsBm.bmBits);
  const int stride = (section.dsBm.bmWidth * 3 + 3) & ~3;
  EXPECT_EQ(bits[(section.dsBm.bmHeight - 1) * stride], 150) << "the top left sample, bottom-up rows";
  DeleteObject(bitmap);
  // The clipboard's and the print sheet's picture and the full screen show
  // the result as well.
  {
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    // The picture is the image with the marker strip of the time series left of it.
    RECT page{};
    ASSERT_TRUE(view->CalcMetafileExtent(0, &page, nullptr, nullptr));
    const int strip = CRecordingViewMultipleImage::kStripWidth;
    ASSERT_EQ(page.right, strip + kSamples);
    HBITMAP picture = ::CreateCompatibleBitmap(screen, page.right, page.bottom);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(memory, picture);
    CDC dc(memory);
    EXPECT_TRUE(view->DrawToMetafile(&dc, 0, &page, 1.0, 1.0));
    EXPECT_EQ(GetRValue(::GetPixel(memory, strip + 1, 0)), 150) << "the result (channel 1 is brightest), not channel 0";
    ::SelectObject(memory, old);
    ::DeleteObject(picture);
    ::DeleteDC(memory);
  }
  const auto requests = calculations_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].kind, LambdaResult::kMaximum);
  EXPECT_EQ(requests[1].time, 1);

  // Changed channel colours recalculate; a repaint does not.
  ShownGrey(0);
  EXPECT_EQ(calculations_.Requests().size(), 2u);
  ::SendMessage(view->m_hWnd, WM_COMMAND, CRecordingViewLambdaCode::kCmdChannelColors, 0);
  clock_.Advance(100);
  ASSERT_TRUE(calculations_.WaitForRequests(3));
}

TEST_F(LambdaCodeViewTest, TheCodeShowsTheWavelengthColourAndMakesTheColourBar) {
  auto* view = Open<CRecordingViewLambdaCodeColor>(kViewModeLambdaCoded);
  ASSERT_NE(view, nullptr);
  AwaitIdle();
  for (int x = 0; x < kChannels; ++x)
    EXPECT_EQ(ShownGrey(x), (GetRValue(WavelengthColor(kCentres[x])) * 100) >> 8) << "red of channel " << x;
  ASSERT_NE(view->GetColorBar(), nullptr);
  EXPECT_FALSE(view->GetColorBar()->IsSet()) << "made when the result is ready";
  EXPECT_EQ(view->GetBandHeight(), 0) << "no room without a bar";
  RECT frame{};
  ASSERT_TRUE(view->GetImageExtent(&frame));
  MSG message{};
  ASSERT_TRUE(::PeekMessage(&message, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  ::DispatchMessage(&message);
  const CDisplayColorBar& bar = *view->GetColorBar();
  // The frame is sized for the image and the bar below it.
  const int band = view->GetBandHeight();
  EXPECT_GE(band, CRecordingViewLambdaCodeColor::kBandGap + CDisplayColorBar::kStripHeight);
  RECT withBar{};
  ASSERT_TRUE(view->GetImageExtent(&withBar));
  EXPECT_EQ(withBar.bottom - withBar.top, frame.bottom - frame.top + band);
  EXPECT_EQ(withBar.right - withBar.left, frame.right - frame.left);
  ASSERT_TRUE(view->CalcImageRect(&image_));
  EXPECT_EQ(image_.right - image_.left, 2 * kSamples) << "the image keeps its size";
  EXPECT_EQ(image_.bottom - image_.top, 2 * kLines);
  ASSERT_TRUE(bar.IsSet());
  EXPECT_NEAR(bar.GetFirst(), 480, 1e-6);
  EXPECT_NEAR(bar.GetLast(), 640, 1e-6);
  EXPECT_STREQ(bar.GetTitle(), "Wavelength [nm]");
  EXPECT_EQ(bar.GetColor(255), WavelengthColor(kCentres[2]));
  // The view draws the bar below the image: the first channel's colour at
  // its left end, the last one's at its right end.
  const auto surface = DrawIntoSurface(view);
  const int y = image_.bottom + CRecordingViewLambdaCodeColor::kBandGap + 2;
  const auto rgb = [](COLORREF c) { return static_cast<DWORD>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); };
  EXPECT_EQ(surface->Pixel(image_.left, y), rgb(WavelengthColor(kCentres[0])));
  EXPECT_EQ(surface->Pixel(image_.right - 1, y), rgb(WavelengthColor(kCentres[2])));
  EXPECT_EQ(view->GetLambdaCount(), 1);
  // Fitted to a window, the bar still fits below the image, whole.
  view->SetFitToWindow(TRUE);
  RECT fitted{}, client{};
  ASSERT_TRUE(view->CalcImageRect(&fitted));
  view->GetImageArea(&client);
  // The band's labels take the lines the fitted image's width leaves them.
  EXPECT_LE(fitted.bottom + view->GetBandHeight(), client.bottom);
  const auto fittedSurface = DrawIntoSurface(view);
  const int fy = fitted.bottom + CRecordingViewLambdaCodeColor::kBandGap + 2;
  EXPECT_EQ(fittedSurface->Pixel(fitted.left, fy), rgb(WavelengthColor(kCentres[0])));
  EXPECT_EQ(fittedSurface->Pixel(fitted.right - 1, fy), rgb(WavelengthColor(kCentres[2])));
}

TEST_F(LambdaCodeViewTest, TheResultIsShownWithTheRecordingsContrast) {
  // An inverting table for channel 0 of the recording; its other channels keep theirs.
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(document_.PeekMainStore()->GetLookupTables(&tables));
  BYTE inverted[256];
  for (int v = 0; v < 256; ++v) inverted[v] = static_cast<BYTE>(255 - v);
  ASSERT_TRUE(tables->SetCurveFromTable8(0, inverted));
  auto* view = Open<CRecordingViewLambdaCodeMaximum>(kViewModeLambdaMax);
  ASSERT_NE(view, nullptr);
  AwaitIdle();
  EXPECT_EQ(ShownGrey(0), 255 - 100) << "the maximum through the recording's table";
  EXPECT_EQ(tables->GetChannelCount(), kChannels) << "the recording's tables keep every channel";
  EXPECT_TRUE(tables->IsIdentity(1));
  CImageDataStore* result = view->GetWorker()->LockResult();
  ASSERT_NE(result, nullptr);
  CChannelLookupTables* own = nullptr;
  ASSERT_TRUE(result->GetLookupTables(&own));
  EXPECT_NE(own, tables);
  EXPECT_TRUE(own->IsIdentity(-1)) << "the result's own tables come back";
  own->DropUse();
  view->GetWorker()->UnlockResult();
  tables->DropUse();
}

TEST_F(LambdaCodeViewTest, TheStatusTextTellsTheResultUnderTheCursor) {
  auto* view = Open<CRecordingViewLambdaCodeMaximum>(kViewModeLambdaMax);
  ASSERT_NE(view, nullptr);
  CSafeString text;
  const POINT outside{image_.right + 5, image_.top};
  AwaitIdle();  // time 0 is done
  calculations_.CloseGate();
  view->OnSliceBarMoved(0, 1);
  clock_.Advance(100);
  ASSERT_TRUE(calculations_.WaitForRequests(2));
  const POINT sample4{image_.left + 2 * 4 + 1, image_.top + 2 * 2};
  EXPECT_FALSE(view->AppendStatusText(&sample4, text)) << "no result yet";
  EXPECT_TRUE(text.IsEmpty());
  calculations_.OpenGate();
  AwaitIdle();
  ASSERT_TRUE(view->AppendStatusText(&sample4, text));
  EXPECT_STREQ(text, ", Intensity (5,3) R 150");
  const std::string line = StatusLineWithMouseAt(view, sample4);
  EXPECT_EQ(line.substr(line.size() - std::min<size_t>(line.size(), 23)), ", Intensity (5,3) R 150") << "the status line";
  EXPECT_FALSE(view->AppendStatusText(&outside, text));
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(view->GetPositionModeWord(), 0u) << "not a z-scan";
}

// The lambda results bring their own colours: their windows do not offer
// the palette, which the x-y display of the same stack offers; the scan
// area can be cropped in all three.
TEST_F(LambdaCodeViewTest, TheLambdaModesOfferCroppingButNoPalette) {
  const struct {
    int mode;
    bool lambda;
  } cases[] = {{kViewModeLambdaMax, true}, {kViewModeLambdaCoded, true}, {kViewModeXY, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_NO_FATAL_FAILURE(OpenWithBarsUpdated(c.mode, c.lambda));
    EXPECT_EQ(Offered(kCmdPaletteDialog) != FALSE, !c.lambda);
    EXPECT_TRUE(Offered(kCmdCropScanArea)) << "the scan area can be cropped";
  }
}

// A lambda result is one plane of the stack: its windows do not offer the
// animation, which the x-y display of the same stack of planes offers.
TEST_F(LambdaCodeViewTest, TheLambdaModesOfferNoAnimationOfAStack) {
  CImageDataStore* store = nullptr;
  ASSERT_EQ(document_.GetMainStore(&store), 1);
  std::vector<int> types(kChannels, kImageType8Bit);
  ASSERT_TRUE(store->Allocate(kChannels, 1, 3, kLines, kSamples, types.data(), 0, nullptr));
  store->SetSpectral(TRUE);
  for (int c = 0; c < kChannels; ++c) store->SetDetectionRange(c, kCentres[c] - 10e-9, kCentres[c] + 10e-9);
  const struct {
    int mode;
    bool lambda;
  } cases[] = {{kViewModeXY, false}, {kViewModeLambdaCoded, true}, {kViewModeLambdaMax, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_NO_FATAL_FAILURE(OpenWithBarsUpdated(c.mode, c.lambda));
    EXPECT_EQ(Offered(kCmdAnimationDialog) != FALSE, !c.lambda);
  }
}

// The slice bar's time slider reaches the worker: the new time point is
// calculated and shown.
TEST_F(LambdaCodeViewTest, TheSliceBarsTimeSliderAsksForTheNewTimePoint) {
  auto* view = Open<CRecordingViewLambdaCodeMaximum>(kViewModeLambdaMax);
  ASSERT_NE(view, nullptr);
  AwaitIdle();
  ASSERT_EQ(ShownGrey(0), 100);
  CSliceDialogBar* slice = document_.ViewManager().GetWindowPart()->GetBars()->Slice();
  ASSERT_NE(slice, nullptr);
  slice->SetSecondSliderPos(1);
  ::SendMessage(view->m_hWnd, WM_COMMAND, CRecordingViewXY::kSliceTimeSlider, 0);
  clock_.Advance(100);
  ASSERT_TRUE(calculations_.WaitForRequests(2));
  EXPECT_EQ(calculations_.Requests()[1].time, 1);
  AwaitIdle();
  EXPECT_EQ(ShownGrey(0), 150) << "the brightest channel at time 1";
}

// Every display reset asks for a new result and gives the display the
// view's mode word and stored positions; selecting the cell gives them
// again.
TEST_F(LambdaCodeViewTest, AResetRecalculatesAndSendsTheStoredPositions) {
  auto* view = Open<CRecordingViewLambdaCodeMaximum>(kViewModeLambdaMax);
  ASSERT_NE(view, nullptr);
  AwaitIdle();
  view->SetHotSpot(0, 1, 0, 2, 4);  // sample 4, line 2, time 1
  CDisplayParameters& p = document_.ViewManager().GetImageDisplay()->Parameters();
  const struct {
    const char* name;
    bool zScan;
    bool reset;
    DWORD word;
  } cases[] = {{"a reset", false, true, IDisplayMode::kClear},
               {"the cell of a z-scan", true, false, IDisplayMode::kXY},
               {"the cell", false, false, IDisplayMode::kClear}};
  size_t requests = calculations_.Requests().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    document_.PeekMainStore()->SetImageKind(c.zScan ? kImageKindZScan : kImageKindFrame);
    p.m_displayMode = IDisplayMode::kSingleChannel;
    p.SetSectionX(0);
    p.SetSectionY(0);
    p.SetTimeIndex(0);
    if (c.reset) {
      view->ResetDisplay();
      clock_.Advance(100);
      ASSERT_TRUE(calculations_.WaitForRequests(++requests)) << "a new result is asked for";
      EXPECT_EQ(calculations_.Requests().back().time, 1);
      AwaitIdle();
    } else {
      EXPECT_TRUE(view->SelectImageCell(0));
    }
    EXPECT_EQ(p.m_displayMode, c.word);
    EXPECT_EQ(view->GetPositionModeWord(), c.word);
    EXPECT_EQ(p.m_sectionX, 4);
    EXPECT_EQ(p.m_sectionY, 2);
    EXPECT_EQ(p.m_sectionZ, 0);
    EXPECT_EQ(p.m_timeIndex, 1);
  }
}

// Leaving the mode takes the crop frame away: its button comes up.
TEST_F(LambdaCodeViewTest, HidingTheModeBarsRaisesTheCropButton) {
  auto* view = Open<CRecordingViewLambdaCodeColor>(kViewModeLambdaCoded);
  ASSERT_NE(view, nullptr);
  AwaitIdle();
  CDialogBarSelectDialogBar* select = document_.ViewManager().GetWindowPart()->GetBars()->Select();
  ASSERT_TRUE(select->SetCropDown(TRUE));
  ASSERT_TRUE(select->IsCropDown());
  view->HideModeBars();
  EXPECT_FALSE(select->IsCropDown());
}

// The result is drawn at its own plane, time point and channel whatever
// the display shows of the recording, and the display keeps its own; a
// result that cannot be drawn leaves the window's background colour.
TEST_F(LambdaCodeViewTest, TheResultIsDrawnAtItsOwnChannelOrInTheBackgroundColour) {
  CRecordingViewOptions options;
  options.m_background = RGB(0, 0, 128);
  document_.ViewManager().SetViewOptions(&options);
  auto* view = Open<CRecordingViewLambdaCodeMaximum>(kViewModeLambdaMax);
  ASSERT_NE(view, nullptr);
  AwaitIdle();
  CDisplayParameters& p = document_.ViewManager().GetImageDisplay()->Parameters();
  p.m_displayMode = IDisplayMode::kSingleChannel;
  p.SetPlane(2);
  EXPECT_EQ(ShownGrey(0), 100) << "the result's one channel, not channel 2";
  EXPECT_EQ(p.m_plane, 2);
  EXPECT_EQ(p.m_displayMode, static_cast<DWORD>(IDisplayMode::kSingleChannel));
  engine_.failRenders = true;
  EXPECT_EQ(DrawIntoSurface(view)->Pixel(image_.left, image_.top), 0x000080u);
  engine_.failRenders = false;
  document_.ViewManager().SetViewOptions(nullptr);
}
