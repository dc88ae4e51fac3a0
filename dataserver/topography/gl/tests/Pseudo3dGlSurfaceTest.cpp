// The lit surface on Mesa: pictures read back from its window against the
// height data and the projection, the coarse pass and the worker's full
// picture driven by the test clock, and a worker that does not stop.
#include "dataserver/topography/gl/Pseudo3dGlSurface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include "dataserver/foundation/ProfileTimers.h"
#include "platform/base/ManualClock.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace GlSurfaceTests {
namespace {

constexpr int kSide = 64, kView = 160;
constexpr double kPi = 3.14159265358979323846;

// A sphere cap of radius 24 in the middle of a 64 x 64 plane.
std::vector<BYTE> SphereCap(int width = kSide, int height = kSide) {
  std::vector<BYTE> samples(static_cast<size_t>(width) * height, 0);
  const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0, r = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double q = 1 - ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r);
      samples[static_cast<size_t>(y) * width + x] = q > 0 ? static_cast<BYTE>(200 * std::sqrt(q)) : 0;
    }
  return samples;
}

// Overhead white light on a diffuse grey material, black background.
CRender3dProperties Overhead() {
  CRender3dProperties p;
  p.lightElongation = kPi / 2;
  p.lightAzimuth = 0;
  p.lightDistance = 1;
  p.materialAmbientIntensity = 0.05;
  p.materialAmbientColor = RGB(255, 255, 255);
  p.materialDiffuseIntensity = 1;
  p.materialDiffuseColor = RGB(255, 255, 255);
  p.materialSpecularIntensity = 0;
  p.materialEmissionIntensity = 0;
  p.backgroundColor = RGB(0, 0, 0);
  return p;
}

class Surface : public CPseudo3dGlSurface {
 public:
  int ShouldStop(HDC toDc, int threaded, int alreadyCoarse, DWORD deadline, int* stopped, int pastHalf) override {
    if (threaded) {
      ++workerChecks;
    } else if (alreadyCoarse) {
      ++coarseChecks;
    } else {
      if (clock && interactiveChecks == lateAtCheck) clock->Advance(61);
      for (const auto& delay : delays)
        if (clock && interactiveChecks == delay.first) clock->Advance(delay.second);
      if (interactiveChecks++ == forceStopAtCheck) {
        *stopped = 1;
        return 1;
      }
      if (neverLate) return 0;
    }
    return CPseudo3dGlSurface::ShouldStop(toDc, threaded, alreadyCoarse, deadline, stopped, pastHalf);
  }
  void RedrawStored() override {
    if (skipRedraw) {
      ++redraws;
      return;
    }
    std::shared_ptr<StoredScene> scene = TakeStoredScene();
    held = scene;
    if (hold) {
      holding = true;
      while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The stored samples are still whole after the owner went on.
    if (scene) sampleAtCentre = scene->samples.empty() ? -1 : scene->samples[32 * kSide + 32];
    CPseudo3dGlSurface::RedrawStored();
    ++redraws;
  }
  yrel::platform::ManualClock* clock = nullptr;
  int lateAtCheck = -1, forceStopAtCheck = -1;
  bool neverLate = false;
  std::atomic<bool> skipRedraw{false};  // the worker leaves the stored scene undrawn  // the interactive pass runs whole however long its strips take
  std::vector<std::pair<int, uint64_t>> delays;  // milliseconds the strip before a check takes
  int interactiveChecks = 0;
  std::atomic<int> coarseChecks{0}, workerChecks{0}, redraws{0}, sampleAtCentre{-2};
  std::atomic<bool> hold{false}, holding{false};
  std::weak_ptr<StoredScene> held;
};

class Pseudo3dGlSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0));
    ASSERT_TRUE(surface->Window().CreateSurface(&parent, 2337));
    ASSERT_TRUE(surface->Window().SetPosition(RECT{0, 0, kView, kView}, TRUE));
    const CRender3dProperties p = Overhead();
    ASSERT_EQ(surface->SetRenderProperties(&p), 1);
  }
  void TearDown() override {
    surface->hold = false;
    surface->Window().Destroy();
    surface->Release();
    parent.DestroyWindow();
  }
  // Top view (tip 90, turn 0) of the samples on the window's thread.
  int Draw(const std::vector<BYTE>& samples, int width, int height, int step = 1, const BYTE* palette = nullptr,
           double tip = 90, const RECT* client = nullptr) {
    if (!surface->Window().MakeCurrent()) return -1;
    const RECT rect = client ? *client : RECT{0, 0, kView, kView};
    const int result = surface->SetScene(nullptr, nullptr, rect, RECT{0, 0, width, height}, samples.data(), width,
                                         height, width, tip, 0, 0.5, 0, 0, step, step, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, 0, 0, palette);
    surface->Window().ReleaseCurrent();
    return result;
  }
  COLORREF Pixel(int x, int y) {
    HDC dc = GetDC(surface->Window().GetSafeHwnd());
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(surface->Window().GetSafeHwnd(), dc);
    return colour;
  }
  static int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }
  // Window column (row from the top) where the top view puts a floor point.
  static double ProjectedX(double x) {
    const double L = kSide, distance = 2.2 * L, f = 1 / std::tan(kPi / 8);
    return (1 + (x - kSide / 2.0) * f / distance) / 2 * kView;
  }
  static double ProjectedRowFromTop(double y) { return kView - ProjectedX(y); }

  CWnd parent;
  Surface* surface = new Surface;
};

