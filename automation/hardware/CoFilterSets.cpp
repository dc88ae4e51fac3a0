/*
 * Maps the filter wheel interface onto the embedded wrapper. Members about the wheel itself take
 * no key, while those about a single filter take either an index or a name. Texts from the client
 * are converted by KqvText before the wrapper sees them, and texts for the client go out through
 * Text as a BSTR.
 */
#include "automation/hardware/CoFilterSets.h"


STDMETHODIMP CoFilterSets::get_FilterSetPosition(LONG* value) {
  return Value(value, [](auto& w) { return w.GetPosition(); });
}
STDMETHODIMP CoFilterSets::put_FilterSetPosition(LONG value) {
  return Put([&](auto& w) { w.SetPosition(value); });
}
STDMETHODIMP CoFilterSets::get_FilterSetPositionName(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetPositionName(); });
}
// KqvText is called inside the callback, so the conversion runs as part of the member's guarded
// work and not ahead of it. The callback returns nothing, so Put has no answer from the wrapper to
// pass on; get_LastErrorCode is a separate question.
STDMETHODIMP CoFilterSets::put_FilterSetPositionName(BSTR value) {
  return Put([&](auto& w) { w.SetPositionName(KqvText(value)); });
}
STDMETHODIMP CoFilterSets::get_LastErrorCode(LONG* value) {
  return Value(value, [](auto& w) { return w.GetLastErrorCode(); });
}
STDMETHODIMP CoFilterSets::get_FilterSetKind(LONG* value) {
  return Value(value, [](auto& w) { return w.GetKind(); });
}
STDMETHODIMP CoFilterSets::get_FilterSetIsManualChangeable(VARIANT_BOOL* value) {
  return Flag(value, [](auto& w) { return w.IsManualChangeable(); });
}
STDMETHODIMP CoFilterSets::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoFilterSets::Exist(BSTR FilterSet, VARIANT_BOOL* exists) { return ExistOf(FilterSet, exists); }
// The VARIANT is handed on by reference and uninterpreted, so SelectByVariant decides which types
// it accepts; Exist, in contrast, takes only a text.
STDMETHODIMP CoFilterSets::Select(VARIANT FilterSet, VARIANT_BOOL* selected) { return SelectOf(FilterSet, selected); }
STDMETHODIMP CoFilterSets::FilterSetFilterCount(LONG* count) {
  return Value(count, [](auto& w) { return w.GetFilterCount(); });
}
STDMETHODIMP CoFilterSets::FilterName(LONG Index, BSTR* name) {
  return Text(name, [&](auto& w) { return w.GetFilterName(Index); });
}
// Index is passed through as given, with no check against FilterSetFilterCount, and the same holds
// for the other members that take an index.
STDMETHODIMP CoFilterSets::FilterPosition(LONG Index, LONG* position) {
  return Value(position, [&](auto& w) { return w.GetFilterPosition(Index); });
}
STDMETHODIMP CoFilterSets::FilterTransmission(LONG Index, DOUBLE* transmission) {
  return Value(transmission, [&](auto& w) { return w.GetFilterTransmission(Index); });
}
STDMETHODIMP CoFilterSets::FilterWaveLength(LONG Index, LONG* nanometres) {
  return Value(nanometres, [&](auto& w) { return w.GetFilterWaveLength(Index); });
}
STDMETHODIMP CoFilterSets::FilterSummary(LONG Index, BSTR* summary) {
  return Text(summary, [&](auto& w) { return w.GetFilterSummary(Index); });
}
STDMETHODIMP CoFilterSets::FilterSetName(BSTR* name) { return NameOf(name); }
STDMETHODIMP CoFilterSets::FilterSetStatus(BSTR* status) { return StatusOf(status); }
STDMETHODIMP CoFilterSets::FilterSetSummary(BSTR* summary) { return SummaryOf(summary); }
// Looks for a filter by name, while Exist looks for a filter set.
STDMETHODIMP CoFilterSets::FilterExist(BSTR Filter, VARIANT_BOOL* exists) {
  return Flag(exists, [&](auto& w) { return w.FilterExist(KqvText(Filter)); });
}
STDMETHODIMP CoFilterSets::RebootAll(VARIANT_BOOL* result) { return RebootAllOf(result); }
STDMETHODIMP CoFilterSets::IsSelectedFilterSet(VARIANT_BOOL* selected) { return IsSelectedOf(selected); }
STDMETHODIMP CoFilterSets::FilterSetIndex(LONG* index) {
  return Value(index, [](auto& w) { return w.GetFilterSetIndex(); });
}
// Inside this body the parameter FilterName hides the member function of the same name, so KqvText
// receives the client's text.
STDMETHODIMP CoFilterSets::FilterWaveLengthFromName(BSTR FilterName, LONG* nanometres) {
  return Value(nanometres, [&](auto& w) { return w.GetFilterWaveLengthFromName(KqvText(FilterName)); });
}
STDMETHODIMP CoFilterSets::FilterTransmissionFromName(BSTR FilterName, DOUBLE* transmission) {
  return Value(transmission, [&](auto& w) { return w.GetFilterTransmissionFromName(KqvText(FilterName)); });
}
