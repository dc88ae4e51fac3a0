// The engine's modal-state surface as a host meets it: the engine hands out
// the modal-state object it calls, takes the host's in front of it, calls
// it around every message and input box and for DoEvents, and lets go of it
// when it closes.
#include <gtest/gtest.h>

#include "platform/vba/ModalState.h"
#include "platform/vba/testing/ScriptedEngine.h"
#include "platform/vba/tests/EngineFixture.h"
#include "platform/win/MessageBox.h"

namespace vba_testing {
namespace {

using yrel::vba::testing::RecordingModalState;

class ModalState : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(engine->QueryInterface(__uuidof(IApcEngine), reinterpret_cast<void**>(&surface)), S_OK);
  }
  void TearDown() override {
    if (surface) surface->Release();
    EngineTest::TearDown();
  }
  IApcEngine* surface = nullptr;
};

TEST_F(ModalState, TheEngineHandsOutItsOwnObjectAndTakesTheHostsInFront) {
  auto slot = [](void* object, int index) { return (*reinterpret_cast<void***>(object))[index]; };
  using Get = HRESULT (*)(IApcEngine*, IUnknown**);
  IUnknown* own = nullptr;
  ASSERT_EQ(reinterpret_cast<Get>(slot(surface, kApcEngineGetModalStateSlot))(surface, &own), S_OK);
  ASSERT_NE(own, nullptr);
  IApcModalState* ownState = nullptr;
  ASSERT_EQ(own->QueryInterface(__uuidof(IApcModalState), reinterpret_cast<void**>(&ownState)), S_OK);
  // The engine's own object keeps count of its levels.
  EXPECT_EQ(ownState->BeginModal(), S_OK);
  EXPECT_EQ(ownState->EndModal(), S_OK);
  EXPECT_EQ(ownState->EndModal(), E_UNEXPECTED) << "no level to end";
  ownState->Release();

  RecordingModalState host;
  EXPECT_EQ(surface->SetModalState(static_cast<IApcModalState*>(&host)), S_OK);
  EXPECT_EQ(host.refs, 2) << "the engine holds the host's object";
  IUnknown* now = nullptr;
  ASSERT_EQ(surface->GetModalState(&now), S_OK);
  EXPECT_EQ(now, static_cast<IUnknown*>(static_cast<IApcModalState*>(&host)));
  now->Release();
  EXPECT_EQ(surface->SetModalState(nullptr), S_OK);
  EXPECT_EQ(host.refs, 1) << "null gives the engine its own back";
  ASSERT_EQ(surface->GetModalState(&now), S_OK);
  EXPECT_EQ(now, own);
  now->Release();
  own->Release();
  // Something that is no modal-state object is refused.
  IApcLoopControl* loop = nullptr;
  ASSERT_EQ(engine->QueryInterface(__uuidof(IApcLoopControl), reinterpret_cast<void**>(&loop)), S_OK);
  EXPECT_EQ(surface->SetModalState(loop), E_NOINTERFACE);
  loop->Release();
}

TEST_F(ModalState, BoxesAreBracketedAndDoEventsAsksTheHostsLoop) {
  RecordingModalState host;
  ASSERT_EQ(surface->SetModalState(static_cast<IApcModalState*>(&host)), S_OK);
  yrel::platform::AnswerEveryCall(IDOK);
  ASSERT_EQ(Run("Sub Main()\n  MsgBox \"one\"\n  DoEvents\n  x = InputBox(\"two\")\n  MsgBox \"three\"\nEnd Sub\n"), S_OK);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"begin", "end", "push", "begin", "end", "begin", "end"}));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"one", "two", "three"}));
  // A host that cannot run its loop: the engine runs the waiting messages itself.
  host.calls.clear();
  host.result = E_FAIL;
  WNDCLASSA counting{};
  static int delivered = 0;
  delivered = 0;
  counting.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER + 3) ++delivered;
    return DefWindowProcA(w, m, wp, lp);
  };
  counting.lpszClassName = "ModalStateTestWindow";
  RegisterClassA(&counting);
  HWND window = CreateWindowExA(0, "ModalStateTestWindow", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  PostMessageA(window, WM_USER + 3, 0, 0);
  ASSERT_EQ(Run("Sub Main()\n  DoEvents\nEnd Sub\n"), S_OK);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"push"}));
  EXPECT_EQ(delivered, 1);
  DestroyWindow(window);
  // The loop goes on while messages wait.
  IApcLoopControl* loop = nullptr;
  ASSERT_EQ(engine->QueryInterface(__uuidof(IApcLoopControl), reinterpret_cast<void**>(&loop)), S_OK);
  MSG drain;
  while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&drain);
  LONG goOn = 7;
  EXPECT_EQ(loop->ContinueLoop(0, &goOn), S_OK);
  EXPECT_EQ(goOn, 0) << "nothing waits";
  PostMessageA(nullptr, WM_USER + 4, 0, 0);
  EXPECT_EQ(loop->ContinueLoop(0, &goOn), S_OK);
  EXPECT_EQ(goOn, 1);
  while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&drain);
  loop->Release();
  // Closed, the engine lets go of the host's object.
  EXPECT_EQ(host.refs, 2);
  engine->Close();
  EXPECT_EQ(host.refs, 1);
  EXPECT_EQ(surface->SetModalState(static_cast<IApcModalState*>(&host)), E_UNEXPECTED);
}

}  // namespace
}  // namespace vba_testing
