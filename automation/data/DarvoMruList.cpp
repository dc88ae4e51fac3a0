/*
 * Reads the list by index; while not connected the count is 0, which refuses any index.
 */
#include "automation/data/DarvoMruList.h"

LONG CDarvoMruList::GetCount() { return Read(LONG(0), [](auto& o) { return o.Count(); }); }
CString CDarvoMruList::GetName(LONG index) {
  if (index < 0 || index >= GetCount()) return CString();
  return ReadText([&](auto& o) { return o.Item(index); });
}
