// Render mode 4 by pixels through Mesa: a recording (the image data bridge
// over a real store) holding a bright cube in a dark volume, drawn by the
// interactive window's texture-slicing pipeline from the top and turned,
// in 2D slices and in 3D bricks,
// read back with CopyToBitmap. The lit pixels must cover the cube's
// footprint where the view's projection puts it; all else is background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "dataserver/render3d/core/SceneSetup.h"
#include "dataserver/render3d/stages/VolumeTexturePipeline.h"
#include "dataserver/render3d/testing/FakeRenderDevice.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "dataserver/render3d/windows/HardwareRenderWindow.h"
#include "dataserver/render3d/windows/tests/WindowTestSupport.h"

namespace yrel::testing {
namespace {

constexpr int kSize = 96;
// The spacing on all three axes. The phantom is built with it and the projections below use it
// too, so the expected and the drawn positions share one scale.
constexpr double kVoxel = 1e-7;

class PictureWindow : public CHardwareRenderWindow {
 public:
  bool WaitIdle() {
    return PumpUntil([this] { return !IsBusy(); });
  }
};

struct Box {
  // Starts inside out, so the first point added sets all four edges, and a box without points is
  // recognised by right lying below left.
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  void Add(double x, double y) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  bool Empty() const { return right < left; }
};

class VolumePipelinePictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRenderWindows();
    ClearRecordedError();
    SetVolumeRenderPipelineMaker(&CVolumeTexturePipeline::Make);
    PhantomChannel cube{PhantomChannel::Box};
    // Off the centre on all three axes, so a mirrored axis moves the footprint and fails the
    // comparison.
    cube.cx = 0.3, cube.cy = 0.7, cube.cz = 0.4, cube.radius = 0.15;
    ASSERT_TRUE(phantom.Build(32, 32, 24, {cube}, kVoxel, kVoxel, kVoxel));
    progress = MakeRecordingProgress();
    // The static runs the registration once per process. A second attempt would fail because the
    // class exists, and the assertion below would stop the later test.
    static const bool registered = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &DefWindowProcA;
      wc.lpszClassName = "VolumePictureParent";
      return RegisterClassA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    // A popup without border or caption has a client area as large as the window, so the child can
    // fill all 96 by 96 pixels.
    parent = CreateWindowExA(0, "VolumePictureParent", "", WS_POPUP | WS_VISIBLE, 0, 0, kSize, kSize, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    window = new PictureWindow;
    ASSERT_EQ(window->Create(parent, 31), S_OK);
    ASSERT_EQ(window->SetPosition(RECT{0, 0, kSize, kSize}, TRUE), S_OK);
    settings.SetRenderMode(kRenderSurfaceAccurate);
    // On black, any green or red in the picture comes from something drawn.
    settings.SetBackgroundColor(RGB(0, 0, 0));
    // The resize and a first frame over before the pictures are compared:
    // a resize still queued would clear the picture after the frame.
    ASSERT_TRUE(window->WaitIdle());
    ASSERT_EQ(window->StartFrame(settings, FALSE, phantom.Image(), progress), S_OK);
    ASSERT_TRUE(window->WaitIdle());
  }
  void TearDown() override {
    // An assertion that fails in SetUp leaves the later members null, and TearDown still runs,
    // hence the checks.
    if (window) window->Destroy(), window->Release();
    if (progress) progress->Release();
    if (parent) DestroyWindow(parent);
    ClearRecordedError();
  }
  // Where the cube's corners land on screen, in pixels from the top left.
  Box Footprint() {
    // Finds the first and last voxel above zero on each axis. The box is thus taken from the
    // phantom's actual values and not from the fractions it was built with.
    int lo[3] = {1 << 20, 1 << 20, 1 << 20}, hi[3] = {-1, -1, -1};
    for (int z = 0; z < phantom.SizeZ(); ++z)
      for (int y = 0; y < phantom.SizeY(); ++y)
        for (int x = 0; x < phantom.SizeX(); ++x)
          if (phantom.Value(0, x, y, z) > 0) {
            const int p[3] = {x, y, z};
            for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
          }
    // Stands in for the real device and supplies the viewport size, so the expected position is
    // computed without the window that is being tested.
    auto* device = new FakeRenderDevice;
    device->viewportWidth = device->viewportHeight = kSize;
    CMatrix4 modelView, projection, screen;
    // Voxel positions are sample points: 32 samples span 31 spacings, so the extent is the size
    // less one.
    EXPECT_EQ(ComputeViewMatrices(modelView, projection, device, settings, (phantom.SizeX() - 1) * kVoxel,
                                  (phantom.SizeY() - 1) * kVoxel, (phantom.SizeZ() - 1) * kVoxel),
              S_OK);
    device->Release();
    // The combined matrix applies the model view first and the projection second.
    CMatrix4::Multiply(screen, projection, modelView);
    Box box;
    // The bits of k pick the low or high end per axis: k = 5 is high x, low y, high z. The eight
    // corners are enough, because the outline of a projected box is spanned by its corners.
    for (int k = 0; k < 8; ++k) {
      CVector3d p{(k & 1 ? hi[0] : lo[0]) * kVoxel, (k & 2 ? hi[1] : lo[1]) * kVoxel,
                  (k & 4 ? hi[2] : lo[2]) * kVoxel};
      screen.TransformPoint(p, p);
      // Maps -1 to 1 onto 0 to 96 pixels: 0 lands at 48. Screen y runs downwards, so y = 1 becomes
      // row 0.
      box.Add((p.x + 1.0) * 0.5 * kSize, (1.0 - p.y) * 0.5 * kSize);
    }
    return box;
  }
  // The frame drawn and read back; the lit pixels' box.
  Box Draw(CDibSurface& surface) {
    Box lit;
    // EXPECT is used here because the fatal assertions need a function that returns void. The
    // caller notices a missing picture by the empty box.
    EXPECT_EQ(window->StartFrame(settings, FALSE, phantom.Image(), progress), S_OK);
    EXPECT_TRUE(window->WaitIdle());
    EXPECT_EQ(GetRecordedError(), S_OK);
    EXPECT_EQ(window->CopyToBitmap(&surface, TRUE), S_OK);
    // Byte indexes the bits with kSize, so a surface of another size must not be read.
    if (surface.GetWidth() != kSize || surface.GetHeight() != kSize) return ADD_FAILURE(), lit;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (Green(surface, x, y) > 64) lit.Add(x + 0.5, y + 0.5);
    return lit;
  }
  static int Green(CDibSurface& surface, int x, int y) { return Byte(surface, x, y, 8); }
  static int Red(CDibSurface& surface, int x, int y) { return Byte(surface, x, y, 16); }
  static int Byte(CDibSurface& surface, int x, int y, int shift) {
    // Outside the picture reads as black, so callers may probe the neighbours of a pixel at the
    // border.
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return 0;
    const auto* bits = static_cast<const DWORD*>(surface.GetBits());
    // The rows are stored bottom-up: y = 0 is read from row 95.
    return (bits[size_t(kSize - 1 - y) * kSize + x] >> shift) & 0xFF;
  }
  // The volume's corners on screen, as the scene set-up projects them.
  std::vector<std::pair<double, double>> ProjectedCorners() {
    auto* device = new FakeRenderDevice;
    device->viewportWidth = device->viewportHeight = kSize;
    const double ex = (phantom.SizeX() - 1) * kVoxel, ey = (phantom.SizeY() - 1) * kVoxel,
                 ez = (phantom.SizeZ() - 1) * kVoxel;
    CMatrix4 modelView, projection, screen;
    EXPECT_EQ(ComputeViewMatrices(modelView, projection, device, settings, ex, ey, ez), S_OK);
    device->Release();
    CMatrix4::Multiply(screen, projection, modelView);
    std::vector<std::pair<double, double>> corners;
    // Corner k has bit 1 for x, 2 for y and 4 for z. The edge test relies on this order: two
    // corners that differ in one bit share an edge.
    for (int k = 0; k < 8; ++k) {
      CVector3d p{k & 1 ? ex : 0.0, k & 2 ? ey : 0.0, k & 4 ? ez : 0.0};
      screen.TransformPoint(p, p);
      corners.emplace_back((p.x + 1.0) * 0.5 * kSize, (1.0 - p.y) * 0.5 * kSize);
    }
    return corners;
  }

