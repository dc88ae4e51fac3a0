/*
 * Turns a cell whose surface loop has six or more vertices into triangles and quads. The thin Emit
 * functions bind a loop length to a case table, and all run through EmitAmbiguous, which opens the
 * vertices, folds the test results into an outcome index and emits that entry. Nothing is kept
 * between cells; each choice rests on vertex distances and, for ties, addresses.
 */
#include "dataserver/render3d/isosurface/AmbiguousCells.h"

#include <initializer_list>

#include "dataserver/render3d/isosurface/TriangleCollector.h"

namespace {

// Two fixed triangles or quads: no test.
const AmbiguousTest kNoTests[1] = {};
const AmbiguousOutcome kTwoTrianglesOutcome[1] = {{2, {{3, {0, 1, 2, 0}}, {3, {3, 4, 5, 0}}}}};
// The quads share the diagonal between positions 0 and 3, so together they fill the hexagon.
const AmbiguousOutcome kHexa0Outcome[1] = {{2, {{4, {0, 1, 2, 3}}, {4, {3, 4, 5, 0}}}}};
const AmbiguousCase kTwoTrianglesCase = {0, kNoTests, kTwoTrianglesOutcome};
const AmbiguousCase kHexa0Case = {0, kNoTests, kHexa0Outcome};

}  // namespace

bool PreferFirstPairing(const CSurfaceVertex* a, const CSurfaceVertex* b, const CSurfaceVertex* c,
                        const CSurfaceVertex* d) {
  const double first = VertexDistance(a, b) + VertexDistance(c, d);
  const double second = VertexDistance(c, b) + VertexDistance(a, d);
  if (first < second) return true;
  if (first > second) return false;
  // On a tie the lowest-addressed vertex is joined to the lower-addressed of its two neighbours,
  // so the same pairs result whichever vertex is passed first.
  const CSurfaceVertex* m = a;
  for (const CSurfaceVertex* v : {b, c, d})
    if (v < m) m = v;
  if (m == a) return b < d;
  if (m == b) return a < c;
  if (m == c) return d < b;
  return c < a;
}

void EmitAmbiguous(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                   const BYTE* list, int count, const AmbiguousCase& cell) {
  // Twelve is the longest loop (EmitDodeca6); count must not exceed it.
  CSurfaceVertex* v[12];
  for (int k = 0; k < count; ++k) v[k] = builder.OpenVertexList(rows, x, list[k], k);
  int outcome = 0;
  for (int t = 0; t < cell.testCount; ++t) {
    const BYTE* p = cell.tests[t].v;
    // Results true, false, true give 1, 2, 5 and so select entry 5; n tests need 2^n outcomes, and
    // no tests leave entry 0.
    outcome = outcome << 1 | (PreferFirstPairing(v[p[0]], v[p[1]], v[p[2]], v[p[3]]) ? 1 : 0);
  }
  const AmbiguousOutcome& polygons = cell.outcomes[outcome];
  for (int i = 0; i < polygons.count; ++i) {
    const AmbiguousPolygon& p = polygons.polygons[i];
    if (p.corners == 3)
      builder.AddTriangleListed(cursor, v[p.v[0]], v[p.v[1]], v[p.v[2]]);
    else
      builder.AddQuadListed(cursor, v[p.v[0]], v[p.v[1]], v[p.v[2]], v[p.v[3]]);
  }
  // Closing waits for the last polygon, because the polygons of a cell share vertices whose lists
  // must still be open.
  for (int k = 0; k < count; ++k) builder.CloseVertexList(v[k], k);
}

void EmitHexa0(CSurfaceMeshBuilder& b, int x, CSurfaceMeshBuilder::Cursor& c, CellRows r, const BYTE* l) {
  EmitAmbiguous(b, x, c, r, l, 6, kHexa0Case);
}
void EmitTwoTriangles(CSurfaceMeshBuilder& b, int x, CSurfaceMeshBuilder::Cursor& c, CellRows r, const BYTE* l) {
  EmitAmbiguous(b, x, c, r, l, 6, kTwoTrianglesCase);
}
void EmitHexa1(CSurfaceMeshBuilder& b, int x, CSurfaceMeshBuilder::Cursor& c, CellRows r, const BYTE* l) {
  EmitAmbiguous(b, x, c, r, l, 6, kHexa1Case);
}
void EmitHepta1(CSurfaceMeshBuilder& b, int x, CSurfaceMeshBuilder::Cursor& c, CellRows r, const BYTE* l) {
  EmitAmbiguous(b, x, c, r, l, 7, kHepta1Case);
}
void EmitOcta2a(CSurfaceMeshBuilder& b, int x, CSurfaceMeshBuilder::Cursor& c, CellRows r, const BYTE* l) {
  EmitAmbiguous(b, x, c, r, l, 8, kOcta2aCase);
}
void EmitOcta2b(CSurfaceMeshBuilder& b, int x, CSurfaceMeshBuilder::Cursor& c, CellRows r, const BYTE* l) {
  EmitAmbiguous(b, x, c, r, l, 8, kOcta2bCase);
}
void EmitNona3(CSurfaceMeshBuilder& b, int x, CSurfaceMeshBuilder::Cursor& c, CellRows r, const BYTE* l) {
  EmitAmbiguous(b, x, c, r, l, 9, kNona3Case);
}
void EmitDodeca6(CSurfaceMeshBuilder& b, int x, CSurfaceMeshBuilder::Cursor& c, CellRows r, const BYTE* l) {
  EmitAmbiguous(b, x, c, r, l, 12, kDodeca6Case);
}
