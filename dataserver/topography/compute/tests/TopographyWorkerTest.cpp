// The topography worker on synthetic Z-stacks in real stores: modes,
// thresholds, calibration, the filters, hole filling, the sphere shift,
// taken-over maps, bad stacks, stop, and the end notice reaching a window.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "dataserver/calc/FilterParameters.h"
#include "dataserver/calc/kernels/FilterKernel.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/calc/RecordingOptics.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/topography/compute/FormRemoval.h"
#include "dataserver/topography/compute/HeightMapLines.h"
#include "dataserver/topography/compute/TopographyWorker.h"
#include "dataserver/topography/testing/SyntheticZStack.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

namespace {

// Drives a topography worker from its start to its end notice and compares the maps it leaves with
// heights known from a synthetic stack, or with the same filter run directly. The fixture gives a
// test an unseen window, a worker and three stores. The window procedure puts the end notice into
// g_commands, and WaitForNotice reads the result code from there. g_commands outlives the single
// test and run, so it must be emptied before a start whose notice is awaited. The test outside the
// fixture checks the axial window that the first-maximum test builds on.
std::vector<WPARAM> g_commands;

// Picks the end notice out of the other WM_COMMANDs by its low word and a zero lParam. The whole
// wParam is kept, because its high word carries the result code that WaitForNotice returns.
LRESULT CALLBACK NoticeWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kTopographyRunEnded && lParam == 0) g_commands.push_back(wParam);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class TopographyWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = NoticeWindowProc;
    windowClass.lpszClassName = "TopographyWorkerTestWindow";
    // From the second test in a process on the class is registered already and this call fails.
    // That does no harm, so only the window's creation is checked.
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, "TopographyWorkerTestWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(window_, nullptr);
    g_commands.clear();
    worker_ = new CTopographyWorker;
    output_ = new CImageDataStore, raw_ = new CImageDataStore, intensity_ = new CImageDataStore;
  }
  void TearDown() override {
    // The worker has to be stopped before its stores are released, or it could still be writing
    // into them. The window goes last, since a run may post to it until then.
    worker_->Stop(5000);
    worker_->Release();
    for (CImageDataStore* s : {output_, raw_, intensity_}) s->Release();
    DestroyWindow(window_);
  }
  // Pumps the window's messages until the end notice came; its notification code.
  int WaitForNotice() {
    // The limit turns a run that never ends into a failed test instead of a hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (g_commands.empty() && std::chrono::steady_clock::now() < until) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    // Exactly one notice is right. A timeout leaves none and a run that announces its end twice
    // leaves two; both give -1, so the caller's comparison with a result code fails.
    if (g_commands.size() != 1) return -1;
    EXPECT_TRUE(worker_->IsFinished());
    return HIWORD(g_commands.front());
  }
  // Starts a run and waits for its end, returning the notice's result code. Tests that act while
  // the run is under way call the worker themselves, because this returns only after the end.
  int RunStack(CImageDataStore* stack, const TopographyParameters& p, int channel = 0, int time = 0) {
    g_commands.clear();
    EXPECT_TRUE(worker_->StartFromStack(stack, nullptr, output_, raw_, intensity_, channel, time, p, &valid_, window_));
    return WaitForNotice();
  }
  // Planes 0 to planes - 1 are spread over the 12-bit levels 0 to 4095. Height 20 in a stack of 41
  // planes is 20 * 4095 / 40 = 2047.5.
  static double LevelOf(double heightPlanes, int planes) { return heightPlanes * 4095.0 / (planes - 1); }

  HWND window_ = nullptr;
  CTopographyWorker* worker_ = nullptr;
  CImageDataStore *output_ = nullptr, *raw_ = nullptr, *intensity_ = nullptr;
  // Receives the share of pixels with a height. It starts at -1, which is no possible share, so a
  // run that leaves it unwritten shows.
  double valid_ = -1;
};

