#pragma once
// CVolumeRenderPipeline: what the hardware render window asks of the volume
// render pipeline of render mode 4 (textured slices through a render
// device). The pipeline is made by the maker in the table below, the
// texture-slicing pipeline's from the start; with none the window's volume
// frames fail with E_NOTIMPL.
//
// Owner: the window's pipeline holder; used by the render thread for
// frames and by whichever thread releases resources (textures are deleted
// only on the thread that made them).
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "interfaces/render3d/RenderDevice.h"

class CImageSource;

class CVolumeRenderPipeline {
 public:
  virtual ~CVolumeRenderPipeline() = default;
  // One volume frame; E_ABORT when the callback asks to abort.
  virtual HRESULT Render(IRenderDevice* device, const CRenderPropertyData& settings, CImageSource& volume,
                         IUnknown* callback) = 0;
  // -1: all.
  virtual HRESULT ReleaseResources(IRenderDevice* device, LONG bytes) = 0;
  // Statistics 10 to 17 of the last frame; other indices 0.
  virtual LONG GetStatistic(int index) = 0;
  virtual void SetUseDisplayLists(BOOL flag) = 0;
  virtual void SetEnableTexturesIA(BOOL flag) = 0;
  virtual void SetEnablePaletteTextures(BOOL flag) = 0;
  virtual void SetUseXyTexturesOnly(BOOL flag) = 0;
  virtual void SetEnable3DTextures(BOOL flag) = 0;
  virtual void SetEnable3DTextureInterpolation(BOOL flag) = 0;
};

using VolumeRenderPipelineMaker = CVolumeRenderPipeline* (*)();
void SetVolumeRenderPipelineMaker(VolumeRenderPipelineMaker maker);
VolumeRenderPipelineMaker GetVolumeRenderPipelineMaker();
