// Render windows on Mesa and on the back-end table: OpenGL kinds created,
// rendered on their thread, painted, read back, re-created on a resize and
// a display change, mouse messages passed to the parent; the message
// painted without OpenGL or Direct3D; renderer texts and the capability
// report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/device/tests/DeviceTestSupport.h"
#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/windows/tests/WindowTestSupport.h"
#include "platform/base/Module.h"
#include "platform/win/DisplayChangeWatch.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::testing {
namespace {

// The host window: records the mouse messages that reach it.
struct Parent {
  // A static list, because the window procedure is a plain callback without an object. Make
  // empties it for each new host.
  static std::vector<std::pair<UINT, LPARAM>>& Mouse() {
    static std::vector<std::pair<UINT, LPARAM>> mouse;
    return mouse;
  }
  // Keeps every message from WM_MOUSEMOVE to WM_MOUSEWHEEL, which includes the button messages,
  // and answers 7. A test that gets 7 back from the child knows that the parent's result was
  // returned, not just that the message was passed on.
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) {
      Mouse().push_back({message, lParam});
      return 7;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  static HWND Make() {
    // The class is registered once in the process, on the first call; registering the same name
    // again would fail.
    static const bool registered = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &Parent::Proc;
      wc.lpszClassName = "RenderWindowTestParent";
      return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    Mouse().clear();
    return CreateWindowExA(0, "RenderWindowTestParent", "host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                           nullptr, nullptr, nullptr);
  }
};

class HardwareRenderWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The OpenGL binding, the back ends and the recorded error are shared by the whole process.
    // They are reset here and again in TearDown, so a test neither inherits nor leaves behind such
    // state.
    StartRenderWindows();
    COpenGlBinding::ForgetModuleForTest();
    RecordingBackEnds::Remove();
    ClearRecordedError();
    parent = Parent::Make();
    progress = MakeRecordingProgress();
  }
  void TearDown() override {
    // Tests that create several windows release each one and set the pointer to null. What is left
    // here is the window of a single-window test or of one that stopped at a failed ASSERT. It
    // goes before the parent that hosts it.
    if (window) {
      window->Destroy();
      window->Release();
    }
    progress->Release();
    DestroyWindow(parent);
    COpenGlBinding::ForgetModuleForTest();
    RecordingBackEnds::Remove();
    ClearRecordedError();
  }
  // The client area's pixel as the window shows it (COLORREF).
  COLORREF Shown(int x, int y) {
    // Reads from the window itself, so it sees what was presented or painted. GetPixel gives
    // 0x00BBGGRR, the reverse of Read's order, so the two results cannot be compared directly.
    HDC dc = GetDC(window->GetWindow());
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window->GetWindow(), dc);
    return colour;
  }
  // The rows are stored bottom up, so y = 0 is the last row: in a 64 x 48 surface the pixel (5, 0)
  // has the index 47 * 64 + 5 = 3013. The mask drops the unused top byte. The result is
  // 0x00RRGGBB.
  DWORD Read(CDibSurface& surface, int x, int y) {
    const auto* bits = static_cast<const DWORD*>(surface.GetBits());
    return bits[static_cast<size_t>(surface.GetHeight() - 1 - y) * surface.GetWidth() + x] & 0xFFFFFF;
  }
  HWND parent = nullptr;
  TestWindow* window = nullptr;
  CComObject<CRecordingProgress>* progress = nullptr;
};

