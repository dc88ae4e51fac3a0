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
#include "diagram/classes/ViewObject.h"
#include "diagram/table/TableMembers.h"

struct YrelTableWindowTraits {
  using Members = CYrelTableMembers<IYrelTableWindow>;
  using Interface = IYrelTableWindow;
  static const IID& BaseIid() { return IID_IYrelTable; }
  static const IID& InterfaceIid() { return IID_IYrelTableWindow; }
  static const IID& EventsIid() { return IID__IYrelTableEvents; }
};

class CYrelTable : public CViewObject<YrelTableWindowTraits, CYrelTable> {
  friend CViewObject<YrelTableWindowTraits, CYrelTable>;

 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;

  YREL_DISP_OVERRIDES(IYRELTABLEWINDOW_MEMBERS)

 protected:
  CYrelTable() = default;
  ~CYrelTable() override = default;

 private:
  // Whether the calling thread may hold the object lock over window calls.
  bool OnWindowThread();
};
