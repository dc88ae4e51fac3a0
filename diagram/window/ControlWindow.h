#pragma once
// CControlWindow: a child window of a system window class (a scroll bar,
// say) handled like the library's own windows (state record, parent,
// position, visibility, geometry), although its messages never pass the
// framework's window procedure: its geometry is read from the system when
// a getter asks.
//
// Owner: the view that places it. Threads: the thread of the parent window.
#include "diagram/window/YrelWindow.h"

class CControlWindow : public CYrelWindow {
 public:
  CControlWindow() = default;

  // Creates the control at the stored rectangle in the stored parent;
  // E_UNEXPECTED without a class name or module, 0x80100001 when the system
  // refuses. No class is registered and no timer started.
  HRESULT CreateHandle() override;
  void RefreshGeometry() override;

 protected:
  const char* m_className = nullptr;  // the system window class
  DWORD m_controlStyle = 0;           // the class's own style bits
};
