// The session root and the module's services, built into the test: login,
// logout with the save question, events to the client's handler, notices
// and property events posted from workers, boxes asked on workers, and the
// message hook.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/dialogs/TopmostDocument.h"
#include "dataserver/session/tests/SessionTestSupport.h"
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/views/print/PrintDocument.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/document/tests/DispatchCalls.h"
#include "dataserver/toolbars/tools/RoiListFile.h"
#include "dataserver/toolbars/tools/AddRoiListDialog.h"
#include "dataserver/toolbars/tools/RoiEditorDialog.h"
#include "platform/base/PathLayer.h"
#include <filesystem>
#include "platform/afx/DocTemplate.h"
#include "platform/base/ManualClock.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/Bstr.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/win/MessageBox.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/Clipboard.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowsHooks.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "dataserver/session/MainFrame.h"
#include "dataserver/views/base/StatusLine.h"
#include "dataserver/session/MainFrameCommands.h"
#include "dataserver/databases/GuidedModeDatabase.h"
#include "dataserver/databases/SessionDatabases.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/databases/SaveToSpectraDatabaseDialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

namespace {

// The client's event handler: records each call with its thread.
class EventRecorder : public IDispatch {
 public:
  // One call as the handler got it. Plain events, dispid 1, carry an event number only, so their
  // object is empty and property 0; thread is where Invoke ran.
  struct Call {
    DISPID dispid;
    LONG event;
    std::string object;
    LONG property;
    DWORD thread;
  };
  // Answers for IUnknown and IDispatch and counts the reference it hands out, so that refs tells
  // how many the session holds.
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The count is kept for the tests to read. Release deletes nothing, because the recorder lives
  // on the test's stack.
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Arguments are stored in reverse. A plain event of two has its number in rgvarg[1]; a property
  // event of four has the number in [3], the object in [2] and the property in [1]. A call of
  // another shape is answered S_OK and not recorded.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    std::lock_guard<std::mutex> guard(lock);
    if (id == 1 && params->cArgs == 2) calls.push_back({id, params->rgvarg[1].lVal, "", 0, GetCurrentThreadId()});
    if (id == 2 && params->cArgs == 4)
      calls.push_back({id, params->rgvarg[3].lVal, yrel::com::BstrToUtf8(params->rgvarg[2].bstrVal),
                       params->rgvarg[1].lVal, GetCurrentThreadId()});
    return S_OK;
  }
  // Returns a copy made under the lock, so a test can walk through it while another thread
  // records.
  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> guard(lock);
    return calls;
  }
  // The starting 1 stands for the test's own hold. Reading 1 again after ReleaseEventHandler shows
  // that the session gave back what it took.
  std::atomic<ULONG> refs{1};
  std::mutex lock;
  std::vector<Call> calls;
};


class SessionRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::platform::TakeUiCalls();
    // The responder reads answer when a box is shown, not when it is installed, so a test can
    // change the reply between two calls. It is in place before InitInstance.
    yrel::platform::SetUiResponder([this](const yrel::platform::UiCall&) {
      yrel::platform::UiAnswer a;
      a.result = answer.load();
      return a;
    });
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    darvo = NewSessionRoot(*app);
    ASSERT_NE(darvo, nullptr);
    root = static_cast<CDarvoSessionRoot*>(darvo);
  }
  // Tests that end the session themselves set darvo to null so that it is not released twice. The
  // Pump lets messages still posted for the session run while the application exists.
  void TearDown() override {
    if (darvo) darvo->Release();
    Pump();
    app->ExitInstance();
    app.reset();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }
  // Taking the calls also empties the record. Tests call this without using the result to forget
  // earlier boxes, and later to get the texts shown since.
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }

  // Atomic, because boxes may also be asked for on a worker while the test's thread sets it.
  std::atomic<int> answer{IDOK};
  std::unique_ptr<CDarvoSessionApp> app;
  IDarvo* darvo = nullptr;
  CDarvoSessionRoot* root = nullptr;
};

TEST_F(SessionRootTest, EachInstanceIsADocumentOfTheSessionTemplateUntilItsLastReference) {
  EXPECT_TRUE(app->IsSessionRoot(root));
  EXPECT_EQ(app->GetSessionTemplate()->Documents().size(), 1u);
  // The only reference the fixture holds; with it gone the template no longer lists the document.
  // IsSessionRoot is then asked with the old pointer as a value to look up.
  darvo->Release();
  darvo = nullptr;
  EXPECT_FALSE(app->IsSessionRoot(root));
  EXPECT_TRUE(app->GetSessionTemplate()->Documents().empty());
}

TEST_F(SessionRootTest, AViewBitmapHandedOverIsCopiedOntoTheClipboard) {
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 7, 5);
  ::ReleaseDC(nullptr, screen);
  HDC dc = ::CreateCompatibleDC(nullptr);
  // The bitmap has to be selected out again before it is handed over, so the previous object is
  // kept to be put back.
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  RECT all{0, 0, 7, 5};
  HBRUSH brush = ::CreateSolidBrush(RGB(10, 200, 30));
  ::FillRect(dc, &all, brush);
  ::DeleteObject(brush);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  // No bitmap is a refusal, not an empty clipboard entry.
  EXPECT_FALSE(root->TakeBitmap(nullptr, nullptr));
  ASSERT_TRUE(root->TakeBitmap(nullptr, bitmap));
  BITMAP info{};
  // The handle still answers after TakeBitmap, so the session made a copy and the test has to
  // delete its own.
  EXPECT_NE(::GetObjectA(bitmap, sizeof info, &info), 0) << "the caller keeps its own";
  ::DeleteObject(bitmap);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  // The clipboard owns this handle. The test reads it and does not delete it.
  auto copy = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(::GetObjectA(copy, sizeof info, &info), 0);
  dc = ::CreateCompatibleDC(nullptr);
  EXPECT_EQ(info.bmWidth, 7);
  EXPECT_EQ(info.bmHeight, 5);
  old = ::SelectObject(dc, copy);
  // The last pixel of 7 x 5 and then the first, so a copy that lost a row or a column would be
  // noticed.
  EXPECT_EQ(::GetPixel(dc, 6, 4), RGB(10, 200, 30));
  EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(10, 200, 30));
  ::SelectObject(dc, old);
  ::CloseClipboard();
  ::DeleteDC(dc);
  EXPECT_TRUE(root->CanPasteClipboardBitmap()) << "the session's paste takes it from there";
}

TEST_F(SessionRootTest, LogoutAsksForModifiedRecordingsAndCancelKeepsThemOpen) {
  SHORT ok = 0;
  ASSERT_EQ(darvo->Login(&ok), S_OK);
  ASSERT_EQ(ok, -1);
  CRecordingDocument* document = root->NewRecordingDocument();
  ASSERT_NE(document, nullptr);
  document->SetTitle("Cells");
  document->SetModifiedFlag(TRUE);
  // Forgets the boxes of login and creation, so the count after the cancelled logout is the save
  // question alone.
  Shown();
  answer = IDCANCEL;
  ASSERT_EQ(darvo->Logout(&ok), S_OK);
  EXPECT_EQ(ok, 0) << "cancelling the question keeps the session logged in";
  EXPECT_TRUE(root->IsValidRecordingDocument(document));
  EXPECT_EQ(Shown().size(), 1u);
  // No saves nothing, lets the logout go on, and the modified document is closed with it.
  answer = IDNO;
  ASSERT_EQ(darvo->Logout(&ok), S_OK);
  EXPECT_EQ(ok, -1);
  EXPECT_FALSE(root->HasRecordingDocuments());
}

