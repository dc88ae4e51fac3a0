#pragma once
// CStringList: the class-element array of small strings, with a deep copy so
// that it can be an element of the owning pointer list.
#include "dataserver/foundation/DynObjectArray.h"
#include "dataserver/foundation/SafeString.h"

class CStringList : public CDynObjectArray<CSafeString> {
 public:
  int CopyFrom(const CStringList& other) {
    if (&other == this) return 1;
    if (!SetSize(0)) return 0;
    for (int i = 0; i < other.GetSize(); ++i)
      if (!SetAtGrow(i, other.GetAt(i))) return 0;
    return 1;
  }
};
