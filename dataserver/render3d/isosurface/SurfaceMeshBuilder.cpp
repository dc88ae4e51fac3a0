/*
 * Cuts polygons into triangle records and joins each to its neighbours in both directions: the
 * search that finds an open edge also writes the new triangle into the neighbour's slot. Quads and
 * pentagons link their inner edges directly and search only for the outer ones. Fan mode and list
 * mode share the search and the quad code through a template flag; they differ in where walks
 * start and in where new triangles are remembered, the vertex links or the temporary lists. In
 * list mode every corner must be open, because its link is read as a list.
 */
#include "dataserver/render3d/isosurface/SurfaceMeshBuilder.h"

#include <initializer_list>

#include "dataserver/render3d/isosurface/TriangleCollector.h"

namespace {

// A walk around one vertex meets each of its triangles at most once; the
// bound only stops a walk over a damaged fan.
constexpr int kLongestWalk = 1 << 16;

CSurfaceTriangle* Take(CSurfaceMeshBuilder::Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b,
                       CSurfaceVertex* c) {
  CSurfaceTriangle* t = *cursor++;
  t->p0 = a, t->p1 = b, t->p2 = c;
  // WalkFan takes a null slot for an open edge, so the slots must be cleared before a walk can
  // reach this record.
  t->e01 = t->e12 = t->e20 = nullptr;
  return t;
}

CSurfaceMeshBuilder::TriangleList* ListOf(CSurfaceVertex* v) {
  return reinterpret_cast<CSurfaceMeshBuilder::TriangleList*>(v->link);
}

}  // namespace

CSurfaceVertex* CSurfaceMeshBuilder::OpenVertexList(CSurfaceVertex* const* const* rows, int x, int entry, int k) {
  CSurfaceVertex* v = rows[entry][x];
  TriangleList& list = m_lists[k];
  list.count = 0;
  // The earlier triangle goes in first, so the cell's searches can reach the surface already built
  // and CloseVertexList can put it back.
  if (v->link) list.items[list.count++] = v->link;
  v->link = reinterpret_cast<CSurfaceTriangle*>(&list);
  return v;
}

void CSurfaceMeshBuilder::CloseVertexList(CSurfaceVertex* v, int k) {
  const TriangleList& list = m_lists[k];
  v->link = list.count > 0 ? list.items[0] : nullptr;
}

// Each step crosses the edge that runs into a, so an open fan ends at its one triangle with that
// edge free, wherever the walk starts. In t = (a, x, b) the edge is b -> a, held in e20, the
// reverse of the new triangle's a -> b.
CSurfaceTriangle* CPlainSurfaceMeshBuilder::WalkFan(CSurfaceTriangle* t, CSurfaceVertex* a, CSurfaceVertex* b,
                                                    CSurfaceTriangle* added) {
  const CSurfaceTriangle* start = t;
  for (int steps = 0; t && steps < kLongestWalk; ++steps) {
    CSurfaceTriangle** slot;
    CSurfaceVertex* from;
    if (t->p0 == a) {
      slot = &t->e20, from = t->p2;
    } else if (t->p1 == a) {
      slot = &t->e01, from = t->p0;
    } else if (t->p2 == a) {
      slot = &t->e12, from = t->p1;
    } else {
      return nullptr;
    }
    // A slot already taken is not overwritten; the walk crosses it instead.
    if (from == b && !*slot) {
      *slot = added;
      return t;
    }
    t = *slot;
    // Back at the start: the fan is closed and has no free edge.
    if (t == start) return nullptr;
  }
  return nullptr;
}

template <bool kListed>
CSurfaceTriangle* CPlainSurfaceMeshBuilder::Search(CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceTriangle* added) {
  if (!kListed) return a->link ? WalkFan(a->link, a, b, added) : nullptr;
  const TriangleList* list = ListOf(a);
  for (int i = 0; i < list->count; ++i)
    if (CSurfaceTriangle* t = WalkFan(list->items[i], a, b, added)) return t;
  return nullptr;
}

