#pragma once
// The region clipboard's notices to the image views: its region was reset
// (the views drop their paste frames) or it changed (the current view
// enables its region buttons again). The view manager answers both from
// its views; a view answers through its measurement sink.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkPart.h"

struct IMeasurementLink : TLinkPartWithoutSecondary<IMeasurementLink, LinkRoute::kLinkA> {
  // Asked of the current view only; TRUE when it took the notice.
  YREL_LINK_OPERATION(ClipboardChanged, GetPrimaryDelegate, (), ())
  // Asked of every view; TRUE when each took it.
  YREL_LINK_OPERATION(ClipboardReset, GetPrimaryDelegate, (), ())

 protected:
  ~IMeasurementLink() = default;
};
