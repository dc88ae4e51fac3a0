#pragma once
// What the region editor needs of the session beyond the region lists'
// needs: the data server's events to its client.
#include "dataserver/toolbars/tools/RoiFilesOwner.h"

inline constexpr LONG kEventRoiFilesChanged = 501;

struct IRoiEditorOwner : IRoiFilesOwner {
  virtual void FireDataServerEvent(LONG event, LONG parameter) = 0;

 protected:
  ~IRoiEditorOwner() = default;
};
