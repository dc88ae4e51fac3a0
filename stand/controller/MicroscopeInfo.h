#pragma once
// CMicroscopeInfo: the information object: which elements the stand has, their kinds, ranges and names. Only the root's hub is stored (it reacts to no event, so it
// is not added). Its members come with the object's own work; until then it
// answers its interface and IDispatch only.
#include "interfaces/stand/Stativo.h"
#include "stand/controller/StandChild.h"

namespace stativo {

class CMicroscopeInfo : public CStandChild<IMicroscopeInfo> {
 public:
  void AttachHub(CMicroEventHub* hub) override { m_hub = hub; }
};

}  // namespace stativo
