// The vector overlay's automation object through IDispatch: kind
// translation, coordinate arrays, rounded knots, defaults that leave the
// elements alone, per-element settings, masks as bytes, and a detached
// object that reports and answers nothing.
#include "dataserver/overlay/OleVectorOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/document/tests/DispatchCalls.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "platform/com/SafeArray.h"

namespace {

// VARIANT_TRUE is -1, not 1, so the C++ bool has to be translated. BoolOf compares with the same
// constant on the way back.
VARIANT Bool(bool v) {
  VARIANT r;
  VariantInit(&r);
  V_VT(&r) = VT_BOOL;
  r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
  return r;
}

// A one-dimensional array of doubles (type VT_R8) or of VARIANTs holding
// them (VT_VARIANT) from `lower`.
VARIANT Array(const std::vector<double>& values, VARTYPE type = VT_R8, LONG lower = 0) {
  VARIANT r;
  VariantInit(&r);
  SAFEARRAY* array = SafeArrayCreateVector(type, lower, static_cast<ULONG>(values.size()));
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  for (size_t i = 0; i < values.size(); ++i) {
    if (type == VT_R8) {
      static_cast<double*>(data)[i] = values[i];
    } else {
      VARIANT& entry = static_cast<VARIANT*>(data)[i];
      // The VARIANT form carries 16-bit integers, not doubles, so it also covers the conversion of
      // entries from another numeric type.
      V_VT(&entry) = VT_I2;
      entry.iVal = static_cast<SHORT>(values[i]);
    }
  }
  // The lock has to be given back here: an array that is still locked cannot be destroyed by a
  // later VariantClear.
  SafeArrayUnaccessData(array);
  V_VT(&r) = VT_ARRAY | type;
  // The returned VARIANT owns the array, and whoever receives it has to clear it.
  r.parray = array;
  return r;
}

// Holds one use of the overlay and one reference to its automation object. The tests change things
// through numbered IDispatch calls and look at the result either through the same object or
// directly in the model.
class OleVectorOverlayTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    overlay = new CVectorOverlay;
    object = overlay->GetAutomationObject();
    ASSERT_NE(object, nullptr);
  }
  void TearDown() override {
    // The overlay goes first and the object may outlive it. The null checks cover a SetUp that
    // stopped early and the test that closes the overlay itself.
    if (overlay) overlay->DropUse();
    if (object) object->Release();
    ReportingTest::TearDown();
  }
  // A result of the wrong type is recorded as a failure, but the helper still returns, so the
  // calling test goes on.
  LONG I4Of(DISPID id, std::vector<VARIANT> args = {}) {
    VARIANT r = Call(object, id, std::move(args));
    EXPECT_EQ(V_VT(&r), VT_I4) << id;
    return r.lVal;
  }
  bool BoolOf(DISPID id, std::vector<VARIANT> args = {}) {
    VARIANT r = Call(object, id, std::move(args));
    EXPECT_EQ(V_VT(&r), VT_BOOL) << id;
    return r.boolVal == VARIANT_TRUE;
  }
  std::string TextOf(DISPID id, std::vector<VARIANT> args = {}) {
    VARIANT r = Call(object, id, std::move(args));
    EXPECT_EQ(V_VT(&r), VT_BSTR) << id;
    // The text is copied out before VariantClear frees the BSTR.
    std::string text = yrel::com::BstrToUtf8(r.bstrVal);
    VariantClear(&r);
    return text;
  }
  bool AddSimple(LONG kind, LONG x1, LONG y1, LONG x2, LONG y2) {
    return BoolOf(22, {I4(kind), I4(x1), I4(y1), I4(x2), I4(y2)});
  }
  // The parameters are shallow copies that share their arrays with the caller's VARIANTs. Clearing
  // them here frees those arrays, so the caller must neither use nor clear its own afterwards. A
  // plain number passed instead of an array is unaffected.
  bool Add(LONG kind, LONG knots, VARIANT x, VARIANT y) {
    const bool added = BoolOf(21, {I4(kind), I4(knots), x, y});
    VariantClear(&x);
    VariantClear(&y);
    return added;
  }
  static int Messages() { return static_cast<int>(yrel::platform::TakeUiCalls().size()); }

  CVectorOverlay* overlay = nullptr;
  IDispatch* object = nullptr;
};

}  // namespace