TEST_F(Pseudo3dGlSurfaceTest, TheLitCapIsBrightestAtItsCentreAndTheOutlineLiesWhereTheProjectionPutsIt) {
  yrel::platform::ManualClock clock;
  const std::vector<BYTE> cap = SphereCap();
  ASSERT_EQ(Draw(cap, kSide, kSide), 1);
  const int centre = kView / 2;
  const int atCentre = Brightness(Pixel(centre, centre));
  // Toward the cap's rim its slope turns away from the overhead light.
  const int nearRim = Brightness(Pixel(static_cast<int>(ProjectedX(31.5 + 22)), centre));
  EXPECT_GT(atCentre, 400);
  EXPECT_GT(atCentre, nearRim + 100) << atCentre << " vs " << nearRim;
  // The flat floor faces the light too.
  const int floor = Brightness(Pixel(static_cast<int>(ProjectedX(3)), static_cast<int>(ProjectedRowFromTop(3))));
  EXPECT_GT(floor, 300);
  // The data rectangle's edges: surface 3 pixels inside, background 3 outside.
  const double left = ProjectedX(0), right = ProjectedX(kSide - 1);
  const double top = ProjectedRowFromTop(kSide - 1), bottom = ProjectedRowFromTop(0);
  struct Probe {
    double x, y;
    bool surface;
  } probes[] = {{left + 3, centre, true},   {left - 3, centre, false},  {right - 3, centre, true},
                {right + 3, centre, false}, {centre, top + 3, true},    {centre, top - 3, false},
                {centre, bottom - 3, true}, {centre, bottom + 3, false}};
  for (const Probe& probe : probes)
    EXPECT_EQ(Pixel(static_cast<int>(probe.x), static_cast<int>(probe.y)) != RGB(0, 0, 0), probe.surface)
        << probe.x << ", " << probe.y;
}

