#pragma once
// CoDarvoVectorOverlay: the vector overlay object (IDarvoVectorOverlay) of a
// recording document's or the session's regions, handed out by the root's
// RoiList. This far it binds the data server's region list; its members
// answer E_NOTIMPL until the vector overlay object's own face comes.
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoVectorOverlay.h"
#include "interfaces/automation/IDarvoVectorOverlay.h"

class CoDarvoVectorOverlay : public CoDarvoObject<CoDarvoVectorOverlay, IDarvoVectorOverlay, CDarvoVectorOverlay,
                                                  &CLSID_DarvoVectorOverlay> {
 public:
  CoDarvoVectorOverlay() : CoDarvoObject("CoDarvoVectorOverlay", "VectorOverlay") {}
  YREL_DISP_OVERRIDES(IDARVOVECTOROVERLAY_MEMBERS)
};
