/*
 * Turns the caller's plain float arrays into Direct3D 8 materials, lights and user-memory draw
 * calls, and repeats each on the adapters' devices through EachDevice. Each drawing call selects
 * its vertex format on the device before it draws, since the format tells Direct3D how to read the
 * floats. Triangle lists, strips and fans are split by the primitive limit that all the devices
 * share; the capability queries likewise answer for the weakest device.
 */
#include "dataserver/render3d/direct3d/Direct3D8BackEnd.h"

#include <algorithm>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/direct3d/BackEndTransforms.h"

namespace {

constexpr DWORD kLitVertex = D3DFVF_XYZ | D3DFVF_NORMAL;
constexpr DWORD kTexturedVertex = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
constexpr DWORD kColouredVertex = D3DFVF_XYZ | D3DFVF_DIFFUSE;
// Six floats of four bytes: position, then normal, the order kLitVertex demands.
constexpr UINT kLitStride = 24;

D3DCOLORVALUE Colour(const float* rgba) { return D3DCOLORVALUE{rgba[0], rgba[1], rgba[2], rgba[3]}; }

}  // namespace

CDirect3D8BackEnd::CDirect3D8BackEnd() = default;

CDirect3D8BackEnd::~CDirect3D8BackEnd() = default;

// Reads 17 floats: diffuse at 0, specular at 4, ambient at 8, emissive at 12 and power at 16.
// D3DMATERIAL8 puts ambient before specular, so the array can't be copied over it whole.
HRESULT CDirect3D8BackEnd::SetMaterial(const float* values) {
  D3DMATERIAL8 material{};
  material.Diffuse = Colour(values);
  material.Specular = Colour(values + 4);
  material.Ambient = Colour(values + 8);
  material.Emissive = Colour(values + 12);
  material.Power = values[16];
  return EachDevice(false, [&](IDirect3DDevice8* d) { return d->SetMaterial(&material); });
}

HRESULT CDirect3D8BackEnd::SetPointLight(int index, float x, float y, float z, const float* diffuse,
                                         const float* specular, const float* ambient) {
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_POINT;
  light.Diffuse = Colour(diffuse);
  light.Specular = Colour(specular);
  light.Ambient = Colour(ambient);
  light.Position = D3DVECTOR{x, y, z};
  light.Direction = D3DVECTOR{0, 0, 1};
  light.Range = PointLightRange();
  light.Falloff = 1.0f;
  // The other two attenuation factors stay zero, so brightness is 1 / 1 at every distance up to
  // Range. Direction, Falloff, Theta and Phi have no effect on a point light.
  light.Attenuation0 = 1.0f;
  light.Theta = 1.0f;
  light.Phi = 1.0f;
  return SetLightOnEach(index, light);
}

HRESULT CDirect3D8BackEnd::DrawTriangles(const float* vertices, int triangleCount) {
  unsigned limit = 0;
  if (HRESULT hr = GetMaxPrimitiveCount(&limit); FAILED(hr)) return hr;
  // A limit below 3 would draw empty batches forever.
  int batch = 0;
  // This first call only validates the limit, before any device draws; the loop below then works
  // out a batch for what remains.
  if (HRESULT hr = NextTriangleListBatch(triangleCount, limit, &batch); FAILED(hr)) return hr;
  return EachDevice(true, [&](IDirect3DDevice8* d) {
    HRESULT r = d->SetVertexShader(kLitVertex);
    const float* current = vertices;
    for (int remaining = triangleCount; SUCCEEDED(r) && remaining > 0; remaining -= batch) {
      NextTriangleListBatch(remaining, limit, &batch);
      r = d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(batch), current, kLitStride);
      // A triangle takes 3 vertices of 6 floats, so a batch of 10 moves on 180 floats. Each device
      // starts again from the first vertex.
      current += static_cast<size_t>(batch) * 18;
    }
    return r;
  });
}

