#pragma once
// An FCS display server double (class Corvisto) as the data server calls
// it: every call of ICorvisto lands in `calls` by member name (the members
// the data server does not use answer 0, null or nothing); the answers
// of StopMeasureAndWait and CloseAllImageWindows and the MoveDuringMeasure
// flag are set by the test. Tests register its class object
// (RegisterFactory); the last object made is kept for inspection.
#include <mutex>
#include <string>
#include <vector>

#include "interfaces/fcsdisplay/ICorvisto.h"
#include "platform/atl/AtlBase.h"

namespace yrel::fcs::testing {

class FakeCorvisto : public CComObjectRootEx<CComMultiThreadModel>, public IDispatchImpl<ICorvisto> {
 public:
  BEGIN_COM_MAP(FakeCorvisto)
  COM_INTERFACE_ENTRY(ICorvisto)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  ~FakeCorvisto();
  static HRESULT RegisterFactory(DWORD* cookie);
  static HRESULT RevokeFactory(DWORD cookie);
  static FakeCorvisto* Last();

  std::vector<std::string> Calls();
  SHORT stopAnswer = -1, closeAnswer = -1, moveDuringMeasure = -1;
  IDispatch* controlProgram = nullptr;  // not counted
  IDispatch* eventHandler = nullptr;    // not counted

  YREL_DISP_OVERRIDES(ICORVISTO_MEMBERS)

 private:
  void Log(const std::string& call);
  std::mutex m_lock;
  std::vector<std::string> m_calls;
};

}  // namespace yrel::fcs::testing
