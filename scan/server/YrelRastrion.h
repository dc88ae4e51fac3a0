#pragma once
// CYrelRastrion: the scan controller object, class "Rastrion.YrelRastrion".
// Initialize with the hardware server's document makes the scan engine;
// the scanning members forward to it under its lock. Notifications of the
// engine go out as _IYrelRastrionEvents through the event queue's thread,
// never inside a client's call. The child objects are not built: their
// getters answer E_FAIL.
//
// Threads: any client thread; the engine locks itself, the event queue
// fires from its own thread.
#include <memory>

#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/AtlBase.h"
#include "scan/engine/RastrionEventQueue.h"
#include "scan/engine/ScanEngine.h"

class CYrelScanHardwareInfo;

class CYrelRastrion : public CComObjectRootEx<CComMultiThreadModel>,
                      public CComCoClass<CYrelRastrion, &CLSID_YrelRastrion>,
                      public IDispatchImpl<IYrelRastrion>,
                      public IConnectionPointContainerImpl<CYrelRastrion>,
                      public IConnectionPointImpl<CYrelRastrion, &IID__IYrelRastrionEvents> {
 public:
  DECLARE_CLASS_REGISTRY(kRastrionProgId, kRastrionVersionIndependentProgId, "YrelRastrion Class", "")

  BEGIN_COM_MAP(CYrelRastrion)
  COM_INTERFACE_ENTRY(IYrelRastrion)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  END_COM_MAP()
  BEGIN_CONNECTION_POINT_MAP(CYrelRastrion)
  CONNECTION_POINT_ENTRY(IID__IYrelRastrionEvents)
  END_CONNECTION_POINT_MAP()

  CYrelRastrion();
  ~CYrelRastrion();

  YREL_DISP_OVERRIDES(IYRELRASTRION_MEMBERS)

 private:
  // Deletes the engine (stopping its scan); the queue keeps no engine lock.
  void Teardown();

  CRastrionEventQueue m_events;
  std::unique_ptr<CScanEngine> m_engine;
  // Made at its first request; reads the engine's hardware model while one exists.
  CYrelScanHardwareInfo* m_hardwareInfo = nullptr;
};
