#pragma once
// An FCS display server double (class Corvisto) as the data server and
// the method-development interface call it: every call of ICorvisto lands
// in `calls` by member name. In memory: the current measure parameters with
// their beam path and carrier, the method database (methods, beam paths,
// carriers) and the device; the stages "Stage" and "StageP" (the piezo
// stage moves only within 0 to -80 um) and the focus; the count-rate
// windows' flags; a pinhole adjustment that writes positive X, Y, Z to the
// detector of the current beam path; fit results written into the method
// while allowed, raising event 16 on the event handler. Members with no
// such state answer 0, null or nothing; the answers of StopMeasureAndWait
// and CloseAllImageWindows and the MoveDuringMeasure flag are set by the
// test, and any member fails with `FailAt`. Tests register its class object
// (RegisterFactory); the last object made is kept for inspection. A
// conformance test holds it to the display server's own answers. The
// objects it hands out call back into it: clients let them go before it.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "fcs/display/testing/FakeFcsDatabase.h"
#include "fcs/display/testing/FakeFcsObject.h"
#include "interfaces/fcsdisplay/ICorvisto.h"
#include "platform/atl/AtlBase.h"

namespace yrel::fcs::testing {

class FakeCorvisto : public CComObjectRootEx<CComMultiThreadModel>, public IDispatchImpl<ICorvisto> {
 public:
  BEGIN_COM_MAP(FakeCorvisto)
  COM_INTERFACE_ENTRY(ICorvisto)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  FakeCorvisto();
  ~FakeCorvisto();
  static HRESULT RegisterFactory(DWORD* cookie);
  static HRESULT RevokeFactory(DWORD cookie);
  static FakeCorvisto* Last();

  std::vector<std::string> Calls();
  SHORT stopAnswer = -1, closeAnswer = -1, moveDuringMeasure = -1;
  // GetStageStepRange's minimum, maximum and resolution in metres, as the
  // simulated instrument's stage has them.
  DOUBLE stageStepRange[3] = {0, 0.004, 1e-5};
  IDispatch* controlProgram = nullptr;  // not counted
  IDispatch* eventHandler = nullptr;    // not counted

  // Every later call of the member answers hr.
  void FailAt(DISPID dispid, HRESULT hr) { m_failures[dispid] = hr; }
  // The server's fit writing a result into the method (1-based correlation):
  // raises event 16 while allowed; false when not allowed.
  bool WriteFitResultToMethod(LONG correlation);

  FakeFcsObject* Parameters() { return m_parameters; }
  FakeFcsMethodDatabase& Database() { return m_database; }
  FakeFcsObject* DeviceObject() { return m_device; }

  STDMETHOD(Invoke)(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* excepInfo, UINT* argErr) override;
  YREL_DISP_OVERRIDES(ICORVISTO_MEMBERS)

 private:
  void Log(const std::string& call);
  struct Position {
    DOUBLE x = 0, y = 0;
  };
  std::string CurrentStage();
  SHORT AdjustPinhole(LONG channel, bool x, bool y, bool z);

  std::mutex m_lock;
  std::vector<std::string> m_calls;
  std::map<DISPID, HRESULT> m_failures;
  CComPtr<FakeFcsObject> m_parameters, m_device;
  FakeFcsMethodDatabase m_database;
  std::map<std::string, Position> m_stages;
  std::string m_stageKey = "Stage";
  DOUBLE m_focus = 0, m_stageStep = 1e-6;
  LONG m_stageSpeed = 1;
  bool m_countRate[2] = {};
  bool m_writeToMethod = false;
};

}  // namespace yrel::fcs::testing
