// The lambda calculations (through the process's installed factory, so a
// replacement passes the same cases), the wavelength colours and the worker
// that runs them: stale results are dropped, a result in use is not
// replaced and a failing request leaves the worker serving the next.
#include "dataserver/calc/LambdaCalculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "dataserver/calc/WavelengthColor.h"
#include "dataserver/calc/testing/RecordingLambdaCalculation.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/image/ImageDataStore.h"

namespace {

constexpr int kChannels = 3, kLines = 2, kSamples = 4;
// Centre wavelengths of the three bands, in metres.
constexpr double kCentres[kChannels] = {500e-9, 600e-9, 700e-9};

// Sample value of channel c at (plane, line, sample): a different channel
// is brightest at every sample of plane 1; plane 0 is dark but for channel 2.
BYTE Value(int c, int plane, int y, int x) {
  if (plane == 0) return c == 2 ? static_cast<BYTE>(10 + x) : 0;
  static const BYTE rows[kLines][kSamples][kChannels] = {
      {{255, 0, 0}, {0, 255, 9}, {1, 2, 255}, {128, 0, 0}},
      {{0, 0, 0}, {7, 7, 7}, {3, 200, 100}, {0, 64, 65}}};
  return rows[y][x][c];
}

CImageDataStore* MakeLambdaStack(int planes) {
  auto* store = new CImageDataStore;
  std::vector<int> types(kChannels, kImageType8Bit);
  EXPECT_TRUE(store->Allocate(kChannels, 1, planes, kLines, kSamples, types.data(), 0, nullptr));
  store->SetSpectral(TRUE);
  for (int c = 0; c < kChannels; ++c) {
    store->SetDetectionRange(c, kCentres[c] - 5e-9, kCentres[c] + 5e-9);
    for (int z = 0; z < planes; ++z)
      for (int y = 0; y < kLines; ++y) {
        std::vector<BYTE> line(kSamples);
        for (int x = 0; x < kSamples; ++x) line[x] = Value(c, z, y, x);
        EXPECT_TRUE(store->WriteLine(c, 0, z, y, kSamples, kImageType8Bit, line.data()));
      }
  }
  return store;
}

// The results here are all 8-bit.
int ReadAt(CImageDataStore* store, int c, int y, int x) {
  std::vector<BYTE> line(kSamples);
  EXPECT_TRUE(store->ReadLine(c, 0, 0, y, kSamples, kImageType8Bit, line.data()));
  return line[x];
}

struct StoreHolder {
  CImageDataStore* store;
  ~StoreHolder() {
    if (store) store->Release();
  }
};

}  // namespace

TEST(WavelengthColor, IsBlackOutsideTheScaleAndHuedWithinIt) {
  struct Case {
    double nm;
    bool black;
  } cases[] = {{171, true}, {171.4, true}, {172, false}, {400, false}, {1113, false}, {1114, true}, {-5, true}};
  for (const Case& c : cases) EXPECT_EQ(WavelengthColor(c.nm * 1e-9) == 0, c.black) << c.nm;
  EXPECT_EQ(WavelengthColor(std::nan("")), 0u);
  // The dominant component follows the visible spectrum.
  auto dominant = [](double nm) {
    const COLORREF c = WavelengthColor(nm * 1e-9);
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return r > g && r > b ? 'r' : g > r && g > b ? 'g' : b > r && b > g ? 'b' : '?';
  };
  EXPECT_EQ(dominant(450), 'b');
  EXPECT_EQ(dominant(530), 'g');
  EXPECT_EQ(dominant(650), 'r');
  EXPECT_EQ(WavelengthColor(500.2e-9), WavelengthColor(500e-9)) << "one entry per whole nanometre";
}

TEST(WavelengthColor, TheBarRunsFromTheFirstToTheLastWavelength) {
  BYTE table[768];
  BuildWavelengthBar(450e-9, 650e-9, table);
  EXPECT_EQ(RGB(table[0], table[256], table[512]), WavelengthColor(450e-9));
  EXPECT_EQ(RGB(table[255], table[511], table[767]), WavelengthColor(650e-9));
  BuildWavelengthBar(520e-9, 520e-9, table);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(RGB(table[i], table[256 + i], table[512 + i]), WavelengthColor(520e-9)) << "equal ends: one colour, " << i;
}

