// Colocalisation records against plain sums over synthetic two-channel
// images, the threshold suggestion, and what failed and stopped runs post.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/jobs/ColocalisationThread.h"
#include "platform/win/WinUser.h"

namespace {

// Rows and samples differ, so a mix-up of the two axes shows in the sums.
constexpr int kLines = 24, kSamples = 32;
using Pixel = std::function<int(int x, int y)>;

int ValueA(int x, int y) { return (x * 37 + y * 11) % 256; }
// The remainder term keeps B from being a plain linear pattern like A: ValueB(3, 2) is 15 + 46 + 6
// = 67.
int ValueB(int x, int y) { return (x * 5 + y * 23 + (x * y) % 17) % 256; }

// Lets a test make the run see a stop request the first time it asks, without depending on timing.
class StoppingThread : public CColocalisationThread {
 public:
  bool stop = false;
  BOOL WaitForStopRequest(DWORD timeout) override {
    return stop ? TRUE : CColocalisationThread::WaitForStopRequest(timeout);
  }
};

// Plain sums over pairs: h counts those that reach both thresholds, n and the sums just those that
// also count.
struct Expected {
  double n = 0, h = 0, sA = 0, sB = 0, sAA = 0, sBB = 0, sAB = 0;
  void Add(int a, int b) { ++n, sA += a, sB += b, sAA += double(a) * a, sBB += double(b) * b, sAB += double(a) * b; }
};

class ColocalisationThreadTest : public ::testing::Test {
 protected:
  // The window is not shown; it gives the posted results a message queue to arrive in.
  void SetUp() override {
    notify_ = ::CreateWindowEx(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    thread_ = new StoppingThread;
  }
  void TearDown() override {
    // The thread goes first, since it may still use the store and the window.
    thread_->Release();
    if (store_) store_->Release();
    if (notify_) ::DestroyWindow(notify_);
  }
  // rows x samples of 8-bit pairs; kind 1 makes the rows planes of line 0.
  void MakeStore(const Pixel& a, const Pixel& b, int kind = 0, int rows = kLines) {
    store_ = new CImageDataStore;
    const int types[2] = {kImageType8Bit, kImageType8Bit};
    const bool xz = kind == 1;
    ASSERT_EQ(store_->Allocate(2, 1, xz ? rows : 1, xz ? 1 : rows, kSamples, types, kStorageMemory, nullptr), 1);
    std::vector<BYTE> line(kSamples);
    for (int c = 0; c < 2; ++c)
      for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < kSamples; ++x) line[x] = static_cast<BYTE>(c == 0 ? a(x, y) : b(x, y));
        store_->WriteLine(c, 0, xz ? y : 0, xz ? 0 : y, kSamples, kImageType8Bit, line.data());
      }
    // Three different sizes tell the axes apart in the area: x times y is 6e-12, x times z is
    // 1e-11.
    store_->SetVoxelSize(2e-6, 3e-6, 5e-6);
    store_->SetImageKind(kind);
    rows_ = rows;
  }
  // Returns whether Calculate accepted the start, not whether the run succeeded. The wait is
  // limited to 100000 sleeps of 1 ms, so a run that hangs does not block the test for good.
  bool Run(const CVectorOverlay* regions, const ColocalisationMask* scatterMask, int tA, int tB, int qA, int qB,
           int channelB = 1) {
    if (!thread_->Calculate(store_, regions, nullptr, nullptr, scatterMask, tA, tB, qA, qB, 0, channelB, 0, 0, notify_))
      return false;
    for (int i = 0; thread_->IsRunning() && i < 100000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }
  // The posted outcomes: -1 none, else the lParam.
  LPARAM Posted() {
    MSG message{};
    LPARAM last = -1;
    // Removes all waiting WM_COMMAND messages, so the next call sees just what was posted since.
    while (::PeekMessage(&message, notify_, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      if (LOWORD(message.wParam) == CColocalisationThread::kResultReady) last = message.lParam;
    return last;
  }
  // Expected sums over the pairs for which `counts` holds, after the
  // thresholds; pairs in bin 255 never count.
  Expected Sums(const Pixel& a, const Pixel& b, int tA, int tB, const std::function<bool(int, int, int, int)>& counts) {
    Expected e;
    for (int y = 0; y < rows_; ++y)
      for (int x = 0; x < kSamples; ++x) {
        const int va = a(x, y), vb = b(x, y);
        if (va < tA || vb < tB) continue;
        // h is counted before the test for bin 255. With thresholds 10 and 20 the pair (255, 40)
        // adds to h alone, and (5, 40) to neither.
        ++e.h;
        if (va == 255 || vb == 255 || !counts(x, y, va, vb)) continue;
        e.Add(va, vb);
      }
    return e;
  }
  static void Check(const ColocalisationRecord& r, const Expected& e, double pixelArea) {
    ASSERT_GT(e.n, 1);
    EXPECT_EQ(r.count, e.n);
    EXPECT_DOUBLE_EQ(r.countAsDouble, e.n);
    EXPECT_DOUBLE_EQ(r.area, e.n * pixelArea);
    EXPECT_DOUBLE_EQ(r.countOfThresholded, e.n / e.h);
    EXPECT_NEAR(r.meanA, e.sA / e.n, 1e-9);
    EXPECT_NEAR(r.meanB, e.sB / e.n, 1e-9);
    // Squares about the mean from running sums: for 1 and 3, 10 - 16 / 2 = 2, and the deviation is
    // sqrt(2 / 1).
    const double ssA = e.sAA - e.sA * e.sA / e.n, ssB = e.sBB - e.sB * e.sB / e.n;
    EXPECT_NEAR(r.deviationA, std::sqrt(ssA / (e.n - 1)), 1e-9);
    EXPECT_NEAR(r.deviationB, std::sqrt(ssB / (e.n - 1)), 1e-9);
    const double rr = (e.sAB - e.sA * e.sB / e.n) / std::sqrt(ssA * ssB);
    EXPECT_NEAR(r.correlation, rr, 1e-9);
    EXPECT_NEAR(r.correlationSquared, rr * rr, 1e-9);
    // Overlap takes no means off, so unlike the correlation it stays defined for a constant
    // channel.
    EXPECT_NEAR(r.overlap, e.sAB / std::sqrt(e.sAA * e.sBB), 1e-9);
  }
  CImageDataStore* store_ = nullptr;
  StoppingThread* thread_ = nullptr;
  HWND notify_ = nullptr;
  int rows_ = kLines;
};

}  // namespace

TEST_F(ColocalisationThreadTest, RecordsMatchPlainSumsWithoutRegionsInImageRegionsAndInScatterMasks) {
  MakeStore(ValueA, ValueB);
  ColocalisationResult result;
  const double pixelArea = 2e-6 * 3e-6;

  // Limits of -1 switch the quadrants off, which leaves a single record here.
  ASSERT_TRUE(Run(nullptr, nullptr, 10, 20, -1, -1));
  EXPECT_EQ(Posted(), 0);
  ASSERT_TRUE(thread_->TakeResult(&result));
  ASSERT_EQ(result.regions, 1);
  ASSERT_EQ(result.records, 1);
  Check(result.table[0], Sums(ValueA, ValueB, 10, 20, [](int, int, int, int) { return true; }), pixelArea);
  EXPECT_EQ(result.table[0].quadrantMode, 0);
  EXPECT_EQ(result.table[0].shareOfA, 0);

  // Two image regions: rectangles of samples 2..13 x 3..10 and 16..29 x 8..21.
  CVectorOverlay* regions = new CVectorOverlay;
  const OverlayPoint first[] = {{2, 3}, {14, 11}}, second[] = {{16, 8}, {30, 22}};
  regions->AddElement(kOverlayRectangle, first, 2);
  regions->AddElement(kOverlayRectangle, second, 2);
  ASSERT_TRUE(Run(regions, nullptr, 0, 0, -1, -1));
  ASSERT_TRUE(thread_->TakeResult(&result));
  ASSERT_EQ(result.regions, 2);
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    DWORD* bits = nullptr;
    RECT b{};
    const RECT boundary{0, 0, kSamples, kLines};
    // The expected pixels come from the overlay's own mask, so the test checks the sums, not the
    // drawing of the rectangles.
    ASSERT_TRUE(regions->MakeRoiMask(&bits, &b, boundary, r, 1.0, FALSE));
    // Rows are padded to whole 32-bit words and bit 0 is the leftmost pixel: 12 pixels take 1
    // word, 33 take 2.
    const int stride = (b.right - b.left + 31) / 32;
    auto inside = [&](int x, int y, int, int) {
      if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return false;
      const int col = x - b.left;
      return ((bits[(y - b.top) * stride + col / 32] >> (col % 32)) & 1) != 0;
    };
    Check(result.table[r], Sums(ValueA, ValueB, 0, 0, inside), pixelArea);
    std::free(bits);
  }
  regions->DropUse();

  // A given scatter mask counts where it is 0; its row 0 is the highest bin of B.
  ColocalisationMask scatter{256, 256, std::vector<BYTE>(256 * 256, 1)};
  // Row y stands for B = 255 - y, so B from 30 to 199 clears rows 56 to 225.
  for (int y = 0; y < 256; ++y)
    for (int x = 40; x < 180; ++x)
      if (255 - y >= 30 && 255 - y < 200) scatter.bytes[y * 256 + x] = 0;
  ASSERT_TRUE(Run(nullptr, &scatter, 0, 0, -1, -1));
  ASSERT_TRUE(thread_->TakeResult(&result));
  Check(result.table[0],
        Sums(ValueA, ValueB, 0, 0, [](int, int, int a, int b) { return a >= 40 && a < 180 && b >= 30 && b < 200; }),
        pixelArea);
}

TEST_F(ColocalisationThreadTest, QuadrantsCountTheirPairsAndRecordTwoCarriesTheShares) {
  MakeStore(ValueA, ValueB);
  ASSERT_TRUE(Run(nullptr, nullptr, 0, 0, 100, 120));
  ColocalisationResult result;
  ASSERT_TRUE(thread_->TakeResult(&result));
  ASSERT_EQ(result.records, 3);
  const std::function<bool(int, int, int, int)> quadrant[3] = {
      [](int, int, int a, int b) { return a >= 100 && b < 120; },
      [](int, int, int a, int b) { return a < 100 && b >= 120; },
      [](int, int, int a, int b) { return a >= 100 && b >= 120; }};
  Expected e[3];
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    e[k] = Sums(ValueA, ValueB, 0, 0, quadrant[k]);
    EXPECT_EQ(result.table[k].count, e[k].n);
    EXPECT_EQ(result.table[k].quadrantMode, 1);
    EXPECT_EQ(result.table[k].isQuadrantRecord, k == 2 ? 1 : 0);
  }
  Check(result.table[0], e[0], 2e-6 * 3e-6);
  const ColocalisationRecord& both = result.table[2];
  // Shares compare record 2 with one neighbour: 30 pairs with both high and 10 with A alone give
  // shareOfA 30 / 40 = 0.75.
  EXPECT_DOUBLE_EQ(both.shareOfA, e[2].n / (e[2].n + e[0].n));
  EXPECT_DOUBLE_EQ(both.shareOfB, e[2].n / (e[2].n + e[1].n));
  // In record 2 these fields hold fractions: sumB is the part of B's total over pairs with A high
  // that comes from pairs with both high; sumA swaps the channels.
  EXPECT_DOUBLE_EQ(both.sumB, e[2].sB / (e[2].sB + e[0].sB));
  EXPECT_DOUBLE_EQ(both.sumA, e[2].sA / (e[2].sA + e[1].sA));
  const Expected all = Sums(ValueA, ValueB, 0, 0, [](int, int, int, int) { return true; });
  // Strictly fewer, because the pixel (0, 0) has both values 0 and falls in no quadrant.
  EXPECT_LT(e[0].n + e[1].n + e[2].n, all.n) << "pairs with both below count in none";
}

