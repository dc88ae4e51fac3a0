// The framework: run-time classes, command routing through frame, view,
// document and application, dialog bars, painting, printing and data
// exchange in dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/afx/tests/AppFixture.h"
#include "platform/afx/Afx.h"
#include "platform/afx/AppSlot.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowCapture.h"

namespace {

// Two values are shared on purpose: IDC_BAR_GO equals ID_DOC_ONLY and IDC_BAR_IDLE equals
// ID_NOBODY. A bar button sends its control id as the command id, so Go ends in the document and
// Idle finds no handler.
constexpr UINT ID_VIEW_ONLY = 2001, ID_DOC_ONLY = 2002, ID_FRAME_ONLY = 2003, ID_APP_ONLY = 2004, ID_BOTH = 2005,
               ID_NOBODY = 2006, IDD_BAR = 400, IDC_BAR_GO = 2002, IDC_BAR_IDLE = 2006, IDD_VALUES = 401;

// Each command handler adds its receiver's name here, so a test sees who handled a command and how
// often. It has to be cleared before each command that is checked.
std::vector<std::string> g_handled;

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("Framework test") {}
  void OnAppOnly() { g_handled.push_back("app"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
  ON_COMMAND(ID_APP_ONLY, OnAppOnly)
END_MESSAGE_MAP()

class TestDoc : public CDocument {
  // The document template creates the document from its run-time class, which needs this macro and
  // a default constructor.
  DECLARE_DYNCREATE(TestDoc)
 public:
  int value = 0;
  // m_bAutoDelete is not public, hence this method. With FALSE, closing the document leaves the
  // object alive and the caller has to delete it.
  void KeepAfterClose() { m_bAutoDelete = FALSE; }
  BOOL OnNewDocument() override {
    // The 7 marks a document that went through OnNewDocument; it starts as 0, and the view paints
    // red for 7 alone.
    value = 7;
    return CDocument::OnNewDocument();
  }
  void OnDocOnly() { g_handled.push_back("document"); }
  // The view handles the same command, so this one must not run while the view is asked first.
  void OnBoth() { g_handled.push_back("document"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
  ON_COMMAND(ID_DOC_ONLY, OnDocOnly)
  ON_COMMAND(ID_BOTH, OnBoth)
END_MESSAGE_MAP()

// Draws a filled square whose colour comes from the document, and on paper
// one page per document value unit (pages counted for the test).
class TestView : public CView {
  DECLARE_DYNCREATE(TestView)
 public:
  // Counts calls of OnPrint, so a page printed in two copies counts twice.
  int printedPages = 0;
  int updates = 0;
  void OnDraw(CDC* dc) override {
    auto* doc = static_cast<TestDoc*>(GetDocument());
    CRect square(10, 10, 30, 30);
    // Red needs a document whose value is 7; a view without a document, or with an uninitialised
    // one, paints blue.
    dc->FillSolidRect(&square, doc && doc->value == 7 ? RGB(200, 0, 0) : RGB(0, 0, 200));
  }
  void OnUpdate(CView* sender, LPARAM hint, CObject* object) override {
    ++updates;
    CView::OnUpdate(sender, hint, object);
  }
  BOOL OnPreparePrinting(CPrintInfo* info) override {
    // The last page has to be set before DoPreparePrinting, which offers the page range in the
    // print dialog.
    info->SetMaxPage(3);
    return DoPreparePrinting(info);
  }
  // Overrides the base method, which would call OnDraw, so a printed page has just its label. The
  // position counts from m_rectDraw, the printable part of the page.
  void OnPrint(CDC* dc, CPrintInfo* info) override {
    ++printedPages;
    CString label;
    label.Format("Page %u", info->m_nCurPage);
    dc->TextOut(info->m_rectDraw.left + 50, info->m_rectDraw.top + 50, label);
  }
  void OnViewOnly() { g_handled.push_back("view"); }
  void OnBoth() { g_handled.push_back("view"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
  ON_COMMAND(ID_VIEW_ONLY, OnViewOnly)
  ON_COMMAND(ID_BOTH, OnBoth)
END_MESSAGE_MAP()

// A view that refuses its window (at WM_CREATE or before it) and counts the
// objects of its class that are destroyed.
int g_refusingViewsDeleted = 0;
// Chooses between the two ways to refuse. It outlives a test, so whoever sets it has to set it
// back.
bool g_refuseBeforeWindow = false;
class RefusingView : public CView {
  DECLARE_DYNCREATE(RefusingView)
 public:
  // Counts deletions: 1 for a refused view is right, 0 would be a leak and 2 a double delete.
  ~RefusingView() override { ++g_refusingViewsDeleted; }
  void OnDraw(CDC*) override {}
  // Refusing here stops the creation before there is a window, so no window message can clean up
  // the view. Refusing in OnCreate fails while the window exists and is being taken down again.
  // The two paths reach the view's deletion differently, so both are tested.
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override { return !g_refuseBeforeWindow && CView::PreCreateWindow(cs); }
  int OnCreate(LPCREATESTRUCTA) { return -1; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RefusingView, CView)
BEGIN_MESSAGE_MAP(RefusingView, CView)
  ON_WM_CREATE()
END_MESSAGE_MAP()

class TestFrame : public CFrameWnd {
  DECLARE_DYNCREATE(TestFrame)
 public:
  CDialogBar bar;
  int OnCreate(LPCREATESTRUCTA cs) {
    // The base goes first, as it sets up the frame's own contents. Returning -1 makes the creation
    // of the window fail.
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    if (!bar.Create(this, IDD_BAR, CBRS_TOP | WS_VISIBLE, AFX_IDW_DIALOGBAR)) return -1;
    return 0;
  }
  void OnFrameOnly() { g_handled.push_back("frame"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(ID_FRAME_ONLY, OnFrameOnly)
END_MESSAGE_MAP()

void AddResources() {
  // SetUp calls this for every test, while the registered dialogs stay for the whole process, so
  // they are added once.
  static bool added = false;
  if (added) return;
  added = true;
  // Gives the names in the scripts their numbers. The bar's buttons get command ids, and the tests
  // address the controls of the values dialog by 3001 to 3007 directly.
  const std::vector<std::pair<std::string, int>> symbols = {
      {"IDD_BAR", IDD_BAR}, {"IDC_GO", IDC_BAR_GO}, {"IDC_IDLE", IDC_BAR_IDLE}, {"IDD_VALUES", IDD_VALUES},
      {"IDC_COUNT", 3001},  {"IDC_GAIN", 3002},     {"IDC_NAME", 3003},       {"IDC_CHECK", 3004},
      {"IDC_LINE", 3005},   {"IDC_FRAME", 3006},    {"IDC_KIND", 3007}};
  // WS_GROUP on "Line" begins the radio group, so the data exchange counts from there: Line is 0
  // and Frame is 1.
  const char* scripts[] = {
      R"(IDD_BAR DIALOG 0, 0, 300, 20
         STYLE WS_CHILD
         BEGIN
           PUSHBUTTON "Go", IDC_GO, 2, 2, 40, 14
           PUSHBUTTON "Idle", IDC_IDLE, 50, 2, 40, 14
         END)",
      R"(IDD_VALUES DIALOGEX 0, 0, 200, 100
         STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
         CAPTION "Values"
         FONT 8, "MS Sans Serif"
         BEGIN
           EDITTEXT IDC_COUNT, 7, 7, 60, 14
           EDITTEXT IDC_GAIN, 7, 25, 60, 14
           EDITTEXT IDC_NAME, 7, 43, 60, 14
           AUTOCHECKBOX "Bleach", IDC_CHECK, 80, 7, 60, 10
           AUTORADIOBUTTON "Line", IDC_LINE, 80, 20, 60, 10, WS_GROUP
           AUTORADIOBUTTON "Frame", IDC_FRAME, 80, 32, 60, 10
           COMBOBOX IDC_KIND, 80, 45, 60, 60, CBS_DROPDOWNLIST
           DEFPUSHBUTTON "OK", IDOK, 90, 80, 50, 14
           PUSHBUTTON "Cancel", IDCANCEL, 143, 80, 50, 14
         END)",
  };
  for (const char* script : scripts) {
    int id;
    DialogTemplate dialog;
    std::string error;
    // The parser fills in id and dialog, or error if it fails. ASSERT returns from this function
    // alone, which has to be void for it.
    ASSERT_TRUE(yrel::platform::ParseDialogResource(script, symbols, id, dialog, error)) << error;
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(id), dialog);
  }
}

class FrameworkTest : public AppFixture<TestApp> {
 protected:
  void SetUp() override {
    AddResources();
    g_handled.clear();
    // A new application for each test, so main window and templates do not carry over.
    app_ = std::make_unique<TestApp>();
    // Not deleted here: AddDocTemplate hands the template to the application.
    auto* docTemplate = new CSingleDocTemplate(1, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView));
    app_->AddDocTemplate(docTemplate);
  }
  // OnFileNew lets the one template create document, frame and view, and the frame becomes the
  // main window. The tests check the result for null before they use it.
  TestFrame* Open() {
    app_->OnFileNew();
    return static_cast<TestFrame*>(app_->m_pMainWnd);
  }
};

TEST_F(FrameworkTest, RuntimeClassesCreateObjectsByName) {
  // The object is created from its name alone and never gets a window, so a plain delete is enough
  // at the end.
  CObject* made = CRuntimeClass::CreateObject("TestView");
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CView)));
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_FALSE(made->IsKindOf(RUNTIME_CLASS(CDocument)));
  // The checked cast returns null for an unrelated class, where a static_cast would return a
  // pointer to the wrong type.
  EXPECT_EQ(DYNAMIC_DOWNCAST(CDocument, made), nullptr);
  delete made;
  EXPECT_EQ(CRuntimeClass::CreateObject("CView"), nullptr) << "an abstract class is not creatable";
  EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
  EXPECT_STREQ(RUNTIME_CLASS(TestDoc)->m_pBaseClass->m_lpszClassName, "CDocument");
}

// A module's registrations end as it is unloaded: its classes leave the
// list, wherever they stand in it, and the others are still found.
TEST_F(FrameworkTest, AClassLeavesTheListWhenItsRegistrationEnds) {
  // The list refers to these objects themselves, as FromName returns their addresses. They are
  // static, and their time in the list is set by the AFX_CLASSINIT objects below.
  static CRuntimeClass early = {"UnloadedEarly", 8, 0xFFFF, nullptr, nullptr, nullptr};
  static CRuntimeClass late = {"UnloadedLate", 8, 0xFFFF, nullptr, nullptr, nullptr};
  {
    // Held by pointer so that this registration can end before the later one, against the usual
    // order of scopes.
    auto first = std::make_unique<AFX_CLASSINIT>(&early);
    const AFX_CLASSINIT second(&late);
    EXPECT_EQ(CRuntimeClass::FromName("UnloadedEarly"), &early);
    EXPECT_EQ(CRuntimeClass::FromName("UnloadedLate"), &late);
    first.reset();  // behind the head of the list
    EXPECT_EQ(CRuntimeClass::FromName("UnloadedEarly"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("UnloadedLate"), &late);
  }
  // The second registration ended with its scope, this time at the head of the list; the lookups
  // below show that the rest is still linked.
  EXPECT_EQ(CRuntimeClass::FromName("UnloadedLate"), nullptr);
  EXPECT_NE(CRuntimeClass::FromName("TestView"), nullptr);
  EXPECT_NE(CRuntimeClass::FromName("TestDoc"), nullptr);
}

// Two modules carrying one class's code register one class information
// twice: it is listed once, the list stays a list, and the class stays
// until the first registration ends.
TEST_F(FrameworkTest, AClassRegisteredTwiceIsListedOnce) {
  static CRuntimeClass shared = {"SharedByTwoModules", 8, 0xFFFF, nullptr, nullptr, nullptr};
  auto first = std::make_unique<AFX_CLASSINIT>(&shared);
  {
    const AFX_CLASSINIT second(&shared);
    EXPECT_EQ(CRuntimeClass::FromName("SharedByTwoModules"), &shared);
    EXPECT_NE(CRuntimeClass::FromName("TestView"), nullptr) << "the classes listed before are still reached";
    // A name that is not there makes the search go through the whole list. A class linked to
    // itself by the second registration would keep it going forever.
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr) << "the walk ends";
  }
  EXPECT_EQ(CRuntimeClass::FromName("SharedByTwoModules"), &shared);
  // Ends the registration that put the class in the list, and with it the entry.
  first.reset();
  EXPECT_EQ(CRuntimeClass::FromName("SharedByTwoModules"), nullptr);
  EXPECT_NE(CRuntimeClass::FromName("TestDoc"), nullptr);
}

TEST_F(FrameworkTest, TemplateJoinsDocumentViewAndFrame) {
  TestFrame* frame = Open();
  ASSERT_TRUE(frame);
  // The frame hands out the base type, so the checked cast also proves that the template created
  // the class it was given.
  auto* view = DYNAMIC_DOWNCAST(TestView, frame->GetActiveView());
  ASSERT_TRUE(view);
  auto* doc = DYNAMIC_DOWNCAST(TestDoc, frame->GetActiveDocument());
  ASSERT_TRUE(doc);
  EXPECT_EQ(view->GetDocument(), doc);
  EXPECT_EQ(doc->value, 7);
  EXPECT_GE(view->updates, 1) << "the initial update reached the view";
  // The title joins the name of an unsaved document with the application name passed to the
  // constructor of TestApp.
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title, "Untitled - Framework test");
  // The dialog bar sits at the top, the view fills the rest.
  CRect client, barRect, viewRect;
  frame->GetClientRect(&client);
  // Window rectangles are in screen coordinates; both are brought into the frame's client
  // coordinates so they can be compared with each other and with client.
  frame->bar.GetWindowRect(&barRect);
  frame->ScreenToClient(&barRect);
  view->GetWindowRect(&viewRect);
  frame->ScreenToClient(&viewRect);
  EXPECT_EQ(barRect.top, 0);
  EXPECT_EQ(barRect.Width(), client.Width());
  EXPECT_EQ(viewRect.top, barRect.bottom);
  EXPECT_EQ(viewRect.bottom, client.bottom);
  // A second new document reuses the single document.
  app_->OnFileNew();
  EXPECT_EQ(app_->m_pMainWnd, frame);
  EXPECT_EQ(frame->GetActiveDocument(), doc);
}

// Destroying the frame deletes all its views: closing must not read them after.
TEST_F(FrameworkTest, ClosingADocumentClosesItsFrameWithEveryViewInIt) {
  TestFrame* frame = Open();
  ASSERT_TRUE(frame);
  auto* doc = DYNAMIC_DOWNCAST(TestDoc, frame->GetActiveDocument());
  ASSERT_TRUE(doc);
  // Adds two views to the one from Open, each with its own window id after AFX_IDW_PANE_FIRST, so
  // the frame closes with three views on one document.
  for (UINT pane = 1; pane <= 2; ++pane) {
    CCreateContext context{};
    context.m_pNewViewClass = RUNTIME_CLASS(TestView);
    context.m_pCurrentDoc = doc;
    ASSERT_TRUE(frame->CreateView(&context, AFX_IDW_PANE_FIRST + pane));
  }
  // The handle is kept by value because the frame object deletes itself along with its window;
  // IsWindow can still be asked about it.
  HWND window = frame->m_hWnd;
  doc->KeepAfterClose();  // to look at it after the close
  // The close destroys the frame, the frame destroys its views, and each view takes itself off the
  // document's list, which is therefore empty below.
  doc->OnCloseDocument();
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(doc->GetFirstViewPosition(), nullptr) << "every view left the document";
  delete doc;
  // The application still points at the deleted frame, so the pointer is cleared before the test
  // ends.
  app_->m_pMainWnd = nullptr;
}

TEST_F(FrameworkTest, AViewThatRefusesItsWindowIsDeletedOnceAndLeavesTheDocument) {
  TestFrame* frame = Open();
  ASSERT_TRUE(frame);
  auto* doc = DYNAMIC_DOWNCAST(TestDoc, frame->GetActiveDocument());
  ASSERT_TRUE(doc);
  // false refuses in OnCreate, true in PreCreateWindow before a window exists.
  for (bool beforeWindow : {false, true}) {
    g_refuseBeforeWindow = beforeWindow;
    g_refusingViewsDeleted = 0;
    CCreateContext context{};
    context.m_pNewViewClass = RUNTIME_CLASS(RefusingView);
    context.m_pCurrentDoc = doc;
    EXPECT_EQ(frame->CreateView(&context, AFX_IDW_PANE_FIRST + 1), nullptr) << beforeWindow;
    // The counter was set to zero for this pass, so exactly 1 excludes both a leak and a second
    // delete.
    EXPECT_EQ(g_refusingViewsDeleted, 1) << beforeWindow;
    int views = 0;
    // Counts views of the refusing class alone, since the TestView from Open rightly stays in the
    // document. GetNextView moves p on and leaves it null after the last view.
    for (POSITION p = doc->GetFirstViewPosition(); p;) views += DYNAMIC_DOWNCAST(RefusingView, doc->GetNextView(p)) != nullptr;
    EXPECT_EQ(views, 0) << beforeWindow;
  }
  g_refuseBeforeWindow = false;
}

TEST_F(FrameworkTest, CommandsRouteThroughViewDocumentFrameAndApplication) {
  TestFrame* frame = Open();
  ASSERT_TRUE(frame);
  // The order of the route shows in ID_BOTH: view and document both have a handler, but the view
  // is asked first and ends the search. ID_NOBODY passes everyone and leaves the list empty.
  struct Case {
    UINT id;
    std::vector<std::string> expected;
  } cases[] = {
      {ID_VIEW_ONLY, {"view"}}, {ID_DOC_ONLY, {"document"}}, {ID_FRAME_ONLY, {"frame"}},
      {ID_APP_ONLY, {"app"}},   {ID_BOTH, {"view"}},         {ID_NOBODY, {}},
  };
  for (const Case& c : cases) {
    g_handled.clear();
    // A zero high word and a zero lParam make this a menu command, not a notification from a
    // control. It is sent to the frame, which passes it on to the view before trying itself.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
    EXPECT_EQ(g_handled, c.expected) << c.id;
  }
  // A click on a dialog-bar button goes the same way.
  g_handled.clear();
  // Found by the same number as ID_DOC_ONLY, so the click has to end in the document's handler.
  HWND go = ::GetDlgItem(frame->bar.m_hWnd, IDC_BAR_GO);
  ASSERT_TRUE(go);
  ::SendMessageA(go, BM_CLICK, 0, 0);
  EXPECT_EQ(g_handled, std::vector<std::string>{"document"});
  // Idle time disables bar buttons that no one handles.
  app_->OnIdle(0);
  // Go stays enabled because the document has a handler for 2002; for 2006 there is none along the
  // route, so Idle is disabled.
  EXPECT_TRUE(::IsWindowEnabled(go));
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(frame->bar.m_hWnd, IDC_BAR_IDLE)));
}

TEST_F(FrameworkTest, ViewPaintsThroughOnDraw) {
  TestFrame* frame = Open();
  ASSERT_TRUE(frame);
  CView* view = frame->GetActiveView();
  view->Invalidate();
  // Paints at once instead of waiting for the message loop, so the picture below shows the
  // finished view.
  view->UpdateWindow();
  HBITMAP picture = yrel::platform::win::CaptureWindow(frame->m_hWnd);
  ASSERT_TRUE(picture);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, picture);
  CRect viewRect;
  view->GetWindowRect(&viewRect);
  frame->ScreenToClient(&viewRect);
  POINT inside{viewRect.left + 1 + 15, viewRect.top + 1 + 15};  // the view's border, then the square
  EXPECT_EQ(GetPixel(dc, inside.x, inside.y), RGB(200, 0, 0));
  // The square ends at 30 in the view's coordinates, so 15 lies inside it and 35 beside it; this
  // pixel shows that the fill keeps to its rectangle.
  EXPECT_NE(GetPixel(dc, viewRect.left + 1 + 35, viewRect.top + 1 + 15), RGB(200, 0, 0));
  // The device context goes first, since a bitmap cannot be deleted while it is selected into one.
  DeleteDC(dc);
  DeleteObject(picture);
}

// Counts the page objects by searching the raw text. The page tree's "/Type /Pages" begins with
// the same letters, so those twelve characters are compared and left out. It relies on page
// objects being stored uncompressed with that spacing; a file that cannot be opened gives 0.
int CountPdfPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string pdf = s.str();
  int pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

TEST_F(FrameworkTest, PrintingWritesThePagesOfTheViewToPdf) {
  TestFrame* frame = Open();
  ASSERT_TRUE(frame);
  auto* view = static_cast<TestView*>(frame->GetActiveView());
  std::string path = yrel::testing::TestHome() + "/printed.pdf";
  yrel::platform::UiAnswer where;
  where.result = IDOK;
  where.text = path;
  // The answer must be in place before OnFilePrint, which asks for the print dialog and takes the
  // output path from it.
  yrel::platform::SetUiScript({where});
  view->OnFilePrint();
  EXPECT_EQ(view->printedPages, 3);
  EXPECT_EQ(CountPdfPages(path), 3);
  // Takes the recorded questions: exactly one, the print dialog, so the file name was not asked
  // for separately.
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::PrintSetup);
  // A cancelled print dialog prints nothing.
  view->printedPages = 0;
  yrel::platform::UiAnswer cancel;
  cancel.result = 0;
  yrel::platform::SetUiScript({cancel});
  // The count was set back to zero above, so the three pages of the first print cannot hide or
  // fake a page here.
  EXPECT_FALSE(view->PrintDocument());
  EXPECT_EQ(view->printedPages, 0);
}

TEST_F(FrameworkTest, ThePrintDialogsCopiesPagesAndPaperAreWhatIsPrinted) {
  TestFrame* frame = Open();
  ASSERT_TRUE(frame);
  auto* view = static_cast<TestView*>(frame->GetActiveView());
  // As the print dialog leaves them: pages 2 to 3, two copies, landscape A5.
  CPrintInfo info;
  // With the output file already set, printing has nothing left to ask the user, which the last
  // check of this test confirms.
  info.m_strOutput = (yrel::testing::TestHome() + "/copies.pdf").c_str();
  info.m_nFromPage = 2;
  info.m_nToPage = 3;
  info.m_nCopies = 2;
  info.m_bHasDevMode = TRUE;
  // Fills the whole structure with the printer's defaults, so that just paper size and orientation
  // need changing below.
  ASSERT_EQ(DocumentPropertiesA(nullptr, nullptr, nullptr, &info.m_devMode, nullptr, DM_OUT_BUFFER), 1);
  info.m_devMode.dmPaperSize = DMPAPER_A5;
  info.m_devMode.dmOrientation = DMORIENT_LANDSCAPE;
  ASSERT_TRUE(view->PrintDocument(&info));
  // Two pages in two copies make four calls of OnPrint, and as many pages in the file.
  EXPECT_EQ(view->printedPages, 4);
  EXPECT_EQ(CountPdfPages(info.m_strOutput.str()), 4);
  // Landscape A5 at 150 dots per inch, less the quarter-inch margins.
  EXPECT_EQ(info.m_rectDraw.Width(), 1240 - 2 * 38);
  // A5 is 210 by 148 mm, which at 150 dots per inch is 1240 by 874. A quarter inch is 37.5 dots,
  // rounded to 38 on each side, so 1164 by 798 remain.
  EXPECT_EQ(info.m_rectDraw.Height(), 874 - 2 * 38);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "a print of a file already chosen asks nothing";
}

class ValuesDialog : public CDialog {
 public:
  ValuesDialog() : CDialog(IDD_VALUES) {}
  int count = 5;
  double gain = 1.25;
  CString name = "cell";
  int check = 1;
  int mode = 1;
  int kind = 2;
  int initialised = 0;
  BOOL OnInitDialog() override {
    ++initialised;
    // The list is filled before the base call, because that call puts the members into the
    // controls and index 2 can be selected only if three entries are there.
    for (const char* k : {"Point", "Line", "Frame"}) SendDlgItemMessageA(m_hWnd, 3007, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(k));
    return CDialog::OnInitDialog();
  }
  // Serves both directions: dx says whether members go to the controls or come back. A failed
  // check ends the exchange, so the order decides which members have their new values by then.
  // Each check has to follow the exchange of its own control directly.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 3001, count);
    // The member is already overwritten when its range is checked, so a rejected 101 stays in
    // count.
    DDV_MinMaxInt(dx, count, 0, 100);
    DDX_Text(dx, 3002, gain);
    DDX_Text(dx, 3003, name);
    DDV_MaxChars(dx, name, 8);
    DDX_Check(dx, 3004, check);
    // Takes the first button of the group, and mode is the index within it: 0 for Line, 1 for
    // Frame.
    DDX_Radio(dx, 3005, mode);
    DDX_CBIndex(dx, 3007, kind);
  }
};

