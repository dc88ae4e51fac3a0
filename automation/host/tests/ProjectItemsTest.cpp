// Objects embedded in macro projects, as the host's user and its clients
// drive them: "Insert New Object..." through the main frame with the
// insert-object dialog worked, the tests' own insertable objects active in
// place in the project's view, Esc through the frame's keys, the view's
// size, focus and end, saving and loading a project with its objects,
// printing through the active document; and a project embedded in another
// project: its in-place frame, resize bar, drop target and toolbar in the
// container's frame, Esc as server, the may-activate rule, and its server
// item's extent, picture and data.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "automation/VobrinResource.h"
#include "automation/host/MainFrame.h"
#include "automation/host/ProjectItems.h"
#include "automation/host/ProjectWindows.h"
#include "automation/host/tests/ProjectFixture.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "platform/afx/OleDataSource.h"
#include "platform/afx/OleInsertDialog.h"
#include "platform/afx/testing/SampleObject.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/registry/Registry.h"
#include "platform/win/Clipboard.h"
#include "platform/win/DragDrop.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/InputState.h"
#include "platform/win/Menus.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/testing/PdfPages.h"

namespace kqv::testing {
namespace {

// Takes over the BSTR: the characters are copied to UTF-8 first and the string is freed after
// that, so a caller must not use it again. A null BSTR gives an empty string.
std::string Text(BSTR text) {
  std::string narrow = text ? yrel::com::Utf16ToUtf8(yrel::com::BstrView(text)) : "";
  SysFreeString(text);
  return narrow;
}

// The buffer starts zeroed, so a window that no longer exists gives an empty name. A class name
// longer than 63 characters would come back cut.
std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Client rectangles start at (0, 0). Tests that compare a child window's place with this one map
// its screen rectangle through ScreenToClient first.
RECT ClientOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

// A container's view that would take drops: it counts the drags that reach it.
class CountingTarget : public COleDropTarget {
 public:
  // Counting happens on entering, not on each move over the window, so a drag with several points
  // over the same window counts once. DROPEFFECT_COPY accepts the drag, which lets it run on to a
  // drop.
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override {
    ++entered;
    return DROPEFFECT_COPY;
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
  BOOL OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) override { return TRUE; }
  int entered = 0;
};

// The commands a window is sent, before it handles them.
std::vector<UINT>* g_commands = nullptr;
// The procedure that the recording one replaced. There is one slot for it, so one window can be
// recorded at a time.
WNDPROC g_commandsBefore = nullptr;
// Records and then passes the message on, so the window behaves as before. LOWORD(wParam) is the
// command; the high word carries a notification code and is left out. With g_commands null the
// messages pass through unrecorded.
LRESULT CALLBACK RecordingCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && g_commands) g_commands->push_back(LOWORD(wParam));
  return CallWindowProcA(g_commandsBefore, window, message, wParam, lParam);
}

