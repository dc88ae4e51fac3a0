#pragma once
// CTriangleCollector: the polygonisation of the streamed surface. It walks
// rows of cube codes (cap square codes) through the case tables, writes
// every triangle into the next record at the caller's triangle cursor and
// hands it to OnTriangle at once. Ambiguous faces are decided by the
// shorter joint: of the two ways to join four crossings, the one with the
// smaller sum of distances; ties go the way each case kind states.
//
// The caller reserves 10 records per cell and 6 per square, and every
// vertex a code implies must already be in the rows. Nothing fails.
//
// CNormalAccumulator and CNormalAccumulatorFast add each triangle's unit
// face normal to the normal sums of its three vertices (exactly, or by a
// bit-pattern estimate of 1/sqrt refined twice).
//
// Owner: the streamed surface renderer, one thread; no state of its own.
#include "dataserver/render3d/isosurface/CaseTables.h"
#include "dataserver/render3d/isosurface/SurfaceRecords.h"

// |a - b| in extended precision, and its square.
double VertexDistance(const CSurfaceVertex* a, const CSurfaceVertex* b);
double VertexDistanceSquared(const CSurfaceVertex* a, const CSurfaceVertex* b);

class CTriangleCollector {
 public:
  using Cursor = CSurfaceTriangle**;

  CTriangleCollector() = default;
  virtual void OnTriangle(CSurfaceTriangle* triangle) = 0;
  virtual ~CTriangleCollector() = default;
  CTriangleCollector(const CTriangleCollector&) = delete;
  CTriangleCollector& operator=(const CTriangleCollector&) = delete;

  // rows[e][i]: the vertex of edge e (ring position e) of cell (square) i.
  // Codes 0 and 255 are skipped.
  void PolygonizeCellRow(Cursor& cursor, CellRows rows, const BYTE* codes, int count);
  void PolygonizeCapRow(Cursor& cursor, CellRows rows, const BYTE* codes, int count);

  void EmitTriangle(Cursor& cursor, CSurfaceVertex* p0, CSurfaceVertex* p1, CSurfaceVertex* p2);
  // Split along p0-p2 when |p3 p1| is the longer diagonal, else along p1-p3.
  void EmitQuad(Cursor& cursor, CSurfaceVertex* p0, CSurfaceVertex* p1, CSurfaceVertex* p2, CSurfaceVertex* p3);
  // (p0 p1 p2), (p2 p3 p0), (p3 p4 p0); OnTriangle after all three.
  void EmitPentagon(Cursor& cursor, CSurfaceVertex* p0, CSurfaceVertex* p1, CSurfaceVertex* p2, CSurfaceVertex* p3,
                    CSurfaceVertex* p4);

 private:
  // One case of `count` vertices; `inside` corners decide the tie rule.
  void EmitCase(Cursor& cursor, const CellCase& c, int column, CellRows rows, int inside);
};

class CNormalAccumulator : public CTriangleCollector {
 public:
  void OnTriangle(CSurfaceTriangle* triangle) override;
};

class CNormalAccumulatorFast : public CTriangleCollector {
 public:
  void OnTriangle(CSurfaceTriangle* triangle) override;
};