TEST_F(HardwareRenderWindowTest, BothOpenGlKindsRenderOnTheirThreadAndReadTheFrameBack) {
  for (LONG kind : {0L, 1L}) {
    window = new TestWindow(kind);
    window->reuse = true;
    window->colour = kind == 0 ? RGB(255, 0, 0) : RGB(0, 128, 255);
    ASSERT_EQ(window->Create(parent, 11), S_OK);
    ASSERT_TRUE(window->HasOpenGl());
    ASSERT_EQ(window->SetPosition(RECT{10, 20, 74, 68}, TRUE), S_OK);
    EXPECT_TRUE(window->SwapPreservesImage()) << "the platform's swap copies";
    ASSERT_TRUE(window->WaitIdle()) << "the resize over before the frame";
    ASSERT_EQ(window->StartRender(progress), S_OK);
    ASSERT_TRUE(window->WaitIdle());
    // Being idle is not enough: the wait goes on pumping messages until the window has counted its
    // finished frame. Only then is the last code read.
    ASSERT_TRUE(PumpUntil([&] { return window->done == 1; }));
    EXPECT_EQ(window->Codes().back(), CRenderWindowBase::kFrameDone);
    CDibSurface surface;
    ASSERT_EQ(window->CopyToBitmap(&surface, TRUE), S_OK);
    ASSERT_EQ(surface.GetWidth(), 64);
    ASSERT_EQ(surface.GetHeight(), 48);
    // The byte order differs from the window's colour: RGB(0, 128, 255) is the COLORREF 0xFF8000
    // but reads back as 0x0080FF.
    const DWORD expected = kind == 0 ? 0xFF0000 : 0x0080FF;  // 0x00RRGGBB
    // The four corners and a point near the middle, so a frame that covers only part of the 64 x
    // 48 surface fails.
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {31, 23}}) EXPECT_EQ(Read(surface, x, y), expected);
    EXPECT_EQ(Shown(5, 5), window->colour.load()) << "the swap showed it";
    // A repaint presents the kept frame again instead of painting.
    InvalidateRect(window->GetWindow(), nullptr, FALSE);
    // UpdateWindow sends WM_PAINT directly, so the repaint is over when it returns and no pumping
    // is needed before the checks.
    UpdateWindow(window->GetWindow());
    EXPECT_EQ(window->paints, 0);
    EXPECT_EQ(Shown(5, 5), window->colour.load());
    window->Destroy();
    window->Release();
    // Without this TearDown would destroy and release the same window a second time.
    window = nullptr;
  }
}

TEST_F(HardwareRenderWindowTest, ANewRectangleRecreatesTheOpenGlWindowTheSameOneDoesNot) {
  window = new TestWindow(0);
  ASSERT_EQ(window->Create(parent, 11), S_OK);
  ASSERT_EQ(window->SetPosition(RECT{0, 0, 40, 30}, TRUE), S_OK);
  // The handle serves as the sign of re-creation: a changed rectangle must give a new one, a
  // repeated one must not.
  HWND first = window->GetWindow();
  ASSERT_EQ(window->SetPosition(RECT{0, 0, 40, 30}, TRUE), S_OK);
  EXPECT_EQ(window->GetWindow(), first);
  ASSERT_EQ(window->SetPosition(RECT{5, 5, 85, 65}, TRUE), S_OK);
  EXPECT_NE(window->GetWindow(), first) << "the pixel format and contexts fit the new size";
  EXPECT_TRUE(window->HasOpenGl());
  // The child id has to survive the re-creation, since a parent tells its children's notifications
  // apart by it.
  EXPECT_EQ(GetDlgCtrlID(window->GetWindow()), 11);
  RECT client{};
  window->GetClientRect(&client);
  // 85 - 5 = 80 and 65 - 5 = 60: the client area takes up the whole rectangle, with no border.
  EXPECT_EQ(client.right, 80);
  EXPECT_EQ(client.bottom, 60);
  ASSERT_EQ(window->SetPosition(RECT{0, 0, 0, 0}, TRUE), S_OK);
  EXPECT_FALSE(IsWindowVisible(window->GetWindow())) << "an empty rectangle hides it";
}

TEST_F(HardwareRenderWindowTest, ADisplayChangeRecreatesTheWindowInPlaceWithItsVisibility) {
  window = new TestWindow(0);
  ASSERT_EQ(window->Create(parent, 11), S_OK);
  ASSERT_EQ(window->SetPosition(RECT{12, 14, 62, 54}, TRUE), S_OK);
  HWND before = window->GetWindow();
  // The platform tells every top-level window, the hidden display-change window among them.
  yrel::platform::win::NotifyDisplayChanged();
  // The new window appears while messages are pumped. The second condition keeps the wait from
  // ending on a null handle, which also differs from the old one.
  ASSERT_TRUE(PumpUntil([&] { return window->GetWindow() != before && window->GetWindow(); }));
  RECT rect{};
  window->GetWindowRect(&rect);
  // GetWindowRect gives screen coordinates, while SetPosition took the parent's. The call treats
  // the RECT as two points, top left and bottom right, and converts both.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 12);
  EXPECT_EQ(rect.top, 14);
  EXPECT_EQ(rect.right, 62);
  EXPECT_EQ(rect.bottom, 54);
  EXPECT_TRUE(IsWindowVisible(window->GetWindow()));
  EXPECT_TRUE(window->HasOpenGl());
}

