#pragma once
// A surface builder that keeps the extracted surface as it is: after every
// slice it hands the slice's records to the mesh (advancing the rings), and
// at the end it copies the mesh out (positions, flags, triangles by vertex
// index and neighbours by triangle index), so that tests can check it after
// the store is cleared. It can ask for an abort after a number of slices,
// counts the slices and notes the largest working heap and mesh store seen
// at a slice.
// Header-only; one thread.
#include <array>
#include <malloc.h>
#include <unordered_map>
#include <vector>

#include "dataserver/render3d/isosurface/SurfaceBuilder.h"

namespace yrel::testing {

struct ExtractedMesh {
  std::vector<std::array<float, 3>> positions;
  std::vector<DWORD> flags;
  std::vector<std::array<int, 3>> triangles;   // vertex indices
  std::vector<std::array<int, 3>> neighbours;  // across 01, 12, 20; -1 none
  size_t unusedVertices = 0;                   // vertices no triangle links
};

class CollectingSurfaceBuilder : public CSurfaceBuilder {
 public:
  HRESULT ReduceRow(CProgressSink&) override {
    ++slices;
    NoteHeap();
    if (m_mesh.GetCommittedBytes() > peakStore) peakStore = m_mesh.GetCommittedBytes();
    HRESULT hr = m_mesh.AdvanceVertexRing();
    if (hr >= 0) hr = m_mesh.AdvanceTriangleRing();
    return hr;
  }

  HRESULT Finish(CProgressSink&) override {
    ++finishes;
    m_mesh.ReleaseVertexRing();
    m_mesh.ReleaseTriangleRing();
    if (keepMesh) mesh = Snapshot(m_mesh);
    return S_OK;
  }

  static ExtractedMesh Snapshot(CMeshStore& store) {
    ExtractedMesh out;
    std::unordered_map<const void*, int> vertexIndex, triangleIndex;
    for (CSurfaceVertex* v = store.NextVertex(nullptr); v; v = store.NextVertex(v)) {
      vertexIndex[v] = static_cast<int>(out.positions.size());
      out.positions.push_back({v->x, v->y, v->z});
      out.flags.push_back(v->flags);
      if (!v->link) ++out.unusedVertices;
    }
    for (CSurfaceTriangle* t = store.NextTriangle(nullptr); t; t = store.NextTriangle(t))
      triangleIndex[t] = static_cast<int>(triangleIndex.size());
    auto index = [](const std::unordered_map<const void*, int>& map, const void* p) {
      const auto it = map.find(p);
      return it == map.end() ? -1 : it->second;
    };
    for (CSurfaceTriangle* t = store.NextTriangle(nullptr); t; t = store.NextTriangle(t)) {
      out.triangles.push_back({index(vertexIndex, t->p0), index(vertexIndex, t->p1), index(vertexIndex, t->p2)});
      out.neighbours.push_back({index(triangleIndex, t->e01), index(triangleIndex, t->e12), index(triangleIndex, t->e20)});
    }
    return out;
  }

  // The heap in use (malloc's bytes; the store's pools are mapped apart).
  void NoteHeap() {
    const struct mallinfo2 info = mallinfo2();
    const size_t used = info.uordblks + info.hblkhd;
    if (used > peakHeap) peakHeap = used;
  }

  ExtractedMesh mesh;
  bool keepMesh = true;  // false: the mesh stays in the store only
  int slices = 0;
  int finishes = 0;
  size_t peakHeap = 0;
  size_t peakStore = 0;  // bytes the mesh store had committed
};

}  // namespace yrel::testing
