#pragma once
// Automation arguments for calls by DISPID in the tests.
#include "platform/com/Variant.h"

inline VARIANT LongVariant(LONG v) {
  VARIANT x;
  x.vt = VT_I4;
  x.lVal = v;
  return x;
}

inline VARIANT RealVariant(double v) {
  VARIANT x;
  x.vt = VT_R8;
  x.dblVal = v;
  return x;
}
