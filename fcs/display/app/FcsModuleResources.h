#pragma once
// While one lives, the framework loads dialog templates and other resources
// from the display server's own module (the library that holds this code),
// then the previous resource module again. Around every dialog the display
// server runs. Main thread.
#include "platform/afx/Dialog.h"
#include "platform/base/Module.h"

class CFcsModuleResources {
 public:
  CFcsModuleResources() : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(YREL_THIS_MODULE()); }
  ~CFcsModuleResources() { AfxSetResourceHandle(m_previous); }
  CFcsModuleResources(const CFcsModuleResources&) = delete;
  CFcsModuleResources& operator=(const CFcsModuleResources&) = delete;

 private:
  HINSTANCE m_previous;
};