// Fixture for embedded objects: the started host of MacroProject with the sample objects' server
// registered. Its helpers insert an object, press and type keys, and read back what the object
// logged about the calls it got.
class ProjectItems : public MacroProject {
 protected:
  void SetUp() override {
    MacroProject::SetUp();
    // A fatal assertion in the base set-up returns from that function alone, so the failure is
    // asked for here before more is built on a host that may not have started.
    if (HasFatalFailure()) return;
    // Registration has to come before the first Insert, since the dialog offers classes that it
    // finds registered.
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(SAMPLE_OBJECT_PATH), S_OK);
  }
  void TearDown() override {
    // Comes before the base class closes the projects, so that answers left behind by a test that
    // ended early do not serve the questions of closing.
    yrel::platform::ClearUiScript();
    MacroProject::TearDown();
  }

  HWND Frame() const { return app->GetMainFrame()->m_hWnd; }
  // Gives the first view in the document's list, or null when that view is of another class. A
  // test that opens a second window walks the views itself.
  static CKqvVbaView* ViewOf(CDocument* doc) {
    POSITION at = doc->GetFirstViewPosition();
    return DYNAMIC_DOWNCAST(CKqvVbaView, doc->GetNextView(at));
  }
  // Titles of the frame's top-level popups from left to right, ampersands kept. The tests tell by
  // them whose menu is up: seven popups are the project's own menu, three a sample document's
  // merged one, five an embedded project's. Without a menu the list is empty.
  std::vector<std::string> Bar() const {
    std::vector<std::string> titles;
    HMENU bar = GetMenu(Frame());
    for (int p = 0; bar && p < GetMenuItemCount(bar); ++p) {
      char text[64] = {};
      // Popups have no command number, so they are addressed by position.
      GetMenuStringA(bar, static_cast<UINT>(p), text, sizeof text, MF_BYPOSITION);
      titles.push_back(text);
    }
    return titles;
  }
  // Keeps the document's own item order, so index 0 is the object inserted first. Items of other
  // classes are skipped, which is why a check for no items at all asks GetStartPosition instead.
  static std::vector<CKqvVbaCntrItem*> Items(COleDocument* doc) {
    std::vector<CKqvVbaCntrItem*> items;
    POSITION at = doc->GetStartPosition();
    while (COleClientItem* item = doc->GetNextClientItem(at))
      if (auto* own = DYNAMIC_DOWNCAST(CKqvVbaCntrItem, item)) items.push_back(own);
    return items;
  }
  // Asks the live object through its own interface; the smart pointer gives the reference back on
  // return. An absent item, an absent object, an object of another kind and a failed call all give
  // an empty string, so an empty log alone proves nothing.
  static std::string LogOf(COleClientItem* item) {
    CComQIPtr<ISampleObject> sample(item ? item->m_lpObject : nullptr);
    BSTR log = nullptr;
    if (!sample || FAILED(sample->GetLog(&log))) return "";
    return Text(log);
  }
  // Works like LogOf, for the text typed into the object. It also answers while the object is
  // closed, as long as the item still holds it.
  static std::string TextOf(COleClientItem* item) {
    CComQIPtr<ISampleObject> sample(item ? item->m_lpObject : nullptr);
    BSTR text = nullptr;
    if (!sample || FAILED(sample->GetText(&text))) return "";
    return Text(text);
  }

  // "Insert New Object..." sent to a window, the dialog answered with the
  // class of that name (Cancel when it is not listed); the names it listed.
  std::vector<std::string> Insert(HWND target, const std::string& name) {
    // Filled from inside the responder while the command below runs, so it is complete once
    // SendMessage returns.
    std::vector<std::string> listed;
    // The responder runs while the dialog is open and works its list box with messages. It
    // captures this function's locals by reference, so it must not outlive the call.
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer{IDOK};
      // Calls of another kind that come up during the insertion are answered with OK and leave the
      // collected names alone.
      if (call.kind != yrel::platform::UiKind::Dialog || !call.window) return answer;
      HWND list = GetDlgItem(call.window, COleInsertDialog::kTypeList);
      const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        char text[256] = {};
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        listed.push_back(text);
      }
      // A start of -1 searches the list from its top, and the exact form matches whole entries,
      // not beginnings. A missing name gives LB_ERR, which is negative; hence the signed LRESULT
      // and the test for less than zero.
      const LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(name.c_str()));
      if (at < 0) answer.result = IDCANCEL;
      else SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
      return answer;
    });
    // Sent rather than posted: the dialog, the creation of the object and its activation are over
    // when this returns, so a test can look at the item at once.
    SendMessageA(target, WM_COMMAND, ID_OLE_INSERT_NEW, 0);
    // Replaces the responder before its captured locals go out of scope.
    yrel::platform::AnswerEveryCall(IDOK);
    return listed;
  }
  // A key pressed in a window, through the host's pre-translation as its client's loop hands it over.
  BOOL Press(HWND window, WPARAM key) {
    // Builds the message by hand instead of queuing it. It is offered to the pre-translation alone
    // and is not dispatched when refused, so the result tells whether the host took the key.
    MSG message{window, WM_KEYDOWN, key, 0, 0, {}};
    const BOOL taken = app->PreTranslateMessage(&message);
    // Lets messages that the key's handling posted run before the caller checks the outcome.
    Pump();
    return taken;
  }
  // Text typed into the focus window, key by key, through the host's loop share.
  void Type(const std::string& text) {
    for (char c : text) {
      // Virtual keys of letters are their capitals' codes, so 'h' becomes 0x48. The cast is needed
      // because toupper is undefined for a negative char. The mapping holds for letters, digits
      // and the space, not for punctuation.
      const int key = c == ' ' ? VK_SPACE : std::toupper(static_cast<unsigned char>(c));
      // A virtual key says nothing of upper or lower case, so the character itself is noted before
      // the key goes in.
      yrel::platform::NoteTypedText(key, std::string(1, c));
      yrel::platform::InjectKey(WM_KEYDOWN, key);
      yrel::platform::InjectKey(WM_KEYUP, key);
      MSG msg;
      // The queue is emptied after each key, so the characters arrive in order and have been
      // handled when Type returns.
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message the host has taken must not be translated and dispatched as well, or the key
        // would act twice.
        if (app->FilterMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  }
};

TEST_F(ProjectItems, InsertNewObjectListsTheInsertableClassesAndShowsTheChosenObjectInPlace) {
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  CKqvVbaView* view = ViewOf(doc);
  ASSERT_TRUE(view);
  // The Edit popup offers the command while a project's view is active.
  HMENU edit = GetSubMenu(GetMenu(Frame()), 1);
  // Command states are brought up to date when a popup opens, so this message has to come before
  // the state is read. The 1 is the popup's position in the bar, the same one used to fetch it.
  SendMessageA(Frame(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
  // For a command the menu lacks, GetMenuState gives -1 with all bits set, so this check fails for
  // a missing entry as well as for a grayed one.
  EXPECT_FALSE(GetMenuState(edit, ID_OLE_INSERT_NEW, MF_BYCOMMAND) & MF_GRAYED);

  const std::vector<std::string> listed = Insert(Frame(), kSampleDocumentName);
  EXPECT_EQ(listed, (std::vector<std::string>{kSampleDocumentName, kSampleShapeName, "Vobrin Document"}))
      << "the insertable classes, by name";
  const std::vector<CKqvVbaCntrItem*> items = Items(doc);
  ASSERT_EQ(items.size(), 1u);
  CKqvVbaCntrItem* item = items.front();
  EXPECT_TRUE(view->IsSelected(item));
  // UI active is the furthest state: the object has its window in the view and its menu in the
  // frame. In the plain active state it keeps its place without the menu.
  EXPECT_EQ(item->GetItemState(), COleClientItem::activeUIState);
  EXPECT_EQ(doc->GetInPlaceActiveItem(view), item);
  // The whole log is compared, so an extra or reordered call fails the test too.
  EXPECT_EQ(LogOf(item), "InitNew\nDoVerb -1\nActivateMe\nCreateView\nInPlaceActivate\nUIActivate\nSetRect\n")
      << "an active document is shown through its document site";
  // The object's window fills the view.
  CWnd* window = item->GetInPlaceWindow();
  ASSERT_TRUE(window);
  EXPECT_EQ(ClassOf(window->m_hWnd), kSampleWindowClass);
  EXPECT_EQ(GetParent(window->m_hWnd), view->m_hWnd);
  RECT placed{};
  GetWindowRect(window->m_hWnd, &placed);
  // Brings the screen rectangle into the view's client coordinates, the ones ClientOf uses.
  view->ScreenToClient(&placed);
  EXPECT_EQ(CRect(placed), CRect(ClientOf(view->m_hWnd)));
  // The frame shows the object's menu among the project's in-place File and Window popups.
  EXPECT_EQ(Bar(), (std::vector<std::string>{"&File", "&Sample", "&Window"}));

  // The dialog cancelled inserts nothing.
  Insert(Frame(), "no such class");
  // The one item is the object inserted before the cancelled dialog.
  EXPECT_EQ(Items(doc).size(), 1u);
}

TEST_F(ProjectItems, TypingInTheObjectUpdatesEveryViewAndEscClosesItThroughTheFramesKeys) {
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  SendMessageA(Frame(), WM_COMMAND, ID_WINDOW_NEW, 0);  // a second view of the project
  std::vector<CView*> views;
  // GetNextView moves the position on and sets it to null after the last view, which ends the
  // loop.
  for (POSITION at = doc->GetFirstViewPosition(); at;) views.push_back(doc->GetNextView(at));
  ASSERT_EQ(views.size(), 2u);
  Insert(Frame(), kSampleShapeName);
  ASSERT_EQ(Items(doc).size(), 1u);
  CKqvVbaCntrItem* item = Items(doc).front();
  ASSERT_TRUE(item->IsInPlaceActive());
  // Inserting has changed the project already. The flag is cleared here and the views are
  // validated next, so that what is found afterwards comes from the typing.
  doc->SetModifiedFlag(FALSE);
  for (CView* view : views) ValidateRect(view->m_hWnd, nullptr);

  Type("hello object");
  EXPECT_EQ(TextOf(item), "hello object");
  EXPECT_TRUE(doc->IsModified()) << "the framework's step marks the project changed";
  for (CView* view : views) {
    RECT dirty{};
    // GetUpdateRect returns zero for a window with nothing left to repaint, so its result alone
    // shows that the view was invalidated. FALSE leaves the background unerased.
    EXPECT_TRUE(GetUpdateRect(view->m_hWnd, &dirty, FALSE)) << "every view of the project is updated";
  }

  // Esc in the object's window: the in-place container keys give the view ID_CANCEL_EDIT_CNTR.
  HWND focus = GetFocus();
  // The key has to start inside the object's own window; pressed in the view it would not show
  // that the container hears keys meant for the object.
  ASSERT_TRUE(focus && IsChild(item->GetInPlaceWindow()->m_hWnd, focus));
  EXPECT_TRUE(Press(focus, VK_ESCAPE));
  // Loaded means the object is held but has no window in a view, one step below active and two
  // below UI active.
  EXPECT_EQ(item->GetItemState(), COleClientItem::loadedState);
  EXPECT_FALSE(doc->GetInPlaceActiveItem(nullptr));
  // The three calls are searched as one piece, so their order counts and nothing may stand between
  // them.
  EXPECT_NE(LogOf(item).find("UIDeactivate\nInPlaceDeactivate\nClose\n"), std::string::npos) << LogOf(item);
  EXPECT_EQ(Bar().size(), 7u) << "the project's own menu is back";
  EXPECT_EQ(TextOf(item), "hello object") << "the object keeps its text when it closes";
}

// "Design Mode" tells each embedded control of the project that the
// ambient user mode changed; an object that is no control is not asked.
TEST_F(ProjectItems, DesignModeTellsTheProjectsControlsOfTheAmbientUserMode) {
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  Insert(Frame(), kSampleShapeName);
  Insert(Frame(), kSampleDocumentName);
  const std::vector<CKqvVbaCntrItem*> items = Items(doc);
  ASSERT_EQ(items.size(), 2u);
  // The logs already hold the insertion calls. Keeping them lets the end of the test compare the
  // whole log with the old text plus exactly what was added.
  const std::string shapeBefore = LogOf(items[0]), documentBefore = LogOf(items[1]);
  LONG mode = -1;
  doc->GetEngineProject()->get_Mode(&mode);
  ASSERT_EQ(mode, APC_MODE_DESIGN);

  // The command toggles: from design mode the first send gives run mode and the second gives
  // design mode again. Each send adds one line to the control's log, hence two lines below.
  for (LONG expected : {APC_MODE_RUN, APC_MODE_DESIGN}) {
    SendMessageA(Frame(), WM_COMMAND, ID_DESIGN_MODE, 0);
    doc->GetEngineProject()->get_Mode(&mode);
    EXPECT_EQ(mode, expected);
  }
  EXPECT_EQ(LogOf(items[0]), shapeBefore + "AmbientChange -709\nAmbientChange -709\n");
  EXPECT_EQ(LogOf(items[1]), documentBefore);
}

TEST_F(ProjectItems, DeactivatingTheUserInterfaceHidesAnInsideOutObjectOnly) {
  struct Case {
    const char* name;
    bool hidden;
  };
  // Each object gets a project of its own, and both outcomes are checked: the sample document has
  // to lose its visible window, the sample shape has to keep it.
  for (const Case& c : {Case{kSampleDocumentName, true}, Case{kSampleShapeName, false}}) {
    SCOPED_TRACE(c.name);
    CKqvVbaDoc* doc = NewProject();
    ASSERT_TRUE(doc);
    Insert(Frame(), c.name);
    ASSERT_EQ(Items(doc).size(), 1u);
    CKqvVbaCntrItem* item = Items(doc).front();
    CComQIPtr<IOleInPlaceObject> inPlace(item->m_lpObject);
    ASSERT_TRUE(inPlace);
    // Taken while the object is UI active; the same window is looked at again after the
    // deactivation.
    HWND window = item->GetInPlaceWindow()->m_hWnd;
    // The object leaves its user interface as a container asks it to.
    EXPECT_EQ(inPlace->UIDeactivate(), S_OK);
    // One step down, not out: the object is still in place.
    EXPECT_EQ(item->GetItemState(), COleClientItem::activeState);
    // Compares "was it found" with the expectation, so a hide verb sent to the shape fails just as
    // one not sent to the document does.
    EXPECT_EQ(LogOf(item).find("DoVerb -3") != std::string::npos, c.hidden) << LogOf(item);
    EXPECT_EQ((GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) == 0, c.hidden);
    EXPECT_EQ(Bar().size(), 7u) << "the project's menu comes back in both cases";
    // With the flag cleared, closing has no changes to ask about, and the next case starts without
    // open projects.
    doc->SetModifiedFlag(FALSE);
    app->ProjectCloseAll();
  }
}

TEST_F(ProjectItems, TheActiveObjectFollowsTheViewsSizeAndFocusAndEndsWithItsView) {
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  CKqvVbaView* first = ViewOf(doc);
  Insert(Frame(), kSampleShapeName);
  CKqvVbaCntrItem* item = Items(doc).front();
  ASSERT_TRUE(item->IsInPlaceActive());
  HWND window = item->GetInPlaceWindow()->m_hWnd;

  CFrameWnd* frame = first->GetParentFrame();
  // The move is handled before the call returns, so the new rectangle can be read without pumping
  // messages.
  frame->MoveWindow(0, 0, 420, 330);
  RECT placed{};
  GetWindowRect(window, &placed);
  first->ScreenToClient(&placed);
  EXPECT_EQ(CRect(placed), CRect(ClientOf(first->m_hWnd))) << "the view's new size is the object's";
  // The frame's borders take part of the 420 pixels, so the object has to be narrower than the
  // frame.
  EXPECT_LT(CRect(placed).Width(), 420);

  ::SetFocus(nullptr);
  // The focus was taken away just before, because setting it on a window that already has it sends
  // no focus message and would test nothing.
  first->SetFocus();
  EXPECT_TRUE(IsChild(window, GetFocus()) || GetFocus() == window) << "the focus goes on to the object";

  // A second window of the project shows the object; it ends when that window closes.
  SendMessageA(Frame(), WM_COMMAND, ID_WINDOW_NEW, 0);
  // An object has one in-place window. Showing it in the second view destroys the first window, so
  // the handle has to be fetched again below.
  EXPECT_FALSE(IsWindow(window)) << "it left the first view";
  CView* second = item->GetActiveView();
  ASSERT_TRUE(second && second != first);
  ASSERT_TRUE(item->IsInPlaceActive());
  HWND moved = item->GetInPlaceWindow()->m_hWnd;
  EXPECT_EQ(GetParent(moved), second->m_hWnd);
  SendMessageA(second->GetParentFrame()->m_hWnd, WM_CLOSE, 0, 0);
  // The project outlives the closed window because its first view is still there; just the
  // object's activation ends.
  EXPECT_TRUE(app->IsOpenProject(doc));
  EXPECT_FALSE(IsWindow(moved));
  EXPECT_FALSE(item->IsInPlaceActive());
  EXPECT_EQ(doc->GetInPlaceActiveItem(nullptr), nullptr);
  EXPECT_NE(LogOf(item).rfind("InPlaceDeactivate"), std::string::npos);
}

TEST_F(ProjectItems, AProjectIsSavedAndLoadedWithItsObjectsAndShowsTheFirstAtOnce) {
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  PutSource(doc, "Module1", "Sub Kept()\nEnd Sub\n");
  Insert(Frame(), kSampleDocumentName);
  // Typing goes to the window with the focus, so this works because the insertion has left the
  // focus in the new object.
  Type("first object");
  Insert(Frame(), kSampleShapeName);
  Type("second");
  ASSERT_EQ(Items(doc).size(), 2u);
  EXPECT_FALSE(Items(doc).front()->IsInPlaceActive()) << "one object of a view is active at a time";
  const std::string path = File("objects.qvb");
  ASSERT_TRUE(SaveAs(doc, path));

  // The file: the item list after the header, each object in its storage.
  const std::string contents = StreamBytes(path, u"Contents");
  // Makes sure the bytes after the header exist before the next line indexes them.
  ASSERT_GT(contents.size(), CKqvProjectHeader::kSize + 2);
  EXPECT_EQ(static_cast<unsigned char>(contents[CKqvProjectHeader::kSize]), 2) << "two items";
  // Reads the object's text from the saved file itself, without the host's loading code. A missing
  // storage or stream gives an empty string.
  auto objectText = [&](const char16_t* storage) {
    IStorage* root = nullptr;
    std::string text;
    if (SUCCEEDED(StgOpenStorage(U(path).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root))) {
      IStorage* sub = nullptr;
      IStream* stream = nullptr;
      // Storages and streams inside a compound file have to be opened for exclusive use, unlike
      // the root above. The stream is tried once the storage has opened, and both pointers start
      // null, so the releases below fit each way this can fail.
      if (SUCCEEDED(root->OpenStorage(storage, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &sub)) &&
          SUCCEEDED(sub->OpenStream(u"Text", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
        char buffer[256];
        ULONG read = 0;
        while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read) text.append(buffer, read);
      }
      // Released from the inside out: the stream, its storage, then the file.
      if (stream) stream->Release();
      if (sub) sub->Release();
      root->Release();
    }
    return text;
  };
  // The storages are numbered from 1 in the order of insertion, so list index 0 goes with
  // "Embedding 1".
  EXPECT_EQ(objectText(u"Embedding 1"), "first object");
  EXPECT_EQ(objectText(u"Embedding 2"), "second");

  // Unloading ends the document, so the old pointer is replaced by the result of Load before it is
  // used again.
  app->ProjectUnLoad(doc->GetTitle());
  doc = Load(path);
  ASSERT_TRUE(doc) << (Shown().empty() ? "" : Shown().front());
  EXPECT_TRUE(doc->MacroExists("Module1.Kept"));
  std::vector<CKqvVbaCntrItem*> items = Items(doc);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(TextOf(items[0]), "first object");
  EXPECT_EQ(TextOf(items[1]), "second");
  EXPECT_EQ(items[0]->GetItemState(), COleClientItem::activeUIState) << "the first item, an active document, is shown";
  EXPECT_EQ(items[1]->GetItemState(), COleClientItem::loadedState);
  char shown[64] = {};
  // Looks at the object's child control and not at its interface, so a loaded text that never
  // reached the window would be noticed.
  GetDlgItemTextA(items[0]->GetInPlaceWindow()->m_hWnd, 100, shown, sizeof shown);
  EXPECT_STREQ(shown, "first object") << "its window shows the loaded text";

  // Saved again to its own path and read once more.
  doc->SetModifiedFlag(TRUE);
  ASSERT_TRUE(doc->Save());
  app->ProjectUnLoad(doc->GetTitle());
  doc = Load(path);
  ASSERT_TRUE(doc);
  ASSERT_EQ(Items(doc).size(), 2u);
  // The second object was not activated after the first load, so this shows that a save also keeps
  // objects that were loaded and left alone.
  EXPECT_EQ(TextOf(Items(doc)[1]), "second");
}

// Printed while the active document is shown, the document prints itself;
// otherwise the framework prints the view (which draws nothing).
TEST_F(ProjectItems, PrintingGoesThroughTheActiveDocumentAndOtherwiseThroughTheFramework) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the leak checker falls over the print plugin's thread data";
#endif
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  Insert(Frame(), kSampleDocumentName);
  CKqvVbaCntrItem* item = Items(doc).front();
  ASSERT_TRUE(item->IsInPlaceActive());
  // Prints with the dialog answered by a file name of the test's own and gives back the path.
  // Sending the command waits for the printing, so the file can be read at once.
  auto print = [&](const char* name) {
    const std::string path = File(name);
    yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDOK, path}});
    SendMessageA(Frame(), WM_COMMAND, ID_FILE_PRINT, 0);
    yrel::platform::AnswerEveryCall(IDOK);
    return path;
  };
  using namespace yrel::gdi::testing;
  const std::string byItem = print("item.pdf");
  // The path is part of the log entry, so the two print runs of this test can be told apart.
  EXPECT_NE(LogOf(item).find("Print " + byItem), std::string::npos);
  std::string pdf = Bytes(byItem);
  ASSERT_EQ(CountPages(pdf), 1);
  PdfImage page = FirstImage(pdf);
  ASSERT_FALSE(page.rgb.empty());
  // Two points tell the pages apart: the document's own page is colored a quarter in from the top
  // left and white at three quarters, while the framework's page is white at the first point too.
  EXPECT_EQ(SampleAt(page, page.width / 4, page.height / 4), kSampleDocumentColor) << "the document's own page";
  EXPECT_EQ(SampleAt(page, page.width * 3 / 4, page.height * 3 / 4), RGB(255, 255, 255));

  // Leaves the object in place no longer but keeps it in the project, so the same command now
  // takes the other way.
  SendMessageA(Frame(), WM_COMMAND, ID_CANCEL_EDIT_CNTR, 0);
  ASSERT_FALSE(item->IsInPlaceActive());
  const std::string byFramework = print("view.pdf");
  pdf = Bytes(byFramework);
  ASSERT_EQ(CountPages(pdf), 1);
  page = FirstImage(pdf);
  ASSERT_FALSE(page.rgb.empty());
  EXPECT_EQ(SampleAt(page, page.width / 4, page.height / 4), RGB(255, 255, 255)) << "the view draws nothing";
  // The entry of the first run is still in the log; it is the second path that must be absent.
  EXPECT_EQ(LogOf(item).find("Print " + byFramework), std::string::npos);
}

