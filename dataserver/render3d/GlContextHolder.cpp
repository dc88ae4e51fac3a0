#include "dataserver/render3d/GlContextHolder.h"

int CGlContextHolder::CallBound(const FunctionTable* table) const {
  if (!table) return 0;
  if (!m_boundHandle) return 1;
  return table->bound ? table->bound(m_boundHandle) : 0;
}
