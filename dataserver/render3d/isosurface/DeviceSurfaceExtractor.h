#pragma once
// CDeviceSurfaceExtractor: a surface builder that hands the triangles it
// extracts to a render device (render mode 8 draws every enabled channel
// so). DrawChannel keeps the device and runs the extraction of one channel;
// the derived class draws what ReduceRow and Finish are given.
//
// The mode-8 extractor is installed through a factory: without one,
// CreateDeviceSurfaceExtractor answers null and the scene records
// E_NOTIMPL. The factory is set once at start-up (or by a test) on the
// thread that renders; it is not guarded.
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
// Null removes the factory; returns the one installed before.
DeviceSurfaceExtractorFactory InstallDeviceSurfaceExtractorFactory(DeviceSurfaceExtractorFactory factory);
// A new extractor from the installed factory (the caller deletes it); null
// with E_NOTIMPL recorded when none is installed.
CDeviceSurfaceExtractor* CreateDeviceSurfaceExtractor();