TEST_F(ProjectItems, InsertingAClassThatCannotBeMadeShowsItsMessageAndChangesNothing) {
  // An insertable class whose server is not where the registry says.
  const std::string key = "CLSID\\{6A1E3D19-5B2C-4C77-9E21-3F0A7B5C9D01}";
  HKEY handle = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
            ERROR_SUCCESS);
  // The size counts the closing null: 14 characters and 1 make 15.
  RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("Missing Object"), 15);
  RegCloseKey(handle);
  for (const char* sub : {"\\Insertable", "\\InprocServer32"}) {
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, (key + sub).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                              nullptr),
              ERROR_SUCCESS);
    // The Insertable key needs no value, its presence is enough. The server key gets the path of a
    // library that does not exist, 22 characters and the null.
    if (std::string(sub) == "\\InprocServer32")
      RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("/nowhere/libmissing.so"), 23);
    RegCloseKey(handle);
  }
  CKqvVbaDoc* doc = NewProject();
  ASSERT_TRUE(doc);
  // Cleared so that the check at the end tells whether the failed insertion marked the project as
  // changed.
  doc->SetModifiedFlag(FALSE);
  // Drops the messages shown so far, so that the count below covers this insertion alone.
  Shown();
  const std::vector<std::string> listed = Insert(Frame(), "Missing Object");
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front(), "Missing Object");
  const std::vector<std::string> shown = Shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(),
                       "Failed to create object.  Make sure the object is entered in the system registry."),
            1);
  EXPECT_TRUE(Items(doc).empty());
  // Asks the document itself, since Items would pass over a leftover item of another class.
  EXPECT_FALSE(doc->GetStartPosition()) << "the item is deleted";
  EXPECT_FALSE(doc->IsModified());
  IStorage* left = nullptr;
  // "Embedding 1" is the name a first object gets, so a storage left by the failed attempt would
  // be found under it.
  EXPECT_TRUE(FAILED(doc->GetRootStorage()->OpenStorage(u"Embedding 1", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                                        nullptr, 0, &left)))
      << "and its storage";
  // Reached with a pointer just when the check above has failed; the storage is then given back so
  // that the project can still close.
  if (left) left->Release();
}

