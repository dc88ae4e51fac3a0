/*
 * Turns plain float arrays into Direct3D 7 materials, lights and draw calls. Calls go out through
 * EachDevice, which takes a lambda for one device and a flag for visible adapters only. Strips and
 * fans share one path through m_batches, which hands the gathered triangles to a draw callback.
 */
#include "dataserver/render3d/direct3d/Direct3D7BackEnd.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/direct3d/BackEndTransforms.h"

namespace {

// Vertex layouts as Direct3D reads them: six floats for kLit, eight for kTextured, three floats
// and a packed colour for kColoured. The arrays passed in must match.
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

// Reads 17 floats: diffuse, specular, ambient and emissive as four RGBA floats each, then the
// specular power at index 16.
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
  D3DLIGHT7 light{};
  light.dltType = D3DLIGHT_POINT;
  light.dcvDiffuse = Colour7(diffuse);
  light.dcvSpecular = Colour7(specular);
  light.dcvAmbient = Colour7(ambient);
  light.dvPosition = D3DVECTOR{x, y, z};
  light.dvDirection = D3DVECTOR{0, 0, 1};
  light.dvRange = PointLightRange();
  // Direct3D ignores falloff, theta, phi and direction for a point light. With the constant
  // attenuation at one and the other two left zero, brightness does not fade with distance inside
  // the range.
  light.dvFalloff = 1.0f;
  light.dvAttenuation0 = 1.0f;
  light.dvTheta = 1.0f;
  light.dvPhi = 1.0f;
  return SetLightOnEach(index, light);
}

HRESULT CDirect3D7BackEnd::DrawTriangles(const float* vertices, int triangleCount) {
  return EachDevice(true, [&](IDirect3DDevice7* d) {
    HRESULT r = S_OK;
    const float* current = vertices;
    int chunk = 0;
    for (int remaining = triangleCount; SUCCEEDED(r) && remaining > 0; remaining -= chunk) {
      // 65535 vertices make 21845 whole triangles, so a longer list takes several calls. The chunk
      // must come back above zero or the loop would not end.
      NextTriangleListBatch(remaining, kVertexLimit, &chunk);
      r = d->DrawPrimitive(D3DPT_TRIANGLELIST, kLit, const_cast<float*>(current), DWORD(3 * chunk), 0);
      // Three vertices of six floats make 18 floats a triangle.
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
    // In a strip the first three vertices make one triangle and the last three the other, so the
    // corners go in zigzag order, not around the edge.
    return d->DrawPrimitive(D3DPT_TRIANGLESTRIP, kTextured, const_cast<float*>(vertices), 4, 0);
  });
}

HRESULT CDirect3D7BackEnd::DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, float r, float g,
                                    float b) {
  // Must match kColoured byte for byte: 12 bytes of position, then 4 of colour.
  struct Vertex {
    float x, y, z;
    DWORD colour;
  };
  const DWORD colour = PackRgbForDib(r, g, b);
  Vertex line[2] = {{x1, y1, z1, colour}, {x2, y2, z2, colour}};
  return EachDevice(false,
                    [&](IDirect3DDevice7* d) { return d->DrawPrimitive(D3DPT_LINELIST, kColoured, line, 2, 0); });
}
