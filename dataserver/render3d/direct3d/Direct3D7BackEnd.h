#pragma once
// CDirect3D7BackEnd: the Direct3D 7 render back-end: the device set with the
// scene, transform, light, state and drawing members of IRenderBackEnd
// repeated on the device of every adapter (the primitives on visible
// adapters only). Matrices go to the devices transposed; strips and fans
// become triangle lists in a 196-triangle buffer; plain lists are cut where
// a call would pass 65535 vertices.
//
// Owner: the render window. Threads: as IRenderBackEnd.
#include "dataserver/render3d/core/Matrix4.h"
#include "dataserver/render3d/direct3d/Direct3D7DeviceSet.h"
#include "dataserver/render3d/direct3d/TriangleBatches.h"

class CDirect3D7BackEnd final : public CDirect3D7DeviceSet {
 public:
  CDirect3D7BackEnd();
  ~CDirect3D7BackEnd() override;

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

 private:
  template <typename Call>
  HRESULT EachDevice(bool visibleOnly, Call call);
  HRESULT Strips(const float* vertices, const int* counts, int count, bool fans);

  CMatrix4 m_model;
  CMatrix4 m_projection;
  CTriangleBatches m_batches;
};