// Fixture with one project embedded in another and active in place. The container's module has
// Outer, and tests give the embedded project Inner, so a macro's name shows which project was
// saved or loaded.
class EmbeddedProject : public ProjectItems {
 protected:
  void SetUp() override {
    ProjectItems::SetUp();
    if (HasFatalFailure()) return;
    outer = NewProject();
    ASSERT_TRUE(outer);
    PutSource(outer, "Module1", "Sub Outer()\nEnd Sub\n");
    Insert(Frame(), "Vobrin Document");
    ASSERT_EQ(Items(outer).size(), 1u);
    item = Items(outer).front();
    // Inserting the host's own class makes a second project in the same host. New projects go to
    // the end of the list, so the last one is the embedded one.
    ASSERT_EQ(app->Projects().size(), 2u) << "the embedded project is a project of the host";
    inner = app->Projects().back();
    ASSERT_NE(inner, outer);
    // The cast gives null for a frame of another class, which the assertion after it catches.
    ipFrame = DYNAMIC_DOWNCAST(CInPlaceFrame, inner->GetInPlaceFrame());
    ASSERT_TRUE(ipFrame);
  }
  void TearDown() override {
    // The set-up may have failed before the host started. Otherwise the flags are cleared first,
    // so the base class can close the projects without questions about unsaved changes.
    if (app && app->IsStarted())
      for (CKqvVbaDoc* doc : app->Projects()) doc->SetModifiedFlag(FALSE);
    ProjectItems::TearDown();
  }
  // The area that the container's frame leaves to its project windows; its top edge shows whether
  // a toolbar takes room above it.
  HWND MdiClient() const { return static_cast<CMDIFrameWnd*>(app->GetMainFrame())->m_hWndMDIClient; }
  // The host owns the objects behind these four pointers. After the projects are closed they
  // dangle, so a test that closes them has to fetch new ones.
  CKqvVbaDoc* outer = nullptr;
  CKqvVbaDoc* inner = nullptr;
  CKqvVbaCntrItem* item = nullptr;
  CInPlaceFrame* ipFrame = nullptr;
};

