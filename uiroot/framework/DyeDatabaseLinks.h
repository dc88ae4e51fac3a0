#pragma once
// CDyeDatabaseLinks: the dye database hand-over of the command group that
// works on the dye database (the beam-path group): the root hands it the
// database it connected at login, or null.
//
// Owner: the command group it is a base of. Main thread only.
#include "interfaces/dataserver/IDyeDatabase.h"

namespace frontis {

class CDyeDatabaseLinks {
 public:
  virtual ~CDyeDatabaseLinks() = default;
  virtual HRESULT SetDyeDatabase(IDyeDatabase* database) = 0;
};

}  // namespace frontis
