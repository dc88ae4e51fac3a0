// Multiple documents in child frames of an MDI frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/Afx.h"

namespace {

// Opens documents through a CMultiDocTemplate in child frames of an MDI main frame and checks
// document lifetime, command routing and view activation. Handlers and views append to this shared
// list, so a test that reads it clears it first and then compares the whole list, order included.
// Each test builds the app, loads the main frame, makes it m_pMainWnd and adds the template before
// opening anything, and ends by destroying the main frame's window.
std::vector<std::string> g_heard;
constexpr UINT ID_WHO = 2101, ID_FRAME_CMD = 2102;

class NamedDoc : public CDocument {
  DECLARE_DYNCREATE(NamedDoc)
 public:
  void OnWho() { g_heard.push_back(GetTitle().str()); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(NamedDoc, CDocument)
BEGIN_MESSAGE_MAP(NamedDoc, CDocument)
  ON_COMMAND(ID_WHO, OnWho)
END_MESSAGE_MAP()

class PlainView : public CView {
  DECLARE_DYNCREATE(PlainView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(PlainView, CView)

class MainFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(MainFrame)
 public:
  void OnFrameCommand() { g_heard.push_back("main frame"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(MainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(MainFrame, CMDIFrameWnd)
  ON_COMMAND(ID_FRAME_CMD, OnFrameCommand)
END_MESSAGE_MAP()

// A child frame whose window refuses to be created, counting its lives.
int g_refusingFrames = 0;
class RefusingChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(RefusingChild)
 public:
  // Counting up here and down in the destructor makes 0 after a failed open mean that the frame
  // was deleted; a second run of the destructor would take the count below 0.
  RefusingChild() { ++g_refusingFrames; }
  ~RefusingChild() override { --g_refusingFrames; }
  // Answering WM_CREATE with -1 makes window creation fail, so the C++ object exists while its
  // window does not come up.
  int OnCreate(LPCREATESTRUCTA) { return -1; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RefusingChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(RefusingChild, CMDIChildWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(Mdi, AFrameWhoseWindowFailsToBeCreatedIsDeletedOnceAndTheDocumentWithIt) {
  CWinApp app("Mdi test");
  // No test deletes the frame itself; DestroyWindow at the end is the only release here.
  auto* main = new MainFrame;
  ASSERT_TRUE(main->LoadFrame(1));
  app.m_pMainWnd = main;
  auto* docTemplate =
      new CMultiDocTemplate(3, RUNTIME_CLASS(NamedDoc), RUNTIME_CLASS(RefusingChild), RUNTIME_CLASS(PlainView));
  app.AddDocTemplate(docTemplate);
  // A null path asks for a new, empty document. The null result shows that the frame's failure
  // reaches the caller instead of leaving a document without a window.
  EXPECT_EQ(docTemplate->OpenDocumentFile(nullptr), nullptr);
  EXPECT_EQ(g_refusingFrames, 0) << "the frame is gone, deleted once";
  EXPECT_TRUE(docTemplate->Documents().empty());
  main->DestroyWindow();
}

TEST(Mdi, EachDocumentGetsAChildFrameAndCommandsFollowTheActiveOne) {
  g_heard.clear();
  CWinApp app("Mdi test");
  auto* main = new MainFrame;
  ASSERT_TRUE(main->LoadFrame(1));
  app.m_pMainWnd = main;
  auto* docTemplate = new CMultiDocTemplate(2, RUNTIME_CLASS(NamedDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(PlainView));
  app.AddDocTemplate(docTemplate);
  CDocument* first = docTemplate->OpenDocumentFile(nullptr);
  ASSERT_TRUE(first);
  // OnWho reports the document's title, so the titles are what tells the two documents apart in
  // g_heard.
  first->SetTitle("first");
  CDocument* second = docTemplate->OpenDocumentFile(nullptr);
  ASSERT_TRUE(second);
  second->SetTitle("second");
  EXPECT_EQ(app.m_pMainWnd, main) << "the MDI frame stays the main window";
  EXPECT_EQ(docTemplate->Documents().size(), 2u);

  CMDIChildWnd* active = main->MDIGetActive();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->GetActiveDocument(), second);
  EXPECT_EQ(::GetParent(active->m_hWnd), main->m_hWndMDIClient);
  // The main frame's map has no entry for ID_WHO, so the command has to travel through the active
  // child to its document, while ID_FRAME_CMD ends at the main frame. Both are sent, not posted,
  // so the handlers have run before the comparison.
  main->SendMessage(WM_COMMAND, ID_WHO);
  main->SendMessage(WM_COMMAND, ID_FRAME_CMD);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"second", "main frame"}));

  // Activating the other child routes to its document.
  POSITION p = first->GetFirstViewPosition();
  // The document knows only its views, so the child frame is reached through the view's parent
  // frame.
  CMDIChildWnd* firstChild = DYNAMIC_DOWNCAST(CMDIChildWnd, first->GetNextView(p)->GetParentFrame());
  ASSERT_TRUE(firstChild);
  main->MDIActivate(firstChild);
  g_heard.clear();
  main->SendMessage(WM_COMMAND, ID_WHO);
  EXPECT_EQ(g_heard, std::vector<std::string>{"first"});

  // Closing a child ends its document and activates the remaining one.
  firstChild->SendMessage(WM_CLOSE);
  EXPECT_EQ(docTemplate->Documents().size(), 1u);
  ASSERT_TRUE(main->MDIGetActive());
  // The first child was the active one until it closed, so finding the second document here shows
  // that activation moved on.
  EXPECT_EQ(main->MDIGetActive()->GetActiveDocument(), second);
  main->DestroyWindow();
  // Destroying the main frame also ends the document that was still open. The template can still
  // be asked because the app is in scope.
  EXPECT_TRUE(docTemplate->Documents().empty());
}

// A view that notes its activations by its document's title.
class ActivatedView : public CView {
  DECLARE_DYNCREATE(ActivatedView)
 public:
  void OnDraw(CDC*) override {}
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override {
    // On activation the view must be passed as the activated one, on deactivation as the
    // deactivated one.
    EXPECT_EQ(activate ? activated : deactivated, this);
    // Gaining activation in the document titled "first" records "+first", losing it "-first". The
    // title is read at the time of the call.
    g_heard.push_back((activate ? "+" : "-") + GetDocument()->GetTitle().str());
  }
};
IMPLEMENT_DYNCREATE(ActivatedView, CView)

TEST(Mdi, AChildFramesActivationTellsItsViewThatItBecameOrStoppedBeingActive) {
  g_heard.clear();
  CWinApp app("Mdi test");
  auto* main = new MainFrame;
  ASSERT_TRUE(main->LoadFrame(1));
  app.m_pMainWnd = main;
  auto* docTemplate =
      new CMultiDocTemplate(4, RUNTIME_CLASS(NamedDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(ActivatedView));
  app.AddDocTemplate(docTemplate);
  CDocument* first = docTemplate->OpenDocumentFile(nullptr);
  ASSERT_TRUE(first);
  first->SetTitle("first");
  CDocument* second = docTemplate->OpenDocumentFile(nullptr);
  ASSERT_TRUE(second);
  second->SetTitle("second");
  POSITION p = first->GetFirstViewPosition();
  CFrameWnd* firstChild = first->GetNextView(p)->GetParentFrame();
  // Drops whatever was heard while the documents were opened, so that only the explicit activation
  // counts.
  g_heard.clear();
  main->MDIActivate(firstChild);
  // The order matters: the old view hears of its loss before the new one hears of its gain.
  EXPECT_EQ(g_heard, (std::vector<std::string>{"-second", "+first"}));
  g_heard.clear();
  main->MDIActivate(firstChild);
  EXPECT_TRUE(g_heard.empty()) << "the active child again changes nothing";
  main->DestroyWindow();
}

}  // namespace
