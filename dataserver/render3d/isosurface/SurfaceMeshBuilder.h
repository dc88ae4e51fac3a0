#pragma once
// CSurfaceMeshBuilder: turns the polygons of each cell into triangles and
// links every new triangle to the triangles already sharing its edges, so
// the mesh is edge-connected as it grows. Neighbours are found by walking
// the fan of triangles around a vertex (from its link, one rotational
// direction), never by searching the mesh.
//
// Fan mode (AddTriangle, AddQuad, AddPentagon): a vertex's link is one
// triangle using it; the new triangles become the links. List mode
// (AddTriangleListed, AddQuadListed), used by the ambiguous cell handlers:
// between OpenVertexList and CloseVertexList a vertex's link points at one
// of the builder's twelve temporary triangle lists, which collects every
// triangle of the cell that uses it.
//
// Every operation takes the triangle cursor: a position in fresh triangle
// records reserved from the mesh store; each triangle takes the record at
// the cursor and advances it. Polygons run counter-clockwise seen from the
// outside. Nothing fails.
//
// Owner: the surface builder, one thread.
#include "dataserver/render3d/isosurface/SurfaceRecords.h"

class CSurfaceMeshBuilder {
 public:
  using Cursor = CSurfaceTriangle**;
  struct TriangleList {
    int count;
    CSurfaceTriangle* items[11];
  };

  CSurfaceMeshBuilder() = default;
  virtual ~CSurfaceMeshBuilder() = default;
  CSurfaceMeshBuilder(const CSurfaceMeshBuilder&) = delete;
  CSurfaceMeshBuilder& operator=(const CSurfaceMeshBuilder&) = delete;

  virtual void AddTriangleListed(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c) = 0;
  virtual void AddQuadListed(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c,
                             CSurfaceVertex* d) = 0;
  virtual void AddTriangle(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c) = 0;
  virtual void AddQuad(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c,
                       CSurfaceVertex* d) = 0;
  virtual void AddPentagon(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c,
                           CSurfaceVertex* d, CSurfaceVertex* e) = 0;

  // List k holds v's link triangle (or nothing), and v's link points at
  // list k; returns v.
  CSurfaceVertex* OpenVertexList(CSurfaceVertex* const* const* rows, int x, int entry, int k);
  // v's link becomes the first triangle of list k.
  void CloseVertexList(CSurfaceVertex* v, int k);
  const TriangleList& GetList(int k) const { return m_lists[k]; }

 protected:
  TriangleList m_lists[12] = {};
};

// The portable builder.
class CPlainSurfaceMeshBuilder : public CSurfaceMeshBuilder {
 public:
  void AddTriangleListed(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c) override;
  void AddQuadListed(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c,
                     CSurfaceVertex* d) override;
  void AddTriangle(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c) override;
  void AddQuad(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c, CSurfaceVertex* d) override;
  void AddPentagon(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c, CSurfaceVertex* d,
                   CSurfaceVertex* e) override;

  // The triangle sharing the directed edge b -> a with an empty slot there,
  // found around a from t (fan) or from every triangle of a's list (list);
  // that slot then holds `added`. Null when none.
  static CSurfaceTriangle* WalkFan(CSurfaceTriangle* t, CSurfaceVertex* a, CSurfaceVertex* b,
                                   CSurfaceTriangle* added);

 private:
  template <bool kListed>
  void Quad(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c, CSurfaceVertex* d);
  template <bool kListed>
  CSurfaceTriangle* Search(CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceTriangle* added);
  void Append(CSurfaceTriangle* t);
};
