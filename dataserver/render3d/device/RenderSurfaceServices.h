#pragma once
// CRenderSurfaceServices: what a render device asks of the render window it
// is bound to: the client area, the window's share of render memory and the
// presentation of a frame whose swap kept the image. CRenderWindowBase
// derives from it; the memory figures go through the render memory manager.
//
// Threads: a device calls it on the thread whose context the window made
// current.
#include "dataserver/render3d/device/RenderMemoryManager.h"
#include "platform/base/WinTypes.h"

class CRenderSurfaceServices : public CRenderMemoryClient {
 public:
  virtual BOOL GetClientRect(RECT* rect) = 0;
  virtual HRESULT GetVideoMemoryBudget(LONG* bytes) = 0;
  virtual HRESULT GetVideoMemoryInUse(LONG* bytes) = 0;
  // pending: not booked, a trim cycle runs.
  virtual HRESULT BookVideoMemory(LONG bytes, BOOL* pending) = 0;
  // E_INVALIDARG for a negative amount.
  virtual HRESULT ReturnVideoMemory(LONG bytes) = 0;
  virtual LONG GetTrimRequest() = 0;
  // The swap keeps the back buffer, so a frame can be shown again.
  virtual BOOL SwapPreservesImage() = 0;
  virtual HRESULT RepresentImage() = 0;

 protected:
  ~CRenderSurfaceServices() = default;
};
