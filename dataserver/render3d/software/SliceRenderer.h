#pragma once
// CSliceRenderer: the shared pass of render modes 3 and 5, and the base of
// their render objects. Render reads the reduced volume of every enabled
// channel, factors the view into a shear along the principal axis (the
// volume axis closest to the viewing direction) and a two-dimensional warp,
// and walks the slices back to front: every pair of neighbouring rows of a
// slice projects onto one row of the intermediate image and goes to the
// object's ProjectSlice. FinishProjection turns the intermediate image into
// colours; Present warps it onto the object's surface.
//
// Coordinates handed to the stages are voxel positions in the pass's slab
// axes (u along the rows, v across them, w the principal axis); the
// transformation maps them to intermediate-image column and row, x advancing
// exactly one column per sample.
//
// Owner: the renderer set. Threads: Render and Present may run at once;
// Render composes in a local image and takes the object's lock exclusively
// only to move it in, Present holds it shared and a present mutex keeps two
// Present calls apart. The stages are Render's alone.
//
// Settings read: the time index, steps and sub-sampling, the channel use
// flags, colours, transparency curves and display thresholds, the
// brightness, the background colour, the projection zoom and the
// transformation (its rotation; its translation moves the picture).
#include <atomic>
#include <mutex>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/Matrix4.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "dataserver/render3d/software/StoredPicture.h"

struct IUnknown;

class CSliceRenderer {
 public:
  explicit CSliceRenderer(int variant) : m_variant(variant) {}
  virtual ~CSliceRenderer() = default;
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
  int GetPrincipalAxis() const { return m_principalAxis; }
  // The map from slab voxel positions to intermediate image of the last
  // frame, and the 2D map from intermediate image to surface pixels measured
  // from the surface centre in units of zoom x the rectangle's smaller side.
  const CMatrix4& GetTransformation() const { return m_transformation; }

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

  // Set by Render before BeginProjection.
  int m_channelCount = 0;            // rendered channels
  CDynArray<int> m_channelList;      // data channel of each rendered channel
  CDynArray<int> m_dataTypes;        // by data channel: 1 or 2 (0 for other data)
  CMatrix4 m_transformation;         // slab voxel -> intermediate image
  int m_variant;
  int m_bandFirst = -2147483647 - 1, m_bandEnd = 2147483647;

 private:
  int m_workers = 1;
  CStoredPicture m_stored;
  CTypedArray<DWORD> m_image;       // the finished intermediate image
  double m_picture[6] = {1, 0, 0, 1, 0, 0};  // intermediate -> surface (a, b, c, d, e, f)
  int m_principalAxis = 0;
};
