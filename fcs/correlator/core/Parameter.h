#pragma once
// One fit parameter as the client sets it: maximum, minimum, value and type.
// No checks and no lock: clients set it before StartFit. Lives while the fit
// object or a client holds it.
#include "fcs/correlator/core/ComObject.h"
#include "interfaces/correlator/Correlix.h"

namespace correlix {

class Parameter : public ComObject<IParameter> {
 public:
  static Parameter* Create();

  STDMETHODIMP SetMaxValue(DOUBLE value) override;
  STDMETHODIMP SetMinValue(DOUBLE value) override;
  STDMETHODIMP SetValue(DOUBLE value) override;
  STDMETHODIMP SetType(PARAMETER_TYPE type) override;

  // The fit object's read access.
  HRESULT GetMaxValue(DOUBLE* value) const;
  HRESULT GetMinValue(DOUBLE* value) const;
  HRESULT GetValue(DOUBLE* value) const;
  HRESULT GetType(PARAMETER_TYPE* type) const;

 private:
  Parameter() = default;
  double maximum_ = 0.0, minimum_ = 0.0, value_ = 0.0;
  PARAMETER_TYPE type_ = P_FREE;
};

}  // namespace correlix
