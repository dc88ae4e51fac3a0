#pragma once
// What the region editor needs of the session beyond the region lists'
// needs: the data server's events to its client.
#include "dataserver/toolbars/tools/RoiFilesOwner.h"
#include "interfaces/dataserver/IDarvo.h"

struct IRoiEditorOwner : IRoiFilesOwner {
  virtual void FireDataServerEvent(LONG event, LONG parameter) = 0;

 protected:
  ~IRoiEditorOwner() = default;
};