// Returns at most 63 characters, and an empty string if the control has no text.
std::string Text(HWND dialog, int id) {
  char text[64] = {};
  GetDlgItemTextA(dialog, id, text, sizeof(text));
  return text;
}

TEST_F(FrameworkTest, DialogDataExchangeShowsAndSavesMembers) {
  ValuesDialog dialog;
  std::vector<std::string> shown;
  // The responder plays the user while the modal dialog is open. At that point OnInitDialog has
  // run, so it can first read what the members put there and then change it.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    HWND d = call.window;
    // What the members put into the controls.
    shown = {Text(d, 3001), Text(d, 3002), Text(d, 3003), std::to_string(IsDlgButtonChecked(d, 3004)),
             std::to_string(IsDlgButtonChecked(d, 3006)), std::to_string(SendDlgItemMessageA(d, 3007, CB_GETCURSEL, 0, 0))};
    SetDlgItemTextA(d, 3001, "42");
    SetDlgItemTextA(d, 3002, "-2.5e-3");
    SetDlgItemTextA(d, 3003, "nucleus");
    CheckDlgButton(d, 3004, BST_UNCHECKED);
    // Checks 3005 and clears the rest of the range up to 3006, which brings mode from 1 to 0.
    CheckRadioButton(d, 3005, 3006, 3005);
    SendDlgItemMessageA(d, 3007, CB_SETCURSEL, 0, 0);
    answer.result = IDOK;
    return answer;
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The last three entries are the check box, the second radio button, set because mode is 1, and
  // the selected list index 2.
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "1.25", "cell", "1", "1", "2"}));
  EXPECT_EQ(dialog.initialised, 1);
  EXPECT_EQ(dialog.count, 42);
  // The exponent form is read as a number, and a sign is accepted.
  EXPECT_DOUBLE_EQ(dialog.gain, -2.5e-3);
  EXPECT_EQ(dialog.name, "nucleus");
  EXPECT_EQ(dialog.check, 0);
  EXPECT_EQ(dialog.mode, 0);
  EXPECT_EQ(dialog.kind, 0);
  EXPECT_EQ(dialog.m_hWnd, nullptr) << "the dialog's window is gone after DoModal";
}

