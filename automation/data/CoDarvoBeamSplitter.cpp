/*
 * Forwards the COM properties of a beam splitter to the wrapper: reads go through Text, writes
 * through PutText with the property name that is recorded.
 */
#include "automation/data/CoDarvoBeamSplitter.h"

STDMETHODIMP CoDarvoBeamSplitter::get_Filter(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetFilter(); });
}
// Calls ApplyFilter rather than a plain setter, unlike FilterSet and Name.
STDMETHODIMP CoDarvoBeamSplitter::put_Filter(BSTR value) { return PutText("Filter", value, &CDarvoBeamSplitter::ApplyFilter); }
STDMETHODIMP CoDarvoBeamSplitter::get_FilterSet(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetFilterSet(); });
}
STDMETHODIMP CoDarvoBeamSplitter::put_FilterSet(BSTR value) { return PutText("FilterSet", value, &CDarvoBeamSplitter::SetFilterSet); }
STDMETHODIMP CoDarvoBeamSplitter::get_Name(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetName(); });
}
STDMETHODIMP CoDarvoBeamSplitter::put_Name(BSTR value) { return PutText("Name", value, &CDarvoBeamSplitter::SetName); }
