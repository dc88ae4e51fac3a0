#pragma once
// CoDarvoDetectionChannel: the detection channel object of a track (IDarvoDetectionChannel)
// over its own CDarvoDetectionChannel, attached with the track wrapper that holds the
// channel (the caller keeps it alive). Puts record
// "DetectionChannel.<property> = <value>" while a macro is recorded; the
// detector gain, pinhole diameter and first filter puts go through the
// channel rules. CreateWithTrack makes one that holds its own wrapper of
// the track (the recording's DetectionChannelOfActiveOrder).
#include <memory>

#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "interfaces/automation/IDarvoDetectionChannel.h"

class CoDarvoDetectionChannel
    : public CoDarvoObject<CoDarvoDetectionChannel, IDarvoDetectionChannel, CDarvoDetectionChannel, &CLSID_DarvoDetectionChannel> {
 public:
  CoDarvoDetectionChannel() : CoDarvoObject("CoDarvoDetectionChannel", "DetectionChannel") {}
  // A new object on channel, holding a wrapper of track; both references
  // are taken over in every case. S_FALSE with null when either is null or
  // cannot be bound.
  static HRESULT CreateWithTrack(CKqvInterface* owner, IDispatch* channel, IDispatch* track,
                                 IDarvoDetectionChannel** out);
  YREL_DISP_OVERRIDES(IDARVODETECTIONCHANNEL_MEMBERS)

 private:
  std::unique_ptr<CDarvoTrack> heldTrack_;
};
