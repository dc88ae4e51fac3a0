#pragma once
// CMicroscopeCtl: the control object: gets and puts of the elements' values. Only the root's hub is stored (it reacts to no event, so it
// is not added). Its members come with the object's own work; until then it
// answers its interface and IDispatch only.
#include "interfaces/stand/Stativo.h"
#include "stand/controller/StandChild.h"

namespace stativo {

class CMicroscopeCtl : public CStandChild<IMicroscopeCtl> {
 public:
  void AttachHub(CMicroEventHub* hub) override { m_hub = hub; }
};

}  // namespace stativo
