// A scan running into the recording: at each progress step the histograms
// show the last complete frame while the next one comes in.
#include <chrono>
#include <thread>

#include "dataserver/document/testing/ScriptedScanJob.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/window/ViewBarRules.h"
#include "dataserver/views/jobs/ColocalisationThread.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/analysis/tests/HistogramViewTest.h"

namespace {

// Every sample of frame t holds 100 (t + 1); channel 1 twice that.
WORD FrameValue(int c, int t, int, int, int) { return static_cast<WORD>(100 * (t + 1) * (c + 1)); }

// Replaces the base fixture's filled recording with an allocated but unscanned one, which a
// scripted job then fills line by line. The tests step the job and call OnScanProgress themselves,
// so what the view does at each step can be checked before the next line arrives.
class HistogramLiveTest : public HistogramViewTest {
 protected:
  void OpenSeries(int times = 3, int planes = 1) {
    CImageDataStore* store = nullptr;
    ASSERT_EQ(document_->GetMainStore(&store), 1);
    const int types[kHistChannels] = {kImageType12Bit, kImageType12Bit};
    // The values reach 100 * 3 * 2 = 600 in channel 1, which 8 bits could not hold.
    ASSERT_TRUE(store->Allocate(kHistChannels, times, planes, kHistLines, kHistSamples, types, 0, nullptr));
    store_ = store;
    ASSERT_TRUE(document_->ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    ASSERT_TRUE(document_->ViewManager().SwitchMode(kViewModeHistogram, FALSE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_->ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CHistogramView*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    view_->Bar()->m_drawing.PressButton(kCmdHistMask, FALSE);
    // With a step of 1 a value is its own bin number, which ShownFrame relies on.
    view_->Bar()->SetStep(1);
  }
  // The frame whose values the histogram of channel c shows; -1 for none or a mixture.
  int ShownFrame(int c) {
    // A frame is recognised by its one value filling the whole histogram. For channel 1 and frame
    // 1 that is bin 400 holding kHistSamples * kHistLines; a mixture of two frames leaves each bin
    // short of it, and the result stays -1.
    CDiagramSeries* y = view_->GetDiagramPane(c)->GetDiagram()->GetYSeries(0);
    int frame = -1;
    for (int t = 0; t < 3; ++t)
      if (y->GetValue(100 * (t + 1) * (c + 1)) == kHistSamples * kHistLines) frame = t;
    return frame;
  }
};

}  // namespace

TEST_F(HistogramLiveTest, TheHistogramsShowTheLastCompleteFrameWhileTheNextIsScanned) {
  ASSERT_NO_FATAL_FAILURE(OpenSeries());
  ScriptedScanJob* job = ScriptedScanJob::Create(store_, 1, FALSE, FrameValue);
  ASSERT_NE(job, nullptr);
  // The document's first job, as a scan is: the view's own calculations
  // come after it.
  ASSERT_EQ(document_->AddScanJob(job), 1);
  // Traced: one whole frame; half of the next, so frame 0 stays; the other half and one line more,
  // so frame 1 is complete; all but the last line of frame 2; then that line.
  struct Step {
    int lines;
    int frame;  // the frame shown after the step
  } steps[] = {{kHistLines, 0}, {kHistLines / 2, 0}, {kHistLines / 2 + 1, 1}, {kHistLines - 2, 1}, {1, 2}};
  for (const Step& s : steps) {
    ASSERT_TRUE(job->Advance(s.lines));
    ScanProgressReport report;
    ASSERT_TRUE(job->GetScanProgress(&report));
    view_->OnScanProgress(job);
    SCOPED_TRACE(testing::Message() << "scan at time " << report.time << " line " << report.line);
    for (int c = 0; c < kHistChannels; ++c) EXPECT_EQ(ShownFrame(c), s.frame) << "channel " << c;
  }
  job->Stop(1000);
  job->Release();
}

TEST_F(HistogramLiveTest, InScatterModeTheStatisticsAreThoseOfTheLastCompleteFrame) {
  ASSERT_NO_FATAL_FAILURE(OpenSeries());
  CHistogramDialogBar* bar = view_->Bar();
  bar->m_sourceChannel1 = 0, bar->m_sourceChannel2 = 1;
  bar->m_main.PressButton(kCmdHistColocalisation, TRUE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdHistColocalisation, 0);
  Pump();
  ASSERT_TRUE(view_->IsScatterMode());
  ASSERT_NE(view_->Thresholds(), nullptr);
  // With both thresholds at 0 no pixel is left out, so each mean is the frame's single value.
  view_->Thresholds()->SetLowerThreshold(0, FALSE, 0);
  view_->Thresholds()->SetLowerThreshold(1, FALSE, 0);
  ScriptedScanJob* job = ScriptedScanJob::Create(store_, 1, FALSE, FrameValue);
  ASSERT_NE(job, nullptr);
  // The document's first job, as a scan is: the view's own calculations
  // come after it.
  ASSERT_EQ(document_->AddScanJob(job), 1);
  struct Step {
    int lines;
    int frame;
  } steps[] = {{kHistLines, 0}, {kHistLines / 2, 0}, {kHistLines / 2 + 1, 1}, {kHistLines - 2, 1}, {1, 2}};
  for (const Step& s : steps) {
    ASSERT_TRUE(job->Advance(s.lines));
    view_->OnScanProgress(job);
    // Fetched anew at each step rather than kept from the step before.
    CColocalisationThread* coloc = view_->GetColocalisationJob();
    ASSERT_NE(coloc, nullptr);
    // Waits up to 5000 sleeps of a millisecond for the thread; the pumping after it lets the
    // window handle its messages before the result is read.
    for (int i = 0; i < 5000 && coloc->IsRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 5; ++i) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    SCOPED_TRACE(testing::Message() << "frame " << s.frame);
    EXPECT_EQ(view_->GetTimePosition(), s.frame);
    const ColocalisationResult* result = view_->GetColocalisationResult();
    ASSERT_NE(result, nullptr);
    ASSERT_FALSE(result->table.empty());
    // For frame 1 the means are 200 and 400; a mixture with a neighbouring frame would give
    // something between.
    EXPECT_DOUBLE_EQ(result->table.front().meanA, 100.0 * (s.frame + 1));
    EXPECT_DOUBLE_EQ(result->table.front().meanB, 200.0 * (s.frame + 1));
  }
  job->Stop(1000);
  job->Release();
}

TEST_F(HistogramLiveTest, TheHistogramModeOffersNoAnimationOfItsStack) {
  // One time and three planes, so the planes are all there is to animate.
  ASSERT_NO_FATAL_FAILURE(OpenSeries(1, 3));
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  const int animate = ToolButtonId(ToolButton::kAnimate);
  ASSERT_TRUE(document_->ViewManager().SwitchMode(kViewModeXY, FALSE, TRUE));
  Pump();
  EXPECT_TRUE(bars->Select()->m_tools.IsButtonEnabled(animate)) << "the image mode animates the three planes";
  ASSERT_TRUE(document_->ViewManager().SwitchMode(kViewModeHistogram, FALSE, TRUE));
  Pump();
  EXPECT_FALSE(bars->Select()->m_tools.IsButtonEnabled(animate));
  // Zoom stays enabled, so it is the animation alone that is switched off and not the whole tool
  // bar.
  EXPECT_TRUE(bars->Select()->m_tools.IsButtonEnabled(ToolButtonId(ToolButton::kZoom)));
}
