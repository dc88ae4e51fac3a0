#pragma once
// CYrelTable: the table window class ("Plotwerk.Table"). A client places
// its window by handle into one of its own, fills and scrolls the table
// through IYrelTable and hears the user's scrolling and row changes
// through _IYrelTableEvents.
//
// Owner: its COM references; it holds one module lock while it lives.
// Threads: any (registered "Both"); the window belongs to the thread that
// made it, and window members called on another thread make their window
// calls without holding the object lock.
#include "diagram/classes/EventSource.h"
#include "diagram/table/TableMembers.h"
#include "platform/com/ConnectionPoints.h"

class CYrelTable final : public CYrelTableMembers<IYrelTableWindow>, public IConnectionPointContainer {
 public:
  static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object);

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  YREL_DISP_OVERRIDES(IYRELTABLEWINDOW_MEMBERS)

  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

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

  CYrelTable();
  ~CYrelTable() override;
  static IConnectionPointContainer* Container(void* owner);
  bool OnWindowThread();

  volatile LONG m_refs = 0;
  CEventSource m_events;
  CEventRelay m_relay;
};
