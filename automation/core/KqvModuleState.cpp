/*
 * Keeps one current-state pointer per thread, where null stands for the library's own state.
 * Scopes nest: each saves the pointer it found and restores it, so they must end in reverse order.
 */
#include "automation/core/KqvModuleState.h"

#include "platform/base/Module.h"

namespace {

thread_local CKqvModuleState* g_current = nullptr;

}  // namespace

CKqvModuleState& KqvLibraryState() {
  static CKqvModuleState state{YREL_THIS_MODULE(), nullptr};
  return state;
}

CKqvModuleState& KqvModuleState() { return g_current ? *g_current : KqvLibraryState(); }

CKqvServices* KqvServices() { return KqvModuleState().services; }

HINSTANCE KqvInstance() { return KqvModuleState().instance; }

CKqvModuleScope::CKqvModuleScope(CKqvModuleState& state) : previous_(g_current) { g_current = &state; }

CKqvModuleScope::~CKqvModuleScope() { g_current = previous_; }
