// The vector overlay's mask members called by name through IDispatch, as a
// macro would call them: every argument must reach the method.
#include <gtest/gtest.h>

#include "automation/testing/FakeVectorOverlay.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

namespace {

TEST(VectorOverlayDispatch, BothMaskMembersTakeAllTheirArgumentsThroughInvoke) {
  FakeVectorOverlay overlay;
  overlay.elements.push_back({2, 3, 5, 7, {}});
  for (const bool one : {false, true}) {
    SCOPED_TRACE(one ? "OneElementRoiMask" : "MakeRoiMask");
    LONG left = -1, top = -1, right = -1, bottom = -1;
    // Arguments go in reverse order: the last parameter first.
    VARIANT args[10];
    for (VARIANT& a : args) VariantInit(&a);
    args[0].vt = VT_BOOL, args[0].boolVal = VARIANT_TRUE;
    const LONG boundary[4] = {0, 1, 20, 30};
    for (int i = 0; i < 4; ++i) args[1 + i].vt = VT_I4, args[1 + i].lVal = boundary[3 - i];
    LONG* outs[4] = {&bottom, &right, &top, &left};
    for (int i = 0; i < 4; ++i) args[5 + i].vt = VT_BYREF | VT_I4, args[5 + i].plVal = outs[i];
    args[9].vt = VT_I4, args[9].lVal = 0;  // the element index, for the second member only
    DISPPARAMS params{args, nullptr, one ? 10u : 9u, 0};
    VARIANT mask;
    VariantInit(&mask);
    ASSERT_EQ(overlay.Invoke(one ? 21 : 20, IID_NULL, 0, DISPATCH_METHOD, &params, &mask, nullptr, nullptr), S_OK);
    EXPECT_EQ(overlay.lastIndex, one ? 0 : -1);
    EXPECT_EQ(overlay.lastBoundary.right, 20);
    EXPECT_EQ(overlay.lastBoundary.bottom, 30);
    EXPECT_EQ(overlay.lastIncludeOutline, VARIANT_TRUE);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(bottom, 7);
    ASSERT_EQ(mask.vt, VT_ARRAY | VT_UI1);
    LONG upper = -1;
    SafeArrayGetUBound(mask.parray, 1, &upper);
    EXPECT_EQ(upper + 1, 3 * 4);
    VariantClear(&mask);
  }
}

}  // namespace