TEST_F(SessionRootTest, EndingTheSessionClosesModifiedRecordingsWithoutAsking) {
  CRecordingDocument* document = root->NewRecordingDocument();
  ASSERT_NE(document, nullptr);
  document->SetModifiedFlag(TRUE);
  Shown();
  // Unlike Logout, the last Release has nobody who could cancel, so the modified document goes
  // without a question.
  darvo->Release();
  darvo = nullptr;
  EXPECT_TRUE(Shown().empty());
}

TEST_F(SessionRootTest, MembersOnTheCurrentWindowSayWhichWindowIsMissing) {
  SHORT ok = -1;
  // With no recording document at all the text asks for a new image. Once a document exists but
  // none is selected, as below, it asks to click one.
  darvo->TestGrid(&ok);
  EXPECT_EQ(ok, 0);
  auto texts = Shown();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("Open new image by scanning"), std::string::npos);
  CRecordingDocument* document = root->NewRecordingDocument();
  ASSERT_NE(document, nullptr);
  darvo->TestGrid(&ok);
  texts = Shown();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("Click to select an image window"), std::string::npos);
  // A document is valid because the template lists it, not by its address.
  EXPECT_TRUE(root->IsValidRecordingDocument(document));
  // A proper document object that the template never listed; both lookups refuse it.
  CRecordingDocument stranger;
  EXPECT_FALSE(root->IsValidRecordingDocument(&stranger));
  EXPECT_EQ(root->GetRecordingDocument(&stranger, TRUE), nullptr);
}

TEST_F(SessionRootTest, ReuseWhileScanningIsRefusedAndWithoutRecordingReported) {
  COleRecording source;
  // Before the login there is no session recording to take the parameters over, which is reported
  // in a box.
  EXPECT_FALSE(root->ReuseParameters(&source));
  auto texts = Shown();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "No scan parameter infomation.");
  ASSERT_TRUE(root->Login());
  // The modes over regions are not taken over as they stand: MeanOfRoi arrives as Plane and,
  // below, StackMeanOfRoi as Stack.
  source.SetScanMode("MeanOfRoi");
  EXPECT_TRUE(root->ReuseParameters(&source));
  EXPECT_EQ(root->GetSessionRecording()->GetScanMode().CompareNoCase("Plane"), 0);
  source.SetScanMode("StackMeanOfRoi");
  EXPECT_TRUE(root->ReuseParameters(&source));
  EXPECT_EQ(root->GetSessionRecording()->GetScanMode().CompareNoCase("Stack"), 0);
}

TEST_F(SessionRootTest, ADocumentsCurrentRecordingLinkEndsAtTheSessionRecording) {
  CRecordingDocument* document = root->NewRecordingDocument();
  ASSERT_NE(document, nullptr);
  ICurrentRecordingLink& link = document->m_xCurrentRecordingLink;
  // The document's link is chained to the session's, so a question asked at the document is
  // answered by the root.
  ASSERT_EQ(link.GetLinkA(), root->GetCurrentRecordingLink());
  COleRecording* current = nullptr;
  COleRecording source;
  source.SetScanMode("StackMeanOfRoi");
  // Before the log-in the session has no recording to give or to change.
  EXPECT_EQ(link.GetCurrentRecording(reinterpret_cast<LinkWord>(&current)), 0);
  // A refused request leaves the caller's pointer untouched.
  EXPECT_EQ(current, nullptr);
  // The refusal without a login also shows the box checked next; the failed question before it
  // showed none, as the list holds a single text.
  EXPECT_EQ(link.TakeOverRecording(reinterpret_cast<LinkWord>(&source)), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{"No scan parameter infomation."});
  ASSERT_TRUE(root->Login());
  EXPECT_EQ(link.GetCurrentRecording(0), 0) << "no place for the answer";
  COleRecording* session = root->GetSessionRecording();
  ASSERT_NE(session, nullptr);
  // ExternalAddRef returns the new count, so one less is the count before it. The extra reference
  // is given back at once, leaving held as the figure to compare with.
  const ULONG held = session->ExternalAddRef() - 1;
  session->ExternalRelease();
  ASSERT_EQ(link.GetCurrentRecording(reinterpret_cast<LinkWord>(&current)), 1);
  EXPECT_EQ(current, session);
  // The link had raised the count to held + 1. Releasing that reference brings it back to held,
  // which the return value shows.
  EXPECT_EQ(current->ExternalRelease(), held) << "a reference was added for the caller";
  EXPECT_EQ(link.TakeOverRecording(reinterpret_cast<LinkWord>(&source)), 1);
  EXPECT_STREQ(root->GetSessionRecording()->GetScanMode(), "Stack");
  EXPECT_TRUE(Shown().empty());

  // The window's "Reuse" goes the same way.
  CImageDataStore* store = nullptr;
  ASSERT_TRUE(document->GetMainStore(&store));
  COleRecording* recording = nullptr;
  ASSERT_TRUE(store->GetRecording(&recording));
  // The window's recording gets a track that is switched on for acquisition, in preparation for
  // the reuse command below.
  auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
  track->SetMultiplexOrder(1);
  track->SetAcquire(-1);
  recording->SetScanMode("Line");
  // Gives back the reference that GetRecording added; the store keeps its own.
  recording->Release();
  // The command goes straight to the document, without a menu or a frame. Line then replaces the
  // Stack taken over before.
  document->OnCmdMsg(2203, CN_COMMAND, nullptr, nullptr);
  EXPECT_STREQ(root->GetSessionRecording()->GetScanMode(), "Line");
  EXPECT_TRUE(Shown().empty());
}

TEST_F(SessionRootTest, ScanEndNoticesFromAWorkerReachTheHandlerInOrderOnTheMainThread) {
  EventRecorder handler;
  SHORT ok = 0;
  ASSERT_EQ(darvo->SetEventHandler(&handler, &ok), S_OK);
  EXPECT_EQ(ok, -1);
  // Both notices are posted from a thread that is not the main one, and the join makes sure they
  // are queued before the main thread looks.
  std::thread worker([&] {
    root->PostScanEndNotice(8);
    root->PostScanEndNotice(10);
  });
  worker.join();
  // Nothing has been delivered so far: the notices wait until the main thread takes them.
  EXPECT_EQ(root->PendingScanEndNotices(), 2);
  SHORT scanning = 0;
  darvo->IsScanning(&scanning);  // delivers one notice first
  EXPECT_EQ(scanning, -1) << "one notice still pending";
  // The second call delivers the remaining notice and then finds none pending, so it answers 0.
  darvo->IsScanning(&scanning);
  EXPECT_EQ(scanning, 0);
  const auto calls = handler.Calls();
  ASSERT_EQ(calls.size(), 4u);
  const DWORD main = GetCurrentThreadId();
  // Each notice becomes two calls, the plain scan-stopped event and then a property event of Dsp1
  // carrying the notice's number. Notice 8 comes with property 0 and notice 10 with property 1.
  struct Expected {
    DISPID dispid;
    LONG event;
    const char* object;
    LONG property;
  } expected[] = {{1, eRootScanStopped, "", 0}, {2, 8, "Dsp1", 0}, {1, eRootScanStopped, "", 0}, {2, 10, "Dsp1", 1}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(calls[i].dispid, expected[i].dispid) << i;
    EXPECT_EQ(calls[i].event, expected[i].event) << i;
    EXPECT_EQ(calls[i].object, expected[i].object) << i;
    EXPECT_EQ(calls[i].property, expected[i].property) << i;
    EXPECT_EQ(calls[i].thread, main) << i;
  }
  darvo->ReleaseEventHandler();
  // The count is back at the test's own 1, so the session holds no reference to the handler any
  // more.
  EXPECT_EQ(handler.refs.load(), 1u);
}

