#pragma once
// CDarvoVectorOverlay: the wrapper of the data server's region list of a
// recording document or of the session (IOleVectorOverlay). Further members
// come with the vector overlay object.
//
// Owner: its automation object. Threads: the host's main thread.
#include "automation/data/DarvoObject.h"

class CDarvoVectorOverlay : public CDarvoObject<IOleVectorOverlay> {
 public:
  CDarvoVectorOverlay() : CDarvoObject("CDarvoVectorOverlay", "VectorOverlay") {}
};
