/*
 * Passes every call on the colour table straight to the connected server object and keeps no copy,
 * so an index means whatever the server's table holds at the moment of the call.
 */
#include "automation/data/DarvoChannelColors.h"

LONG CDarvoChannelColors::GetCount() { return Read(LONG(0), [](auto& o) { return o.get_Count(); }); }
LONG CDarvoChannelColors::GetValue(LONG index) {
  return Read(LONG(0), [&](auto& o) { return o.get_Value(index); });
}
void CDarvoChannelColors::SetValue(LONG index, LONG color) {
  Always([&](auto& o) { o.put_Value(index, color); });
}
LONG CDarvoChannelColors::AddNew(LONG color) { return Read(LONG(0), [&](auto& o) { return o.AddNew(color); }); }
BOOL CDarvoChannelColors::Remove(LONG index) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.Remove(index) != 0; });
}
void CDarvoChannelColors::ColorDialogBox() {
  Always([](auto& o) { o.ColorDialogBox(); });
}
