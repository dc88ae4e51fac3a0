#include "main/program/ModalHook.h"

#include <gtest/gtest.h>

#include <thread>

#include "main/program/MainObject.h"
#include "main/program/ProgramEntry.h"
#include "main/host/ServerModule.h"
#include "main/program/tests/ProgramFixture.h"
#include "platform/com/Dispatch.h"
#include "platform/vba/Apc.h"
#include "platform/vba/testing/ScriptedEngine.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowStyles.h"

namespace {

using yrel::vba::testing::ScriptedEngine;

struct HookRef {
  HookRef() { EXPECT_EQ(S_OK, CModalHook::Create(&hook)); }
  ~HookRef() { hook->Release(); }
  CModalHook* operator->() const { return hook; }
  CModalHook* hook = nullptr;
};

HWND MakeWindow(HWND owner, DWORD style = WS_POPUP | WS_VISIBLE) {
  return CreateWindowEx(0, "STATIC", "w", style, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
}

// The engine slots the hook uses stand where the engine has them.
TEST(ModalStateSurface, SlotsStandAtTheirIndexes) {
  ScriptedEngine engine;
  auto slot = [](void* object, int index) { return (*reinterpret_cast<void***>(object))[index]; };
  IApcEngine* asEngine = &engine;
  IUnknown* state = nullptr;
  using Get = HRESULT (*)(IApcEngine*, IUnknown**);
  ASSERT_EQ(S_OK, reinterpret_cast<Get>(slot(asEngine, kApcEngineGetModalStateSlot))(asEngine, &state));
  EXPECT_EQ(static_cast<IUnknown*>(&engine.own), state);
  state->Release();
  IApcLoopControl* loop = &engine;
  LONG flag = 7;
  engine.loopFlags = {5};
  using Ask = HRESULT (*)(IApcLoopControl*, LONG, LONG*);
  ASSERT_EQ(S_OK, reinterpret_cast<Ask>(slot(loop, kApcLoopControlContinueSlot))(loop, 0, &flag));
  EXPECT_EQ(5, flag);
}

TEST(ModalHook, HookInstallsItselfInFrontOfTheEnginesObject) {
  ScriptedEngine engine;
  {
    HookRef hook;
    EXPECT_TRUE(hook->Hook(nullptr, static_cast<IApcEngine*>(&engine)));
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IApcModalState*>(hook.hook)), engine.installed);
    // Forwarded calls reach the engine's own object.
    EXPECT_EQ(S_OK, hook->ModalSlot3(4));
    EXPECT_EQ(S_OK, hook->ModalSlot7());
    EXPECT_EQ((std::vector<std::string>{"slot3 4", "slot7"}), engine.own.calls);
    EXPECT_EQ(S_OK, hook->ReleaseInner());
    EXPECT_EQ(E_FAIL, hook->ModalSlot4());
    engine.SetModalState(nullptr);
  }
  EXPECT_EQ(1, engine.own.refs);
  EXPECT_EQ(1, engine.refs);
  HookRef refused;
  engine.refuseInstall = true;
  EXPECT_FALSE(refused->Hook(nullptr, static_cast<IApcEngine*>(&engine)));
  EXPECT_TRUE(refused->Hook(nullptr, nullptr));
}