TEST_F(ColocalisationThreadTest, XzDataUsesThePlanesAsRowsAndVoxelZForTheArea) {
  MakeStore(ValueA, ValueB, 1, 9);
  ASSERT_TRUE(Run(nullptr, nullptr, 5, 5, -1, -1));
  ColocalisationResult result;
  ASSERT_TRUE(thread_->TakeResult(&result));
  Check(result.table[0], Sums(ValueA, ValueB, 5, 5, [](int, int, int, int) { return true; }), 2e-6 * 5e-6);
}

TEST_F(ColocalisationThreadTest, AConstantChannelHasNoCorrelation) {
  MakeStore(ValueA, [](int, int) { return 77; });
  ASSERT_TRUE(Run(nullptr, nullptr, 0, 0, -1, -1));
  ColocalisationResult result;
  ASSERT_TRUE(thread_->TakeResult(&result));
  EXPECT_GT(result.table[0].count, 1);
  // Channel B has no spread, so the correlation is 0 / 0 and comes out as NaN, which has to be
  // tested with isnan because it equals nothing.
  EXPECT_TRUE(std::isnan(result.table[0].correlation));
  EXPECT_TRUE(std::isnan(result.table[0].correlationSquared));
  EXPECT_EQ(result.table[0].deviationB, 0);
  EXPECT_FALSE(std::isnan(result.table[0].overlap));
}

