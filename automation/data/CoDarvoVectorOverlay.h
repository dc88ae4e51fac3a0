#pragma once
// CoDarvoVectorOverlay: the vector overlay object (IDarvoVectorOverlay) over
// its own CDarvoVectorOverlay: a recording document's overlay (the
// document's VectorOverlay) or the session's region list (the root's
// RoiList). Each member is one wrapper call in the member frame; while not
// attached the wrapper's defaults come back and nothing is called. It
// records nothing.
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoVectorOverlay.h"
#include "interfaces/automation/IDarvoVectorOverlay.h"

class CoDarvoVectorOverlay : public CoDarvoObject<CoDarvoVectorOverlay, IDarvoVectorOverlay, CDarvoVectorOverlay,
                                                  &CLSID_DarvoVectorOverlay> {
 public:
  CoDarvoVectorOverlay() : CoDarvoObject("CoDarvoVectorOverlay", "VectorOverlay") {}
  YREL_DISP_OVERRIDES(IDARVOVECTOROVERLAY_MEMBERS)
};