TEST_F(SessionRootTest, APropertyEventForAClosedSessionIsDroppedWithoutACall) {
  EventRecorder handler;
  SHORT ok = 0;
  darvo->SetEventHandler(&handler, &ok);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = 3;
  // Posting succeeds on the worker whether or not the event is ever delivered; the delivery is the
  // business of the Pump.
  std::thread([&] { EXPECT_TRUE(app->PostPropertyEvent(root, 12, "Dsp1", 2, &value)); }).join();
  Pump();
  ASSERT_EQ(handler.Calls().size(), 1u);
  EXPECT_EQ(handler.Calls()[0].event, 12);
  // Left in the queue on purpose: it is delivered together with the focus event by the next Pump.
  std::thread([&] { EXPECT_TRUE(app->PostPropertyEvent(root, 12, "Dsp1", 2, &value)); }).join();
  ASSERT_NE(root->StatusDialog(), nullptr) << "the status window follows the property events";
  VARIANT position;
  VariantInit(&position);
  position.vt = VT_R8;
  position.dblVal = 12.5;
  std::thread([&] { EXPECT_TRUE(app->PostPropertyEvent(root, 12, "Focus", 1, &position)); }).join();
  Pump();
  // StatusDialog hands out a const pointer, while the poller is reached through a non-const
  // member.
  EXPECT_DOUBLE_EQ(const_cast<CStatusDialog*>(root->StatusDialog())->Poller().State().focusZ, 12.5)
      << "a focus event moves the shown focus";
  // The figure to compare with afterwards, because the earlier events are recorded in the same
  // handler.
  const size_t taken = handler.Calls().size();
  // The event carries the root it is meant for. By the time the Pump takes it that session is
  // gone, and the event has to be dropped without touching the old pointer.
  std::thread([&] { EXPECT_TRUE(app->PostPropertyEvent(root, 12, "Dsp1", 2, &value)); }).join();
  darvo->Release();  // the session ends before the main thread takes the event
  darvo = nullptr;
  Pump();
  EXPECT_EQ(handler.Calls().size(), taken);
}

TEST_F(SessionRootTest, WithoutAHandlerPropertyEventsMakeNoStatusWindow) {
  VARIANT none;
  VariantInit(&none);
  // FALSE tells that nobody took the event, and no status window is made for it either.
  EXPECT_FALSE(root->ThrowObjectPropertyChanged(8, "Dsp1", 0, &none));
  EXPECT_EQ(root->StatusDialog(), nullptr);
  SHORT shown = -1;
  darvo->ShowStatusDialog(0, &shown);
  EXPECT_EQ(shown, -1) << "hiding a window that does not exist succeeds";
  // Showing creates the window if there is none, so the visibility asked for next is -1. Hiding it
  // afterwards keeps it invisible.
  darvo->ShowStatusDialog(-1, &shown);
  EXPECT_EQ(shown, -1);
  darvo->IsStatusDialogVisible(&shown);
  EXPECT_EQ(shown, -1);
  darvo->ShowStatusDialog(0, &shown);
  darvo->IsStatusDialogVisible(&shown);
  EXPECT_EQ(shown, 0) << "hidden";
}

TEST_F(SessionRootTest, ABoxAskedOnAWorkerWaitsForTheAnswerGivenOnTheMainThread) {
  // Different from the fixture's usual IDOK, so the result shows that the responder's answer
  // travelled back to the worker.
  answer = IDNO;
  std::atomic<int> result{0};
  // The main thread has to pump until this is set. Joining the worker straight away would block
  // both: the worker waits for an answer that only the main thread can give.
  std::atomic<bool> done{false};
  std::thread worker([&] {
    result = ReportMessage(0x60000000 | 3398);  // a yes/no box
    done = true;
  });
  while (!done) Pump();
  worker.join();
  EXPECT_EQ(result.load(), IDNO);
  const auto texts = Shown();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "No scan parameter infomation.");
}

TEST_F(SessionRootTest, TheHookLeavesMessagesAloneWithoutAnActiveDataServerWindow) {
  MSG msg{};
  msg.message = WM_KEYDOWN;
  msg.wParam = 'A';
  // Called directly, as Windows would with a message just removed. With no data server window
  // active it returns 0 and leaves the message unchanged.
  EXPECT_EQ(CDarvoSessionApp::HookMessageRetrieval(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&msg)), 0);
  EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
  // The precondition for the second half: no dialog is there that could claim the key.
  ASSERT_EQ(CExtendedDialog::GetActiveDialog(), nullptr);
  // The installed hook sees the main frame's posted messages and passes them.
  HWND frame = app->GetMainFrame();
  ASSERT_TRUE(PostMessageA(frame, WM_KEYDOWN, 'B', 0));
  MSG taken{};
  // Retrieving the message is what runs the installed hook; the key has to come out as it was
  // posted.
  ASSERT_TRUE(PeekMessageA(&taken, frame, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(taken.message, UINT(WM_KEYDOWN));
}

// A modeless dialog of the data server in the host's plain loop (which
// knows nothing of the dialog): the application's hook gives it its keys,
// each key once.
TEST_F(SessionRootTest, TheHostsLoopHandsTabEnterAndEscapeOfAnActiveDialogToItOnce) {
  constexpr UINT kTemplate = 3977;
  // The third field is there to catch a key handled twice: Tab from the first would then end on
  // the third, not the second.
  constexpr int kFirst = 1001, kSecond = 1002, kThird = 1003;
  // The template is registered once for the process; dialogs are created from it again for each
  // case.
  static const bool made = [] {
    DialogTemplate form;
    form.caption = "Offsets";
    form.cx = 160;
    form.cy = 90;
    form.Add("Edit", "", kFirst, WS_TABSTOP, 10, 10, 60, 14);
    form.Add("Edit", "", kSecond, WS_TABSTOP, 10, 30, 60, 14);
    form.Add("Edit", "", kThird, WS_TABSTOP, 10, 50, 60, 14);
    form.Add("Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 10, 50, 14);
    form.Add("Button", "Cancel", IDCANCEL, WS_TABSTOP, 100, 30, 50, 14);
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kTemplate), form);
    return true;
  }();
  (void)made;
  // A key and the field that has the focus afterwards. Tab goes from 1001 to 1002; Enter and
  // Escape have 0, since they close the dialog.
  const struct {
    const char* what;
    WPARAM key;
    int focusedAfter;  // 0: the dialog is closed
  } cases[] = {
      {"Tab moves to the next field only", VK_TAB, kSecond},
      {"Enter presses OK", VK_RETURN, 0},
      {"Escape presses Cancel", VK_ESCAPE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CExtendedDialog dialog(kTemplate, nullptr);
    ASSERT_TRUE(dialog.CreateModeless());
    HWND hwnd = dialog.m_hWnd;
    ShowWindow(hwnd, SW_SHOW);
    // The dialog has to be the active one, with the focus in its first field, for the hook to give
    // it keys. Both are asserted before the key is posted.
    SetActiveWindow(hwnd);
    SetFocus(GetDlgItem(hwnd, kFirst));
    Pump();
    ASSERT_EQ(CExtendedDialog::GetActiveDialog(), hwnd);
    ASSERT_EQ(GetFocus(), GetDlgItem(hwnd, kFirst));
    // Posted, not sent: the hook sees messages as they are retrieved from the queue, and a sent
    // one would pass it by.
    ASSERT_TRUE(PostMessageA(GetFocus(), WM_KEYDOWN, c.key, 1));
    // The top two bits mark a key that was down and is now released, with a repeat count of 1, as
    // Windows builds the message.
    ASSERT_TRUE(PostMessageA(GetFocus(), WM_KEYUP, c.key, 0xC0000001));
    Pump();
    if (c.focusedAfter) {
      EXPECT_TRUE(IsWindowVisible(hwnd));
      EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, c.focusedAfter))
          << "focused: " << GetDlgCtrlID(GetFocus());
    } else {
      EXPECT_FALSE(IsWindowVisible(hwnd)) << "the dialog is still open";
    }
    // Closing has merely been checked as no longer visible, so the window is destroyed here before
    // the next case makes its own.
    dialog.DestroyWindow();
    Pump();
  }
}