// The batch buffer is sized once from the shared limit and reused for each device in turn.
// m_batches unrolls the strips or fans into separate triangles and hands them to the callback, so
// the vertex format must be set before it runs.
HRESULT CDirect3D8BackEnd::Strips(const float* vertices, const int* counts, int count, bool fans) {
  unsigned limit = 0;
  if (HRESULT hr = GetMaxPrimitiveCount(&limit); FAILED(hr)) return hr;
  int capacity = 0;
  if (HRESULT hr = StripBatchCapacity(limit, &capacity); FAILED(hr)) return hr;
  if (HRESULT hr = m_batches.SetCapacity(capacity); FAILED(hr)) return hr;
  return EachDevice(true, [&](IDirect3DDevice8* d) {
    if (HRESULT r = d->SetVertexShader(kLitVertex); FAILED(r)) return r;
    const CTriangleBatches::Draw draw = [d](const float* triangles, int held) {
      return d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(held), triangles, kLitStride);
    };
    return fans ? m_batches.DrawFans(vertices, counts, count, draw)
                : m_batches.DrawStrips(vertices, counts, count, draw);
  });
}

HRESULT CDirect3D8BackEnd::DrawTriangleStrips(const float* vertices, const int* counts, int stripCount) {
  return Strips(vertices, counts, stripCount, false);
}

HRESULT CDirect3D8BackEnd::DrawTriangleFans(const float* vertices, const int* counts, int fanCount) {
  return Strips(vertices, counts, fanCount, true);
}

// Four vertices in strip order make the two triangles. Each is 32 bytes: position, normal and one
// pair of texture coordinates.
HRESULT CDirect3D8BackEnd::DrawTexturedQuad(const float* vertices) {
  return EachDevice(true, [&](IDirect3DDevice8* d) {
    HRESULT r = d->SetVertexShader(kTexturedVertex);
    if (SUCCEEDED(r)) r = d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, 32);
    return r;
  });
}

HRESULT CDirect3D8BackEnd::DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, float r, float g,
                                    float b) {
  // The member order must match kColouredVertex: position first, then the packed colour.
  struct Vertex {
    float x, y, z;
    DWORD colour;
  };
  const DWORD colour = PackRgbForDib(r, g, b);
  const Vertex line[2] = {{x1, y1, z1, colour}, {x2, y2, z2, colour}};
  return EachDevice(false, [&](IDirect3DDevice8* d) {
    HRESULT hr = d->SetVertexShader(kColouredVertex);
    if (SUCCEEDED(hr)) hr = d->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(Vertex));
    return hr;
  });
}

// One device that needs square textures decides for all, and a missing device or unreadable
// capabilities count as needing them.
BOOL CDirect3D8BackEnd::RequiresSquareTextures() {
  for (int i = 0; i < GetAdapterCount(); ++i) {
    IDirect3DDevice8* device = GetDevice(i);
    D3DCAPS8 caps{};
    if (!device || FAILED(device->GetDeviceCaps(&caps)) || (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY))
      return TRUE;
  }
  return FALSE;
}

// The maximum starts at 2048 and only shrinks: devices allowing 4096 and 1024 give 1024. On
// failure the outputs hold a partial result.
HRESULT CDirect3D8BackEnd::GetTextureSizeRange(int* minWidth, int* minHeight, int* maxWidth, int* maxHeight) {
  *minWidth = *minHeight = 2;
  *maxWidth = *maxHeight = 2048;
  for (int i = 0; i < GetAdapterCount(); ++i) {
    IDirect3DDevice8* device = GetDevice(i);
    if (!device) return RecordError(E_UNEXPECTED);
    D3DCAPS8 caps{};
    if (FAILED(device->GetDeviceCaps(&caps))) return DeviceFailed(device);
    *maxWidth = std::min<int>(*maxWidth, static_cast<int>(caps.MaxTextureWidth));
    *maxHeight = std::min<int>(*maxHeight, static_cast<int>(caps.MaxTextureHeight));
  }
  return S_OK;
}
