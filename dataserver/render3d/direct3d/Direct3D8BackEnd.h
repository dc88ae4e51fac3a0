#pragma once
// CDirect3D8BackEnd: the Direct3D 8 render back-end: the device set with
// the scene, transform, light, state and drawing members of IRenderBackEnd
// repeated on the device of every adapter (the primitives on visible
// adapters only). Matrices go to the devices transposed (row vectors);
// strips and fans become triangle lists in batches the devices' primitive
// limit allows.
//
// Owner: the render window. Threads: as IRenderBackEnd.
#include "dataserver/render3d/core/Matrix4.h"
#include "dataserver/render3d/direct3d/Direct3D8DeviceSet.h"
#include "dataserver/render3d/direct3d/TriangleBatches.h"

class CDirect3D8BackEnd final : public CDirect3D8DeviceSet {
 public:
  CDirect3D8BackEnd();
  ~CDirect3D8BackEnd() override;

  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT SetModelTransform(const CMatrix4& model) override;
  HRESULT SetProjection(const CMatrix4& projection) override;
  HRESULT Project(float* x, float* y, float* z, float inX, float inY, float inZ, BOOL invert) override;
  HRESULT SetMaterial(const float* material) override;
  HRESULT SetPointLight(int index, float x, float y, float z, const float* diffuse, const float* specular,
                        const float* ambient) override;
  HRESULT LightEnable(int index, BOOL on) override;
  HRESULT SetRenderState(LONG state, LONG value) override;
  HRESULT Clear(COLORREF color) override;
  HRESULT DrawTriangles(const float* vertices, int triangleCount) override;
  HRESULT DrawTriangleStrips(const float* vertices, const int* counts, int stripCount) override;
  HRESULT DrawTriangleFans(const float* vertices, const int* counts, int fanCount) override;
  HRESULT DrawTexturedQuad(const float* vertices) override;
  HRESULT DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, float r, float g, float b) override;
  HRESULT SetTextureStageState(int stage, LONG type, LONG value) override;
  BOOL RequiresSquareTextures() override;
  HRESULT GetTextureSizeRange(int* minWidth, int* minHeight, int* maxWidth, int* maxHeight) override;

 private:
  // Calls `call` on every adapter's device (visible ones only when asked);
  // a missing device is unexpected, a failure ends the loop.
  template <typename Call>
  HRESULT EachDevice(bool visibleOnly, Call call);
  HRESULT Strips(const float* vertices, const int* counts, int count, bool fans);

  CMatrix4 m_model;
  CMatrix4 m_projection;
  CTriangleBatches m_batches;
};