TEST_F(SessionRootTest, TheScreenSaverIsOffWhileStartedAndRestoredAtTheEnd) {
  BOOL active = TRUE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  EXPECT_FALSE(active);
  darvo->Release();
  darvo = nullptr;
  // TearDown calls ExitInstance once more, so it has to bear a second call.
  app->ExitInstance();
  // The system setting is asked again into the same variable, which held FALSE from before, so
  // TRUE has to come from the restored setting.
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  EXPECT_TRUE(active);
}

TEST_F(SessionRootTest, SessionTimeFollowsTheMonotonicClockPastThirtyTwoBits) {
  // In place before the new session is made. The one from SetUp began under the ordinary clock, so
  // it is released and replaced.
  yrel::platform::ManualClock clock;
  darvo->Release();
  // The second root comes through the server's class factory, as a client would create it.
  IClassFactory* factory = nullptr;
  ASSERT_EQ(app->GetTemplateServer()->GetClassObject(CLSID_DarvoDocument, IID_IClassFactory,
                                                     reinterpret_cast<void**>(&factory)),
            S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDarvo, reinterpret_cast<void**>(&darvo)), S_OK);
  factory->Release();
  root = static_cast<CDarvoSessionRoot*>(darvo);
  const DATE start = root->SessionTime();
  // 60 x 24 x 3600 x 1000 is 5,184,000,000 ms, more than the 4,294,967,296 of 32 bits. A counter
  // that wrapped would show about 10.3 days instead of 60.
  clock.Advance(60ull * 24 * 3600 * 1000);  // 60 days: past 2^32 ms
  // A DATE counts in days, so the difference is 60.0 itself.
  EXPECT_NEAR(root->SessionTime() - start, 60.0, 1e-6);
}

}  // namespace

namespace {

TEST_F(SessionRootTest, TheSessionRecordingsEventsReachTheClientThroughTheSessionsLinks) {
  EventRecorder handler;
  SHORT ok = 0;
  darvo->SetEventHandler(&handler, &ok);
  ASSERT_TRUE(root->Login());
  // The link is taken from the recording, so an event fired on it has to travel up to the session
  // before it reaches the handler.
  IEventLink* events = root->GetSessionRecording()->GetEventLink();
  // Plain events go to the handler on the thread that fires them.
  DWORD workerThread = 0;
  std::thread([&] {
    workerThread = GetCurrentThreadId();
    EXPECT_EQ(events->FireEventValue(eRootCropAreaChanged, 0), 1);
    VARIANT none;
    VariantInit(&none);
    // The link passes arguments as words, so the name and the value travel as pointers. They
    // belong to the worker, which has ended when the main thread delivers the event.
    EXPECT_EQ(events->FirePropertyEvent(12, reinterpret_cast<LinkWord>("Dsp1"), 4, reinterpret_cast<LinkWord>(&none)),
              1);
  }).join();
  auto calls = handler.Calls();
  ASSERT_EQ(calls.size(), 1u) << "the property event waits for the main thread";
  EXPECT_EQ(calls[0].event, eRootCropAreaChanged);
  EXPECT_EQ(calls[0].thread, workerThread);
  Pump();
  calls = handler.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].dispid, 2);
  // Property number 4 arrives as it was given at the link, now on the main thread.
  EXPECT_EQ(calls[1].property, 4);
  EXPECT_EQ(calls[1].thread, GetCurrentThreadId());
  // The database owner chain ends in the session.
  EXPECT_EQ(root->GetSessionRecording()->GetDatabaseOwnerLink()->ReleaseDatabaseFile(
                reinterpret_cast<LinkWord>("C:\\db.mdb")),
            1);
  darvo->ReleaseEventHandler();
  // The answer changes from 1 to 0, so whoever fires can tell whether a handler took the event.
  EXPECT_EQ(events->FireEventValue(eRootCropAreaChanged, 0), 0) << "no handler, no event";
}

}  // namespace

namespace {

TEST_F(SessionRootTest, DocumentsReadTheUserOptionsThroughTheOptionsLink) {
  // The root's own options object. Values set here are read back below through the links, without
  // being stored or loaded in between.
  CUserOptions& options = root->Options();
  options.SetDiagramBackColor(0x123456);
  options.SetShowZoomToolbar(1);
  options.SetUseAutoSave(3);
  options.SetText(CUserOptions::kMetaBaseDirectory, "D:\\Exp");
  options.SetText(CUserOptions::kMetaSubDirectoryBase, "KQV");
  options.SetMetaSubDirectoryCount(7);
  CRecordingDocument* document = root->NewRecordingDocument();
  ASSERT_NE(document, nullptr);
  // Reached through the document to show that its link leads to the session; the remaining
  // questions go to the session's own link.
  IOptionsLink& link = document->m_xOptionsLink;
  EXPECT_EQ(link.Op12(), 0x123456) << "the diagram colour through the document";
  IOptionsLink& own = root->m_xOptionsLink;
  // An answer and what it should be. The calls are made while the array is filled, so they see the
  // options as set above, and the loop reports the index of a mismatch.
  struct Case {
    LinkResult answer;
    LinkResult expected;
  } cases[] = {{own.Op3(), 1}, {own.Op4(), 0}, {own.Op7(), 1}, {own.Op11(), 0xFFFFFF}, {own.Op14(), 1},
               {own.Op20(), 0}, {own.Op73(), 1}, {own.Op94(), 1}, {own.Op107(), 0}, {own.Op108(), 1},
               {own.Op142(), 0}, {own.Op148(), 0}, {own.Op285(), 0}};
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].answer, cases[i].expected) << i;
  CSafeString path;
  // The path is put together from base directory, sub directory and counter: D:\Exp, KQV and 7.
  // Asking uses the number up, so the counter stands at 8 afterwards.
  EXPECT_EQ(own.Op76(reinterpret_cast<LinkWord>(&path)), 1);
  EXPECT_STREQ(path, "D:\\Exp\\KQV7\\Kqv.inf");
  EXPECT_EQ(options.GetMetaSubDirectoryCount(), 8);
  // Without a place for the path the question is refused.
  EXPECT_EQ(own.Op76(0), 0);
  // A real setter takes its value as two words.
  const double seconds = 2.5;
  uint64_t bits;
  // memcpy takes the bits of the double unchanged. 2.5 is 0x4004000000000000, so the low word
  // passed below is 0 and the high word 0x40040000.
  std::memcpy(&bits, &seconds, sizeof(bits));
  EXPECT_EQ(own.Op89(static_cast<LinkWord>(bits & 0xFFFFFFFFu), static_cast<LinkWord>(bits >> 32)), 1);
  double back = 0;
  // The getter is given a pointer and writes the whole double, so the two words have been joined
  // in the right order.
  EXPECT_EQ(own.Op88(reinterpret_cast<LinkWord>(&back)), 1);
  EXPECT_DOUBLE_EQ(back, 2.5);
  EXPECT_EQ(own.Op78(1), 0);
  EXPECT_EQ(own.Op77(), 1);
}

