#pragma once
// CMicroscopeInfo: the information object (IMicroscopeInfo): which elements
// the stand has, how each is driven, their ranges and the names of their
// positions, each asked of one element of the set. A failing element leaves
// the out-value untouched. Only the root's hub is stored (it reacts to no
// event, so it is not added).
//
// Owner: the controller root (aggregated). Apartment thread of the stand
// controller.
#include "interfaces/stand/Stativo.h"
#include "stand/controller/StandChild.h"

namespace stativo {

class CMicroscopeInfo : public CStandChild<IMicroscopeInfo> {
 public:
  YREL_DISP_OVERRIDES(IMICROSCOPEINFO_MEMBERS)
  void AttachHub(CMicroEventHub* hub) override { m_hub = hub; }
};

}  // namespace stativo
