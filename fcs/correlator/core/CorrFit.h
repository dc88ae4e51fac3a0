#pragma once
// A fit of one diffusion model to one curve, with a parameter object per fit
// parameter. StartFit runs the whole fit in the caller's thread; StopFit may
// come from another thread while it runs. Every other member is refused while
// a fit runs. Lives while the module or a client holds it.
#include <vector>

#include "fcs/correlator/core/ComObject.h"
#include "fcs/correlator/core/DiffusionModel.h"
#include "fcs/correlator/core/FitData.h"
#include "interfaces/correlator/Correlix.h"

namespace correlix {

class Parameter;

class CorrFit : public ComObject<ICorrFit> {
 public:
  static CorrFit* Create();

  STDMETHODIMP Init(USHORT usModelType) override;
  STDMETHODIMP GetMainParameterInterface(IParameter** ppParticleNumber, IParameter** ppStructureParameter,
                                         IParameter** ppTripletFraction, IParameter** ppTripletTime) override;
  STDMETHODIMP GetComponentParameterInterface(USHORT usIndex, IParameter** ppFraction, IParameter** ppDiffTime) override;
  STDMETHODIMP GetChiValue(DOUBLE* pdChiValue) override;
  STDMETHODIMP GetCorrelationMatrixSize(USHORT* pusSize) override;
  STDMETHODIMP GetCorrelationMatrix(DOUBLE* pdCorrelationMatrix) override;
  STDMETHODIMP GetMainValueParameter(DOUBLE* dParticleNumber, DOUBLE* dStructureParameter, DOUBLE* dTripletFraction,
                                     DOUBLE* dTripletTime) override;
  STDMETHODIMP GetComponentValueParameter(USHORT usIndex, DOUBLE* pdFraction, DOUBLE* pdDiffTime) override;
  STDMETHODIMP SetCorrelData(DOUBLE* pdX, DOUBLE* pdY, DOUBLE* pdWeight, ULONG ulSize) override;
  STDMETHODIMP StartFit() override;
  STDMETHODIMP StopFit() override;

 private:
  CorrFit() = default;
  ~CorrFit() override;
  bool Running() const { return running_ != 0; }
  void ReleaseMain();
  void ReleaseComponents();
  HRESULT BuildParameterList();
  double ResultValue(int index) const { return list_[index].value; }

  uint32_t model_ = 0;
  DiffusionModel layout_;
  bool initialised_ = false;
  volatile LONG running_ = 0;
  // Particle number, structure parameter, triplet fraction, triplet time.
  Parameter* main_[4] = {};
  std::vector<std::pair<Parameter*, Parameter*>> components_;
  std::vector<double> x_, y_, weights_, matrix_;
  std::vector<FitParameter> list_;
  std::vector<FitParameter*> listPointers_;
  bool hasResult_ = false;
  FitData data_;
};

}  // namespace correlix
