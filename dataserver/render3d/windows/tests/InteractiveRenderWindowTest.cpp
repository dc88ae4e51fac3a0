// The interactive hardware window on Mesa: a volume frame through the
// pipeline seam (its settings handed over in order, the overlay text, the
// frame time, the parent's notifications), no pipeline at all, a render
// mode it does not draw, a mode change releasing resources, the surfaces of
// modes 7 and 8 by pixels, and the surface scene failing cleanly while the
// surface extractor is not there.
#include "dataserver/render3d/windows/HardwareRenderWindow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/core/SceneSetup.h"
#include "dataserver/render3d/isosurface/testing/DrawingSurfaceExtractor.h"
#include "dataserver/render3d/stages/VolumeTexturePipeline.h"
#include "dataserver/render3d/testing/FakeRenderDevice.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "dataserver/render3d/windows/tests/WindowTestSupport.h"
#include "platform/win/UiService.h"

namespace yrel::testing {
namespace {

// A pipeline that clears the frame to a colour and logs what it is told.
class LoggingPipeline : public CVolumeRenderPipeline {
 public:
  // The window makes the pipeline itself through Make, so a test has no pointer to it and reads
  // this static log instead. The list has no lock: the tests read and clear it only once the
  // window is idle.
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  static CVolumeRenderPipeline* Make() { return new LoggingPipeline; }
  // Leaves the image alone, which lets the tests start a frame without one. The background colour
  // then shows in the window that the frame came from here.
  HRESULT Render(IRenderDevice* device, const CRenderPropertyData& settings, CImageSource&, IUnknown*) override {
    Log().push_back("render");
    return device->Clear(settings.GetBackgroundColor());
  }
  // Logs the number it is given. The tests look for -1, which stands for releasing everything.
  HRESULT ReleaseResources(IRenderDevice*, LONG bytes) override {
    Log().push_back("release " + std::to_string(bytes));
    return S_OK;
  }
  // Index 10 is the texture mode, 11 the number of textures. The 1 and the 6 come back in the
  // overlay text as "load single texture" and "Textures Rendered: 6", and all the other counts
  // read 0.
  LONG GetStatistic(int index) override { return index == 10 ? 1 : index == 11 ? 6 : 0; }
// Makes one override per setting that logs its own name and value, such as "SetUseDisplayLists 0",
// so both the order and the values can be compared.
#define YREL_LOGGED(Name) \
  void Name(BOOL flag) override { Log().push_back(std::string(#Name) + " " + std::to_string(flag)); }
  YREL_LOGGED(SetUseDisplayLists)
  YREL_LOGGED(SetEnableTexturesIA)
  YREL_LOGGED(SetEnablePaletteTextures)
  YREL_LOGGED(SetUseXyTexturesOnly)
  YREL_LOGGED(SetEnable3DTextures)
  YREL_LOGGED(SetEnable3DTextureInterpolation)
#undef YREL_LOGGED
};

// The parent: keeps the codes of the window's notifications.
struct Host {
  static std::vector<WORD>& Codes() {
    static std::vector<WORD> codes;
    return codes;
  }
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // In WM_COMMAND the low word of wParam is the child's id and the high word its code. Only id
    // 21, the one the fixture creates its window with, is recorded.
    if (message == WM_COMMAND && LOWORD(wParam) == 21) Codes().push_back(HIWORD(wParam));
    return DefWindowProcA(window, message, wParam, lParam);
  }
  static HWND Make() {
    static const bool registered = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &Host::Proc;
      wc.lpszClassName = "InteractiveRenderHost";
      return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    Codes().clear();
    return CreateWindowExA(0, "InteractiveRenderHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                           nullptr, nullptr);
  }
};

class Interactive : public CHardwareRenderWindow {
 public:
  bool WaitIdle() {
    // Pumps messages while it waits, so notifications that arrive in the meantime still reach the
    // host.
    return PumpUntil([this] { return !IsBusy(); });
  }
};

class InteractiveRenderWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRenderWindows();
    COpenGlBinding::ForgetModuleForTest();
    ClearRecordedError();
    yrel::platform::TakeUiCalls();
    LoggingPipeline::Log().clear();
    parent = Host::Make();
    progress = MakeRecordingProgress();
    // Parent, progress and window exist before the first ASSERT. When SetUp fails, TearDown still
    // runs, and it uses all three without a null check.
    window = new Interactive;
    ASSERT_EQ(window->Create(parent, 21), S_OK);
    ASSERT_EQ(window->SetPosition(RECT{0, 0, 64, 64}, TRUE), S_OK);
    ASSERT_TRUE(window->WaitIdle()) << "the resize over before the frames";
  }
  void TearDown() override {
    window->Destroy();
    window->Release();
    progress->Release();
    DestroyWindow(parent);
    // The pipeline maker and the surface extractor are set for the whole process. Both go back
    // only after the window is destroyed, so it never sees them change.
    SetVolumeRenderPipelineMaker(&CVolumeTexturePipeline::Make);
    DrawingSurfaceExtractor::Remove();
    ClearRecordedError();
  }
  bool FrameOver() {
    // Asks for an idle window and at least one code. An old code would satisfy it too early, so a
    // test clears the codes before the next frame it waits for in this way.
    return PumpUntil([&] { return !window->IsBusy() && !Host::Codes().empty(); });
  }
  // Lights channel c in one colour and says where a point of a cube volume
  // of `side` samples (1e-7 m each) lands in the 64 x 64 window.
  void Colour(int c, COLORREF colour) {
    // Ambient and directional light get the same colour at full intensity, so the tests can
    // recognise a channel by its strongest colour component, whatever the shading does to the
    // brightness.
    settings.SetLowerThreshold(c, 0.5);
    settings.SetAmbientLightIntensity(c, 1.0);
    settings.SetDirectionalLightIntensity(c, 1.0);
    settings.SetAmbientLightColor(c, colour);
    settings.SetDirectionalLightColor(c, colour);
  }
  void Project(int side, double x, double y, double z, double* px, double* py) {
    // Needed only for its viewport size: the view matrices depend on it, and it has to match the
    // real window's 64 x 64.
    auto* viewport = new FakeRenderDevice;
    viewport->viewportWidth = viewport->viewportHeight = 64;
    // The extent runs from the first sample to the last: 32 samples have 31 steps between them,
    // 3.1e-6 m.
    const double v = 1e-7, e = (side - 1) * v;
    CMatrix4 modelView, projection, m;
    ASSERT_EQ(ComputeViewMatrices(modelView, projection, viewport, settings, e, e, e), S_OK);
    viewport->Release();
    // The projection stands on the left, so a point goes through the model view matrix first.
    CMatrix4::Multiply(m, projection, modelView);
    // From sample index to metres, then through the matrices into the range -1 to 1. Below, x = 0
    // becomes pixel 32, and y is turned round, since it points up in the scene but down in the
    // window: y = 1 becomes row 0.
    CVector3d p{x * v, y * v, z * v};
    m.TransformPoint(p, p);
    *px = (p.x + 1) / 2 * 64;
    *py = (1 - p.y) / 2 * 64;
  }
  // Bottom-up rows again, so the window's top row is the last one in memory. The result is
  // 0x00RRGGBB, with red in the highest of the three bytes.
  DWORD Read(CDibSurface& surface, int x, int y) {
    const auto* bits = static_cast<const DWORD*>(surface.GetBits());
    return bits[size_t(surface.GetHeight() - 1 - y) * surface.GetWidth() + x] & 0xFFFFFF;
  }
  HWND parent = nullptr;
  Interactive* window = nullptr;
  CComObject<CRecordingProgress>* progress = nullptr;
  CRenderPropertyData settings;
};

TEST_F(InteractiveRenderWindowTest, AVolumeFrameGoesThroughThePipelineWithItsSettingsAndOverlay) {
  // The window already exists at this point, so the maker has to be asked after Create, when a
  // frame needs the pipeline.
  SetVolumeRenderPipelineMaker(&LoggingPipeline::Make);
  settings.SetRenderMode(kRenderSurfaceAccurate);
  // Pure green reads the same in COLORREF and in the bitmap's byte order, so the check below needs
  // no conversion.
  settings.SetBackgroundColor(RGB(0, 255, 0));
  window->SetDetailsDisplay(TRUE);
  window->SetUseXyTexturesOnly(TRUE);
  ASSERT_EQ(window->StartFrame(settings, FALSE, nullptr, progress), S_OK);
  ASSERT_TRUE(FrameOver());
  // Compares the whole list: exactly one notification for one frame.
  EXPECT_EQ(Host::Codes(), std::vector<WORD>{CHardwareRenderWindow::kFrameSucceeded});
  const auto& log = LoggingPipeline::Log();
  const std::vector<std::string> order = {"SetUseDisplayLists 0", "SetEnableTexturesIA 1",
                                          "SetEnablePaletteTextures 1", "SetUseXyTexturesOnly 1",
                                          "SetEnable3DTextures 0", "SetEnable3DTextureInterpolation 0", "render"};
  // Guards the subtraction below, which would step before the start of a shorter log.
  ASSERT_GE(log.size(), order.size());
  // Only the end of the log is compared, so entries before the settings, such as a release, are
  // allowed. The settings must come in this order and all before the rendering.
  EXPECT_EQ(std::vector<std::string>(log.end() - order.size(), log.end()), order)
      << "display lists only for OpenGL hardware";
  // Only the details display is on, so the text has no speed lines, whatever the frame time.
  EXPECT_EQ(window->GetLastStatisticsText(),
            "Mode: load single texture\nTextures Rendered: 6\nTexels Rendered: 0.0 M (0.0 MByte)\n"
            "Textures Loaded: 0\nTexels Loaded: 0.0 M (0.0 MByte)");
  EXPECT_EQ(window->GetStatistic(11), 6);
  EXPECT_LT(window->GetFrameTime(), 1.0) << "timed";
  CDibSurface surface;
  ASSERT_EQ(window->CopyToBitmap(&surface, TRUE), S_OK);
  // The corner opposite the overlay text, which starts at the top left and could cover the colour
  // there.
  EXPECT_EQ(Read(surface, 63, 63), 0x00FF00u) << "the pipeline's frame, presented";
  // The same mode keeps the resources; another releases them all first.
  LoggingPipeline::Log().clear();
  ASSERT_EQ(window->StartFrame(settings, FALSE, nullptr, progress), S_OK);
  ASSERT_TRUE(window->WaitIdle());
  for (const std::string& entry : LoggingPipeline::Log()) EXPECT_NE(entry, "release -1");
  settings.SetRenderMode(kRenderSurfaceVoxels);
  LoggingPipeline::Log().clear();
  ASSERT_EQ(window->StartFrame(settings, FALSE, nullptr, progress), S_OK);
  ASSERT_TRUE(window->WaitIdle());
  ASSERT_FALSE(LoggingPipeline::Log().empty());
  // It has to be the first entry: the old mode's resources go before any setting or rendering of
  // the new mode. Whether this frame succeeds is not checked.
  EXPECT_EQ(LoggingPipeline::Log().front(), "release -1");
}

TEST_F(InteractiveRenderWindowTest, WithoutAPipelineTheVolumeFrameFailsAndAnotherModeIsNotDrawn) {
  SetVolumeRenderPipelineMaker(nullptr);
  settings.SetRenderMode(kRenderSurfaceAccurate);
  // Starting succeeds even though the frame will fail; the failure is reported only through the
  // code sent to the parent.
  ASSERT_EQ(window->StartFrame(settings, FALSE, nullptr, progress), S_OK);
  ASSERT_TRUE(FrameOver());
  EXPECT_EQ(Host::Codes(), std::vector<WORD>{CHardwareRenderWindow::kFrameFailed});
  Host::Codes().clear();
  settings.SetRenderMode(kRenderShadow);
  ASSERT_EQ(window->StartFrame(settings, FALSE, nullptr, progress), S_OK);
  // FrameOver would be the wrong wait here, as it also waits for a code, and none is expected.
  ASSERT_TRUE(window->WaitIdle());
  // One more pump with no waiting time, so that a notification already in the queue would arrive
  // before the list is checked for being empty.
  PumpUntil([] { return false; }, std::chrono::seconds(0));
  EXPECT_TRUE(Host::Codes().empty()) << "mode 2 is not this window's: no notification";
}

// Mode 7 extracts and thins the ball's surface and paints it; mode 8 draws
// it through the surface extractor as the frame. Both show a disc of the
// ball's projected radius in the channel's colour.
TEST_F(InteractiveRenderWindowTest, SurfaceFramesShowTheBallAsADiscOfItsProjectedRadius) {
  DrawingSurfaceExtractor::Install();
  constexpr int kVolume = 32, kWindow = 64;
  // The phantom's radius is a fraction of the side: 0.3 * 32 = 9.6 samples around the centre at
  // 15.5.
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.radius = 0.3;
  ASSERT_TRUE(phantom.Build(kVolume, kVolume, kVolume, {ball}));
  settings.SetBackgroundColor(RGB(0, 0, 0));
  settings.SetViewAngle(4.0);
  Colour(0, RGB(255, 0, 0));
  // Where the ball's centre and its edge land.
  const double c = (kVolume - 1) / 2.0, r = 0.3 * kVolume;
  double cx, cy, ex, ey;
  Project(kVolume, c, c, c, &cx, &cy);
  Project(kVolume, c + r, c, c, &ex, &ey);
  // The second point differs from the centre only in x, so the distance in x is the radius in
  // pixels. The check below makes sure the disc is large compared with the tolerance of the
  // measurement.
  const double radius = ex - cx;
  ASSERT_GT(radius, 10);
  for (LONG mode : {kRenderSurfaceTriangles, kRenderSurfaceVoxels}) {
    SCOPED_TRACE(::testing::Message() << "mode " << mode);
    settings.SetRenderMode(mode);
    // Without this the code of the mode before would end the wait for the new frame.
    Host::Codes().clear();
    ASSERT_EQ(window->StartFrame(settings, FALSE, phantom.Image(), progress), S_OK);
    ASSERT_TRUE(FrameOver());
    EXPECT_EQ(Host::Codes().back(), CHardwareRenderWindow::kFrameSucceeded);
    CDibSurface surface;
    // Mode 7 paints the surfaces after the frame.
    ASSERT_TRUE(PumpUntil([&] {
      return window->WaitIdle() && window->CopyToBitmap(&surface, TRUE) == S_OK &&
             Read(surface, static_cast<int>(cx), static_cast<int>(cy)) != 0;
    }, std::chrono::seconds(20)));
    const DWORD lit = Read(surface, static_cast<int>(cx), static_cast<int>(cy));
    // Red must exceed green by more than 60 of 255. The exact value is left open, since it depends
    // on the shading.
    EXPECT_GT(lit >> 16, ((lit >> 8) & 0xFF) + 60) << "the channel's red, " << std::hex << lit;
    const int row = static_cast<int>(cy);
    int covered = 0;
    // Counts every pixel in the row that is not black, which works only because the background is
    // exactly black.
    for (int x = 0; x < kWindow; ++x) covered += Read(surface, x, row) != 0;
    // A pixel's centre lies half a pixel below its upper edge. At a distance d from the centre,
    // half the width of a disc is sqrt(R * R - d * d): with radius 20 and cy = 32.0 the row is 32,
    // d is 0.5 and the result 19.99, so about 40 pixels are covered.
    const double offset = row + 0.5 - cy;
    EXPECT_NEAR(covered / 2.0, std::sqrt(radius * radius - offset * offset), 1.5);
    // Three pixels beyond the edge there must be background again, which catches a disc that is
    // shifted or too wide.
    EXPECT_EQ(Read(surface, static_cast<int>(cx + radius + 3), row), 0u);
    EXPECT_EQ(Read(surface, 1, 1), 0u);
  }
  // Both modes have run by now and the count is still 1, so mode 7 did not use the extractor.
  EXPECT_EQ(DrawingSurfaceExtractor::s_channels, 1) << "mode 8 through the extractor";
}

// Every enabled channel shows in its colour, in both modes; a disabled one
// is absent.
TEST_F(InteractiveRenderWindowTest, EveryEnabledChannelsSurfaceShowsInItsColour) {
  DrawingSurfaceExtractor::Install();
  constexpr int kVolume = 32;
  VolumePhantom phantom;
  PhantomChannel left, right;
  // The centres lie at 0.25 * 31 = 7.75 and 0.75 * 31 = 23.25 samples. That is 15.5 apart, more
  // than the two radii of 5.76 together, so the balls do not touch and each centre shows one
  // channel only.
  left.cx = 0.25, left.radius = 0.18;
  right.cx = 0.75, right.radius = 0.18;
  ASSERT_TRUE(phantom.Build(kVolume, kVolume, kVolume, {left, right}));
  settings.SetBackgroundColor(RGB(0, 0, 0));
  settings.SetViewAngle(4.0);
  Colour(0, RGB(255, 0, 0));
  Colour(1, RGB(0, 255, 0));
  const double c = (kVolume - 1) / 2.0;
  double lx, ly, rx, ry;
  Project(kVolume, 0.25 * (kVolume - 1), c, c, &lx, &ly);
  Project(kVolume, 0.75 * (kVolume - 1), c, c, &rx, &ry);
  struct Case {
    LONG mode;
    BOOL second;
  };
  // In each mode the second channel is off first and then on, so its ball has to appear anew in
  // the later frame.
  for (const Case& k : {Case{kRenderSurfaceTriangles, FALSE}, Case{kRenderSurfaceTriangles, TRUE},
                        Case{kRenderSurfaceVoxels, FALSE}, Case{kRenderSurfaceVoxels, TRUE}}) {
    SCOPED_TRACE(::testing::Message() << "mode " << k.mode << ", second channel " << k.second);
    settings.SetRenderMode(k.mode);
    settings.SetChannelEnabled(1, k.second);
    Host::Codes().clear();
    ASSERT_EQ(window->StartFrame(settings, FALSE, phantom.Image(), progress), S_OK);
    ASSERT_TRUE(FrameOver());
    EXPECT_EQ(Host::Codes().back(), CHardwareRenderWindow::kFrameSucceeded);
    // Mode 7 paints after the frame: until the ball that changes shows.
    CDibSurface surface;
    // With the second channel on, the wait looks at the right ball, which was black in the frame
    // before. The left one would still be lit from that frame and could end the wait before mode 7
    // has painted.
    const double wx = k.second ? rx : lx, wy = k.second ? ry : ly;
    ASSERT_TRUE(PumpUntil([&] {
      return window->WaitIdle() && window->CopyToBitmap(&surface, TRUE) == S_OK &&
             Read(surface, static_cast<int>(wx), static_cast<int>(wy)) != 0;
    }, std::chrono::seconds(20)));
    const DWORD a = Read(surface, static_cast<int>(lx), static_cast<int>(ly));
    const DWORD b = Read(surface, static_cast<int>(rx), static_cast<int>(ry));
    EXPECT_GT(a >> 16, ((a >> 8) & 0xFF) + 60) << std::hex << a;
    // Green has to dominate where the second channel is on. Where it is off the pixel must be
    // exactly the background, with no trace of the right ball.
    if (k.second)
      EXPECT_GT((b >> 8) & 0xFF, (b >> 16) + 60) << std::hex << b;
    else
      EXPECT_EQ(b, 0u);
  }
  // One channel from the frame with the second switched off and two from the frame with both: 1 +
  // 2 = 3. The mode 7 frames add nothing.
  EXPECT_EQ(DrawingSurfaceExtractor::s_channels, 3) << "mode 8 draws only the enabled channels";
}

// Without a test's extractor mode 8 streams the ball's iso-surface slab by
// slab: its disc has the projected radius within a pixel.
TEST_F(InteractiveRenderWindowTest, TheStreamedSurfaceFrameShowsTheBallAtItsProjectedRadius) {
  constexpr int kVolume = 32, kWindow = 64;
  VolumePhantom phantom;
  PhantomChannel ball;
  ball.radius = 0.3;
  ASSERT_TRUE(phantom.Build(kVolume, kVolume, kVolume, {ball}));
  settings.SetBackgroundColor(RGB(0, 0, 0));
  settings.SetViewAngle(4.0);
  Colour(0, RGB(255, 0, 0));
  const double c = (kVolume - 1) / 2.0, r = 0.3 * kVolume;
  double cx, cy, ex, ey;
  Project(kVolume, c, c, c, &cx, &cy);
  Project(kVolume, c + r, c, c, &ex, &ey);
  const double radius = ex - cx;
  ASSERT_GT(radius, 10);
  settings.SetRenderMode(kRenderSurfaceVoxels);
  // No extractor is installed in this test, so the frame takes the window's own way of drawing the
  // surface.
  ASSERT_EQ(window->StartFrame(settings, FALSE, phantom.Image(), progress), S_OK);
  ASSERT_TRUE(FrameOver());
  EXPECT_EQ(Host::Codes().back(), CHardwareRenderWindow::kFrameSucceeded);
  CDibSurface surface;
  // Idle is enough here and a single copy will do, because mode 8 draws the surface as part of the
  // frame.
  ASSERT_TRUE(window->WaitIdle());
  ASSERT_EQ(window->CopyToBitmap(&surface, TRUE), S_OK);
  const int row = static_cast<int>(cy);
  const DWORD lit = Read(surface, static_cast<int>(cx), row);
  EXPECT_GT(lit >> 16, ((lit >> 8) & 0xFF) + 60) << "the channel's red, " << std::hex << lit;
  int covered = 0;
  for (int x = 0; x < kWindow; ++x) covered += Read(surface, x, row) != 0;
  const double offset = row + 0.5 - cy;
  // Measures half the covered width of the row as in the test above, but allows only one pixel of
  // difference instead of 1.5.
  EXPECT_NEAR(covered / 2.0, std::sqrt(radius * radius - offset * offset), 1.0);
  EXPECT_EQ(Read(surface, 1, 1), 0u);
  // The count is static, so a 0 here also depends on the counts of earlier tests having been
  // reset.
  EXPECT_EQ(DrawingSurfaceExtractor::s_channels, 0) << "not the test's extractor";
}

}  // namespace
}  // namespace yrel::testing
