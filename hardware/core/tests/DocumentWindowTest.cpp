// The windows of a server document: its hidden child frame and view in the
// main frame, the frame opening maximised, the view showing the object
// being booted, and the frame closing with the document and not before.
#include <gtest/gtest.h>

#include "hardware/core/ChildFrame.h"
#include "hardware/core/KetraApp.h"
#include "hardware/core/KetraDocument.h"
#include "hardware/core/KetraFrameDoc.h"
#include "hardware/core/KetraView.h"
#include "hardware/core/MainFrame.h"
#include "hardware/core/RegistrySettings.h"
#include "hardware/testing/ErrorRecorder.h"
#include "platform/com/Bstr.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/Menus.h"
#include "platform/win/UiService.h"

namespace yrel::hardware {
namespace {

class DocumentWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = yrel::dao::testing::NewTestDatabasePath("windows");
    yrel::dao::testing::BuildDatabase(path, "CREATE TABLE [Ketra System] ([ID Available] TEXT(50));");
    ASSERT_TRUE(CRegistrySettings(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS).WriteString("Ketra\\Database", "Path", path));
  }
  void TearDown() override {
    for (CComObject<CKetraDoc>* document : documents) document->Release();
    KetraApplication::End();
    SetReportsSuppressed(false);  // a shutdown leaves reports dropped
    yrel::platform::ClearUiScript();
  }
  CComObject<CKetraDoc>* Open() {
    CComObject<CKetraDoc>* document = nullptr;
    EXPECT_EQ(CComObject<CKetraDoc>::CreateInstance(&document), S_OK);
    if (!document) return nullptr;
    document->AddRef();
    documents.push_back(document);
    return document;
  }
  void Close(CComObject<CKetraDoc>* document) {
    std::erase(documents, document);
    document->Release();
  }
  static CKetraView* ViewOf(CKetraDoc* document) {
    CKetraFrameDoc* window = KetraApplication::WindowDocument(document);
    if (!window) return nullptr;
    POSITION position = window->GetFirstViewPosition();
    return position ? DYNAMIC_DOWNCAST(CKetraView, window->GetNextView(position)) : nullptr;
  }
  // The pixels OnDraw changes on a white surface: how many in all, and how
  // many above or left of the text position.
  struct Ink {
    int total = 0, outside = 0;
  };
  static Ink Draw(CKetraView* view) {
    constexpr int kWidth = 400, kHeight = 60;
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    Ink ink;
    {
      CDC dc(memory);
      dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
      view->OnDraw(&dc);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          if (GetPixel(memory, x, y) == RGB(255, 255, 255)) continue;
          ++ink.total;
          if (y < CKetraView::kTextY || x < CKetraView::kTextX) ++ink.outside;
        }
      dc.Detach();
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return ink;
  }
  testing::ErrorRecorder errors;
  std::vector<CComObject<CKetraDoc>*> documents;
};

TEST_F(DocumentWindowTest, EachOpenDocumentHasAHiddenChildFrameWithItsViewInTheMainFrame) {
  CComObject<CKetraDoc>* first = Open();
  CComObject<CKetraDoc>* second = Open();
  ASSERT_TRUE(first && second);
  auto* main = DYNAMIC_DOWNCAST(CMainFrame, CWnd::FromHandlePermanent(ServerMainWindow()));
  ASSERT_TRUE(main);
  HWND frames[2] = {};
  for (CKetraDoc* document : {static_cast<CKetraDoc*>(first), static_cast<CKetraDoc*>(second)}) {
    CKetraView* view = ViewOf(document);
    ASSERT_TRUE(view);
    auto* frame = DYNAMIC_DOWNCAST(CChildFrame, view->GetParentFrame());
    ASSERT_TRUE(frame);
    EXPECT_EQ(::GetParent(frame->m_hWnd), main->m_hWndMDIClient);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_FALSE(::IsWindowVisible(frame->m_hWnd)) << "documents of automation clients stay hidden";
    frames[document == first ? 0 : 1] = frame->m_hWnd;
  }
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_EQ(GetMenu(main->m_hWnd), main->DocumentMenu());

  Close(first);
  EXPECT_FALSE(::IsWindow(frames[0])) << "the frame goes with its document";
  EXPECT_TRUE(::IsWindow(frames[1]));
  EXPECT_EQ(KetraApplication::WindowDocument(first), nullptr);
  Close(second);
  EXPECT_FALSE(::IsWindow(frames[1]));
  EXPECT_EQ(GetMenu(main->m_hWnd), main->FrameMenu());
}

TEST_F(DocumentWindowTest, TheUserCannotCloseTheFrameOfADocumentItsClientHolds) {
  CComObject<CKetraDoc>* document = Open();
  ASSERT_TRUE(document);
  CKetraView* view = ViewOf(document);
  ASSERT_TRUE(view);
  HWND frame = view->GetParentFrame()->m_hWnd;
  ::SendMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindow(frame));
  EXPECT_EQ(ViewOf(document), view);
}

TEST_F(DocumentWindowTest, TheChildFrameOpensMaximisedUnlessAskedOtherwise) {
  CComObject<CKetraDoc>* document = Open();
  ASSERT_TRUE(document);
  ASSERT_TRUE(ViewOf(document));
  CFrameWnd* frame = ViewOf(document)->GetParentFrame();
  struct Case {
    int show;
    bool zoomed;
  } cases[] = {{-1, true}, {SW_SHOWNORMAL, false}, {-1, true}};
  for (const Case& test : cases) {
    frame->ActivateFrame(test.show);
    EXPECT_EQ(::IsZoomed(frame->m_hWnd) != FALSE, test.zoomed) << test.show;
  }
}

TEST_F(DocumentWindowTest, TheViewShowsTheObjectBeingBootedOnceThereIsASystem) {
  CComObject<CKetraDoc>* document = Open();
  ASSERT_TRUE(document);
  CKetraView* view = ViewOf(document);
  ASSERT_TRUE(view);
  ASSERT_EQ(CKetraDoc::System(), nullptr);
  EXPECT_EQ(Draw(view).total, 0) << "nothing is drawn without a system";

  KetraApplication::RunCommand(kCommandBootDummy);
  ASSERT_NE(CKetraDoc::System(), nullptr);
  CComVariant step;
  VARIANT name;
  VariantInit(&name);
  name.vt = VT_BYREF | VT_VARIANT;
  name.pvarVal = &step;
  double percent = 0;
  ASSERT_EQ(document->dGetBootPercent(&name, &percent), S_OK);
  ASSERT_EQ(step.vt, VT_BSTR);
  const std::string booted = yrel::com::BstrToUtf8(step.bstrVal);
  ASSERT_FALSE(booted.empty());
  EXPECT_EQ(CKetraView::BootingName(), booted);
  const Ink ink = Draw(view);
  EXPECT_GT(ink.total, 0);
  EXPECT_EQ(ink.outside, 0) << "the name starts at (10, 10)";
}

}  // namespace
}  // namespace yrel::hardware
