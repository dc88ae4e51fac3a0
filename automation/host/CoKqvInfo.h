#pragma once
// CoKqvInfo: the automation object of the system information (IKqvInfo,
// coclass Kqv7Info), handed out by the root automation object and bound to
// the root object; it answers through its own CInfo.
//
// Owner: its clients' references. Threads: the host's main thread.
#include "automation/core/KqvInterface.h"
#include "automation/host/Info.h"
#include "interfaces/automation/IKqvInfo.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/atl/ISupportErrorInfoImpl.h"

class CoKqvInfo : public CComObjectRootEx<CComSingleThreadModel>,
                  public CComCoClass<CoKqvInfo, &CLSID_Kqv7Info>,
                  public IDispatchImpl<IKqvInfo>,
                  public ISupportErrorInfoImpl<&IID_IKqvInfo>,
                  public IProvideClassInfo2Impl<&CLSID_Kqv7Info, void, IKqvInfo>,
                  public CKqvInterface {
 public:
  BEGIN_COM_MAP(CoKqvInfo)
  COM_INTERFACE_ENTRY(IKqvInfo)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo2)
  END_COM_MAP()

  CoKqvInfo() { CoKqvInfo::Initialize(); }
  void Initialize() override;
  // Keeps the root and binds the information wrapper with it.
  void Bind(CKqv* root);
  // A new object bound to the root (one reference), or null.
  static IKqvInfo* Create(CKqv* root);

  YREL_DISP_OVERRIDES(IKQVINFO_MEMBERS)

 private:
  HRESULT Fact(VARIANT_BOOL* out, BOOL (CInfo::*fact)() const);
  HRESULT Text(BSTR* out, CString value);
  HRESULT Count(LONG* out, VARIANT_BOOL* result, std::initializer_list<int> types);
  CInfo info_;
  CKqv* root_ = nullptr;
};