// Holds a synthetic stack for a scope and releases it at the end, also when an ASSERT leaves the
// test early. It must not be copied, since both copies would release the same store.
struct Stack {
  CImageDataStore* store;
  Stack(const SyntheticStackOptions& o, const SurfaceHeight& s) : store(MakeSyntheticZStack(o, s)) {}
  ~Stack() { store->Release(); }
};

TEST_F(TopographyWorkerTest, AStackBecomesACalibratedHeightMapInEveryMode) {
  SyntheticStackOptions o;
  o.samples = 48, o.lines = 40, o.planes = 41, o.voxelZ = 0.5e-6, o.photonsAtFullScale = 4000;
  const SurfaceHeight tilt = TiltedPlane(8.0, 0.3, 0.2);
  struct Case {
    const char* name;
    // The mode's flag as a member pointer. Null sets no flag at all, which is how the maximum mode
    // is asked for.
    LONG TopographyParameters::*flag;
    double tolerance;  // planes
    double offset;     // planes the mode reads the surface away from its peak
  } cases[] = {{"Maximum", nullptr, 0.35, 0},
               {"Center", &TopographyParameters::modeCenter, 0.6, 0},
               {"First maximum", &TopographyParameters::modeFirstMaximum, 0.35, 0},
               {"Last maximum", &TopographyParameters::modeLastMaximum, 0.35, 0}};
  for (int type : {kImageType12Bit, kImageType8Bit}) {
    o.type = type;
    Stack stack(o, tilt);
    for (const Case& c : cases) {
      TopographyParameters p;
      p.thresholdLow = 0.1;
      if (c.flag) p.*c.flag = 1;
      ASSERT_EQ(RunStack(stack.store, p), kTopographyRunDone) << c.name;
      EXPECT_EQ(raw_->GetDataKind(), kHeightMapKind);
      EXPECT_EQ(intensity_->GetDataKind(), kIntensityMapKind);
      // The step between planes in levels, as 16.16 fixed point: 4094 / 40 = 102.35 levels, times
      // 65536 and cut to a whole number gives 6707609.
      EXPECT_EQ(raw_->GetPlaneStep(), 4094 * 65536 / 40);
      // Metres over the full level range. The 40 steps of 0.5 um make 20 um, and the factor 4095 /
      // 4094 stretches that to about 20.005 um.
      EXPECT_DOUBLE_EQ(raw_->GetIntensityFactor(0), 40 * 0.5e-6 * 4095 / 4094);
      EXPECT_DOUBLE_EQ(valid_, 1.0) << c.name;
      const std::vector<int> levels = ReadPlane(output_);
      // Counts the pixels whose level is farther from the surface than the mode's tolerance. For
      // 0.35 planes that is about 36 levels, for the 0.6 of the centre mode about 61.
      int far = 0;
      for (int y = 0; y < o.lines; ++y)
        for (int x = 0; x < o.samples; ++x)
          far += std::fabs(levels[y * o.samples + x] - LevelOf(tilt(x, y) + c.offset, o.planes)) >
                 LevelOf(c.tolerance, o.planes);
      // Up to 38 of the 1920 pixels may miss the tolerance, so single outliers do not fail a mode.
      EXPECT_LE(far, o.samples * o.lines / 50) << c.name << (type == kImageType8Bit ? " 8-bit" : " 12-bit");
      EXPECT_GT(ReadPlane(intensity_)[0], 0);
      // No filter is set here, so the test asks only for half the progress; the runs with a filter
      // below must reach 1.
      EXPECT_GE(worker_->GetProgress(), 0.5 - 1e-9);
    }
  }
}

