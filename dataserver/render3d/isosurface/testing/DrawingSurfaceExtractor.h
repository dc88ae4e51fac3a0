#pragma once
// A plain device surface extractor for tests of the surface scene: it keeps
// the whole surface and, at the end of each channel, draws its triangles
// with their face normals through the device in one call. It counts the
// channels drawn and the triangles sent. Install it with
// DrawingSurfaceExtractor::Install(); header-only; one thread.
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/isosurface/DeviceSurfaceExtractor.h"

namespace yrel::testing {

class DrawingSurfaceExtractor : public CDeviceSurfaceExtractor {
 public:
  HRESULT ReduceRow(CProgressSink&) override {
    HRESULT hr = m_mesh.AdvanceVertexRing();
    return hr < 0 ? hr : m_mesh.AdvanceTriangleRing();
  }

  HRESULT Finish(CProgressSink&) override {
    m_mesh.ReleaseVertexRing();
    m_mesh.ReleaseTriangleRing();
    std::vector<FLOAT> vertices;
    for (CSurfaceTriangle* t = m_mesh.NextTriangle(nullptr); t; t = m_mesh.NextTriangle(t)) {
      const CSurfaceVertex* p[3] = {t->p0, t->p1, t->p2};
      const float ux = p[1]->x - p[0]->x, uy = p[1]->y - p[0]->y, uz = p[1]->z - p[0]->z;
      const float vx = p[2]->x - p[0]->x, vy = p[2]->y - p[0]->y, vz = p[2]->z - p[0]->z;
      const float n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
      for (const CSurfaceVertex* v : p) vertices.insert(vertices.end(), {v->x, v->y, v->z, n[0], n[1], n[2]});
    }
    ++s_channels;
    s_triangles += static_cast<int>(vertices.size() / 18);
    if (vertices.empty() || !m_device) return S_OK;
    const HRESULT hr = m_device->DrawTriangles(vertices.data(), static_cast<LONG>(vertices.size() / 6));
    return hr < 0 ? RecordFailureOf(m_device, hr) : S_OK;
  }

  static CDeviceSurfaceExtractor* Make() { return new DrawingSurfaceExtractor; }
  static void Install() {
    InstallDeviceSurfaceExtractorFactory(&Make);
    s_channels = s_triangles = 0;
  }
  // The counts start again, so a later test sees only its own.
  static void Remove() {
    InstallDeviceSurfaceExtractorFactory(nullptr);
    s_channels = s_triangles = 0;
  }

  static inline int s_channels = 0;
  static inline int s_triangles = 0;
};

}  // namespace yrel::testing
