/*
 * Ties a surface extraction to a render device and chooses which extractor is created. An
 * installed factory takes precedence over the streamed renderer.
 */
#include "dataserver/render3d/isosurface/DeviceSurfaceExtractor.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/isosurface/StreamedSurfaceRenderer.h"

namespace {

DeviceSurfaceExtractorFactory g_factory = nullptr;

}  // namespace

CDeviceSurfaceExtractor::~CDeviceSurfaceExtractor() {
  if (m_device) m_device->Release();
}

HRESULT CDeviceSurfaceExtractor::DrawChannel(IRenderDevice* device, IUnknown* image, IUnknown* progress, int channel,
                                             const CRenderPropertyData& settings) {
  // The new reference is taken before the old one is released, so passing the device already held
  // cannot destroy it in between.
  if (device) device->AddRef();
  if (m_device) m_device->Release();
  m_device = device;
  return Run(image, progress, channel, settings);
}

DeviceSurfaceExtractorFactory InstallDeviceSurfaceExtractorFactory(DeviceSurfaceExtractorFactory factory) {
  const DeviceSurfaceExtractorFactory previous = g_factory;
  g_factory = factory;
  return previous;
}

CDeviceSurfaceExtractor* CreateDeviceSurfaceExtractor() {
  // The factory's result is passed on unchanged; a null from it records no error here.
  if (g_factory) return g_factory();
  CDeviceSurfaceExtractor* extractor = new (std::nothrow) CStreamedSurfaceRenderer;
  if (!extractor) RecordOutOfMemory();
  return extractor;
}