TEST_F(Pseudo3dGlSurfaceTest, APaletteColoursTheSurfaceAndTheGreyRampDrawsAsNoPalette) {
  yrel::platform::ManualClock clock;
  const std::vector<BYTE> cap = SphereCap();
  ASSERT_EQ(Draw(cap, kSide, kSide), 1);
  const COLORREF plain = Pixel(kView / 2, kView / 2);
  std::vector<BYTE> grey(768), red(768, 0);
  for (int i = 0; i < 256; ++i) grey[i] = grey[256 + i] = grey[512 + i] = static_cast<BYTE>(i), red[512 + i] = 255;
  ASSERT_EQ(Draw(cap, kSide, kSide, 1, grey.data()), 1);
  EXPECT_EQ(Pixel(kView / 2, kView / 2), plain) << "no texture for the grey ramp";
  ASSERT_EQ(Draw(cap, kSide, kSide, 1, red.data()), 1);
  const COLORREF tinted = Pixel(kView / 2, kView / 2);
  EXPECT_GT(GetRValue(tinted), 150);
  EXPECT_LT(GetGValue(tinted) + GetBValue(tinted), 20);
}

TEST_F(Pseudo3dGlSurfaceTest, AnEmptyClientRectangleDrawsNothing) {
  yrel::platform::ManualClock clock;
  const std::vector<BYTE> cap = SphereCap();
  ASSERT_EQ(Draw(cap, kSide, kSide), 1);
  const COLORREF before = Pixel(kView / 2, kView / 2);
  const RECT empty{0, 0, 0, kView};
  std::vector<BYTE> flat(cap.size(), 0);
  EXPECT_EQ(Draw(flat, kSide, kSide, 1, nullptr, 90, &empty), 1);
  EXPECT_EQ(Pixel(kView / 2, kView / 2), before);
  // The front wall, 63 row pairs and the back wall of the first drawing only.
  EXPECT_EQ(surface->interactiveChecks, 65);
}

TEST_F(Pseudo3dGlSurfaceTest, ADrawingStartsTheProfilingTimersAfreshAndFillsItsFourStages) {
  yrel::platform::ManualClock clock;
  // Left over from earlier measurements: cleared by the drawing.
  for (int timer : {0, 2, 7}) ProfileTimerStart(timer), ProfileTimerStop(timer);
  ASSERT_GT(ProfileTimerTotal(7), 0u);
  const std::vector<BYTE> cap = SphereCap();
  const uint64_t before = __builtin_ia32_rdtsc();
  ASSERT_EQ(Draw(cap, kSide, kSide), 1);
  const uint64_t spent = __builtin_ia32_rdtsc() - before;
  EXPECT_EQ(ProfileTimerTotal(7), 0u);
  EXPECT_EQ(ProfileTimerTotal(4), 0u);
  uint64_t stages = 0;
  for (int timer = 0; timer < 4; ++timer) {
    EXPECT_GT(ProfileTimerTotal(timer), 0u) << timer;
    stages += ProfileTimerTotal(timer);
  }
  EXPECT_LE(stages, spent) << "the stages lie within the drawing";
}

TEST_F(Pseudo3dGlSurfaceTest, ALatePassIsRepeatedOnACoarserGridAndTheWorkerDrawsTheFullPicture) {
  // 101 rows; the clock passes the 60 ms budget after the strip ending at row
  // reached: the coarse step is floor(sqrt(100 / reached) x step).
  struct Case {
    int step, reached, coarseStep;
  } cases[] = {{2, 24, 4}, {1, 25, 2}, {1, 4, 5}, {2, 50, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step * 1000 + c.reached);
    yrel::platform::ManualClock clock;
    surface->clock = &clock;
    surface->interactiveChecks = 0;
    surface->coarseChecks = 0;
    surface->workerChecks = 0;
    const int redraws = surface->redraws;
    // Check 0 follows the front wall, check k the strip ending at row k x step.
    surface->lateAtCheck = c.reached / c.step;
    const std::vector<BYTE> cap = SphereCap(kSide, 101);
    ASSERT_EQ(Draw(cap, kSide, 101, c.step), 1);
    // The coarse pass: every sampled row pair and both walls.
    EXPECT_EQ(surface->coarseChecks, 100 / c.coarseStep + 2);
    EXPECT_EQ(surface->interactiveChecks, c.reached / c.step + 1);
    ASSERT_TRUE(surface->WaitUntilIdle(5000));
    EXPECT_EQ(surface->redraws, redraws + 1) << "the worker drew the stored scene";
    EXPECT_EQ(surface->workerChecks, 100 / c.step + 2) << "at the full grid";
    EXPECT_FALSE(surface->HasStoredScene()) << "drawn: let go";
    surface->clock = nullptr;
  }
}

