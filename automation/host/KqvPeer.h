#pragma once
// CKqvPeer: the root automation object (IKqv, coclass Kqv7) as clients and
// macros see it: the dual site of the root object CKqv, which owns every
// connection and state. While detached from its site each member answers
// E_UNEXPECTED, except Constants. Every member runs in the library's module
// state; a null value out-pointer answers 0x80040520 and a null object
// out-pointer E_INVALIDARG (the members that return a recording document
// check theirs before any server call, so no scan starts unseen). Members
// that change something record their macro line while the recorder runs.
//
// The members that hand out a recording, a database, the channel colours,
// the recent databases or the region list wrap the data server's answer in a
// new data object each time (S_FALSE and no object when the data server
// gives none or is not logged in).
//
// Owner: its references; the root object keeps one from its construction
// and detaches the peer before it goes. Threads: the host's main thread.
#include <string>

#include "interfaces/automation/IKqv.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/atl/ISupportErrorInfoImpl.h"
#include "platform/vba/ApcDual.h"

class CKqv;

// Besides IKqv (and its dispatch form DKqv) the peer answers
// ISupportErrorInfo (for IKqv alone) and the class information of Kqv7.
class CKqvPeer final : public CApcDualSite<CKqv, IKqv>,
                       public ISupportErrorInfoImpl<&IID_IKqv>,
                       public IProvideClassInfo2Impl<&CLSID_Kqv7, void, IKqv> {
 public:
  using CApcDualSite::CApcDualSite;

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override { return CApcDualSite::AddRef(); }
  STDMETHOD_(ULONG, Release)() override { return CApcDualSite::Release(); }

  YREL_DISP_OVERRIDES(IKQV_MEMBERS)

 protected:
  bool AnswersWithoutHost(DISPID member) const override { return member == 7; }

 private:
  // The start members that hand out a recording document.
  template <class Start>
  HRESULT ScanMember(IDarvoRecordingDoc** document, const char* member, const char* argument, SHORT eventParameter,
                     Start start);
  HRESULT SelectThenWait(IDarvoRecordingDoc** document, HRESULT answer);
  // The members that hand out data objects and documents, and the yes/no
  // members that need the log-in (their line recorded first).
  template <class Body>
  HRESULT DataMember(IDispatch** out, Body&& body);
  template <class Body>
  HRESULT DocumentMember(IDarvoRecordingDoc** out, Body&& body);
  template <class Call>
  HRESULT ConnectedFlag(VARIANT_BOOL* result, const char* member, Call&& call);
  template <class Call>
  HRESULT LoggedInFlag(VARIANT_BOOL* result, const char* member, const std::string* argument, Call&& call);
};
