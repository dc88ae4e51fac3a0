#pragma once
// CPlotwerk: the diagram window class ("Plotwerk.Diagram"). A client places
// its window by handle into any of its own windows, fills it through the
// IPlotwerk members, draws it into any device context and hears the user's
// zooms and marker drags through _IPlotwerkEvents.
//
// Owner: its COM references; it holds one module lock while it lives. The
// last Release destroys the view (window, model, lock) and the sinks.
// Threads: any (registered "Both"). The window belongs to the thread that
// created it; Create, Move and Show called on another thread make their
// window calls without holding the object lock, so they never wait for a
// paint that waits for them.
#include "diagram/classes/EventSource.h"
#include "diagram/classes/automation/PlotwerkMembers.h"
#include "platform/com/ConnectionPoints.h"

class CPlotwerk final : public CPlotwerkMembers<IPlotwerkWindow>, public IConnectionPointContainer {
 public:
  // The class factory's creator: no aggregation.
  static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object);

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  YREL_DISP_OVERRIDES(IPLOTWERKWINDOW_MEMBERS)

  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

 private:
  // Hands the view's events to the event source.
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

  CPlotwerk();
  ~CPlotwerk() override;
  static IConnectionPointContainer* Container(void* owner);
  // Whether the calling thread may hold the object lock over window calls.
  bool OnWindowThread();

  volatile LONG m_refs = 0;
  CEventSource m_events;
  CEventRelay m_relay;
};
