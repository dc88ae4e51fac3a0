#pragma once
// CPlotwerkMembers<I>: the member bodies of IPlotwerk, shared by the
// diagram classes whose interface I derives from it. Each member takes the
// view's object lock (gets shared, puts and methods exclusive), checks its
// arguments before it changes anything, stores into the diagram model,
// raises the model's change flags and runs the update step: redraw now, or
// only mark a change pending while a multi-property modification is open.
//
// Owner: the class object, which owns the view. Threads: any; a member
// called on a thread other than the window's only invalidates the window
// (its thread repaints under the lock later). Failures are recorded for
// the calling thread and returned.
#include "diagram/window/DiagramView.h"
#include "interfaces/plotwerk/IPlotwerk.h"
#include "platform/atl/IDispatchImpl.h"

// Indices and sizes above this are refused: one put must not allocate
// gigabytes.
constexpr LONG kPlotwerkLargestIndex = 1 << 24;

template <class I>
class CPlotwerkMembers : public IDispatchImpl<I> {
 public:
  YREL_DISP_OVERRIDES(IPLOTWERK_MEMBERS)

  CDiagramView& View() { return m_view; }
  LONG ModificationDepth() const { return m_modificationDepth; }
  BOOL ChangePending() const { return m_changePending; }

 protected:
  CPlotwerkMembers() = default;
  virtual ~CPlotwerkMembers() = default;
  // After every stored change, before the redraw (the control's
  // requires-save flag).
  virtual void OnContentChanged() {}

  // A get: shared lock (exclusive when exclusive is set), then body.
  template <class F>
  HRESULT Read(F body, bool exclusive = false);
  // A put or method: exclusive lock, body, and on success the update step.
  template <class F>
  HRESULT Change(F body);
  // Redraws now (depth 0 or less) or marks the change pending.
  HRESULT UpdateStep();

  CDiagramView m_view;
  LONG m_modificationDepth = 0;
  BOOL m_changePending = FALSE;
};
