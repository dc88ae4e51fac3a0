#pragma once
// CListItem: one entry of a command group's item list, a text with a
// 32-bit value; CListItemArray the owning array of them (an empty text and
// 0 for a read outside the array).
//
// Owner: the command group that builds the list. Main thread only.
#include "dataserver/foundation/OwningArray.h"
#include "dataserver/foundation/SmallString.h"
#include "platform/base/WinTypes.h"

namespace frontis {

struct CListItem {
  CSmallString Text;
  LONG Value = 0;
};

class CListItemArray : public COwningArray<CListItem> {
 public:
  // Appends an item; false when memory runs out.
  bool Append(const char* text, LONG value) {
    CListItem* item = InsertNewAt(GetCount());
    if (!item) return false;
    item->Value = value;
    return item->Text.Assign(text) != 0;
  }
  // The index of the first item with that value, or -1.
  int IndexOfValue(LONG value) const {
    for (int i = 0; i < GetCount(); ++i)
      if (GetAt(i)->Value == value) return i;
    return -1;
  }
};

}  // namespace frontis