TEST(LambdaCalculation, TheMaximumAndTheCodeTakeTheBrightestChannel) {
  StoreHolder source{MakeLambdaStack(2)};
  StoreHolder maximum{new CImageDataStore}, code{new CImageDataStore};
  ASSERT_TRUE(MakeLambdaCalculation(LambdaResult::kMaximum)->Calculate(source.store, 1, 0, maximum.store));
  ASSERT_TRUE(MakeLambdaCalculation(LambdaResult::kColorCode)->Calculate(source.store, 1, 0, code.store));
  EXPECT_EQ(maximum.store->GetGeometry().m_nChannels, 1u);
  EXPECT_EQ(maximum.store->GetGeometry().GetChannelDataType(0), kImageType8Bit) << "the source's type";
  ASSERT_EQ(code.store->GetGeometry().m_nChannels, 3u);
  for (int y = 0; y < kLines; ++y)
    for (int x = 0; x < kSamples; ++x) {
      SCOPED_TRACE(testing::Message() << "sample " << x << ", line " << y);
      int brightest = 0;
      for (int c = 1; c < kChannels; ++c)
        if (Value(c, 1, y, x) > Value(brightest, 1, y, x)) brightest = c;
      const int intensity = Value(brightest, 1, y, x);
      EXPECT_EQ(ReadAt(maximum.store, 0, y, x), intensity);
      const COLORREF colour = WavelengthColor(kCentres[brightest]);
      const int expected[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(ReadAt(code.store, k, y, x), expected[k] * intensity / 255.0, 0.5001) << "component " << k;
    }
  // A full-scale sample shows its wavelength's colour itself.
  EXPECT_EQ(RGB(ReadAt(code.store, 0, 0, 0), ReadAt(code.store, 1, 0, 0), ReadAt(code.store, 2, 0, 0)),
            WavelengthColor(kCentres[0]));
}

TEST(LambdaCalculation, PositionsOutsideTheStackAndEmptyStoresFail) {
  StoreHolder source{MakeLambdaStack(2)}, empty{new CImageDataStore};
  struct Case {
    const char* name;
    CImageDataStore* store;
    int plane, time;
  } cases[] = {{"plane past the end", source.store, 2, 0}, {"negative plane", source.store, -1, 0},
               {"time past the end", source.store, 0, 1}, {"no data", empty.store, 0, 0}};
  for (LambdaResult kind : {LambdaResult::kMaximum, LambdaResult::kColorCode})
    for (const Case& c : cases) {
      StoreHolder result{new CImageDataStore};
      EXPECT_FALSE(MakeLambdaCalculation(kind)->Calculate(c.store, c.plane, c.time, result.store)) << c.name;
      EXPECT_FALSE(result.store->HasData()) << c.name;
    }
}

class LambdaWorkerTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    worker_ = new CLambdaWorker(MakeLambdaCalculation(LambdaResult::kMaximum));
  }
  void TearDown() override {
    worker_->Release();
    source_.store->Release();
    source_.store = nullptr;
    ReportingTest::TearDown();
  }
  // The maximum at sample 0 of line 0 of the result, -1 without one.
  int ShownValue() {
    CImageDataStore* result = worker_->LockResult();
    const int value = result ? ReadAt(result, 0, 0, 0) : -1;
    if (result) worker_->UnlockResult();
    return value;
  }
  std::string ProgressText() {
    CSafeString text;
    worker_->GetProgressText(text);
    return static_cast<const char*>(text);
  }
  RecordingLambdaCalculations calculations_;
  CLambdaWorker* worker_ = nullptr;
  StoreHolder source_{MakeLambdaStack(2)};
};

TEST_F(LambdaWorkerTest, ARequestReplacedDuringItsCalculationIsNeverShown) {
  worker_->SetRequest(nullptr, source_.store, 1, 0);
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_EQ(ShownValue(), 255);
  EXPECT_EQ(ProgressText(), "");

  calculations_.CloseGate();
  worker_->SetRequest(nullptr, source_.store, 1, 0);
  EXPECT_EQ(ShownValue(), -1) << "a request invalidates the result";
  std::thread running([this] { worker_->ProcessRequest(); });
  ASSERT_TRUE(calculations_.WaitForRequests(2));
  worker_->SetRequest(nullptr, source_.store, 0, 0);  // the plane changes meanwhile
  calculations_.OpenGate();
  running.join();
  EXPECT_EQ(ShownValue(), -1) << "the result of plane 1 is stale";
  EXPECT_EQ(ProgressText(), "Calculating") << "the newer request is still to come";
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_EQ(ShownValue(), 10) << "plane 0";
  EXPECT_EQ(worker_->GetDoneSerial(), worker_->GetRequestSerial());
  const auto requests = calculations_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].plane, 0);
}

TEST_F(LambdaWorkerTest, AResultInUseIsReplacedOnlyOnceItIsLetGo) {
  worker_->SetRequest(nullptr, source_.store, 0, 0);
  ASSERT_TRUE(worker_->ProcessRequest());
  CImageDataStore* held = worker_->LockResult();
  ASSERT_NE(held, nullptr);
  worker_->SetRequest(nullptr, source_.store, 1, 0);
  std::thread running([this] { worker_->ProcessRequest(); });
  ASSERT_TRUE(calculations_.WaitForRequests(2));
  EXPECT_EQ(ReadAt(held, 0, 0, 0), 10) << "the held result is untouched while the next is computed";
  worker_->UnlockResult();
  running.join();
  EXPECT_EQ(ShownValue(), 255);
}

TEST_F(LambdaWorkerTest, AFailingRequestFailsAloneAndClearsItsProgress) {
  calculations_.ThrowOnce();
  worker_->SetRequest(nullptr, source_.store, 1, 0);
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_EQ(ShownValue(), -1);
  EXPECT_EQ(ProgressText(), "");
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 1u) << "the failure is reported";
  worker_->SetRequest(nullptr, source_.store, 1, 0);
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_EQ(ShownValue(), 255) << "the next request is served";
  // A request outside the stack fails quietly and leaves no result.
  worker_->SetRequest(nullptr, source_.store, 5, 0);
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_EQ(ShownValue(), -1);
}