TEST_F(ColocalisationThreadTest, FailedRunsPostTheirFailureAndStoppedRunsPostNothing) {
  MakeStore(ValueA, ValueB);
  ASSERT_TRUE(Run(nullptr, nullptr, 0, 0, -1, -1));
  EXPECT_EQ(Posted(), 0);
  // Calculate still accepts this start; the failure appears during the run and arrives as a
  // message.
  ASSERT_TRUE(Run(nullptr, nullptr, 0, 0, -1, -1, 5));  // no channel 5
  EXPECT_EQ(Posted(), CColocalisationThread::kRunFailed);
  ColocalisationResult result;
  EXPECT_FALSE(thread_->TakeResult(&result));
  EXPECT_TRUE(result.table.empty());
  thread_->stop = true;
  ASSERT_TRUE(Run(nullptr, nullptr, 0, 0, -1, -1));
  // A stopped run still ends as finished, though the window hears nothing.
  EXPECT_TRUE(thread_->IsFinished());
  EXPECT_EQ(Posted(), -1);
  EXPECT_FALSE(thread_->Calculate(nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, -1, -1, 0, 1, 0, 0, notify_));
}

TEST_F(ColocalisationThreadTest, SuggestedThresholdsAreMeanPlusTwoDeviations) {
  // The constant corner gives A a deviation of 0, so its suggestion is the bare mean, 100 / 255.
  // In this mask 1 selects a pixel, whereas in the scatter mask 0 does.
  MakeStore([](int x, int y) { return x < 8 && y < 8 ? 100 : ValueA(x, y); }, ValueB);
  ColocalisationMask corner{8, 8, std::vector<BYTE>(64, 1)};
  double a = -1, b = -1;
  ASSERT_TRUE(CColocalisationThread::SuggestThresholds(&a, &b, store_, nullptr, &corner, 0, 0, 0, 0, 1));
  EXPECT_DOUBLE_EQ(a, 100.0 / 255);
  double n = 0, s = 0, s2 = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ++n, s += ValueB(x, y), s2 += double(ValueB(x, y)) * ValueB(x, y);
  const double mean = s / n, sd = std::sqrt((s2 - s * s / n) / (n - 1));
  // The level is cut to a whole number before scaling: 151.8 becomes 151 / 255. It is capped at 1.
  EXPECT_DOUBLE_EQ(b, std::min(1.0, std::trunc(mean + 2 * sd) / 255));
  // One pixel has no n - 1 deviation, so the call succeeds with a threshold of 0.
  ColocalisationMask one{1, 1, std::vector<BYTE>(1, 1)};
  ASSERT_TRUE(CColocalisationThread::SuggestThresholds(&a, &b, store_, nullptr, &one, 0, 0, 0, 0, 1));
  EXPECT_EQ(a, 0) << "one pixel suggests nothing";
}
