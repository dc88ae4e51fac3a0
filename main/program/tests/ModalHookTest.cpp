#include "main/program/ModalHook.h"

#include <gtest/gtest.h>

#include <thread>

#include "main/program/MainObject.h"
#include "main/program/ProgramEntry.h"
#include "main/program/tests/ProgramFixture.h"
#include "platform/vba/testing/ScriptedEngine.h"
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

}  // namespace
