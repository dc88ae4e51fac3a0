// The pseudo-3D view on a machine without OpenGL: no module stands behind
// the OpenGL names, so the view says it cannot make its rendering window,
// paints a white area and refuses to print or copy its surface.
#include <gtest/gtest.h>

#include <string>

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/modes/Pseudo3dView.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/Module.h"
#include "platform/gl/WinGl.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace Pseudo3dViewWithoutOpenGlTests {
namespace {

constexpr const char* kGlNames[] = {"OPENGL32", "OPENGL32.DLL", "OPENGL", "OPENGL.DLL", "MESAGL", "MESAGL.DLL"};

class Pseudo3dViewWithoutOpenGlTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::gl::RegisterOpenGlModules();
    // Where the OpenGL names lead now, to be given back afterwards.
    char path[1024] = {};
    if (HMODULE gl = ::GetModuleHandleA("libyrel_gl.so"); gl && ::GetModuleFileNameA(gl, path, sizeof path)) {
      restore_ = path;
      restore_ = restore_.substr(0, restore_.find_last_of('/') + 1) + "libyrel_opengl32.so";
    }
    for (const char* name : kGlNames) yrel::platform::RegisterLibraryAlias(name, "/nonexistent/libyrel_opengl32.so");
    app_->SetRegistryKey("Yrel");
    app_->m_pszProfileName = "Pseudo3dViewWithoutOpenGlTest";
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
    ASSERT_NE(Fill(document_, 1, 1, 2, 40, 60, kImageType12Bit), nullptr);
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModePseudo3d, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    ASSERT_NE(handle, nullptr);
    view_ = dynamic_cast<CPseudo3dView*>(handle->GetView());
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 300, 200, TRUE);
  }
  void TearDown() override {
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    if (!restore_.empty())
      for (const char* name : kGlNames) yrel::platform::RegisterLibraryAlias(name, restore_.c_str());
    RecordingDocumentTest::TearDown();
  }
  SessionDouble session_;
  CRecordingDocument document_;
  CPseudo3dView* view_ = nullptr;
  std::string restore_;
};

TEST_F(Pseudo3dViewWithoutOpenGlTest, TheViewSaysSoPaintsWhiteAndDoesNotPrint) {
  // (The window's set-up runs the view's first update twice, and so says it twice.)
  const std::vector<std::string> shown = Shown();
  ASSERT_FALSE(shown.empty());
  for (const std::string& text : shown) EXPECT_EQ(text, "Can not initialize the rendering window.");
  EXPECT_EQ(view_->GetRenderer(), nullptr);
  for (int mode : {1303, 1307}) {
    SCOPED_TRACE(mode);
    view_->SetDiagramMode(mode);
    // The picture the view paints: white where the surface would be.
    const std::unique_ptr<Surface> picture = DrawIntoSurface(view_);
    RECT client{};
    ::GetClientRect(view_->m_hWnd, &client);
    const int right = client.right - 2 * ::GetSystemMetrics(SM_CXVSCROLL);
    const int bottom = client.bottom - ::GetSystemMetrics(SM_CYHSCROLL);
    ASSERT_GT(right, 20);
    ASSERT_GT(bottom, 20);
    int other = 0;
    for (int y = 0; y < bottom; y += 4)
      for (int x = 0; x < right; x += 4) other += picture->Pixel(x, y) != 0xFFFFFFu;
    EXPECT_EQ(other, 0);
    // A print of the surface fails, and so does a copy into a bitmap of its own.
    Surface page(400, 300);
    CDC dc(page.dc());
    const RECT rect{0, 0, 400, 300};
    EXPECT_FALSE(view_->DrawToMetafile(&dc, 0, &rect, 1.0, 1.0));
    EXPECT_FALSE(view_->RenderToDC(page.dc(), 0, 0, 400, 300));
  }
}

}  // namespace
}  // namespace Pseudo3dViewWithoutOpenGlTests
