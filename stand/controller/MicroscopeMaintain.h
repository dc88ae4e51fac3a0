#pragma once
// CMicroscopeMaintain: the maintenance object: the objective catalogue and focus steps. Only the root's hub is stored (it reacts to no event, so it
// is not added). Its members come with the object's own work; until then it
// answers its interface and IDispatch only.
#include "interfaces/stand/Stativo.h"
#include "stand/controller/StandChild.h"

namespace stativo {

class CMicroscopeMaintain : public CStandChild<IMicroscopeMaintain> {
 public:
  void AttachHub(CMicroEventHub* hub) override { m_hub = hub; }
};

}  // namespace stativo
