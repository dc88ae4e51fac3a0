#pragma once
// CShadowProjectionRendererBase: the render objects of render modes 0 and 1
// (shadow projection along the volume's z axis, front or back view). It owns
// the passes both variants share: Render walks the volume row by row,
// compositing every slice front to back with a light that crosses the volume
// at 45 degrees between x and z, and stores a colour and a shadow image;
// Present composes them with the background and warps them onto its surface.
// The per-row arithmetic is the derived object's stages.
//
// Owner: the renderer set (CSoftwareRendererSet), until it ends. Threads:
// Render and Present may run on two threads at once. Render works in local
// images and takes the object's lock exclusively only to move its results in;
// Present holds it shared throughout, and a present mutex keeps two Present
// calls from overlapping. The stage tables are Render's alone.
//
// Settings read (CRenderPropertyData): the time index (source selector), the
// x, y, z steps and sub-sampling, the channel use flags, colours and
// transparency curves (transfer table with blue in byte 0), Roughness as the
// diffuse shading weight d (0..1), the projection zoom, the background colour,
// the brightness, DrawBackground as the canvas flag (the shadow falls on the
// background) and the transformation.
#include <atomic>
#include <mutex>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "dataserver/render3d/software/StoredPicture.h"

class CMatrix4;
class CProgressSink;
struct IUnknown;

class CShadowProjectionRendererBase {
 public:
  explicit CShadowProjectionRendererBase(int variant);
  virtual ~CShadowProjectionRendererBase();
  CShadowProjectionRendererBase(const CShadowProjectionRendererBase&) = delete;
  CShadowProjectionRendererBase& operator=(const CShadowProjectionRendererBase&) = delete;

  // Stages (the derived object's arithmetic).
  virtual HRESULT ClassifySpan(DWORD* classified, const void* const* channelRows, int count) = 0;
  virtual HRESULT CompositeSpan(WORD* accumulators, WORD* lightRow, const DWORD* classified, BYTE* opacityAbove,
                                const BYTE* opacityBehind, int count) = 0;
  virtual HRESULT StoreRow(DWORD* imageRow, BYTE* shadowRow, const WORD* accumulators, const WORD* lightRow,
                           int count) = 0;
  virtual HRESULT ComposeImage(CMultiDimArray* output, const CMultiDimArray& colourImage,
                               const CMultiDimArray& shadowImage, int canvas, double brightness, DWORD background) = 0;
  virtual HRESULT WarpToSurface(CDibSurface* surface, const CMultiDimArray& image, const CMatrix4& transformation,
                                DWORD background) = 0;

  // The passes. dataSource is the host's image object; progressCallback an
  // IRenderProgress (or null); backView 0 for mode 0, 1 for mode 1.
  HRESULT Render(IUnknown* dataSource, IUnknown* progressCallback, const CRenderPropertyData* settings, int backView);
  HRESULT Present(HDC deviceContext, const RECT& rectangle, const CRenderPropertyData* settings);

  int GetVariant() const { return m_variant; }
  CDibSurface* GetSurface() { return &m_stored.surface; }
  // The stored images (read them only while no Render runs).
  const CMultiDimArray& GetColourImage() const { return m_colourImage; }
  const CMultiDimArray& GetShadowImage() const { return m_shadowImage; }
  // How many times Present composed and warped (a reused surface does not count).
  long GetWarpCount() const { return m_stored.warps.load(); }

  // Render's workers: 1 (the default) walks the rows in order with progress
  // after each; more split the rows into bands, one per worker, each with
  // stages and scratch of its own, after the volume has been read once. The
  // images are the same for every count.
  void SetWorkerCount(int count) { m_workers = count < 1 ? 1 : count; }
  int GetWorkerCount() const { return m_workers; }

 protected:
  // A fresh object of the same variant for a worker's stages.
  virtual CShadowProjectionRendererBase* NewWorkerStages() const = 0;
  // The stage tables of the other object (a worker's copy).
  HRESULT CopyStageTablesFrom(const CShadowProjectionRendererBase& other);

  // Stage state, written by Render before the row loop.
  CDynArray<int> m_activeChannels;
  CDynArray<DWORD>* m_channelTables = nullptr;  // one per active channel
  int m_channelTableCount = 0;
  CDynArray<int> m_channelTypes;
  CDynArray<int> m_workRow;
  CDynArray<int> m_reciprocals;
  CDynArray<WORD> m_gradients;
  double m_shadingWeight = 0.0;
  int m_backView = 0;

 private:
  HRESULT SizeChannelTables(int count);
  struct Frame;
  HRESULT RenderBands(Frame& frame, CProgressSink& progress);

  CStoredPicture m_stored;
  CTypedArray<DWORD> m_colourImage;
  CTypedArray8 m_shadowImage;
  CRenderPropertyData m_renderSettings;
  CRenderPropertyData m_presentSettings;
  RECT m_surfaceRect{0, 0, 0, 0};
  double m_diagonal = 0.0;
  int m_sizeW = 0, m_sizeH = 0, m_sizeD = 0;
  int m_warpOffsetX = 0, m_warpOffsetY = 0;
  int m_variant;
  int m_workers = 1;
};