void CPlainSurfaceMeshBuilder::Append(CSurfaceTriangle* t) {
  for (CSurfaceVertex* v : {t->p0, t->p1, t->p2}) {
    TriangleList* list = ListOf(v);
    // Eleven entries hold the earlier link and ten triangles of the cell; a full list takes no
    // more.
    if (list->count < 11) list->items[list->count++] = t;
  }
}

void CPlainSurfaceMeshBuilder::AddTriangle(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c) {
  CSurfaceTriangle* t = Take(cursor, a, b, c);
  t->e01 = Search<false>(a, b, t);
  t->e12 = Search<false>(b, c, t);
  t->e20 = Search<false>(c, a, t);
  // Set after the searches, which must start from the older triangles: a walk starting at t would
  // stop at its own empty slot.
  a->link = b->link = c->link = t;
}

void CPlainSurfaceMeshBuilder::AddTriangleListed(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b,
                                                 CSurfaceVertex* c) {
  CSurfaceTriangle* t = Take(cursor, a, b, c);
  t->e01 = Search<true>(a, b, t);
  t->e12 = Search<true>(b, c, t);
  t->e20 = Search<true>(c, a, t);
  Append(t);
}

template <bool kListed>
void CPlainSurfaceMeshBuilder::Quad(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c,
                                    CSurfaceVertex* d) {
  // The shorter diagonal becomes the inner edge: squares of 9 for d-b and 4 for c-a cut along a-c.
  if (VertexDistanceSquared(d, b) > VertexDistanceSquared(c, a)) {
    // Split on a-c.
    CSurfaceTriangle* s = Take(cursor, a, b, c);
    CSurfaceTriangle* t = Take(cursor, a, c, d);
    s->e01 = Search<kListed>(a, b, s);
    s->e12 = Search<kListed>(b, c, s);
    s->e20 = t;
    t->e01 = s;
    t->e12 = Search<kListed>(c, d, t);
    t->e20 = Search<kListed>(d, a, t);
    if (kListed) {
      Append(s), Append(t);
    } else {
      // b lies in s only, so its link must be s; the other three corners all lie in t.
      b->link = s;
      a->link = c->link = d->link = t;
    }
  } else {
    // Split on b-d, ties included.
    CSurfaceTriangle* s = Take(cursor, a, b, d);
    CSurfaceTriangle* t = Take(cursor, b, c, d);
    s->e01 = Search<kListed>(a, b, s);
    s->e12 = t;
    s->e20 = Search<kListed>(d, a, s);
    t->e01 = Search<kListed>(b, c, t);
    t->e12 = Search<kListed>(c, d, t);
    t->e20 = s;
    if (kListed) {
      Append(s), Append(t);
    } else {
      a->link = s;
      b->link = c->link = d->link = t;
    }
  }
}

void CPlainSurfaceMeshBuilder::AddQuad(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c,
                                       CSurfaceVertex* d) {
  Quad<false>(cursor, a, b, c, d);
}

void CPlainSurfaceMeshBuilder::AddQuadListed(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c,
                                             CSurfaceVertex* d) {
  Quad<true>(cursor, a, b, c, d);
}

void CPlainSurfaceMeshBuilder::AddPentagon(Cursor& cursor, CSurfaceVertex* a, CSurfaceVertex* b, CSurfaceVertex* c,
                                           CSurfaceVertex* d, CSurfaceVertex* e) {
  // The cuts are fixed at a-c and a-d, with no comparison of lengths; s lies in the middle and
  // touches both inner edges.
  CSurfaceTriangle* r = Take(cursor, a, b, c);
  CSurfaceTriangle* s = Take(cursor, c, d, a);
  CSurfaceTriangle* t = Take(cursor, d, e, a);
  r->e01 = Search<false>(a, b, r);
  r->e12 = Search<false>(b, c, r);
  r->e20 = s;
  s->e01 = Search<false>(c, d, s);
  s->e12 = t;
  s->e20 = r;
  t->e01 = Search<false>(d, e, t);
  t->e12 = Search<false>(e, a, t);
  t->e20 = s;
  b->link = r;
  a->link = c->link = d->link = s;
  e->link = t;
}
