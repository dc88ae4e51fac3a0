#pragma once
// CRenderWindowEvents: the render window's one connection point, for
// IRenderWindowEvents, and the event target its frame fires through. Every
// advised sink is called in advise order with the event's DISPID and the
// given arguments as positional ones (locale 0x400, no result); the sinks'
// answers are ignored. Firing works on a snapshot of the sinks, each held
// with one reference, so a sink may unadvise from inside its event.
//
// Owner: the render window, as a member (the point's references are the
// owner's). Threads: advise from any thread; the frame fires from its own.
#include "dataserver/render3d/windows/RenderWindowFrame.h"
#include "platform/com/ConnectionPoint.h"

class CRenderWindowEvents final : public CRenderEventTarget {
 public:
  // resolve(owner): the owner's container, looked up when first needed.
  CRenderWindowEvents(yrel::com::ConnectionPoint::ContainerResolver resolve, void* owner);
  CRenderWindowEvents(const CRenderWindowEvents&) = delete;
  CRenderWindowEvents& operator=(const CRenderWindowEvents&) = delete;

  IConnectionPoint* GetPoint() { return &m_point; }
  HRESULT FireToSinks(DISPID id, UINT argumentCount, VARIANTARG* arguments) override;

 private:
  yrel::com::ConnectionPoint m_point;
};