TEST_F(FrameworkTest, InvalidInputKeepsTheDialogOpenAndTheMembers) {
  // "abc" fails in the first exchange, so both numbers keep their defaults. "101" is stored and
  // then fails its range. "1.5kg" fails after count became 3. The long name has 13 characters and
  // fails last, when count and gain are both stored.
  struct Case {
    const char* count;
    const char* gain;
    const char* name;
    const char* message;
    int countAfter;  // members exchanged before the failing one keep their new values
    double gainAfter;
  } cases[] = {
      {"abc", "1", "x", "Please enter an integer.", 5, 1.25},
      {"101", "1", "x", "Please enter an integer between 0 and 100.", 101, 1.25},
      {"3", "1.5kg", "x", "Please enter a number.", 3, 1.25},
      {"3", "1", "much too long", "Enter no more than 8 characters.", 3, 1.0},
  };
  for (const Case& c : cases) {
    ValuesDialog dialog;
    int presses = 0;
    std::vector<std::string> boxes;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      // Message boxes reach the same responder as the dialog. They are told apart by kind and not
      // counted as presses, so the second press is really the dialog asking again.
      if (call.kind == yrel::platform::UiKind::Box) {
        boxes.push_back(call.text);
        answer.result = IDOK;
        return answer;
      }
      // First OK with the bad value, then cancel.
      if (presses++ == 0) {
        SetDlgItemTextA(call.window, 3001, c.count);
        SetDlgItemTextA(call.window, 3002, c.gain);
        SetDlgItemTextA(call.window, 3003, c.name);
        answer.result = IDOK;
      } else {
        answer.result = IDCANCEL;
      }
      return answer;
    });
    // IDCANCEL proves that the first OK did not close the dialog, as it would have returned IDOK.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.message;
    EXPECT_EQ(boxes, std::vector<std::string>{c.message});
    EXPECT_EQ(dialog.count, c.countAfter) << c.message;
    EXPECT_DOUBLE_EQ(dialog.gain, c.gainAfter) << "a value that does not parse is not stored";
  }
}