TEST_F(SessionRootTest, ImageWindowsOfferTheDeconvolvedDisplayWhileTheUserOptionAllowsIt) {
  CUserOptions& options = root->Options();
  CRecordingDocument* document = root->NewRecordingDocument();
  ASSERT_NE(document, nullptr);
  // Held as a reference through all the changes below, so a matching answer means that the window
  // reads the option when asked and keeps no copy.
  const IRecordingViewOptions& shown = document->ViewManager().GetViewOptions();
  EXPECT_EQ(CUserOptions::DefaultOf(CUserOptions::kDeconvolutionDisplay), 1) << "offered by default";
  EXPECT_STREQ(CUserOptions::KeyOf(CUserOptions::kDeconvolutionDisplay), "DeconvolutionDisplay");
  EXPECT_STREQ(CUserOptions::SectionOf(CUserOptions::kDeconvolutionDisplay), "RecordingDocumentFlags");
  // Off, on and off again, so a change is seen in both directions.
  for (long allowed : {0L, 1L, 0L}) {
    options.SetDeconvolutionDisplay(allowed);
    EXPECT_EQ(shown.IsDeconvolutionDisplayAllowed(), allowed ? TRUE : FALSE) << allowed;
    // Preset to a value the option is never given here, so an answer that writes nothing is
    // noticed.
    int word = -1;
    EXPECT_EQ(document->m_xOptionsLink.Op154(reinterpret_cast<LinkWord>(&word)), 1);
    EXPECT_EQ(word, allowed);
  }
  EXPECT_EQ(document->m_xOptionsLink.Op154(0), 0) << "no place for the answer";
}

TEST_F(SessionRootTest, ImageWindowsFollowTheUserOptionsAsTheyAreChanged) {
  CUserOptions& options = root->Options();
  CRecordingDocument* document = root->NewRecordingDocument();
  ASSERT_NE(document, nullptr);
  const IRecordingViewOptions& shown = document->ViewManager().GetViewOptions();
  // An image described by hand, so the status line can be composed without a window. Its data type
  // 1 appears as 8 bit in the expected lines.
  StatusLineImage image;
  image.samples = 64, image.lines = 32, image.planes = 1, image.timePoints = 1, image.channels = 2;
  image.dataType = 1, image.zoom = 2, image.palette = "Rainbow ", image.modeText = ", Intensity (3,4)";
  // Seven switches and the line they give. An item that is off leaves out its text together with
  // its separator: with zoom and intensity alone, the line goes from Ready straight to the display
  // zoom.
  struct Case {
    const char* name;
    long size, channels, kind, depth, intensity, zoom, palette;
    const char* line;
  } cases[] = {
      {"the options' defaults", 1, 1, 0, 1, 0, 0, 0, "Ready, 64 x 32 , 2 channels , 8 bit "},
      {"every item", 1, 1, 1, 1, 1, 1, 1,
       "Ready, 64 x 32 , 2 channels , 8 bit , Raw image data , Display Zoom : 2 Rainbow , Intensity (3,4)"},
      {"zoom and intensity only", 0, 0, 0, 0, 1, 1, 0, "Ready, Display Zoom : 2 , Intensity (3,4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options.SetStatusBarImageSize(c.size);
    options.SetStatusBarNumberChannels(c.channels);
    options.SetStatusBarReconstructed(c.kind);
    options.SetStatusBarBitsPerPixel(c.depth);
    options.SetStatusBarPixelIntensity(c.intensity);
    options.SetStatusBarZoom(c.zoom);
    options.SetStatusBarPalette(c.palette);
    // The options are read through the document's view options, so each row has to take effect
    // without making the document again.
    EXPECT_EQ(ComposeReadyLine("Ready", image, &shown), c.line);
  }
  // The palette's switches to mono and back each have their own option.
  options.SetAutoSwitchToMono(0);
  // Opposite values in the two options, then swapped, so a mix-up of the two would show.
  options.SetAutoSwitchToColor(1);
  EXPECT_FALSE(shown.IsMonoDisplayAllowed());
  EXPECT_TRUE(shown.IsColourDisplayAllowed());
  options.SetAutoSwitchToMono(1);
  options.SetAutoSwitchToColor(0);
  EXPECT_TRUE(shown.IsMonoDisplayAllowed());
  EXPECT_FALSE(shown.IsColourDisplayAllowed());
  // The image background is the user's colour, white while the window prints.
  options.SetImageBackColor(0x204060);
  EXPECT_EQ(shown.GetBackgroundColor(), COLORREF(0x204060));
  // Printing overrides the user's colour while the flag is set; the option itself keeps 0x204060.
  document->SetPrinting(TRUE);
  EXPECT_EQ(shown.GetBackgroundColor(), COLORREF(0xFFFFFF));
  document->SetPrinting(FALSE);
}

}  // namespace

namespace {

// Writes a region list file as the editor would: an overlay with the wanted number of rectangles
// is saved to a memory block, and the block goes into the file with its description. The folder is
// created if needed. An ASSERT that fails in here leaves this function only, not the test that
// called it.
void PutRegionList(const char* name, const char* description, int regions) {
  auto* overlay = new CVectorOverlay;
  for (int i = 0; i < regions; ++i) {
    // Each rectangle is shifted by one to the right: the first runs from (1,1) to (9,9), the
    // second from (2,1) to (10,9).
    const OverlayPoint knots[] = {{1.0 + i, 1.0}, {9.0 + i, 9.0}};
    overlay->AddElement(kOverlayRectangle, knots, 2);
  }
  int size = 0;
  BYTE* block = overlay->SaveToBuffer(size);
  // The block is separate from the overlay, which can go as soon as it has been saved.
  overlay->DropUse();
  std::string folder;
  ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\", folder));
  std::filesystem::create_directories(folder + "/ROIS");
  CRoiListFile list;
  ASSERT_TRUE(list.SetFileName((std::string("C:\\ROIS\\") + name).c_str()));
  ASSERT_TRUE(list.SetDescription(description));
  ASSERT_TRUE(list.Write(block, static_cast<size_t>(size)));
  // SaveToBuffer leaves the block to the caller, to be freed with free.
  std::free(block);
}

TEST_F(SessionRootTest, TheRoiFilesObjectIsKeptForTheSessionWithItsCatalogue) {
  std::string folder;
  ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\", folder));
  // Lists left by an earlier run would change the catalogue's count.
  std::filesystem::remove_all(folder + "/ROIS");
  PutRegionList("first.rls", "first", 2);
  // The session recording is needed without a login here: its region overlay is where the loaded
  // list goes.
  ASSERT_NE(root->EnsureSessionRecording(), nullptr);
  IDispatch* files = nullptr;
  ASSERT_EQ(darvo->RoiFiles(&files), S_OK);
  ASSERT_NE(files, nullptr);
  // Written after the object was created, so whether it is counted tells if the catalogue was read
  // again.
  PutRegionList("second.rls", "second", 1);
  IDispatch* again = nullptr;
  ASSERT_EQ(darvo->RoiFiles(&again), S_OK);
  EXPECT_EQ(again, files);
  // Member 1 answers the number of lists; -1 stands for an answer of another type.
  auto number = [](IDispatch* d) {
    VARIANT v = Call(d, 1);
    return V_VT(&v) == VT_I4 ? V_I4(&v) : -1;
  };
  // Calls a member that answers a flag. 99 is neither VARIANT_TRUE nor VARIANT_FALSE, so an answer
  // of the wrong type fails every comparison.
  auto flag = [](IDispatch* d, DISPID id, std::vector<VARIANT> args) {
    VARIANT v = Call(d, id, std::move(args));
    return V_VT(&v) == VT_I2 ? V_I2(&v) : SHORT(99);
  };
  EXPECT_EQ(number(again), 1) << "the catalogue is the one built at creation";
  EXPECT_EQ(flag(again, 3, {I4(0)}), VARIANT_TRUE);
  // List 0 was written with two rectangles, so two elements show that it was loaded into the scan
  // regions.
  EXPECT_EQ(root->GetSessionRecording()->GetRoiOverlay()->GetElementCount(), 2);
  EXPECT_EQ(flag(again, 5, {}), VARIANT_TRUE);
  // Member 5 read the folder again, and the second list is counted now.
  EXPECT_EQ(number(again), 2);
  // Both RoiFiles calls handed out a counted reference to the same object; files is released at
  // the end.
  again->Release();
  // A client keeping the object past the session gets failures, not a crash.
  darvo->Release();
  darvo = nullptr;
  EXPECT_EQ(flag(files, 4, {I4(0)}), VARIANT_FALSE);
  files->Release();
}

}  // namespace

