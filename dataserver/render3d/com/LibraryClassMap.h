#pragma once
// The 3D library's class map: its creatable classes with their class ids,
// ProgIDs and threading model ("Both"), each with a class factory made on
// first use and kept for the process. The data server makes the library's
// objects in its own process through CreateLibraryObject, or by class id
// through the COM runtime once the render module has registered the
// factories; nothing is written to the registry.
#include "platform/atl/CComModule.h"
#include "platform/com/ClassObjects.h"

struct LibraryClass {
  const CLSID* clsid;
  const char* progId;
  const char* versionedProgId;
  const char* threadingModel;
  yrel::atl::CreatorFunction create;
};

// The classes, ended by an entry whose clsid is null.
const LibraryClass* GetLibraryClasses();

// A new object of the class with the interface (one reference) in *out.
// E_INVALIDARG for a null out pointer and CLASS_E_CLASSNOTAVAILABLE for a
// class not in the map (recorded; *out stays as it was), else the result of
// the class's factory.
HRESULT CreateLibraryObject(REFCLSID clsid, REFIID iid, void** out);

// The kept factory of a class, or null. It holds the library's module lock
// only through LockServer.
IClassFactory* GetLibraryClassFactory(REFCLSID clsid);

// The render module's start and end: every class's factory registered with
// the COM runtime for this process, and revoked again. Registering twice
// keeps the first registration.
HRESULT RegisterLibraryClassObjects();
void RevokeLibraryClassObjects();