TEST_F(FrameworkTest, ProfileGoesThroughTheRegistry) {
  // Has to come before the profile calls, since it makes them use the registry.
  app_->SetRegistryKey("Framework Test Company");
  // Nothing is stored yet, so the default comes back, converted to the unsigned return type.
  EXPECT_EQ(app_->GetProfileInt("Window", "Left", -1), static_cast<UINT>(-1));
  EXPECT_TRUE(app_->WriteProfileInt("Window", "Left", 120));
  EXPECT_TRUE(app_->WriteProfileString("Files", "Last", "C:\\GUIDED\\a.mdb"));
  // The same default is passed again, so 120 can come only from the stored value.
  EXPECT_EQ(app_->GetProfileInt("Window", "Left", -1), 120u);
  EXPECT_EQ(app_->GetProfileString("Files", "Last"), "C:\\GUIDED\\a.mdb");
}

TEST_F(FrameworkTest, MessageBoxesGoThroughTheApplication) {
  yrel::platform::UiAnswer no;
  no.result = IDNO;
  yrel::platform::SetUiScript({no});
  EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNO), IDNO);
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  // The call gave no caption, so the application's name is used.
  EXPECT_EQ(calls[0].caption, "Framework test");
  EXPECT_EQ(calls[0].text, "Save changes?");
}

