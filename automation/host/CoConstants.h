#pragma once
// CoConstants: the automation object of the program constants
// (IKqvConstants, coclass Kqv7Constants), handed out by the root automation
// object. It answers from its own CConstants and reaches the data server
// through the application's root object for the channels per track.
//
// Owner: its clients' references. Threads: the host's main thread.
#include "automation/core/KqvInterface.h"
#include "automation/host/Constants.h"
#include "interfaces/automation/IKqvConstants.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/atl/ISupportErrorInfoImpl.h"

class CoConstants : public CComObjectRootEx<CComSingleThreadModel>,
                    public CComCoClass<CoConstants, &CLSID_Kqv7Constants>,
                    public IDispatchImpl<IKqvConstants>,
                    public ISupportErrorInfoImpl<&IID_IKqvConstants>,
                    public IProvideClassInfo2Impl<&CLSID_Kqv7Constants, void, IKqvConstants>,
                    public CKqvInterface {
 public:
  BEGIN_COM_MAP(CoConstants)
  COM_INTERFACE_ENTRY(IKqvConstants)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo2)
  END_COM_MAP()

  CoConstants() { CoConstants::Initialize(); }
  void Initialize() override;
  // A new object for a client (one reference), or null.
  static IKqvConstants* Create();

  YREL_DISP_OVERRIDES(IKQVCONSTANTS_MEMBERS)

 private:
  HRESULT Text(BSTR* out, CString (CConstants::*text)() const);
  HRESULT Number(LONG* out, LONG value);
  CConstants constants_;
};
