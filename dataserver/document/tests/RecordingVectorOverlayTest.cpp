// A recording's vector overlay as macros drive it: the document's
// VectorOverlay object called by DISPID, with coordinate arrays of every
// number type (and VARIANTs of them), their bounds, masks as byte arrays
// and an object whose recording has gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dataserver/document/OleRecordingDocument.h"
#include "dataserver/document/tests/DispatchCalls.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "interfaces/dataserver/IOleVectorOverlay.h"
#include "platform/com/SafeArray.h"

namespace {

// A one-dimensional array of the numbers in the element type (VT_VARIANT:
// VARIANTs holding them as `entry`) from the lower bound.
VARIANT Numbers(const std::vector<double>& values, VARTYPE type, VARTYPE entry = VT_I4, LONG lower = 0) {
  VARIANT r;
  VariantInit(&r);
  SAFEARRAY* array = SafeArrayCreateVector(type, lower, static_cast<ULONG>(values.size()));
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  for (size_t i = 0; i < values.size(); ++i) {
    const double v = values[i];
    switch (type) {
      case VT_I2: static_cast<SHORT*>(data)[i] = static_cast<SHORT>(v); break;
      case VT_I4: static_cast<LONG*>(data)[i] = static_cast<LONG>(v); break;
      case VT_R4: static_cast<float*>(data)[i] = static_cast<float>(v); break;
      case VT_R8: static_cast<double*>(data)[i] = v; break;
      case VT_I1: static_cast<signed char*>(data)[i] = static_cast<signed char>(v); break;
      case VT_UI1: static_cast<BYTE*>(data)[i] = static_cast<BYTE>(v); break;
      case VT_UI2: static_cast<USHORT*>(data)[i] = static_cast<USHORT>(v); break;
      case VT_UI4: static_cast<ULONG*>(data)[i] = static_cast<ULONG>(v); break;
      case VT_VARIANT: {
        VARIANT& e = static_cast<VARIANT*>(data)[i];
        VariantInit(&e);
        // Text entries are the digits of the number. A refusal is then due to the type, since the
        // text itself could be converted.
        if (entry == VT_BSTR) {
          V_VT(&e) = VT_BSTR;
          e.bstrVal = yrel::com::BstrFromUtf8(std::to_string(static_cast<int>(v)).c_str());
        } else {
          // The number starts as a double and is converted by VariantChangeType, so one path
          // serves all the numeric entry types.
          VARIANT number;
          VariantInit(&number);
          V_VT(&number) = VT_R8;
          number.dblVal = v;
          VariantChangeType(&e, &number, 0, entry);
        }
        break;
      }
      // An array of strings ends up here and keeps the null strings it was created with.
      default: break;
    }
  }
  SafeArrayUnaccessData(array);
  // The result owns the array, so the caller must clear the VARIANT to free it.
  V_VT(&r) = VT_ARRAY | type;
  r.parray = array;
  return r;
}

VARIANT Bool(bool v) {
  VARIANT r;
  VariantInit(&r);
  V_VT(&r) = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so the C++ bool is mapped and not simply assigned.
  r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
  return r;
}

// Gives each test a document with one 64 by 64 image and its overlay object, fetched once through
// the recording's automation object. Tests act through overlay_ and use Model() to look at the
// elements behind it.
class RecordingVectorOverlayTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    // The document lives on the heap so that a test can delete it while overlay_ is still held.
    document_ = new CRecordingDocument;
    document_->SetSession(&session_);
    store_ = Fill(*document_, 1, 1, 1, 64, 64);
    IDispatch* recording = document_->GetAutomationObject();
    VARIANT v = Call(recording, 61);
    recording->Release();
    ASSERT_EQ(V_VT(&v), VT_DISPATCH);
    // The reference in the VARIANT passes to overlay_, so v is not cleared here and TearDown does
    // the release.
    overlay_ = v.pdispVal;
    ASSERT_NE(overlay_, nullptr);
  }
  void TearDown() override {
    // The pointer is null if SetUp failed before the overlay was fetched.
    if (overlay_) overlay_->Release();
    delete document_;
    RecordingDocumentTest::TearDown();
  }
  CVectorOverlay* Model() {
    CVectorOverlay* o = nullptr;
    store_->GetOverlay(1, &o);
    // The use is given back at once, and the pointer then relies on the store keeping its overlay.
    // It must not be kept beyond the life of the document.
    if (o) o->DropUse();
    return o;
  }
  VARIANT Invoke(DISPID id, std::vector<VARIANT> args = {}) { return Call(overlay_, id, std::move(args)); }
  LONG Count() { return Invoke(1).lVal; }
  // Takes over both arrays and clears them after the call, so the caller must not use or clear x
  // and y again.
  bool Add(LONG kind, LONG n, VARIANT x, VARIANT y) {
    VARIANT r = Invoke(21, {I4(kind), I4(n), x, y});
    VariantClear(&x);
    VariantClear(&y);
    return V_VT(&r) == VT_BOOL && r.boolVal == VARIANT_TRUE;
  }
  POINT Knot(LONG index, LONG knot) {
    // The odd starting value makes a coordinate that the call did not write show up in the
    // comparison.
    LONG x = -99, y = -99;
    VARIANT r = Invoke(23, {I4(index), I4(knot), Ref(&x), Ref(&y)});
    EXPECT_EQ(r.boolVal, VARIANT_TRUE);
    return POINT{x, y};
  }

  SessionDouble session_;
  CRecordingDocument* document_ = nullptr;
  CImageDataStore* store_ = nullptr;
  IDispatch* overlay_ = nullptr;
};

