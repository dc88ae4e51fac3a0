#pragma once
// CSliceRenderer: the slice compositing stage behind render modes 3 and 5,
// and the base of their render objects (the compositors). Render sets up
// the shear-warp view geometry of the frame (the principal axis, the
// intermediate image and the sample-to-intermediate matrix), and walks the
// volume slice by slice back to front: two neighbouring sample lines of a
// slice at a time go to the compositor's ProjectSlice, only two lines per
// channel resident (the second becoming the next first by exchanging the
// pointer arrays), axes 0 and 1 in tiles of 6 sections by 6 steps, axis 2
// in blocks of 32 columns read through slice plane buffers. Progress and
// abort are consulted once per tile. FinishProjection finishes the
// intermediate image; Present warps it onto the object's surface through
// the presentation matrix, draws the positioning frame, axes and scales
// over it and keeps the composition while nothing it shows changed.
//
// Hooks (other names: BeginFrame, RenderLinePair, EndFrame, ComposeImage):
// BeginProjection, ProjectSlice, FinishProjection, WarpToSurface. The line
// starts handed to ProjectSlice are sampled coordinates (x, y, z); the
// transformation (the view matrix) maps them to intermediate-image column,
// row and depth, one column per sample along the lines.
//
// Owner: the renderer set. Threads: Render and Present may run at once;
// Render composes in a local image and takes the object's lock exclusively
// only to publish the frame, Present holds it shared and a present mutex
// keeps two Present calls apart. The stages are Render's alone. A failed or
// aborted Render leaves the previous frame published.
#include <atomic>
#include <mutex>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/Matrix4.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "dataserver/render3d/software/StoredPicture.h"
#include "dataserver/render3d/software/ViewGeometry.h"
#include "dataserver/render3d/stages/RenderStage.h"

class CProgressSink;
class CRenderDataSetArray;
class CSlicePlaneBuffer;
struct IUnknown;

class CSliceRenderer : public CRenderStage {
 public:
  // variant: 0 the plain object, else an optimised one (its lines through the
  // optimised rasteriser).
  explicit CSliceRenderer(int variant) : m_variant(variant) { m_optimized = variant != 0; }
  ~CSliceRenderer() override = default;
  CSliceRenderer(const CSliceRenderer&) = delete;
  CSliceRenderer& operator=(const CSliceRenderer&) = delete;

  // Stages. Rows are indexed by data channel number.
  virtual HRESULT BeginProjection(CMultiDimArray* output, const CRenderPropertyData* settings) = 0;
  virtual HRESULT ProjectSlice(int x0, int y0, int z0, int x1, int y1, int z1, const void* const* firstRows,
                               const void* const* secondRows, int count) = 0;
  virtual HRESULT FinishProjection(CMultiDimArray* output, const CRenderPropertyData* settings) = 0;
  virtual HRESULT WarpToSurface(CDibSurface* surface, const CMultiDimArray& image, const CMatrix4& matrix,
                                DWORD fillColour) = 0;

  HRESULT Render(IUnknown* dataSource, IUnknown* progressCallback, const CRenderPropertyData* settings);
  HRESULT Present(HDC deviceContext, const RECT& rectangle, const CRenderPropertyData* settings);

  int GetVariant() const { return m_variant; }
  CDibSurface* GetSurface() { return &m_stored.surface; }
  const CMultiDimArray& GetImage() const { return m_image; }
  long GetWarpCount() const { return m_stored.warps.load(); }
  // The principal axis of the last frame: 0 = z, 1 = y, 2 = x.
  int GetPrincipalAxis() const { return m_viewGeometry.GetPrincipalAxis(); }
  // The view matrix of the frame last begun: sampled position ->
  // intermediate image.
  const CMatrix4& GetTransformation() const { return m_transformation; }
  const CViewGeometry& GetViewGeometry() const { return m_viewGeometry; }

  // The walk's helpers. LoadLines: line (y, z) of every rendered channel
  // into its loader and pointer entry (by data channel). ReleaseLines: the
  // loaders give their lines back. LoadSlab: 32 columns from x0 of section
  // z of every rendered channel into the slab buffer.
  HRESULT LoadLines(const void** pointers, CRenderDataSetArray& loaders, int time, int z, int y);
  void ReleaseLines(CRenderDataSetArray& loaders);
  HRESULT LoadSlab(CSlicePlaneBuffer& slab, int x0, int z, int time);

  // Render's workers: 1 (the default) walks the slices with progress after
  // each; more give every worker a band of intermediate rows, stages and an
  // image of its own, the same slice order and the same pictures.
  void SetWorkerCount(int count) { m_workers = count < 1 ? 1 : count; }
  int GetWorkerCount() const { return m_workers; }

 protected:
  // A fresh object of the same kind for a worker's stages.
  virtual CSliceRenderer* NewWorkerStages() const = 0;
  // The stages composite only row pairs that land on rows of their band.
  bool InBand(int row) const { return row >= m_bandFirst && row < m_bandEnd; }
  // A pair of lines from these starts (or, for a tile, a box whose corners
  // these are) may reach a row of the band; always true without bands.
  bool PairMeetsBand(int x0, int y0, int z0, int x1, int y1, int z1) const;

  // Set by Render before BeginProjection.
  int m_channelCount = 0;            // rendered channels
  CDynArray<int> m_channelList;      // data channel of each rendered channel
  CDynArray<int> m_dataTypes;        // by data channel: 1 or 2 (0 for other data)
  CMatrix4 m_transformation;         // sampled position -> intermediate image
  int m_frameAxis = 0;               // the principal axis of the frame under way
  int m_variant;
  int m_bandFirst = -2147483647 - 1, m_bandEnd = 2147483647;

 private:
  // Walks the volume by the principal axis through ProjectSlice; progress
  // (null on the other workers) after every tile.
  HRESULT Walk(IUnknown* source, const CRenderPropertyData& frame, int axis, const int size[3], int time,
               CProgressSink* progress, std::atomic<bool>& stop);

  int m_workers = 1;
  CStoredPicture m_stored;          // the lock, the present mutex, the DIB
  CViewGeometry m_viewGeometry;     // of the last finished frame
  CTypedArray<DWORD> m_image;       // the finished intermediate image
  CRenderPropertyData m_renderedSettings, m_presentedSettings;
  RECT m_presentedRect{0, 0, 0, 0};  // the cached composition; empty: none
  int m_presentedOffsetX = 0, m_presentedOffsetY = 0;
};
