#pragma once
// CMicroscopeMaintain: the maintenance object (IMicroscopeMaintain): the
// objective catalogue, the objectives on the revolver's positions, focus
// steps and parfocal correction, each member forwarded to the objective
// revolver element. It caches nothing. Only the root's hub is stored.
//
// Owner: the controller root (aggregated). Apartment thread of the stand
// controller.
#include "interfaces/stand/Stativo.h"
#include "stand/controller/StandChild.h"

namespace stativo {

class CObjectiveRevolverElement;

class CMicroscopeMaintain : public CStandChild<IMicroscopeMaintain> {
 public:
  YREL_DISP_OVERRIDES(IMICROSCOPEMAINTAIN_MEMBERS)
  void AttachHub(CMicroEventHub* hub) override { m_hub = hub; }

 private:
  template <class Op>
  HRESULT Revolver(Op op) const;
};

}  // namespace stativo
