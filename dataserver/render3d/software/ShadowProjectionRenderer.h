#pragma once
// CShadowProjectionRenderer: the plain render object of modes 0 and 1. Its
// stages: classification of every channel's sample row through the channel's
// table (several channels mixed by their sample values), front-to-back
// compositing with diffuse shading from opacity gradients and a light
// transmittance that moves one column per slice, the row store, the
// composition with the background (optionally with the shadow on it) and the
// warp onto the surface. Fixed point throughout; tables built by the pass.
#include "dataserver/render3d/software/ShadowProjectionRendererBase.h"

class CShadowProjectionRenderer : public CShadowProjectionRendererBase {
 public:
  CShadowProjectionRenderer() : CShadowProjectionRendererBase(0) {}
  ~CShadowProjectionRenderer() override = default;

  HRESULT ClassifySpan(DWORD* classified, const void* const* channelRows, int count) override;
  HRESULT CompositeSpan(WORD* accumulators, WORD* lightRow, const DWORD* classified, BYTE* opacityAbove,
                        const BYTE* opacityBehind, int count) override;
  HRESULT StoreRow(DWORD* imageRow, BYTE* shadowRow, const WORD* accumulators, const WORD* lightRow,
                   int count) override;
  HRESULT ComposeImage(CMultiDimArray* output, const CMultiDimArray& colourImage, const CMultiDimArray& shadowImage,
                       int canvas, double brightness, DWORD background) override;
  HRESULT WarpToSurface(CDibSurface* surface, const CMultiDimArray& image, const CMatrix4& transformation,
                        DWORD background) override;

 protected:
  CShadowProjectionRendererBase* NewWorkerStages() const override;
  // The SIMD object shares the plain object's row store and composition.
  explicit CShadowProjectionRenderer(int variant) : CShadowProjectionRendererBase(variant) {}
};
