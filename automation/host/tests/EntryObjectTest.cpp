// The external entry object's own answers: a null out-pointer of the root
// and the FCS bridge, and every member of an object made where the library
// has no application object.
#include "automation/host/tests/HostFixture.h"

#include <functional>

#include "automation/host/ExternalInterface.h"
#include "interfaces/automation/IKqvApplication.h"
#include "platform/vba/Apc.h"
#include "platform/vba/ApcControl.h"

namespace {

using namespace kqv::testing;

// CoCreateInstance runs the whole way through the registered class, so this checks the object a
// real client would get. The null check is seen with the application running, which sets it apart
// from the codes the same two members give when no application exists.
TEST_F(HostTest, TheRootAndTheBridgeRefuseANullOutPointerAsAnInvalidArgument) {
  Start();
  CComPtr<IKqvApplication> entry;
  ASSERT_EQ(CoCreateInstance(CLSID_Kqv7Application, nullptr, CLSCTX_ALL, IID_IKqvApplication,
                             reinterpret_cast<void**>(&entry)),
            S_OK);
  EXPECT_EQ(entry->get_Kqv7(nullptr), E_INVALIDARG) << "not the member frame's null-pointer code";
  EXPECT_EQ(entry->get_Fcs(nullptr), E_INVALIDARG);
  // With its pointer, the root is there for the caller.
  CComPtr<IKqv> root;
  // CComPtr hands out the address of its empty pointer and releases whatever reference the call
  // stores there, so the test needs no release of its own.
  EXPECT_EQ(entry->get_Kqv7(&root), S_OK);
  EXPECT_NE(root.p, nullptr);
}

TEST_F(HostTest, WithoutAnEngineTheEditorAnswersTrueAndTheEnginesLoopShareAnswersNothing) {
  // The behaviour has to be set before InitInstance, because that call is the one that tries to
  // create the engine. It then returns false and leaves the application object in place without an
  // engine, a different state from having no application object.
  yrel::vba::EngineBehaviour failing;
  failing.creationFails = true;
  yrel::vba::SetEngineBehaviour(failing);
  EXPECT_FALSE(app->InitInstance());
  ASSERT_EQ(app->GetEngine(), nullptr);
  CComObject<CoExternalInterface>* made = nullptr;
  // ATL's CreateInstance returns the object with a reference count of zero. The CComPtr on the
  // next line takes the first reference, and from then on the smart pointers own the object.
  ASSERT_EQ(CComObject<CoExternalInterface>::CreateInstance(&made), S_OK);
  CComPtr<IKqvApplication> entry(made);
  // Each out-value starts as the opposite of the expected answer, here FALSE where TRUE is
  // expected, so a member that returned S_OK without writing would fail the check.
  VARIANT_BOOL shown = VARIANT_FALSE;
  EXPECT_EQ(entry->ShowVBAEditor(1, &shown), S_OK);
  EXPECT_EQ(shown, VARIANT_TRUE) << "also with no engine hosted";
  VARIANT_BOOL running = VARIANT_TRUE;
  EXPECT_EQ(entry->get_MacroRunning(&running), S_OK);
  EXPECT_EQ(running, VARIANT_FALSE);
  CComPtr<IVobrinMassageFilter> filter;
  ASSERT_EQ(entry->QueryInterface(IID_IVobrinMassageFilter, reinterpret_cast<void**>(&filter)), S_OK);
  VARIANT_BOOL handled = VARIANT_TRUE, more = VARIANT_TRUE;
  EXPECT_EQ(filter->MessageFilter(nullptr, WM_KEYDOWN, 9, 0, &handled), S_OK);
  EXPECT_EQ(handled, VARIANT_FALSE);
  EXPECT_EQ(filter->DoIdle(&more), S_OK);
  EXPECT_EQ(more, VARIANT_FALSE) << "no component: no idle work";
  // The 1 is a non-null marker that is never dereferenced. It shows that GetIApc writes null even
  // though it fails, so a caller is not left holding an old pointer. A raw pointer is used because
  // a CComPtr would try to release the marker.
  IUnknown* engine = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(filter->GetIApc(&engine), E_FAIL);
  EXPECT_EQ(engine, nullptr);
  entry.Release();
  app->ExitInstance();
}

// This is a plain TEST, not a TEST_F, so the host fixture does not run and creates no application.
// The object is made directly from its C++ class for the same reason.
TEST(EntryObjectAlone, WithoutAnApplicationEveryMemberAnswersItsFailureAndClearsItsOutValues) {
  ASSERT_EQ(CKqvVbaApp::Get(), nullptr) << "no application object in this test";
  CComObject<CoExternalInterface>* made = nullptr;
  ASSERT_EQ(CComObject<CoExternalInterface>::CreateInstance(&made), S_OK);
  CComPtr<IKqvApplication> entry(made);

  CComBSTR title(u"Project1"), macro(u"Main");
  CComBSTR stale(u"stale");
  BSTR text = stale;  // still the caller's: the member writes without freeing it
  SHORT success = 7;
  VARIANT_BOOL flag = VARIANT_TRUE;
  LONG count = 5;
  IVobrinProject* project = nullptr;
  IKqv* root = reinterpret_cast<IKqv*>(1);
  IFcs* fcs = reinterpret_cast<IFcs*>(1);
  // The rows share the variables above by reference and nothing resets them between calls, so the
  // order matters. The loop checks the text after each row, even after rows that don't touch it.
  // If the ProjectFilePath put came first, the text would still be "stale" and its check would
  // fail.
  struct Case {
    const char* member;
    std::function<HRESULT()> call;
    HRESULT expected;
  } cases[] = {
      {"ProjectFilePath get", [&] { return entry->get_ProjectFilePath(&text); }, kStringNotAllocated},
      {"ProjectFilePath put", [&] { return entry->put_ProjectFilePath(title); }, S_FALSE},
      {"Kqv7", [&] { return entry->get_Kqv7(&root); }, S_FALSE},
      {"Fcs", [&] { return entry->get_Fcs(&fcs); }, S_FALSE},
      {"ShowVBAEditor", [&] { return entry->ShowVBAEditor(1, &flag); }, E_FAIL},
      {"ProjectLoad", [&] { return entry->ProjectLoad(title, &success, &project); }, E_FAIL},
      {"ProjectCount", [&] { return entry->ProjectCount(&count); }, E_FAIL},
      {"ProjectNew", [&] { return entry->ProjectNew(&success, &project); }, E_FAIL},
      {"ProjectTitle", [&] { return entry->ProjectTitle(0, &success, &text); }, E_FAIL},
      {"ProjectPath", [&] { return entry->ProjectPath(0, &success, &text); }, E_FAIL},
      {"MacroRecordStart", [&] { return entry->MacroRecordStart(title, macro, nullptr, &flag); }, E_FAIL},
      {"MacroRecordEnd", [&] { return entry->MacroRecordEnd(0); }, E_FAIL},
      {"MacroRecordCancel", [&] { return entry->MacroRecordCancel(); }, E_FAIL},
      {"MacroRun", [&] { return entry->MacroRun(title, macro, &flag); }, E_FAIL},
      {"MacroRunByTitle", [&] { return entry->MacroRunByTitle(title, macro, &flag); }, E_FAIL},
      {"ProjectCloseAll", [&] { return entry->ProjectCloseAll(&flag); }, E_FAIL},
      {"GetProjectObject", [&] { return entry->GetProjectObject(title, &success, &project); }, E_FAIL},
      {"CancelMacros", [&] { return entry->CancelMacros(); }, E_FAIL},
      {"ProjectUnLoad", [&] { return entry->ProjectUnLoad(title); }, E_FAIL},
      {"ProjectObjectByIndex", [&] { return entry->get_ProjectObjectByIndex(0, &success, &project); }, E_FAIL},
      {"SetParentWindowHandle", [&] { return entry->SetParentWindowHandle(0x1234); }, S_FALSE},
      {"ProjectLoadDialog", [&] { return entry->ProjectLoadDialog(&success, &project); }, E_FAIL},
      {"MacroRunning", [&] { return entry->get_MacroRunning(&flag); }, E_FAIL},
  };
  // Codes are compared exactly because S_FALSE counts as success for SUCCEEDED. With no
  // application, a client that tests the root call that way must also look at the pointer, which
  // is null. The row's name in the message tells which call failed.
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), c.expected) << c.member;
    EXPECT_EQ(text, nullptr) << c.member << ": a text out-value is cleared";
    EXPECT_EQ(project, nullptr) << c.member;
  }
  EXPECT_EQ(flag, VARIANT_FALSE) << "every yes/no out-value was cleared";
  // The count started at 5 and both pointers at 1, so zero and null here can only come from a
  // write by the ProjectCount, Kqv7 and Fcs rows.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(fcs, nullptr);

  // The engine's share of a loop: refused, with cleared answers.
  CComPtr<IVobrinMassageFilter> filter;
  ASSERT_EQ(entry->QueryInterface(IID_IVobrinMassageFilter, reinterpret_cast<void**>(&filter)), S_OK);
  VARIANT_BOOL handled = VARIANT_TRUE, more = VARIANT_TRUE;
  // With an application but no engine, the same call answers S_OK and "not handled". Here it
  // answers E_FAIL, so the return code tells the two states apart while the cleared flag is the
  // same in both.
  EXPECT_EQ(filter->MessageFilter(nullptr, WM_KEYDOWN, 9, 0, &handled), E_FAIL);
  EXPECT_EQ(handled, VARIANT_FALSE);
  EXPECT_EQ(filter->DoIdle(&more), E_FAIL);
  EXPECT_EQ(more, VARIANT_FALSE);
  IUnknown* engine = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(filter->GetIApc(&engine), E_FAIL);
  EXPECT_EQ(engine, nullptr);
}

}  // namespace
