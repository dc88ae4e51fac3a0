// Component spectra recovered from a lambda stack mixed from known spectra,
// the decomposition helpers, and the region runs' reuse and time series.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/jobs/SpectralRoiJob.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kChannels = 8, kSide = 24;

class SpectralRoiJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    notify_ = ::CreateWindowEx(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    job_ = new CSpectralRoiJob;
  }
  void TearDown() override {
    job_->Release();
    // No store is made in SetUp; it exists only once a test has called MixStack.
    if (store_) store_->Release();
    if (notify_) ::DestroyWindow(notify_);
  }
  void Wait() {
    for (int i = 0; job_->IsRunning() && i < 100000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Returns the command of the last message and empties the queue. 0 means that nothing was
  // posted.
  UINT Posted() {
    MSG m{};
    UINT last = 0;
    while (::PeekMessage(&m, notify_, WM_COMMAND, WM_COMMAND, PM_REMOVE)) last = LOWORD(m.wParam);
    return last;
  }
  // Pixels mixed from the spectra with abundances in [0, 0.4]; the pure
  // pixels (abundance 1) sit at the given places.
  void MixStack(const std::vector<std::vector<double>>& spectra, const std::vector<POINT>& pure, int type,
                int times = 1) {
    // Overwrites the pointer without letting go of an earlier store, so a test that mixes a second
    // stack has to release the first one before the call.
    store_ = new CImageDataStore;
    std::vector<int> types(kChannels, type);
    ASSERT_EQ(store_->Allocate(kChannels, times, 1, kSide, kSide, types.data(), kStorageMemory, nullptr), 1);
    // The fixed seed gives the same stack on every run of the test.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> share(0, 0.4);
    std::vector<std::vector<double>> values(kChannels, std::vector<double>(kSide * kSide));
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        std::vector<double> a(spectra.size());
        for (double& v : a) v = share(random);
        // pure[k] belongs to spectra[k], so there may be no more pure pixels than spectra, or a[k]
        // would lie outside the array. Shares elsewhere stay at 0.4 or less, which sets the pure
        // pixels apart as the extremes that a component run can find.
        for (size_t k = 0; k < pure.size(); ++k)
          if (pure[k].x == x && pure[k].y == y) std::fill(a.begin(), a.end(), 0), a[k] = 1;
        for (int c = 0; c < kChannels; ++c) {
          double v = 0;
          for (size_t k = 0; k < spectra.size(); ++k) v += a[k] * spectra[k][c];
          values[c][y * kSide + x] = v;
        }
      }
    // The same picture is written at every time point, which lets a test compare any time point
    // with the first.
    for (int t = 0; t < times; ++t)
      for (int c = 0; c < kChannels; ++c)
        for (int y = 0; y < kSide; ++y) {
          std::vector<BYTE> bytes(kSide);
          std::vector<WORD> words(kSide);
          for (int x = 0; x < kSide; ++x) {
            // The 8-bit stack holds the rounded value, the 12-bit stack 16 times the value: 100.3
            // is stored as 100 or as 1605. A spectrum's peak therefore has to stay at 255 or less
            // for 8 bits and just below 256 for 12 bits.
            bytes[x] = static_cast<BYTE>(std::lround(values[c][y * kSide + x]));
            words[x] = static_cast<WORD>(std::lround(values[c][y * kSide + x] * 16));
          }
          store_->WriteLine(c, t, 0, y, kSide, type, type == kImageType8Bit ? static_cast<void*>(bytes.data())
                                                                          : static_cast<void*>(words.data()));
        }
    store_->SetVoxelSize(1e-6, 1e-6, 1e-6);
  }
  CImageDataStore* store_ = nullptr;
  CSpectralRoiJob* job_ = nullptr;
  HWND notify_ = nullptr;
};

// The added 5 keeps every channel above 0. Gaussian(1, 150) is 155 in channel 1 and about 44.5 in
// channel 3, two channels from the centre.
std::vector<double> Gaussian(double centre, double height) {
  std::vector<double> s(kChannels);
  for (int c = 0; c < kChannels; ++c) s[c] = height * std::exp(-0.5 * (c - centre) * (c - centre) / 1.5) + 5;
  return s;
}

}  // namespace

TEST_F(SpectralRoiJobTest, ComponentsRecoverTheSpectraMixedIntoTheStack) {
  for (int n : {2, 3, 4}) {
    SCOPED_TRACE(n);
    std::vector<std::vector<double>> spectra;
    std::vector<POINT> pure;
    for (int k = 0; k < n; ++k) {
      // Spreads the centres evenly from channel 1 to channel 6: three components sit at 1, 3.5 and
      // 6 with heights 150, 170 and 190. Unequal heights keep the spectra from being shifted
      // copies of one another.
      spectra.push_back(Gaussian(1 + 5.0 * k / std::max(1, n - 1), 150 + 20 * k));
      pure.push_back(POINT{3 + 5 * k, 20 - 4 * k});
    }
    // MixStack replaces the pointer, so the stack of the previous round has to be let go first.
    if (store_) store_->Release();
    MixStack(spectra, pure, kImageType8Bit);
    ASSERT_TRUE(job_->StartComponentExtraction(store_, notify_, n));
    EXPECT_TRUE(job_->IsComponentRun());
    Wait();
    EXPECT_EQ(Posted(), CSpectralRoiJob::kComponentsReady);
    ASSERT_EQ(job_->GetComponentCount(), n);
    std::vector<bool> found(n, false);
    for (int j = 0; j < n; ++j) {
      int x = -1, y = -1, z = -1, t = -1;
      ASSERT_TRUE(job_->GetComponentPosition(&x, &y, &z, &t, j));
      // Components may come in any order, so each is matched to its spectrum by the position of
      // its pixel. k ends at n when no pure pixel fits, and the check below then stops the test
      // before pure[k] is used again.
      int k = 0;
      while (k < n && !(pure[k].x == x && pure[k].y == y)) ++k;
      ASSERT_LT(k, n) << "component " << j << " at " << x << ", " << y << " is no pure pixel";
      found[k] = true;
      std::vector<double> s;
      ASSERT_TRUE(job_->GetComponentSpectrum(&s, j));
      ASSERT_EQ(s.size(), static_cast<size_t>(kChannels));
      for (int c = 0; c < kChannels; ++c) // The stack holds rounded values: the projection is off by at most about one.
      EXPECT_NEAR(s[c], std::lround(spectra[k][c]), 1.0) << "channel " << c;
    }
    // n components that mark n different entries show that none was found twice.
    EXPECT_EQ(std::count(found.begin(), found.end(), true), n);
  }
  // The last round had four components, so index 9 has none.
  EXPECT_FALSE(job_->GetComponentPosition(nullptr, nullptr, nullptr, nullptr, 9));
}