  VolumePhantom phantom;
  HWND parent = nullptr;
  PictureWindow* window = nullptr;
  CComObject<CRecordingProgress>* progress = nullptr;
  CRenderPropertyData settings;
};

TEST_F(VolumePipelinePictureTest, TheCubeAppearsWhereTheProjectionPutsItFromTheTopAndTurnedInSlicesAndBricks) {
  struct View {
    const char* name;
    double degrees, x, y, z;
  } views[] = {
      {"from the top", 0, 0, 0, 1},
      {"turned about x and y", 40, 1, 1, 0},
      {"turned onto its side (line slices)", 80, 1, 0, 0},
      {"turned about y (sample slices)", -75, 0, 1, 0},
  };
  for (const bool bricks : {false, true})
  for (const View& view : views) {
    SCOPED_TRACE(view.name);
    SCOPED_TRACE(bricks ? "3D bricks" : "2D slices");
    window->SetEnable3DTextures(bricks);
    // Every view starts from the unturned state, so that its angle does not add to that of the
    // view before.
    settings.ResetTransformation();
    if (view.degrees != 0) settings.Rotate(view.degrees, view.x, view.y, view.z);
    const Box expected = Footprint();
    // An empty box would make the comparison below meaningless, so the phantom must have lit
    // voxels.
    ASSERT_FALSE(expected.Empty());
    CDibSurface surface;
    const Box lit = Draw(surface);
    ASSERT_FALSE(lit.Empty()) << "the cube is drawn";
    constexpr double kTolerance = 2.5;  // pixels: one voxel of interpolated edge and rounding
    EXPECT_NEAR(lit.left, expected.left, kTolerance);
    EXPECT_NEAR(lit.right, expected.right, kTolerance);
    EXPECT_NEAR(lit.top, expected.top, kTolerance);
    EXPECT_NEAR(lit.bottom, expected.bottom, kTolerance);
    // The middle of the footprint is bright; everything well outside it is
    // background.
    const int cx = int((expected.left + expected.right) / 2), cy = int((expected.top + expected.bottom) / 2);
    EXPECT_GT(Green(surface, cx, cy), 160);
    int stray = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Outside means beyond the tolerance on at least one side. With a left edge at 20, pixel
        // 16 has its centre at 16.5, below 17.5, and must be black; pixel 17 at 17.5 is still
        // allowed.
        const bool outside = x + 0.5 < expected.left - kTolerance || x + 0.5 > expected.right + kTolerance ||
                             y + 0.5 < expected.top - kTolerance || y + 0.5 > expected.bottom + kTolerance;
        if (outside && Green(surface, x, y) != 0) ++stray;
      }
    EXPECT_EQ(stray, 0) << "background outside the cube";
    EXPECT_GT(window->GetStatistic(11), 0) << "textures drawn";
    EXPECT_GE(window->GetStatistic(10), 1);
  }
}

