#include "hardware/detection/CoefficientArrays.h"

#include <cstdint>

#include "platform/com/SafeArray.h"

namespace yrel::hardware {
namespace {

// One element of a number type as a double.
bool NumberOf(VARTYPE type, const void* element, double& value) {
  switch (type) {
    case VT_I2: value = *static_cast<const int16_t*>(element); return true;
    case VT_I4: value = *static_cast<const int32_t*>(element); return true;
    case VT_R4: value = *static_cast<const float*>(element); return true;
    case VT_R8: value = *static_cast<const double*>(element); return true;
    case VT_I1: value = *static_cast<const int8_t*>(element); return true;
    case VT_UI1: value = *static_cast<const uint8_t*>(element); return true;
    case VT_UI2: value = *static_cast<const uint16_t*>(element); return true;
    case VT_UI4: value = *static_cast<const uint32_t*>(element); return true;
    default: return false;
  }
}

bool VariantNumber(const VARIANT& v, double& value) {
  switch (v.vt) {
    case VT_I2: value = v.iVal; return true;
    case VT_I4: value = v.lVal; return true;
    case VT_R4: value = v.fltVal; return true;
    case VT_R8: value = v.dblVal; return true;
    case VT_I1: value = v.cVal; return true;
    case VT_UI1: value = v.bVal; return true;
    case VT_UI2: value = v.uiVal; return true;
    case VT_UI4: value = v.ulVal; return true;
    default: return false;
  }
}

}  // namespace

bool ArrayToDoubles(const VARIANT& in, long count, std::vector<double>& out) {
  const VARIANT* v = &in;
  if (v->vt == (VT_VARIANT | VT_BYREF)) {
    if (!v->pvarVal) return false;
    v = v->pvarVal;
  }
  if (!(v->vt & VT_ARRAY) || (v->vt & VT_BYREF) || !v->parray || count < 0) return false;
  SAFEARRAY* array = v->parray;
  LONG lower = 0, upper = 0;
  if (SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(array, 1, &upper)) || lower != 0 || upper < count - 1)
    return false;
  const VARTYPE type = VARTYPE(v->vt & ~VT_ARRAY);
  std::vector<double> values;
  for (LONG i = 0; i < count; ++i) {
    double value = 0;
    if (type == VT_VARIANT) {
      VARIANT element;
      VariantInit(&element);
      if (FAILED(SafeArrayGetElement(array, &i, &element))) return false;
      const bool number = VariantNumber(element, value);
      VariantClear(&element);
      if (!number) return false;
    } else {
      alignas(8) unsigned char element[8] = {};
      if (!NumberOf(type, element, value) || FAILED(SafeArrayGetElement(array, &i, element)) ||
          !NumberOf(type, element, value))
        return false;
    }
    values.push_back(value);
  }
  out = std::move(values);
  return true;
}

bool ArraysToCoefficients(const VARIANT& frequency, const VARIANT& amplitude, const VARIANT& phase, long count,
                          std::vector<Coefficient>& out) {
  std::vector<double> f, a, p;
  if (!ArrayToDoubles(frequency, count, f) || !ArrayToDoubles(amplitude, count, a) || !ArrayToDoubles(phase, count, p))
    return false;
  out.clear();
  for (long i = 0; i < count; ++i) out.push_back({f[size_t(i)], a[size_t(i)], p[size_t(i)]});
  return true;
}

bool CoefficientsToArrays(const std::vector<Coefficient>& coefficients, VARIANT* frequency, VARIANT* amplitude,
                          VARIANT* phase) {
  VARIANT* outs[3] = {frequency, amplitude, phase};
  SAFEARRAY* arrays[3] = {};
  for (int k = 0; k < 3; ++k) {
    arrays[k] = SafeArrayCreateVector(VT_R8, 0, ULONG(coefficients.size()));
    bool ok = arrays[k] != nullptr;
    for (LONG i = 0; ok && i < LONG(coefficients.size()); ++i) {
      double value = coefficients[size_t(i)][size_t(k)];
      ok = SUCCEEDED(SafeArrayPutElement(arrays[k], &i, &value));
    }
    if (!ok) {
      for (SAFEARRAY* made : arrays)
        if (made) SafeArrayDestroy(made);
      return false;
    }
  }
  for (int k = 0; k < 3; ++k) {
    VariantInit(outs[k]);
    outs[k]->vt = VT_ARRAY | VT_R8;
    outs[k]->parray = arrays[k];
  }
  return true;
}

}  // namespace yrel::hardware
