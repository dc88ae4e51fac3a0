#pragma once
// Checks of an extracted mesh: closed and consistently oriented (every
// directed edge once and its reverse once), manifold (the triangles around
// every vertex form one cycle), neighbour links that name the triangle
// across each edge, and its enclosed volume and area.
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "dataserver/render3d/isosurface/testing/CollectingSurfaceBuilder.h"

namespace yrel::testing {

struct MeshReport {
  bool closed = true;      // every directed edge has its reverse
  bool oriented = true;    // no directed edge twice
  bool manifold = true;    // one fan cycle per vertex
  bool degenerateFree = true;
  int wrongLinks = 0;      // a link naming a triangle without the reverse edge
  int missingLinks = 0;    // an edge with a reverse but no link
  double volume = 0;       // enclosed, positive for outward triangles
  double area = 0;
  std::string Describe() const {
    return "closed " + std::to_string(closed) + " oriented " + std::to_string(oriented) + " manifold " +
           std::to_string(manifold) + " wrong links " + std::to_string(wrongLinks) + " missing links " +
           std::to_string(missingLinks);
  }
};

inline MeshReport CheckMesh(const ExtractedMesh& m) {
  MeshReport r;
  std::map<std::pair<int, int>, int> edges;  // directed edge -> triangle
  for (size_t t = 0; t < m.triangles.size(); ++t) {
    const auto& tri = m.triangles[t];
    for (int e = 0; e < 3; ++e) {
      const int a = tri[e], b = tri[(e + 1) % 3];
      if (a < 0 || b < 0 || a == b) r.degenerateFree = false;
      if (!edges.emplace(std::make_pair(a, b), static_cast<int>(t)).second) r.oriented = false;
    }
    const auto& p0 = m.positions[tri[0]];
    const auto& p1 = m.positions[tri[1]];
    const auto& p2 = m.positions[tri[2]];
    const double ux = p1[0] - p0[0], uy = p1[1] - p0[1], uz = p1[2] - p0[2];
    const double vx = p2[0] - p0[0], vy = p2[1] - p0[1], vz = p2[2] - p0[2];
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    r.area += 0.5 * std::sqrt(nx * nx + ny * ny + nz * nz);
    r.volume += (p0[0] * nx + p0[1] * ny + p0[2] * nz) / 6.0;
  }
  for (size_t t = 0; t < m.triangles.size(); ++t) {
    const auto& tri = m.triangles[t];
    for (int e = 0; e < 3; ++e) {
      const int a = tri[e], b = tri[(e + 1) % 3];
      const auto reverse = edges.find(std::make_pair(b, a));
      const int link = m.neighbours[t][e];
      if (reverse == edges.end()) {
        r.closed = false;
        if (link >= 0) ++r.wrongLinks;
      } else if (link < 0) {
        ++r.missingLinks;
      } else if (link != reverse->second) {
        ++r.wrongLinks;
      }
    }
  }
  // Manifold: around each vertex, following "next triangle across the
  // incoming edge" from any triangle visits all of its triangles.
  std::map<int, std::vector<int>> around;
  for (size_t t = 0; t < m.triangles.size(); ++t)
    for (int v : m.triangles[t]) around[v].push_back(static_cast<int>(t));
  if (r.closed && r.oriented) {
    for (const auto& [v, list] : around) {
      std::set<int> seen;
      int t = list.front();
      for (size_t step = 0; step <= list.size(); ++step) {
        if (!seen.insert(t).second) break;
        const auto& tri = m.triangles[t];
        const int k = tri[0] == v ? 0 : (tri[1] == v ? 1 : 2);
        const int from = tri[(k + 2) % 3];  // edge from -> v
        t = edges.at(std::make_pair(v, from));
      }
      if (seen.size() != list.size()) r.manifold = false;
    }
  }
  return r;
}

}  // namespace yrel::testing
