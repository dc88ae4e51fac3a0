#include "automation/hardware/CoTriggers.h"

// Inputs and outputs share one count.
STDMETHODIMP CoTriggers::GetTriggerInCount(LONG* count) {
  return Value(count, [](auto& w) { return w.GetTriggerCount(); });
}
STDMETHODIMP CoTriggers::GetTriggerOutCount(LONG* count) { return GetTriggerInCount(count); }
STDMETHODIMP CoTriggers::GetTriggerInName(LONG Index, BSTR* name) {
  return Text(name, [&](auto& w) { return w.GetTriggerInName(Index); });
}
STDMETHODIMP CoTriggers::GetTriggerOutName(LONG Index, BSTR* name) {
  return Text(name, [&](auto& w) { return w.GetTriggerOutName(Index); });
}
STDMETHODIMP CoTriggers::TriggerInExists(BSTR TriggerIn, VARIANT_BOOL* exists) {
  return Flag(exists, [&](auto& w) { return w.TriggerInExists(KqvText(TriggerIn)); });
}
STDMETHODIMP CoTriggers::TriggerOutExists(BSTR TriggerOut, VARIANT_BOOL* exists) {
  return Flag(exists, [&](auto& w) { return w.TriggerOutExists(KqvText(TriggerOut)); });
}
