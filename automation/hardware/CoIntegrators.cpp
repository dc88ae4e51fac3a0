/*
 * Passes the whole integrator interface to the helpers shared by the device kinds, which ask the
 * embedded wrapper; there is no integrator setting to read or write here, only selection, counting
 * and descriptive texts.
 */
#include "automation/hardware/CoIntegrators.h"

STDMETHODIMP CoIntegrators::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoIntegrators::Exist(BSTR Integrator, VARIANT_BOOL* exists) { return ExistOf(Integrator, exists); }
STDMETHODIMP CoIntegrators::Select(VARIANT Integrator, VARIANT_BOOL* selected) {
  return SelectOf(Integrator, selected);
}
STDMETHODIMP CoIntegrators::Name(BSTR* name) { return NameOf(name); }
STDMETHODIMP CoIntegrators::Summary(BSTR* summary) { return SummaryOf(summary); }
STDMETHODIMP CoIntegrators::Status(BSTR* status) { return StatusOf(status); }
STDMETHODIMP CoIntegrators::IsSelected(VARIANT_BOOL* selected) { return IsSelectedOf(selected); }
