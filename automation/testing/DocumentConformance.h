#pragma once
// Checks that every recording document of the automation host passes, its
// doubles and its own objects alike: one line of a channel comes in the
// format its data-type code gives (see IDarvoRecordingDoc.h).
#include <gtest/gtest.h>

#include "interfaces/automation/IDarvoRecordingDoc.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

namespace yrel::automation::testing {

// The line's array, direct or by reference.
inline SAFEARRAY* LineArray(const VARIANT& v) {
  const VARIANT* holder = v.vt == (VT_BYREF | VT_VARIANT) ? v.pvarVal : &v;
  return (holder->vt & VT_ARRAY) ? holder->parray : nullptr;
}

// Line 0 of plane 0 of channel asked for with BytesPerPixel asked: the
// code and element size that come back, and samples elements.
inline void ExpectLineFormat(IDarvoRecordingDoc* document, LONG channel, LONG asked, LONG code, LONG elementSize,
                             LONG samples) {
  LONG count = 0, bytes = asked;
  VARIANT line;
  VariantInit(&line);
  ASSERT_EQ(document->get_ScanLine(channel, 0, 0, 0, &count, &bytes, &line), S_OK);
  EXPECT_EQ(count, samples);
  EXPECT_EQ(bytes, code) << channel << " " << asked;
  SAFEARRAY* array = LineArray(line);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayGetDim(array), 1u);
  EXPECT_EQ(static_cast<LONG>(SafeArrayGetElemsize(array)), elementSize);
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  EXPECT_EQ(upper - lower + 1, samples);
  VariantClear(&line);
}

}  // namespace yrel::automation::testing
