/*
 * Checks how the runtime publishes one live object per class for other code to find by CLSID, and
 * how long that publication lasts. Each registration yields a cookie, and revoking through it ends
 * the entry. The first test follows a lookup as entries come and go; the second watches the
 * object's reference count to tell strong entries from weak ones.
 */
#include "platform/atl/tests/CalculatorFixture.h"

namespace {

using RunningObjectsTest = CalculatorFixture;

TEST_F(RunningObjectsTest, ARegisteredObjectIsFoundUntilRevoked) {
  IUnknown* found = nullptr;
  EXPECT_EQ(GetActiveObject(CLSID_Calculator, nullptr, &found), MK_E_UNAVAILABLE);
  // A failed lookup must not hand out a pointer the caller might release.
  EXPECT_EQ(found, nullptr);

  CComPtr<ICalculator> calculator = Create();
  DWORD cookie = 0;
  ASSERT_EQ(RegisterActiveObject(calculator, CLSID_Calculator, ACTIVEOBJECT_STRONG, &cookie), S_OK);
  CComPtr<IUnknown> active;
  ASSERT_EQ(GetActiveObject(CLSID_Calculator, nullptr, &active), S_OK);
  EXPECT_TRUE(calculator.IsEqualObject(active));

  // A second object of the class does not replace the first.
  CComPtr<ICalculator> other = Create();
  DWORD otherCookie = 0;
  // This is a success code: the entry is kept and its cookie filled in, so it needs its own revoke
  // below.
  EXPECT_EQ(RegisterActiveObject(other, CLSID_Calculator, ACTIVEOBJECT_WEAK, &otherCookie),
            MK_S_MONIKERALREADYREGISTERED);
  active.Release();
  ASSERT_EQ(GetActiveObject(CLSID_Calculator, nullptr, &active), S_OK);
  EXPECT_TRUE(calculator.IsEqualObject(active));
  active.Release();

  EXPECT_EQ(RevokeActiveObject(cookie, nullptr), S_OK);
  // A cookie works once.
  EXPECT_EQ(RevokeActiveObject(cookie, nullptr), E_INVALIDARG);
  // With the first entry gone, the lookup falls through to the waiting second one.
  ASSERT_EQ(GetActiveObject(CLSID_Calculator, nullptr, &active), S_OK);
  EXPECT_TRUE(other.IsEqualObject(active));
  active.Release();
  EXPECT_EQ(RevokeActiveObject(otherCookie, nullptr), S_OK);
  EXPECT_EQ(GetActiveObject(CLSID_Calculator, nullptr, &active), MK_E_UNAVAILABLE);
}

TEST_F(RunningObjectsTest, AStrongRegistrationHoldsAReferenceAWeakOneDoesNot) {
  CComPtr<ICalculator> calculator = Create();
  // Release returns the count left, so an AddRef and Release pair reads it without changing it.
  auto references = [&] {
    calculator->AddRef();
    return calculator->Release();
  };
  const ULONG before = references();
  DWORD strong = 0, weak = 0;
  ASSERT_EQ(RegisterActiveObject(calculator, CLSID_Calculator, ACTIVEOBJECT_STRONG, &strong), S_OK);
  EXPECT_EQ(references(), before + 1);
  EXPECT_EQ(RegisterActiveObject(calculator, CLSID_Calculator, ACTIVEOBJECT_WEAK, &weak),
            MK_S_MONIKERALREADYREGISTERED);
  // Still one above the start: the strong entry's reference, and none for the weak one.
  EXPECT_EQ(references(), before + 1);
  EXPECT_EQ(RevokeActiveObject(strong, nullptr), S_OK);
  EXPECT_EQ(RevokeActiveObject(weak, nullptr), S_OK);
  EXPECT_EQ(references(), before);
}

}  // namespace
