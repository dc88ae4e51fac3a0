#pragma once
// CoTools: the automation object of the tool functions (IKqvTools, coclass
// Kqv7Tools), a new one for every call of the root object's Tools member.
// Each member translates its arguments, calls the root's one CTools and
// translates the answer back (KqvMember.h conventions). Track and recording
// arguments are resolved to the wrappers they hold through their hidden
// GetTrack and GetRecording ids; an argument that does not resolve answers
// S_FALSE with FALSE. Registry members refuse the empty path (the maker's
// key itself): FALSE, nothing written.
//
// Owner: its clients' references; the root and its CTools are borrowed and
// outlive it. Threads: the host's main thread.
#include "automation/core/KqvInterface.h"
#include "interfaces/automation/IKqvTools.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/atl/ISupportErrorInfoImpl.h"

class CDarvoSite;
class CTools;

#pragma push_macro("RegCreateKey")
#pragma push_macro("RegDeleteKey")
#undef RegCreateKey
#undef RegDeleteKey

class CoTools : public CKqvInterface,
                public CComObjectRootEx<CComSingleThreadModel>,
                public ISupportErrorInfoImpl<&IID_IKqvTools>,
                public IDispatchImpl<IKqvTools>,
                public CComCoClass<CoTools, &CLSID_Kqv7Tools>,
                public IProvideClassInfo2Impl<&CLSID_Kqv7Tools, void, IKqvTools> {
 public:
  BEGIN_COM_MAP(CoTools)
  COM_INTERFACE_ENTRY(IKqvTools)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo2)
  END_COM_MAP()

  CoTools() { CoTools::Initialize(); }
  ~CoTools() override;

  // A new object attached to the root (one reference), or null when it
  // cannot be made or the root has no tool functions.
  static IKqvTools* Create(CDarvoSite* root);

  BOOL Attach(CDarvoSite* root);
  void Disconnect() override;
  void Initialize() override;

  YREL_DISP_OVERRIDES(IKQVTOOLS_MEMBERS)

 private:
  CDarvoSite* root_ = nullptr;
  CTools* tools_ = nullptr;
};

#pragma pop_macro("RegDeleteKey")
#pragma pop_macro("RegCreateKey")