TEST_F(Pseudo3dGlSurfaceTest, APassWhoseStripsAreTooSlowToReachHalfwayInTimeGoesCoarseBeforeTheDeadline) {
  // 101 rows. Check 0 follows the front wall, check k the strip ending at row
  // k x step; the first strip (check 1) starts the timing. Where the pass
  // stops, the delays add up to less than the 60 ms budget: only the timing
  // can have stopped it.
  struct Case {
    const char* what;
    int step;
    std::vector<std::pair<int, uint64_t>> delays;
    int stopCheck;   // the check the full pass stopped at, -1: drawn whole
    int coarseStep;  // ceil(sqrt(100 / (rows a ms x ms left)) x step)
  } cases[] = {
      // 2 rows in 12 ms: half at 297 ms; 48 ms left pay for 8 rows.
      {"slow strips", 1, {{3, 12}}, 3, 4},
      // 6 rows in 12 ms: half at 97 ms; 48 ms pay for 24 rows.
      {"slow strips on a grid of 2", 2, {{4, 12}}, 4, 5},
      // 24 rows in 12 ms: half at 25 ms, it goes on.
      {"fast enough", 1, {{25, 12}}, -1, 0},
      // Only the first strip is slow (set-up, shaders): not its rate.
      {"a slow first strip", 1, {{1, 30}}, -1, 0},
      // 2 rows in 12 ms after it: 18 ms left pay for 3 rows.
      {"a slow first strip and slow strips", 1, {{1, 30}, {3, 12}}, 3, 6},
      // 1 row in 15 ms with 5 ms left: it still gets 10 ms.
      {"little time left", 1, {{1, 40}, {2, 15}}, 2, 13},
      // Past half the rows a pass completes, even late.
      {"late past halfway", 1, {{55, 80}}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    yrel::platform::ManualClock clock;
    surface->clock = &clock;
    surface->delays = c.delays;
    surface->interactiveChecks = 0;
    surface->coarseChecks = 0;
    surface->workerChecks = 0;
    const int redraws = surface->redraws;
    const std::vector<BYTE> cap = SphereCap(kSide, 101);
    ASSERT_EQ(Draw(cap, kSide, 101, c.step), 1);
    ASSERT_TRUE(surface->WaitUntilIdle(5000));
    if (c.stopCheck < 0) {
      EXPECT_EQ(surface->interactiveChecks, 100 / c.step + 2);
      EXPECT_EQ(surface->coarseChecks, 0);
      EXPECT_EQ(surface->redraws, redraws) << "nothing left for the worker";
    } else {
      EXPECT_EQ(surface->interactiveChecks, c.stopCheck + 1);
      EXPECT_EQ(surface->coarseChecks, 100 / c.coarseStep + 2);
      EXPECT_EQ(surface->redraws, redraws + 1);
      EXPECT_EQ(surface->workerChecks, 100 / c.step + 2) << "the worker's picture at the full grid";
    }
    EXPECT_FALSE(surface->HasStoredScene());
    surface->clock = nullptr;
  }
  surface->delays.clear();
}

TEST_F(Pseudo3dGlSurfaceTest, CursorProfilesRunOnTheFloorFromATenthBeforeToATenthBeyondInWholeSamples) {
  yrel::platform::ManualClock clock;
  // 8 samples: the lines start at -floor(0.8) = 0 and end at floor(8.8) = 8.
  constexpr int side = 8;
  const std::vector<BYTE> flat(side * side, 0);
  // Window column (row from the bottom) of a floor point in the top view.
  auto at = [](double v) { return (1 + (v - side / 2.0) / std::tan(kPi / 8) / (2.2 * side)) / 2 * kView; };
  auto redNear = [&](double x, double yFromBottom) {
    const int cx = static_cast<int>(x), cy = static_cast<int>(kView - yFromBottom);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Pixel(cx + dx, cy + dy) == RGB(255, 0, 0)) return true;
    return false;
  };
  struct Case {
    int axis;
    double along;
    bool red;
  } cases[] = {{1, -0.5, false}, {1, 0.5, true}, {1, 7.5, true}, {1, 8.5, false},
               {0, -0.5, false}, {0, 0.5, true}, {0, 7.5, true}, {0, 8.5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis * 100 + c.along);
    int shown[3] = {0, 0, 0};
    shown[c.axis] = 1;
    const double positions[3] = {4, 4, 0};
    ASSERT_TRUE(surface->Window().MakeCurrent());
    const int result = surface->SetScene(nullptr, nullptr, RECT{0, 0, kView, kView}, RECT{0, 0, side, side},
                                         flat.data(), side, side, side, 90, 0, 0.5, 0, 0, 1, 1, nullptr, nullptr,
                                         nullptr, shown, positions, 0, 0, nullptr);
    surface->Window().ReleaseCurrent();
    ASSERT_EQ(result, 1);
    // The row cursor runs along x at y = 4, the column cursor along y at x = 4.
    const double x = c.axis == 1 ? at(c.along) : at(4), y = c.axis == 1 ? at(4) : at(c.along);
    EXPECT_EQ(redNear(x, y), c.red);
  }
}

