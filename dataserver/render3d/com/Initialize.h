#pragma once
// CInitialize ("Yrel3D.Initialize"): the 3D library's message texts through
// IInitialize (written to and read from a message text file through the
// string table) and the calling thread's recorded error through
// ILastErrorSource, which is its identity.
//
// Free-threaded, aggregatable, no state of its own: the texts are the
// process's string table. Failures are recorded for the calling thread.
#include "dataserver/render3d/com/ErrorSourceImpl.h"
#include "dataserver/render3d/com/InterfaceDispatch.h"
#include "dataserver/render3d/com/LibraryObject.h"
#include "interfaces/render3d/Initialize.h"

class CInitialize : public CLibraryObject<CInitialize>, public IErrorSourceImpl, public IInitialize {
 public:
  BEGIN_COM_MAP(CInitialize)
  COM_INTERFACE_ENTRY(ILastErrorSource)
  COM_INTERFACE_ENTRY(IInitialize)
  COM_INTERFACE_ENTRY2(IDispatch, IInitialize)
  END_COM_MAP()

  YREL_LIBRARY_DISPATCH_MEMBERS(IInitialize)
  YREL_DISP_OVERRIDES(IINITIALIZE_MEMBERS)
};
