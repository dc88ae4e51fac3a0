#pragma once
// CYrelTableMembers<I>: the member bodies of IYrelTable, shared by the
// table classes whose interface I derives from it. Each member holds the
// view's object lock for the whole call (getters shared, the rest
// exclusive), runs the table operation and then its follow-up: a content
// change measures and lays the table out again, a position change lays it
// out, an appearance change redraws; inside a multi-property modification
// the follow-up is held back and applied once at its end.
//
// Owner: the class object, which owns the view. Threads: any; from a
// thread other than the window's the follow-up waits for the window's
// thread. Failures are recorded for the calling thread and returned.
#include "diagram/table/TableView.h"
#include "interfaces/plotwerk/IYrelTable.h"
#include "platform/atl/IDispatchImpl.h"

template <class I>
class CYrelTableMembers : public IDispatchImpl<I> {
 public:
  YREL_DISP_OVERRIDES(IYRELTABLE_MEMBERS)

  CTableView& View() { return m_view; }
  LONG ModificationDepth() const { return m_modificationDepth; }

 protected:
  CYrelTableMembers() = default;
  virtual ~CYrelTableMembers() = default;
  // After a content change, before its follow-up (the control's
  // requires-save flag).
  virtual void OnContentChanged() {}

  template <class F>
  HRESULT Read(F body);
  template <class F>
  HRESULT Change(CTableView::Follow follow, bool content, F body);

  CTableView m_view;
  LONG m_modificationDepth = 0;
  BOOL m_changePending = FALSE;
};
