#pragma once
// CDirect3D8BackEnd: the Direct3D 8 render back-end: the device set with
// the scene, transform, light, state and drawing members of IRenderBackEnd
// repeated on the device of every adapter (the primitives on visible
// adapters only). Strips and fans become triangle lists in batches the
// devices' primitive limit allows.
//
// Owner: the render window. Threads: as IRenderBackEnd.
#include "dataserver/render3d/direct3d/Direct3D8DeviceSet.h"
#include "dataserver/render3d/direct3d/Direct3DScene.h"
#include "dataserver/render3d/direct3d/TriangleBatches.h"

class CDirect3D8BackEnd final : public TDirect3DScene<CDirect3D8DeviceSet, IDirect3DDevice8, D3DVIEWPORT8,
                                                      &CDirect3D8DeviceSet::IsAdapterVisible> {
 public:
  CDirect3D8BackEnd();
  ~CDirect3D8BackEnd() override;

  HRESULT SetMaterial(const float* material) override;
  HRESULT SetPointLight(int index, float x, float y, float z, const float* diffuse, const float* specular,
                        const float* ambient) override;
  HRESULT DrawTriangles(const float* vertices, int triangleCount) override;
  HRESULT DrawTriangleStrips(const float* vertices, const int* counts, int stripCount) override;
  HRESULT DrawTriangleFans(const float* vertices, const int* counts, int fanCount) override;
  HRESULT DrawTexturedQuad(const float* vertices) override;
  HRESULT DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, float r, float g, float b) override;
  BOOL RequiresSquareTextures() override;
  HRESULT GetTextureSizeRange(int* minWidth, int* minHeight, int* maxWidth, int* maxHeight) override;

 private:
  HRESULT Strips(const float* vertices, const int* counts, int count, bool fans);

  CTriangleBatches m_batches;
};
