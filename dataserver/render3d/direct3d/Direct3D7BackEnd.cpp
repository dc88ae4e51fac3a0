#include "dataserver/render3d/direct3d/Direct3D7BackEnd.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/direct3d/BackEndTransforms.h"

namespace {

constexpr DWORD kLit = D3DFVF_XYZ | D3DFVF_NORMAL;
constexpr DWORD kTextured = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr DWORD kColoured = D3DFVF_XYZ | D3DFVF_DIFFUSE;
// Triangles held before the buffer is sent (it holds one more).
constexpr int kStripCapacity = 195;
// Vertices one DrawPrimitive may pass.
constexpr unsigned kVertexLimit = 65535;

D3DCOLORVALUE Colour7(const float* rgba) { return D3DCOLORVALUE{rgba[0], rgba[1], rgba[2], rgba[3]}; }

}  // namespace

CDirect3D7BackEnd::CDirect3D7BackEnd() = default;

CDirect3D7BackEnd::~CDirect3D7BackEnd() = default;

template <typename Call>
HRESULT CDirect3D7BackEnd::EachDevice(bool visibleOnly, Call call) {
  for (int i = 0; i < GetAdapterCount(); ++i) {
    if (visibleOnly && !IsVisible(i)) continue;
    IDirect3DDevice7* device = GetDevice(i);
    if (!device) return RecordError(E_UNEXPECTED);
    if (FAILED(call(device))) return DeviceFailed(device);
  }
  return S_OK;
}

HRESULT CDirect3D7BackEnd::BeginScene() {
  return EachDevice(false, [](IDirect3DDevice7* d) { return d->BeginScene(); });
}

HRESULT CDirect3D7BackEnd::EndScene() {
  return EachDevice(false, [](IDirect3DDevice7* d) { return d->EndScene(); });
}

HRESULT CDirect3D7BackEnd::SetModelTransform(const CMatrix4& model) {
  D3DMATRIX world = ToD3dMatrix(model);
  if (HRESULT hr = EachDevice(false, [&](IDirect3DDevice7* d) { return d->SetTransform(D3DTS_WORLD, &world); });
      FAILED(hr))
    return hr;
  m_model.Assign(model);
  return S_OK;
}

HRESULT CDirect3D7BackEnd::SetProjection(const CMatrix4& projection) {
  RECT client{};
  if (HRESULT hr = GetClientRect(&client); FAILED(hr)) return hr;
  D3DVIEWPORT7 viewport{DWORD(client.left), DWORD(client.top), DWORD(client.right - client.left),
                        DWORD(client.bottom - client.top), 0.0f, 1.0f};
  const bool empty = client.right <= client.left || client.bottom <= client.top;
  D3DMATRIX identity = ToD3dMatrix(CMatrix4()), matrix = ToD3dMatrix(projection), world = ToD3dMatrix(m_model);
  if (HRESULT hr = EachDevice(false,
                              [&](IDirect3DDevice7* d) {
                                HRESULT r = d->SetTransform(D3DTS_WORLD, &identity);
                                if (SUCCEEDED(r)) r = d->SetTransform(D3DTS_VIEW, &identity);
                                if (SUCCEEDED(r) && !empty) r = d->SetViewport(&viewport);
                                if (SUCCEEDED(r)) r = d->SetTransform(D3DTS_PROJECTION, &matrix);
                                if (SUCCEEDED(r)) r = d->SetTransform(D3DTS_WORLD, &world);
                                return r;
                              });
      FAILED(hr))
    return hr;
  m_projection.Assign(projection);
  return S_OK;
}

HRESULT CDirect3D7BackEnd::Project(float* x, float* y, float* z, float inX, float inY, float inZ, BOOL invert) {
  return ProjectThrough(m_projection, m_model, x, y, z, inX, inY, inZ, invert);
}

HRESULT CDirect3D7BackEnd::SetMaterial(const float* values) {
  D3DMATERIAL7 material{};
  material.diffuse = Colour7(values);
  material.specular = Colour7(values + 4);
  material.ambient = Colour7(values + 8);
  material.emissive = Colour7(values + 12);
  material.power = values[16];
  return EachDevice(false, [&](IDirect3DDevice7* d) { return d->SetMaterial(&material); });
}

