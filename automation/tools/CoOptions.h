#pragma once
// CoOptions: the automation object of the program options (IKqvOptions,
// coclass Kqv7Options), a new one for every call of the root object's
// Options member. It forwards each member to its own COptions at the
// moment of the call, and writes every recorded put as a line of the macro
// recorder ("Options.<member> = <value>", the last of consecutive puts of
// one member kept). A data-server call that fails answers that call's
// failure code and records nothing.
//
// Owner: its clients' references. Threads: the host's main thread.
#include "automation/core/KqvInterface.h"
#include "automation/tools/Options.h"
#include "interfaces/automation/IKqvOptions.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/atl/ISupportErrorInfoImpl.h"

class CDarvoSite;

class CoOptions : public CKqvInterface,
                  public CComObjectRootEx<CComSingleThreadModel>,
                  public ISupportErrorInfoImpl<&IID_IKqvOptions>,
                  public IDispatchImpl<IKqvOptions>,
                  public CComCoClass<CoOptions, &CLSID_Kqv7Options>,
                  public IProvideClassInfo2Impl<&CLSID_Kqv7Options, void, IKqvOptions> {
 public:
  BEGIN_COM_MAP(CoOptions)
  COM_INTERFACE_ENTRY(IKqvOptions)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo2)
  END_COM_MAP()

  CoOptions() { CoOptions::Initialize(); }
  ~CoOptions() override;

  // A new object attached to the root (one reference), or null when it
  // cannot be made or attached.
  static IKqvOptions* Create(CDarvoSite* root);
  // A new object on a given options object of the data server (the
  // caller keeps its reference), or null.
  static IKqvOptions* CreateOn(IDispatch* options);

  // The root as owner and its data server's options bound; FALSE for a null root.
  BOOL Attach(CDarvoSite* root);
  void Disconnect() override;
  void Initialize() override;

  YREL_DISP_OVERRIDES(IKQVOPTIONS_MEMBERS)

 private:
  template <class Call>
  HRESULT Forward(Call&& call) noexcept;
  // A put: the call, then (when it succeeded and the member is recorded)
  // the recorder's line.
  template <class Call>
  HRESULT Put(const char* member, BOOL recorded, const std::string& value, Call&& call) noexcept;
  HRESULT GetFlag(VARIANT_BOOL* value, SHORT (COptions::*getter)());

  COptions options_;
  CDarvoSite* owner_ = nullptr;
};