TEST_F(OleVectorOverlayTest, KindsTranslateBothWays) {
  // The last column says whether a kind can be added from two points. Refused kinds must leave the
  // count alone, yet they are still accepted as a drawing mode.
  struct Case {
    LONG kind;
    int internal;
    bool simple;
  } cases[] = {{eDrawingModeLine, 11, true},          {eDrawingModeScaleBar, 14, true},
               {eDrawingModeRectangle, 10, true},     {eDrawingModeEllipse, 8, false},
               {eDrawingModeCircle, 9, true},         {eDrawingModeOpenPolyLine, 3, true},
               {eDrawingModeClosedPolyLine, 2, false}, {eDrawingModeOpenBezier, 5, true},
               {eDrawingModeClosedBezier, 4, false},  {eDrawingModeOpenArrow, 7, true},
               {eDrawingModeClosedArrow, 6, true},    {eDrawingModeText, 12, false},
               {eDrawingModePalette, 16, true},       {eDrawingModeSelect, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Elements are appended, so the count before the call is also the index of the element it
    // adds.
    const LONG before = I4Of(1);
    EXPECT_EQ(AddSimple(c.kind, 1, 2, 30, 40), c.simple);
    EXPECT_EQ(I4Of(1), before + (c.simple ? 1 : 0));
    if (c.simple) {
      EXPECT_EQ(overlay->GetElementKind(before), c.internal);
      EXPECT_EQ(I4Of(24, {I4(before)}), c.kind);
    }
    Call(object, 6, {I4(c.kind)});
    EXPECT_EQ(overlay->GetDrawingMode(), c.internal);
    EXPECT_EQ(I4Of(5), c.kind);
  }
  overlay->SetDrawingMode(13, FALSE);  // flood fill has no automation kind
  EXPECT_EQ(I4Of(5), eDrawingModeNone);
  EXPECT_EQ(I4Of(24, {I4(99)}), eDrawingModeNone) << "a bad index";
  // Neither the refused kinds nor the bad index may bring up a message; they answer through their
  // result only.
  EXPECT_EQ(Messages(), 0);
}

TEST_F(OleVectorOverlayTest, CoordinateArraysMustBeNumbersFromZero) {
  struct Case {
    const char* name;
    VARIANT x, y;
    LONG knots;
    LONG kind;
    bool added;
  } cases[] = {
      {"doubles 0..1", Array({1, 9}), Array({2, 8}), 2, eDrawingModeRectangle, true},
      {"VARIANTs of I2", Array({1, 9, 5}, VT_VARIANT), Array({2, 8, 9}, VT_VARIANT), 3, eDrawingModeClosedPolyLine, true},
      {"fewer values than knots", Array({1, 9}), Array({2}), 2, eDrawingModeRectangle, false},
      {"lower bound 1", Array({1, 9}, VT_R8, 1), Array({2, 8}, VT_R8, 1), 2, eDrawingModeRectangle, false},
      {"a text kind", Array({1}), Array({2}), 1, eDrawingModeText, false},
      {"no kind", Array({1, 9}), Array({2, 8}), 2, eDrawingModeNone, false},
      {"a plain number", I4(3), I4(4), 1, eDrawingModeLine, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LONG before = I4Of(1);
    EXPECT_EQ(Add(c.kind, c.knots, c.x, c.y), c.added);
    EXPECT_EQ(I4Of(1), before + (c.added ? 1 : 0));
  }
  // An entry of another type spoils the array.
  VARIANT x = Array({1, 9}, VT_VARIANT), y = Array({2, 8}, VT_VARIANT);
  VARIANT* entries = nullptr;
  SafeArrayAccessData(x.parray, reinterpret_cast<void**>(&entries));
  // The entry turns into a text that reads as a number, which must not be converted. The VT_I2 it
  // replaces owns nothing, and destroying the array later frees the BSTR.
  V_VT(&entries[1]) = VT_BSTR;
  entries[1].bstrVal = yrel::com::BstrFromUtf8("9");
  SafeArrayUnaccessData(x.parray);
  const LONG before = I4Of(1);
  EXPECT_FALSE(Add(eDrawingModeLine, 2, x, y));
  EXPECT_EQ(I4Of(1), before);
  // A reference to a VARIANT holding the array is read through.
  VARIANT held = Array({3, 4}), ref;
  VariantInit(&ref);
  V_VT(&ref) = VT_BYREF | VT_VARIANT;
  ref.pvarVal = &held;
  // One array serves as both x and y, so the knots are (3, 3) and (4, 4). The references do not
  // own it, which is why `held` is cleared separately.
  EXPECT_TRUE(BoolOf(21, {I4(eDrawingModeLine), I4(2), ref, ref}));
  VariantClear(&held);
  OverlayElementInfo added;
  ASSERT_TRUE(overlay->GetElement(I4Of(1) - 1, added));
  EXPECT_EQ(added.knots[1].x, 4);
}

TEST_F(OleVectorOverlayTest, KnotsRoundAndElementsMoveAndBecomeCurrent) {
  const OverlayPoint knots[2] = {{10.5, 3.4}, {-0.7, 8.6}};
  // This overload takes the count before the knots and answers success, not an index; an index of
  // 0 would fail the assertion. It puts fractions into the model directly.
  ASSERT_TRUE(overlay->AddElement(kOverlayLine, 2, knots));
  ASSERT_TRUE(AddSimple(eDrawingModeRectangle, 0, 0, 5, 5));
  LONG x = -1, y = -1;
  // Knots are handed out as whole pixels through the two references: 10.5 becomes 11 and 3.4
  // becomes 3. For -0.7 a cast to integer would give 0, where the rounded value is -1.
  EXPECT_TRUE(BoolOf(23, {I4(0), I4(0), Ref(&x), Ref(&y)}));
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 3);
  EXPECT_TRUE(BoolOf(23, {I4(0), I4(1), Ref(&x), Ref(&y)}));
  EXPECT_EQ(x, -1) << "rounded to the nearest pixel, not towards zero";
  EXPECT_EQ(y, 9);
  EXPECT_FALSE(BoolOf(23, {I4(0), I4(2), Ref(&x), Ref(&y)})) << "no third knot";
  // Moving by (5, -3) takes the knot from (-0.7, 8.6) to (4.3, 5.6), read back as 4 and 6.
  EXPECT_TRUE(BoolOf(26, {I4(0), I4(5), I4(-3)}));
  EXPECT_TRUE(BoolOf(23, {I4(0), I4(1), Ref(&x), Ref(&y)}));
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 6);
  EXPECT_FALSE(BoolOf(26, {I4(7), I4(1), I4(1)}));

  EXPECT_EQ(I4Of(2), -1) << "no element is current until one is chosen";
  EXPECT_TRUE(BoolOf(3, {I4(0)}));
  EXPECT_EQ(I4Of(2), 0);
  // The index -1 stands for the current element, here the line at 0. The rectangle then moves down
  // from index 1 to 0.
  Call(object, 25, {I4(-1)});  // removes the current element
  ASSERT_EQ(I4Of(1), 1);
  EXPECT_EQ(I4Of(24, {I4(0)}), eDrawingModeRectangle);
  Call(object, 4);
  EXPECT_EQ(I4Of(1), 0);
}

