#pragma once
// CoVobrinProjectInterface: a macro project as clients outside the macro
// engine hold it (IVobrinProject, coclass Kqv7VbaProject), handed out by
// the application's project members. It runs, edits, records and saves the
// macros of its project. Its document is checked against the application's
// open projects on every call, so a closed project behaves as none
// (S_FALSE, neutral results) and no pointer to a closed document is used.
//
// Owner: its clients' references. Threads: the host's main thread.
#include "automation/core/KqvInterface.h"
#include "interfaces/automation/IVobrinProject.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/atl/ISupportErrorInfoImpl.h"

class CKqvVbaApp;
class CKqvVbaDoc;

class CoVobrinProjectInterface : public CComObjectRootEx<CComSingleThreadModel>,
                                 public CComCoClass<CoVobrinProjectInterface, &CLSID_Kqv7VbaProject>,
                                 public IDispatchImpl<IVobrinProject>,
                                 public ISupportErrorInfoImpl<&IID_IVobrinProject>,
                                 public IProvideClassInfo2Impl<&CLSID_Kqv7VbaProject, void, IVobrinProject>,
                                 public CKqvInterface {
 public:
  BEGIN_COM_MAP(CoVobrinProjectInterface)
  COM_INTERFACE_ENTRY(IVobrinProject)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo2)
  END_COM_MAP()

  CoVobrinProjectInterface();
  // A new object for the document (one reference), or null.
  static IVobrinProject* Create(CKqvVbaDoc* document);
  // Set once; a null document leaves it unchanged.
  void SetDocument(CKqvVbaDoc* document);

  YREL_DISP_OVERRIDES(IVOBRINPROJECT_MEMBERS)

 private:
  // The document while it is open, else null.
  CKqvVbaDoc* Document() const;
  CKqvVbaDoc* document_ = nullptr;  // not owned
  CKqvVbaApp* application_;
};