TEST(ModalHook, NestedLevelsDisableAndRestoreExactlyTheirWindows) {
  ScriptedEngine engine;
  HookRef hook;
  ASSERT_TRUE(hook->Hook(nullptr, static_cast<IApcEngine*>(&engine)));
  HWND main = MakeWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND dialog = MakeWindow(main);
  HWND disabledBefore = MakeWindow(main);
  EnableWindow(disabledBefore, FALSE);
  HWND hidden = MakeWindow(main, WS_POPUP);
  HWND foreign = MakeWindow(nullptr);  // not the program's main window's
  hook->SetMainWindow(main);

  EXPECT_EQ(S_OK, hook->BeginModal());
  EXPECT_FALSE(IsWindowEnabled(main));
  EXPECT_FALSE(IsWindowEnabled(dialog));
  EXPECT_TRUE(IsWindowEnabled(hidden));
  EXPECT_TRUE(IsWindowEnabled(foreign));
  HWND later = MakeWindow(main);  // made by the modal window's code
  EXPECT_EQ(S_OK, hook->BeginModal());
  EXPECT_FALSE(IsWindowEnabled(later));
  EXPECT_EQ(2, hook->GetModalDepth());
  EXPECT_EQ(S_OK, hook->EndModal());
  EXPECT_TRUE(IsWindowEnabled(later));
  EXPECT_FALSE(IsWindowEnabled(dialog));
  DestroyWindow(dialog);  // gone while disabled: skipped
  EXPECT_EQ(S_OK, hook->EndModal());
  EXPECT_TRUE(IsWindowEnabled(main));
  EXPECT_FALSE(IsWindowEnabled(disabledBefore));
  EXPECT_EQ((std::vector<std::string>{"begin", "begin", "end", "end"}), engine.own.calls);
  // An end without a begin changes no window and still forwards.
  EnableWindow(later, FALSE);
  EXPECT_EQ(S_OK, hook->EndModal());
  EXPECT_FALSE(IsWindowEnabled(later));
  EXPECT_EQ("end", engine.own.calls.back());
  for (HWND w : {main, disabledBefore, hidden, foreign, later}) DestroyWindow(w);
  engine.SetModalState(nullptr);
}

TEST(ModalHook, WindowsOfAnotherThreadStayEnabled) {
  ScriptedEngine engine;
  HookRef hook;
  ASSERT_TRUE(hook->Hook(nullptr, static_cast<IApcEngine*>(&engine)));
  HWND main = MakeWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  hook->SetMainWindow(main);
  HWND other = nullptr;
  std::thread([&] { other = MakeWindow(main); }).join();
  if (!other) GTEST_SKIP() << "the window layer makes no window owned across threads";
  ASSERT_TRUE(IsWindow(other));
  EXPECT_EQ(S_OK, hook->BeginModal());
  EXPECT_FALSE(IsWindowEnabled(main));
  EXPECT_TRUE(IsWindowEnabled(other));
  EXPECT_EQ(S_OK, hook->EndModal());
  DestroyWindow(main);
  engine.SetModalState(nullptr);
}

using ModalLoop = yrel::testing::RootDouble;

TEST_F(ModalLoop, PushMessageLoopRunsTheMainLoopUntilTheEngineSaysStop) {
  Script({"PreConfigurationLoad 0 false"});
  CMainObject* main = nullptr;
  ASSERT_EQ(S_OK, CMainObject::Create(&main));
  ASSERT_EQ(S_OK, main->StartUp(kRootProgId, "x", ""));
  ScriptedEngine engine;
  HookRef hook;
  ASSERT_TRUE(hook->Hook(main, static_cast<IApcEngine*>(&engine)));
  engine.loopFlags = {1, 1, 1};
  int seen = 0;
  engine.onLoopQuestion = [&] { PostMessage(nullptr, WM_USER + 1, 0, 0), ++seen; };
  EXPECT_EQ(S_OK, hook->PushMessageLoop(0, nullptr));  // a null out-pointer is never written
  EXPECT_EQ(4, engine.loopQuestions);
  LONG flag = 9;
  engine.loopFlags.clear();
  engine.loopQuestions = 0;
  EXPECT_EQ(S_OK, hook->PushMessageLoop(0, &flag));
  EXPECT_EQ(0, flag);
  // A quit taken inside ends the inner loop without writing the flag.
  DrainQueue();
  engine.loopFlags = {1};
  engine.loopQuestions = 0;
  engine.onLoopQuestion = [&] { PostMessage(nullptr, main->QuitMessage(), 0, 0); };
  flag = 9;
  EXPECT_EQ(S_OK, hook->PushMessageLoop(0, &flag));
  EXPECT_EQ(9, flag);
  hook->Hook(nullptr, nullptr);
  EXPECT_EQ(E_FAIL, hook->PushMessageLoop(0, &flag));
  engine.SetModalState(nullptr);
  main->RequestExit();
  main->Release();
}

