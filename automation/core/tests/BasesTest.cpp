// The wrapper base's driver bindings and the automation-object base's life
// cycle, and the member frame every automation member runs in.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "automation/core/KqvBase.h"
#include "automation/core/KqvInterface.h"
#include "automation/core/KqvMember.h"
#include "automation/core/KqvModuleState.h"
#include "platform/com/ErrorInfo.h"

namespace {

// A dispatch object that counts its references.
class Counted final : public IDispatch {
 public:
  // Hands itself out for whatever interface is asked for, with a reference added for the caller.
  STDMETHOD(QueryInterface)(REFIID, void** out) override {
    *out = this;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  // Only counts and does not delete, because the tests keep these objects on the stack and read
  // the count afterwards.
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return S_OK; }
  // Starts with the test's own reference, so a count of 1 means that nobody else holds the object.
  ULONG refs = 1;
};

// A concrete wrapper for the tests: it gives itself a class name, lets a test set the connection
// and selection flags directly, and counts detaches before passing them on to the base.
class Wrapper : public CKqvBase {
 public:
  // A virtual call in a constructor reaches this class's own override, so the name is set from the
  // start.
  Wrapper() { Initialize(); }
  void Initialize() override {
    // The base goes first, so the name set next stands whatever the base puts there.
    CKqvBase::Initialize();
    m_strClassName = "CTestWrapper";
  }
  void Select(BOOL connected, BOOL selected) {
    m_bConnected = connected;
    m_bItemSelected = selected;
  }
  int detaches = 0;
  void DetachObject(COleDispatchDriver* driver, LPCSTR name) override {
    ++detaches;
    CKqvBase::DetachObject(driver, name);
  }
};

// Follows the reference counts through a first binding, a rebinding, three refusals and a detach.
// AttachObject takes over the caller's reference, which is why each object gets an AddRef before
// it is handed over.
TEST(WrapperBase, BindingTakesOverTheReferenceAndLetsThePreviousObjectGoFirst) {
  Wrapper wrapper;
  EXPECT_EQ(wrapper.GetClassName().str(), "CTestWrapper");
  Counted first, second;
  COleDispatchDriver driver, parent;
  // The count is shared by all wrappers, so the test compares against its value at the start and
  // not against 0.
  const LONG held = CKqvBase::GetAttachedCount();
  first.AddRef();  // the caller's reference, handed over
  ASSERT_TRUE(wrapper.AttachObject(&driver, &first, "First"));
  // One reference is the test's own, the other is the one the driver now holds.
  EXPECT_EQ(first.refs, 2u) << "no extra reference";
  EXPECT_EQ(CKqvBase::GetAttachedCount(), held + 1);
  second.AddRef();
  ASSERT_TRUE(wrapper.AttachObject(&driver, &second, "Second"));
  EXPECT_EQ(wrapper.detaches, 1) << "the old binding goes through DetachObject";
  EXPECT_EQ(CKqvBase::GetAttachedCount(), held + 1) << "down by the old one, up by the new one";
  // The rebinding released the driver's reference, so only the test's own is left.
  EXPECT_EQ(first.refs, 1u);
  EXPECT_EQ(driver.m_lpDispatch, &second);

  // Each row leaves out one argument: the driver, the object, then the parent. No reference is
  // added beforehand, so a refusal that released the object would show as a count of 0.
  struct Case {
    COleDispatchDriver* driver;
    COleDispatchDriver* parent;
    IDispatch* dispatch;
  } refused[] = {{nullptr, &parent, &first}, {&driver, &parent, nullptr}, {&driver, nullptr, &first}};
  for (const Case& c : refused) {
    EXPECT_FALSE(wrapper.AttachItem(c.driver, c.parent, c.dispatch, "Item"));
    EXPECT_EQ(driver.m_lpDispatch, &second) << "a refused binding leaves the driver as it was";
  }
  EXPECT_EQ(CKqvBase::GetAttachedCount(), held + 1) << "refusals count nothing";
  EXPECT_EQ(first.refs, 1u);

  // Gives back the driver's reference, taking the count from 2 to 1, and empties the driver.
  wrapper.DetachObject(&driver, "Second");
  EXPECT_EQ(second.refs, 1u);
  EXPECT_EQ(driver.m_lpDispatch, nullptr);
  EXPECT_EQ(CKqvBase::GetAttachedCount(), held);
  wrapper.DetachObject(&driver, "Second");  // an empty driver: nothing
  EXPECT_EQ(second.refs, 1u);
  EXPECT_EQ(CKqvBase::GetAttachedCount(), held);
}

// The selection is cleared whether or not the wrapper is connected; the answer is the connection
// flag alone, so FALSE does not mean that the clearing failed.
TEST(WrapperBase, ResetSelectionClearsTheSelectionAndAnswersTheConnection) {
  Wrapper wrapper;
  wrapper.Select(FALSE, TRUE);
  EXPECT_FALSE(wrapper.ResetSelection());
  EXPECT_FALSE(wrapper.IsItemSelected());
  wrapper.Select(TRUE, TRUE);
  EXPECT_TRUE(wrapper.ResetSelection());
  EXPECT_FALSE(wrapper.IsItemSelected());
  wrapper.Reset();
  EXPECT_FALSE(wrapper.IsConnected());
}

// Opens the base's binding to the tests: Bind sets the pointer and the flag together, as a
// connected object would have them.
class Automation : public CKqvInterface {
 public:
  void Initialize() override {
    CKqvInterface::Initialize();
    m_strInterfaceClass = "CoTest";
  }
  void Bind(void* object) {
    m_pBound = object;
    m_bInterfaceConnected = TRUE;
  }
  void* Bound() const { return m_pBound; }
};

// The class name is empty until Initialize runs, and Reset empties it again along with the pointer
// and the flag, so an object needs Initialize once more after a Reset.
TEST(AutomationBase, InitializeAndResetForgetTheBinding) {
  Automation object;
  EXPECT_TRUE(object.GetInterfaceClassName().IsEmpty());
  object.Initialize();
  EXPECT_EQ(object.GetInterfaceClassName().str(), "CoTest");
  int target = 0;
  object.Bind(&target);
  EXPECT_TRUE(object.IsInterfaceConnected());
  object.Reset();
  EXPECT_FALSE(object.IsInterfaceConnected());
  EXPECT_EQ(object.Bound(), nullptr);
  EXPECT_TRUE(object.GetInterfaceClassName().IsEmpty());
}

// The slot a virtual member takes in its class's table: g++ keeps a pointer
// to a virtual member as one plus the slot's byte offset.
template <class Member>
std::ptrdiff_t SlotOf(Member member) {
  // The pointer is expected to be two words, the function part and an adjustment of the object's
  // address; the compiler stops here if it is not.
  static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t raw[2];
  std::memcpy(raw, &member, sizeof raw);
  if ((raw[0] & 1) == 0) return -1;  // not virtual
  // With 8-byte pointers, slot 2 is kept as 17, and (17 - 1) / 8 gives 2 again.
  return (raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// Fixes the order of the virtual members. Callers reach them by slot number, so moving or
// inserting a virtual member in either base shifts the ones after it and fails here.
TEST(Bases, TheLifeCycleAndBindingOperationsTakeTheirSlotsInOrder) {
  // The automation-object base: Disconnect, Initialize, Reset, then the destructor.
  EXPECT_EQ(SlotOf(&CKqvInterface::Disconnect), 0);
  EXPECT_EQ(SlotOf(&CKqvInterface::Initialize), 1);
  EXPECT_EQ(SlotOf(&CKqvInterface::Reset), 2);

  // The wrapper base: its eight operations right after the root object's slots.
  const std::ptrdiff_t first = SlotOf(&CObject::Serialize) + 1;
  // The rows stand in the expected slot order, since the loop below takes a row's index as its
  // distance from the first slot. The casts choose between the two OnBinding overloads.
  const struct {
    const char* name;
    std::ptrdiff_t slot;
  } wrapper[] = {
      {"ResetSelection", SlotOf(&CKqvBase::ResetSelection)},
      {"AttachObject", SlotOf(&CKqvBase::AttachObject)},
      {"AttachItem", SlotOf(&CKqvBase::AttachItem)},
      {"DetachObject", SlotOf(&CKqvBase::DetachObject)},
      {"hook of two arguments", SlotOf(static_cast<BOOL (CKqvBase::*)(LPVOID, LPVOID)>(&CKqvBase::OnBinding))},
      {"hook of one argument", SlotOf(static_cast<BOOL (CKqvBase::*)(LPVOID)>(&CKqvBase::OnBinding))},
      {"Initialize", SlotOf(&CKqvBase::Initialize)},
      {"Reset", SlotOf(&CKqvBase::Reset)},
  };
  for (std::size_t i = 0; i < std::size(wrapper); ++i)
    EXPECT_EQ(wrapper[i].slot, first + static_cast<std::ptrdiff_t>(i)) << wrapper[i].name;
}

// An id used only by these tests; the error objects below must carry it back.
DEFINE_GUID(IID_ITestMember, 0x11112222, 0x3333, 0x4444, 0x55, 0x55, 0x66, 0x66, 0x77, 0x77, 0x88, 0x88);

// One good pointer and one null are passed, so a single null is enough to refuse the call, and the
// flag shows that the body was not entered.
TEST(MemberFrame, ANullOutPointerAnswersBeforeTheBodyRuns) {
  bool ran = false;
  LONG value = 0;
  // A typed variable, because a bare nullptr would reach the frame as nullptr_t and not as a BSTR
  // pointer.
  BSTR* none = nullptr;
  EXPECT_EQ(KqvMember(IID_ITestMember, [&] { ran = true; return S_OK; }, &value, none), kNullOutPointer);
  EXPECT_FALSE(ran);
}

// Covers three kinds of exception: a dispatch exception with its own text, an OLE exception whose
// text is made from its code, and a standard exception. All of them end in the same result, and
// only the description differs.
TEST(MemberFrame, ARaisingBodyAnswersDispatchExceptionWithAnErrorObject) {
  struct Case {
    std::function<void()> raise;
    std::string description;
  } cases[] = {
      {[] {
         auto* e = new COleDispatchException;
         e->m_strSource = "Ketra";
         e->m_strDescription = "Wrong unit";
         throw e;
       },
       "Wrong unit"},
      {[] { throw new COleException(E_FAIL); }, "The server call failed (0x80004005)."},
      {[] { throw std::runtime_error("broken"); }, "broken"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KqvMember(IID_ITestMember, [&] { c.raise(); return S_OK; }), DISP_E_EXCEPTION);
    IErrorInfo* error = nullptr;
    // Fetching the error object also clears it for the thread, so each round sees the one its own
    // call left.
    ASSERT_EQ(GetErrorInfo(0, &error), S_OK);
    BSTR text = nullptr;
    error->GetDescription(&text);
    EXPECT_EQ(yrel::com::BstrToUtf8(text), c.description);
    GUID guid{};
    error->GetGUID(&guid);
    EXPECT_EQ(guid, IID_ITestMember);
    // The description is a new string owned by the caller, as is the reference to the error
    // object.
    SysFreeString(text);
    error->Release();
  }
}

// Another state is made current first; otherwise the test could not tell a switch to the library's
// state from no switch at all.
TEST(MemberFrame, TheLibrarysStateIsCurrentWhileTheMemberRuns) {
  CKqvModuleState other;
  CKqvModuleScope outside(other);
  EXPECT_EQ(&KqvModuleState(), &other);
  KqvMember(IID_ITestMember, [&] {
    EXPECT_EQ(&KqvModuleState(), &KqvLibraryState());
    return S_OK;
  });
  EXPECT_EQ(&KqvModuleState(), &other) << "restored on return";
}

// Covers both directions of the text helpers: an empty result goes out as a null BSTR, and a null
// BSTR comes in as an empty text.
TEST(MemberFrame, TextsCrossAsNewBstrsAndNullBstrsAsEmptyTexts) {
  BSTR out = nullptr;
  EXPECT_EQ(KqvPutString(&out, "Pmt1"), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(out), "Pmt1");
  SysFreeString(out);
  EXPECT_EQ(KqvPutString(&out, static_cast<const char*>(nullptr)), S_OK);
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(KqvText(nullptr).IsEmpty());
  VARIANT_BOOL flag = 0;
  // Any plain truth value has to become VARIANT_TRUE, which is -1; the 5 must not pass through.
  KqvPutBool(&flag, 5);
  EXPECT_EQ(flag, VARIANT_TRUE);
}

}  // namespace
