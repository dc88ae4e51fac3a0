#pragma once
// CShadowRendererBase: the render objects of render mode 2, shadow rendering
// at any rotation, in a plain (CShadowRenderer) and a SIMD variant
// (CShadowRendererMmx). Render cuts the reduced volume into bricks of 24^3
// voxels with a one-voxel border, visits them in the order the light travels,
// and per brick loads it, brings the light in through its faces, propagates
// it slice by slice (the shadow), hands the light that leaves on through the
// face arrays, shades by the value gradient and composites the brick into a
// layer image along the view's principal axis; a finished layer of bricks is
// merged into the accumulated image. The light that leaves the volume falls
// onto the back walls. Present warps the walls and the picture onto the
// object's surface.
//
// Fixed point: Q14 (0x4000 = 1.0) for opacity, light, colour and
// transmittance. Brick [z + 2][y + 2][component][x + 2]: 0 eye opacity,
// 1 light opacity, 2 value, 3 light, 4..6 blue, green, red (several channels).
// Images [row][component][width rounded up to 4]: 0 transmittance, 1 grey
// (or 1..3 blue, green, red).
//
// Owner: the renderer set, until it ends. Threads: Render and Present may
// run on two threads at once. Render works in local arrays and in members
// Present does not read, and takes the object's lock exclusively only to
// move its results in; Present holds it shared throughout, and a present
// mutex keeps two Present calls apart. The stages are Render's alone.
//
// Settings read: the time index, steps and sub-sampling, channel use flags,
// colours and transparency curves, Roughness (diffuse shading weight), the
// light azimuth and elevation, the projection zoom, background colour,
// BackgroundDistance (walls depth), Brightness, DrawBackground (the canvas
// flag: the shadow falls on the walls) and the transformation.
#include <mutex>
#include <vector>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/Matrix4.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/core/SharedLock.h"
#include "dataserver/render3d/software/StoredPicture.h"
#include "dataserver/render3d/software/ViewGeometry.h"
#include "dataserver/render3d/stages/RenderStage.h"

class CRenderDataSet;
struct IUnknown;

// A brick or a transposed brick as strided words.
struct BrickView {
  WORD* base = nullptr;
  ptrdiff_t component = 0, y = 0, z = 0;  // strides in words (x is 1)
  int nx = 0, ny = 0, nz = 0, components = 0;  // interior sizes
  explicit BrickView(CMultiDimArray& brick);
  WORD& At(int x, int yy, int zz, int c) const { return base[zz * z + yy * y + c * component + x]; }
};

class CShadowRendererBase : public CRenderStage {
 public:
  static constexpr int kBrickSize = 24;

  explicit CShadowRendererBase(int variant);
  ~CShadowRendererBase() override = default;
  CShadowRendererBase(const CShadowRendererBase&) = delete;
  CShadowRendererBase& operator=(const CShadowRendererBase&) = delete;

  // Stages. The ones both variants run alike are implemented here.
  virtual HRESULT Prepare(CMultiDimArray* output, CMultiDimArray* walls, CMultiDimArray* brick,
                          CMultiDimArray* zFaces, CMultiDimArray* yFaces, CMultiDimArray* xFaces,
                          CMultiDimArray* accumulated, CMultiDimArray* layer, const CRenderPropertyData* settings,
                          const CViewGeometry& geometry) = 0;
  virtual HRESULT LoadBrick(CMultiDimArray* brick, int bx, int by, int bz, int sourceSelector, CRenderDataSet* data);
  virtual void ExchangeFaceZ(CMultiDimArray* brick, CMultiDimArray* faces, int bx, int by, int bz, int direction);
  virtual void ExchangeFaceY(CMultiDimArray* brick, CMultiDimArray* faces, int bx, int by, int bz, int direction);
  virtual void ExchangeFaceX(CMultiDimArray* brick, CMultiDimArray* faces, int bx, int by, int bz, int direction);
  virtual void PropagateLightZ(CMultiDimArray* brick) = 0;
  virtual void PropagateLightY(CMultiDimArray* brick) = 0;
  virtual void PropagateLightX(CMultiDimArray* brick) = 0;
  virtual void ShadeByGradient(CMultiDimArray* brick, double diffuse) = 0;
  virtual HRESULT CompositeBrickZ(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz) = 0;
  virtual HRESULT CompositeBrickY(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz) = 0;
  virtual HRESULT CompositeBrickX(CMultiDimArray* brick, CMultiDimArray* layer, int bx, int by, int bz) = 0;
  virtual HRESULT MergeLayer(CMultiDimArray* accumulated, CMultiDimArray* layer, int firstColumn, int endColumn,
                             int firstRow, int endRow) = 0;
  virtual void FaceToGray(CMultiDimArray* gray, const CMultiDimArray& faces);
  // map: source x and y per destination row, per destination column, at the
  // first destination pixel.
  virtual HRESULT WarpFaceImage(CMultiDimArray* walls, const CMultiDimArray& gray, const double map[6]);
  virtual HRESULT ImageToRgba(CMultiDimArray* output, const CMultiDimArray& walls, const CMultiDimArray& accumulated,
                              const CRenderPropertyData* settings);
  virtual HRESULT DrawBackground(CDibSurface* surface, const CMultiDimArray& walls, const CMatrix4& matrix,
                                 int drawWalls, DWORD colour) = 0;
  virtual HRESULT DrawImage(CDibSurface* surface, const CMultiDimArray& image, const CMatrix4& matrix,
                            double brightness) = 0;

