// The off-screen window: the window, pbuffer and bitmap ways give the same
// picture, a frame that cannot render into the window falls back (kind 1
// through the pbuffer, kind 0 into the bitmap), an abort ends the call
// without a fallback, a zero size reads nothing, and the surface's size is
// the client area once the window is gone.
#include "dataserver/render3d/windows/OffscreenRenderWindow.h"

#include <gtest/gtest.h>

#include <set>

#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/windows/tests/WindowTestSupport.h"

namespace yrel::testing {
namespace {

// Clears to blue and draws a wide red line across the middle and a thin
// one from the bottom left to the top right.
class Picture : public COffscreenRenderWindow {
 public:
  explicit Picture(LONG kind) { ChangeRendererKind(kind); }
  std::set<int> failing;  // the calls (1, 2, ...) that fail
  HRESULT answer = E_FAIL;
  int calls = 0;
  RECT client{};

 protected:
  BOOL CanReuseImage() override { return TRUE; }
  HRESULT ReleaseResources(IRenderDevice*, LONG) override { return S_OK; }
  HRESULT Render(IRenderDevice* device, CProgressSink*) override {
    ++calls;
    GetClientRect(&client);
    if (failing.count(calls)) return RecordError(answer);
    static const FLOAT identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (HRESULT hr = device->Clear(RGB(0, 0, 255)); FAILED(hr)) return hr;
    device->SetProjectionMatrix(identity);
    device->SetModelViewMatrix(identity);
    const FLOAT line[12] = {-1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1};
    if (HRESULT hr = device->DrawLine(line, 5, 0, RGB(255, 0, 0)); FAILED(hr)) return hr;
    const FLOAT diagonal[12] = {-1, -1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1};
    if (HRESULT hr = device->DrawLine(diagonal, 1, 0, RGB(255, 0, 0)); FAILED(hr)) return hr;
    return Present();
  }
};

class OffscreenRenderWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRenderWindows();
    COpenGlBinding::ForgetModuleForTest();
    ClearRecordedError();
    progress = MakeRecordingProgress();
  }
  void TearDown() override {
    progress->Release();
    ClearRecordedError();
  }
  // The picture of one call, as 0x00RRGGBB rows from the top; `fourth`
  // counts the pixels whose fourth byte is not clear.
  std::vector<DWORD> Render(LONG kind, std::set<int> failing, int* path, RECT* client = nullptr, int width = 40,
                            int height = 30, int* fourth = nullptr) {
    auto* window = new Picture(kind);
    window->failing = std::move(failing);
    EXPECT_EQ(window->RenderToBitmap(width, height, progress), S_OK);
    *path = window->GetLastPath();
    if (client) *client = window->client;
    CDibSurface& surface = window->GetSurface();
    std::vector<DWORD> pixels;
    const auto* bits = static_cast<const DWORD*>(surface.GetBits());
    for (int y = 0; y < surface.GetHeight(); ++y)
      for (int x = 0; x < surface.GetWidth(); ++x) {
        const DWORD pixel = bits[size_t(surface.GetHeight() - 1 - y) * surface.GetWidth() + x];
        pixels.push_back(pixel & 0xFFFFFF);
        if (fourth && (pixel >> 24) != 0) ++*fourth;
      }
    window->Destroy();
    window->Release();
    return pixels;
  }
  CComObject<CRecordingProgress>* progress = nullptr;
};

TEST_F(OffscreenRenderWindowTest, TheThreeWaysGiveTheSamePicture) {
  int path = 0;
  RECT client{};
  const std::vector<DWORD> window = Render(1, {}, &path, &client);
  EXPECT_EQ(path, 1);
  ASSERT_EQ(window.size(), 40u * 30u);
  EXPECT_EQ(window[0], 0x0000FFu) << "the background";
  EXPECT_EQ(window[15 * 40 + 20], 0xFF0000u) << "the line across the middle";
  const std::vector<DWORD> pbuffer = Render(1, {1}, &path, &client);
  EXPECT_EQ(path, 2) << "kind 1 falls back to the pbuffer";
  EXPECT_EQ(client.right, 40) << "without a window the client area is the surface";
  EXPECT_EQ(client.bottom, 30);
  EXPECT_EQ(pbuffer, window);
  const std::vector<DWORD> bitmap = Render(1, {1, 2}, &path);
  EXPECT_EQ(path, 3);
  EXPECT_EQ(bitmap, window);
  const std::vector<DWORD> kind0 = Render(0, {1}, &path);
  EXPECT_EQ(path, 3) << "kind 0 has no pbuffer way";
  EXPECT_EQ(kind0, window);
}

TEST_F(OffscreenRenderWindowTest, AFrameOfManyReadBackBandsIsReadWholeWithItsFourthBytesClear) {
  // 301 x 250: several bands of rows, and rows not a multiple of 16 bytes.
  int path = 0, fourth = 0;
  const std::vector<DWORD> window = Render(1, {}, &path, nullptr, 301, 250, &fourth);
  EXPECT_EQ(path, 1);
  EXPECT_EQ(fourth, 0);
  const std::vector<DWORD> bitmap = Render(1, {1, 2}, &path, nullptr, 301, 250);
  EXPECT_EQ(path, 3) << "the bitmap way reads back by itself";
  ASSERT_EQ(window.size(), 301u * 250u);
  EXPECT_EQ(window, bitmap);
  EXPECT_EQ(window[125 * 301 + 150], 0xFF0000u);
  EXPECT_EQ(window[20 * 301 + 20], 0x0000FFu);
}

TEST_F(OffscreenRenderWindowTest, AnAbortEndsTheCallWithoutAFallbackAndAZeroSizeReadsNothing) {
  auto* window = new Picture(1);
  window->failing = {1};
  window->answer = E_ABORT;
  EXPECT_EQ(window->RenderToBitmap(40, 30, progress), E_ABORT);
  EXPECT_EQ(window->calls, 1);
  EXPECT_EQ(window->GetLastPath(), 0);
  window->failing.clear();
  EXPECT_EQ(window->RenderToBitmap(0, 30, progress), S_OK);
  EXPECT_EQ(window->GetSurface().GetWidth(), 0);
  EXPECT_EQ(window->calls, 1);
  // A failure everywhere is the last way's.
  window->failing = {2, 3, 4};
  window->answer = static_cast<HRESULT>(0x80150001);
  EXPECT_EQ(window->RenderToBitmap(20, 10, progress), static_cast<HRESULT>(0x80150001));
  EXPECT_EQ(window->calls, 4);
  window->Destroy();
  window->Release();
}

TEST_F(OffscreenRenderWindowTest, AQuitOfTheCallersLoopIsKeptForIt) {
  auto* window = new Picture(0);
  PostQuitMessage(7);
  // Met while the frame runs, the quit ends the wait (the frame is stopped);
  // met after it, the frame stands.
  const HRESULT hr = window->RenderToBitmap(16, 16, progress);
  EXPECT_TRUE(hr == S_OK || hr == E_ABORT) << std::hex << hr;
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit is still there";
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "and only once";
  window->Destroy();
  window->Release();
}

}  // namespace
}  // namespace yrel::testing
