#pragma once
// CoDarvoChannelColors: the channel colour table object (IDarvoChannelColors)
// over its own CDarvoChannelColors, handed out by the root's ChannelColors.
// It records nothing.
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoChannelColors.h"
#include "interfaces/automation/IDarvoChannelColors.h"

class CoDarvoChannelColors
    : public CoDarvoObject<CoDarvoChannelColors, IDarvoChannelColors, CDarvoChannelColors, &CLSID_DarvoChannelColors> {
 public:
  CoDarvoChannelColors() : CoDarvoObject("CoDarvoChannelColors", "ChannelColors") {}
  YREL_DISP_OVERRIDES(IDARVOCHANNELCOLORS_MEMBERS)
};
