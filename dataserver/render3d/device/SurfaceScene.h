#pragma once
// The frame of render mode 8: every enabled channel of the image as an
// isosurface extracted on the fly and drawn by a render device, with the
// positioning frame, object axes and scaled axes the settings switch on
// (the scales drawn last with the depth test off, so no surface hides
// them). Both sides of the surfaces are drawn.
//
// The extraction is the installed device surface extractor's
// (CreateDeviceSurfaceExtractor); without one the frame records E_NOTIMPL.
// Returns 0 or the recorded error: E_INVALIDARG without device, the image's
// or the device's error, the extraction's. Runs on the render thread that
// owns the device's context; keeps nothing between calls.
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "interfaces/render3d/RenderDevice.h"

HRESULT DrawSurfaceScene(IRenderDevice* device, IUnknown* image, IUnknown* progress,
                         const CRenderPropertyData& settings);