namespace {

TEST_F(SessionRootTest, TheRegionEditorOpensOnTheScanOrBleachRegionsAndTellsTheClientOfNewLists) {
  std::string folder;
  ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\", folder));
  // No region lists from earlier, so saving under the name Mine below meets no list of that name.
  std::filesystem::remove_all(folder + "/ROIS");
  EventRecorder handler;
  SHORT ok = 0;
  darvo->SetEventHandler(&handler, &ok);
  ASSERT_TRUE(root->Login());
  SHORT shown = 0;
  ASSERT_EQ(darvo->DefineRoisModlessDialog(&shown), S_OK);
  EXPECT_EQ(shown, VARIANT_TRUE);
  CRoiEditorDialog* editor = root->RoiEditor();
  ASSERT_NE(editor, nullptr);
  char title[64] = {};
  ::GetWindowTextA(editor->m_hWnd, title, sizeof title);
  EXPECT_STREQ(title, "Edit ROI");
  // The editor works on the recording's own overlay, not on a copy, so what is drawn there is a
  // scan region at once.
  EXPECT_EQ(editor->GetOverlay(), root->GetSessionRecording()->GetRoiOverlay());
  // The session's pipe end leads up to the open editor.
  const OverlayPoint knots[] = {{1, 1}, {9, 9}};
  editor->GetOverlay()->AddElement(kOverlayRectangle, knots, 2);
  // An element added in code does not tell the editor by itself, so the notice is sent through the
  // pipe; 1 means that an editor took it.
  EXPECT_EQ(root->GetOverlayEditPipe()->OnOverlayChanged(), 1);
  EXPECT_TRUE(editor->IsModified());
  // A saved list is an event for the client.
  yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
    // Fills in the name as a user would. Setting the text is not enough: the message for leaving
    // the field follows, so that the dialog takes the name over before OK is answered.
    if (call.kind == yrel::platform::UiKind::Dialog) {
      ::SetDlgItemTextA(call.window, CAddRoiListDialog::kNameEdit, "Mine");
      ::SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(CAddRoiListDialog::kNameEdit, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(::GetDlgItem(call.window, CAddRoiListDialog::kNameEdit)));
    }
    yrel::platform::UiAnswer a;
    a.result = IDOK;
    return a;
  });
  ::SendMessageA(editor->m_hWnd, WM_COMMAND, MAKEWPARAM(1338, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(editor->m_hWnd, 1338)));
  // Looked for among all calls, since opening the editor and drawing may have told other events.
  bool told = false;
  for (const auto& call : handler.Calls()) told = told || call.event == eRoiFilesChanged;
  EXPECT_TRUE(told);
  // The bleach regions in the same window.
  ASSERT_EQ(darvo->DefineBleachRoisModlessDialog(1, &shown), S_OK);
  EXPECT_EQ(shown, VARIANT_TRUE);
  // The editor was not opened a second time: the same object now has the other title and the other
  // regions.
  EXPECT_EQ(root->RoiEditor(), editor);
  ::GetWindowTextA(editor->m_hWnd, title, sizeof title);
  EXPECT_STREQ(title, "Bleach Regions");
  EXPECT_EQ(darvo->UpdateRoiDialog(), S_OK);
  ::SendMessageA(editor->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCLOSE, BN_CLICKED), 0);
  EXPECT_EQ(root->GetOverlayEditPipe()->OnOverlayChanged(), 0) << "no editor: nobody takes the notice";
  darvo->ReleaseEventHandler();
}

}  // namespace

namespace {

TEST_F(SessionRootTest, TheLoadWindowOpensOnceAndComesToTheTopAgain) {
  SHORT shown = 0;
  ASSERT_EQ(darvo->DspLoadDisplay(&shown), S_OK);
  EXPECT_EQ(shown, VARIANT_TRUE);
  ASSERT_EQ(darvo->DspLoadDisplay(&shown), S_OK);
  EXPECT_EQ(shown, VARIANT_TRUE) << "the open window is brought to the top";
}


// CView leaves OnDraw abstract, so a view without content needs this empty body to be created.
class EmptyView : public CView {
 public:
  void OnDraw(CDC*) override {}
};

// A recording document shown in a frame of its own, brought to the top.
CRecordingDocument* FramedDocument(CDarvoSessionRoot* root, const char* title) {
  CRecordingDocument* document = root->NewRecordingDocument();
  document->SetTitle(title);
  auto* frame = new CFrameWnd();
  frame->Create(nullptr, title, WS_OVERLAPPEDWINDOW);
  auto* view = new EmptyView();
  view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 20, 20}, frame, AFX_IDW_PANE_FIRST);
  document->AddView(view);
  // The order matters: the current document is chosen by the windows' order, so the frame is
  // brought to the top before the refresh.
  BringWindowToTop(frame->m_hWnd);
  root->RefreshCurrentDocument();  // as the window's activation does
  return document;
}

TEST_F(SessionRootTest, TheTopMostFramedDocumentBecomesCurrentWhenDocumentsComeAndGo) {
  EventRecorder handler;
  SHORT ok = 0;
  ASSERT_EQ(darvo->SetEventHandler(&handler, &ok), S_OK);
  CRecordingDocument* one = FramedDocument(root, "One");
  CRecordingDocument* two = FramedDocument(root, "Two");
  // Counting starts at 1 with the top-most window, and a number past the last one gives null.
  EXPECT_EQ(root->NthTopmostDocument(1), two);
  EXPECT_EQ(root->NthTopmostDocument(2), one);
  EXPECT_EQ(root->NthTopmostDocument(3), nullptr);
  // Window 2 is One, the lower of the two; after this it is number 1, as the title confirms.
  BringWindowToTop(root->GetImageWindowFrame(2, nullptr));
  std::string title;
  EXPECT_NE(root->GetImageWindowFrame(1, &title), nullptr);
  EXPECT_EQ(title, "One");

  root->NewRecordingDocument();  // a document without a frame is skipped
  // The new document makes the session choose again. It has no frame, so the choice falls on One,
  // which was brought to the top before.
  EXPECT_EQ(root->GetCurrentDocument(), one);
  size_t refreshes = 0;
  for (const auto& call : handler.Calls()) refreshes += call.event == 206;
  // A lower bound only: two framed documents and one without a frame have come so far, and further
  // refreshes would do no harm.
  EXPECT_GE(refreshes, 3u);

  // Closing the current document makes the session turn to the next framed one, Two.
  one->OnCloseDocument();
  EXPECT_EQ(root->GetCurrentDocument(), two);
  root->ReleaseEventHandler();
}

