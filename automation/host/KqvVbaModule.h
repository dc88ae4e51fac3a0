#pragma once
// CKqvVbaModule: the host library's COM module: the object map of the two
// classes it serves (EventInterface, which has no registry entries of its
// own, and Kqv7Application), its lock count (every COM object of the library
// holds the lock while it lives) and the class factories, each made once and
// kept until the module ends.
//
// Owner: the application object (one per library). Threads: any; the lock
// count and the factory cache are guarded.
#include <mutex>

#include "platform/atl/AtlBase.h"

class CKqvVbaModule : public CComModule {
 public:
  CKqvVbaModule();
  ~CKqvVbaModule();
  // The map of the library's classes, for the registration at start-up.
  static const _ATL_OBJMAP_ENTRY* ObjectMap();

  // E_POINTER for a null out-pointer; CLASS_E_CLASSNOTAVAILABLE for a class
  // outside the map.
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out);
  // Releases the kept class factories.
  void ReleaseFactories();

 private:
  std::mutex lock_;
  IUnknown* factories_[2] = {};
};
