#pragma once
// CoDarvoVectorOverlay: the vector overlay object (IDarvoVectorOverlay) of a
// recording document's or the session's regions, handed out by the root's
// RoiList. This far it binds the data server's region list; its members
// answer E_NOTIMPL until the vector overlay object's own face comes.
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoObject.h"
#include "interfaces/automation/IDarvoVectorOverlay.h"
#include "interfaces/dataserver/IOleVectorOverlay.h"

DEFINE_GUID(CLSID_DarvoVectorOverlay, 0xDC27D241, 0xA0BD, 0x11D3, 0xA6, 0x4D, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);

// The wrapper of the data server's region list.
class CDarvoVectorOverlay : public CDarvoObject<IOleVectorOverlay> {
 public:
  CDarvoVectorOverlay() : CDarvoObject("CDarvoVectorOverlay", "VectorOverlay") {}
};

class CoDarvoVectorOverlay : public CoDarvoObject<CoDarvoVectorOverlay, IDarvoVectorOverlay, CDarvoVectorOverlay,
                                                  &CLSID_DarvoVectorOverlay> {
 public:
  CoDarvoVectorOverlay() : CoDarvoObject("CoDarvoVectorOverlay", "VectorOverlay") {}
  YREL_DISP_OVERRIDES(IDARVOVECTOROVERLAY_MEMBERS)
};
