#pragma once
// An FCS display server double (class Corvisto) as the data server calls
// it: every call of ICorvisto lands in `calls` by member name; the answers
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

  STDMETHODIMP get_MoveDuringMeasure(SHORT* value) override;
  STDMETHODIMP put_MoveDuringMeasure(SHORT value) override;
  STDMETHODIMP SetControlProgram(IDispatch* pDispatchPointer) override;
  STDMETHODIMP SetParentWindowHandle(LONG Window) override;
  STDMETHODIMP SetEventHandler(IDispatch* pDispatchPointer, SHORT* result) override;
  STDMETHODIMP ReleaseEventHandler() override;
  STDMETHODIMP MeasureParameters(IDispatch** parameters) override;
  STDMETHODIMP StopMeasureAndWait(SHORT* result) override;
  STDMETHODIMP CloseAllImageWindows(SHORT AskForSaveModified, SHORT* result) override;
  STDMETHODIMP OptionsFcs() override;

 private:
  void Log(const std::string& call);
  std::mutex m_lock;
  std::vector<std::string> m_calls;
};

}  // namespace yrel::fcs::testing