TEST_F(EmbeddedProject, ItIsActiveInPlaceInItsFrameWithResizeBarAndItsToolbarInTheContainersFrame) {
  EXPECT_TRUE(inner->IsEmbedded());
  EXPECT_TRUE(inner->IsInPlaceActive());
  EXPECT_EQ(item->GetItemState(), COleClientItem::activeUIState);
  CKqvVbaView* outerView = ViewOf(outer);
  EXPECT_EQ(GetParent(ipFrame->m_hWnd), outerView->m_hWnd) << "the frame stands in the container's view";
  EXPECT_EQ(item->GetInPlaceWindow()->m_hWnd, ipFrame->m_hWnd);
  CKqvVbaView* innerView = ViewOf(inner);
  ASSERT_TRUE(innerView);
  EXPECT_EQ(innerView->GetParentFrame(), ipFrame);

  // The resize bar: control 59395, a visible child around the view.
  HWND resize = GetDlgItem(ipFrame->m_hWnd, 59395);
  ASSERT_TRUE(resize);
  // Both style bits are compared, since a plain truth test would pass with either one set.
  EXPECT_EQ(GetWindowLongPtrA(resize, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
  RECT frameClient = ClientOf(ipFrame->m_hWnd), viewPlace{};
  GetWindowRect(innerView->m_hWnd, &viewPlace);
  ipFrame->ScreenToClient(&viewPlace);
  CRect inside(frameClient);
  // The view is the frame's client area less the border on each side, which leaves the bar's edge
  // free to be grabbed.
  inside.DeflateRect(COleResizeBar::kBorder, COleResizeBar::kBorder);
  EXPECT_EQ(CRect(viewPlace), inside);

  // The toolbar: control 59392 in the container's top-level frame, flat, from toolbar resource 4.
  HWND bar = GetDlgItem(Frame(), 59392);
  ASSERT_TRUE(bar);
  // GetDlgItem finds direct children, so equal handles show that the embedded frame's toolbar is a
  // child of the container's frame.
  EXPECT_EQ(bar, ipFrame->m_wndToolBar.m_hWnd);
  EXPECT_TRUE(GetWindowLongPtrA(bar, GWL_STYLE) & TBSTYLE_FLAT);
  std::vector<UINT> buttons;
  for (int i = 0; i < ipFrame->m_wndToolBar.GetCount(); ++i) buttons.push_back(ipFrame->m_wndToolBar.GetItemID(i));
  // The 0 is the separator, which counts as an entry: the about button is at index 4.
  EXPECT_EQ(buttons, (std::vector<UINT>{ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_APP_ABOUT}));
  RECT barPlace{}, clientPlace{};
  GetWindowRect(bar, &barPlace);
  GetWindowRect(MdiClient(), &clientPlace);
  EXPECT_EQ(clientPlace.top, barPlace.bottom) << "docked at the top, the container's panes below it";

  // Its commands go to the in-place frame, not to the container's frame.
  std::vector<UINT> commands;
  // The recorder points at a local vector, so it has to be reset before this test returns.
  g_commands = &commands;
  g_commandsBefore = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(ipFrame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingCommands)));
  Shown();
  RECT about{};
  ipFrame->m_wndToolBar.GetItemRect(4, &about);
  // The middle of the button in the toolbar's client coordinates, as mouse messages expect them.
  const LPARAM at = MAKELPARAM((about.left + about.right) / 2, (about.top + about.bottom) / 2);
  // A click is a press and a release over the same button; the command follows the release.
  SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(bar, WM_LBUTTONUP, 0, at);
  // Puts the old procedure back before recording ends. No fatal assertion stands between the
  // subclassing and this line, since its early return would leave g_commands pointing at a dead
  // vector.
  SetWindowLongPtrA(ipFrame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_commandsBefore));
  g_commands = nullptr;
  EXPECT_EQ(commands, std::vector<UINT>{ID_APP_ABOUT});
  EXPECT_TRUE(Shown().empty()) << "the container's about box does not open";

  // The container's frame shows the shared menu: its in-place File and Window, the project's in-place Edit, View, Help.
  EXPECT_EQ(Bar(), (std::vector<std::string>{"&File", "&Edit", "&View", "&Window", "&Help"}));

  // Dragging the resize bar's lower right corner asks the container for a larger place.
  RECT before{};
  GetWindowRect(ipFrame->m_hWnd, &before);
  const RECT bounds = ClientOf(resize);
  // Two pixels inside the corner, because the right and bottom edges of a client rectangle lie
  // just outside the window.
  const LPARAM corner = MAKELPARAM(bounds.right - 2, bounds.bottom - 2);
  SendMessageA(resize, WM_LBUTTONDOWN, MK_LBUTTON, corner);
  // The release point alone gives the drag: 30 to the right and 20 down, so the frame grows by
  // exactly that while its left edge stays.
  SendMessageA(resize, WM_LBUTTONUP, 0, MAKELPARAM(bounds.right - 2 + 30, bounds.bottom - 2 + 20));
  RECT after{};
  GetWindowRect(ipFrame->m_hWnd, &after);
  EXPECT_EQ(after.right - after.left, before.right - before.left + 30);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 20);
  EXPECT_EQ(after.left, before.left);
}

