// What the vector mathematics server relies on of the recording document
// and the vector overlay, run against the doubles; the automation host's
// own document runs the same line checks (DocumentConformance.h) in
// automation/host/tests/DocumentObjectsTest.cpp.
#include <gtest/gtest.h>

#include <vector>

#include "automation/testing/DocumentConformance.h"
#include "automation/testing/FakeRecordingDocument.h"
#include "automation/testing/FakeVectorOverlay.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

namespace {

// Both bounds are inclusive: 0 and 3 give 3 - 0 + 1 = 4 elements. The starting values 0 and -1
// give 0 when the bounds cannot be read.
LONG Count(SAFEARRAY* array) {
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  return upper - lower + 1;
}

TEST(RecordingDocumentConformance, DimensionsAndLineFormatsFollowTheDataTypeCodes) {
  FakeRecordingDocument doc(16, 3, 2, 1, {1, 2, 3, 4});
  IDarvoRecordingDoc* recording = nullptr;
  ASSERT_EQ(doc.QueryInterface(IID_IDarvoRecordingDoc, reinterpret_cast<void**>(&recording)), S_OK);
  LONG x = 0, y = 0, z = 0, t = 0, c = 0;
  ASSERT_EQ(recording->GetDimensionX(&x), S_OK);
  ASSERT_EQ(recording->GetDimensionY(&y), S_OK);
  ASSERT_EQ(recording->GetDimensionZ(&z), S_OK);
  ASSERT_EQ(recording->GetDimensionTime(&t), S_OK);
  ASSERT_EQ(recording->GetDimensionChannels(&c), S_OK);
  EXPECT_EQ((std::vector<LONG>{x, y, z, t, c}), (std::vector<LONG>{16, 3, 2, 1, 4}));
  struct Case {
    // Asking for 0 gives the channel's own data type, and another code converts to that type:
    // channel 3 holds code 4 with 4 bytes an element, but asked for 2 it must answer code 2 with 2
    // bytes.
    LONG channel, asked, code, elementSize;
  } cases[] = {{0, 0, 1, 1}, {1, 0, 2, 2}, {2, 0, 3, 2}, {3, 0, 4, 4}, {1, 1, 1, 1}, {3, 2, 2, 2}};
  for (const Case& k : cases) {
    for (bool byReference : {false, true}) {
      doc.deliverByReference = byReference;
      yrel::automation::testing::ExpectLineFormat(recording, k.channel, k.asked, k.code, k.elementSize, 16);
    }
  }
  // Released before the count is read, so that a reference still standing can only come from the
  // line checks.
  recording->Release();
  EXPECT_EQ(doc.ExtraReferences(), 0u);
}

TEST(RecordingDocumentConformance, AStoredLineReadsBackAndABadArrayIsRefused) {
  FakeRecordingDocument doc(4, 1, 1, 1, {2});
  VARIANT line;
  VariantInit(&line);
  line.vt = VT_ARRAY | VT_UI2;
  line.parray = SafeArrayCreateVector(VT_UI2, 0, 4);
  void* data = nullptr;
  SafeArrayAccessData(line.parray, &data);
  // The values 1000 to 1003 do not fit in a byte, so reading 1003 back at index 3 shows both the
  // order and the full width kept.
  for (int i = 0; i < 4; ++i) static_cast<USHORT*>(data)[i] = static_cast<USHORT>(1000 + i);
  // The lock must be undone here, since VariantClear cannot destroy an array that is still locked.
  SafeArrayUnaccessData(line.parray);
  LONG samples = 4, width = 2;
  ASSERT_EQ(doc.put_ScanLine(0, 0, 0, 0, &samples, &width, line), S_OK);
  EXPECT_EQ(doc.Sample(0, 0, 0, 0, 3), 1003);
  // Through a by-reference VARIANT too.
  VARIANT reference;
  VariantInit(&reference);
  // Only points at the line and owns nothing, so the line alone is cleared at the end.
  reference.vt = VT_BYREF | VT_VARIANT;
  reference.pvarVal = &line;
  ASSERT_EQ(doc.put_ScanLine(0, 0, 0, 0, &samples, &width, reference), S_OK);
  width = 1;  // element size 2 does not match
  EXPECT_TRUE(FAILED(doc.put_ScanLine(0, 0, 0, 0, &samples, &width, line)));
  VARIANT empty;
  VariantInit(&empty);
  // The width is right again, which leaves the missing array as the one reason to refuse.
  width = 2;
  EXPECT_TRUE(FAILED(doc.put_ScanLine(0, 0, 0, 0, &samples, &width, empty)));
  VariantClear(&line);
}

TEST(VectorOverlayConformance, MasksCoverTheirRectangleRowAfterRow) {
  FakeVectorOverlay overlay;
  // Right and bottom are exclusive: columns 2 to 3 and rows 1 to 2 make (4 - 2) * (3 - 1) = 4 mask
  // bytes.
  overlay.elements.push_back({2, 1, 4, 3, {1, 0, 0, 1}});
  LONG left = 0, top = 0, right = 0, bottom = 0;
  VARIANT mask;
  VariantInit(&mask);
  ASSERT_EQ(overlay.OneElementRoiMask(0, &left, &top, &right, &bottom, 0, 0, 10, 10, VARIANT_TRUE, &mask), S_OK);
  EXPECT_EQ((std::vector<LONG>{left, top, right, bottom}), (std::vector<LONG>{2, 1, 4, 3}));
  ASSERT_EQ(mask.vt, VT_ARRAY | VT_UI1);
  EXPECT_EQ(Count(mask.parray), 4);
  VariantClear(&mask);
  FakeVectorOverlay none;
  // Without elements the call still succeeds, so a caller must look at the rectangle or the
  // VARIANT's type before it touches an array.
  ASSERT_EQ(none.MakeRoiMask(&left, &top, &right, &bottom, 0, 0, 10, 10, VARIANT_TRUE, &mask), S_OK);
  EXPECT_LE(right - left, 0);
  EXPECT_EQ(mask.vt, VT_EMPTY);
}

}  // namespace
