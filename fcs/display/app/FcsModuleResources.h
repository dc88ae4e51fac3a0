#pragma once
// While one lives, the framework loads dialog templates and other resources
// from the display server's own module (the library that holds this code),
// then the previous resource module again. Around every dialog the display
// server runs. Main thread.
#include "platform/afx/ResourceScope.h"
#include "platform/base/Module.h"

class CFcsModuleResources : public CAfxResourceScope {
 public:
  CFcsModuleResources() : CAfxResourceScope(YREL_THIS_MODULE()) {}
};