TEST_F(HardwareRenderWindowTest, MouseMessagesReachTheParentInItsCoordinates) {
  window = new TestWindow(0);
  ASSERT_EQ(window->Create(parent, 11), S_OK);
  ASSERT_EQ(window->SetPosition(RECT{30, 40, 130, 140}, TRUE), S_OK);
  for (UINT message : {UINT(WM_LBUTTONDOWN), UINT(WM_RBUTTONDOWN), UINT(WM_MBUTTONUP), UINT(WM_MOUSEMOVE)})
    EXPECT_EQ(SendMessageA(window->GetWindow(), message, 0, MAKELPARAM(5, 6)), 7) << "the parent's answer";
  ASSERT_EQ(Parent::Mouse().size(), 4u);
  for (auto [message, lParam] : Parent::Mouse()) {
    // The child lies at (30, 40) in the parent, so its point (5, 6) must arrive as (35, 46).
    EXPECT_EQ(LOWORD(lParam), 35) << message;
    EXPECT_EQ(HIWORD(lParam), 46) << message;
  }
}

TEST_F(HardwareRenderWindowTest, WithoutTheOpenGlModuleTheWindowStaysAndSaysSo) {
  OpenGlModuleNames names;  // put back at the end
  // Both names now lead to files that do not exist. The binding is forgotten afterwards, so that
  // the window has to look the module up again under these names.
  yrel::platform::RegisterLibraryAlias("OPENGL32", "/nonexistent/opengl32.so");
  yrel::platform::RegisterLibraryAlias("OPENGL", "/nonexistent/opengl.so");
  COpenGlBinding::ForgetModuleForTest();
  window = new TestWindow(1);
  // Creation still succeeds without OpenGL, unlike the Direct3D kinds below, which return an error
  // although their window stays.
  ASSERT_EQ(window->Create(parent, 11), S_OK);
  EXPECT_FALSE(window->HasOpenGl());
  ASSERT_EQ(window->SetPosition(RECT{0, 0, 200, 40}, TRUE), S_OK);
  InvalidateRect(window->GetWindow(), nullptr, FALSE);
  UpdateWindow(window->GetWindow());
  EXPECT_EQ(Shown(1, 1), RGB(255, 255, 255));
  int dark = 0;
  // Counts the pixels that are not white in row 20, halfway down the 40 high window. More than 20
  // of them show that a line of text is there, without depending on the shape of the letters.
  for (int x = 0; x < 200; ++x)
    if (Shown(x, 20) != RGB(255, 255, 255)) ++dark;
  EXPECT_GT(dark, 20) << "the centred line \"No OpenGL library available.\"";
  CSafeString name;
  EXPECT_EQ(window->GetRendererName(&name), S_OK);
  EXPECT_TRUE(name.IsEmpty());
}

TEST_F(HardwareRenderWindowTest, Direct3dKindsWithoutABackEndKeepTheWindowAndTheirKind) {
  for (LONG kind : {2L, 3L, 4L}) {
    window = new TestWindow(kind);
    // The error and the window come together: a caller must not take the failure to mean that
    // there is no window to destroy.
    EXPECT_EQ(window->Create(parent, 11), kErrNoDirect3dDevice);
    ASSERT_NE(window->GetWindow(), nullptr) << "kept, to paint its message";
    EXPECT_FALSE(window->HasBackEnd());
    // The kind asked for is kept even though it could not be set up.
    EXPECT_EQ(window->GetRendererKind(), kind);
    ASSERT_EQ(window->SetPosition(RECT{0, 0, 200, 40}, TRUE), S_OK);
    InvalidateRect(window->GetWindow(), nullptr, FALSE);
    UpdateWindow(window->GetWindow());
    EXPECT_EQ(Shown(1, 1), RGB(255, 255, 255));
    CSafeString text;
    EXPECT_EQ(window->GetRendererName(&text), S_OK);
    EXPECT_TRUE(text.IsEmpty());
    CDibSurface surface;
    EXPECT_EQ(window->CopyToBitmap(&surface, TRUE), kErrNoDirect3dDevice);
    ClearRecordedError();
    // The kind can change to OpenGL in place.
    EXPECT_EQ(window->ChangeRendererKind(0), S_OK);
    EXPECT_TRUE(window->HasOpenGl());
    EXPECT_EQ(window->GetRendererKind(), 0);
    window->Destroy();
    window->Release();
    window = nullptr;
  }
}

