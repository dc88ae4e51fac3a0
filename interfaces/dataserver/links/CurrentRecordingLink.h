#pragma once
// The session's current scan recording.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct ICurrentRecordingLink : TLinkPart<ICurrentRecordingLink, LinkRoute::kLinkA> {
  static constexpr int kSlotCount = 6;

  YREL_LINK_OPERATION(GetCurrentRecording, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(TakeOverRecording, GetPrimaryDelegate, (LinkWord a1), (a1))

 protected:
  ~ICurrentRecordingLink() = default;
};
