#pragma once
// The automation faces of a beam path (IFcsBeamPath) and of a sample
// carrier (IFcsSampleCarrier). Neither owns its object: the holder makes the
// face and detaches it when the object goes, after which every member
// answers E_UNEXPECTED. Failures have been reported by the object; the
// member then answers an empty text, 0 or 0.0. Flags read back as -1 or 0.
//
// Owner: reference counted through its dispatch interface. Threads: the
// thread of the automation call.
#include "interfaces/fcsdisplay/IFcsBeamPath.h"
#include "interfaces/fcsdisplay/IFcsSampleCarrier.h"
#include "platform/afx/InterfacePart.h"

class CFcsBeamPath;
class CFcsSampleCarrier;

class COleFcsBeamPath : public CCmdTarget, public AfxInterfacePart<COleFcsBeamPath, IFcsBeamPath> {
 public:
  explicit COleFcsBeamPath(CFcsBeamPath* path);
  ~COleFcsBeamPath() override;
  void Detach() { m_path = nullptr; }
  // The beam path's holder let it go while clients hold this face: the face
  // deletes it when its last reference goes.
  void Adopt() { m_owned = true; }
  // The beam path behind a client's dispatch; null when it is none of ours.
  static CFcsBeamPath* FromDispatch(IDispatch* object);

  YREL_DISP_OVERRIDES(IFCSBEAMPATH_MEMBERS)
  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  CFcsBeamPath* m_path;
  bool m_owned = false;
};

class COleFcsSampleCarrier : public CCmdTarget, public AfxInterfacePart<COleFcsSampleCarrier, IFcsSampleCarrier> {
 public:
  explicit COleFcsSampleCarrier(CFcsSampleCarrier* carrier);
  ~COleFcsSampleCarrier() override;
  void Detach() { m_carrier = nullptr; }
  void Adopt() { m_owned = true; }
  static CFcsSampleCarrier* FromDispatch(IDispatch* object);

  YREL_DISP_OVERRIDES(IFCSSAMPLECARRIER_MEMBERS)
  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  CFcsSampleCarrier* m_carrier;
  bool m_owned = false;
};
