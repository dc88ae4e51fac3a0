// The interactive hardware window on Mesa: a volume frame through the
// pipeline seam (its settings handed over in order, the overlay text, the
// frame time, the parent's notifications), no pipeline at all, a render
// mode it does not draw, a mode change releasing resources, and the surface
// scene failing cleanly while the surface extractor is not there.
#include "dataserver/render3d/windows/HardwareRenderWindow.h"

#include <gtest/gtest.h>

#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/stages/VolumeTexturePipeline.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "dataserver/render3d/windows/tests/WindowTestSupport.h"
#include "platform/win/UiService.h"

namespace yrel::testing {
namespace {

// A pipeline that clears the frame to a colour and logs what it is told.
class LoggingPipeline : public CVolumeRenderPipeline {
 public:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  static CVolumeRenderPipeline* Make() { return new LoggingPipeline; }
  HRESULT Render(IRenderDevice* device, const CRenderPropertyData& settings, CImageSource&, IUnknown*) override {
    Log().push_back("render");
    return device->Clear(settings.GetBackgroundColor());
  }
  HRESULT ReleaseResources(IRenderDevice*, LONG bytes) override {
    Log().push_back("release " + std::to_string(bytes));
    return S_OK;
  }
  LONG GetStatistic(int index) override { return index == 10 ? 1 : index == 11 ? 6 : 0; }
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
    SetVolumeRenderPipelineMaker(&CVolumeTexturePipeline::Make);
    ClearRecordedError();
  }
  bool FrameOver() {
    return PumpUntil([&] { return !window->IsBusy() && !Host::Codes().empty(); });
  }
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
  SetVolumeRenderPipelineMaker(&LoggingPipeline::Make);
  settings.SetRenderMode(kRenderSurfaceAccurate);
  settings.SetBackgroundColor(RGB(0, 255, 0));
  window->SetDetailsDisplay(TRUE);
  window->SetUseXyTexturesOnly(TRUE);
  ASSERT_EQ(window->StartFrame(settings, FALSE, nullptr, progress), S_OK);
  ASSERT_TRUE(FrameOver());
  EXPECT_EQ(Host::Codes(), std::vector<WORD>{CHardwareRenderWindow::kFrameSucceeded});
  const auto& log = LoggingPipeline::Log();
  const std::vector<std::string> order = {"SetUseDisplayLists 0", "SetEnableTexturesIA 1",
                                          "SetEnablePaletteTextures 1", "SetUseXyTexturesOnly 1",
                                          "SetEnable3DTextures 0", "SetEnable3DTextureInterpolation 0", "render"};
  ASSERT_GE(log.size(), order.size());
  EXPECT_EQ(std::vector<std::string>(log.end() - order.size(), log.end()), order)
      << "display lists only for OpenGL hardware";
  EXPECT_EQ(window->GetLastStatisticsText(),
            "Mode: load single texture\nTextures Rendered: 6\nTexels Rendered: 0.0 M (0.0 MByte)\n"
            "Textures Loaded: 0\nTexels Loaded: 0.0 M (0.0 MByte)");
  EXPECT_EQ(window->GetStatistic(11), 6);
  EXPECT_LT(window->GetFrameTime(), 1.0) << "timed";
  CDibSurface surface;
  ASSERT_EQ(window->CopyToBitmap(&surface, TRUE), S_OK);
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
  EXPECT_EQ(LoggingPipeline::Log().front(), "release -1");
}

TEST_F(InteractiveRenderWindowTest, WithoutAPipelineTheVolumeFrameFailsAndAnotherModeIsNotDrawn) {
  SetVolumeRenderPipelineMaker(nullptr);
  settings.SetRenderMode(kRenderSurfaceAccurate);
  ASSERT_EQ(window->StartFrame(settings, FALSE, nullptr, progress), S_OK);
  ASSERT_TRUE(FrameOver());
  EXPECT_EQ(Host::Codes(), std::vector<WORD>{CHardwareRenderWindow::kFrameFailed});
  Host::Codes().clear();
  settings.SetRenderMode(kRenderShadow);
  ASSERT_EQ(window->StartFrame(settings, FALSE, nullptr, progress), S_OK);
  ASSERT_TRUE(window->WaitIdle());
  PumpUntil([] { return false; }, std::chrono::seconds(0));
  EXPECT_TRUE(Host::Codes().empty()) << "mode 2 is not this window's: no notification";
}

TEST_F(InteractiveRenderWindowTest, WithoutTheDeviceSurfaceExtractorASurfaceSceneFrameFails) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(16, 16, 16, {PhantomChannel{}}));
  settings.SetRenderMode(kRenderSurfaceVoxels);
  ASSERT_EQ(window->StartFrame(settings, FALSE, phantom.Image(), progress), S_OK);
  ASSERT_TRUE(FrameOver());
  EXPECT_EQ(Host::Codes(), std::vector<WORD>{CHardwareRenderWindow::kFrameFailed});
  EXPECT_FALSE(window->IsBusy());
}

}  // namespace
}  // namespace yrel::testing