TEST_F(Pseudo3dGlSurfaceTest, ClosingTheWindowLetsGoOfTheStoredScene) {
  yrel::platform::ManualClock clock;
  surface->skipRedraw = true;
  surface->forceStopAtCheck = 3;
  const int redraws = surface->redraws;
  const std::vector<BYTE> cap = SphereCap();
  ASSERT_EQ(Draw(cap, kSide, kSide), 1);
  ASSERT_TRUE(surface->WaitUntilIdle(5000));
  EXPECT_EQ(surface->redraws, redraws + 1);
  ASSERT_TRUE(surface->HasStoredScene()) << "the coarse pass left the full picture to the worker";
  ::DestroyWindow(surface->Window().GetSafeHwnd());
  EXPECT_FALSE(surface->HasStoredScene());
}

TEST_F(Pseudo3dGlSurfaceTest, AStopRequestEndsTheWorkersPassAndKeepsTheSceneForTheNextStart) {
  yrel::platform::ManualClock clock;
  surface->forceStopAtCheck = 3;
  const std::vector<BYTE> cap = SphereCap();
  ASSERT_EQ(Draw(cap, kSide, kSide), 1);
  ASSERT_TRUE(surface->WaitUntilIdle(5000));
  EXPECT_FALSE(surface->HasStoredScene());
  // A worker asked to stop after it began: its pass ends at the next strip.
  surface->forceStopAtCheck = surface->interactiveChecks + 3;
  surface->hold = true;
  ASSERT_EQ(Draw(cap, kSide, kSide), 1);
  while (!surface->holding) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const int checks = surface->workerChecks;
  surface->RequestStop();
  surface->hold = false;
  EXPECT_EQ(surface->Stop(5000), 1u);
  EXPECT_EQ(surface->workerChecks, checks + 1) << "stopped at its first strip";
  EXPECT_TRUE(surface->HasStoredScene()) << "not drawn: still stored";
}

