// The spectral-region mode in a logged-in session: the extraction strip's
// "Extract channels" runs the session's channel extraction on the lambda
// stack, whose new window holds per range the mean (or, chosen in the
// strip's options, the sum) of the range's bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "dataserver/calc/ImageCalculationEngine.h"
#include "dataserver/calc/SpectralRoiParameters.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/document/ImageWindowPart.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewModes.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/session/SessionOperations.h"
#include "dataserver/session/tests/CalculationSession.h"
#include "dataserver/views/analysis/SpectralRoiExtractView.h"
#include "dataserver/views/analysis/SpectralRoiView.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"

namespace {

// The sizes keep the specimen within 8 bits: the largest sample is band 7, y 5, x 6, which is 10 +
// 49 + 5 + 12 = 76.
constexpr int kStackBands = 8, kStackY = 6, kStackX = 7;

double Band(int c, int y, int x) { return 10 + 7 * c + y + 2 * x; }

class SpectralRoiSessionTest : public ::testing::Test, protected CalculationSession {
 protected:
  void SetUp() override {
    // The engine in place before the test is kept, and TearDown puts it back once the session is
    // closed, so other tests in the same program find what they had.
    previous = InstallImageCalculationEngine();
    RegisterImageWindowViews();
    ASSERT_NO_FATAL_FAILURE(OpenSession());
  }
  void TearDown() override {
    CloseSession();
    CImageWindowPart::SetFactory(nullptr);
    SetImageCalculationEngine(previous);
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  static void Finish(CRecordingDocument* window) {
    // Messages are pumped between the checks so that work which reports to this thread by message
    // can complete. The loop ends only when the document has no scan job left, and the last Pump
    // delivers what arrived after that. A null window only pumps.
    while (window && window->GetCurrentScanJob()) {
      Pump();
      std::this_thread::yield();
    }
    Pump();
  }
  IImageCalculationEngine* previous = nullptr;
};

TEST_F(SpectralRoiSessionTest, ExtractChannelsGivesTheMeanOrTheSumOfEachRangesBands) {
  CRecordingDocument* stack = operations->MakeNewImageDocument(kStackX, kStackY, 1, 1, kStackBands, kImageType8Bit, 0, FALSE);
  ASSERT_NE(stack, nullptr);
  CImageDataStore* store = stack->PeekMainStore();
  calctest::Fill(store, [](int c, int, int, int y, int x) { return Band(c, y, x); });
  store->SetSpectral(TRUE);
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(store->GetChannelColorTable(&colours) && colours);
  for (int c = 0; c < kStackBands; ++c) {
    colours->SetChannelColor(c, RGB(255, 255, 255));
    // Band c gets its own range without overlap, so band 3 runs from 530e-9 to 539e-9 and band 4
    // starts at 540e-9.
    store->SetDetectionRange(c, (500 + 10 * c) * 1e-9, (509 + 10 * c) * 1e-9);
  }
  colours->DropUse();
  ASSERT_TRUE(stack->ViewManager().SwitchMode(kViewModeLambdaMean, FALSE, TRUE));
  auto* handle = dynamic_cast<CWindowModeView*>(stack->ViewManager().GetCurrentView());
  auto* view = handle ? dynamic_cast<CSpectralRoiView*>(handle->GetView()) : nullptr;
  ASSERT_NE(view, nullptr);
  CSpectralRoiExtractView* strip = view->GetExtractPane();
  ASSERT_NE(strip, nullptr);
  struct Case {
    int sum;
  } const cases[] = {{0}, {1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sum);
    CSpectralRoiParameters* p = strip->GetParameters();
    ASSERT_TRUE(p->SetRegionCount(2));
    // The end is exclusive: start 1 and end 4 take bands 1, 2 and 3, as the expected values below
    // are summed.
    p->SetStart(0, 1), p->SetEnd(0, 4);
    p->SetStart(1, 5), p->SetEnd(1, kStackBands);  // the end at the band count keeps the last band
    p->SetExtractSum(c.sum);
    p->SetExtractAutoScale(0);
    // The count is taken anew for each case, since the window extracted by the first case is still
    // in the list during the second.
    const size_t before = root->GetRecordingDocumentList()->size();
    ::SendMessage(strip->m_hWnd, WM_COMMAND, CSpectralRoiExtractView::kCmdExtract, 0);
    const std::vector<CDocument*>& documents = *root->GetRecordingDocumentList();
    ASSERT_EQ(documents.size(), before + 1);
    auto* bands = dynamic_cast<CRecordingDocument*>(documents.back());
    ASSERT_NE(bands, nullptr);
    Finish(bands);
    ASSERT_EQ(bands->PeekMainStore()->GetGeometry().m_nChannels, 2u);
    const int ranges[2][2] = {{1, 4}, {5, kStackBands}};
    for (int k = 0; k < 2; ++k)
      for (int y = 0; y < kStackY; y += 2)
        for (int x = 0; x < kStackX; x += 3) {
          double sum = 0;
          for (int b = ranges[k][0]; b < ranges[k][1]; ++b) sum += Band(b, y, x);
          // At y 2, x 3 the bands 1 to 3 hold 25, 32 and 39, so the sum is 96 and the mean 32.
          // Bands 5 to 7 hold 53, 60 and 67, giving 180 and 60. The cap of 255 is the limit of an
          // 8-bit sample.
          const double expected = c.sum ? std::min(255.0, sum) : std::floor(sum / (ranges[k][1] - ranges[k][0]));
          EXPECT_NEAR(calctest::Sample(bands->PeekMainStore(), k, 0, 0, y, x), expected, 1.0) << k << " " << y << " " << x;
        }
  }
}

}  // namespace