TEST_F(HardwareRenderWindowTest, ABackEndThatCannotSetUpIsTriedInOrderAndOnlyResolutionKeepsTheWindow) {
  RecordingBackEnds::Install();
  SetRenderBackEndMaker(1, &RecordingBackEnds::Make);
  struct Case {
    HRESULT failure;
    // Whether the window outlives the failure. Two results keep it, the resolution error and the
    // missing device; the general Direct3D error leaves no handle.
    bool kept;
  } cases[] = {{kErrDirect3dResolution, true}, {kErrNoDirect3dDevice, true}, {kErrDirect3d, false}};
  for (const Case& c : cases) {
    // Set before the window is made, because Create already runs the back end's Initialize and
    // returns its result.
    RecordingBackEnds::InitializeResult() = c.failure;
    window = new TestWindow(4);
    EXPECT_EQ(window->Create(parent, 11), c.failure);
    EXPECT_EQ(window->GetWindow() != nullptr, c.kept) << std::hex << c.failure;
    // Destroy is called for each case, also for the window whose failed creation left it without a
    // handle.
    window->Destroy();
    window->Release();
    window = nullptr;
  }
  RecordingBackEnds::InitializeResult() = S_OK;
  window = new TestWindow(4);
  ASSERT_EQ(window->Create(parent, 11), S_OK);
  const auto log = RecordingBackEnds::Last()->Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].name, "Initialize");
  EXPECT_EQ(log[0].numbers, (std::vector<double>{1, 1, 1, 1})) << "kind 4: hardware rasterizer and vertices";
  EXPECT_TRUE(window->SwapPreservesImage());
  CSafeString text;
  EXPECT_EQ(window->GetRendererName(&text), S_OK);
  EXPECT_STREQ(text, "Recording adapter");
  EXPECT_EQ(window->GetRendererVersion(&text), S_OK);
  EXPECT_STREQ(text, "8");
  ASSERT_EQ(window->SetPosition(RECT{0, 0, 50, 40}, TRUE), S_OK);
  // The resize reaches the back end some time after SetPosition returns, so the test waits for it
  // instead of checking at once.
  ASSERT_TRUE(PumpUntil([&] { return RecordingBackEnds::Last()->Count("Resize") > 0; }));
}

TEST_F(HardwareRenderWindowTest, TheRendererTextsAndTheCapabilityReportOfOpenGl) {
  window = new TestWindow(0);
  ASSERT_EQ(window->Create(parent, 11), S_OK);
  ASSERT_EQ(window->SetPosition(RECT{0, 0, 32, 32}, TRUE), S_OK);
  CSafeString name, version, report;
  ASSERT_EQ(window->GetRendererName(&name), S_OK);
  EXPECT_NE(std::string(name).find(", "), std::string::npos) << name;
  // A name of just the separator ", " would pass the check above; this one asks for more than
  // that.
  EXPECT_GT(std::string(name).size(), 2u);
  ASSERT_EQ(window->GetRendererVersion(&version), S_OK);
  ASSERT_FALSE(version.IsEmpty());
  // The cast is needed because isdigit is undefined for negative values, which a plain char can
  // hold.
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(std::string(version)[0]))) << version;
  ASSERT_EQ(window->GetCapabilityReport(&report), S_OK);
  const std::string text(report);
  // Position 0, not merely found: the report has to begin with these words.
  EXPECT_EQ(text.find("On board memory for render resources: 0.0 MByte\nTexture coordinate size range: "), 0u)
      << "llvmpipe books nothing: " << text;
  EXPECT_NE(text.find("\nRequires square textures no\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nSupports RGBA textures: yes"), std::string::npos) << text;
  // Fixes the number of line breaks, so a line added to or lost from the report fails even where
  // its text is not compared.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
}

}  // namespace
}  // namespace yrel::testing
