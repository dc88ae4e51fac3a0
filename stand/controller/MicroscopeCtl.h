#pragma once
// CMicroscopeCtl: the control object (IMicroscopeCtl): each property reads
// or drives one element of the set; the intensity put also switches the
// halogen lamp (and its remote switch) on, and the reflected-light lamp put
// opens or closes a motorised reflected-light shutter first. The stand has
// one halogen and one HBO lamp, so the reflected-light lamp properties are
// those of the same lamps. Whether a mode lock refuses a put is the
// element's business. Only the root's hub is stored.
//
// Owner: the controller root (aggregated). Apartment thread of the stand
// controller.
#include "interfaces/stand/Stativo.h"
#include "stand/controller/StandChild.h"

namespace stativo {

class CMicroscopeCtl : public CStandChild<IMicroscopeCtl> {
 public:
  YREL_DISP_OVERRIDES(IMICROSCOPECTL_MEMBERS)
  void AttachHub(CMicroEventHub* hub) override { m_hub = hub; }
};

}  // namespace stativo
