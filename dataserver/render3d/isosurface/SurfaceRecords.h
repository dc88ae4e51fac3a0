#pragma once
// The records of an isosurface mesh, kept by the mesh store (CMeshStore):
// vertices made by the edge vertex generator and triangles made by the mesh
// builder. They point at each other; the store corrects every pointer when
// a pool moves.
#include "platform/base/WinTypes.h"

struct CSurfaceTriangle;

// Vertex flags: bits 0-3 the kind (1 interpolated edge crossing; at
// samples 2 on a face, 1 on an edge, 0 at a corner of the volume), then the
// faces of the volume the vertex lies on.
enum SurfaceVertexFlags : DWORD {
  kVertexKindMask = 0x0F,
  kVertexFaceX0 = 0x10,
  kVertexFaceXLast = 0x20,
  kVertexFaceY0 = 0x40,
  kVertexFaceYLast = 0x80,
  kVertexFaceZ0 = 0x100,
  kVertexFaceZLast = 0x200,
};

struct CSurfaceVertex {
  float x, y, z;  // volume units: sample index times voxel step
  // One triangle using the vertex (null: none); while a cell handler builds
  // several polygons, the builder's temporary triangle list of the vertex.
  CSurfaceTriangle* link;
  LONG index;  // -1 until given an output index; a queue position while queued
  DWORD flags;
  float nx, ny, nz;  // averaged normal, filled by the strip mesh
};

// Corners counter-clockwise seen from the outside (the samples at or below
// the threshold): (p1 - p0) x (p2 - p0) points from inside to outside. A
// neighbour across an edge holds that edge in the opposite direction.
struct CSurfaceTriangle {
  CSurfaceVertex* p0;
  CSurfaceVertex* p1;
  CSurfaceVertex* p2;
  CSurfaceTriangle* e01;  // across p0 -> p1, null until found
  CSurfaceTriangle* e12;
  CSurfaceTriangle* e20;
  DWORD group;    // strip mesh: face code of flat geometry, 0 smooth
  DWORD pending;  // strip mesh: 1 until emitted
};
