#pragma once
// CWaitCursor: the wait cursor while it lives, then the previous one.
#include "platform/win/gdi/WinGdi.h"

class CWaitCursor {
 public:
  CWaitCursor() : m_previous(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
  ~CWaitCursor() { ::SetCursor(m_previous); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

 private:
  HCURSOR m_previous;
};
