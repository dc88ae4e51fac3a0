#pragma once
// CoDarvoIlluminationChannel: the illumination channel object of a track (IDarvoIlluminationChannel); the Power line records the value as passed, before it is kept within 0 to 100, over its own CDarvoIlluminationChannel. Puts record
// "IlluminationChannel.<property> = <value>" while a macro is recorded.
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "interfaces/automation/IDarvoIlluminationChannel.h"

class CoDarvoIlluminationChannel : public CoDarvoObject<CoDarvoIlluminationChannel, IDarvoIlluminationChannel, CDarvoIlluminationChannel, &CLSID_DarvoIlluminationChannel> {
 public:
  CoDarvoIlluminationChannel() : CoDarvoObject("CoDarvoIlluminationChannel", "IlluminationChannel") {}
  YREL_DISP_OVERRIDES(IDARVOILLUMINATIONCHANNEL_MEMBERS)
};
