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
#include "diagram/classes/ViewObject.h"
#include "diagram/classes/automation/PlotwerkMembers.h"

struct PlotwerkWindowTraits {
  using Members = CPlotwerkMembers<IPlotwerkWindow>;
  using Interface = IPlotwerkWindow;
  static const IID& BaseIid() { return IID_IPlotwerk; }
  static const IID& InterfaceIid() { return IID_IPlotwerkWindow; }
  static const IID& EventsIid() { return IID__IPlotwerkEvents; }
};

class CPlotwerk : public CViewObject<PlotwerkWindowTraits, CPlotwerk> {
  friend CViewObject<PlotwerkWindowTraits, CPlotwerk>;

 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;

  YREL_DISP_OVERRIDES(IPLOTWERKWINDOW_MEMBERS)

 protected:
  CPlotwerk() = default;
  ~CPlotwerk() override = default;

 private:
  // Whether the calling thread may hold the object lock over window calls.
  bool OnWindowThread();
};
