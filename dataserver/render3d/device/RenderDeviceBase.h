#pragma once
// CRenderDeviceBase: what every IRenderDevice of the render windows shares:
// IUnknown and IDispatch over the library's type information, the error
// source, the render library's module lock while the device lives, the
// window it is bound to, and the video-memory budget, which the window
// grants only to an accelerated device.
//
// Owner: reference counted (starts at 0; the creator takes the first
// reference); the last Release deletes the device. The window is not owned.
#include <atomic>

#include "dataserver/render3d/com/ErrorSourceImpl.h"
#include "dataserver/render3d/com/InterfaceDispatch.h"
#include "dataserver/render3d/device/RenderSurfaceServices.h"
#include "interfaces/render3d/RenderDevice.h"

class CRenderDeviceBase : public IRenderDevice, public IErrorSourceImpl {
 public:
  CRenderDeviceBase(const CRenderDeviceBase&) = delete;
  CRenderDeviceBase& operator=(const CRenderDeviceBase&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  YREL_LIBRARY_DISPATCH_MEMBERS(IRenderDevice)

  ILastErrorSource* GetErrorSource() override { return this; }

 protected:
  CRenderDeviceBase();
  virtual ~CRenderDeviceBase();

  // GetVideoMemoryBudget: the window's budget for an accelerated device, 0
  // for another; E_UNEXPECTED unbound or without `bytes`.
  HRESULT WindowBudget(LONG* bytes);
  // The render-memory members of IRenderDevice, the same for every device:
  // bookings go through the window for an accelerated device only.
  HRESULT WindowMemoryInUse(LONG* bytes);
  HRESULT WindowBook(LONG bytes, VARIANT_BOOL* overBudget);
  HRESULT WindowReturn(LONG bytes);
  HRESULT WindowTrimRequest(LONG* bytes);

  // The device's own drawing side is bound (besides the window).
  virtual bool IsBound() const = 0;
  // Called only when bound.
  virtual bool IsAccelerated() const = 0;

  CRenderSurfaceServices* m_window = nullptr;

 private:
  std::atomic<ULONG> m_refs{0};
};
