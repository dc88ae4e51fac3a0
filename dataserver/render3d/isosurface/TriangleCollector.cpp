/*
 * Looks up each cell's case by its code, gathers the vertices on the edges the case lists and
 * writes its triangles at the cursor. Plain cases go straight to the emit methods; ambiguous ones
 * first compare joint lengths, and the results form a binary number that selects the polygons.
 * Every triangle ends in OnTriangle, where the accumulators add its normal to the corner vertices.
 * Neighbour slots are not touched here, and the normal sums need a zero start.
 */
#include "dataserver/render3d/isosurface/TriangleCollector.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "dataserver/render3d/isosurface/AmbiguousCases.h"

double VertexDistanceSquared(const CSurfaceVertex* a, const CSurfaceVertex* b) {
  // Widening before the subtraction keeps the differences from being rounded to float.
  const long double dz = static_cast<long double>(a->z) - b->z, dy = static_cast<long double>(a->y) - b->y,
                    dx = static_cast<long double>(a->x) - b->x;
  return static_cast<double>(dz * dz + dy * dy + dx * dx);
}

double VertexDistance(const CSurfaceVertex* a, const CSurfaceVertex* b) {
  const long double dz = static_cast<long double>(a->z) - b->z, dy = static_cast<long double>(a->y) - b->y,
                    dx = static_cast<long double>(a->x) - b->x;
  return static_cast<double>(std::sqrt(dz * dz + dy * dy + dx * dx));
}

void CTriangleCollector::EmitTriangle(Cursor& cursor, CSurfaceVertex* p0, CSurfaceVertex* p1, CSurfaceVertex* p2) {
  CSurfaceTriangle* t = *cursor++;
  t->p0 = p0, t->p1 = p1, t->p2 = p2;
  OnTriangle(t);
}

void CTriangleCollector::EmitQuad(Cursor& cursor, CSurfaceVertex* p0, CSurfaceVertex* p1, CSurfaceVertex* p2,
                                  CSurfaceVertex* p3) {
  // Only this square is rounded to float, so diagonals that differ by less than float precision
  // can fall either way; changing the type can change the triangulation.
  const float a = static_cast<float>(VertexDistanceSquared(p2, p0));
  const double b = VertexDistanceSquared(p3, p1);
  if (b > a) {
    EmitTriangle(cursor, p0, p1, p2);
    EmitTriangle(cursor, p0, p2, p3);
  } else {
    EmitTriangle(cursor, p0, p1, p3);
    EmitTriangle(cursor, p1, p2, p3);
  }
}

void CTriangleCollector::EmitPentagon(Cursor& cursor, CSurfaceVertex* p0, CSurfaceVertex* p1, CSurfaceVertex* p2,
                                      CSurfaceVertex* p3, CSurfaceVertex* p4) {
  // All three records are filled, and the cursor is past them, before the first callback runs.
  CSurfaceTriangle* t[3] = {cursor[0], cursor[1], cursor[2]};
  cursor += 3;
  t[0]->p0 = p0, t[0]->p1 = p1, t[0]->p2 = p2;
  t[1]->p0 = p2, t[1]->p1 = p3, t[1]->p2 = p0;
  t[2]->p0 = p3, t[2]->p1 = p4, t[2]->p2 = p0;
  for (CSurfaceTriangle* each : t) OnTriangle(each);
}

void CTriangleCollector::EmitCase(Cursor& cursor, const CellCase& c, int column, CellRows rows, int inside) {
  CSurfaceVertex* v[12];
  // v has room for 12 vertices, which bounds c.count. The polygons below refer to positions in v,
  // not to edge numbers.
  for (int k = 0; k < c.count; ++k) v[k] = rows[c.list[k]][column];
  const AmbiguousCase* cell = nullptr;
  // Which way an exact tie goes: a bit per test, set when equal sums pass.
  unsigned ties = 0;
  switch (c.handler) {
    case kEmitTriangle: return EmitTriangle(cursor, v[0], v[1], v[2]);
    case kEmitQuad: return EmitQuad(cursor, v[0], v[1], v[2], v[3]);
    case kEmitPentagon: return EmitPentagon(cursor, v[0], v[1], v[2], v[3], v[4]);
    case kEmitTwoTriangles:
      EmitTriangle(cursor, v[0], v[1], v[2]);
      return EmitTriangle(cursor, v[3], v[4], v[5]);
    case kEmitHexa0:
      EmitQuad(cursor, v[0], v[1], v[2], v[3]);
      // The hexagon is cut along v0-v3, an edge both quads share; each quad then picks its own
      // diagonal.
      return EmitQuad(cursor, v[3], v[4], v[5], v[0]);
    // Two inside corners decide strictly, their complements on equality.
    case kEmitHexa1: cell = &kHexa1Case, ties = inside > 4 ? 1 : 0; break;
    case kEmitHepta1: cell = &kHepta1Case, ties = inside > 4 ? 1 : 0; break;
    // The first two tests compare the other way round: their ties fall
    // opposite to the third's.
    case kEmitNona3: cell = &kNona3Case, ties = inside > 4 ? 6 : 1; break;
    case kEmitOcta2a: cell = &kOcta2aCase, ties = 3; break;
    case kEmitOcta2b: cell = &kOcta2bCase, ties = 3; break;
    // Six bits set: up to six tests all pass on equal sums.
    case kEmitDodeca6: cell = &kDodeca6Case, ties = 63; break;
    default: return;
  }
  int outcome = 0;
  for (int t = 0; t < cell->testCount; ++t) {
    const BYTE* p = cell->tests[t].v;
    const double first = VertexDistance(v[p[0]], v[p[1]]) + VertexDistance(v[p[2]], v[p[3]]);
    const double second = VertexDistance(v[p[2]], v[p[1]]) + VertexDistance(v[p[0]], v[p[3]]);
    // The first test owns the highest bit. With three tests, ties = 6 (binary 110) lets the first
    // two pass on equal sums and holds the third to strictly shorter; ties = 1 does the reverse.
    const bool shorter = (ties >> (cell->testCount - 1 - t) & 1) ? second >= first : second > first;
    // Earlier tests end in higher bits: a pass and then a fail give 1, then 2, so outcomes[2] is
    // used. The order of the outcomes depends on this.
    outcome = outcome << 1 | (shorter ? 1 : 0);
  }
  const AmbiguousOutcome& polygons = cell->outcomes[outcome];
  for (int i = 0; i < polygons.count; ++i) {
    const AmbiguousPolygon& q = polygons.polygons[i];
    if (q.corners == 3)
      EmitTriangle(cursor, v[q.v[0]], v[q.v[1]], v[q.v[2]]);
    else
      EmitQuad(cursor, v[q.v[0]], v[q.v[1]], v[q.v[2]], v[q.v[3]]);
  }
}

