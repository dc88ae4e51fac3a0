/*
 * Keeps four independent values: the setters clear the error reporter and store what they get, and
 * the getters hand the values back to the fit object.
 */
#include "fcs/correlator/core/Parameter.h"

#include <new>

#include "fcs/correlator/core/ErrorReporter.h"

namespace correlix {

// Returns null when memory runs out instead of throwing, so the result must be tested before use.
Parameter* Parameter::Create() { return new (std::nothrow) Parameter(); }

STDMETHODIMP Parameter::SetMaxValue(DOUBLE value) {
  ErrorReporter::Clear();
  maximum_ = value;
  return S_OK;
}
STDMETHODIMP Parameter::SetMinValue(DOUBLE value) {
  ErrorReporter::Clear();
  minimum_ = value;
  return S_OK;
}
STDMETHODIMP Parameter::SetValue(DOUBLE value) {
  ErrorReporter::Clear();
  value_ = value;
  return S_OK;
}
STDMETHODIMP Parameter::SetType(PARAMETER_TYPE type) {
  ErrorReporter::Clear();
  type_ = type;
  return S_OK;
}

// The getters leave the error reporter alone; on a null pointer they fail and write nothing.
HRESULT Parameter::GetMaxValue(DOUBLE* value) const {
  if (!value) return E_INVALIDARG;
  *value = maximum_;
  return S_OK;
}
HRESULT Parameter::GetMinValue(DOUBLE* value) const {
  if (!value) return E_INVALIDARG;
  *value = minimum_;
  return S_OK;
}
HRESULT Parameter::GetValue(DOUBLE* value) const {
  if (!value) return E_INVALIDARG;
  *value = value_;
  return S_OK;
}
HRESULT Parameter::GetType(PARAMETER_TYPE* type) const {
  if (!type) return E_INVALIDARG;
  *type = type_;
  return S_OK;
}

}  // namespace correlix