TEST_F(SessionRootTest, TheWindowTheUserActivatesIsCurrentWhateverAnInactiveOneTells) {
  CRecordingDocument* one = FramedDocument(root, "One");
  CRecordingDocument* two = FramedDocument(root, "Two");
  // Two was opened last and is on top, so a change to One below cannot come from the windows'
  // order.
  ASSERT_EQ(root->GetCurrentDocument(), two);
  // A frame's activation tells its document, which tells the session.
  SetActiveWindow(FirstFrameOf(one)->m_hWnd);
  one->NotifyActivated();
  EXPECT_EQ(root->GetCurrentDocument(), one) << "the activated window, though not the top-most before";
  // The notice alone does not decide: One's frame is still the active window, so Two's notice
  // changes nothing until its own frame is activated.
  two->NotifyActivated();  // a display switch of the inactive window tells it too
  EXPECT_EQ(root->GetCurrentDocument(), one);
  SetActiveWindow(FirstFrameOf(two)->m_hWnd);
  two->NotifyActivated();
  EXPECT_EQ(root->GetCurrentDocument(), two);
}

TEST_F(SessionRootTest, TheMainFrameServesTheLoggedInSessionUntilItEnds) {
  SHORT ok = 0;
  ASSERT_EQ(darvo->Login(&ok), S_OK);
  // The frame belongs to the application and outlives the session, so it can be asked at the end
  // whether it has let the session go.
  CMainFrame* frame = app->GetMainFrameObject();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetSession(), static_cast<IMainFrameSession*>(root));
  // A last argument that is not null asks whether the command would be handled, without running
  // it. The 1 is a mark, not an address that may be read.
  auto available = [&](UINT id) { return frame->OnCmdMsg(id, CN_COMMAND, nullptr, reinterpret_cast<void*>(1)); };
  EXPECT_FALSE(available(kCmdSave));
  EXPECT_FALSE(available(kCmdCloseAll));
  CRecordingDocument* document = FramedDocument(root, "Scan 1");
  EXPECT_TRUE(available(kCmdSave));
  EXPECT_TRUE(available(kCmdCloseAll));
  EXPECT_EQ(root->GetCurrentDocument(), document);
  // The same command with a null last argument is carried out.
  EXPECT_TRUE(frame->OnCmdMsg(kCmdCloseAll, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(root->HasRecordingDocuments());
  darvo->Release();
  darvo = nullptr;
  EXPECT_EQ(frame->GetSession(), nullptr);
}


TEST_F(SessionRootTest, RegionListsAreValidOnceTheirOverlayHoldsAnElement) {
  // Pairs the question with the overlay it is about, as member pointers, so both kinds of region
  // go through the same steps.
  struct Case {
    const char* name;
    HRESULT (CDarvoSessionRoot::*member)(SHORT*);
    CVectorOverlay* (COleRecording::*overlay)();
  } cases[] = {{"regions", &CDarvoSessionRoot::IsValidRoi, &COleRecording::GetRoiOverlay},
               {"bleach regions", &CDarvoSessionRoot::IsValidBleachRoi, &COleRecording::GetBleachOverlay}};
  for (const Case& c : cases) {
    // Preset to -1, the answer for valid, so the 0 has to be written by the call.
    SHORT valid = -1;
    ASSERT_EQ((root->*c.member)(&valid), S_OK);
    EXPECT_EQ(valid, 0) << c.name << " without a session recording";
  }
  SHORT ok = 0;
  ASSERT_EQ(darvo->Login(&ok), S_OK);
  for (const Case& c : cases) {
    SHORT valid = -1;
    (root->*c.member)(&valid);
    EXPECT_EQ(valid, 0) << c.name;
    // Taken from the recording for each case, so regions added for the first do not make the
    // bleach list valid.
    CVectorOverlay* overlay = (root->GetSessionRecording()->*c.overlay)();
    ASSERT_NE(overlay, nullptr) << c.name;
    const OverlayPoint corners[2] = {{10, 10}, {40, 30}};
    // AddElement returns a number from 0 upwards when the element was taken.
    ASSERT_GE(overlay->AddElement(kOverlayRectangle, corners, 2), 0);
    (root->*c.member)(&valid);
    EXPECT_EQ(valid, -1) << c.name;
  }
}

// A method the session's guided-mode database loads has the session as the
// end of its database-owner chain: released and replaced database files
// reach the session's open image databases.
TEST_F(SessionRootTest, GuidedModeMethodsHaveTheSessionAsTheirDatabaseOwner) {
  SHORT ok = 0;
  ASSERT_EQ(darvo->Login(&ok), S_OK);
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(darvo->GuidedModeDatabase(&dispatch), S_OK);
  ASSERT_NE(dispatch, nullptr);
  // The dispatch pointer is turned into the database's own interface first, because the class is
  // derived from that and the cast below needs it.
  IGuidedModeDatabase* automation = nullptr;
  ASSERT_EQ(dispatch->QueryInterface(IID_IGuidedModeDatabase, reinterpret_cast<void**>(&automation)), S_OK);
  auto* database = static_cast<CGuidedModeDatabase*>(automation);
  CSafeString file;
  // Names the database file the method is saved to, the same one from which it is loaded again.
  ASSERT_TRUE(database->ProvideFile(file));
  auto* method = new COleRecording();
  method->SetName("Owned");
  ASSERT_TRUE(method->SaveToDatabase(file));
  // The id is given by saving and has to be read before the object is released.
  const long id = method->m_recordingId;
  method->Release();
  ASSERT_TRUE(database->MoveToId(id));
  // A new object read from the database, not the one saved above; its owner link was set up by the
  // session's database.
  COleRecording* loaded = database->CurrentRecording();
  ASSERT_NE(loaded, nullptr);
  // The session answers 1 while the application lives; a chain that ends early answers 0.
  const auto path = reinterpret_cast<LinkWord>(static_cast<const char*>(file));
  EXPECT_EQ(loaded->GetDatabaseOwnerLink()->ReleaseDatabaseFile(path), 1);
  EXPECT_EQ(loaded->GetDatabaseOwnerLink()->DatabaseFileReplaced(path), 1);
  // Two references were taken, one by GuidedModeDatabase and one by QueryInterface.
  automation->Release();
  dispatch->Release();
}

TEST_F(SessionRootTest, AGuidedModeEntryIsReusedIntoTheSessionRecordingAndAnnounced) {
  CSafeString dataPath;
  std::string path;
  ASSERT_TRUE(GetGuidedModeDatabasePath(dataPath));
  ASSERT_TRUE(yrel::platform::TranslatePath(dataPath, path));
  // An existing file would put other entries before the one stored here, and index 0 is relied on
  // below.
  std::filesystem::remove(path);
  {
    // A method stored as the guided-mode export stores it.
    yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer a;
      if (call.kind == yrel::platform::UiKind::Dialog) ::SetDlgItemTextA(call.window, 2274, "Nuclei");
      return a;
    });
    // Lives in the inner block only, so its databases are gone before the reader opens the same
    // file.
    CSessionDatabases other;
    auto* method = new COleRecording();
    method->SetScanMode("Plane");
    method->SetZoomX(2.5);
    ASSERT_TRUE(other.ExportToGuidedMode(method, TRUE, nullptr));
    // The export has stored what it needs; the id is found again through the reader.
    method->Release();
  }
  CSessionDatabases reader;
  ASSERT_TRUE(reader.GetGuidedModeDatabase()->MoveToIndex(0));
  const LONG id = reader.GetGuidedModeDatabase()->CurrentId();

  EventRecorder handler;
  SHORT ok = 0;
  ASSERT_EQ(darvo->SetEventHandler(&handler, &ok), S_OK);
  // The session recording is missing at first, so the entry exists and the call still answers 0.
  SHORT reused = 0;
  ASSERT_EQ(darvo->ReuseFromGuidedMode(id, &reused), S_OK);
  EXPECT_EQ(reused, 0) << "no session recording before login";
  ASSERT_EQ(darvo->Login(&ok), S_OK);
  // An id that is not in the file, to tell a missing entry from a missing login.
  ASSERT_EQ(darvo->ReuseFromGuidedMode(id + 100, &reused), S_OK);
  EXPECT_EQ(reused, 0);
  // Counts plain reuse events so far. It is 0 after both refusals and 1 after the reuse that
  // works, so a failed call announces nothing.
  auto reuseEvents = [&] {
    size_t n = 0;
    for (const auto& call : handler.Calls()) n += call.dispid == 1 && call.event == eRootReuse;
    return n;
  };
  EXPECT_EQ(reuseEvents(), 0u);
  ASSERT_EQ(darvo->ReuseFromGuidedMode(id, &reused), S_OK);
  EXPECT_EQ(reused, -1);
  // 2.5 is the zoom stored with the method, so the values came from the database entry.
  EXPECT_DOUBLE_EQ(root->GetSessionRecording()->GetZoomX(), 2.5);
  EXPECT_EQ(reuseEvents(), 1u);
  root->ReleaseEventHandler();
  // Leaves no database behind for other tests.
  std::filesystem::remove(path);
}

}  // namespace