TEST_F(EmbeddedProject, DropsOnItsFrameStopThereAndDoNotFallThroughToTheContainer) {
  ShowWindow(Frame(), SW_SHOW);
  CKqvVbaView* outerView = ViewOf(outer);
  outerView->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
  // The in-place frame takes the view's upper left part.
  RECT half = ClientOf(outerView->m_hWnd);
  half.right /= 2;
  half.bottom /= 2;
  // Called directly, as if the object had asked for this place. The rectangle is in the view's
  // client coordinates and leaves its lower right part free for the third case below.
  item->OnChangeItemPosition(CRect(half));
  Pump();
  CountingTarget containerTarget;
  ASSERT_TRUE(containerTarget.Register(outerView));
  COleDataSource data;
  // Six bytes hold "drop!" and its null. Global memory passed on as OLE data has to be movable.
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
  memcpy(GlobalLock(text), "drop!", 6);
  GlobalUnlock(text);
  // The data source takes over the handle and frees it, so the test must not.
  data.CacheGlobalData(CF_TEXT, text);
  struct Case {
    HWND over;
    POINT at;  // the over window's client point
    int reached;
  };
  RECT view = ClientOf(outerView->m_hWnd);
  // A drag looks for a target from the window under the pointer up through its parents. The
  // container's view is a parent of the embedded frame, so without a target of its own the frame
  // would let the first two drags through.
  const Case cases[] = {
      {ViewOf(inner)->m_hWnd, {10, 10}, 0},                          // the embedded project's view
      {ipFrame->m_hWnd, {1, 1}, 0},                                  // the resize bar's border
      {outerView->m_hWnd, {view.right - 10, view.bottom - 10}, 1},  // the container's own view
  };
  for (const Case& c : cases) {
    containerTarget.entered = 0;
    // The pointer's path is laid down beforehand because DoDragDrop does not return until the drag
    // is over.
    yrel::platform::InjectDrag(c.over, {c.at, POINT{c.at.x + 1, c.at.y + 1}});
    data.DoDragDrop(DROPEFFECT_COPY);
    EXPECT_EQ(containerTarget.entered, c.reached) << c.at.x << "," << c.at.y;
  }
  // The target is a local object, so it is taken off the view before it goes out of scope.
  containerTarget.Revoke();
}

