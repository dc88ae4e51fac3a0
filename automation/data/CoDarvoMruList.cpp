#include "automation/data/CoDarvoMruList.h"

STDMETHODIMP CoDarvoMruList::Count(LONG* count) {
  return Value(count, [](auto& w) { return w.GetCount(); });
}
STDMETHODIMP CoDarvoMruList::get_Name(LONG Index, BSTR* name) {
  return Text(name, [&](auto& w) { return w.GetName(Index); });
}
