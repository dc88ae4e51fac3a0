/*
 * Forwards the COM members of the colour table to wrapper_, returning results through Value and
 * Flag.
 */
#include "automation/data/CoDarvoChannelColors.h"

STDMETHODIMP CoDarvoChannelColors::Count(LONG* count) {
  return Value(count, [](auto& w) { return w.GetCount(); });
}
STDMETHODIMP CoDarvoChannelColors::get_Value(LONG Index, LONG* color) {
  return Value(color, [&](auto& w) { return w.GetValue(Index); });
}
STDMETHODIMP CoDarvoChannelColors::put_Value(LONG Index, LONG color) {
  // No result to hand out, so this uses KqvMember directly; S_OK is returned whatever SetValue did
  // with the index.
  return KqvMember(IID_IDarvoChannelColors, [&] {
    wrapper_.SetValue(Index, color);
    return S_OK;
  });
}
STDMETHODIMP CoDarvoChannelColors::AddNew(LONG Color, LONG* index) {
  return Value(index, [&](auto& w) { return w.AddNew(Color); });
}
STDMETHODIMP CoDarvoChannelColors::Remove(LONG Index, VARIANT_BOOL* removed) {
  return Flag(removed, [&](auto& w) { return w.Remove(Index); });
}
STDMETHODIMP CoDarvoChannelColors::ColorDialogBox() {
  // Returns S_OK once the dialog call is back; the user's choice is not reported.
  return KqvMember(IID_IDarvoChannelColors, [&] {
    wrapper_.ColorDialogBox();
    return S_OK;
  });
}