TEST_F(Pseudo3dGlSurfaceTest, AWorkerThatDoesNotStopKeepsItsSceneUntilItsEnd) {
  surface->forceStopAtCheck = 2;
  std::vector<BYTE> cap = SphereCap();
  ASSERT_EQ(Draw(cap, kSide, kSide), 1);
  ASSERT_TRUE(surface->WaitUntilIdle(5000));
  surface->hold = true;
  surface->forceStopAtCheck = surface->interactiveChecks + 2;
  ASSERT_EQ(Draw(cap, kSide, kSide), 1);
  while (!surface->holding) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::weak_ptr<CPseudo3dGlSurface::StoredScene> scene = surface->held;
  ASSERT_FALSE(scene.expired());
  // The caller's data changes and the next drawing gives up on the worker
  // (5000 ms), drawing on its own; the worker's scene is not freed. That
  // drawing runs whole even on a busy host: one cut short for time would
  // store a scene of its own for a second worker.
  std::fill(cap.begin(), cap.end(), 7);
  surface->forceStopAtCheck = -1;
  surface->neverLate = true;
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Draw(cap, kSide, kSide), 1);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(5000));
  EXPECT_FALSE(surface->HasStoredScene()) << "the owner let go of its own hold";
  EXPECT_FALSE(scene.expired()) << "the running worker still holds it";
  surface->hold = false;
  for (int i = 0; i < 2000 && !scene.expired(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(surface->sampleAtCentre, SphereCap()[32 * kSide + 32]) << "it drew its own copy";
  EXPECT_TRUE(scene.expired()) << "freed at the worker's end";
}

TEST(Pseudo3dGlSurfaceStopTest, InteractivePassesStopWhenLateBeforeHalfwayAndNeverWhenCoarseOrIntoADc) {
  yrel::platform::ManualClock clock(10000);
  CPseudo3dGlSurface* surface = new CPseudo3dGlSurface;
  HDC memory = CreateCompatibleDC(nullptr);
  struct Case {
    bool toDc;
    int coarse;
    DWORD deadline;
    int pastHalf, stop;
  } cases[] = {{true, 0, 9000, 0, 0},    // into a device context: never
               {false, 1, 9000, 0, 0},   // the coarse pass: never
               {false, 0, 10060, 0, 0},  // before the deadline
               {false, 0, 9990, 0, 1},   // late, fewer than half the rows drawn
               {false, 0, 9990, 1, 0},   // late but past half: it completes
               {false, 0, 4000, 1, 1}};  // only beyond twice the deadline
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deadline * 10 + c.pastHalf);
    int stopped = 0;
    EXPECT_EQ(surface->ShouldStop(c.toDc ? memory : nullptr, 0, c.coarse, c.deadline, &stopped, c.pastHalf), c.stop);
    EXPECT_EQ(stopped, c.stop);
  }
  DeleteDC(memory);
  surface->Release();
}

TEST(Pseudo3dGlSurfaceMatrixTest, InvertsTransformsAndRefusesSingularMatrices) {
  // Column-major: scale 2, translate (1, 2, 3).
  double m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
  double p[3] = {1, 1, 1};
  CPseudo3dGlSurface::TransformPoint(m, p);
  EXPECT_DOUBLE_EQ(p[0], 3);
  EXPECT_DOUBLE_EQ(p[1], 4);
  EXPECT_DOUBLE_EQ(p[2], 5);
  ASSERT_EQ(CPseudo3dGlSurface::InvertMatrix(m), 1);
  CPseudo3dGlSurface::TransformPoint(m, p);
  EXPECT_NEAR(p[0], 1, 1e-12);
  EXPECT_NEAR(p[1], 1, 1e-12);
  EXPECT_NEAR(p[2], 1, 1e-12);
  double singular[16] = {1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(CPseudo3dGlSurface::InvertMatrix(singular), 0);
  // w = 0 sends the point far away.
  double projective[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
  double q[3] = {1, 2, 3};
  CPseudo3dGlSurface::TransformPoint(projective, q);
  EXPECT_EQ(q[0], 1e20);
}

}  // namespace
}  // namespace GlSurfaceTests
