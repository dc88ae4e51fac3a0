#pragma once
// CYrelRastrion: the scan controller object, class "Rastrion.YrelRastrion".
// Initialize with the hardware server's document makes the scan engine and
// attaches the children to it; the scanning members forward to it under its
// lock. Notifications of the engine go out as _IYrelRastrionEvents through
// the event queue's thread, never inside a client's call.
//
// Children (made by FinalConstruct, kept for the object's life, each with
// its own reference count and detached before the engine goes): the time
// series and stack brightness correction parameters of the requested set
// and, read-only, of the current set; the hardware information; the options;
// the scan parameters of both sets, the plain one also answering
// IYrelScanParameters for this object; the compatibility object, which also
// answers IOldRastrion for it; the calibration child.
//
// Threads: any client thread; the engine locks itself, the event queue
// fires from its own thread. Hardware events may arrive on any thread; the
// subscription ends before the engine goes.
#include <memory>

#include "interfaces/scan/OldRastrion.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/AtlBase.h"
#include "scan/engine/HardwareEventOwner.h"
#include "scan/engine/RastrionEventQueue.h"
#include "scan/engine/ScanEngine.h"

class CHardwareEventSink;
class COldRastrion;
class CYrelRastrionOptions;
class CYrelScanCalibration;
class CYrelScanHardwareInfo;
class CYrelScanParameters;
class CYrelStackBrightnessCorrectionParameters;
class CYrelTimeSeriesParameters;

class CYrelRastrion : public CComObjectRootEx<CComMultiThreadModel>,
                      public CComCoClass<CYrelRastrion, &CLSID_YrelRastrion>,
                      public IDispatchImpl<IYrelRastrion>,
                      public IConnectionPointContainerImpl<CYrelRastrion>,
                      public IConnectionPointImpl<CYrelRastrion, &IID__IYrelRastrionEvents>,
                      public IHardwareEventOwner {
 public:
  DECLARE_CLASS_REGISTRY(kRastrionProgId, kRastrionVersionIndependentProgId, "YrelRastrion Class", "")

  BEGIN_COM_MAP(CYrelRastrion)
  COM_INTERFACE_ENTRY(IYrelRastrion)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  COM_INTERFACE_ENTRY_AGGREGATE(IID_IOldRastrion, m_oldUnknown)
  COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IYrelScanParameters), m_scanParametersUnknown)
  COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IYrelScanHardwareInfo), m_hardwareInfoUnknown)
  END_COM_MAP()
  BEGIN_CONNECTION_POINT_MAP(CYrelRastrion)
  CONNECTION_POINT_ENTRY(IID__IYrelRastrionEvents)
  END_CONNECTION_POINT_MAP()

  CYrelRastrion();
  ~CYrelRastrion();
  // Makes the children; E_OUTOFMEMORY when one cannot be made.
  HRESULT FinalConstruct();

  YREL_DISP_OVERRIDES(IYRELRASTRION_MEMBERS)

  // Filter wheel, objective revolver and modulator reboots (26 to 28)
  // refresh the engine's hardware model under its lock; nothing else matters.
  void OnHardwarePropertyEvent(LONG eventNumber, BSTR objectName, LONG propertyNumber, const VARIANT& value) override;
  void OnHardwareEvent(LONG, const VARIANT&) override {}

 private:
  // Subscribes to the document's hardware events (a subscription held
  // before is cancelled first); a null document only cancels.
  HRESULT SetHardwareEventSink(IUnknown* document);
  // Detaches the children and deletes the engine (stopping its scan).
  void Teardown();
  void AttachChildren();
  void DetachChildren();
  // A child's IDispatch; E_FAIL without the child.
  static HRESULT HandOut(IUnknown* child, IDispatch** out);
  // The engine's lock held while it exists.
  template <class Call>
  HRESULT Locked(HRESULT noEngine, Call call);

  CRastrionEventQueue m_events;
  std::unique_ptr<CScanEngine> m_engine;
  CHardwareEventSink* m_hardwareEvents = nullptr;
  CYrelScanParameters* m_scanParameters = nullptr;
  IUnknown* m_scanParametersUnknown = nullptr;  // m_scanParameters', for the interface map
  IUnknown* m_hardwareInfoUnknown = nullptr;  // m_hardwareInfo's, for the interface map
  CYrelScanParameters* m_runningScanParameters = nullptr;
  CYrelTimeSeriesParameters* m_timeSeries = nullptr;
  CYrelTimeSeriesParameters* m_runningTimeSeries = nullptr;
  CYrelStackBrightnessCorrectionParameters* m_stackCorrection = nullptr;
  CYrelStackBrightnessCorrectionParameters* m_runningStackCorrection = nullptr;
  CYrelScanHardwareInfo* m_hardwareInfo = nullptr;
  CYrelRastrionOptions* m_options = nullptr;
  CYrelScanCalibration* m_calibration = nullptr;
  COldRastrion* m_old = nullptr;
  IUnknown* m_oldUnknown = nullptr;  // m_old's, for the interface map
};