// A box or modal dialog without a parent belongs to the window the user
// works in: the active one, else the main window's last active popup;
// that window is active again once it closes. A popup no longer there
// leaves it to the main window.
TEST_F(FrameworkTest, BoxesAndDialogsWithoutAParentBelongToTheWindowTheUserWorksIn) {
  HWND main = CreateWindowExA(0, "Static", "Main", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  // A plain window wrapped in a CWnd is enough as main window here; no frame or document is
  // needed.
  CWnd mainWindow;
  ASSERT_TRUE(mainWindow.Attach(main));
  app_->m_pMainWnd = &mainWindow;
  enum Expected { kPopup, kMain, kOther };
  // The first two cases differ in whether the popup is still visible, the third activates a window
  // that main does not own.
  const struct {
    const char* name;
    bool popupStays, otherActive;
    Expected owner;
  } cases[] = {{"the popup worked in", true, false, kPopup},
               {"the popup hidden", false, false, kMain},
               {"a window of its own worked in", true, true, kOther}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HWND popup = CreateWindowExA(0, "Static", "Worked in", WS_POPUP | WS_VISIBLE, 10, 10, 100, 50, main, nullptr, nullptr, nullptr);
    HWND other = CreateWindowExA(0, "Static", "Other", WS_POPUP | WS_VISIBLE, 20, 20, 100, 50, nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(main);
    // Activating main and then the popup makes the popup the last active one among the windows
    // main owns. The other window, if activated after that, takes over.
    SetActiveWindow(popup);
    if (c.otherActive) SetActiveWindow(other);
    if (!c.popupStays) ShowWindow(popup, SW_HIDE);
    const HWND expected = c.owner == kPopup ? popup : c.owner == kMain ? main : other;
    std::vector<HWND> owners;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      owners.push_back(call.owner);
      yrel::platform::UiAnswer answer;
      answer.result = IDCANCEL;
      return answer;
    });
    AfxMessageBox("A question", MB_OKCANCEL);
    ValuesDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // One owner comes from the message box and one from the dialog, so both follow the same rule.
    EXPECT_EQ(owners, (std::vector<HWND>{expected, expected}));
    EXPECT_EQ(GetActiveWindow(), expected) << "the window worked in is active again";
    // The responder refers to owners, which ends with this pass of the loop, so it must be removed
    // before that.
    yrel::platform::ClearUiScript();
    DestroyWindow(other);
    DestroyWindow(popup);
  }
  app_->m_pMainWnd = nullptr;
  // Detached before it is destroyed, so the wrapper no longer refers to the window when it goes
  // out of scope itself.
  mainWindow.Detach();
  DestroyWindow(main);
}

TEST_F(FrameworkTest, TheApplicationSlotFallsBackToTheNewestLivingApplication) {
  ASSERT_EQ(AfxGetApp(), app_.get());
  {
    // Constructing an application makes it the current one, without any further call.
    CWinApp library("Library");
    EXPECT_EQ(AfxGetApp(), &library) << "the newest application is current";
    {
      CWinApp later("Later");
      // Puts the older application back while later still lives, so that later ends without being
      // current.
      AfxRestoreApp(app_.get());
      EXPECT_EQ(AfxGetApp(), app_.get());
    }
    EXPECT_EQ(AfxGetApp(), app_.get()) << "ending an application that is not current keeps the slot";
    // Makes library current again, so that its end now tests the other path, where the slot has to
    // be refilled.
    AfxRestoreApp(&library);
  }
  EXPECT_EQ(AfxGetApp(), app_.get()) << "the ended one gives the slot back to the one still alive";
}

}  // namespace