// The host application a macro engine needs; the macro below calls none of it.
struct NoApplication : IDispatch {
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    *out = iid == IID_IUnknown || iid == IID_IDispatch ? this : nullptr;
    return *out ? (AddRef(), S_OK) : E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override { return *count = 0, S_OK; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  ULONG refs = 1;
};

// The program's hook in front of the platform's macro engine: a macro's
// message box disables the program's windows while it is up and enables
// them again after; the macro's DoEvents runs the program's own loop (whose
// root filter takes the waiting message). Once the program let go, the
// engine's own modal state serves again: it disables none of the program's
// windows, and its own pump runs the DoEvents.
TEST_F(ModalLoop, AMacrosBoxDisablesTheProgramsWindowsAndItsDoEventsRunsTheProgramsLoop) {
  Script({"PreConfigurationLoad 0 false", "MessageFilter 0 true"});
  CMainObject* main = nullptr;
  ASSERT_EQ(S_OK, CMainObject::Create(&main));
  ASSERT_EQ(S_OK, main->StartUp(kRootProgId, "x", ""));
  CModalHook* hook = main->GetModalHook();
  ASSERT_NE(hook, nullptr);
  HWND appWindow = hook->GetMainWindow();
  ASSERT_TRUE(IsWindow(appWindow)) << "the hidden application window";
  NoApplication application;
  IApc* engine = nullptr;
  ASSERT_EQ(S_OK, ApcCreateEngine(appWindow, u"Yrel", &application, &engine));
  IApcProject* project = nullptr;
  ASSERT_EQ(S_OK, engine->CreateProject(&project));
  ASSERT_EQ(S_OK, project->AddItem(u"Module1", APC_ITEM_MODULE, nullptr));
  ASSERT_EQ(S_OK, project->PutSource(u"Module1", u"Sub Main()\n  If MsgBox(\"Go on?\", 4) = 6 Then DoEvents\nEnd Sub\n"));
  // Hooked as the start-up does with the engine the root hands out.
  ASSERT_TRUE(hook->Hook(main, engine));
  IUnknown* installed = nullptr;
  IApcEngine* modal = nullptr;
  ASSERT_EQ(S_OK, engine->QueryInterface(__uuidof(IApcEngine), reinterpret_cast<void**>(&modal)));
  ASSERT_EQ(S_OK, modal->GetModalState(&installed));
  EXPECT_EQ(installed, static_cast<IUnknown*>(static_cast<IApcModalState*>(hook))) << "the hook stands in front";
  installed->Release();

  static int deliveries = 0;
  WNDCLASSA counting{};
  counting.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER + 7) ++deliveries;
    return DefWindowProcA(w, m, wp, lp);
  };
  counting.lpszClassName = "ModalHookTestDialog";
  RegisterClassA(&counting);
  HWND dialog = CreateWindowExA(0, "ModalHookTestDialog", "d", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, appWindow, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  HWND disabledBefore = MakeWindow(appWindow);
  EnableWindow(disabledBefore, FALSE);
  struct Seen {
    bool dialogEnabled, disabledBeforeEnabled;
    int depth;
  };
  std::vector<Seen> seen;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    seen.push_back({IsWindowEnabled(dialog) != FALSE, IsWindowEnabled(disabledBefore) != FALSE, hook->GetModalDepth()});
    EXPECT_EQ(call.text, "Go on?");
    PostMessage(dialog, WM_USER + 7, 0, 0);  // waits for the macro's DoEvents
    yrel::platform::UiAnswer answer;
    answer.result = IDYES;
    return answer;
  });
  struct Case {
    bool owned;
    int delivered;  // the program's root filter takes the message; the engine's pump delivers it
  };
  for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
    SCOPED_TRACE(c.owned);
    if (!c.owned) {
      hook->Hook(nullptr, nullptr);  // the program lets go: the engine has its own object back
      ASSERT_EQ(S_OK, modal->GetModalState(&installed));
      EXPECT_NE(installed, static_cast<IUnknown*>(static_cast<IApcModalState*>(hook))) << "the hook is out";
      installed->Release();
    }
    seen.clear();
    deliveries = 0;
    ASSERT_EQ(S_OK, project->RunProcedure(u"Module1", u"Main"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].dialogEnabled, !c.owned) << "disabled while the box is up, by the hook only";
    EXPECT_FALSE(seen[0].disabledBeforeEnabled);
    EXPECT_EQ(seen[0].depth, c.owned ? 1 : 0);
    EXPECT_TRUE(IsWindowEnabled(dialog)) << "enabled again after the box";
    EXPECT_FALSE(IsWindowEnabled(disabledBefore)) << "disabled before: left disabled";
    EXPECT_EQ(hook->GetModalDepth(), 0);
    EXPECT_EQ(deliveries, c.delivered);
    MSG left;
    EXPECT_FALSE(PeekMessage(&left, dialog, WM_USER + 7, WM_USER + 7, PM_NOREMOVE)) << "DoEvents ran what waited";
  }
  yrel::platform::ClearUiScript();
  // Closed, the engine lets go of the hook it held.
  modal->Release();
  project->Release();
  engine->Close();
  engine->Release();
  DestroyWindow(dialog);
  DestroyWindow(disabledBefore);
  main->RequestExit();
  main->Release();
}