TEST_F(SpectralRoiJobTest, ASaturatedStackGivesNoComponentsAndKeepsTheLastOnes) {
  MixStack({Gaussian(1, 150), Gaussian(6, 150)}, {{1, 1}, {5, 5}}, kImageType8Bit);
  ASSERT_TRUE(job_->StartComponentExtraction(store_, notify_, 2));
  Wait();
  ASSERT_EQ(job_->GetComponentCount(), 2);
  // Clears the message of the good run; the 0 further down then belongs to the saturated one.
  Posted();
  std::vector<BYTE> full(kSide, 255);
  // Fills channel 3 alone with the largest 8-bit value. One saturated channel is enough for the
  // run to end without components.
  for (int y = 0; y < kSide; ++y) store_->WriteLine(3, 0, 0, y, kSide, kImageType8Bit, full.data());
  // The start itself succeeds; that the run found nothing usable shows only in the missing
  // message.
  ASSERT_TRUE(job_->StartComponentExtraction(store_, notify_, 2));
  Wait();
  EXPECT_EQ(Posted(), 0u);
  EXPECT_EQ(job_->GetComponentCount(), 2);
}

TEST_F(SpectralRoiJobTest, RegionRunsReuseUnchangedRegionsAndScaleTimeSeries) {
  MixStack({Gaussian(2, 150), Gaussian(5, 100)}, {}, kImageType12Bit, 3);
  CVectorOverlay* overlay = new CVectorOverlay;
  // Region 0 is a and region 1 is b, by the order of adding.
  const OverlayPoint a[] = {{1, 1}, {9, 7}}, b[] = {{12, 10}, {22, 20}};
  overlay->AddElement(kOverlayRectangle, a, 2);
  overlay->AddElement(kOverlayRectangle, b, 2);
  CRenderParameters display;
  ASSERT_TRUE(job_->StartRegionMeans(store_, overlay, &display, FALSE, 0, 1, notify_));
  EXPECT_FALSE(job_->IsComponentRun());
  Wait();
  EXPECT_EQ(Posted(), CSpectralRoiJob::kRegionsReady);
  EXPECT_EQ(job_->GetMeasuredRegionCount(), 2);
  std::vector<double> first, again;
  ASSERT_TRUE(job_->GetRegionMeans(&first, 1));
  ASSERT_EQ(first.size(), static_cast<size_t>(kChannels));
  EXPECT_GT(first[5], 0);

  const struct {
    const char* name;
    BOOL force;
    bool move;
    int measured;
  } runs[] = {{"unchanged", FALSE, false, 0}, {"one moved", FALSE, true, 1}, {"forced", TRUE, false, 2}};
  // The rounds follow on one another: region 0 is moved in the second, and the third measures both
  // regions although neither has changed since.
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    if (r.move) overlay->SetElementCenterSize(0, 6, 6, 6, 6);
    ASSERT_TRUE(job_->StartRegionMeans(store_, overlay, &display, r.force, 0, 1, notify_));
    Wait();
    EXPECT_EQ(job_->GetMeasuredRegionCount(), r.measured);
    ASSERT_TRUE(job_->GetRegionMeans(&again, 1));
    // Compared exactly, because even the forced round measures the same pixels in the same way.
    EXPECT_EQ(again, first) << "region 1 never moved";
  }

  // With -1 in place of the 1 passed above, the run gives a spectrum for each of the three time
  // points.
  ASSERT_TRUE(job_->StartRegionMeans(store_, overlay, &display, FALSE, 0, -1, notify_));
  Wait();
  std::vector<std::vector<double>> series;
  ASSERT_TRUE(job_->GetRegionTimeSeries(&series, 1));
  ASSERT_EQ(series.size(), 3u);
  for (const auto& at : series)
    for (double v : at) {
      EXPECT_GT(v, 0);
      EXPECT_LT(v, 1);
    }
  // The series is scaled by the 12-bit maximum, so a mean of 1000 becomes 1000 / 4095, about
  // 0.244. Time point 1 can be held against the first run because all time points hold the same
  // picture.
  EXPECT_NEAR(series[1][5], first[5] / 4095, 1e-12);
  EXPECT_FALSE(job_->GetRegionTimeSeries(&series, 2));
  overlay->DropUse();
}
