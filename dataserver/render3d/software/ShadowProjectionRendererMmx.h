#pragma once
// CShadowProjectionRendererMmx: the SIMD render object of modes 0 and 1. It
// classifies with packed multiply-adds of the channel sums, composites
// through its patched copy of the compositing kernel (made on the first call,
// E_UNEXPECTED while it cannot be made) and warps with the packed colour
// sampler; the row store and the composition are the plain object's. Its
// images agree with the plain object's within a few units per byte (the two
// truncate the shading fractions at different places).
#include "dataserver/render3d/software/ShadowProjectionRenderer.h"
#include "dataserver/render3d/stages/VirtualBlock.h"

class CShadowProjectionRendererMmx : public CShadowProjectionRenderer {
 public:
  CShadowProjectionRendererMmx() : CShadowProjectionRenderer(1) {}
  ~CShadowProjectionRendererMmx() override = default;

  HRESULT ClassifySpan(DWORD* classified, const void* const* channelRows, int count) override;
  HRESULT CompositeSpan(WORD* accumulators, WORD* lightRow, const DWORD* classified, BYTE* opacityAbove,
                        const BYTE* opacityBehind, int count) override;
  HRESULT WarpToSurface(CDibSurface* surface, const CMultiDimArray& image, const CMatrix4& transformation,
                        DWORD background) override;

  const CVirtualBlock& GetKernelHolder() const { return m_kernel; }

 protected:
  CShadowProjectionRendererBase* NewWorkerStages() const override;

 private:
  CVirtualBlock m_kernel;
};
