#pragma once
// CoDarvoDetectionChannel: the detection channel object of a track (IDarvoDetectionChannel)
// over its own CDarvoDetectionChannel, attached with the track wrapper that holds the
// channel (the caller keeps it alive). Puts record
// "DetectionChannel.<property> = <value>" while a macro is recorded; the
// detector gain, pinhole diameter and first filter puts go through the
// channel rules.
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "interfaces/automation/IDarvoDetectionChannel.h"

class CoDarvoDetectionChannel
    : public CoDarvoObject<CoDarvoDetectionChannel, IDarvoDetectionChannel, CDarvoDetectionChannel, &CLSID_DarvoDetectionChannel> {
 public:
  CoDarvoDetectionChannel() : CoDarvoObject("CoDarvoDetectionChannel", "DetectionChannel") {}
  YREL_DISP_OVERRIDES(IDARVODETECTIONCHANNEL_MEMBERS)
};