TEST_F(EmbeddedProject, EscLeavesItsUserInterfaceAndItsObjectsMayNotBeActiveWhileItIsInPlace) {
  HWND bar = ipFrame->m_wndToolBar.m_hWnd;
  ASSERT_TRUE(GetWindowLongPtrA(bar, GWL_STYLE) & WS_VISIBLE);
  // An object inserted into the embedded project while it is in place stays loaded.
  Insert(ipFrame->m_hWnd, kSampleShapeName);
  ASSERT_EQ(Items(inner).size(), 1u);
  CKqvVbaCntrItem* nested = Items(inner).front();
  EXPECT_EQ(nested->GetItemState(), COleClientItem::loadedState);
  // The object did ask to be activated and was turned down, which is different from never having
  // been shown.
  EXPECT_NE(LogOf(nested).find("Refused"), std::string::npos) << LogOf(nested);

  // Esc in the embedded project's view: its in-place keys give ID_CANCEL_EDIT_SRVR.
  EXPECT_TRUE(Press(ViewOf(inner)->m_hWnd, VK_ESCAPE));
  EXPECT_EQ(item->GetItemState(), COleClientItem::activeState) << "still in place, its user interface gone";
  EXPECT_TRUE(inner->IsInPlaceActive());
  // The toolbar is hidden here, not destroyed: its handle stays valid until the close further
  // down.
  EXPECT_FALSE(GetWindowLongPtrA(bar, GWL_STYLE) & WS_VISIBLE) << "the toolbar leaves the container's frame";
  RECT clientPlace{};
  GetWindowRect(MdiClient(), &clientPlace);
  POINT origin{0, 0};
  ClientToScreen(Frame(), &origin);
  // While the toolbar was docked, this edge lay at the toolbar's bottom; now it is level with the
  // top of the frame's client area.
  EXPECT_EQ(clientPlace.top, origin.y) << "the container has its whole client area again";
  EXPECT_EQ(Bar().size(), 7u) << "and its own menu";
  EXPECT_TRUE(GetWindowLongPtrA(ipFrame->m_hWnd, GWL_STYLE) & WS_VISIBLE) << "a project is not inside-out: not hidden";

  // Closed by the container, it leaves its place.
  HWND frame = ipFrame->m_hWnd;
  // Closing destroys the in-place frame, so the checks below use the window handles saved before
  // and not ipFrame.
  item->Close();
  EXPECT_FALSE(inner->IsInPlaceActive());
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_FALSE(IsWindow(bar)) << "its toolbar goes with its frame";
  EXPECT_TRUE(app->IsOpenProject(inner)) << "the project stays open while its container holds it";
}