// The automation host's library, and the macro engine in it, may outlive
// the main object: an automation object still held keeps it loaded. The
// program's module locks must not wait for it, or its last loop never
// gets its WM_QUIT: once the main object has gone, the engine holds nothing
// of the program and runs on with its own modal-state object.
TEST_F(ModalLoop, TheProgramsLocksEndWithTheMainObjectWhileTheEngineLivesOn) {
  Script({"PreConfigurationLoad 0 false"});
  const LONG before = Module().GetLockCount();
  CMainObject* main = nullptr;
  ASSERT_EQ(S_OK, CMainObject::Create(&main));
  ASSERT_EQ(S_OK, main->StartUp(kRootProgId, "x", ""));
  CModalHook* hook = main->GetModalHook();
  ASSERT_NE(hook, nullptr);
  NoApplication application;
  IApc* engine = nullptr;
  ASSERT_EQ(S_OK, ApcCreateEngine(hook->GetMainWindow(), u"Yrel", &application, &engine));
  IApcEngine* modal = nullptr;
  ASSERT_EQ(S_OK, engine->QueryInterface(__uuidof(IApcEngine), reinterpret_cast<void**>(&modal)));
  IUnknown* own = nullptr;
  ASSERT_EQ(S_OK, modal->GetModalState(&own));
  ASSERT_TRUE(hook->Hook(main, engine));  // as the start-up hooks the engine the root hands out
  EXPECT_GT(Module().GetLockCount(), before);

  main->RequestExit();
  main->Release();
  EXPECT_EQ(Module().GetLockCount(), before) << "a program object is left, held by the engine";
  IUnknown* installed = nullptr;
  ASSERT_EQ(S_OK, modal->GetModalState(&installed));
  EXPECT_EQ(installed, own) << "the engine's own modal-state object serves again";
  installed->Release();
  // A macro's box after that runs on the engine's own object.
  IApcProject* project = nullptr;
  ASSERT_EQ(S_OK, engine->CreateProject(&project));
  ASSERT_EQ(S_OK, project->AddItem(u"Module1", APC_ITEM_MODULE, nullptr));
  ASSERT_EQ(S_OK, project->PutSource(u"Module1", u"Sub Main()\n  MsgBox \"Still here\"\nEnd Sub\n"));
  int boxes = 0;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall&) {
    ++boxes;
    return yrel::platform::UiAnswer{};
  });
  EXPECT_EQ(S_OK, project->RunProcedure(u"Module1", u"Main"));
  EXPECT_EQ(boxes, 1);
  yrel::platform::ClearUiScript();
  own->Release();
  project->Release();
  modal->Release();
  engine->Close();
  engine->Release();
}

}  // namespace