TEST_F(VolumePipelinePictureTest, TheFramesEdgesRunBetweenTheProjectedCornersOfTheVolume) {
  settings.ResetTransformation();
  settings.Rotate(40, 1, 1, 0);
  settings.SetDrawFrame(1);
  // Pure green keeps the cube out of the red channel, which is then free to show the frame.
  settings.SetChannelColor(0, RGB(0, 255, 0));
  const auto corners = ProjectedCorners();
  CDibSurface surface;
  ASSERT_FALSE(Draw(surface).Empty());
  // The cube is drawn green; the frame (white, dimmed where hidden) is the
  // only red in the picture.
  auto litNear = [&](double x, double y) {
    // A line may be rasterised one pixel beside its exact position, so the eight neighbours count
    // as well.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Red(surface, int(std::floor(x)) + dx, int(std::floor(y)) + dy) > 40) return true;
    return false;
  };
  int edges = 0;
  for (int a = 0; a < 8; ++a)
    for (int bit : {1, 2, 4}) {
      // Going only from a cleared bit to a set one visits each edge once: of the 8 * 3 = 24 pairs,
      // 12 remain. From corner 1 the edges lead to 3 and 5.
      if (a & bit) continue;
      const int b = a | bit;
      ++edges;
      // Four points inside each edge; the corners themselves, where three edges meet, would say
      // little about a single one.
      for (double t : {0.2, 0.4, 0.6, 0.8}) {
        const double x = corners[a].first + t * (corners[b].first - corners[a].first);
        const double y = corners[a].second + t * (corners[b].second - corners[a].second);
        if (Green(surface, int(x), int(y)) > 64) continue;  // behind the cube
        EXPECT_TRUE(litNear(x, y)) << "edge " << a << "-" << b << " at " << t << " (" << x << ", " << y << ")";
      }
    }
  EXPECT_EQ(edges, 12);
  // Nothing red far from every edge.
  auto distanceToEdges = [&](double x, double y) {
    double best = 1e9;
    for (int a = 0; a < 8; ++a)
      for (int bit : {1, 2, 4}) {
        if (a & bit) continue;
        const auto [ax, ay] = corners[a];
        const auto [bx, by] = corners[a | bit];
        // len is the squared length of the edge, which is what the division for t needs.
        const double vx = bx - ax, vy = by - ay, len = vx * vx + vy * vy;
        // The foot of the perpendicular, kept within the edge. For an edge from (0, 0) to (10, 0)
        // the point (12, 0) gives t = 1.2, which becomes 1, and a distance of 2. An edge seen end
        // on has no length and is treated as a point.
        const double t = len > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / len, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(x - ax - t * vx, y - ay - t * vy));
      }
    return best;
  };
  // The reverse of the check above: that one finds missing edges, this one finds red pixels whose
  // centre is more than two pixels from the nearest edge.
  int stray = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (Red(surface, x, y) > 40 && distanceToEdges(x + 0.5, y + 0.5) > 2.0) ++stray;
  EXPECT_EQ(stray, 0) << "frame pixels away from the projected edges";
}

}  // namespace
}  // namespace yrel::testing
