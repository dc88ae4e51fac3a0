#pragma once
// CoDarvoBeamSplitter: the beam splitter object of a track (IDarvoBeamSplitter); its Filter put goes through the same-settings rule, over its own CDarvoBeamSplitter. Puts record
// "BeamSplitter.<property> = <value>" while a macro is recorded.
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoBeamSplitter.h"
#include "interfaces/automation/IDarvoBeamSplitter.h"

class CoDarvoBeamSplitter : public CoDarvoObject<CoDarvoBeamSplitter, IDarvoBeamSplitter, CDarvoBeamSplitter, &CLSID_DarvoBeamSplitter> {
 public:
  CoDarvoBeamSplitter() : CoDarvoObject("CoDarvoBeamSplitter", "BeamSplitter") {}
  YREL_DISP_OVERRIDES(IDARVOBEAMSPLITTER_MEMBERS)
};
