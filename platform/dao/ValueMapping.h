#pragma once
// Field values between VARIANTs and the stored form, with the engine's type
// rules: Yes/No as -1/0 (VT_BOOL), Byte VT_UI1, Integer VT_I2, Long VT_I4,
// Single VT_R4, Double VT_R8, Currency VT_CY, Date VT_DATE, Text and Memo
// VT_BSTR, binaries one-dimensional VT_UI1 arrays, Null VT_NULL. An empty
// text stays an empty text, distinct from Null. Internal; pure.
#include <string>

#include "platform/dao/DbValue.h"
#include "platform/dao/OleVariant.h"

namespace yrel::dao {

struct FieldType {
  int type = 0;  // dbText ...; 0: whatever the value is
  long size = 0;  // characters of a text field, 0 for no limit
  std::string name;  // for the error texts
};

COleVariant ToVariant(const DbValue& value, int type);
// Throws kErrConversion, kErrNumericOverflow or kErrFieldTooSmall.
DbValue FromVariant(const VARIANT& value, const FieldType& field);

}  // namespace yrel::dao
