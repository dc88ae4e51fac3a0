// The host kit as a host program meets it: the engine made for a window,
// its message component answering as its behaviour says, the editor and
// properties windows, the macro questions from another thread, and host
// objects seen through a dual site that goes dead when the host leaves.
#include <gtest/gtest.h>

#include <thread>

#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"
#include "platform/com/testing/CountedDispatch.h"
#include "platform/vba/Apc.h"
#include "platform/vba/ApcControl.h"
#include "platform/vba/ApcDual.h"

// A host object's dual interface: one member that needs the host and one
// that answers without it.
#define ISITETEST_MEMBERS(M)                          \
  M(METHOD, 1, Needed, (RETVAL LONG * value))         \
  M(METHOD, 2, Spare, (RETVAL LONG * value))
YREL_DUAL_INTERFACE(ISiteTest, IDispatch, ISITETEST_MEMBERS, 0x6B2E7CF0, 0x4F1A, 0x4D6E, 0x9B, 0x30, 0x52, 0x1C, 0x7E,
                    0x08, 0x3D, 0x41);

namespace {

class Application final : public yrel::com::testing::CountedDispatch {};

class HostKit : public ::testing::Test {
 protected:
  // Behaviour set through SetEngineBehaviour outlives the engine object, and tests here leave it
  // set, one of them with creation failing. The reset before and after each test is what lets the
  // next one create its engine.
  void SetUp() override {
    yrel::vba::ResetEngine();
    frame = CreateWindowExA(0, "Static", "host", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                            nullptr);
  }
  void TearDown() override {
    DestroyWindow(frame);
    yrel::vba::ResetEngine();
  }
  HWND frame = nullptr;
  Application application;
};

TEST_F(HostKit, TheEngineIsMadeForItsHostAndCanBeMadeToFail) {
  IApc* engine = nullptr;
  // A host application is required: null is refused even though the window and name are good.
  EXPECT_EQ(ApcCreateEngine(frame, u"Vobrin", nullptr, &engine), E_INVALIDARG);
  ASSERT_EQ(ApcCreateEngine(frame, u"Vobrin", &application, &engine), S_OK);
  // The count starts at 1 for the test's own member; the engine adds one while it lives and gives
  // it back at its last release.
  EXPECT_EQ(application.refs, 2u) << "the engine keeps the host's application";
  BSTR name = nullptr;
  ASSERT_EQ(engine->get_HostName(&name), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(name), "Vobrin");
  SysFreeString(name);
  engine->Release();
  EXPECT_EQ(application.refs, 1u);

  yrel::vba::EngineBehaviour failing;
  failing.creationFails = true;
  yrel::vba::SetEngineBehaviour(failing);
  // The variable still holds the address of the released engine, so the null check below shows
  // that a failed creation clears the out parameter.
  EXPECT_EQ(ApcCreateEngine(frame, u"Vobrin", &application, &engine), E_FAIL);
  EXPECT_EQ(engine, nullptr);
}

TEST_F(HostKit, TheMessageComponentAnswersAsItsBehaviourSays) {
  IApc* engine = nullptr;
  ASSERT_EQ(ApcCreateEngine(frame, u"Vobrin", &application, &engine), S_OK);
  IApcMessageComponent* component = nullptr;
  ASSERT_EQ(engine->get_MessageComponent(&component), S_OK);
  // The behaviour is set after the component was fetched, so the component has to consult it at
  // each call rather than at creation.
  yrel::vba::EngineBehaviour behaviour;
  behaviour.consumedMessage = WM_KEYDOWN;
  behaviour.idleWantsMore[APC_IDLE_PRIORITY] = true;
  behaviour.mayClose = false;
  yrel::vba::SetEngineBehaviour(behaviour);
  // Empties the log so that the comparison at the end sees nothing from the creation above.
  yrel::vba::TakeEngineLog();

  MSG key{frame, WM_KEYDOWN, 'A', 0, 0, {0, 0}}, paint{frame, WM_PAINT, 0, 0, 0, {0, 0}};
  VARIANT_BOOL answer = VARIANT_FALSE;
  component->PreTranslateMessage(&key, &answer);
  EXPECT_EQ(answer, VARIANT_TRUE);
  component->PreTranslateMessage(&paint, &answer);
  EXPECT_EQ(answer, VARIANT_FALSE);
  const struct {
    LONG kind;
    VARIANT_BOOL more;
  } idle[] = {{APC_IDLE_PERIODIC, VARIANT_FALSE}, {APC_IDLE_PRIORITY, VARIANT_TRUE}, {APC_IDLE_NONPERIODIC, VARIANT_FALSE}};
  for (const auto& c : idle) {
    ASSERT_EQ(component->DoIdle(c.kind, &answer), S_OK);
    EXPECT_EQ(answer, c.more) << c.kind;
  }
  // The three accepted kinds appear in the log as 1, 4 and 2; 3 is none of them, so it is refused
  // and leaves no log entry.
  EXPECT_EQ(component->DoIdle(3, &answer), E_INVALIDARG);
  component->QueryClose(&answer);
  EXPECT_EQ(answer, VARIANT_FALSE);
  component->EnableModeless(VARIANT_FALSE);
  component->AboutToWait();
  // The log holds the consumed key as 256, the value of WM_KEYDOWN. The paint message was passed
  // over and is not logged, so one PreTranslateMessage entry stands for two calls.
  EXPECT_EQ(yrel::vba::TakeEngineLog(),
            (std::vector<std::string>{"PreTranslateMessage(256)", "DoIdle(1)", "DoIdle(4)", "DoIdle(2)", "QueryClose",
                                      "EnableModeless(0)", "AboutToWait"}));
  component->Release();
  engine->Release();
}

TEST_F(HostKit, TheEditorAndPropertiesWindowsShowAndGoWithTheEngine) {
  IApc* engine = nullptr;
  ASSERT_EQ(ApcCreateEngine(frame, u"Vobrin", &application, &engine), S_OK);
  // The flag starts at the opposite of the expected answer, so a getter that wrote nothing would
  // fail the check.
  VARIANT_BOOL visible = VARIANT_TRUE;
  engine->get_EditorVisible(&visible);
  EXPECT_EQ(visible, VARIANT_FALSE);
  engine->put_EditorVisible(VARIANT_TRUE);
  engine->get_EditorVisible(&visible);
  EXPECT_EQ(visible, VARIANT_TRUE);
  engine->put_EditorVisible(VARIANT_FALSE);
  engine->get_EditorVisible(&visible);
  EXPECT_EQ(visible, VARIANT_FALSE);
  engine->ShowPropertiesWindow();
  engine->get_PropertiesWindowVisible(&visible);
  EXPECT_EQ(visible, VARIANT_TRUE);
  // Close hides the windows and makes later requests fail with E_UNEXPECTED, but the object itself
  // stays valid until the Release at the end.
  engine->Close();
  engine->get_PropertiesWindowVisible(&visible);
  EXPECT_EQ(visible, VARIANT_FALSE);
  EXPECT_EQ(engine->put_EditorVisible(VARIANT_TRUE), E_UNEXPECTED);
  IApcMessageComponent* component = nullptr;
  EXPECT_EQ(engine->get_MessageComponent(&component), E_UNEXPECTED);
  engine->Release();
}

TEST_F(HostKit, WhileItsHostIsDisabledTheEditorAndThePropertiesWindowTakeNoInput) {
  IApc* engine = nullptr;
  ASSERT_EQ(ApcCreateEngine(frame, u"Vobrin", &application, &engine), S_OK);
  IApcMessageComponent* component = nullptr;
  ASSERT_EQ(engine->get_MessageComponent(&component), S_OK);
  engine->put_EditorVisible(VARIANT_TRUE);
  // The window is found by its title, which ends in the host name given at creation; a changed
  // title breaks this lookup.
  HWND editor = FindWindowA(nullptr, "Visual Basic Editor - Vobrin");
  ASSERT_NE(editor, nullptr);
  component->EnableModeless(VARIANT_FALSE);
  EXPECT_FALSE(IsWindowEnabled(editor));
  // A window shown while the host is disabled starts disabled too.
  engine->ShowPropertiesWindow();
  HWND properties = FindWindowA(nullptr, "Properties - Vobrin");
  ASSERT_NE(properties, nullptr);
  EXPECT_FALSE(IsWindowEnabled(properties));
  // One call enables both windows again, the one that was disabled while visible and the one that
  // was born disabled.
  component->EnableModeless(VARIANT_TRUE);
  EXPECT_TRUE(IsWindowEnabled(editor));
  EXPECT_TRUE(IsWindowEnabled(properties));
  // The component is used after Close, which works because the test still holds its own reference
  // to it.
  engine->Close();
  EXPECT_EQ(component->EnableModeless(VARIANT_FALSE), S_OK) << "a closed engine has no windows to switch";
  component->Release();
  engine->Release();
}

TEST_F(HostKit, AnotherThreadAsksWhetherAMacroRunsAndStopsThemAll) {
  IApc* engine = nullptr;
  ASSERT_EQ(ApcCreateEngine(frame, u"Vobrin", &application, &engine), S_OK);
  yrel::vba::SetMacroRunning(true);
  VARIANT_BOOL running = VARIANT_FALSE;
  // The thread reads the flag before it asks for the stop, so it must see a running macro. Joining
  // before the checks makes the captured variable readable here without a lock.
  std::thread([&] {
    engine->get_MacroRunning(&running);
    engine->StopAllMacros();
  }).join();
  EXPECT_EQ(running, VARIANT_TRUE);
  // The stop request alone ends the running state set by SetMacroRunning; no macro is really
  // executed in this test.
  engine->get_MacroRunning(&running);
  EXPECT_EQ(running, VARIANT_FALSE);
  EXPECT_EQ(yrel::vba::StopRequests(), 1);
  engine->Release();
}

struct Host {
  LONG value = 7;
};

// A dual-interface object that reaches its data through GetHost, which yields null once Disconnect
// has been called. Each method that needs the host has to check for that before it reads from it.
class Site final : public CApcDualSite<Host, ISiteTest> {
 public:
  using CApcDualSite::CApcDualSite;
  STDMETHOD(Needed)(LONG* value) override {
    // A direct call through the dual interface does not pass through Invoke, so the method makes
    // the check itself.
    if (!GetHost()) return E_UNEXPECTED;
    *value = GetHost()->value;
    return S_OK;
  }
  STDMETHOD(Spare)(LONG* value) override {
    *value = 1;
    return S_OK;
  }

