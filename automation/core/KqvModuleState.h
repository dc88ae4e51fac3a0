#pragma once
// The host library's module state: its module handle (resources, version
// block, file path) and its application object's services. Every automation
// member of the host makes the state current for its duration
// (CKqvModuleScope), and the host's code finds its module and application
// through KqvModuleState(); outside a member the library's own state is
// current.
//
// One state per library (the module that links this folder). Threads: the
// current state is per thread; the library's state is set by the
// application object's constructor and cleared by its destructor.
#include "platform/base/WinTypes.h"

class CKqvServices;

struct CKqvModuleState {
  HINSTANCE instance = nullptr;       // the library's module
  CKqvServices* services = nullptr;   // the application object, or null
  LONG attachedDispatches = 0;        // server objects the wrappers hold (CKqvBase)
};

// This library's state.
CKqvModuleState& KqvLibraryState();
// The state current on this thread: the one a member installed, else the library's.
CKqvModuleState& KqvModuleState();
// The application's services, or null when the library has no application object.
CKqvServices* KqvServices();
// The library's module handle.
HINSTANCE KqvInstance();

// Makes a state current for its lifetime and restores the previous one.
class CKqvModuleScope {
 public:
  explicit CKqvModuleScope(CKqvModuleState& state = KqvLibraryState());
  ~CKqvModuleScope();
  CKqvModuleScope(const CKqvModuleScope&) = delete;
  CKqvModuleScope& operator=(const CKqvModuleScope&) = delete;

 private:
  CKqvModuleState* previous_;
};