TEST_F(EmbeddedProject, ItsServerItemGivesItsExtentPictureAndData) {
  // An object of the embedded project, drawn by the project's server item.
  PutSource(inner, "Module1", "Sub Inner()\nEnd Sub\n");
  Insert(ipFrame->m_hWnd, kSampleShapeName);
  ASSERT_EQ(Items(inner).size(), 1u);

  SIZE extent{};
  ASSERT_TRUE(item->GetExtent(&extent));
  EXPECT_EQ(extent.cx, 3000);
  EXPECT_EQ(extent.cy, 3000);
  EXPECT_FALSE(item->GetExtent(&extent, 4)) << "other aspects are the framework's: none";

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
  // compatible with that would have no colors to compare.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 300);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT all{0, 0, 300, 300};
  // A new bitmap's content is undefined. Painted white first, a white pixel later means that
  // nothing was drawn there.
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  CDC dc;
  dc.Attach(memory);
  EXPECT_TRUE(item->Draw(&dc, &all));
  // Detached so that the wrapper's destructor does not delete the context, which the pixel checks
  // still need.
  dc.Detach();
  // 3000 units over 300 pixels: the object at (10, 10)-(1010, 1010) is (1, 1)-(101, 101).
  EXPECT_EQ(GetPixel(memory, 50, 50), kSampleShapeColor);
  EXPECT_EQ(GetPixel(memory, 99, 99), kSampleShapeColor);
  EXPECT_EQ(GetPixel(memory, 103, 103), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 255, 255));
  // The old bitmap goes back first, because a bitmap still selected into a context cannot be
  // deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);

  // Its data: the project written by its embedded item, loaded as a new embedded project.
  IDataObject* data = nullptr;
  ASSERT_EQ(item->m_lpObject->GetClipboardData(0, &data), S_OK);
  FORMATETC format{COleServerItem::EmbedSourceFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&format, &medium), S_OK);
  // The medium holds a reference of its own to the storage, so the data object can go before the
  // storage is read.
  data->Release();
  IPersistStorage* copy = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_SERVER, IID_IPersistStorage,
                             reinterpret_cast<void**>(&copy)),
            S_OK);
  ASSERT_EQ(copy->Load(medium.pstg), S_OK);
  // Gives back the test's hold on the storage; the project loaded from it has to do without that
  // reference from here on.
  ReleaseStgMedium(&medium);
  CKqvVbaDoc* loaded = app->Projects().back();
  ASSERT_NE(loaded, inner);
  EXPECT_TRUE(loaded->MacroExists("Module1.Inner"));
  // The data is the embedded project alone, without the source of its container.
  EXPECT_FALSE(loaded->MacroExists("Module1.Outer"));
  ASSERT_EQ(Items(loaded).size(), 1u);
  CLSID clsid{};
  Items(loaded).front()->GetClassID(&clsid);
  EXPECT_EQ(clsid, CLSID_SampleShape);
  // Counted before the release, so that the difference of one is the loaded copy.
  const size_t projects = app->Projects().size();
  copy->Release();
  EXPECT_EQ(app->Projects().size(), projects - 1) << "the client's last release ends the project";
}

TEST_F(EmbeddedProject, TheContainerSavesItAndLoadsItAgainInPlace) {
  // Only the container is saved below, so finding this macro again shows that the embedded project
  // went into the container's file.
  PutSource(inner, "Module1", "Sub Inner()\nEnd Sub\n");
  const std::string path = File("outer.qvb");
  ASSERT_TRUE(SaveAs(outer, path));
  for (CKqvVbaDoc* doc : app->Projects()) doc->SetModifiedFlag(FALSE);
  // From here on the fixture's pointers are dead. The rest of the test uses what Load and the
  // host's list return.
  app->ProjectCloseAll();
  EXPECT_TRUE(app->Projects().empty()) << "both projects close";
  CKqvVbaDoc* reopened = Load(path);
  ASSERT_TRUE(reopened);
  ASSERT_EQ(Items(reopened).size(), 1u);
  EXPECT_EQ(Items(reopened).front()->GetItemState(), COleClientItem::activeUIState) << "shown at once";
  ASSERT_EQ(app->Projects().size(), 2u);
  // The container is opened first and its embedded project after it, so the last in the list is
  // the embedded one.
  CKqvVbaDoc* loadedInner = app->Projects().back();
  EXPECT_TRUE(loadedInner->MacroExists("Module1.Inner"));
  EXPECT_TRUE(DYNAMIC_DOWNCAST(CInPlaceFrame, loadedInner->GetInPlaceFrame()));
}

}  // namespace
}  // namespace kqv::testing