TEST_F(OleVectorOverlayTest, DefaultsLeaveElementsAloneAndElementSettingsAreTheirOwn) {
  ASSERT_TRUE(AddSimple(eDrawingModeLine, 0, 0, 9, 9));
  ASSERT_TRUE(BoolOf(20, {I4(4), I4(5), Str("Label")}));
  // Calls 11 and 13 change the defaults after both elements exist. The loop below checks that the
  // line and the text keep the values they were created with.
  Call(object, 11, {I4(7)});
  Call(object, 13, {I4(0x00FF00)});
  EXPECT_EQ(I4Of(10), 7);
  EXPECT_EQ(I4Of(12), 0x00FF00);
  for (LONG i : {0, 1}) {
    EXPECT_EQ(I4Of(29, {I4(i)}), 0) << "existing elements keep their width";
    EXPECT_EQ(I4Of(31, {I4(i)}), 0);
  }
  Call(object, 15, {Str("A face name longer than thirty-one bytes")});
  Call(object, 17, {I4(33)});
  // LOGFONTA has 32 bytes for the face name, the closing zero included, so 31 characters remain of
  // the longer name.
  EXPECT_EQ(TextOf(14), std::string("A face name longer than thirty-one bytes").substr(0, 31));
  EXPECT_EQ(I4Of(16), 33);
  LOGFONTA font{};
  overlay->GetTextFont(&font);
  // Setting the height must leave the width at 0, which lets the font mapper choose a width that
  // suits the new height.
  EXPECT_EQ(font.lfWidth, 0);
  EXPECT_EQ(overlay->GetLineWidth(), 7) << "the default, read by the model too";

  // The per-element calls take the index first. Element 1 is changed and element 0 is asked as
  // well, to show that a setting does not spread.
  Call(object, 30, {I4(1), I4(4)});
  Call(object, 32, {I4(1), I4(0x0000FF)});
  Call(object, 34, {I4(1), Str("Courier")});
  Call(object, 36, {I4(1), I4(12)});
  Call(object, 38, {I4(1), Bool(true)});
  Call(object, 27, {I4(0), Bool(false)});
  EXPECT_EQ(I4Of(29, {I4(1)}), 4);
  EXPECT_EQ(I4Of(31, {I4(1)}), 0x0000FF);
  EXPECT_EQ(TextOf(33, {I4(1)}), "Courier");
  EXPECT_EQ(I4Of(35, {I4(1)}), 12);
  EXPECT_TRUE(BoolOf(37, {I4(1)}));
  EXPECT_FALSE(BoolOf(37, {I4(0)}));
  EXPECT_FALSE(BoolOf(28, {I4(0)}));
  EXPECT_TRUE(BoolOf(28, {I4(1)}));
  // TextOf still requires a VT_BSTR, so a bad index has to answer with an empty string, not with
  // an empty VARIANT.
  EXPECT_EQ(TextOf(33, {I4(9)}), "") << "a bad index";
  EXPECT_EQ(TextOf(14), std::string("A face name longer than thirty-one bytes").substr(0, 31))
      << "the default font stays";

  Call(object, 8, {Bool(false)});
  EXPECT_FALSE(BoolOf(9));
  Call(object, 19, {Bool(true)});
  EXPECT_TRUE(BoolOf(18));
  EXPECT_EQ(Messages(), 0);
}

