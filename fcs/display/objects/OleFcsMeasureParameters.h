#pragma once
// COleFcsMeasureParameters: the automation face (IFcsMeasureParameters) of
// one measure parameters object: bound members read their column first and
// write through; some writes stamp the method's date and go to the
// controller as well; indexed members answer from the method's lists. It does not own the object: the object
// makes it on the first request and detaches it when it goes, after which
// every member answers E_UNEXPECTED. Flags read back as -1 or 0; a setter
// takes any non-zero value as TRUE.
//
// Owner: reference counted through its dispatch interface (the measure
// parameters hold one reference). Threads: the main thread.
#include "interfaces/fcsdisplay/IFcsMeasureParameters.h"
#include "platform/afx/InterfacePart.h"

class CFcsMeasureParameters;

class COleFcsMeasureParameters : public CCmdTarget,
                                 public AfxInterfacePart<COleFcsMeasureParameters, IFcsMeasureParameters> {
 public:
  explicit COleFcsMeasureParameters(CFcsMeasureParameters* parameters);
  ~COleFcsMeasureParameters() override;

  void Detach() { m_parameters = nullptr; }
  CFcsMeasureParameters* GetParameters() const { return m_parameters; }
  // The measure parameters behind a client's dispatch; null when it is
  // none of ours.
  static CFcsMeasureParameters* FromDispatch(IDispatch* object);

  YREL_DISP_OVERRIDES(IFCSMEASUREPARAMETERS_MEMBERS)

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  CFcsMeasureParameters* m_parameters;
};
