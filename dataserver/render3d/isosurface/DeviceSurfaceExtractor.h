#pragma once
// CDeviceSurfaceExtractor: a surface builder that hands the triangles it
// extracts to a render device (render mode 8 draws every enabled channel
// so). DrawChannel keeps the device and runs the extraction of one channel;
// the derived class draws what ReduceRow and Finish are given.
//
// Mode 8's extractor is the streamed surface renderer; a test may install
// a factory of its own in its place. The factory is set on the thread that
// renders; it is not guarded.
#include "dataserver/render3d/isosurface/SurfaceBuilder.h"
#include "interfaces/render3d/RenderDevice.h"

class CDeviceSurfaceExtractor : public CSurfaceBuilder {
 public:
  CDeviceSurfaceExtractor() = default;
  ~CDeviceSurfaceExtractor() override;

  // Keeps the device (a reference; the previous one released) and runs the
  // channel's extraction at the settings' threshold and time index.
  HRESULT DrawChannel(IRenderDevice* device, IUnknown* image, IUnknown* progress, int channel,
                      const CRenderPropertyData& settings);
  IRenderDevice* GetDevice() const { return m_device; }

 protected:
  IRenderDevice* m_device = nullptr;
};

using DeviceSurfaceExtractorFactory = CDeviceSurfaceExtractor* (*)();
// Null restores the streamed surface renderer; returns the factory
// installed before.
DeviceSurfaceExtractorFactory InstallDeviceSurfaceExtractorFactory(DeviceSurfaceExtractorFactory factory);
// A new extractor (the caller deletes it); null with E_OUTOFMEMORY
// recorded when none can be made.
CDeviceSurfaceExtractor* CreateDeviceSurfaceExtractor();
