#pragma once
// CPlotwerkControl: the diagram control class ("Plotwerk.DiagramControl"):
// the IPlotwerk members of the window class, a requires-save flag that
// every successful change sets, and its saved properties in a client's
// stream or storage ("Contents"). The container side of a control
// (in-place activation, drawing for the container) is not served yet.
//
// Owner: its COM references (counted with interlocked operations); one
// module lock while it lives. Threads: any; Load and Save hold the view's
// object lock exclusive.
#include "diagram/classes/EventSource.h"
#include "diagram/classes/automation/PlotwerkMembers.h"
#include "diagram/module/ControlPersistence.h"
#include "platform/com/ConnectionPoints.h"

class CPlotwerkControl final : public CPlotwerkMembers<IPlotwerkControl>,
                               public IConnectionPointContainer,
                               public CControlPersistence<CPlotwerkControl> {
 public:
  static constexpr LONG kDefaultExtent = 5080;  // 0.01 mm: two inches

  static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object);
  static const CLSID& ClassId();

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

  HRESULT SaveProperties(IStream* stream);
  HRESULT LoadProperties(IStream* stream);
  LONG ExtentWidth() const { return m_extentWidth; }
  LONG ExtentHeight() const { return m_extentHeight; }

 protected:
  void OnContentChanged() override { SetRequiresSave(); }

 private:
  class CEventRelay final : public IPlotwerkEventSink {
   public:
    explicit CEventRelay(CEventSource& source) : m_source(source) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP OnEvent(DISPID eventNumber, UINT argumentCount, VARIANT* arguments) override;

   private:
    CEventSource& m_source;
  };

  CPlotwerkControl();
  ~CPlotwerkControl() override;
  static IConnectionPointContainer* Container(void* owner);

  volatile LONG m_refs = 0;
  CEventSource m_events;
  CEventRelay m_relay;
  LONG m_extentWidth = kDefaultExtent, m_extentHeight = kDefaultExtent;
};
