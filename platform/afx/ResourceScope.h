#pragma once
// While one lives, the framework loads dialog templates, menus, key tables and
// other resources from the given module (a library's own: YREL_THIS_MODULE()),
// then from the previous resource module again. Main thread.
#include "platform/afx/Dialog.h"

class CAfxResourceScope {
 public:
  explicit CAfxResourceScope(HINSTANCE module) : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(module); }
  ~CAfxResourceScope() { AfxSetResourceHandle(m_previous); }
  CAfxResourceScope(const CAfxResourceScope&) = delete;
  CAfxResourceScope& operator=(const CAfxResourceScope&) = delete;

 private:
  HINSTANCE m_previous;
};
