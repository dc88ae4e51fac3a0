#pragma once
// CSeriesImageRenderer: renders a whole render series into its output image,
// one frame per output slice and time point, as 8-bit red, green and blue
// channels. Software modes render frame by frame into a bitmap on the
// calling thread; hardware modes (4, 7, 8) render every frame inside one
// off-screen render (RenderToBitmap), reading each frame back.
//
// The renderer works on its own copy of the series, taken under a shared
// hold of the owner's lock, so the owner may change the series meanwhile.
// Owner: the caller's stack, for one Run. Hardware modes need a thread with
// a message queue (RenderToBitmap delivers that thread's messages).
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/ImageSource.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "dataserver/render3d/stages/RenderSeriesData.h"
#include "dataserver/render3d/windows/OffscreenRenderWindow.h"

class CProgressSink;

class CSeriesImageRenderer : public COffscreenRenderWindow {
 public:
  CSeriesImageRenderer() = default;

  void SetSharedLock(CSharedLock* lock) { m_ownerLock = lock; }
  // Renders series into its output image. surface: for mode 7 an object
  // answering ISurfaceMeshData whose surfaces serve every frame (may be
  // null); progress: an IRenderProgress or null. On return the copy holds no
  // images, the progress is finished and the render thread is stopped.
  HRESULT Run(CRenderSeriesData* series, IUnknown* surface, IUnknown* progress);
  // Whether one surface mesh may serve every frame of the series: no key
  // changes the mesh setting (flag 0x1) or an iso threshold (flag 0x800).
  static BOOL IsMeshShareable(CRenderSeriesData& series);
  // The bitmap into one output slice: red, green and blue into channels 0,
  // 1 and 2, over the smaller of both sizes.
  static HRESULT CopyBitmapToImage(CImageSource& output, int position, int timePoint, const CDibSurface& surface);

 protected:
  ~CSeriesImageRenderer() override = default;
  BOOL CanReuseImage() override { return TRUE; }
  HRESULT ReleaseResources(IRenderDevice*, LONG) override { return S_OK; }
  HRESULT Render(IRenderDevice* renderer, CProgressSink* sink) override;

 private:
  HRESULT RunCopy(IUnknown* surface, IUnknown* progress);
  // Output slices and time points of the copy.
  void FrameGrid(int& positions, int& timePoints);
  HRESULT RenderSoftwareFrame(const CRenderPropertyData& frame, int position, int timePoint, IUnknown* progress);

  CRenderSeriesData m_series;
  IUnknown* m_surface = nullptr;
  CSharedLock* m_ownerLock = nullptr;
};
