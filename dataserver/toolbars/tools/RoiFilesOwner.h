#pragma once
// What the region list tools need of the session: its scan recording (the
// settings of the next acquisition, with its scan and bleach regions) and
// its end of the overlay-edit pipe. The session root implements it.
#include "interfaces/dataserver/links/RoiEditorLink.h"

class COleRecording;

struct IRoiFilesOwner {
  // Null when the session has no scan recording.
  virtual COleRecording* GetScanRecording() = 0;
  // Null when the session has no pipe end.
  virtual IOverlayEditPipe* GetOverlayEditPipe() = 0;

 protected:
  ~IRoiFilesOwner() = default;
};