TEST_F(RecordingVectorOverlayTest, CoordinatesComeInEveryNumberArrayAndInVariantsOfThem) {
  const VARTYPE types[] = {VT_I2, VT_I4, VT_R4, VT_R8, VT_I1, VT_UI1, VT_UI2, VT_UI4};
  LONG index = 0;
  for (VARTYPE type : types) {
    // The values 10, 40, 5 and 30 fit even a signed byte, so each type holds them exactly and the
    // same knots must come back.
    for (bool variants : {false, true}) {
      SCOPED_TRACE(std::to_string(type) + (variants ? " in VARIANTs" : ""));
      VARIANT x = variants ? Numbers({10, 40}, VT_VARIANT, type) : Numbers({10, 40}, type);
      VARIANT y = variants ? Numbers({5, 30}, VT_VARIANT, type) : Numbers({5, 30}, type);
      ASSERT_TRUE(Add(eDrawingModeRectangle, 2, x, y));
      EXPECT_EQ(Count(), index + 1);
      const POINT a = Knot(index, 0), b = Knot(index, 1);
      EXPECT_EQ(a.x, 10);
      EXPECT_EQ(a.y, 5);
      EXPECT_EQ(b.x, 40);
      EXPECT_EQ(b.y, 30);
      // Elements pile up over the loops. Eight types, each plain and in VARIANTs, make 16, so the
      // element added after them has index 16.
      ++index;
    }
  }
  // A reference to a VARIANT that holds the array is read through it.
  VARIANT held = Numbers({1, 2, 3, 9}, VT_R8), ref;
  VariantInit(&ref);
  V_VT(&ref) = VT_BYREF | VT_VARIANT;
  // The reference only points to held, which keeps the array. It can therefore serve as both x and
  // y, and held is cleared once, after the call.
  ref.pvarVal = &held;
  VARIANT r = Invoke(21, {I4(eDrawingModeClosedPolyLine), I4(4), ref, ref});
  EXPECT_EQ(r.boolVal, VARIANT_TRUE);
  VariantClear(&held);
  EXPECT_EQ(Model()->GetElementType(index), kOverlayClosedPolyLine);
  EXPECT_TRUE(Model()->IsElementEnabled(index));
}

TEST_F(RecordingVectorOverlayTest, ArraysMustStartAtZeroHoldEnoughNumbersAndNoText) {
  struct Case {
    const char* what;
    VARIANT x, y;
    LONG n;
  } cases[] = {
      {"lower bound 1", Numbers({1, 9}, VT_R8, VT_I4, 1), Numbers({2, 8}, VT_R8, VT_I4, 1), 2},
      {"fewer values than knots", Numbers({1, 9}, VT_I4), Numbers({2}, VT_I4), 2},
      {"a string among the VARIANTs", Numbers({1, 9}, VT_VARIANT, VT_BSTR), Numbers({2, 8}, VT_VARIANT), 2},
      {"an array of strings", Numbers({1, 9}, VT_BSTR), Numbers({2, 8}, VT_I4), 2},
      {"plain numbers", I4(1), I4(2), 1},
  };
  for (Case& c : cases) {
    EXPECT_FALSE(Add(eDrawingModeLine, c.n, c.x, c.y)) << c.what;
    // A refused call must leave no element behind, not even one with some of its knots.
    EXPECT_EQ(Count(), 0) << c.what;
  }
  EXPECT_FALSE(Add(eDrawingModeText, 1, Numbers({1}, VT_I4), Numbers({1}, VT_I4))) << "texts have their own member";
  EXPECT_FALSE(Add(eDrawingModeSelect, 2, Numbers({1, 2}, VT_I4), Numbers({1, 2}, VT_I4)));
  // Member 22 takes just two points, which cannot describe an ellipse. The call below gives three
  // knots: 30,30 with 40,30 and 30,35.
  VARIANT r = Invoke(22, {I4(eDrawingModeEllipse), I4(1), I4(1), I4(9), I4(9)});
  EXPECT_EQ(r.boolVal, VARIANT_FALSE) << "an ellipse needs its axes";
  EXPECT_TRUE(Add(eDrawingModeEllipse, 3, Numbers({30, 40, 30}, VT_I4), Numbers({30, 30, 35}, VT_I4)));
  EXPECT_TRUE(Model()->HasRegion());
}