void CTriangleCollector::PolygonizeCellRow(Cursor& cursor, CellRows rows, const BYTE* codes, int count) {
  for (int i = 0; i < count; ++i) {
    const BYTE code = codes[i];
    if (code == 0 || code == 255) continue;
    // The set bits count the inside corners: code 252 has six, so the tie rules for more than four
    // apply.
    EmitCase(cursor, CellCaseTable[code], i, rows, __builtin_popcount(code));
  }
}

void CTriangleCollector::PolygonizeCapRow(Cursor& cursor, CellRows rows, const BYTE* codes, int count) {
  for (int i = 0; i < count; ++i) {
    const BYTE code = codes[i];
    if (code == 0 || code == 255) continue;
    // The skip tests the whole byte but the table uses its low four bits, so code 15 is not
    // skipped and reads entry 15.
    EmitCase(cursor, CapCaseTable[code & 15], i, rows, __builtin_popcount(code & 15));
  }
}

namespace {

// Each triangle adds a vector of about unit length whatever its area, so large and small faces
// weigh the same; the sums are not normalised here.
void AddNormal(CSurfaceTriangle* t, float nx, float ny, float nz) {
  for (CSurfaceVertex* v : {t->p0, t->p1, t->p2}) v->nx += nx, v->ny += ny, v->nz += nz;
}

// n = (p0 - p1) x (p0 - p2).
void FaceCross(const CSurfaceTriangle* t, float n[3]) {
  // Both edges are reversed, so the signs cancel and n points outside: corners (0,0,0), (1,0,0),
  // (0,1,0) give (0,0,1).
  const float ax = t->p0->x - t->p1->x, ay = t->p0->y - t->p1->y, az = t->p0->z - t->p1->z;
  const float bx = t->p0->x - t->p2->x, by = t->p0->y - t->p2->y, bz = t->p0->z - t->p2->z;
  n[0] = ay * bz - az * by;
  n[1] = az * bx - ax * bz;
  n[2] = ax * by - ay * bx;
}

}  // namespace

void CNormalAccumulator::OnTriangle(CSurfaceTriangle* t) {
  float n[3];
  FaceCross(t, n);
  const long double length = std::sqrt(static_cast<long double>(n[0]) * n[0] + static_cast<long double>(n[1]) * n[1] +
                                       static_cast<long double>(n[2]) * n[2]);
  // Drops triangles with almost no area before the division; the negated test also rejects a NaN
  // length.
  if (!(length > 1e-20L)) return;
  AddNormal(t, static_cast<float>(n[0] / length), static_cast<float>(n[1] / length),
            static_cast<float>(n[2] / length));
}

void CNormalAccumulatorFast::OnTriangle(CSurfaceTriangle* t) {
  float n[3];
  FaceCross(t, n);
  // The sum of squares rounded once to a float (a float sum rounds each
  // square and each addition), as the bit-pattern estimate reads it.
  const float s = static_cast<float>(static_cast<long double>(n[0]) * n[0] + static_cast<long double>(n[1]) * n[1] +
                                     static_cast<long double>(n[2]) * n[2]);
  uint32_t bits;
  std::memcpy(&bits, &s, 4);
  if (bits == 0) return;
  // Shifting the bits halves the exponent and subtracting negates it, which gives a rough
  // 1/sqrt(s): for s = 4 about 0.483 instead of 0.5.
  const uint32_t estimate = 0x5F375A00u - (bits >> 1);
  float y0;
  std::memcpy(&y0, &estimate, 4);
  const float q = s * y0 * y0;
  const float u = 3.0f - q;
  // Two Newton steps folded into one expression: y0 * u / 2 is the first, and putting it into the
  // second gives the factor 1/16. With q = 1 the result is y0 unchanged; for s = 4 it comes out
  // very near 0.5.
  const float r = y0 * u * (12.0f - q * u * u) * 0.0625f;
  AddNormal(t, n[0] * r, n[1] * r, n[2] * r);
}