TEST_F(OleVectorOverlayTest, MasksComeAsOneBytePerPixel) {
  LONG left = -1, top = -1, right = -1, bottom = -1;
  // Chooses between the two mask calls: -2 asks call 39 for the mask of the whole overlay, larger
  // values go to call 40 with the index put in front. The four references receive the rectangle
  // that the mask covers.
  auto mask = [&](LONG index) {
    std::vector<VARIANT> args = {Ref(&left), Ref(&top), Ref(&right), Ref(&bottom), I4(0), I4(0), I4(100), I4(100),
                                 Bool(true)};
    if (index >= -1) args.insert(args.begin(), I4(index));
    return Call(object, index >= -1 ? 40 : 39, args);
  };
  VARIANT none = mask(-2);
  EXPECT_EQ(V_VT(&none), VT_EMPTY) << "no elements";
  // The knots (0, 0) and (2, 1) are both inside the shape, and right and bottom are exclusive. The
  // mask is therefore 3 by 2 pixels with the rectangle 0, 0, 3, 2.
  ASSERT_TRUE(AddSimple(eDrawingModeRectangle, 0, 0, 2, 1));
  ASSERT_TRUE(AddSimple(eDrawingModeRectangle, 10, 10, 12, 14));
  VARIANT one = mask(0);
  ASSERT_EQ(V_VT(&one), VT_ARRAY | VT_UI1);
  LONG upper = -1;
  SafeArrayGetUBound(one.parray, 1, &upper);
  EXPECT_EQ(upper + 1, 6) << "a 3 x 2 mask";
  EXPECT_EQ((std::vector<LONG>{left, top, right, bottom}), (std::vector<LONG>{0, 0, 3, 2}));
  VariantClear(&one);
  VARIANT all = mask(-2);
  ASSERT_EQ(V_VT(&all), VT_ARRAY | VT_UI1);
  // The union reaches one past the far corner (12, 14): 13 columns and 15 rows.
  EXPECT_EQ((std::vector<LONG>{left, top, right, bottom}), (std::vector<LONG>{0, 0, 13, 15}));
  BYTE* bytes = nullptr;
  SafeArrayAccessData(all.parray, reinterpret_cast<void**>(&bytes));
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[5], 0) << "between the two rectangles";
  // Rows follow each other without padding, so pixel (12, 14) is at 14 * 13 + 12 = 194, the last
  // of 195 bytes.
  EXPECT_EQ(bytes[14 * 13 + 12], 1);
  SafeArrayUnaccessData(all.parray);
  VariantClear(&all);
}

TEST_F(OleVectorOverlayTest, ADetachedObjectReportsEachCallAndAnswersNothing) {
  ASSERT_TRUE(AddSimple(eDrawingModeLine, 0, 0, 9, 9));
  // The fixture's reference keeps the automation object alive after its overlay is gone. The
  // pointer is set to null so that TearDown does not drop the overlay a second time.
  overlay->DropUse();  // the image window closed
  overlay = nullptr;
  // Takes any earlier messages away, so the count below covers only the five calls that follow.
  Messages();
  // The helpers check the type of each answer, so a detached object still has to return a typed
  // zero, false or empty text.
  EXPECT_EQ(I4Of(1), 0);
  EXPECT_FALSE(AddSimple(eDrawingModeLine, 0, 0, 9, 9));
  EXPECT_EQ(TextOf(14), "");
  Call(object, 4);
  LONG x = -1, y = -1;
  EXPECT_FALSE(BoolOf(23, {I4(0), I4(0), Ref(&x), Ref(&y)}));
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 5u) << "one message per call";
  EXPECT_NE(calls[0].text.find("No access to overlay data!"), std::string::npos);
}