// One optical section of the stack's channel spans this many sections: the
// section the channel's objective, laser line, emission filter and pinhole
// give (metres, by hand from the optics' formula) over the section spacing.
TEST(TopographyAxialWindow, OneOpticalSectionSpansItsThicknessOverTheSpacing) {
  struct Case {
    const char* name;
    StackOptics optics;
    double section;  // metres
    double dz;
    // The quotient is cut, not rounded: 1239.61 nm over 0.25 um is 4.96 and gives 4. A section
    // thinner than the spacing gives 0, as 438.945 nm over 1 um does.
    int planes;
  } cases[] = {
      {"point pinhole, 488 nm, emission 518 nm", StackOptics{}, 438.945e-9, 0.1e-6, 4},
      {"the same, 1 um apart", StackOptics{}, 438.945e-9, 1e-6, 0},
      {"100 um pinhole, BP 505-530", StackOptics{"Plan-Neofluar 40x/1.3 Oil", 488, 100, "BP 505-530"}, 1239.61e-9,
       0.1e-6, 12},
      {"the same, 0.25 um apart", StackOptics{"Plan-Neofluar 40x/1.3 Oil", 488, 100, "BP 505-530"}, 1239.61e-9,
       0.25e-6, 4},
      {"two-photon 800 nm", StackOptics{"Plan-Neofluar 40x/1.3 Oil", 800, 0, ""}, 364.376e-9, 0.1e-6, 3},
      {"no aperture in the name: NA 1, air", StackOptics{"Plan without aperture", 488, 0, ""}, 322.279e-9, 0.1e-6, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImageDataStore* stack = new CImageDataStore;
    const int types[] = {kImageType8Bit};
    ASSERT_TRUE(stack->Allocate(1, 1, 4, 2, 2, types, -1, nullptr));
    stack->SetVoxelSize(1e-6, 1e-6, c.dz);
    AttachOptics(stack, c.optics);
    CChannelOptics optics;
    ASSERT_TRUE(ComputeChannelOptics(stack, 0, &optics));
    // The tolerance is half of the last digit of the coarsest value in the table, 1239.61 nm.
    EXPECT_NEAR(optics.opticalSection, c.section, 0.005e-9);
    EXPECT_EQ(AxialWindowPlanes(stack, 0), c.planes);
    stack->Release();
  }
  // Without the optics, or a channel name that names no detector: none.
  CImageDataStore* plain = new CImageDataStore;
  const int types[] = {kImageType8Bit};
  ASSERT_TRUE(plain->Allocate(1, 1, 4, 2, 2, types, -1, nullptr));
  plain->SetVoxelSize(1e-6, 1e-6, 0.1e-6);
  EXPECT_EQ(AxialWindowPlanes(plain, 0), 0);
  AttachOptics(plain, StackOptics{});
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(plain->GetChannelColorTable(&colours) && colours);
  colours->SetChannelName(0, "Reflection");
  // The colour table was fetched with a use of its own, which is given back once the name is set.
  colours->DropUse();
  EXPECT_EQ(AxialWindowPlanes(plain, 0), 0);
  plain->Release();
}

// A first maximum ends at the first dip past the peak unless the dip lies
// within the axial resolution: then the search goes on to the higher peak.
TEST_F(TopographyWorkerTest, TheFirstMaximumLooksAsFarAsTheOpticsResolve) {
  constexpr int kPlanes = 12, kSamples = 4, kLines = 2;
  // Builds a stack in which every pixel has the same profile along the planes, so that a single
  // plane number describes the expected result.
  auto make = [&](double dz, bool optics) {
    auto* stack = new CImageDataStore;
    const int types[] = {kImageType8Bit};
    EXPECT_TRUE(stack->Allocate(1, 1, kPlanes, kLines, kSamples, types, -1, nullptr));
    stack->SetVoxelSize(1e-6, 1e-6, dz);
    for (int plane = 0; plane < kPlanes; ++plane) {
      // A first peak of 150 at plane 3, a dip to 100 at plane 4 and a higher peak of 220 at plane
      // 5, over a ground of 20.
      const BYTE v = plane == 3 ? 150 : plane == 4 ? 100 : plane == 5 ? 220 : 20;
      const BYTE line[kSamples] = {v, v, v, v};
      for (int y = 0; y < kLines; ++y) stack->WriteLine(0, 0, plane, y, kSamples, kImageType8Bit, line);
    }
    if (optics) AttachOptics(stack, StackOptics{});  // point pinhole: a 439 nm optical section
    return stack;
  };
  struct Case {
    double dz;
    bool optics;
    int peakPlane;
  };
  // Without optics the window is 0 and the search ends at the dip, on plane 3. With 0.1 um spacing
  // the 439 nm section spans 4 planes, which bridges the dip to plane 5. At 1 um it spans none, so
  // plane 3 is right again.
  for (const Case& c : {Case{0.1e-6, false, 3}, Case{0.1e-6, true, 5}, Case{1e-6, true, 3}}) {
    CImageDataStore* stack = make(c.dz, c.optics);
    TopographyParameters p;
    p.modeFirstMaximum = 1;
    ASSERT_EQ(RunStack(stack, p), kTopographyRunDone);
    const std::vector<int> levels = ReadPlane(raw_);
    ASSERT_EQ(levels.size(), size_t(kSamples * kLines));
    // Heights count from the last plane up, so plane 3 of 12 has height 8 and level 8 * 4095 / 11,
    // about 2978, and plane 5 about 2234. The tolerance of half a plane, 186 levels, keeps the two
    // apart.
    const double want = LevelOf(kPlanes - 1 - c.peakPlane, kPlanes);
    for (int level : levels) EXPECT_NEAR(level, want, 4095.0 / (kPlanes - 1) / 2) << c.dz << " " << c.optics;
    stack->Release();
  }
}

TEST_F(TopographyWorkerTest, FirstAndLastCrossTheLowThresholdOnEitherSideOfThePeak) {
  SyntheticStackOptions o;
  o.samples = 16, o.lines = 8, o.planes = 41, o.sigmaPlanes = 1.5;
  Stack stack(o, FlatSurface(20));
  // The mean raw level of one mode over the 128 pixels. The surface is flat, so one number stands
  // for the whole map.
  auto mean = [&](LONG TopographyParameters::*flag) {
    TopographyParameters p;
    p.thresholdLow = 0.1;
    if (flag) p.*flag = 1;
    EXPECT_EQ(RunStack(stack.store, p), kTopographyRunDone);
    double sum = 0;
    for (int v : ReadPlane(raw_)) sum += v;
    return sum / (16 * 8);
  };
  const double maximum = mean(nullptr), first = mean(&TopographyParameters::modeFirst),
               last = mean(&TopographyParameters::modeLast);
  // the crossing of 0.1 under a peak of 0.8 lies sigma sqrt(2 ln 8) planes from it
  const double distance = LevelOf(1.5 * std::sqrt(2 * std::log(8.0)), o.planes);
  EXPECT_NEAR(maximum, LevelOf(20, o.planes), 5);
  EXPECT_NEAR(std::fabs(first - maximum), distance, LevelOf(0.6, o.planes));
  EXPECT_NEAR(std::fabs(last - maximum), distance, LevelOf(0.6, o.planes));
  // The product is negative only if one mode lies above the maximum and the other below. The
  // distances alone would also pass if both modes crossed on the same side.
  EXPECT_LT((first - maximum) * (last - maximum), 0);  // on opposite sides
}

TEST_F(TopographyWorkerTest, ThresholdsDecideWhichPixelsGetAHeight) {
  SyntheticStackOptions o;
  o.samples = 20, o.lines = 10, o.planes = 17;
  // the left half is bright (0.8), the right half dim (0.2 of full scale)
  CImageDataStore* stack = MakeSyntheticZStack(o, FlatSurface(6));
  SyntheticStackOptions dim = o;
  dim.peakFraction = 0.2;
  CImageDataStore* faint = MakeSyntheticZStack(dim, FlatSurface(6));
  for (int z = 0; z < o.planes; ++z)
    for (int y = 0; y < o.lines; ++y) {
      std::vector<WORD> a(20), b(20);
      stack->ReadLine(0, 0, z, y, 20, kImageType12Bit, a.data());
      faint->ReadLine(0, 0, z, y, 20, kImageType12Bit, b.data());
      // Samples 10 to 19 of each line come from the dim stack, which leaves 100 bright and 100 dim
      // pixels.
      std::copy(b.begin() + 10, b.end(), a.begin() + 10);
      stack->WriteLine(0, 0, z, y, 20, kImageType12Bit, a.data());
    }
  struct Case {
    double low, high;
    int heights;  // pixels with a height
  } cases[] = {{0.5, 255.0, 100}, {-3.0, 1.0, 200}, {0.1, 0.5, 100}, {0.9, 1.0, 0}};
  for (const Case& c : cases) {
    TopographyParameters p;
    p.thresholdLow = c.low, p.thresholdHigh = c.high;
    ASSERT_EQ(RunStack(stack, p), kTopographyRunDone);
    int n = 0;
    // Level 0 stands for a pixel without a height. The surface lies at plane 6, around level 1536,
    // so a found height cannot be mistaken for it.
    for (int v : ReadPlane(raw_)) n += v != 0;
    EXPECT_EQ(n, c.heights) << c.low << ".." << c.high;
    EXPECT_DOUBLE_EQ(valid_, c.heights / 200.0);
  }
  stack->Release();
  faint->Release();
}

TEST_F(TopographyWorkerTest, StacksWithoutAHeightMapEndWithTheirCodeAndClearedMaps) {
  SyntheticStackOptions o;
  o.samples = 8, o.lines = 8, o.planes = 1;
  Stack flat(o, FlatSurface(0));
  o.planes = 9;
  Stack stack(o, FlatSurface(4));
  struct Case {
    const char* name;
    CImageDataStore* stack;
    int channel, time;
  } cases[] = {{"one plane", flat.store, 0, 0}, {"channel out of range", stack.store, 1, 0},
               {"time point out of range", stack.store, 0, 3}, {"negative channel", stack.store, -1, 0}};
  for (const Case& c : cases) {
    TopographyParameters p;
    EXPECT_EQ(RunStack(c.stack, p, c.channel, c.time), kTopographyNoHeightMap) << c.name;
    // The maps still get the stack's 8 x 8 size and hold zeros, so nothing of the previous case's
    // run stays visible in them.
    EXPECT_EQ(ReadPlane(output_), std::vector<int>(64, 0)) << c.name;
    EXPECT_EQ(ReadPlane(raw_), std::vector<int>(64, 0)) << c.name;
    EXPECT_EQ(valid_, 0) << c.name;
  }
}

// A refused start returns false. The cases cover missing stores, an empty source, one store in two
// roles, and parameters that are not numbers.
TEST_F(TopographyWorkerTest, BadStartsAreRefused) {
  SyntheticStackOptions o;
  o.samples = 4, o.lines = 4, o.planes = 3;
  Stack stack(o, FlatSurface(1));
  TopographyParameters p;
  CImageDataStore* empty = new CImageDataStore;
  EXPECT_FALSE(worker_->StartFromStack(nullptr, nullptr, output_, raw_, intensity_, 0, 0, p, nullptr, window_));
  EXPECT_FALSE(worker_->StartFromStack(stack.store, nullptr, output_, nullptr, intensity_, 0, 0, p, nullptr, window_));
  EXPECT_FALSE(worker_->StartFromStack(stack.store, nullptr, output_, raw_, nullptr, 0, 0, p, nullptr, window_));
  EXPECT_FALSE(worker_->StartFromStack(empty, nullptr, output_, raw_, intensity_, 0, 0, p, nullptr, window_));
  EXPECT_FALSE(worker_->StartFromHeightMap(output_, empty, p, window_));
  EXPECT_FALSE(worker_->StartFromHeightMap(nullptr, raw_, p, window_));
  // Source and destination must be different stores, as must the maps among themselves; the two
  // stack starts below repeat this for output with raw and for raw with the stack.
  EXPECT_FALSE(worker_->StartFromHeightMap(raw_, raw_, p, window_));
  EXPECT_FALSE(worker_->StartFromStack(stack.store, nullptr, output_, output_, intensity_, 0, 0, p, nullptr, window_));
  EXPECT_FALSE(worker_->StartFromStack(stack.store, nullptr, output_, stack.store, intensity_, 0, 0, p, nullptr, window_));
  struct Case {
    const char* name;
    double TopographyParameters::*field;
  } bad[] = {{"low threshold", &TopographyParameters::thresholdLow},
             {"high threshold", &TopographyParameters::thresholdHigh},
             {"shift curvature", &TopographyParameters::shiftCurvature},
             {"FFT cut-off", &TopographyParameters::fftCutOff}};
  for (const Case& c : bad) {
    TopographyParameters q;
    // The FFT filter is chosen so that the cut-off is a value the run would use.
    q.filter = kTopographyFilterFft;
    q.*c.field = std::nan("");
    EXPECT_FALSE(worker_->StartFromStack(stack.store, nullptr, output_, raw_, intensity_, 0, 0, q, nullptr, window_))
        << c.name;
    // A usable height map, so the NaN is the only ground for refusal. The thresholds are checked
    // here too, although this start searches no heights.
    CImageDataStore* height = MakeHeightMap(4, 4, FlatSurface(9));
    EXPECT_FALSE(worker_->StartFromHeightMap(output_, height, q, window_)) << c.name;
    height->Release();
  }
  empty->Release();
}

// The worker's filtered map against the filter run on the raw map directly.
TEST_F(TopographyWorkerTest, GaussAndMedianGoThroughTheImageFilter) {
  SyntheticStackOptions o;
  o.samples = 40, o.lines = 30, o.planes = 33, o.photonsAtFullScale = 300;
  Stack stack(o, SphereCap(20, 15, 28, 60, 1.0));
  struct Case {
    LONG filter, index;
    // The kernel the index must select. Small indices give a low-pass and larger ones a box mean,
    // and index 9, past the ones in use, gives the same size 7 as index 2.
    int mode, size;
  } cases[] = {{kTopographyFilterGauss, 0, CFilterParameters::kLowpass, 3},
               {kTopographyFilterGauss, 2, CFilterParameters::kLowpass, 7},
               {kTopographyFilterGauss, 9, CFilterParameters::kLowpass, 7},
               {kTopographyFilterGauss, 4, CFilterParameters::kBoxMean, 11},
               {kTopographyFilterGauss, 8, CFilterParameters::kBoxMean, 45},
               {kTopographyFilterMedian, 0, CFilterParameters::kMedian, 3}};
  for (const Case& c : cases) {
    TopographyParameters p;
    p.filter = c.filter, p.gaussSizeIndex = c.index;
    ASSERT_EQ(RunStack(stack.store, p), kTopographyRunDone) << c.index;
    CImageDataStore* expected = MakeHeightMap(o.samples, o.lines, FlatSurface(0));
    CFilterParameters request;
    request.m_mode = c.mode, request.m_sizeX = request.m_sizeY = c.size, request.m_sourceChannel = 0;
    request.m_meanWidth = request.m_meanHeight = c.size;
    ASSERT_EQ(FilterKernel(&request, nullptr, 0, expected, raw_), 1);
    EXPECT_EQ(ReadPlane(output_), ReadPlane(expected)) << c.filter << " " << c.index;
    // Guards the comparison above: if the filter changed nothing, equal maps would prove nothing.
    EXPECT_NE(ReadPlane(output_), ReadPlane(raw_)) << c.filter << " " << c.index;
    EXPECT_NEAR(worker_->GetProgress(), 1.0, 1e-6);
    expected->Release();
  }
}

TEST_F(TopographyWorkerTest, HolesAreFilledBeforeTheFftFilter) {
  SyntheticStackOptions o;
  o.samples = 32, o.lines = 32, o.planes = 17;
  Stack stack(o, WithHoles(FlatSurface(8), [](int x, int y) { return std::abs(x - 16) < 3 && std::abs(y - 16) < 3; }));
  TopographyParameters p;
  p.thresholdLow = 0.2;
  p.filter = kTopographyFilterFft, p.fftCutOff = 4e-6, p.fftDegree = 1, p.fillHoles = 1;
  ASSERT_EQ(RunStack(stack.store, p), kTopographyRunDone);
  const std::vector<int> raw = ReadPlane(raw_), out = ReadPlane(output_);
  // Filling works on the output alone; the raw map keeps the 0 of the hole.
  EXPECT_EQ(raw[16 * 32 + 16], 0);
  for (int v : out) ASSERT_NEAR(v, LevelOf(8, 17), 3);
  // The counter-check: with filling off the same filter leaves the hole at 0.
  p.fillHoles = 0;
  ASSERT_EQ(RunStack(stack.store, p), kTopographyRunDone);
  EXPECT_EQ(ReadPlane(output_)[16 * 32 + 16], 0);
}

TEST_F(TopographyWorkerTest, TheSphereShiftCorrectsTheFinishedMap) {
  SyntheticStackOptions o;
  o.samples = 24, o.lines = 24, o.planes = 17;
  Stack stack(o, FlatSurface(8));
  TopographyParameters p;
  p.thresholdLow = 0.2;
  ASSERT_EQ(RunStack(stack.store, p), kTopographyRunDone);
  const std::vector<int> unshifted = ReadPlane(output_);
  EXPECT_EQ(unshifted, ReadPlane(raw_));
  // A sphere of 50 um radius, given as its curvature in 1/m.
  p.shiftCurvature = 1 / 50e-6;
  ASSERT_EQ(RunStack(stack.store, p), kTopographyRunDone);
  CImageDataStore* expected = MakeHeightMap(24, 24, FlatSurface(0));
  CopyMapData(expected, raw_);
  // The shift gets only the map and the curvature, so the expected map needs the raw map's
  // calibration besides its levels.
  CopyMapCalibration(expected, raw_);
  ASSERT_TRUE(ApplySphereShift(expected, p.shiftCurvature));
  EXPECT_EQ(ReadPlane(output_), ReadPlane(expected));
  EXPECT_NE(ReadPlane(output_), unshifted);
  expected->Release();
}

TEST_F(TopographyWorkerTest, ATakenOverHeightMapIsOnlyPostProcessed) {
  CImageDataStore* height = MakeHeightMap(16, 12, TiltedPlane(1000, 10, 5), 1e-6, 1e-6, 20e-6);
  height->SetVoxelSize(1e-6, 1e-6, 0.5e-6);
  TopographyParameters p;
  p.filter = kTopographyFilterMedian;
  // as a stack of kind 3: taken over with its calibration
  ASSERT_EQ(RunStack(height, p), kTopographyRunDone);
  EXPECT_EQ(ReadPlane(raw_), ReadPlane(height));
  // One 0.5 um plane in a range of 20 um is 102.375 levels, in 16.16 fixed point 6709248.
  EXPECT_EQ(raw_->GetPlaneStep(), std::lround(0.5e-6 * 4095 * 65536 / 20e-6));
  EXPECT_EQ(raw_->GetIntensityFactor(0), 20e-6);
  EXPECT_EQ(ReadPlane(intensity_), std::vector<int>(16 * 12, 0));
  // from the height map: no intensity map, no height search
  g_commands.clear();
  const std::vector<int> intensityBefore = ReadPlane(intensity_);
  ASSERT_TRUE(worker_->StartFromHeightMap(output_, height, p, window_));
  ASSERT_EQ(WaitForNotice(), kTopographyRunDone);
  EXPECT_EQ(ReadPlane(output_).size(), 16u * 12u);
  // On a tilted plane the differences to the neighbours cancel in pairs, so the median of an inner
  // pixel is its own value. Pixels at the edge lack some neighbours and are not compared.
  EXPECT_EQ(ReadPlane(output_)[5 * 16 + 5], ReadPlane(height)[5 * 16 + 5]);
  EXPECT_EQ(ReadPlane(intensity_), intensityBefore);
  EXPECT_EQ(output_->GetDataKind(), kHeightMapKind);
  height->Release();
}

TEST_F(TopographyWorkerTest, AStoppedRunLeavesClearedMaps) {
  SyntheticStackOptions o;
  // Over eight million samples, so that the stop request arrives while the run is still busy.
  o.samples = 256, o.lines = 512, o.planes = 64;
  Stack stack(o, FlatSurface(20));
  TopographyParameters p;
  p.thresholdLow = 0.2;
  g_commands.clear();
  ASSERT_TRUE(worker_->StartFromStack(stack.store, nullptr, output_, raw_, intensity_, 0, 0, p, &valid_, window_));
  worker_->RequestStop();
  ASSERT_EQ(WaitForNotice(), kTopographyStopped);
  for (CImageDataStore* map : {output_, raw_, intensity_})
    for (int v : ReadPlane(map)) ASSERT_EQ(v, 0);
}

TEST_F(TopographyWorkerTest, ProgressGrowsWhileItRuns) {
  // Large enough that the run lasts long after the first look at its
  // progress, even on a loaded machine.
  SyntheticStackOptions o;
  o.samples = 512, o.lines = 1024, o.planes = 64;
  Stack stack(o, TiltedPlane(10, 0.05, 0.02));
  TopographyParameters p;
  p.filter = kTopographyFilterMedian;
  g_commands.clear();
  ASSERT_TRUE(worker_->StartFromStack(stack.store, nullptr, output_, raw_, intensity_, 0, 0, p, nullptr, window_));
  std::vector<double> seen;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!worker_->IsFinished() && std::chrono::steady_clock::now() < until) {
    const double progress = worker_->GetProgress();
    // Only changed values are kept, which holds the list short however often the loop looks.
    if (seen.empty() || progress != seen.back()) seen.push_back(progress);
  }
  // The notice has been waiting since the loop above, which does not pump messages.
  ASSERT_EQ(WaitForNotice(), kTopographyRunDone);
  // Counts values strictly between 0 and 1. Without one, a progress that jumps from start to end
  // would pass the test for growth.
  int between = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    between += seen[i] > 0 && seen[i] < 1;
    if (i) {
      EXPECT_GE(seen[i], seen[i - 1]);
    }
  }
  EXPECT_GT(between, 0);
  EXPECT_NEAR(worker_->GetProgress(), 1.0, 1e-6);
}

TEST_F(TopographyWorkerTest, WithoutAWindowTheRunStillEnds) {
  SyntheticStackOptions o;
  o.samples = 8, o.lines = 8, o.planes = 5;
  Stack stack(o, FlatSurface(2));
  TopographyParameters p;
  // The output map, the valid share and the window are optional. With no notice to wait for, the
  // end is polled and the result read from the worker.
  ASSERT_TRUE(worker_->StartFromStack(stack.store, nullptr, nullptr, raw_, intensity_, 0, 0, p, nullptr, nullptr));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!worker_->IsFinished() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  EXPECT_TRUE(worker_->IsFinished());
  EXPECT_EQ(worker_->GetRunResult(), kTopographyRunDone);
}

}  // namespace
