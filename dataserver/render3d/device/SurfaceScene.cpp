/*
 * Draws one frame as a straight run of steps that stops at the first failure: connect to the
 * image, work out its extents, set up the scene, draw the optional frame and axes, then extract
 * and draw the enabled channels. Errors arrive by two routes. The image queries leave theirs in
 * the error record, which is therefore cleared before them and read after them, while the scene,
 * device and extractor calls return theirs.
 */
#include "dataserver/render3d/device/SurfaceScene.h"

#include <memory>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ImageSource.h"
#include "dataserver/render3d/core/SceneSetup.h"
#include "dataserver/render3d/core/VolumeFrame.h"
#include "dataserver/render3d/isosurface/DeviceSurfaceExtractor.h"

namespace {

// Covers a step that failed without recording why: with nothing recorded the caller still gets a
// failure code, not 0.
HRESULT Recorded() {
  const HRESULT code = GetRecordedError();
  return code < 0 ? code : RecordError(E_UNEXPECTED);
}

}  // namespace

HRESULT DrawSurfaceScene(IRenderDevice* device, IUnknown* image, IUnknown* progress,
                         const CRenderPropertyData& settings) {
  CImageSource source(image);
  if (!device) return RecordError(E_INVALIDARG);
  std::unique_ptr<CDeviceSurfaceExtractor> extractor(CreateDeviceSurfaceExtractor());
  if (!extractor) return Recorded();

  // What the image queries record from here on ends the scene.
  ClearRecordedError();
  if (!source.Connect()) return Recorded();
  const int channels = source.GetChannelCount();
  const int w = source.GetSamplesPerLine(), h = source.GetLineCount(), d = source.GetPlaneCount();
  if (w <= 0 || h <= 0 || d <= 0) return Recorded();
  const double vx = source.GetVoxelSizeX(false), vy = source.GetVoxelSizeY(false), vz = source.GetVoxelSizeZ(false);
  // Extents count the steps between samples, so 256 samples of size 0.5 span 127.5 and a single
  // plane has no depth.
  double ex = (w - 1) * vx, ey = (h - 1) * vy, ez = (d - 1) * vz;
  int pixelUnits = 0;
  // All three axes change to sample steps together, so their proportions stay in one unit.
  if (ex < 1e-20) {
    ex = w - 1, ey = h - 1, ez = d - 1;
    pixelUnits = 1;
  }
  // The getters return plain numbers, so a failure inside them shows up here and nowhere else.
  if (const HRESULT queried = GetRecordedError(); queried < 0) return queried;

  HRESULT hr = SetUpScene(settings, device, ex, ey, ez);
  if (hr < 0) return hr;
  if (settings.GetDrawFrame() || settings.GetDrawAxes() || settings.GetDrawScale()) {
    if ((hr = device->EnableLighting(0)) < 0) return RecordDeviceFailure(device, hr);
    if ((hr = DrawVolumeFrame(device, settings, ex, ey, ez, pixelUnits, 1, 1, 0, 0.25f)) < 0) return hr;
    if ((hr = device->EnableDepthTest(0)) < 0) return RecordDeviceFailure(device, hr);
    if ((hr = DrawVolumeFrame(device, settings, ex, ey, ez, pixelUnits, 0, 0, 1, 0.25f)) < 0) return hr;
    if ((hr = device->EnableLighting(1)) < 0) return RecordDeviceFailure(device, hr);
    if ((hr = device->EnableDepthTest(1)) < 0) return RecordDeviceFailure(device, hr);
  }
  if ((hr = device->EnableCulling(0)) < 0) return RecordDeviceFailure(device, hr);
  for (int i = 0; i < channels; ++i) {
    if (!settings.GetChannelEnabled(i)) continue;
    if ((hr = SetChannelMaterial(i, settings, device)) < 0) return hr;
    if ((hr = extractor->DrawChannel(device, image, progress, i, settings)) < 0) return hr;
  }
  return S_OK;
}
