#pragma once
// CVolumeTexturePipeline: render mode 4 through a hardware render device by
// texture slicing. The volume is cut into 2D slice textures (one stack per
// slicing axis, the axis chosen from the viewing direction) or 3D bricks cut
// by polygons, blended back to front. Textures and display lists stay from
// frame to frame and are rebuilt only when the settings that shape them
// change; texture use is booked against the video-memory budget all render
// windows share, and textures are streamed (upload, draw, delete) when the
// budget is too small. Progress is reported and an abort request ends the
// frame with E_ABORT.
//
// Slicing axes: 0 the plane axis, 1 the line axis, 2 the sample axis.
//
// Owner: the render window's pipeline holder. Frames run on the render
// thread; textures are deleted only by the thread that uploaded them. The
// texture arrays are built under an exclusive hold of the lock and released
// under a shared one.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "dataserver/render3d/core/ProgressSink.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "dataserver/render3d/stages/VolumeRenderPipeline.h"
#include "dataserver/render3d/stages/VolumeTextureBuilder.h"

class CVolumeTexturePipeline : public CVolumeRenderPipeline {
 public:
  CVolumeTexturePipeline() = default;
  CVolumeTexturePipeline(const CVolumeTexturePipeline&) = delete;
  CVolumeTexturePipeline& operator=(const CVolumeTexturePipeline&) = delete;
  static CVolumeRenderPipeline* Make();

  HRESULT Render(IRenderDevice* device, const CRenderPropertyData& settings, CImageSource& volume,
                 IUnknown* callback) override;
  // bytes < 0: every texture this thread uploaded; else at least that many
  // bytes, the current axis' textures last.
  HRESULT ReleaseResources(IRenderDevice* device, LONG bytes) override;
  // 10 how the frame was drawn (1 streamed, 2 only the current axis
  // resident, 3 everything resident), 11 textures drawn, 12 texels drawn,
  // 13 bytes drawn, 14 estimated pixels filled, 15 textures uploaded, 16
  // bytes uploaded, 17 texels uploaded; 0 for any other index.
  LONG GetStatistic(int index) override;
  void SetUseDisplayLists(BOOL flag) override { Store(m_useDisplayLists, flag); }
  void SetEnableTexturesIA(BOOL flag) override { Store(m_enableTexturesIA, flag); }
  void SetEnablePaletteTextures(BOOL flag) override { Store(m_enablePaletteTextures, flag); }
  void SetUseXyTexturesOnly(BOOL flag) override { Store(m_xyTexturesOnly, flag); }
  void SetEnable3DTextures(BOOL flag) override { Store(m_enable3DTextures, flag); }
  void SetEnable3DTextureInterpolation(BOOL flag) override { Store(m_enable3DTextureInterpolation, flag); }

  // The settings that shape the textures differ from the last frame's.
  bool NeedsTextureRebuild(const CRenderPropertyData& settings, bool intensityAlpha, bool palette) const;
  bool RebuildRequested() const { return m_rebuildTextures != 0; }
  int CurrentAxis() const { return m_currentAxis; }
  size_t SliceTextureCount() const { return m_slices.size(); }
  size_t BrickTextureCount() const { return m_bricks.size(); }

 private:
  // Bytes of texture memory: all of the frame's axis (N), the part of it
  // not on the device (M), resident slices of other axes (O), all (T).
  struct Measure {
    int64_t need = 0, missing = 0, others = 0, total = 0;
  };
  // What one frame's drawing works with.
  struct Frame;

  void Store(BOOL& field, BOOL flag) {
    if ((field != 0) != (flag != 0)) m_rebuildTextures = TRUE;
    field = flag ? TRUE : FALSE;
  }
  HRESULT DrawVolume(IRenderDevice* device, const CRenderPropertyData& settings, CImageSource& image,
                     CProgressSink& progress);
  // report: progress and abort requests (not while a display list records).
  void DrawTextures(Frame& frame, bool streaming, bool report);
  template <class Record>
  void Upload(Frame& frame, Record& record, bool streaming);
  HRESULT ReleaseAll(IRenderDevice* device);
  HRESULT FreeTextureMemory(IRenderDevice* device, int axis, int64_t bytes);
  template <class Record>
  HRESULT DeleteTexture(IRenderDevice* device, Record& record, int64_t bytes);
  Measure MeasureTextureMemory(int axis) const;
  void DeleteDisplayLists(IRenderDevice* device, int axis);
  HRESULT GetFreeTextureMemory(IRenderDevice* device, int64_t& bytes);

  CVolumeTextureBuilder m_builder;
  CVolumeLookupTables m_tables;
  std::vector<BYTE> m_texels;
  std::vector<CSliceTexture> m_slices;
  std::vector<CBrickTexture> m_bricks;
  std::unordered_set<ULONG> m_booked;  // textures whose bytes are booked at the budget
  CRenderPropertyData m_lastProperties;
  CSharedLock m_lock;
  int m_currentAxis = 0;
  int64_t m_texelsDrawn = 0, m_estimatedFill = 0, m_bytesDrawn = 0, m_texturesDrawn = 0;
  int64_t m_texelsUploaded = 0, m_texturesUploaded = 0, m_bytesUploaded = 0;
  ULONG m_displayLists[6] = {};
  BOOL m_useDisplayLists = TRUE;
  BOOL m_enablePaletteTextures = TRUE;
  BOOL m_xyTexturesOnly = FALSE;
  BOOL m_enableTexturesIA = TRUE;
  BOOL m_enable3DTextures = FALSE;
  BOOL m_enable3DTextureInterpolation = FALSE;
  BOOL m_rebuildTextures = FALSE;
  int m_quality = 0;
};