  // The passes.
  HRESULT Render(IUnknown* dataSource, IUnknown* progressCallback, const CRenderPropertyData* settings);
  HRESULT Present(HDC deviceContext, const RECT& rectangle, const CRenderPropertyData* settings);

  // Light and view set-up of one frame from its geometry.
  HRESULT SetupLightGeometry(const CViewGeometry& geometry, const CRenderDataSet& data);
  // The layer image rectangle of the brick layer the brick closes (layer
  // axis 0: the bricks of one z index, 1: of one y index, 2: of one x index).
  void GetLayerExtent(int bx, int by, int bz, int* firstColumn, int* endColumn, int* firstRow, int* endRow) const;
  HRESULT DrawWalls(CMultiDimArray* walls, const CMultiDimArray& zFaces, const CMultiDimArray& yFaces,
                    const CMultiDimArray& xFaces);

  int GetVariant() const { return m_variant; }
  CDibSurface* GetSurface() { return &m_stored.surface; }
  // The stored images (read them only while no Render runs).
  const CMultiDimArray& GetColourImage() const { return m_colourImage; }
  const CMultiDimArray& GetWallsImage() const { return m_wallsImage; }
  const CViewGeometry& GetStoredGeometry() const { return m_geometry; }
  long GetWarpCount() const { return m_stored.warps.load(); }

  // Frame state after SetupLightGeometry (tests and the benchmark read it).
  struct LightState {
    int layerAxis;
    int plus[3];                      // light along +x, +y, +z
    int weights[4];                   // w00, w10, w01, w11
    int gradientScale[3];
    int lightVector[3];
    int sliceBackToFront, layerBackToFront, sliceAscending;
    double eyeExponent, lightExponent;
  };
  LightState GetLightState() const;
  // Test and benchmark seam: set the volume size, the active channels and
  // their data types as Render would.
  void SetFrame(int sx, int sy, int sz, const int* dataTypes, int channels);
  const CMatrix4& GetViewMatrix() const { return m_viewMatrix; }

 protected:
  // Prepare's work both variants share: faces at full light, images reset,
  // the gradient, reciprocal, colour and opacity tables. colourBit is ORed
  // into the channel colours.
  HRESULT PrepareTables(CMultiDimArray* zFaces, CMultiDimArray* yFaces, CMultiDimArray* xFaces,
                        CMultiDimArray* accumulated, CMultiDimArray* layer, const CRenderPropertyData* settings,
                        DWORD colourBit);
  // The table entry (low: eye opacity, high: light opacity) of channel j.
  DWORD OpacityEntry(int j, int sample) const { return m_tables.GetAt(m_tableStart.GetAt(j) + sample); }
  int ActiveCount() const { return m_active.GetSize(); }

  CViewGeometry m_geometry;        // of the stored image
  CMatrix4 m_lightMatrix;
  CMatrix4 m_viewMatrix;
  int m_layerAxis = 0;
  int m_size[3] = {0, 0, 0};       // volume x, y, z after reduction
  int m_brick[3] = {kBrickSize, kBrickSize, kBrickSize};
  int m_weights[4] = {0x4000, 0, 0, 0};
  int m_gradientScale[3] = {0, 0, 0};
  int m_lightVector[3] = {0, 0, 0};
  double m_eyeExponent = 1.0, m_lightExponent = 1.0;
  int m_plus[3] = {0, 0, 0};
  int m_sliceBackToFront = 0, m_layerBackToFront = 0, m_sliceAscending = 0;
  CDynArray<int> m_active;         // enabled channel numbers
  CDynArray<int> m_dataTypes;      // by channel number: 1 or 2
  int m_variant;

  // Tables of the current frame.
  CDynArray<int> m_reciprocals;    // 0x8000 / k, entry 0 = 0x8000
  CDynArray<WORD> m_inverseRoots;  // 0x30000 entries
  CDynArray<DWORD> m_colours;      // per active channel, blue in byte 0
  CDynArray<DWORD> m_tables;       // opacity entries, all channels
  CDynArray<int> m_tableStart;     // per active channel
  CDynArray<DWORD> m_sums;         // LoadBrick's accumulators
  // The reduced volume of every active channel while Render walks the
  // bricks (x fastest); LoadBrick reads its rows from the data set otherwise.
  std::vector<std::vector<BYTE>> m_volume;
  bool m_volumeRead = false;

 private:
  CStoredPicture m_stored;
  CTypedArray<DWORD> m_colourImage;
  CTypedArray8 m_wallsImage;
  CRenderPropertyData m_working;
  CRenderPropertyData m_renderSettings;
  CRenderPropertyData m_presentSettings;
  RECT m_surfaceRect{0, 0, 0, 0};
  int m_warpOffsetX = 0, m_warpOffsetY = 0;
};
