#pragma once
// CoDarvoDataChannel: the data channel object of a track (IDarvoDataChannel) over its
// own CDarvoDataChannel. Puts record "DataChannel.<property> = <value>" while a
// macro is recorded. Enabling a channel keeps the limits of active channels
// per track and in total (a refusal switches it off again and says why);
// a ratio source is taken only when the tool functions' check passes; the
// detection channels follow the data channels after each such change.
#include <string>

#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoDataChannel.h"
#include "interfaces/automation/IDarvoDataChannel.h"

class CoDarvoDataChannel : public CoDarvoObject<CoDarvoDataChannel, IDarvoDataChannel, CDarvoDataChannel, &CLSID_DarvoDataChannel> {
 public:
  static constexpr const char* kPerTrackRefusal = "Can't enable channels.\nMaximum number of active channels reached!";
  static constexpr const char* kTotalRefusal =
      "Can't enable new channels.\nMaximum total number of active channels reached!";

  CoDarvoDataChannel() : CoDarvoObject("CoDarvoDataChannel", "DataChannel") {}
  YREL_DISP_OVERRIDES(IDARVODATACHANNEL_MEMBERS)

 private:
  HRESULT SetRatioSource(int source, LONG track, BSTR channel, VARIANT_BOOL* result);
  void Enable(CDarvoDataChannel& w, VARIANT_BOOL value);
};