TEST_F(RecordingVectorOverlayTest, MasksComeAsOneBytePerPixelOfTheModelsMask) {
  ASSERT_TRUE(Add(eDrawingModeEllipse, 3, Numbers({30, 40, 30}, VT_I4), Numbers({30, 30, 36}, VT_I4)));
  ASSERT_EQ(Invoke(22, {I4(eDrawingModeRectangle), I4(2), I4(3), I4(9), I4(6)}).boolVal, VARIANT_TRUE);
  // Elements 0 and 1 are the ellipse and the rectangle. The index -1, which names no single
  // element, is accepted too and must give the same mask as the model.
  for (LONG index : {-1, 0, 1}) {
    SCOPED_TRACE(index);
    LONG l = -1, t = -1, r = -1, b = -1;
    VARIANT mask = Invoke(40, {I4(index), Ref(&l), Ref(&t), Ref(&r), Ref(&b), I4(0), I4(0), I4(64), I4(64), Bool(false)});
    ASSERT_EQ(V_VT(&mask), VT_ARRAY | VT_UI1);
    DWORD* bits = nullptr;
    RECT rect{};
    // The model's mask, made with the same bounds and index, is the reference. Its buffer is
    // allocated for the caller and freed at the end of the loop.
    ASSERT_TRUE(Model()->MakeRoiMask(&bits, &rect, RECT{0, 0, 64, 64}, index, 1.0, FALSE));
    EXPECT_EQ(l, rect.left);
    EXPECT_EQ(t, rect.top);
    EXPECT_EQ(r, rect.right);
    EXPECT_EQ(b, rect.bottom);
    LONG upper = -1;
    SafeArrayGetUBound(mask.parray, 1, &upper);
    const LONG w = r - l, h = b - t;
    // The upper bound is the last index, so with a lower bound of 0 the length is one more.
    ASSERT_EQ(upper + 1, w * h);
    BYTE* bytes = nullptr;
    SafeArrayAccessData(mask.parray, reinterpret_cast<void**>(&bytes));
    // The model packs its pixels as bits, lowest bit first, with each row filling whole 32-bit
    // words. For w = 40 a row takes (40 + 31) / 32 = 2 words, and x = 35 is bit 3 of the second.
    for (LONG y = 0; y < h; ++y)
      for (LONG x = 0; x < w; ++x)
        ASSERT_EQ(bytes[y * w + x], (bits[y * ((w + 31) / 32) + x / 32] >> (x % 32)) & 1u) << x << "," << y;
    SafeArrayUnaccessData(mask.parray);
    VariantClear(&mask);
    std::free(bits);
  }
  LONG l = -1, t = -1, r = -1, b = -1;
  // Only two elements exist, so index 7 gives an empty VARIANT and no array.
  VARIANT none = Invoke(40, {I4(7), Ref(&l), Ref(&t), Ref(&r), Ref(&b), I4(0), I4(0), I4(64), I4(64), Bool(true)});
  EXPECT_EQ(V_VT(&none), VT_EMPTY) << "a bad index";
}

TEST_F(RecordingVectorOverlayTest, AnObjectWhoseRecordingWentReportsAndAnswersNothing) {
  // An element is added first, so the zero answers below come from the lost recording and not from
  // an empty overlay.
  ASSERT_EQ(Invoke(22, {I4(eDrawingModeLine), I4(1), I4(1), I4(9), I4(9)}).boolVal, VARIANT_TRUE);
  delete document_;
  // Cleared so that TearDown does not delete the document a second time.
  document_ = nullptr;
  // Discards messages from the steps so far, so that the loop counts only its own.
  Shown();
  struct Case {
    DISPID id;
    std::vector<VARIANT> args;
    VARTYPE type;
  } cases[] = {
      {1, {}, VT_I4},           {2, {}, VT_I4},          {3, {I4(0)}, VT_BOOL},   {5, {}, VT_I4},
      {9, {}, VT_BOOL},         {14, {}, VT_BSTR},       {24, {I4(0)}, VT_I4},    {29, {I4(0)}, VT_I4},
      {37, {I4(0)}, VT_BOOL},   {33, {I4(0)}, VT_BSTR},
  };
  for (Case& c : cases) {
    VARIANT r = Invoke(c.id, c.args);
    // Even without data each member returns its usual type, so a macro gets 0, false or an empty
    // string and no type error.
    ASSERT_EQ(V_VT(&r), c.type) << c.id;
    if (c.type == VT_BSTR) {
      EXPECT_EQ(yrel::com::BstrToUtf8(r.bstrVal), "") << c.id;
    } else {
      // A BOOL result fills only the 16-bit boolVal, so lVal is read just for the VT_I4 members.
      EXPECT_EQ(c.type == VT_BOOL ? r.boolVal : r.lVal, 0) << c.id;
    }
    VariantClear(&r);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u) << "one message per call: " << c.id;
    EXPECT_NE(shown[0].find("No access to overlay data!"), std::string::npos) << c.id;
  }
}

}  // namespace