 protected:
  // Member 2 is Spare in the interface table above; it is the one dispatch call still answered
  // after the host has left. A new host-free member has to be added here as well.
  bool AnswersWithoutHost(DISPID member) const override { return member == 2; }
};

TEST(DualSite, ForwardsToItsHostUntilDisconnectedAndThenAnswersUnexpected) {
  Host host;
  Site* site = new Site(&host);
  // The test's own reference, given back last, keeps the site alive while the dispatch and dual
  // pointers are used.
  site->AddRef();
  IApcDual* dual = nullptr;
  ASSERT_EQ(site->QueryInterface(IID_IApcDual, reinterpret_cast<void**>(&dual)), S_OK);
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(dual->GetDispatch(&dispatch), S_OK);
  DISPPARAMS none{};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
  // 7 is the initial value of Host, read through Invoke, GetHost and Needed.
  EXPECT_EQ(result.lVal, 7);
  EXPECT_TRUE(dual->IsConnected());

  site->Disconnect();
  EXPECT_FALSE(dual->IsConnected());
  EXPECT_EQ(dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), E_UNEXPECTED);
  LONG value = 0;
  EXPECT_EQ(site->Needed(&value), E_UNEXPECTED) << "through the dual interface too";
  // Spare has dispatch id 2, so it still succeeds on the disconnected site.
  EXPECT_EQ(dispatch->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
  dispatch->Release();
  dual->Release();
  site->Release();
}

}  // namespace