TEST_F(SessionRootTest, APrintWindowOpensASheetOfTheSessionUntilLogout) {
  SHORT shown = 0;
  ASSERT_EQ(darvo->MultiImagePrintWindow(&shown), S_OK);
  EXPECT_EQ(shown, -1);
  ASSERT_EQ(darvo->MultiImagePrintWindow(&shown), S_OK);
  Pump();
  CMultiDocTemplate* sheets = root->GetPrintTemplate();
  ASSERT_NE(sheets, nullptr);
  // A copy of the list, so that walking through it does not depend on the template.
  const std::vector<CDocument*> documents = sheets->Documents();
  ASSERT_EQ(documents.size(), 2u) << "each call opens a sheet of its own";
  for (CDocument* document : documents) {
    auto* sheet = dynamic_cast<CPrintDocument*>(document);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetOwner(), root);
    // GetNextView moves the position on, so it is asked only if there is a first view.
    POSITION at = sheet->GetFirstViewPosition();
    CView* view = at ? sheet->GetNextView(at) : nullptr;
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(::IsWindowVisible(view->GetParentFrame()->m_hWnd));
  }
  EXPECT_EQ(darvo->MultiImagePrintWindow(nullptr), E_POINTER);
  SHORT loggedOut = 0;
  ASSERT_EQ(darvo->Logout(&loggedOut), S_OK);
  // Lets the closing of the sheets' windows run to its end. The template is still asked
  // afterwards, so it outlives the logout.
  Pump();
  EXPECT_TRUE(sheets->Documents().empty()) << "logging out closes the sheets";
}

TEST_F(SessionRootTest, TheDyeDatabaseDialogRunsOnTheSessionsDyeDatabase) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);  // the client's, for the dye database server
  // The dye database is a COM server of its own and has to be registered before the session asks
  // for it.
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(DYEDB_SERVER_PATH), S_OK);
  std::vector<std::string> dialogs;
  bool commonDyes = false;
  // Replaces the fixture's responder. It runs while the dialog is open, the one moment at which
  // its caption and its tree can be looked at.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    if (call.kind == yrel::platform::UiKind::Dialog) {
      char caption[64] = {};
      ::GetWindowTextA(call.window, caption, sizeof caption);
      dialogs.push_back(caption);
      // The tree shows the session's database.
      auto* dialog = dynamic_cast<CSaveToSpectraDatabaseDialog*>(CWnd::FromHandlePermanent(call.window));
      // Finding this entry tells that the tree was filled from the database and did not merely
      // open empty.
      commonDyes = dialog && dialog->Tree() && dialog->Tree()->FindNode("Common dyes\\FITC");
    }
    yrel::platform::UiAnswer a;
    a.result = IDOK;
    return a;
  });
  // Opens the dialog through the client's dispatch interface and comes back when the responder has
  // answered it.
  VARIANT shown = Call(darvo, 102);
  EXPECT_EQ(V_VT(&shown), VT_I2);
  EXPECT_EQ(V_I2(&shown), -1);
  ASSERT_EQ(dialogs, std::vector<std::string>{"Spectra Database"});
  EXPECT_TRUE(commonDyes) << "the shipped dye database";

  SHORT ok = 0;
  ASSERT_EQ(darvo->Login(&ok), S_OK);
  CMainFrame* frame = app->GetMainFrameObject();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->OnCmdMsg(kCmdSpectraDatabase, CN_COMMAND, nullptr, nullptr));
  // The list keeps the first caption, so the second opening makes two.
  EXPECT_EQ(dialogs.size(), 2u) << "the frame's Spectra Database command opens it too";
  darvo->Release();  // the session lets the server go before COM ends
  darvo = nullptr;
  CoUninitialize();
}

TEST_F(SessionRootTest, TheRoiListIsTheSessionRecordingsRegionOverlay) {
  // Without a session recording the member still answers with an object type, but the pointer in
  // it is null.
  VARIANT none = Call(darvo, 22);
  ASSERT_EQ(V_VT(&none), VT_DISPATCH);
  EXPECT_EQ(none.pdispVal, nullptr) << "before login";
  SHORT ok = 0;
  ASSERT_EQ(darvo->Login(&ok), S_OK);
  VARIANT list = Call(darvo, 22);
  ASSERT_EQ(V_VT(&list), VT_DISPATCH);
  ASSERT_NE(list.pdispVal, nullptr);
  // A rectangle drawn through it is a scan region of the session recording.
  VARIANT added = Call(list.pdispVal, 22, {I4(4), I4(10), I4(10), I4(40), I4(30)});
  EXPECT_EQ(added.boolVal, VARIANT_TRUE);
  EXPECT_EQ(root->GetSessionRecording()->GetRoiOverlay()->GetElementCount(), 1);
  // The bleach regions are a separate overlay and must not have received the rectangle.
  EXPECT_EQ(root->GetSessionRecording()->GetBleachOverlay()->GetElementCount(), 0);
  SHORT valid = 0;
  ASSERT_EQ(root->IsValidRoi(&valid), S_OK);
  EXPECT_EQ(valid, -1);
  VARIANT again = Call(darvo, 22);
  // The same pointer for a second request, so what one caller draws is seen by the other.
  EXPECT_EQ(again.pdispVal, list.pdispVal) << "one object for the overlay";
  // Each answer holds a reference in its variant; clearing both gives them back before the session
  // ends.
  VariantClear(&again);
  VariantClear(&list);
}