HRESULT CDirect3D7BackEnd::SetPointLight(int index, float x, float y, float z, const float* diffuse,
                                         const float* specular, const float* ambient) {
  if (index < 0) return RecordError(E_INVALIDARG);
  D3DLIGHT7 light{};
  light.dltType = D3DLIGHT_POINT;
  light.dcvDiffuse = Colour7(diffuse);
  light.dcvSpecular = Colour7(specular);
  light.dcvAmbient = Colour7(ambient);
  light.dvPosition = D3DVECTOR{x, y, z};
  light.dvDirection = D3DVECTOR{0, 0, 1};
  light.dvRange = PointLightRange();
  light.dvFalloff = 1.0f;
  light.dvAttenuation0 = 1.0f;
  light.dvTheta = 1.0f;
  light.dvPhi = 1.0f;
  D3DMATRIX identity = ToD3dMatrix(CMatrix4()), view = ToD3dMatrix(m_model);
  return EachDevice(false, [&](IDirect3DDevice7* d) {
    HRESULT r = d->SetTransform(D3DTS_VIEW, &identity);
    if (SUCCEEDED(r)) r = d->SetLight(DWORD(index), &light);
    if (SUCCEEDED(r)) r = d->SetTransform(D3DTS_VIEW, &view);
    return r;
  });
}

HRESULT CDirect3D7BackEnd::LightEnable(int index, BOOL on) {
  if (index < 0) return RecordError(E_INVALIDARG);
  return EachDevice(false, [&](IDirect3DDevice7* d) { return d->LightEnable(DWORD(index), on); });
}

HRESULT CDirect3D7BackEnd::SetRenderState(LONG state, LONG value) {
  return EachDevice(false, [&](IDirect3DDevice7* d) { return d->SetRenderState(DWORD(state), DWORD(value)); });
}

HRESULT CDirect3D7BackEnd::SetTextureStageState(int stage, LONG type, LONG value) {
  return EachDevice(false, [&](IDirect3DDevice7* d) {
    return d->SetTextureStageState(DWORD(stage), DWORD(type), DWORD(value));
  });
}

HRESULT CDirect3D7BackEnd::Clear(COLORREF color) {
  const DWORD target = ColorSwapRedBlue(color);
  const bool depth = HasZBuffer();
  return EachDevice(false, [&](IDirect3DDevice7* d) {
    HRESULT r = depth ? d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0) : S_OK;
    if (SUCCEEDED(r)) r = d->Clear(0, nullptr, D3DCLEAR_TARGET, target, 1.0f, 0);
    return r;
  });
}

HRESULT CDirect3D7BackEnd::DrawTriangles(const float* vertices, int triangleCount) {
  return EachDevice(true, [&](IDirect3DDevice7* d) {
    HRESULT r = S_OK;
    const float* current = vertices;
    int chunk = 0;
    for (int remaining = triangleCount; SUCCEEDED(r) && remaining > 0; remaining -= chunk) {
      NextTriangleListBatch(remaining, kVertexLimit, &chunk);
      r = d->DrawPrimitive(D3DPT_TRIANGLELIST, kLit, const_cast<float*>(current), DWORD(3 * chunk), 0);
      current += static_cast<size_t>(chunk) * 18;
    }
    return r;
  });
}

HRESULT CDirect3D7BackEnd::Strips(const float* vertices, const int* counts, int count, bool fans) {
  if (HRESULT hr = m_batches.SetCapacity(kStripCapacity); FAILED(hr)) return hr;
  return EachDevice(true, [&](IDirect3DDevice7* d) {
    const CTriangleBatches::Draw draw = [d](const float* triangles, int held) {
      return d->DrawPrimitive(D3DPT_TRIANGLELIST, kLit, const_cast<float*>(triangles), DWORD(3 * held), 0);
    };
    return fans ? m_batches.DrawFans(vertices, counts, count, draw)
                : m_batches.DrawStrips(vertices, counts, count, draw);
  });
}

HRESULT CDirect3D7BackEnd::DrawTriangleStrips(const float* vertices, const int* counts, int stripCount) {
  return Strips(vertices, counts, stripCount, false);
}

HRESULT CDirect3D7BackEnd::DrawTriangleFans(const float* vertices, const int* counts, int fanCount) {
  return Strips(vertices, counts, fanCount, true);
}

HRESULT CDirect3D7BackEnd::DrawTexturedQuad(const float* vertices) {
  return EachDevice(true, [&](IDirect3DDevice7* d) {
    return d->DrawPrimitive(D3DPT_TRIANGLESTRIP, kTextured, const_cast<float*>(vertices), 4, 0);
  });
}

HRESULT CDirect3D7BackEnd::DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, float r, float g,
                                    float b) {
  struct Vertex {
    float x, y, z;
    DWORD colour;
  };
  const DWORD colour = PackRgbForDib(r, g, b);
  Vertex line[2] = {{x1, y1, z1, colour}, {x2, y2, z2, colour}};
  return EachDevice(false,
                    [&](IDirect3DDevice7* d) { return d->DrawPrimitive(D3DPT_LINELIST, kColoured, line, 2, 0); });
}
