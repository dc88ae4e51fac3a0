/*
 * Declares the COM face through which automation clients read and change an entry's properties,
 * look entries up, and add or delete them. Its implementation needs the full CPotentialObjOle,
 * while this header gets by with the name.
 */
#pragma once
// The IPotentialObjOle automation object of the catalogue or of one entry.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IPotentialObjOle.h"

namespace yrel::hardware {

class CPotentialObjOle;

class PotentialObjDispatch : public DeviceDispatch<IPotentialObjOle, CPotentialObjOle> {
 public:
  // IDispatch is listed beside the own interface, so late-bound clients reach the same object.
  BEGIN_COM_MAP(PotentialObjDispatch)
  COM_INTERFACE_ENTRY(IPotentialObjOle)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_dMagnification)(double* value) override;
  STDMETHOD(put_dMagnification)(double value) override;
  STDMETHOD(get_dAperture)(double* value) override;
  STDMETHOD(put_dAperture)(double value) override;
  STDMETHOD(get_dImmersionRefraction)(double* value) override;
  STDMETHOD(put_dImmersionRefraction)(double value) override;
  STDMETHOD(get_dMaximumFreeWorkingDistance)(double* value) override;
  STDMETHOD(put_dMaximumFreeWorkingDistance)(double value) override;
  STDMETHOD(get_lUVFitness)(LONG* value) override;
  STDMETHOD(put_lUVFitness)(LONG value) override;
  STDMETHOD(get_lScanFitness)(LONG* value) override;
  STDMETHOD(put_lScanFitness)(LONG value) override;
  STDMETHOD(get_bCustomerAdded)(SHORT* value) override;
  STDMETHOD(put_bCustomerAdded)(SHORT value) override;
  STDMETHOD(get_strProducer)(BSTR* value) override;
  STDMETHOD(put_strProducer)(BSTR value) override;
  STDMETHOD(get_strSummary)(BSTR* value) override;
  STDMETHOD(put_strSummary)(BSTR value) override;
  // Searches by summary text, although the method name says ID; the catalogue number goes to
  // pObjectiveByPotentialID.
  STDMETHOD(pObjectiveByID)(BSTR summary, IDispatch** entry) override;
  STDMETHOD(pObjectiveByPotentialID)(BSTR id, IDispatch** entry) override;
  STDMETHOD(bAddObjective)(BSTR id, SHORT* result) override;
  STDMETHOD(bDeleteObjective)(BSTR id, SHORT* result) override;
};

}  // namespace yrel::hardware
