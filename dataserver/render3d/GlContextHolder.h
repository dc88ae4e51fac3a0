#pragma once
// CGlContextHolder: the OpenGL render window's rendering context and the
// handle its loaded entry point is bound to. The window asks it, when it
// activates and releases its context, whether a context is set and calls
// the bound entry point of its function table. Owned by the render window;
// its thread.
#include "platform/base/WinTypes.h"

class CGlContextHolder {
 public:
  // The entry points the window loaded from the rendering library.
  struct FunctionTable {
    int (*bound)(void* handle) = nullptr;
  };

  void SetContext(void* context) { m_context = context; }
  void SetBoundHandle(void* handle) { m_boundHandle = handle; }

  // Non-zero when the rendering-context handle is set.
  BOOL HasContext() const { return m_context != nullptr; }
  // 0 without a function table (or without its entry point loaded); 1 when
  // nothing is bound; else the entry point's result for the bound handle.
  int CallBound(const FunctionTable* table) const;

 private:
  void* m_context = nullptr;
  void* m_boundHandle = nullptr;
};
